// Fresh memory costs a page fault on its first touch, and a screen entered
// for the first time takes megabytes of it for its pictures. What a fault
// costs depends on the host: on the virtual machines this was measured on,
// 30-200 us a page (the host maps the page into its own tables on the
// program's first write, and again on the system's first write into it); on
// a machine of its own, under 1.5 us. A MemoryReserve moves that cost to a
// moment without player input where it pays: it makes the allocator keep
// freed memory and serve large blocks from its heap instead of new
// mappings, and has a worker thread measure what a first touch costs and,
// when the largest first entry would lose enough time to it, write each
// page of the reserve's shares: blocks taken from the heap, one for each
// screen the reserve serves, held until that screen is entered. A share
// handed over then (HandOver) is free memory of the heap in place, and the
// screen's blocks that fit inside take its pages; what the screen leaves
// of it serves the game's next blocks.
#pragma once

#include <atomic>
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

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
// milliseconds where they are not. With `stop` given, it gives up (0)
// between two groups once *stop is set.
double MeasureFirstTouchNs(const std::atomic<bool>* stop = nullptr);

// Pages written later, a few at a time, by the thread that calls
// WarmPages (the frame loop, after a frame that leaves time): a region
// whose pages a frame would otherwise meet for the first time (a picture a
// screen capture fills, the picture loader's decode buffer, an effect's
// saved screen) is registered as it is made, instead of being written
// while the game starts. Each page's first byte is read and written back,
// so a region keeps what it holds. kScratch regions hold nothing between
// two frames: the system writes zeros over them too, as WritePagesForReads
// does, for the file reads that fill them. A region whose memory is freed
// or given to something else is taken off first (ForgetPagesToWarm).
// Called from one thread.
enum class WarmUse { kKept, kScratch };
void WarmPagesLater(void* begin, size_t bytes, WarmUse use = WarmUse::kKept);
// Takes off every region that starts at `begin`; nothing for another
// address.
void ForgetPagesToWarm(const void* begin);
// Writes at most `pages` pages of the regions waiting, oldest first;
// returns the pages still waiting.
size_t WarmPages(size_t pages);
// Pages still waiting.
size_t PagesToWarm();
// True when no region that starts at `begin` waits to be written (all its
// pages are, or it was never registered).
bool PagesWarm(const void* begin);

// What a reserve is for and what decides whether it is made.
struct ReservePlan {
  // The reserve's shares in bytes, each a block of its own (none for 0).
  std::vector<size_t> shares;
  // The new memory the largest first entry into a screen takes.
  size_t largestEntry = 0;
  // The reserve is made when the first touches of largestEntry cost at
  // least this many milliseconds; at 0 it is made without measuring.
  double worthMs = 0;
  // The cost of a page's first touches in nanoseconds; below 0 it is
  // measured (MeasureFirstTouchNs) on the worker.
  double pageCostNs = -1;
  // The shares are taken at once but the worker starts only at Begin (the
  // game's first frame is on the screen): the start does not pay for it,
  // and a run that ends before then never writes a page of it.
  bool startLater = false;

  // The shares' sum.
  size_t Bytes() const {
    size_t bytes = 0;
    for (size_t share : shares) bytes += share;
    return bytes;
  }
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

  // Sets the allocator's settings and takes one share of that size, which
  // the worker asks huge pages for and writes as WritePagesForReads does
  // (the program's write, then the system's zeros), whatever a page costs;
  // with 0 bytes only the settings. A refusal (an allocator without these
  // settings, no block of that size, no huge pages) is one debug-output
  // line; the game then runs as before.
  explicit MemoryReserve(size_t bytes);
  // The same for the plan's shares, where the worker first finds the cost
  // of a first touch and writes them only when the plan's largest entry
  // would take at least its worth; otherwise they are freed untouched.
  explicit MemoryReserve(const ReservePlan& plan);
  // Writes each page of a region the caller keeps mapped and gives the
  // worker alone until Wait or the destructor; no allocator settings.
  MemoryReserve(void* region, size_t bytes);
  // Stops the worker between two steps, joins it and frees the shares
  // still held.
  ~MemoryReserve();
  MemoryReserve(const MemoryReserve&) = delete;
  MemoryReserve& operator=(const MemoryReserve&) = delete;

  // Starts the worker of a plan made to start later; nothing otherwise, or
  // once stopped.
  void Begin();
  // Waits until the worker has decided and written every share (a worker
  // that was to start later starts now).
  void Wait();
  // Bytes of the shares written so far.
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
  // worker stops between two steps and is joined; the pages it has not
  // written, the first entries fault themselves. The worker's CPU never
  // competes with the still title.
  void Stop();
  bool Stopped() const { return stopped_; }

  // The screen a share serves is entered: the worker stops (Stop), and the
  // share's block is freed, its pages kept, for the screen's blocks to take
  // and, after them, the game's. Nothing for a share handed over already,
  // freed untouched or unknown.
  void HandOver(size_t share);
  // Bytes of the shares still held (after Wait or Stop).
  size_t HeldBytes() const;

  // The screens the reserve serves have been entered: every share is
  // handed over, and the allocator gives the pages of its free memory back
  // to the system, all but `keep` bytes at its heap's end. A screen
  // entered again takes new pages for what it finds no longer in memory,
  // once.
  void GiveBack(size_t keep);
  bool GivenBack() const { return givenBack_; }

 private:
  struct Share {
    unsigned char* block = nullptr;
    size_t bytes = 0;
  };
  // Takes the allocator's settings and the plan's shares for the worker;
  // false (with the state and verdict set) when there is to be no reserve.
  bool Prepare(const ReservePlan& plan);
  // Starts the worker on the shares; without a thread they are freed.
  void StartWorker(const ReservePlan& plan);
  // Frees the block of every share still held.
  void FreeShares();
  // Writes the pages of [begin, begin + bytes) a step at a time until done
  // or stopped; given /dev/zero open as `zero` (a share; not a caller's
  // region, which keeps its contents), the system writes zeros over each
  // step too.
  void Fault(unsigned char* begin, size_t bytes, int zero);
  void Decide(State state, std::string verdict);

  bool settingsTaken_ = false;
  bool givenBack_ = false;
  // The plan of a worker that starts at Begin (empty once it has).
  std::unique_ptr<ReservePlan> waitingPlan_;
  bool stopped_ = false;
  std::atomic<bool> stop_{false};
  std::atomic<size_t> written_{0};
  std::atomic<State> state_{State::kMeasuring};
  std::atomic<double> pageCostNs_{0};
  std::string verdict_;
  // The worker frees them only when it finds the reserve does not pay;
  // read and changed here only once it is joined.
  std::vector<Share> shares_;
  Thread worker_;
};

}  // namespace platform
