// CModeMusic: the music a mode starts when it is entered ("bgmNumber",
// 1-based, below 1 none) and how. A mode owns one when it loads music
// settings (CCommonGeneral::LoadBgmSetup).
#pragma once

class CModeSettings;
class CSoundServices;

class CModeMusic {
 public:
  // `defaultFadeIn` is the game's music fade-in time.
  void Load(const CModeSettings& settings, int defaultFadeIn);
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
