// The memory the game's first screens take, its pages written before the
// player's first input where that pays (platform/memory_reserve.h). The
// program makes it before the game object; each screen it serves gets its
// share when first entered, and the heap's free pages go back to the
// system once all of them have been entered.
#pragma once

#include <bitset>
#include <cstddef>
#include <memory>

#include "modebase/modenumbers.h"
#include "platform/memory_reserve.h"

namespace gamememory {

// A screen the reserve serves: one whose first entry took new pages
// without it in the sample (screenentry_bench), with its share in quarters
// of a screen-size picture of 32-bit pixels (1.9 MB at 800x600). A share
// holds the blocks the screen's first entry takes in a new game (the
// circle 7.6 MB, the chart 6.1, the map 4.8, the configuration 1.6, save
// 1.0, the gallery 0.7, load 0.6), rounded up to leave room for the small
// blocks among them; the title's fit in the memory the game holds after
// the logos.
struct ServedScreen {
  int mode;
  int quarterPictures;
};
inline constexpr ServedScreen kServedScreens[] = {
    {modenumber::kTitle, 0},        {modenumber::kSelectHeroin, 17},
    {modenumber::kSelectChart, 14}, {modenumber::kSelectPlace, 11},
    {modenumber::kConfig, 4},       {modenumber::kSave, 3},
    {modenumber::kLoad, 2},         {modenumber::kSelectCG, 2}};
// The reserve is made where the first touches of the largest first entry
// would take at least this long: a fifth of the default frame (50 ms).
// Where a page costs under 1.5 us (a machine of its own) the entry loses
// a few milliseconds, not worth the memory held and the worker's CPU; on
// the virtual machines measured, 30-200 us a page, hundreds.
constexpr double kWorthMs = 10;

// The reserve of a game of that screen size: the shares of the served
// screens in their order, the largest of them as the largest first entry,
// and the worth above.
platform::ReservePlan PlanFor(int width, int height);

// The run's reserve: made by Start, told of each screen entered through
// ScreenEntering and ScreenEntered while it lives.
class Reserve {
 public:
  Reserve(const platform::ReservePlan& plan, size_t keep);
  ~Reserve();
  Reserve(const Reserve&) = delete;
  Reserve& operator=(const Reserve&) = delete;

  platform::MemoryReserve& Memory() { return memory_; }
  // Starts the worker (the game's first frame is on the screen).
  void Begin() { memory_.Begin(); }
  // Starts the worker if it has not started, and waits until it is done.
  void Wait() { memory_.Wait(); }
  // A screen is about to be entered. The title stops the reserve's worker
  // (MemoryReserve::Stop); a served screen entered for the first time has
  // its share handed over (MemoryReserve::HandOver) for its blocks.
  void ScreenEntering(int mode);
  // Notes a screen entered. Once every served screen has been entered, the
  // free pages of the heap go back (MemoryReserve::GiveBack, keeping the
  // largest first entry's worth at the heap's end).
  void ScreenEntered(int mode);

 private:
  platform::MemoryReserve memory_;
  size_t keep_;
  std::bitset<modenumber::kModeCount> entered_;
};

// Sets the allocator's settings and takes the reserve's shares; its
// worker, which measures what a page costs and writes the reserve's pages
// where that pays, starts once the game's first frame is on the screen
// (FirstFrameShown), so that the start does not pay for it.
std::unique_ptr<Reserve> Start(int width, int height);

// The game's first frame is on the screen: the run's reserve, if one
// lives, starts its worker.
void FirstFrameShown();

// Tell the run's reserve, if one lives, that a screen is about to be
// entered and that it was.
void ScreenEntering(int mode);
void ScreenEntered(int mode);

}  // namespace gamememory
