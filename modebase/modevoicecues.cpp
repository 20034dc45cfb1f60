// CModeVoiceCues: the enter and exit voices and the dialog voice settings.
#include "modebase/modevoicecues.h"

#include "modebase/modesettings.h"
#include "services/soundservices.h"

void CModeVoiceCues::LoadEnterExit(const CModeSettings& s, int flag) {
  enterExitFlag_ = flag;
  // With flag 0 the names and waits keep their previous values and Step returns at once.
  if (!enterExitFlag_) return;
  s.GetSetupString(&enterFileName_, "enterVoiceFileName");
  s.GetSetupString(&exitFileName_, "exitVoiceFileName");
  s.GetSetupIntDefault(&enterWait_, "enterVoiceWaitTime", kDefaultWait);
  s.GetSetupIntDefault(&exitWait_, "exitVoiceWaitTime", 5);
}

void CModeVoiceCues::LoadDialog(const CModeSettings& s, int flag) {
  dialogFlag_ = flag;
  if (!dialogFlag_) return;
  s.GetSetupString(&dialogFileName_, "dialogVoiceFileName");
  s.GetSetupIntDefault(&dialogWait_, "dialogVoiceWaitTime", 10);
  s.GetSetupString(&dialogYesFileName_, "dialogYesVoiceFileName");
  s.GetSetupString(&dialogNoFileName_, "dialogNoVoiceFileName");
}

void CModeVoiceCues::Enter() {
  // Entering the mode also clears any exit countdown, so a pending exit voice is dropped.
  enterCountdown_ = enterWait_;
  exitCountdown_ = 0;
}

void CModeVoiceCues::Step(CSoundServices* sound) {
  if (!enterExitFlag_ || !sound) return;
  // The countdown only falls while above 0 and plays on the Step that reaches 0: with a wait of 20
  // the voice plays on the 20th Step after Enter, and a wait of 0 plays nothing.
  if (enterCountdown_ > 0 && --enterCountdown_ == 0 && enterFileName_)
    sound->PlaySystemVoiceFile(enterFileName_, 1, 0);
  if (exitCountdown_ > 0 && --exitCountdown_ == 0 && exitFileName_)
    sound->PlaySystemVoiceFile(exitFileName_, 1, 0);
}
