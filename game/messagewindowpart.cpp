/*
 * Implements the message-window part: ReadSettings fills Settings from the list, and the Init
 * methods then build the window and the face control at most once each. Every call that reaches
 * the window or a face goes through a null check, so a game without them answers as if there were
 * nothing to hit or draw. The back log and the print-message mode are reached through the
 * mode-flow part, and only when that mode exists. The window, skip and story words live here and
 * go into the GAMESTATUS record through PutStatus and GetStatus.
 */
#include "game/messagewindowpart.h"

#include <algorithm>
#include <cstdint>
#include <iterator>

#include "game/gamehooks.h"
#include "game/gameparts.h"
#include "game/modeflowpart.h"
#include "game/scriptpart.h"
#include "game/settingkeys.h"
#include "game/variablepart.h"
#include "graphics/screenbuffer.h"
#include "message/facecontrol.h"
#include "message/messagewindow.h"
#include "modebase/moderoles.h"
#include "modebase/modenumbers.h"
#include "platform/types.h"
#include "savedata/systemfile.h"
#include "savedata/gamestatus.h"

namespace {

// SYSTEM DATA word of the configuration's message-window design.
constexpr int kWindowNumberOffset = 1920;

namespace windowkeys {

using Key = IntKey<CMessageWindowPart::Settings>;
using S = CMessageWindowPart::Settings;

// Each entry pairs a key of the list "game" with the Settings field ReadSettings fills from it.
const Key kWindowKeys[] = {
    {"facePrintMode", &S::facePrintMode},
    {"noMessageWindowFlag", &S::noMessageWindowFlag},
    {"windowOffMouseButton", &S::windowOffMouseButton},
    {"shiftSkipMessageOnly", &S::shiftSkipMessageOnly},
    {"autoMessageCheckKillShift", &S::autoMessageCheckKillShift},
    {"cannotSkipCheckKillShift", &S::cannotSkipCheckKillShift},
};
}  // namespace windowkeys

}  // namespace

CMessageWindowPart::CMessageWindowPart(const Links& links) : links_(links) {}

CMessageWindowPart::~CMessageWindowPart() = default;

void CMessageWindowPart::ReadSettings() { ReadIntKeys(links_.list, &settings_, windowkeys::kWindowKeys); }

// ReadSettings has to run first: with the default facePrintMode of 0 no control is made. A second
// call keeps the first control and its face list.
void CMessageWindowPart::InitFaceControl(CNameList* faceList) {
  if (faceControl_ || !settings_.facePrintMode) return;
  faceControl_ = std::make_unique<CFaceControl>(faceList);
}

// The design numbers, mode and opacity may have been set before the window existed, since the
// setters store their words without one. They are replayed here so the new window starts from
// them.
void CMessageWindowPart::InitMessageWindow() {
  if (messageWindow_ || settings_.noMessageWindowFlag) return;
  messageWindow_ = std::make_unique<CCommonMessageWindow>();
  MessageWindowSetNumbers(GetWindowNumberConfig(), windowNumberScript_);
  SetMessageWindowMode(messageWindowMode_);
  ApplyWindowOpacity();
}

// --- The window: the one place it is reached ---

int CMessageWindowPart::MessageWindowPrint(int show, int showName, const platform::Point* offset) {
  // The return value says whether anything could be drawn: 0 without a window, 1 otherwise.
  if (!messageWindow_) return 0;
  messageWindow_->Print(show, showName, offset);
  return 1;
}

void CMessageWindowPart::MessageWindowSetNumbers(int config, int script) {
  if (!messageWindow_) return;
  messageWindow_->SetWindowNumberConfig(config);
  messageWindow_->SetWindowNumberScript(script);
}

int CMessageWindowPart::PrintMessageWindow(int show, int showName, const platform::Point* offset) {
  return MessageWindowPrint(show, showName, offset);
}

int CMessageWindowPart::CheckMessageWindow(int show, int showName, const platform::Point& position) {
  if (!messageWindow_) return 0;
  messageWindow_->PrintAt(show, showName, position);
  return 1;
}

int CMessageWindowPart::CheckMessageWindowHit(int x, int y) {
  return messageWindow_ ? messageWindow_->CheckHitLocal(x, y, 0) : 0;
}

// False without a window; otherwise whatever the window answers about its picture's place.
bool CMessageWindowPart::GetMessageWindowPlace(int* x, int* y, int* w, int* h) {
  return messageWindow_ && messageWindow_->GetPicturePlace(x, y, w, h);
}

// The configuration's design is kept in the system data, so it outlives a save. The script's
// design lives in windowNumberScript_. Without a system file the number only reaches the window,
// and GetWindowNumberConfig reads 0.
void CMessageWindowPart::SetWindowNumberConfig(int n) {
  if (links_.systemFile) links_.systemFile->SetSystemData(kWindowNumberOffset, n);
  MessageWindowSetNumbers(n, windowNumberScript_);
}

int CMessageWindowPart::GetWindowNumberConfig() const {
  return links_.systemFile ? links_.systemFile->GetSystemData(kWindowNumberOffset) : 0;
}

void CMessageWindowPart::SetWindowNumberScript(int n) {
  windowNumberScript_ = n;
  MessageWindowSetNumbers(GetWindowNumberConfig(), n);
}

// The vars part must already exist, because it is used without a check. Option 106 at 30 gives 70;
// at 150 it gives -50, held to 0; at -20 it gives 120, held to 100.
void CMessageWindowPart::ApplyWindowOpacity() {
  // Widened first: a stored word far below 0 must not overflow.
  const int64_t percent = 100 - static_cast<int64_t>(links_.vars->GetSystemSetting(106));
  if (messageWindow_) messageWindow_->SetPercent(static_cast<int>(std::clamp<int64_t>(percent, 0, 100)));
}

void CMessageWindowPart::SetMessageWindowMode(int value) {
  messageWindowMode_ = value;
  if (messageWindow_) messageWindow_->SetFontSizeType(value);
}

// The designs the options offer; one without a window.
int CMessageWindowPart::GetConfigHelperValue() { return messageWindow_ ? messageWindow_->GetCount(0) : 1; }

void CMessageWindowPart::ShowMessageWindow(int flag) {
  if (CStoryMessageMode* printMessage = links_.modes->GetPrintMessage()) printMessage->SetWindowPrint(flag);
}

// --- Words of the message modes ---

CMessageWindowServices::StoryWindowState CMessageWindowPart::GetStoryWindowState() const {
  // Some fields are filled from words with other names: autoModeFlag from the on-flag,
  // messageSpeed from the window mode, and messageSkipFlag from the stored option.
  StoryWindowState state;
  state.messageModeFlag = messageModeFlag_;
  state.shiftSkipState = shiftSkipState_;
  state.autoMessageCheckFlag = autoMessageCheckFlag_;
  state.messageSwitch = messageSwitch_;
  state.cannotSkipFlag = cannotSkipFlag_;
  state.autoModeFlag = messageWindowOn_;
  state.autoModeType = words_.displayKind;
  state.messageSpeed = messageWindowMode_;
  state.messageSkipFlag = storedOption_;
  state.windowOffMouseButton = settings_.windowOffMouseButton;
  return state;
}

// The word is kept even without a print-message mode. SetMessageModeFlagWord sets the same word
// without telling the mode.
void CMessageWindowPart::SetMessageModeFlag(int flag) {
  messageModeFlag_ = flag;
  if (CStoryMessageMode* printMessage = links_.modes->GetPrintMessage()) printMessage->SetGeneral(flag);
}

void CMessageWindowPart::SetStoredOption(int value) {
  storedOption_ = value;
  links_.vars->SetSystemSetting(6, value);
}

void CMessageWindowPart::ApplyPendingSwitch() {
  // Only 0 or 1 change the on-flag. Any other value leaves it as it is, and the pending switch is
  // always reset to -1, so each switch applies at most once.
  if (pendingSwitch_ == 0 || pendingSwitch_ == 1) messageWindowOn_ = pendingSwitch_;
  pendingSwitch_ = -1;
}

void CMessageWindowPart::OnMessageClick() { links_.hooks->OnMessageClick(); }

void CMessageWindowPart::OnMessageCursor(int a) { links_.hooks->OnMessageCursor(a); }

// --- The back log: the lines go to mode 7's store when the mode exists ---

void CMessageWindowPart::AddBackLog(const char* text, int r, int g, int b) {
  if (CStoryBackLogMode* log = links_.modes->GetBackLog()) log->AddLine(text, r, g, b);
}

void CMessageWindowPart::SetBackLogColor(int linesBack, int r, int g, int b) {
  if (CStoryBackLogMode* log = links_.modes->GetBackLog()) log->SetLineColor(linesBack, r, g, b);
}

void CMessageWindowPart::ClearBackLog() {
  if (CStoryBackLogMode* log = links_.modes->GetBackLog()) log->ClearLog();
}

// --- Read marks: -1 stands for the running script ---

void CMessageWindowPart::SetMessageReadFlag(int message, int script) {
  // A script of -1 becomes the script part's running script number. Without a system file no mark
  // is stored, and CheckMessageReadFlag answers 0.
  if (script == -1) script = links_.scripts->GetRunningScriptNumber(script);
  if (links_.systemFile) links_.systemFile->SetMesFlag(script, message);
}

int CMessageWindowPart::CheckMessageReadFlag(int message, int script) {
  if (script == -1) script = links_.scripts->GetRunningScriptNumber(script);
  return links_.systemFile ? links_.systemFile->GetMesFlag(script, message) : 0;
}

// --- Skipping ---

void CMessageWindowPart::ToggleShiftSkip() {
  if (GetShiftSkipState()) {
    SetShiftSkipState(0);
  } else if (!settings_.shiftSkipMessageOnly || links_.modes->GetCurrentMode() == modenumber::kPrintMessage) {
    SetShiftSkipState(1);
  }
}

// Word 2 is the film-skip flag that IsSkipping reads and EndSkipFilm clears. Words 0 and 1 are the
// two counters.
void CMessageWindowPart::StartFilmSkip() {
  skipFilm_[0] = 0;
  skipFilm_[1] = 1;
  skipFilm_[2] = skipFilm_[3] = skipFilm_[4] = 1;
}

void CMessageWindowPart::ClearSkipFilm() { std::fill(std::begin(skipFilm_), std::end(skipFilm_), 0); }

void CMessageWindowPart::SkipByKey(int kind) {
  // The shown message is marked read for the running script before the skip starts. Kind 0 gives
  // {1,0}, kind 1 gives {0,1}, and any other kind gives {0,0}. The script is then released.
  SetMessageReadFlag(words_.messageKey, -1);
  skipKind_[0] = kind == 0 ? 1 : 0;
  skipKind_[1] = kind == 1 ? 1 : 0;
  SetSkipFilmFlag(1);
}

void CMessageWindowPart::SetCannotSkipFlag(int value) {
  cannotSkipFlag_ = value;
  // A zero or negative value is only stored. A positive one, with its kill setting on, turns the
  // shift skip off and clears the film-skip flag.
  if (value > 0 && settings_.cannotSkipCheckKillShift) {
    SetShiftSkipState(0);
    EndSkipFilm();
  }
}

void CMessageWindowPart::SetAutoMessageCheckFlag(int value) {
  autoMessageCheckFlag_ = value;
  if (value > 0 && settings_.autoMessageCheckKillShift) {
    SetShiftSkipState(0);
    EndSkipFilm();
  }
}

// --- Faces ---

void CMessageWindowPart::ChangeFace(int number, const char* speakerName) {
  // A face request whose number differs from "facePrintMode" is dropped, and the full-redraw call
  // is skipped with it.
  if (number != settings_.facePrintMode || !faceControl_) return;
  CScreenBuffer::SetFullRedraw(0);
  faceControl_->Print(speakerName);
}

void CMessageWindowPart::SetFaceType(int face, int type) {
  if (faceControl_) faceControl_->SetFaceType(face, type);
}

void CMessageWindowPart::SetFaceNumber(int n) {
  if (faceControl_) faceControl_->SetFaceNumber(n);
}

void CMessageWindowPart::ResetFaces() {
  if (faceControl_) faceControl_->Reset();
}

// --- Its share of the saved game ---

void CMessageWindowPart::PutStatus(uint8_t* status) const {
  namespace gs = gamestatus;
  const StoryWords& words = words_;
  gs::Set(status, gs::kMessageKey, words.messageKey);
  gs::Set(status, gs::kLineCount, words.savedLineCount);
  gs::Set(status, gs::kMessageCode, words.messageCode);
  gs::Set(status, gs::kChoiceKey, words.choiceKey);
  gs::Set(status, gs::kChoiceEnd, words.savedChoiceEnd);
  gs::Set(status, gs::kChoiceStart, words.savedChoiceStart);
  // The on-flag written is the one KeepWindowOn saved, not the live one, which may differ while a
  // system screen is open.
  gs::Set(status, gs::kWindowShown, keptMessageWindowOn_);
  gs::Set(status, gs::kWindowMode, GetMessageSpeed());
  gs::Set(status, gs::kWindowDesign, GetWindowNumberScript());
  // The return mode is read back from the record itself, so it has to be written there before this
  // part's turn in the walk.
  if (gs::Get(status, gs::kReturnMode) == modenumber::kSelectMessage)
    for (int i = 0; i < 4; ++i) gs::Set(status, gs::kChoiceWords + i, words.choiceWords[i]);
  gs::Set(status, gs::kAutoMessageCheck, autoMessageCheckFlag_);
  gs::Set(status, gs::kMessageSwitchWord, messageSwitch_);
  gs::Set(status, gs::kCannotSkip, cannotSkipFlag_);
}

void CMessageWindowPart::ClearStatus() {
  // The setters are used so their side effects follow: option 6 goes to 0, and the window gets
  // design 0 and mode 0. EndSkipFilm clears only the film-skip flag, and the other skip-film words
  // keep their values.
  SetStoredOption(0);
  SetShiftSkipState(0);
  EndSkipFilm();
  SetWindowNumberScript(0);
  SetMessageWindowMode(0);
  SetProhibitWords(0, 0, 0);
  // The faces' expressions chosen in the last game go with it.
  ResetFaces();
}

void CMessageWindowPart::GetStatus(const uint8_t* status) {
  namespace gs = gamestatus;
  // The window mode is stored without reaching the window, while the design goes through
  // SetWindowNumberScript and so does reach it.
  SetWindowWords(gs::Get(status, gs::kWindowShown), gs::Get(status, gs::kWindowMode));
  SetWindowNumberScript(gs::Get(status, gs::kWindowDesign));
  SetProhibitWords(gs::Get(status, gs::kAutoMessageCheck), gs::Get(status, gs::kMessageSwitchWord),
                   gs::Get(status, gs::kCannotSkip));
  StoryWords& words = words_;
  words.savedLineCount = gs::Get(status, gs::kLineCount);
  words.savedChoiceEnd = gs::Get(status, gs::kChoiceEnd);
  words.savedChoiceStart = gs::Get(status, gs::kChoiceStart);
  words.messageKey = gs::Get(status, gs::kMessageKey);
  words.choiceKey = gs::Get(status, gs::kChoiceKey);
  words.messageCode = gs::Get(status, gs::kMessageCode);
  // The choice words are read under the same condition PutStatus writes them, so a save without
  // the choice mode leaves the current words unchanged.
  if (gs::Get(status, gs::kReturnMode) == modenumber::kSelectMessage)
    for (int i = 0; i < 4; ++i) words.choiceWords[i] = gs::Get(status, gs::kChoiceWords + i);
}
