#include "platform/address_space.h"

#include <malloc.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <mutex>

namespace platform {

namespace {

void* g_spare = nullptr;
size_t g_spareBytes = 0;

// The room of the unchecked libraries: its holder's lock.
std::mutex g_roomLock;

}  // namespace

size_t AddressSpaceLimit() {
  rlimit limit{};
  if (::getrlimit(RLIMIT_AS, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return 0;
  return static_cast<size_t>(limit.rlim_cur);
}

size_t AddressSpaceMapped() {
  // The first field of statm: the pages of every mapping.
  unsigned long long pages = 0;
  if (FILE* statm = std::fopen("/proc/self/statm", "re")) {
    if (std::fscanf(statm, "%llu", &pages) != 1) pages = 0;
    std::fclose(statm);
  }
  return static_cast<size_t>(pages) * static_cast<size_t>(::sysconf(_SC_PAGESIZE));
}

size_t AddressSpaceLeft() {
  const size_t limit = AddressSpaceLimit();
  if (limit == 0) return SIZE_MAX;
  const size_t mapped = AddressSpaceMapped();
  return mapped < limit ? limit - mapped : 0;
}

std::string AddressSpaceNote() {
  const size_t limit = AddressSpaceLimit();
  if (limit == 0) return "";
  return "the address space is limited to " + std::to_string(limit >> 20) + " MB (ulimit -v)";
}

UncheckedLibraryRoom::UncheckedLibraryRoom(size_t bytes) : hold_(g_roomLock) {
  if (AddressSpaceLimit() == 0) {
    ok_ = true;
    return;
  }
  // Not a look at what is mapped: the allocator's free memory serves too,
  // and the block must come whole.
  void* probe = std::malloc(bytes);
  if (!probe) return;
  // Kept from the optimiser, which may drop a block nobody uses.
  asm volatile("" : : "r"(probe) : "memory");
  std::free(probe);
  ok_ = true;
}

void UncheckedLibraryRoom::Release() {
  if (hold_.owns_lock()) hold_.unlock();
}

void KeepSpareAddressSpace(size_t bytes) {
  if (g_spare || AddressSpaceLimit() == 0) return;
  void* at = ::mmap(nullptr, bytes, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
  if (at == MAP_FAILED) return;
  g_spare = at;
  g_spareBytes = bytes;
}

void OneAllocatorArena() { ::mallopt(M_ARENA_MAX, 1); }

[[gnu::noinline]] void GrowStack(size_t bytes) {
  rlimit stack{};
  if (::getrlimit(RLIMIT_STACK, &stack) == 0 && stack.rlim_cur != RLIM_INFINITY)
    bytes = std::min<size_t>(bytes, static_cast<size_t>(stack.rlim_cur) / 2);
  const size_t page = static_cast<size_t>(::sysconf(_SC_PAGESIZE));
  // One byte a page, from the top down, so each touch lies just below the
  // stack the system has grown so far.
  volatile char* block = static_cast<volatile char*>(__builtin_alloca(bytes));
  for (size_t at = bytes; at >= page; at -= page) block[at - page] = 0;
}

void ReleaseSpareAddressSpace() {
  if (!g_spare) return;
  ::munmap(g_spare, g_spareBytes);
  g_spare = nullptr;
  g_spareBytes = 0;
}

}  // namespace platform
