// The memory the game's first screens take, faulted in before the player's
// first input (platform/memory_reserve.h). The program makes it before the
// game object, so the game's own pictures (the screen-size buffers among
// them) are taken from it too, and keeps it to the end of the run.
#pragma once

#include <memory>

#include "platform/memory_reserve.h"

namespace gamememory {

// Screen-size pictures of 32-bit pixels the reserve holds: the peak a first
// entry into a screen of the sample game reached over what the game holds
// after its start, with room to spare.
constexpr int kScreenPictures = 32;

// Bytes of the reserve for a game of that screen size.
size_t ReserveBytes(int width, int height);

// Sets the allocator's settings and starts faulting the reserve in.
std::unique_ptr<platform::MemoryReserve> Start(int width, int height);

}  // namespace gamememory
