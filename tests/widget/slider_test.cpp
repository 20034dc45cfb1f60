// The value bar: clicks, the hit range, drags, redraws and the two modes.
#include "widget/slider.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include "widget_fixture.h"

namespace widget_test {
namespace slider_test {
namespace {

// Distinct colours for the screen, bar, knob and back picture, so a pixel shows which of them drew
// it.
constexpr uint32_t kScreen = 0x00101010u;
constexpr uint32_t kBar = 0x00C08040u;
constexpr uint32_t kKnob = 0x000000F0u;
constexpr uint32_t kBack = 0x00202020u;

class SliderTest : public WidgetTest {
 protected:
  // Runs one Calcu with the fixture's mouse, then advances the frame so that a click trigger set
  // before the call counts only once; returns Calcu's value, which is -1 when nothing was chosen.
  int Step(CCommonSlider& slider) {
    const int v = slider.Calcu(&mouse_);
    NextFrame();
    return v;
  }
  void ClickAt(int x, int y) {
    MoveTo(x, y);
    Click();
  }
};

TEST_F(SliderTest, ClicksJumpToTheRoundedValue) {
  // Max 100, a bar at (10, 20), 200 wide and 8 high; a click gives (offset * max + width / 2) /
  // width.
  CCommonSlider slider(nullptr, 100, 10, 20, 200, 8, 0, 0, 1, nullptr, 0);
  struct Case {
    int x, y, value;
  } cases[] = {
      {11, 20, 1},    // (1 x 100 + 100) / 200
      {209, 24, 100},
      {210, 28, 100},  // one past the last column and the last row still hit
      {10, 20, 0},
      {211, 24, -1},
      {9, 24, -1},
      {50, 29, -1},
      {50, 19, -1},
  };
  // The value is reset before each click, so every case reads its own click.
  for (const Case& c : cases) {
    slider.SetValue(0);
    ClickAt(c.x, c.y);
    EXPECT_EQ(Step(slider), c.value) << c.x << "," << c.y;
  }
  // Without a mouse, Calcu reports nothing.
  EXPECT_EQ(slider.Calcu(nullptr), -1);
  MoveTo(50, 24);
  EXPECT_EQ(Step(slider), -1) << "no click, no value";
}

// With the knob flag set, the hit rows become the knob's: 20 - 6 = 14 up to 14 + 16 = 30
// inclusive. Without the flag only the bar's rows hit, so row 15 misses.
TEST_F(SliderTest, KnobWidensTheHitRows) {
  CCommonSlider slider(nullptr, 10, 0, 20, 100, 4, 0, 0, 1, nullptr, 0);
  slider.SetKnob(nullptr, -3, -6, 6, 16, 0);
  EXPECT_FALSE(slider.CheckHit(50, 15)) << "without the knob flag";
  slider.SetKnob(nullptr, -3, -6, 6, 16, 1);
  EXPECT_TRUE(slider.CheckHit(50, 14));
  EXPECT_TRUE(slider.CheckHit(50, 30));
  EXPECT_FALSE(slider.CheckHit(50, 13));
  EXPECT_FALSE(slider.CheckHit(50, 31));
}

TEST_F(SliderTest, DragFollowsTheMouseAndClampsAtBothEnds) {
  CCommonSlider slider(nullptr, 100, 10, 20, 200, 8, 0, 0, 1, nullptr, 0);
  MoveTo(110, 24);
  // The button is held down, so the press at x 110 gives (100 * 100 + 100) / 200 = 50 and starts a
  // drag.
  mouse_.SetButton(0, 1);
  EXPECT_EQ(Step(slider), 50);
  EXPECT_EQ(slider.CheckDrag(), 1);
  // While the drag lasts, the hit area is ignored and x is clamped: -500 gives 0 and 5000 gives
  // 100.
  MoveTo(-500, 300);  // anywhere while held
  mouse_.SetTrig(0, 1);
  EXPECT_EQ(Step(slider), 0);
  MoveTo(5000, -40);
  mouse_.SetTrig(0, 1);
  EXPECT_EQ(Step(slider), 100);
  MoveTo(60, 0);
  mouse_.SetButton(0, 0);
  // x 60 is offset 50, and (50 * 100 + 100) / 200 = 25.
  EXPECT_EQ(Step(slider), 25) << "the release frame still counts";
  EXPECT_EQ(slider.CheckDrag(), 0);
  MoveTo(150, 0);
  EXPECT_EQ(Step(slider), -1);
  // SetValue ends a drag.
  ClickAt(110, 24);
  mouse_.SetButton(0, 1);
  Step(slider);
  slider.SetValue(7);
  EXPECT_EQ(slider.CheckDrag(), 0);
}

// Narrow bars and huge values: no division by zero, no overflow. A bar
// narrower than a pixel divides as one pixel wide; divided as it stands a
// bar 0 wide traps on the processor, so each narrow bar runs in a child
// process of its own: a trap fails this test alone.
TEST_F(SliderTest, DegenerateSizes) {
  // Each narrow bar runs in a child process that exits 0 only if every check held; a trap inside
  // the child ends it with another status, which fails only that case.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // A max of 0 is read as 1. At x 10 a bar 0 wide still hits and gives 0, while a negative width
  // hits nothing; ValueAt clamps offset 5 to the max of 1.
  for (int width : {0, -7}) {
    EXPECT_EXIT(
        {
          CCommonSlider slider(nullptr, 0, 10, 20, width, 8, 0, 0, 1, nullptr, 0);
          bool ok = slider.GetMax() == 1;
          ClickAt(10, 20);
          ok = ok && Step(slider) == (width == 0 ? 0 : -1);
          ok = ok && slider.ValueAt(10) == 0 && slider.ValueAt(15) == 1;
          slider.Print(1, 0);
          _exit(ok ? 0 : 1);
        },
        testing::ExitedWithCode(0), "")
        << "a bar " << width << " wide";
  }
  // Offset times max overflows 32 bits here, yet the top offset must still give exactly INT_MAX
  // and the lowest int must clamp to 0.
  CCommonSlider wide(nullptr, 2147483647, 0, 0, 2147483647, 8, 0, 0, 1, nullptr, 0);
  EXPECT_EQ(wide.ValueAt(2147483647), 2147483647);
  EXPECT_EQ(wide.ValueAt(-2147483647 - 1), 0);
}

class SliderPrintTest : public SliderTest {
 protected:
  void SetUp() override {
    SliderTest::SetUp();
    const auto opaque = [](int, int) { return uint8_t{255}; };
    // The bar (40 x 4) and the knob (4 x 8) are loaded fully opaque; the back picture covers the
    // whole screen.
    bar_ = Load("bar", Pixels(40, 4, [](int, int) { return kBar; }, opaque), true);
    knob_ = Load("knob", Pixels(4, 8, [](int, int) { return kKnob; }, opaque), true);
    back_ = Load("back", Pixels(kW, kH, [](int, int) { return kBack; }), false);
    Clear(kScreen);
    // With full redraw off, Print draws only what the slider itself decides to redraw.
    CScreenBuffer::SetFullRedraw(0);
    CScreenBuffer::StartFrame();
    CScreenBuffer::StartFrame();  // a frame that is not presented whole
  }
  CPicture* bar_ = nullptr;
  CPicture* knob_ = nullptr;
  CPicture* back_ = nullptr;
};

TEST_F(SliderPrintTest, RedrawsOnlyWhenAskedOrChanged) {
  // Max 40 over a width of 40 is one pixel per step, with the back picture behind the bar.
  CCommonSlider slider(bar_, 40, 10, 10, 40, 4, 0, 0, 0, back_, 0);
  ASSERT_EQ(CScreenBuffer::CheckFullRedraw(), 0);
  slider.SetValue(20);
  slider.Print(0, 0);
  EXPECT_EQ(RowRun(11, kScreen), (std::pair<int, int>{10, 40})) << "SetValue redraws";
  // Value 20 fills columns 10 to 29 with the bar, and the back picture shows from column 30.
  EXPECT_EQ(At(29, 11), kBar);
  EXPECT_EQ(At(30, 11), kBack);
  Clear(kScreen);
  MoveTo(0, 0);
  Step(slider);
  slider.Print(0, 0);
  // The value did not change, so a plain Print leaves the screen as it was; Print(1, 0) draws
  // anyway.
  EXPECT_EQ(CountChanged(kScreen), 0) << "unchanged";
  slider.Print(1, 0);
  EXPECT_EQ(At(29, 11), kBar) << "forced";
}

TEST_F(SliderPrintTest, ValueZeroDrawsOnlyTheKnob) {
  CCommonSlider slider(bar_, 40, 10, 10, 40, 4, 0, 0, 0, nullptr, 0);
  slider.SetKnob(knob_, -2, -2, 4, 8, 1);
  slider.SetValue(0);
  slider.Print(0, 0);
  // At value 0 the knob alone is drawn, at x 10 - 2 and y 10 - 2, four wide and eight high, which
  // gives the rectangle 8, 8 to 12, 16.
  EXPECT_EQ(DrawnRect(kScreen), (std::vector<int>{8, 8, 12, 16}));
  slider.SetValue(40);
  slider.Print(0, 0);
  // At the full value the knob sits at 10 + 40 - 2 = 48.
  EXPECT_EQ(At(48, 9), kKnob) << "the knob at the right end";
  EXPECT_EQ(At(47, 11), kBar);
}

TEST_F(SliderPrintTest, KnobAreasAreRestoredAtTheOldAndNewValue) {
  CCommonSlider slider(bar_, 40, 10, 10, 40, 4, 0, 0, 0, back_, 0);
  slider.SetKnob(knob_, -2, -2, 4, 8, 1);
  slider.SetValue(30);
  slider.Print(0, 0);
  Clear(kScreen);
  CScreenBuffer::ClearDirtyRects();
  MoveTo(20, 11);
  Click();
  // x 20 is offset 10, and (10 * 40 + 20) / 40 = 10.
  EXPECT_EQ(Step(slider), 10);
  Step(slider);  // released
  slider.SetValue(10);
  slider.Print(0, 0);
  // The dirty rectangles are the bar's own and the knob's at value 10: x 10 + 10 - 2 = 18, y 8, 4
  // x 8.
  EXPECT_EQ(DirtyRects(), (std::vector<std::array<int, 4>>{{10, 10, 40, 4}, {18, 8, 4, 8}}));
}

TEST_F(SliderPrintTest, ModeOneBlendsAtHalf) {
  // The result must not depend on the transparency argument: with the second Print argument set to
  // 1, each channel is the average of bar and screen, within 1.
  for (int trans : {0, 1}) {
    Clear(kScreen);
    CCommonSlider slider(bar_, 40, 10, 10, 40, 4, 0, 0, trans, nullptr, 0);
    slider.SetValue(40);
    slider.Print(0, 1);
    const uint32_t want = ((0xC0 + 0x10) / 2) << 16 | ((0x80 + 0x10) / 2) << 8 | (0x40 + 0x10) / 2;
    EXPECT_NEAR(static_cast<int>(At(20, 11) >> 16), static_cast<int>(want >> 16), 1) << trans;
    EXPECT_NEAR(static_cast<int>(At(20, 11) & 0xFF), static_cast<int>(want & 0xFF), 1) << trans;
  }
}

}  // namespace
}  // namespace slider_test
}  // namespace widget_test
