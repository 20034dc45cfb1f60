// The glyph cells' canvas: where a cell lands and what it inks, clipped at
// each edge.
#include "message/glyphcells.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

// An 8 x 3 cell whose pixel (c, r) inks the sub-pixels c % 15 + 1.
ReducedCell Cell() {
  ReducedCell cell;
  cell.width = 8;
  cell.rows = 3;
  cell.pitch = ReducedCell::kBlock;
  cell.bits.assign(static_cast<size_t>(cell.pitch) * cell.rows, 0);
  for (int r = 0; r < cell.rows; ++r)
    for (int c = 0; c < cell.width; ++c) cell.bits[static_cast<size_t>(r) * cell.pitch + c] = static_cast<uint8_t>(c % 15 + 1);
  return cell;
}

// A cell clipped at an edge lands from its first pixel inside the canvas:
// the byte each row's drawing starts from lies inside the canvas, and the
// pixels inked are the cell's own, moved.
TEST(CellCanvas, ACellClippedAtAnEdgeLandsFromItsFirstPixelInside) {
  constexpr int kColumns = 20, kRows = 6;
  const ReducedCell cell = Cell();
  const struct {
    const char* name;
    int x, y;
    int col0, col1, row0, row1;
    int64_t first;
  } cases[] = {
      {"inside", 5, 2, 0, 8, 0, 3, 2 * kColumns + 5},
      {"clipped left", -3, 1, 3, 8, 0, 3, 1 * kColumns + 0},
      {"clipped above", 4, -2, 0, 8, 2, 3, 0 * kColumns + 4},
      {"clipped left and above", -6, -1, 6, 8, 1, 3, 0},
      {"clipped right and below", 16, 4, 0, 4, 0, 2, 4 * kColumns + 16},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CCellCanvas canvas;
    canvas.Clear(kColumns, kRows, kColumns, kRows, false);
    const CCellCanvas::Placement p = canvas.Place(cell, c.x, c.y);
    EXPECT_EQ(p.col0, c.col0);
    EXPECT_EQ(p.col1, c.col1);
    EXPECT_EQ(p.row0, c.row0);
    EXPECT_EQ(p.row1, c.row1);
    EXPECT_EQ(p.first, c.first);
    // Drawn only where the placement keeps inside the canvas, so a wrong
    // one fails here instead of writing outside it.
    const int64_t last = p.first + int64_t{p.row1 - p.row0 - 1} * kColumns + (p.col1 - p.col0);
    if (p.first < 0 || last > int64_t{kColumns} * kRows) continue;
    canvas.Blend(cell, c.x, c.y);
    for (int y = 0; y < kRows; ++y)
      for (int x = 0; x < kColumns; ++x) {
        const int cx = x - c.x, cy = y - c.y;
        const bool in = cx >= 0 && cx < cell.width && cy >= 0 && cy < cell.rows;
        EXPECT_EQ(canvas.Bits()[y * kColumns + x], in ? cx % 15 + 1 : 0) << x << "," << y;
      }
  }
}

}  // namespace
