/*
 * Plans a memory reserve sized from the screen picture, hands each screen in kServedScreens its
 * share when that screen is first entered, and gives the reserve back once every served screen has
 * been entered. Start builds the Reserve, which registers itself in g_reserve so the free
 * functions reach it; with none alive they do nothing.
 */
#include "game/gamememory.h"

#include <algorithm>
#include <iterator>

namespace gamememory {

namespace {

// The reserve that ScreenEntered tells; null when none lives.
Reserve* g_reserve = nullptr;

size_t ScreenPictureBytes(int width, int height) {
  if (width <= 0 || height <= 0) return 0;
  // Four bytes per pixel: 800 by 600 gives 1,920,000 bytes.
  return static_cast<size_t>(width) * static_cast<size_t>(height) * 4;
}

}  // namespace

platform::ReservePlan PlanFor(int width, int height) {
  platform::ReservePlan plan;
  const size_t quarter = ScreenPictureBytes(width, height) / 4;
  for (const ServedScreen& served : kServedScreens) {
    // Shares are counted in quarter pictures: for 800 by 600 a quarter is 480,000 bytes, so a
    // share of 2 is 960,000.
    plan.shares.push_back(quarter * static_cast<size_t>(served.quarterPictures));
    plan.largestEntry = std::max(plan.largestEntry, plan.shares.back());
  }
  plan.worthMs = kWorthMs;
  plan.startLater = true;
  return plan;
}

Reserve::Reserve(const platform::ReservePlan& plan, size_t keep) : memory_(plan), keep_(keep) {
  g_reserve = this;
}

Reserve::~Reserve() {
  // Only the registered reserve clears the pointer, so destroying an older one leaves a newer one
  // reachable.
  if (g_reserve == this) g_reserve = nullptr;
}

void Reserve::ScreenEntering(int mode) {
  // Nothing happens after the give-back, for out-of-range modes, or for a mode already entered.
  if (memory_.GivenBack() || mode < 0 || mode >= modenumber::kModeCount ||
      entered_.test(static_cast<size_t>(mode)))
    return;
  // The logos are over: whatever the worker has not written by now, the
  // first entries fault themselves, and the title's frames have the
  // processor to themselves.
  if (mode == modenumber::kTitle) memory_.Stop();
  for (size_t i = 0; i < std::size(kServedScreens); ++i)
    if (kServedScreens[i].mode == mode) memory_.HandOver(i);
}

void Reserve::ScreenEntered(int mode) {
  if (memory_.GivenBack() || mode < 0 || mode >= modenumber::kModeCount) return;
  entered_.set(static_cast<size_t>(mode));
  const bool all = std::all_of(std::begin(kServedScreens), std::end(kServedScreens),
                               [&](const ServedScreen& served) { return entered_.test(static_cast<size_t>(served.mode)); });
  // keep_ is the largest share as passed by Start.
  if (all) memory_.GiveBack(keep_);
}

std::unique_ptr<Reserve> Start(int width, int height) {
  platform::ReservePlan plan = PlanFor(width, height);
  return std::make_unique<Reserve>(plan, plan.largestEntry);
}

void FirstFrameShown() {
  if (g_reserve) g_reserve->Begin();
}

void ScreenEntering(int mode) {
  if (g_reserve) g_reserve->ScreenEntering(mode);
}

void ScreenEntered(int mode) {
  if (g_reserve) g_reserve->ScreenEntered(mode);
}

}  // namespace gamememory
