// The memory the game's first screens take, its pages written before the
// player's first input (platform/memory_reserve.h). The program makes it
// before the game object and keeps it to the end of the run.
#pragma once

#include <memory>

#include "platform/memory_reserve.h"

namespace gamememory {

// Screen-size pictures of 32-bit pixels the reserve holds. The sample's
// largest first entry (the heroine circle) writes about 2,900 pages of new
// memory, six screen pictures; the others 500-1,900 pages. Sixteen leave
// room for the screens a player passes through before the first ones'
// pictures are freed (30 MB at 800x600, written once at start).
constexpr int kScreenPictures = 16;

// Bytes of the reserve for a game of that screen size.
size_t ReserveBytes(int width, int height);

// Sets the allocator's settings and starts writing the reserve's pages.
std::unique_ptr<platform::MemoryReserve> Start(int width, int height);

}  // namespace gamememory
