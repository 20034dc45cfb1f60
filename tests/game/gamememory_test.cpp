// The run's memory reserve and the screens it serves.
#include <gtest/gtest.h>

#include <iterator>

#include "game/gamememory.h"
#include "game/modeflowpart.h"
#include "game_test.h"
#include "modebase/modenumbers.h"

namespace game_test {
namespace {

// The reserve's worker stops when the title is entered; its pages go back
// once every screen it serves has been entered through the game's mode
// changes, not before; other screens and numbers outside the mode table
// count for nothing.
TEST_F(GameTest, TheReserveGoesBackOnceEveryServedScreenWasEntered) {
  testsupport::FakeGame game(*host_);
  // No size: the allocator's settings alone, and the screens it serves.
  gamememory::Reserve reserve(platform::ReservePlan{}, 1u << 20);
  auto enter = [&](int mode) {
    game.Modes().SetNextMode(mode);
    game.Modes().ChangeMode();
  };
  enter(modenumber::kPrintMessage);
  EXPECT_FALSE(reserve.Memory().Stopped());
  // The title stops the worker: the logos are over.
  enter(modenumber::kTitle);
  EXPECT_TRUE(reserve.Memory().Stopped());
  const int* last = std::end(gamememory::kServedScreens) - 1;
  for (const int* served = std::begin(gamememory::kServedScreens); served != last; ++served) {
    enter(*served);
    enter(*served);
  }
  gamememory::ScreenEntered(-1);
  gamememory::ScreenEntered(modenumber::kModeCount);
  EXPECT_FALSE(reserve.Memory().GivenBack());
  enter(*last);
  EXPECT_TRUE(reserve.Memory().GivenBack());
}

}  // namespace
}  // namespace game_test
