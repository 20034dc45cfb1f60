// The music room's drawing: rows, cursor, track and time, spectrum.
#include <algorithm>

#include "graphics/picture.h"
#include "graphics/screenbuffer.h"
#include "message/textprint.h"
#include "mode/listenbgm.h"
#include "sound/musicbars.h"
#include "widget/anime.h"
#include "widget/multistatebutton.h"
#include "widget/numberprint.h"
#include "widget/slider.h"
#include "widget/updownbutton.h"

// Copies the rectangle back from the mode's background unless a back script draws the screen. The
// rectangle is marked dirty in both cases, so the buffer always updates it.
void CCommonListenBGM::RestoreArea(int x, int y, int w, int h) const {
  if (!backScriptFlag_ && background_.Picture()) background_.Picture()->Blt(x, y, x, y, w, h, 0);
  CScreenBuffer::AddDirtyRect(x, y, w, h);
}

void CCommonListenBGM::PrintRow(int t) {
  const int r = t - top_;
  if (!ValidTrack(t) || r < 0 || r >= k_.rows) return;
  // Row r sits at cursorX + r × cursorNextX, and likewise for y. The product is done in 64 bits
  // and held to ±kMaxCoordinate. For example, row 3 with cursorY 199 and cursorNextY 26 gives y =
  // 277.
  const int x = static_cast<int>(std::clamp<int64_t>(k_.cursorX + int64_t{r} * k_.cursorNextX, -kMaxCoordinate, kMaxCoordinate));
  const int y = static_cast<int>(std::clamp<int64_t>(k_.cursorY + int64_t{r} * k_.cursorNextY, -kMaxCoordinate, kMaxCoordinate));
  RestoreArea(x, y, k_.cursorW, k_.cursorH);
  // Only the cursor's row draws the cursor. Its frames are stacked vertically, one per cursorH
  // pixels, and the current and next frames are crossfaded by f.percent. With animeFlag 0 a
  // default-constructed frame is used.
  if (t == cursor_ && cursorPicture_) {
    const anime::Frame f = k_.animeFlag ? anime::Calcu(k_.animePattern, k_.animeSpeed, k_.animeType, cursorCounter_)
                                        : anime::Frame{};
    cursorFrame_ = f.current;
    anime::DrawFrame(cursorPicture_.get(), x, y, {0, f.current * k_.cursorH}, {0, f.next * k_.cursorH}, k_.cursorW,
                     k_.cursorH, f.percent, 1, anime::IsCrossFading(k_.animeType));
  }
  if (!text_) return;
  const Track& track = tracks_[static_cast<size_t>(t)];
  // A track is shown locked only when "checkListen" is set. Its locked name, width and colour then
  // take the place of the title's.
  const bool locked = k_.checkListen && !track.available;
  const char* name = locked ? track.lockedName : track.title;
  const int width = locked ? track.lockedWidth : track.titleWidth;
  const Rgb& c = locked ? cannotColor_ : color_;
  const int dx = listenbgm::CentreOffset(width, k_.nameMax, k_.fontSize, codeByte_);
  text_->Print(HoldCoordinate(x + k_.nameX + dx), HoldCoordinate(y + k_.nameY), name, k_.fontSize, c.r, c.g, c.b, 2,
               24, 0, 1);
}

void CCommonListenBGM::PrintTrackAndTime() {
  // Cleared first, so the getters report -1 whenever nothing is drawn, for example while paused.
  shownTrack_ = shownSeconds_ = -1;
  if (state_ == kPaused || !k_.trackAndTime) return;
  // With no track there is no time to show.
  const int t = state_ == kPlaying ? playing_ : cursor_;
  // While playing, the time follows the playing track; while stopped, it follows the cursor's
  // track.
  if (!ValidTrack(t)) return;
  // For example, 185400 ms gives 185 s, shown as 3 minutes and 5 seconds. Track index 0 is shown
  // as 1.
  const int seconds = tracks_[static_cast<size_t>(t)].lengthMs / 1000;
  // Each restored field is two digits wide: digitNextX + digitW.
  const int w = HoldCoordinate(k_.digitNextX + k_.digitW), h = k_.digitH;
  RestoreArea(k_.minuteX, k_.minuteY, w, h);
  RestoreArea(k_.secondX, k_.secondY, w, h);
  RestoreArea(k_.trackX, k_.trackY, w, h);
  number_->Print(k_.minuteX, k_.minuteY, seconds / 60);
  number_->Print(k_.secondX, k_.secondY, seconds % 60);
  number_->Print(k_.trackX, k_.trackY, t + 1);
  shownTrack_ = t + 1;
  shownSeconds_ = seconds;
}

int CCommonListenBGM::Print() {
  // Bars that fall leave nothing behind: the spectrum redraws the screen.
  if (spectrum_) CScreenBuffer::SetFullRedraw(0);
  background_.Print(*this);
  const int full = CScreenBuffer::CheckFullRedraw();
  for (auto& button : buttons_) button->Print();
  // The other rows are drawn only on a full redraw. The cursor's row, the time and the spectrum
  // are drawn every frame.
  if (full)
    for (int r = 0; r < VisibleRows(); ++r)
      if (top_ + r != cursor_) PrintRow(top_ + r);
  PrintRow(cursor_);
  PrintTrackAndTime();
  if (spectrum_) {
    CalcuSpectrum();
    spectrum_->Print(levels_.data());
  }
  if (pageButtons_.Control()) pageButtons_.Control()->Print();
  if (slider_) slider_->Print(full, 0);
  return -1;
}

// Forces a full redraw, so the first frame after entry draws every row.
int CCommonListenBGM::PrintEnterScreen() {
  CScreenBuffer::SetFullRedraw(0);
  return Print();
}
