// CCommonPrintMessage: what a frame does with the input, the typing speed,
// auto mode, skip and the two timed waits. A page lets the script go on by
// the game's script-run word (SetSkipFilmFlag (1)).
#include <algorithm>
#include <cstdint>

#include "services/floatingservices.h"
#include "services/inputservices.h"
#include "services/messagewindowservices.h"
#include "services/modeflowservices.h"
#include "services/saveservices.h"
#include "services/screenservices.h"
#include "services/soundservices.h"
#include "services/variableservices.h"
#include "input/inputstatus.h"
#include "graphics/screenbuffer.h"
#include "mode/printmessage.h"
#include "platform/types.h"
#include "widget/buttoncode.h"

namespace {

constexpr int kKeyA = 65;
constexpr int kOptionAuto = 6, kOptionSpeed = 105;

}  // namespace

int CCommonPrintMessage::Init() {
  if (!game_) return -1;
  const int skipUnread = host_->IsSystemSettingOn() ? 1 : 0;
  pace_.Enter(std::clamp(game_.variables->GetSystemSetting(kOptionSpeed), 0, printmessage::kSpeeds - 1),
              skipUnread);
  game_.floating->HideFloatingButtons();
  host_->HideSkipFilmButton();
  game_.sound->PlayPendingSounds();
  TellTextPlace();
  return -1;
}

// --- Terms ---

int CCommonPrintMessage::InAutoCheck() { return storyWindow_.GetWords().autoMessageCheckFlag > 0 ? 1 : 0; }

int CCommonPrintMessage::FloatingAllowed() {
  return !InAutoCheck() && host_->GetFloatingButtonOffFlag() == 0 ? 1 : 0;
}

int CCommonPrintMessage::AdvanceInput() {
  if (GetClick(0) || game_.input->CheckKeyTrig(VK_RETURN)) return 1;
  return s_.wheelDownIsClick && mouse_ && mouse_->GetWheel() < 0 ? 1 : 0;
}

int CCommonPrintMessage::IsRead() {
  return messageId_ == -1 || host_->CheckMessageReadFlag(messageId_ & 0xFFFF, -1) ? 1 : 0;
}

void CCommonPrintMessage::MarkRead() {
  if (messageId_ != -1) host_->SetMessageReadFlag(messageId_ & 0xFFFF, -1);
}

void CCommonPrintMessage::ReleaseScript() { game_.messageWindow->SetSkipFilmFlag(1); }

// --- The frame ---

int CCommonPrintMessage::Calcu() {
  if (!game_) return -1;
  storyWindow_.Read(game_.messageWindow);
  // The frames that waits and effects advance.
  int n;
  if (pageCode_ == kCodeWait) {
    n = host_->CalcuWaitCount(std::max(waits_.GetFrames(), 1));
    waits_.RunCount(n);
  } else if (pageCode_ == kCodeScreenWait) {
    n = host_->CalcuWaitCount(waits_.ScreenLeft());
    waits_.RunScreen(n);
  } else {
    n = host_->CalcuWaitCount(0);
  }
  effectFrames_ = n;

  // Cells this frame at the message speed (characters per second).
  const int check = storyWindow_.GetWords().autoMessageCheckFlag;
  const int index = check > 0 ? std::clamp(check - 1, 0, printmessage::kSpeeds - 1) : pace_.GetSpeedIndex();
  pace_.Type(game_.screen->GetMessageWaitTime(), s_.speeds[index]);

  game_.screen->CalcuEffect();
  // Skip, unless locked.
  pace_.StepSkip(InAutoCheck() || storyWindow_.GetWords().cannotSkipFlag ? 0 : storyWindow_.GetWords().shiftSkipState);
  // A demonstration from the title only watches for a button.
  if (host_->GetScriptStartFlag()) return CalcuDemo();
  // The skip-film button ends waits and lets the script go on.
  if (host_->CheckSkipFilmButton()) {
    waits_.EndCount();
    waits_.EndScreen();
    ReleaseScript();
    return -1;
  }
  // The floating buttons of a complete, shown text page.
  int button = -1;
  if (FloatingAllowed() && pageCode_ != kCodeWait && pageCode_ != kCodeScreenWait && !typing_ &&
      !storyWindow_.IsHidden()) {
    button = game_.floating->CheckFloatingButtons();
    // A quick load through the buttons has put the loaded game's words in.
    storyWindow_.Read(game_.messageWindow);
  }
  // Any click, a right button or the wheel up stop auto mode and skip.
  const int right = s_.rightSkipOffIsClick ? GetClick(1) : (mouse_ ? mouse_->GetTrig(1) : 0);
  if (GetClick(0) || right || (mouse_ && mouse_->GetWheel() > 0)) {
    game_.variables->SetSystemSetting(kOptionAuto, 0);
    if (pace_.IsSkipping()) {
      game_.messageWindow->SetShiftSkipState(0);
      pace_.StopSkip();
    }
  }
  // The page kind decides the rest.
  if (pageCode_ == kCodeWait) return CalcuWait(button);
  if (pageCode_ == kCodeScreenWait) return CalcuScreenWait(button);
  return CalcuText(button);
}

int CCommonPrintMessage::CalcuText(int button) {
  // The floating buttons: system menu, configuration, back log.
  if (button != -1) {
    const int r = CheckButtonResult(button);
    if (r == 0) return ExitToMode(game_.modeFlow->PrepareSystemMode(modenumber::kSystemMenu, kModeNumber));
    if (r == 1) {
      game_.modeFlow->NotifyMode(modenumber::kConfig, kModeNumber);
      return ExitToMode(game_.modeFlow->PrepareSystemMode(modenumber::kConfig, kModeNumber));
    }
    if (r == 2) {
      game_.modeFlow->NotifyMode(modenumber::kBackLog, kModeNumber);
      return ExitToMode(game_.modeFlow->PrepareSystemMode(modenumber::kBackLog, kModeNumber));
    }
    const int kind = GetButtonCodeKind(button);
    if (kind == buttoncode::kPressed || kind == buttoncode::kBusy) return -1;
  }
  // The script's auto-message mode counts its voice down.
  pace_.StepCheckVoice(game_.screen->GetMessageWaitTime());
  const int frameTime = std::max(game_.screen->GetMessageWaitTime(), 0);

  if (typing_) {
    TypingInput();
    // A voiced page's count-down runs on while it types.
    AutoStep();
  } else if (storyWindow_.IsHidden()) {
    // Any click or Space shows the window again; the page stays.
    if (GetClick(0) || GetClick(1) || game_.input->CheckKeyTrig(VK_SPACE) ||
        storyWindow_.OffButtonClicked(mouse_)) {
      game_.variables->SetSystemSetting(kOptionAuto, 0);
      SetWindowPrint(1);
      CScreenBuffer::SetFullRedraw(0);
    }
  } else if ((storyWindow_.OffButtonClicked(mouse_) || game_.input->CheckKeyTrig(VK_SPACE)) &&
             storyWindow_.GetWords().messageSkipFlag == 0 && FloatingAllowed()) {
    // Space or the window button hides the window.
    SetWindowPrint(0);
    CScreenBuffer::SetFullRedraw(0);
  } else {
    // The wheel opens the back log.
    if (mouse_ && mouse_->GetWheel() > 0 && !game_.input->IsBackLogDisabled() && FloatingAllowed()) {
      storyWindow_.OpenBackLog(game_.saves, game_.sound, game_.modeFlow, kModeNumber);
      return ExitToMode(modenumber::kBackLog);
    }
    // Auto mode, a click or the script's auto-message mode turns the page.
    int due = AutoStep();
    int go = AdvanceInput();
    if (InAutoCheck()) {
      go = pace_.CheckDue(s_.autoMessageLastWait, s_.autoMessageWaitVoiceFlag);
      pace_.StepCheck(frameTime);
      due = 0;
    }
    if (go || due) {
      // A manual turn ends auto mode.
      if (!due) game_.variables->SetSystemSetting(kOptionAuto, 0);
      host_->OnMessageClick();
      MarkRead();
      ReleaseScript();
    } else if (pace_.IsSkipping() && (pace_.SkipStarted() || pace_.SkipsUnread() || IsRead())) {
      // Skip passes the page it starts on, then read pages (and unread
      // ones with the option).
      MarkRead();
      ReleaseScript();
    } else {
      // 'A' starts auto mode; the shortcut keys leave for their mode.
      if (game_.input->CheckKeyTrig(kKeyA) && FloatingAllowed()) game_.variables->SetSystemSetting(kOptionAuto, 1);
      if (button == -1 && FloatingAllowed()) {
        const int m = game_.floating->CheckShortCut(kModeNumber, CFloatingServices::EnabledModes(game_.variables));
        if (m != -1) {
          game_.variables->SetSystemSetting(kOptionAuto, 0);
          if (m == modenumber::kSystemMenu) host_->SystemMenuOverStory();
          return ExitToMode(m);
        }
      }
    }
  }
  return -1;
}

void CCommonPrintMessage::TypingInput() {
  if (pace_.IsSkipping() && (pace_.SkipsUnread() || IsRead())) {
    pace_.TypeAll();
    ReleaseScript();
    MarkRead();
    typing_ = 0;
  } else if (!InAutoCheck() && !storyWindow_.GetWords().messageSwitch && AdvanceInput()) {
    game_.variables->SetSystemSetting(kOptionAuto, 0);
    pace_.TypeAll();
    typing_ = 0;
  }
}

// 1 when auto mode turns the page (the pace says how it counts down).
int CCommonPrintMessage::AutoStep() {
  return pace_.StepAuto(host_->GetVoiceFlag() != 0, game_.variables->GetSystemSetting(kOptionAuto) != 0,
                        typing_ != 0, game_.screen->GetMessageWaitTime());
}

int CCommonPrintMessage::CalcuWait(int) {
  if (pace_.IsSkipping() || (!InAutoCheck() && !storyWindow_.GetWords().messageSwitch && AdvanceInput()))
    waits_.EndCount();
  if (waits_.CountDone()) ReleaseScript();
  return -1;
}

int CCommonPrintMessage::CalcuScreenWait(int) {
  if (pace_.IsSkipping() || (!InAutoCheck() && !storyWindow_.GetWords().messageSwitch && AdvanceInput()))
    waits_.EndScreen();
  if (IsScreenWaitDone()) ReleaseScript();
  return -1;
}

int CCommonPrintMessage::IsScreenWaitDone() { return waits_.ScreenDone() ? 1 : 0; }

int CCommonPrintMessage::CalcuDemo() {
  if (!mouse_ || (!mouse_->GetTrig(0) && !mouse_->GetTrig(1))) return -1;
  host_->OnMessageClick();
  return modenumber::kTitle;
}

void CCommonPrintMessage::PrepareExit() {
  // "createExitScreenFlag" is the normal exit's capture setting.
  if (fade_.normal.createScreen) {
    host_->RestoreFirstFloatingLayer();
    CreateExitScreen();
  }
}
