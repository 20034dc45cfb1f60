// Fresh memory costs a page fault on its first touch (tens of microseconds a
// page on a loaded machine), and a screen entered for the first time takes
// megabytes of it for its pictures. A MemoryReserve moves that cost to a
// moment without player input: it makes the allocator keep freed memory and
// serve large blocks from its heap instead of new mappings, leaves a free
// block of the given size at the heap's end, and has a worker thread fault
// its pages in (the kernel writes nothing into them, so the game may use the
// block while the worker runs). Later allocations that fit inside take pages
// already in place.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>

#include "platform/sync.h"

namespace platform {

class MemoryReserve {
 public:
  // Sets the allocator's settings and starts the worker; with 0 bytes only
  // the settings. Each refusal (an allocator without these settings, a
  // kernel that cannot fault pages in ahead) is one debug-output line; the
  // game then runs as before.
  explicit MemoryReserve(size_t bytes);
  // Faults in a region the caller keeps mapped, without the allocator's
  // settings.
  MemoryReserve(void* region, size_t bytes);
  // Stops the worker between two steps and joins it.
  ~MemoryReserve();
  MemoryReserve(const MemoryReserve&) = delete;
  MemoryReserve& operator=(const MemoryReserve&) = delete;

  // Waits until the worker has faulted in the whole reserve or given up.
  void Wait();
  // Bytes of the reserve faulted in so far.
  size_t FaultedBytes() const { return faulted_.load(std::memory_order_acquire); }
  // True when the allocator took the settings.
  bool SettingsTaken() const { return settingsTaken_; }

 private:
  // Both take the block's address as a number: in the game's reserve the
  // block is free, and only the kernel touches its pages.
  void Begin(uintptr_t block, size_t bytes);
  void Fault(uintptr_t begin, size_t bytes);

  bool settingsTaken_ = false;
  std::atomic<bool> stop_{false};
  std::atomic<size_t> faulted_{0};
  Thread worker_;
};

}  // namespace platform
