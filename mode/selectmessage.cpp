// CCommonSelectMessage: the settings, the game's setters, entering the mode
// and the frame's calculation step.
#include "mode/selectmessage.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <string>
#include <vector>

#include "services/floatingservices.h"
#include "services/inputservices.h"
#include "services/messagewindowservices.h"
#include "services/modeflowservices.h"
#include "services/saveservices.h"
#include "services/screenservices.h"
#include "services/soundservices.h"
#include "services/variableservices.h"
#include "input/inputstatus.h"
#include "modebase/modekeymove.h"
#include "message/rendersettings.h"
#include "graphics/allgeo.h"
#include "graphics/picture.h"
#include "graphics/screenbuffer.h"
#include "graphics/systempicture.h"
#include "platform/backend.h"
#include "platform/types.h"
#include "widget/buttoncode.h"
#include "widget/numberprint.h"
#include "widget/updownbutton.h"

namespace {

constexpr int kClickDelay = 3;

// True for the pressed and busy button code kinds. CheckOptionButtons then ends the frame, and
// StepScrollButtons marks the pointer as on a page button, which keeps the wheel from opening the
// back log.
int IsHoverCode(int code) {
  const int32_t kind = GetButtonCodeKind(code);
  return kind == buttoncode::kPressed || kind == buttoncode::kBusy;
}

}  // namespace

// LoadSettings has to run before CPerChoiceLayout::Load, because that call takes cursor_ and
// fontSize_, which LoadSettings fills in.
CCommonSelectMessage::CCommonSelectMessage(const ModeLinks<Roles>& game) : CCommonGeneral(game), game_(game.roles) {
  background_ = CModeBackground(game_.screen);
  workPicture_ = WorkPictureOf(game_.screen);
  SetModeNumber(kModeNumber);
  LoadModeList(128);
  LoadMustAllPrintFlag();
  LoadKeyMoveSetup(0, 1, 1);
  LoadQuickButtonSetup();
  LoadFadeSetup();
  LoadSettings();
  timer_.Load(*this);
  special_ = CPerChoiceLayout::Load(*this, kMaxSpecialNumber, cursor_, fontSize_,
                                        game_ ? game_.variables : nullptr);
}

// Release frees the timer's pictures and number printers, so destruction frees them too.
CCommonSelectMessage::~CCommonSelectMessage() { Release(); }

void CCommonSelectMessage::LoadSettings() {
  GetSetupIntDefault(&optionOk_, "optionOk", 0);
  GetSetupIntDefault(&backLogOk_, "backLogOk", 1);
  // Allowing the options forces the back log on, whatever "backLogOk" says.
  if (optionOk_ == 1) backLogOk_ = 1;
  if (backLogOk_ && game_) game_.variables->SetModeFlag(kModeNumber, 1);

  // The time-limit window's keys default to the window's.
  ReadWindowKeys("window", picturekeys::kSelectWindow.when.key, picturekeys::kSelectWindow.key, &window_);
  // Copying the window keys first means every time-limit key the list leaves unset keeps the plain
  // window's value. This works only because ReadWindowKeys writes over what *w already holds.
  timeLimitWindow_ = window_;
  ReadWindowKeys("timeLimitWindow", "timeLimitWindowPrintFlag", picturekeys::kSelectTimeLimitWindow.key,
                 &timeLimitWindow_);

  GetSetupIntDefault(&firstAppearType_, "firstAppearType", 0);
  GetSetupIntDefault(&firstAppearTime_, "firstAppearTime", 10);
  GetSetupIntDefault(&clickingTime_, "clickingTime", 5);

  GetSetupIntDefault(&backPrintMode_, picturekeys::kSelectBack.when.key, picturekeys::kSelectBack.when.whenDefault);
  ReadColorKeys(*this, "backColor", "", &backColor_);
  background_.ReadFileName(*this, picturekeys::kSelectBack);
  GetSetupIntDefault(&messagePrintX_, "messagePrintX", 66);
  GetSetupIntDefault(&messagePrintY_, "messagePrintY", 383);
  GetSetupIntDefault(&messageNextY_, "messageNextY", 30);
  GetSetupIntDefault(&fontSize_, "fontSize", 24);
  GetSetupIntDefault(&messagePrintGyo_, "messagePrintGyo", 4);

  log_.Load(*this);

  GetSetupIntDefault(&windowOffSound_, "windowOffSound", -1);
  GetSetupIntDefault(&windowOnSound_, "windowOnSound", -1);
  GetSetupIntDefault(&selectSound_, "selectSound", 0);
  storyWindow_.ReadBackLogSound(*this);
  GetSetupIntDefault(&timeLimitOptionOk_, "timeLimitOptionOk", 0);

  GetSetupIntDefault(&useScrollFlag_, "useScrollFlag", 0);
  // The up/down page buttons are set up only when scrolling is on; InitScrollButtons and
  // StepScrollButtons do nothing without them.
  if (useScrollFlag_) LoadUpDownButtonSetup();

  cursor_.Load(*this);
}

void CCommonSelectMessage::ReadWindowKeys(const char* prefix, const char* printKey, const char* fileKey,
                                          WindowKeys* w) {
  // Each size or position key is the prefix plus a suffix: "timeLimitWindow" reads
  // "timeLimitWindowPrintX", "timeLimitWindowSizeY" and so on.
  const std::string p = prefix;
  GetSetupInt(&w->print, printKey);
  GetSetupString(&w->file, fileKey);
  GetSetupInt(&w->x, (p + "PrintX").c_str());
  GetSetupInt(&w->y, (p + "PrintY").c_str());
  GetSetupInt(&w->w, (p + "SizeX").c_str());
  GetSetupInt(&w->h, (p + "SizeY").c_str());
}

void CCommonSelectMessage::Release() { timer_.Release(); }

// --- The game's setters ---

void CCommonSelectMessage::AddBackLogHeader() {
  // A new list starts unpicked and undelivered, so a result left from the previous choice cannot
  // reach AtExit.
  appearCounter_ = 0;
  selected_ = 0;
  deliver_ = 0;
  if (!game_) return;
  // The header colour is packed as 0xRRGGBB and split into bytes: 0xFF8000 gives 255, 128, 0.
  for (const BackLogEntry& line : log_.Header())
    game_.messageWindow->AddBackLog(line.text.c_str(), line.colour >> 16 & 0xFF, line.colour >> 8 & 0xFF,
                                    line.colour & 0xFF);
}

// Example: a special layout, selector 2 and two question lines. Slots 0 and 1 stay out of the log,
// and slot 2 onward goes in.
bool CCommonSelectMessage::LogsSlot(int index) const {
  // Selector 2 keeps the question lines of a special layout out of the log.
  return !(IsSpecial() && selector_ == 2 && index < questionLines_);
}

std::vector<BackLogEntry> CCommonSelectMessage::GetChoiceLog() const {
  // The header lines come first, then every logged slot up to GetSelectEnd in white, matching what
  // SetSelectText sent to the back log.
  std::vector<BackLogEntry> lines = log_.Header();
  for (int i = 0; i < GetSelectEnd(); ++i)
    if (LogsSlot(i)) lines.push_back({texts_[i], 0xFFFFFF});
  return lines;
}

void CCommonSelectMessage::SetSelectRange(int length, int start) {
  // The question lines are clamped first, and the choices get only the slots left over. Start 60
  // with length 10 gives 60 and 4; start 70 gives 64 and 0.
  questionLines_ = std::clamp(start, 0, kTextSlots);
  count_ = std::clamp(length, 0, kTextSlots - questionLines_);
}

void CCommonSelectMessage::SetSelectText(int index, const char* text) {
  if (index < 0 || index >= kTextSlots) return;
  char* slot = texts_[index];
  // At most 254 bytes are copied into a slot zeroed to 256, so each slot ends in at least two
  // NULs. A null text leaves the slot empty.
  const size_t n = text ? strnlen(text, kTextMax) : 0;
  std::memset(slot, 0, kTextSlotSize);
  if (n) std::memcpy(slot, text, n);
  // A changed text starts the appear animation over.
  appearCounter_ = 0;
  if (game_ && LogsSlot(index)) game_.messageWindow->AddBackLog(slot, 255, 255, 255);
}

const char* CCommonSelectMessage::GetSelectText(int index) const {
  return index >= 0 && index < kTextSlots ? texts_[index] : nullptr;
}

void CCommonSelectMessage::RestoreSelectTexts(const uint8_t* entries, size_t size) {
  if (!entries) return;
  for (int i = 0; i < kTextSlots; ++i) {
    // Slot i starts at byte i * 256. Slots that begin past the end of the buffer are left as they
    // were. With size 300, slot 0 keeps 254 bytes and slot 1 reads at most 44.
    const size_t at = static_cast<size_t>(i) * kTextSlotSize;
    if (at >= size) break;
    const size_t room = std::min<size_t>(size - at, kTextMax);
    const auto* from = reinterpret_cast<const char*>(entries + at);
    const size_t n = strnlen(from, room);
    std::memset(texts_[i], 0, kTextSlotSize);
    std::memcpy(texts_[i], from, n);
  }
}

void CCommonSelectMessage::SetTimeLimit(int time, int timeoutChoice) {
  // INT_MIN names no variable.
  if (time < 0) time = game_ && time != INT_MIN ? game_.variables->GetVar(-time) : 0;
  timeLimit_ = std::max(time, 0);
  timeoutChoice_ = timeoutChoice;
  remaining_ = timeLimit_;
}

// The remaining time is never negative, so CheckTimeOver's subtraction starts from 0 or more.
void CCommonSelectMessage::SetSelectState(int word) { remaining_ = std::max(word, 0); }

void CCommonSelectMessage::SetSelectExtra(int word) { selector_ = word; }

CCommonSelectMessage::Record CCommonSelectMessage::State() const {
  // windowShown is 1 unless the story window is hidden; specialNumber is 0 without a special
  // layout.
  return {count_,
          hover_,
          keyCursor_,
          page_,
          pageCount_,
          result_,
          deliver_,
          selected_,
          storyWindow_.IsHidden() ? 0 : 1,
          appearCounter_,
          special_ ? special_->GetNumber() : 0,
          &timer_};
}

// --- Rows ---

int CCommonSelectMessage::IsSpecial() const {
  // A list longer than the tables keeps the normal layout.
  return special_ && selector_ != 0 && count_ >= 1 && count_ <= special_->GetNumber() ? 1 : 0;
}

// With no special layout, each row shows the cell with its own number.
int CCommonSelectMessage::GetSpecialCell(int row) const {
  return special_ ? special_->GetCell(row, game_ ? game_.variables : nullptr) : row;
}

int CCommonSelectMessage::GetRowCount() const {
  if (IsSpecial()) return count_;
  // Normal rows are the lines left after the question lines, capped at the choice count. Example:
  // four lines, one question line and five choices give three rows, and paging reaches the other
  // two.
  return std::clamp(messagePrintGyo_ - questionLines_, 0, count_);
}

void CCommonSelectMessage::GetQuestionPos(int line, int* x, int* y) const {
  *x = messagePrintX_;
  *y = static_cast<int>(
      std::clamp<int64_t>(messagePrintY_ + int64_t{line} * messageNextY_, INT_MIN, INT_MAX));
}

selectmessage::Rect CCommonSelectMessage::GetCursorRect(int row) const {
  int x = 0, y = 0;
  GetRowPos(row, &x, &y);
  if (IsSpecial()) return special_->CursorRect(x, y);
  const CSelectCursor::Shape& c = cursor_.GetShape();
  // The normal cursor box is the row's text position moved by the cursor shape's offsets and given
  // its size.
  return {x + c.deltaX, y + c.deltaY, c.sizeX, c.sizeY};
}

int CCommonSelectMessage::HitTestItem(int x, int y) {
  const int rows = GetRowCount();
  for (int r = 0; r < rows; ++r) {
    const selectmessage::Rect c = GetCursorRect(r);
    // The box is half-open, with the right and bottom edges outside, and summed in 64 bits. The
    // first row that matches wins, and no match returns -1.
    if (x >= c.x && y >= c.y && int64_t{x} < int64_t{c.x} + c.w && int64_t{y} < int64_t{c.y} + c.h)
      return r;
  }
  return -1;
}

void CCommonSelectMessage::MoveMouseToItem(int row) {
  if (!game_ || row < 0 || row >= GetRowCount()) return;
  const selectmessage::Rect c = GetCursorRect(row);
  int ox = 0, oy = 0;
  game_.floating->GetGameMousePos(&ox, &oy);
  // The host puts the pointer there, or records it for the next frame.
  if (platform::Window* window = game_.screen->GetWindowHandle())
    window->WarpPointer(c.x + c.w / 2 - ox, c.y + c.h / 2 - oy);
}

// Nothing is moved here; arrow keys are handled by StepKeys inside Calcu.
int CCommonSelectMessage::KeyMoveItem(int, int, int) { return -1; }

// --- Entering and leaving ---

int CCommonSelectMessage::Init() {
  // keyCursor_ starts at -1, so the first down key lands on row 0 and the first up key pins it to
  // 0.
  hover_ = prevHover_ = keyCursor_ = -1;
  selected_ = 0;
  deliver_ = 0;
  countdown_ = 0;
  result_ = 0;
  clickDelay_ = kClickDelay;
  cursor_.Restart();
  storyWindow_.SetHidden(0);
  onScrollButton_ = 0;
  page_ = 0;
  pageCount_ = 1;
  if (game_) game_.floating->HideFloatingButtons();
  if (useScrollFlag_) SetScrollPages();

  // The time-limit window picture is used only while a limit is set.
  const WindowKeys& w = timeLimit_ > 0 ? timeLimitWindow_ : window_;
  if (w.print && w.file && workPicture_)
    workPicture_->LoadDWQ((std::string("sys\\") + w.file).c_str());

  // Mode 0 fills the screen with backColor_. Mode 1 draws the "sys\\" picture when a picture
  // holder and a file name exist. Any other mode draws no background here.
  if (backPrintMode_ == 0) {
    CAllGeo::BoxFill(0, 0, CScreenBuffer::GetWidth(), CScreenBuffer::GetHeight(), backColor_.r,
                     backColor_.g, backColor_.b);
  } else if (backPrintMode_ == 1 && background_.Picture() && background_.FileName()) {
    background_.Picture()->LoadDWQ((std::string("sys\\") + background_.FileName()).c_str());
    background_.Picture()->Put(0, 0, 0);
  }
  if (background_.Picture()) background_.Picture()->GetScreen();
  if (game_) game_.sound->PlayPendingSounds();
  CScreenBuffer::SetFullRedraw(0);
  return 0;
}

int CCommonSelectMessage::Leave() { return -1; }

void CCommonSelectMessage::AtExit() {
  // deliver_ is set only by a pick's countdown or by a time-out. Leaving through the menus, the
  // back log or a shortcut clears it, so the script is not sent on.
  if (!deliver_ || !game_) return;
  // Delivered once: a later exit of the same list hands nothing over.
  deliver_ = 0;
  // result_ is the chosen choice counted from 1, or the timeout choice.
  game_.modeFlow->CallScriptLabel(result_);
  game_.messageWindow->SetSkipFilmFlag(1);
}

void CCommonSelectMessage::SetScrollPages() {
  page_ = 0;
  // Each page moves the list by one choice. With one question line, six choices and four lines
  // there are 1 + 6 - 4 + 1 = 4 pages. A list that fits gives 1.
  pageCount_ = std::max(1, questionLines_ + count_ - messagePrintGyo_ + 1);
  InitScrollButtons();
}

// --- The frame ---

int CCommonSelectMessage::OptionsAllowed() const {
  // Under a time limit the options, the Space hiding and the back log need "timeLimitOptionOk".
  return timeLimit_ <= 0 || timeLimitOptionOk_ ? 1 : 0;
}

int CCommonSelectMessage::PlaySound(int value) const {
  // A sound setting v plays system sound v - 1; -1 means silence.
  if (value == -1 || !game_) return 0;
  game_.sound->PlaySystemSe(value - 1, 0);
  return 1;
}

// 1 with *next set when a floating button leaves the mode, 0 to go on, -1
// to end the frame.
int CCommonSelectMessage::CheckOptionButtons(int* next) {
  const int code = game_.floating->CheckFloatingButtons();
  const int button = CheckButtonResult(code);
  // Button 0 opens the system menu. It keeps the game state and makes the small picture first, and
  // clears deliver_ so AtExit does not jump.
  if (button == 0) {
    game_.saves->KeepGameState();
    game_.modeFlow->SetReturnMode(kModeNumber);
    game_.saves->MakeMiniCG();
    game_.modeFlow->NotifyMode(modenumber::kSystemMenu, kModeNumber);
    deliver_ = 0;
    *next = ExitToMode(modenumber::kSystemMenu);
    return 1;
  }
  if (button == 1 || button == 2) {
    const int mode = button == 1 ? modenumber::kConfig : modenumber::kBackLog;
    deliver_ = 0;
    game_.modeFlow->NotifyMode(mode, kModeNumber);
    *next = ExitToMode(game_.modeFlow->PrepareSystemMode(mode, kModeNumber));
    return 1;
  }
  return IsHoverCode(code) ? -1 : 0;
}

int CCommonSelectMessage::StepKeys() {
  int moved = 0;
  // The last row reachable by keys. For the normal layout it is limited by the lines left after
  // the question lines, the same bound as GetRowCount.
  const int last =
      IsSpecial() ? count_ - 1 : std::min(messagePrintGyo_ - questionLines_ - 1, count_ - 1);
  auto step = [&](int d) {
    if (d > 0) {
      if (keyCursor_ < last) {
        ++keyCursor_;
        moved = 1;
      } else if (useScrollFlag_ && !IsSpecial() && page_ < pageCount_ - 1) {
        ++page_;
        moved = 1;
      }
    } else {
      if (keyCursor_ >= 1) {
        --keyCursor_;
        moved = 1;
      } else {
        keyCursor_ = 0;
        if (useScrollFlag_ && !IsSpecial() && page_ > 0) {
          --page_;
          moved = 1;
        }
      }
    }
    // Keeps the cursor in range when the list has fewer rows than it held.
    if (keyCursor_ > last) keyCursor_ = last;
    MoveMouseToItem(keyCursor_);
  };
  if (keyMove_->upDown && game_.input->CheckKeyTrig(gamekey::kUp)) step(-1);
  if (keyMove_->leftRight && game_.input->CheckKeyTrig(gamekey::kLeft)) step(-1);
  if (keyMove_->upDown && game_.input->CheckKeyTrig(gamekey::kDown)) step(1);
  if (keyMove_->leftRight && game_.input->CheckKeyTrig(gamekey::kRight)) step(1);
  if (moved) CScreenBuffer::SetFullRedraw(0);
  return moved;
}

void CCommonSelectMessage::PickRow(int row) {
  PlaySound(selectSound_);
  // The page shifts the choice. Row 1 on page 2 is choice 3, which returns 4. The log index count_
  // - choice matches CheckTimeOver's count_ - timeoutChoice + 1.
  const int choice = row + page_;
  log_.MarkTaken(game_.messageWindow, count_ - choice);
  log_.Close(game_.messageWindow, false);
  result_ = choice + 1;
  selected_ = 1;
  // Calcu counts this down before it leaves with the result.
  countdown_ = clickingTime_;
  CScreenBuffer::SetFullRedraw(0);
  hover_ = -1;
}

// 1 with *next set when the time ran out.
int CCommonSelectMessage::CheckTimeOver(int* next) {
  if (timeLimit_ <= 0) return 0;
  // Each frame takes the message wait time off the remaining time, and a negative wait counts as
  // 0.
  remaining_ -= std::max(game_.screen->GetMessageWaitTime(), 0);
  if (remaining_ > 0) return 0;
  remaining_ = 0;
  // Only a real choice of the list is recoloured (the script passes count
  // + 1 for none).
  if (timeoutChoice_ >= 1 && timeoutChoice_ <= count_) log_.MarkTaken(game_.messageWindow, count_ - timeoutChoice_ + 1);
  log_.Close(game_.messageWindow, true);
  deliver_ = 1;
  result_ = timeoutChoice_;
  selected_ = 1;
  // A countdown of -1 exits at once. Later Calcu calls then return -1 until Init runs again.
  countdown_ = -1;
  *next = ExitToMode(-1);
  return 1;
}

void CCommonSelectMessage::ShowWindowAgain() {
  storyWindow_.SetHidden(0);
  PlaySound(windowOnSound_);
  // The page buttons are reset only when there is more than one page.
  if (pageCount_ > 1) InitScrollButtons();
  CScreenBuffer::SetFullRedraw(0);
}

int CCommonSelectMessage::Calcu() {
  if (!game_) return -1;
  storyWindow_.Read(game_.messageWindow);
  // The appear animation.
  if (firstAppearType_ && appearCounter_ < firstAppearTime_) {
    ++appearCounter_;
    // The floating buttons are checked during the appear animation, but what they return is
    // ignored.
    game_.floating->CheckFloatingButtons();
    return -1;
  }
  // After a pick (or the time-over), the countdown to leaving; once left
  // nothing more happens until the mode is entered again.
  if (selected_) {
    if (countdown_ < 0) return -1;
    // With clickingTime 5, the four calls after the pick return -1, and the fifth one leaves.
    if (--countdown_ >= 1) return -1;
    countdown_ = -1;
    deliver_ = 1;
    return ExitToMode(-1);
  }
  // The floating option buttons.
  const int options = OptionsAllowed();
  int next = -1;
  // The option buttons work only while the window is shown and options are allowed. A return of -1
  // means the pointer is on one of them, and the frame ends.
  if (!storyWindow_.IsHidden() && optionOk_ && options) {
    const int r = CheckOptionButtons(&next);
    if (r == 1) return next;
    if (r == -1) return -1;
  }
  // Keys.
  const int keyMoved = keyMove_->enable ? StepKeys() : 0;
  // The page buttons.
  if (StepScrollButtons(keyMoved)) return -1;
  // The cursor animation.
  prevHover_ = hover_;
  cursor_.Step(CursorAnime());
  // The hidden window comes back with a click or Space.
  const int offClick = storyWindow_.OffButtonClicked(mouse_);
  if (storyWindow_.IsHidden()) {
    // While the window is hidden no choice can be made. Any click, Space or the off button brings
    // it back.
    if (GetClick(0) || GetClick(1) || game_.input->CheckKeyTrig(VK_SPACE) || offClick)
      ShowWindowAgain();
    return -1;
  }
  // The shown window.
  platform::Point p{};
  if (mouse_) mouse_->GetPos(&p);
  hover_ = HitTestItem(p.x, p.y);
  // The first frames after Init, while the count lasts, take no pick and no Space.
  if (clickDelay_ > 0) {
    --clickDelay_;
  } else {
    const int pick = GetClick(0) || (keyMove_->enable && game_.input->CheckKeyTrig(VK_RETURN));
    // A click or Return picks only when the pointer is over a row; Return counts only when keys
    // are enabled.
    if (pick && hover_ >= 0) {
      PickRow(hover_);
      return -1;
    }
    if (options && (game_.input->CheckKeyTrig(VK_SPACE) || offClick)) {
      storyWindow_.SetHidden(1);
      PlaySound(windowOffSound_);
      CScreenBuffer::SetFullRedraw(0);
      return -1;
    }
  }
  const int wheel = mouse_ ? mouse_->GetWheel() : 0;
  // A forward wheel turn opens the back log. It does not when the pointer is on a page button,
  // when a key moved the cursor this frame, or when input disables the back log.
  if (wheel >= 1 && backLogOk_ && options && !onScrollButton_ && !keyMoved &&
      !game_.input->IsBackLogDisabled()) {
    storyWindow_.OpenBackLog(game_.saves, game_.sound, game_.modeFlow, kModeNumber);
    deliver_ = 0;
    return ExitToMode(modenumber::kBackLog);
  }
  if (optionOk_ && options) {
    const int m = game_.floating->CheckShortCut(kModeNumber, CFloatingServices::EnabledModes(game_.variables));
    if (m != -1) {
      deliver_ = 0;
      return ExitToMode(m);
    }
  }
  // The time is checked last, so a pick in the same frame wins over the time-out.
  if (CheckTimeOver(&next)) return next;
  return -1;
}

// --- The page buttons (the base class's up/down pair) ---

int CCommonSelectMessage::StepScrollButtons(int keyMoved) {
  onScrollButton_ = 0;
  // No page buttons for special layouts, a hidden window, or a frame in which keys already moved.
  if (!useScrollFlag_ || IsSpecial() || pageCount_ <= 0 || storyWindow_.IsHidden() || keyMoved) return 0;
  CUpDownButton* buttons = PageButtons().UpDown();
  if (!buttons) return 0;
  const int32_t code = buttons->Calcu(input_);
  const int page = CheckButtonResult2(code);
  if (page >= 0) {
    // A page from the buttons is clamped to the last page before it is set.
    page_ = std::clamp(page, 0, pageCount_ - 1);
    InitScrollButtons();
    CScreenBuffer::SetFullRedraw(0);
    return 1;
  }
  if (IsHoverCode(code)) onScrollButton_ = 1;
  return 0;
}

// The pair takes the page and the page count, starts over and reloads its
// pictures.
void CCommonSelectMessage::InitScrollButtons() {
  CUpDownButton* buttons = PageButtons().UpDown();
  if (!useScrollFlag_ || !buttons) return;
  // The page count goes in before the page, then the pair starts over and its pictures are
  // reloaded.
  buttons->SetPageMax(pageCount_);
  buttons->SetPage(page_);
  buttons->Init();
  pageButtons_.ReloadUpDownPicture();
}

void CCommonSelectMessage::PrintScrollButtons() {
  // Draws nothing when there is no page button pair.
  if (CUpDownButton* buttons = PageButtons().UpDown()) buttons->Print();
}
