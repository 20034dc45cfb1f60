#include "effect/shattermesh.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <initializer_list>
#include <utility>

#include "graphics/blendrows.h"
#include "graphics/screenbuffer.h"
#include "setup/namelist.h"
#include "setup/random.h"
#include "setup/text.h"

namespace {

// The built-in mesh on a 640 x 480 screen.
constexpr int kBuiltInXY[66][2] = {
    {0, 0},     {90, 0},    {215, 0},   {255, 0},   {421, 0},   {511, 0},   {639, 0},
    {0, 70},    {166, 65},  {188, 33},  {251, 50},  {320, 102}, {390, 72},  {494, 56},
    {483, 86},  {460, 58},  {639, 87},  {0, 136},   {26, 121},  {123, 175}, {188, 146},
    {288, 169}, {480, 177}, {576, 155}, {639, 197}, {0, 188},   {80, 242},  {109, 249},
    {180, 278}, {266, 272}, {297, 224}, {356, 265}, {444, 235}, {538, 286}, {639, 249},
    {0, 259},   {0, 309},   {40, 343},  {114, 338}, {274, 330}, {393, 321}, {483, 347},
    {547, 331}, {0, 385},   {91, 411},  {208, 402}, {315, 381}, {425, 379}, {372, 408},
    {493, 435}, {553, 377}, {639, 429}, {0, 479},   {22, 479},  {47, 450},  {96, 456},
    {121, 445}, {93, 479},  {215, 479}, {325, 466}, {309, 479}, {414, 479}, {453, 479},
    {536, 479}, {550, 479}, {639, 479}};

const std::initializer_list<int> kBuiltInPieces[32] = {
    {0, 7, 18, 19, 20, 8, 1},   {1, 8, 2},
    {2, 9, 10, 3},              {3, 10, 11, 12, 4},
    {4, 12, 13, 5},             {5, 14, 22, 23, 16, 6},
    {13, 15, 14},               {7, 17, 18},
    {9, 8, 20, 21, 11, 10},     {15, 12, 11, 21, 30, 31, 32, 22, 14},
    {16, 23, 24},               {18, 17, 25, 26, 27, 19},
    {20, 19, 27, 28, 29, 30, 21}, {23, 22, 32, 33, 34, 24},
    {25, 35, 26},               {26, 35, 36, 37, 38, 28, 27},
    {29, 28, 38, 44, 56, 45, 39}, {30, 29, 39, 46, 47, 40, 31},
    {32, 31, 40, 41, 42, 33},   {34, 33, 50, 51},
    {36, 43, 37},               {38, 37, 43, 52, 53, 44},
    {44, 54, 55, 56},           {54, 53, 57, 55},
    {45, 55, 57, 58},           {39, 45, 58, 60, 59, 46},
    {47, 46, 59, 48},           {48, 60, 61},
    {40, 48, 61, 62, 49, 41},   {49, 62, 63},
    {42, 41, 49, 63, 64, 50},   {50, 64, 65, 51}};

// How far down an edge dy lines high line `down` lies, held to 0..1.
float EdgeT(int down, int dy) {
  return std::clamp(static_cast<float>(down) / static_cast<float>(dy), 0.0f, 1.0f);
}

// The x at `t` of the way along an edge from xa (as a float) over dx (the
// float of xb - xa), rounded half up. A sum not below 0 (any edge on the
// screen) is floored by truncation.
int EdgeXAt(float xa, float dx, float t) {
  const float v = xa + dx * t + 0.5f;
  return v >= 0 && v < 2147483648.0f ? static_cast<int>(v) : static_cast<int>(std::floor(v));
}
int EdgeXAt(int xa, int xb, float t) {
  return EdgeXAt(static_cast<float>(xa), static_cast<float>(xb - xa), t);
}

// Where piece i of a mesh, lying flat on one line, draws on it: from its
// last corner to its first, as the walk down its corners leaves it.
std::pair<int, int> FlatSpan(const ShatterMesh& mesh, int i) {
  const int* piece = mesh.PieceData(i);
  return {mesh.xy[2 * static_cast<size_t>(piece[piece[0]])],
          mesh.xy[2 * static_cast<size_t>(piece[1])]};
}

// Whether the pieces from `first` on, lying flat on one line, draw all of
// its w pixels.
bool FlatPiecesFillTheLine(const ShatterMesh& mesh, int first, int w) {
  std::vector<char> drawn(static_cast<size_t>(w), 0);
  for (int i = first; i < mesh.PieceCount(); ++i) {
    const auto [l, r] = FlatSpan(mesh, i);
    if (r - l < 1) continue;
    for (int x = std::max(l, 0); x <= std::min(r, w - 1); ++x) drawn[static_cast<size_t>(x)] = 1;
  }
  return std::find(drawn.begin(), drawn.end(), 0) == drawn.end();
}

// For unjittered triangles in rows a line high: whether the flat pieces of
// the last band (the shifted row above the bottom one) draw all of the last
// line, worked out from where the grid puts those two rows' vertices.
bool FlatTrianglesFillTheLastLine(int w, int columns, int cellW) {
  auto columnX = [&](int k) { return static_cast<int>(int64_t{w} * k / columns); };
  // The shifted row's vertex k and the bottom row's, pinned to the screen.
  auto shifted = [&](int k) {
    const int x = k == 0 ? 0 : k == columns + 1 ? w - 1 : columnX(k) - cellW / 2;
    return std::clamp(x, 0, w - 1);
  };
  auto bottom = [&](int k) {
    return std::clamp(k == 0 ? 0 : k >= columns ? w - 1 : columnX(k), 0, w - 1);
  };
  std::vector<char> drawn(static_cast<size_t>(w), 0);
  auto span = [&](int l, int r) {
    if (r - l < 1) return;
    for (int x = std::max(l, 0); x <= std::min(r, w - 1); ++x) drawn[static_cast<size_t>(x)] = 1;
  };
  for (int k = 0; k < columns; ++k) {
    span(bottom(k), shifted(k + 1));
    span(bottom(k + 1), shifted(k + 1));
  }
  span(bottom(columns), shifted(columns + 1));
  return std::find(drawn.begin(), drawn.end(), 0) == drawn.end();
}

// The grid in the making: cell size, jitter reach per axis.
struct Grid {
  int w, h, rows, columns, cellW, cellH, reachX, reachY;
  ShatterMesh* mesh;

  // rand() % (2f + 1) - f, drawn only while jitter is on.
  static int Jitter(int v, int reach, bool on) {
    if (!on) return v;
    // A reach of 0 still draws, so the sequence moves on as it would.
    if (reach == 0) return crt::rand(), v;
    return v + crt::rand() % (2 * reach + 1) - reach;
  }
  // Held to the screen: with cells of a few pixels the last column of a
  // shifted row, or a jittered one, would lie just beyond it.
  int Add(int x, int y) {
    mesh->xy.push_back(std::clamp(x, 0, w - 1));
    mesh->xy.push_back(std::clamp(y, 0, h - 1));
    return mesh->VertexCount() - 1;
  }
  int Y(int i) const { return mesh->xy[2 * static_cast<size_t>(i) + 1]; }
  void Piece(std::initializer_list<int> corners) { mesh->AddPiece(corners); }
  // Appends the last `records` pieces `times` times more, each time with
  // their corners `shift` vertices further on than the time before: a band
  // of an unjittered grid is the one two rows of vertices above moved
  // down. A block at a time, not a value at a time.
  void RepeatPieces(size_t records, int shift, int times) {
    ShatterArray<int>& pieces = mesh->pieces;
    const size_t stride = static_cast<size_t>(mesh->stride), n = records * stride;
    std::vector<int> block(pieces.end() - static_cast<std::ptrdiff_t>(n), pieces.end());
    std::vector<int> add(n, 0);
    for (size_t i = 0; i < n; i += stride)
      for (size_t k = 1; k < stride && static_cast<int>(k) <= block[i]; ++k) add[i + k] = shift;
    for (int t = 0; t < times; ++t) {
      for (size_t j = 0; j < n; ++j) block[j] += add[j];
      pieces.insert(pieces.end(), block.begin(), block.end());
    }
  }
  // Appends a row of unjittered vertices: the x's given, each at line y,
  // or for bricks each at `y` then at `bottom`.
  void Row(const std::vector<int>& xs, int y, int bottom = -1) {
    const size_t each = bottom < 0 ? 2 : 4;
    std::vector<int> row(each * xs.size());
    for (size_t k = 0; k < xs.size(); ++k) {
      int* to = row.data() + each * k;
      to[0] = xs[k];
      to[1] = y;
      if (bottom >= 0) {
        to[2] = xs[k];
        to[3] = bottom;
      }
    }
    mesh->xy.insert(mesh->xy.end(), row.begin(), row.end());
  }
};

// An unjittered row's x's, the same for every row of a parity: (w k / d
// [- cell / 2 on odd rows when `shift`]), the first at 0 and the last
// (d + 1 for shifted rows, from d on otherwise) at w - 1, all on the
// screen. `perRow` vertices: d + 1 for quads, d + 2 for triangles.
std::vector<int> UnjitteredRowX(const Grid& g, const std::vector<int>& columnX, int perRow,
                                bool shift, int parity) {
  const bool odd = shift && parity;
  std::vector<int> xs;
  for (int k = 0; k < perRow; ++k) {
    int x = columnX[static_cast<size_t>(k)] - (odd ? g.cellW / 2 : 0);
    if (k == 0) x = 0;
    if (odd ? k == g.columns + 1 : k >= g.columns) x = g.w - 1;
    xs.push_back(std::clamp(x, 0, g.w - 1));
  }
  return xs;
}

// Every row's columns (w k / d), worked out once.
std::vector<int> ColumnX(const Grid& g, int perRow) {
  std::vector<int> columnX(static_cast<size_t>(perRow));
  for (int k = 0; k < perRow; ++k)
    columnX[static_cast<size_t>(k)] = static_cast<int>(int64_t{g.w} * k / g.columns);
  return columnX;
}

// An unjittered row's y (h r / c), the first at 0 and the last at h - 1.
int UnjitteredRowY(const Grid& g, int r) {
  int y = static_cast<int>(int64_t{g.h} * r / g.rows);
  if (r == 0) y = 0;
  if (r == g.rows) y = g.h - 1;
  return std::clamp(y, 0, g.h - 1);
}

// Rows of vertices at (w k / d [- cell / 2 on odd rows when `shift`], h r /
// c), jittered x before y, then pinned to the screen's edges. `perRow`
// vertices a row: d + 1 for quads, d + 2 for triangles.
void GridVertices(Grid& g, int perRow, bool shift, bool jitter) {
  const std::vector<int> columnX = ColumnX(g, perRow);
  if (!jitter) {
    // Unjittered, the rows of a parity share their x's.
    const std::vector<int> rowX[2] = {UnjitteredRowX(g, columnX, perRow, shift, 0),
                                      UnjitteredRowX(g, columnX, perRow, shift, 1)};
    for (int r = 0; r <= g.rows; ++r) g.Row(rowX[r & 1], UnjitteredRowY(g, r));
    return;
  }
  for (int r = 0; r <= g.rows; ++r) {
    const bool odd = shift && (r & 1);
    const int rowY = static_cast<int>(int64_t{g.h} * r / g.rows);
    for (int k = 0; k < perRow; ++k) {
      int x = columnX[static_cast<size_t>(k)] - (odd ? g.cellW / 2 : 0);
      int y = rowY;
      x = Grid::Jitter(x, g.reachX, jitter);
      y = Grid::Jitter(y, g.reachY, jitter);
      if (r == 0) y = 0;
      if (r == g.rows) y = g.h - 1;
      if (k == 0) x = 0;
      if (odd ? k == g.columns + 1 : k >= g.columns) x = g.w - 1;
      g.Add(x, y);
    }
  }
}

// The triangles of the two bands between the rows of vertices from r0 on
// (each d + 2 vertices): the upper band's 2d + 1, then the lower band's.
void TrianglePair(Grid& g, int r0) {
  const int d = g.columns, r1 = r0 + d + 2, r2 = r1 + d + 2;
  for (int k = 0; k < d; ++k) {
    if (g.Y(r0 + k) < g.Y(r0 + k + 1))
      g.Piece({r0 + k, r1 + k + 1, r0 + k + 1});
    else
      g.Piece({r0 + k + 1, r0 + k, r1 + k + 1});
    g.Piece({r0 + k, r1 + k, r1 + k + 1});
  }
  g.Piece({r0 + d, r1 + d, r1 + d + 1});
  for (int k = 0; k < d; ++k) {
    if (g.Y(r1 + k) < g.Y(r1 + k + 1))
      g.Piece({r1 + k, r2 + k, r1 + k + 1});
    else
      g.Piece({r1 + k + 1, r1 + k, r2 + k});
    g.Piece({r1 + k + 1, r2 + k, r2 + k + 1});
  }
  if (g.Y(r1 + d) < g.Y(r1 + d + 1))
    g.Piece({r1 + d, r2 + d, r1 + d + 1});
  else
    g.Piece({r1 + d + 1, r1 + d, r2 + d});
}

void Triangles(Grid& g, bool jitter) {
  const int d = g.columns, stride = d + 2;
  GridVertices(g, stride, true, jitter);
  for (int r = 0; r < g.rows; r += 2) {
    if (!jitter && r == 2 && g.rows >= 4) {
      const int times = (g.rows - 2) / 2;
      g.RepeatPieces(2 * (2 * static_cast<size_t>(d) + 1), 2 * stride, times);
      r += 2 * times - 2;
      continue;
    }
    TrianglePair(g, r * stride);
  }
}

// The quads of the band between the rows of vertices from `top` on (each
// d + 1 vertices).
void QuadBand(Grid& g, int top) {
  const int d = g.columns;
  for (int k = 0; k < d; ++k) {
    const int tl = top + k, tr = tl + 1, bl = tl + d + 1, br = bl + 1;
    if (g.Y(tl) < g.Y(tr))
      g.Piece({tl, bl, br, tr});
    else
      g.Piece({tr, tl, bl, br});
  }
}

void Quads(Grid& g, bool jitter) {
  const int d = g.columns, stride = d + 1;
  GridVertices(g, stride, false, jitter);
  for (int r = 0; r < g.rows; ++r) {
    if (!jitter && r == 1) {
      g.RepeatPieces(static_cast<size_t>(d), stride, g.rows - 1);
      r += g.rows - 2;
      continue;
    }
    QuadBand(g, r * stride);
  }
}

// An unjittered row of bricks' x's, the same for every row of a parity.
std::vector<int> UnjitteredBrickX(const Grid& g, int parity) {
  std::vector<int> xs;
  for (int k = 0; k <= g.columns + 1; ++k) {
    int x = k * g.cellW - (parity ? g.cellW / 2 : 0);
    if (k == 0) x = 0;
    if (parity ? k == g.columns + 1 : k >= g.columns) x = g.w - 1;
    xs.push_back(std::clamp(x, 0, g.w - 1));
  }
  return xs;
}

// An unjittered row of bricks' bottom (the last at h - 1); its top is the
// row above's bottom, 0 for the first.
int UnjitteredBrickBottom(const Grid& g, int r) {
  return std::clamp(r == g.rows - 1 ? g.h - 1 : (r + 1) * g.cellH, 0, g.h - 1);
}
int UnjitteredBrickTop(const Grid& g, int r) { return r == 0 ? 0 : UnjitteredBrickBottom(g, r - 1); }

// The bricks of row r, whose vertices (each column's top, then bottom)
// begin at `first`: d of them, one more on odd rows.
void BrickRow(Grid& g, int r, int first) {
  for (int q = 0; q < g.columns + (r & 1); ++q) {
    const int m = first + 2 * q;
    g.Piece({m, m + 1, m + 3, m + 2});
  }
}

void Bricks(Grid& g, bool jitter) {
  const int d = g.columns;
  int top = 0;
  // Unjittered, the rows of a parity share their x's.
  std::vector<int> rowX[2];
  if (!jitter) rowX[0] = UnjitteredBrickX(g, 0), rowX[1] = UnjitteredBrickX(g, 1);
  for (int r = 0; r < g.rows; ++r) {
    const bool odd = r & 1;
    if (!jitter) {
      g.Row(rowX[r & 1], UnjitteredBrickTop(g, r), UnjitteredBrickBottom(g, r));
      continue;
    }
    int bottom = Grid::Jitter((r + 1) * g.cellH, g.reachY, jitter);
    if (r == g.rows - 1) bottom = g.h - 1;
    for (int k = 0; k <= d + 1; ++k) {
      int x = Grid::Jitter(k * g.cellW - (odd ? g.cellW / 2 : 0), g.reachX, jitter);
      if (k == 0) x = 0;
      if (odd ? k == d + 1 : k >= d) x = g.w - 1;
      g.Add(x, top);
      g.Add(x, bottom);
    }
    top = bottom;
  }
  for (int r = 0; r < g.rows; ++r) {
    // Each two rows of bricks are the two above, their vertices 4 (d + 2)
    // on.
    if (r == 2 && g.rows >= 4) {
      const int times = (g.rows - 2) / 2;
      g.RepeatPieces(2 * static_cast<size_t>(d) + 1, 4 * (d + 2), times);
      r += 2 * times - 1;
      continue;
    }
    BrickRow(g, r, 2 * (d + 2) * r);
  }
}

}  // namespace

ShatterMesh::Piece ShatterMesh::PieceAt(int i) const {
  Piece piece{};
  const int* at = PieceData(i);
  std::copy(at, at + 1 + at[0], piece.begin());
  return piece;
}

void ShatterMesh::AddPiece(std::initializer_list<int> corners) {
  // One value at a time: into a reserved array this stays a few stores,
  // where a resize and a copy call memset and memmove for every piece.
  pieces.push_back(static_cast<int>(corners.size()));
  for (int v : corners) pieces.push_back(v);
  for (int k = static_cast<int>(corners.size()) + 1; k < stride; ++k) pieces.push_back(0);
}

ShatterMesh BuiltInShatterMesh(int w, int h) {
  ShatterMesh mesh;
  for (const auto& v : kBuiltInXY) {
    mesh.xy.push_back(static_cast<int>(std::min<int64_t>(int64_t{w} * v[0] / 640, w - 1)));
    mesh.xy.push_back(static_cast<int>(std::min<int64_t>(int64_t{h} * v[1] / 480, h - 1)));
  }
  size_t most = 0;
  for (const auto& piece : kBuiltInPieces) most = std::max(most, piece.size());
  mesh.stride = static_cast<int>(most) + 1;
  for (const auto& piece : kBuiltInPieces) mesh.AddPiece(piece);
  return mesh;
}

bool GenerateShatterMesh(int shape, int density, int jitter, int w, int h, ShatterMesh* out,
                         bool deferPieces) {
  if (shape < 0 || shape > 2 || density < 0 || w < 1 || h < 1) return false;
  const int64_t rows = 2 * int64_t{density} + 2, columns = rows * 4 / 3;
  // Cells under a pixel would stack vertices on each other.
  if (rows > h || columns > w) return false;
  Grid g{w, h, static_cast<int>(rows), static_cast<int>(columns), 0, 0, 0, 0, out};
  g.cellW = w / g.columns;
  g.cellH = h / g.rows;
  const int j = std::clamp(jitter, 0, 4);
  g.reachX = g.cellW * j / (shape == 2 ? 20 : 10);
  g.reachY = g.cellH * j / 10;
  out->xy.clear();
  out->pieces.clear();
  out->stride = shape == 0 ? 4 : 5;
  out->stillColumns = out->stillRows = 0;
  out->stillGrid = {};
  out->coverRuns.clear();
  out->coverLines.clear();
  out->coverCounted = out->coverUsable = false;
  out->deferredPieces = 0;
  out->spanPatterns.clear();
  out->spanBands.clear();
  out->spansMade = out->spansUsable = false;
  // Sized once for the shape's vertices and pieces: the densest grids hold
  // close to a million pieces, and growing into them would copy each
  // several times over.
  const size_t r = static_cast<size_t>(rows), c = static_cast<size_t>(columns);
  size_t vertices = 0, pieces = 0;
  if (shape == 0) vertices = (r + 1) * (c + 2), pieces = r / 2 * (4 * c + 2);
  if (shape == 1) vertices = (r + 1) * (c + 1), pieces = r * c;
  if (shape == 2) vertices = r * (c + 2) * 2, pieces = r * c + r / 2;
  // Jitter whose reach is 0 both ways moves no vertex: its draws (two a
  // vertex; a brick row's bottom and one for each of its columns) only
  // move the sequence on, done here in one step.
  const bool idleJitter = j > 0 && g.reachX == 0 && g.reachY == 0;
  const bool jitterOn = j > 0 && !idleJitter;
  // Triangles in rows a line high draw the last line with the last row of
  // flat pieces, whole only while the cells are narrow (as at the densest):
  // wider ones leave gaps between the shifted row's pieces there, and such
  // a mesh has no still cover.
  const bool flatLastLine = shape == 0 && rows == h;
  // Unmoved vertices make the same grid whenever it is made: it waits,
  // unless the still cover needs its pieces to be known.
  if (deferPieces && !jitterOn &&
      (!flatLastLine || FlatTrianglesFillTheLastLine(w, g.columns, g.cellW))) {
    if (idleJitter) crt::SkipRandom(shape == 2 ? r * (c + 3) : 2 * vertices);
    out->deferredPieces = static_cast<int>(pieces);
    out->stillColumns = w;
    out->stillRows = flatLastLine ? h : h - 1;
    out->stillGrid = {shape, g.rows, g.columns, w, h};
    return true;
  }
  out->xy.reserve(2 * vertices);
  out->pieces.reserve(pieces * static_cast<size_t>(out->stride));
  if (shape == 0) Triangles(g, jitterOn);
  if (shape == 1) Quads(g, jitterOn);
  if (shape == 2) Bricks(g, jitterOn);
  if (idleJitter) crt::SkipRandom(shape == 2 ? r * (c + 3) : 2 * vertices);
  if ((j == 0 || (g.reachX == 0 && g.reachY == 0)) &&
      (!flatLastLine ||
       FlatPiecesFillTheLine(*out, static_cast<int>((rows - 1) * (2 * columns + 1)), w))) {
    out->stillColumns = w;
    out->stillRows = flatLastLine ? h : h - 1;
    out->stillGrid = {shape, g.rows, g.columns, w, h};
  }
  return true;
}

void MakeShatterPieces(ShatterMesh* mesh) {
  if (mesh->deferredPieces <= 0) return;
  const ShatterMesh::StillGrid g = mesh->stillGrid;
  // The grid's rows give its density back; unjittered, it draws nothing.
  ShatterMesh made;
  GenerateShatterMesh(g.shape, (g.rows - 2) / 2, 0, g.w, g.h, &made);
  mesh->xy = std::move(made.xy);
  mesh->pieces = std::move(made.pieces);
  mesh->stride = made.stride;
  mesh->deferredPieces = 0;
}

bool ReadShatterMesh(const CNameList& tokens, int w, int h, ShatterMesh* out) {
  const int count = tokens.GetCount();
  auto number = [&](int64_t i) { return setup::ParseDecimal(tokens.GetName(static_cast<int>(i))); };
  if (count < 3) return false;
  // Counts are checked against the tokens left before anything is sized.
  const int64_t vertices = number(1);
  if (vertices <= 0 || 2 * vertices + 1 >= count) return false;
  ShatterMesh mesh;
  mesh.xy.reserve(static_cast<size_t>(2 * vertices));
  for (int64_t i = 0; i < vertices; ++i) {
    const int x = number(2 + 2 * i), y = number(3 + 2 * i);
    if (x < 0 || x >= w || y < 0 || y >= h) return false;
    mesh.xy.push_back(x);
    mesh.xy.push_back(y);
  }
  int64_t at = 2 * vertices + 2;
  if (at >= count) return false;
  const int64_t pieces = number(at++);
  // A piece takes at least four tokens.
  if (pieces <= 0 || pieces > (count - at) / 4) return false;
  // The piece at `at`, when one is there and valid.
  auto readPiece = [&](int64_t from, ShatterMesh::Piece* piece) {
    if (from >= count) return false;
    const int n = number(from);
    if (n < 3 || n > ShatterMesh::kMaxCorners || from + n >= count) return false;
    (*piece)[0] = n;
    for (int i = 1; i <= n; ++i) {
      const int index = number(from + i);
      if (index < 0 || index >= vertices) return false;
      (*piece)[i] = index;
    }
    return true;
  };
  ShatterMesh::Piece piece{};
  for (int64_t p = 0; p < pieces; ++p) {
    if (!readPiece(at, &piece)) return false;
    mesh.pieces.insert(mesh.pieces.end(), piece.begin(), piece.begin() + 1 + piece[0]);
    mesh.pieces.resize(mesh.pieces.size() + static_cast<size_t>(mesh.stride - 1 - piece[0]), 0);
    at += piece[0] + 1;
  }
  if (readPiece(at, &piece)) return false;
  *out = std::move(mesh);
  return true;
}

namespace {

// Walks a piece's outline from its first corner down `lines` lines (corners
// as FillShatterPiece takes them) and gives emit(y, l, r) the span of each
// line y in from .. to - 1 that is at least two pixels wide, in picture
// coordinates. The left walk goes forward from vertex 0, the right one
// backward from its copy at n; neither passes the other, whatever order the
// corners come in. Every line moves the walks on, drawn or not.
template <typename Emit>
void WalkPiece(int n, int lines, const int* corners, int64_t from, int64_t to, Emit&& emit) {
  auto vx = [&](int i) { return corners[2 * i]; };
  auto vy = [&](int i) { return corners[2 * i + 1]; };
  // An edge's x at line y on the segment a -> b, rounded half up; outside
  // the segment its nearer end.
  auto edgeX = [&](int a, int b, int y) {
    const int dy = vy(b) - vy(a);
    if (dy == 0) return vx(a);
    return EdgeXAt(vx(a), vx(b), EdgeT(y - vy(a), dy));
  };
  int left = 0, right = n;
  const int top = vy(0);
  for (int j = 0; j < lines; ++j) {
    const int y = top + j;
    while (left + 1 < right && vy(left + 1) <= y && left + 1 < n) ++left;
    while (right - 1 > left && vy(right - 1) <= y) --right;
    if (y < from) continue;
    if (y >= to) break;
    const int l = edgeX(left, left + 1, y), r = edgeX(right, right - 1, y);
    if (int64_t{r} - l < 1) continue;
    emit(y, l, r);
  }
}

}  // namespace

void FillShatterPiece(const uint32_t* pixels, int pw, int ph, int n, int ox, int oy, int lines,
                      const int* corners, int opacity) {
  const ShatterCanvas canvas{CScreenBuffer::GetBuffer(), CScreenBuffer::GetWidth(),
                             CScreenBuffer::GetHeight(), pixels, pw, ph};
  if (!canvas.screen || !pixels || n < 1) return;
  const ShatterWindow window = MovedWindow(canvas, ox, oy);
  WalkPiece(n, lines, corners, window.y0, window.y1, [&](int y, int l, int r) {
    const int64_t from = std::max<int64_t>(l, window.x0), to = std::min<int64_t>(r, window.x1);
    if (from > to) return;
    const uint32_t* src = pixels + static_cast<size_t>(y) * pw + from;
    uint32_t* dst = canvas.screen + static_cast<size_t>(int64_t{y} + oy) * canvas.sw + (from + ox);
    const size_t count = static_cast<size_t>(to - from + 1);
    if (opacity >= 256)
      std::memcpy(dst, src, count * sizeof(uint32_t));
    else
      blendrows::TransLucent(dst, src, count, opacity);
  });
}

namespace {

// Where an unmoved generated grid puts its vertices, worked out from its
// rows and columns alone, as GridVertices and Bricks place and pin them.
class StillGridGeometry {
 public:
  explicit StillGridGeometry(const ShatterMesh::StillGrid& g)
      : g_(g), cellW_(g.w / g.columns), cellH_(g.h / g.rows) {}

  // Band b's top and bottom lines: the grid's rows b and b + 1, or for
  // bricks row b's own top and bottom.
  int Top(int b) const { return g_.shape == 2 ? BrickBottom(b - 1) : RowY(b); }
  int Bottom(int b) const { return g_.shape == 2 ? BrickBottom(b) : RowY(b + 1); }

  // Band b's edges (x on its top row, x on its bottom row) left to right,
  // every two neighbours a piece's left and right edges; the same for
  // every band of b's parity.
  std::vector<std::pair<int, int>> Edges(int b) const {
    const int d = g_.columns, odd = b & 1;
    std::vector<std::pair<int, int>> edges;
    if (g_.shape == 0) {
      // Triangles: on even bands each cell's inner edge leans right, on
      // odd ones (whose top row is shifted) left.
      for (int i = 0; i <= d; ++i) {
        edges.push_back({TriangleX(b, i), TriangleX(b + 1, i)});
        edges.push_back(odd ? std::pair{TriangleX(b, i + 1), TriangleX(b + 1, i)}
                            : std::pair{TriangleX(b, i), TriangleX(b + 1, i + 1)});
      }
    } else if (g_.shape == 1) {
      for (int i = 0; i <= d; ++i) edges.push_back({QuadX(i), QuadX(i)});
    } else {
      // Bricks: odd rows hold one brick more.
      for (int k = 0; k <= d + odd; ++k) edges.push_back({BrickX(b, k), BrickX(b, k)});
    }
    return edges;
  }

  // Where band b's pieces draw when it lies flat on one line: each from
  // its last corner's x to its first's, as the walk down its corners
  // leaves it (the corners in the order the grid lists them).
  std::vector<std::pair<int, int>> FlatSpans(int b) const {
    const int d = g_.columns, odd = b & 1;
    std::vector<std::pair<int, int>> spans;
    auto top = [&](int k) { return TriangleX(b, k); };
    auto bottom = [&](int k) { return TriangleX(b + 1, k); };
    if (g_.shape == 0) {
      for (int k = 0; k < d; ++k) {
        if (odd) {
          spans.push_back({bottom(k), top(k + 1)});
          spans.push_back({bottom(k + 1), top(k + 1)});
        } else {
          spans.push_back({bottom(k + 1), top(k + 1)});
          spans.push_back({bottom(k + 1), top(k)});
        }
      }
      spans.push_back(odd ? std::pair{bottom(d), top(d + 1)} : std::pair{bottom(d + 1), top(d)});
    } else if (g_.shape == 1) {
      for (int k = 0; k < d; ++k) spans.push_back({QuadX(k + 1), QuadX(k + 1)});
    } else {
      for (int q = 0; q < d + odd; ++q) spans.push_back({BrickX(b, q + 1), BrickX(b, q)});
    }
    return spans;
  }

 private:
  int PinX(int x) const { return std::clamp(x, 0, g_.w - 1); }
  int PinY(int y) const { return std::clamp(y, 0, g_.h - 1); }
  int ColumnX(int k) const { return static_cast<int>(int64_t{g_.w} * k / g_.columns); }
  // Row r of triangles and quads.
  int RowY(int r) const {
    if (r == 0) return 0;
    if (r == g_.rows) return g_.h - 1;
    return PinY(static_cast<int>(int64_t{g_.h} * r / g_.rows));
  }
  // Vertex k of triangle row r (odd rows shifted half a cell left).
  int TriangleX(int r, int k) const {
    const bool odd = r & 1;
    if (k == 0) return 0;
    if (odd ? k == g_.columns + 1 : k >= g_.columns) return g_.w - 1;
    return PinX(ColumnX(k) - (odd ? cellW_ / 2 : 0));
  }
  int QuadX(int k) const { return k == 0 ? 0 : k >= g_.columns ? g_.w - 1 : PinX(ColumnX(k)); }
  // Brick row r's bottom (its top is the row above's bottom, 0 for the
  // first) and vertex k.
  int BrickBottom(int r) const {
    if (r < 0) return 0;
    if (r == g_.rows - 1) return g_.h - 1;
    return PinY((r + 1) * cellH_);
  }
  int BrickX(int r, int k) const {
    const bool odd = r & 1;
    if (k == 0) return 0;
    if (odd ? k == g_.columns + 1 : k >= g_.columns) return g_.w - 1;
    return PinX(k * cellW_ - (odd ? cellW_ / 2 : 0));
  }

  ShatterMesh::StillGrid g_;
  int cellW_, cellH_;
};

// The cover counts in the making, a line at a time: each line's spans, as
// FillShatterPiece keeps them, become its runs of pixels under two or more
// pieces. Every pixel of a line of the still cover must lie under a piece,
// and none below it; any other count makes the counts unusable.
class CoverCounter {
 public:
  explicit CoverCounter(ShatterMesh* mesh)
      : m_(*mesh), w_(mesh->stillGrid.w), h_(mesh->stillGrid.h),
        diff_(static_cast<size_t>(w_) + 1, 0), counted_(static_cast<size_t>(h_), 0) {
    m_.coverRuns.clear();
    m_.coverLines.assign(2 * static_cast<size_t>(h_), 0);
  }

  // A band of cells from line `top` down to `bottom`, whose lines each
  // piece crosses from one edge to the next: the edges (x on the top line,
  // x on the bottom line) left to right, every two neighbours a piece's
  // left and right edges. The pieces draw the lines from the top down to
  // the one above the bottom, where each narrows to nothing.
  void Band(int top, int bottom, const std::vector<std::pair<int, int>>& edges) {
    if (edges.empty()) return;
    if (bottom <= top) {
      ok_ = false;
      return;
    }
    bool upright = true;
    for (const auto& [a, b] : edges) upright = upright && a == b;
    xs_.resize(edges.size());
    for (int y = top; y < bottom; ++y) {
      // Upright edges give every line of the band the same spans.
      if (upright && y > top) {
        if (!BeginLine(y)) return;
        ShareLine(y, top);
        continue;
      }
      const float t = EdgeT(y - top, bottom - top);
      for (size_t i = 0; i < edges.size(); ++i) {
        const int xa = edges[i].first;
        // On the top line an edge's x is its top vertex's, exactly.
        xs_[i] = y == top && xa >= 0 && xa < (1 << 22) ? xa : EdgeXAt(xa, edges[i].second, t);
      }
      if (!BeginLine(y)) return;
      const bool okBefore = ok_;
      if (!ChainLine()) {
        ok_ = okBefore;
        m_.coverRuns.resize(static_cast<size_t>(lineStart_));
        for (size_t i = 0; i + 1 < xs_.size(); ++i) Span(xs_[i], xs_[i + 1]);
        CountLine();
      }
      EndLine(y);
    }
  }
  // A band that draws as an earlier one whose top is line `from`, `bottom`
  // - `top` lines high like it: its lines take that band's runs. Both lie
  // in the still cover.
  void RepeatBand(int top, int bottom, int from) {
    for (int y = top; y < bottom; ++y) {
      if (!BeginLine(y)) return;
      ShareLine(y, from + (y - top));
    }
  }
  // Pieces lying flat on line y, each drawing the span (l, r) it is given.
  void FlatLine(int y, const std::vector<std::pair<int, int>>& spans) {
    if (!BeginLine(y)) return;
    for (const auto& [l, r] : spans) Span(l, r);
    CountLine();
    EndLine(y);
  }
  // Lines no piece drew: none of them may lie in the still cover.
  bool Finish() {
    for (int y = 0; y < h_; ++y)
      if (!counted_[static_cast<size_t>(y)] && y < m_.stillRows) ok_ = false;
    return ok_;
  }

 private:
  bool BeginLine(int y) {
    if (y < 0 || y >= h_ || counted_[static_cast<size_t>(y)]) {
      ok_ = false;
      return false;
    }
    counted_[static_cast<size_t>(y)] = 1;
    least_ = y < m_.stillRows ? 1 : 0;
    most_ = y < m_.stillRows ? INT_MAX : 0;
    lineStart_ = static_cast<int>(m_.coverRuns.size());
    return true;
  }
  void EndLine(int y) {
    m_.coverLines[2 * static_cast<size_t>(y)] = lineStart_;
    m_.coverLines[2 * static_cast<size_t>(y) + 1] = static_cast<int>(m_.coverRuns.size());
  }
  // Line y's runs are line `from`'s.
  void ShareLine(int y, int from) {
    m_.coverLines[2 * static_cast<size_t>(y)] = m_.coverLines[2 * static_cast<size_t>(from)];
    m_.coverLines[2 * static_cast<size_t>(y) + 1] =
        m_.coverLines[2 * static_cast<size_t>(from) + 1];
  }
  // Pixels from .. to - 1 of the line under c pieces; two or more make a
  // run, joined to the line's last one where it goes on with the same
  // count.
  void Run(int from, int to, int c) {
    if (from >= to) return;
    if (c < least_ || c > most_) ok_ = false;
    if (c < 2) return;
    if (static_cast<int>(m_.coverRuns.size()) > lineStart_) {
      ShatterMesh::CoverRun& last = m_.coverRuns.back();
      if (last.count == c && last.x + last.length == from) {
        last.length += to - from;
        return;
      }
    }
    m_.coverRuns.push_back({from, to - from, c});
  }
  // A piece's span on a line, as FillShatterPiece keeps it: at least one
  // pixel wide before it is clipped to the screen. False when it is not.
  bool Clip(int* l, int* r) const {
    if (*r - *l < 1) return false;
    *l = std::max(*l, 0);
    *r = std::min(*r, w_ - 1);
    return *l <= *r;
  }
  // The spans between neighbouring x's of xs_ in one pass, when each
  // starts where the last one ended (that pixel under both) or after it,
  // and is more than a pixel wide. False (the runs so far to be dropped)
  // for any other order.
  bool ChainLine() {
    int end = -1;  // the last pixel covered so far, not yet counted
    for (size_t i = 0; i + 1 < xs_.size(); ++i) {
      int l = xs_[i], r = xs_[i + 1];
      if (!Clip(&l, &r)) continue;
      if (l < end || l == r) return false;
      if (l == end) {
        Run(l, l + 1, 2);
        Run(l + 1, r, 1);
      } else {
        if (end >= 0) Run(end, end + 1, 1);
        Run(end + 1, l, 0);
        Run(l, r, 1);
      }
      end = r;
    }
    if (end >= 0) Run(end, end + 1, 1);
    Run(end + 1, w_, 0);
    return true;
  }
  // Spans in any order: counted through the changes they make.
  void Span(int l, int r) {
    if (!Clip(&l, &r)) return;
    ++diff_[static_cast<size_t>(l)];
    --diff_[static_cast<size_t>(r) + 1];
  }
  void CountLine() {
    int* diff = diff_.data();
    int c = 0, from = 0;
    for (int x = 0; x <= w_; ++x) {
      if (diff[x] == 0) continue;
      Run(from, x, c);
      c += diff[x];
      diff[x] = 0;
      from = x;
    }
    Run(from, w_, c);
  }

  ShatterMesh& m_;
  int w_, h_;
  std::vector<int> diff_;
  std::vector<char> counted_;
  std::vector<int> xs_;
  int least_ = 0, most_ = 0, lineStart_ = 0;
  bool ok_ = true;
};

}  // namespace

bool CountStillCover(ShatterMesh* mesh) {
  if (mesh->coverCounted) return mesh->coverUsable;
  mesh->coverCounted = true;
  const ShatterMesh::StillGrid g = mesh->stillGrid;
  if (mesh->stillRows <= 0 || g.shape < 0 || g.shape > 2 || g.w < 1 || g.h < 1 || g.rows < 1 ||
      g.columns < 1)
    return false;
  const StillGridGeometry grid(g);
  CoverCounter counter(mesh);
  // Every band of a parity has the same edges; those of the same height
  // as one counted before draw its lines again, lower down.
  std::vector<std::pair<int, int>> edges[2] = {grid.Edges(0), grid.Edges(1)};
  struct Counted {
    int odd, height, top;
  };
  std::vector<Counted> counted;
  for (int b = 0; b < g.rows; ++b) {
    const int odd = b & 1, top = grid.Top(b), bottom = grid.Bottom(b);
    if (top == bottom) {
      counter.FlatLine(top, grid.FlatSpans(b));
      continue;
    }
    // Only bands wholly in the still cover are checked alike.
    const bool inCover = top < bottom && bottom <= mesh->stillRows;
    const auto same = std::find_if(counted.begin(), counted.end(), [&](const Counted& c) {
      return c.odd == odd && c.height == bottom - top;
    });
    if (inCover && same != counted.end()) {
      counter.RepeatBand(top, bottom, same->top);
      continue;
    }
    counter.Band(top, bottom, edges[odd]);
    if (inCover) counted.push_back({odd, bottom - top, top});
  }
  mesh->coverUsable = counter.Finish();
  if (!mesh->coverUsable) {
    mesh->coverRuns.clear();
    mesh->coverLines.clear();
  }
  return mesh->coverUsable;
}

void DrawStillCover(const ShatterMesh& mesh, const uint32_t* pixels, int pw, int ph,
                    int opacity) {
  uint32_t* screen = CScreenBuffer::GetBuffer();
  const int sw = CScreenBuffer::GetWidth(), sh = CScreenBuffer::GetHeight();
  if (!screen || !pixels) return;
  const int columns = std::min({mesh.stillColumns, sw, pw});
  const int rows = std::min({mesh.stillRows, sh, ph});
  if (columns <= 0) return;
  const bool blend = opacity < 256;
  if (blend && (!mesh.coverUsable || mesh.coverLines.size() < 2 * static_cast<size_t>(rows)))
    return;
  for (int y = 0; y < rows; ++y) {
    uint32_t* dst = screen + static_cast<size_t>(y) * sw;
    const uint32_t* src = pixels + static_cast<size_t>(y) * pw;
    if (!blend) {
      std::memcpy(dst, src, static_cast<size_t>(columns) * sizeof(uint32_t));
      continue;
    }
    blendrows::TransLucent(dst, src, static_cast<size_t>(columns), opacity);
    const size_t line = 2 * static_cast<size_t>(y);
    for (int i = mesh.coverLines[line]; i < mesh.coverLines[line + 1]; ++i) {
      const ShatterMesh::CoverRun& run = mesh.coverRuns[static_cast<size_t>(i)];
      if (run.x >= columns) break;
      const size_t n = static_cast<size_t>(std::min(run.length, columns - run.x));
      for (int k = 1; k < run.count; ++k)
        blendrows::TransLucent(dst + run.x, src + run.x, n, opacity);
    }
  }
}

namespace {

bool Fits16(int64_t v) { return v >= INT16_MIN && v <= INT16_MAX; }

// EdgeT of every line of edges up to kLines lines high, each quotient
// worked out once by EdgeT and then looked up: recording a jittered grid's
// spans walks half a million lines, two edges each.
class EdgeTTable {
 public:
  static constexpr int kLines = 64;
  EdgeTTable() {
    int at = 0;
    for (int dy = 1; dy <= kLines; ++dy) {
      first_[static_cast<size_t>(dy)] = at;
      for (int down = 0; down <= dy; ++down) t_[static_cast<size_t>(at++)] = EdgeT(down, dy);
    }
  }
  // The quotients of an edge dy lines high, lines 0 .. dy; none beyond
  // kLines.
  const float* Row(int dy) const {
    return dy >= 1 && dy <= kLines ? &t_[static_cast<size_t>(first_[static_cast<size_t>(dy)])]
                                   : nullptr;
  }

 private:
  std::array<int, kLines + 1> first_{};
  std::array<float, kLines * (kLines + 3) / 2> t_{};
};

// An edge a -> b of a piece's outline, ready for its x at each line as
// WalkPiece's edgeX works it out.
class OutlineEdge {
 public:
  OutlineEdge(const int* corners, int a, int b, const EdgeTTable& table)
      : xa_(corners[2 * a]), ya_(corners[2 * a + 1]), dy_(corners[2 * b + 1] - ya_),
        fxa_(static_cast<float>(xa_)), fdx_(static_cast<float>(corners[2 * b] - xa_)),
        row_(table.Row(dy_)) {}
  int At(int y) const {
    if (dy_ == 0) return xa_;
    const int down = y - ya_;
    const float t = row_ && down >= 0 && down <= dy_ ? row_[down] : EdgeT(down, dy_);
    return EdgeXAt(fxa_, fdx_, t);
  }

 private:
  int xa_, ya_, dy_;
  float fxa_, fdx_;
  const float* row_;
};

// The spans WalkPiece gives over all of a piece's `lines` lines, a run of
// lines at a time: a walk moves on only at a line where the next corner on
// its side lies, so between two such lines every line's span comes from
// the same two edges, and the walks are only looked at where a run begins.
template <typename Emit>
void WalkPieceByRuns(int n, int lines, const int* corners, const EdgeTTable& table, Emit&& emit) {
  auto vy = [&](int i) { return corners[2 * i + 1]; };
  int left = 0, right = n;
  const int64_t top = vy(0), end = top + lines;
  for (int64_t y = top; y < end;) {
    while (left + 1 < right && vy(left + 1) <= y && left + 1 < n) ++left;
    while (right - 1 > left && vy(right - 1) <= y) --right;
    // Both walks stay until the line of the next corner on either side,
    // which lies below this one.
    int64_t next = end;
    if (left + 1 < right && left + 1 < n) next = std::min<int64_t>(next, vy(left + 1));
    if (right - 1 > left) next = std::min<int64_t>(next, vy(right - 1));
    const OutlineEdge l(corners, left, left + 1, table), r(corners, right, right - 1, table);
    for (; y < next; ++y) {
      const int x0 = l.At(static_cast<int>(y)), x1 = r.At(static_cast<int>(y));
      if (int64_t{x1} - x0 >= 1) emit(static_cast<int>(y), x0, x1);
    }
  }
}

// An edge of a piece walked down from its upper corner (xa, ya) over dy
// lines to (xb, ya + dy), dy at least 1, as OutlineEdge works out its x:
// the quotients from the table's row, or EdgeT beyond its lines.
struct DownEdge {
  float x, dx;
  const float* t;
  int ya, dy;
  DownEdge(int xa, int yTop, int xb, int yb, const EdgeTTable& table)
      : x(static_cast<float>(xa)), dx(static_cast<float>(xb - xa)), t(table.Row(yb - yTop)),
        ya(yTop), dy(yb - yTop) {}
  float T(int y) const { return t ? t[y - ya] : EdgeT(y - ya, dy); }
};

// The spans of lines ya .. yb - 1 between the edges a (left) and b
// (right), both lying over all of them, as WalkPieceByRuns gives them for a
// piece whose corners lie at x 0 or more (so that x plus 0.5 truncates as
// it floors); written from `out` on, each line counted from `top`: a line
// is kept when it is two pixels wide or more.
ShatterMesh::Span* EdgeSpans(int ya, int yb, const DownEdge& a, const DownEdge& b, int top,
                             ShatterMesh::Span* out) {
  if (a.t && b.t) {
    const float* ta = a.t + (ya - a.ya);
    const float* tb = b.t + (ya - b.ya);
    for (int k = 0; k < yb - ya; ++k) {
      const int x0 = static_cast<int>(a.x + a.dx * ta[k] + 0.5f);
      const int x1 = static_cast<int>(b.x + b.dx * tb[k] + 0.5f);
      *out = {static_cast<int16_t>(ya + k - top), static_cast<int16_t>(x0),
              static_cast<int16_t>(x1)};
      out += x1 - x0 >= 1;
    }
    return out;
  }
  for (int y = ya; y < yb; ++y) {
    const int x0 = static_cast<int>(a.x + a.dx * a.T(y) + 0.5f);
    const int x1 = static_cast<int>(b.x + b.dx * b.T(y) + 0.5f);
    *out = {static_cast<int16_t>(y - top), static_cast<int16_t>(x0), static_cast<int16_t>(x1)};
    out += x1 - x0 >= 1;
  }
  return out;
}

// WalkSpans for a triangle (corners c0, c1, c2, c0 the topmost) lying over
// more than one line. Down to the higher of c1 and c2 its sides are c0 ->
// c1 and c0 -> c2, and their first line, at c0 itself, has no width; from
// there to the lower one, the side from the higher corner to the lower one
// takes its place. Its last line, where both walks meet at its lowest
// corner, is never two pixels wide either.
ShatterMesh::Span* TriangleSpans(const int* c, const EdgeTTable& table, int top,
                                 ShatterMesh::Span* out) {
  const int y0 = c[1], y1 = c[3], y2 = c[5];
  const int middle = std::min(y1, y2), bottom = std::max(y1, y2);
  const DownEdge e02(c[0], y0, c[4], y2, table);
  if (y1 <= y2) {
    if (y0 < y1) out = EdgeSpans(y0 + 1, middle, DownEdge(c[0], y0, c[2], y1, table), e02, top, out);
    return y1 < y2 ? EdgeSpans(middle, bottom, DownEdge(c[2], y1, c[4], y2, table), e02, top, out)
                   : out;
  }
  const DownEdge e01(c[0], y0, c[2], y1, table);
  if (y0 < y2) out = EdgeSpans(y0 + 1, middle, e01, e02, top, out);
  return EdgeSpans(middle, bottom, e01, DownEdge(c[4], y2, c[2], y1, table), top, out);
}

// The spans WalkPieceByRuns gives a piece whose corners all lie at x 0 or
// more (so that every edge's x, plus 0.5, truncates as it floors), written
// from `out` on, each line counted from `top`; returns the end. Room for a
// span on each of its `lines` lines must be there. Within a run each edge's
// quotients come from its row of the table, or for an edge lying flat or
// off its table the quotient 0 with no width, or EdgeT line by line; each
// line's span is written and kept when it is two pixels wide or more.
ShatterMesh::Span* WalkSpans(int n, int lines, const int* corners, const EdgeTTable& table,
                             int top, ShatterMesh::Span* out) {
  auto vy = [&](int i) { return corners[2 * i + 1]; };
  static constexpr float kFlat[EdgeTTable::kLines + 1] = {};
  int left = 0, right = n;
  const int first = vy(0), end = first + lines;
  // The quotients of edge a -> b for lines y .. next - 1, and its x and
  // width as floats (no width for a flat edge, which keeps its x).
  struct Run {
    float x, dx;
    const float* t;
  };
  float slow[2][EdgeTTable::kLines];
  auto run = [&](int a, int b, int y, int next, float* spare) {
    const int xa = corners[2 * a], ya = corners[2 * a + 1], dy = corners[2 * b + 1] - ya;
    // An edge lying flat, or walked upwards from below its first corner
    // (a piece's last line), gives its first corner's x: its quotient is
    // 0 there.
    if (dy == 0 || (dy < 0 && y >= ya)) return Run{static_cast<float>(xa), 0.0f, kFlat};
    const float dx = static_cast<float>(corners[2 * b] - xa);
    const float* row = table.Row(dy);
    if (row && y >= ya && next - 1 - ya <= dy) return Run{static_cast<float>(xa), dx, row + (y - ya)};
    for (int k = 0; k < next - y; ++k) spare[k] = EdgeT(y + k - ya, dy);
    return Run{static_cast<float>(xa), dx, spare};
  };
  for (int y = first; y < end;) {
    while (left + 1 < right && vy(left + 1) <= y && left + 1 < n) ++left;
    while (right - 1 > left && vy(right - 1) <= y) --right;
    // Both walks stay until the line of the next corner on either side,
    // which lies below this one; a run at most the table's lines long.
    int next = std::min(end, y + EdgeTTable::kLines);
    if (left + 1 < right && left + 1 < n) next = std::min(next, vy(left + 1));
    if (right - 1 > left) next = std::min(next, vy(right - 1));
    const Run l = run(left, left + 1, y, next, slow[0]);
    const Run r = run(right, right - 1, y, next, slow[1]);
    const int count = next - y;
    for (int k = 0; k < count; ++k) {
      const int x0 = static_cast<int>(l.x + l.dx * l.t[k] + 0.5f);
      const int x1 = static_cast<int>(r.x + r.dx * r.t[k] + 0.5f);
      *out = {static_cast<int16_t>(y + k - top), static_cast<int16_t>(x0), static_cast<int16_t>(x1)};
      out += x1 - x0 >= 1;
    }
    y = next;
  }
  return out;
}

// Adds to `pattern` the spans and centroids of pieces first .. last - 1 of
// `mesh`, each line counted from `top`; false when they take more than
// `most` spans, or a piece draws outside its corners' box (a drawing moved
// off the screen with its box would still show it) or beyond what 16 bits
// hold.
bool AddPatternPieces(const ShatterMesh& mesh, int first, int last, int top, size_t most,
                      ShatterMesh::SpanPattern* pattern) {
  static const EdgeTTable table;
  ShatterArray<ShatterMesh::Span>& spans = pattern->spans;
  // The spans are written in place, into room made ahead: eight spans a
  // piece (a jittered grid's cells of three lines take four or five),
  // more as needed; the room left over is given back at the end.
  size_t used = spans.size();
  spans.resize(used + std::min(most, 8 * static_cast<size_t>(last - first)));
  // Room for n more spans after `used`: the room at least doubles.
  auto makeRoom = [&](size_t n) {
    if (spans.size() - used < n) spans.resize(std::max(2 * spans.size(), used + n));
  };
  pattern->pieces.reserve(pattern->pieces.size() + static_cast<size_t>(last - first));
  pattern->centroids.reserve(pattern->centroids.size() + static_cast<size_t>(last - first));
  bool fits = true;
  // Cleared once: each piece writes its own corners over it.
  int corners[2 * (ShatterMesh::kMaxCorners + 1)] = {};
  for (int i = first; i < last; ++i) {
    // A triangle listed from its topmost corner, over more than one line,
    // its corners at x 0 or more and within 16 bits: its spans and
    // centroid straight from its corners.
    const int* piece = mesh.PieceData(i);
    if (piece[0] == 3) {
      const int* a = mesh.xy.data() + 2 * static_cast<size_t>(piece[1]);
      const int* b = mesh.xy.data() + 2 * static_cast<size_t>(piece[2]);
      const int* c = mesh.xy.data() + 2 * static_cast<size_t>(piece[3]);
      const int low = std::max(a[1], std::max(b[1], c[1]));
      if (a[1] <= b[1] && a[1] <= c[1] && low > a[1] && std::min(a[0], std::min(b[0], c[0])) >= 0 &&
          std::max(a[0], std::max(b[0], c[0])) <= INT16_MAX && Fits16(int64_t{a[1]} - top) &&
          Fits16(int64_t{low} - top)) {
        makeRoom(static_cast<size_t>(low - a[1] + 1));
        const int triangle[8] = {a[0], a[1], b[0], b[1], c[0], c[1], a[0], a[1]};
        const size_t before = used;
        used = static_cast<size_t>(TriangleSpans(triangle, table, top, spans.data() + used) -
                                   spans.data());
        if (used > most) return false;
        if (used > before) pattern->pieces.push_back({i - first, static_cast<int>(used)});
        const int64_t sx = int64_t{a[0]} + b[0] + c[0];
        const int64_t sy = int64_t{a[1]} + b[1] + c[1] - 3 * int64_t{top};
        pattern->centroids.push_back({static_cast<int16_t>(sx / 3), static_cast<int16_t>(sy / 3)});
        continue;
      }
    }
    ShatterMesh::Box box;
    const int n = mesh.Outline(i, corners, &box);
    const size_t before = used;
    const int lines = box.maxY - box.minY + 1;
    // A piece listed from its topmost corner walks its box's lines, and
    // each edge's x lies between its ends: with its box in 16 bits (and x
    // not below 0, where the rounding truncates) its spans need no look
    // of their own.
    if (corners[1] == box.minY && box.minX >= 0 && Fits16(box.maxX) &&
        Fits16(int64_t{box.minY} - top) && Fits16(int64_t{box.maxY} - top)) {
      makeRoom(static_cast<size_t>(lines));
      used = static_cast<size_t>(WalkSpans(n, lines, corners, table, top, spans.data() + used) -
                                 spans.data());
    } else {
      WalkPieceByRuns(n, lines, corners, table, [&](int y, int l, int r) {
        fits = fits && y >= box.minY && y <= box.maxY && l >= box.minX && r <= box.maxX &&
               Fits16(y - int64_t{top}) && Fits16(l) && Fits16(r);
        makeRoom(1);
        spans[used++] = {static_cast<int16_t>(y - top), static_cast<int16_t>(l),
                         static_cast<int16_t>(r)};
      });
    }
    if (used > most) return false;
    if (used > before) pattern->pieces.push_back({i - first, static_cast<int>(used)});
    // The common corner counts divide by constants.
    int64_t sx = 0, sy = 0;
    for (int k = 0; k < n; ++k) {
      sx += corners[2 * k];
      sy += corners[2 * k + 1] - top;
    }
    auto mean = [n](int64_t sum) { return n == 3 ? sum / 3 : n == 4 ? sum / 4 : sum / n; };
    fits = fits && Fits16(mean(sx)) && Fits16(mean(sy));
    pattern->centroids.push_back({static_cast<int16_t>(mean(sx)), static_cast<int16_t>(mean(sy))});
  }
  spans.resize(used);
  return fits;
}

// Band b of a grid whose vertices stay where it puts them, made on its own
// as the grid makes it: the vertices of its rows and its pieces (for
// triangles, with those of the other band between the same rows). Its
// pieces are first .. first + count - 1 of the mesh; its lines top ..
// bottom.
struct GridBand {
  ShatterMesh mesh;
  int first = 0, count = 0, top = 0, bottom = 0;
};

Grid StillGridOf(const ShatterMesh::StillGrid& s, ShatterMesh* mesh) {
  return Grid{s.w, s.h, s.rows, s.columns, s.w / s.columns, s.h / s.rows, 0, 0, mesh};
}

// Band b's lines and pieces, without making them.
void GridBandPlace(const Grid& g, int shape, int b, GridBand* band) {
  const int d = g.columns;
  band->top = shape == 2 ? UnjitteredBrickTop(g, b) : UnjitteredRowY(g, b);
  band->bottom = shape == 2 ? UnjitteredBrickBottom(g, b) : UnjitteredRowY(g, b + 1);
  band->first = shape == 0 ? (b & 1) * (2 * d + 1) : 0;
  band->count = shape == 0 ? 2 * d + 1 : shape == 1 ? d : d + (b & 1);
}

void MakeGridBand(const ShatterMesh::StillGrid& s, int b, GridBand* band) {
  band->mesh = ShatterMesh{};
  band->mesh.stride = s.shape == 0 ? 4 : 5;
  Grid g = StillGridOf(s, &band->mesh);
  GridBandPlace(g, s.shape, b, band);
  const int d = s.columns;
  if (s.shape == 0) {
    const std::vector<int> columnX = ColumnX(g, d + 2);
    const int pair = b & ~1;
    for (int r = pair; r <= pair + 2; ++r)
      g.Row(UnjitteredRowX(g, columnX, d + 2, true, r & 1), UnjitteredRowY(g, r));
    TrianglePair(g, 0);
  } else if (s.shape == 1) {
    const std::vector<int> columnX = ColumnX(g, d + 1);
    for (int r = b; r <= b + 1; ++r)
      g.Row(UnjitteredRowX(g, columnX, d + 1, false, 0), UnjitteredRowY(g, r));
    QuadBand(g, 0);
  } else {
    g.Row(UnjitteredBrickX(g, b & 1), band->top, band->bottom);
    BrickRow(g, b, 0);
  }
}

// A grid whose vertices stay where it puts them, in bands: each band's
// pieces are those of the first band of its parity and height moved down,
// so that band's spans and centroids serve them all. False for a mesh that
// is not such a grid.
bool GridSpans(ShatterMesh* mesh) {
  const ShatterMesh::StillGrid s = mesh->stillGrid;
  if (mesh->stillRows <= 0 || s.shape < 0 || s.shape > 2 || s.w < 1 || s.h < 1 || s.rows < 1 ||
      s.columns < 1)
    return false;
  const Grid g = StillGridOf(s, nullptr);
  struct Kind {
    int odd, height, pattern;
  };
  std::vector<Kind> kinds;
  int64_t first = 0;
  GridBand band;
  for (int b = 0; b < s.rows; ++b) {
    GridBandPlace(g, s.shape, b, &band);
    const int odd = b & 1, height = band.bottom - band.top;
    const auto same = std::find_if(kinds.begin(), kinds.end(), [&](const Kind& k) {
      return k.odd == odd && k.height == height;
    });
    int pattern = same != kinds.end() ? same->pattern : -1;
    if (pattern < 0) {
      pattern = static_cast<int>(mesh->spanPatterns.size());
      kinds.push_back({odd, height, pattern});
      mesh->spanPatterns.emplace_back();
      MakeGridBand(s, b, &band);
      // A band's pieces each draw at most its lines.
      const size_t most = static_cast<size_t>(band.count) *
                          static_cast<size_t>(band.bottom - band.top + 1);
      if (band.mesh.PieceCount() < band.first + band.count ||
          !AddPatternPieces(band.mesh, band.first, band.first + band.count, band.top, most,
                            &mesh->spanPatterns.back()))
        return false;
    }
    mesh->spanBands.push_back({static_cast<int>(first), band.top, pattern});
    first += band.count;
  }
  return first == mesh->PieceCount();
}

}  // namespace

bool MakeShatterSpans(ShatterMesh* mesh, int w, int h) {
  if (mesh->spansMade) return mesh->spansUsable;
  mesh->spansMade = true;
  mesh->spanPatterns.clear();
  mesh->spanBands.clear();
  // Every vertex lies on the screen, and so every span and centroid.
  const bool small = w <= ShatterMesh::kMaxSpanScreen && h <= ShatterMesh::kMaxSpanScreen;
  bool usable = small && GridSpans(mesh);
  if (small && !usable) {
    mesh->spanPatterns.clear();
    mesh->spanBands.clear();
    // Any other mesh: its pieces one by one, while their spans stay within
    // the bound.
    MakeShatterPieces(mesh);
    mesh->spanPatterns.emplace_back();
    mesh->spanBands.push_back({0, 0, 0});
    usable = AddPatternPieces(*mesh, 0, mesh->PieceCount(), 0,
                              4 * static_cast<size_t>(std::max(w, 1)) * std::max(h, 1),
                              &mesh->spanPatterns.back());
  }
  if (!usable) {
    mesh->spanPatterns.clear();
    mesh->spanBands.clear();
  }
  mesh->spansUsable = usable;
  return usable;
}
