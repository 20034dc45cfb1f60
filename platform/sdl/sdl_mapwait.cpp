// Compiled apart from the other sources: SDL's window-system header is
// read here without its X11 part, whose X headers would bring their
// macros (None, Bool, Status, ...) into every source after it.
#include "platform/sdl/sdl_mapwait.h"

#include <dlfcn.h>

#include <cstdio>
#include <cstring>

#include "platform/common/signals.h"

#undef SDL_VIDEO_DRIVER_X11
#include <SDL_syswm.h>

namespace platform::sdl {

namespace {

// The wait is told after this long.
constexpr uint32_t kMapNoticeMs = 5000;
// How often the map is looked for while waiting.
constexpr uint32_t kMapPollMs = 20;
// Xlib's MapNotify event type.
constexpr int kXMapNotify = 19;

// The X11 part of SDL's window-system record, as SDL lays it out in the
// union's first bytes: the display and the window.
struct X11Handles {
  void* display;
  unsigned long window;
};

// Xlib's calls, reached at run time as the backend's error filter reaches
// them; SDL has loaded the library by the time a window exists.
struct Xlib {
  int (*mapRaised)(void*, unsigned long) = nullptr;
  int (*checkTypedWindowEvent)(void*, unsigned long, int, void*) = nullptr;
  int (*flush)(void*) = nullptr;
  bool ok = false;
};

const Xlib& XlibCalls() {
  static const Xlib calls = [] {
    Xlib x;
    void* lib = ::dlopen("libX11.so.6", RTLD_NOW | RTLD_LOCAL);
    if (!lib) return x;
    x.mapRaised = reinterpret_cast<int (*)(void*, unsigned long)>(::dlsym(lib, "XMapRaised"));
    x.checkTypedWindowEvent =
        reinterpret_cast<int (*)(void*, unsigned long, int, void*)>(::dlsym(lib, "XCheckTypedWindowEvent"));
    x.flush = reinterpret_cast<int (*)(void*)>(::dlsym(lib, "XFlush"));
    x.ok = x.mapRaised && x.checkTypedWindowEvent && x.flush;
    return x;
  }();
  return calls;
}

}  // namespace

bool ShowWindowWhenMapped(SDL_Window* window, const char* what) {
  const char* driver = SDL_GetCurrentVideoDriver();
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  const Xlib& x = XlibCalls();
  if (!window || (SDL_GetWindowFlags(window) & SDL_WINDOW_SHOWN) || !driver || std::strcmp(driver, "x11") != 0 ||
      !x.ok || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) {
    SDL_ShowWindow(window);
    return true;
  }
  X11Handles handles;
  std::memcpy(&handles, &info.info, sizeof handles);
  // Mapped here; SDL's show then finds the window mapped and does not wait.
  x.mapRaised(handles.display, handles.window);
  x.flush(handles.display);
  const Uint32 start = SDL_GetTicks();
  bool told = false;
  for (;;) {
    // An X event is a union of 24 longs.
    long event[24];
    if (x.checkTypedWindowEvent(handles.display, handles.window, kXMapNotify, event)) break;
    const Uint32 waited = SDL_GetTicks() - start;
    if (TerminationSignalPending()) {
      std::fprintf(stderr, "zor: %s was never shown (the window manager did not map it); a signal ends the game\n",
                   what);
      std::fflush(stderr);
      return false;
    }
    if (!told && waited >= kMapNoticeMs) {
      told = true;
      std::fprintf(stderr,
                   "zor: the window manager has not shown %s after %u s; the game waits for it (SIGINT, SIGTERM or "
                   "SIGHUP end the game)\n",
                   what, static_cast<unsigned>(waited / 1000));
      std::fflush(stderr);
    }
    SDL_Delay(kMapPollMs);
  }
  if (told) {
    std::fprintf(stderr, "zor: %s was shown after %u s\n", what,
                 static_cast<unsigned>((SDL_GetTicks() - start) / 1000));
    std::fflush(stderr);
  }
  SDL_ShowWindow(window);
  return true;
}

}  // namespace platform::sdl
