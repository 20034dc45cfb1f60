// CCommonGeneral: construction, the hooks, the frame drivers, leaving for
// another mode, key movement and button results.
#include "modebase/commongeneral.h"

#include "modebase/modebackscript.h"
#include "modebase/modekeymove.h"
#include "modebase/modelayers.h"
#include "modebase/modeminigame.h"
#include "modebase/modemusic.h"
#include "modebase/modevoicecues.h"
#include "modebase/quickbuttons.h"

#include "services/backscriptservices.h"
#include "services/inputservices.h"
#include "services/modeflowservices.h"
#include "services/screenservices.h"
#include "services/soundservices.h"
#include "input/inputstatus.h"
#include "modebase/modenames.h"
#include "modebase/modenumbers.h"
#include "graphics/picture.h"
#include "graphics/pictureloader.h"
#include "graphics/screenbuffer.h"
#include "platform/types.h"
#include "widget/buttoncode.h"

namespace {

// The screen's buffer picture n, null without a game.
CPicture* BufferPicture(const ModeBaseRoles& game, int n) {
  return game ? game.screen->GetBufferPicture(n) : nullptr;
}

}  // namespace

// The fade gets screen buffers 0 and 1, both null without a game, and the mouse and input status
// are fetched once and reused for the mode's whole life.
CCommonGeneral::CCommonGeneral(const ModeBaseRoles& game)
    : fade_(BufferPicture(game, 0), BufferPicture(game, 1)), game_(game) {
  if (game_) {
    mouse_ = game_.input->GetMouseStatus();
    input_ = game_.input->GetInputStatus();
  }
}

// The widgets go first, in this order, each after its own release: the
// animation layers, the date printer, then the page buttons (the
// up/down-back link, the own up/down pair, the own back button), the last
// member.
CCommonGeneral::~CCommonGeneral() { layers_.reset(); }

// Without a back script it counts as not ended, and without key movement there is no current item
// and no move.
int CCommonGeneral::IsBackScriptEnded() const { return backScript_ ? backScript_->IsEnded() : 0; }

int CCommonGeneral::GetCurrentItem() const { return keyMove_ ? keyMove_->currentItem : -1; }

int CCommonGeneral::IsKeyMoved() const { return keyMove_ ? keyMove_->moved : 0; }

// Per-entry state is reset before BeforeInit, the back script is entered or turned off before
// Init, and the enter screen is captured only after Init and AfterInit, so it shows the mode's
// first state. The result is Init's.
int CCommonGeneral::Enter() {
  exitRequested_ = 0;
  if (keyMove_) {
    keyMove_->moved = 0;
    keyMove_->currentItem = -1;
  }
  FlushKeys();
  if (mouse_) mouse_->Clear(0);
  if (voices_) voices_->Enter();
  if (game_) game_.modeFlow->OnModeEnter(modeNumber_);
  fade_.Reset();
  BeforeInit();
  if (game_) {
    if (backScriptFlag_) {
      backScript_->Enter(game_.backScript);
    } else {
      game_.backScript->SetBackScriptMode(0);
    }
    // No mini-game area mode until the mode sets one; the title sets its own once its menu is
    // live.
    game_.modeFlow->SetMiniGameAreaMode(-1);
  }
  const int result = Init();
  AfterInit();
  TellNeededKeys();
  if (fade_.StartEnter()) GetEnterScreen();
  StartBgm();
  return result;
}

void CCommonGeneral::SetParameter(int value) { parameter_ = value; }

int CCommonGeneral::GetParameter() { return parameter_; }

void CCommonGeneral::NewGame() {}

void CCommonGeneral::ResetGame() {}

void CCommonGeneral::SetCallArgs(int, const int*) {}

void CCommonGeneral::SaveExtData(uint8_t*, size_t, int) {}

void CCommonGeneral::LoadExtData(const uint8_t*, size_t, int) {}

int CCommonGeneral::Function(int, int, const int*) { return 0; }

void CCommonGeneral::ExitGame() {}

int CCommonGeneral::IsQuickButtonDisabled(int mode, int flag, int) {
  // A nonzero flag or no quick-button table means the button is not disabled.
  if (flag || !quickButtons_) return 0;
  return quickButtons_->Get(mode);
}

int CCommonGeneral::Leave() { return -1; }

void CCommonGeneral::AtExit() {}

void CCommonGeneral::BeforeExit() {}

void CCommonGeneral::BeforeInit() {}

void CCommonGeneral::AfterInit() {}

void CCommonGeneral::BeforeCalcu() {}

void CCommonGeneral::AfterCalcu() {}

void CCommonGeneral::BeforePrint() {}

void CCommonGeneral::AfterPrint() {}

void CCommonGeneral::BeforeCreateExitScreen() {}

int CCommonGeneral::PrintEnterScreen() {
  CScreenBuffer::SetFullRedraw(0);
  return Print();
}

// When the fade starts, the result is -1 and GeneralCalcu returns the stored target once the fade
// ends; without a fade the exit is requested at once and the mode is returned.
int CCommonGeneral::ExitToMode(int mode) {
  CScreenBuffer::SetFullRedraw(0);
  if (game_) game_.modeFlow->OnModeHook(mode);
  fade_.SetTarget(mode);
  const CModeFade::Exit& fade = fade_.InUse();
  int created = 0;
  // An exit screen is made whenever the fade wants one or has a type.
  if (fade.createScreen || fade.Type() != 0) {
    CreateExitScreen();
    created = 1;
  }
  fade_.SetExitScreenCreated(created);
  if (fade_.StartExit()) return -1;
  RequestExit();
  return mode;
}

void CCommonGeneral::PlayButtonSound(const ButtonSounds& button, int code) {
  // Sound numbers are 1-based with 0 for none; enter and leave sounds play only when their wait is
  // 0.
  if (code == -1 || !game_) return;
  const int32_t kind = GetButtonCodeKind(code);
  int sound = 0;
  switch (kind) {
    case buttoncode::kPressed: sound = button.click; break;
    case buttoncode::kRefused: sound = button.bad; break;
    case buttoncode::kEntered: sound = button.enterWait == 0 ? button.enter : 0; break;
    case buttoncode::kLeft: sound = button.exitWait == 0 ? button.exit : 0; break;
    default: break;
  }
  if (sound > 0) game_.sound->PlaySystemSe(sound - 1, button.volumeType);
  // A sound-only code carries its sound in the low 7 bits: low bits 3 play system sound 2.
  if (kind == buttoncode::kSoundOnly && (code & 0x7F) != 0)
    game_.sound->PlaySystemSe((code & 0x7F) - 1, button.volumeType);
}

int CCommonGeneral::CheckButtonResult3(int code) { return CheckButtonResult(code); }

int CCommonGeneral::CheckButtonResult2(int code) { return CheckButtonResult(code); }

// -1 means no event; a sound in the code plays in every case, but a button number comes back only
// for a decided button.
int CCommonGeneral::CheckButtonResult(int code) {
  if (code == -1) return -1;
  const int sound = GetButtonCodeSound(code);
  if (sound > 0 && game_) game_.sound->PlaySystemSe(sound - 1, GetButtonCodeVolumeType(code));
  return GetButtonCodeKind(code) == buttoncode::kDecided ? GetButtonCodeNumber(code) : -1;
}

int CCommonGeneral::CheckMiniGame() {
  return miniGame_ && game_ ? miniGame_->Started(game_.modeFlow, modeNumber_) : 0;
}

void CCommonGeneral::RequestExit() { exitRequested_ = 1; }

void CCommonGeneral::FlushKeys() {}
void CCommonGeneral::RegisterRoles(ModeRoles*) {}

int CCommonGeneral::CalcuKeyMove() {
  if (!keyMove_ || !keyMove_->enable || !game_) return -1;
  // moved holds only this frame's result.
  keyMove_->moved = 0;
  int step = 0, leftRight = 0, upDown = 0;
  if (keyMove_->upDown) {
    if (game_.input->CheckKeyTrig(VK_UP)) step = -1;
    if (game_.input->CheckKeyTrig(VK_DOWN)) step = 1;
    // The split keeps the axes apart: with up and right both pressed, upDown is -1 and leftRight
    // is 1; without it the same keys give step 1.
    if (keyMove_->tateYoko) {
      upDown = step;
      step = 0;
    }
  }
  if (keyMove_->leftRight) {
    // Without the split a left/right key overrides an up/down result.
    if (game_.input->CheckKeyTrig(VK_LEFT)) step = -1;
    if (game_.input->CheckKeyTrig(VK_RIGHT)) step = 1;
    if (keyMove_->tateYoko) {
      leftRight = step;
      step = 0;
    }
  }
  if (step == 0 && leftRight == 0 && upDown == 0) return -1;
  const int r = KeyMoveItem(step, leftRight, upDown);
  if (r != -1) {
    keyMove_->moved = 1;
    // The pointer follows only when KeyMoveItem returns 0; the function itself always returns -1.
    if (r == 0) MoveMouseToItem(keyMove_->currentItem);
  }
  return -1;
}

int CCommonGeneral::HitTestItem(int, int) { return -1; }

void CCommonGeneral::MoveMouseToItem(int) {}

int CCommonGeneral::KeyMoveItem(int, int, int) { return -1; }

// --- Drivers ---

int CCommonGeneral::GeneralCalcu() {
  // Voices step even while a fade runs.
  if (voices_) voices_->Step(game_.sound);

  // While fading the mode's Calcu is skipped; kExitDone returns the target that ExitToMode stored.
  switch (fade_.Step(mouse_)) {
    case CModeFade::kFading:
      return -1;
    case CModeFade::kExitDone:
      if (fade_.InUse().fillScreen) FillExitScreen();
      RequestExit();
      return fade_.Target();
    case CModeFade::kNoFade:
      break;
  }

  if (CheckMiniGame()) {
    game_.modeFlow->NotifyMode(modenumber::kMiniGame, modeNumber_);
    return ExitToMode(modenumber::kMiniGame);
  }

  BeforeCalcu();
  // The back script steps before Calcu, so the mode sees this frame's script state.
  if (backScriptFlag_ && game_) backScript_->Calcu(game_.backScript);
  if (keyMove_ && keyMove_->enable) {
    CalcuKeyMove();
    platform::Point p{};
    if (mouse_) mouse_->GetPos(&p);
    // The hovered item overrides the key move in the same frame.
    const int item = HitTestItem(p.x, p.y);
    if (item != -1) keyMove_->currentItem = item;
  }
  const int result = Calcu();
  AfterCalcu();
  return result;
}

int CCommonGeneral::GeneralPrint() {
  // During either fade only the fade draws, and the mode's Print is skipped.
  if (fade_.Phase() == 1) {
    CScreenBuffer::SetFullRedraw(0);
    return PrintEnterFade();
  }
  if (fade_.Phase() == 2) {
    CScreenBuffer::SetFullRedraw(0);
    return PrintExitFade();
  }
  if (mustAllPrintFlag_) CScreenBuffer::SetFullRedraw(0);
  BeforePrint();
  const int result = Print();
  // The mini-game overlay draws after Print, on top of the mode.
  if (miniGame_ && game_) miniGame_->Print(game_.modeFlow);
  AfterPrint();
  return result;
}

int CCommonGeneral::ExitStep() {
  // BeforeExit and AtExit run once for each request; the title starts its new game here.
  if (!exitRequested_) return -1;
  if (game_) game_.backScript->SetBackScriptMode(0);
  BeforeExit();
  AtExit();
  exitRequested_ = 0;
  return 0;
}

int CCommonGeneral::CalcuUnlessFading(int flag) {
  // A nonzero flag forces Calcu even while a fade runs.
  if (!flag && fade_.IsRunning()) return -1;
  return Calcu();
}

int CCommonGeneral::PrintUnlessFading(int flag) {
  if (flag || (fade_.Phase() != 1 && fade_.Phase() != 2)) return Print();
  return -1;
}

int CCommonGeneral::CallInit() { return Init(); }

int CCommonGeneral::CallLeave() { return Leave(); }

// --- Non-virtual operations ---

void CCommonGeneral::SetModeNumber(int n) {
  modeNumber_ = n;
  // The number also goes to SetLoadDwqErrorMode.
  SetLoadDwqErrorMode(n);
}

int CCommonGeneral::GetClick(int right) const {
  // Any nonzero right asks for button 1, and 0 for button 0.
  return mouse_ ? mouse_->GetClick(right ? 1 : 0) : 0;
}

int CCommonGeneral::GetModeNumberByName(const char* name) {
  return modenames::GetModeNumber(name);
}

int CCommonGeneral::PrintBackScript() {
  // Returns 1 only when it drew, which also asks for a full redraw.
  if (!backScriptFlag_) return 0;
  CScreenBuffer::SetFullRedraw(0);
  if (game_) game_.backScript->PrintBackScript();
  return 1;
}
