// CModeVoiceCues: the voices a mode plays on its own: the enter voice (a wait
// after the mode is entered), the exit voice, and the dialog voices its
// settings name. A mode owns one only when its settings turn a voice on.
#pragma once

class CModeSettings;
class CSoundServices;

class CModeVoiceCues {
 public:
  static constexpr int kDefaultWait = 20;

  // "enterExitVoiceFlag" is `flag`; with it the file names and waits.
  void LoadEnterExit(const CModeSettings& settings, int flag);
  // "dialogVoiceFlag" is `flag`; with it the file names and the wait.
  void LoadDialog(const CModeSettings& settings, int flag);
  // Entering the mode starts the enter voice's wait.
  void Enter();
  // One calculation frame: a wait that runs out plays its voice.
  void Step(CSoundServices* sound);

 private:
  int enterExitFlag_ = 0;
  const char* enterFileName_ = nullptr;
  const char* exitFileName_ = nullptr;
  int enterWait_ = kDefaultWait;
  int exitWait_ = kDefaultWait;
  int enterCountdown_ = 0;
  int exitCountdown_ = 0;

  int dialogFlag_ = 0;
  const char* dialogFileName_ = nullptr;
  const char* dialogYesFileName_ = nullptr;
  const char* dialogNoFileName_ = nullptr;
  int dialogWait_ = kDefaultWait;
};
