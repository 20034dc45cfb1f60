#include "platform/sdl/sdl_shownframe.h"

#include <algorithm>
#include <cstring>

namespace platform::sdl {

namespace {

const uint8_t* RowAt(const FrameView& frame, int x, int y) {
  return static_cast<const uint8_t*>(static_cast<const void*>(frame.pixels)) +
         static_cast<size_t>(y) * static_cast<size_t>(frame.pitch) + static_cast<size_t>(x) * 4;
}

}  // namespace

bool ShownFrame::RowDiffers(const FrameView& frame, const Rect& r, int y) const {
  return std::memcmp(&pixels_[static_cast<size_t>(y) * width_ + r.left], RowAt(frame, r.left, y),
                     static_cast<size_t>(r.Width()) * 4) != 0;
}

void ShownFrame::CopyBand(const FrameView& frame, const Rect& band) {
  for (int y = band.top; y < band.bottom; ++y) {
    std::memcpy(&pixels_[static_cast<size_t>(y) * width_ + band.left], RowAt(frame, band.left, y),
                static_cast<size_t>(band.Width()) * 4);
  }
}

bool ShownFrame::Take(const FrameView& frame, const Rect* rects, int count, bool whole,
                      std::vector<Rect>* changed) {
  changed->clear();
  if (whole || frame.width != width_ || frame.height != height_ || count_ == 0) {
    width_ = frame.width;
    height_ = frame.height;
    const size_t count = static_cast<size_t>(width_) * height_;
    // Not cleared: the whole frame is copied in below before any compare
    // or read of the copy.
    if (count != count_) {
      pixels_ = std::make_unique_for_overwrite<uint32_t[]>(count);
      count_ = count;
    }
    const Rect all{0, 0, width_, height_};
    CopyBand(frame, all);
    changed->push_back(all);
    stale_ = false;
    return true;
  }
  for (int i = 0; rects && i < count; ++i) {
    const Rect r{std::max(rects[i].left, 0), std::max(rects[i].top, 0),
                 std::min(rects[i].right, width_), std::min(rects[i].bottom, height_)};
    if (r.Empty()) continue;
    // Most frames of a still screen are the same bytes again: the compare
    // stops at the first row that differs, from the top and from the bottom.
    int top = r.top;
    while (top < r.bottom && !RowDiffers(frame, r, top)) ++top;
    if (top == r.bottom) continue;
    int bottom = r.bottom;
    while (bottom - 1 > top && !RowDiffers(frame, r, bottom - 1)) --bottom;
    const Rect band{r.left, top, r.right, bottom};
    CopyBand(frame, band);
    changed->push_back(band);
  }
  const bool show = stale_ || !changed->empty();
  stale_ = false;
  return show;
}

}  // namespace platform::sdl
