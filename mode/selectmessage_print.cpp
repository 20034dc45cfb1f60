// CCommonSelectMessage: drawing the background, the window, the question
// lines and the choice rows with the animated cursor.
#include <algorithm>
#include <climits>
#include <cstdint>

#include "services/floatingservices.h"
#include "services/screenservices.h"
#include "services/textservices.h"
#include "services/variableservices.h"
#include "graphics/picture.h"
#include "graphics/screenbuffer.h"
#include "message/textprint.h"
#include "mode/selectmessage.h"

namespace selectmessage {

// Example: with 4 patterns, 3 frames and reverse, length is 6 and period is 18. Counter 10 becomes
// 11, giving current 3. Next is 4, which folds to 2. Blend is 100 - 2 * 100 / 3 = 34.
AnimeStep StepAnime(int counter, int patterns, int frames, int reverse) {
  const int n = std::max(patterns, 1);
  const int f = std::max(frames, 1);
  const int length = std::max(reverse ? 2 * n - 2 : n, 1);
  const int64_t period = int64_t{f} * length;
  AnimeStep s;
  // A negative counter counts as 0, so it steps to 1 (or to 0 when the period is 1).
  s.counter = static_cast<int>((int64_t{std::max(counter, 0)} + 1) % period);
  s.current = s.counter / f;
  s.next = (s.current + 1) % length;
  if (reverse) {
    if (s.current >= n) s.current = 2 * n - 2 - s.current;
    if (s.next >= n) s.next = 2 * n - 2 - s.next;
  }
  // Blend is 100 on a pattern's first frame and falls by 100 / f for each later frame of the same
  // pattern.
  s.blend = 100 - std::min(100, std::max(0, static_cast<int>((s.counter % f) * int64_t{100} / f)));
  return s;
}

}  // namespace selectmessage

namespace {

// The row band of the text rows shown while the choices appear: type 1
// opens from the middle, 2 from the top, 3 from the bottom.
void AppearClip(int type, int size, int counter, int time, int* top, int* height) {
  // A time of 0 or less shows the whole size for types 2 and 3.
  const int64_t part = time > 0 ? int64_t{size} * counter / time : size;
  const int p = static_cast<int>(std::clamp<int64_t>(part, 0, INT_MAX / 2));
  switch (type) {
    case 1: {
      const int g = size / 2;
      // Example: with size 24, counter 3 and time 6, g is 12 and h is 6, so the band is top 5 and
      // height 14. It grows out from the middle.
      const int h = static_cast<int>(std::clamp<int64_t>(int64_t{g} * counter / time, 0, INT_MAX / 4));
      *top = g - h - 1;
      *height = 2 * h + 2;
      break;
    }
    case 2:
      *top = 0;
      *height = p;
      break;
    case 3:
      *top = size - p;
      *height = p;
      break;
    default:
      *top = 0;
      *height = std::max(size, 0) * 2;
      break;
  }
}

}  // namespace

const selectmessage::Anime& CCommonSelectMessage::CursorAnime() const {
  return IsSpecial() ? special_->GetAnime() : cursor_.GetAnime();
}

// Special rows take their place from special_ using the count and the row's text. Plain rows
// continue below the question lines.
void CCommonSelectMessage::GetRowPos(int row, int* x, int* y) const {
  if (IsSpecial()) {
    special_->GetRowPos(count_, row, GetSelectText(questionLines_ + row + page_), x, y);
    return;
  }
  GetQuestionPos(row + questionLines_, x, y);
}

// Text is drawn white. While the choices appear, only the clip band is drawn, and a band of height
// 0 draws nothing that frame.
void CCommonSelectMessage::PrintLineText(int x, int y, const char* text, int size) {
  CTextPrint* printer = game_ ? game_.text->GetTextBuffer() : nullptr;
  if (!printer || !text) return;
  if (firstAppearType_ && appearCounter_ < firstAppearTime_) {
    int top = 0, height = 0;
    AppearClip(firstAppearType_, size, appearCounter_, firstAppearTime_, &top, &height);
    if (height > 0) printer->PrintClip(top, height, x, y, text, size, 255, 255, 255, 1, 40, -1);
    return;
  }
  printer->Print(x, y, text, size, 255, 255, 255, 1, 40, -1);
}

// The window (or time-limit window) over the part r of the screen.
void CCommonSelectMessage::RestoreRect(const selectmessage::Rect& r) {
  // The background is restored under r first, so a cursor or row drawn there on an earlier frame
  // is covered.
  if (background_.Picture()) background_.Picture()->Blt(r.x, r.y, r.x, r.y, r.w, r.h, 0);
  const WindowKeys& w = timeLimit_ > 0 ? timeLimitWindow_ : window_;
  if (!w.print || !workPicture_) return;
  // Only the overlap of r with the window is redrawn, read from the work picture at the overlap's
  // offset into the window. For example, r (10, 10, 50, 20) over a window at (0, 0, 40, 100)
  // copies 30 x 20 pixels from (10, 10).
  const int64_t left = std::max<int64_t>(r.x, w.x), top = std::max<int64_t>(r.y, w.y);
  const int64_t right = std::min(int64_t{r.x} + r.w, int64_t{w.x} + w.w);
  const int64_t bottom = std::min(int64_t{r.y} + r.h, int64_t{w.y} + w.h);
  if (right <= left || bottom <= top) return;
  // percent is 100 less system setting 106. Above 99 it uses a plain copy, 1..99 a translucent
  // copy, and 0 or below draws no window.
  const int percent = 100 - (game_ ? game_.variables->GetSystemSetting(106) : 0);
  const int x = static_cast<int>(left), y = static_cast<int>(top);
  const int cw = static_cast<int>(right - left), ch = static_cast<int>(bottom - top);
  if (percent > 99)
    workPicture_->Blt(x, y, x - w.x, y - w.y, cw, ch, 1);
  else if (percent > 0)
    workPicture_->TransLucentBlt(x, y, x - w.x, y - w.y, cw, ch, percent);
}

// The whole window is drawn from the work picture's origin under the same percent rule as
// RestoreRect. The special windows are drawn on top of it.
void CCommonSelectMessage::PrintWindow() {
  const WindowKeys& w = timeLimit_ > 0 ? timeLimitWindow_ : window_;
  // The background was drawn under the whole window already.
  if (w.print && workPicture_) {
    const int percent = 100 - (game_ ? game_.variables->GetSystemSetting(106) : 0);
    if (percent > 99)
      workPicture_->Blt(w.x, w.y, 0, 0, w.w, w.h, 1);
    else if (percent > 0)
      workPicture_->TransLucentBlt(w.x, w.y, 0, 0, w.w, w.h, percent);
  }
  if (IsSpecial()) special_->PrintWindows(count_, game_ ? game_.variables : nullptr);
}

void CCommonSelectMessage::PrintCursor(int row) {
  cursor_.Print(IsSpecial() ? special_->GetCursorPicture() : cursor_.GetPicture(), CursorAnime(),
                GetCursorRect(row));
}

// Out-of-range rows draw nothing. A partial redraw restores the cursor rectangle first, then draws
// the cursor only on the hovered row, then the text. Only the cursor rectangle is marked dirty.
void CCommonSelectMessage::PrintRow(int row, int full) {
  if (row < 0 || row >= GetRowCount()) return;
  const selectmessage::Rect c = GetCursorRect(row);
  if (!full) RestoreRect(c);
  if (row == hover_) PrintCursor(row);
  int x = 0, y = 0;
  GetRowPos(row, &x, &y);
  PrintLineText(x, y, GetSelectText(questionLines_ + row + page_),
                IsSpecial() ? special_->GetFontSize() : fontSize_);
  CScreenBuffer::AddDirtyRect(c.x, c.y, c.w, c.h);
}

// A full redraw, a decided selection or the appearing phase repaints every question line and row.
// Otherwise only the row left by the cursor and the hovered row are repainted. The plain layout
// shows at most messagePrintGyo_ question lines.
void CCommonSelectMessage::PrintLines(int full) {
  const int appearing = firstAppearType_ && appearCounter_ < firstAppearTime_;
  if (full || selected_ || appearing) {
    const int lines = IsSpecial() ? questionLines_ : std::min(questionLines_, messagePrintGyo_);
    for (int j = 0; j < lines; ++j) {
      int x = 0, y = 0;
      GetQuestionPos(j, &x, &y);
      PrintLineText(x, y, GetSelectText(j), fontSize_);
    }
    const int rows = GetRowCount();
    for (int r = 0; r < rows; ++r) PrintRow(r, 1);
    return;
  }
  if (prevHover_ != hover_ && prevHover_ >= 0) PrintRow(prevHover_, 0);
  if (hover_ >= 0) PrintRow(hover_, 0);
}

// Mode 2 runs the screen effect each frame instead of a background picture. Otherwise the
// background is drawn only on a full redraw.
void CCommonSelectMessage::PrintBackground() {
  if (backPrintMode_ == 2) {
    if (!game_) return;
    game_.screen->CalcuEffect();
    game_.screen->AddEffectFrame(1);
    game_.screen->RefreshEffect(0);
    return;
  }
  if (CScreenBuffer::CheckFullRedraw() && background_.Picture()) background_.Picture()->Put(0, 0, 0);
}

// Each frame forces a full redraw in the cases below, then steps the cursor (held during the
// appearing phase), draws the background, and draws the window only on a full redraw before the
// lines, timer and scroll buttons. It always returns -1.
int CCommonSelectMessage::Print() {
  const int appearing = firstAppearType_ && appearCounter_ < firstAppearTime_;
  // The scene behind, the special windows, the pages and the timer change
  // under the rows every frame.
  if (IsSpecial() || (useScrollFlag_ && pageCount_ > 1) || timeLimit_ > 0 || backPrintMode_ == 2)
    CScreenBuffer::SetFullRedraw(0);
  if (!appearing) cursor_.Step(CursorAnime());
  PrintBackground();
  const int full = CScreenBuffer::CheckFullRedraw();
  if (!storyWindow_.IsHidden()) {
    if (full) PrintWindow();
    PrintLines(full);
    CScreenBuffer::AddDirtyRect(589, 7, 50, 54);
    if (OptionsAllowed() && game_) game_.floating->RequestFloatingButtons();
    if (timeLimit_ > 0) timer_.Print(timeLimit_, remaining_);
    if (useScrollFlag_) PrintScrollButtons();
  }
  if (backPrintMode_ == 2 && game_) game_.screen->RefreshEffect(1);
  return -1;
}
