// The meshes the shatter effect (#81) breaks a picture along: vertices in
// screen pixels and convex pieces listed from their topmost vertex,
// anticlockwise on the screen (down the left side first), so that every
// screen line crosses a piece in one span.
//
// Three sources: the built-in mesh (32 pieces over 66 vertices, scaled to
// the screen), a generated grid (triangles, quads or bricks at a density,
// optionally jittered) and a mesh file "mok\hahen<N>.xtx" of list tokens:
// an unused number, V, V pairs x y (0 <= x < width, 0 <= y < height), P,
// then P pieces each as n (3..15) and n vertex indices (0..V-1); one more
// valid piece after the P-th makes the file invalid.
#pragma once

#include <algorithm>
#include <array>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <vector>

#include "graphics/blendrows.h"
#include "graphics/lanes.h"
#include "platform/huge_pages.h"

class CNameList;

// The shatter's tables of up to a million entries, which a frame writes
// whole the first time: on huge pages.
template <typename T>
using ShatterArray = std::vector<T, platform::HugePageAllocator<T>>;

struct ShatterMesh {
  static constexpr int kMaxCorners = 15;
  // n, then n vertex indices, the rest 0.
  using Piece = std::array<int, kMaxCorners + 1>;
  ShatterArray<int> xy;  // x0, y0, x1, y1, ...
  // The pieces one after another, `stride` ints each: n, then n vertex
  // indices, the rest 0. The stride is one more than the most corners a
  // piece of the mesh may have (4 for triangles), so the densest grids keep
  // a quarter of the memory full records would take.
  ShatterArray<int> pieces;
  int stride = kMaxCorners + 1;
  // What the pieces cover together while none has moved, drawn opaque:
  // rows 0 .. stillRows - 1, columns 0 .. stillColumns - 1, each whole.
  // Known for generated grids whose vertices the jitter leaves in place:
  // their pieces tile the screen, and the last line is every piece's
  // zero-width bottom, but for triangles in rows a line high (whose last
  // row of one-line pieces draws it; where those leave gaps, as cells four
  // pixels and wider, the mesh has no still cover). 0 rows elsewhere.
  int stillColumns = 0, stillRows = 0;
  // The grid a mesh with a still cover was generated as (shape 0..2, its
  // rows and columns of cells, the screen's size), from which
  // CountStillCover works out how many pieces cover each pixel.
  struct StillGrid {
    int shape = -1, rows = 0, columns = 0, w = 0, h = 0;
  } stillGrid;
  // How many pieces cover each pixel of the still cover, once
  // CountStillCover has worked it out (coverUsable): line y's pixels that
  // more than one piece covers are the runs coverRuns[coverLines[2 y] ..
  // coverLines[2 y + 1]); every other pixel of the cover has one piece.
  // Lines with the same runs share them: the lines of a band of quads or
  // bricks, and the lines of bands of one parity and height.
  struct CoverRun {
    int x, length, count;
  };
  std::vector<CoverRun> coverRuns;
  std::vector<int> coverLines;
  bool coverCounted = false, coverUsable = false;

  // A generated grid whose vertices and pieces wait to be made until first
  // needed (MakeShatterPieces): the pieces it will have; 0 once made or for
  // any other mesh. Until then xy and pieces are empty.
  int deferredPieces = 0;

  // The spans each piece draws where it lies, worked out once for the mesh
  // (MakeShatterSpans, spansUsable), so that a frame moves spans instead of
  // walking every piece's edges again. The pieces come in bands: band b's
  // pieces are firstPiece + the pattern's piece indices, in the mesh's
  // order, each drawing its spans moved down by the band's top. A grid
  // whose vertices stay where it puts them shares one pattern among its
  // bands of a parity and height; any other mesh is one band whose pattern
  // holds every piece. Pieces that draw nothing are left out. Screens up
  // to kMaxSpanScreen pixels each way keep spans in 16 bits (a jittered
  // grid keeps about a span for each pixel of the screen, and its first
  // frame writes them all).
  static constexpr int kMaxSpanScreen = 32767;
  struct Span {
    // Made without a value: the spans are written in place into room made
    // ahead, which is not cleared first.
    Span() {}
    Span(int16_t line, int16_t first, int16_t last) : y(line), l(first), r(last) {}
    int16_t y, l, r;  // the line below the band's top, its first and last pixel
  };
  struct SpanPiece {
    int index;    // within the band
    int spanEnd;  // its spans end here, and begin where the last piece's end
  };
  struct Centroid {
    int16_t x, y;  // the integer mean of the corners, y below the band's top
    bool operator==(const Centroid&) const = default;
  };
  struct SpanPattern {
    ShatterArray<SpanPiece> pieces;
    ShatterArray<Span> spans;
    ShatterArray<Centroid> centroids;  // every piece's, drawing or not
  };
  struct SpanBand {
    int firstPiece, top, pattern;
  };
  std::vector<SpanPattern> spanPatterns;
  std::vector<SpanBand> spanBands;
  bool spansMade = false, spansUsable = false;

  int VertexCount() const { return static_cast<int>(xy.size() / 2); }
  int PieceCount() const {
    return deferredPieces > 0
               ? deferredPieces
               : static_cast<int>(pieces.size() / static_cast<std::size_t>(stride));
  }
  // Piece i's record: n, then its n vertex indices.
  const int* PieceData(int i) const { return pieces.data() + static_cast<std::size_t>(i) * stride; }
  Piece PieceAt(int i) const;
  // The box a piece's corners span.
  struct Box {
    int minX, maxX, minY, maxY;
  };
  // Piece i's corners as a closed outline into `corners` (x, y pairs, the
  // first corner again at the end: room for kMaxCorners + 1 pairs) and the
  // box they span; returns its number of corners.
  int Outline(int i, int* corners, Box* box) const {
    const int* piece = PieceData(i);
    const int n = piece[0];
    *box = {INT_MAX, INT_MIN, INT_MAX, INT_MIN};
    for (int k = 0; k <= n; ++k) {
      const std::size_t v = static_cast<std::size_t>(piece[k == n ? 1 : k + 1]);
      const int x = xy[2 * v], y = xy[2 * v + 1];
      corners[2 * k] = x;
      corners[2 * k + 1] = y;
      box->minX = std::min(box->minX, x);
      box->maxX = std::max(box->maxX, x);
      box->minY = std::min(box->minY, y);
      box->maxY = std::max(box->maxY, y);
    }
    return n;
  }
  // Appends a piece of at most stride - 1 corners.
  void AddPiece(std::initializer_list<int> corners);
};

// The built-in mesh for a screen of w x h.
ShatterMesh BuiltInShatterMesh(int w, int h);

// A generated mesh: shape 0 triangles, 1 quads, 2 bricks; density n gives
// 2n + 2 rows of cells, 4 / 3 as many columns; jitter 0..4 (held there)
// moves vertices by up to a tenth of a cell per step, drawing from
// crt::rand. False (nothing drawn) for another shape, a negative density or
// cells under a pixel. With `deferPieces`, a grid whose vertices the jitter
// leaves in place (its draws still taken) keeps only its counts and still
// cover until MakeShatterPieces makes the same vertices and pieces.
bool GenerateShatterMesh(int shape, int density, int jitter, int w, int h, ShatterMesh* out,
                         bool deferPieces = false);

// Makes a deferred grid's vertices and pieces (no draw of crt::rand);
// nothing for any other mesh.
void MakeShatterPieces(ShatterMesh* mesh);

// The mesh a list of tokens describes for a w x h screen; false when the
// tokens do not make a valid mesh file.
bool ReadShatterMesh(const CNameList& tokens, int w, int h, ShatterMesh* out);

// Draws one piece of the picture (`pixels`, pw x ph) moved by (ox, oy):
// `corners` holds n + 1 vertices (x, y pairs, the first repeated at the
// end) in picture coordinates, `lines` the lines from the first vertex
// down. Spans are clipped to the screen and to the picture; opacity 256
// copies, lower values blend (src x a + dst x (256 - a)) >> 8.
void FillShatterPiece(const uint32_t* pixels, int pw, int ph, int n, int ox, int oy, int lines,
                      const int* corners, int opacity);

// The screen pieces draw on and the picture they draw from.
struct ShatterCanvas {
  uint32_t* screen;
  int64_t sw, sh;
  const uint32_t* pixels;
  int pw, ph;
};

// What of the picture lands on the screen moved by (ox, oy): columns x0 ..
// x1 and lines y0 .. y1 - 1.
struct ShatterWindow {
  int64_t x0, x1, y0, y1;
  int ox, oy;
};
inline ShatterWindow MovedWindow(const ShatterCanvas& c, int ox, int oy) {
  return {std::max<int64_t>(-int64_t{ox}, 0), std::min<int64_t>(c.sw - 1 - ox, int64_t{c.pw} - 1),
          std::max<int64_t>(-int64_t{oy}, 0), std::min<int64_t>(c.sh - oy, c.ph), ox, oy};
}

// A piece's span l..r on picture line y (y0 <= y < y1 of the window) onto
// the screen where the window moves it, clipped to the window's columns:
// copied at opacity 256 or more, else each colour byte blended as (src x a
// + dst x (256 - a)) >> 8. Inline: the densest meshes draw half a million
// spans of a pixel or two a frame. A span of up to four pixels whose rows
// hold four from its first on both sides is drawn in one register, the
// pixels after it written back as they were (FillShatterPiece draws every
// span as longer rows are drawn; the tests hold the two equal).
inline void DrawShatterSpan(const ShatterCanvas& c, const ShatterWindow& win, int64_t y, int64_t l,
                            int64_t r, int opacity) {
  const int64_t from = std::max(l, win.x0), to = std::min(r, win.x1);
  if (from > to) return;
  const uint32_t* src = c.pixels + static_cast<std::size_t>(y * c.pw + from);
  uint32_t* dst = c.screen + static_cast<std::size_t>((y + win.oy) * c.sw + from + win.ox);
  const std::size_t count = static_cast<std::size_t>(to - from + 1);
  if (count > 4) {
#if defined(__SSE2__)
    // Copied four pixels at a time, the last four ending at the span's end
    // (over pixels just copied, with the same values).
    if (opacity >= 256 && count <= 16) {
      for (std::size_t i = 0; i + 4 < count; i += 4) lanes::Store(dst + i, lanes::Load(src + i));
      lanes::Store(dst + count - 4, lanes::Load(src + count - 4));
      return;
    }
#endif
    if (opacity >= 256)
      std::memcpy(dst, src, count * sizeof(uint32_t));
    else
      blendrows::TransLucent(dst, src, count, opacity);
    return;
  }
#if defined(__SSE2__)
  if (from + 4 <= c.pw && from + win.ox + 4 <= c.sw) {
    alignas(16) static constexpr int32_t kSpan[5][4] = {
        {0, 0, 0, 0}, {-1, 0, 0, 0}, {-1, -1, 0, 0}, {-1, -1, -1, 0}, {-1, -1, -1, -1}};
    const __m128i s = lanes::Load(src), d = lanes::Load(dst);
    const __m128i v =
        opacity >= 256 ? s
                       : lanes::MixBytes(s, d, _mm_set1_epi16(static_cast<short>(opacity)),
                                         _mm_set1_epi16(static_cast<short>(256 - opacity)));
    lanes::Store(dst, lanes::Select(_mm_load_si128(reinterpret_cast<const __m128i*>(kSpan[count])),
                                    v, d));
    return;
  }
#endif
  if (opacity >= 256) {
    for (std::size_t i = 0; i < count; ++i) dst[i] = src[i];
    return;
  }
  for (std::size_t i = 0; i < count; ++i) dst[i] = blendrows::Blend256(dst[i], src[i], opacity);
}

// Works out the mesh's spans and centroids (the spans fields), once for the
// mesh. A grid whose vertices stay where it puts them makes one band of
// each parity and height for it, and its pieces may go on waiting; any
// other mesh is made whole first. False, with nothing kept, when the mesh
// would need more spans than four for each pixel of a w x h screen, has a
// piece drawing outside its corners' box or the screen is wider or higher
// than kMaxSpanScreen: such a mesh is drawn piece by piece.
bool MakeShatterSpans(ShatterMesh* mesh, int w, int h);

// Works out, once for the mesh, how many of its pieces cover each pixel of
// its still cover, from where the grid puts its rows and columns rather
// than piece by piece, with the same edge rounding and fill rule as
// FillShatterPiece: each band of cells of a parity and height is counted
// once, so a deferred grid's pieces stay unmade. False for a mesh without
// a still cover, or whose pieces would not draw it whole (then nothing is
// kept, and the pieces are drawn one by one).
bool CountStillCover(ShatterMesh* mesh);

// Draws the mesh's still cover (stillRows > 0) of the picture (`pixels`,
// pw x ph) in place: what drawing every piece unmoved at `opacity` gives,
// clipped the same way. Opaque, one row copy a line; below 256 (which
// needs CountStillCover to have returned true) each line blended once,
// then its pixels under more than one piece blended again once for each
// further piece.
void DrawStillCover(const ShatterMesh& mesh, const uint32_t* pixels, int pw, int ph,
                    int opacity);
