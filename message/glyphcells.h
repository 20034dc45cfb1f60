// Glyph cells reduced 2 x 2 once, and the lines composed from them. A glyph
// is drawn at twice the screen resolution and always at an even position,
// so each screen pixel of it is one 2 x 2 block of sub-pixels: the reduced
// cell keeps, per screen pixel, which of the four the glyph inks. Cells
// drawn over each other ink the union of their sub-pixels, so a line is
// composed by OR-ing its cells' bits, and each pixel's coverage is the
// number of its inked sub-pixels, as reducing the drawn line gives.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/glyphs.h"

// A glyph's ink in screen pixels: bit 0 the top-left sub-pixel, 1 the
// top-right, 2 the bottom-left, 3 the bottom-right; the box placed from the
// cell's top-left in screen pixels.
struct ReducedCell {
  // Rows of `pitch` bytes, a whole number of blocks of kBlock, the bytes
  // past `width` 0.
  static constexpr int kBlock = 16;
  int left = 0, top = 0, width = 0, rows = 0, pitch = 0;
  std::vector<uint8_t> bits;
};

// The ink of a cell drawn with its top-left on an even sub-pixel.
ReducedCell ReduceInk(const platform::GlyphInk& ink);

// One pass of a line (its outline or its face) being composed: per screen
// pixel the inked sub-pixels, and with colours, the sums of their colours'
// channels.
class CCellCanvas {
 public:
  // Makes the canvas `columns` wide (the stride) and `rows` high, the
  // first `usedRows` x `usedColumns` cleared.
  void Clear(int columns, int rows, int usedColumns, int usedRows, bool coloured);
  // A cell with its top-left at screen pixel (x, y), clipped to the used
  // part.
  void Blend(const ReducedCell& cell, int x, int y);
  // With its colour (0x00RRGGBB): cells must come last drawn first, so each
  // sub-pixel takes the colour of the cell drawn over it last.
  void BlendColoured(const ReducedCell& cell, int x, int y, uint32_t colour);

  // Where a cell with its top-left at (x, y) lands: its rows row0..row1 - 1
  // and columns col0..col1 - 1 inside the used part, and `first`, the canvas
  // byte of its first drawn pixel (row row0, column col0). Every row's
  // pointers start from there, so none is formed left of or above the
  // canvas for a cell clipped at its edge. Nothing lands when
  // col0 >= col1 or row0 >= row1.
  struct Placement {
    int col0 = 0, col1 = 0, row0 = 0, row1 = 0;
    int64_t first = 0;
  };
  Placement Place(const ReducedCell& cell, int x, int y) const;

  int Stride() const { return stride_; }
  const uint8_t* Bits() const { return bits_.data(); }
  // The average colour of pixel `at`'s inked sub-pixels, `inked` of them.
  uint32_t Colour(size_t at, uint32_t inked) const {
    return (sums_[3 * at] / inked) << 16 | (sums_[3 * at + 1] / inked) << 8 |
           (sums_[3 * at + 2] / inked);
  }

 private:
  template <bool kColoured>
  void BlendCell(const ReducedCell& cell, int x, int y, uint32_t colour);

  int stride_ = 0, usedColumns_ = 0, usedRows_ = 0;
  std::vector<uint8_t> bits_;
  std::vector<uint16_t> sums_;  // r, g, b per pixel
};

// The reduced line: every pixel of rows x columns written from the two
// passes. The face's inked pixels take its colour (faceColour, or each
// pixel's average when faceColour is CFontPrint::kEmpty) and the coverage of its
// sub-pixels; the others take the outline's (outlineColour) where it inks
// them, the fill colour with coverage 0 elsewhere. Without an outline,
// `outline` is null.
void ComposeLine(const CCellCanvas* outline, const CCellCanvas& face, int rows, int columns,
                 uint32_t outlineColour, uint32_t faceColour, uint32_t* pixels, uint8_t* mask,
                 int pitch);
