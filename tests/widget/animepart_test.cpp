// Animation parts: frame sequences drawn from a grid, cross-fades, and the
// variable-bound part's blocks, restarts and background restore.
#include "widget/animepart.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "widget_fixture.h"

namespace widget_test {
namespace animepart_test {
namespace {

// Background colour that every test clears to. Shown maps it to -1, and no grid cell can share it
// because each cell's colour is 0x100000 plus the cell's index.
constexpr uint32_t kBack = 0x00404040u;

// Cell i of a 4 x 3 grid of 4 x 4 cells has colour 0x100000 + i.
uint32_t CellColour(int c, int r) { return 0x00100000u + static_cast<uint32_t>(r * 4 + c); }

// Each test starts with a 16 x 12 picture in cells_ (4 columns by 3 rows of 4 x 4 frames) and a
// screen cleared to kBack, so one pixel read back names the frame drawn there.
class AnimePartTest : public WidgetTest {
 protected:
  void SetUp() override {
    WidgetTest::SetUp();
    WriteCells("cells", 4, 3, 4, 4, CellColour);
    cells_ = std::make_unique<CPicture>();
    // LoadDWQ returns 1 on success. ASSERT stops the test rather than let it draw from a picture
    // that failed to load.
    ASSERT_EQ(cells_->LoadDWQ("sys\\cells"), 1);
    Clear(kBack);
  }
  // The frame shown at (x, y), -1 for none.
  static int Shown(int x = 1, int y = 1) {
    // The colour minus the 0x100000 base gives r * 4 + c, so a pixel from cell (1, 1) reads as 5.
    const uint32_t c = At(x, y);
    return c == kBack ? -1 : static_cast<int>(c - 0x00100000u);
  }
  std::unique_ptr<CPicture> cells_;
};

// Each sample prints first and then steps one tick. Type 1 holds each of its 4 frames for 3 ticks
// and wraps to frame 0 on sample 13. Type 2 stops on its last frame. Type 3 bounces back and
// forth. Type 4 bounces once and then rests on frame 0.
TEST_F(AnimePartTest, FrameSequencesOfTheTypes) {
  struct Case {
    const char* type;
    const char* pattern;
    const char* speed;
    std::vector<int> frames;
  } cases[] = {
      {"1", "4", "3", {0, 0, 0, 1, 1, 1, 2, 2, 2, 3, 3, 3, 0}},
      {"2", "3", "1", {0, 1, 2, 2, 2}},
      {"3", "3", "1", {0, 1, 2, 1, 0, 1, 2}},
      {"4", "3", "1", {0, 1, 2, 1, 0, 0, 0}},
      {"9", "2", "1", {0, 1, 0}},  // unknown types loop
  };
  for (const Case& c : cases) {
    auto list = List({{"aType", c.type}, {"aPattern", c.pattern}, {"aSpeed", c.speed},
                      {"aSizeX", "4"}, {"aSizeY", "4"}});
    // The name "a" makes the part read the keys aType, aPattern and so on. With 0 as the third
    // argument the part loads no picture, so SetPicture supplies the grid.
    CAnimePart part("a", list.get(), 0);
    part.SetPicture(cells_.get());
    part.Init();
    std::vector<int> shown;
    // Printing before the first Calcu makes the first sample frame 0.
    for (size_t i = 0; i < c.frames.size(); ++i) {
      part.Print();
      shown.push_back(Shown());
      part.Calcu(1);
    }
    EXPECT_EQ(shown, c.frames) << "type " << c.type;
  }
}

// Type 5 with speed 4 is a quarter of the way from frame 0 to frame 1 after one tick. Blue is 255
// x 0.75, about 191, and green is 255 x 0.25, about 64; the checks allow 2 either way for
// rounding.
TEST_F(AnimePartTest, CrossFadeWeighsTheTwoFrames) {
  // Frame 0 blue, frame 1 green.
  WriteCells("fade", 2, 1, 4, 4, [](int c, int) { return c == 0 ? 0x0000FFu : 0x00FF00u; });
  CPicture fade;
  ASSERT_EQ(fade.LoadDWQ("sys\\fade"), 1);
  auto list = List({{"aType", "5"}, {"aPattern", "2"}, {"aSpeed", "4"}, {"aSizeX", "4"},
                    {"aSizeY", "4"}, {"aPrintX", "8"}, {"aPrintY", "2"}});
  CAnimePart part("a", list.get(), 0);
  part.SetPicture(&fade);
  part.Calcu(1);
  // The dirty rects are cleared first, so the one that Print adds is the only one: (8, 2) comes
  // from aPrintX and aPrintY, and 4 x 4 from the sizes.
  CScreenBuffer::ClearDirtyRects();
  part.Print();
  const uint32_t c = At(9, 3);
  EXPECT_NEAR(static_cast<int>(c & 0xFF), 191, 2) << "frame 0 at 75 percent";
  EXPECT_NEAR(static_cast<int>((c >> 8) & 0xFF), 64, 2) << "frame 1 at 25 percent";
  EXPECT_EQ(DirtyRects(), (std::vector<std::array<int, 4>>{{8, 2, 4, 4}}));
  // The offset adds to the print place, giving (8 + 10, 2 + 20) = (18, 22), so the pixel (19, 23)
  // lies inside the drawn frame.
  part.Print(10, 20);
  EXPECT_NE(At(19, 23), kBack) << "Print(dx, dy) shifts";
}

TEST_F(AnimePartTest, LoadsItsOwnPicture) {
  auto list = List({{"filenamea", "cells"}, {"aSizeX", "4"}, {"aSizeY", "4"}, {"aPattern", "6"}});
  // With 1 as the third argument the part loads the picture named by "filename" plus its own name
  // ("filenamea"). The loaded width of 16 holds four 4-pixel frames in each row.
  CAnimePart part("a", list.get(), 1);
  ASSERT_NE(part.GetPicture(), nullptr);
  EXPECT_EQ(part.GetPicture()->GetWidth(), 16);
  EXPECT_STREQ(part.GetFilename(), "cells");
  // Five ticks reach frame 5. That frame lies past the four cells of row 0, so it is read from
  // cell (1, 1).
  part.Calcu(5);
  part.Print();
  EXPECT_EQ(Shown(), 5) << "frame 5 continues on the second row";
  // With 0 nothing is loaded and the file name reads "ta_anime". Print with no picture only has to
  // return.
  CAnimePart plain("b", list.get(), 0);
  EXPECT_STREQ(plain.GetFilename(), "ta_anime");
  EXPECT_EQ(plain.GetPicture(), nullptr);
  plain.Print();
}

// The variable's value picks a 1-based block of vPattern frames. Value 2 shows frames 4 to 7,
// value 3 starts at 8, value 0 hides the part, and value 4 would start at 12, which is past the 12
// cells. A new value restarts the block's counter.
TEST_F(AnimePartTest, VariableBlocksHideAndRestart) {
  auto list = List({{"vPattern", "4"}, {"vSizeX", "4"}, {"vSizeY", "4"}, {"vVarName", "count"}});
  CVarAnimePart part(list.get(), "v", nullptr);
  part.SetPicture(cells_.get());
  EXPECT_STREQ(part.GetVarName(), "count");
  EXPECT_EQ(part.GetVarNumber(), -1);
  std::vector<int> shown;
  // Each Print both draws and advances, so the fifth call wraps back to frame 4, the block's first
  // frame.
  for (int i = 0; i < 5; ++i) {
    part.Print(2, 0);
    shown.push_back(Shown());
  }
  EXPECT_EQ(shown, (std::vector<int>{4, 5, 6, 7, 4}));
  part.Print(3, 0);
  EXPECT_EQ(Shown(), 8) << "a new value restarts";
  EXPECT_EQ(part.GetCounter(), 1);
  // The screen is cleared first, so a result of -1 proves that value 0 drew nothing.
  Clear(kBack);
  part.Print(0, 0);
  EXPECT_EQ(Shown(), -1);
  EXPECT_EQ(part.GetCounter(), 0) << "hidden parts do not advance";
  part.Print(4, 0);
  EXPECT_EQ(Shown(), -1) << "block 4 lies past the picture";
}

// green is the back picture. The part's 4 x 4 rectangle at (6, 0) is restored from it unless
// backScriptFlag or mustAllPrint is set. A second Print argument of 1 skips the restore in every
// case.
TEST_F(AnimePartTest, RestoreFromTheBackPictureUnlessTheScreenRedraws) {
  CPicture* green = Load("green", Pixels(kW, kH, [](int, int) { return 0x0000FF00u; }), false);
  struct Case {
    const char* key;
    int restores;
  } cases[] = {{"none", 1}, {"backScriptFlag", 0}, {"mustAllPrint", 0}};
  for (const Case& c : cases) {
    // "none" is a key the part does not read, so that case keeps the restore.
    auto list = List({{"vSizeX", "4"}, {"vSizeY", "4"}, {"vPrintX", "6"}, {c.key, "1"}});
    CVarAnimePart part(list.get(), "v", green);
    EXPECT_EQ(part.GetRestoreFlag(), c.restores) << c.key;
    Clear(kBack);
    part.Print(1, 0);  // no picture: only the restore draws
    EXPECT_EQ(At(7, 1) == 0x0000FF00u, c.restores == 1) << c.key;
    Clear(kBack);
    part.Print(1, 1);
    EXPECT_EQ(At(7, 1), kBack) << "noRestore";
  }
  // With no back picture there is nothing to restore from, and the flag reads 0.
  auto list = List({{"vSizeX", "4"}});
  CVarAnimePart none(list.get(), "v", nullptr);
  EXPECT_EQ(none.GetRestoreFlag(), 0);
}

// Settings and variables of any value: no division by zero, no overflow,
// no read outside the picture.
TEST_F(AnimePartTest, HostileValues) {
  // Sizes of zero, negative and INT_MAX are combined with an INT_MAX pattern, a negative speed and
  // type 8. Each value is printed twice so that both the restart and the advance run on it. Apart
  // from the counter check, passing means the calls return.
  const char* sizes[] = {"0", "-5", "2147483647"};
  for (const char* size : sizes) {
    auto list = List({{"vSizeX", size}, {"vSizeY", size}, {"vPattern", "2147483647"},
                      {"vSpeed", "-3"}, {"vType", "8"}});
    CVarAnimePart part(list.get(), "v", nullptr);
    part.SetPicture(cells_.get());
    for (int value : {1, INT_MAX, INT_MIN, 7}) {
      part.Print(value, 0);
      part.Print(value, 0);
    }
    // The plain part is built under the name "v" so that it reads the same hostile keys.
    CAnimePart plain("v", list.get(), 0);
    plain.SetPicture(cells_.get());
    plain.Calcu(INT_MAX);
    plain.Calcu(INT_MIN);
    plain.Print(INT_MAX, INT_MIN);
    EXPECT_GE(plain.GetCounter(), 0);
  }
  // With value INT_MAX and blocks of 1000000 frames, the selected block starts far past the 12
  // cells, so nothing may be drawn.
  auto list = List({{"vSizeX", "4"}, {"vSizeY", "4"}, {"vPattern", "1000000"}});
  CVarAnimePart big(list.get(), "v", nullptr);
  big.SetPicture(cells_.get());
  Clear(kBack);
  big.Print(INT_MAX, 0);
  EXPECT_EQ(CountChanged(kBack), 0);
}

}  // namespace
}  // namespace animepart_test
}  // namespace widget_test
