// start_end_watch HOLD_SECONDS PROGRAM [ARGS...]: starts the program and
// watches its window on the X display, every millisecond, as a player
// sees it: when the window is first on the screen, when its middle row
// first shows what the game drew (not the white start frame, not the
// screen's pattern that a window not yet drawn lets through), then, HOLD
// seconds later, closes it as the window manager's close button does (a
// WM_DELETE_WINDOW message) and times the window leaving the screen and
// the process ending. Prints one "name milliseconds" line each: shown,
// drawn, white (how long the white frame was on the screen), gone, ended,
// and the program's exit status.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

long long MsSince(Clock::time_point from) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - from).count();
}

// A window that went away between two requests is no failure here.
int IgnoreErrors(Display*, XErrorEvent*) { return 0; }

// The viewable window whose _NET_WM_PID is pid, below `under`; 0 if none.
Window FindWindow(Display* display, Window under, pid_t pid, Atom pidAtom) {
  Window root = 0, parent = 0, *children = nullptr;
  unsigned count = 0;
  if (!XQueryTree(display, under, &root, &parent, &children, &count)) return 0;
  Window found = 0;
  for (unsigned i = 0; i < count && !found; ++i) {
    Atom type = 0;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display, children[i], pidAtom, 0, 1, False, XA_CARDINAL, &type, &format,
                           &items, &after, &data) == Success &&
        data && items == 1 && format == 32 &&
        static_cast<pid_t>(*reinterpret_cast<unsigned long*>(data)) == pid) {
      XWindowAttributes attributes;
      if (XGetWindowAttributes(display, children[i], &attributes) && attributes.map_state == IsViewable)
        found = children[i];
    }
    if (data) XFree(data);
    if (!found) found = FindWindow(display, children[i], pid, pidAtom);
  }
  if (children) XFree(children);
  return found;
}

enum class Shade { kNone, kWhite, kWeave, kDrawn };

// What the window's middle row shows.
Shade RowShade(Display* display, Window window) {
  XWindowAttributes attributes;
  if (!XGetWindowAttributes(display, window, &attributes) || attributes.width <= 0) return Shade::kNone;
  XImage* row = XGetImage(display, window, 0, attributes.height / 2, static_cast<unsigned>(attributes.width),
                          1, AllPlanes, ZPixmap);
  if (!row) return Shade::kNone;
  int white = 0, blackOrWhite = 0, changes = 0;
  unsigned long last = 0;
  for (int x = 0; x < attributes.width; ++x) {
    const unsigned long pixel = XGetPixel(row, x, 0) & 0xFFFFFF;
    if (pixel == 0xFFFFFF) ++white;
    if (pixel == 0xFFFFFF || pixel == 0) ++blackOrWhite;
    if (x > 0 && pixel != last) ++changes;
    last = pixel;
  }
  XDestroyImage(row);
  if (white == attributes.width) return Shade::kWhite;
  if (blackOrWhite == attributes.width && changes > attributes.width / 2) return Shade::kWeave;
  return Shade::kDrawn;
}

bool Viewable(Display* display, Window window) {
  XWindowAttributes attributes;
  return XGetWindowAttributes(display, window, &attributes) && attributes.map_state == IsViewable;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: start_end_watch HOLD_SECONDS PROGRAM [ARGS...]\n");
    return 2;
  }
  const double hold = std::atof(argv[1]);
  Display* display = XOpenDisplay(nullptr);
  if (!display) {
    std::fprintf(stderr, "start_end_watch: no X display\n");
    return 2;
  }
  XSetErrorHandler(IgnoreErrors);
  const Atom pidAtom = XInternAtom(display, "_NET_WM_PID", False);
  const Atom protocols = XInternAtom(display, "WM_PROTOCOLS", False);
  const Atom deleteWindow = XInternAtom(display, "WM_DELETE_WINDOW", False);

  const Clock::time_point start = Clock::now();
  const pid_t pid = fork();
  if (pid == 0) {
    execvp(argv[2], argv + 2);
    std::perror("start_end_watch: exec");
    _exit(127);
  }
  const auto tick = std::chrono::milliseconds(1);
  int status = -1;
  auto ended = [&] {
    if (status != -1) return true;
    int got = 0;
    if (waitpid(pid, &got, WNOHANG) != pid) return false;
    status = WIFEXITED(got) ? WEXITSTATUS(got) : 128 + WTERMSIG(got);
    return true;
  };
  long long shown = -1, drawn = -1, white = -1;
  Window window = 0;
  while (drawn < 0 && MsSince(start) < 60000 && !ended()) {
    if (!window) {
      window = FindWindow(display, DefaultRootWindow(display), pid, pidAtom);
      if (window) shown = MsSince(start);
    }
    if (window) {
      const Shade shade = RowShade(display, window);
      if (shade == Shade::kWhite && white < 0) white = MsSince(start);
      if (shade == Shade::kDrawn) drawn = MsSince(start);
    }
    if (drawn < 0) std::this_thread::sleep_for(tick);
  }
  if (drawn < 0) {
    std::fprintf(stderr, "start_end_watch: the program drew nothing in a window\n");
    if (!ended()) kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    return 1;
  }
  std::this_thread::sleep_for(std::chrono::duration<double>(hold));

  XEvent close{};
  close.xclient.type = ClientMessage;
  close.xclient.window = window;
  close.xclient.message_type = protocols;
  close.xclient.format = 32;
  close.xclient.data.l[0] = static_cast<long>(deleteWindow);
  close.xclient.data.l[1] = CurrentTime;
  XSendEvent(display, window, False, NoEventMask, &close);
  XFlush(display);
  const Clock::time_point closed = Clock::now();
  long long gone = -1, end = -1;
  while (end < 0 && MsSince(closed) < 60000) {
    if (gone < 0 && !Viewable(display, window)) gone = MsSince(closed);
    if (ended()) end = MsSince(closed);
    if (end < 0) std::this_thread::sleep_for(tick);
  }
  if (end < 0) {
    std::fprintf(stderr, "start_end_watch: the program did not end\n");
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    return 1;
  }
  if (gone < 0) gone = end;
  std::printf("shown %lld\ndrawn %lld\nwhite %lld\ngone %lld\nended %lld\nstatus %d\n", shown, drawn,
              white < 0 ? 0 : drawn - white, gone, end, status);
  XCloseDisplay(display);
  return 0;
}
