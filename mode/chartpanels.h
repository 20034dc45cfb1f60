// CChartPanels: the flow-chart menu's panels over the chart: the completion
// panel (the displayed chart's and the total percentage), the description
// window of the node under the pointer (above or below, giving way to the
// pointer) and the hand shown while the chart is dragged.
#pragma once

#include <memory>

struct ChartMenuSettings;
class CChartModel;
class CFontPrint;
class CMouseStatus;
class CNumberPrint;
class CPicture;
class CTextPrint;

class CChartPanels {
 public:
  CChartPanels(const ChartMenuSettings& set, const CChartModel& model);
  ~CChartPanels();
  // The completion panel, description window and hand pictures.
  void LoadPictures();
  // The completion digits' font picture, and the description's font (none:
  // no texts).
  void LoadFonts(CFontPrint* font);
  void Release();
  CPicture* DescWindowPicture() const { return descWindow_.get(); }
  // The texts' printer, null without a font.
  CTextPrint* Text() const { return text_.get(); }

  int GetDescNode() const { return descNode_; }
  void SetDescNode(int n) { descNode_ = n; }
  bool IsDescUpper() const { return descUpper_ != 0; }
  // The description window gives way to the pointer at `mouseY`.
  void StepDescWindow(int mouseY);
  // The description column shown for node n: 1 (the '!' texts) for an
  // unseen node that has them, else 0.
  int DescColumn(int n) const;

  void PrintCompletion();
  void PrintDescription();
  // The drag hand at the mouse (none without one).
  void PrintCapture(CMouseStatus* mouse);

 private:
  const ChartMenuSettings& set_;
  const CChartModel& model_;
  std::unique_ptr<CPicture> tasseido_, descWindow_, capture_;
  std::unique_ptr<CPicture> chartFont_;
  std::unique_ptr<CNumberPrint> numbers_;
  std::unique_ptr<CTextPrint> text_;
  int descNode_ = -1;
  int descUpper_ = 0;
};
