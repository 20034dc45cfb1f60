// The window's record of what its texture holds: which presents change the
// screen, and which rows of them are uploaded. No display needed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/sdl/sdl_shownframe.h"

namespace platform::sdl {
namespace {

// A frame with a pitch wider than its rows, so a row is never read past
// its width.
struct TestFrame {
  static constexpr int kW = 16, kH = 12, kStride = 20;
  std::vector<uint32_t> px = std::vector<uint32_t>(kStride * kH, 0x00203040);
  uint32_t& At(int x, int y) { return px[static_cast<size_t>(y) * kStride + x]; }
  FrameView View() const { return FrameView{px.data(), kW, kH, kStride * 4}; }
};

const Rect kAll{0, 0, TestFrame::kW, TestFrame::kH};

TEST(ShownFrame, TheFirstFrameIsShownWholeAndTheSameBytesAreNot) {
  ShownFrame shown;
  TestFrame f;
  std::vector<Rect> changed;
  EXPECT_TRUE(shown.Take(f.View(), &kAll, 1, false, &changed));
  EXPECT_EQ(changed, std::vector<Rect>{kAll});
  ASSERT_EQ(shown.Pixels().size(), static_cast<size_t>(TestFrame::kW * TestFrame::kH));
  EXPECT_EQ(shown.Pixels()[0], 0x00203040u);

  // A still screen presenting itself again, whole or in parts.
  const Rect parts[] = {{0, 0, 8, 12}, {8, 0, 16, 12}, {-4, -4, 40, 40}};
  EXPECT_FALSE(shown.Take(f.View(), &kAll, 1, false, &changed));
  EXPECT_TRUE(changed.empty());
  EXPECT_FALSE(shown.Take(f.View(), parts, 3, false, &changed));
  EXPECT_TRUE(changed.empty());
  EXPECT_FALSE(shown.Take(f.View(), nullptr, 0, false, &changed));
}

// One changed pixel is shown; the band uploaded is the rectangle's columns
// over the rows that differ, and the copy follows the frame.
TEST(ShownFrame, ChangedPixelsAreShownAndOnlyTheirRowsTaken) {
  struct Case {
    std::string name;
    std::vector<std::pair<int, int>> pixels;  // changed pixels
    std::vector<Rect> rects;                  // the present's rectangles
    std::vector<Rect> changed;                // what is uploaded
  };
  const std::vector<Case> cases = {
      {"top left", {{0, 0}}, {kAll}, {{0, 0, 16, 1}}},
      {"bottom right", {{15, 11}}, {kAll}, {{0, 11, 16, 12}}},
      {"two rows apart", {{3, 2}, {9, 7}}, {kAll}, {{0, 2, 16, 8}}},
      {"in the second rectangle", {{12, 5}}, {{0, 0, 8, 12}, {8, 4, 16, 9}}, {{8, 5, 16, 6}}},
      {"clipped rectangle", {{15, 0}}, {{10, -3, 30, 2}}, {{10, 0, 16, 1}}},
      // The host uploads exactly the rectangles given: a change outside them
      // is the caller's to present.
      {"outside the rectangles", {{2, 2}}, {{8, 0, 16, 12}}, {}},
      {"top byte only", {{4, 4}}, {kAll}, {{0, 4, 16, 5}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ShownFrame shown;
    TestFrame f;
    std::vector<Rect> changed;
    ASSERT_TRUE(shown.Take(f.View(), &kAll, 1, false, &changed));
    for (auto [x, y] : c.pixels) f.At(x, y) = c.name == "top byte only" ? 0xFF203040u : 0x00FF0000u;
    EXPECT_EQ(shown.Take(f.View(), c.rects.data(), static_cast<int>(c.rects.size()), false, &changed),
              !c.changed.empty());
    EXPECT_EQ(changed, c.changed);
    for (auto [x, y] : c.pixels) {
      const bool taken = !c.changed.empty();
      EXPECT_EQ(shown.Pixels()[static_cast<size_t>(y) * TestFrame::kW + x] == f.At(x, y), taken);
    }
    // Taken once: the same frame again is not shown.
    EXPECT_FALSE(shown.Take(f.View(), c.rects.data(), static_cast<int>(c.rects.size()), false, &changed));
  }
}

// Shown although no pixel changed: after the window lost or moved its
// picture (once), for a new texture, and for a frame of another size.
TEST(ShownFrame, AnInvalidatedCopyAWholeTakeAndANewSizeAreShown) {
  ShownFrame shown;
  TestFrame f;
  std::vector<Rect> changed;
  ASSERT_TRUE(shown.Take(f.View(), &kAll, 1, false, &changed));

  shown.Invalidate();
  EXPECT_TRUE(shown.Take(f.View(), &kAll, 1, false, &changed));
  EXPECT_TRUE(changed.empty());
  EXPECT_FALSE(shown.Take(f.View(), &kAll, 1, false, &changed));
  shown.Invalidate();
  EXPECT_TRUE(shown.Take(f.View(), nullptr, 0, false, &changed));

  // A new texture takes every pixel, also those outside the rectangles.
  f.At(1, 1) = 0x00ABCDEF;
  EXPECT_TRUE(shown.Take(f.View(), nullptr, 0, true, &changed));
  EXPECT_EQ(changed, std::vector<Rect>{kAll});
  EXPECT_EQ(shown.Pixels()[TestFrame::kW + 1], 0x00ABCDEFu);

  std::vector<uint32_t> small(8 * 4, 0x00203040);
  FrameView smaller{small.data(), 8, 4, 8 * 4};
  const Rect none{0, 0, 0, 0};
  EXPECT_TRUE(shown.Take(smaller, &none, 1, false, &changed));
  EXPECT_EQ(changed, (std::vector<Rect>{Rect{0, 0, 8, 4}}));
  EXPECT_EQ(shown.Width(), 8);
  EXPECT_EQ(shown.Pixels().size(), 32u);

  // Turned on its side (as many pixels, other rows): every pixel is taken
  // again, and a row that then changes is compared with the new rows.
  std::vector<uint32_t> tall(4 * 8);
  for (size_t i = 0; i < tall.size(); ++i) tall[i] = 0x00010000u * static_cast<uint32_t>(i + 1);
  FrameView turned{tall.data(), 4, 8, 4 * 4};
  EXPECT_TRUE(shown.Take(turned, &none, 1, false, &changed));
  EXPECT_EQ(changed, (std::vector<Rect>{Rect{0, 0, 4, 8}}));
  EXPECT_EQ(std::vector<uint32_t>(shown.Pixels().begin(), shown.Pixels().end()), tall);
  tall[4 * 7 + 2] = 0x00FFFFFF;
  EXPECT_TRUE(shown.Take(turned, &kAll, 1, false, &changed));
  EXPECT_EQ(changed, (std::vector<Rect>{Rect{0, 7, 4, 8}}));
  EXPECT_EQ(shown.Pixels()[4 * 7 + 2], 0x00FFFFFFu);
}

}  // namespace
}  // namespace platform::sdl
