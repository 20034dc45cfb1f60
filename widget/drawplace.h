// Where a widget draws, worked out in 64 bits so that a far offset or a
// large size cannot overflow, is held to int where it reaches a picture or
// the screen buffer.
#pragma once

#include <algorithm>
#include <climits>
#include <cstdint>

#include "graphics/screenbuffer.h"

namespace drawplace {

inline int Saturate(int64_t v) { return static_cast<int>(std::clamp<int64_t>(v, INT_MIN, INT_MAX)); }

// Marks the rectangle (x, y) w x h to be presented.
inline void MarkDirty(int64_t x, int64_t y, int64_t w, int64_t h) {
  CScreenBuffer::AddDirtyRect(Saturate(x), Saturate(y), Saturate(w), Saturate(h));
}

}  // namespace drawplace
