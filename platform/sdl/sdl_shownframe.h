// What the window's texture holds, kept in memory: it tells a present that
// changes nothing on screen from one that does, so an unchanged frame is
// neither uploaded nor shown again. No SDL here: the decision is tested
// without a display.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "platform/backend.h"
#include "platform/types.h"

namespace platform::sdl {

class ShownFrame {
 public:
  // The next Take asks for the frame to be shown even when no pixel
  // changed: the window lost its picture or moved it (exposed, restored,
  // resized, full screen, another display).
  void Invalidate() { stale_ = true; }

  // Takes a presented frame. Each rectangle (clipped to the frame) is
  // compared with the copy row by row; its columns from the first to the
  // last row that differ are copied in and appended to *changed. `whole`
  // takes the whole frame instead (a new or lost texture gets every pixel);
  // so do the first frame and a frame of another size. True when the frame
  // must be shown: something changed, the copy was invalidated, or the
  // whole frame was taken.
  bool Take(const FrameView& frame, const Rect* rects, int count, bool whole,
            std::vector<Rect>* changed);

  // The copy (0x00RRGGBB as presented, width * height); empty before the
  // first frame.
  std::span<const uint32_t> Pixels() const { return {pixels_.get(), count_}; }
  int Width() const { return width_; }
  int Height() const { return height_; }

 private:
  // Copies rows [top, bottom) of columns [left, right) from the frame.
  void CopyBand(const FrameView& frame, const Rect& band);
  bool RowDiffers(const FrameView& frame, const Rect& r, int y) const;

  std::unique_ptr<uint32_t[]> pixels_;
  size_t count_ = 0;
  int width_ = 0, height_ = 0;
  bool stale_ = true;
};

}  // namespace platform::sdl
