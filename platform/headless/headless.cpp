/*
 * Serves as the headless backend: a virtual clock, logged message boxes, a message queue filled by
 * injected input and by an input script, and a window that keeps the presented frame in memory.
 * HeadlessBackend's state sits under one mutex, while HeadlessWindow is used from the presenting
 * thread without it. Each Present or PresentColor counts a frame and calls OnPresented, which
 * prints hashes, writes screenshots, runs the frame observer and then posts the script's events
 * due by that count. Rectangles of a lasting frame are copied lazily: Settle runs before any read
 * of the frame or before their source pixels change.
 */
#include "platform/headless/headless.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <iterator>
#include <string>

#include "platform/common/localtime.h"
#include "platform/codec.h"
#include "platform/common/png_writer.h"
#include "platform/common/signals.h"
#include "platform/glyphs.h"

namespace platform {
namespace {

constexpr int64_t kDefaultEpochBase = 1767225600;  // 2026-01-01 00:00:00 UTC

// gmtime_r turns the seconds into UTC fields, and those fields are passed on as the local time, so
// local time and UTC are the same here.
LocalTime FromEpochMs(int64_t epochSeconds, int millisecond) {
  time_t t = static_cast<time_t>(epochSeconds);
  struct tm tm {};
  gmtime_r(&t, &tm);
  return ToLocalTime(tm, millisecond);
}

// Builds the MK_ flags of the mouse buttons marked held in the 256-entry key table, so button and
// wheel messages carry the state after their own change.
uintptr_t ButtonMask(const bool* held) {
  uintptr_t mask = 0;
  if (held[VK_LBUTTON]) mask |= MK_LBUTTON;
  if (held[VK_RBUTTON]) mask |= MK_RBUTTON;
  if (held[VK_MBUTTON]) mask |= MK_MBUTTON;
  return mask;
}

// These three arrays run in parallel and are indexed by button number (0 left, 1 right, 2 middle),
// matching InjectButton's range check.
constexpr int kButtonVk[3] = {VK_LBUTTON, VK_RBUTTON, VK_MBUTTON};
constexpr uint32_t kButtonDown[3] = {WM_LBUTTONDOWN, WM_RBUTTONDOWN, WM_MBUTTONDOWN};
constexpr uint32_t kButtonUp[3] = {WM_LBUTTONUP, WM_RBUTTONUP, WM_MBUTTONUP};

}  // namespace

HeadlessBackend::HeadlessBackend() : epochBase_(kDefaultEpochBase), boxAnswer_(IDNO) {}

HeadlessBackend::~HeadlessBackend() = default;

// ticks_ is 64-bit, but this returns only its low 32 bits, so the tick count wraps: 2^32 + 5 ms
// reads as 5. GetUtcTime uses the full count, so wall time does not wrap.
uint32_t HeadlessBackend::GetTicks() {
  std::lock_guard<std::mutex> lock(mutex_);
  return static_cast<uint32_t>(ticks_);
}

void HeadlessBackend::Sleep(uint32_t ms) { AdvanceClock(ms); }

void HeadlessBackend::AdvanceClock(uint32_t ms) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // Sleep goes through here, so the engine's sleeps are the only thing besides tests that moves
    // time.
    ticks_ += ms;
  }
  // Outside the lock: notifications wake threads that may read the clock.
  audio_.Advance(ms);
}

void HeadlessBackend::SetTicks(uint32_t ticks) {
  std::lock_guard<std::mutex> lock(mutex_);
  ticks_ = ticks;
}

void HeadlessBackend::SetEpochBase(int64_t seconds) {
  std::lock_guard<std::mutex> lock(mutex_);
  epochBase_ = seconds;
}

LocalTime HeadlessBackend::GetLocalTime() { return GetUtcTime(); }

// For example, ticks_ 61500 gives epochBase_ + 61 seconds and millisecond 500.
LocalTime HeadlessBackend::GetUtcTime() {
  std::lock_guard<std::mutex> lock(mutex_);
  return FromEpochMs(epochBase_ + static_cast<int64_t>(ticks_ / 1000),
                     static_cast<int>(ticks_ % 1000));
}

int64_t HeadlessBackend::EpochSeconds() {
  std::lock_guard<std::mutex> lock(mutex_);
  return epochBase_ + static_cast<int64_t>(ticks_ / 1000);
}

int HeadlessBackend::MessageBox(Window*, const std::string& text, const std::string& caption,
                                int style) {
  std::lock_guard<std::mutex> lock(mutex_);
  // Only a style whose low four bits equal MB_YESNO takes the configured answer; every other
  // button set, including Yes/No/Cancel, gets IDOK.
  int answer = (style & 0x0F) == MB_YESNO ? boxAnswer_ : IDOK;
  // Each box is recorded under the lock, so Boxes() returns boxes in call order even when they
  // come from several threads.
  boxes_.push_back({caption, text, style, answer});
  if (boxEcho_)
    std::fprintf(stderr, "[box] %s: %s\n", Cp932ToUtf8(caption).c_str(), Cp932ToUtf8(text).c_str());
  return answer;
}

void HeadlessBackend::SetBoxAnswer(int answer) {
  std::lock_guard<std::mutex> lock(mutex_);
  boxAnswer_ = answer;
}

std::vector<BoxRecord> HeadlessBackend::Boxes() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return boxes_;
}

void HeadlessBackend::ClearBoxes() {
  std::lock_guard<std::mutex> lock(mutex_);
  boxes_.clear();
}

void HeadlessBackend::SetBoxEcho(bool echo) {
  std::lock_guard<std::mutex> lock(mutex_);
  boxEcho_ = echo;
}

void HeadlessBackend::DebugOutput(const std::string& text) {
  std::lock_guard<std::mutex> lock(mutex_);
  debugLines_.push_back(text);
  if (debugEcho_) std::fputs(TraceLine(text).c_str(), stderr);
}

void HeadlessBackend::SetDebugEcho(bool echo) {
  std::lock_guard<std::mutex> lock(mutex_);
  debugEcho_ = echo;
}

std::vector<std::string> HeadlessBackend::DebugLines() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return debugLines_;
}

void HeadlessBackend::ClearDebugLines() {
  std::lock_guard<std::mutex> lock(mutex_);
  debugLines_.clear();
}

void HeadlessBackend::ErrorOutput(const std::string& text) {
  std::lock_guard<std::mutex> lock(mutex_);
  errorLines_.push_back(text);
  // The base class prints the line; this only decides whether to call it, and the line is kept
  // either way.
  if (errorEcho_) Backend::ErrorOutput(text);
}

void HeadlessBackend::SetErrorEcho(bool echo) {
  std::lock_guard<std::mutex> lock(mutex_);
  errorEcho_ = echo;
}

std::vector<std::string> HeadlessBackend::ErrorLines() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return errorLines_;
}

void HeadlessBackend::ClearErrorLines() {
  std::lock_guard<std::mutex> lock(mutex_);
  errorLines_.clear();
}

DesktopInfo HeadlessBackend::GetDesktop() {
  std::lock_guard<std::mutex> lock(mutex_);
  return desktop_;
}

void HeadlessBackend::SetDesktop(const DesktopInfo& desktop) {
  std::lock_guard<std::mutex> lock(mutex_);
  desktop_ = desktop;
}

Window* HeadlessBackend::CreateWindow(const WindowDesc& desc) {
  window_ = std::make_unique<HeadlessWindow>(this, desc);
  return window_.get();
}

// The window is not deleted: WM_DESTROY goes straight to its handler, and then the window is
// hidden and its handler dropped. window_ therefore still points at it, and messages injected
// later still name it.
void HeadlessBackend::DestroyWindow(Window* window) {
  if (!window) return;
  window->Call(WM_DESTROY, 0, 0);
  // The object stays so tests can still read the last frame; the engine no
  // longer reaches it.
  window->Show(false);
  window->SetHandler(nullptr, nullptr);
}

// With remove false the front message stays queued, so a later call returns it again.
bool HeadlessBackend::PeekMessage(Message* out, bool remove) {
  std::lock_guard<std::mutex> lock(mutex_);
  // A termination signal is a close request, before what is waiting: the
  // run ends at its next message.
  if (window_ && TakeTerminationSignal()) {
    queue_.push_front({window_.get(), WM_CLOSE, 0, 0});
  }
  if (queue_.empty()) return false;
  *out = queue_.front();
  if (remove) queue_.pop_front();
  return true;
}

void HeadlessBackend::PostMessage(Window* window, uint32_t message, uintptr_t wParam,
                                  intptr_t lParam) {
  std::lock_guard<std::mutex> lock(mutex_);
  queue_.push_back({window, message, wParam, lParam});
}

void HeadlessBackend::ForgetFrame(const uint32_t* pixels) {
  if (window_) window_->Forget(pixels);
}

bool HeadlessBackend::IsKeyHeld(int vk) {
  std::lock_guard<std::mutex> lock(mutex_);
  // Keys outside 0..255 read as not held rather than indexing past held_.
  return vk >= 0 && vk < 256 && held_[vk];
}

void HeadlessBackend::InjectKey(int vk, bool down, bool alt) {
  if (vk < 0 || vk > 255) return;
  std::lock_guard<std::mutex> lock(mutex_);
  // A key down while the key is held is an auto-repeat.
  const intptr_t repeat = down && held_[vk] ? KEY_REPEAT_LPARAM : 0;
  held_[vk] = down;
  Window* w = window_.get();
  // Alt+Return posts only the system key message and no WM_CHAR. Alt with any other key goes down
  // the normal path, but without the control character.
  if (alt && vk == VK_RETURN) {
    queue_.push_back({w, down ? WM_SYSKEYDOWN : WM_SYSKEYUP, static_cast<uintptr_t>(vk), repeat});
    return;
  }
  queue_.push_back({w, down ? WM_KEYDOWN : WM_KEYUP, static_cast<uintptr_t>(vk), repeat});
  // Editing keys also type their control character, as on the desktop.
  if (down && !alt && (vk == VK_BACK || vk == VK_TAB || vk == VK_RETURN || vk == VK_ESCAPE))
    queue_.push_back({w, WM_CHAR, static_cast<uintptr_t>(vk), 0});
}

// window_ is read here before the lock is taken. The conversion happens outside the lock, and each
// CP932 byte becomes its own WM_CHAR, so a double-byte character arrives as two messages with the
// lead byte first.
void HeadlessBackend::InjectText(const std::string& utf8) {
  // As on the desktop, text reaches the game only while text input is on.
  if (!window_ || !window_->IsTextInputOn()) return;
  std::string bytes = Utf8ToCp932(utf8, true);
  std::lock_guard<std::mutex> lock(mutex_);
  for (unsigned char b : bytes) queue_.push_back({window_.get(), WM_CHAR, b, 0});
}

void HeadlessBackend::InjectMouseMove(int x, int y) {
  std::lock_guard<std::mutex> lock(mutex_);
  // The position is stored even when it lies outside the client area, and buttons and the wheel
  // report the last stored position.
  mouseX_ = x;
  mouseY_ = y;
  // Over the client area the window sets its cursor first, as on a desktop.
  if (window_) {
    Window* window = window_.get();
    const Point size = window->GetClientSize();
    if (x >= 0 && y >= 0 && x < size.x && y < size.y) {
      // The WM_SETCURSOR is queued before the move, with the window as wParam and HTCLIENT packed
      // with WM_MOUSEMOVE as lParam. A point outside the client size gets only the WM_MOUSEMOVE.
      queue_.push_back({window, WM_SETCURSOR, reinterpret_cast<uintptr_t>(window),
                        MakeLParam(HTCLIENT, static_cast<int>(WM_MOUSEMOVE))});
    }
  }
  queue_.push_back({window_.get(), WM_MOUSEMOVE, ButtonMask(held_), MakeLParam(x, y)});
}

void HeadlessBackend::InjectMouseLeave() {
  std::lock_guard<std::mutex> lock(mutex_);
  queue_.push_back({window_.get(), WM_MOUSELEAVE, 0, 0});
}

void HeadlessBackend::InjectButton(int button, bool down) {
  if (button < 0 || button > 2) return;
  std::lock_guard<std::mutex> lock(mutex_);
  // held_ changes before ButtonMask reads it, so a left down carries MK_LBUTTON and the matching
  // up no longer does.
  held_[kButtonVk[button]] = down;
  queue_.push_back({window_.get(), down ? kButtonDown[button] : kButtonUp[button],
                    ButtonMask(held_), MakeLParam(mouseX_, mouseY_)});
}

void HeadlessBackend::ReleaseButtonSilently(int button) {
  if (button < 0 || button > 2) return;
  std::lock_guard<std::mutex> lock(mutex_);
  // This clears the held state only, so the next mouse message's mask no longer shows the button
  // and no up message is ever queued.
  held_[kButtonVk[button]] = false;
}

void HeadlessBackend::InjectWheel(int delta) {
  std::lock_guard<std::mutex> lock(mutex_);
  // wParam packs the held-button mask with the wheel delta.
  uintptr_t wParam = static_cast<uintptr_t>(MakeLParam(static_cast<int>(ButtonMask(held_)), delta));
  queue_.push_back({window_.get(), WM_MOUSEWHEEL, wParam, MakeLParam(mouseX_, mouseY_)});
}

void HeadlessBackend::InjectClose() {
  std::lock_guard<std::mutex> lock(mutex_);
  // A disabled close box does nothing, as on the desktop.
  if (window_ && !window_->IsCloseItemEnabled()) return;
  queue_.push_back({window_.get(), WM_CLOSE, 0, 0});
}

bool HeadlessBackend::LoadInputScript(const std::string& hostPath, std::string* error) {
  // Events due at the current present count (frame 0 when nothing has been shown yet) are posted
  // at once; later ones wait for OnPresented.
  if (!script_.Load(hostPath, error)) return false;
  DeliverScriptEvents();
  return true;
}

bool HeadlessBackend::ParseInputScript(const std::string& text, std::string* error) {
  if (!script_.Parse(text, error)) return false;
  DeliverScriptEvents();
  return true;
}

void HeadlessBackend::Apply(const InputEvent& e) {
  using Kind = InputEvent::Kind;
  switch (e.kind) {
    case Kind::kKey: InjectKey(e.a, e.down, e.alt); break;
    case Kind::kText: InjectText(e.text); break;
    case Kind::kMove: InjectMouseMove(e.a, e.b); break;
    case Kind::kButton: InjectButton(e.a, e.down); break;
    case Kind::kWheel: InjectWheel(e.a); break;
    case Kind::kClose: InjectClose(); break;
    // A screenshot event writes the frame as it stands before the next present, through the same
    // path as ScreenshotAt.
    case Kind::kScreenshot: SaveFrame(e.text); break;
  }
}

bool HeadlessBackend::SaveFrame(const std::string& hostPath) {
  if (window_ && window_->SaveScreenshot(hostPath)) {
    std::printf("screenshot: %s\n", hostPath.c_str());
    return true;
  }
  std::fprintf(stderr, "zor: could not write the screenshot %s\n", hostPath.c_str());
  return false;
}

void HeadlessBackend::DeliverScriptEvents() {
  // Without a window the count is 0, so only frame-0 events are due.
  long long presented = window_ ? window_->PresentCount() : 0;
  for (const InputEvent& e : script_.TakeDue(presented)) Apply(e);
}

// A negative interval is clamped to 0, which turns periodic hashing off.
void HeadlessBackend::SetHashEvery(int n) { hashEvery_ = n < 0 ? 0 : n; }

void HeadlessBackend::SetScreenshotPath(const std::string& hostPath) { screenshotPath_ = hostPath; }

void HeadlessBackend::ScreenshotAt(long long frame, const std::string& hostPath) {
  // A multimap lets one frame be written to several files, while HashAt's set keeps a frame only
  // once.
  screenshotsAt_.emplace(frame, hostPath);
}

void HeadlessBackend::HashAt(long long frame) { hashesAt_.insert(frame); }

bool HeadlessBackend::ReportFramesNotReached() const {
  const long long shown = window_ ? window_->PresentCount() : 0;
  // One line for one cause, however many frames were asked for.
  const auto shots = screenshotsAt_.upper_bound(shown);
  const auto hashes = hashesAt_.upper_bound(shown);
  const auto shotCount = std::distance(shots, screenshotsAt_.end());
  const auto hashCount = std::distance(hashes, hashesAt_.end());
  if (shotCount == 0 && hashCount == 0) return false;
  std::string what;
  if (shotCount == 1 && hashCount == 0) what = shots->second + " was not written";
  if (shotCount == 0 && hashCount == 1) what = "its hash was not printed";
  if (shotCount > 1 || (shotCount == 1 && hashCount > 0)) {
    const auto last = std::prev(screenshotsAt_.end());
    what = std::to_string(shotCount) + (shotCount == 1 ? " screenshot was" : " screenshots were") +
           " not written (" + (shotCount == 1 ? shots->second + " at frame " + std::to_string(shots->first)
                                              : shots->second + " at frame " + std::to_string(shots->first) +
                                                    " to " + last->second + " at frame " + std::to_string(last->first)) +
           ")";
  }
  if (hashCount > 1 || (hashCount == 1 && shotCount > 0)) {
    if (!what.empty()) what += "; ";
    what += std::to_string(hashCount) + (hashCount == 1 ? " hash was" : " hashes were") + " not printed (frame " +
            std::to_string(*hashes) +
            (hashCount == 1 ? "" : " to " + std::to_string(*std::prev(hashesAt_.end()))) + ")";
  }
  // LLONG_MAX stands in for an empty kind, so min picks the earliest unreached frame of the kinds
  // that have one.
  const long long first = std::min(shotCount > 0 ? shots->first : LLONG_MAX, hashCount > 0 ? *hashes : LLONG_MAX);
  std::fprintf(stderr, "zor: the run ended at frame %lld, before frame %lld: %s\n", shown, first, what.c_str());
  return true;
}

void HeadlessBackend::OnPresented() {
  long long n = window_->PresentCount();
  // Frame n is hashed when it is a multiple of the interval or was asked for by HashAt; frame 0
  // never reaches here because presents_ is incremented first.
  if ((hashEvery_ > 0 && n % hashEvery_ == 0) || hashesAt_.count(n))
    std::printf("frame %lld %016llx\n", n, static_cast<unsigned long long>(window_->FrameHash()));
  // A failed write of the every-frame screenshot does not set screenshotFailed_; only ScreenshotAt
  // files do.
  if (!screenshotPath_.empty()) window_->SaveScreenshot(screenshotPath_);
  auto [first, last] = screenshotsAt_.equal_range(n);
  for (auto it = first; it != last; ++it)
    if (!SaveFrame(it->second)) screenshotFailed_ = true;
  // The observer runs before the script's events, so it sees the frame before that frame's
  // scripted input is queued.
  if (frameObserver_) frameObserver_(n);
  DeliverScriptEvents();
}

HeadlessBackend& InstallHeadless() {
  auto backend = std::make_unique<HeadlessBackend>();
  // The reference is taken before the unique_ptr is moved away; the installed backend owns the
  // object from then on.
  HeadlessBackend& ref = *backend;
  Install(std::move(backend));
  return ref;
}

// --- HeadlessWindow ---

HeadlessWindow::HeadlessWindow(HeadlessBackend* owner, const WindowDesc& desc)
    : owner_(owner),
      x_(desc.x),
      y_(desc.y),
      width_(desc.clientWidth),
      height_(desc.clientHeight),
      title_(desc.title),
      visible_(desc.visible) {
  if (!desc.iconFile.empty()) SetIcon(desc.iconFile);
}

// This only records the path and always succeeds; the file is not opened.
bool HeadlessWindow::SetIcon(const std::string& path) {
  icon_ = path;
  return true;
}

void HeadlessWindow::Move(int x, int y, int clientWidth, int clientHeight) {
  x_ = x;
  y_ = y;
  width_ = clientWidth;
  height_ = clientHeight;
}

bool HeadlessWindow::SetFullScreen(bool on) {
  // Only turning full screen on can be refused; turning it off always succeeds.
  if (on && refuseFullScreen_) return false;
  fullScreen_ = on;
  return true;
}

// This goes through injection, so a warp posts the same WM_SETCURSOR/WM_MOUSEMOVE pair as a real
// move.
void HeadlessWindow::WarpPointer(int x, int y) { owner_->InjectMouseMove(x, y); }

Point HeadlessWindow::GetDisplayMode() const {
  // In full screen the client size is reported as the display mode; otherwise the desktop's
  // virtual size is.
  if (fullScreen_) return {width_, height_};
  DesktopInfo d = owner_->GetDesktop();
  return {d.virtualWidth, d.virtualHeight};
}

PresentResult HeadlessWindow::Present(const FrameView& frame, const Rect* rects, int count,
                                      bool) {
  // A lost present neither counts a frame nor calls OnPresented, and it leaves the frame and
  // waiting rectangles as they were.
  if (loseNext_) {
    loseNext_ = false;
    lastRects_.clear();
    return PresentResult::kLost;
  }
  lastRects_.clear();
  // An empty frame still counts as presented, with no rectangles.
  if (!frame.pixels || frame.width <= 0 || frame.height <= 0) return PresentResult::kOk;
  if (frame.width != frameWidth_ || frame.height != frameHeight_) {
    frameWidth_ = frame.width;
    frameHeight_ = frame.height;
    // A new block, black until rectangles are copied into it.
    frame_ = {};
    frame_.resize(static_cast<size_t>(frameWidth_) * frameHeight_);
    pending_.clear();
    source_ = FrameView{};
    colorPending_ = false;
  }
  // A colour waiting under rectangles that leave some of it.
  if (colorPending_) {
    bool whole = false;
    for (int i = 0; i < count && !whole; ++i)
      whole = rects[i].left <= 0 && rects[i].top <= 0 && rects[i].right >= frameWidth_ &&
              rects[i].bottom >= frameHeight_;
    // When one rectangle covers the whole frame it will overwrite the colour completely, so the
    // colour is discarded unwritten. Otherwise it is written now, together with any earlier
    // rectangles, so that this present's rectangles land on top of it.
    if (whole)
      colorPending_ = false;
    else
      Settle();
  }
  // Rectangles waiting in other pixels than these are copied while those
  // still show what was presented.
  if (!pending_.empty() && (!frame.lasting || source_.pixels != frame.pixels ||
                            source_.pitch != frame.pitch))
    Settle();
  for (int i = 0; i < count; ++i) {
    Rect r = rects[i];
    if (r.left < 0) r.left = 0;
    if (r.top < 0) r.top = 0;
    if (r.right > frameWidth_) r.right = frameWidth_;
    if (r.bottom > frameHeight_) r.bottom = frameHeight_;
    if (r.Empty()) continue;
    lastRects_.push_back(r);
    if (!frame.lasting) {
      // A frame that is not lasting may change after Present returns, so its rectangles are copied
      // immediately.
      CopyRect(frame, r);
      continue;
    }
    source_ = frame;
    if (r.left == 0 && r.top == 0 && r.right == frameWidth_ && r.bottom == frameHeight_) {
      // A whole-frame rectangle makes every waiting rectangle redundant.
      pending_.assign(1, r);
      continue;
    }
    bool known = false;
    for (const Rect& p : pending_) {
      if (p.left <= r.left && p.top <= r.top && p.right >= r.right && p.bottom >= r.bottom) {
        known = true;
        break;
      }
    }
    // A rectangle already inside a waiting one adds nothing, because both are read from the same
    // lasting pixels at settle time.
    if (known) continue;
    constexpr size_t kMaxPending = 256;
    // This caps the list at 256: the waiting rectangles are copied first and the list starts again
    // with this one.
    if (pending_.size() >= kMaxPending) Settle();
    pending_.push_back(r);
  }
  ++presents_;
  owner_->OnPresented();
  return PresentResult::kOk;
}

PresentResult HeadlessWindow::PresentColor(uint32_t color) {
  if (loseNext_) {
    loseNext_ = false;
    lastRects_.clear();
    return PresentResult::kLost;
  }
  lastRects_.clear();
  if (width_ <= 0 || height_ <= 0) return PresentResult::kOk;
  // The frame follows the window's client size here rather than a frame view, reallocated zeroed
  // as in Present.
  if (width_ != frameWidth_ || height_ != frameHeight_) {
    frameWidth_ = width_;
    frameHeight_ = height_;
    frame_ = {};
    frame_.resize(static_cast<size_t>(frameWidth_) * frameHeight_);
  }
  // The colour covers whatever was waiting.
  pending_.clear();
  source_ = FrameView{};
  colorPending_ = true;
  pendingColor_ = color & 0x00FFFFFFu;
  lastRects_.push_back(Rect{0, 0, frameWidth_, frameHeight_});
  ++presents_;
  owner_->OnPresented();
  return PresentResult::kOk;
}

void HeadlessWindow::CopyRect(const FrameView& from, const Rect& r) const {
  const auto* base = reinterpret_cast<const unsigned char*>(from.pixels);
  // Pointers and sizes in locals: stores through the frame could otherwise
  // alias the members, and the row loop would not be vectorised.
  uint32_t* const out = frame_.data();
  const size_t outPitch = static_cast<size_t>(frameWidth_);
  const size_t inPitch = static_cast<size_t>(from.pitch);
  const size_t n = static_cast<size_t>(r.right - r.left);
  for (int y = r.top; y < r.bottom; ++y) {
    // from.pitch counts bytes, so rows are stepped on a byte pointer, while the output pitch
    // counts pixels. The mask clears each pixel's top byte.
    const auto* src = reinterpret_cast<const uint32_t*>(base + static_cast<size_t>(y) * inPitch) + r.left;
    uint32_t* dst = out + static_cast<size_t>(y) * outPitch + r.left;
    for (size_t x = 0; x < n; ++x) dst[x] = src[x] & 0x00FFFFFFu;
  }
}

void HeadlessWindow::Settle() const {
  if (colorPending_) {
    colorPending_ = false;
    // The colour goes down first so that the waiting rectangles copied next cover it.
    std::fill(frame_.begin(), frame_.end(), pendingColor_);
  }
  if (pending_.empty()) return;
  for (const Rect& r : pending_) CopyRect(source_, r);
  pending_.clear();
}

uint32_t HeadlessWindow::PixelAt(int x, int y) const {
  Settle();
  // Coordinates outside the frame read as 0, which is black.
  if (x < 0 || y < 0 || x >= frameWidth_ || y >= frameHeight_) return 0;
  return frame_[static_cast<size_t>(y) * frameWidth_ + x];
}

bool HeadlessWindow::SaveScreenshot(const std::string& hostPath) {
  Settle();
  if (frame_.empty()) {
    // Nothing presented yet: a black picture of the window's size.
    std::vector<uint32_t> black(static_cast<size_t>(width_ > 0 ? width_ : 1) *
                                (height_ > 0 ? height_ : 1));
    FrameView view{black.data(), width_ > 0 ? width_ : 1, height_ > 0 ? height_ : 1,
                   (width_ > 0 ? width_ : 1) * 4};
    return WritePngFile(hostPath, view);
  }
  FrameView view{frame_.data(), frameWidth_, frameHeight_, frameWidth_ * 4};
  return WritePngFile(hostPath, view);
}

uint64_t HeadlessWindow::FrameHash() const {
  // FNV-1a taking 8 bytes (two pixels, the first in the low half) a step;
  // an odd last pixel is a step of its own.
  Settle();
  // These are the standard 64-bit FNV-1a offset basis and prime. For example, three pixels take
  // two steps: pixels 0 and 1 together, then pixel 2 alone.
  uint64_t h = 1469598103934665603ull;
  const uint32_t* p = frame_.data();
  const size_t n = frame_.size();
  size_t i = 0;
  for (; i + 2 <= n; i += 2) {
    h ^= uint64_t{p[i]} | (uint64_t{p[i + 1]} << 32);
    h *= 1099511628211ull;
  }
  if (i < n) {
    h ^= p[i];
    h *= 1099511628211ull;
  }
  return h;
}

std::shared_ptr<GlyphService> HeadlessBackend::Glyphs() {
  // Without a service set by SetGlyphService, the base backend's choice is used.
  return glyphs_ ? glyphs_ : Backend::Glyphs();
}

}  // namespace platform
