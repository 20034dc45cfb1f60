#include "platform/memory_reserve.h"

#include <errno.h>
#include <fcntl.h>
#include <malloc.h>
#include <sys/mman.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <utility>
#include <vector>

#include "platform/address_space.h"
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
// The worker writes pages this many bytes at a time, and looks at the
// stop request between two steps: on a loaded virtual machine a step takes
// 2-13 ms, the most a Stop waits.
constexpr size_t kStep = size_t{256} << 10;
// Under an address-space limit a reserve takes at most this share of what
// is left (1 / share), and leaves at least kAddressSpaceKept beside it: the
// shares are held until their screens are entered, and the game's start
// and story need the rest. In a window the sample needs about 80 MB beyond
// what is mapped when the reserve is made, and each thread that takes
// memory maps an allocator arena of its own (64 MB of addresses, twice
// that while it is made); with 210-240 MB left a reserve of 26 MB
// sometimes left the game too little.
constexpr size_t kAddressSpaceShare = 8;
constexpr size_t kAddressSpaceKept = size_t{256} << 20;

}  // namespace

// On the virtual machines this was measured on, the first entry into each
// sample screen took 0.63-0.88x its time in small pages, the repeats the
// same, and the worker wrote a 61 MB reserve in about 50 ms instead of 250;
// at load 37 on 8 cores a first write of 8 MB took 90-114 ms in small pages
// and 0.5 ms in huge ones.
void AskForHugePages(void* begin, size_t bytes) {
  const uintptr_t kHuge = kHugePageBytes;
  const uintptr_t from = (reinterpret_cast<uintptr_t>(begin) + kHuge - 1) & ~(kHuge - 1);
  const uintptr_t to = (reinterpret_cast<uintptr_t>(begin) + bytes) & ~(kHuge - 1);
  if (to <= from) return;
  if (::madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE) != 0)
    DebugOutput("memory pages: the system keeps its pages small\n");
}

namespace {

// Has the system write zeros over [begin, begin + bytes): reads of
// /dev/zero (open as zero) into it.
void ReadZeros(int zero, unsigned char* begin, size_t bytes) {
  size_t done = 0;
  while (done < bytes) {
    const ssize_t n = ::read(zero, begin + done, bytes - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
}

// The calling thread's CPU time so far, in nanoseconds: its own work and
// the system's on its behalf (a page's faults among it), not the time it
// waits for a processor.
double ThreadCpuNs() {
  timespec now{};
  ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) * 1e9 + static_cast<double>(now.tv_nsec);
}

int OpenZeros() {
  const int zero = ::open("/dev/zero", O_RDONLY | O_CLOEXEC);
  if (zero < 0)
    DebugOutput("memory pages: no /dev/zero; a file's first read into a buffer maps its pages\n");
  return zero;
}

}  // namespace

MemoryReserve::MemoryReserve(size_t bytes) {
  ReservePlan plan;
  if (bytes > 0) plan.shares.push_back(bytes);
  // Made whatever a page costs.
  plan.worthMs = 0;
  if (Prepare(plan)) StartWorker(plan);
}

MemoryReserve::MemoryReserve(const ReservePlan& plan) {
  if (!Prepare(plan)) return;
  if (plan.startLater)
    waitingPlan_ = std::make_unique<ReservePlan>(plan);
  else
    StartWorker(plan);
}

void MemoryReserve::Begin() {
  if (!waitingPlan_ || stopped_) return;
  const ReservePlan plan = *waitingPlan_;
  waitingPlan_.reset();
  StartWorker(plan);
}

bool MemoryReserve::Prepare(const ReservePlan& plan) {
  settingsTaken_ = ::mallopt(M_MMAP_THRESHOLD, kMmapThreshold) == 1 &&
                   ::mallopt(M_TRIM_THRESHOLD, kTrimThreshold) == 1;
  if (!settingsTaken_) {
    Decide(State::kNone, "the allocator refused its settings; none is made");
    return false;
  }
  const size_t bytes = plan.Bytes();
  if (bytes == 0) {
    Decide(State::kNone, "no size; the allocator's settings only");
    return false;
  }
  // Under an address-space limit the reserve must leave the game the most
  // of what is left: every thread and library maps its own.
  const size_t left = AddressSpaceLeft();
  if (AddressSpaceLimit() != 0 && (bytes > left / kAddressSpaceShare || left - bytes < kAddressSpaceKept)) {
    Decide(State::kNone, AddressSpaceNote() + "; none is made");
    ErrorOutput(("memory reserve: " + verdict_).c_str());
    return false;
  }
  // Taken here, on the thread that makes the game's blocks, so that a
  // share freed lies in the heap those blocks come from. Each is held until
  // its screen is entered: the game's blocks made before that (during the
  // logos, the story) cannot split it.
  for (size_t share : plan.shares) {
    Share taken;
    taken.bytes = share;
    if (share > 0 && !(taken.block = static_cast<unsigned char*>(std::malloc(share)))) {
      FreeShares();
      Decide(State::kNone, "no block of " + std::to_string(share) + " bytes; none is made");
      return false;
    }
    shares_.push_back(taken);
  }
  return true;
}

void MemoryReserve::StartWorker(const ReservePlan& plan) {
  std::string why;
  const bool started = worker_.Start([this, plan] {
    if (plan.worthMs > 0) {
      const double cost = plan.pageCostNs >= 0 ? plan.pageCostNs : MeasureFirstTouchNs(&stop_);
      if (stop_.load(std::memory_order_acquire)) {
        // Stopped while it measured: the shares are freed untouched by
        // their owner.
        Decide(State::kOff, "off: stopped before it had measured a page");
        return;
      }
      pageCostNs_.store(cost, std::memory_order_release);
      const double ms = FirstTouchMs(cost, plan.largestEntry);
      char costs[160];
      std::snprintf(costs, sizeof costs,
                    "a page's first touch costs %.2f us, %.1f ms for the largest first entry", cost * 1e-3,
                    ms);
      if (ms < plan.worthMs) {
        // Never touched: the shares took no memory, only their addresses,
        // and the game's blocks may have them at once.
        FreeShares();
        char worth[40];
        std::snprintf(worth, sizeof worth, " (less than %.0f ms)", plan.worthMs);
        Decide(State::kOff, std::string("off: ") + costs + worth);
        return;
      }
      Decide(State::kOn, std::string("on: ") + costs);
    } else {
      Decide(State::kOn, "on: made whatever a page costs");
    }
    const int zero = OpenZeros();
    for (const Share& share : shares_) {
      if (!share.block) continue;
      AskForHugePages(share.block, share.bytes);
      Fault(share.block, share.bytes, zero);
    }
    if (zero >= 0) ::close(zero);
  }, &why, "zor-reserve", "the memory reserve");
  if (!started) {
    FreeShares();
    Decide(State::kNone, "no thread (" + why + "); none is made");
    ErrorOutput(("memory reserve: " + verdict_).c_str());
  }
}

void MemoryReserve::FreeShares() {
  for (Share& share : shares_) {
    std::free(share.block);
    share.block = nullptr;
  }
}

void MemoryReserve::Decide(State state, std::string verdict) {
  verdict_ = std::move(verdict);
  DebugOutput(("memory reserve: " + verdict_ + "\n").c_str());
  state_.store(state, std::memory_order_release);
}

MemoryReserve::MemoryReserve(void* region, size_t bytes) {
  auto* block = static_cast<unsigned char*>(region);
  Decide(State::kOn, "on: a region of the caller's");
  std::string why;
  if (!worker_.Start([this, block, bytes] { Fault(block, bytes, -1); }, &why, "zor-reserve",
                     "the memory reserve"))
    Decide(State::kNone, "no thread (" + why + ")");
}

MemoryReserve::~MemoryReserve() {
  stop_.store(true, std::memory_order_release);
  worker_.Join();
  FreeShares();
}

void MemoryReserve::Wait() {
  Begin();
  worker_.Join();
}

void MemoryReserve::Stop() {
  stop_.store(true, std::memory_order_release);
  worker_.Join();
  stopped_ = true;
  if (waitingPlan_) {
    waitingPlan_.reset();
    Decide(State::kOff, "off: stopped before its worker began");
  }
}

void MemoryReserve::HandOver(size_t share) {
  Stop();
  if (share >= shares_.size()) return;
  std::free(shares_[share].block);
  shares_[share].block = nullptr;
}

size_t MemoryReserve::HeldBytes() const {
  size_t bytes = 0;
  for (const Share& share : shares_)
    if (share.block) bytes += share.bytes;
  return bytes;
}

void MemoryReserve::GiveBack(size_t keep) {
  Stop();
  FreeShares();
  givenBack_ = true;
  // The shares were freed among blocks taken after them (the game's own):
  // their pages lie among the heap's free memory, not only at its end, and
  // go back wherever they lie.
  if (settingsTaken_) ::malloc_trim(keep);
}

void GiveBackFreeMemory() { ::malloc_trim(0); }

double FirstTouchMs(double pageCostNs, size_t bytes) {
  static const auto page = static_cast<size_t>(::sysconf(_SC_PAGESIZE));
  return pageCostNs * 1e-6 * static_cast<double>((bytes + page - 1) / page);
}

double MeasureFirstTouchNs(const std::atomic<bool>* stop) {
  static const auto page = static_cast<size_t>(::sysconf(_SC_PAGESIZE));
  constexpr size_t kGroupPages = 16, kGroups = 16;
  const size_t groupBytes = kGroupPages * page, bytes = kGroups * groupBytes;
  void* mapped = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (mapped == MAP_FAILED) return 0;
  auto* at = static_cast<unsigned char*>(mapped);
  // Small pages, as the game's own blocks take them without a reserve.
  ::madvise(at, bytes, MADV_NOHUGEPAGE);
  const int zero = OpenZeros();
  std::vector<double> groups;
  for (size_t g = 0; g < kGroups; ++g) {
    if (stop && stop->load(std::memory_order_acquire)) break;
    unsigned char* group = at + g * groupBytes;
    const double from = ThreadCpuNs();
    WritePages(group, groupBytes);
    if (zero >= 0) ReadZeros(zero, group, groupBytes);
    groups.push_back((ThreadCpuNs() - from) / kGroupPages);
  }
  if (zero >= 0) ::close(zero);
  ::munmap(mapped, bytes);
  if (groups.size() < kGroups) return 0;
  std::nth_element(groups.begin(), groups.begin() + kGroups / 2, groups.end());
  return groups[kGroups / 2];
}

namespace {

struct WarmRegion {
  unsigned char* begin;
  size_t bytes;
  size_t done;
  WarmUse use;
};

struct WarmList {
  std::mutex lock;
  std::vector<WarmRegion> regions;
  // Pages of the regions not yet written; read without the lock to skip
  // an empty list.
  std::atomic<size_t> pages{0};
};

WarmList& Warm() {
  static WarmList* list = new WarmList();
  return *list;
}

size_t PageSize() {
  static const auto page = static_cast<size_t>(::sysconf(_SC_PAGESIZE));
  return page;
}

size_t PagesOf(size_t bytes) { return (bytes + PageSize() - 1) / PageSize(); }

}  // namespace

void WarmPagesLater(void* begin, size_t bytes, WarmUse use) {
  if (!begin || bytes == 0) return;
  WarmList& w = Warm();
  std::lock_guard<std::mutex> hold(w.lock);
  w.regions.push_back({static_cast<unsigned char*>(begin), bytes, 0, use});
  w.pages.fetch_add(PagesOf(bytes));
}

void ForgetPagesToWarm(const void* begin) {
  WarmList& w = Warm();
  if (!begin || w.pages.load() == 0) return;
  std::lock_guard<std::mutex> hold(w.lock);
  for (size_t i = w.regions.size(); i-- > 0;) {
    const WarmRegion& r = w.regions[i];
    if (r.begin != begin) continue;
    w.pages.fetch_sub(PagesOf(r.bytes) - PagesOf(r.done));
    w.regions.erase(w.regions.begin() + static_cast<std::ptrdiff_t>(i));
  }
}

size_t WarmPages(size_t pages) {
  WarmList& w = Warm();
  if (w.pages.load() == 0) return 0;
  std::lock_guard<std::mutex> hold(w.lock);
  const size_t page = PageSize();
  static const int zero = OpenZeros();
  while (pages > 0 && !w.regions.empty()) {
    WarmRegion& r = w.regions.front();
    const size_t step = std::min(r.bytes - r.done, pages * page);
    unsigned char* at = r.begin + r.done;
    if (r.use == WarmUse::kScratch) {
      WritePages(at, step);
      if (zero >= 0) ReadZeros(zero, at, step);
    } else {
      // The first byte of each page read and written back: what the region
      // holds stays.
      volatile unsigned char* bytes = at;
      for (size_t i = 0; i < step; i += page) bytes[i] = bytes[i];
    }
    const size_t written = PagesOf(r.done + step) - PagesOf(r.done);
    r.done += step;
    w.pages.fetch_sub(written);
    pages -= std::min(pages, written);
    if (r.done >= r.bytes) w.regions.erase(w.regions.begin());
  }
  return w.pages.load();
}

size_t PagesToWarm() { return Warm().pages.load(); }

bool PagesWarm(const void* begin) {
  WarmList& w = Warm();
  if (w.pages.load() == 0) return true;
  std::lock_guard<std::mutex> hold(w.lock);
  return std::none_of(w.regions.begin(), w.regions.end(),
                      [begin](const WarmRegion& r) { return r.begin == begin; });
}

void WritePages(void* begin, size_t bytes) {
  // A write to each page from the program itself: a virtual machine's host
  // maps a page into its own tables only on the program's first access, so
  // asking the kernel to fault pages in ahead leaves that cost to the game.
  static const auto page = static_cast<size_t>(::sysconf(_SC_PAGESIZE));
  volatile unsigned char* at = static_cast<unsigned char*>(begin);
  for (size_t i = 0; i < bytes; i += page) at[i] = 0;
}

void WritePagesForReads(void* begin, size_t bytes) {
  WritePages(begin, bytes);
  const int zero = OpenZeros();
  if (zero < 0) return;
  ReadZeros(zero, static_cast<unsigned char*>(begin), bytes);
  ::close(zero);
}

void MemoryReserve::Fault(unsigned char* begin, size_t bytes, int zero) {
  // With /dev/zero each step is written from both sides, as
  // WritePagesForReads does: the game's blocks in a share are also what
  // the system reads from (file names, data written to files) and writes
  // into (file reads), and the first access from each side of a page costs
  // the host a fault.
  size_t done = 0;
  while (done < bytes && !stop_.load(std::memory_order_acquire)) {
    const size_t step = bytes - done < kStep ? bytes - done : kStep;
    WritePages(begin + done, step);
    if (zero >= 0) ReadZeros(zero, begin + done, step);
    done += step;
    written_.fetch_add(step, std::memory_order_acq_rel);
  }
}

}  // namespace platform
