// CModeMusic: the mode's music settings and its start.
#include "modebase/modemusic.h"

#include "modebase/modesettings.h"
#include "services/soundservices.h"

// Missing keys fall back to no music (-1), no restart, volume 0, no loop and the game's fade-in
// time.
void CModeMusic::Load(const CModeSettings& s, int defaultFadeIn) {
  s.GetSetupIntDefault(&number_, "bgmNumber", -1);
  s.GetSetupIntDefault(&restart_, "bgmRestartFlag", 0);
  s.GetSetupIntDefault(&volume_, "bgmVolume", 0);
  s.GetSetupIntDefault(&loop_, "bgmLoop", 0);
  s.GetSetupIntDefault(&fadeInTime_, "bgmFadeInTime", defaultFadeIn);
}

void CModeMusic::Start(CSoundServices* sound) const {
  if (restart_) sound->StopBgm(-1);
  if (number_ < 1) return;
  // The sound service counts music from 0 and the setting from 1, so "bgmNumber" 3 plays number 2
  // unless number 2 is already playing.
  if (sound->GetBgmNumber() + 1 != number_)
    sound->PlayBgmNumber(number_ - 1, loop_, volume_, fadeInTime_, -1);
}
