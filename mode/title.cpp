/*
 * Builds a button panel from the mode's list at construction, and on each entry resets the game
 * state, picks the shown menu from a check variable and loads the button pictures. Calcu counts
 * through the wait and appear phases, where a click skips both, then feeds input to the panel and
 * hands a decided button to Decide. Idle time or an ended back script can leave for the restart
 * mode. Choosing a start only records the value and exits with no next mode; AtExit then starts
 * the new game, and started_ stops both Calcu and Print. Print skips drawing while KeepsPicture
 * finds the screen unchanged since the menu last drew.
 */
#include "mode/title.h"

#include <string>

#include "script/gamevars.h"
#include "services/backscriptservices.h"
#include "services/messagewindowservices.h"
#include "services/modeflowservices.h"
#include "services/saveservices.h"
#include "services/screenservices.h"
#include "services/soundservices.h"
#include "services/variableservices.h"
#include "graphics/picture.h"
#include "graphics/screenbuffer.h"
#include "graphics/systempicture.h"
#include "platform/files.h"
#include "platform/system.h"
#include "setup/namelist.h"
#include "widget/buttoncode.h"
#include "widget/menupanel.h"

CCommonTitle::CCommonTitle(const ModeLinks<Roles>& game) : CCommonGeneral(game), game_(game.roles) {
  background_ = CModeBackground(game_.screen);
  SetModeNumber(kModeNumber);
  LoadModeList(64);
  LoadBackScriptSetup();
  LoadMustAllPrintFlag();
  LoadBgmSetup();
  LoadFadeSetup();
  LoadEnterExitVoiceSetup();
  GetSetupInt(&basicNumber_, "basicButtonNumber");
  LoadMiniGameSetup();
  GetSetupInt(&menuStartWaitTime_, "menuStartWaitTime");
  GetSetupInt(&menuStartEffectTime_, "menuStartEffectTime");
  GetSetupInt(&menuStartEffectType_, "menuStartEffectType");
  GetSetupInt(&menuStartDeltaX_, "menuStartDeltaX");
  GetSetupInt(&menuStartDeltaY_, "menuStartDeltaY");
  GetSetupInt(&autoRestartTime_, "autoRestartTime");
  background_.ReadFileName(*this, picturekeys::kTitleBackground);
  GetSetupInt(&scriptEndIsModeEnd_, "scriptEndIsModeEnd");
  GetSetupMode("restartNextMode", &restartNextMode_);

  // The setup gets the list's button count, and basicNumber_ is then read back from it, so later
  // code uses the setup's count, not the raw list value.
  setup_ = std::make_unique<CMenuButtonSetup>(GetSetupList(), basicNumber_);
  // With a back script the panel gets no background picture, because the script draws behind the
  // menu.
  menu_ = std::make_unique<CMenuButtonPanel>(setup_.get(), backScriptFlag_ ? nullptr : background_.Picture());
  extModeNumber_ = setup_->GetExtModeNumber();
  basicNumber_ = setup_->GetBasicButtonNumber();
  extNumber_ = setup_->GetExtButtonNumber();
  // The check and return variables are looked up only when extended modes exist; otherwise both
  // stay -1 and Init shows menu 0.
  if (extModeNumber_ > 0 && game_) {
    if (const char* name = setup_->GetExtModeCheckVarName()) checkVar_ = game_.variables->GetVarNumber(name);
    if (const char* name = setup_->GetExtModeReturnVarName()) returnVar_ = game_.variables->GetVarNumber(name);
  }
  int base = kFirstPoolPicture;
  // Pool pictures start after the mini-game area buttons' pictures: with 2 area buttons, column 0
  // takes pool picture 5.
  if (game_ && game_.modeFlow->GetAreaButtonMode()) base += game_.modeFlow->GetMiniGameCheckNumber();
  for (int c = 0; c < menu_->GetColumns(); ++c)
    menu_->SetPicture(c, CPicturePool::GetPicture(base + c), -1);
}

CCommonTitle::~CCommonTitle() { Release(); }

void CCommonTitle::Release() {
  menu_.reset();
  setup_.reset();
}

int CCommonTitle::GetMenuPhase() const {
  // The sum is taken in long long so that a large wait plus effect time cannot overflow. With wait
  // 30 and effect 20, counters 0..29 give phase 1, 30..49 give phase 2, and 50 or more give 0.
  const long long wait = menuStartWaitTime_;
  if (startCounter_ < wait) return 1;
  if (startCounter_ < wait + menuStartEffectTime_) return 2;
  return 0;
}

void CCommonTitle::SkipMenuStart() {
  // Putting the counter at the end makes GetMenuPhase return 0, and the mode flow is told the menu
  // is now live.
  startCounter_ = menuStartWaitTime_ + menuStartEffectTime_;
  if (game_) game_.modeFlow->SetMiniGameAreaMode(kModeNumber);
}

// A title whose shown menu has no button with a picture leaves the player
// nothing to choose but closing the window: the game says so, once a run,
// naming the list.
void CCommonTitle::TellNoButtons() {
  if (toldNoButtons_ || !menu_ || !setup_) return;
  for (int c = 0; c < menu_->GetColumns(); ++c) {
    const char* name = menu_->GetFilename(c, shownMenu_);
    // One column that exists in the shown menu and has a non-empty file name is enough to stay
    // silent.
    if (setup_->GetExist(c, shownMenu_) && name && *name) return;
  }
  toldNoButtons_ = 1;
  const std::string text = CNameList::InitFileShown(GetSetupName().c_str()) + ": the title screen has no buttons (the list names no button "
                           "picture), so no game can be started or loaded; the player can only close the window";
  platform::ErrorOutput(text.c_str());
  platform::MessageBox(nullptr, text.c_str(), "Error", MB_OK | MB_ICONWARNING);
}

int CCommonTitle::Init() {
  // Per-entry state is cleared first, so a title re-entered after a game takes input and draws
  // again.
  kept_ = false;
  startChosen_ = 0;
  left_ = started_ = 0;
  if (game_) {
    game_.messageWindow->ClearBackLog();
    game_.screen->SetLayerDisableMask(0);
  }
  startCounter_ = 0;
  if (game_) {
    game_.modeFlow->AddPlayCount();
    game_.sound->StopAllSound();
    game_.saves->ClearGameState();
    // A title entry clears the game variables.
    for (int n = 0; n < CGameVariables::kVarCount; ++n)
      if (CGameVariables::IsGameVar(n)) game_.variables->SetVar(n, 0);
  }
  if (!menu_) return 0;
  int shown = 0;
  if (extModeNumber_ > 0 && checkVar_ != -1 && game_) shown = game_.variables->GetVar(checkVar_);
  // shownMenu_ is read back from the panel instead of being taken from the requested value.
  menu_->SetMenu(shown);
  shownMenu_ = menu_->GetMenu();
  TellNoButtons();
  idleCounter_ = 0;
  if (game_) game_.screen->ResetFrameTime();
  background_.Load(*this);
  for (int c = 0; c < menu_->GetColumns(); ++c) {
    const char* name = menu_->GetFilename(c, shownMenu_);
    // Columns without a picture or a file name are skipped; the others load from the sys folder.
    if (CPicture* picture = menu_->GetPicture(c, shownMenu_); picture && name)
      picture->LoadDWQ(("sys\\" + std::string(name)).c_str());
  }
  menu_->Init();
  // With no wait and no effect the menu is live at once, so the mini-game area mode is set here
  // instead of in SkipMenuStart.
  if (GetMenuPhase() == 0 && game_) game_.modeFlow->SetMiniGameAreaMode(kModeNumber);
  return 0;
}

int CCommonTitle::Leave() { return -1; }

int CCommonTitle::ChooseStart(int value) {
  startChosen_ = 1;
  startValue_ = value;
  left_ = 1;
  // Mode -1 means no next mode; left_ blocks further input, and AtExit starts the game once the
  // exit runs.
  return ExitToMode(-1);
}

int CCommonTitle::Decide(int f) {
  switch (f) {
    case 0:
      return ChooseStart(0);
    case 1:
      if (game_) {
        game_.saves->KeepGameState();
        game_.messageWindow->SetMessageModeFlag(0);
        game_.modeFlow->NotifyMode(modenumber::kLoad, kModeNumber);
      }
      return ExitToMode(modenumber::kLoad);
    case 2:
      if (game_) {
        game_.saves->KeepGameState();
        game_.modeFlow->NotifyMode(modenumber::kConfig, kModeNumber);
      }
      return ExitToMode(modenumber::kConfig);
    case 3:
      return ExitToMode(modenumber::kOmake);
    case 4:
      // The close request is posted once; the title then waits for the end.
      left_ = 1;
      if (game_) game_.modeFlow->CloseGame();
      return -1;
    default:
      break;
  }
  // Further buttons: this title's own numbering, which its scripts read.
  const bool basic = f < basicNumber_;
  // Extended buttons are indexed from f - 5, so the first one after the five fixed actions has
  // index 0.
  const int m = basic ? setup_->GetBasicButtonSpecialMode(f) : setup_->GetExtButtonSpecialMode(f - 5);
  if (m > 0 && TellNoScreen(CMenuButtonSetup::SpecialModeKey(basic, basic ? f : f - 5), m)) {
    // The button lets go, and the menu takes the next click.
    menu_->Init();
    CScreenBuffer::SetFullRedraw(0);
    return -1;
  }
  if (game_) game_.messageWindow->SetMessageModeFlag(0);
  if (m > 0) {
    if (game_) game_.modeFlow->NotifyMode(m, kModeNumber);
    return ExitToMode(m);
  }
  // The sign tells the kind apart: basic button 5 gives -1 and 6 gives -2, while extended f 5
  // gives 1 and 6 gives 2. AtExit passes returnVar_ only for a nonzero value.
  return ChooseStart(basic ? 4 - f : f - 4);
}

int CCommonTitle::Calcu() {
  // The story runs: no input, no restart until the title is entered again.
  if (started_) return -1;
  const int phase = GetMenuPhase();
  if (phase != 0) {
    ++startCounter_;
    // The end is summed in long long, as in GetMenuPhase.
    const long long end = static_cast<long long>(menuStartWaitTime_) + menuStartEffectTime_;
    if (startCounter_ >= end || GetClick(0) || GetClick(1)) SkipMenuStart();
  } else if (!left_ && menu_) {
    const int32_t code = menu_->Calcu(input_, 0);
    const int sound = GetButtonCodeSound(code);
    // Button sounds are numbered from 1 and 0 means silence, so sound 3 plays system sound 2.
    if (sound > 0 && game_) game_.sound->PlaySystemSe(sound - 1, 0);
    const int f = GetButtonCodeNumber(code);
    if (GetButtonCodeKind(code) == buttoncode::kDecided && f >= 0) {
      if (game_) {
        game_.backScript->SetBackScriptMode(0);
        game_.screen->ResetFrameTime();
      }
      return Decide(f);
    }
  }
  // idleCounter_ counts every Calcu since Init, input or not, and the equality test leaves only
  // once: with a time of 600 the exit comes on the 600th frame.
  if (autoRestartTime_ > 0 && ++idleCounter_ == autoRestartTime_) return ExitToMode(restartNextMode_);
  if (scriptEndIsModeEnd_ && backScriptFlag_ && IsBackScriptEnded()) return ExitToMode(restartNextMode_);
  return -1;
}

void CCommonTitle::AtExit() {
  // Leaving for load, configuration or any other mode does nothing here.
  if (!startChosen_) return;
  if (fade_.normal.createScreen) CreateExitScreen();
  if (game_) {
    game_.messageWindow->SetMessageModeFlag(0);
    // The return variable goes with a nonzero start value only; value 0 passes -1.
    game_.modeFlow->StartNewGame(0, 0, startValue_ != 0 ? returnVar_ : -1, startValue_);
    game_.messageWindow->SetSkipFilmFlag(1);
  }
  startChosen_ = 0;
  started_ = 1;
}

int CCommonTitle::Print() {
  // Once the new game has started, the story draws: the title stays
  // current until the script asks for a mode, but draws nothing over it.
  if (left_ && started_) return -1;
  // A still title: the frame keeps its picture, and the buttons' animations
  // step as if drawn.
  if (KeepsPicture()) {
    menu_->PrintKept();
    return -1;
  }
  kept_ = false;
  background_.Print(*this);
  if (!menu_) return -1;
  switch (GetMenuPhase()) {
    case 0:
      // The looks are recorded before drawing, and the write count after it, so KeepsPicture
      // compares against exactly this drawing.
      menu_->GetLooks(&keptLooks_);
      menu_->Print(CScreenBuffer::CheckFullRedraw());
      // A back script may redraw beneath the menu, so no picture is kept then.
      kept_ = !backScriptFlag_;
      keptWrites_ = CScreenBuffer::WriteCount();
      break;
    case 2:
      CScreenBuffer::SetFullRedraw(0);
      // The animation gets its progress from the end of the wait, 0 up to the effect time minus 1.
      menu_->PrintAnime(startCounter_ - menuStartWaitTime_, menuStartEffectTime_, menuStartEffectType_,
                        menuStartDeltaX_, menuStartDeltaY_);
      break;
    default:
      break;
  }
  return -1;
}

bool CCommonTitle::KeepsPicture() {
  // Any drawing by others, a requested full redraw, a change of phase or a back script forces a
  // real redraw.
  if (!kept_ || !menu_ || backScriptFlag_ || GetMenuPhase() != 0 || CScreenBuffer::FullRedrawAsked() ||
      CScreenBuffer::WriteCount() != keptWrites_)
    return false;
  menu_->GetLooks(&looks_);
  return looks_ == keptLooks_;
}

// Drawing one frame first lets the exit screen capture the menu.
void CCommonTitle::BeforeCreateExitScreen() { Print(); }

int CCommonTitle::PrintEnterScreen() {
  CScreenBuffer::SetFullRedraw(0);
  // The panel runs once with no input so that its state is set before the first drawing for the
  // enter fade.
  if (menu_) menu_->Calcu(nullptr, 0);
  return Print();
}
