// CChartModel: the flow chart the menu shows. It owns the chart files and
// the per-node arrays (CChartSlots), knows where the story stands (the
// current node and its chart) and which chart is on screen, and answers
// what a node is: open, seen, next, all seen, and the completion counts.
//
// Node numbers are global: chart = number / block size. Seen bits are one
// byte per node, so a node counts at most 8 sub-items for seen, all-seen,
// marks and completion. A node outside the range changes nothing.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "savedata/chartslot.h"

class CChartFile;
class CVariableServices;

// A node moved by a drag: its number (-1: none), start position and the
// mouse's.
struct ChartNodeDrag {
  int node = -1;
  int startX = 0, startY = 0;
  int mouseX = 0, mouseY = 0;
};

class CChartModel {
 public:
  static constexpr int kMaxSeenItems = 8;

  // `variables` may be null (no game): every variable then reads 0.
  CChartModel(std::unique_ptr<CChartSlots> slots, CVariableServices* variables);
  ~CChartModel();
  // Makes one chart file per chart, scrambled by `angou`.
  void MakeCharts(int angou);
  // Each node's label names its state variable; a node some link leads to
  // is no root.
  void DeriveNodes();
  // Charts from `basicChart` on are open by the bits of variable `openVar`
  // (-1: all charts open).
  void SetChartOpening(int basicChart, int openVar);
  // Frees the chart files.
  void ReleaseCharts();

  CChartSlots& Slots() const { return *slots_; }
  int GetChartCount() const { return slots_->GetChartCount(); }
  int GetBlockSize() const { return slots_->GetBlockSize(); }
  int ChartOf(int n) const { return n / GetBlockSize(); }
  // The chart file of chart c, null outside 0..N-1 (and once released).
  CChartFile* GetChart(int c) const;
  // The chart files made (0 once released).
  int GetChartFileCount() const { return static_cast<int>(charts_.size()); }

  // --- Where the story stands and what is shown ---
  int GetCurrentNode() const { return currentNode_; }
  void SetCurrentNode(int n) { currentNode_ = n; }
  int GetEntryChart() const { return entryChart_; }
  void SetEntryChart(int c) { entryChart_ = c; }
  int GetDisplayedChart() const { return displayedChart_; }
  void SetDisplayedChart(int c) { displayedChart_ = c; }

  // --- What a node is ---
  // The node's sub-items as the seen bits can hold them (1..8; 0 for no
  // node).
  int SeenSize(int n) const;
  bool IsOpen(int n) const;
  bool IsSeen(int n) const { return slots_->GetSeen(n) != 0; }
  bool IsSelectable(int n) const { return IsOpen(n) && IsSeen(n); }
  // An open node a link of the current node leads to.
  bool IsNext(int n) const;
  bool IsAllSeen(int n) const;
  bool IsChartOpen(int c) const;
  // Node n is a link target of the current node.
  bool IsLinkOfCurrent(int n) const;
  // Chart c has a next or a selectable node.
  bool ChartHasChoice(int c) const;

  // --- Changes to the per-node arrays ---
  void MarkNodeSeen(int n, int item);
  void SetNodeOpen(int n, int flag);
  // Records which link of `from` was taken to `to` (none: nothing).
  void RecordBranch(int from, int to);

  // --- Completion ---
  // Recomputes the seen counts and the percentages.
  void UpdateCompletion();
  int GetChartPercent(int c) const;
  int GetTotalPercent() const { return totalPercent_; }
  int GetSeenCount(int c) const;
  // a * 100 / b, at least 1 once a > 0, at most 99 while a < b.
  static int Percent(int64_t a, int64_t b);

 private:
  int VarValue(int var) const;

  std::unique_ptr<CChartSlots> slots_;
  CVariableServices* variables_;
  std::vector<std::unique_ptr<CChartFile>> charts_;
  std::vector<int> seenCounts_;
  std::vector<int> percents_;
  int totalPercent_ = 0;
  int basicChart_ = 0, openVar_ = -1;
  int currentNode_ = 0;
  int entryChart_ = 0;
  int displayedChart_ = 0;
};
