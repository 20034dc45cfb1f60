// CChartBackLayers: the flow-chart menu's back and centre layers. The back
// pictures of a chart stack one screen each and move with the scroll; the
// centre picture repeats, moves with the scroll at its own parallax and
// scrolls sideways. The first kChannelBacks back pictures and the centre
// picture are the pictures of effect channels (loaded there by the menu,
// or left to the back script as they are); further back pictures are the
// layers' own.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

struct ChartMenuSettings;
class CChartScroll;
class CPicture;
class CScreenServices;

class CChartBackLayers {
 public:
  static constexpr int kChannelBacks = 4;

  // `screen` may be null (an 800 x 600 screen and no channel pictures).
  CChartBackLayers(const ChartMenuSettings& set, const CChartScroll& scroll,
                   CScreenServices* screen);
  ~CChartBackLayers();
  // The layers of chart c: `count` back pictures making a back `backHeight`
  // tall. With `menuLoads` false the channels' pictures show as they are.
  void Load(int c, int count, int64_t backHeight, bool menuLoads);
  void Release();

  // The centre layer moves `dx` sideways, wrapping at the screen's width.
  void MoveCenter(int64_t dx);
  int GetCenterScrollX() const { return centerScrollX_; }
  // The back layers' vertical offset at `percent` parallax (0 when the back
  // or the chart is no taller than the screen).
  int BackOffset(int percent) const;
  int GetBackCount() const { return static_cast<int>(shown_.size()); }
  // Back picture i, null when not shown (a file that failed to load).
  CPicture* BackPicture(int i) const;

  void PrintBack();
  void PrintCenter();

 private:
  CPicture* CenterPicture() const;
  int ScreenWidth() const;
  int ScreenHeight() const;

  const ChartMenuSettings& set_;
  const CChartScroll& scroll_;
  CScreenServices* screen_;
  std::vector<uint8_t> shown_;  // per back picture of the chart
  std::vector<std::unique_ptr<CPicture>> extraBacks_;
  bool centerShown_ = false;
  int64_t backHeight_ = 0;
  int centerScrollX_ = 0;
};
