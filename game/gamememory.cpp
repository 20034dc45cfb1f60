#include "game/gamememory.h"

#include <algorithm>

namespace gamememory {

namespace {

// The reserve that ScreenEntered tells; null when none lives.
Reserve* g_reserve = nullptr;

size_t ScreenPictureBytes(int width, int height) {
  if (width <= 0 || height <= 0) return 0;
  return static_cast<size_t>(width) * static_cast<size_t>(height) * 4;
}

}  // namespace

size_t ReserveBytes(int width, int height) {
  return ScreenPictureBytes(width, height) * kScreenPictures;
}

platform::ReservePlan PlanFor(int width, int height) {
  platform::ReservePlan plan;
  plan.bytes = ReserveBytes(width, height);
  plan.largestEntry = ScreenPictureBytes(width, height) * kLargestEntryPictures;
  plan.worthMs = kWorthMs;
  return plan;
}

Reserve::Reserve(const platform::ReservePlan& plan, size_t keep) : memory_(plan), keep_(keep) {
  g_reserve = this;
}

Reserve::~Reserve() {
  if (g_reserve == this) g_reserve = nullptr;
}

void Reserve::ScreenEntered(int mode) {
  if (memory_.GivenBack() || mode < 0 || mode >= modenumber::kModeCount) return;
  // The logos are over: whatever the worker has not written by now, the
  // first entries fault themselves, and the title's frames have the
  // processor to themselves.
  if (mode == modenumber::kTitle && !memory_.Stopped()) memory_.Stop();
  entered_.set(static_cast<size_t>(mode));
  const bool all = std::all_of(std::begin(kServedScreens), std::end(kServedScreens),
                               [&](int served) { return entered_.test(static_cast<size_t>(served)); });
  if (all) memory_.GiveBack(keep_);
}

std::unique_ptr<Reserve> Start(int width, int height) {
  const platform::ReservePlan plan = PlanFor(width, height);
  return std::make_unique<Reserve>(plan, plan.largestEntry);
}

void ScreenEntered(int mode) {
  if (g_reserve) g_reserve->ScreenEntered(mode);
}

}  // namespace gamememory
