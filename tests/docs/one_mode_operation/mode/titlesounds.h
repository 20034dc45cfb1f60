// The title's helper: its calls are the title's.
class CTitleSounds {
 public:
  void Play(CSoundServices* sound) const;
};
