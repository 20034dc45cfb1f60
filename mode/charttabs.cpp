/*
 * Runs the chart-selection tabs and their new marks. SetUp decides which tabs exist and are
 * enabled, and which charts carry a new mark. Select changes the selected tab and reloads every
 * tab's picture. Print draws the group, then the marks. Tab pictures come from CPicturePool slots
 * from kFirstTabPicture on; tabs beyond the pool use pictures owned in extraPictures_.
 */
#include "mode/charttabs.h"

#include <algorithm>

#include "graphics/picture.h"
#include "graphics/systempicture.h"
#include "mode/chartdraw.h"
#include "mode/chartmenusettings.h"
#include "mode/chartmodel.h"
#include "widget/animepart.h"
#include "widget/commonbutton.h"
#include "widget/floatinglayer.h"
#include "widget/multistatebutton.h"
#include "widget/radiobuttongroup.h"

CChartTabs::CChartTabs(CNameList* list, const ChartMenuSettings& set, const CChartModel& model)
    : set_(set),
      model_(model),
      group_(std::make_unique<CCommonRadioButtonGroup>(list, "grow", nullptr, set.charts)) {
  // The animated mark exists only when new marks are turned on.
  if (set_.newMarkPrint) newMark_ = std::make_unique<CAnimePart>("newmark", list, 1);
}

CChartTabs::~CChartTabs() = default;

void CChartTabs::SetUp(uint32_t acknowledged) {
  newChartBits_ = 0;
  if (newMark_) newMark_->Init();
  for (int c = 0; c < model_.GetChartCount(); ++c) {
    const bool open = model_.IsChartOpen(c);
    // A tab exists for an open chart, and is enabled only when that chart also has a choice.
    group_->SetExist(c, open ? 1 : 0);
    group_->SetEnable(c, open && model_.ChartHasChoice(c) ? 1 : 0);
  }
  // A new mark goes on each open chart with a choice whose acknowledged bit is clear. Only the
  // first 32 charts fit the bit mask.
  for (int c = 0; c < model_.GetChartCount() && c < 32; ++c)
    if (set_.newMarkPrint && model_.IsChartOpen(c) && model_.ChartHasChoice(c) && !(acknowledged >> c & 1))
      newChartBits_ |= 1u << c;
}

void CChartTabs::Select(int c) {
  group_->SetSelect(c);
  LoadPictures();
}

void CChartTabs::LoadPictures() {
  // This is the number of tabs that can use pool slots, never below 0.
  const int pooled = std::max(CPicturePool::kCount - kFirstTabPicture, 0);
  for (int c = 0; c < group_->GetCount(); ++c) {
    CPicture* picture = nullptr;
    if (c < pooled) {
      picture = CPicturePool::GetPicture(c + kFirstTabPicture);
    } else {
      const size_t k = static_cast<size_t>(c - pooled);
      // Extra pictures are created on demand and kept for later calls.
      if (extraPictures_.size() <= k) extraPictures_.resize(k + 1);
      if (!extraPictures_[k]) extraPictures_[k] = std::make_unique<CPicture>();
      picture = extraPictures_[k].get();
    }
    const char* name = group_->GetFilename(c, -1);
    // A tab keeps its earlier picture when its name is empty or loading fails.
    if (picture && name && *name && chartdraw::LoadNamed(picture, name)) group_->SetPicture(picture, c, -1);
  }
}

void CChartTabs::Print() {
  group_->Print();
  if (set_.newMarkPrint) PrintNewMarks();
}

void CChartTabs::PrintNewMarks() {
  if (!newMark_) return;
  for (int c = 0; c < group_->GetCount() && c < 32; ++c) {
    const CCommonRadioButton* tab = group_->GetItem(c);
    if (!tab || !(newChartBits_ >> c & 1)) continue;
    const CCommonButton* shown = tab->GetStateButton(0);
    if (!shown) continue;
    // The mark is placed relative to the tab's state-0 button.
    const platform::Point p = shown->GetPrintXY();
    newMark_->PrintAt(floating::Offset(p.x, set_.newMarkPrintX),
                      floating::Offset(p.y, set_.newMarkPrintY));
  }
  // Calcu is called once per Print, after all marks are drawn, not once per mark.
  newMark_->Calcu();
}
