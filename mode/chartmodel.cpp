/*
 * Answers node and chart questions from the slot arrays, one CChartFile per chart and script
 * variables. MakeCharts fills the chart list; DeriveNodes then ties node labels to variables and
 * clears the flag of link targets. Every lookup goes through GetChart, which returns null outside
 * 0..size-1, so released or unknown charts answer false or 0. MarkNodeSeen writes seen bits and
 * recomputes the cached per-chart counts and percentages.
 */
#include "mode/chartmodel.h"

#include <algorithm>
#include <cstdint>

#include "savedata/chartfile.h"
#include "services/variableservices.h"

// slots_ is declared before basicChart_, so it is already set when GetChartCount is called.
// basicChart_ starting at the chart count makes IsChartOpen true for every chart until
// SetChartOpening runs.
CChartModel::CChartModel(std::unique_ptr<CChartSlots> slots, CVariableServices* variables)
    : slots_(std::move(slots)), variables_(variables), basicChart_(slots_->GetChartCount()) {}

CChartModel::~CChartModel() = default;

void CChartModel::MakeCharts(int angou) {
  for (int c = 0; c < GetChartCount(); ++c)
    charts_.push_back(std::make_unique<CChartFile>(c, angou, GetBlockSize()));
}

void CChartModel::ReleaseCharts() { charts_.clear(); }

void CChartModel::SetChartOpening(int basicChart, int openVar) {
  basicChart_ = basicChart;
  openVar_ = openVar;
}

int CChartModel::VarValue(int var) const { return var >= 0 && variables_ ? variables_->GetVar(var) : 0; }

// Two passes over every chart. The first gives each labelled node the variable number of its label
// as its state. The second clears flag 0 on each link target, looked up in the target's own chart,
// so links across charts count; targets that are no node fall through GetChart(-1).
void CChartModel::DeriveNodes() {
  for (auto& chart : charts_) {
    for (int i = 0; i < chart->GetCount(); ++i) {
      const int n = chart->GetNodeNumber(i);
      const char* label = chart->GetNodeLabel(n);
      if (label && variables_) chart->SetNodeState(n, variables_->GetVarNumber(label));
    }
  }
  for (auto& chart : charts_)
    for (int i = 0; i < chart->GetCount(); ++i) {
      const int n = chart->GetNodeNumber(i);
      for (int k = 0; k < chart->GetLinkCount(n); ++k) {
        const int t = chart->GetLinkTarget(n, k);
        if (CChartFile* target = GetChart(slots_->IsNode(t) ? ChartOf(t) : -1))
          target->SetNodeFlag(t, 0);
      }
    }
}

CChartFile* CChartModel::GetChart(int c) const {
  return c >= 0 && c < static_cast<int>(charts_.size()) ? charts_[static_cast<size_t>(c)].get()
                                                        : nullptr;
}

// Returns 0 for a non-node, a missing chart or an index past the chart's range; otherwise the size
// clamped to 1..8, e.g. 12 becomes 8.
int CChartModel::SeenSize(int n) const {
  const CChartFile* chart = slots_->IsNode(n) ? GetChart(ChartOf(n)) : nullptr;
  if (!chart || chart->GetNodeIndex(n) > chart->GetRange()) return 0;
  return std::clamp(chart->GetNodeSize(n), 1, kMaxSeenItems);
}

// With the open bit set, a node with no state variable (state below 0 or no chart) counts as open;
// otherwise its variable must be nonzero.
bool CChartModel::IsOpen(int n) const {
  if (!slots_->GetOpenBit(n)) return false;
  const CChartFile* chart = GetChart(ChartOf(n));
  const int var = chart ? chart->GetNodeState(n) : -1;
  return var < 0 || VarValue(var) != 0;
}

// Looks up the current node's links in the entry chart's file.
bool CChartModel::IsNext(int n) const {
  if (!IsOpen(n)) return false;
  const CChartFile* chart = GetChart(entryChart_);
  if (!chart || !slots_->IsNode(currentNode_)) return false;
  for (int k = 0; k < chart->GetLinkCount(currentNode_); ++k)
    if (chart->GetLinkTarget(currentNode_, k) == n) return true;
  return false;
}

// For size 3 the mask is 7: seen bits 101 give false, 111 give true.
bool CChartModel::IsAllSeen(int n) const {
  const int size = SeenSize(n);
  if (size < 1) return false;
  const int mask = (1 << size) - 1;
  return (slots_->GetSeen(n) & mask) == mask;
}

// With basicChart_ 2, chart 4 reads bit 2 of the variable and chart 34 reads bit 0 again, since
// the bit index wraps at 32.
bool CChartModel::IsChartOpen(int c) const {
  if (c < basicChart_ || openVar_ < 0) return true;
  // In 64 bits: a count below 0 moves every chart's bit up.
  const int bit = static_cast<int>((int64_t{c} - basicChart_) % 32);
  return (static_cast<uint32_t>(VarValue(openVar_)) >> bit & 1) != 0;
}

bool CChartModel::IsLinkOfCurrent(int n) const {
  const CChartFile* chart = slots_->IsNode(currentNode_) ? GetChart(ChartOf(currentNode_)) : nullptr;
  if (!chart) return false;
  for (int k = 0; k < chart->GetLinkCount(currentNode_); ++k)
    if (chart->GetLinkTarget(currentNode_, k) == n) return true;
  return false;
}

bool CChartModel::ChartHasChoice(int c) const {
  const CChartFile* chart = GetChart(c);
  if (!chart) return false;
  for (int i = 0; i < chart->GetCount(); ++i) {
    const int n = chart->GetNodeNumber(i);
    if (IsNext(n) || IsSelectable(n)) return true;
  }
  return false;
}

// Size 0 or 1 sets bit 0 whatever the item; otherwise item 3 sets bit 4. An item of 0 or above 8
// sets nothing, but completion is still recomputed.
void CChartModel::MarkNodeSeen(int n, int item) {
  if (!slots_->IsNode(n)) return;
  const int size = SeenSize(n);
  if (size <= 1) {
    slots_->SetSeen(n, slots_->GetSeen(n) | 1);
  } else if (item >= 1 && item <= kMaxSeenItems) {
    // An item past the node's size still marks the node reached; its bit
    // counts for no sub-item.
    slots_->SetSeen(n, slots_->GetSeen(n) | (1 << (item - 1)));
  }
  UpdateCompletion();
}

void CChartModel::SetNodeOpen(int n, int flag) {
  if (!slots_->IsNode(n)) return;
  slots_->SetOpenBit(n, flag != 0);
}

// Stores the link index plus 1 for the first matching link only; an unknown from or to changes
// nothing.
void CChartModel::RecordBranch(int from, int to) {
  const CChartFile* chart = slots_->IsNode(from) ? GetChart(ChartOf(from)) : nullptr;
  if (!chart) return;
  for (int k = 0; k < chart->GetLinkCount(from); ++k)
    if (chart->GetLinkTarget(from, k) == to) {
      slots_->SetFlag(from, k + 1);
      return;
    }
}

// With b = 1000, a = 1 gives 1 rather than 0 and a = 999 gives 99; a b below 1 counts as 1.
int CChartModel::Percent(int64_t a, int64_t b) {
  if (b < 1) b = 1;
  int64_t p = a * 100 / b;
  if (p == 0 && a > 0) p = 1;
  if (p >= 100 && a < b) p = 99;
  return static_cast<int>(p);
}

// For nodes of size 1 and 4 with seen bits 1 and 0011, the chart counts 3 of 5, i.e. 60; bits
// above a node's size are masked out.
void CChartModel::UpdateCompletion() {
  seenCounts_.assign(charts_.size(), 0);
  percents_.assign(charts_.size(), 0);
  int64_t seen = 0, total = 0;
  for (size_t c = 0; c < charts_.size(); ++c) {
    const CChartFile& chart = *charts_[c];
    int64_t sum = 0;
    for (int i = 0; i < chart.GetCount(); ++i) {
      const int n = chart.GetNodeNumber(i);
      const int size = SeenSize(n);
      sum += size;
      const int bits = slots_->GetSeen(n) & ((1 << size) - 1);
      seenCounts_[c] += __builtin_popcount(static_cast<unsigned>(bits));
    }
    percents_[c] = Percent(seenCounts_[c], sum);
    seen += seenCounts_[c];
    total += sum;
  }
  totalPercent_ = Percent(seen, total);
}

// Gives 0 for an unknown chart and before the first UpdateCompletion.
int CChartModel::GetChartPercent(int c) const {
  return c >= 0 && c < static_cast<int>(percents_.size()) ? percents_[static_cast<size_t>(c)] : 0;
}

int CChartModel::GetSeenCount(int c) const {
  return c >= 0 && c < static_cast<int>(seenCounts_.size()) ? seenCounts_[static_cast<size_t>(c)]
                                                            : 0;
}
