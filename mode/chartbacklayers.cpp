/*
 * Loads and draws a chart menu's scrolling backgrounds: a column of full-screen back pictures
 * stacked one screen apart, and a centre picture that wraps in both directions. Load takes the
 * first kChannelBacks backs from the screen's effect pictures and owns the rest, and records in
 * shown_ which ones loaded. BackOffset turns the chart's vertical scroll into an offset scaled by
 * a percent; PrintBack uses it at 100, and PrintCenter uses it at the centre's own rate together
 * with the horizontal scroll that MoveCenter keeps. Without a screen, sizes fall back to 800 x
 * 600.
 */
#include "mode/chartbacklayers.h"

#include <algorithm>
#include <cstdio>

#include "graphics/picture.h"
#include "mode/chartdraw.h"
#include "mode/chartmenusettings.h"
#include "mode/chartscroll.h"
#include "services/screenservices.h"

namespace {
// Offsets are limited to plus or minus 2^29.
constexpr int kMaxOffset = 1 << 29;
}  // namespace

CChartBackLayers::CChartBackLayers(const ChartMenuSettings& set, const CChartScroll& scroll,
                                   CScreenServices* screen)
    : set_(set), scroll_(scroll), screen_(screen) {}

CChartBackLayers::~CChartBackLayers() = default;

int CChartBackLayers::ScreenWidth() const { return screen_ ? screen_->GetScreenWidth() : 800; }

int CChartBackLayers::ScreenHeight() const { return screen_ ? screen_->GetScreenHeight() : 600; }

void CChartBackLayers::Load(int c, int count, int64_t backHeight, bool menuLoads) {
  char name[300];
  backHeight_ = backHeight;
  extraBacks_.clear();
  // When the menu loads nothing, every back and the centre count as shown without a picture being
  // read.
  shown_.assign(static_cast<size_t>(count), menuLoads ? 0 : 1);
  if (menuLoads && *set_.tagBack) {
    for (int k = 1; k <= count; ++k) {
      // A tag "bk", chart c 0 and back 2 give "bk1_2".
      std::snprintf(name, sizeof name, "%s%d_%d", set_.tagBack, c + 1, k);
      CPicture* picture = nullptr;
      // Backs past kChannelBacks are appended in order, so back k sits in extraBacks_ at k -
      // kChannelBacks - 1, as BackPicture expects.
      if (k <= kChannelBacks) {
        picture = screen_ ? screen_->GetEffectPicture(k - 1) : nullptr;
      } else {
        extraBacks_.push_back(std::make_unique<CPicture>());
        picture = extraBacks_.back().get();
      }
      shown_[static_cast<size_t>(k - 1)] = picture && chartdraw::LoadNamed(picture, name) ? 1 : 0;
    }
  }
  centerShown_ = !menuLoads;
  if (menuLoads && *set_.tagCenter) {
    std::snprintf(name, sizeof name, "%s%d", set_.tagCenter, c + 1);
    CPicture* picture = screen_ ? screen_->GetEffectPicture(set_.centerPicLayer) : nullptr;
    centerShown_ = picture && chartdraw::LoadNamed(picture, name);
  }
}

void CChartBackLayers::Release() {
  extraBacks_.clear();
  shown_.clear();
  centerShown_ = false;
}

void CChartBackLayers::MoveCenter(int64_t dx) {
  const int width = screen_ ? std::max(1, screen_->GetScreenWidth()) : 800;
  const int64_t moved = int64_t{centerScrollX_} + dx + width;
  // Wraps into 0..width - 1 even for large negative moves: width 800, scroll 100 and dx -300 give
  // 600.
  centerScrollX_ = static_cast<int>(((moved % width) + width) % width);
}

int CChartBackLayers::BackOffset(int percent) const {
  const int64_t height = ScreenHeight();
  const int64_t backExtra = backHeight_ - height;
  const int64_t chartExtra = int64_t{scroll_.GetChartHeight()} - height;
  // There is no parallax unless both the backs and the chart are taller than the screen.
  if (backExtra <= 0 || chartExtra <= 0) return 0;
  // Settings and charts of any size: the product is taken in 128 bits.
  const __int128 offset =
      -static_cast<__int128>(backExtra) * percent * scroll_.GetScrollY() / (chartExtra * 100);
  return static_cast<int>(std::clamp<__int128>(offset, -kMaxOffset, kMaxOffset));
}

CPicture* CChartBackLayers::BackPicture(int i) const {
  if (i < 0 || i >= static_cast<int>(shown_.size()) || !shown_[static_cast<size_t>(i)])
    return nullptr;
  if (i < kChannelBacks) return screen_ ? screen_->GetEffectPicture(i) : nullptr;
  const size_t k = static_cast<size_t>(i - kChannelBacks);
  return k < extraBacks_.size() ? extraBacks_[k].get() : nullptr;
}

CPicture* CChartBackLayers::CenterPicture() const {
  return centerShown_ && screen_ ? screen_->GetEffectPicture(set_.centerPicLayer) : nullptr;
}

void CChartBackLayers::PrintBack() {
  const int height = ScreenHeight();
  const int width = ScreenWidth();
  const int d = BackOffset(100);
  for (int i = 0; i < static_cast<int>(shown_.size()); ++i) {
    const int y = d + height * i;
    CPicture* back = BackPicture(i);
    // Only backs that overlap the screen are drawn.
    if (back && y < height && y + height > 0) back->Blt(0, y, 0, 0, width, height, 0);
  }
}

void CChartBackLayers::PrintCenter() {
  CPicture* center = CenterPicture();
  if (!center) return;
  const int height = std::max(ScreenHeight(), 1);
  const int width = ScreenWidth();
  // Taken modulo the height, so a 2 x 3 grid of copies always covers the screen.
  const int d = BackOffset(set_.centerMulti) % height;
  for (int i = 0; i < 2; ++i)
    for (int j = 0; j < 3; ++j) {
      const int x = width * i - centerScrollX_;
      const int y = d + height * (j - 1);
      if (-height < y && y < height) center->Blt(x, y, 0, 0, width, height, 1);
    }
}
