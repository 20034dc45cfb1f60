#include "platform/file_view.h"

#include <signal.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <mutex>
#include <utility>

namespace platform {
namespace {

// The live views, as the SIGBUS handler reads them: lock-free, a fixed
// number of entries. A view that finds no free entry is not made (the
// caller reads the file instead).
constexpr int kSlots = 64;

struct Slot {
  std::atomic<int> used{0};
  std::atomic<uintptr_t> begin{0};
  std::atomic<uintptr_t> end{0};
  std::atomic<int> cut{0};
};

Slot g_slots[kSlots];
uintptr_t g_pageSize = 4096;
struct sigaction g_previous {};
std::once_flag g_installed;
bool g_handlerIn = false;
std::function<void(int)> g_mappedHook;

// A page of a view beyond the file's new end: zeros take its place and the
// view is marked cut; any other SIGBUS goes to the handler before.
void OnBusError(int sig, siginfo_t* info, void* context) {
  const uintptr_t at = reinterpret_cast<uintptr_t>(info->si_addr);
  for (Slot& slot : g_slots) {
    if (at < slot.begin.load(std::memory_order_acquire) ||
        at >= slot.end.load(std::memory_order_acquire))
      continue;
    void* page = reinterpret_cast<void*>(at & ~(g_pageSize - 1));
    if (::mmap(page, g_pageSize, PROT_READ, MAP_FIXED | MAP_PRIVATE | MAP_ANONYMOUS, -1, 0) !=
        MAP_FAILED) {
      slot.cut.store(1, std::memory_order_release);
      return;
    }
    break;
  }
  if (g_previous.sa_flags & SA_SIGINFO) {
    if (g_previous.sa_sigaction) {
      g_previous.sa_sigaction(sig, info, context);
      return;
    }
  } else if (g_previous.sa_handler != SIG_DFL && g_previous.sa_handler != SIG_IGN) {
    g_previous.sa_handler(sig);
    return;
  }
  // The default: the process ends on the signal.
  struct sigaction fallback {};
  fallback.sa_handler = SIG_DFL;
  sigemptyset(&fallback.sa_mask);
  ::sigaction(SIGBUS, &fallback, nullptr);
  ::raise(sig);
}

void InstallBusHandler() {
  const long page = ::sysconf(_SC_PAGESIZE);
  if (page > 0) g_pageSize = static_cast<uintptr_t>(page);
  struct sigaction action {};
  action.sa_sigaction = OnBusError;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_SIGINFO | SA_NODEFER;
  g_handlerIn = ::sigaction(SIGBUS, &action, &g_previous) == 0;
}

int TakeSlot() {
  for (int i = 0; i < kSlots; ++i) {
    int free = 0;
    if (g_slots[i].used.compare_exchange_strong(free, 1, std::memory_order_acq_rel)) return i;
  }
  return -1;
}

}  // namespace

FileView::~FileView() { Release(); }

bool FileView::Map(FILE* file, int64_t limit) {
  Release();
  if (!file) return false;
  std::call_once(g_installed, InstallBusHandler);
  if (!g_handlerIn) return false;
  const int fd = ::fileno(file);
  const off_t here = ::ftello(file);
  struct stat info {};
  if (fd < 0 || here < 0 || ::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) return false;
  int64_t length = info.st_size > here ? static_cast<int64_t>(info.st_size - here) : 0;
  if (limit >= 0 && limit < length) length = limit;
  if (length <= 0) return false;
  const int slot = TakeSlot();
  if (slot < 0) return false;
  const off_t start = here & ~static_cast<off_t>(g_pageSize - 1);
  const size_t lead = static_cast<size_t>(here - start);
  const size_t mapped = lead + static_cast<size_t>(length);
  // The pages are entered in one call rather than a fault at a time.
  void* base = ::mmap(nullptr, mapped, PROT_READ, MAP_PRIVATE | MAP_POPULATE, fd, start);
  if (base == MAP_FAILED) {
    g_slots[slot].used.store(0, std::memory_order_release);
    return false;
  }
  Slot& s = g_slots[slot];
  s.cut.store(0, std::memory_order_relaxed);
  s.begin.store(reinterpret_cast<uintptr_t>(base), std::memory_order_release);
  s.end.store(reinterpret_cast<uintptr_t>(base) + mapped, std::memory_order_release);
  base_ = base;
  mapped_ = mapped;
  data_ = static_cast<const uint8_t*>(base) + lead;
  size_ = static_cast<size_t>(length);
  slot_ = slot;
  if (g_mappedHook) g_mappedHook(fd);
  return true;
}

void FileView::Release() {
  if (!base_) return;
  Slot& s = g_slots[slot_];
  s.begin.store(0, std::memory_order_release);
  s.end.store(0, std::memory_order_release);
  ::munmap(base_, mapped_);
  s.used.store(0, std::memory_order_release);
  base_ = nullptr;
  mapped_ = 0;
  data_ = nullptr;
  size_ = 0;
  slot_ = -1;
}

bool FileView::Cut() const {
  return slot_ >= 0 && g_slots[slot_].cut.load(std::memory_order_acquire) != 0;
}

void OnFileViewMapped(std::function<void(int fd)> hook) { g_mappedHook = std::move(hook); }

}  // namespace platform
