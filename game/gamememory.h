// The memory the game's first screens take, its pages written before the
// player's first input where that pays (platform/memory_reserve.h). The
// program makes it before the game object; its free pages go back to the
// system once the screens it serves have been entered.
#pragma once

#include <bitset>
#include <cstddef>
#include <memory>

#include "modebase/modenumbers.h"
#include "platform/memory_reserve.h"

namespace gamememory {

// Screen-size pictures of 32-bit pixels the reserve holds (61 MB at
// 800x600, written once at start). Without a reserve the sample's first
// entries write 500-2,900 pages of new memory (the heroine circle the
// most, six screen pictures), but the reserve is freed among the game's own
// blocks and shared out in pieces: with sixteen the map, circle and chart
// still took new pages; with 32 no screen did.
constexpr int kScreenPictures = 32;
// The new memory of the largest first entry, in screen pictures (the
// heroine circle's six).
constexpr int kLargestEntryPictures = 6;
// The reserve is made where the first touches of the largest first entry
// would take at least this long: a fifth of the default frame (50 ms).
// Where a page costs under 1.5 us (a machine of its own) the entry loses
// a few milliseconds, not worth 60 MB held and the worker's CPU; on the
// virtual machines measured, 30-200 us a page, hundreds.
constexpr double kWorthMs = 10;
// The screens the reserve serves: those whose first entry took new pages
// without it in the sample (screenentry_bench). Once each has been
// entered, later entries find the memory earlier ones freed.
inline constexpr int kServedScreens[] = {
    modenumber::kTitle,  modenumber::kSelectHeroin, modenumber::kSelectChart,
    modenumber::kSelectCG, modenumber::kSave,       modenumber::kLoad,
    modenumber::kConfig, modenumber::kSelectPlace};

// Bytes of the reserve for a game of that screen size.
size_t ReserveBytes(int width, int height);
// The reserve of a game of that screen size: its size, the largest first
// entry and the worth above.
platform::ReservePlan PlanFor(int width, int height);

// The run's reserve: made by Start, told of each screen entered through
// ScreenEntered while it lives.
class Reserve {
 public:
  Reserve(const platform::ReservePlan& plan, size_t keep);
  ~Reserve();
  Reserve(const Reserve&) = delete;
  Reserve& operator=(const Reserve&) = delete;

  platform::MemoryReserve& Memory() { return memory_; }
  void Wait() { memory_.Wait(); }
  // Notes a screen entered. The title stops the reserve's worker
  // (MemoryReserve::Stop); once every served screen has been entered, the
  // reserve's free pages go back (MemoryReserve::GiveBack, keeping the
  // largest first entry's worth at the heap's end).
  void ScreenEntered(int mode);

 private:
  platform::MemoryReserve memory_;
  size_t keep_;
  std::bitset<modenumber::kModeCount> entered_;
};

// Sets the allocator's settings and starts the reserve's worker, which
// measures what a page costs and writes the reserve's pages where that
// pays.
std::unique_ptr<Reserve> Start(int width, int height);

// Tells the run's reserve, if one lives, that a screen was entered.
void ScreenEntered(int mode);

}  // namespace gamememory
