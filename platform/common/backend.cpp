#include "platform/backend.h"

#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>

#include "platform/codec.h"
#include "platform/system.h"

namespace platform {
namespace {
std::atomic<int> g_endingStatus{1};
std::atomic<int> g_shortageStatus{-1};

std::unique_ptr<Backend>& Slot() {
  static std::unique_ptr<Backend> backend;
  return backend;
}
}  // namespace

Backend& Host() {
  auto& backend = Slot();
  if (!backend) {
    // Every program installs a backend before its first service call; getting
    // here is a programming error that must not turn into a null dereference.
    std::fputs("platform: no backend installed\n", stderr);
    std::abort();
  }
  return *backend;
}

std::string TraceLine(const std::string& cp932) {
  std::string line = Cp932ToUtf8(cp932);
  const size_t first = line.find_first_not_of("\r\n");
  if (first == std::string::npos) return "";
  const size_t last = line.find_last_not_of("\r\n");
  return line.substr(first, last - first + 1) + '\n';
}

PresentResult Window::PresentColor(uint32_t color) {
  const Point size = GetClientSize();
  if (size.x <= 0 || size.y <= 0) return PresentResult::kOk;
  std::vector<uint32_t> frame(static_cast<size_t>(size.x) * static_cast<size_t>(size.y), color);
  const FrameView view{frame.data(), size.x, size.y, size.x * 4};
  const Rect all{0, 0, size.x, size.y};
  return Present(view, &all, 1, false);
}

void Backend::ErrorOutput(const std::string& text) {
  std::string line = Cp932ToUtf8(text);
  if (line.empty() || line.back() != '\n') line += '\n';
  std::fwrite(line.data(), 1, line.size(), stderr);
  std::fflush(stderr);
}

bool Backend::WaitMessage(uint32_t ms) {
  Message waiting;
  for (uint32_t waited = 0;; ++waited) {
    if (PeekMessage(&waiting, false)) return true;
    if (waited == ms) return false;
    Sleep(1);
  }
}

void Install(std::unique_ptr<Backend> backend) {
  // A file-size limit must make a write fail (EFBIG), which the writers
  // report, instead of killing the program in the middle of a save.
  std::signal(SIGXFSZ, SIG_IGN);
  Slot() = std::move(backend);
}

std::unique_ptr<Backend> Uninstall() { return std::move(Slot()); }

void SetEndingStatus(int status) { g_endingStatus = status; }

int EndingStatus() { return g_endingStatus.load(); }

void SetShortageStatus(int status) { g_shortageStatus = status; }

int ShortageStatus() {
  const int status = g_shortageStatus.load();
  return status < 0 ? EndingStatus() : status;
}

void EndProcess(int status) {
#if defined(__SANITIZE_ADDRESS__)
  (void)status;
  return;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
  (void)status;
  return;
#endif
#endif
  if (IsInstalled()) Host().EndThreads();
  std::fflush(nullptr);
  std::_Exit(status);
}

bool IsInstalled() { return Slot() != nullptr; }

}  // namespace platform
