/*
 * Draws the flow-chart menu's node buttons and the links between them for the displayed chart. The
 * constructor reads the atlas grid from the chart-1 first atlas. LoadAtlases loads the displayed
 * chart's atlases, and NodeCell maps a node number to a cell in them. PrintLinks, EraseButtonBacks
 * and PrintButtons walk the chart's nodes through NodeScreenPos and ButtonLook, so erased and
 * drawn buttons get the same place and zoom. hoveredNode_ changes link colours, button zoom and
 * mark spacing. Advance steps the two counters that GetPulseZoom and PrintLine turn into
 * back-and-forth animations.
 */
#include "mode/chartnodes.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>

#include "graphics/line.h"
#include "graphics/picture.h"
#include "mode/chartbacklayers.h"
#include "mode/chartdraw.h"
#include "mode/chartmenusettings.h"
#include "mode/chartmodel.h"
#include "mode/chartscroll.h"
#include "platform/clamp.h"
#include "savedata/chartfile.h"
#include "services/screenservices.h"
#include "widget/floatinglayer.h"

namespace {

// A link is drawn when either end lies on screen or within this many pixels outside it.
constexpr int kLineMargin = 2;
// Both EraseButtonBacks and PrintButton clamp the zoom to this cap, so the erased area matches the
// drawn one.
constexpr int kMaxZoom = ChartMenuSettings::kMaxZoomPercent;

// The opaque or translucent, plain or zoomed cell of a picture, centred on
// (cx, cy) when zoomed.
void DrawCell(CPicture* picture, int x, int y, int sx, int sy, int w, int h, int zoom,
              int opacity) {
  // A null picture draws nothing.
  if (!picture) return;
  // Unzoomed and fully opaque cells take the plain Blt path.
  if (zoom == 100 && opacity >= 100) {
    picture->Blt(x, y, sx, sy, w, h, 1);
    return;
  }
  // The 64-bit product avoids overflow. Example: w 64 at zoom 150 gives zw 96 and an x shift of
  // (64 - 96) / 2 = -16, so the scaled cell keeps the plain cell's centre.
  const int zw = static_cast<int>(int64_t{w} * zoom / 100), zh = static_cast<int>(int64_t{h} * zoom / 100);
  // Opacity is clamped to 0..100 before the stretched draw.
  picture->StretchBlt(x + (w - zw) / 2, y + (h - zh) / 2, zw, zh, sx, sy, w, h,
                      std::clamp(opacity, 0, 100), 1);
}

}  // namespace

CChartNodes::CChartNodes(const ChartMenuSettings& set, const CChartModel& model,
                         const CChartScroll& scroll, CScreenServices* screen)
    : set_(set), model_(model), scroll_(scroll), screen_(screen) {
  // The first atlas gives the cells per atlas.
  CPicture first;
  // The first atlas is the tag plus chart 1, atlas 1, following the same name pattern that
  // LoadAtlases formats.
  const std::string name = set_.nodes.tagSlot + std::string("1_1");
  // If that atlas fails to load, the grid stays at its 1 x 1 defaults.
  if (chartdraw::LoadNamed(&first, name.c_str())) {
    atlasCols_ = platform::AtLeast1(first.GetWidth() / set_.slotSizeX);
    atlasRows_ = platform::AtLeast1(first.GetHeight() / set_.slotSizeY);
  }
  cursor_ = chartdraw::LoadPicture(set_.nodes.fileCursor);
  notLook_ = chartdraw::LoadPicture(set_.nodes.fileNotLook);
  compMark_ = chartdraw::LoadPicture(set_.nodes.fileComp);
}

CChartNodes::~CChartNodes() = default;

// With no screen services the size falls back to 800 x 600.
int CChartNodes::ScreenWidth() const { return screen_ ? screen_->GetScreenWidth() : 800; }

int CChartNodes::ScreenHeight() const { return screen_ ? screen_->GetScreenHeight() : 600; }

// The displayed chart's node numbers start at chart index times the block size.
void CChartNodes::LoadAtlases() {
  const int c = model_.GetDisplayedChart();
  char name[300];
  // Old atlases are dropped first, so a missing chart leaves none loaded.
  atlases_.clear();
  const CChartFile* chart = model_.GetChart(c);
  const int64_t cells = int64_t{atlasCols_} * atlasRows_;
  // This rounds up. Example: a 5 x 4 grid holds 20 cells; chart 1 with block size 1000 and highest
  // node 1045 needs 46 cells, and (46 + 19) / 20 gives 3 atlases. The count is also capped by
  // maxAtlases.
  const int64_t needed =
      chart ? (int64_t{chart->GetMaxNodeNumber()} - int64_t{c} * model_.GetBlockSize() + 1 + cells - 1) /
                  cells
            : 0;
  for (int64_t k = 1; k <= needed && k <= set_.nodes.maxAtlases; ++k) {
    // Names use the chart and atlas numbers counted from 1.
    std::snprintf(name, sizeof name, "%s%d_%lld", set_.nodes.tagSlot, c + 1, static_cast<long long>(k));
    // Each result is pushed even when loading fails, so index k - 1 always holds atlas k; NodeCell
    // rejects null entries.
    atlases_.push_back(chartdraw::LoadPicture(name));
  }
}

void CChartNodes::Release() { atlases_.clear(); }

// Both periods are at least 1: the settings hold them there when read.
void CChartNodes::Advance() {
  // Each counter wraps to 0 at the end of its period.
  pulseCounter_ = (pulseCounter_ + 1) % set_.nodes.buttonMultiCount;
  lineColorCounter_ = (lineColorCounter_ + 1) % set_.nodes.lineColorCount;
}

int CChartNodes::GetPulseZoom() const {
  const int count = set_.nodes.buttonMultiCount;
  // The zoom is exactly 100 when Fold gives 0 and moves toward buttonMulti in proportion to Fold
  // over HalfPeriod.
  return 100 + (set_.nodes.buttonMulti - 100) * chartdraw::Fold(pulseCounter_, count) /
                   chartdraw::HalfPeriod(count);
}

void CChartNodes::NodeScreenPos(int n, int* x, int* y) const {
  const CChartFile* chart = model_.GetChart(model_.GetDisplayedChart());
  // Without a chart, every node sits at the chart origin. The result is the button's centre;
  // subtracting the scroll moves nodes up as the chart scrolls down.
  const platform::Point p = chart ? chart->GetNodePos(n) : platform::Point{0, 0};
  *x = floating::Offset(p.x, set_.slotAreaStartX);
  *y = floating::Offset(int64_t{p.y} + set_.slotAreaStartY, -int64_t{scroll_.GetScrollY()});
}

bool CChartNodes::IsButtonVisible(int x, int y) const {
  // The margin is uneven: a slot width to the left, two slot heights above and one below, so
  // partly visible buttons and their marks still draw.
  return x >= -set_.slotSizeX && x < ScreenWidth() && y >= -2 * set_.slotSizeY &&
         y < ScreenHeight() + set_.slotSizeY;
}

// The checks run in order of precedence, and the first match wins.
int CChartNodes::LinkColor(int n, int i) const {
  const CChartFile* chart = model_.GetChart(model_.ChartOf(n));
  const int target = chart ? chart->GetLinkTarget(n, i) : -1;
  // Links from the current node to a next node get colour 4, or colour 5 when that target is
  // hovered.
  if (n == model_.GetCurrentNode() && model_.IsNext(target)) return target == hoveredNode_ ? 5 : 4;
  // The flag stores a link index plus 1. Example: flag 3 marks link 2 with colour 1.
  if (model_.Slots().GetFlag(n) == i + 1) return 1;
  // Only the first 8 links have passed bits. A passed link gets colour 2 and any other link gets
  // colour 3.
  if (i < 8 && (model_.Slots().GetPassed(n) >> i & 1)) return 2;
  return 3;
}

void CChartNodes::PrintLine(int x1, int y1, int x2, int y2, int color) {
  // Out-of-range colours are clamped to 1..kLineColors, then used as 0-based rows.
  const int* c = set_.nodes.lineColor[std::clamp(color, 1, ChartMenuSettings::Nodes::kLineColors) - 1];
  int r = c[0], g = c[1], b = c[2];
  // Colour 5 blends from colour 4's RGB toward its own by t / half as the colour counter runs.
  if (color == 5) {
    // From colour 4 to colour 5 and back over the colour period.
    const int* from = set_.nodes.lineColor[3];
    const int t = chartdraw::Fold(lineColorCounter_, set_.nodes.lineColorCount);
    const int half = chartdraw::HalfPeriod(set_.nodes.lineColorCount);
    r = from[0] + (c[0] - from[0]) * t / half;
    g = from[1] + (c[1] - from[1]) * t / half;
    b = from[2] + (c[2] - from[2]) * t / half;
  }
  // These are the offsets of the centre stroke and its four neighbours, used to thicken a line.
  static constexpr int kThick[5][2] = {{0, 0}, {1, 0}, {0, 1}, {-1, 0}, {0, -1}};
  // Colours 1 and 5 use all five strokes. The others use three: the centre, one pixel right and
  // one pixel down.
  const int count = color == 1 || color == 5 ? 5 : 3;
  CLine line;
  for (int k = 0; k < count; ++k)
    line.Line(x1 + kThick[k][0], y1 + kThick[k][1], x2 + kThick[k][0], y2 + kThick[k][1], r, g, b);
}

void CChartNodes::PrintLinks() {
  const int displayed = model_.GetDisplayedChart();
  const CChartFile* chart = model_.GetChart(displayed);
  if (!chart) return;
  const int width = ScreenWidth();
  const int height = ScreenHeight();
  auto inside = [&](int x, int y) {
    return x >= -kLineMargin && x < width + kLineMargin && y >= -kLineMargin &&
           y < height + kLineMargin;
  };
  for (int i = 0; i < chart->GetCount(); ++i) {
    const int n = chart->GetNodeNumber(i);
    int x1, y1;
    NodeScreenPos(n, &x1, &y1);
    for (int k = 0; k < chart->GetLinkCount(n); ++k) {
      const int t = chart->GetLinkTarget(n, k);
      // Targets that are not nodes, or that belong to another chart, get no line.
      if (!model_.Slots().IsNode(t) || model_.ChartOf(t) != displayed) continue;
      int x2, y2;
      NodeScreenPos(t, &x2, &y2);
      // A line with both ends off screen is still drawn when it spans the screen from above to
      // below.
      const bool crosses = (y1 < 0 && y2 >= height) || (y2 < 0 && y1 >= height);
      if (inside(x1, y1) || inside(x2, y2) || crosses) PrintLine(x1, y1, x2, y2, LinkColor(n, k));
    }
  }
}

// The precedence is current, then next, then unseen, then closed (grey), then a plain cell. Zoom
// and opacity start at 100 and change only for the hovered or next cases.
CChartNodes::Look CChartNodes::ButtonLook(int n, int* zoom, int* opacity) const {
  *zoom = 100;
  *opacity = 100;
  const bool hovered = n == hoveredNode_;
  if (n == model_.GetCurrentNode()) {
    if (hovered) *zoom = set_.nodes.selectButtonMulti2;
    return kLookCurrent;
  }
  // Next buttons pulse with GetPulseZoom unless hovered, and are drawn at the "ok" opacity.
  if (model_.IsNext(n)) {
    *zoom = hovered ? set_.nodes.selectButtonMulti : GetPulseZoom();
    *opacity = hovered ? set_.nodes.selectSlotTrans : set_.nodes.selectOkSlotTrans;
    return kLookCell;
  }
  if (!model_.IsSeen(n)) return kLookNotSeen;
  if (!model_.IsOpen(n)) return kLookGrey;
  if (hovered) {
    *zoom = set_.nodes.selectButtonMulti2;
    *opacity = set_.nodes.selectSlotTrans;
  }
  return kLookCell;
}

bool CChartNodes::NodeCell(int n, CPicture** atlas, int* sx, int* sy) const {
  // i is the node's index within its chart's block, and k is the atlas that holds it. Example:
  // with a 5 x 4 grid, i 27 gives atlas 1, column 27 % 5 = 2 and row (27 / 5) % 4 = 1.
  const int64_t i = int64_t{n} - int64_t{model_.ChartOf(n)} * model_.GetBlockSize();
  const int64_t cells = int64_t{atlasCols_} * atlasRows_;
  const int64_t k = i / cells;
  // A negative index, an atlas past the loaded ones or a failed atlas yields false.
  if (i < 0 || k >= static_cast<int64_t>(atlases_.size()) || !atlases_[static_cast<size_t>(k)])
    return false;
  *atlas = atlases_[static_cast<size_t>(k)].get();
  *sx = static_cast<int>(i % atlasCols_) * set_.slotSizeX;
  *sy = static_cast<int>((i / atlasCols_) % atlasRows_) * set_.slotSizeY;
  // The cell must also fit inside the atlas's pixels.
  return *sx + set_.slotSizeX <= (*atlas)->GetWidth() && *sy + set_.slotSizeY <= (*atlas)->GetHeight();
}

// For each visible button, this copies the zoomed button rectangle back from every back layer it
// overlaps.
void CChartNodes::EraseButtonBacks(const CChartBackLayers& backs) {
  const CChartFile* chart = model_.GetChart(model_.GetDisplayedChart());
  // With no chart or no back layers there is nothing to restore.
  if (!chart || backs.GetBackCount() == 0) return;
  const int height = ScreenHeight();
  const int d = backs.BackOffset(100);
  for (int i = 0; i < chart->GetCount(); ++i) {
    const int n = chart->GetNodeNumber(i);
    int x, y, zoom, opacity;
    NodeScreenPos(n, &x, &y);
    if (!IsButtonVisible(x, y)) continue;
    ButtonLook(n, &zoom, &opacity);
    zoom = std::clamp(zoom, 0, kMaxZoom);
    const int w = static_cast<int>(int64_t{set_.slotSizeX} * zoom / 100);
    const int h = static_cast<int>(int64_t{set_.slotSizeY} * zoom / 100);
    const int left = x - w / 2, top = y - h / 2;
    for (int k = 0; k < backs.GetBackCount(); ++k) {
      // Layer k covers screen rows from backTop to backTop + height.
      const int backTop = d + height * k;
      // Example: height 600, offset -300 and k 1 give backTop 300. A 64-pixel button with top 280
      // gets rows 300..344, read from row 0 of that layer.
      const int from = std::max(top, backTop), to = std::min(top + h, backTop + height);
      CPicture* back = backs.BackPicture(k);
      if (back && from < to) back->Blt(left, from, left, from - backTop, w, to - from, 0);
    }
  }
}

void CChartNodes::PrintButtons() {
  const CChartFile* chart = model_.GetChart(model_.GetDisplayedChart());
  if (!chart) return;
  for (int i = 0; i < chart->GetCount(); ++i) PrintButton(chart->GetNodeNumber(i));
}

void CChartNodes::PrintButton(int n) {
  int x, y, zoom, opacity;
  NodeScreenPos(n, &x, &y);
  if (!IsButtonVisible(x, y)) return;
  const Look look = ButtonLook(n, &zoom, &opacity);
  zoom = std::clamp(zoom, 0, kMaxZoom);
  const int w = set_.slotSizeX, h = set_.slotSizeY;
  const int left = x - w / 2, top = y - h / 2;
  // Unseen nodes show only the not-seen picture, centred on the node, with no cell and no marks.
  if (look == kLookNotSeen) {
    if (notLook_)
      notLook_->Blt(x - notLook_->GetWidth() / 2, y - notLook_->GetHeight() / 2, 0, 0,
                    notLook_->GetWidth(), notLook_->GetHeight(), 1);
    return;
  }
  CPicture* atlas = nullptr;
  int sx = 0, sy = 0;
  if (!NodeCell(n, &atlas, &sx, &sy)) return;
  if (look == kLookGrey)
    atlas->GreyBlt(left, top, sx, sy, w, h, 1);
  else
    DrawCell(atlas, left, top, sx, sy, w, h, zoom, opacity);
  if (look == kLookCurrent && cursor_)
    DrawCell(cursor_.get(), left, top, 0, 0, w, h, zoom, 100);
  const int zw = static_cast<int>(int64_t{w} * zoom / 100), zh = static_cast<int>(int64_t{h} * zoom / 100);
  const bool hoveredLook = n == hoveredNode_ && look != kLookCurrent;
  // Marks start at the zoomed cell's top-left. A hovered button other than the current one spaces
  // its marks by buttonMulti instead of its own zoom.
  PrintMarks(n, x - zw / 2, y - zh / 2, hoveredLook ? set_.nodes.buttonMulti : zoom);
}

// With one sub-item or none, a single mark appears once the node is all seen. Otherwise there is
// one mark per sub-item: solid when its bit is set, translucent at compPercent when it is not.
void CChartNodes::PrintMarks(int n, int left, int top, int zoom) {
  if (!compMark_) return;
  const int size = model_.SeenSize(n);
  const int seen = model_.Slots().GetSeen(n);
  const int w = set_.nodes.compSizeX, h = set_.nodes.compSizeY;
  if (size <= 1) {
    if (model_.IsAllSeen(n)) compMark_->Blt(left + set_.nodes.compPrintX, top + set_.nodes.compPrintY, 0, 0, w, h, 1);
    return;
  }
  // No marks are drawn until at least one of the first `size` bits is set. Example: size 3 and
  // seen 0b101 give solid, translucent, solid; seen 0b1000 gives none.
  if (!(seen & ((1 << size) - 1))) return;
  for (int j = 0; j < size; ++j) {
    const int x = floating::Offset(floating::Offset(left, set_.nodes.compPrintX),
                                   int64_t{j} * set_.nodes.compNextX * zoom / 100);
    const int y = floating::Offset(floating::Offset(top, set_.nodes.compPrintY), int64_t{j} * set_.nodes.compNextY);
    if (seen >> j & 1)
      compMark_->Blt(x, y, 0, 0, w, h, 1);
    else
      compMark_->TransLucentBlt(x, y, 0, 0, w, h, set_.nodes.compPercent);
  }
}
