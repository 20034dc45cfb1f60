// Mode 13, the system menu: its options and where each leads, the enable
// rules by opening mode and scene mode, the exit dialog, the appear
// animation, the default keys, the delayed quick load and the saved screen
// over a back script.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "graphics/allgraphics.h"
#include "graphics/picture.h"
#include "graphics/screenbuffer.h"
#include "mode/systemmenu.h"
#include "setup/random.h"
#include "startup_fixture.h"
#include "widget/commonbutton.h"
#include "widget/menupanel.h"

namespace startup_test {
namespace {

constexpr int kOptions = 9;

// The menu with the return flag as its leave left it.
class RecordingMenu : public CCommonSystemMenu {
 public:
  explicit RecordingMenu(const ModeLinks<Roles, Host>& game) : CCommonSystemMenu(game), flow_(game.roles) {}
  void AtExit() override {
    CCommonSystemMenu::AtExit();
    returnFlag = static_cast<testsupport::FakeServices*>(flow_.modeFlow)->GetReturnFlag();
  }
  int returnFlag = -1;

 private:
  RoleSet<role::ModeFlow> flow_;
};

class SystemMenuTest : public StartupTest {
 protected:
  void SetUp() override {
    StartupTest::SetUp();
    testsupport::WriteDwq(*dir_, "sys/opt", 4 * 200, 40, 0xC0E020);
    testsupport::WriteDwq(*dir_, "sys/dlg", 4 * 100, 30, 0x2040C0);
  }
  // Nine options at (300, 100 + 50 c) without the appear animation unless
  // the extra keys ask; the dialog's buttons at (100, 0) and (300, 0) from
  // the dialog's origin (0, 500).
  void Write(const Pairs& extra, int options = kOptions) const {
    // The first of two equal keys counts: the test's keys go first.
    Pairs pairs = extra;
    pairs.insert(pairs.end(), {{"menuPrintType", "0"}, {"dialogX", "0"}, {"dialogY", "500"}});
    for (const char* b : {"dialogOk", "dialogCancel"}) {
      const std::string k = b;
      pairs.insert(pairs.end(), {{k + "Filename", "dlg"}, {k + "SizeX", "100"}, {k + "SizeY", "30"},
                                 {k + "ClickTime", "0"}, {k + "PrintY", "0"}});
    }
    pairs.push_back({"dialogOkPrintX", "100"});
    pairs.push_back({"dialogCancelPrintX", "300"});
    WriteList("SystemMenu", MenuPairs("opt", pairs, options, 1));
  }
  // The menu remade, opened from `opening` and entered; `frames` frames
  // run (enough for the options' own appear progress by default).
  CCommonSystemMenu* Open(int opening = 10, int scene = 0, int frames = 20) {
    StartupGame& game = Game();
    auto* menu = game.Remake<RecordingMenu>();
    menu->SetParameter(opening);
    menu->SetSceneMode(scene);
    game.EnterMode(CCommonSystemMenu::kModeNumber);
    game.RunFrames(frames);
    return menu;
  }
  int Enabled(int option) const {
    CCommonButton* b = game_->Mode<CCommonSystemMenu>()->GetPanel()->GetButton(option, 0);
    return b ? b->GetEnable() : -1;
  }
  // Clicks (x, y) and runs frames until a mode request.
  void ClickAt(int x, int y) {
    MoveTo(x, y);
    Game().RunFrame();
    Click(x, y);
    for (int i = 0; i < 4 && Game().ModeRequests().empty(); ++i) Game().RunFrame();
  }
};

TEST(SystemMenuRules, OptionCountStepAndDefaultKeys) {
  EXPECT_EQ(systemmenu::ClampOptionNumber(0), 1);
  EXPECT_EQ(systemmenu::ClampOptionNumber(9), 9);
  EXPECT_EQ(systemmenu::ClampOptionNumber(400), 20);
  // A time above 10000 frames still moves (and never divides by 0).
  EXPECT_EQ(systemmenu::AppearStep(20000, 1), 1);
  EXPECT_EQ(systemmenu::AppearStep(20, 1), 500);
  EXPECT_EQ(systemmenu::AppearStep(20, 0), 10000);
  EXPECT_EQ(systemmenu::AppearStep(0, 3), 10000);
  struct Case {
    int slots[3];
    int key;
    bool added;
    int after[3];
  };
  const Case cases[] = {
      {{-1, -1, -1}, 'S', true, {'S', -1, -1}},
      {{'X', 0, -1}, 'S', true, {'X', 'S', -1}},
      {{'X', 'S', 0}, 'S', false, {'X', 'S', 0}},
      {{'X', 'Y', 'Z'}, 'S', false, {'X', 'Y', 'Z'}},
  };
  for (const Case& c : cases) {
    int slots[3] = {c.slots[0], c.slots[1], c.slots[2]};
    EXPECT_EQ(systemmenu::AddDefaultKey(slots, c.key), c.added);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(slots[i], c.after[i]);
  }
}

TEST_F(SystemMenuTest, BuiltInOptionsAndAddedOnesFromTen) {
  Write({});
  CCommonSystemMenu* menu = Open();
  EXPECT_EQ(menu->GetOptionNumber(), 9);
  EXPECT_EQ(menu->GetPanel()->GetColumns(), 9);
  EXPECT_EQ(menu->GetOptionMode(9), 0);

  Write({{"optionNumber", "11"}, {"expOptionMode10", "15"}, {"expOptionCommand11", "6"}, {"expOptionMode9", "22"}},
        11);
  menu = Open();
  EXPECT_EQ(menu->GetOptionMode(9), 15);
  EXPECT_EQ(menu->GetOptionMode(8), 0);
  EXPECT_EQ(menu->GetOptionCommand(10), 6);
  // More options than the tables hold are held to 20.
  Write({{"optionNumber", "40"}}, 20);
  EXPECT_EQ(Open()->GetOptionNumber(), 20);
}

TEST_F(SystemMenuTest, DefaultKeysGoToFreeSlots) {
  Write({{"menu1button1AccelKey1", "Q"}, {"menu1button2AccelKey1", "L"}, {"menu1button3AccelKey1", "X"},
         {"menu1button3AccelKey2", "Y"}, {"menu1button3AccelKey3", "Z"}});
  CCommonSystemMenu* menu = Open();
  CMenuButtonPanel* panel = menu->GetPanel();
  EXPECT_EQ(panel->GetButton(0, 0)->GetAccelKey(0), 'Q');
  EXPECT_EQ(panel->GetButton(0, 0)->GetAccelKey(1), 'S');
  EXPECT_EQ(panel->GetButton(1, 0)->GetAccelKey(1), 0);  // 'L' already there
  EXPECT_EQ(panel->GetButton(2, 0)->GetAccelKey(2), 'Z');  // no free slot
  EXPECT_EQ(menu->GetOptionAccelKey(3), 32);
  EXPECT_EQ(menu->GetOptionAccelKey(7), 0);
  EXPECT_EQ(menu->GetOptionAccelKey(30), -1);

  Write({{"setDefaultShortCutFlag", "0"}});
  EXPECT_EQ(Open()->GetOptionAccelKey(0), 0);
}

TEST_F(SystemMenuTest, HideSkipAutoOnlyFromTheMessageAndChoiceScreens) {
  Write({});
  for (int opening : {10, 9, 4}) {
    Open(opening);
    const int expected = opening == 4 ? 0 : 1;
    for (int option : {3, 4, 6}) EXPECT_EQ(Enabled(option), expected) << opening << " " << option;
    EXPECT_EQ(Enabled(0), 1);
    EXPECT_EQ(Enabled(8), 1);
  }
}

TEST_F(SystemMenuTest, OptionsLeadToTheirModes) {
  struct Case {
    int option;
    int request;
    const char* notify;
    int returnFlag;  // -1: the mode is left without its leave step
  };
  const Case cases[] = {
      {0, 6, "NotifyMode 6 10", 0}, {1, 5, "NotifyMode 5 10", 0}, {2, 12, "NotifyMode 12 10", 0},
      {5, 7, "NotifyMode 7 10", -1}, {7, 10, nullptr, 1},          {3, 10, nullptr, 1},
      {4, 10, nullptr, 1},          {6, 10, nullptr, 1},
  };
  Write({});
  for (const Case& c : cases) {
    game_.reset();
    StartupGame& game = Game();
    game.SetModeFlag(10, 1);
    Open(10);
    Press(c.option);
    EXPECT_EQ(game.ModeRequests(), (std::vector<int>{c.request})) << c.option;
    if (c.notify) {
      EXPECT_TRUE(Called(c.notify)) << c.option;
    }
    // The story resumes where it was: the mode's leave set the return
    // flag, which the frame takes.
    EXPECT_EQ(game.Mode<RecordingMenu>()->returnFlag, c.returnFlag) << c.option;
    if (c.option == 4) {
      EXPECT_EQ(game.GetShiftSkipState(), 1);
    }
    if (c.option == 6) {
      EXPECT_EQ(game.GetSystemSetting(6), 1);
    }
  }
}

TEST_F(SystemMenuTest, ExitDialogCancelReturnsToTheStoryOkGoesToTheTitle) {
  Write({});
  CCommonSystemMenu* menu = Open();
  Press(CCommonSystemMenu::kExitOption);
  EXPECT_TRUE(menu->IsDialogOpen());
  EXPECT_TRUE(Game().ModeRequests().empty());
  ClickAt(310, 510);  // cancel
  EXPECT_EQ(Game().ModeRequests(), (std::vector<int>{10}));
  EXPECT_EQ(Game().Mode<RecordingMenu>()->returnFlag, 1);

  game_.reset();
  Write({});
  menu = Open();
  Press(CCommonSystemMenu::kExitOption);
  ClickAt(110, 510);  // ok
  EXPECT_EQ(Game().ModeRequests(), (std::vector<int>{4}));
  EXPECT_EQ(Game().Mode<RecordingMenu>()->returnFlag, 0);
}

TEST_F(SystemMenuTest, SceneModeLeavesForTheGalleryWithoutDialog) {
  Write({{"optionNumber", "10"}, {"expOptionMode10", "15"}}, 10);
  CCommonSystemMenu* menu = Open(10, 1);
  EXPECT_EQ(menu->GetSceneMode(), 1);
  for (int option : {0, 1, 9}) EXPECT_EQ(Enabled(option), 0) << option;
  Press(CCommonSystemMenu::kExitOption);
  EXPECT_FALSE(menu->IsDialogOpen());
  EXPECT_EQ(Game().ModeRequests(), (std::vector<int>{18}));
  // The request was consumed: the next entry is the story's menu.
  Game().EnterMode(CCommonSystemMenu::kModeNumber);
  EXPECT_EQ(menu->GetSceneMode(), 0);
}

TEST_F(SystemMenuTest, AppearAnimationEndsOrARightClickFinishesIt) {
  Write({{"menuPrintType", "1"}, {"menuPrintTime", "20"}});
  CCommonSystemMenu* menu = Open(10, 0, 1);
  EXPECT_FALSE(menu->IsShown());
  Game().RunFrames(5);
  EXPECT_FALSE(menu->IsShown());
  host_->InjectButton(1, true);
  host_->InjectButton(1, false);
  Game().RunFrame();
  EXPECT_TRUE(menu->IsShown());
  EXPECT_TRUE(Game().ModeRequests().empty());

  menu = Open(10, 0, 1);
  Game().RunFrames(40);
  EXPECT_TRUE(menu->IsShown());

  // Once the wipe is drawn whole (20 frames) the first click picks its
  // option, whatever the options' drawn delays and speeds.
  for (unsigned seed : {1u, 7u, 1234u}) {
    game_.reset();
    crt::srand(seed);
    menu = Open(10, 0, 20);
    EXPECT_TRUE(menu->IsShown()) << seed;
    Press(2);
    EXPECT_EQ(Game().ModeRequests(), (std::vector<int>{12})) << seed;
  }
}

// What the menu lies over: the game's screen as it was, through the
// filters, or the background picture of type 1 (drawn before the screen is
// kept, so the menu's back shows it and not the story under it).
TEST_F(SystemMenuTest, TheMenuLiesOverTheFilteredScreenOrItsBackground) {
  testsupport::WriteDwq(*dir_, "sys/sysbg", 800, 600, 0x405060);
  const struct {
    const char* what;
    Pairs keys;
    uint32_t expected;
  } cases[] = {
      {"the game's screen", {}, 0x123456},
      {"negated", {{"backScreenEffectNega", "1"}}, 0xEDCBA9},
      {"multiplied", {{"backScreenEffectMulti", "1"}, {"backScreenMultiR", "50"}, {"backScreenMultiG", "100"},
                      {"backScreenMultiB", "0"}}, 0x093400},
      {"the background picture", {{"backScreenType", "1"}, {"backScreenFileName", "sysbg"}}, 0x405060},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    game_.reset();
    Write(c.keys);
    Game();
    CAllGraphics::FillScreen(0x12, 0x34, 0x56);
    Open();
    EXPECT_EQ(Pixel(10, 10) & 0xFFFFFF, c.expected);
    EXPECT_EQ(Pixel(790, 590) & 0xFFFFFF, c.expected);
  }
}

// "menuPrintType" n reveals the options with the panel's wipe n - 1, the
// wipe the title's and the extras' appear type 2 n + 10 gives: 1 from the
// top, 2 from the bottom, 3 from the left, 4 from the right, 5 and 6 open
// from the horizontal and the vertical centre line. At 4 of 10 frames
// option 0 (200 x 40 at (300, 100)) is 75 percent revealed: 10 rows or 50
// columns of it are still hidden (5 or 25 on each side from a centre
// line).
TEST_F(SystemMenuTest, AppearTypesAreThePanelsWipesAsTheTitleNumbersThem) {
  const struct {
    int type;
    int drawnX, drawnY, hiddenX, hiddenY;
  } cases[] = {
      {1, 400, 101, 400, 138}, {2, 400, 138, 400, 101}, {3, 301, 120, 498, 120},
      {4, 498, 120, 301, 120}, {5, 400, 120, 400, 101}, {6, 400, 120, 301, 120},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    game_.reset();
    Write({{"menuPrintType", std::to_string(c.type)}, {"menuPrintTime", "10"}});
    CCommonSystemMenu* menu = Open(10, 0, 4);
    ASSERT_FALSE(menu->IsShown());
    EXPECT_EQ(Pixel(c.drawnX, c.drawnY) & 0xFFFFFF, 0xC0E020u);
    EXPECT_NE(Pixel(c.hiddenX, c.hiddenY) & 0xFFFFFF, 0xC0E020u);
    const std::vector<uint32_t> drawn(CScreenBuffer::GetBuffer(), CScreenBuffer::GetBuffer() + 800 * 600);
    Game().GetScreenPicture()->Put(0, 0, 0);
    menu->GetPanel()->PrintAnime(4000, 10000, 2 * c.type + 10, 0, 0);
    EXPECT_TRUE(std::equal(drawn.begin(), drawn.end(), CScreenBuffer::GetBuffer()));
  }
  // A type past the sixth wipe reveals no option until the menu is shown.
  game_.reset();
  Write({{"menuPrintType", "7"}, {"menuPrintTime", "10"}});
  CCommonSystemMenu* menu = Open(10, 0, 4);
  ASSERT_FALSE(menu->IsShown());
  EXPECT_NE(Pixel(400, 120) & 0xFFFFFF, 0xC0E020u);
  EXPECT_NE(Pixel(301, 120) & 0xFFFFFF, 0xC0E020u);
}

TEST_F(SystemMenuTest, DelaysAndSpeedsFollowTheSharedGenerator) {
  Write({{"menuPrintType", "1"}, {"menuPrintTime", "20"}});
  StartupGame& game = Game();
  auto* menu = game.Remake<CCommonSystemMenu>();
  menu->SetParameter(10);
  crt::srand(1234);
  game.EnterMode(CCommonSystemMenu::kModeNumber);
  crt::srand(1234);
  for (int i = 0; i < kOptions; ++i) {
    const int delay = 20 * i / kOptions + crt::rand() % 3;
    const int speed = crt::rand() % 1800 + 900;
    EXPECT_EQ(menu->GetDelay(i), delay) << i;
    EXPECT_EQ(menu->GetSpeed(i), speed) << i;
  }
}

// An added quick-load option (command 5) with "quickLoadDelay" on asks the
// game for a quick load in the next frame and stays; without the delay it
// loads at once, and the menu goes back to the story when nothing was
// loaded.
TEST_F(SystemMenuTest, AQuickLoadOptionWithTheDelayAsksTheNextFrame) {
  for (const int delay : {1, 0}) {
    SCOPED_TRACE(delay);
    game_.reset();
    Write({{"optionNumber", "10"}, {"expOptionCommand10", "5"}}, 10);
    Game().Settings().quickLoadDelay = delay;
    Open(10);
    Press(9);
    EXPECT_EQ(Game().Hosts().systemMenu.DelayedQuickLoads(), delay);
    EXPECT_EQ(Game().ModeRequests(), delay ? std::vector<int>{} : std::vector<int>{10});
  }
}

// The double whose back script draws as it is loaded, after the menu has
// captured the screen it opens over.
class DrawingScriptGame : public StartupGame {
 public:
  using StartupGame::StartupGame;
  int LoadBackScript(const char* name) override {
    StartupGame::LoadBackScript(name);
    CAllGraphics::FillScreen(0x40, 0x50, 0x60);
    return 1;
  }
};

// The host's saved screen, a picture of the screen's size.
class SavedScreenHost : public testsupport::FakeSystemMenuHost {
 public:
  explicit SavedScreenHost(testsupport::FakeServices& roles)
      : FakeSystemMenuHost(roles), saved_(std::make_unique<CPicture>(800, 600, 0)) {}
  CPicture* GetEffectSavedScreen() const override { return saved_.get(); }

 private:
  std::unique_ptr<CPicture> saved_;
};

class SystemMenuOverScriptTest : public StartupFixture<DrawingScriptGame> {};

// Over a back script with "screenToGetPutFlag" the menu keeps the screen it
// opens over in the effect manager's saved screen: it captures it there,
// puts it back over what the back script drew, filters it and captures the
// filtered screen into the same picture.
TEST_F(SystemMenuOverScriptTest, TheSavedScreenIsCapturedPutBackAndCapturedFiltered) {
  WriteList("SystemMenu", MenuPairs("opt",
                                     {{"backScriptFlag", "1"},
                                      {"backScriptName", "menuback"},
                                      {"screenToGetPutFlag", "1"},
                                      {"backScreenEffectNega", "1"}},
                                     9, 1));
  DrawingScriptGame& game = Game();
  SavedScreenHost host(game);
  game.UseHost<CSystemMenuHost>(&host);
  game.Remake<CCommonSystemMenu>()->SetParameter(10);
  CAllGraphics::FillScreen(0x12, 0x34, 0x56);
  game.EnterMode(CCommonSystemMenu::kModeNumber);
  const auto* pixels = reinterpret_cast<const uint32_t*>(host.GetEffectSavedScreen()->GetBuffer());
  ASSERT_NE(pixels, nullptr);
  for (const int i : {0, 800 * 300 + 400, 800 * 600 - 1}) EXPECT_EQ(pixels[i] & 0xFFFFFF, 0xEDCBA9u) << i;
}

}  // namespace
}  // namespace startup_test
