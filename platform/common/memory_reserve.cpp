#include "platform/memory_reserve.h"

#include <errno.h>
#include <fcntl.h>
#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>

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
// stop request between two steps.
constexpr size_t kStep = size_t{1} << 20;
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

MemoryReserve::MemoryReserve(size_t bytes) {
  settingsTaken_ = ::mallopt(M_MMAP_THRESHOLD, kMmapThreshold) == 1 &&
                   ::mallopt(M_TRIM_THRESHOLD, kTrimThreshold) == 1;
  if (!settingsTaken_) {
    DebugOutput("memory reserve: the allocator refused its settings; none is made\n");
    return;
  }
  if (bytes == 0) return;
  // The worker's own block until every page is written, then freed: it
  // stays in the heap as free memory (the trim threshold is above its size)
  // for the game's next blocks.
  auto* block = static_cast<unsigned char*>(std::malloc(bytes));
  if (!block) {
    DebugPrintf("memory reserve: no block of %zu bytes; none is made\n", bytes);
    return;
  }
  worker_.Start([this, block, bytes] {
    AskForHugePages(block, bytes);
    Fault(block, bytes, true);
    std::free(block);
  });
}

MemoryReserve::MemoryReserve(void* region, size_t bytes) {
  auto* block = static_cast<unsigned char*>(region);
  worker_.Start([this, block, bytes] { Fault(block, bytes, false); });
}

MemoryReserve::~MemoryReserve() {
  stop_.store(true, std::memory_order_release);
  worker_.Join();
}

void MemoryReserve::Wait() { worker_.Join(); }

void WritePages(void* begin, size_t bytes) {
  // A write to each page from the program itself: a virtual machine's host
  // maps a page into its own tables only on the program's first access, so
  // asking the kernel to fault pages in ahead leaves that cost to the game.
  static const auto page = static_cast<size_t>(::sysconf(_SC_PAGESIZE));
  volatile unsigned char* at = static_cast<unsigned char*>(begin);
  for (size_t i = 0; i < bytes; i += page) at[i] = 0;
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

int OpenZeros() {
  const int zero = ::open("/dev/zero", O_RDONLY | O_CLOEXEC);
  if (zero < 0)
    DebugOutput("memory pages: no /dev/zero; a file's first read into a buffer maps its pages\n");
  return zero;
}

}  // namespace

void WritePagesForReads(void* begin, size_t bytes) {
  WritePages(begin, bytes);
  const int zero = OpenZeros();
  if (zero < 0) return;
  ReadZeros(zero, static_cast<unsigned char*>(begin), bytes);
  ::close(zero);
}

void MemoryReserve::Fault(unsigned char* begin, size_t bytes, bool systemToo) {
  // With systemToo each step is written from both sides, as
  // WritePagesForReads does: the game's blocks in the reserve are also what
  // the system reads from (file names, data written to files) and writes
  // into (file reads), and the first access from each side of a page costs
  // the host a fault.
  const int zero = systemToo ? OpenZeros() : -1;
  size_t done = 0;
  while (done < bytes && !stop_.load(std::memory_order_acquire)) {
    const size_t step = bytes - done < kStep ? bytes - done : kStep;
    WritePages(begin + done, step);
    if (zero >= 0) ReadZeros(zero, begin + done, step);
    done += step;
    written_.store(done, std::memory_order_release);
  }
  if (zero >= 0) ::close(zero);
}

}  // namespace platform
