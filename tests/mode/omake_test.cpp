// Mode 15, the extras menu: its rows, the appear animation and where each
// button leads.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "mode/omake.h"
#include "savedata/cglist.h"
#include "startup_fixture.h"
#include "widget/menupanel.h"

namespace startup_test {
namespace omake_test {
namespace {

// Each picture is filled with a single colour, so one pixel read shows whether the background or a
// button is drawn at that point.
constexpr uint32_t kBackground = 0x102030, kButton = 0xC0E020;

// Every test starts with a 800 x 600 background picture and a button picture 4 x 200 wide and 40
// high.
class OmakeTest : public StartupTest {
 protected:
  void SetUp() override {
    StartupTest::SetUp();
    testsupport::WriteDwq(*dir_, "sys/title_bg2", 800, 600, kBackground);
    testsupport::WriteDwq(*dir_, "sys/obutton", 4 * 200, 40, kButton);
  }
  // `columns` buttons per row in `menus` rows, column c at y = 100 + 50 c.
  void WriteOmake(const Pairs& extra, int columns = 4, int menus = 1) const {
    WriteList("omake", MenuPairs("obutton", extra, columns, menus));
  }
  // The game with the variables named, the menu remade and entered.
  StartupGame& Enter() {
    // Binds "chk" to variable 60 and "ret" to variable 50, so the tests can set the row choice
    // through 60 and read new-game values from 50. Remake runs before EnterMode so the mode reads
    // the list written just before.
    StartupGame& game = Game();
    game.SetVarNumber("chk", 60);
    game.SetVarNumber("ret", 50);
    game.Remake<CCommonOmake>();
    game.EnterMode(CCommonOmake::kModeNumber);
    return game;
  }
  CCommonOmake* Omake() const { return game_->Mode<CCommonOmake>(); }
};

// With no wait or effect keys, the phase is already 0 on entry and SetMiniGameAreaMode is called
// at once. The first frame then draws the background and all four buttons of the row.
TEST_F(OmakeTest, UsableInTheFirstFrameWithoutAnimation) {
  WriteOmake({});
  StartupGame& game = Enter();
  EXPECT_TRUE(Called("SetMiniGameAreaMode 15"));
  EXPECT_EQ(Omake()->GetPhase(), 0);
  game.RunFrame();
  EXPECT_EQ(Pixel(10, 10), kBackground);
  for (int c = 0; c < 4; ++c) EXPECT_EQ(Pixel(310, 110 + 50 * c), kButton) << c;
}

TEST_F(OmakeTest, ButtonsLeadToTheirModes) {
  struct Case {
    Pairs extra;
    int column;
    int request;
    const char* notify;
  };
  const Case cases[] = {
      {{}, 0, modenumber::kSelectCGChara, nullptr},
      {{}, 1, modenumber::kSelectSceneChara, nullptr},
      {{}, 2, modenumber::kListenBGM, nullptr},
      {{}, 3, modenumber::kTitle, nullptr},
      // The gallery must know it returns here.
      {{{"autoCGCharaFlag", "1"}}, 0, modenumber::kSelectCG, "NotifyMode 17 15"},
      {{{"autoSceneCharaFlag", "1"}}, 1, modenumber::kSelectScene, "NotifyMode 18 15"},
  };
  // Each case resets the game so that the list written for that case is read fresh, and so no mode
  // request from the case before carries over. The current chara is set to 3 beforehand, so that
  // resetting it to 0 for the CG gallery can be seen.
  for (const Case& c : cases) {
    WriteOmake(c.extra);
    game_.reset();
    StartupGame& game = Game();
    game.GetCGList()->SetCurrentChara(3);
    Enter();
    Press(c.column);
    EXPECT_EQ(game.ModeRequests(), (std::vector<int>{c.request})) << c.column;
    if (c.notify) {
      EXPECT_TRUE(Called(c.notify)) << c.column;
      if (c.request == modenumber::kSelectCG) {
        EXPECT_EQ(game.GetCGList()->GetCurrentChara(), 0);
      }
    }
  }
}

// The right button is pressed and released with no position. Up to four frames are allowed for the
// request, which must be the title, the same as column 3.
TEST_F(OmakeTest, RightClickIsTheCancelColumn) {
  WriteOmake({});
  StartupGame& game = Enter();
  game.RunFrame();
  host_->InjectButton(1, true);
  host_->InjectButton(1, false);
  for (int i = 0; i < 4 && game.ModeRequests().empty(); ++i) game.RunFrame();
  EXPECT_EQ(game.ModeRequests(), (std::vector<int>{modenumber::kTitle}));
}

// With a wait of 20 and an effect of 10, the phase is 1 (waiting, no buttons) after 19 frames.
// After 25 it is 2, with a part-drawn button that is neither colour. After 30 it is 0, and only
// then is SetMiniGameAreaMode called. The second entry shows that a click three frames into the
// wait skips straight to phase 0.
TEST_F(OmakeTest, WaitAndAppearAndAClickDuringTheWait) {
  WriteOmake({{"menuStartWaitTime", "20"}, {"menuStartEffectTime", "10"}, {"menuStartEffectType", "1"}});
  StartupGame& game = Enter();
  EXPECT_FALSE(Called("SetMiniGameAreaMode 15"));
  game.RunFrames(19);
  EXPECT_EQ(Omake()->GetPhase(), 1);
  EXPECT_EQ(Pixel(310, 110), kBackground);
  game.RunFrames(6);
  EXPECT_EQ(Omake()->GetPhase(), 2);
  EXPECT_NE(Pixel(310, 110), kBackground);
  EXPECT_NE(Pixel(310, 110), kButton);
  game.RunFrames(5);
  EXPECT_EQ(Omake()->GetPhase(), 0);
  EXPECT_TRUE(Called("SetMiniGameAreaMode 15"));

  game.EnterMode(CCommonOmake::kModeNumber);
  game.RunFrames(3);
  Click(10, 10);
  game.RunFrame();
  EXPECT_EQ(Omake()->GetPhase(), 0);
  game.RunFrame();
  EXPECT_EQ(Pixel(310, 110), kButton);
}

// There are three rows of four, and variable 60 holds 2, so row 2 is the current menu. The check
// value is held to 0..2: 99 gives the last row and -5 gives the first.
TEST_F(OmakeTest, HiddenPicturesButtonInTheRowChosenByTheVariable) {
  WriteOmake({{"cgModeExistFlag", "0"}, {"extModeNumber", "2"}, {"extModeCheckVarName", "chk"}}, 4, 3);
  StartupGame& game = Game();
  game.SetVar(60, 2);
  Enter();
  EXPECT_EQ(Omake()->GetCurrentMenu(), 2);
  game.RunFrame();
  EXPECT_EQ(Pixel(310, 110), kBackground);
  EXPECT_EQ(Pixel(310, 160), kButton);
  // A check variable beyond the rows shows the last one.
  game.SetVar(60, 99);
  game.EnterMode(CCommonOmake::kModeNumber);
  EXPECT_EQ(Omake()->GetCurrentMenu(), 2);
  game.SetVar(60, -5);
  game.EnterMode(CCommonOmake::kModeNumber);
  EXPECT_EQ(Omake()->GetCurrentMenu(), 0);
}

TEST_F(OmakeTest, FurtherButtonsStartNewGamesWithTheirOwnValuesOrOpenTheirModes) {
  // Basic button 4 without a special mode: 3 - 4; ext button 0: 0 + 1;
  // basic button 5 with its special mode 34.
  WriteOmake({{"basicButtonNumber", "6"},
              {"extModeNumber", "1"},
              {"extButtonNumber", "1"},
              {"extModeCheckVarName", "chk"},
              {"extModeReturnVarName", "ret"},
              {"basicButtonSpecialMode6", "34"}},
             7, 2);
  struct Case {
    int column;
    int request;
    int value;
  };
  // Cases with a request above 0 expect a mode change. The others expect one new game, recorded as
  // the pair (return variable 50, value), with variable 50 left holding that value.
  for (const Case& c : {Case{4, -1, -1}, Case{6, -1, 1}, Case{5, 34, 0}}) {
    game_.reset();
    StartupGame& game = Game();
    game.SetVar(60, 1);
    Enter();
    ASSERT_EQ(Omake()->GetReturnVar(), 50);
    Press(c.column);
    if (c.request > 0) {
      EXPECT_EQ(game.ModeRequests(), (std::vector<int>{c.request})) << c.column;
      EXPECT_TRUE(game.newGames.empty());
    } else {
      EXPECT_EQ(game.newGames, (std::vector<std::pair<int, int>>{{50, c.value}})) << c.column;
      EXPECT_EQ(game.GetVar(50), c.value);
      EXPECT_TRUE(game.ModeRequests().empty());
    }
  }
}

// An extra button naming a screen the game does not have does nothing but
// say so, naming the list, the key and its value.
TEST_F(OmakeTest, AButtonNamingAScreenTheGameLacksSaysSoOnTheClick) {
  // Column 4 is the first extra button after the four basic ones, and its special mode 45 is
  // removed from the game. The error lines are cleared after entering, so only the click's message
  // is counted, and it must appear exactly once.
  WriteOmake({{"extModeNumber", "1"}, {"extButtonNumber", "1"}, {"extModeCheckVarName", "chk"},
              {"extButtonSpecialMode1", "45"}},
             5, 2);
  StartupGame& game = Game();
  game.SetVar(60, 1);
  game.RemoveMode(45);
  Enter();
  host_->ClearErrorLines();
  Press(4);
  EXPECT_TRUE(game.ModeRequests().empty());
  EXPECT_TRUE(game.newGames.empty());
  const auto lines = host_->ErrorLines();
  EXPECT_EQ(std::count(lines.begin(), lines.end(),
                       "init/omake.xtx: \"extButtonSpecialMode1\" is 45, but there is no screen 45: the button does "
                       "nothing"),
            1);
}

// No omake list is written, so the check and return variables stay at -1 and the panel keeps 4
// columns. Three frames make no request.
TEST_F(OmakeTest, MissingListKeepsTheDefaults) {
  StartupGame& game = Enter();
  EXPECT_EQ(Omake()->GetCheckVar(), -1);
  EXPECT_EQ(Omake()->GetReturnVar(), -1);
  EXPECT_EQ(Omake()->GetPanel()->GetColumns(), 4);
  game.RunFrames(3);
  EXPECT_TRUE(game.ModeRequests().empty());
}

}  // namespace
}  // namespace omake_test
}  // namespace startup_test
