// CModeMusic: the music a mode starts when it is entered ("bgmNumber",
// 1-based, below 1 none) and how. A mode owns one when its music settings
// turn it on (CCommonGeneral::LoadBgmSetup).
#pragma once

class CModeSettings;
class CSoundServices;

class CModeMusic {
 public:
  // `defaultFadeIn` is the game's music fade-in time.
  void Load(const CModeSettings& settings, int defaultFadeIn);
  // Whether entering the mode does anything to the music: it names one or
  // stops the one playing ("bgmRestartFlag").
  bool IsOn() const { return number_ >= 1 || restart_ != 0; }
  // Stops the music first with "bgmRestartFlag"; the same music already
  // playing is left alone.
  void Start(CSoundServices* sound) const;

 private:
  int number_ = -1;
  int restart_ = 0;
  int loop_ = 0;
  int volume_ = 0;
  int fadeInTime_ = -1;
};
