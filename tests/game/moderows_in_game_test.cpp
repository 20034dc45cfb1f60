// Every mode row in the real game over empty settings lists: made as its row
// says, reading its row's list, entered, one frame calculated and printed,
// and left.
#include <gtest/gtest.h>

#include <string>

#include "game/game.h"
#include "game/modeflowpart.h"
#include "game_test.h"
#include "modebase/commongeneral.h"
#include "modebase/moderows.h"

namespace game_test {
namespace {

using modenumber::Maker;
using modenumber::ModeRow;

// The game with every extra mode on and every row's list empty. Each row's
// screen is made by the start-up set, or by hand where the set leaves it
// out; a number without a screen makes nothing, becomes current and runs no
// mode. Each row is entered from the one before (whose leave step runs),
// and what the game or a screen tells on the way is a box naming its file.
TEST_F(GameTest, EveryModeRowIsMadeEnteredAndLeftOverEmptyLists) {
  Pairs game;
  for (const ModeRow& row : modenumber::kModeRows) {
    if (row.extra) game.push_back({std::string(row.name) + "IsDefault", "1"});
    if (row.list) WriteList(row.list, {});
  }
  WriteList("game", game);
  CGame g(window_, nullptr, 800, 600, 32);
  g.Init();
  g.CreateModes();
  CModeFlowPart& modes = g.Modes();
  for (const ModeRow& row : modenumber::kModeRows) {
    SCOPED_TRACE(std::to_string(row.number) + " " + row.name);
    const bool screen = row.maker == Maker::kFactory;
    EXPECT_EQ(modes.GetMode(row.number) != nullptr, screen && row.created.first > 0);
    if (row.created.first == 0) {
      EXPECT_EQ(modes.CreateMode(row.number), screen ? 1 : 0);
    }
    CCommonGeneral* mode = modes.GetMode(row.number);
    ASSERT_EQ(mode != nullptr, screen);
    if (mode) {
      EXPECT_EQ(mode->GetModeNumber(), row.number);
      EXPECT_EQ(mode->GetSetupName(), row.list) << "the screen reads another list than its row's";
    }
    modes.SetNextMode(row.number);
    modes.ChangeMode();
    EXPECT_EQ(modes.GetCurrentMode(), row.number);
    g.Frame(50);
  }
  modes.SetNextMode(modenumber::kNothing);
  modes.ChangeMode();
  EXPECT_EQ(modes.GetCurrentMode(), modenumber::kNothing);
  // The empty folder lacks the data lists, pictures and variables the
  // screens ask for: each box names the file, list or folder at fault.
  for (const platform::BoxRecord& box : host_->Boxes())
    EXPECT_TRUE(box.text.find_first_of("\\/") != std::string::npos || box.text.find("init") != std::string::npos)
        << box.caption << ": " << box.text;
}

}  // namespace
}  // namespace game_test
