// The shatter mesh reader on any tokens for any small screen, and every
// piece of an accepted mesh drawn at offsets from the input, on its own and
// from the mesh's kept spans; then a generated mesh of the shape, density
// and jitter the input names, the same way, and when it has a still cover,
// that cover against its pieces drawn unmoved and its counts against the
// pieces'.
// Input: screen width byte, height byte, an offset byte, the shape,
// density and jitter bytes, then the mesh file's text.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "effect/shattermesh.h"
#include "fuzz/support/fuzz_support.h"
#include "graphics/screenbuffer.h"
#include "setup/namelist.h"
#include "setup/random.h"
#include "tests/support/shatter_counts.h"

namespace {

uint8_t TakeByte(const uint8_t*& data, size_t& size) {
  if (size == 0) return 0;
  --size;
  return *data++;
}

// Checks every piece of a mesh against its vertex list, then draws it
// moved by (ox, oy) at `opacity`.
void DrawMesh(const ShatterMesh& mesh, int w, int h, int ox, int oy, int opacity,
              const std::vector<uint32_t>& picture, int pw, int ph) {
  for (int i = 0; i < mesh.PieceCount(); ++i) {
    const ShatterMesh::Piece piece = mesh.PieceAt(i);
    const int n = piece[0];
    fuzzsupport::Check(n >= 3 && n <= ShatterMesh::kMaxCorners, "corner count");
    int corners[2 * (ShatterMesh::kMaxCorners + 1)];
    int minY = h, maxY = -1;
    for (int k = 0; k <= n; ++k) {
      const int v = piece[k == n ? 1 : k + 1];
      fuzzsupport::Check(v >= 0 && v < mesh.VertexCount(), "vertex index");
      corners[2 * k] = mesh.xy[2 * static_cast<size_t>(v)];
      corners[2 * k + 1] = mesh.xy[2 * static_cast<size_t>(v) + 1];
      fuzzsupport::Check(corners[2 * k] >= 0 && corners[2 * k] < w, "vertex x on the screen");
      fuzzsupport::Check(corners[2 * k + 1] >= 0 && corners[2 * k + 1] < h, "vertex y on the screen");
      minY = std::min(minY, corners[2 * k + 1]);
      maxY = std::max(maxY, corners[2 * k + 1]);
    }
    FillShatterPiece(picture.data(), pw, ph, n, ox, oy, maxY - minY + 1, corners, opacity);
  }
}

// Every piece's kept spans (MakeShatterSpans) moved by (ox, oy), as the
// effect draws a frame; false when the mesh keeps none.
bool DrawSpans(ShatterMesh* mesh, int w, int h, int ox, int oy, int opacity,
               const std::vector<uint32_t>& picture, int pw, int ph) {
  if (!MakeShatterSpans(mesh, w, h)) return false;
  const ShatterCanvas canvas{CScreenBuffer::GetBuffer(), w, h, picture.data(), pw, ph};
  const ShatterWindow window = MovedWindow(canvas, ox, oy);
  for (const ShatterMesh::SpanBand& band : mesh->spanBands) {
    const ShatterMesh::SpanPattern& pattern = mesh->spanPatterns[static_cast<size_t>(band.pattern)];
    for (const ShatterMesh::Span& span : pattern.spans) {
      const int64_t y = int64_t{band.top} + span.y;
      if (y >= window.y0 && y < window.y1)
        DrawShatterSpan(canvas, window, y, span.l, span.r, opacity);
    }
  }
  return true;
}

// A mesh drawn piece by piece and from its kept spans, onto the same
// screen: the same pixels.
void CheckSpans(const ShatterMesh& mesh, ShatterMesh* kept, int w, int h, int ox, int oy,
                int opacity, const std::vector<uint32_t>& picture, int pw, int ph) {
  uint32_t* pixels = CScreenBuffer::GetBuffer();
  const size_t area = static_cast<size_t>(w) * h;
  for (size_t i = 0; i < area; ++i) pixels[i] = ~static_cast<uint32_t>(i * 0x85EBCA6Bu);
  DrawMesh(mesh, w, h, ox, oy, opacity, picture, pw, ph);
  const std::vector<uint32_t> want(pixels, pixels + area);
  for (size_t i = 0; i < area; ++i) pixels[i] = ~static_cast<uint32_t>(i * 0x85EBCA6Bu);
  if (DrawSpans(kept, w, h, ox, oy, opacity, picture, pw, ph))
    fuzzsupport::Check(std::equal(want.begin(), want.end(), pixels), "the kept spans as the pieces");
}

// How many pieces draw each pixel of the w x h screen, each drawn on its
// own; none may draw beyond its corners.
std::vector<int> PieceCounts(const ShatterMesh& mesh, int w, int h) {
  std::ptrdiff_t leftBehind = 0;
  std::vector<int> counts = shattercounts::DrawnPieces(mesh, w, h, &leftBehind);
  fuzzsupport::Check(leftBehind == 0, "every piece within its corners");
  return counts;
}

// The same from a mesh's cover counts.
std::vector<int> CoverCounts(const ShatterMesh& mesh, int w, int h) {
  bool runsOnLines = true;
  std::vector<int> counts = shattercounts::StillCover(mesh, w, h, &runsOnLines);
  fuzzsupport::Check(runsOnLines, "a run on the line");
  return counts;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static platform::HeadlessBackend& host = fuzzsupport::EnterGameFolder();
  host.ClearBoxes();
  const int w = TakeByte(data, size) % 96 + 1, h = TakeByte(data, size) % 72 + 1;
  const int shift = TakeByte(data, size) % 129;
  const int shape = TakeByte(data, size) % 5 - 1;
  const int density = static_cast<int8_t>(TakeByte(data, size));
  const int jitter = TakeByte(data, size) % 8 - 1;
  CScreenBuffer screen(w, h, 0);
  // A picture smaller than the screen: pieces must not read past it.
  const int pw = w / 2 + 1, ph = h / 2 + 1;
  const std::vector<uint32_t> picture(static_cast<size_t>(pw) * ph, 0x123456u);

  CNameList tokens;
  std::string token;
  for (size_t i = 0; i <= size; ++i) {
    const char c = i < size ? static_cast<char>(data[i]) : ' ';
    if (c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == ',' || c == '\0') {
      if (!token.empty()) tokens.Add(token.substr(0, CNameList::kMaxToken).c_str(), true);
      token.clear();
    } else {
      token += c;
    }
  }
  ShatterMesh mesh;
  if (ReadShatterMesh(tokens, w, h, &mesh)) {
    fuzzsupport::Check(mesh.PieceCount() > 0 && mesh.VertexCount() > 0, "an accepted mesh");
    DrawMesh(mesh, w, h, shift - 64, 64 - shift, shift * 2, picture, pw, ph);
    ShatterMesh kept = mesh;
    CheckSpans(mesh, &kept, w, h, shift / 8 - 8, 8 - shift / 8, std::max(shift * 2, 1), picture,
               pw, ph);
  }
  crt::srand(static_cast<uint32_t>(shift));
  ShatterMesh grid;
  if (!GenerateShatterMesh(shape, density, jitter, w, h, &grid)) return 0;
  DrawMesh(grid, w, h, shift - 64, 64 - shift, shift * 2, picture, pw, ph);
  // Its kept spans draw as its pieces do; a grid whose pieces wait keeps
  // them from its bands, its pieces still unmade.
  {
    ShatterMesh kept = grid;
    CheckSpans(grid, &kept, w, h, shift / 8 - 8, 8 - shift / 8, std::max(shift * 2, 1), picture,
               pw, ph);
    crt::srand(static_cast<uint32_t>(shift));
    ShatterMesh waiting;
    if (GenerateShatterMesh(shape, density, jitter, w, h, &waiting, true)) {
      CheckSpans(grid, &waiting, w, h, shift / 8 - 8, 8 - shift / 8, 256, picture, pw, ph);
      fuzzsupport::Check(waiting.deferredPieces == 0 || waiting.pieces.empty(),
                         "a waiting grid's spans kept without its pieces");
    }
  }
  // Unmoved, a grid with a still cover draws as its pieces do, copied or
  // blended by its cover counts.
  if (grid.stillRows > 0) {
    fuzzsupport::Check(CountStillCover(&grid), "a still grid's cover counts");
    // Counted from the grid's rows and columns, they are the pieces' own;
    // a grid whose pieces wait has the same, its pieces still unmade.
    fuzzsupport::Check(CoverCounts(grid, w, h) == PieceCounts(grid, w, h), "the pieces' counts");
    crt::srand(static_cast<uint32_t>(shift));
    ShatterMesh deferred;
    fuzzsupport::Check(GenerateShatterMesh(shape, density, jitter, w, h, &deferred, true),
                       "a deferred grid");
    if (deferred.deferredPieces > 0) {
      fuzzsupport::Check(CountStillCover(&deferred) && deferred.deferredPieces > 0 &&
                             deferred.pieces.empty(),
                         "a deferred grid counted without its pieces");
      fuzzsupport::Check(CoverCounts(deferred, w, h) == CoverCounts(grid, w, h),
                         "a deferred grid's counts");
    }
    std::vector<uint32_t> varied(picture.size());
    for (size_t i = 0; i < varied.size(); ++i) varied[i] = static_cast<uint32_t>(i * 0x9E3779B1u);
    const int opacity = std::max(shift * 2, 1);
    uint32_t* pixels = CScreenBuffer::GetBuffer();
    const size_t area = static_cast<size_t>(w) * h;
    for (size_t i = 0; i < area; ++i) pixels[i] = ~static_cast<uint32_t>(i * 0x85EBCA6Bu);
    DrawMesh(grid, w, h, 0, 0, opacity, varied, pw, ph);
    const std::vector<uint32_t> want(pixels, pixels + area);
    for (size_t i = 0; i < area; ++i) pixels[i] = ~static_cast<uint32_t>(i * 0x85EBCA6Bu);
    DrawStillCover(grid, varied.data(), pw, ph, opacity);
    fuzzsupport::Check(std::equal(want.begin(), want.end(), pixels), "the still cover as its pieces");
  }
  return 0;
}
