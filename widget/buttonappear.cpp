/*
 * Draws frame 0 of a button's current look in the appearing styles. Each public function first
 * calls Start, which restarts the look's animation through StartAppear and gathers the picture,
 * frame source, place and size into a Frame0; without a picture it returns at once. The slide and
 * open styles work out a cut with Cut and pass the remaining rectangle to AppearBlt, while zoom
 * and shift draw directly. Positions are worked in 64 bits and clamped to int only at the draw
 * calls.
 */
#include "widget/buttonappear.h"

#include <algorithm>
#include <cstdint>

#include "graphics/picture.h"
#include "platform/clamp.h"
#include "platform/types.h"
#include "widget/commonbutton.h"
#include "widget/drawplace.h"

namespace buttonappear {

namespace {

using drawplace::MarkDirty;
using platform::ClampInt;

// A transparent draw of part of frame 0, marked dirty.
void AppearBlt(CPicture* picture, int64_t x, int64_t y, int64_t srcX, int64_t srcY, int64_t w,
               int64_t h) {
  // A full cut (percent 0) leaves an empty rectangle, and nothing is marked or drawn.
  if (w <= 0 || h <= 0) return;
  MarkDirty(x, y, w, h);
  // ClampInt brings the 64-bit rectangle into the int range the blit takes.
  picture->Blt(ClampInt(x), ClampInt(y), ClampInt(srcX), ClampInt(srcY), ClampInt(w), ClampInt(h), 1);
}

// The part of a size cut away at percent p (0..100): (100 - p) x size / 100.
int64_t Cut(int percent, int size, int divisor) {
  // Out-of-range percents act as 0 or 100. For example, percent 30, size 40 and divisor 100 cut 28
  // and leave 12 shown; divisor 200 gives the half cut taken from each side of a centre opening.
  return (100 - int64_t{std::clamp(percent, 0, 100)}) * size / divisor;
}

// Frame 0 of the button's current look, where it lies in the picture and
// where and how large the button is drawn.
struct Frame0 {
  CPicture* picture = nullptr;
  platform::Point src;
  int64_t x = 0, y = 0;
  int w = 0, h = 0;
};

// Frame 0 with the look's animation restarted; false without a picture.
bool Start(CCommonButton& button, Frame0* f) {
  f->picture = button.GetPicture();
  if (!f->picture) return false;
  f->src = button.StartAppear();
  f->x = button.GetPrintX();
  f->y = button.GetPrintY();
  f->w = button.GetSizeX();
  f->h = button.GetSizeY();
  return true;
}

}  // namespace

void PrintZoom(CCommonButton& button, int percentX, int percentY, int dx, int dy, int percent) {
  Frame0 f;
  if (!Start(button, &f)) return;
  // The zoomed half sizes keep the rectangle centred on the frame. For example, w 40 and percentX
  // 50 give hw 20 and zw 10, so the frame is drawn 20 wide starting 10 in from the left.
  const int64_t hw = f.w / 2, hh = f.h / 2;
  const int64_t zw = int64_t{percentX} * hw / 100, zh = int64_t{percentY} * hh / 100;
  const int64_t x = f.x + hw - zw + dx, y = f.y + hh - zh + dy;
  // A zoom of 0 or less on either axis marks and draws nothing.
  if (zw <= 0 || zh <= 0) return;
  MarkDirty(x, y, 2 * zw, 2 * zh);
  f.picture->StretchBlt(ClampInt(x), ClampInt(y), ClampInt(2 * zw), ClampInt(2 * zh), f.src.x, f.src.y, f.w,
                        f.h, percent, 1);
}

void PrintShift(CCommonButton& button, int dx, int dy, int percent) {
  Frame0 f;
  if (!Start(button, &f)) return;
  // Clamped before marking, so the dirty rectangle matches the draw.
  const int x = ClampInt(f.x + dx), y = ClampInt(f.y + dy);
  MarkDirty(x, y, f.w, f.h);
  // At 100 a plain transparent copy; any other percent blends translucently.
  if (percent == 100)
    f.picture->Blt(x, y, f.src.x, f.src.y, f.w, f.h, 1);
  else
    f.picture->TransLucentBlt3(x, y, f.src.x, f.src.y, f.w, f.h, percent);
}

void PrintSlideFromRight(CCommonButton& button, int percent) {
  Frame0 f;
  if (!Start(button, &f)) return;
  const int64_t cut = Cut(percent, f.w, 100);
  // The frame's left part is drawn shifted right by the cut. For example, w 40 at 75% cuts 10, so
  // source columns 0 to 29 land at x + 10 to x + 39.
  AppearBlt(f.picture, f.x + cut, f.y, f.src.x, f.src.y, f.w - cut, f.h);
}

void PrintSlideFromLeft(CCommonButton& button, int percent) {
  Frame0 f;
  if (!Start(button, &f)) return;
  const int64_t cut = Cut(percent, f.w, 100);
  // The place stays fixed and the source skips the cut columns, so the frame's right part shows
  // first at the left edge.
  AppearBlt(f.picture, f.x, f.y, f.src.x + cut, f.src.y, f.w - cut, f.h);
}

void PrintSlideFromTop(CCommonButton& button, int percent) {
  Frame0 f;
  if (!Start(button, &f)) return;
  const int64_t cut = Cut(percent, f.h, 100);
  // The source skips the cut rows, so the frame's bottom part shows first at the top.
  AppearBlt(f.picture, f.x, f.y, f.src.x, f.src.y + cut, f.w, f.h - cut);
}

void PrintSlideFromBottom(CCommonButton& button, int percent) {
  Frame0 f;
  if (!Start(button, &f)) return;
  const int64_t cut = Cut(percent, f.h, 100);
  // The frame's top rows are drawn shifted down by the cut.
  AppearBlt(f.picture, f.x, f.y + cut, f.src.x, f.src.y, f.w, f.h - cut);
}

void PrintOpenFromCentreY(CCommonButton& button, int percent) {
  Frame0 f;
  if (!Start(button, &f)) return;
  // Half the cut is taken from each side. For example, h 40 at 50% gives a = 10, a 20-row band in
  // the middle, drawn in place.
  const int64_t a = Cut(percent, f.h, 200);
  AppearBlt(f.picture, f.x, f.y + a, f.src.x, f.src.y + a, f.w, f.h - 2 * a);
}

void PrintOpenFromCentreX(CCommonButton& button, int percent) {
  Frame0 f;
  if (!Start(button, &f)) return;
  // The same as the vertical opening, but the band runs across the width.
  const int64_t a = Cut(percent, f.w, 200);
  AppearBlt(f.picture, f.x + a, f.y, f.src.x + a, f.src.y, f.w - 2 * a, f.h);
}

}  // namespace buttonappear
