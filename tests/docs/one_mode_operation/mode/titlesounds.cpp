// Plays the shared sound, then the stale one, on the given sound services.
void CTitleSounds::Play(CSoundServices* sound) const {
  sound->PlayShared();
  sound->PlayStale();
}
