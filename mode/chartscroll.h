// CChartScroll: the flow-chart menu's vertical scroll and the mini-map that
// shows and moves it: the chart's height, the scroll, the mini-map window
// (dragged, or jumped to by a click), drag-scrolling the chart itself, the
// wheel, and the mini-map's drawing with its blinking next nodes.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/types.h"

struct ChartMenuSettings;
class CChartModel;
class CPicture;
class CScreenServices;

class CChartScroll {
 public:
  // What the left button is doing.
  enum State { kIdle = 0, kWindowDrag = 1, kDragScroll = 2 };

  // `screen` may be null (an 800 x 600 screen).
  CChartScroll(const ChartMenuSettings& set, CScreenServices* screen);
  ~CChartScroll();
  // The mini-map's button and window pictures.
  void LoadPictures();
  // The mini-map's base picture of the displayed chart's keys.
  void LoadBase();
  CPicture* WindowPicture() const { return window_.get(); }

  int GetScrollY() const { return scrollY_; }
  // Scrolls to y (clamped) and moves the mini-map window with it.
  void SetScrollY(int y);
  int GetChartHeight() const { return chartHeight_; }
  // A new chart's height: the scroll is clamped to it.
  void SetChartHeight(int height);
  int GetMiniWindowY() const { return windowY_; }
  int GetMiniWindowHeight() const { return windowHeight_; }
  int GetState() const { return state_; }
  void SetState(State state) { state_ = state; }

  // --- Input, with the mouse's place ---
  // The left button went down over the chart: it drags the chart.
  void StartDragScroll(int mouseY);
  void DragWindow(int mouseY);
  void DragScroll(int mouseY);
  // A left click: true when it fell on the mini-map (the window jumps
  // there when it asks to, and a window drag begins).
  bool ClickMiniMap(platform::Point p);
  void Wheel(int wheel);

  void Print(const CChartModel& model);

 private:
  int ScreenHeight() const;
  void ClampScroll();
  void UpdateMiniWindow();
  // The mini-map window at y (clamped); the chart scrolls with it.
  void MoveMiniWindow(int y);

  const ChartMenuSettings& set_;
  CScreenServices* screen_;
  std::unique_ptr<CPicture> base_, button_, window_;
  int scrollY_ = 0;
  int chartHeight_ = 1;
  int state_ = kIdle;
  int windowY_ = 0;
  int windowHeight_ = 0;
  int blinkCounter_ = 0;
  int blinkOn_ = 1;
  int windowCounter_ = 0;
  // Where a mini-map or drag-scroll press began.
  int pressY_ = 0, pressScrollY_ = 0, pressWindowY_ = 0;
};
