// The SDL backend on SDL's dummy video driver: window, message queue,
// presenter, boxes and icons without a display.
#include <gtest/gtest.h>
#include <png.h>
#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <thread>
#include <vector>

#include "platform/address_space.h"
#include "platform/sdl/sdl.h"
#include "platform/sdl/sdl_backend.h"
#include "platform/sdl/sdl_overlay.h"
#include "support/temp_dir.h"
#ifdef ZOR_X_CURSOR
#include "support/x_cursor.h"
#endif

namespace platform::sdl {
namespace {

// Collects the message numbers a window's handler was given, in the order they came.
struct Recorded {
  std::vector<uint32_t> messages;
};

// A window handler whose context is a Recorded. It appends each message number and returns 0,
// ignoring the window and both parameters. The destroy test uses it to see exactly what the
// handler receives while its window goes away.
intptr_t RecordHandler(Window*, uint32_t message, uintptr_t, intptr_t, void* context) {
  static_cast<Recorded*>(context)->messages.push_back(message);
  return 0;
}

// Each test gets a fresh backend on SDL's dummy driver. owned_ holds the backend; backend_ is the
// same object seen as an SdlBackend, for the calls only that class has.
class SdlBackendTest : public testing::Test {
 protected:
  void SetUp() override {
    // No display here: SDL's dummy driver stands in for one.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    std::string error;
    // On failure the backend is null and error holds the reason, which the assertion prints.
    owned_ = CreateSdlBackend(&error);
    ASSERT_NE(owned_, nullptr) << error;
    // The cast yields null if the backend is not an SdlBackend. A fatal assertion in SetUp stops
    // the test before its body runs.
    backend_ = dynamic_cast<SdlBackend*>(owned_.get());
    ASSERT_NE(backend_, nullptr);
  }

  // The window is made with the given client size and title. The cast gives null when the backend
  // refuses a window, as it does for a second one. Draining afterwards means a test starts with an
  // empty queue.
  SdlWindow* MakeWindow(int w = 64, int h = 48, const std::string& title = "zor") {
    WindowDesc desc;
    desc.clientWidth = w;
    desc.clientHeight = h;
    desc.title = title;
    auto* window = dynamic_cast<SdlWindow*>(backend_->CreateWindow(desc));
    Drain();  // whatever the creation itself reported
    return window;
  }

  // PeekMessage with true removes what it returns, so this empties the queue and returns its
  // messages in order. SDL events pushed earlier show up here too, once the backend has read them
  // into its queue.
  std::vector<Message> Drain() {
    std::vector<Message> out;
    Message m;
    while (backend_->PeekMessage(&m, true)) out.push_back(m);
    return out;
  }

  // Puts a synthetic key event into SDL's own queue, not the backend's. It becomes WM_KEYDOWN or
  // WM_KEYUP only when the backend next reads SDL's events. The zeroed event leaves every other
  // field at 0. The ASSERT returns from this helper only, but still marks the test as failed.
  void PushKey(SDL_Keycode sym, SDL_Scancode scancode, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.sym = sym;
    e.key.keysym.scancode = scancode;
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
  }

  std::unique_ptr<Backend> owned_;
  SdlBackend* backend_ = nullptr;
};

TEST_F(SdlBackendTest, WindowTitleSizeAndDisplayMode) {
  // "テスト" in CP932; SDL shows it in UTF-8.
  SdlWindow* window = MakeWindow(320, 240, "\x83\x65\x83\x58\x83\x67");
  ASSERT_NE(window, nullptr);
  // The backend keeps the title as it was given in CP932, while SDL's copy, checked next, is
  // UTF-8.
  EXPECT_EQ(window->GetTitle(), "\x83\x65\x83\x58\x83\x67");
  EXPECT_STREQ(SDL_GetWindowTitle(window->Handle()), "\xE3\x83\x86\xE3\x82\xB9\xE3\x83\x88");
  EXPECT_EQ(window->GetClientSize(), (Point{320, 240}));
  // A window already exists, so a second CreateWindow returns null.
  EXPECT_EQ(backend_->CreateWindow(WindowDesc()), nullptr) << "one window per program";

  DesktopInfo desktop = backend_->GetDesktop();
  EXPECT_EQ(desktop.bitsPerPixel, 32);
  EXPECT_GT(desktop.virtualWidth, 0);
  EXPECT_GT(desktop.virtualHeight, 0);

  // In a window, the display mode reported is the desktop's mode. In full screen it is the
  // window's 320x240 client size. Leaving full screen brings the desktop's mode back.
  SDL_DisplayMode mode;
  ASSERT_EQ(SDL_GetDesktopDisplayMode(0, &mode), 0);
  EXPECT_EQ(window->GetDisplayMode(), (Point{mode.w, mode.h}));
  ASSERT_TRUE(window->SetFullScreen(true));
  EXPECT_TRUE(window->IsFullScreen());
  EXPECT_EQ(window->GetDisplayMode(), (Point{320, 240}));
  ASSERT_TRUE(window->SetFullScreen(false));
  EXPECT_FALSE(window->IsFullScreen());
  EXPECT_EQ(window->GetDisplayMode(), (Point{mode.w, mode.h}));
}

// Posted messages and SDL's events come out in the order they arrived, whatever their source.
TEST_F(SdlBackendTest, PostedAndPumpedMessagesShareOneFifo) {
  SdlWindow* window = MakeWindow();
  ASSERT_NE(window, nullptr);
  backend_->PostMessage(window, WM_USER + 1, 0, 0);
  PushKey(SDLK_a, SDL_SCANCODE_A, true);

  Message m;
  // Peeking without removing returns the same message again on the next call.
  ASSERT_TRUE(backend_->PeekMessage(&m, false));
  EXPECT_EQ(m.message, WM_USER + 1) << "peeking leaves it waiting";
  ASSERT_TRUE(backend_->PeekMessage(&m, true));
  EXPECT_EQ(m.message, WM_USER + 1);

  // The key down pushed earlier is still waiting ahead of WM_USER + 2, which is posted after it.
  // That gives the order key down, WM_USER + 2, key up. SDLK_a arrives as the virtual key 'A'.
  backend_->PostMessage(window, WM_USER + 2, 0, 0);
  PushKey(SDLK_a, SDL_SCANCODE_A, false);
  std::vector<Message> rest = Drain();
  ASSERT_EQ(rest.size(), 3u);
  EXPECT_EQ(rest[0].message, WM_KEYDOWN);
  EXPECT_EQ(rest[0].wParam, static_cast<uintptr_t>('A'));
  EXPECT_EQ(rest[0].window, window);
  EXPECT_EQ(rest[1].message, WM_USER + 2);
  EXPECT_EQ(rest[2].message, WM_KEYUP);
  EXPECT_EQ(rest[2].window, window);

  // A WM_QUIT posted with no window comes out with a null window. After it the queue is empty.
  backend_->PostMessage(nullptr, WM_QUIT, 0, 0);
  rest = Drain();
  ASSERT_EQ(rest.size(), 1u);
  EXPECT_EQ(rest[0].message, WM_QUIT);
  EXPECT_EQ(rest[0].window, nullptr);
  EXPECT_FALSE(backend_->PeekMessage(&m, true));
}

// The loop's wait between frames: it ends with the time, with input, or
// with a message posted from another thread, which SDL alone would not see.
TEST_F(SdlBackendTest, WaitMessageEndsWithTheTimeInputOrAMessageFromAnyThread) {
  // With nothing waiting, WaitMessage returns false only after the full 30 ms have passed.
  SdlWindow* window = MakeWindow();
  ASSERT_NE(window, nullptr);
  uint32_t start = backend_->GetTicks();
  EXPECT_FALSE(backend_->WaitMessage(30));
  EXPECT_GE(backend_->GetTicks() - start, 30u);

  // The poster thread posts after 20 ms. A wait of 60 s that ends well under 30 s shows that the
  // post woke it.
  std::thread poster([&] {
    SDL_Delay(20);
    backend_->PostMessage(window, WM_USER + 3, 0, 0);
  });
  start = backend_->GetTicks();
  EXPECT_TRUE(backend_->WaitMessage(60000));
  poster.join();
  EXPECT_LT(backend_->GetTicks() - start, 30000u) << "the posted message did not end the wait";
  std::vector<Message> got = Drain();
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].message, WM_USER + 3);

  // A pending SDL key event also ends the wait at once. It then comes out as the only message.
  PushKey(SDLK_a, SDL_SCANCODE_A, true);
  EXPECT_TRUE(backend_->WaitMessage(60000));
  got = Drain();
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].message, WM_KEYDOWN);
}

// Held state changes only when SDL's events are read, which is why Drain follows each PushKey. No
// mouse event was pushed, so VK_LBUTTON stays false.
TEST_F(SdlBackendTest, KeyHeldFollowsPumpedKeys) {
  ASSERT_NE(MakeWindow(), nullptr);
  PushKey(SDLK_LEFT, SDL_SCANCODE_LEFT, true);
  Drain();
  EXPECT_TRUE(backend_->IsKeyHeld(VK_LEFT));
  EXPECT_FALSE(backend_->IsKeyHeld(VK_RIGHT));
  PushKey(SDLK_LEFT, SDL_SCANCODE_LEFT, false);
  Drain();
  EXPECT_FALSE(backend_->IsKeyHeld(VK_LEFT));
  EXPECT_FALSE(backend_->IsKeyHeld(VK_LBUTTON));
}

// The window gets a posted message, a pending SDL key event and a WM_QUIT for no window.
// Destroying it hands its handler only WM_DESTROY and drops both messages for the window. The
// WM_QUIT survives, since it belongs to no window.
TEST_F(SdlBackendTest, DestroySendsWmDestroyAndDropsTheWindowsMessages) {
  SdlWindow* window = MakeWindow();
  ASSERT_NE(window, nullptr);
  Recorded recorded;
  window->SetHandler(RecordHandler, &recorded);
  backend_->PostMessage(window, WM_USER + 7, 0, 0);
  backend_->PostMessage(nullptr, WM_QUIT, 0, 0);
  // An SDL event still waiting for a window that will be gone.
  PushKey(SDLK_a, SDL_SCANCODE_A, true);

  backend_->DestroyWindow(window);
  EXPECT_EQ(recorded.messages, std::vector<uint32_t>{WM_DESTROY});
  EXPECT_EQ(backend_->GetWindow(), nullptr);
  std::vector<Message> rest = Drain();
  ASSERT_EQ(rest.size(), 1u);
  EXPECT_EQ(rest[0].message, WM_QUIT);
  // A new window can be made afterwards.
  EXPECT_NE(MakeWindow(), nullptr);
}

// Warping the pointer queues a WM_MOUSEMOVE at the new client position. Other messages may come
// along with it, so the loop looks for a matching one.
TEST_F(SdlBackendTest, WarpPointerTellsTheGameTheNewPosition) {
  SdlWindow* window = MakeWindow(64, 48);
  ASSERT_NE(window, nullptr);
  window->WarpPointer(10, 20);
  std::vector<Message> out = Drain();
  bool seen = false;
  for (const Message& m : out) {
    if (m.message == WM_MOUSEMOVE && m.lParam == MakeLParam(10, 20)) seen = true;
  }
  EXPECT_TRUE(seen);
}

// Reads an 8-bit RGB PNG back as 0x00RRGGBB pixels.
bool ReadPng(const std::string& path, int* w, int* h, std::vector<uint32_t>* pixels) {
  png_image image;
  std::memset(&image, 0, sizeof(image));
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
  image.format = PNG_FORMAT_RGB;
  std::vector<unsigned char> rgb(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) return false;
  *w = static_cast<int>(image.width);
  *h = static_cast<int>(image.height);
  pixels->resize(static_cast<size_t>(*w) * *h);
  for (size_t i = 0; i < pixels->size(); ++i) {
    (*pixels)[i] = static_cast<uint32_t>(rgb[i * 3]) << 16 | rgb[i * 3 + 1] << 8 | rgb[i * 3 + 2];
  }
  return true;
}

// Right and bottom edges are exclusive. The rectangle {4,5,10,8} covers columns 4 to 9 and rows 5
// to 7. So (9,7) takes the new frame, while (10,7), (9,8) and (3,5) keep the old one.
// {28,20,40,30} is clipped to columns 28 to 31 and rows 20 to 23, so (31,23) changes and (27,23)
// does not. {-5,-5,0,0} clips to nothing.
TEST_F(SdlBackendTest, PresentUploadsOnlyTheRectanglesAndScreenshotShowsThem) {
  testsupport::TempDir dir;
  SdlWindow* window = MakeWindow(32, 24);
  ASSERT_NE(window, nullptr);
  // Without a renderer the test records a failure but goes on to check the frame copy and the
  // screenshot.
  if (!window->HasRenderer()) {
    ADD_FAILURE() << "no renderer on the dummy driver: " << SDL_GetError();
  }
  std::vector<uint32_t> a(32 * 24, 0x00102030), b(32 * 24, 0xFFA0B0C0);
  FrameView frameA{a.data(), 32, 24, 32 * 4};
  FrameView frameB{b.data(), 32, 24, 32 * 4};
  Rect all{0, 0, 32, 24};
  EXPECT_EQ(window->Present(frameA, &all, 1, false), PresentResult::kOk);

  // One rectangle, plus one reaching out of the frame that is clipped.
  Rect rects[] = {{4, 5, 10, 8}, {28, 20, 40, 30}, {-5, -5, 0, 0}};
  EXPECT_EQ(window->Present(frameB, rects, 3, true), PresentResult::kOk);
  const std::vector<uint32_t>& copy = window->FrameCopy();
  ASSERT_EQ(copy.size(), a.size());
  // The second frame's pixels carry 0xFF in the top byte, so comparisons mask it off.
  auto at = [&](int x, int y) { return copy[static_cast<size_t>(y) * 32 + x] & 0xFFFFFF; };
  EXPECT_EQ(at(4, 5), 0xA0B0C0u);
  EXPECT_EQ(at(9, 7), 0xA0B0C0u);
  EXPECT_EQ(at(10, 7), 0x102030u);
  EXPECT_EQ(at(9, 8), 0x102030u);
  EXPECT_EQ(at(3, 5), 0x102030u);
  EXPECT_EQ(at(31, 23), 0xA0B0C0u);
  EXPECT_EQ(at(27, 23), 0x102030u);
  EXPECT_EQ(at(0, 0), 0x102030u);

  // The screenshot is read back as RGB. At (4,5) it shows the uploaded rectangle's colour, and at
  // (0,0) the first frame's.
  std::string shot = dir / "shot.png";
  ASSERT_TRUE(window->SaveScreenshot(shot));
  int w = 0, h = 0;
  std::vector<uint32_t> png;
  ASSERT_TRUE(ReadPng(shot, &w, &h, &png));
  EXPECT_EQ(w, 32);
  EXPECT_EQ(h, 24);
  EXPECT_EQ(png[5 * 32 + 4], 0xA0B0C0u);
  EXPECT_EQ(png[0], 0x102030u);
}

// A present that changes nothing on screen is not drawn; every change is,
// and so is the same frame once the window lost or moved its picture.
TEST_F(SdlBackendTest, TheSameFrameIsDrawnOnlyWhenTheWindowNeedsIt) {
  // draws() presents the same frame once and returns how many draws that present caused, 0 or 1.
  SdlWindow* window = MakeWindow(16, 8);
  ASSERT_NE(window, nullptr);
  ASSERT_TRUE(window->HasRenderer()) << SDL_GetError();
  std::vector<uint32_t> px(16 * 8, 0x00405060);
  FrameView frame{px.data(), 16, 8, 16 * 4};
  Rect all{0, 0, 16, 8};
  auto draws = [&] {
    const long long before = window->DrawCount();
    EXPECT_EQ(window->Present(frame, &all, 1, false), PresentResult::kOk);
    return window->DrawCount() - before;
  };
  // Sends a window event for this window through SDL's queue. Drain then lets the backend read it
  // before the next present.
  auto windowEvent = [&](Uint8 type) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = type;
    e.window.windowID = SDL_GetWindowID(window->Handle());
    ASSERT_EQ(SDL_PushEvent(&e), 1);
    Drain();
  };
  EXPECT_EQ(draws(), 1);
  EXPECT_EQ(draws(), 0);
  // Both presents count here, the one that drew and the one that did not.
  EXPECT_EQ(window->PresentCount(), 2);  // an input script's frames count presents

  // One changed pixel is drawn once, and the frame copy takes its value. The same frame again
  // draws nothing.
  px[5 * 16 + 7] = 0x00FF0000;
  EXPECT_EQ(draws(), 1);
  EXPECT_EQ(window->FrameCopy()[5 * 16 + 7], 0xFF0000u);
  EXPECT_EQ(draws(), 0);

  // Each of these events makes the next present of an unchanged frame draw once, and only once.
  for (Uint8 type : {SDL_WINDOWEVENT_EXPOSED, SDL_WINDOWEVENT_SHOWN, SDL_WINDOWEVENT_RESTORED,
                     SDL_WINDOWEVENT_MAXIMIZED, SDL_WINDOWEVENT_MOVED, SDL_WINDOWEVENT_SIZE_CHANGED,
                     SDL_WINDOWEVENT_DISPLAY_CHANGED}) {
    SCOPED_TRACE(static_cast<int>(type));
    windowEvent(type);
    EXPECT_EQ(draws(), 1);
    EXPECT_EQ(draws(), 0);
  }
  // Gaining focus leaves the picture as it is, so nothing is drawn.
  windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
  EXPECT_EQ(draws(), 0);

  // A new overlay draws once, the same overlay again does not, and removing it draws again.
  window->SetOverlay({OverlayText{1, 1, "x", 0xFFFFFF, 8}});
  EXPECT_EQ(draws(), 1);
  window->SetOverlay({OverlayText{1, 1, "x", 0xFFFFFF, 8}});
  EXPECT_EQ(draws(), 0);
  window->SetOverlay({});
  EXPECT_EQ(draws(), 1);

  // Moving or resizing the window counts as a change, so it draws once.
  window->Move(0, 0, 32, 16);
  Drain();
  EXPECT_EQ(draws(), 1);
  EXPECT_EQ(draws(), 0);

  // After the render targets reset, the present reports kLost but still draws once.
  SDL_Event reset{};
  reset.type = SDL_RENDER_TARGETS_RESET;
  ASSERT_EQ(SDL_PushEvent(&reset), 1);
  Drain();
  const long long before = window->DrawCount();
  EXPECT_EQ(window->Present(frame, &all, 1, false), PresentResult::kLost);
  EXPECT_EQ(window->DrawCount() - before, 1);
}

// No frame has been presented, so there is nothing to save. No file is left behind.
TEST_F(SdlBackendTest, ScreenshotBeforeAnyFrameFails) {
  testsupport::TempDir dir;
  SdlWindow* window = MakeWindow();
  ASSERT_NE(window, nullptr);
  EXPECT_FALSE(window->SaveScreenshot(dir / "none.png"));
  EXPECT_FALSE(dir.Exists("none.png"));
}

// After each reset event the first present reports kLost and the next kOk. Index 63 is the last
// pixel of the 8x8 copy, and it keeps its value across both.
TEST_F(SdlBackendTest, LostTargetIsReportedOnceAndTheFrameSurvives) {
  SdlWindow* window = MakeWindow(8, 8);
  ASSERT_NE(window, nullptr);
  std::vector<uint32_t> px(64, 0x123456);
  FrameView frame{px.data(), 8, 8, 32};
  Rect all{0, 0, 8, 8};
  EXPECT_EQ(window->Present(frame, &all, 1, false), PresentResult::kOk);
  for (Uint32 type : {SDL_RENDER_TARGETS_RESET, SDL_RENDER_DEVICE_RESET}) {
    SCOPED_TRACE(type);
    SDL_Event e{};
    e.type = type;
    ASSERT_EQ(SDL_PushEvent(&e), 1);
    Drain();
    EXPECT_EQ(window->Present(frame, nullptr, 0, false), PresentResult::kLost);
    EXPECT_EQ(window->Present(frame, nullptr, 0, false), PresentResult::kOk);
    EXPECT_EQ(window->FrameCopy()[63], 0x123456u);
  }
}

TEST_F(SdlBackendTest, ADisabledCloseItemDropsTheCloseBoxButNotAPostedClose) {
  SdlWindow* window = MakeWindow(8, 8);
  ASSERT_NE(window, nullptr);
  // Pushes a close event from the window's close box and counts the WM_CLOSE messages it produces.
  auto closes = [&] {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_CLOSE;
    e.window.windowID = SDL_GetWindowID(window->Handle());
    EXPECT_EQ(SDL_PushEvent(&e), 1);
    int n = 0;
    for (const Message& m : Drain()) n += m.message == WM_CLOSE;
    return n;
  };
  // With the close item disabled, the close box yields no WM_CLOSE. A WM_CLOSE posted by the
  // program still comes through, and enabling the item brings the close box back.
  window->EnableCloseItem(false);
  EXPECT_EQ(closes(), 0);
  backend_->PostMessage(window, WM_CLOSE, 0, 0);
  EXPECT_EQ(Drain().size(), 1u);
  window->EnableCloseItem(true);
  EXPECT_EQ(closes(), 1);
}

// A 16x4 frame on an 8x8 window makes the game's size 16x4 and the copy 64 pixels.
TEST_F(SdlBackendTest, FrameOfAnotherSizeResizesTheCopyAndTheMapping) {
  SdlWindow* window = MakeWindow(8, 8);
  ASSERT_NE(window, nullptr);
  std::vector<uint32_t> px(16 * 4, 0x00FF00);
  FrameView frame{px.data(), 16, 4, 16 * 4};
  Rect all{0, 0, 16, 4};
  EXPECT_EQ(window->Present(frame, &all, 1, false), PresentResult::kOk);
  EXPECT_EQ(window->GameWidth(), 16);
  EXPECT_EQ(window->GameHeight(), 4);
  EXPECT_EQ(window->FrameCopy().size(), 64u);
  // A frame that is no frame is ignored.
  FrameView broken{px.data(), 16, 4, 8};
  EXPECT_EQ(window->Present(broken, &all, 1, false), PresentResult::kOk);
  EXPECT_EQ(window->FrameCopy().size(), 64u);
}

// Nearest sampling where every window pixel is one game pixel (1:1 and
// whole scales, with or without bars), filtering at any other scale.
TEST_F(SdlBackendTest, TextureIsFilteredOnlyWhenTheScaleIsNotWhole) {
  SdlWindow* window = MakeWindow(32, 24);
  ASSERT_NE(window, nullptr);
  ASSERT_TRUE(window->HasRenderer()) << SDL_GetError();
  std::vector<uint32_t> px(32 * 24, 0x808080);
  FrameView frame{px.data(), 32, 24, 32 * 4};
  Rect all{0, 0, 32, 24};
  const struct {
    int w, h;
    SDL_ScaleMode mode;
  } cases[] = {
      {32, 24, SDL_ScaleModeNearest},  // 1:1
      {64, 48, SDL_ScaleModeNearest},  // 2:1
      {64, 60, SDL_ScaleModeNearest},  // 2:1 with bars above and below
      {40, 24, SDL_ScaleModeNearest},  // 1:1 with bars at the sides
      {48, 36, SDL_ScaleModeLinear},   // 1.5:1
      {70, 50, SDL_ScaleModeLinear},   // 66 x 50
      {16, 12, SDL_ScaleModeLinear},   // 1:2
      {32, 24, SDL_ScaleModeNearest},  // back to 1:1
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    // The move is read from SDL's events by the Drain that follows it. The present then chooses
    // the texture's scale mode for the new size.
    window->Move(0, 0, c.w, c.h);
    Drain();
    EXPECT_EQ(window->Present(frame, &all, 1, false), PresentResult::kOk);
    EXPECT_EQ(window->TextureScaleMode(), c.mode);
  }
}

// Synthetic input-method events: the composition is only shown, the commit
// arrives whole and in order as CP932 bytes, and nothing is typed while text
// input is off.
TEST_F(SdlBackendTest, TextInputFollowsTheBoxAndOnlyCommitsAreTyped) {
  SdlWindow* window = MakeWindow();
  ASSERT_NE(window, nullptr);
  EXPECT_FALSE(SDL_IsTextInputActive()) << "off until a text box starts it";
  EXPECT_FALSE(window->IsTextInputOn());
  // Text events hold their text in e.text, editing events in e.edit. snprintf truncates to the
  // field's size and ends the text with a zero byte.
  auto push = [](Uint32 type, const char* utf8) {
    SDL_Event e{};
    e.type = type;
    char* text = type == SDL_TEXTINPUT ? e.text.text : e.edit.text;
    std::snprintf(text, SDL_TEXTINPUTEVENT_TEXT_SIZE, "%s", utf8);
    return SDL_PushEvent(&e);
  };
  // Each WM_CHAR carries one byte in wParam. This joins them into the bytes the game was given.
  auto typed = [&] {
    std::string bytes;
    for (const Message& m : Drain())
      if (m.message == WM_CHAR) bytes += static_cast<char>(m.wParam);
    return bytes;
  };
  // Text input is not yet started, so a committed "x" types nothing.
  push(SDL_TEXTINPUT, "x");
  EXPECT_EQ(typed(), "");

  window->StartTextInput();
  window->SetCompositionPoint(10, 20, 24);
  EXPECT_TRUE(SDL_IsTextInputActive());
  ASSERT_EQ(push(SDL_TEXTEDITING, "\xE3\x81\x8B\xE3\x82\x93"), 1);  // かん
  EXPECT_EQ(typed(), "");
  // The composition is only shown, in CP932, and no character is typed for it.
  EXPECT_EQ(window->GetCompositionText(), "\x82\xA9\x82\xF1");
  // One commit over two events: 漢字を, then 入力.
  ASSERT_EQ(push(SDL_TEXTINPUT, "\xE6\xBC\xA2\xE5\xAD\x97\xE3\x82\x92"), 1);
  ASSERT_EQ(push(SDL_TEXTINPUT, "\xE5\x85\xA5\xE5\x8A\x9B"), 1);
  // Two commits in a row are typed in order, every byte of the first before the second.
  EXPECT_EQ(typed(), "\x8A\xBF\x8E\x9A\x82\xF0\x93\xFC\x97\xCD");
  EXPECT_EQ(window->GetCompositionText(), "") << "cleared by the commit";

  // The composition left waiting here is cleared by StopTextInput. A commit that comes after the
  // stop types nothing.
  push(SDL_TEXTEDITING, "\xE3\x81\x82");
  typed();
  window->StopTextInput();
  EXPECT_FALSE(SDL_IsTextInputActive());
  EXPECT_EQ(window->GetCompositionText(), "") << "cleared by the stop";
  push(SDL_TEXTINPUT, "y");
  EXPECT_EQ(typed(), "");
}

// The overlay text and the opaque box behind it are drawn on the window only. Every pixel of the
// frame copy stays 0, as the game presented it.
TEST_F(SdlBackendTest, OverlayIsDrawnOverTheWindowNotIntoTheFrame) {
  SdlWindow* window = MakeWindow(64, 32);
  ASSERT_NE(window, nullptr);
  window->SetOverlay({OverlayText{2, 2, "Debug \x83\x65\x83\x58\x83\x67", 0xFFFFFF, 16}});
  std::vector<uint32_t> px(64 * 32, 0);
  FrameView frame{px.data(), 64, 32, 64 * 4};
  Rect all{0, 0, 64, 32};
  EXPECT_EQ(window->Present(frame, &all, 1, false), PresentResult::kOk);
  for (uint32_t p : window->FrameCopy()) ASSERT_EQ(p, 0u);
  // A line on an opaque box stays out of the frame too.
  OverlayText boxed{2, 2, "Debug", 0xFFFFFF, 16};
  boxed.background = 0x008000;
  window->SetOverlay({boxed});
  EXPECT_EQ(window->Present(frame, &all, 1, false), PresentResult::kOk);
  for (uint32_t p : window->FrameCopy()) ASSERT_EQ(p, 0u);
  window->SetOverlay({});
  // After the overlay is removed, a present with no rectangles still succeeds.
  EXPECT_EQ(window->Present(frame, nullptr, 0, false), PresentResult::kOk);
}

// Every pixel of the bitmap has the requested colour in its low 24 bits. Only the top byte, the
// glyph's coverage, tells ink from background. An empty line gives no bitmap.
TEST(SdlOverlayFont, RendersInkInTheColour) {
  OverlayFont font;
  if (!font.Ready()) GTEST_SKIP() << "no font face found by fontconfig";
  OverlayBitmap bitmap;
  ASSERT_TRUE(font.RenderLine("AB\x82\xA0", 16, 0x00FF8000, &bitmap));  // ABあ
  EXPECT_GT(bitmap.width, 16);
  EXPECT_GE(bitmap.height, 16);
  int inked = 0;
  for (uint32_t p : bitmap.argb) {
    EXPECT_EQ(p & 0xFFFFFF, 0xFF8000u);
    if (p >> 24) ++inked;
  }
  EXPECT_GT(inked, 20);
  EXPECT_FALSE(font.RenderLine("", 16, 0, &bitmap));
}

TEST_F(SdlBackendTest, IconFromIcoAndBmpFilesOthersRefused) {
  testsupport::TempDir dir;
  SdlWindow* window = MakeWindow();
  ASSERT_NE(window, nullptr);
  // A 1x1 32-bit icon.
  std::string ico("\0\0\1\0\1\0" "\1\1\0\0\1\0\x20\0" "\x30\0\0\0" "\x16\0\0\0", 22);
  std::string header("\x28\0\0\0" "\1\0\0\0" "\2\0\0\0" "\1\0" "\x20\0", 16);
  ico += header + std::string(24, '\0') + std::string("\x10\x20\x30\xFF", 4) + std::string(4, '\0');
  dir.Write("Game.ico", ico);
  // A zeroed 4x4 ARGB surface, saved so that a real BMP file exists to load.
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_ARGB8888);
  ASSERT_NE(s, nullptr);
  ASSERT_EQ(SDL_SaveBMP(s, (dir / "icon.bmp").c_str()), 0);
  SDL_FreeSurface(s);
  dir.Write("readme.txt", "not an icon");

  // The name is found without regard to case, so "game.ico" finds "Game.ico". A text file, a
  // missing file and an empty name are all refused.
  EXPECT_TRUE(window->SetIcon("game.ico"));  // names match without regard to case
  EXPECT_TRUE(window->SetIcon("icon.bmp"));
  EXPECT_FALSE(window->SetIcon("readme.txt"));
  EXPECT_FALSE(window->SetIcon("missing.ico"));
  EXPECT_FALSE(window->SetIcon(""));
}

TEST_F(SdlBackendTest, InputScriptGoesThroughSdlsQueueAtItsFrames) {
  testsupport::TempDir dir;
  // The window is twice the game's size: positions are scaled both ways.
  SdlWindow* window = MakeWindow(200, 100);
  ASSERT_NE(window, nullptr);
  std::vector<uint32_t> px(100 * 50, 0x336699);
  FrameView frame{px.data(), 100, 50, 100 * 4};
  Rect all{0, 0, 100, 50};
  window->Present(frame, &all, 1, false);
  Drain();
  // Text input must be on, or the script's text line would type nothing.
  window->StartTextInput();
  const std::string shot = dir / "at2.png";
  std::string error;
  // Each line gives the frame it plays at, then a command. One present has already happened, so
  // frame 2 is the next present.
  ASSERT_TRUE(backend_->ParseInputScript("2 move 10 20\n2 button 0 down\n"
                                         "2 key 65 down\n2 text \xE3\x81\x82\n"
                                         "3 wheel -120\n3 button 0 up\n3 key 13 altdown\n"
                                         "3 screenshot " + shot + "\n4 key 300 down\n4 close\n",
                                         &error))
      << error;
  EXPECT_TRUE(backend_->InputScriptCloses());
  EXPECT_TRUE(Drain().empty()) << "frame 2 is not there yet";

  // This present is frame 2, so its four lines arrive now as six messages.
  window->Present(frame, &all, 1, false);
  std::vector<Message> m = Drain();
  ASSERT_EQ(m.size(), 6u);
  // The move lands on the window: it sets its cursor first.
  EXPECT_EQ(m[0].message, WM_SETCURSOR);
  EXPECT_EQ(m[1].message, WM_MOUSEMOVE);
  EXPECT_EQ(m[1].lParam, MakeLParam(10, 20));
  EXPECT_EQ(m[2].message, WM_LBUTTONDOWN);
  EXPECT_EQ(m[2].wParam, static_cast<uintptr_t>(MK_LBUTTON));
  EXPECT_EQ(m[2].lParam, MakeLParam(10, 20));
  EXPECT_EQ(m[3].message, WM_KEYDOWN);
  EXPECT_EQ(m[3].wParam, static_cast<uintptr_t>('A'));
  // "あ" typed: its two CP932 bytes.
  EXPECT_EQ(m[4].message, WM_CHAR);
  EXPECT_EQ(m[4].wParam, 0x82u);
  EXPECT_EQ(m[5].wParam, 0xA0u);
  // Held state follows the script's events, just as it follows real ones.
  EXPECT_TRUE(backend_->IsKeyHeld(VK_LBUTTON));
  EXPECT_TRUE(backend_->IsKeyHeld('A'));

  window->Present(frame, &all, 1, false);
  m = Drain();
  ASSERT_EQ(m.size(), 3u);
  EXPECT_EQ(m[0].message, WM_MOUSEWHEEL);
  // The wheel delta sits in the high 16 bits of wParam. -120 as an unsigned 16-bit value is
  // 0xFF88.
  EXPECT_EQ(m[0].wParam >> 16, static_cast<uintptr_t>(static_cast<uint16_t>(-120)));
  EXPECT_EQ(m[0].lParam, MakeLParam(10, 20));
  EXPECT_EQ(m[1].message, WM_LBUTTONUP);
  // The altdown key in the script arrives as WM_SYSKEYDOWN.
  EXPECT_EQ(m[2].message, WM_SYSKEYDOWN);
  EXPECT_FALSE(backend_->IsKeyHeld(VK_LBUTTON));
  EXPECT_TRUE(dir.Exists("at2.png"));

  // A code no key gives is left out with a line on stderr.
  testing::internal::CaptureStderr();
  window->Present(frame, &all, 1, false);
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("300"), std::string::npos) << err;
  m = Drain();
  ASSERT_EQ(m.size(), 1u);
  EXPECT_EQ(m[0].message, WM_CLOSE);
}

TEST_F(SdlBackendTest, InputScriptFileErrorsNameTheFile) {
  testsupport::TempDir dir;
  // The unknown command "jump" is on the file's second line, and the error names both the file and
  // that line. A missing file is named in its own error.
  dir.Write("bad.txt", "0 key 65 down\n5 jump\n");
  std::string error;
  EXPECT_FALSE(backend_->LoadInputScript(dir / "bad.txt", &error));
  EXPECT_NE(error.find("bad.txt"), std::string::npos) << error;
  EXPECT_NE(error.find("line 2"), std::string::npos) << error;
  EXPECT_FALSE(backend_->LoadInputScript(dir / "missing.txt", &error));
  EXPECT_NE(error.find("missing.txt"), std::string::npos) << error;
}

TEST_F(SdlBackendTest, BoxWithoutADisplayGoesToStderrWithTheCautiousAnswer) {
  // With neither display variable set, the box has nowhere to appear. It is written to stderr as
  // "[box] caption: text" in UTF-8, and each kind returns its cautious answer: IDNO for yes/no,
  // IDOK for OK.
  unsetenv("DISPLAY");
  unsetenv("WAYLAND_DISPLAY");
  // "エラー" as caption, "ファイル" as text, CP932.
  const std::string caption = "\x83\x47\x83\x89\x81\x5B";
  const std::string text = "\x83\x74\x83\x40\x83\x43\x83\x8B";
  testing::internal::CaptureStderr();
  int yesNo = backend_->MessageBox(nullptr, text, caption, MB_YESNO | MB_ICONWARNING);
  int ok = backend_->MessageBox(nullptr, text, caption, MB_OK | MB_ICONERROR);
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(yesNo, IDNO);
  EXPECT_EQ(ok, IDOK);
  EXPECT_NE(err.find("[box] \xE3\x82\xA8\xE3\x83\xA9\xE3\x83\xBC: "
                     "\xE3\x83\x95\xE3\x82\xA1\xE3\x82\xA4\xE3\x83\xAB\n"),
            std::string::npos)
      << err;
}

TEST_F(SdlBackendTest, DebugOutputOnlyWhenSwitchedOn) {
  testing::internal::CaptureStderr();
  // Debug output is off at this point, so "quiet" is never printed. The switch is turned off again
  // so later tests stay quiet.
  backend_->DebugOutput("quiet\n");
  SetSdlDebugOutput(true);
  backend_->DebugOutput("\x83\x65\x83\x58\x83\x67\n");
  SetSdlDebugOutput(false);
  std::string err = testing::internal::GetCapturedStderr();
  // Only the line written while the switch was on reaches stderr, converted to UTF-8.
  EXPECT_EQ(err, "\xE3\x83\x86\xE3\x82\xB9\xE3\x83\x88\n");
}

TEST_F(SdlBackendTest, ClockReadings) {
  uint32_t t0 = backend_->GetTicks();
  backend_->Sleep(5);
  // The check allows one millisecond less than the sleep.
  EXPECT_GE(backend_->GetTicks() - t0, 4u);

  // The UTC reading is bracketed by two epoch readings. timegm turns its fields back into seconds,
  // which must fall between them. It also fills in tm_wday, which the weekday is checked against.
  int64_t before = backend_->EpochSeconds();
  LocalTime utc = backend_->GetUtcTime();
  int64_t after = backend_->EpochSeconds();
  std::tm t{};
  t.tm_year = utc.year - 1900;
  t.tm_mon = utc.month - 1;
  t.tm_mday = utc.day;
  t.tm_hour = utc.hour;
  t.tm_min = utc.minute;
  t.tm_sec = utc.second;
  int64_t seconds = static_cast<int64_t>(timegm(&t));
  EXPECT_GE(seconds, before);
  EXPECT_LE(seconds, after);
  EXPECT_EQ(utc.weekday, t.tm_wday);
  EXPECT_GE(utc.millisecond, 0);
  EXPECT_LT(utc.millisecond, 1000);

  LocalTime local = backend_->GetLocalTime();
  EXPECT_GE(local.month, 1);
  EXPECT_LE(local.month, 12);
  EXPECT_GE(local.weekday, 0);
  EXPECT_LE(local.weekday, 6);
}

// The program asks for a display the player can see: SDL's offscreen and
// dummy drivers open but show nothing, so they are refused with the reason
// (the program then runs headless).
TEST(SdlDisplayChoice, DriversThatShowNothingAreRefusedWhenAWindowMustShow) {
  // kVisible refuses both drivers and names the driver in its error, while kAny accepts them. At
  // the end the variable is set back to dummy, for the tests that follow in this program.
  for (const char* driver : {"offscreen", "dummy"}) {
    SCOPED_TRACE(driver);
    setenv("SDL_VIDEODRIVER", driver, 1);
    std::string error;
    EXPECT_EQ(CreateSdlBackend(&error, SdlDisplay::kVisible), nullptr);
    EXPECT_NE(error.find(driver), std::string::npos) << error;
    // The same driver will do where nothing has to be seen.
    auto any = CreateSdlBackend(&error, SdlDisplay::kAny);
    EXPECT_NE(any, nullptr) << error;
  }
  setenv("SDL_VIDEODRIVER", "dummy", 1);
}

TEST(SdlRendererChoice, OpenGlRasterisersOnTheCpuAreToldFromGpus) {
  const struct {
    const char* name;
    bool cpu;
  } cases[] = {
      {"llvmpipe (LLVM 15.0.7, 256 bits)", true},
      {"softpipe", true},
      {"Software Rasterizer", true},
      {"Google SwiftShader", true},
      {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
      {"AMD Radeon RX 6600 (navi23, LLVM 15.0.7, DRM 3.49, 6.1.0)", false},
      {"NVIDIA GeForce GTX 1060 6GB/PCIe/SSE2", false},
      {"", false},
      {nullptr, false},
  };
  // Mesa's and SwiftShader's software names count as CPU. GPU names, the empty string and null do
  // not.
  for (const auto& c : cases) {
    EXPECT_EQ(GlRendererDrawsOnCpu(c.name), c.cpu) << (c.name ? c.name : "(null)");
  }
}

// On a display whose OpenGL rasterises on the CPU (Xvfb's is Mesa's), the
// game's window draws with SDL's software renderer; what the X server
// shows is the whole first frame and then each changed band.
TEST(SdlWindowXvfb, CpuRasterisedOpenGlGivesWayToTheSoftwareRenderer) {
  if (!std::getenv("ZOR_XVFB")) GTEST_SKIP() << "needs a virtual display (tests/support/xvfb.sh)";
  unsetenv("SDL_VIDEODRIVER");
  const char* chosen = std::getenv("SDL_RENDER_DRIVER");
  if (chosen && *chosen) GTEST_SKIP() << "SDL_RENDER_DRIVER chooses the renderer";
  std::string error;
  std::unique_ptr<Backend> backend = CreateSdlBackend(&error, SdlDisplay::kVisible);
  ASSERT_NE(backend, nullptr) << error;

  // What OpenGL draws with here, asked on a window of its own.
  std::string gl;
  // A hidden 8x8 window with an accelerated renderer shows which OpenGL renderer this display
  // gives. The test is skipped when that renderer is a GPU.
  SDL_Window* probe = SDL_CreateWindow("", 0, 0, 8, 8, SDL_WINDOW_HIDDEN);
  ASSERT_NE(probe, nullptr) << SDL_GetError();
  if (SDL_Renderer* r = SDL_CreateRenderer(probe, -1, SDL_RENDERER_ACCELERATED)) {
    gl = OpenGlRendererOf(r);
    SDL_DestroyRenderer(r);
  }
  SDL_DestroyWindow(probe);
  if (!GlRendererDrawsOnCpu(gl.c_str())) GTEST_SKIP() << "OpenGL here is \"" << gl << "\"";

  constexpr int kW = 64, kH = 48;
  WindowDesc desc;
  desc.x = 0;
  desc.y = 0;
  desc.clientWidth = kW;
  desc.clientHeight = kH;
  desc.title = "zor";
  auto* window = dynamic_cast<SdlWindow*>(backend->CreateWindow(desc));
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->RendererName(), "software") << "OpenGL here is \"" << gl << "\"";

  std::vector<uint32_t> frame(kW * kH, 0x00204060);
  FrameView view{frame.data(), kW, kH, kW * 4};
  const Rect all{0, 0, kW, kH};
  EXPECT_EQ(window->Present(view, &all, 1, false), PresentResult::kOk);
  // Rows 20 to 29 change, so the second present draws again. The frame copy then matches the whole
  // frame.
  for (int y = 20; y < 30; ++y) {
    for (int x = 0; x < kW; ++x) frame[y * kW + x] = 0x00C0A080;
  }
  EXPECT_EQ(window->Present(view, &all, 1, false), PresentResult::kOk);
  EXPECT_EQ(window->DrawCount(), 2);
  EXPECT_EQ(window->FrameCopy(), frame);
#ifdef ZOR_X_CURSOR
  const Point origin = window->GetClientOrigin();
  std::vector<uint32_t> screen;
  int sw = 0, sh = 0;
  ASSERT_TRUE(testsupport::GrabScreenWithCursor(&screen, &sw, &sh, &error)) << error;
  ASSERT_LE(origin.x + kW, sw);
  ASSERT_LE(origin.y + kH, sh);
  // Rows 0, 19, 30 and 47 should show the first colour, and rows 20 and 29 the band's, at both
  // edge columns. The screen grab reads them at the window's client origin.
  for (const int y : {0, 19, 20, 29, 30, kH - 1}) {
    for (const int x : {0, kW - 1}) {
      EXPECT_EQ(screen[static_cast<size_t>(origin.y + y) * sw + origin.x + x] & 0xFFFFFF, frame[y * kW + x])
          << x << "," << y;
    }
  }
#endif
  backend->DestroyWindow(window);
}

// Under an address-space limit that leaves less than an accelerated
// renderer may map for itself, the window draws with SDL's software
// renderer, even where SDL_RENDER_DRIVER asks for OpenGL, and says so.
TEST(SdlWindowXvfb, AnAddressSpaceLimitGivesTheSoftwareRenderer) {
  if (!std::getenv("ZOR_XVFB")) GTEST_SKIP() << "needs a virtual display (tests/support/xvfb.sh)";
  unsetenv("SDL_VIDEODRIVER");
  rlimit old{};
  ASSERT_EQ(getrlimit(RLIMIT_AS, &old), 0);
  rlimit tight = old;
  // The limit leaves room for 1 GiB (1 << 30 bytes) beyond what is already mapped. The test is
  // skipped if the hard limit is below that.
  tight.rlim_cur = AddressSpaceMapped() + (rlim_t{1} << 30);
  if (old.rlim_max != RLIM_INFINITY && tight.rlim_cur > old.rlim_max)
    GTEST_SKIP() << "the hard limit is lower";
  const char* chosen = std::getenv("SDL_RENDER_DRIVER");
  const std::string kept = chosen ? chosen : "";
  // The OpenGL request overrides any renderer chosen by the environment. The earlier value is put
  // back afterwards.
  setenv("SDL_RENDER_DRIVER", "opengl", 1);
  std::string error;
  std::unique_ptr<Backend> backend = CreateSdlBackend(&error, SdlDisplay::kVisible);
  ASSERT_NE(backend, nullptr) << error;
  WindowDesc desc;
  desc.clientWidth = 64;
  desc.clientHeight = 48;
  desc.title = "zor";
  // The limit applies only while the window is made. It is lifted before any assertion, so a
  // failure does not leave the process limited.
  ASSERT_EQ(setrlimit(RLIMIT_AS, &tight), 0);
  testing::internal::CaptureStderr();
  auto* window = dynamic_cast<SdlWindow*>(backend->CreateWindow(desc));
  const std::string said = testing::internal::GetCapturedStderr();
  setrlimit(RLIMIT_AS, &old);
  if (kept.empty())
    unsetenv("SDL_RENDER_DRIVER");
  else
    setenv("SDL_RENDER_DRIVER", kept.c_str(), 1);
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->RendererName(), "software");
  // The window makes do with the software renderer, and stderr tells why, with the limit in MB.
  EXPECT_NE(said.find("zor: the address space is limited to "), std::string::npos) << said;
  EXPECT_NE(said.find(" MB (ulimit -v); the window draws with SDL's software renderer\n"),
            std::string::npos)
      << said;
  backend->DestroyWindow(window);
}

}  // namespace
}  // namespace platform::sdl
