// Fresh memory costs a page fault on its first touch, and a screen entered
// for the first time takes megabytes of it for its pictures. What a fault
// costs depends on the host: on the virtual machines this was measured on,
// 30-200 us a page (the host maps the page into its own tables on the
// program's first write, and again on the system's first write into it); on
// a machine of its own, under 1.5 us. A MemoryReserve moves that cost to a
// moment without player input where it pays: it makes the allocator keep
// freed memory and serve large blocks from its heap instead of new
// mappings, and has a worker thread measure what a first touch costs and,
// when the largest first entry would lose enough time to it, take a block
// of the reserve's size from the heap, write each of its pages and free it.
// Allocations made after that which fit inside take pages already in place.
#pragma once

#include <atomic>
#include <cstddef>
#include <string>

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

// Gives the allocator's free memory back to the system, its addresses too
// where it lies at the heap's end: after memory ran out and what was made
// is deleted, so that what comes next (a box, its font) finds some.
void GiveBackFreeMemory();

// Nanoseconds a fresh page costs on its first touches: the program's write,
// then the system's (a read of /dev/zero into it), as the reserve writes
// them. Measured on 1 MB of small pages of a mapping of its own, in groups
// of 16 pages, in the thread's own CPU time (the time it waits for a
// processor beside a build is no cost of the page), the median group's
// cost. Takes well under a millisecond where pages are cheap, tens of
// milliseconds where they are not.
double MeasureFirstTouchNs();

// What a reserve is for and what decides whether it is made.
struct ReservePlan {
  // The reserve's size.
  size_t bytes = 0;
  // The new memory the largest first entry into a screen takes.
  size_t largestEntry = 0;
  // The reserve is made when the first touches of largestEntry cost at
  // least this many milliseconds; at 0 it is made without measuring.
  double worthMs = 0;
  // The cost of a page's first touches in nanoseconds; below 0 it is
  // measured (MeasureFirstTouchNs) on the worker.
  double pageCostNs = -1;
};

// Milliseconds the first touches of `bytes` of new memory cost at
// pageCostNs a page.
double FirstTouchMs(double pageCostNs, size_t bytes);

class MemoryReserve {
 public:
  enum class State {
    kMeasuring,  // the worker is measuring the cost of a first touch
    kOn,         // the reserve is made (or being written)
    kOff,        // a first touch costs too little for the reserve to pay
    kNone,       // no reserve: the allocator, the memory, the address
                 // space or a thread refused it
  };

  // Sets the allocator's settings and starts the worker, which asks for
  // huge pages for a block of that size, writes each of its pages as
  // WritePagesForReads does (the program's write, then the system's zeros)
  // and frees it; with 0 bytes only the settings. A refusal (an allocator
  // without these settings, no block of that size, no huge pages) is one
  // debug-output line; the game then runs as before.
  explicit MemoryReserve(size_t bytes);
  // The same, where the worker first finds the cost of a first touch and
  // makes the reserve only when the plan's largest entry would take at
  // least its worth; otherwise the block is freed untouched.
  explicit MemoryReserve(const ReservePlan& plan);
  // Writes each page of a region the caller keeps mapped and gives the
  // worker alone until Wait or the destructor; no allocator settings.
  MemoryReserve(void* region, size_t bytes);
  // Stops the worker between two steps and joins it.
  ~MemoryReserve();
  MemoryReserve(const MemoryReserve&) = delete;
  MemoryReserve& operator=(const MemoryReserve&) = delete;

  // Waits until the worker has decided and written the whole reserve (and
  // freed it).
  void Wait();
  // Bytes of the reserve written so far.
  size_t WrittenBytes() const { return written_.load(std::memory_order_acquire); }
  // True when the allocator took the settings.
  bool SettingsTaken() const { return settingsTaken_; }
  State GetState() const { return state_.load(std::memory_order_acquire); }
  // The cost of a page's first touches the decision took (ns); 0 before it
  // or without one.
  double PageCostNs() const { return pageCostNs_.load(std::memory_order_acquire); }
  // One line saying whether the reserve is made and why (after Wait).
  const std::string& Verdict() const { return verdict_; }

  // The screens are about to be entered (the game's title shows): the
  // worker stops between two steps and is joined; the part of the block it
  // has not written is freed untouched, and the first entries fault those
  // pages themselves. The worker's CPU never competes with the still title.
  void Stop();
  bool Stopped() const { return stopped_; }

  // The screens the reserve serves have been entered: the worker stops,
  // and the allocator gives the pages of its free memory back to the
  // system, the unused rest of the reserve among them, all but `keep`
  // bytes at its heap's end. A screen entered again takes new pages for
  // what it finds no longer in memory, once.
  void GiveBack(size_t keep);
  bool GivenBack() const { return givenBack_; }

 private:
  // Takes the allocator's settings and a block of `bytes` for the worker;
  // null (with the state and verdict set) when there is to be no reserve.
  unsigned char* Prepare(size_t bytes);
  // Starts the worker on the block; without a thread the block is freed.
  void StartWorker(unsigned char* block, const ReservePlan& plan);
  // Writes the pages of [begin, begin + bytes) a step at a time until done
  // or stopped; with systemToo the system writes zeros over each step too
  // (the block the reserve owns; a caller's region keeps its contents).
  void Fault(unsigned char* begin, size_t bytes, bool systemToo);
  void Decide(State state, std::string verdict);

  bool settingsTaken_ = false;
  bool givenBack_ = false;
  bool stopped_ = false;
  std::atomic<bool> stop_{false};
  std::atomic<size_t> written_{0};
  std::atomic<State> state_{State::kMeasuring};
  std::atomic<double> pageCostNs_{0};
  std::string verdict_;
  Thread worker_;
};

}  // namespace platform
