// One picture button: its step, triggers, hit test, animation and drawing.
#include "widget/commonbutton.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/types.h"
#include "widget/buttonappear.h"
#include "widget/buttoncode.h"
#include "widget_fixture.h"

namespace widget_test {
namespace commonbutton_test {
namespace {

using Action = std::function<void()>;

// Make builds button "b" at (10, 8) with size 8 x 6 and print mode 0. Its list is kept in list_ on
// the fixture and is replaced by the next Make.
class ButtonTest : public WidgetTest {
 protected:
  // A button at (10, 8), 8 x 6, hit by its rectangle (print mode 0).
  std::unique_ptr<CCommonButton> Make(std::initializer_list<std::pair<const char*, const char*>> extra = {}) {
    // The first pair of a key wins: the extra keys go first.
    list_ = std::make_unique<CNameList>(0);
    // The extra pairs go in first because the first pair of a key wins. This is how a test moves
    // the button, as the origin test does with bPrintX and bPrintY.
    for (const auto& [key, value] : extra) {
      list_->Add(key, true);
      list_->Add(value, true);
    }
    for (const char* token : {"bPrintX", "10", "bPrintY", "8", "bSizeX", "8", "bSizeY", "6", "bPrintMode", "0"})
      list_->Add(token, true);
    return std::make_unique<CCommonButton>(list_.get(), "b", nullptr);
  }
  // Runs one frame: the action, the step, the frame's end.
  int32_t Step(CCommonButton& button, const Action& action = {}) {
    // The action sets this frame's input before Calcu reads it. NextFrame afterwards makes a click
    // last one frame only.
    if (action) action();
    const int32_t code = button.Calcu(&input_);
    NextFrame();
    return code;
  }
  Action Inside() {
    // (12, 10) lies inside x 10 to 17 and y 8 to 13. (40, 40) lies outside the button.
    return [this] { MoveTo(12, 10); };
  }
  Action Outside() {
    return [this] { MoveTo(40, 40); };
  }
  Action ClickInside() {
    return [this] {
      MoveTo(12, 10);
      Click();
    };
  }

  std::unique_ptr<CNameList> list_;
};

// The volume type defaults to -1 here, the value that busy and decided codes carry in these tests.
int32_t Code(int32_t kind, int sound = 0, int number = -1, int volumeType = -1) {
  return MakeButtonCode(kind, sound, -1, number, volumeType);
}

TEST_F(ButtonTest, DefaultClickTimeDecidesOnTheEighthFrameUntilInit) {
  auto b = Make({{"bClickSound", "4"}, {"bVolumeType", "2"}});
  // bVolumeType 2 rides on the enter and press codes. The pressed code has no number.
  EXPECT_EQ(Step(*b, Inside()), Code(buttoncode::kEntered, 0, -1, 2));
  EXPECT_EQ(Step(*b, ClickInside()), Code(buttoncode::kPressed, 4, -1, 2));
  // The default click time of 8 gives seven busy steps after the press, even with the pointer
  // outside, and then a decided code. That code repeats with number 0 and the button stays clicked
  // until Init.
  for (int i = 1; i < 8; ++i) EXPECT_EQ(Step(*b, Outside()), Code(buttoncode::kBusy)) << i;
  for (int i = 0; i < 3; ++i) EXPECT_EQ(Step(*b), Code(buttoncode::kDecided, 0, 0)) << i;
  EXPECT_EQ(b->GetState(), CCommonButton::kClicked);
  b->Init();
  EXPECT_EQ(Step(*b, Inside()), Code(buttoncode::kEntered, 0, -1, 2));
}

TEST_F(ButtonTest, ClickTimeZeroOrLessDecidesAtOnce) {
  // Click times of 0 and -3 both decide in the click's own frame. That first code carries sound 4,
  // number 5 and volume type 0; later steps repeat it with no sound and volume type -1.
  for (const char* time : {"0", "-3"}) {
    auto b = Make({{"bClickTime", time}, {"bClickSound", "4"}});
    b->SetButtonNumber(5);
    EXPECT_EQ(Step(*b, ClickInside()), Code(buttoncode::kDecided, 4, 5, 0)) << time;
    EXPECT_EQ(Step(*b), Code(buttoncode::kDecided, 0, 5)) << time;
  }
}

TEST_F(ButtonTest, EnterAndLeaveSoundsWithAndWithoutWaits) {
  struct Case {
    const char* what;
    const char* enterWait;
    const char* exitWait;
    std::vector<std::string> path;  // "in" or "out" per frame
    std::vector<int32_t> codes;
  };
  const int32_t none = buttoncode::kNothing;
  // An enter wait of 3 sends the enter sound as kSoundOnly on the fourth frame inside. Leaving
  // earlier cancels it, and coming back starts the wait again. An exit wait of 2 sends the exit
  // sound two frames after the silent leave.
  const Case cases[] = {
      {"no waits", "0", "0", {"in", "in", "out", "out"},
       {Code(buttoncode::kEntered, 5, -1, 0), none, Code(buttoncode::kLeft, 6, -1, 0), none}},
      {"enter wait 3", "3", "0", {"in", "in", "in", "in", "in"},
       {Code(buttoncode::kEntered, 0, -1, 0), none, none, Code(buttoncode::kSoundOnly, 5, -1, 0), none}},
      {"leaving before the enter sound", "3", "0", {"in", "in", "out", "in", "in"},
       {Code(buttoncode::kEntered, 0, -1, 0), none, Code(buttoncode::kLeft, 6, -1, 0),
        Code(buttoncode::kEntered, 0, -1, 0), none}},
      {"exit wait 2", "0", "2", {"in", "out", "out", "out", "out"},
       {Code(buttoncode::kEntered, 5, -1, 0), Code(buttoncode::kLeft, 0, -1, 0), none,
        Code(buttoncode::kSoundOnly, 6, -1, 0), none}},
  };
  for (const Case& c : cases) {
    auto b = Make({{"bEnterSound", "5"}, {"bExitSound", "6"}, {"bEnterWait", c.enterWait},
                   {"bExitWait", c.exitWait}});
    for (size_t i = 0; i < c.path.size(); ++i)
      EXPECT_EQ(Step(*b, c.path[i] == "in" ? Inside() : Outside()), c.codes[i]) << c.what << " frame " << i;
  }
}

TEST_F(ButtonTest, DisabledButtonAnswersClicks) {
  struct Case {
    const char* what;
    int block;
    const char* badSound;
    int32_t code;
  };
  // A click on a disabled button returns bBadSound as kSoundOnly, or kNothing when that sound is
  // 0. SetBlockWhenDisabled(1) turns the click into kBusy whatever the sound.
  const Case cases[] = {
      {"bad sound", 0, "7", Code(buttoncode::kSoundOnly, 7, -1, 0)},
      {"no bad sound", 0, "0", buttoncode::kNothing},
      {"blocked", 1, "7", Code(buttoncode::kBusy)},
  };
  for (const Case& c : cases) {
    auto b = Make({{"bBadSound", c.badSound}});
    b->SetBlockWhenDisabled(c.block);
    b->SetEnable(0);
    EXPECT_EQ(b->GetState(), CCommonButton::kDisabled);
    EXPECT_EQ(Step(*b, Inside()), buttoncode::kNothing) << c.what;
    EXPECT_EQ(Step(*b, ClickInside()), c.code) << c.what;
    EXPECT_EQ(b->GetState(), CCommonButton::kDisabled) << c.what;
  }
}

TEST_F(ButtonTest, EnabledAgainStaysInertUntilInitOrAnIdleStep) {
  // Both ways back are tried: Init, or a step with no input.
  for (bool viaInit : {true, false}) {
    auto b = Make({{"bEnterSound", "5"}});
    b->SetEnable(0);
    b->SetEnable(1);
    // After SetEnable(1) the button stays in its disabled state. Hover and click give kNothing
    // until it is reset.
    EXPECT_EQ(Step(*b, Inside()), buttoncode::kNothing);
    EXPECT_EQ(Step(*b, Inside()), buttoncode::kNothing);
    // A click does not start it either.
    EXPECT_EQ(Step(*b, ClickInside()), buttoncode::kNothing);
    EXPECT_EQ(b->GetState(), CCommonButton::kDisabled);
    if (viaInit)
      b->Init();
    else
      EXPECT_EQ(b->Calcu(nullptr), buttoncode::kNothing);
    EXPECT_EQ(b->GetState(), CCommonButton::kNormal);
    EXPECT_EQ(Step(*b, Inside()), Code(buttoncode::kEntered, 5, -1, 0));
  }
}

TEST_F(ButtonTest, TriggersInOrder) {
  struct Case {
    const char* what;
    int cancel, up, down, reverse, key;
    Action action;
    int fires;
  };
  // A cancel button fires on a right click anywhere, while a plain button ignores it. Wheel +1
  // fires an up button and -1 fires a down button, and reversal swaps them. Left clicks hit up to
  // pixel (17, 13) inclusive. A held button with no new click, or a key pressed and released in
  // the same frame, does not fire. Key codes 0 and -1 never fire.
  const Case cases[] = {
      {"right click, cancel button", 1, 0, 0, 0, -1, [this] { MoveTo(40, 40); Click(1); }, 1},
      {"right click, plain button", 0, 0, 0, 0, -1, [this] { MoveTo(12, 10); Click(1); }, 0},
      {"wheel up, up button", 0, 1, 0, 0, -1, [this] { mouse_.SetWheel(1); }, 1},
      {"wheel down, up button", 0, 1, 0, 0, -1, [this] { mouse_.SetWheel(-1); }, 0},
      {"wheel down, down button", 0, 0, 1, 0, -1, [this] { mouse_.SetWheel(-1); }, 1},
      {"wheel down reversed, up button", 0, 1, 0, 1, -1, [this] { mouse_.SetWheel(-1); }, 1},
      {"wheel up reversed, up button", 0, 1, 0, 1, -1, [this] { mouse_.SetWheel(1); }, 0},
      {"left click inside", 0, 0, 0, 0, -1, [this] { MoveTo(17, 13); Click(); }, 1},
      {"left click just outside", 0, 0, 0, 0, -1, [this] { MoveTo(18, 13); Click(); }, 0},
      {"held without a click", 0, 0, 0, 0, -1, [this] { MoveTo(12, 10); mouse_.SetTrig(0, 1); }, 0},
      {"accelerator held", 0, 0, 0, 0, 'A', [this] { keys_.SetKey('A', 1); }, 1},
      {"accelerator released", 0, 0, 0, 0, 'A', [this] { keys_.SetKey('A', 1); keys_.SetKey('A', 0); }, 0},
      {"key 0 never", 0, 0, 0, 0, 0, [this] { keys_.SetKey(0, 1); }, 0},
      {"key -1 never", 0, 0, 0, 0, -1, [this] { keys_.SetKey(255, 1); }, 0},
  };
  for (const Case& c : cases) {
    auto b = Make();
    b->SetCancelButton(c.cancel);
    b->SetUpButton(c.up);
    b->SetDownButton(c.down);
    b->SetUpDownReverse(c.reverse);
    // The accelerator goes into slot 1.
    b->SetAccelKey(c.key, 1);
    c.action();
    EXPECT_EQ(b->CheckTrigger(&input_), c.fires) << c.what;
    NextFrame();
  }
  auto b = Make();
  b->SetCancelButton(1);
  // An input status with no mouse events, or no status at all, never fires, even for a cancel
  // button.
  CInputStatus noMouse;
  EXPECT_EQ(b->CheckTrigger(&noMouse), 0);
  EXPECT_EQ(b->CheckTrigger(nullptr), 0);
}

TEST_F(ButtonTest, HitTestByRectangleMaskAndColourKey) {
  // 8 x 6 frames; the mask is clear in column 0, the keyed picture shows
  // its (0, 0) colour in row 0.
  CPicture* masked = Load("sys\\m", Pixels(32, 6, [](int x, int y) { return 0x100000u + x * 256 + y; },
                                         [](int x, int) { return uint8_t(x == 0 ? 0 : 255); }),
                          true);
  CPicture* keyed = Load("sys\\k", Pixels(32, 6, [](int x, int y) { return y == 0 ? 0x00FF00u : 0x100000u + x; }),
                         false);
  struct Case {
    const char* what;
    int printMode;
    CPicture* picture;
    int x, y, hit;
  };
  // Print mode 0 tests only the rectangle (10 to 17 by 8 to 13). Modes 1 and 2 also test the
  // picture pixel under the point, and with no picture there is nothing to hit. (12, 10) maps to
  // picture (2, 2), which the mask covers. (10, 10) maps to the clear column 0.
  const Case cases[] = {
      {"top-left corner", 0, nullptr, 10, 8, 1},   {"bottom-right corner", 0, nullptr, 17, 13, 1},
      {"right edge", 0, nullptr, 18, 10, 0},        {"bottom edge", 0, nullptr, 12, 14, 0},
      {"left of it", 0, nullptr, 9, 10, 0},         {"above it", 0, nullptr, 12, 7, 0},
      {"no picture", 2, nullptr, 12, 10, 0},        {"mask set", 2, masked, 12, 10, 1},
      {"mask clear", 1, masked, 10, 10, 0},         {"key colour", 2, keyed, 12, 8, 0},
      {"other colour", 2, keyed, 12, 9, 1},
  };
  for (const Case& c : cases) {
    auto b = Make();
    b->SetPrintMode(c.printMode);
    b->SetPicture(c.picture);
    EXPECT_EQ(b->CheckHitPoint(c.x, c.y), c.hit) << c.what;
  }
  // The hit rectangle moves with its offset and size; the pixel test looks
  // at the check origin.
  auto b = Make();
  b->SetPrintMode(2);
  b->SetPicture(masked);
  // The check rectangle becomes x 14 to 15 and y 10 to 11. SetCheckPic picks the picture column
  // that the rectangle's origin maps to: with 1, the point (14, 10) maps to column 1, which the
  // mask covers.
  b->SetCheckDelta(4, 2);
  b->SetCheckSize(2, 2);
  b->SetCheckPic(1, 0);
  EXPECT_EQ(b->CheckHitPoint(14, 10), 1);
  EXPECT_EQ(b->CheckHitPoint(13, 10), 0);
  EXPECT_EQ(b->CheckHitPoint(16, 10), 0);
  // With -1, the point (15, 10) maps to column -1 + (15 - 14) = 0, which the mask leaves clear.
  b->SetCheckPic(-1, 0);
  EXPECT_EQ(b->CheckHitPoint(15, 10), 0) << "check origin on the clear column";
  // (14, 11) maps to picture (1, 1), which is covered.
  MoveTo(14, 11);
  b->SetCheckPic(1, 0);
  EXPECT_EQ(b->CheckHitMouse(&input_), 1);
}

// A button at the screen's origin is neither hovered nor clicked before the
// pointer's place is known (the status cleared whole, before any move and
// again after one); the first move over it lights it; after the pointer
// left the window the last place stands.
TEST_F(ButtonTest, AButtonAtTheOriginWaitsForThePointersPlace) {
  auto b = Make({{"bPrintX", "0"}, {"bPrintY", "0"}});
  // Run once from the fixture's fresh status and once after Clear(1) has wiped a known place.
  // Neither the hit test, an idle step nor a click counts until a move to (0, 0) gives the place.
  for (int cleared : {0, 1}) {
    if (cleared) mouse_.Clear(1);
    b->Init();
    EXPECT_EQ(b->CheckHitMouse(&input_), 0) << cleared;
    EXPECT_EQ(Step(*b), buttoncode::kNothing) << cleared;
    EXPECT_EQ(Step(*b, [this] { Click(); }), buttoncode::kNothing) << cleared;
    EXPECT_EQ(Step(*b, [this] { MoveTo(0, 0); }), Code(buttoncode::kEntered, 0, -1, 0)) << cleared;
  }
  // After Forget the last known place (0, 0) stands, so the button still counts as hit.
  mouse_.Forget();
  EXPECT_EQ(b->CheckHitMouse(&input_), 1);
}

TEST_F(ButtonTest, FramesPastTheEdgeContinueInTheNextColumnOrRow) {
  // A picture of two frame rows (12 pixels high; 8 x 6 frames).
  CPicture* picture = Load("sys\\f", Pixels(32, 12, [](int x, int y) { return 0x100000u + x * 256 + y; }), false);
  auto b = Make();
  b->SetPicture(picture);
  struct Case {
    int tateYoko, frame;
    platform::Point at;
  };
  // The picture holds 4 columns and 2 rows of 8 x 6 frames. With tateYoko 0, frames run down a
  // column and then to the next column: frame 2 is at (8, 0). With 1 they run across a row and
  // then down: frame 4 is at (0, 6).
  const Case cases[] = {
      {0, 0, {0, 0}}, {0, 1, {0, 6}}, {0, 2, {8, 0}}, {0, 3, {8, 6}}, {0, 4, {16, 0}},
      {1, 0, {0, 0}}, {1, 3, {24, 0}}, {1, 4, {0, 6}}, {1, 5, {8, 6}},
  };
  for (const Case& c : cases) {
    b->SetTateYoko(c.tateYoko);
    b->SetPicSrc(0, 0, 0);
    EXPECT_EQ(b->GetFrameSource(0, c.frame), c.at) << c.tateYoko << " frame " << c.frame;
  }
  // A frame only partly past the bottom goes to the next column's top
  // rather than above the picture.
  CPicture* tall = Load("sys\\t", Pixels(32, 15, [](int, int) { return 0x202020u; }), false);
  b->SetPicture(tall);
  b->SetTateYoko(0);
  // In a 15-pixel-high picture, frame 2 would span y 12 to 18. It moves to the top of column 1
  // rather than being read past the bottom.
  EXPECT_EQ(b->GetFrameSource(0, 2), (platform::Point{8, 0}));
  // Look 4 reads as (0, 0).
  EXPECT_EQ(b->GetFrameSource(4, 0), (platform::Point{0, 0}));
}

class ButtonDrawTest : public ButtonTest {
 protected:
  // The green byte holds the source x and the blue byte the source y, so a pixel read back names
  // its place in the picture.
  static uint32_t Colour(int x, int y) { return 0x400000u + static_cast<uint32_t>(x) * 256 + y; }
  void SetUp() override {
    ButtonTest::SetUp();
    // Four looks side by side, two frames each downwards; (0, 0) is the key.
    keyed_ = Load("sys\\d", Pixels(32, 12, Colour), false);
    masked_ = Load("sys\\dm", Pixels(32, 12, Colour), true);
    Clear(kBack);
  }
  static constexpr uint32_t kBack = 0x00000010u;
  CPicture* keyed_ = nullptr;
  CPicture* masked_ = nullptr;
};

TEST_F(ButtonDrawTest, DrawChosenByPercentAndPrintMode) {
  // bAnimePattern1 and bAnimeSpeed1 set look 0 to 2 frames of 2 ticks each. Each Print advances
  // the counter.
  auto b = Make({{"bAnimePattern1", "2"}, {"bAnimeSpeed1", "2"}});
  b->SetPicture(keyed_);
  // Print mode 0 copies the key pixel too; mode 1 leaves it out.
  b->SetPrintMode(0);
  b->Print();
  EXPECT_EQ(At(10, 8), Colour(0, 0));
  EXPECT_EQ(At(17, 13), Colour(7, 5));
  EXPECT_EQ(DrawnRect(kBack), (std::vector<int>{10, 8, 18, 14}));
  Clear(kBack);
  b->SetPrintMode(1);
  b->Print();  // second tick of frame 0
  EXPECT_EQ(At(10, 8), kBack);
  EXPECT_EQ(At(11, 8), Colour(1, 0));
  b->Print();  // frame 1 lies below frame 0
  EXPECT_EQ(At(11, 8), Colour(1, 6));
  // Three prints leave the counter at 3.
  EXPECT_EQ(b->GetAnimeCounter(0), 3);

  // Cross-fading type at half way: mode 2 blends the two frames, mode 1
  // shows the current one.
  b->SetPicture(masked_);
  // Type 5 cross-fades. After the reset, one added tick at speed 2 is half way to frame 1.
  b->SetAnimeType(0, 5);
  b->ResetAnime();
  b->AddAnime(1);
  b->SetPrintMode(1);
  b->Print();
  // Mode 1 shows the current frame: screen (12, 9) is source (2, 1).
  EXPECT_EQ(At(12, 9), Colour(2, 1));
  b->ResetAnime();
  b->AddAnime(1);
  b->SetPrintMode(2);
  Clear(kBack);
  b->Print();
  EXPECT_EQ(b->State().frame.percent, 50);
  // The blend of source y 1 and y 7 keeps red 0x40 and lands its blue strictly between 1 and 7.
  const uint32_t blended = At(12, 9);
  EXPECT_NE(blended, Colour(2, 1));
  EXPECT_NE(blended, Colour(2, 7));
  EXPECT_EQ(blended & 0xFF0000u, 0x400000u);
  EXPECT_GT(blended & 0xFFu, 1u);
  EXPECT_LT(blended & 0xFFu, 7u);
  // A keyed picture cannot cross-fade: it shows the current frame.
  b->SetPicture(keyed_);
  b->ResetAnime();
  b->AddAnime(1);
  b->Print();
  EXPECT_EQ(At(12, 9), Colour(2, 1));
}

TEST_F(ButtonDrawTest, BackPictureDirtyRectangleAndNoPicture) {
  CPicture* back = Load("sys\\back", Pixels(64, 48, [](int x, int y) { return 0x00800000u + x * 256 + y; }), false);
  auto b = Make();
  b->SetPrintMode(1);
  // The back picture spans the screen's corner, so its pixel at screen (10, 8) has colour 0x800000
  // + 10 * 256 + 8.
  b->SetBackPicture(back);
  CScreenBuffer::ClearDirtyRects();
  b->Print();
  // With no picture set, Print neither draws nor adds a dirty rect.
  EXPECT_EQ(CScreenBuffer::GetDirtyRectCount(), 0) << "no picture, no draw";
  EXPECT_EQ(DrawnRect(kBack), (std::vector<int>{0, 0, 0, 0}));
  b->SetPicture(keyed_);
  b->Print();
  // In mode 1 the key pixel takes the back picture's pixel instead of the frame's.
  EXPECT_EQ(At(10, 8), 0x00800000u + 10 * 256 + 8) << "the back picture under the key pixel";
  EXPECT_EQ(At(11, 8), Colour(1, 0));
  EXPECT_EQ(DrawnRect(kBack), (std::vector<int>{10, 8, 18, 14}));
  ASSERT_EQ(CScreenBuffer::GetDirtyRectCount(), 1);
  int x, y, w, h;
  CScreenBuffer::GetDirtyRect(0, &x, &y, &w, &h);
  // The dirty rect is given as x, y, width and height, not as edges.
  EXPECT_EQ((std::vector<int>{x, y, w, h}), (std::vector<int>{10, 8, 8, 6}));
}

TEST_F(ButtonDrawTest, AppearingDrawsAtZeroAndHundred) {
  struct Case {
    const char* what;
    std::function<void(CCommonButton&, int)> draw;
    std::vector<int> at0, at100, at50;
  };
  const std::vector<int> none{0, 0, 0, 0}, whole{10, 8, 18, 14};
  // At 50 percent: zoom gives a 4 x 2 rectangle in the middle, shift moves the button 50 / 10 = 5
  // pixels, each slide shows half the button on the side it comes from, and each opening shows the
  // middle half.
  const Case cases[] = {
      {"zoom", [](CCommonButton& b, int p) { buttonappear::PrintZoom(b, p, p, 0, 0, 100); }, none, whole, {12, 10, 16, 12}},
      {"shift", [](CCommonButton& b, int p) { buttonappear::PrintShift(b, p / 10, 0, 100); }, whole, {20, 8, 28, 14}, {15, 8, 23, 14}},
      {"from right", [](CCommonButton& b, int p) { buttonappear::PrintSlideFromRight(b, p); }, none, whole, {14, 8, 18, 14}},
      {"from left", [](CCommonButton& b, int p) { buttonappear::PrintSlideFromLeft(b, p); }, none, whole, {10, 8, 14, 14}},
      {"from top", [](CCommonButton& b, int p) { buttonappear::PrintSlideFromTop(b, p); }, none, whole, {10, 8, 18, 11}},
      {"from bottom", [](CCommonButton& b, int p) { buttonappear::PrintSlideFromBottom(b, p); }, none, whole, {10, 11, 18, 14}},
      {"open y", [](CCommonButton& b, int p) { buttonappear::PrintOpenFromCentreY(b, p); }, none, whole, {10, 9, 18, 13}},
      {"open x", [](CCommonButton& b, int p) { buttonappear::PrintOpenFromCentreX(b, p); }, none, whole, {12, 8, 16, 14}},
  };
  for (const Case& c : cases) {
    auto b = Make({{"bAnimePattern1", "2"}});
    b->SetPicture(keyed_);
    b->SetPrintMode(0);
    const std::pair<int, const std::vector<int>*> steps[] = {{0, &c.at0}, {100, &c.at100}, {50, &c.at50}};
    for (const auto& [percent, expected] : steps) {
      Clear(0x00FF00FFu);
      b->AddAnime(1);
      c.draw(*b, percent);
      // The key pixel is transparent in these draws, so look from pixel 1.
      std::vector<int> drawn = DrawnRect(0x00FF00FFu);
      EXPECT_EQ(drawn, *expected) << c.what << " at " << percent;
      // The counter reads 0 after each AddAnime(1) followed by an appearing draw.
      EXPECT_EQ(b->GetAnimeCounter(0), 0) << c.what;
    }
  }
  // The slide from the left shows the frame's right part; from the top its
  // lower part.
  auto b = Make();
  b->SetPicture(keyed_);
  Clear(kBack);
  // Sliding in from the left at 50 percent shows the frame's right half, so screen x 10 shows
  // source x 4. From the top the lower half shows, so screen y 8 shows source y 3.
  buttonappear::PrintSlideFromLeft(*b, 50);
  EXPECT_EQ(At(10, 9), Colour(4, 1));
  Clear(kBack);
  buttonappear::PrintSlideFromTop(*b, 50);
  EXPECT_EQ(At(11, 8), Colour(1, 3));
  Clear(kBack);
  b->SetPicture(masked_);
  // A masked picture shifted at 0 percent changes no pixel.
  buttonappear::PrintShift(*b, 0, 0, 0);
  EXPECT_EQ(DrawnRect(kBack), none) << "a shift at 0 percent blends nothing in";
}

TEST_F(ButtonTest, AcceleratorIndexOutsideTheButton) {
  auto b = Make();
  // Slot 3 and slot -1 are outside the button. The sets are ignored, the three slots read 0, and
  // out-of-range slots read -1.
  b->SetAccelKey(65, 3);
  b->SetAccelKey(65, -1);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(b->GetAccelKey(i), 0) << "absent keys read as 0";
  EXPECT_EQ(b->GetAccelKey(3), -1);
  EXPECT_EQ(b->GetAccelKey(-1), -1);
  // Look 7 and look 9 are out of range. SetAnimePattern is ignored and the counter reads 0.
  b->SetAnimePattern(7, 3);
  EXPECT_EQ(b->GetAnimeCounter(9), 0);
}

}  // namespace
}  // namespace commonbutton_test
}  // namespace widget_test
