/*
 * Keeps the chart's vertical scroll and the mini-map window in step, and draws the mini-map.
 * scrollY_ is held in 0..chartHeight - screen height. The window's place and height are the scroll
 * and the screen height scaled by sizeY / chartHeight. ClickMiniMap and StartDragScroll record the
 * press values and set state_. DragWindow and DragScroll then move relative to those values. Print
 * also advances the blink and window-opacity counters, so each call is one animation step.
 */
#include "mode/chartscroll.h"

#include <algorithm>
#include <cstdint>

#include "graphics/picture.h"
#include "mode/chartdraw.h"
#include "mode/chartmenusettings.h"
#include "mode/chartmodel.h"
#include "platform/clamp.h"
#include "savedata/chartfile.h"
#include "services/screenservices.h"
#include "widget/floatinglayer.h"

CChartScroll::CChartScroll(const ChartMenuSettings& set, CScreenServices* screen)
    : set_(set), screen_(screen) {}

void CChartScroll::LoadPictures() {
  button_ = chartdraw::LoadPicture(set_.fileMiniButton);
  window_ = chartdraw::LoadPicture(set_.fileMiniWindow);
}

CChartScroll::~CChartScroll() = default;

void CChartScroll::LoadBase() {
  // The old base is freed before the new one loads.
  base_.reset();
  base_ = chartdraw::LoadPicture(set_.mini.fileBase);
}

int CChartScroll::ScreenHeight() const { return screen_ ? screen_->GetScreenHeight() : 600; }

void CChartScroll::SetScrollY(int y) {
  scrollY_ = y;
  ClampScroll();
  UpdateMiniWindow();
}

void CChartScroll::SetChartHeight(int height) {
  chartHeight_ = height;
  ClampScroll();
  UpdateMiniWindow();
}

void CChartScroll::ClampScroll() {
  // The lower bound is applied last, so a chart shorter than the screen scrolls to 0. Example:
  // chart 500 on a 600 screen gives -100, then 0.
  scrollY_ = std::min(scrollY_, chartHeight_ - ScreenHeight());
  scrollY_ = std::max(scrollY_, 0);
}

void CChartScroll::UpdateMiniWindow() {
  const int64_t height = ScreenHeight();
  const int64_t chart = platform::AtLeast1(chartHeight_);
  // Example: sizeY 200, screen 600 and chart 2400 give a 50-pixel window. A scroll of 900 places
  // it at 75.
  windowHeight_ = static_cast<int>(int64_t{set_.mini.sizeY} * height / chart);
  windowY_ = static_cast<int>(int64_t{set_.mini.sizeY} * scrollY_ / chart);
}

void CChartScroll::MoveMiniWindow(int y) {
  const int64_t sizeY = std::max(set_.mini.sizeY, 1);
  // The window is kept inside the mini-map. The scroll is the inverse scaling, then clamped, while
  // windowY_ keeps the clamped window place.
  windowY_ = platform::ClampInt(y, 0, sizeY - windowHeight_);
  scrollY_ = static_cast<int>(int64_t{windowY_} * chartHeight_ / sizeY);
  ClampScroll();
}

void CChartScroll::StartDragScroll(int mouseY) {
  state_ = kDragScroll;
  pressY_ = mouseY;
  pressScrollY_ = scrollY_;
}

void CChartScroll::DragWindow(int mouseY) {
  // The window moves by the mouse's travel since the press, from where it was then.
  MoveMiniWindow(platform::ClampInt(int64_t{pressWindowY_} + mouseY - pressY_));
}

void CChartScroll::DragScroll(int mouseY) {
  const int64_t d = int64_t{mouseY} - pressY_;
  const int64_t s = set_.captureReverse ? -1 : 1;
  const int64_t height = std::max(ScreenHeight(), 1);
  // Mode 3 scales the drag so one screen's travel covers the whole scroll range. Example: chart
  // 2400, screen 600 and a drag of 100 scroll 300. Otherwise the scroll follows the pointer 1:1.
  // captureReverse flips the direction.
  const int64_t step = set_.mainCaptureOk == 3 ? d * (chartHeight_ - height) / height : d;
  SetScrollY(platform::ClampInt(int64_t{pressScrollY_} - step * s));
}

bool CChartScroll::ClickMiniMap(platform::Point p) {
  const ChartMenuSettings::MiniMap& m = set_.mini;
  const int64_t x = int64_t{p.x} - (int64_t{m.baseX} + m.printX);
  const int64_t y = int64_t{p.y} - (int64_t{m.baseY} + m.printY);
  // The point is made relative to the mini-map's drawn origin. A miss returns false and leaves the
  // state alone.
  if (x < 0 || x >= m.sizeX || y < 0 || y >= m.sizeY) return false;
  const int64_t top = int64_t{windowY_} + set_.miniWindowPrintY;
  const int64_t span = int64_t{windowHeight_} + set_.miniWindowUp + set_.miniWindowDown;
  // With auto-jump, a click outside the window band (the window plus its up and down margins)
  // centres the window on the click before the drag begins.
  if (set_.autoJumpMiniWindow == 1 && (y < top || y >= top + span))
    MoveMiniWindow(static_cast<int>(y - windowHeight_ / 2));
  state_ = kWindowDrag;
  pressY_ = p.y;
  pressWindowY_ = windowY_;
  return true;
}

void CChartScroll::Wheel(int wheel) {
  // Each wheel unit scrolls scrollSpeed pixels; positive values scroll up.
  SetScrollY(platform::ClampInt(int64_t{scrollY_} - int64_t{wheel} * set_.scrollSpeed));
}

void CChartScroll::Print(const CChartModel& model) {
  const ChartMenuSettings::MiniMap& m = set_.mini;
  if (base_) base_->Blt(m.baseX, m.baseY, 0, 0, base_->GetWidth(), base_->GetHeight(), 1);
  const int ox = floating::Offset(m.baseX, m.printX), oy = floating::Offset(m.baseY, m.printY);
  // The blink toggles every miniButtonTime calls. Next nodes are hidden during the off phase.
  if (++blinkCounter_ >= set_.miniButtonTime) {
    blinkCounter_ = 0;
    blinkOn_ ^= 1;
  }
  const CChartFile* chart = model.GetChart(model.GetDisplayedChart());
  if (chart && button_) {
    const int dw = set_.miniButtonSizeX, dh = set_.miniButtonSizeY;
    for (int i = 0; i < chart->GetCount(); ++i) {
      const int n = chart->GetNodeNumber(i);
      // The state picks a column of the button sheet: 0 plain, 1 all seen, 2 current, 3 next.
      // Later checks override earlier ones.
      int state = model.IsAllSeen(n) ? 1 : 0;
      if (n == model.GetCurrentNode()) state = 2;
      if (model.IsNext(n)) {
        if (!blinkOn_) continue;
        state = 3;
      }
      const platform::Point p = chart->GetNodePos(n);
      // Node positions scale into the mini-map: x by the slot area's width and y by the chart's
      // height.
      const int x = static_cast<int>(int64_t{p.x} * m.sizeX / set_.slotAreaSizeX) - dw / 2;
      const int y = static_cast<int>(int64_t{p.y} * m.sizeY / platform::AtLeast1(chartHeight_)) - dh / 2;
      button_->Blt(floating::Offset(ox, x), floating::Offset(oy, y), state * dw, 0, dw, dh, 1);
    }
  }
  const int time = std::max(set_.miniWindowTime, 1);
  windowCounter_ = (windowCounter_ + 1) % time;
  // The window's opacity swings between the two percents over miniWindowTime calls.
  const int opacity = set_.miniWindowPercent1 + (set_.miniWindowPercent2 - set_.miniWindowPercent1) *
                                                    chartdraw::Fold(windowCounter_, time) /
                                                    chartdraw::HalfPeriod(time);
  if (!window_) return;
  const int up = set_.miniWindowUp, down = set_.miniWindowDown;
  const int w = set_.miniWindowSizeX;
  // The window picture is cut into a top of `up` rows, a bottom of `down` rows and a middle band
  // stretched to the window's height.
  const int band = window_->GetHeight() - up - down;
  const int x = floating::Offset(ox, set_.miniWindowPrintX);
  const int y = floating::Offset(floating::Offset(oy, windowY_), set_.miniWindowPrintY);
  window_->TransLucentBlt(x, y, 0, 0, w, up, opacity);
  if (band > 0 && windowHeight_ > 0)
    window_->StretchBlt(x, y + up, w, windowHeight_, 0, up, w, band, opacity, 1);
  window_->TransLucentBlt(x, y + up + windowHeight_, 0, up + std::max(band, 0), w, down, opacity);
}
