// The SDL backend's X error handlers on a virtual display: a
// message sent to a window that is already gone is passed over, every other
// X error reaches the handler that was there before, and a lost connection
// ends the program with a line. Each case runs in a
// child process, as Xlib's own handler ends the process it runs in.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include <unistd.h>

#include "platform/sdl/sdl.h"
#include "platform/sdl/sdl_backend.h"
#include "platform/system.h"
// After the backend's headers: Xlib's macros (None, True, Bool) would
// reach them.
#include <X11/Xlib.h>
#include <X11/Xproto.h>

namespace platform::sdl {
namespace {

// What SDL's wake-up does when it comes late: a window made and destroyed
// on one connection, then sent a message on another. The server answers the
// message with BadWindow (request X_SendEvent).
void SendToAGoneWindow() {
  Display* first = XOpenDisplay(nullptr);
  Display* second = XOpenDisplay(nullptr);
  if (!first || !second) {
    std::fputs("no X connection\n", stderr);
    std::_Exit(3);
  }
  const ::Window window =
      XCreateSimpleWindow(first, DefaultRootWindow(first), 0, 0, 8, 8, 0, 0, 0);
  XSync(first, False);
  XDestroyWindow(first, window);
  XSync(first, False);
  XEvent wake{};
  wake.xclient.type = ClientMessage;
  wake.xclient.window = window;
  wake.xclient.format = 32;
  wake.xclient.message_type = XInternAtom(second, "_SDL_WAKEUP", False);
  XSendEvent(second, window, False, NoEventMask, &wake);
  XSync(second, False);
  XSync(first, False);
  XCloseDisplay(second);
  XCloseDisplay(first);
}

// A different error: a window destroyed that never was (request
// X_DestroyWindow).
void DestroyNoWindow() {
  Display* d = XOpenDisplay(nullptr);
  if (!d) {
    std::fputs("no X connection\n", stderr);
    std::_Exit(3);
  }
  XDestroyWindow(d, static_cast<::Window>(0x3FFFFFFF));
  XSync(d, False);
  XCloseDisplay(d);
}

std::unique_ptr<Backend> OpenBackend() {
  unsetenv("SDL_VIDEODRIVER");
  std::string error;
  std::unique_ptr<Backend> backend = CreateSdlBackend(&error, SdlDisplay::kVisible);
  if (!backend) {
    std::fprintf(stderr, "no backend: %s\n", error.c_str());
    std::_Exit(3);
  }
  return backend;
}

void ExitWhen(bool ok, const char* what) {
  if (!ok) std::fprintf(stderr, "%s\n", what);
  std::fflush(stderr);
  std::_Exit(ok ? 0 : 1);
}

class SdlXErrorXvfb : public testing::Test {
 protected:
  void SetUp() override {
    if (!std::getenv("ZOR_XVFB")) GTEST_SKIP() << "needs a virtual display (tests/support/xvfb.sh)";
    // Each child starts this program afresh, with no thread of the parent.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
  }
};

// Xlib's own handler ends the program on the late wake-up; with the
// backend's handler the program lives on, while SDL has the display and
// after SDL has put back the handler it found.
TEST_F(SdlXErrorXvfb, AMessageToAGoneWindowEndsNothing) {
  EXPECT_EXIT(SendToAGoneWindow(), testing::ExitedWithCode(1), "BadWindow");
  EXPECT_EXIT(
      {
        SetSdlDebugOutput(true);
        std::unique_ptr<Backend> backend = OpenBackend();
        SendToAGoneWindow();
        const bool whileOpen = IgnoredXWakeUpErrors() == 1;
        backend.reset();
        SendToAGoneWindow();
        ExitWhen(whileOpen && IgnoredXWakeUpErrors() == 2, "the errors were not counted");
      },
      testing::ExitedWithCode(0), "X11: a message to the window 0x[0-9a-f]+, already gone");
}

int g_seen = 0;
int g_seenRequest = 0;
int Observe(Display*, XErrorEvent* e) {
  ++g_seen;
  g_seenRequest = e->request_code;
  return 0;
}

// The handler installed before the backend's sees every other error, and
// not the wake-up's.
TEST_F(SdlXErrorXvfb, OtherErrorsReachTheHandlerBefore) {
  EXPECT_EXIT(
      {
        XSetErrorHandler(&Observe);
        std::unique_ptr<Backend> backend = OpenBackend();
        SendToAGoneWindow();
        DestroyNoWindow();
        const bool whileOpen = g_seen == 1 && g_seenRequest == X_DestroyWindow;
        backend.reset();
        SendToAGoneWindow();
        DestroyNoWindow();
        ExitWhen(whileOpen && g_seen == 2 && g_seenRequest == X_DestroyWindow &&
                     IgnoredXWakeUpErrors() == 2,
                 "the errors went elsewhere");
      },
      testing::ExitedWithCode(0), "");
}

// A connection lost under the program: Xlib's own handler calls exit(),
// which in a process already ending runs the backend's teardown over the
// same lost connection and re-enters exit(). With the backend's handler the
// loss is named and the program ends at once with the status it was ending
// with.
void LoseAConnection() {
  Display* d = XOpenDisplay(nullptr);
  if (!d) {
    std::fputs("no X connection\n", stderr);
    std::_Exit(3);
  }
  close(ConnectionNumber(d));
  XSync(d, False);
}

TEST_F(SdlXErrorXvfb, ALostConnectionEndsWithALineAndTheEndingStatus) {
  EXPECT_EXIT(LoseAConnection(), testing::ExitedWithCode(1), "X connection to .* broken");
  EXPECT_EXIT(
      {
        std::unique_ptr<Backend> backend = OpenBackend();
        SetEndingStatus(4);
        LoseAConnection();
        std::_Exit(0);
      },
      testing::ExitedWithCode(4), "zor: the connection to the X server was lost \\(.*\\); the game ends");
}

}  // namespace
}  // namespace platform::sdl
