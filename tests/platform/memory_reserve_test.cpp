#include <gtest/gtest.h>

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/headless/headless.h"
#include "platform/memory_reserve.h"
#include "support/resident_pages.h"

namespace {

size_t PageSize() { return static_cast<size_t>(::sysconf(_SC_PAGESIZE)); }

using testsupport::PagesNotInMemory;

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
// joins without waiting for the rest.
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
}

// The game's reserve: a block the game takes afterwards finds its pages in
// memory. The sanitizers' allocators refuse the settings: nothing to see
// there.
TEST(MemoryReserve, TheNextBlocksOfTheGameFindTheirPagesInMemory) {
  platform::InstallHeadless();
  constexpr size_t kBytes = 24u << 20;
  platform::MemoryReserve reserve(kBytes);
  reserve.Wait();
  if (!reserve.SettingsTaken())
    GTEST_SKIP() << "this allocator keeps no reserve";
  std::vector<void*> blocks;
  size_t missing = 0;
  // Pictures of a screen entry: a few blocks of 1.9 MB each.
  for (int i = 0; i < 8; ++i) {
    blocks.push_back(std::malloc(800 * 600 * 4));
    ASSERT_NE(blocks.back(), nullptr);
    missing += PagesNotInMemory(blocks.back(), 800 * 600 * 4);
  }
  for (void* b : blocks) std::free(b);
  EXPECT_EQ(missing, 0u);
}

// With the game's allocator settings calloc clears only what the heap held
// before: a zeroed block past the heap's end keeps its fresh pages out of
// memory until something writes them, and still reads zero; a block taken
// again after it was written and freed reads zero too.
TEST(MemoryReserve, AZeroedBlockIsClearedOnlyWhereTheHeapHeldItBefore) {
  platform::InstallHeadless();
  platform::MemoryReserve settings(0);
  if (!settings.SettingsTaken())
    GTEST_SKIP() << "this allocator keeps no reserve";
  // Larger than anything this process freed: the first grows the heap past
  // all earlier blocks, the second starts where the first growth ended.
  constexpr size_t kBytes = 160u << 20;
  auto* first = static_cast<unsigned char*>(std::calloc(kBytes, 1));
  auto* second = static_cast<unsigned char*>(std::calloc(kBytes, 1));
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  const size_t pages = kBytes / PageSize();
  EXPECT_GE(PagesNotInMemory(second, kBytes), pages - 2);
  bool zero = true;
  for (size_t i = 0; i < (1u << 20); ++i) zero = zero && second[i] == 0;
  for (size_t i = 0; i < kBytes; i += 61 * PageSize() + 13) zero = zero && second[i] == 0;
  EXPECT_TRUE(zero);

  // Both freed go back to the heap's end, where the next blocks start.
  constexpr size_t kReused = 4u << 20;
  std::memset(first, 0xA5, 2 * kReused + PageSize());
  std::free(second);
  std::free(first);
  std::vector<unsigned char*> again;
  for (int i = 0; i < 2; ++i) {
    again.push_back(static_cast<unsigned char*>(std::calloc(kReused, 1)));
    ASSERT_NE(again.back(), nullptr);
    const unsigned char* at = again.back();
    EXPECT_TRUE(std::all_of(at, at + kReused, [](unsigned char c) { return c == 0; })) << "block " << i;
  }
  for (unsigned char* b : again) std::free(b);
}

}  // namespace
