#include "message/glyphcells.h"

#include <algorithm>
#include <cstring>

#include "graphics/packedwords.h"
#include "message/fontprint.h"
#include "platform/clamp.h"

namespace {

// Inked sub-pixels of a pixel's bits; branch-free, so loops over them
// vectorise.
inline uint32_t Count(uint8_t bits) {
  return static_cast<uint32_t>((bits & 1) + (bits >> 1 & 1) + (bits >> 2 & 1) + (bits >> 3 & 1));
}

// One block of a cell's bits OR-ed into the canvas (one vector operation).
inline void OrBlock(uint8_t* to, const uint8_t* from) {
  uint8_t a[ReducedCell::kBlock], b[ReducedCell::kBlock];
  std::memcpy(a, to, sizeof a);
  std::memcpy(b, from, sizeof b);
  for (int i = 0; i < ReducedCell::kBlock; ++i) a[i] = static_cast<uint8_t>(a[i] | b[i]);
  std::memcpy(to, a, sizeof a);
}

// 1 for an inked sub-pixel of a glyph's ink (any byte but 0), else 0.
inline unsigned Inked(uint8_t ink) { return ink != 0 ? 1u : 0u; }

// 0, 64, 128, 192 or 255 for none to four inked sub-pixels.
inline uint8_t Coverage(uint32_t n) { return static_cast<uint8_t>((n << 6) - (n >> 2)); }

}  // namespace

ReducedCell ReduceInk(const platform::GlyphInk& ink) {
  ReducedCell cell;
  if (!ink.ink || ink.width <= 0 || ink.rows <= 0) return cell;
  // Shifts floor, so a box that began left of or above the cell would
  // still fall on whole blocks.
  cell.left = ink.left >> 1;
  cell.top = ink.top >> 1;
  cell.width = ((ink.left + ink.width + 1) >> 1) - cell.left;
  cell.rows = ((ink.top + ink.rows + 1) >> 1) - cell.top;
  cell.pitch = (cell.width + ReducedCell::kBlock - 1) / ReducedCell::kBlock * ReducedCell::kBlock;
  cell.bits.assign(static_cast<size_t>(cell.pitch) * cell.rows, 0);
  // A sub-pixel row fills bits 0 and 1 (even rows) or 2 and 3 (odd rows) of
  // its pixel row; each pixel takes a pair of sub-pixel columns, the first
  // alone when the ink begins on an odd column. Without branches on the
  // ink, so the pairs' loop vectorises.
  const int odd = ink.left & 1;
  for (int row = 0; row < ink.rows; ++row) {
    const int sy = ink.top + row;
    const unsigned shift = static_cast<unsigned>((sy & 1) << 1);
    uint8_t* to = cell.bits.data() + static_cast<size_t>((sy >> 1) - cell.top) * cell.pitch;
    const uint8_t* from = ink.ink + static_cast<size_t>(row) * ink.width;
    int col = 0;
    if (odd) {
      to[0] = static_cast<uint8_t>(to[0] | Inked(from[0]) << (shift + 1));
      ++to;
      col = 1;
    }
    const int pairs = (ink.width - col) / 2;
    const uint8_t* pair = from + col;
    for (int j = 0; j < pairs; ++j)
      to[j] = static_cast<uint8_t>(to[j] | (Inked(pair[2 * j]) | Inked(pair[2 * j + 1]) << 1) << shift);
    if ((ink.width - col) % 2)
      to[pairs] = static_cast<uint8_t>(to[pairs] | Inked(pair[2 * pairs]) << shift);
  }
  return cell;
}

void CCellCanvas::Clear(int columns, int rows, int usedColumns, int usedRows, bool coloured) {
  stride_ = std::max(columns, 0);
  usedColumns_ = std::clamp(usedColumns, 0, stride_);
  usedRows_ = std::clamp(usedRows, 0, std::max(rows, 0));
  const size_t size = static_cast<size_t>(stride_) * std::max(rows, 0);
  // A block of slack past the end, so a cell's last block stays inside.
  if (bits_.size() < size + ReducedCell::kBlock) bits_.resize(size + ReducedCell::kBlock);
  if (coloured && sums_.size() < 3 * size) sums_.resize(3 * size);
  for (int y = 0; y < usedRows_; ++y) {
    const size_t at = static_cast<size_t>(y) * stride_;
    std::memset(bits_.data() + at, 0, static_cast<size_t>(usedColumns_));
    if (coloured)
      std::memset(sums_.data() + 3 * at, 0,
                  3 * sizeof(uint16_t) * static_cast<size_t>(usedColumns_));
  }
}

CCellCanvas::Placement CCellCanvas::Place(const ReducedCell& cell, int x, int y) const {
  const int64_t left = int64_t{x} + cell.left, top = int64_t{y} + cell.top;
  Placement p;
  p.col0 = platform::ClampInt(-left, 0, cell.width);
  p.col1 = platform::ClampInt(usedColumns_ - left, 0, cell.width);
  p.row0 = platform::ClampInt(-top, 0, cell.rows);
  p.row1 = platform::ClampInt(usedRows_ - top, 0, cell.rows);
  p.first = (top + p.row0) * stride_ + left + p.col0;
  return p;
}

template <bool kColoured>
void CCellCanvas::BlendCell(const ReducedCell& cell, int x, int y, uint32_t colour) {
  const Placement p = Place(cell, x, y);
  if (p.col0 >= p.col1) return;
  const uint32_t r = colour >> 16 & 0xFF, g = colour >> 8 & 0xFF, b = colour & 0xFF;
  // A cell not clipped left or right is OR-ed in whole blocks: its padding
  // is 0, so the bytes past it (in the row, the next row or the slack) keep
  // what they hold.
  const bool whole = !kColoured && p.col0 == 0 && p.col1 == cell.width;
  const int width = p.col1 - p.col0;
  for (int row = p.row0; row < p.row1; ++row) {
    const size_t at = static_cast<size_t>(p.first) + static_cast<size_t>(row - p.row0) * stride_;
    uint8_t* to = bits_.data() + at;
    const uint8_t* from = cell.bits.data() + static_cast<size_t>(row) * cell.pitch + p.col0;
    if (whole) {
      for (int col = 0; col < cell.pitch; col += ReducedCell::kBlock) OrBlock(to + col, from + col);
      continue;
    }
    if (!kColoured) {
      for (int col = 0; col < width; ++col) to[col] = static_cast<uint8_t>(to[col] | from[col]);
      continue;
    }
    uint16_t* sums = sums_.data() + 3 * at;
    for (int col = 0; col < width; ++col) {
      // Only the sub-pixels no cell drawn later has inked take this colour.
      const uint8_t fresh = static_cast<uint8_t>(from[col] & ~to[col]);
      if (!fresh) continue;
      to[col] = static_cast<uint8_t>(to[col] | fresh);
      const uint32_t n = Count(fresh);
      sums[3 * col] = static_cast<uint16_t>(sums[3 * col] + n * r);
      sums[3 * col + 1] = static_cast<uint16_t>(sums[3 * col + 1] + n * g);
      sums[3 * col + 2] = static_cast<uint16_t>(sums[3 * col + 2] + n * b);
    }
  }
}

void CCellCanvas::Blend(const ReducedCell& cell, int x, int y) { BlendCell<false>(cell, x, y, 0); }

void CCellCanvas::BlendColoured(const ReducedCell& cell, int x, int y, uint32_t colour) {
  BlendCell<true>(cell, x, y, colour);
}

namespace {

// One row of ComposeLine. The pointers never overlap, and each loop keeps
// to one width of element: saying so lets the loops vectorise.
inline uint8_t CountBits(uint8_t b) {
  return static_cast<uint8_t>((b & 1) + (b >> 1 & 1) + (b >> 2 & 1) + (b >> 3));
}

inline void ComposeRow(const uint8_t* __restrict f, const uint8_t* __restrict o, int columns,
                       uint32_t outlineColour, uint32_t faceColour, uint32_t* __restrict px,
                       uint8_t* __restrict m) {
  constexpr uint32_t kFill = CFontPrint::kFillColour;
  if (o) {
    for (int x = 0; x < columns; ++x) {
      const uint8_t nf = CountBits(f[x]), no = CountBits(o[x]);
      const uint8_t n = nf ? nf : no;
      m[x] = static_cast<uint8_t>((n << 6) - (n >> 2));
    }
    for (int x = 0; x < columns; ++x) {
      // Selects by mask: the nested choice does not vectorise.
      const uint32_t face = 0u - static_cast<uint32_t>(f[x] != 0);
      const uint32_t line = 0u - static_cast<uint32_t>(o[x] != 0);
      px[x] = (faceColour & face) | (((outlineColour & line) | (kFill & ~line)) & ~face);
    }
  } else {
    for (int x = 0; x < columns; ++x) {
      const uint8_t n = CountBits(f[x]);
      m[x] = static_cast<uint8_t>((n << 6) - (n >> 2));
    }
    for (int x = 0; x < columns; ++x) px[x] = f[x] ? faceColour : kFill;
  }
}

}  // namespace

void ComposeLine(const CCellCanvas* outline, const CCellCanvas& face, int rows, int columns,
                 uint32_t outlineColour, uint32_t faceColour, uint32_t* pixels, uint8_t* mask,
                 int pitch) {
  for (int y = 0; y < rows; ++y) {
    const size_t at = static_cast<size_t>(y) * face.Stride();
    const uint8_t* f = face.Bits() + at;
    const uint8_t* o =
        outline ? outline->Bits() + static_cast<size_t>(y) * outline->Stride() : nullptr;
    uint32_t* px = pixels + static_cast<size_t>(y) * pitch;
    uint8_t* m = mask + static_cast<size_t>(y) * pitch;
    if (faceColour != CFontPrint::kEmpty) {
      packedwords::Run([&] { ComposeRow(f, o, columns, outlineColour, faceColour, px, m); });
      continue;
    }
    // Each pixel the average of its own sub-pixels' colours.
    for (int x = 0; x < columns; ++x) {
      const uint32_t nf = Count(f[x]), no = o ? Count(o[x]) : 0;
      px[x] = nf   ? face.Colour(at + static_cast<size_t>(x), nf)
              : no ? outlineColour
                   : CFontPrint::kFillColour;
      m[x] = Coverage(nf ? nf : no);
    }
  }
}
