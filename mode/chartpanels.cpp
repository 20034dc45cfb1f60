/*
 * Draws the panels over the flow chart: the completion percentages, the description of descNode_
 * and the drag hand at the mouse. LoadPictures and LoadFonts supply the pictures and printers, and
 * each print step skips any piece that is missing. The caller sets descNode_ (-1 for none).
 * StepDescWindow, fed the mouse's y, flips descUpper_, which chooses the window's upper or lower
 * place for PrintDescription. DescColumn picks between the node's two text columns.
 */
#include "mode/chartpanels.h"

#include <cstdint>

#include "graphics/picture.h"
#include "input/inputstatus.h"
#include "message/textprint.h"
#include "mode/chartdraw.h"
#include "mode/chartmenusettings.h"
#include "mode/chartmodel.h"
#include "savedata/chartfile.h"
#include "widget/floatinglayer.h"
#include "widget/numberprint.h"

namespace {
// The description window gives way when the mouse comes this near.
constexpr int kDescMargin = 64;
}  // namespace

CChartPanels::CChartPanels(const ChartMenuSettings& set, const CChartModel& model)
    : set_(set), model_(model) {}

CChartPanels::~CChartPanels() = default;

void CChartPanels::LoadPictures() {
  tasseido_ = chartdraw::LoadPicture(set_.panels.fileTasseido);
  descWindow_ = chartdraw::LoadPicture(set_.panels.fileDescWindow);
  capture_ = chartdraw::LoadPicture(set_.panels.fileCapture);
}

void CChartPanels::LoadFonts(CFontPrint* font) {
  auto picture = std::make_unique<CPicture>();
  if (chartdraw::LoadNamed(picture.get(), set_.panels.fileChartFont)) {
    // The number printer is built from the font picture, and chartFont_ keeps ownership of that
    // picture alongside it.
    numbers_ = std::make_unique<CNumberPrint>(picture.get(), set_.panels.fontSizeX, set_.panels.fontSizeY, 3,
                                              set_.panels.fontNextX, set_.panels.fontUpZero, 1, set_.panels.fontLeft);
    chartFont_ = std::move(picture);
  }
  // Without a font there is no text printer, and descriptions show only the window.
  if (font) text_ = std::make_unique<CTextPrint>(font);
}

// Only the printers are dropped; the pictures and chartFont_ stay loaded.
void CChartPanels::Release() {
  numbers_.reset();
  text_.reset();
}

void CChartPanels::StepDescWindow(int mouseY) {
  const int height = descWindow_ ? descWindow_->GetHeight() : 0;
  // The thresholds differ, so the window does not flip back and forth. Example: lowerDescY 400
  // moves it up once mouseY reaches 336. With upperDescY 10 and a 100-pixel window, it returns
  // below only when mouseY drops under 174.
  if (!descUpper_ && int64_t{mouseY} >= int64_t{set_.panels.lowerDescY} - kDescMargin) {
    descUpper_ = 1;
  } else if (descUpper_ && int64_t{mouseY} < int64_t{set_.panels.upperDescY} + height + kDescMargin) {
    descUpper_ = 0;
  }
}

int CChartPanels::DescColumn(int n) const {
  const CChartFile* chart = model_.GetChart(model_.ChartOf(n));
  // Column 1 is chosen only when the node is unseen and that column has at least one line.
  return chart && !model_.IsSeen(n) && chart->GetTextCount(n, 1) > 0 ? 1 : 0;
}

void CChartPanels::PrintCompletion() {
  const int bx = set_.panels.tasseidoBaseX, by = set_.panels.tasseidoBaseY;
  if (tasseido_) tasseido_->Blt(bx, by, 0, 0, tasseido_->GetWidth(), tasseido_->GetHeight(), 1);
  if (!numbers_) return;
  numbers_->Print(floating::Offset(bx, set_.panels.tasseidoX), floating::Offset(by, set_.panels.tasseidoY),
                  model_.GetChartPercent(model_.GetDisplayedChart()));
  numbers_->Print(floating::Offset(bx, set_.panels.totalTasseidoX),
                  floating::Offset(by, set_.panels.totalTasseidoY), model_.GetTotalPercent());
}

void CChartPanels::PrintDescription() {
  // The window is drawn even when its text cannot be. Text needs a chart, a printer and a valid
  // node on the displayed chart.
  if (descNode_ < 0) return;
  const int x = descUpper_ ? set_.panels.upperDescX : set_.panels.lowerDescX;
  const int y = descUpper_ ? set_.panels.upperDescY : set_.panels.lowerDescY;
  if (descWindow_) descWindow_->Blt(x, y, 0, 0, descWindow_->GetWidth(), descWindow_->GetHeight(), 1);
  const int displayed = model_.GetDisplayedChart();
  const CChartFile* chart = model_.GetChart(displayed);
  if (!chart || !text_ || !model_.Slots().IsNode(descNode_) || model_.ChartOf(descNode_) != displayed)
    return;
  const int column = DescColumn(descNode_);
  // Lines stack descNextY apart. A null line is skipped but keeps its row.
  for (int k = 0; k < chart->GetTextCount(descNode_, column); ++k)
    if (const char* line = chart->GetText(descNode_, k, column))
      text_->Print(floating::Offset(x, set_.panels.descPrintX),
                   floating::Offset(floating::Offset(y, set_.panels.descPrintY), int64_t{k} * set_.panels.descNextY), line,
                   set_.panels.descFontSize, set_.panels.descR, set_.panels.descG, set_.panels.descB);
}

void CChartPanels::PrintCapture(CMouseStatus* mouse) {
  if (!capture_ || !mouse) return;
  platform::Point p{0, 0};
  mouse->GetPos(&p);
  capture_->Blt(floating::Offset(p.x, set_.panels.capturePrintX), floating::Offset(p.y, set_.panels.capturePrintY), 0, 0,
                capture_->GetWidth(), capture_->GetHeight(), 1);
}
