// CChartNodes: the flow-chart menu's node buttons and the links between
// them. Buttons tell reached, seen, closed, unseen and next (pulsing) nodes
// apart and carry the seen marks of their sub-items; links are coloured by
// whether they were passed or taken last, the one to the hovered next node
// shifting between two colours. A node's button is the cell of its number
// in the chart's atlases; a node without a cell draws no button.
#pragma once

#include <memory>
#include <vector>

struct ChartMenuSettings;
class CChartBackLayers;
class CChartModel;
class CChartScroll;
class CPicture;
class CScreenServices;

class CChartNodes {
 public:
  enum Look { kLookNone, kLookNotSeen, kLookGrey, kLookCell, kLookCurrent };

  // Reads the cells per atlas from the first atlas and loads the cursor,
  // the not-seen button and the seen mark. `screen` may be null (an
  // 800 x 600 screen).
  CChartNodes(const ChartMenuSettings& set, const CChartModel& model, const CChartScroll& scroll,
              CScreenServices* screen);
  ~CChartNodes();
  // The atlases of the displayed chart: as many as its highest node needs.
  void LoadAtlases();
  void Release();
  CPicture* MarkPicture() const { return compMark_.get(); }

  int GetHoveredNode() const { return hoveredNode_; }
  void SetHoveredNode(int n) { hoveredNode_ = n; }
  // The pulse of next buttons and the hovered link advance one frame.
  void Advance();
  int GetPulseZoom() const;

  // The screen point of node n of the displayed chart.
  void NodeScreenPos(int n, int* x, int* y) const;
  bool IsButtonVisible(int x, int y) const;
  // Link colour (1..5) of link i of node n.
  int LinkColor(int n, int i) const;
  // The zoom (percent) and opacity of node n's button, and its look.
  Look ButtonLook(int n, int* zoom, int* opacity) const;

  void PrintLinks();
  // The back layers' pixels under each button, drawn again.
  void EraseButtonBacks(const CChartBackLayers& backs);
  void PrintButtons();

 private:
  int ScreenWidth() const;
  int ScreenHeight() const;
  void PrintLine(int x1, int y1, int x2, int y2, int color);
  void PrintButton(int n);
  void PrintMarks(int n, int left, int top, int zoom);
  // The atlas and cell of node n; false without one.
  bool NodeCell(int n, CPicture** atlas, int* sx, int* sy) const;

  const ChartMenuSettings& set_;
  const CChartModel& model_;
  const CChartScroll& scroll_;
  CScreenServices* screen_;
  int atlasCols_ = 1, atlasRows_ = 1;
  std::vector<std::unique_ptr<CPicture>> atlases_;
  std::unique_ptr<CPicture> cursor_, notLook_, compMark_;
  int hoveredNode_ = -1;
  int pulseCounter_ = 0;
  int lineColorCounter_ = 0;
};
