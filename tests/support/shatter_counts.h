// How many pieces of a shatter mesh cover each pixel of a w x h screen, two
// ways for tests to compare: by drawing each piece on its own, and from the
// mesh's counted still cover.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "effect/shattermesh.h"
#include "graphics/screenbuffer.h"

namespace shattercounts {

// Each piece (the mesh's pieces made) drawn on its own from a picture of
// ones onto the cleared screen buffer (w x h) and taken off again within its
// corners' box; `leftBehind` gets the pixels still set afterwards, which a
// piece drawing beyond its corners leaves.
inline std::vector<int> DrawnPieces(const ShatterMesh& mesh, int w, int h, std::ptrdiff_t* leftBehind) {
  const size_t area = static_cast<size_t>(w) * h;
  const std::vector<uint32_t> ones(area, 1u);
  uint32_t* screen = CScreenBuffer::GetBuffer();
  std::fill_n(screen, area, 0u);
  std::vector<int> counts(area, 0);
  for (int i = 0; i < mesh.PieceCount(); ++i) {
    int corners[2 * (ShatterMesh::kMaxCorners + 1)];
    ShatterMesh::Box box;
    const int n = mesh.Outline(i, corners, &box);
    FillShatterPiece(ones.data(), w, h, n, 0, 0, box.maxY - box.minY + 1, corners, 256);
    for (int y = std::max(box.minY, 0); y <= std::min(box.maxY, h - 1); ++y)
      for (int x = std::max(box.minX, 0); x <= std::min(box.maxX, w - 1); ++x) {
        const size_t at = static_cast<size_t>(y) * w + x;
        counts[at] += static_cast<int>(screen[at]);
        screen[at] = 0;
      }
  }
  *leftBehind = static_cast<std::ptrdiff_t>(area) - std::count(screen, screen + area, 0u);
  return counts;
}

// From the mesh's cover counts: one piece on each pixel of the still cover
// but for its runs, none below it. `runsOnLines` turns false where a run
// reaches off its line (such a run is cut to the line).
inline std::vector<int> StillCover(const ShatterMesh& mesh, int w, int h, bool* runsOnLines) {
  *runsOnLines = true;
  std::vector<int> counts(static_cast<size_t>(w) * h, 0);
  for (int y = 0; y < std::min(mesh.stillRows, h); ++y) {
    int* line = counts.data() + static_cast<size_t>(y) * w;
    std::fill_n(line, std::min(mesh.stillColumns, w), 1);
    for (int i = mesh.coverLines[2 * static_cast<size_t>(y)];
         i < mesh.coverLines[2 * static_cast<size_t>(y) + 1]; ++i) {
      const ShatterMesh::CoverRun& run = mesh.coverRuns[static_cast<size_t>(i)];
      if (!(run.x >= 0 && run.length > 0 && run.x + run.length <= w)) {
        *runsOnLines = false;
        const int from = std::clamp(run.x, 0, w), to = std::clamp(run.x + run.length, from, w);
        std::fill(line + from, line + to, run.count);
        continue;
      }
      std::fill_n(line + run.x, run.length, run.count);
    }
  }
  return counts;
}

}  // namespace shattercounts
