/*
 * Builds the extras menu from the list: a button setup and a panel whose column pictures come from
 * the picture pool, the gallery lists from the saves, and the wait and appear timings. Init picks
 * the panel row, loads each column's picture under "sys\\", and hides columns whose exist flag is
 * 0. Calcu first counts timer_ through the wait and effect phases, which a click cuts short
 * through EndAnime. After that it feeds input to the panel and passes a decided button to Decide,
 * which returns a mode or starts a new game.
 */
#include "mode/omake.h"

#include <string>

#include "modebase/picturekeys.h"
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
#include "savedata/cglist.h"
#include "savedata/scenedata.h"
#include "widget/buttoncode.h"
#include "widget/menupanel.h"

namespace {

// Read into modeExist_[0..2]; a 0 hides the panel column with that index in Init.
constexpr const char* kModeExistKeys[] = {"cgModeExistFlag", "sceneModeExistFlag", "bgmModeExistFlag"};

}  // namespace

CCommonOmake::CCommonOmake(const ModeLinks<Roles>& game) : CCommonGeneral(game), game_(game.roles) {
  background_ = CModeBackground(game_.screen);
  SetModeNumber(kModeNumber);
  LoadModeList(32);
  if (game_) {
    cgList_ = game_.saves->GetCGList();
    sceneList_ = game_.saves->GetSceneList();
  }
  GetSetupInt(&basicButtonNumber_, "basicButtonNumber");
  setup_ = std::make_unique<CMenuButtonSetup>(GetSetupList(), basicButtonNumber_);
  LoadBackScriptSetup();
  LoadMustAllPrintFlag();
  if (LoadMiniGameSetup()) mustAllPrintFlag_ = 1;
  GetSetupInt(&menuStartWaitTime_, "menuStartWaitTime");
  GetSetupInt(&menuStartEffectTime_, "menuStartEffectTime");
  GetSetupInt(&menuStartEffectType_, "menuStartEffectType");
  GetSetupInt(&menuStartDeltaX_, "menuStartDeltaX");
  GetSetupInt(&menuStartDeltaY_, "menuStartDeltaY");
  GetSetupInt(&cgCharaAuto_, "autoCGCharaFlag");
  GetSetupInt(&sceneCharaAuto_, "autoSceneCharaFlag");
  background_.ReadFileName(*this, picturekeys::kOmakeBackground);
  LoadBgmSetup();
  LoadFadeSetup();
  LoadEnterExitVoiceSetup();

  extModeNumber_ = setup_->GetExtModeNumber();
  basicButtonNumber_ = setup_->GetBasicButtonNumber();
  extButtonNumber_ = setup_->GetExtButtonNumber();
  // The check and return variables are looked up only when extension modes exist; otherwise they
  // stay -1, so Init keeps row 0 and new games get -1 as return variable.
  if (extModeNumber_ > 0 && game_) {
    if (const char* name = setup_->GetExtModeCheckVarName()) checkVar_ = game_.variables->GetVarNumber(name);
    if (const char* name = setup_->GetExtModeReturnVarName()) returnVar_ = game_.variables->GetVarNumber(name);
  }
  for (int i = 0; i < 3; ++i) GetSetupInt(&modeExist_[i], kModeExistKeys[i]);

  panel_ = std::make_unique<CMenuButtonPanel>(setup_.get(), backScriptFlag_ ? nullptr : background_.Picture());
  int base = kFirstPoolPicture;
  // In area-button mode the first pool pictures belong to the mini-game buttons; with 2 of them,
  // column 0 uses pool picture 5.
  if (game_ && game_.modeFlow->GetAreaButtonMode()) base += game_.modeFlow->GetMiniGameCheckNumber();
  for (int c = 0; c < panel_->GetColumns(); ++c) panel_->SetPicture(c, CPicturePool::GetPicture(base + c), -1);
  panel_->SetCancelButton(kCancelColumn);
}

CCommonOmake::~CCommonOmake() { Release(); }

void CCommonOmake::Release() {
  panel_.reset();
  setup_.reset();
}

int CCommonOmake::GetPhase() const {
  // Sums are in long long so wait plus effect time cannot overflow int; with wait 30 and effect
  // 20, timer 0..29 is phase 1, 30..49 phase 2, 50 on phase 0.
  const long long wait = menuStartWaitTime_;
  if (timer_ < wait) return 1;
  if (timer_ < wait + menuStartEffectTime_) return 2;
  return 0;
}

void CCommonOmake::EndAnime() {
  const long long end = static_cast<long long>(menuStartWaitTime_) + menuStartEffectTime_;
  // A negative total is clamped so timer_ is never set below 0.
  timer_ = static_cast<int>(end > 0 ? end : 0);
  if (game_) game_.modeFlow->SetMiniGameAreaMode(kModeNumber);
}

int CCommonOmake::Init() {
  timer_ = 0;
  if (game_) game_.screen->ResetFrameTime();
  if (!panel_) return -1;
  currentMenu_ = 0;
  if (extModeNumber_ > 0 && checkVar_ != -1 && game_) currentMenu_ = game_.variables->GetVar(checkVar_);
  panel_->SetMenu(currentMenu_);
  // currentMenu_ is read back from the panel, so it holds the row the panel took, not the raw
  // variable value.
  currentMenu_ = panel_->GetMenu();
  if (game_) {
    game_.messageWindow->EndSkipFilm();
    game_.modeFlow->SetScriptStartFlag(0);
  }
  background_.Load(*this);
  for (int c = 0; c < 3; ++c)
    if (!modeExist_[c]) panel_->SetExist(c, 0, -1);
  panel_->Init();
  for (int c = 0; c < panel_->GetColumns(); ++c) {
    const char* name = panel_->GetFilename(c, currentMenu_);
    if (CPicture* picture = panel_->GetPicture(c, currentMenu_); picture && name)
      picture->LoadDWQ(("sys\\" + std::string(name)).c_str());
  }
  // With no wait and no effect the menu is live at once, so the area mode is set here instead of
  // in EndAnime.
  if (GetPhase() == 0 && game_) game_.modeFlow->SetMiniGameAreaMode(kModeNumber);
  return -1;
}

int CCommonOmake::Calcu() {
  if (GetPhase() != 0) {
    ++timer_;
    // The phase is checked again after the increment, so the frame that ends the effect also calls
    // EndAnime.
    if (GetPhase() == 0 || GetClick(0) || GetClick(1)) EndAnime();
    return -1;
  }
  if (!panel_) return -1;
  const int32_t code = panel_->Calcu(input_, 0);
  const int sound = GetButtonCodeSound(code);
  if (sound > 0 && game_) game_.sound->PlaySystemSe(sound - 1, 0);
  const int n = GetButtonCodeNumber(code);
  // Button sounds play for any code, but only a decided button with a number of 0 or more acts.
  if (GetButtonCodeKind(code) != buttoncode::kDecided || n < 0) return -1;
  if (game_) {
    game_.backScript->SetBackScriptMode(0);
    game_.screen->ResetFrameTime();
  }
  return Decide(n);
}

int CCommonOmake::Decide(int n) {
  switch (n) {
    case 0:
      if (!cgCharaAuto_) return ExitToMode(modenumber::kSelectCGChara);
      if (cgList_) cgList_->SetCurrentChara(0);
      // The gallery's back button returns here.
      if (game_) game_.modeFlow->NotifyMode(modenumber::kSelectCG, kModeNumber);
      return ExitToMode(modenumber::kSelectCG);
    case 1:
      if (!sceneCharaAuto_) return ExitToMode(modenumber::kSelectSceneChara);
      if (sceneList_) sceneList_->SetCurrentChara(0);
      if (game_) game_.modeFlow->NotifyMode(modenumber::kSelectScene, kModeNumber);
      return ExitToMode(modenumber::kSelectScene);
    case 2:
      return ExitToMode(modenumber::kListenBGM);
    case 3:
      return ExitToMode(modenumber::kTitle);
    default:
      break;
  }
  // Past the four fixed actions, numbers below basicButtonNumber_ are basic buttons and the rest
  // extension buttons counted from 0; with 4 basic buttons, n = 6 is extension button 2.
  const bool basic = n < basicButtonNumber_;
  const int k = basic ? n : n - basicButtonNumber_;
  const int m = basic ? setup_->GetBasicButtonSpecialMode(k) : setup_->GetExtButtonSpecialMode(k);
  if (m > 0 && TellNoScreen(CMenuButtonSetup::SpecialModeKey(basic, k), m)) {
    // The button lets go, and the menu takes the next click.
    panel_->Init();
    CScreenBuffer::SetFullRedraw(0);
    return -1;
  }
  // The new-game value is 3 - n for a basic button and the 1-based index for an extension one, so
  // extension button 2 passes 3.
  return SpecialOrNewGame(m, basic ? 3 - n : k + 1);
}

int CCommonOmake::SpecialOrNewGame(int m, int value) {
  if (game_) game_.messageWindow->SetMessageModeFlag(0);
  // A special mode is left to directly; otherwise a new game starts with returnVar_ and the value,
  // and the mode returns -1.
  if (m > 0) return ExitToMode(m);
  if (game_) {
    game_.modeFlow->StartNewGame(0, 0, returnVar_, value);
    game_.messageWindow->SetSkipFilmFlag(1);
  }
  return -1;
}

int CCommonOmake::Print() {
  background_.Print(*this);
  if (!panel_) return -1;
  // Phase 1 draws only the background; phase 2 animates the panel by the time since the wait ended
  // and forces a full redraw each frame.
  switch (GetPhase()) {
    case 0:
      panel_->Print(CScreenBuffer::CheckFullRedraw());
      break;
    case 2:
      CScreenBuffer::SetFullRedraw(0);
      panel_->PrintAnime(timer_ - menuStartWaitTime_, menuStartEffectTime_, menuStartEffectType_, menuStartDeltaX_,
                         menuStartDeltaY_);
      break;
    default:
      break;
  }
  return -1;
}

int CCommonOmake::PrintEnterScreen() {
  CScreenBuffer::SetFullRedraw(0);
  // The panel runs once without input so it has a state to draw for the entering screen.
  if (panel_) panel_->Calcu(nullptr, 0);
  return Print();
}
