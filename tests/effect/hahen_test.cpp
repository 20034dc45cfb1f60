// The shatter effect (#81) and its meshes.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <climits>
#include <cmath>
#include <tuple>
#include <filesystem>
#include <functional>

#include "effect/effecthahen.h"
#include "effect/shattermesh.h"
#include "effect_fixture.h"
#include "setup/namelist.h"
#include "support/shatter_counts.h"
#include "tools/common/hostfile.h"

namespace effect_test {
namespace hahen_test {
namespace {

uint32_t Coordinates(int x, int y) { return 0x010000u * static_cast<uint32_t>(x + 1) | static_cast<uint32_t>(y + 1); }

const char kNotFound[] = "\x95\xaa\x8a\x84" "File Not Found";
const char kFormatError[] = "\x95\xaa\x8a\x84" "File Format Error";

class ShatterEffectTest : public EffectTest {
 protected:
  CEffectHahen* Hahen() { return static_cast<CEffectHahen*>(manager_->GetEffect(81)); }
  void WriteMesh(int number, const std::string& text) {
    std::filesystem::create_directories(dir_->path() + "/mok");
    const std::string path = dir_->path() + "/mok/hahen" + std::to_string(number) + ".xtx";
    ASSERT_TRUE(toolsupport::WriteHostFile(path, text.data(), text.size()));
  }
  int CreatedLines() {
    int n = 0;
    for (const std::string& line : host_->DebugLines())
      n += line.find("Create New Bunkatus!!") != std::string::npos;
    return n;
  }
  const ShatterMesh& MeshOf(int channel) {
    const EffectChannel& r = *manager_->GetChannel(channel);
    const int i = Hahen()->FindMesh({r.Param(13), r.Param(14), r.Param(15), r.Param(16), r.Param(17)});
    EXPECT_GE(i, 0);
    return Hahen()->Mesh(std::max(i, 0));
  }
  // The frame at the record's counter drawn by PrintPlain, then by Print,
  // each over the screen `background` paints: true when they match; `want`
  // gets PrintPlain's screen.
  bool PrintMatchesPlain(EffectChannel* record, const std::function<uint32_t(size_t)>& background,
                         std::vector<uint32_t>* want) {
    const size_t area = static_cast<size_t>(CScreenBuffer::GetWidth()) * CScreenBuffer::GetHeight();
    uint32_t* screen = CScreenBuffer::GetBuffer();
    for (size_t i = 0; i < area; ++i) screen[i] = background(i);
    Hahen()->PrintPlain(record, 5);
    want->assign(screen, screen + area);
    for (size_t i = 0; i < area; ++i) screen[i] = background(i);
    Hahen()->Print(record, 5);
    return std::equal(want->begin(), want->end(), screen);
  }
  // How many pixels show the picture where it was, how many are black.
  std::pair<int, int> InPlaceAndBlack() {
    int same = 0, black = 0;
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) {
        same += At(x, y) == Coordinates(x, y);
        black += At(x, y) == 0;
      }
    return {same, black};
  }
};

TEST_F(ShatterEffectTest, DefaultsShatterAlongTheBuiltInMeshFromTheCentre) {
  ChannelPicture(5, kW, kH, Coordinates);
  ASSERT_EQ(Start(5, 81, {}), 1);
  const EffectChannel& record = *manager_->GetChannel(5);
  EXPECT_EQ(std::vector<int>(record.v + 29, record.v + 29 + 18),
            (std::vector<int>{20, 100, 100, kW / 2, kH / 2, 0, 20, 0, 0, 100, 100, 0, 0, 0, 0, 0, 0, 0}));
  const ShatterMesh& mesh = MeshOf(5);
  EXPECT_EQ(mesh.VertexCount(), 66);
  EXPECT_EQ(mesh.PieceCount(), 32);
  EXPECT_EQ(mesh.xy[2 * 6], kW - 1);             // 639 scaled and held
  EXPECT_EQ(mesh.xy[2 * 11], 320 * kW / 640);    // vertex 11
  EXPECT_EQ(mesh.xy[2 * 11 + 1], 102 * kH / 480);
  // Frame 0: every piece in place, the picture covered but for seams.
  Frame();
  auto [same, black] = InPlaceAndBlack();
  EXPECT_EQ(same + black, kW * kH);
  EXPECT_GT(same, kW * kH * 85 / 100);
  // The top-left piece flies up and left, the bottom-right one down and right.
  EXPECT_LT(Hahen()->Pieces()[0].velocityX, 0);
  EXPECT_LT(Hahen()->Pieces()[0].velocityY, 0);
  EXPECT_GT(Hahen()->Pieces()[31].velocityX, 0);
  EXPECT_GT(Hahen()->Pieces()[31].velocityY, 0);
  for (int i = 0; i < 3; ++i) Frame();
  std::tie(same, black) = InPlaceAndBlack();
  EXPECT_LT(same, kW * kH / 2);
  EXPECT_EQ(manager_->GetEffect(81)->Finish(manager_->GetChannel(5), 5), 1);
  EXPECT_EQ(manager_->GetEffect(81)->Finish(manager_->GetChannel(5), 5), 1);
}

TEST_F(ShatterEffectTest, TheVelocitiesAreTheLastStarts) {
  ASSERT_EQ(Start(5, 81, {20, 100, 100, 0, 0}), 1);
  EXPECT_GT(Hahen()->Pieces()[0].velocityX, 0);  // away from the top-left corner
  ASSERT_EQ(Start(6, 81, {20, 100, 100, kW, kH}), 1);
  EXPECT_LT(Hahen()->Pieces()[0].velocityX, 0);  // both channels now fly from here
  EXPECT_LT(Hahen()->Pieces()[0].velocityY, 0);
}

// A start records its centre and speed; the velocities are worked out when
// first needed. Two starts before that: where the second, smaller mesh ends,
// the first start's velocities stay for a channel on the larger mesh, and a
// mesh at least as large replaces them all.
TEST_F(ShatterEffectTest, StartsBeforeAnyPieceMovedLeaveTheVelocitiesAnEagerStartWould) {
  const std::vector<int> grid = {20, 100, 100, kW, 0, 0, 20, 0, 0, 100, 100, 0, 0, 1, 1, 5, 0, 0};
  ASSERT_EQ(Start(5, 81, grid), 1);
  const std::vector<CEffectHahen::PieceState> alone(Hahen()->Pieces().begin(),
                                                    Hahen()->Pieces().end());
  ASSERT_EQ(alone.size(), 16u * 12u);
  std::vector<int> fromOrigin = grid;
  fromOrigin[3] = 0;
  ASSERT_EQ(Start(5, 81, fromOrigin), 1);
  EXPECT_LT(Hahen()->Pieces()[100].velocityX * alone[100].velocityX, 0);
  ASSERT_EQ(Start(5, 81, {20, 100, 100, kW, kH}), 1);  // the built-in mesh, from the far corner
  const std::vector<CEffectHahen::PieceState> builtIn(Hahen()->Pieces().begin(),
                                                      Hahen()->Pieces().begin() + 32);
  auto same = [](const CEffectHahen::PieceState& a, const CEffectHahen::PieceState& b) {
    return std::bit_cast<uint64_t>(a) == std::bit_cast<uint64_t>(b);
  };
  ASSERT_EQ(Start(5, 81, grid), 1);
  ASSERT_EQ(Start(6, 81, {20, 100, 100, kW, kH}), 1);
  const ShatterArray<CEffectHahen::PieceState>& now = Hahen()->Pieces();
  for (int i = 0; i < 32; ++i) EXPECT_TRUE(same(now[i], builtIn[i])) << i;
  for (size_t i = 32; i < alone.size(); ++i) EXPECT_TRUE(same(now[i], alone[i])) << i;
  // The built-in start waits, then the grid's covers all of its pieces.
  ASSERT_EQ(Start(6, 81, {20, 100, 100, kW, kH}), 1);
  ASSERT_EQ(Start(5, 81, grid), 1);
  for (size_t i = 0; i < alone.size(); ++i) EXPECT_TRUE(same(Hahen()->Pieces()[i], alone[i])) << i;
}

// A blended start's unmoved frame draws every piece of its grid whether or
// not its velocities were worked out yet.
TEST_F(ShatterEffectTest, AnUnmovedBlendedFrameDrawsEveryPieceBeforeTheVelocities) {
  ChannelPicture(5, kW, kH, Coordinates);
  const std::vector<int> grid = {20, 100, 100, 0, 0, 0, 20, 0, 0, 100, 50, 0, 0, 1, 1, 5, 0, 0};
  std::vector<uint32_t> screens[2];
  for (int asked = 0; asked < 2; ++asked) {
    Clear(0);
    ASSERT_EQ(Start(5, 81, grid), 1);
    if (asked) {
      ASSERT_EQ(Hahen()->Pieces().size(), 16u * 12u);
    }
    Frame();
    // The grid's cover counts, made by the first such frame, drew it.
    EXPECT_TRUE(MeshOf(5).coverUsable);
    screens[asked].assign(CScreenBuffer::GetBuffer(), CScreenBuffer::GetBuffer() + kW * kH);
  }
  EXPECT_EQ(screens[0], screens[1]);
  EXPECT_NE(screens[0][static_cast<size_t>(kH - 2) * kW + kW - 2], 0u);  // the last piece
}

// Grids whose pieces wait until a frame moves them give the same numbers to
// every later user of the game's generator, and the same frames, as grids
// made whole at their start: starts, draws of rand, unmoved and moving
// frames, and a second start of a mesh already made.
TEST_F(ShatterEffectTest, GridsMadeWhenNeededDrawAsGridsMadeAtOnce) {
  // Triangles and quads whose cells are too small for the jitter to move.
  const std::vector<int> triangles = {12, 100, 100, 32, 24, 0, 12, 0, 0, 100, 100, 0, 0, 1, 0, 20, 4, 0};
  const std::vector<int> quads = {12, 100, 100, 10, 40, 2, 12, 0, 0, 60, 100, 0, 0, 1, 1, 10, 4, 0};
  std::vector<int> numbers[2];
  std::vector<uint32_t> frames[2];
  for (int atOnce = 0; atOnce < 2; ++atOnce) {
    manager_ = std::make_unique<CEffectManager>(kExtra);
    ChannelPicture(5, kW, kH, Coordinates);
    ChannelPicture(6, kW, kH, Coordinates);
    Clear(0);
    crt::srand(3);
    auto start = [&](int channel, const std::vector<int>& values) {
      ASSERT_EQ(Start(channel, 81, values), 1);
      if (atOnce) MeshOf(channel);
      numbers[atOnce].push_back(crt::rand());
    };
    auto frame = [&] {
      Frame();
      frames[atOnce].insert(frames[atOnce].end(), CScreenBuffer::GetBuffer(),
                            CScreenBuffer::GetBuffer() + kW * kH);
    };
    start(5, triangles);
    frame();
    start(6, quads);
    // Both fly from their thirteenth frame.
    for (int i = 0; i < 14; ++i) frame();
    start(5, triangles);
    for (int i = 0; i < 14; ++i) frame();
    numbers[atOnce].push_back(crt::rand());
  }
  EXPECT_EQ(numbers[0], numbers[1]);
  EXPECT_TRUE(frames[0] == frames[1]);
}

TEST_F(ShatterEffectTest, PiecesCreepThenFlyAndFall) {
  ASSERT_EQ(Start(5, 81, {100, 100, 100, kW / 2, kH / 2, 10, 100}), 1);
  const EffectChannel& record = *manager_->GetChannel(5);
  const auto& s = Hahen()->Pieces()[0];
  double dx = 0, dy = 0;
  Hahen()->Flight(record, 0, 5, &dx, &dy);
  EXPECT_DOUBLE_EQ(dx, s.velocityX * 0.5);
  Hahen()->Flight(record, 0, 10, &dx, &dy);
  EXPECT_DOUBLE_EQ(dx, s.velocityX * 1.0);
  EXPECT_DOUBLE_EQ(dy, s.velocityY * 1.0);
  Hahen()->Flight(record, 0, 12, &dx, &dy);
  EXPECT_DOUBLE_EQ(dx, s.velocityX * 1.0 + s.velocityX * 2.0);
  EXPECT_DOUBLE_EQ(dy, s.velocityY * 1.0 + s.velocityY * 2.0 + 4 * Hahen()->Gravity() * 0.5);
  EXPECT_FLOAT_EQ(Hahen()->Gravity(), 1.0f);
  // The creep rate is held to the duration.
  ASSERT_EQ(Start(5, 81, {50, 100, 100, 0, 0, 10, 400}), 1);
  EXPECT_EQ(record.Param(6), 50);
}

TEST_F(ShatterEffectTest, TheOpacityCurveFadesThePieces) {
  ChannelPicture(5, kW, kH, Coordinates);
  // No speed, no gravity: the pieces stay in place while they fade.
  ASSERT_EQ(Start(5, 81, {20, 0, 0, kW / 2, kH / 2, 0, 100, 0, 0, 0, 100}), 1);
  Frame();
  EXPECT_EQ(At(20, 20), Coordinates(20, 20));
  for (int i = 0; i < 9; ++i) Frame();
  Clear(0);
  Frame();  // counter 10 of 20: opacity 128
  const uint32_t c = Coordinates(20, 20);
  const uint32_t half = ((c >> 16 & 255) * 128 >> 8) << 16 | ((c & 255) * 128 >> 8);
  EXPECT_EQ(At(20, 20), half);
  for (int i = 0; i < 10; ++i) Frame();
  EXPECT_TRUE(ScreenIs(0));
}

TEST_F(ShatterEffectTest, MeshesAreMadeOncePerKey) {
  host_->ClearDebugLines();
  ASSERT_EQ(Start(5, 81, {20, 100, 100, 0, 0, 0, 0, 0, 0, 100, 100, 0, 0, 1, 1, 1, 0, 7}), 1);
  ASSERT_EQ(Start(6, 81, {20, 100, 100, 0, 0, 0, 0, 0, 0, 100, 100, 0, 0, 1, 1, 1, 0, 7}), 1);
  EXPECT_EQ(CreatedLines(), 1);
  // The fourth value names another mesh.
  ASSERT_EQ(Start(6, 81, {20, 100, 100, 0, 0, 0, 0, 0, 0, 100, 100, 0, 0, 1, 1, 1, 0, 8}), 1);
  EXPECT_EQ(CreatedLines(), 2);
  // Kind 0 clears its values and finds the built-in mesh.
  ASSERT_EQ(Start(6, 81, {20, 100, 100, 0, 0, 0, 0, 0, 0, 100, 100, 0, 0, 0, 4, 4, 4, 4}), 1);
  EXPECT_EQ(CreatedLines(), 2);
  EXPECT_EQ(manager_->GetChannel(6)->Param(14), 0);
  for (int i = 0; i < 12; ++i)
    ASSERT_EQ(Start(6, 81, {20, 100, 100, 0, 0, 0, 0, 0, 0, 100, 100, 0, 0, 1, 0, 1, 0, 100 + i}), 1);
  EXPECT_EQ(Hahen()->GetMeshCount(), 15);
  EXPECT_EQ(Hahen()->GetMeshCapacity(), 20);
  // A record naming a mesh never made draws nothing.
  ChannelPicture(7, kW, kH, Coordinates);
  ASSERT_EQ(Start(7, 81, {}), 1);
  manager_->GetChannel(7)->Param(17) = 999;
  Frame();
  EXPECT_TRUE(ScreenIs(0));
}

// Shape, then vertex and piece counts for density 1 (4 rows, 5 columns).
TEST_F(ShatterEffectTest, GeneratedShapesHaveTheirCountsAndEdges) {
  struct Case {
    int shape, vertices, pieces, ints;  // ints a piece keeps
  };
  for (const Case& c : {Case{0, 7 * 5, 4 * 11, 4}, Case{1, 6 * 5, 20, 5},
                        Case{2, 7 * 4 * 2, 11 * 4 / 2, 5}})
    for (int jitter : {0, 4}) {
      ShatterMesh mesh;
      crt::srand(1);
      ASSERT_TRUE(GenerateShatterMesh(c.shape, 1, jitter, kW, kH, &mesh));
      EXPECT_EQ(mesh.VertexCount(), c.vertices) << c.shape;
      EXPECT_EQ(mesh.PieceCount(), c.pieces) << c.shape;
      // Sized once, to the counts it ends with.
      EXPECT_EQ(mesh.xy.capacity(), mesh.xy.size()) << c.shape;
      EXPECT_EQ(mesh.pieces.capacity(), mesh.pieces.size()) << c.shape;
      EXPECT_EQ(mesh.pieces.size(), static_cast<size_t>(c.ints * c.pieces)) << c.shape;
      int minX = INT_MAX, maxX = INT_MIN, minY = INT_MAX, maxY = INT_MIN;
      for (int v = 0; v < mesh.VertexCount(); ++v) {
        minX = std::min(minX, mesh.xy[2 * v]);
        maxX = std::max(maxX, mesh.xy[2 * v]);
        minY = std::min(minY, mesh.xy[2 * v + 1]);
        maxY = std::max(maxY, mesh.xy[2 * v + 1]);
      }
      EXPECT_EQ(minX, 0);
      EXPECT_EQ(maxX, kW - 1);
      EXPECT_EQ(minY, 0);
      EXPECT_EQ(maxY, kH - 1);
      for (int i = 0; i < mesh.PieceCount(); ++i) {
        const ShatterMesh::Piece piece = mesh.PieceAt(i);
        for (int k = 1; k <= piece[0]; ++k) {
          ASSERT_GE(piece[k], 0);
          ASSERT_LT(piece[k], mesh.VertexCount());
          if (jitter == 0) {
            EXPECT_LE(mesh.xy[2 * piece[1] + 1], mesh.xy[2 * piece[k] + 1]);
          }
        }
      }
    }
  // Without jitter the grid is exact: quads at (w k / 5, h r / 4).
  ShatterMesh quads;
  ASSERT_TRUE(GenerateShatterMesh(1, 1, 0, kW, kH, &quads));
  EXPECT_EQ(quads.xy[2 * 7], kW * 1 / 5);
  EXPECT_EQ(quads.xy[2 * 7 + 1], kH * 1 / 4);
  // The top corners lie level: the quad starts at its top-right corner.
  EXPECT_EQ(quads.PieceAt(0), (ShatterMesh::Piece{4, 1, 0, 6, 7}));
  EXPECT_EQ(quads.PieceAt(5), (ShatterMesh::Piece{4, 7, 6, 12, 13}));
  // Bricks: odd rows start half a cell to the left.
  ShatterMesh bricks;
  ASSERT_TRUE(GenerateShatterMesh(2, 1, 0, kW, kH, &bricks));
  const int odd = 2 * 7;  // first vertex of row 1
  EXPECT_EQ(bricks.xy[2 * (odd + 2)], kW / 5 - kW / 5 / 2);
  EXPECT_EQ(bricks.xy[2 * (odd + 2) + 1], kH / 4);
}

// Jitter too small to move a vertex (cells of a pixel or two) still moves
// the game's generator on as its draws would: two a vertex, and for bricks
// one a row and one a column of each row. The mesh is the unjittered one.
TEST_F(ShatterEffectTest, JitterThatMovesNothingDrawsAsItWould) {
  struct Case {
    int shape, w, h, density;
  };
  for (const Case& c : {Case{0, 40, 30, 7}, Case{1, 40, 30, 7}, Case{2, 40, 30, 7},
                        Case{0, 60, 44, 10}, Case{2, 33, 18, 8}}) {
    SCOPED_TRACE(testing::Message() << "shape " << c.shape << ", " << c.w << "x" << c.h);
    ShatterMesh still, idle;
    ASSERT_TRUE(GenerateShatterMesh(c.shape, c.density, 0, c.w, c.h, &still));
    crt::srand(77);
    ASSERT_TRUE(GenerateShatterMesh(c.shape, c.density, 4, c.w, c.h, &idle));
    const int after = crt::rand();
    EXPECT_EQ(idle.xy, still.xy);
    EXPECT_EQ(idle.pieces, still.pieces);
    EXPECT_GT(idle.stillRows, 0);
    const int rows = 2 * c.density + 2, columns = rows * 4 / 3;
    const int draws = c.shape == 2 ? rows * (columns + 3) : 2 * still.VertexCount();
    crt::srand(77);
    for (int i = 0; i < draws; ++i) crt::rand();
    EXPECT_EQ(after, crt::rand());
  }
  crt::ResetRandom();
}

// A grid made with its pieces deferred has the counts and still cover the
// grid made at once has, takes the same draws of the generator, and once
// made the same vertices and pieces: every screen up to 40 x 30 (rows a
// line high with wide cells among them), each shape, densities 0-14,
// jitter 0 and 4 (which moves nothing at these cell sizes, or moves them).
TEST_F(ShatterEffectTest, ADeferredGridIsTheGridMadeAtOnce) {
  int deferred = 0;
  for (int w = 1; w <= 40; ++w)
    for (int h = 1; h <= 30; ++h)
      for (int shape = 0; shape < 3; ++shape)
        for (int density = 0; density < 15; ++density)
          for (int jitter : {0, 4}) {
            SCOPED_TRACE(testing::Message() << w << "x" << h << " shape " << shape << " density "
                                            << density << " jitter " << jitter);
            ShatterMesh now, later;
            crt::srand(5);
            const bool made = GenerateShatterMesh(shape, density, jitter, w, h, &now);
            const int next = crt::rand();
            crt::srand(5);
            ASSERT_EQ(GenerateShatterMesh(shape, density, jitter, w, h, &later, true), made);
            ASSERT_EQ(crt::rand(), next);
            if (!made) continue;
            deferred += later.deferredPieces > 0;
            ASSERT_EQ(later.PieceCount(), now.PieceCount());
            ASSERT_EQ(later.stillRows, now.stillRows);
            ASSERT_EQ(later.stillColumns, now.stillColumns);
            ASSERT_EQ(later.stillGrid.shape, now.stillGrid.shape);
            MakeShatterPieces(&later);
            ASSERT_EQ(later.deferredPieces, 0);
            ASSERT_EQ(later.stride, now.stride);
            ASSERT_EQ(later.xy, now.xy);
            ASSERT_EQ(later.pieces, now.pieces);
          }
  EXPECT_GT(deferred, 1000);
  crt::ResetRandom();
}

// How many pieces of a generated grid (its pieces made) draw each pixel of
// the screen, each piece drawn on its own; a piece drawing beyond its
// corners would leave pixels behind.
std::vector<int> PieceCounts(const ShatterMesh& m) {
  std::ptrdiff_t leftBehind = 0;
  std::vector<int> counts = shattercounts::DrawnPieces(m, CScreenBuffer::GetWidth(),
                                                       CScreenBuffer::GetHeight(), &leftBehind);
  EXPECT_EQ(leftBehind, 0);
  return counts;
}

// The same from a mesh's cover counts.
std::vector<int> CoverCounts(const ShatterMesh& m) {
  bool runsOnLines = true;
  std::vector<int> counts = shattercounts::StillCover(m, CScreenBuffer::GetWidth(),
                                                      CScreenBuffer::GetHeight(), &runsOnLines);
  EXPECT_TRUE(runsOnLines);
  return counts;
}

// A grid whose vertices stay where the grid puts them is drawn unmoved as
// its still cover: the same pixels as every piece drawn on its own, on
// screens of several sizes, against a smaller and a larger picture, opaque
// and blended (where each pixel is blended once for each piece over it, so
// a wrong count shows); its counts, worked out from the grid without its
// pieces, are those of the pieces themselves. Triangles in rows a line high whose cells are too
// wide for the last line's flat pieces to fill it, and a jitter that moves
// vertices, leave the mesh without one.
TEST_F(ShatterEffectTest, AStillGridDrawsAsItsPiecesDo) {
  auto background = [](size_t i) { return static_cast<uint32_t>(i * 0x9E3779B1u) & 0x00FFFFFFu; };
  auto drawPieces = [](const ShatterMesh& m, const std::vector<uint32_t>& pic, int pw, int ph,
                       int opacity) {
    for (int i = 0; i < m.PieceCount(); ++i) {
      const int* p = m.PieceData(i);
      const int n = p[0];
      int corners[2 * (ShatterMesh::kMaxCorners + 1)];
      int minY = INT_MAX, maxY = INT_MIN;
      for (int k = 0; k <= n; ++k) {
        const int v = p[k == n ? 1 : k + 1];
        corners[2 * k] = m.xy[2 * v];
        corners[2 * k + 1] = m.xy[2 * v + 1];
        minY = std::min(minY, corners[2 * k + 1]);
        maxY = std::max(maxY, corners[2 * k + 1]);
      }
      FillShatterPiece(pic.data(), pw, ph, n, 0, 0, maxY - minY + 1, corners, opacity);
    }
  };
  for (const auto& [w, h] : {std::pair{64, 48}, std::pair{800, 600}, std::pair{101, 77},
                             std::pair{37, 53}, std::pair{640, 480}, std::pair{32, 6}}) {
    screen_.reset();
    screen_ = std::make_unique<CScreenBuffer>(w, h, 0);
    const size_t area = static_cast<size_t>(w) * h;
    for (const auto& [pw, ph] : {std::pair{w, h}, std::pair{w - 5, h / 2}, std::pair{w + 3, h + 2}}) {
      std::vector<uint32_t> pic(static_cast<size_t>(pw) * ph);
      for (size_t i = 0; i < pic.size(); ++i) pic[i] = ~background(i);
      for (int shape = 0; shape < 3; ++shape)
        for (int density : {0, 1, 2, 5, 13, 22, 23, 99, 239, 299}) {
          ShatterMesh mesh;
          if (!GenerateShatterMesh(shape, density, 0, w, h, &mesh)) continue;
          const bool flatLastLine = shape == 0 && 2 * density + 2 == h;
          uint32_t* screen = CScreenBuffer::GetBuffer();
          if (flatLastLine && mesh.stillRows == 0) {
            // The pieces leave a gap in the last line (32 x 6, cells 4
            // pixels wide).
            ASSERT_EQ(w, 32);
            std::fill_n(screen, area, 0u);
            drawPieces(mesh, pic, pw, ph, 256);
            if (ph >= h) {
              EXPECT_NE(std::find(screen + area - std::min(w, pw), screen + area, 0u), screen + area);
            }
            continue;
          }
          ASSERT_EQ(mesh.stillRows, flatLastLine ? h : h - 1);
          ASSERT_TRUE(CountStillCover(&mesh));
          if (pw == w && ph == h) {
            SCOPED_TRACE(testing::Message() << w << "x" << h << " shape " << shape << " density "
                                            << density);
            // Counted from the grid alone, the counts are the pieces' own.
            ASSERT_EQ(CoverCounts(mesh), PieceCounts(mesh));
            // A grid whose pieces wait is counted without making them.
            ShatterMesh deferred;
            ASSERT_TRUE(GenerateShatterMesh(shape, density, 0, w, h, &deferred, true));
            if (deferred.deferredPieces > 0) {
              ASSERT_TRUE(CountStillCover(&deferred));
              EXPECT_GT(deferred.deferredPieces, 0);
              EXPECT_TRUE(deferred.xy.empty() && deferred.pieces.empty());
              ASSERT_EQ(CoverCounts(deferred), CoverCounts(mesh));
            }
          }
          for (int opacity : {256, 1, 128, 255}) {
            SCOPED_TRACE(testing::Message() << w << "x" << h << " picture " << pw << "x" << ph
                                            << " shape " << shape << " density " << density
                                            << " opacity " << opacity);
            for (size_t i = 0; i < area; ++i) screen[i] = background(i);
            drawPieces(mesh, pic, pw, ph, opacity);
            const std::vector<uint32_t> want(screen, screen + area);
            for (size_t i = 0; i < area; ++i) screen[i] = background(i);
            DrawStillCover(mesh, pic.data(), pw, ph, opacity);
            ASSERT_TRUE(std::equal(want.begin(), want.end(), screen));
          }
        }
    }
  }
  // Density 299 at 800 x 600 makes one-pixel cells that no jitter moves;
  // at density 5 the jitter moves vertices.
  ShatterMesh mesh;
  ASSERT_TRUE(GenerateShatterMesh(0, 299, 4, 800, 600, &mesh));
  EXPECT_EQ(mesh.stillRows, 600);
  for (int shape = 0; shape < 3; ++shape) {
    ASSERT_TRUE(GenerateShatterMesh(shape, 5, 4, 800, 600, &mesh));
    EXPECT_EQ(mesh.stillRows, 0) << shape;
  }
  EXPECT_EQ(BuiltInShatterMesh(800, 600).stillRows, 0);
  // Without a still cover there is nothing to count.
  EXPECT_FALSE(CountStillCover(&mesh));
  ShatterMesh builtIn = BuiltInShatterMesh(800, 600);
  EXPECT_FALSE(CountStillCover(&builtIn));
}

TEST_F(ShatterEffectTest, JitterDrawsVertexByVertexXBeforeY) {
  ShatterMesh mesh;
  crt::srand(3);
  ASSERT_TRUE(GenerateShatterMesh(1, 1, 4, kW, kH, &mesh));
  crt::srand(3);
  const int fx = (kW / 5) * 4 / 10, fy = (kH / 4) * 4 / 10;
  for (int v = 0; v < 8; ++v) {
    const int dx = crt::rand() % (2 * fx + 1) - fx, dy = crt::rand() % (2 * fy + 1) - fy;
    if (v == 7) {  // row 1, column 1: inside
      EXPECT_EQ(mesh.xy[2 * v], kW / 5 + dx);
      EXPECT_EQ(mesh.xy[2 * v + 1], kH / 4 + dy);
    }
  }
}

TEST_F(ShatterEffectTest, UnusableGeneratedMeshesCopyTheBuiltInOne) {
  ShatterMesh mesh;
  EXPECT_FALSE(GenerateShatterMesh(1, -1, 0, kW, kH, &mesh));
  EXPECT_FALSE(GenerateShatterMesh(3, 1, 0, kW, kH, &mesh));
  EXPECT_FALSE(GenerateShatterMesh(0, 30, 0, kW, kH, &mesh));  // cells under a pixel
  EXPECT_FALSE(GenerateShatterMesh(0, INT_MAX, 0, kW, kH, &mesh));
  EXPECT_TRUE(GenerateShatterMesh(0, kH / 2 - 1, 0, kW, kH, &mesh));
  // Cells of a pixel or three: the shifted rows' last columns and the
  // jitter stay on the screen.
  for (int shape : {0, 1, 2}) {
    ASSERT_TRUE(GenerateShatterMesh(shape, 0, 4, 3, 2, &mesh));
    ASSERT_TRUE(GenerateShatterMesh(shape, 1, 4, 16, 4, &mesh));
    for (int v = 0; v < mesh.VertexCount(); ++v) {
      EXPECT_LT(mesh.xy[2 * v], 16);
      EXPECT_LT(mesh.xy[2 * v + 1], 4);
      EXPECT_GE(mesh.xy[2 * v], 0);
    }
  }
  for (int density : {-1, 30, INT_MIN}) {
    ASSERT_EQ(Start(5, 81, {20, 100, 100, 0, 0, 0, 0, 0, 0, 100, 100, 0, 0, 1, 0, density}), 1);
    EXPECT_EQ(MeshOf(5).xy, Hahen()->Mesh(0).xy);
  }
  ASSERT_EQ(Start(5, 81, {20, 100, 100, 0, 0, 0, 0, 0, 0, 100, 100, 0, 0, 7, 1, 1}), 1);
  EXPECT_EQ(MeshOf(5).PieceCount(), 32);
}

TEST_F(ShatterEffectTest, MeshFilesAreCheckedBeforeUse) {
  // Three vertices and one triangle, then the same with problems.
  const std::string good = "0 3  0 0  10 20  20 20  1  3 0 1 2";
  struct Case {
    const char* name;
    std::string text;
    bool valid;
  };
  const Case cases[] = {
      {"valid", good, true},
      {"trailing junk", good + " 7", true},
      {"one polygon too many", "0 3 0 0 10 20 20 20 1 3 0 1 2 3 0 2 1", false},
      {"P - 1 polygons", "0 3 0 0 10 20 20 20 2 3 0 1 2", false},
      {"V too large", "0 2000000000 0 0 10 20 20 20 1 3 0 1 2", false},
      {"vertex off the screen", "0 3 0 0 64 20 20 20 1 3 0 1 2", false},
      {"negative vertex", "0 3 0 -1 10 20 20 20 1 3 0 1 2", false},
      {"n = 2", "0 3 0 0 10 20 20 20 1 2 0 1", false},
      {"n = 16", "0 3 0 0 10 20 20 20 1 16 0 1 2 0 1 2 0 1 2 0 1 2 0 1 2 0", false},
      {"index of V", "0 3 0 0 10 20 20 20 1 3 0 1 3", false},
      {"P too large", "0 3 0 0 10 20 20 20 99999999 3 0 1 2", false},
      {"non-numeric", "0 3 0 0 x 20 20 20 1 3 0 1 2", true},  // read as 0
      {"no P", "0 3 0 0 10 20 20 20", false},
      {"empty", "", false},
  };
  for (const Case& c : cases) {
    CNameList list;
    std::string token;
    for (char ch : c.text + " ") {
      if (ch != ' ') {
        token += ch;
      } else if (!token.empty()) {
        list.Add(token.c_str(), true);
        token.clear();
      }
    }
    ShatterMesh mesh;
    EXPECT_EQ(ReadShatterMesh(list, kW, kH, &mesh), c.valid) << c.name;
  }
}

TEST_F(ShatterEffectTest, BadOrMissingFilesGetTheirBoxesAndTheBuiltInMesh) {
  WriteMesh(5, "0 3  0 0  10 20  20 20  1  3 0 1 2  3 0 1 2");
  WriteMesh(6, "0,3,0,0,10,20,20,20,1,3,0,1,2");
  host_->ClearBoxes();
  ASSERT_EQ(Start(5, 81, {20, 100, 100, 0, 0, 0, 0, 0, 0, 100, 100, 0, 0, 2, 5, 9, 9, 9}), 1);
  EXPECT_EQ(manager_->GetChannel(5)->Param(15), 0);
  ASSERT_EQ(host_->Boxes().size(), 1u);
  EXPECT_EQ(host_->Boxes()[0].caption, kFormatError);
  EXPECT_EQ(host_->Boxes()[0].text, "mok\\hahen5.xtx");
  EXPECT_EQ(MeshOf(5).xy, Hahen()->Mesh(0).xy);

  host_->ClearBoxes();
  ASSERT_EQ(Start(5, 81, {20, 100, 100, 0, 0, 0, 0, 0, 0, 100, 100, 0, 0, 2, 77}), 1);
  const auto boxes = host_->Boxes();
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0].caption, "file not found");  // the list reader's own
  EXPECT_EQ(boxes[1].caption, kNotFound);
  EXPECT_EQ(boxes[1].text, "mok\\hahen77.xtx");
  EXPECT_EQ(MeshOf(5).PieceCount(), 32);

  host_->ClearBoxes();
  ASSERT_EQ(Start(5, 81, {20, 100, 100, 0, 0, 0, 0, 0, 0, 100, 100, 0, 0, 2, 6}), 1);
  EXPECT_TRUE(host_->Boxes().empty());
  EXPECT_EQ(MeshOf(5).PieceCount(), 1);
  EXPECT_EQ(MeshOf(5).xy, (ShatterArray<int>{0, 0, 10, 20, 20, 20}));
}

TEST_F(ShatterEffectTest, PiecesReadOnlyInsideASmallerPicture) {
  ChannelPicture(5, 8, 8, Coordinates);
  ASSERT_EQ(Start(5, 81, {20, 0, 0}), 1);
  Frame();
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x)
      if (x >= 8 || y >= 8) {
        ASSERT_EQ(At(x, y), 0u) << x << "," << y;
      }
  EXPECT_EQ(At(3, 3), Coordinates(3, 3));
}

TEST_F(ShatterEffectTest, PiecesFarBeyondThePicturesSizeAreSkipped) {
  ChannelPicture(5, 8, 8, Coordinates);
  ASSERT_EQ(Start(5, 81, {20, 60, 0, 0, 0}), 1);
  Frame();
  EXPECT_EQ(At(3, 3), Coordinates(3, 3));
  Frame();
  Frame();  // counter 2
  double dx = 0, dy = 0;
  for (int i = 0; i < 32; ++i) {
    Hahen()->Flight(*manager_->GetChannel(5), i, 2, &dx, &dy);
    // On a screen-sized test the top-left piece would still show.
    if (i == 0) {
      EXPECT_TRUE(dx > 16 && dx < kW && dy < kH) << dx << "," << dy;
    }
    ASSERT_FALSE(dx >= -8 && dx <= 16 && dy >= -8 && dy <= 16) << "piece " << i << " stays near";
  }
  EXPECT_TRUE(ScreenIs(0));
}

// Each piece flies at (cos a, sin a) x speed, a = atan2 of its centroid
// from the centre, rounded to floats: bit for bit, for centres on the
// pieces' own axes and corners and for speeds below zero and at zero.
TEST_F(ShatterEffectTest, VelocitiesAreTheTrigonometricOnesBitForBit) {
  // Grids whose cells no jitter moves (velocities from their bands), and
  // jittered ones and the built-in mesh (from every piece).
  int checked = 0;
  for (const auto& [kind, shape, density] : {std::tuple{1, 0, 20}, std::tuple{1, 1, 20},
                                             std::tuple{1, 0, 5}, std::tuple{1, 2, 5},
                                             std::tuple{0, 0, 0}})
    for (const auto& [cx, cy, percent] : {std::tuple{32, 24, 100}, std::tuple{0, 0, 37},
                                          std::tuple{63, 47, -50}, std::tuple{10, 40, 0},
                                          std::tuple{21, 7, 250}}) {
      crt::srand(3);
      ASSERT_EQ(Start(5, 81, {12, percent, 100, cx, cy, 0, 12, 0, 0, 100, 100, 0, 0, kind, shape,
                              density, 4, 0}),
                1);
      const ShatterMesh& mesh = MeshOf(5);
      EXPECT_EQ(mesh.stillRows > 0, density == 20);
      checked += mesh.PieceCount();
      for (int i = 0; i < mesh.PieceCount(); ++i) {
        const ShatterMesh::Piece piece = mesh.PieceAt(i);
        int64_t sx = 0, sy = 0;
        for (int k = 1; k <= piece[0]; ++k) {
          sx += mesh.xy[2 * piece[k]];
          sy += mesh.xy[2 * piece[k] + 1];
        }
        const double ddx = static_cast<double>(sx / piece[0]) - cx;
        const double ddy = static_cast<double>(sy / piece[0]) - cy;
        const double r = std::max(std::sqrt(ddy * ddy + ddx * ddx), 1.0);
        const double speed = (r / 200 + 1) * percent * 0.01 * 30;
        const double angle = std::atan2(ddy, ddx);
        const float vx = static_cast<float>(std::cos(angle) * speed);
        const float vy = static_cast<float>(std::sin(angle) * speed);
        const CEffectHahen::PieceState& s = Hahen()->Pieces()[i];
        ASSERT_EQ(std::bit_cast<uint32_t>(s.velocityX), std::bit_cast<uint32_t>(vx))
            << "piece " << i << " from " << cx << "," << cy << " at " << percent;
        ASSERT_EQ(std::bit_cast<uint32_t>(s.velocityY), std::bit_cast<uint32_t>(vy))
            << "piece " << i << " from " << cx << "," << cy << " at " << percent;
      }
    }
  EXPECT_GT(checked, 10000);
}

// Every frame of a run, opaque and blended, from each mesh source, hashed
// (FNV-1a over the screen after each frame) and held to what the drawing
// gave when each piece kept a full record of its own.
TEST_F(ShatterEffectTest, EveryMeshSourceDrawsTheFramesItDrewBefore) {
  WriteMesh(3, "0 5  0 0  63 0  0 47  63 47  30 20  2  3 0 2 4  4 1 0 4 3");
  struct Case {
    const char* name;
    std::vector<int> values;
    uint64_t hash;
  };
  const Case cases[] = {
      {"built-in", {12}, 1290341125213058973u},
      {"built-in blended, creeping",
       {12, 150, 50, 10, 40, 3, 12, 1, 30, 20, 90, 2, 40},
       3744621575122197743u},
      {"triangles",
       {12, 100, 100, 32, 24, 0, 12, 0, 0, 100, 100, 0, 0, 1, 0, 20, 4, 0},
       4938491115765012367u},
      {"quads",
       {12, 100, 100, 32, 24, 2, 12, 0, 0, 60, 100, 0, 0, 1, 1, 20, 4, 0},
       15379847517345547131u},
      {"bricks",
       {12, 100, 100, 32, 24, 0, 12, 0, 0, 100, 100, 0, 0, 1, 2, 3, 4, 0},
       2395205498656606464u},
      {"file",
       {12, 100, 100, 32, 24, 0, 12, 0, 0, 100, 100, 0, 0, 2, 3, 0, 0, 0},
       14007036923254386001u},
  };
  ChannelPicture(5, kW, kH, Coordinates);
  for (const Case& c : cases) {
    crt::srand(7);
    Clear(0);
    ASSERT_EQ(Start(5, 81, c.values), 1) << c.name;
    if (c.values.size() > 13 && c.values[13] == 2) {
      ASSERT_EQ(MeshOf(5).VertexCount(), 5);
    }
    uint64_t hash = 14695981039346656037ull;
    for (int frame = 0; frame < 13; ++frame) {
      Frame();
      for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) hash = (hash ^ At(x, y)) * 1099511628211ull;
    }
    EXPECT_EQ(hash, c.hash) << c.name;
  }
}

// Print draws the spans each piece keeps where the frame moves it (a grid
// whose vertices stay in place sharing one band's spans among its bands of
// a parity and height), PrintPlain every piece on its own: byte for byte
// the same at every frame of a run. Screens of several sizes (with
// triangles too wide for a still cover, 32 x 6), pictures of the screen's
// size, smaller and larger; the built-in mesh, mesh files (pieces listed
// from their bottom, clockwise, crossing themselves; more lines than spans
// are kept for on the narrowest screen), each generated shape from the
// sparsest to the densest, with and without a jitter that moves vertices;
// opaque, from half opacity up while creeping from a centre off the
// screen, and fading out while flying backwards.
TEST_F(ShatterEffectTest, PrintDrawsWhatDrawingEachPieceOnItsOwnDraws) {
  auto background = [](size_t i) { return static_cast<uint32_t>(i * 0x9E3779B1u) & 0x00FFFFFFu; };
  int drawn = 0, compared = 0;
  for (const auto& [w, h] : {std::pair{64, 48}, std::pair{101, 77}, std::pair{37, 53},
                             std::pair{32, 6}}) {
    SCOPED_TRACE(testing::Message() << w << "x" << h);
    manager_.reset();
    screen_.reset();
    screen_ = std::make_unique<CScreenBuffer>(w, h, 0);
    manager_ = std::make_unique<CEffectManager>(kExtra);
    const std::string corner = std::to_string(w - 1) + " " + std::to_string(h - 1);
    WriteMesh(3, "0 5  0 0  " + std::to_string(w - 1) + " 0  0 " + std::to_string(h - 1) + "  " +
                     corner + "  " + std::to_string(w / 2) + " " + std::to_string(h / 3) +
                     "  3  3 0 2 4  4 1 0 4 3  3 3 4 2");
    std::string many = "0 3  0 0  0 " + std::to_string(h - 1) + "  " + corner + "  200";
    for (int i = 0; i < 200; ++i) many += "  3 0 1 2";
    WriteMesh(4, many);
    // Pieces against the convention: clockwise, from the bottom, crossing
    // itself, one point, a bow tie.
    auto at = [w = w, h = h](int x, int y) {
      return std::to_string(x * (w - 1) / 63) + " " + std::to_string(y * (h - 1) / 47) + "  ";
    };
    WriteMesh(5, "0 9  " + at(0, 0) + at(30, 0) + at(30, 30) + at(0, 30) + at(10, 40) + at(40, 0) +
                     at(63, 47) + at(0, 47) + at(63, 0) +
                     " 5  4 0 1 2 3  3 4 0 5  5 5 0 4 7 6  3 2 2 2  4 0 6 7 8");
    std::vector<std::vector<int>> meshes = {{0, 0, 0, 0}, {2, 3, 0, 0}, {2, 4, 0, 0}, {2, 5, 0, 0}};
    for (int shape = 0; shape < 3; ++shape)
      for (int density : {0, 1, 5, h / 2 - 1})
        for (int jitter : {0, 4}) meshes.push_back({1, shape, density, jitter});
    const std::pair<int, int> pictures[] = {{w, h}, {w - 5, h / 2}, {w + 3, h + 2}};
    for (size_t m = 0; m < meshes.size(); ++m)
      for (int run = 0; run < 3; ++run) {
        const std::vector<int>& mesh = meshes[m];
        const auto [pw, ph] = pictures[(m + static_cast<size_t>(run)) % 3];
        SCOPED_TRACE(testing::Message() << "mesh " << mesh[0] << "," << mesh[1] << "," << mesh[2]
                                        << "," << mesh[3] << " run " << run << " picture " << pw
                                        << "x" << ph);
        ChannelPicture(5, pw, ph, Coordinates);
        std::vector<int> values;
        if (run == 0) values = {8, 100, 100, w / 2, h / 2, 0, 8, 0, 0, 100, 100, 0, 0};
        if (run == 1) values = {8, 150, 50, -20, h + 10, 3, 8, 1, 30, 100, 50, 2, 40};
        if (run == 2) values = {8, -60, 200, w / 3, h / 4, 0, 8, 0, 0, 0, 100, 0, 0};
        values.insert(values.end(), mesh.begin(), mesh.end());
        ASSERT_EQ(Start(5, 81, values), 1);
        EffectChannel* record = manager_->GetChannel(5);
        const size_t area = static_cast<size_t>(w) * h;
        for (int counter = 0; counter <= 8; ++counter) {
          record->Counter() = counter;
          std::vector<uint32_t> want;
          ASSERT_TRUE(PrintMatchesPlain(record, background, &want)) << "counter " << counter;
          bool changed = false;
          for (size_t i = 0; i < area && !changed; ++i) changed = want[i] != background(i);
          drawn += changed;
          ++compared;
        }
      }
  }
  // Most frames drew something.
  EXPECT_GT(drawn, compared / 2);
}

// Triangles and four-cornered pieces of every shape and size the screen
// holds (flat tops and bottoms, corners on the screen's edges, tall ones
// whose edges pass the quotient table's 64 lines), each listed from a
// topmost corner either way round: Print's kept spans draw what each piece
// drawn on its own draws, unmoved opaque (where the frame shows what any
// piece covers) and blended (where every overlap shows), and moving.
TEST_F(ShatterEffectTest, PiecesOfEveryShapeAndOrderKeepTheSpansTheyDraw) {
  crt::srand(11);
  std::string vertices, pieces;
  int vertexCount = 0, pieceCount = 0;
  auto coordinate = [](int most) {
    const int r = crt::rand() % 8;
    // Corners often share a line or lie on the screen's edge.
    return r == 0 ? 0 : r == 1 ? most : crt::rand() % (most + 1);
  };
  for (int p = 0; p < 600; ++p) {
    const int n = 3 + p % 2;
    // Small pieces near a point, or spanning most of the screen.
    const bool tall = p % 9 == 0;
    const int cx = crt::rand() % kW, cy = crt::rand() % kH, reach = tall ? kH : 1 + crt::rand() % 9;
    int xs[4], ys[4];
    double angle[4];
    for (int k = 0; k < n; ++k) {
      xs[k] = std::clamp(cx + coordinate(2 * reach) - reach, 0, kW - 1);
      ys[k] = std::clamp(cy + coordinate(2 * reach) - reach, 0, kH - 1);
      angle[k] = std::atan2(ys[k] - cy, xs[k] - cx);
    }
    // Corners in turn around the middle, from a topmost one, either way.
    int order[4] = {0, 1, 2, 3};
    std::sort(order, order + n, [&](int a, int b) { return angle[a] < angle[b]; });
    int first = 0;
    for (int k = 1; k < n; ++k)
      if (ys[order[k]] < ys[order[first]] || (ys[order[k]] == ys[order[first]] && crt::rand() % 2))
        first = k;
    const bool backwards = crt::rand() % 2;
    pieces += "  " + std::to_string(n);
    for (int k = 0; k < n; ++k) {
      const int i = order[(first + (backwards ? n - k : k)) % n];
      vertices += "  " + std::to_string(xs[i]) + " " + std::to_string(ys[i]);
      pieces += " " + std::to_string(vertexCount++);
    }
    ++pieceCount;
  }
  WriteMesh(6, "0 " + std::to_string(vertexCount) + vertices + "  " + std::to_string(pieceCount) +
                   pieces);
  ChannelPicture(5, kW, kH, Coordinates);
  auto background = [](size_t i) { return static_cast<uint32_t>(i * 0x9E3779B1u) & 0x00FFFFFFu; };
  for (const std::vector<int>& values :
       {std::vector<int>{8, 100, 100, kW / 2, kH / 2, 0, 8, 0, 0, 100, 100, 0, 0, 2, 6},
        std::vector<int>{8, 100, 100, kW / 2, kH / 2, 0, 8, 0, 0, 100, 50, 0, 0, 2, 6}}) {
    ASSERT_EQ(Start(5, 81, values), 1);
    EffectChannel* record = manager_->GetChannel(5);
    ASSERT_EQ(MeshOf(5).PieceCount(), pieceCount);
    for (int counter : {0, 1, 3}) {
      SCOPED_TRACE(testing::Message() << "opacity " << values[10] << " counter " << counter);
      record->Counter() = counter;
      std::vector<uint32_t> want;
      ASSERT_TRUE(PrintMatchesPlain(record, background, &want));
      // Drawn from the kept spans, not piece by piece.
      ASSERT_TRUE(MeshOf(5).spansUsable);
    }
  }
}

TEST_F(ShatterEffectTest, PiecesAgainstTheConventionStayInTheirCorners) {
  std::vector<uint32_t> picture(size_t{kW} * kH, 0xABCDEFu);
  // Each: corners (the first repeated by the test), moved by (ox, oy).
  const std::vector<std::vector<int>> pieces = {
      {0, 0, 30, 0, 30, 30, 0, 30},              // clockwise
      {10, 40, 0, 0, 40, 0},                     // first vertex at the bottom
      {20, 0, 0, 40, 40, 10, 0, 10, 40, 40},     // crossing itself
      {5, 5, 5, 5, 5, 5},                        // one point
      {0, 0, 63, 47, 0, 47, 63, 0, 30, 20},      // a bow tie
  };
  for (const auto& corners : pieces)
    for (int shift : {-100, -5, 0, 7, 100}) {
      std::vector<int> ring = corners;
      ring.push_back(corners[0]);
      ring.push_back(corners[1]);
      const int n = static_cast<int>(corners.size() / 2);
      int minY = INT_MAX, maxY = INT_MIN;
      for (int i = 0; i < n; ++i) {
        minY = std::min(minY, corners[2 * i + 1]);
        maxY = std::max(maxY, corners[2 * i + 1]);
      }
      int minX = INT_MAX, maxX = INT_MIN;
      for (int i = 0; i < n; ++i) {
        minX = std::min(minX, corners[2 * i]);
        maxX = std::max(maxX, corners[2 * i]);
      }
      Clear(0);
      FillShatterPiece(picture.data(), kW, kH, n, shift, shift / 2, maxY - minY + 1, ring.data(), 256);
      // Nothing outside the piece's box moved by the offset.
      for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x)
          if (At(x, y) != 0) {
            ASSERT_GE(x - shift, minX);
            ASSERT_LE(x - shift, maxX);
            ASSERT_GE(y - shift / 2, minY);
            ASSERT_LE(y - shift / 2, maxY);
          }
      FillShatterPiece(picture.data(), kW, kH, n, shift, shift, maxY - minY + 1, ring.data(), 100);
    }
}

}  // namespace
}  // namespace hahen_test
}  // namespace effect_test
