// slow_window_manager [SECONDS]
// A window manager that keeps the windows it is asked to map unmapped: it
// takes the root's map requests (as a window manager does) and maps each
// window SECONDS after its request, or never without SECONDS. Prints
// "ready" once it holds the root, and "mapped 0xID" for each window it
// maps. Exit status 2 when there is no display or another manager holds
// the root.
#include <X11/Xlib.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <utility>
#include <vector>

namespace {

bool g_refused = false;

int OnError(Display*, XErrorEvent* error) {
  if (error->request_code == 2 /* ChangeWindowAttributes */) g_refused = true;
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const double seconds = argc > 1 ? std::atof(argv[1]) : -1;
  Display* display = XOpenDisplay(nullptr);
  if (!display) {
    std::fprintf(stderr, "slow_window_manager: no display\n");
    return 2;
  }
  XSetErrorHandler(&OnError);
  XSelectInput(display, DefaultRootWindow(display), SubstructureRedirectMask | SubstructureNotifyMask);
  XSync(display, False);
  if (g_refused) {
    std::fprintf(stderr, "slow_window_manager: another window manager holds the screen\n");
    return 2;
  }
  std::printf("ready\n");
  std::fflush(stdout);
  using Clock = std::chrono::steady_clock;
  std::vector<std::pair<Clock::time_point, Window>> due;
  for (;;) {
    while (XPending(display)) {
      XEvent event;
      XNextEvent(display, &event);
      if (event.type == MapRequest && seconds >= 0)
        due.emplace_back(Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                            std::chrono::duration<double>(seconds)),
                         event.xmaprequest.window);
      if (event.type == ConfigureRequest) {
        // Sizes and places are granted as asked.
        XWindowChanges changes{};
        changes.x = event.xconfigurerequest.x;
        changes.y = event.xconfigurerequest.y;
        changes.width = event.xconfigurerequest.width;
        changes.height = event.xconfigurerequest.height;
        changes.border_width = event.xconfigurerequest.border_width;
        changes.sibling = event.xconfigurerequest.above;
        changes.stack_mode = event.xconfigurerequest.detail;
        XConfigureWindow(display, event.xconfigurerequest.window,
                         static_cast<unsigned>(event.xconfigurerequest.value_mask), &changes);
      }
    }
    const Clock::time_point now = Clock::now();
    for (auto it = due.begin(); it != due.end();) {
      if (it->first > now) {
        ++it;
        continue;
      }
      XMapWindow(display, it->second);
      std::printf("mapped 0x%lx\n", it->second);
      std::fflush(stdout);
      it = due.erase(it);
    }
    XFlush(display);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}
