/*
 * Free functions that pass the game's time, window, message and output calls to Host(). A few are
 * done here instead: timing marks on stderr, random bytes from getrandom, and stderr output when
 * an error line cannot be copied for lack of memory. GetMessage turns Host's polling into a
 * blocking loop, and DispatchMessage sends each message to its window's Call. TimeBeginPeriod and
 * TimeEndPeriod do nothing except return 1.
 */
#include "platform/system.h"

#include <sys/random.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <new>
#include <vector>

namespace platform {

namespace {

// Off until SetMarks(true). Mark reads it on any thread without a lock.
std::atomic<bool> g_marks{false};

double Milliseconds(clockid_t clock) {
  timespec t{};
  ::clock_gettime(clock, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

}  // namespace

void SetMarks(bool on) { g_marks = on; }

void Mark(const char* name) {
  if (!g_marks || !name) return;
  char line[160];
  // Each line carries the name, then wall-clock milliseconds, then the process's CPU milliseconds.
  const int n = std::snprintf(line, sizeof line, "zorgame: mark %s %.1f %.1f\n", name,
                              Milliseconds(CLOCK_REALTIME), Milliseconds(CLOCK_PROCESS_CPUTIME_ID));
  // One write, so that the line reaches the reader whole between others.
  if (n > 0) {
    // snprintf returns the length it wanted, not what fit. A long name is cut to 159 bytes, so at
    // most sizeof line - 1 bytes are written and the terminating zero is left out.
    const ssize_t written = ::write(2, line, std::min(static_cast<size_t>(n), sizeof line - 1));
    (void)written;
  }
}

uint32_t GetTicks() { return Host().GetTicks(); }
void Sleep(uint32_t ms) { Host().Sleep(ms); }
int TimeBeginPeriod() { return 1; }
void TimeEndPeriod(int) {}
LocalTime GetLocalTime() { return Host().GetLocalTime(); }
LocalTime GetUtcTime() { return Host().GetUtcTime(); }
int64_t EpochSeconds() { return Host().EpochSeconds(); }

int MessageBox(Window* owner, const char* text, const char* caption, int style) {
  return Host().MessageBox(owner, text ? text : "", caption ? caption : "", style);
}

void DebugOutput(const char* text) {
  if (text) Host().DebugOutput(text);
}

void ErrorOutput(const char* text) {
  if (!text) return;
  try {
    Host().ErrorOutput(text);
  } catch (const std::bad_alloc&) {
    // No memory for the line's copy or its conversion: its bytes as they
    // are, straight to stderr, so that a shortage is still told.
    std::fputs(text, stderr);
    std::fputs("\n", stderr);
    std::fflush(stderr);
  }
}

void DebugPrintf(const char* format, ...) {
  va_list args;
  va_start(args, format);
  va_list copy;
  va_copy(copy, args);
  // A first pass with no buffer only measures the text. args is copied because a va_list that has
  // been used cannot be read again. For example, "%d items" with 12 gives n = 8 and a buffer of 9.
  int n = std::vsnprintf(nullptr, 0, format, copy);
  va_end(copy);
  if (n >= 0) {
    std::vector<char> buffer(static_cast<size_t>(n) + 1);
    std::vsnprintf(buffer.data(), buffer.size(), format, args);
    Host().DebugOutput(buffer.data());
  }
  va_end(args);
}

DesktopInfo GetDesktop() { return Host().GetDesktop(); }

Window* CreateWindow(const WindowDesc& desc) { return Host().CreateWindow(desc); }
void DestroyWindow(Window* window) {
  if (window) Host().DestroyWindow(window);
}

bool PeekMessage(Message* out, bool remove) { return Host().PeekMessage(out, remove); }

bool GetMessage(Message* out) {
  while (!Host().PeekMessage(out, true)) Host().WaitMessage(1000);
  return out->message != WM_QUIT;
}

bool WaitMessage(uint32_t ms) { return Host().WaitMessage(ms); }

void ForgetFrame(const uint32_t* pixels) {
  // Skipped when pixels is null or IsInstalled() is false, so Host() is not reached then.
  if (pixels && IsInstalled()) Host().ForgetFrame(pixels);
}

void PostMessage(Window* window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
  Host().PostMessage(window, message, wParam, lParam);
}

void PostQuitMessage(int exitCode) {
  // No window, and the exit code is carried in wParam.
  Host().PostMessage(nullptr, WM_QUIT, static_cast<uintptr_t>(exitCode), 0);
}

intptr_t DispatchMessage(const Message& message) {
  if (!message.window) return 0;
  return message.window->Call(message.message, message.wParam, message.lParam);
}

intptr_t DefWindowProc(Window* window, uint32_t message, uintptr_t, intptr_t) {
  // WM_CLOSE is the only message with a default action, which is to destroy the window. Every
  // other message is ignored and gives 0.
  if (message == WM_CLOSE && window) DestroyWindow(window);
  return 0;
}

// Codes outside 0-255 give false without asking Host.
bool IsKeyHeld(int vk) { return vk >= 0 && vk < 256 && Host().IsKeyHeld(vk); }

bool RandomBytes(void* out, size_t size) {
  auto* p = static_cast<unsigned char*>(out);
  while (size > 0) {
    // getrandom may return fewer bytes than asked. The loop continues from where it stopped and
    // retries on EINTR; any other error gives false, with the buffer partly filled.
    ssize_t n = getrandom(p, size, 0);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    p += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

}  // namespace platform
