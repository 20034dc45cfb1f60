#include <dirent.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <span>
#include <string>
#include <utility>

#include "platform/address_space.h"
#include "platform/codec.h"
#include "platform/common/png_writer.h"
#include "platform/files.h"
#include "platform/sdl/sdl_backend.h"
#include "platform/sdl/sdl_icon.h"
#include "platform/sdl/sdl_mapwait.h"

namespace platform::sdl {

namespace {

// Icons are a few kilobytes; anything past this is not one.
constexpr long long kMaxIconFileSize = 16 * 1024 * 1024;
// Larger than any texture a renderer takes; keeps the size sums in range.
constexpr int kMaxFrameSide = 16384;
// How long after a placement a window manager's misplaced frame is put
// right, and how often at most.
constexpr uint32_t kPlacementWatchMs = 1000;
constexpr int kPlacementCorrections = 2;

SDL_Surface* SurfaceFromIcon(const IconImage& icon) {
  SDL_Surface* s =
      SDL_CreateRGBSurfaceWithFormat(0, icon.width, icon.height, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!s) return nullptr;
  for (int y = 0; y < icon.height; ++y) {
    std::memcpy(static_cast<uint8_t*>(s->pixels) + static_cast<size_t>(y) * s->pitch,
                &icon.argb[static_cast<size_t>(y) * icon.width],
                static_cast<size_t>(icon.width) * 4);
  }
  return s;
}

// The frame shown at a whole scale (1:1, 2:1, ...) maps every window pixel
// onto one game pixel: nearest sampling keeps it sharp and costs least. Any
// other scale is filtered.
SDL_ScaleMode ScaleModeFor(const Viewport& view, int frameW, int frameH) {
  if (frameW <= 0 || frameH <= 0 || view.w < frameW || view.w % frameW != 0 || view.h % frameH != 0 ||
      view.w / frameW != view.h / frameH) {
    return SDL_ScaleModeLinear;
  }
  return SDL_ScaleModeNearest;
}

// SDL's name of a renderer; empty without one.
std::string NameOf(SDL_Renderer* renderer) {
  SDL_RendererInfo info;
  if (!renderer || SDL_GetRendererInfo(renderer, &info) != 0 || !info.name) return "";
  return info.name;
}

// A window's own framebuffer on this display is the display's (X11 shared
// memory images), not a texture of another accelerated renderer.
bool NativeWindowFramebuffer() {
  const char* driver = SDL_GetCurrentVideoDriver();
  const char* hint = SDL_GetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION);
  return driver && std::strcmp(driver, "x11") == 0 && hint &&
         (std::strcmp(hint, "0") == 0 || SDL_strcasecmp(hint, "false") == 0 ||
          SDL_strcasecmp(hint, "software") == 0);
}

// The machine has a device an OpenGL driver could draw with: a DRM node
// (/dev/dri/card*, renderD*) or NVIDIA's own. Without one every OpenGL
// renderer rasterises on the CPU.
bool HasGraphicsDevice() {
  static const bool has = [] {
    if (::access("/dev/nvidiactl", F_OK) == 0) return true;
    DIR* dri = ::opendir("/dev/dri");
    if (!dri) return false;
    bool found = false;
    while (dirent* entry = ::readdir(dri)) {
      const std::string name = entry->d_name;
      if (name.rfind("card", 0) == 0 || name.rfind("renderD", 0) == 0) found = true;
    }
    ::closedir(dri);
    return found;
  }();
  return has;
}

}  // namespace

std::string OpenGlRendererOf(SDL_Renderer* renderer) {
  if (NameOf(renderer).rfind("opengl", 0) != 0 || !SDL_GL_GetCurrentContext()) return "";
  using GetString = const unsigned char* (*)(unsigned int);
  auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  constexpr unsigned int kGlRenderer = 0x1F01;
  const unsigned char* text = getString ? getString(kGlRenderer) : nullptr;
  return text ? reinterpret_cast<const char*>(text) : "";
}

bool GlRendererDrawsOnCpu(const char* glRenderer) {
  if (!glRenderer) return false;
  std::string name = glRenderer;
  for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  for (const char* cpu : {"llvmpipe", "softpipe", "software rasterizer", "swiftshader"}) {
    if (name.find(cpu) != std::string::npos) return true;
  }
  return false;
}

SDL_Renderer* CreateSoftwareRenderer(SDL_Window* window) {
  // By its index: with index -1 SDL takes the driver SDL_RENDER_DRIVER
  // names before it looks at the flags.
  const int drivers = SDL_GetNumRenderDrivers();
  for (int i = 0; i < drivers; ++i) {
    SDL_RendererInfo info;
    if (SDL_GetRenderDriverInfo(i, &info) == 0 && info.name && std::strcmp(info.name, "software") == 0)
      return SDL_CreateRenderer(window, i, SDL_RENDERER_SOFTWARE);
  }
  return SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
}

SdlWindow::SdlWindow(SdlBackend* owner, SDL_Window* window, const WindowDesc& desc)
    : owner_(owner),
      window_(window),
      title_(desc.title),
      gameW_(std::max(desc.clientWidth, 1)),
      gameH_(std::max(desc.clientHeight, 1)) {}

std::unique_ptr<SdlWindow> SdlWindow::Create(SdlBackend* owner, const WindowDesc& desc,
                                             std::string* error) {
  // The window is shown only once its renderer is made: making one can
  // replace the window underneath, which would flash on the screen.
  Uint32 flags = SDL_WINDOW_HIDDEN;
  if (!desc.caption) flags |= SDL_WINDOW_BORDERLESS;
  std::string title = Cp932ToUtf8(desc.title);
  SDL_Window* window = SDL_CreateWindow(title.c_str(), desc.x, desc.y, std::max(desc.clientWidth, 1),
                                        std::max(desc.clientHeight, 1), flags);
  if (!window) {
    if (error) *error = SDL_GetError();
    return nullptr;
  }
  std::unique_ptr<SdlWindow> self(new SdlWindow(owner, window, desc));
  if (!SDL_WINDOWPOS_ISUNDEFINED(desc.x) && !SDL_WINDOWPOS_ISCENTERED(desc.x) &&
      !SDL_WINDOWPOS_ISUNDEFINED(desc.y) && !SDL_WINDOWPOS_ISCENTERED(desc.y)) {
    self->placeOnShow_ = true;
    self->madeX_ = desc.x;
    self->madeY_ = desc.y;
  }
  if (!desc.iconFile.empty()) self->SetIcon(desc.iconFile);
  // Without a renderer the window still keeps its frames (screenshots work);
  // it just shows nothing, and says so.
  if (!self->CreateRenderer()) {
    std::string why = SDL_GetError();
    const std::string note = AddressSpaceNote();
    if (!note.empty()) why += "; " + note;
    std::fprintf(stderr, "zor: cannot draw into the window: %s\n", why.c_str());
    owner->MessageBox(nullptr, "The game's window cannot show its pictures (" + why + ").\nThe game runs without them.",
                      "Error", MB_OK | MB_ICONWARNING);
  }
  if (desc.visible) ShowWindowWhenMapped(window, "the game's window");
  return self;
}

SdlWindow::~SdlWindow() {
  DestroyRenderer();
  if (window_) SDL_DestroyWindow(window_);
}

bool SdlWindow::CreateRenderer() {
  const char* chosen = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
  const bool chosenByUser = chosen && *chosen;
  if (AddressSpaceLeft() < kAcceleratedRendererSpace) {
    // Said once a run: the renderer is made again after a device reset.
    static bool said = false;
    if (!said)
      std::fprintf(stderr, "zor: %s; the window draws with SDL's software renderer\n",
                   AddressSpaceNote().c_str());
    said = true;
    renderer_ = CreateSoftwareRenderer(window_);
  } else if (!chosenByUser && NativeWindowFramebuffer() && !HasGraphicsDevice()) {
    // OpenGL could only rasterise on the CPU (below): SDL's software
    // renderer at once, without loading a driver and building its shaders
    // (0.3-0.8 s of the start) for a renderer put away again.
    renderer_ = CreateSoftwareRenderer(window_);
  } else {
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED);
  }
  // An accelerated renderer that rasterises on the CPU (Mesa's llvmpipe,
  // where there is no GPU or the display is virtual) clears and redraws the
  // whole window with a pool of threads for every frame shown, even when
  // one band changed. SDL's software renderer copies the frame into the
  // window's own framebuffer for a fraction of that CPU, with the same
  // pixels at 1:1 and at whole scales, so it is taken instead where that
  // framebuffer is the display's own, unless SDL_RENDER_DRIVER names one.
  if (renderer_ && !chosenByUser && NativeWindowFramebuffer() &&
      GlRendererDrawsOnCpu(OpenGlRendererOf(renderer_).c_str())) {
    SDL_DestroyRenderer(renderer_);
    renderer_ = CreateSoftwareRenderer(window_);
    if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED);
  }
  if (!renderer_) renderer_ = CreateSoftwareRenderer(window_);
  // A renderer that can draw into a texture gives the frame back from its
  // texture; otherwise the window keeps a copy of what it presents.
  keepCopy_ = !renderer_ || !SDL_RenderTargetSupported(renderer_);
  if (!renderer_) return false;
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  overlayDirty_ = true;
  return true;
}

std::string SdlWindow::RendererName() const { return NameOf(renderer_); }

void SdlWindow::DestroyRenderer() {
  DropOverlayTextures();
  if (texture_) SDL_DestroyTexture(texture_);
  texture_ = nullptr;
  if (renderer_) SDL_DestroyRenderer(renderer_);
  renderer_ = nullptr;
}

bool SdlWindow::CreateTexture(const FrameView& frame) {
  if (texture_) SDL_DestroyTexture(texture_);
  texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                               frameW_, frameH_);
  if (!texture_) {
    // Nothing to read the frame back from: screenshots read the kept copy.
    keepCopy_ = true;
    return false;
  }
  // The top byte of a frame pixel is not alpha.
  SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_NONE);
  scaleMode_ = SDL_ScaleModeNearest;
  SDL_SetTextureScaleMode(texture_, scaleMode_);
  // A new texture holds nothing yet: it takes the whole frame.
  return SDL_UpdateTexture(texture_, nullptr, frame.pixels, frame.pitch) == 0;
}

std::vector<uint32_t> SdlWindow::FrameCopy() {
  std::vector<uint32_t> pixels;
  if (!ReadFrame(&pixels)) pixels.clear();
  return pixels;
}

bool SdlWindow::ReadFrame(std::vector<uint32_t>* out) {
  if (frameW_ <= 0 || frameH_ <= 0) return false;
  if (keepCopy_ || !texture_) {
    const std::span<const uint32_t> copy = shown_.Pixels();
    out->assign(copy.begin(), copy.end());
    return !out->empty();
  }
  // The texture drawn 1:1 into a frame-sized target and read back.
  SDL_Texture* target =
      SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, frameW_, frameH_);
  if (!target) return false;
  SDL_Texture* previous = SDL_GetRenderTarget(renderer_);
  bool ok = SDL_SetRenderTarget(renderer_, target) == 0;
  if (ok) {
    SDL_SetTextureScaleMode(texture_, SDL_ScaleModeNearest);
    out->assign(static_cast<size_t>(frameW_) * frameH_, 0);
    ok = SDL_RenderCopy(renderer_, texture_, nullptr, nullptr) == 0 &&
         SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, out->data(), frameW_ * 4) == 0;
    SDL_SetTextureScaleMode(texture_, scaleMode_);
    SDL_SetRenderTarget(renderer_, previous);
  }
  SDL_DestroyTexture(target);
  if (!ok) return false;
  for (uint32_t& p : *out) p &= 0x00FFFFFFu;
  return true;
}

void SdlWindow::Show(bool show) {
  if (show) {
    shown_.Invalidate();
    // A signal while the window manager keeps the window unmapped leaves
    // it hidden; the message pump then closes the game.
    if (!ShowWindowWhenMapped(window_, "the game's window")) return;
    if (placeOnShow_ && !fullScreen_) WatchPlacement(madeX_, madeY_);
    placeOnShow_ = false;
  } else {
    SDL_HideWindow(window_);
  }
}

bool SdlWindow::IsVisible() const { return (SDL_GetWindowFlags(window_) & SDL_WINDOW_SHOWN) != 0; }

void SdlWindow::Focus() { SDL_RaiseWindow(window_); }

void SdlWindow::SetTitle(const std::string& cp932) {
  title_ = cp932;
  SDL_SetWindowTitle(window_, Cp932ToUtf8(cp932).c_str());
}

bool SdlWindow::SetIcon(const std::string& path) {
  if (path.empty()) return false;
  long long size = FileSize(path);
  if (size <= 0 || size > kMaxIconFileSize) return false;
  std::string bytes;
  if (!ReadWholeFile(path, &bytes)) return false;
  // Told apart by their contents, not by the name's extension.
  SDL_Surface* surface = nullptr;
  if (bytes.size() >= 2 && bytes[0] == 'B' && bytes[1] == 'M') {
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (rw) surface = SDL_LoadBMP_RW(rw, 1);
  } else {
    IconImage icon;
    if (DecodeIco(bytes, &icon)) surface = SurfaceFromIcon(icon);
  }
  if (!surface) return false;
  SDL_SetWindowIcon(window_, surface);
  SDL_FreeSurface(surface);
  return true;
}

void SdlWindow::Move(int x, int y, int clientWidth, int clientHeight) {
  shown_.Invalidate();
  SDL_SetWindowPosition(window_, x, y);
  if (clientWidth > 0 && clientHeight > 0) SDL_SetWindowSize(window_, clientWidth, clientHeight);
  placeOnShow_ = false;
  if (!fullScreen_) WatchPlacement(x, y);
}

void SdlWindow::WatchPlacement(int x, int y) {
  placement_ = Placement{true, x, y, SDL_GetTicks() + kPlacementWatchMs, 0};
}

// SDL places the client area by moving the frame by the frame's size it
// knows; while it knows none yet, the window manager takes the client's
// place for the frame's, and the client area lands a title bar lower (and
// a border to the right); back from full screen the window manager may
// also put the window back where it stood before full screen, after the
// move. Once SDL knows the frame's size, a client area standing off the
// place asked for is moved there (twice at most, within the watch), its
// frame kept on the screen.
void SdlWindow::CheckPlacement() {
  if (!placement_.watching) return;
  if (fullScreen_ || IsMaximized() || IsMinimized() || SDL_TICKS_PASSED(SDL_GetTicks(), placement_.until) ||
      placement_.corrections >= kPlacementCorrections) {
    placement_.watching = false;
    return;
  }
  int top = 0, left = 0, bottom = 0, right = 0;
  if (SDL_GetWindowBordersSize(window_, &top, &left, &bottom, &right) != 0 || (top == 0 && left == 0)) return;
  // The frame stays on the screen: a place at its top or left edge puts the
  // client area the frame's size inside.
  int wantX = placement_.x, wantY = placement_.y;
  SDL_Rect screen;
  const int display = SDL_GetWindowDisplayIndex(window_);
  if (display >= 0 && SDL_GetDisplayBounds(display, &screen) == 0) {
    wantX = static_cast<int>(std::max<int64_t>(wantX, int64_t{screen.x} + left));
    wantY = static_cast<int>(std::max<int64_t>(wantY, int64_t{screen.y} + top));
  }
  int x = 0, y = 0;
  SDL_GetWindowPosition(window_, &x, &y);
  if (x == wantX && y == wantY) return;
  ++placement_.corrections;
  SDL_SetWindowPosition(window_, wantX, wantY);
  // SDL takes the new place as the window's at once and reports no move
  // when the window manager confirms it: the move is reported here, so the
  // game keeps (and saves) the place the window stands at.
  SDL_Event moved{};
  moved.type = SDL_WINDOWEVENT;
  moved.window.windowID = SDL_GetWindowID(window_);
  moved.window.event = SDL_WINDOWEVENT_MOVED;
  moved.window.data1 = wantX;
  moved.window.data2 = wantY;
  SDL_PushEvent(&moved);
}

Point SdlWindow::GetClientOrigin() const {
  Point p;
  SDL_GetWindowPosition(window_, &p.x, &p.y);
  return p;
}

Point SdlWindow::GetClientSize() const {
  Point p;
  SDL_GetWindowSize(window_, &p.x, &p.y);
  return p;
}

bool SdlWindow::SetFullScreen(bool on) {
  if (on == fullScreen_) return true;
  if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) return false;
  fullScreen_ = on;
  if (on) placement_.watching = false;
  shown_.Invalidate();
  return true;
}

void SdlWindow::SetBorderless(bool on) {
  shown_.Invalidate();
  SDL_SetWindowBordered(window_, on ? SDL_FALSE : SDL_TRUE);
}

void SdlWindow::ShowSystemCursor(bool show) { SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE); }

void SdlWindow::WarpPointer(int x, int y) {
  // The pointer is only taken when the player is in our window; either way
  // the game sees the new position with the next message.
  if (IsActive()) {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    Point p = GameToWindow(x, y, w, h, gameW_, gameH_);
    SDL_WarpMouseInWindow(window_, p.x, p.y);
  }
  owner_->PostMessage(this, WM_MOUSEMOVE, owner_->Input().ButtonMask(), MakeLParam(x, y));
}

bool SdlWindow::IsActive() const {
  return (SDL_GetWindowFlags(window_) & SDL_WINDOW_INPUT_FOCUS) != 0;
}

bool SdlWindow::IsMinimized() const {
  return (SDL_GetWindowFlags(window_) & SDL_WINDOW_MINIMIZED) != 0;
}

bool SdlWindow::IsMaximized() const {
  return (SDL_GetWindowFlags(window_) & SDL_WINDOW_MAXIMIZED) != 0;
}

Point SdlWindow::GetDisplayMode() const {
  if (fullScreen_) return {gameW_, gameH_};
  int display = SDL_GetWindowDisplayIndex(window_);
  SDL_DisplayMode mode;
  if (display >= 0 && SDL_GetDesktopDisplayMode(display, &mode) == 0) return {mode.w, mode.h};
  return GetClientSize();
}

PresentResult SdlWindow::Present(const FrameView& frame, const Rect* rects, int count,
                                 bool /*waitVBlank*/) {
  // The vertical blank is not waited for: SDL sets it per renderer, not per
  // present, the engine paces its own frames, and a present that blocks on
  // a hidden window would stall the frame loop.
  if (!frame.pixels || frame.width <= 0 || frame.height <= 0 || frame.width > kMaxFrameSide ||
      frame.height > kMaxFrameSide ||
      static_cast<int64_t>(frame.pitch) < static_cast<int64_t>(frame.width) * 4) {
    return PresentResult::kOk;
  }
  bool lost = owner_->Input().TakeTargetLost();
  if (owner_->Input().TakeDeviceReset() && renderer_) {
    DestroyRenderer();
    CreateRenderer();
  }
  // The window lost or moved its picture: it is drawn again even unchanged.
  if (owner_->Input().TakeRepaint()) shown_.Invalidate();
  bool resized = frame.width != frameW_ || frame.height != frameH_;
  if (resized) {
    frameW_ = frame.width;
    frameH_ = frame.height;
    gameW_ = frameW_;
    gameH_ = frameH_;
  }

  // A new or lost texture takes the whole frame. Otherwise only the rows of
  // the given rectangles that differ from what the texture holds are
  // uploaded, each once.
  const bool fresh = resized || lost || (renderer_ && !texture_);
  const bool changed = shown_.Take(frame, rects, count, fresh, &changedRects_);
  changed_.clear();
  for (const Rect& r : changedRects_) changed_.push_back(SDL_Rect{r.left, r.top, r.Width(), r.Height()});
  const PresentResult result = ShowFrame(frame, fresh, lost, changed);
  ++presents_;
  owner_->DeliverScriptEvents(presents_);
  return result;
}

PresentResult SdlWindow::PresentColor(uint32_t color) {
  // A frame shown before, or on the screen: presented as a frame of pixels.
  if (IsVisible() || texture_) return Window::PresentColor(color);
  // A start frame the game shows before its window does: nothing of it
  // reaches the screen, and the first frame presented is uploaded whole.
  ++presents_;
  owner_->DeliverScriptEvents(presents_);
  return PresentResult::kOk;
}

PresentResult SdlWindow::ShowFrame(const FrameView& frame, bool fresh, bool lost, bool changed) {
  if (!renderer_) return lost ? PresentResult::kLost : PresentResult::kOk;
  if (fresh || !texture_) {
    if (!CreateTexture(frame)) return PresentResult::kLost;
  } else {
    const auto* base = static_cast<const uint8_t*>(static_cast<const void*>(frame.pixels));
    for (const SDL_Rect& r : changed_) {
      const uint8_t* from = base + static_cast<size_t>(r.y) * frame.pitch + static_cast<size_t>(r.x) * 4;
      if (SDL_UpdateTexture(texture_, &r, from, frame.pitch) != 0) {
        // A texture that refuses its pixels is treated like a lost one: the
        // new one and the copy take the whole frame.
        lost = true;
        shown_.Take(frame, nullptr, 0, true, &changedRects_);
        if (!CreateTexture(frame)) return PresentResult::kLost;
        break;
      }
    }
  }

  int outW = 0, outH = 0;
  if (SDL_GetRendererOutputSize(renderer_, &outW, &outH) != 0) {
    SDL_GetWindowSize(window_, &outW, &outH);
  }
  Viewport view = FitFrame(outW, outH, frameW_, frameH_);
  // The same frame at the same place, with the same overlay, is on screen
  // already.
  if (!changed && !lost && !overlayDirty_ && viewShown_ && view == shownView_) return PresentResult::kOk;
  shownView_ = view;
  viewShown_ = true;
  const SDL_ScaleMode mode = ScaleModeFor(view, frameW_, frameH_);
  if (mode != scaleMode_ && SDL_SetTextureScaleMode(texture_, mode) == 0) scaleMode_ = mode;
  SDL_Rect dst{view.x, view.y, view.w, view.h};
  SDL_RenderClear(renderer_);
  SDL_RenderCopy(renderer_, texture_, nullptr, &dst);
  DrawOverlay(view);
  SDL_RenderPresent(renderer_);
  ++draws_;
  return lost ? PresentResult::kLost : PresentResult::kOk;
}

void SdlWindow::SetOverlay(std::vector<OverlayText> lines) {
  // Debug lists are set again every frame, mostly unchanged: keep the
  // textures then.
  auto same = [](const OverlayText& a, const OverlayText& b) {
    return a.x == b.x && a.y == b.y && a.text == b.text && a.color == b.color &&
           a.height == b.height && a.background == b.background;
  };
  if (std::equal(lines.begin(), lines.end(), overlay_.begin(), overlay_.end(), same)) return;
  overlay_ = std::move(lines);
  overlayDirty_ = true;
}

void SdlWindow::DropOverlayTextures() {
  for (OverlayLine& line : overlayLines_) {
    if (line.texture) SDL_DestroyTexture(line.texture);
  }
  overlayLines_.clear();
  overlayDirty_ = true;
}

void SdlWindow::BuildOverlayTextures() {
  DropOverlayTextures();
  overlayDirty_ = false;
  if ((overlay_.empty() && composition_.empty()) || !renderer_) return;
  if (!font_) font_ = std::make_unique<OverlayFont>();
  OverlayBitmap bitmap;
  std::vector<OverlayText> lines = overlay_;
  if (!composition_.empty()) {
    const Point at = GetCompositionPoint();
    const int h = GetCompositionHeight();
    lines.push_back(OverlayText{at.x, at.y, composition_, 0xFFFFFF, h > 0 ? h : 16});
  }
  for (const OverlayText& text : lines) {
    if (!font_->RenderLine(text.text, text.height, text.color, &bitmap)) continue;
    SDL_Texture* t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888,
                                       SDL_TEXTUREACCESS_STATIC, bitmap.width, bitmap.height);
    if (!t) continue;
    SDL_UpdateTexture(t, nullptr, bitmap.argb.data(), bitmap.width * 4);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    overlayLines_.push_back(
        OverlayLine{t, text.x, text.y, bitmap.width, bitmap.height, text.background});
  }
}

void SdlWindow::DrawOverlay(const Viewport& view) {
  if (overlayDirty_) BuildOverlayTextures();
  if (frameW_ <= 0 || frameH_ <= 0) return;
  // Overlay positions are game pixels: they scale with the frame.
  for (const OverlayLine& line : overlayLines_) {
    auto sx = [&](int v) { return static_cast<int>(static_cast<int64_t>(v) * view.w / frameW_); };
    auto sy = [&](int v) { return static_cast<int>(static_cast<int64_t>(v) * view.h / frameH_); };
    SDL_Rect dst{view.x + sx(line.x), view.y + sy(line.y), std::max(sx(line.w), 1),
                 std::max(sy(line.h), 1)};
    if (line.background >= 0) {
      const auto bg = static_cast<uint32_t>(line.background);
      SDL_SetRenderDrawColor(renderer_, (bg >> 16) & 0xFF, (bg >> 8) & 0xFF, bg & 0xFF, 0xFF);
      SDL_RenderFillRect(renderer_, &dst);
      // The frame is cleared in black.
      SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0xFF);
    }
    SDL_RenderCopy(renderer_, line.texture, nullptr, &dst);
  }
}

bool SdlWindow::SaveScreenshot(const std::string& hostPath) {
  std::vector<uint32_t> pixels;
  if (!ReadFrame(&pixels)) return false;
  FrameView view{pixels.data(), frameW_, frameH_, frameW_ * 4};
  return WritePngFile(hostPath, view);
}

// --- Text input ---

void SdlWindow::StartTextInput() {
  Window::StartTextInput();
  ApplyTextInputRect();
  SDL_StartTextInput();
}

void SdlWindow::StopTextInput() {
  Window::StopTextInput();
  SDL_StopTextInput();
  SetCompositionText("");
}

void SdlWindow::SetCompositionPoint(int x, int y, int lineHeight) {
  Window::SetCompositionPoint(x, y, lineHeight);
  ApplyTextInputRect();
  if (!composition_.empty()) overlayDirty_ = true;
}

void SdlWindow::ApplyTextInputRect() {
  // The point is in game pixels; the input method wants window units, through
  // the same scale and letterbox as the frame.
  int outW = 0, outH = 0;
  SDL_GetWindowSize(window_, &outW, &outH);
  const int gameW = frameW_ > 0 ? frameW_ : gameW_, gameH = frameH_ > 0 ? frameH_ : gameH_;
  if (outW <= 0 || outH <= 0 || gameW <= 0 || gameH <= 0) return;
  const Point at = GetCompositionPoint();
  const Point top = GameToWindow(at.x, at.y, outW, outH, gameW, gameH);
  const Point bottom =
      GameToWindow(at.x, at.y + std::max(GetCompositionHeight(), 1), outW, outH, gameW, gameH);
  SDL_Rect rect{top.x, top.y, 1, std::max(bottom.y - top.y, 1)};
  SDL_SetTextInputRect(&rect);
}

void SdlWindow::SetCompositionText(const std::string& utf8) {
  std::string cp932 = Utf8ToCp932(utf8, true);
  if (cp932 == composition_) return;
  composition_ = std::move(cp932);
  overlayDirty_ = true;
}

}  // namespace platform::sdl
