/*
 * Builds the confirmation dialog's two-button group from the setup list, loads its pictures on
 * request, and draws it only while shown. Show re-initialises the buttons each time the dialog
 * opens. Calcu hands the input straight to the group and returns the group's button code for the
 * caller to read.
 */
#include "mode/chartdialog.h"

#include "graphics/picture.h"
#include "mode/chartdraw.h"
#include "mode/chartmenusettings.h"
#include "widget/buttongroup.h"
#include "widget/floatinglayer.h"

CChartDialog::CChartDialog(CNameList* list, const ChartMenuSettings& set) : set_(set) {
  static constexpr const char* kNames[] = {"dialogOk", "dialogCancel"};
  buttons_ = std::make_unique<CCommonButtonGroup>(list, 2, nullptr, nullptr, kNames);
  for (int i = 0; i < 2; ++i) {
    buttonPictures_[i] = std::make_unique<CPicture>();
    buttons_->SetPicture(i, buttonPictures_[i].get());
    const platform::Point p = buttons_->GetPrintXY(i);
    // Button places in the list count from the dialog's corner: each is offset by dialogX and
    // dialogY, so moving the dialog moves both buttons with it.
    buttons_->SetPrintXY(i, floating::Offset(p.x, set_.dialogX), floating::Offset(p.y, set_.dialogY));
  }
  buttons_->SetCancelButton(1, 1);
}

CChartDialog::~CChartDialog() = default;

void CChartDialog::LoadPictures() {
  // The dialog picture loads only once. A failed load leaves it null, so Print then draws the
  // buttons alone, and each later call tries the load again.
  if (!picture_) picture_ = chartdraw::LoadPicture(set_.fileDialog);
  for (int i = 0; i < 2; ++i) {
    const char* name = buttons_->GetFilename(i);
    // A button with no file name keeps its empty picture.
    if (name && *name) floating::LoadSysPicture(buttonPictures_[i].get(), name);
  }
}

void CChartDialog::Show() {
  shown_ = true;
  buttons_->Init();
}

int CChartDialog::Calcu(CInputStatus* input) { return buttons_->Calcu(input); }

void CChartDialog::Print() {
  if (!shown_) return;
  if (picture_) picture_->Blt(set_.dialogX, set_.dialogY, 0, 0, picture_->GetWidth(), picture_->GetHeight(), 1);
  buttons_->Print();
}
