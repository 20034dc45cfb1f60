// The room of the libraries that do not check their allocations.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <thread>

#include "platform/address_space.h"
#include "tests/support/sanitized.h"

namespace {

constexpr size_t kRoom = size_t{2} << 20;

// One holder at a time: a second one (another thread's decoder opened as
// the first is set up) waits until the first releases the room.
TEST(UncheckedLibraryRoom, HasOneHolderAtATime) {
  std::atomic<bool> second{false};
  auto first = std::make_unique<platform::UncheckedLibraryRoom>(kRoom);
  ASSERT_TRUE(*first);
  std::thread other([&] {
    platform::UncheckedLibraryRoom room(kRoom);
    second = static_cast<bool>(room);
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_FALSE(second);
  first->Release();
  other.join();
  EXPECT_TRUE(second);
  // Released once only: the destructor leaves the next holder's room alone.
  first.reset();
  EXPECT_TRUE(platform::UncheckedLibraryRoom(kRoom));
}

// Under an address-space limit a holder says no where the program's own
// blocks have taken what is left, and yes again once they are freed. Run
// in a child process of its own limit.
TEST(UncheckedLibraryRoom, SaysNoWhereNoBlockCanBeHadUnderALimit) {
#ifdef ZOR_ASAN
  GTEST_SKIP() << "the sanitizers' allocator aborts where memory runs out";
#else
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    const rlimit limit{platform::AddressSpaceMapped() + (size_t{64} << 20), RLIM_INFINITY};
    if (::setrlimit(RLIMIT_AS, &limit) != 0) _exit(9);
    if (!platform::UncheckedLibraryRoom(kRoom)) _exit(10);
    // The program's blocks, each holding the one before, until none is left.
    void* last = nullptr;
    while (void* block = std::malloc(64 << 10)) {
      *static_cast<void**>(block) = last;
      last = block;
    }
    if (platform::UncheckedLibraryRoom(kRoom)) _exit(11);
    while (last) {
      void* before = *static_cast<void**>(last);
      std::free(last);
      last = before;
    }
    if (!platform::UncheckedLibraryRoom(kRoom)) _exit(12);
    _exit(0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "9 no limit, 10 no room at first, 11 a room with nothing left, 12 no room once freed";
#endif
}

#ifndef ZOR_ASAN
// The lowest address of the main thread's stack as mapped now.
uintptr_t StackLow() {
  uintptr_t low = 0;
  if (FILE* maps = std::fopen("/proc/self/maps", "re")) {
    char line[512];
    while (std::fgets(line, sizeof line, maps))
      if (std::strstr(line, "[stack]")) low = std::strtoull(line, nullptr, 16);
    std::fclose(maps);
  }
  return low;
}

// A call `pages` pages deep, each frame a page of its own.
[[gnu::noinline]] int Descend(int pages) {
  volatile char frame[4096];
  frame[0] = static_cast<char>(pages);
  return pages > 0 ? Descend(pages - 1) + frame[0] : frame[0];
}
#endif

// Under a limit that nothing is left of, a call a quarter of a megabyte
// deeper than the stack was ever used runs where the stack was grown
// before the limit was reached, and ends with SIGSEGV where it was not.
// Each in a child process of its own limit.
TEST(GrowStack, ADeepCallFindsTheStackGrownOnceTheLimitIsReached) {
#ifdef ZOR_ASAN
  GTEST_SKIP() << "the sanitizers' shadow memory takes the address space";
#else
  for (const bool grown : {true, false}) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      char here = 0;
      const uintptr_t low = StackLow();
      if (low == 0) _exit(9);
      const size_t deeper = (reinterpret_cast<uintptr_t>(&here) - low) + (size_t{256} << 10);
      if (grown) platform::GrowStack(deeper + (size_t{64} << 10));
      const rlimit limit{platform::AddressSpaceMapped(), RLIM_INFINITY};
      if (::setrlimit(RLIMIT_AS, &limit) != 0) _exit(10);
      Descend(static_cast<int>(deeper / 4096));
      _exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    if (grown) {
      ASSERT_TRUE(WIFEXITED(status)) << "signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
      EXPECT_EQ(WEXITSTATUS(status), 0) << "9 no stack mapping found, 10 no limit";
    } else {
      ASSERT_TRUE(WIFSIGNALED(status)) << "a stack not grown ran the deep call";
      EXPECT_EQ(WTERMSIG(status), SIGSEGV);
    }
  }
#endif
}

// Four threads that allocate at once map a stack each and, without one
// arena for all, an arena each: 64 MB of addresses apiece. With one arena
// they map their stacks alone. Each in a child process, as the setting
// holds for the whole process.
TEST(OneAllocatorArena, ThreadsThatAllocateMapNoArenaOfTheirOwn) {
#if defined(ZOR_ASAN) || defined(__SANITIZE_THREAD__)
  GTEST_SKIP() << "the sanitizers' allocators keep no arenas";
#else
  constexpr int kThreads = 4;
  constexpr size_t kMB = size_t{1} << 20;
  for (const bool one : {true, false}) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      if (one) platform::OneAllocatorArena();
      const size_t before = platform::AddressSpaceMapped();
      std::atomic<int> allocated{0};
      std::atomic<bool> done{false};
      std::thread threads[kThreads];
      for (std::thread& t : threads)
        t = std::thread([&] {
          void* block = std::malloc(1024);
          allocated.fetch_add(block ? 1 : 0);
          while (!done.load()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
          std::free(block);
        });
      while (allocated.load() < kThreads) std::this_thread::sleep_for(std::chrono::milliseconds(1));
      const size_t grown = (platform::AddressSpaceMapped() - before) / kMB;
      done = true;
      for (std::thread& t : threads) t.join();
      _exit(static_cast<int>(std::min<size_t>(grown / 8, 250)));
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    // The child's exit status is the growth in units of 8 MB.
    const int grown = WEXITSTATUS(status) * 8;
    if (one)
      EXPECT_LT(grown, 64) << "MB mapped by " << kThreads << " threads with one arena";
    else
      EXPECT_GE(grown, 128) << "MB mapped by " << kThreads << " threads, each with its arena";
  }
#endif
}

}  // namespace
