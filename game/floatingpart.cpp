/*
 * Drives the floating widgets that sit over the game screen: the game mouse, the message cursor,
 * seven floating buttons and the notice, all sharing one floating-layer table with a slot each.
 * ReadSettings must run before Init, because Init builds only what the settings ask for. Widgets
 * that are not created stay null, and every helper skips them. Each frame, the button and
 * short-cut checks turn clicks and key triggers into quick saves and loads, button codes or mode
 * notifications through the mode-flow part. Show requests are stored and then served later by
 * ShowRequestedButtons. The design numbers are kept in the system file's data words, while the
 * script numbers and the skip-film switch go into the saved game.
 */
#include "game/floatingpart.h"

#include <algorithm>
#include <cstdlib>
#include <iterator>

#include "game/gamehooks.h"
#include "game/gameparts.h"
#include "game/inputpart.h"
#include "game/messagewindowpart.h"
#include "game/modeflowpart.h"
#include "game/settingkeys.h"
#include "game/soundpart.h"
#include "graphics/picture.h"
#include "graphics/screenbuffer.h"
#include "input/inputstatus.h"
#include "modebase/commongeneral.h"
#include "modebase/minigamehost.h"
#include "modebase/moderoles.h"
#include "modebase/modenumbers.h"
#include "modebase/quickloadsave.h"
#include "platform/types.h"
#include "savedata/systemfile.h"
#include "widget/buttoncode.h"
#include "widget/floatinglayertable.h"
#include "widget/gamemouse.h"
#include "widget/messagecursor.h"
#include "widget/notice.h"
#include "widget/sceneoptionbutton.h"
#include "savedata/gamestatus.h"

namespace {

// Action codes shared by QuickLoadSave and the short-cut rows; QuickLoadSave hands any other type
// to the hooks' auto-save lookup.
constexpr int kQuickLoad = 5;
constexpr int kQuickSave = 6;
// ApplyExpansionOption accepts only ids 300 to 315.
constexpr int kExpansionOptions = 16;
// SYSTEM DATA words: the configuration's design numbers of the message
// cursor and the game mouse.
constexpr int kCursorNumberOffset = 1924;
constexpr int kMouseNumberOffset = 1928;

// The keys the short cuts test (key-status codes).
constexpr int kKeyL = 76, kKeyS = 83, kKeyC = 67, kKeyM = 77, kKeyO = 79;

// The kind a mode's quick-button table knows each quick button by (the
// mode it leads to); 0 for the buttons the table does not cover.
constexpr int kButtonKinds[7] = {0, 0, 0, modenumber::kSave, modenumber::kLoad, modenumber::kConfig,
                                 modenumber::kBackLog};

namespace floatingkeys {

using Key = IntKey<CFloatingPart::Settings>;
using S = CFloatingPart::Settings;

// Quick save and load, in their reading order.
const Key kQuickKeys[] = {
    {"quickSaveEnable", &S::quickSaveEnable},
    {"quickLoadEnable", &S::quickLoadEnable, true},
    {"quickSavePrint", &S::quickSavePrint, true},
    {"quickLoadPrint", &S::quickLoadPrint, true},
    {"quickLoadDelay", &S::quickLoadDelay},
    {"quickLoadGetScreen", &S::quickLoadGetScreen},
};

// Read even when quick save and load are off.
const Key kQuickSoundKeys[] = {
    {"quickSaveSound", &S::quickSaveSound},
    {"quickLoadSound", &S::quickLoadSound, true},
    {"quickLoadErrorSound", &S::quickLoadErrorSound, true},
};

const Key kLayerKeys[] = {
    {"optionStartMouseButton", &S::optionStartMouseButton},
    {"floatingLayerFlashFlag", &S::floatingLayerFlashFlag},
    {"expModeButtonIsMouse", &S::expModeButtonIsMouse},
    {"expModeButtonIsMessageCursor", &S::expModeButtonIsMessageCursor},
    {"gameMouseCreateFlag", &S::gameMouseCreateFlag},
    {"messageCursorCreateFlag", &S::messageCursorCreateFlag},
    {"optionButtonCreateFlag", &S::optionButtonCreateFlag},
    {"sceneButtonCreateFlag", &S::sceneButtonCreateFlag},
    {"skipFilmButtonCreateFlag", &S::skipFilmButtonCreateFlag},
};

// This table holds shortCutSystemMenuSound, so it must be read before kShortCutKeys, whose
// defaults copy that value.
const Key kButtonKeys[] = {
    {"quickConfigButtonCreateFlag", &S::quickConfigButtonCreateFlag},
    {"quickBacklogButtonCreateFlag", &S::quickBacklogButtonCreateFlag},
    {"noticeFlag", &S::noticeFlag},
    {"loadNoticeNumber", &S::loadNoticeNumber},
    {"saveNoticeNumber", &S::saveNoticeNumber},
    {"sceneButtonMode", &S::sceneButtonMode},
    {"shortCutSystemMenuSound", &S::shortCutSystemMenuSound},
};

// Each defaults to the system menu's sound.
const Key kShortCutKeys[] = {
    {"shortCutSaveSound", &S::shortCutSaveSound},
    {"shortCutLoadSound", &S::shortCutLoadSound},
    {"shortCutConfigSound", &S::shortCutConfigSound},
};
}  // namespace floatingkeys

// A key code: a number as it reads, else the byte value of the first
// character ("S" gives 83).
int KeyCode(const char* text) {
  // A null or empty text gives 0, and the short-cut tests treat any code below 1 as no key.
  if (!text || !*text) return 0;
  // "76" gives 76, the same code as "L"; "-1" gives -1, which leaves the key unused.
  if ((*text >= '0' && *text <= '9') || *text == '-') return std::atoi(text);
  // Cast through unsigned char so that bytes above 127 give 128 to 255 and not a negative code.
  return static_cast<unsigned char>(*text);
}

// 1 when the code is a decided click carrying button number 0.
bool Decided(int32_t code) { return GetButtonCodeNumber(code) == 0; }

bool PressedOrBusy(int32_t code) {
  const int32_t kind = GetButtonCodeKind(code);
  return kind == buttoncode::kPressed || kind == buttoncode::kBusy;
}

}  // namespace

// Nothing is created here; the widgets come from Init.
CFloatingPart::CFloatingPart(const Links& links) : links_(links) {}

CFloatingPart::~CFloatingPart() = default;

void CFloatingPart::ReadSettings() {
  const CSetupList* list = links_.list;
  Settings& s = settings_;
  ReadIntKeys(list, &s, floatingkeys::kQuickKeys);
  const char* key = nullptr;
  // The key strings are read only when one of the two functions is on; otherwise both key codes
  // keep their defaults.
  if (s.quickSaveEnable || s.quickLoadEnable) {
    if (ReadString(list, &key, "quickSaveKey")) s.quickSaveKey = KeyCode(key);
    if (s.quickSaveEnable) ReadInt(list, &s.quickSaveCommentFlag, "quickSaveCommentFlag");
    if (ReadString(list, &key, "quickLoadKey")) s.quickLoadKey = KeyCode(key);
  }
  ReadIntKeys(list, &s, floatingkeys::kQuickSoundKeys);
  ReadIntKeys(list, &s, floatingkeys::kLayerKeys);
  // A quick button's create flag is read only when its function is enabled, so a disabled quick
  // save or load never gets a button.
  if (s.quickSaveEnable) ReadInt(list, &s.quickSaveButtonCreateFlag, "quickSaveButtonCreateFlag");
  if (s.quickLoadEnable) ReadInt(list, &s.quickLoadButtonCreateFlag, "quickLoadButtonCreateFlag");
  ReadIntKeys(list, &s, floatingkeys::kButtonKeys);
  // Sets each short-cut sound to the system menu's sound first, so a key missing from the list
  // keeps that value.
  for (const auto& k : floatingkeys::kShortCutKeys) s.*k.field = s.shortCutSystemMenuSound;
  ReadIntKeys(list, &s, floatingkeys::kShortCutKeys);
}

// The capture is kept for PrintFloatingLayers. The script numbers set before Init are passed to
// the new widgets, and the design numbers are taken from the system file.
void CFloatingPart::Init(CPicture* capture) {
  capture_ = capture;
  const Settings& s = settings_;
  floatingLayers_ = std::make_unique<CFloatingLayerTable>();
  if (s.gameMouseCreateFlag) {
    gameMouse_ = std::make_unique<CGameMouse>(floatingLayers_.get(), 0);
    gameMouse_->SetConfigNumber(GetMouseNumberConfig());
    gameMouse_->SetScriptNumber(mouseNumberScript_);
  }
  if (s.messageCursorCreateFlag) {
    messageCursor_ = std::make_unique<CMessageCursor>(floatingLayers_.get(), 2);
    messageCursor_->SetConfigNumber(GetCursorNumberConfig());
    messageCursor_->SetScriptNumber(cursorNumberScript_);
  }
  // The floating buttons, each over the list of its name at its first
  // slot; the scene button also needs bit 0 of "sceneButtonMode".
  const struct {
    // The button's place in floatingButtons_; the quick-button kinds in kButtonKinds follow the
    // same order.
    int index;
    const char* name;
    // The layer slot passed to the button; the mouse uses 0, the cursor 2 and the notice 20.
    int slot;
    bool create;
  } buttons[] = {
      {1, "optionButton", 4, s.optionButtonCreateFlag != 0},
      {0, "sceneButton", 8, s.sceneButtonCreateFlag && (s.sceneButtonMode & 1)},
      {2, "skipFilmButton", 12, s.skipFilmButtonCreateFlag != 0},
      {3, "quickSaveButton", 14, s.quickSaveButtonCreateFlag != 0},
      {4, "quickLoadButton", 15, s.quickLoadButtonCreateFlag != 0},
      {5, "quickConfigButton", 16, s.quickConfigButtonCreateFlag != 0},
      {6, "quickBacklogButton", 18, s.quickBacklogButtonCreateFlag != 0},
  };
  // A button whose flag is off stays null, so GetFloatingButton returns null for it.
  for (const auto& b : buttons)
    if (b.create)
      floatingButtons_[b.index] = std::make_unique<CSceneOptionButton>(b.name, floatingLayers_.get(), b.slot);
  // UpdateQuickLoadButton disables this button when there is no data, and this call makes the
  // disabled button block clicks.
  if (floatingButtons_[kQuickLoadButton]) floatingButtons_[kQuickLoadButton]->SetBlockWhenDisabled(1);
  if (s.noticeFlag) notice_ = std::make_unique<CNotice>(floatingLayers_.get(), 20);
}

// --- Helpers ---

void CFloatingPart::PlaySettingSound(int n) {
  // Setting sounds are one-based: 3 plays system sound 2, and 0 or less plays nothing.
  if (n >= 1) links_.sound->PlaySystemSe(n - 1, 0);
}

// The back-log button is allowed in every mode (no setting restricts it);
// a mode hides it with its own "disableQuickbacklogButton".
bool CFloatingPart::FloatingButtonAllowed(int i) const {
  if (!GetFloatingButton(i)) return false;
  CCommonGeneral* mode = links_.modes->GetMode(links_.modes->GetCurrentMode());
  // Buttons without a kind (option, scene, skip film) and frames with no current mode object are
  // always allowed; otherwise the current mode decides.
  return !mode || kButtonKinds[i] == 0 || mode->IsQuickButtonDisabled(kButtonKinds[i], 0, 0) == 0;
}

void CFloatingPart::ShowButton(int i) {
  // Print(1) draws the button, and HideButton resets it with Init.
  if (CSceneOptionButton* button = GetFloatingButton(i)) button->Print(1);
}

void CFloatingPart::HideButton(int i) {
  if (CSceneOptionButton* button = GetFloatingButton(i)) button->Init();
}

// --- The layers ---

void CFloatingPart::RestoreFloatingLayers() {
  if (floatingLayers_) floatingLayers_->RestoreAll();
}

void CFloatingPart::ResetFloatingLayers() {
  if (floatingLayers_) floatingLayers_->ResetSaveAll();
}

void CFloatingPart::RestoreFirstFloatingLayer() {
  if (floatingLayers_) floatingLayers_->Restore(0);
}

void CFloatingPart::PrintFloatingLayers() {
  RestoreFloatingLayers();
  // The layers are restored before the screen is captured; a quick load calls this first when
  // quickLoadGetScreen is set.
  if (capture_) capture_->GetScreen();
}

// The game mouse layer's offset: the hot point of its cursor cells.
void CFloatingPart::GetGameMousePos(int* x, int* y) const {
  int hx = 0, hy = 0;
  // Both values stay 0 when there is no game mouse, and either out-pointer may be null.
  if (gameMouse_) gameMouse_->GetHotPoint(&hx, &hy);
  if (x) *x = hx;
  if (y) *y = hy;
}

void CFloatingPart::SetGameMouseSpecialMode(int mode) {
  if (gameMouse_) gameMouse_->SetSpecialMode(mode);
}

int CFloatingPart::GetGameMouseSpecialMode() const { return gameMouse_ ? gameMouse_->GetSpecialMode() : 0; }

void CFloatingPart::SetNotice(int n) {
  if (notice_) notice_->SetNotice(n);
}

// A sound number n above 0 is system sound n - 1.
void CFloatingPart::ServeNotice() {
  if (!settings_.noticeFlag || !notice_) return;
  const int sound = notice_->CalcuPrint(1);
  // A result of 0 or less plays nothing.
  if (sound > 0) links_.sound->PlaySystemSe(sound - 1, 0);
}

// The frame refreshes the cursor when it finds the request.
void CFloatingPart::SetMessageCursor(int x, int y, int kind) {
  messageCursorX_ = x;
  messageCursorY_ = y;
  messageCursorKind_ = kind;
  // The stored request is served, and cleared, by the next ServeMessageCursor.
  messageCursorRequest_ = 1;
  // Kinds 2 and up move the cursor at once; kinds 0 and 1 leave its place alone.
  if (kind >= 2 && messageCursor_) messageCursor_->SetPrintXY(x, y);
}

// Kind 1 (from 0) while system setting 6 is on; two more while the printed
// message continues.
void CFloatingPart::ServeMessageCursor(bool systemSetting6) {
  if (!messageCursorRequest_) return;
  // The request is cleared even without a cursor, so it cannot carry over to a later frame.
  messageCursorRequest_ = 0;
  if (!messageCursor_) return;
  const CStoryMessageMode* printMessage = links_.modes->GetPrintMessage();
  // With setting 6 on and a continuing message the kind is 1 + 2 = 3.
  const int kind = (systemSetting6 ? 1 : 0) +
                   (printMessage && printMessage->CheckContinue() ? 2 : 0);
  messageCursor_->Print(kind, 1);
  messageCursor_->Calcu(1);
}

// Drawn at the mouse position, cursor row 0, saving what it covers; a
// pointer outside the screen shows no cursor.
void CFloatingPart::ServeGameMouse() {
  const CMouseStatus* mouse = links_.input->GetMouseStatus();
  // Until the pointer's place is known (no move over the window yet, or the
  // pointer left the window) no arrow is drawn.
  if (!gameMouse_ || !mouse || !mouse->PosKnown() || !CScreenBuffer::ReadBuffer()) return;
  platform::Point at{};
  mouse->GetPos(&at);
  // The bounds are half-open: x equal to the buffer width counts as off screen.
  if (at.x < 0 || at.y < 0 || at.x >= CScreenBuffer::GetWidth() || at.y >= CScreenBuffer::GetHeight())
    return;
  gameMouse_->Print(at.x, at.y, 0, 1);
  gameMouse_->Calcu(1);
}

// The message cursor and the game mouse take their design numbers as they
// are stored.
void CFloatingPart::SetCursorNumberConfig(int n) {
  // Stored in the system data, so the number outlasts the game, and also pushed to the live
  // cursor.
  if (links_.systemFile) links_.systemFile->SetSystemData(kCursorNumberOffset, n);
  if (messageCursor_) messageCursor_->SetConfigNumber(n);
}

int CFloatingPart::GetCursorNumberConfig() const {
  // 0 when there is no system file.
  return links_.systemFile ? links_.systemFile->GetSystemData(kCursorNumberOffset) : 0;
}

void CFloatingPart::SetCursorNumberScript(int n) {
  cursorNumberScript_ = n;
  if (messageCursor_) messageCursor_->SetScriptNumber(n);
}

void CFloatingPart::SetMouseNumberConfig(int n) {
  if (links_.systemFile) links_.systemFile->SetSystemData(kMouseNumberOffset, n);
  if (gameMouse_) gameMouse_->SetConfigNumber(n);
}

int CFloatingPart::GetMouseNumberConfig() const {
  return links_.systemFile ? links_.systemFile->GetSystemData(kMouseNumberOffset) : 0;
}

void CFloatingPart::SetMouseNumberScript(int n) {
  mouseNumberScript_ = n;
  if (gameMouse_) gameMouse_->SetScriptNumber(n);
}

void CFloatingPart::ApplyExpansionOption(int id, int value) {
  if (id < 300 || id >= 300 + kExpansionOptions) return;
  // Ids map to option numbers from 1 (id 300 gives 1). So with expModeButtonIsMouse 3, id 302 sets
  // the mouse design to value. A setting of 0 never matches.
  if (id - 299 == settings_.expModeButtonIsMouse) SetMouseNumberConfig(value);
  if (id - 299 == settings_.expModeButtonIsMessageCursor) SetCursorNumberConfig(value);
}

// --- Show and hide ---

void CFloatingPart::ClearShowRequests() {
  for (int& request : showRequests_) request = 0;
}

void CFloatingPart::ShowRequestedButtons() {
  // Each Show method clears its own request, so a request is served once.
  if (showRequests_[0]) ShowSceneButton();
  if (showRequests_[1]) ShowFloatingButtons();
  if (showRequests_[2]) ShowSkipFilmButton();
}

void CFloatingPart::ShowFloatingButtons() {
  // The request is dropped, not deferred, while the off flag is set.
  showRequests_[1] = 0;
  if (GetFloatingButtonOffFlag()) return;
  const bool messageMode = links_.messageWindow->GetMessageModeFlag() != 0;
  // The option button skips FloatingButtonAllowed because its kind is 0; ShowButton checks that it
  // exists.
  ShowButton(kOptionButton);
  // While the message-mode flag is set, the quick save and load buttons stay hidden.
  if (!messageMode) {
    if (FloatingButtonAllowed(kQuickLoadButton)) ShowButton(kQuickLoadButton);
    if (FloatingButtonAllowed(kQuickSaveButton)) ShowButton(kQuickSaveButton);
  }
  if (FloatingButtonAllowed(kQuickConfigButton)) ShowButton(kQuickConfigButton);
  if (FloatingButtonAllowed(kQuickBacklogButton)) ShowButton(kQuickBacklogButton);
}

void CFloatingPart::ShowSceneButton() {
  showRequests_[0] = 0;
  // The scene button shows only with the message-mode flag set, and the skip-film button only
  // without it.
  if (links_.messageWindow->GetMessageModeFlag()) ShowButton(kSceneButton);
}

void CFloatingPart::ShowSkipFilmButton() {
  showRequests_[2] = 0;
  if (!links_.messageWindow->GetMessageModeFlag()) ShowButton(kSkipFilmButton);
}

void CFloatingPart::HideFloatingButtons() {
  HideButton(kOptionButton);
  HideButton(kQuickSaveButton);
  HideButton(kQuickLoadButton);
  // Re-enables and resets the quick load button when quick data exists, so hiding it does not
  // leave it stale.
  UpdateQuickLoadButton();
  HideButton(kQuickConfigButton);
  HideButton(kQuickBacklogButton);
}

void CFloatingPart::HideSceneButton() { HideButton(kSceneButton); }

void CFloatingPart::HideSkipFilmButton() { HideButton(kSkipFilmButton); }

void CFloatingPart::RequestSkipFilmButton() {
  // Only an enable value of exactly 1 queues the skip-film button.
  if (skipFilmButtonEnable_ == 1) showRequests_[2] = 1;
}

void CFloatingPart::UpdateQuickLoadButton() {
  CSceneOptionButton* button = GetFloatingButton(kQuickLoadButton);
  if (!button) return;
  // With data the button is enabled and reset; without data it is only disabled, and Init made it
  // block clicks in that state.
  if (CheckQuickLoadData() == 1) {
    button->SetEnable(1);
    button->Init();
  } else {
    button->SetEnable(0);
  }
}

// --- Quick load and save ---

void CFloatingPart::TellNoQuickSave() {
  if (CQuickLoadMode* load = links_.modes->GetQuickLoadMode()) load->TellNoQuickSave();
}

int CFloatingPart::CheckQuickLoadData() {
  // Reports no data while quick load is off, even if data exists.
  if (!settings_.quickLoadEnable) return 0;
  CQuickLoadMode* load = links_.modes->GetQuickLoadMode();
  return load && load->HasQuickLoadData() ? 1 : 0;
}

// Returns -1 for a failed load and for every quick save, and 0 for a successful load. Any other
// type, including a load or save whose setting is off, returns the hooks' auto-save result.
int CFloatingPart::QuickLoadSave(int type) {
  const Settings& s = settings_;
  CQuickLoadMode* load = type == kQuickLoad && s.quickLoadEnable ? links_.modes->GetQuickLoadMode() : nullptr;
  CQuickSaveMode* save = type == kQuickSave && s.quickSaveEnable ? links_.modes->GetQuickSaveMode() : nullptr;
  if (load) {
    if (s.quickLoadGetScreen) PrintFloatingLayers();
    if (!load->QuickLoad()) return -1;
    // The notice settings are one above the notice index, so loadNoticeNumber 1 shows notice 0.
    if (s.quickLoadPrint && s.noticeFlag) SetNotice(s.loadNoticeNumber - 1);
    return 0;
  }
  if (save) {
    // Without "quickSaveCommentFlag" a quick save carries no comment.
    links_.modes->SystemScreens().QuickSave(save, s.quickSaveCommentFlag != 0);
    if (s.quickSavePrint && s.noticeFlag) SetNotice(s.saveNoticeNumber - 1);
    return -1;
  }
  return links_.hooks->GetAutoSaveType(type);
}

void CFloatingPart::RunDelayedQuickLoad() {
  // Runs the load that a short cut queued while quickLoadDelay is set.
  if (!settings_.quickLoadDelay || !quickLoadDelayFlag_) return;
  // Cleared before the load, so a failing load is not retried on every frame.
  quickLoadDelayFlag_ = 0;
  const int result = QuickLoadSave(kQuickLoad);
  PlaySettingSound(result == -1 ? settings_.quickLoadErrorSound : settings_.quickLoadSound);
}

// --- Polling the buttons ---

int CFloatingPart::CheckFloatingButtons() {
  const int messageMode = links_.messageWindow->GetMessageModeFlag();
  CInputStatus* input = links_.input->GetInputStatus();
  int32_t code[7];
  // Buttons that are not polled or not allowed keep kNothing, which the Decided and busy tests
  // below reject.
  std::fill(std::begin(code), std::end(code), buttoncode::kNothing);
  const auto poll = [&](int i) {
    if (FloatingButtonAllowed(i)) code[i] = GetFloatingButton(i)->Calcu(input);
  };
  // While the off flag is set, no button is polled, and the result is the unpolled option code.
  if (!GetFloatingButtonOffFlag()) {
    poll(kOptionButton);
    if (!messageMode) {
      poll(kQuickSaveButton);
      poll(kQuickLoadButton);
    }
    poll(kQuickConfigButton);
    poll(kQuickBacklogButton);
  }

  bool acted = false;
  // Quick save is checked first; when it acts, a quick-load click in the same frame is ignored,
  // though the load button is still hidden and refreshed.
  if (Decided(code[kQuickSaveButton])) {
    PrepareQuickSave(links_.modes->GetCurrentMode());
    QuickLoadSave(kQuickSave);
    HideButton(kQuickSaveButton);
    UpdateQuickLoadButton();
    acted = true;
  }
  if (Decided(code[kQuickLoadButton])) {
    if (!acted) {
      // Without data the click plays the error sound and does not count as an action.
      if (CheckQuickLoadData()) {
        QuickLoadSave(kQuickLoad);
        acted = true;
      } else {
        PlaySettingSound(settings_.quickLoadErrorSound);
        TellNoQuickSave();
      }
    }
    HideButton(kQuickLoadButton);
    UpdateQuickLoadButton();
  }
  // The option click is returned at once only after a quick action; otherwise it takes the normal
  // path to the final return.
  if (acted && Decided(code[kOptionButton])) {
    HideButton(kOptionButton);
    return code[kOptionButton];
  }
  // The configuration and the back log are decided with numbers 1 and 2.
  const struct {
    int button, number;
  } modeButtons[] = {{kQuickConfigButton, 1}, {kQuickBacklogButton, 2}};
  for (const auto& b : modeButtons)
    if (Decided(code[b.button])) {
      HideButton(b.button);
      // The returned code keeps the click but carries number 1 or 2 in place of 0.
      return SetButtonCodeNumber(code[b.button], b.number);
    }
  if (PressedOrBusy(code[kOptionButton])) return code[kOptionButton];
  // A refused click on the quick load button also counts as busy.
  const bool quickBusy = PressedOrBusy(code[kQuickSaveButton]) || PressedOrBusy(code[kQuickLoadButton]) ||
                         GetButtonCodeKind(code[kQuickLoadButton]) == buttoncode::kRefused ||
                         PressedOrBusy(code[kQuickConfigButton]) || PressedOrBusy(code[kQuickBacklogButton]);
  // A busy code with -1 in its other fields stands in for the option button's code.
  if (quickBusy) return MakeButtonCode(buttoncode::kBusy, -1, -1, -1, -1);
  // Reached with kNothing, or with a decided option click when no quick button is busy.
  return code[kOptionButton];
}

int CFloatingPart::CheckSceneButton() {
  CSceneOptionButton* button = GetFloatingButton(kSceneButton);
  // -1 when no scene button exists.
  return button ? button->Calcu(links_.input->GetInputStatus()) : -1;
}

// The button is reset once its click is taken, so it starts one skip only.
int CFloatingPart::CheckSkipFilmButton() {
  CSceneOptionButton* button = GetFloatingButton(kSkipFilmButton);
  // Nothing is polled while the button is missing or disabled.
  if (!button || skipFilmButtonEnable_ != 1) return 0;
  if (GetButtonCodeKind(button->Calcu(links_.input->GetInputStatus())) != buttoncode::kDecided) return 0;
  HideButton(kSkipFilmButton);
  CMessageWindowPart& story = *links_.messageWindow;
  // The film skip starts only while messages print and the message-mode flag is clear; in any
  // other case the click is still taken and the button hidden.
  if (links_.modes->GetCurrentMode() == modenumber::kPrintMessage && !story.GetMessageModeFlag()) {
    story.StartFilmSkip();
    // Cleared so one enable gives one skip; RequestSkipFilmButton then stops showing the button.
    skipFilmButtonEnable_ = 0;
    story.SetSkipFilmFlag(1);
  }
  return 1;
}

// --- Short-cut keys ---

int CFloatingPart::OpenByShortCut(int target, int mode, int sound, bool keepReturn) {
  // Plays the sound, keeps the story (with the current mode as the return point only when
  // keepReturn is set), notifies the target, and lets the current mode build its exit screen. The
  // target number becomes the caller's result.
  CModeFlowPart& modes = *links_.modes;
  PlaySettingSound(sound);
  modes.SystemScreens().KeepStory(keepReturn ? mode : -1);
  modes.NotifyMode(target, mode);
  if (CCommonGeneral* current = modes.GetMode(modes.GetCurrentMode())) current->CreateExitScreen();
  return target;
}

void CFloatingPart::PrepareQuickSave(int mode) { links_.modes->SystemScreens().KeepStory(mode); }

// One enable flag per mode, so enabled[row.target] stays in range for targets from 1 to kModeCount
// - 1.
static_assert(CFloatingServices::ModeEnables().size() == modenumber::kModeCount);

// Returns the mode to open, or -1 when nothing opens, including after a quick save or load that
// was handled here.
int CFloatingPart::CheckShortCut(int mode, const ModeEnables& enabled) {
  const Settings& s = settings_;
  CModeFlowPart& modes = *links_.modes;
  CInputPart& input = *links_.input;
  const bool messageMode = links_.messageWindow->GetMessageModeFlag() != 0;
  // Checked in the order L, S, C, and the first trigger wins. Only save keeps the current mode as
  // its return point.
  if (!messageMode && modes.GetMode(modenumber::kLoad) && input.CheckKeyTrig(kKeyL))
    return OpenByShortCut(modenumber::kLoad, mode, s.shortCutLoadSound, false);
  if (!messageMode && modes.GetMode(modenumber::kSave) && input.CheckKeyTrig(kKeyS))
    return OpenByShortCut(modenumber::kSave, mode, s.shortCutSaveSound, true);
  if (modes.GetMode(modenumber::kConfig) && input.CheckKeyTrig(kKeyC))
    return OpenByShortCut(modenumber::kConfig, mode, s.shortCutConfigSound, false);

  if (!messageMode) {
    // The first row whose key triggered decides the frame, and an enabled target takes precedence
    // over the row's action.
    for (const ShortCutRow& row : shortCutTable_) {
      if (row.key < 1 || !input.CheckKeyTrig(row.key)) continue;
      if (row.target >= 1 && row.target < modenumber::kModeCount && enabled[row.target]) {
        // The row's sound comes before the state is kept.
        PlaySettingSound(row.sound);
        return OpenByShortCut(row.target, mode, 0, false);
      }
      // A quick-load row without data stops here with the error sound and never reaches its
      // action.
      if (row.action == kQuickLoad && !CheckQuickLoadData()) {
        PlaySettingSound(s.quickLoadErrorSound);
        TellNoQuickSave();
        return -1;
      }
      // A row with no enabled target and no action lets the search go on to the next row.
      if (row.action < 1) continue;
      PlaySettingSound(row.sound);
      // With quickLoadDelay set, only the flag is raised, and RunDelayedQuickLoad loads later.
      if (row.action == kQuickLoad && s.quickLoadDelay) {
        quickLoadDelayFlag_ = 1;
      } else {
        if (row.action == kQuickSave) PrepareQuickSave(mode);
        QuickLoadSave(row.action);
        // Refreshes the load button so that it reflects a fresh quick save.
        UpdateQuickLoadButton();
      }
      return -1;
    }
    // Configured key codes below 1 mean no key.
    if (s.quickSaveKey >= 1 && input.CheckKeyTrig(s.quickSaveKey)) {
      PlaySettingSound(s.quickSaveSound);
      PrepareQuickSave(mode);
      QuickLoadSave(kQuickSave);
      UpdateQuickLoadButton();
      return -1;
    }
    if (s.quickLoadKey >= 1 && input.CheckKeyTrig(s.quickLoadKey)) {
      // Without data the key plays the error sound, as a short-cut row and
      // the quick load button do: nothing was loaded.
      if (!CheckQuickLoadData()) {
        PlaySettingSound(s.quickLoadErrorSound);
        TellNoQuickSave();
      } else if (s.quickLoadDelay) {
        quickLoadDelayFlag_ = 1;
      } else {
        const int result = QuickLoadSave(kQuickLoad);
        PlaySettingSound(result == -1 ? s.quickLoadErrorSound : s.quickLoadSound);
      }
      return -1;
    }
  }

  const CMouseStatus* mouse = input.GetMouseStatus();
  const bool optionClick = mouse && mouse->GetClick(s.optionStartMouseButton);
  // M, O or the configured mouse click opens the system menu. Save, load and config are notified
  // too, so each gets the current mode.
  if (modes.GetMode(modenumber::kSystemMenu) && (input.CheckKeyTrig(kKeyM) || input.CheckKeyTrig(kKeyO) || optionClick)) {
    PlaySettingSound(s.shortCutSystemMenuSound);
    modes.SystemScreens().KeepStory(mode);
    for (int m : {modenumber::kSave, modenumber::kLoad, modenumber::kConfig}) modes.NotifyMode(m, mode);
    modes.NotifyMode(modenumber::kSystemMenu, mode);
    if (CCommonGeneral* current = modes.GetMode(modes.GetCurrentMode())) current->CreateExitScreen();
    return modenumber::kSystemMenu;
  }
  return -1;
}

// --- Its share of the saved game ---

void CFloatingPart::PutStatus(uint8_t* status) const {
  namespace gs = gamestatus;
  // Only the script design numbers and the skip-film switch go into the saved game; the
  // configuration's design numbers stay in the system file.
  gs::Set(status, gs::kCursorDesign, GetCursorNumberScript());
  gs::Set(status, gs::kMouseDesign, GetMouseNumberScript());
  gs::Set(status, gs::kSkipFilmEnable, skipFilmButtonEnable_);
}

void CFloatingPart::ClearStatus() {
  // The skip-film switch is left as it is.
  SetCursorNumberScript(0);
  SetMouseNumberScript(0);
  SetFloatingButtonOffFlag(0);
}

void CFloatingPart::GetStatus(const uint8_t* status) {
  namespace gs = gamestatus;
  SetMouseNumberScript(gs::Get(status, gs::kMouseDesign));
  SetCursorNumberScript(gs::Get(status, gs::kCursorDesign));
  SetSkipFilmButtonEnable(gs::Get(status, gs::kSkipFilmEnable));
  // A loaded non-zero switch hides the skip-film button; it shows again only through
  // RequestSkipFilmButton.
  if (GetSkipFilmButtonEnable() != 0) HideSkipFilmButton();
}
