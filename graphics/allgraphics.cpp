/*
 * Applies colour filters (fill, fade, negative, grey, add/subtract, multiply, sepia and grey
 * layers) to 32-bit screen pixels that hold B in the low byte, then G, then R, then a top byte.
 * CAllGraphics keeps one static instance per filter class, creates them with family::Make in its
 * constructor and hands them to family::Drop in Release. Its methods forward only while the
 * matching pointer is non-null. Whole-screen filters cover all W x H pixels of CScreenBuffer,
 * while rectangle forms clip through ForRect. A colour argument of -1 (or -9999 for AddSub) for g
 * takes r's value, and the same for b takes g's.
 */
#include "graphics/allgraphics.h"

#include <algorithm>

#include "graphics/familyslots.h"
#include "graphics/packedwords.h"
#include "graphics/rowops.h"
#include "graphics/screenbuffer.h"

// Every filter pointer starts null, so each CAllGraphics wrapper does nothing until the
// constructor has run family::Make.
CFade* CAllGraphics::fade_ = nullptr;
CFillScreen* CAllGraphics::fillScreen_ = nullptr;
CMulti* CAllGraphics::multi_ = nullptr;
CAddSub* CAllGraphics::addSub_ = nullptr;
CGrey* CAllGraphics::grey_ = nullptr;
CNega* CAllGraphics::nega_ = nullptr;
CLayerSepia* CAllGraphics::layerSepia_ = nullptr;
CLayerGrey* CAllGraphics::layerGrey_ = nullptr;

namespace {

// The whole screen is one run of W x H pixels (pitch = width). Every pixel
// of it is filtered, whatever the count's remainder in groups of 8.
size_t ScreenPixels() {
  // Widening the first factor makes the product size_t, so a large width times height cannot
  // overflow int.
  return static_cast<size_t>(CScreenBuffer::GetWidth()) * CScreenBuffer::GetHeight();
}

// Calls op(run, n) for each row of a clipped rectangle; the whole screen goes
// to whole(). Nothing when the rectangle is not visible.
template <typename Whole, typename Op>
void ForRect(int x, int y, int w, int h, Whole whole, Op op) {
  // ClipRect rewrites x, y, w and h in place; false means no part of the rectangle is on screen.
  if (!CScreenBuffer::ClipRect(&x, &y, &w, &h)) return;
  const int W = CScreenBuffer::GetWidth(), H = CScreenBuffer::GetHeight();
  // A rectangle that clips to exactly the screen goes to the whole-screen method instead of row by
  // row.
  if (x == 0 && y == 0 && w == W && h == H) {
    whole();
    return;
  }
  // The first row starts at y * W + x, and each later row is W pixels further on; x = 10, y = 2, W
  // = 640 starts at offset 1290.
  uint32_t* row = CScreenBuffer::GetBuffer() + static_cast<size_t>(y) * W + x;
  for (int j = 0; j < h; ++j, row += W) op(row, static_cast<size_t>(w));
}

void NegaRun(uint32_t* run, size_t n) {
  // XOR with 0x00FFFFFF inverts B, G and R and keeps the top byte: 0x00102030 becomes 0x00EFDFCF.
  for (size_t i = 0; i < n; ++i) run[i] ^= 0x00FFFFFFu;
}

void GreyRun(uint32_t* run, size_t n) {
  for (size_t i = 0; i < n; ++i) {
    uint32_t y = GreyLevel(run[i]);
    // The same grey level goes into all three channels, and the top byte becomes 0.
    run[i] = (y << 16) | (y << 8) | y;
  }
}

struct AddSubAmounts {
  uint32_t add, sub;
};
// Each signed channel splits into a positive part for add and a negated part for sub, each clamped
// to 0..255, with B at shift 0. For r = 300, g = -40 and b defaulted, add is 0x00FF0000 and sub is
// 0x00002828. Negating in int64 keeps INT_MIN from overflowing.
AddSubAmounts AddSubWords(int r, int g, int b) {
  if (g == -9999) g = r;
  if (b == -9999) b = g;
  const int parts[3] = {b, g, r};
  AddSubAmounts out{0, 0};
  for (int c = 0; c < 3; ++c) {
    int64_t v = parts[c];
    out.add |= static_cast<uint32_t>(std::clamp<int64_t>(v, 0, 255)) << (8 * c);
    out.sub |= static_cast<uint32_t>(std::clamp<int64_t>(-v, 0, 255)) << (8 * c);
  }
  return out;
}

struct MultiFactors {
  uint32_t f[3];  // B, G, R
};
// Percentages clamp to 0..100 and map to factors 0..256: 50 gives 128, 100 gives 256.
MultiFactors MultiWords(int r, int g, int b) {
  if (g == -1) g = r;
  if (b == -1) b = g;
  const int parts[3] = {b, g, r};
  MultiFactors out;
  for (int c = 0; c < 3; ++c) out.f[c] = static_cast<uint32_t>(std::clamp(parts[c], 0, 100) * 256 / 100);
  return out;
}

void MultiRun(uint32_t* run, size_t n, const MultiFactors& m) {
  for (size_t i = 0; i < n; ++i) {
    uint32_t p = run[i], out = 0;
    // Each channel becomes (c * f) >> 8, so 100% keeps 200 and 50% turns it into 100. Only three
    // channels are written, so the top byte becomes 0.
    for (int c = 0; c < 3; ++c) out |= ((((p >> (8 * c)) & 0xFF) * m.f[c]) >> 8) << (8 * c);
    run[i] = out;
  }
}


}  // namespace

void CFillScreen::Fill(int r, int g, int b) {
  if (g == -1) g = r;
  if (b == -1) b = g;
  // Not masked: callers pass 0..255.
  const uint32_t colour = (static_cast<uint32_t>(r) << 16) | (static_cast<uint32_t>(g) << 8) |
                          static_cast<uint32_t>(b);
  // Black on a frame nobody has written yet is there already: its pages are
  // left untouched until something is drawn.
  if (colour == 0 && CScreenBuffer::StillCleared()) return;
  uint32_t* p = CScreenBuffer::GetBuffer();
  if (p) rowops::Fill(p, ScreenPixels(), colour);
}

void CFade::Fade(int screenPercent, int r, int g, int b, int colourPercent) {
  if (g == -1) g = r;
  if (b == -1) b = g;
  // Computing 100 - screenPercent in int64 cannot overflow for any int; screenPercent 30 gives
  // colourPercent 70.
  if (colourPercent == -1)
    colourPercent = static_cast<int>(std::clamp<int64_t>(100 - int64_t{screenPercent}, 0, 100));
  screenPercent = std::clamp(screenPercent, 0, 100);
  colourPercent = std::clamp(colourPercent, 0, 100);
  // Both percentages scale to 0..32767; 50 gives 16383.
  const int a = (screenPercent * 32767 / 100) & 0x7FFF;
  const int e = (colourPercent * 32767 / 100) & 0x7FFF;
  const int colour[3] = {b, g, r};
  int16_t k[4] = {0, 0, 0, 0};
  for (int c = 0; c < 3; ++c) {
    // A colour channel is one byte; out-of-range arguments saturate.
    int twice = std::clamp(colour[c], 0, 255) * 2;
    // For colourPercent 50 and a channel of 200, (16383 * 400) >> 16 gives 99. The unused k[3] for
    // the top byte stays 0.
    k[c] = static_cast<int16_t>((e * twice) >> 16);
  }
  uint32_t* p = CScreenBuffer::GetBuffer();
  if (p) rowops::Fade(p, ScreenPixels(), a, k);
}

void CLayerSepia::Sepia(int level, int r, int g, int b) {
  uint32_t* p = CScreenBuffer::GetBuffer();
  if (!p) return;
  // Unsigned 16-bit lanes throughout, as the level is not clamped.
  const uint16_t keep = static_cast<uint16_t>(256u - static_cast<unsigned>(level));
  const uint16_t lvl = static_cast<uint16_t>(level);
  const uint16_t tb = static_cast<uint16_t>(b), tg = static_cast<uint16_t>(g),
                 tr = static_cast<uint16_t>(r);
  const size_t n = ScreenPixels();
  packedwords::Run([=] {
    for (size_t i = 0; i < n; ++i) {
      const uint32_t px = p[i];
      const uint16_t y = static_cast<uint16_t>(GreyLevel(px));
      auto channel = [&](uint16_t t, int c) {
        const uint16_t toned = static_cast<uint16_t>(static_cast<uint16_t>(y * t) >> 8);
        const uint16_t sum = static_cast<uint16_t>(
            static_cast<uint16_t>(toned * lvl) +
            static_cast<uint16_t>(((px >> (8 * c)) & 0xFF) * keep));
        // At level 256, keep is 0 and lvl is 256. With grey 100 and tint 200, toned is 20000 >> 8
        // = 78, and 78 * 256 >> 8 leaves 78, so the channel becomes the tinted grey.
        return static_cast<uint32_t>(sum >> 8) << (8 * c);
      };
      // The top byte's tint is 0.
      const uint32_t top = static_cast<uint32_t>(
                               static_cast<uint16_t>(static_cast<uint16_t>((px >> 24) * keep)) >> 8)
                           << 24;
      p[i] = channel(tb, 0) | channel(tg, 1) | channel(tr, 2) | top;
    }
  });
}

void CLayerGrey::Grey(int level) {
  uint32_t* p = CScreenBuffer::GetBuffer();
  if (!p) return;
  // Each channel mixes grey and its own value by level against 256 - level: at 128, with grey 100
  // and channel 200, (12800 + 25600) >> 8 gives 150.
  const uint16_t keep = static_cast<uint16_t>(256u - static_cast<unsigned>(level));
  const uint16_t lvl = static_cast<uint16_t>(level);
  const size_t n = ScreenPixels();
  for (size_t i = 0; i < n; ++i) {
    uint32_t px = p[i], out = 0;
    uint16_t y = static_cast<uint16_t>(GreyLevel(px));
    for (int c = 0; c < 3; ++c) {
      uint16_t sum = static_cast<uint16_t>(static_cast<uint16_t>(y * lvl) +
                                           static_cast<uint16_t>(((px >> (8 * c)) & 0xFF) * keep));
      out |= static_cast<uint32_t>(sum >> 8) << (8 * c);
    }
    p[i] = out;  // the top byte becomes 0
  }
}

void CNega::Nega() {
  uint32_t* p = CScreenBuffer::GetBuffer();
  if (p) NegaRun(p, ScreenPixels());
}

void CNega::NegaRect(int x, int y, int w, int h) {
  // The full-screen lambda reruns Nega, which checks the buffer for null; partial rectangles go
  // row by row through NegaRun.
  ForRect(x, y, w, h, [this] { Nega(); }, NegaRun);
}

void CGrey::Grey() {
  uint32_t* p = CScreenBuffer::GetBuffer();
  if (p) GreyRun(p, ScreenPixels());
}

void CGrey::GreyRect(int x, int y, int w, int h) {
  ForRect(x, y, w, h, [this] { Grey(); }, GreyRun);
}

void CAddSub::AddSub(int r, int g, int b) {
  uint32_t* p = CScreenBuffer::GetBuffer();
  if (!p) return;
  const AddSubAmounts a = AddSubWords(r, g, b);
  rowops::AddSub(p, ScreenPixels(), a.add, a.sub);
}

void CAddSub::AddSubRect(int x, int y, int w, int h, int r, int g, int b) {
  // The add and sub words are built once for every row, while the whole-screen path builds them
  // again inside AddSub.
  const AddSubAmounts a = AddSubWords(r, g, b);
  ForRect(
      x, y, w, h, [&] { AddSub(r, g, b); },
      [&](uint32_t* run, size_t n) { rowops::AddSub(run, n, a.add, a.sub); });
}

void CMulti::Multi(int r, int g, int b) {
  uint32_t* p = CScreenBuffer::GetBuffer();
  if (p) MultiRun(p, ScreenPixels(), MultiWords(r, g, b));
}

void CMulti::MultiRect(int x, int y, int w, int h, int r, int g, int b) {
  const MultiFactors m = MultiWords(r, g, b);
  ForRect(
      x, y, w, h, [&] { Multi(r, g, b); }, [&](uint32_t* run, size_t n) { MultiRun(run, n, m); });
}

CAllGraphics::CAllGraphics() {
  family::Make(&fade_);
  family::Make(&fillScreen_);
  family::Make(&multi_);
  family::Make(&addSub_);
  family::Make(&grey_);
  family::Make(&nega_);
  family::Make(&layerSepia_);
  family::Make(&layerGrey_);
}

CAllGraphics::~CAllGraphics() { Release(); }

// The destructor calls this too, so each filter pointer goes to family::Drop on explicit release
// and at destruction.
void CAllGraphics::Release() {
  family::Drop(&fade_);
  family::Drop(&fillScreen_);
  family::Drop(&multi_);
  family::Drop(&addSub_);
  family::Drop(&grey_);
  family::Drop(&nega_);
  family::Drop(&layerSepia_);
  family::Drop(&layerGrey_);
}

void CAllGraphics::FillScreen(int r, int g, int b) {
  // Each wrapper checks its own pointer, so a filter that was never made or has been dropped is
  // skipped without error.
  if (fillScreen_) fillScreen_->Fill(r, g, b);
}
void CAllGraphics::Fade(int screenPercent, int r, int g, int b, int colourPercent) {
  if (fade_) fade_->Fade(screenPercent, r, g, b, colourPercent);
}
void CAllGraphics::LayerSepia(int level, int r, int g, int b) {
  if (layerSepia_) layerSepia_->Sepia(level, r, g, b);
}
void CAllGraphics::LayerGrey(int level) {
  if (layerGrey_) layerGrey_->Grey(level);
}
void CAllGraphics::Nega() {
  if (nega_) nega_->Nega();
}
void CAllGraphics::NegaRect(int x, int y, int w, int h) {
  if (nega_) nega_->NegaRect(x, y, w, h);
}
void CAllGraphics::Grey() {
  if (grey_) grey_->Grey();
}
void CAllGraphics::GreyRect(int x, int y, int w, int h) {
  if (grey_) grey_->GreyRect(x, y, w, h);
}
void CAllGraphics::AddSub(int r, int g, int b) {
  if (addSub_) addSub_->AddSub(r, g, b);
}
void CAllGraphics::AddSubRect(int x, int y, int w, int h, int r, int g, int b) {
  if (addSub_) addSub_->AddSubRect(x, y, w, h, r, g, b);
}
void CAllGraphics::Multi(int r, int g, int b) {
  if (multi_) multi_->Multi(r, g, b);
}
void CAllGraphics::MultiRect(int x, int y, int w, int h, int r, int g, int b) {
  if (multi_) multi_->MultiRect(x, y, w, h, r, g, b);
}
