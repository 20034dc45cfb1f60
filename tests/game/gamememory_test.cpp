// The run's memory reserve and the screens it serves.
#include <gtest/gtest.h>

#include <cstddef>
#include <iterator>
#include <numeric>

#include "game/gamememory.h"
#include "game/modeflowpart.h"
#include "game_test.h"
#include "modebase/modenumbers.h"

namespace game_test {
namespace {

// The reserve's worker stops when the title is entered; a served screen's
// share is handed over when the screen is first entered through the game's
// mode changes, not before and not again; the pages go back once every
// screen it serves has been entered, not before; other screens and numbers
// outside the mode table count for nothing. (The sanitizers' allocators
// refuse the reserve's settings: there it holds no shares.)
TEST_F(GameTest, EachServedScreenTakesItsShareAndThePagesGoBackOnceAllWereEntered) {
  testsupport::FakeGame game(*host_);
  platform::ReservePlan plan = gamememory::PlanFor(80, 60);
  plan.worthMs = 0;
  gamememory::Reserve reserve(plan, 1u << 20);
  reserve.Wait();
  platform::MemoryReserve& memory = reserve.Memory();
  const bool shares = memory.SettingsTaken();
  size_t held = shares ? std::accumulate(plan.shares.begin(), plan.shares.end(), size_t{0}) : 0;
  ASSERT_EQ(memory.HeldBytes(), held);
  auto enter = [&](int mode) {
    game.Modes().SetNextMode(mode);
    game.Modes().ChangeMode();
  };
  enter(modenumber::kPrintMessage);
  EXPECT_FALSE(memory.Stopped());
  EXPECT_EQ(memory.HeldBytes(), held);
  // The title stops the worker: the logos are over.
  enter(modenumber::kTitle);
  EXPECT_TRUE(memory.Stopped());
  const size_t count = std::size(gamememory::kServedScreens);
  for (size_t i = 0; i + 1 < count; ++i) {
    const int mode = gamememory::kServedScreens[i].mode;
    if (shares) held -= plan.shares[i];
    enter(mode);
    EXPECT_EQ(memory.HeldBytes(), held) << "mode " << mode;
    enter(modenumber::kPrintMessage);
    enter(mode);
    EXPECT_EQ(memory.HeldBytes(), held) << "mode " << mode << " again";
  }
  // Only the last screen's share is left.
  EXPECT_EQ(held, shares ? plan.shares[count - 1] : 0u);
  gamememory::ScreenEntered(-1);
  gamememory::ScreenEntered(modenumber::kModeCount);
  EXPECT_FALSE(memory.GivenBack());
  enter(gamememory::kServedScreens[count - 1].mode);
  EXPECT_TRUE(memory.GivenBack());
  EXPECT_EQ(memory.HeldBytes(), 0u);
}

}  // namespace
}  // namespace game_test
