// The memory the game's first screens take, its pages written before the
// player's first input (platform/memory_reserve.h). The program makes it
// before the game object and keeps it to the end of the run.
#pragma once

#include <memory>

#include "platform/memory_reserve.h"

namespace gamememory {

// Screen-size pictures of 32-bit pixels the reserve holds (61 MB at
// 800x600, written once at start). Without a reserve the sample's first
// entries write 500-2,900 pages of new memory (the heroine circle the
// most, six screen pictures), but the reserve is freed among the game's own
// blocks and shared out in pieces: with sixteen the map, circle and chart
// still took new pages; with 32 no screen did.
constexpr int kScreenPictures = 32;

// Bytes of the reserve for a game of that screen size.
size_t ReserveBytes(int width, int height);

// Sets the allocator's settings and starts writing the reserve's pages.
std::unique_ptr<platform::MemoryReserve> Start(int width, int height);

}  // namespace gamememory
