// CChartTabs: the flow-chart menu's chart tabs (radio buttons "grow", one
// per chart) and their "new" marks. A tab exists for an open chart and takes
// a click when its chart has a next or a selectable node; tab i draws from
// work picture i + kFirstTabPicture of the pool (past its end, from the
// tabs' own pictures). A chart with a choice the player has not yet
// acknowledged shows the "new" mark, when the settings ask for marks.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

struct ChartMenuSettings;
class CAnimePart;
class CChartModel;
class CCommonRadioButtonGroup;
class CNameList;
class CPicture;

class CChartTabs {
 public:
  static constexpr int kFirstTabPicture = 2;

  CChartTabs(CNameList* list, const ChartMenuSettings& set, const CChartModel& model);
  ~CChartTabs();
  CCommonRadioButtonGroup* Group() const { return group_.get(); }

  // Which tabs exist and which take a click, and which charts are new:
  // those with a choice whose bit `acknowledged` lacks.
  void SetUp(uint32_t acknowledged);
  // Bit c: chart c's tab shows the "new" mark.
  uint32_t GetNewChartBits() const { return newChartBits_; }
  // Chart c's tab chosen, and every tab's picture.
  void Select(int c);

  void Print();

 private:
  void LoadPictures();
  void PrintNewMarks();

  const ChartMenuSettings& set_;
  const CChartModel& model_;
  std::unique_ptr<CCommonRadioButtonGroup> group_;
  std::unique_ptr<CAnimePart> newMark_;
  // Tabs past the end of the work picture pool.
  std::vector<std::unique_ptr<CPicture>> extraPictures_;
  uint32_t newChartBits_ = 0;
};
