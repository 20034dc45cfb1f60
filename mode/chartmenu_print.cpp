// The flow-chart menu's frame: its parts drawn in their order between the
// back script's layers, the now-marker, the dialog and the floating
// buttons on top.
#include <cstdio>

#include "services/backscriptservices.h"
#include "services/floatingservices.h"
#include "services/inputservices.h"
#include "graphics/picture.h"
#include "graphics/screenbuffer.h"
#include "mode/chartbacklayers.h"
#include "mode/chartdialog.h"
#include "mode/charteditor.h"
#include "mode/chartmenu.h"
#include "mode/chartmenusettings.h"
#include "mode/chartnodes.h"
#include "mode/chartpanels.h"
#include "mode/chartscroll.h"
#include "mode/charttabs.h"

namespace {
constexpr int kLastBackChannel = 13;
constexpr int kTopChannelFirst = 14, kTopChannelLast = 15;
}  // namespace

int CCommonChartMenu::Print() {
  const bool backScript = GetBackScriptFlag() != 0;
  // Every layer moves or may move each frame, and the back pictures cover
  // the whole screen: all of it is shown anew.
  CScreenBuffer::AddDirtyRect(0, 0, CScreenBuffer::GetWidth(), CScreenBuffer::GetHeight());
  backs_->PrintBack();
  if (backScript && game_) game_.backScript->PrintBackScriptRange(0, set_->centerPicLayer - 1);
  backs_->PrintCenter();
  if (backScript && game_) game_.backScript->PrintBackScriptRange(set_->centerPicLayer + 1, kLastBackChannel);
  nodes_->PrintLinks();
  if (tabs_) tabs_->Print();
  PrintNowMarker();
  scroll_->Print(*model_);
  if (set_->nodes.eraseButtonBack) nodes_->EraseButtonBacks(*backs_);
  if (!set_->nodes.debugDontPrintButton) nodes_->PrintButtons();
  panels_->PrintCompletion();
  panels_->PrintDescription();
  if (scroll_->GetState() == CChartScroll::kDragScroll)
    panels_->PrintCapture(game_ ? game_.input->GetMouseStatus() : nullptr);
  if (backScript && game_) game_.backScript->PrintBackScriptRange(kTopChannelFirst, kTopChannelLast);
  if (dialog_) dialog_->Print();
  if (editor_) editor_->Print(panels_->Text());
  if (game_) game_.floating->ShowFloatingButtons();
  return -1;
}

void CCommonChartMenu::PrintNowMarker() {
  if (!nowMarker_) return;
  const int entry = model_->GetEntryChart();
  const int variant = model_->GetDisplayedChart() == entry ? 2 : 1;
  char key[64];
  int x = 0, y = 0;
  std::snprintf(key, sizeof key, "grow%dButton%dPrintX", entry + 1, variant);
  GetSetupInt(&x, key);
  std::snprintf(key, sizeof key, "grow%dButton%dPrintY", entry + 1, variant);
  GetSetupInt(&y, key);
  nowMarker_->Blt(x, y, 0, 0, nowMarker_->GetWidth(), nowMarker_->GetHeight(), 1);
}
