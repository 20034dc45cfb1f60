// The frame services of the game object: the mode stack, the dirty
// rectangles, the presentation, wait counts, the layer mask, the message
// window without its window, the codec answer and the small words.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "effect/alleffect.h"
#include "game/floatingpart.h"
#include "game/framepart.h"
#include "game/frameskip.h"
#include "game/game.h"
#include "game/messagewindowpart.h"
#include "game/modeflowpart.h"
#include "game/screenpart.h"
#include "game/scriptpart.h"
#include "game/soundpart.h"
#include "game_test.h"
#include "graphics/picture.h"
#include "graphics/screenbuffer.h"
#include "modebase/commongeneral.h"
#include "platform/types.h"
#include "savedata/systemfile.h"

namespace game_test {
namespace {

class EmptyMode : public CCommonGeneral {
 public:
  // The number given here is stored with SetModeNumber; Calcu and Print return -1 and Init returns
  // 1, and no other behaviour is added.
  EmptyMode(const GameRoles& roles, int number) : CCommonGeneral(roles) { SetModeNumber(number); }
  int Calcu() override { return -1; }
  int Print() override { return -1; }
  int Init() override { return 1; }
};

// The game under test is built with the fixed numbers 800, 600 and 32, and only its mode factory
// and a getter for the skip controller are added.
class FrameGame : public CGame {
 public:
  FrameGame(platform::Window* window, CCommonSystemFile* systemFile)
      : CGame(window, systemFile, 800, 600, 32) {}
  std::unique_ptr<CCommonGeneral> MakeMode(int n) override {
    // Only number 27 yields a mode object; every other number gives nullptr, so CreateMode(27) in
    // TheCodecIsAskedOnce is the one mode a test here can build.
    return n == 27 ? std::make_unique<EmptyMode>(Roles(), n) : nullptr;
  }

  // This exposes the frame part's skip controller, so the wait-count test can build up lag with
  // Advance and read it back with GetLag.
  CFrameSkip* Skip() const { return Frames().GetFrameSkip(); }
};

class FrameServicesTest : public GameTest {
 protected:
  // The base SetUp runs first because the game needs window_ and host_, and the host's boxes are
  // cleared only after Init, so each test starts without what Init left there.
  void SetUp() override {
    GameTest::SetUp();
    game_ = std::make_unique<FrameGame>(window_, &systemFile_);
    game_->Init();
    host_->ClearBoxes();
  }
  // The game is destroyed before the base teardown, while the window and files it was built on
  // still exist.
  void TearDown() override {
    game_.reset();
    GameTest::TearDown();
  }

  // Effect channel 0 shows a red picture of the screen's size; the
  // channel's manager.
  CEffectManager* ShowRedOnChannel0() {
    CEffectManager* manager = game_->Screen().Effects().GetEffect()->GetManager();
    FillScreen(0xFF0000u);
    EXPECT_EQ(manager->GetPicture(0)->GetScreen(), 1);
    manager->SetPicture(0, 0);
    const int values[1] = {20};
    // One value (20) is passed for the effect and the start must return 1; CalcuEffect then steps
    // it once, so the later Print calls have a red picture to draw.
    EXPECT_EQ(manager->StartEffect(0, 0, 1, values), 1);
    game_->Screen().CalcuEffect();
    return manager;
  }
  static void FillScreen(uint32_t colour) {
    // The width is widened to size_t before the multiply, so 800 by 600 is counted as 480000
    // pixels in size_t rather than in int.
    const size_t pixels = static_cast<size_t>(CScreenBuffer::GetWidth()) * CScreenBuffer::GetHeight();
    std::fill_n(CScreenBuffer::GetBuffer(), pixels, colour);
  }

  // It is declared before game_ and so outlives it; the game keeps a pointer to it and writes its
  // settings there.
  CCommonSystemFile systemFile_;
  std::unique_ptr<FrameGame> game_;
};

// Each case first sets mode 1 and reads lastMainMode as "before"; only the story modes in the
// table replace it. For example, after 99 is remembered, setting 12 leaves lastMainMode at 99.
TEST_F(FrameServicesTest, TheLastMainModeFollowsTheStoryModesAtLevelZeroOnly) {
  struct Case {
    int mode;
    bool story;
  } cases[] = {{9, true},  {10, true},  {22, true},  {31, true},  {35, true},  {39, true},
               {50, true}, {99, true},  {12, false}, {4, false},  {34, false}, {40, false},
               {49, false}, {100, false}, {0, false}, {-1, false}};
  for (const Case& c : cases) {
    game_->Modes().SetCurrentMode(1);
    const int before = game_->Modes().State().lastMainMode;
    game_->Modes().SetCurrentMode(c.mode);
    EXPECT_EQ(game_->Modes().GetCurrentMode(), c.mode);
    EXPECT_EQ(game_->Modes().State().lastMainMode, c.story ? c.mode : before) << c.mode;
  }

  // A raised level keeps its own current mode and request; the story modes
  // are not remembered there.
  CModeFlowPart& modes = game_->Modes();
  modes.SetCurrentMode(10);
  modes.SetNextMode(-1);
  // Raising the level keeps level 0's mode (10) and request (-1) apart from the ones set at level
  // 1.
  modes.SetModeLevel(1);
  modes.SetCurrentMode(22);
  modes.SetNextMode(7);
  EXPECT_EQ(modes.GetCurrentMode(), 22);
  EXPECT_EQ(modes.GetNextMode(), 7);
  EXPECT_EQ(modes.GetModeAtLevel(0), 10);
  EXPECT_EQ(modes.GetModeAtLevel(1), 22);
  // Setting 22 at level 1 does not touch lastMainMode, even though 22 is a story mode at level 0.
  EXPECT_EQ(modes.State().lastMainMode, 10);
  // Levels outside the stack, negative or at least 16, read as mode 0 rather than failing.
  for (int level : {-1, 16, 1 << 20}) EXPECT_EQ(modes.GetModeAtLevel(level), 0) << level;
  modes.SetModeLevel(0);
  EXPECT_EQ(modes.GetCurrentMode(), 10);
  EXPECT_EQ(modes.GetNextMode(), -1);
}

// The rectangles kept (left, top, width, height) as the frame hands them to
// the screen buffer.
std::vector<std::vector<int>> FlushedRects(CScreenPart& screen) {
  // Clearing the buffer's list first means only the rectangles from this flush are read back.
  CScreenBuffer::ClearDirtyRects();
  screen.FlushUpdateRects();
  std::vector<std::vector<int>> rects;
  for (int i = 0; i < CScreenBuffer::GetDirtyRectCount(); ++i) {
    int x = 0, y = 0, w = 0, h = 0;
    CScreenBuffer::GetDirtyRect(i, &x, &y, &w, &h);
    rects.push_back({x, y, w, h});
  }
  return rects;
}

// Rectangles go in as (left, top, right, bottom) corners and come out as width and height. For
// example, i = 99 gives {99, 198, 102, 202}, which is kept as {99, 198, 3, 4}. The 101st rectangle
// is dropped, and a zero-sized or reversed one is never kept.
TEST_F(FrameServicesTest, AtMostOneHundredRectanglesWithAnAreaAreKept) {
  CScreenPart& screen = game_->Screen();
  screen.AddUpdateRect({10, 20, 10, 40});   // no width
  screen.AddUpdateRect({10, 20, 30, 20});   // no height
  screen.AddUpdateRect({10, 20, 5, 40});    // turned round
  EXPECT_TRUE(FlushedRects(screen).empty());
  for (int i = 0; i < 101; ++i) screen.AddUpdateRect({i, 2 * i, i + 3, 2 * i + 4});
  const std::vector<std::vector<int>> rects = FlushedRects(screen);
  ASSERT_EQ(rects.size(), 100u);
  EXPECT_EQ(rects[0], (std::vector<int>{0, 0, 3, 4}));
  EXPECT_EQ(rects[99], (std::vector<int>{99, 198, 3, 4}));
  // The flush empties the list.
  EXPECT_TRUE(FlushedRects(screen).empty());
}

TEST_F(FrameServicesTest, TheScreenIsPresentedAtOnceUnlessBlocked) {
  const long long before = host_->GetWindow()->PresentCount();
  game_->Screen().UpdateScreenNow();
  EXPECT_EQ(host_->GetWindow()->PresentCount(), before + 1);
  // While the update is blocked, UpdateScreenNow does not present, so the count stays at before +
  // 1.
  game_->Screen().SetScreenUpdateBlocked(1);
  game_->Screen().UpdateScreenNow();
  EXPECT_EQ(host_->GetWindow()->PresentCount(), before + 1);
  game_->Screen().SetScreenUpdateBlocked(0);
  // A frame presents once, through the same path.
  game_->Frame(50);
  EXPECT_EQ(host_->GetWindow()->PresentCount(), before + 2);

  // RestoreSurfaces stores its argument, 0 or 1, as surfaceRestoreFlag.
  game_->Screen().RestoreSurfaces(0);
  EXPECT_EQ(game_->Screen().State().surfaceRestoreFlag, 0);
  game_->Screen().RestoreSurfaces(1);
  EXPECT_EQ(game_->Screen().State().surfaceRestoreFlag, 1);
}

TEST_F(FrameServicesTest, WaitCountsComeFromTheFrameSkipController) {
  CFrameSkip* skip = game_->Skip();
  ASSERT_NE(skip, nullptr);
  // On time nothing is owed yet; the frames owed rise with the lag, at most
  // "maxSkipFrame" (2) a frame.
  EXPECT_EQ(game_->Frames().CalcuWaitCount(0), 0);
  EXPECT_EQ(game_->Frames().CalcuWaitCount(5), 0);
  // Three Advance(600) calls build enough lag for the skip count to reach its cap of 2.
  for (int i = 0; i < 3; ++i) skip->Advance(600);
  ASSERT_EQ(skip->GetSkipCount(), 2);
  const int lag = skip->GetLag();
  // ConvertWaitCount gives the same answer as CalcuWaitCount but leaves the lag alone; only
  // CalcuWaitCount pays it off.
  EXPECT_EQ(game_->Frames().ConvertWaitCount(5), 2);
  EXPECT_EQ(skip->GetLag(), lag);
  EXPECT_EQ(game_->Frames().CalcuWaitCount(5), 2);
  // Each frame handed out takes 50 off the lag: two frames take 100, and the later request for 1
  // frame gets 1 and takes 50.
  EXPECT_EQ(skip->GetLag(), lag - 2 * 50);
  EXPECT_EQ(game_->Frames().CalcuWaitCount(1), 1);
  EXPECT_EQ(skip->GetLag(), lag - 3 * 50);
  // A count of 0 does not limit the answer; it still gets the 2 frames owed.
  EXPECT_EQ(game_->Frames().CalcuWaitCount(0), 2);
  // A negative count starts again from nothing owed.
  EXPECT_EQ(game_->Frames().CalcuWaitCount(-1), -1);
  // The negative count is returned as it is, and the lag is set to 0.
  EXPECT_EQ(skip->GetLag(), 0);
  EXPECT_EQ(game_->Frames().CalcuWaitCount(0), 0);
}

TEST_F(FrameServicesTest, TheLayerMaskIsKept) {
  // Bit n of the mask hides effect layer n.
  game_->Screen().SetLayerDisableMask(0x8005);
  EXPECT_EQ(game_->Screen().Effects().GetLayerDisableMask(), 0x8005);
  // Switching layer 15 on clears bit 15, and switching layer 1 off sets bit 1: 0x8005 becomes
  // 0x0005 and then 0x0007.
  game_->Screen().Effects().SwitchEffectLayer(15, 1);
  game_->Screen().Effects().SwitchEffectLayer(1, 0);
  EXPECT_EQ(game_->Screen().Effects().GetLayerDisableMask(), 0x0007);
  game_->Screen().SetLayerDisableMask(0);
  EXPECT_EQ(game_->Screen().Effects().GetLayerDisableMask(), 0);
  game_->Screen().CalcuEffect();  // nothing to step without the effect holder
}

TEST_F(FrameServicesTest, AHiddenLayerIsNotDrawn) {
  ASSERT_NE(game_->Screen().Effects().GetEffect(), nullptr);
  const uint32_t* screen = CScreenBuffer::GetBuffer();
  ASSERT_NE(screen, nullptr);
  CEffectManager* manager = ShowRedOnChannel0();

  struct Case {
    int mask;
    uint32_t seen;
  } cases[] = {{1, 0x123456u}, {0, 0xFF0000u}, {0x8001, 0x123456u}, {0x8000, 0xFF0000u}};
  for (const Case& c : cases) {
    FillScreen(0x123456u);
    game_->Screen().SetLayerDisableMask(c.mask);
    // Print draws straight into the screen buffer, so the first pixel shows at once whether
    // channel 0 was drawn.
    manager->Print(0, 1);
    EXPECT_EQ(screen[0], c.seen) << c.mask;
  }
  // "layer" and the layer-off variables take the same way.
  game_->Screen().Effects().SwitchEffectLayer(0, 0);
  FillScreen(0x123456u);
  manager->Print(0, 1);
  EXPECT_EQ(screen[0], 0x123456u);
}

// The frame hands the back-script mode to the screen before the modes draw:
// while it is on, the effects show a hidden layer too.
TEST_F(FrameServicesTest, WhileTheBackScriptModeIsOnAHiddenLayerIsDrawn) {
  ASSERT_NE(game_->Screen().Effects().GetEffect(), nullptr);
  const uint32_t* screen = CScreenBuffer::GetBuffer();
  ASSERT_NE(screen, nullptr);
  ShowRedOnChannel0();
  // Layer 0 stays hidden through every case, so red shows only when the back-script mode overrides
  // the mask.
  game_->Screen().Effects().SwitchEffectLayer(0, 0);

  struct Case {
    int backScriptMode;
    uint32_t seen;
  } cases[] = {{1, 0xFF0000u}, {0, 0x123456u}, {2, 0xFF0000u}};
  for (const Case& c : cases) {
    game_->Scripts().SetBackScriptMode(c.backScriptMode);
    // The frame is run before the fill, so the frame's own drawing is painted over and only
    // RefreshEffect decides the first pixel.
    game_->Frame(50);
    FillScreen(0x123456u);
    CScreenBuffer::SetFullRedraw(0);
    game_->Screen().RefreshEffect(0);
    EXPECT_EQ(screen[0], c.seen) << c.backScriptMode;
  }
}

TEST_F(FrameServicesTest, WithoutAMessageWindowNothingIsDrawnOrHit) {
  // The old game is destroyed before the "game" list is rewritten, and the rebuilt game reads
  // noMessageWindowFlag and comes up with no message window.
  game_.reset();
  WriteList("game", {{"noMessageWindowFlag", "1"}});
  game_ = std::make_unique<FrameGame>(window_, &systemFile_);
  game_->Init();
  ASSERT_EQ(game_->MessageWindow().GetMessageWindow(), nullptr);
  game_->MessageWindow().SetMessageWindowOn(1);
  // With no window, drawing, checking and hit-testing each return 0 even though the window was
  // switched on.
  EXPECT_EQ(game_->MessageWindow().PrintMessageWindow(1, 1, nullptr), 0);
  EXPECT_EQ(game_->MessageWindow().CheckMessageWindow(1, 1, platform::Point{}), 0);
  EXPECT_EQ(game_->MessageWindow().CheckMessageWindowHit(0, 0), 0);
  EXPECT_EQ(game_->MessageWindow().GetConfigHelperValue(), 1);
  // The design numbers are kept: the configuration's in the system data.
  game_->MessageWindow().SetWindowNumberConfig(2);
  game_->Floating().SetCursorNumberConfig(3);
  game_->Floating().SetMouseNumberConfig(4);
  game_->MessageWindow().SetWindowNumberScript(5);
  game_->Floating().SetCursorNumberScript(6);
  game_->Floating().SetMouseNumberScript(7);
  // The three config numbers land in system data four slots apart, at 1920, 1924 and 1928, while
  // the script numbers are read back only through their getters.
  EXPECT_EQ(systemFile_.GetSystemData(1920), 2);
  EXPECT_EQ(systemFile_.GetSystemData(1924), 3);
  EXPECT_EQ(systemFile_.GetSystemData(1928), 4);
  EXPECT_EQ(game_->MessageWindow().GetWindowNumberConfig(), 2);
  EXPECT_EQ(game_->MessageWindow().GetWindowNumberScript(), 5);
  EXPECT_EQ(game_->Floating().GetCursorNumberScript(), 6);
  EXPECT_EQ(game_->Floating().GetMouseNumberScript(), 7);
}

TEST_F(FrameServicesTest, TheCodecIsAskedOnce) {
  // Building mode 27 comes before the codec check, so the check runs with a current mode object in
  // place.
  game_->Modes().CreateMode(27);
  EXPECT_EQ(game_->Sound().CheckMovieCodec(), 0);
  game_->Sound().SetCodecCheckState(3);
  // After SetCodecCheckState(3) the answer is 3, and asking again still gives 3.
  EXPECT_EQ(game_->Sound().CheckMovieCodec(), 3);
  EXPECT_EQ(game_->Sound().CheckMovieCodec(), 3);
  EXPECT_EQ(game_->Sound().IsMovieOff(), 0);
  game_->Sound().SetMovieOff();
  EXPECT_EQ(game_->Sound().IsMovieOff(), 1);
}

TEST_F(FrameServicesTest, MessageWordsAndSwitches) {
  game_->MessageWindow().SetPendingSwitch(1);
  game_->MessageWindow().ApplyPendingSwitch();
  EXPECT_EQ(game_->MessageWindow().GetAutoModeFlag(), 1);
  // A pending switch is used once: the second apply finds nothing and leaves the flag as it was.
  game_->MessageWindow().ApplyPendingSwitch();  // nothing pending any more
  EXPECT_EQ(game_->MessageWindow().GetAutoModeFlag(), 1);
  game_->MessageWindow().SetPendingSwitch(7);
  game_->MessageWindow().ApplyPendingSwitch();
  // A pending value of 7 leaves the auto mode flag at 1.
  EXPECT_EQ(game_->MessageWindow().GetAutoModeFlag(), 1);

  // Shift skip: with "shiftSkipMessageOnly" it starts only in mode 10.
  game_->MessageWindow().GetSettings().shiftSkipMessageOnly = 1;
  game_->Modes().SetCurrentMode(4);
  game_->MessageWindow().ToggleShiftSkip();
  EXPECT_EQ(game_->MessageWindow().GetShiftSkipState(), 0);
  game_->Modes().SetCurrentMode(10);
  game_->MessageWindow().ToggleShiftSkip();
  EXPECT_EQ(game_->MessageWindow().GetShiftSkipState(), 1);
  game_->Modes().SetCurrentMode(4);
  // Only turning shift skip on is limited to mode 10; in mode 4 a toggle still turns it off.
  game_->MessageWindow().ToggleShiftSkip();
  EXPECT_EQ(game_->MessageWindow().GetShiftSkipState(), 0);

  game_->MessageWindow().SetMessageWindowMode(3);
  EXPECT_EQ(game_->MessageWindow().GetMessageSpeed(), 3);
  game_->MessageWindow().SetStoredOption(1);
  EXPECT_EQ(game_->MessageWindow().GetMessageSkipFlag(), 1);
  game_->MessageWindow().SetMessageModeFlag(1);
  EXPECT_EQ(game_->MessageWindow().GetMessageModeFlag(), 1);
}

TEST_F(FrameServicesTest, ThePlayCountRisesOncePerRunAndStopsAtItsCap) {
  // Slot 208 of the system data holds the play count. Starting from 4, two AddPlayCount calls on
  // one game give 5, not 6.
  systemFile_.SetSystemData(208, 4);
  game_->Modes().AddPlayCount();
  game_->Modes().AddPlayCount();
  EXPECT_EQ(game_->Modes().GetPlayCount(), 5);
  game_->Modes().ClearPlayCount();
  EXPECT_EQ(game_->Modes().GetPlayCount(), 0);

  // A second game object, never initialised, may add once again, but at 0x7FFFFFFE the count is at
  // its cap and stays there.
  FrameGame second(window_, &systemFile_);
  systemFile_.SetSystemData(208, 0x7FFFFFFE);
  second.Modes().AddPlayCount();
  EXPECT_EQ(second.Modes().GetPlayCount(), 0x7FFFFFFE);
}

TEST_F(FrameServicesTest, MovieNamesAreTheKeysOfTheList) {
  // The first game, built without the list file, has no names.
  EXPECT_EQ(game_->Sound().GetMovieListName(1), nullptr);
  game_.reset();
  // Each line gives a name before an optional comma. The file is written between destroying and
  // rebuilding the game, and the rebuilt game returns names by 1-based line.
  dir_->Write("spt/movielist.xtx", "op.wmv,1\r\ned.wmv,0\r\nlast.wmv\r\n");
  game_ = std::make_unique<FrameGame>(window_, &systemFile_);
  game_->Init();
  EXPECT_STREQ(game_->Sound().GetMovieListName(1), "op.wmv");
  EXPECT_STREQ(game_->Sound().GetMovieListName(3), "last.wmv");
  // Number 0, a negative number, or one past the three lines gives nullptr.
  for (int n : {0, -1, 4, 5, 1 << 30}) EXPECT_EQ(game_->Sound().GetMovieListName(n), nullptr) << n;
}

}  // namespace
}  // namespace game_test
