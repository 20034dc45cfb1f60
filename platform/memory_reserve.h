// Fresh memory costs a page fault on its first touch (tens of microseconds a
// page on a loaded machine), and a screen entered for the first time takes
// megabytes of it for its pictures. A MemoryReserve moves that cost to a
// moment without player input: it makes the allocator keep freed memory and
// serve large blocks from its heap instead of new mappings, and has a worker
// thread take a block of the given size from the heap, write each of its
// pages and free it. Allocations made after that which fit inside take pages
// already in place.
#pragma once

#include <atomic>
#include <cstddef>

#include "platform/huge_pages.h"
#include "platform/sync.h"

namespace platform {

// Writes one byte of each page of [begin, begin + bytes) (a zero, into
// memory that is cleared or not yet read), so that the pages are in place
// before a frame that needs them.
void WritePages(void* begin, size_t bytes);

// WritePages, then has the system write zeros over [begin, begin + bytes)
// (a read of /dev/zero), for a buffer that file reads fill. On the virtual
// machines this was measured on, a page costs tens of microseconds the
// first time the kernel writes it even after the program has: a first
// file read into a buffer the program alone had written took 11-34 ms for
// 3 MB, a second one 0.4 ms. Without /dev/zero, one debug-output line and
// only the program's writes.
void WritePagesForReads(void* begin, size_t bytes);

class MemoryReserve {
 public:
  // Sets the allocator's settings and starts the worker, which asks for
  // huge pages for a block of that size, writes each of its pages as
  // WritePagesForReads does (the program's write, then the system's zeros)
  // and frees it; with 0 bytes only the settings. A refusal (an allocator
  // without these settings, no block of that size, no huge pages) is one
  // debug-output line; the game then runs as before.
  explicit MemoryReserve(size_t bytes);
  // Writes each page of a region the caller keeps mapped and gives the
  // worker alone until Wait or the destructor; no allocator settings.
  MemoryReserve(void* region, size_t bytes);
  // Stops the worker between two steps and joins it.
  ~MemoryReserve();
  MemoryReserve(const MemoryReserve&) = delete;
  MemoryReserve& operator=(const MemoryReserve&) = delete;

  // Waits until the worker has written the whole reserve (and freed it).
  void Wait();
  // Bytes of the reserve written so far.
  size_t WrittenBytes() const { return written_.load(std::memory_order_acquire); }
  // True when the allocator took the settings.
  bool SettingsTaken() const { return settingsTaken_; }

 private:
  // Writes the pages of [begin, begin + bytes) a step at a time until done
  // or stopped; with systemToo the system writes zeros over each step too
  // (the block the reserve owns; a caller's region keeps its contents).
  void Fault(unsigned char* begin, size_t bytes, bool systemToo);

  bool settingsTaken_ = false;
  std::atomic<bool> stop_{false};
  std::atomic<size_t> written_{0};
  Thread worker_;
};

}  // namespace platform
