// CGameCallBack: the game starts a mode asks the mode flow for
// (CGameStartEvents). A start sets the words of most parts in a fixed
// order; the mode flow adds its modes' own steps.
#include <algorithm>
#include <iterator>

#include "effect/alleffect.h"
#include "game/framepart.h"
#include "game/gamecallback.h"
#include "game/messagewindowpart.h"
#include "game/modeflowpart.h"
#include "game/screenpart.h"
#include "game/scriptpart.h"
#include "game/soundpart.h"
#include "game/textpart.h"
#include "game/variablepart.h"
#include "modebase/moderoles.h"
#include "script/script.h"

// What both starts do after the variables: the reset words, the effect
// channels, the skip words and the new-game step of every mode.
void CGameCallBack::ResetForGameStart() {
  CModeFlowPart& modes = Modes();
  modes.SetResetWord(0);
  modes.SetResetWordB(0);
  if (CAllEffect* effect = Screen().Effects().GetEffect()) effect->ResetAll();
  Scripts().RunStopF5(0, nullptr);
  MessageWindow().SetMessageModeFlagWord(0);
  OnNewGame(0, 0);
  modes.NewGameModes();
}

int CGameCallBack::StartNewGame(int stateFlag, int varNumber, int value) {
  CVariablePart& vars = Vars();
  CMessageWindowPart& story = MessageWindow();
  CScreenPart& screen = Screen();
  CScriptPart& scripts = Scripts();
  vars.ClearGameVars(vars.GetSettings().varInitFlag);
  if (varNumber != -1) vars.SetVar(varNumber, value);
  story.SetMessageWindowOn(0);
  story.SetMessageWindowMode(0);
  scripts.SetBackScriptMode(0);
  story.SetStoredOption(0);
  Text().ResetTextPosition();
  for (int channel = 0; channel < CScreenEffects::kEffectChannels; ++channel)
    if (CAllEffect* effect = screen.Effects().GetEffect()) effect->SetPrintEnable(channel, 1);
  screen.SetLayerDisableMask(0);
  story.Words().cutinNumber = 0;
  if (CStoryMessageMode* printMessage = Modes().GetPrintMessage()) printMessage->SetCutinNumber(0);
  vars.SetStateVarWord(stateFlag);
  ResetForGameStart();
  // The costume mask and the channels' picture-variant variables are the
  // game's before: a new game starts without them.
  CScriptPart::PictureWords& pictures = scripts.Pictures();
  pictures.costumeMask = 0;
  std::fill(std::begin(pictures.variantVars), std::end(pictures.variantVars), 0);
  // The frame runs the control script from its start.
  scripts.RewindControlScript(false);
  scripts.CheckControlScriptLoaded();
  if (stateFlag != 0) Sound().StopBgm(-1);
  Frames().CalcuWaitCount(-1);
  story.SetSkipFilmFlag(1);
  return -1;
}

void CGameCallBack::StartGameScript(int varNumber, int value) {
  CVariablePart& vars = Vars();
  CScriptPart& scripts = Scripts();
  vars.ClearGameVars(0);
  scripts.SetScriptStartFlag(1);
  if (varNumber != -1) vars.SetVar(varNumber, value);
  MessageWindow().SetMessageWindowOn(0);
  ResetForGameStart();
  scripts.RewindControlScript(true);
  if (CScript* control = scripts.GetScript(0)) control->Run(-1);
  Frames().CalcuWaitCount(-1);
}

void CGameCallBack::RestartFromLoad() {
  CModeFlowPart& modes = Modes();
  CMessageWindowPart& story = MessageWindow();
  modes.SetResetWord(0);
  modes.SetResetWordB(0);
  Vars().SetStateVarWord(0);
  story.SetMessageModeFlag(0);
  Scripts().SetBackScriptMode(0);
  Text().ResetTextPosition();
  // A loaded game starts without the script's automatic message mode and
  // its click and skip locks, whatever the save held, and without skipping
  // or auto mode: either, switched on in the game left (a skip even while a
  // question showed, where it does nothing), would turn the loaded game's
  // pages by themselves, a page loaded at the story's end ending the story
  // a moment after the load.
  story.SetProhibitWords(0, 0, 0);
  story.SetShiftSkipState(0);
  story.EndSkipFilm();
  story.SetStoredOption(0);
  modes.RestartCurrentMode(story.Words().savedLineCount);
  modes.LogRestoredPage();
  if (CAllEffect* effect = Screen().Effects().GetEffect()) effect->RestoreEffects();
  Sound().PlayPendingSounds();
  OnResetGame();
}
