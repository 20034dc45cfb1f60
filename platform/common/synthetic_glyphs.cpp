// The synthetic font: exact, file-free glyphs for headless runs and tests.
#include <algorithm>
#include <vector>

#include "platform/backend.h"
#include "platform/clamp.h"
#include "platform/codec.h"
#include "platform/glyphs.h"

namespace platform {

void GlyphFont::DrawCell(const GlyphSurface& surface, int x, int y, const char* cell, int bytes,
                         uint32_t color) {
  if (!surface.pixels) return;
  const GlyphInk g = CellInk(cell, bytes);
  if (!g.ink) return;
  color &= 0x00FFFFFFu;
  // The ink box clipped to the surface once; 64-bit sums keep far
  // positions from overflowing.
  const int64_t left = int64_t{x} + g.left, top = int64_t{y} + g.top;
  const int col0 = ClampInt(-left, 0, g.width);
  const int col1 = ClampInt(surface.width - left, 0, g.width);
  const int row0 = ClampInt(-top, 0, g.rows);
  const int row1 = ClampInt(surface.height - top, 0, g.rows);
  if (col0 >= col1) return;
  for (int row = row0; row < row1; ++row) {
    uint32_t* to = surface.pixels + static_cast<size_t>(top + row) * surface.pitch +
                   static_cast<ptrdiff_t>(left);
    const uint8_t* ink = g.ink + static_cast<size_t>(row) * g.width;
    for (int col = col0; col < col1; ++col) to[col] = ink[col] ? color : to[col];
  }
}

namespace {

class SyntheticFont : public GlyphFont {
 public:
  explicit SyntheticFont(int size) : size_(size < 1 ? 1 : size) {}
  int Size() const override { return size_; }
  std::string Family() const override { return "synthetic"; }

  GlyphInk CellInk(const char* cell, int bytes) override {
    if (!cell || bytes < 1 || bytes > 2) return {};
    const auto lead = static_cast<unsigned char>(cell[0]);
    unsigned code = lead;
    if (bytes == 2) {
      const auto trail = static_cast<unsigned char>(cell[1]);
      if (!IsCp932LeadByte(lead) || trail < 0x40 || trail > 0xFC || trail == 0x7F) return {};
      code = lead << 8 | trail;
      if (code == 0x8140) return {};
    } else if (!((lead >= 0x21 && lead <= 0x7E) || (lead >= 0xA1 && lead <= 0xDF))) {
      return {};
    }
    const int w = bytes == 2 ? 2 * size_ : size_;
    const int h = 2 * size_;
    // The box: columns 1 .. w-2 and rows 1 .. h-2 of the cell.
    if (w < 3 || h < 3) return {};
    GlyphInk out;
    out.left = 1;
    out.top = 1;
    out.width = w - 2;
    out.rows = h - 2;
    ink_.assign(static_cast<size_t>(out.width) * out.rows, 0);
    for (int cy = 1; cy <= h - 2; ++cy) {
      for (int cx = 1; cx <= w - 2; ++cx)
        ink_[static_cast<size_t>(cy - 1) * out.width + (cx - 1)] =
            !InHole(code, bytes, cx, cy, w, h);
    }
    out.ink = ink_.data();
    return out;
  }

 private:
  // Bit i of the code is a 2 x 2 hole on a grid of 4-pixel steps (four
  // columns for a double-byte code, two for a byte), kept inside the box.
  static bool InHole(unsigned code, int bytes, int cx, int cy, int w, int h) {
    if (cx < 4 || cy < 4) return false;
    const int columns = bytes == 2 ? 4 : 2;
    const int bits = bytes == 2 ? 16 : 8;
    const int gx = (cx - 4) / 4, gy = (cy - 4) / 4;
    if ((cx - 4) % 4 > 1 || (cy - 4) % 4 > 1 || gx >= columns) return false;
    const int bit = gy * columns + gx;
    if (bit >= bits) return false;
    // Only holes that lie wholly inside the box's interior.
    const int hx = 4 + gx * 4, hy = 4 + gy * 4;
    if (hx + 1 > w - 3 || hy + 1 > h - 3) return false;
    return (code >> bit & 1) != 0;
  }
  int size_;
  std::vector<uint8_t> ink_;
};

class SyntheticGlyphs : public GlyphService {
 public:
  std::unique_ptr<GlyphFont> OpenFont(const GlyphFontDesc& desc) override {
    return std::make_unique<SyntheticFont>(desc.size);
  }
};

}  // namespace

std::shared_ptr<GlyphService> CreateSyntheticGlyphs() {
  return std::make_shared<SyntheticGlyphs>();
}

std::shared_ptr<GlyphService> Backend::Glyphs() {
  static std::shared_ptr<GlyphService> synthetic = CreateSyntheticGlyphs();
  return synthetic;
}

std::shared_ptr<GlyphService> Glyphs() { return Host().Glyphs(); }

}  // namespace platform
