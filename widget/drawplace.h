// Where a widget draws, worked out in 64 bits so that a far offset or a
// large size cannot overflow, is held to int (platform::ClampInt) where it
// reaches a picture or the screen buffer.
#pragma once

#include <cstdint>

#include "graphics/screenbuffer.h"
#include "platform/clamp.h"

namespace drawplace {

// Marks the rectangle (x, y) w x h to be presented.
inline void MarkDirty(int64_t x, int64_t y, int64_t w, int64_t h) {
  CScreenBuffer::AddDirtyRect(platform::ClampInt(x), platform::ClampInt(y), platform::ClampInt(w), platform::ClampInt(h));
}

}  // namespace drawplace
