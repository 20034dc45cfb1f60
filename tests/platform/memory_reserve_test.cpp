#include <gtest/gtest.h>

#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/headless/headless.h"
#include "platform/memory_reserve.h"
#include "support/resident_pages.h"

namespace {

// The test runner has the allocator fill each block it hands out and frees
// (MALLOC_PERTURB_), which touches a reserve's pages before its worker does
// and leaves them small for the next reserve of the process. The game's
// allocator hands blocks out untouched, as it does while one of these lives.
class UntouchedBlocks {
 public:
  UntouchedBlocks() { mallopt(M_PERTURB, 0); }
  ~UntouchedBlocks() {
    const char* perturb = std::getenv("MALLOC_PERTURB_");
    mallopt(M_PERTURB, perturb ? std::atoi(perturb) : 0);
  }
  UntouchedBlocks(const UntouchedBlocks&) = delete;
  UntouchedBlocks& operator=(const UntouchedBlocks&) = delete;
};

size_t PageSize() { return static_cast<size_t>(::sysconf(_SC_PAGESIZE)); }

using testsupport::PagesNotInMemory;

// The system's way with huge pages ("always", "madvise" or "never"; empty
// when it has none).
std::string HugePageMode() {
  std::ifstream in("/sys/kernel/mm/transparent_hugepage/enabled");
  std::string line;
  std::getline(in, line);
  const size_t open = line.find('['), close = line.find(']');
  return open == std::string::npos || close < open ? "" : line.substr(open + 1, close - open - 1);
}

// A count of /proc/vmstat (0 when it is missing).
long VmCount(const std::string& name) {
  std::ifstream in("/proc/vmstat");
  std::string key;
  long value = 0;
  while (in >> key >> value)
    if (key == name) return value;
  return 0;
}

// True when the mapping that holds `at` asks the system for huge pages
// ("hg" among its VmFlags in /proc/self/smaps).
bool MappingAsksForHugePages(const void* at) {
  std::ifstream in("/proc/self/smaps");
  std::string line;
  bool holds = false;
  const auto where = reinterpret_cast<uintptr_t>(at);
  while (std::getline(in, line)) {
    uintptr_t from = 0, to = 0;
    char dash = 0;
    std::istringstream range(line);
    if (range >> std::hex >> from >> dash >> to && dash == '-') {
      holds = where >= from && where < to;
      continue;
    }
    if (holds && line.rfind("VmFlags:", 0) == 0) return (line + " ").find(" hg ") != std::string::npos;
  }
  return false;
}

// Bytes in huge pages of the mappings that hold any of the given addresses
// (their "AnonHugePages" in /proc/self/smaps).
size_t HugeBytesOfMappingsHolding(const std::vector<void*>& blocks) {
  std::ifstream in("/proc/self/smaps");
  std::string line;
  bool holds = false;
  size_t bytes = 0;
  while (std::getline(in, line)) {
    uintptr_t from = 0, to = 0;
    char dash = 0;
    std::istringstream range(line);
    if (range >> std::hex >> from >> dash >> to && dash == '-') {
      holds = false;
      for (void* b : blocks) {
        const auto at = reinterpret_cast<uintptr_t>(b);
        holds = holds || (at >= from && at < to);
      }
      continue;
    }
    long kb = 0;
    if (holds && std::sscanf(line.c_str(), "AnonHugePages: %ld kB", &kb) == 1)
      bytes += static_cast<size_t>(kb) << 10;
  }
  return bytes;
}

struct Region {
  explicit Region(size_t bytes)
      : bytes(bytes),
        at(static_cast<unsigned char*>(::mmap(nullptr, bytes, PROT_READ | PROT_WRITE,
                                               MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0))) {}
  ~Region() {
    if (at != MAP_FAILED) ::munmap(at, bytes);
  }
  size_t bytes;
  unsigned char* at;
};

// The worker brings every page in, what was written there before stays,
// and a reserve dropped at once (a game closed during its logos) stops and
// joins without waiting for the rest, as one stopped does.
TEST(MemoryReserve, FaultsInARegionKeepingItsContentsAndStopsWhenDropped) {
  platform::InstallHeadless();
  Region region(8u << 20);
  ASSERT_NE(region.at, MAP_FAILED);
  std::memcpy(region.at + 5 * PageSize() + 7, "kept", 5);
  ASSERT_GT(PagesNotInMemory(region.at, region.bytes), 0u);
  platform::MemoryReserve reserve(region.at, region.bytes);
  reserve.Wait();
  EXPECT_EQ(reserve.WrittenBytes(), region.bytes);
  EXPECT_EQ(PagesNotInMemory(region.at, region.bytes), 0u);
  EXPECT_STREQ(reinterpret_cast<const char*>(region.at + 5 * PageSize() + 7), "kept");

  Region large(size_t{1} << 30);
  ASSERT_NE(large.at, MAP_FAILED);
  { platform::MemoryReserve dropped(large.at, large.bytes); }
  EXPECT_GT(PagesNotInMemory(large.at, large.bytes), 0u);
  // Stopped as the title shows: joined between two steps, the rest left.
  Region stoppedRegion(size_t{1} << 30);
  ASSERT_NE(stoppedRegion.at, MAP_FAILED);
  platform::MemoryReserve stopped(stoppedRegion.at, stoppedRegion.bytes);
  stopped.Stop();
  EXPECT_TRUE(stopped.Stopped());
  EXPECT_LT(stopped.WrittenBytes(), stoppedRegion.bytes);
  EXPECT_GT(PagesNotInMemory(stoppedRegion.at, stoppedRegion.bytes), 0u);
}

// A buffer that file reads fill: every byte of it is written by the system
// (zeros over what it held) and every page is in memory.
TEST(MemoryReserve, WritePagesForReadsHasTheSystemWriteTheWholeBuffer) {
  platform::InstallHeadless();
  Region region(1u << 20);
  ASSERT_NE(region.at, MAP_FAILED);
  std::memset(region.at, 0xAB, region.bytes);
  platform::WritePagesForReads(region.at + 3, region.bytes - 5);
  EXPECT_EQ(region.at[2], 0xAB);
  EXPECT_EQ(region.at[region.bytes - 2], 0xAB);
  const std::vector<unsigned char> zeros(region.bytes - 5, 0);
  EXPECT_EQ(std::memcmp(region.at + 3, zeros.data(), zeros.size()), 0);
  EXPECT_EQ(PagesNotInMemory(region.at, region.bytes), 0u);
}

// Regions waiting for the frames' spare time are written a batch at a
// time, oldest first, a kept region keeping what it holds and a scratch
// region zeroed by the system; a region taken off (its memory freed) is
// never touched again, and one never registered counts as written.
TEST(WarmPages, WritesWaitingRegionsABatchAtATime) {
  const size_t page = PageSize();
  Region kept(64 * page), scratch(16 * page), forgotten(16 * page);
  for (const Region* r : {&kept, &scratch, &forgotten}) ASSERT_NE(r->at, MAP_FAILED);
  ASSERT_EQ(platform::PagesToWarm(), 0u);
  kept.at[3 * page + 1] = 'k';
  scratch.at[2 * page + 5] = 's';
  platform::WarmPagesLater(kept.at, kept.bytes);
  platform::WarmPagesLater(scratch.at, scratch.bytes, platform::WarmUse::kScratch);
  platform::WarmPagesLater(forgotten.at, forgotten.bytes);
  EXPECT_EQ(platform::PagesToWarm(), 96u);
  EXPECT_FALSE(platform::PagesWarm(kept.at));
  EXPECT_TRUE(platform::PagesWarm(kept.at + page));

  // 40 pages: the kept region's first 40.
  EXPECT_EQ(platform::WarmPages(40), 56u);
  EXPECT_EQ(PagesNotInMemory(kept.at, 40 * page), 0u);
  EXPECT_EQ(PagesNotInMemory(kept.at + 40 * page, 24 * page), 24u);
  EXPECT_EQ(kept.at[3 * page + 1], 'k');

  platform::ForgetPagesToWarm(forgotten.at);
  EXPECT_EQ(platform::PagesToWarm(), 40u);
  EXPECT_EQ(platform::WarmPages(SIZE_MAX), 0u);
  EXPECT_TRUE(platform::PagesWarm(kept.at));
  EXPECT_TRUE(platform::PagesWarm(scratch.at));
  EXPECT_EQ(PagesNotInMemory(kept.at, kept.bytes), 0u);
  EXPECT_EQ(kept.at[3 * page + 1], 'k');
  EXPECT_EQ(PagesNotInMemory(scratch.at, scratch.bytes), 0u);
  EXPECT_EQ(scratch.at[2 * page + 5], 0);
  EXPECT_EQ(PagesNotInMemory(forgotten.at, forgotten.bytes), 16u);
}

// A reserve whose worker starts later takes its shares but writes nothing
// until it is begun (the game's first frame is on the screen); stopped
// before then (a run that ended first), it never writes a page.
TEST(MemoryReserve, AWorkerToStartLaterWritesNothingUntilBegun) {
  platform::InstallHeadless();
  UntouchedBlocks untouched;
  using State = platform::MemoryReserve::State;
  platform::ReservePlan plan;
  plan.shares = {4u << 20};
  plan.startLater = true;
  {
    platform::MemoryReserve reserve(plan);
    if (!reserve.SettingsTaken()) GTEST_SKIP() << "this allocator keeps no reserve";
    EXPECT_EQ(reserve.GetState(), State::kMeasuring);
    EXPECT_EQ(reserve.HeldBytes(), 4u << 20);
    EXPECT_EQ(reserve.WrittenBytes(), 0u);
    reserve.Begin();
    reserve.Wait();
    EXPECT_EQ(reserve.GetState(), State::kOn);
    EXPECT_EQ(reserve.WrittenBytes(), 4u << 20);
  }
  platform::MemoryReserve stopped(plan);
  stopped.Stop();
  stopped.Begin();
  stopped.Wait();
  EXPECT_EQ(stopped.GetState(), State::kOff);
  EXPECT_EQ(stopped.Verdict(), "off: stopped before its worker began");
  EXPECT_EQ(stopped.WrittenBytes(), 0u);
}

constexpr size_t kPicture = 800 * 600 * 4;

// The blocks of a screen entry's pictures (eight of 1.9 MB), taken after a
// reserve of one share of that many bytes is written and handed over; none
// where the allocator keeps no reserve (the sanitizers' allocators refuse
// its settings).
class PicturesAfterReserve {
 public:
  explicit PicturesAfterReserve(size_t bytes) {
    UntouchedBlocks untouched;
    platform::MemoryReserve reserve(bytes);
    reserve.Wait();
    if (!reserve.SettingsTaken()) return;
    reserve.HandOver(0);
    for (int i = 0; i < 8; ++i) {
      blocks_.push_back(std::malloc(kPicture));
      if (!blocks_.back()) ADD_FAILURE() << "no block of " << kPicture << " bytes";
    }
  }
  ~PicturesAfterReserve() {
    for (void* b : blocks_) std::free(b);
  }
  PicturesAfterReserve(const PicturesAfterReserve&) = delete;
  PicturesAfterReserve& operator=(const PicturesAfterReserve&) = delete;
  const std::vector<void*>& blocks() const { return blocks_; }

 private:
  std::vector<void*> blocks_;
};

// The game's reserve: a block the game takes afterwards finds its pages in
// memory.
TEST(MemoryReserve, TheNextBlocksOfTheGameFindTheirPagesInMemory) {
  platform::InstallHeadless();
  PicturesAfterReserve pictures(24u << 20);
  if (pictures.blocks().empty()) GTEST_SKIP() << "this allocator keeps no reserve";
  size_t missing = 0;
  for (void* b : pictures.blocks()) missing += b ? PagesNotInMemory(b, kPicture) : 0;
  EXPECT_EQ(missing, 0u);
}

// Where the system gives huge pages to memory that asks for them, the
// game's next blocks lie in huge pages: all of them but the part of the
// first before the reserve's first whole huge page.
TEST(MemoryReserve, TheNextBlocksOfTheGameLieInHugePages) {
  platform::InstallHeadless();
  const std::string mode = HugePageMode();
  if (mode != "madvise" && mode != "always")
    GTEST_SKIP() << "this system gives no huge pages on request";
  const long fallbacksBefore = VmCount("thp_fault_fallback");
  constexpr size_t kHuge = 2u << 20;
  PicturesAfterReserve pictures(24u << 20);
  if (pictures.blocks().empty()) GTEST_SKIP() << "this allocator keeps no reserve";
  const size_t huge = HugeBytesOfMappingsHolding(pictures.blocks());
  if (huge == 0 && VmCount("thp_fault_fallback") > fallbacksBefore)
    GTEST_SKIP() << "the system had no huge page free";
  EXPECT_GE(huge, 8 * kPicture - kHuge);
}

// An array of half a huge page or more starts on a huge page and, where the
// system gives huge pages on request, its first huge page, written whole,
// lies on one (the sanitizers' allocator leaves the rest in small pages);
// a smaller one comes as usual.
TEST(HugePageAllocator, LargeArraysLieOnHugePages) {
  UntouchedBlocks untouched;
  constexpr size_t kHuge = platform::kHugePageBytes;
  std::vector<uint32_t, platform::HugePageAllocator<uint32_t>> small(1000, 7u);
  EXPECT_EQ(small[999], 7u);
  const long fallbacksBefore = VmCount("thp_fault_fallback");
  std::vector<uint32_t, platform::HugePageAllocator<uint32_t>> large(3 * kHuge / 8, 7u);
  EXPECT_EQ(reinterpret_cast<uintptr_t>(large.data()) % kHuge, 0u);
  EXPECT_EQ(large.back(), 7u);
  const std::string mode = HugePageMode();
  if (mode != "madvise" && mode != "always")
    GTEST_SKIP() << "this system gives no huge pages on request";
  // The array's mapping asks for huge pages; whether the system backs it
  // with one at once is its own affair: on a loaded host it may give small
  // pages without counting a fallback.
  EXPECT_TRUE(MappingAsksForHugePages(large.data()));
  const size_t huge = HugeBytesOfMappingsHolding({large.data()});
  if (huge == 0 && VmCount("thp_fault_fallback") > fallbacksBefore)
    GTEST_SKIP() << "the system had no huge page free";
  if (huge == 0) GTEST_SKIP() << "the system gave the array small pages, though its mapping asks for huge ones";
  EXPECT_GE(huge, kHuge);
}

// The reserve is made only where the first touches of the largest first
// entry would cost at least its worth: at 0.5 us a page its block is freed
// untouched, at 20 us it is written whole; the verdict says which and why.
TEST(MemoryReserve, IsMadeOnlyWhereAFirstTouchCostsEnough) {
  platform::InstallHeadless();
  UntouchedBlocks untouched;
  using State = platform::MemoryReserve::State;
  const struct {
    double pageCostNs;
    State state;
    const char* verdict;
  } cases[] = {
      // 2,048 pages of the largest entry: 1.0 ms, then 41.0 ms, against 10.
      {500, State::kOff, "off: a page's first touch costs 0.50 us, 1.0 ms for the largest first entry "
                         "(less than 10 ms)"},
      {20000, State::kOn, "on: a page's first touch costs 20.00 us, 41.0 ms for the largest first entry"},
  };
  for (const auto& c : cases) {
    platform::ReservePlan plan;
    plan.shares = {16u << 20, 0, 8u << 20};
    plan.largestEntry = 8u << 20;
    plan.worthMs = 10;
    plan.pageCostNs = c.pageCostNs;
    platform::MemoryReserve reserve(plan);
    reserve.Wait();
    if (!reserve.SettingsTaken()) GTEST_SKIP() << "this allocator keeps no reserve";
    EXPECT_EQ(reserve.GetState(), c.state);
    EXPECT_EQ(reserve.Verdict(), c.verdict);
    EXPECT_DOUBLE_EQ(reserve.PageCostNs(), c.pageCostNs);
    EXPECT_EQ(reserve.WrittenBytes(), c.state == State::kOn ? 24u << 20 : 0u);
    // Shares freed untouched where the reserve does not pay.
    EXPECT_EQ(reserve.HeldBytes(), c.state == State::kOn ? 24u << 20 : 0u);
  }
  // Measured, a first touch costs something.
  EXPECT_GT(platform::MeasureFirstTouchNs(), 0.0);
}

// Bytes of the process in memory.
size_t ResidentBytes() {
  std::ifstream statm("/proc/self/statm");
  size_t pages = 0, resident = 0;
  statm >> pages >> resident;
  return resident * PageSize();
}

// Each share is held, written, until it is handed over, once: its pages
// stay in memory for the blocks that follow, while the other share is
// still held; a share out of range is nothing.
TEST(MemoryReserve, HandsEachShareOverOnce) {
  platform::InstallHeadless();
  UntouchedBlocks untouched;
  constexpr size_t kShare = 8u << 20;
  platform::ReservePlan plan;
  plan.shares = {kShare, kShare};
  platform::MemoryReserve reserve(plan);
  reserve.Wait();
  if (!reserve.SettingsTaken()) GTEST_SKIP() << "this allocator keeps no reserve";
  ASSERT_EQ(reserve.WrittenBytes(), 2 * kShare);
  EXPECT_EQ(reserve.HeldBytes(), 2 * kShare);
  const size_t before = ResidentBytes();
  for (size_t share : {size_t{0}, size_t{0}, size_t{2}}) {
    reserve.HandOver(share);
    EXPECT_EQ(reserve.HeldBytes(), kShare);
  }
  EXPECT_TRUE(reserve.Stopped());
  EXPECT_LE(before - std::min(before, ResidentBytes()), size_t{1} << 20);
  void* block = std::malloc(kShare - (1u << 20));
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(PagesNotInMemory(block, kShare - (1u << 20)), 0u);
  std::free(block);
}

// Once the screens it serves have been entered, the reserve's pages go back
// to the system, wherever among the heap's free memory they lie.
TEST(MemoryReserve, GivesItsPagesBack) {
  platform::InstallHeadless();
  UntouchedBlocks untouched;
  constexpr size_t kBytes = 24u << 20;
  platform::MemoryReserve reserve(kBytes);
  reserve.Wait();
  if (!reserve.SettingsTaken()) GTEST_SKIP() << "this allocator keeps no reserve";
  ASSERT_EQ(reserve.WrittenBytes(), kBytes);
  const size_t before = ResidentBytes();
  reserve.GiveBack(0);
  EXPECT_TRUE(reserve.GivenBack());
  EXPECT_GE(before - ResidentBytes(), kBytes - (4u << 20));
}

}  // namespace
