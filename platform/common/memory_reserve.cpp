#include "platform/memory_reserve.h"

#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "platform/system.h"

namespace platform {

namespace {

// Blocks up to this size come from the heap, not from a mapping of their
// own: a mapping is returned on free, so each new picture of a screen would
// fault all its pages again. Larger than any picture a game loads.
constexpr int kMmapThreshold = 256 << 20;
// Free memory at the heap's end kept, not given back to the system, up to
// this size: more than any reserve, so freeing it keeps its pages.
constexpr int kTrimThreshold = 512 << 20;
// The worker faults pages in this many bytes at a time, and looks at the
// stop request between two steps.
constexpr size_t kStep = size_t{1} << 20;

#ifndef MADV_POPULATE_WRITE
constexpr int MADV_POPULATE_WRITE = 23;
#endif

}  // namespace

MemoryReserve::MemoryReserve(size_t bytes) {
  settingsTaken_ = ::mallopt(M_MMAP_THRESHOLD, kMmapThreshold) == 1 &&
                   ::mallopt(M_TRIM_THRESHOLD, kTrimThreshold) == 1;
  if (!settingsTaken_) {
    DebugOutput("memory reserve: the allocator refused its settings; none is made\n");
    return;
  }
  if (bytes == 0) return;
  // Taken and freed at once: the block stays in the heap as free memory
  // (the trim threshold is above its size) for the game's next blocks.
  auto* block = static_cast<unsigned char*>(std::malloc(bytes));
  if (!block) {
    DebugPrintf("memory reserve: no block of %zu bytes; none is made\n", bytes);
    return;
  }
  // Its address is kept as a number: the block is no longer the game's.
  const auto at = reinterpret_cast<uintptr_t>(block);
  std::free(block);
  Begin(at, bytes);
}

MemoryReserve::MemoryReserve(void* region, size_t bytes) {
  Begin(reinterpret_cast<uintptr_t>(region), bytes);
}

void MemoryReserve::Begin(uintptr_t block, size_t bytes) {
  // One page here tells whether the kernel can fault pages in ahead.
  const auto page = static_cast<uintptr_t>(::sysconf(_SC_PAGESIZE));
  const uintptr_t probe = (block + page - 1) & ~(page - 1);
  if (bytes < 2 * page || ::madvise(reinterpret_cast<void*>(probe), page, MADV_POPULATE_WRITE) != 0) {
    DebugPrintf("memory reserve: pages not faulted in ahead (%s)\n",
                bytes < 2 * page ? "smaller than two pages" : std::strerror(errno));
    return;
  }
  worker_.Start([this, block, bytes] { Fault(block, bytes); });
}

MemoryReserve::~MemoryReserve() {
  stop_.store(true, std::memory_order_release);
  worker_.Join();
}

void MemoryReserve::Wait() { worker_.Join(); }

void MemoryReserve::Fault(uintptr_t begin, size_t bytes) {
  const auto page = static_cast<uintptr_t>(::sysconf(_SC_PAGESIZE));
  // The whole pages inside the block (the allocator's own words sit at its
  // edges).
  const uintptr_t first = (begin + page - 1) & ~(page - 1);
  const uintptr_t end = (begin + bytes) & ~(page - 1);
  for (uintptr_t at = first; at < end && !stop_.load(std::memory_order_acquire);) {
    const size_t step = end - at < kStep ? end - at : kStep;
    // The kernel faults the pages in as a write would, without writing:
    // what the game keeps there meanwhile is left as it is.
    // The probe in the constructor passed; a later refusal only ends the
    // work early (the pages fault on first touch as they would without).
    if (::madvise(reinterpret_cast<void*>(at), step, MADV_POPULATE_WRITE) != 0) return;
    at += step;
    faulted_.store(static_cast<size_t>(at - first), std::memory_order_release);
  }
}

}  // namespace platform
