// The system menu (mode 13) inside the game: its added options become the
// game's short-cut rows, the game's scene-mode word reaches the menu (set
// by either way the story opens it during a replay), a menu over a back
// script filters the screen it captured behind itself, and the menu opened
// from the heroine circle lies over the circle and leaves it standing when
// it closes.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "effect/effectmanager.h"
#include "game/floatingpart.h"
#include "game/messagewindowpart.h"
#include "game/modeflowpart.h"
#include "mode/selectheroin.h"
#include "mode/systemmenu.h"
#include "startup_game.h"

namespace startup_test {
namespace {

TEST_F(StartupTest, SystemMenusAddedOptionsBecomeTheGamesShortCutRowsAndSceneModeReachesTheMenu) {
  WriteList("SystemMenu", MenuPairs("opt",
                                     {{"optionNumber", "11"},
                                      {"expOptionMode10", "15"},
                                      {"menu1button10AccelKey1", "E"},
                                      {"expOptionCommand11", "5"},
                                      {"menu1button11AccelKey1", "Q"}},
                                     11, 1));
  StartupGame& game = Game();
  game.Remake<CCommonSystemMenu>();
  game.PrepareModeTables();
  ASSERT_EQ(game.Floating().GetShortCutRowCount(), 2);
  EXPECT_EQ(game.Floating().GetShortCutRow(0)->key, 'E');
  EXPECT_EQ(game.Floating().GetShortCutRow(0)->target, 15);
  EXPECT_EQ(game.Floating().GetShortCutRow(1)->key, 'Q');
  EXPECT_EQ(game.Floating().GetShortCutRow(1)->action, 5);
  EXPECT_EQ(game.Floating().GetShortCutRow(1)->target, 0);

  game.Modes().SystemScreens().SetSystemMenuSceneMode(1);
  game.EnterMode(CCommonSystemMenu::kModeNumber);
  EXPECT_EQ(game.Mode<CCommonSystemMenu>()->GetSceneMode(), 1);
  game.Modes().SystemScreens().SetSystemMenuSceneMode(0);
  EXPECT_EQ(game.Mode<CCommonSystemMenu>()->GetSceneMode(), 0);
}

// The menu opened over the story starts in its scene variant while a scene
// is replayed (the message-mode flag), whether the story's short cut asks
// the print-message mode's host or a floating button goes through the
// system screens' preparation; a system screen opened over another mode
// leaves the menu as it is.
TEST_F(StartupTest, TheMenuOverTheStoryDuringAReplayStartsInItsSceneVariant) {
  WriteList("SystemMenu", MenuPairs("opt", {}, 9, 1));
  StartupGame& game = Game();
  CCommonSystemMenu* menu = game.Remake<CCommonSystemMenu>();
  CPrintMessageHost* story = game.Hosts().Get<CPrintMessageHost>();
  const struct {
    const char* path;
    int messageMode;
    std::function<void()> open;
    int sceneMode;
  } cases[] = {
      {"the story's short cut", 1, [&] { story->SystemMenuOverStory(); }, 1},
      {"the story's short cut outside a replay", 0, [&] { story->SystemMenuOverStory(); }, 0},
      {"a button over the story", 1, [&] { game.Modes().PrepareSystemMode(12, 10); }, 1},
      {"a button over the choice", 1, [&] { game.Modes().PrepareSystemMode(13, 9); }, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    menu->SetSceneMode(0);
    game.MessageWindow().SetMessageModeFlag(c.messageMode);
    c.open();
    game.EnterMode(CCommonSystemMenu::kModeNumber);
    EXPECT_EQ(menu->GetSceneMode(), c.sceneMode);
  }
}

// The double whose back script draws in its first step: loading it fills
// the screen, as a script that shows its first picture at once does.
class DrawingBackScriptGame : public StartupGame {
 public:
  static constexpr uint32_t kDrawn = 0x405060;
  explicit DrawingBackScriptGame(platform::HeadlessBackend& host)
      : StartupGame(host, [this](GameParts& p) { p.scripts = std::make_unique<Scripts>(p, *this); }) {}

 private:
  class Scripts : public testsupport::RecordingScripts {
   public:
    using RecordingScripts::RecordingScripts;
    int LoadBackScript(const char* name) override {
      RecordingScripts::LoadBackScript(name);
      CAllGraphics::FillScreen(kDrawn >> 16, kDrawn >> 8 & 0xFF, kDrawn & 0xFF);
      return 1;
    }
  };
};

class SystemMenuOverScriptTest : public StartupFixture<DrawingBackScriptGame> {};

// Over a back script with "screenToGetPutFlag", entering captures the game's
// screen; the filter then works on that capture, put back first, not on
// what the menu's own back script drew meanwhile, and the filtered screen is
// what the saved screen holds for the script to show. The menu's own
// screen shows that filtered screen too, or with "backScreenType" 1 its
// background picture, loaded under the base all the same.
TEST_F(SystemMenuOverScriptTest, TheFilterWorksOnTheScreenCapturedBehindTheMenu) {
  testsupport::WriteDwq(*dir_, "sys/sysbg", 800, 600, 0x405060);
  const struct {
    const char* what;
    Pairs keys;
    uint32_t screen;
  } cases[] = {
      {"the filtered screen", {}, 0xEFDFCF},
      {"the background picture", {{"backScreenType", "1"}, {"backScreenFileName", "sysbg"}}, 0x405060},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    game_.reset();
    Pairs keys = {{"backScriptFlag", "1"},
                  {"backScriptName", "menuback"},
                  {"screenToGetPutFlag", "1"},
                  {"backScreenEffectNega", "1"}};
    keys.insert(keys.end(), c.keys.begin(), c.keys.end());
    WriteList("SystemMenu", MenuPairs("opt", keys, 9, 1));
    DrawingBackScriptGame& game = Game();
    game.Remake<CCommonSystemMenu>();
    CAllGraphics::FillScreen(0x10, 0x20, 0x30);
    game.Modes().SetCurrentMode(CCommonSystemMenu::kModeNumber);
    game.Modes().GetMode(CCommonSystemMenu::kModeNumber)->Enter();
    const CPicture* saved = CEffectManager::GetSavedScreen();
    ASSERT_NE(saved, nullptr);
    const auto* pixels = reinterpret_cast<const uint32_t*>(saved->GetBuffer());
    ASSERT_NE(pixels, nullptr);
    const int w = saved->GetWidth();
    for (const int i : {0, w * 300 + 400, w * saved->GetHeight() - 1})
      EXPECT_EQ(pixels[i] & 0xFFFFFF, 0xEFDFCFu) << "pixel " << i;
    // The picture the menu captured into and put back is the one the
    // game's host hands out.
    EXPECT_EQ(game.Hosts().Get<CSystemMenuHost>()->GetEffectSavedScreen(), saved);
    EXPECT_EQ(Pixel(400, 300) & 0xFFFFFF, c.screen);
  }
}

// The double whose mode flow hands a mode the number it is told, as the
// game's does (the menu learns where it returns to).
class NotifyingGame : public StartupGame {
 public:
  explicit NotifyingGame(platform::HeadlessBackend& host)
      : StartupGame(host, [this](GameParts& p) { p.modes = std::make_unique<ModeFlow>(p, *this); }) {}

 private:
  class ModeFlow : public testsupport::RecordingModeFlow {
   public:
    using RecordingModeFlow::RecordingModeFlow;
    void NotifyMode(int mode, int value) override {
      RecordingModeFlow::NotifyMode(mode, value);
      CModeFlowPart::NotifyMode(mode, value);
    }
  };
};

// The heroine circle (no heroine on it, its background one colour) and the
// menu, both the game's own modes; the floating option button is decided
// by the key '1'.
class MenuOverCircleTest : public StartupFixture<NotifyingGame> {
 protected:
  static constexpr uint32_t kCircle = 0x336699;
  static constexpr int kCircleMode = CCommonSelectHeroin::kModeNumber;
  static constexpr int kMenuMode = CCommonSystemMenu::kModeNumber;
  void SetUp() override {
    StartupFixture::SetUp();
    testsupport::WriteDwq(*dir_, "sys/opt", 4 * 200, 40, 0xC0E020);
    testsupport::WriteDwq(*dir_, "sys/circlebg", 800, 600, kCircle);
    WriteList("optionButton", {{"optionButtonAccelKey1", "49"},
                               {"optionButtonClickTime", "0"},
                               {"optionButtonSizeX", "10"},
                               {"optionButtonSizeY", "10"}});
    WriteList("SystemMenu", MenuPairs("opt", {{"menuPrintType", "0"}}, 9, 1));
  }
  // The circle with `keys`, entered and drawn.
  void EnterCircle(Pairs keys) {
    keys.push_back({"filenameBG", "circlebg"});
    WriteList("SelectHeroin", keys);
    NotifyingGame& game = Game();
    game.Remake<CCommonSelectHeroin>();
    game.Remake<CCommonSystemMenu>();
    game.EnterMode(kCircleMode);
    CScreenBuffer::SetFullRedraw(0);
    game.RunFrames(2);
  }
  void Key(int vk) const {
    host_->InjectKey(vk, true);
    host_->InjectKey(vk, false);
  }
};

// The option button stays decided until it is hidden: the circle hides it
// as it comes back, so the menu does not open again by itself, whichever
// way it was closed.
TEST_F(MenuOverCircleTest, TheMenuClosesEachWayAndTheCircleStays) {
  for (const bool backButton : {false, true}) {
    SCOPED_TRACE(backButton ? "BACK" : "right click");
    game_.reset();
    EnterCircle({});
    Key('1');
    RunUntilRequests(1, 3);
    ASSERT_EQ(Game().ModeRequests(), (std::vector<int>{kMenuMode}));
    Game().RunFrames(2);
    if (backButton) {
      // Column 7 of the menu keys' layout.
      MoveTo(310, 110 + 50 * CCommonSystemMenu::kCancelOption);
      Game().RunFrame();
      Click(310, 110 + 50 * CCommonSystemMenu::kCancelOption);
    } else {
      host_->InjectButton(1, true);
      host_->InjectButton(1, false);
    }
    RunUntilRequests(2, 4);
    Game().RunFrames(5);
    EXPECT_EQ(Game().ModeRequests(), (std::vector<int>{kMenuMode, kCircleMode}));
    EXPECT_EQ(Game().Modes().GetCurrentMode(), kCircleMode);
  }
}

// The M key leaves the circle through its exit fade, which ends on black;
// the menu lies over the circle as it stood before the fade.
TEST_F(MenuOverCircleTest, TheMenuAfterTheCirclesFadeLiesOverTheCircle) {
  EnterCircle({{"exitFadeOutType", "-1"}, {"exitFadeOutTime", "4"}});
  EXPECT_EQ(Pixel(10, 10) & 0xFFFFFF, kCircle);
  Key('M');
  RunUntilRequests(1, 8);
  ASSERT_EQ(Game().ModeRequests(), (std::vector<int>{kMenuMode}));
  EXPECT_EQ(Game().Mode<CCommonSelectHeroin>()->IsExitFaded(), 1);
  Game().RunFrame();
  EXPECT_EQ(Pixel(10, 10) & 0xFFFFFF, kCircle);
  EXPECT_EQ(Pixel(790, 590) & 0xFFFFFF, kCircle);
}

}  // namespace
}  // namespace startup_test
