/*
 * Calcu turns mouse x into a value through ValueAt and keeps the drag state. It records the value
 * it started from in previous_, so Print can tell whether anything moved and where the old knob
 * was. Print repaints the bar's rectangle and both knob rectangles from the back picture, then
 * draws the filled part and the knob. Positions are worked out in 64 bits and clamped to int only
 * when drawn.
 */
#include "widget/slider.h"

#include <algorithm>

#include "input/inputstatus.h"
#include "graphics/picture.h"
#include "graphics/screenbuffer.h"
#include "platform/clamp.h"
#include "platform/types.h"

CCommonSlider::CCommonSlider(CPicture* bar, int max, int x, int y, int width, int height, int srcX,
                             int srcY, int transFlag, CPicture* back, int spare)
    : bar_(bar),
      back_(back),
      max_(max > 0 ? max : 1),
      x_(x),
      y_(y),
      width_(width),
      height_(height),
      srcX_(srcX),
      srcY_(srcY),
      transFlag_(transFlag),
      spare_(spare) {}

CCommonSlider::~CCommonSlider() = default;

void CCommonSlider::SetKnob(CPicture* knob, int offsetX, int offsetY, int knobWidth, int knobHeight,
                            int knobFlag) {
  knob_ = knob;
  knobOffsetX_ = offsetX;
  knobOffsetY_ = offsetY;
  knobWidth_ = knobWidth;
  knobHeight_ = knobHeight;
  knobFlag_ = knobFlag;
}

void CCommonSlider::SetValue(int value) {
  value_ = value;
  previous_ = -1;
  dragging_ = 0;
}

int CCommonSlider::ValueAt(int x) const {
  // A bar narrower than one pixel counts as one.
  const int64_t width = std::max(width_, 1);
  // The offset into the bar is held to 0..width, then scaled to 0..max with half a width added to
  // round. For example, x_ 100, width 200, max 10 and x 157 give (570 + 100) / 200 = 3.
  const int64_t a = std::clamp<int64_t>(int64_t{x} - x_, 0, width);
  return static_cast<int>(std::clamp<int64_t>((a * max_ + width / 2) / width, 0, max_));
}

int CCommonSlider::CheckHit(int x, int y) const {
  int64_t top = y_, bottom = int64_t{y_} + height_;
  if (knobFlag_) {
    top = std::min(top, int64_t{y_} + knobOffsetY_);
    bottom = std::max(bottom, int64_t{y_} + knobOffsetY_ + knobHeight_);
  }
  const int64_t rx = int64_t{x} - x_;
  return rx >= 0 && rx <= width_ && y >= top && y <= bottom;
}

int CCommonSlider::Calcu(const CMouseStatus* mouse) {
  if (!mouse) return -1;
  // Saved on every call, so a frame with no change lets Print skip. SetValue sets -1 instead to
  // force a redraw.
  previous_ = value_;
  platform::Point at;
  mouse->GetPos(&at);
  if (dragging_) {
    value_ = ValueAt(at.x);
    // On the frame where GetTrig(0) reads zero, the value still moves before the drag ends.
    if (!mouse->GetTrig(0)) dragging_ = 0;
    return value_;
  }
  if (mouse->GetClick(0) && CheckHit(at.x, at.y)) {
    value_ = ValueAt(at.x);
    dragging_ = 1;
    return value_;
  }
  return -1;
}

void CCommonSlider::KnobRect(int v, int64_t* rect) const {
  // For example, x_ 100, offset -4, width 200, max 10 and v 3 put the knob at 100 - 4 + 60 = 156.
  rect[0] = int64_t{x_} + knobOffsetX_ + int64_t{width_} * v / max_;
  rect[1] = int64_t{y_} + knobOffsetY_;
  rect[2] = knobWidth_;
  rect[3] = knobHeight_;
}

void CCommonSlider::Restore(const int64_t* rect) const {
  const int x = platform::ClampInt(rect[0]), y = platform::ClampInt(rect[1]);
  const int w = platform::ClampInt(rect[2]), h = platform::ClampInt(rect[3]);
  back_->Blt(x, y, x, y, w, h, 0);
  CScreenBuffer::AddDirtyRect(x, y, w, h);
}

void CCommonSlider::Print(int force, int mode) {
  const bool full = CScreenBuffer::CheckFullRedraw() != 0;
  const bool changed = previous_ != value_;
  if (!full && !changed && !force) return;
  int64_t rect[4] = {x_, y_, width_, height_};
  if (back_) {
    Restore(rect);
    if (knobFlag_) {
      // -1 means no earlier knob position is known, so there is nothing old to erase.
      if (previous_ != -1) {
        KnobRect(previous_, rect);
        Restore(rect);
      }
      KnobRect(value_, rect);
      Restore(rect);
    }
  }
  const int filled = platform::ClampInt(int64_t{width_} * value_ / max_);
  if (bar_ && filled > 0) {
    if (mode == 1) {
      if (transFlag_)
        bar_->TransLucentBlt3(x_, y_, srcX_, srcY_, filled, height_, 50);
      else
        bar_->TransLucentBlt0(x_, y_, srcX_, srcY_, filled, height_, 50);
    } else {
      bar_->Blt(x_, y_, srcX_, srcY_, filled, height_, transFlag_);
    }
  }
  if (knobFlag_ && knob_) {
    KnobRect(value_, rect);
    knob_->Blt(platform::ClampInt(rect[0]), platform::ClampInt(rect[1]), 0, 0, knobWidth_, knobHeight_, 1);
  }
}
