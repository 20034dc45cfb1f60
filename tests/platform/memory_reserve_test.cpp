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

// True when the allocator fills the blocks it hands out and frees (the whole
// runs of the test binaries ask it to): calloc then clears every block.
bool AllocatorFillsBlocks() {
  const char* perturb = std::getenv("MALLOC_PERTURB_");
  const char* tunables = std::getenv("GLIBC_TUNABLES");
  return (perturb && std::atoi(perturb) % 256 != 0) || (tunables && std::strstr(tunables, "perturb"));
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
  constexpr size_t kReused = 4u << 20;
  auto* written = static_cast<unsigned char*>(std::calloc(kReused, 1));
  ASSERT_NE(written, nullptr);
  std::memset(written, 0xA5, kReused);
  std::free(written);
  auto* again = static_cast<unsigned char*>(std::calloc(kReused, 1));
  ASSERT_NE(again, nullptr);
  EXPECT_TRUE(std::all_of(again, again + kReused, [](unsigned char c) { return c == 0; }));
  std::free(again);
  if (AllocatorFillsBlocks()) GTEST_SKIP() << "the allocator fills every block it hands out";

  // Blocks until one lies past all the heap has ever held: below that line
  // the allocator clears what it hands out, as memory that may have been
  // written (what this process freed before, or gave back and took again).
  // Pages of such a block the allocator may write: a few at its start (with
  // the allocator's usual pad, 128 KB of fresh pages were cleared).
  constexpr size_t kWrittenAtMost = 16;
  constexpr size_t kBytes = 64u << 20;
  const size_t pages = kBytes / PageSize();
  std::vector<unsigned char*> blocks;
  unsigned char* block = nullptr;
  for (int i = 0; i < 24 && !block; ++i) {
    blocks.push_back(static_cast<unsigned char*>(std::calloc(kBytes, 1)));
    ASSERT_NE(blocks.back(), nullptr);
    if (PagesNotInMemory(blocks.back(), kBytes) >= pages - kWrittenAtMost) block = blocks.back();
  }
  ASSERT_NE(block, nullptr) << "every zeroed block was written by the allocator";
  bool zero = true;
  for (size_t i = 0; i < (1u << 20); ++i) zero = zero && block[i] == 0;
  for (size_t i = 0; i < kBytes; i += 61 * PageSize() + 13) zero = zero && block[i] == 0;
  EXPECT_TRUE(zero);
  for (unsigned char* b : blocks) std::free(b);
}

}  // namespace
