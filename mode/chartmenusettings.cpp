/*
 * Reads the flow-chart menu's setup keys into a ChartMenuSettings record, then fills defaults that
 * depend on other values and holds numbers in the ranges the drawing uses. Most plain keys sit in
 * constant tables that pair a key string with a member pointer. There is one table per record
 * (main, Nodes, Panels) and per type (int, string), and one generic reader walks them all.
 * LoadSettings fills miniCommon, miniWindowUp and the zoom and size fields. LoadPictureSizes and
 * LoadMiniMapSettings read those values, so they must run after it; LoadPictureSizes also needs
 * the pictures already held by the nodes, scroll and panels. BackPictureCount and ScrollSpeedX
 * read per-chart keys on demand, numbered from 1 for chart 0.
 */
#include <algorithm>
#include <cstdio>
#include <string>

#include "mode/screensetvars.h"
#include "services/screenservices.h"
#include "graphics/picture.h"
#include "mode/chartmenu.h"
#include "mode/chartmenusettings.h"
#include "mode/chartnodes.h"
#include "mode/chartpanels.h"
#include "mode/chartscroll.h"
#include "setup/setuplist.h"
#include "setup/wrap.h"

namespace {

using Settings = ChartMenuSettings;

// More back pictures per chart than this are not made.
constexpr int kMaxBackPictures = 64;
// Larger button cells are held to this: a cell is a part of a picture.
constexpr int kMaxCellSide = 4096;

// Pairs a setup key with a pointer to an int member of Record, so one loop can fill any record
// through record.*field.
template <class Record>
struct IntKey {
  const char* key;
  int Record::*field;
};

// Keys read as they are; their defaults are the fields' initial values or
// set before the table is read.
constexpr IntKey<Settings> kIntKeys[] = {
    {"chartListNumber", &Settings::charts},
    {"chartBlockSize", &Settings::block},
    {"chartDescMax", &Settings::descMax},
    {"chartAngouFlag", &Settings::angou},
    {"editMode", &Settings::editMode},
    {"allClickOk", &Settings::allClickOk},
    {"warningPrintFlag", &Settings::warningPrint},
    {"savePrintChartFlag", &Settings::savePrintChart},
    {"newMarkPrintFlag", &Settings::newMarkPrint},
    {"autoNextOn", &Settings::autoNextOn},
    {"dontRightMove", &Settings::dontRightMove},
    {"selectSound", &Settings::selectSound},
    {"overSound", &Settings::overSound},
    {"scrollSpeed", &Settings::scrollSpeed},
    {"mainCaptureOk", &Settings::mainCaptureOk},
    {"captureReverse", &Settings::captureReverse},
    {"slotAreaStartX", &Settings::slotAreaStartX},
    {"slotAreaStartY", &Settings::slotAreaStartY},
    {"slotSizeX", &Settings::slotSizeX},
    {"slotSizeY", &Settings::slotSizeY},
    {"bottomSpace", &Settings::bottomSpace},
    {"backPicNumberCommon", &Settings::backPicNumberCommon},
    {"centerPicLayer", &Settings::centerPicLayer},
    {"centerMulti", &Settings::centerMulti},
    {"dialogX", &Settings::dialogX},
    {"newMarkPrintX", &Settings::newMarkPrintX},
    {"newMarkPrintY", &Settings::newMarkPrintY},
    {"dialogY", &Settings::dialogY},
    {"miniMapButtonSizeX", &Settings::miniButtonSizeX},
    {"miniMapButtonSizeY", &Settings::miniButtonSizeY},
    {"miniButtonTime", &Settings::miniButtonTime},
    {"miniMapWindowUpSize", &Settings::miniWindowUp},
    {"miniMapWindowDownSize", &Settings::miniWindowDown},
    {"miniWindowTime", &Settings::miniWindowTime},
    {"miniWindowPercent1", &Settings::miniWindowPercent1},
    {"miniWindowPercent2", &Settings::miniWindowPercent2},
    {"autoJumpMiniWindow", &Settings::autoJumpMiniWindow},
};

// Read into s.nodes, so these member pointers are relative to Nodes; buttonMultiCount and
// lineColorCount are raised to 1 and the zooms clamped only after the read.
constexpr IntKey<Settings::Nodes> kNodeIntKeys[] = {
    {"buttonMulti", &Settings::Nodes::buttonMulti},
    {"buttonMultiCount", &Settings::Nodes::buttonMultiCount},
    {"selectButtonMulti", &Settings::Nodes::selectButtonMulti},
    {"selectButtonMulti2", &Settings::Nodes::selectButtonMulti2},
    {"selectSlotTransPercent", &Settings::Nodes::selectSlotTrans},
    {"selectOkSlotTransPercent", &Settings::Nodes::selectOkSlotTrans},
    {"eraseButtonBack", &Settings::Nodes::eraseButtonBack},
    {"debugDontPrintButton", &Settings::Nodes::debugDontPrintButton},
    {"compPrintX", &Settings::Nodes::compPrintX},
    {"compPrintY", &Settings::Nodes::compPrintY},
    {"compPercent", &Settings::Nodes::compPercent},
    {"lineColorCount", &Settings::Nodes::lineColorCount},
};

// fontSizeX and descFontSize read here become the defaults of fontNextX and descNextY, so this
// table must be read before those defaults.
constexpr IntKey<Settings::Panels> kPanelIntKeys[] = {
    {"capturePrintX", &Settings::Panels::capturePrintX},
    {"capturePrintY", &Settings::Panels::capturePrintY},
    {"tasseidoBaseX", &Settings::Panels::tasseidoBaseX},
    {"tasseidoBaseY", &Settings::Panels::tasseidoBaseY},
    {"chartFontSizeX", &Settings::Panels::fontSizeX},
    {"chartFontSizeY", &Settings::Panels::fontSizeY},
    {"chartFontUpZeroFlag", &Settings::Panels::fontUpZero},
    {"chartFontLeftFlag", &Settings::Panels::fontLeft},
    {"tasseidoX", &Settings::Panels::tasseidoX},
    {"tasseidoY", &Settings::Panels::tasseidoY},
    {"totalTasseidoX", &Settings::Panels::totalTasseidoX},
    {"totalTasseidoY", &Settings::Panels::totalTasseidoY},
    {"descPrintX", &Settings::Panels::descPrintX},
    {"descPrintY", &Settings::Panels::descPrintY},
    {"descFontSize", &Settings::Panels::descFontSize},
    {"descColorR", &Settings::Panels::descR},
    {"descColorG", &Settings::Panels::descG},
    {"descColorB", &Settings::Panels::descB},
};

// Same as IntKey for const char* members: the reader hands GetSetupString the address of the
// member.
template <class Record>
struct StringKey {
  const char* key;
  const char* Record::*field;
};

// The picture entries use each picturekeys entry's key as the setup key, while the header takes
// the same entry's defaultName as the field's initial value.
constexpr StringKey<Settings> kStringKeys[] = {
    {screensetvars::kChartSlot, &Settings::slotVarName},
    {screensetvars::kChartWork, &Settings::workVarName},
    {screensetvars::kChartWork2, &Settings::workVarName2},
    {screensetvars::kChartOpen, &Settings::chartOpenVar},
    {screensetvars::kChartNewMark, &Settings::newMarkVarName},
    {screensetvars::kChartPercent, &Settings::chartPercentVarName},
    {screensetvars::kChartComplete, &Settings::checkCompVarName},
    {picturekeys::kChartBackTag.key, &Settings::tagBack},
    {picturekeys::kChartCenterTag.key, &Settings::tagCenter},
    {picturekeys::kChartNow.key, &Settings::fileNowChart},
    {picturekeys::kChartMiniButton.key, &Settings::fileMiniButton},
    {picturekeys::kChartMiniWindow.key, &Settings::fileMiniWindow},
    {picturekeys::kChartDialog.key, &Settings::fileDialog},
};

constexpr StringKey<Settings::Nodes> kNodeStringKeys[] = {
    {picturekeys::kChartSlotTag.key, &Settings::Nodes::tagSlot},
    {picturekeys::kChartCursor.key, &Settings::Nodes::fileCursor},
    {picturekeys::kChartNotLook.key, &Settings::Nodes::fileNotLook},
    {picturekeys::kChartComp.key, &Settings::Nodes::fileComp},
};

constexpr StringKey<Settings::Panels> kPanelStringKeys[] = {
    {picturekeys::kChartCompletion.key, &Settings::Panels::fileTasseido},
    {picturekeys::kChartFont.key, &Settings::Panels::fileChartFont},
    {picturekeys::kChartDescWindow.key, &Settings::Panels::fileDescWindow},
    {picturekeys::kChartCapture.key, &Settings::Panels::fileCapture},
};

}  // namespace

void CCommonChartMenu::LoadSettings() {
  Settings& s = *set_;
  const int width = game_ ? game_.screen->GetScreenWidth() : 800;
  const int height = game_ ? game_.screen->GetScreenHeight() : 600;
  // A generic lambda serves all three records: auto deduces each table's element type, and
  // record.*k.field names that member in the given record.
  const auto read = [this](auto& record, const auto& ints, const auto& strings) {
    for (const auto& k : ints) GetSetupInt(&(record.*k.field), k.key);
    for (const auto& k : strings) GetSetupString(&(record.*k.field), k.key);
  };
  read(s, kIntKeys, kStringKeys);
  read(s.nodes, kNodeIntKeys, kNodeStringKeys);
  read(s.panels, kPanelIntKeys, kPanelStringKeys);
  // The script functions, by type.
  static constexpr const char* kUseKeys[Settings::kFunctionTypes] = {
      "useSetRouteFunction", "useGetChartPercentFunction", "useCheckCompSlotFunction",
      "useOpenChartFunction", "useSlotOnFunction",         "useSlotOpenFunction"};
  static constexpr const char* kNameKeys[Settings::kFunctionTypes] = {
      "setRouteFunctionName", "getChartPercentFunctionName", "checkCompSlotFunctionName",
      "openChartFunctionName", "slotOnFunctionName",         "slotOpenFunctionName"};
  // Index t ties one use flag to one name; both key arrays have kFunctionTypes entries, in the
  // same order as useFunction and functionName.
  for (int t = 0; t < Settings::kFunctionTypes; ++t) {
    GetSetupInt(&s.useFunction[t], kUseKeys[t]);
    GetSetupString(&s.functionName[t], kNameKeys[t]);
  }
  // A nonzero return is taken as the key being present; without it basicChart keeps its value and
  // the flag stays false.
  s.basicChartGiven = GetSetupInt(&s.basicChart, "basicChartNumber") != 0;
  // Without the back-script flag, picLoadBackScript keeps its initial 0.
  if (GetBackScriptFlag()) GetSetupInt(&s.picLoadBackScript, "picLoadBackScript");
  // These defaults are computed from the screen size and values the tables have just read
  // (slotAreaStartX/Y, backPicNumberCommon), so they must follow the table reads.
  GetSetupIntDefault(&s.slotAreaSizeX, "slotAreaSizeX", setup::WrapSub(width, s.slotAreaStartX));
  GetSetupIntDefault(&s.slotAreaSizeY, "slotAreaSizeY", setup::WrapSub(height, s.slotAreaStartY));
  GetSetupIntDefault(&s.backPicSizeY, "backPicSizeY",
                     setup::WrapMul(height, s.backPicNumberCommon));
  Settings::Nodes& n = s.nodes;
  Settings::Panels& p = s.panels;
  // fontNextX falls back to the font cell width (11 with the initial values); descNextY falls back
  // to setup::WrapAdd of descFontSize and 8.
  GetSetupIntDefault(&p.fontNextX, "chartFontNextX", p.fontSizeX);
  GetSetupIntDefault(&p.descNextY, "descNextY", setup::WrapAdd(p.descFontSize, 8));
  // Keys run lineColorR1 to lineColorB5 for i = 0..4; columns 0, 1 and 2 hold R, G and B.
  for (int i = 0; i < Settings::Nodes::kLineColors; ++i) {
    GetSetupInt(&n.lineColor[i][0], NumberedKey("lineColorR%d", i + 1).c_str());
    GetSetupInt(&n.lineColor[i][1], NumberedKey("lineColorG%d", i + 1).c_str());
    GetSetupInt(&n.lineColor[i][2], NumberedKey("lineColorB%d", i + 1).c_str());
  }
  // Applies to the initial values too; for example, 300 becomes 255 and -4 becomes 0.
  for (auto& colour : n.lineColor)
    for (int& v : colour) v = std::clamp(v, 0, 255);
  for (int* v : {&s.miniWindowPercent1, &s.miniWindowPercent2, &n.compPercent})
    *v = std::clamp(*v, 0, 100);
  // Sizes and periods the drawing divides by count as at least 1.
  for (int* v : {&s.slotSizeX, &s.slotSizeY, &s.slotAreaSizeX, &n.buttonMultiCount,
                 &n.lineColorCount})
    *v = std::max(*v, 1);
  // Applied after the floor of 1, so each side ends in 1..4096; for example, 0 becomes 1 and 5000
  // becomes 4096.
  s.slotSizeX = std::min(s.slotSizeX, kMaxCellSide);
  s.slotSizeY = std::min(s.slotSizeY, kMaxCellSide);
  // Zoom percentages end in 0..1000.
  for (int* v : {&n.buttonMulti, &n.selectButtonMulti, &n.selectButtonMulti2})
    *v = std::clamp(*v, 0, Settings::kMaxZoomPercent);
  // The common mini-map keys, unnumbered; each chart's numbered keys override a copy of them in
  // LoadMiniMapSettings.
  Settings::MiniMap& m = s.miniCommon;
  GetSetupInt(&m.baseX, "miniMapBasePrintX");
  GetSetupInt(&m.baseY, "miniMapBasePrintY");
  GetSetupInt(&m.printX, "miniMapPrintX");
  GetSetupInt(&m.printY, "miniMapPrintY");
  GetSetupInt(&m.sizeX, "miniMapSizeX");
  GetSetupInt(&m.sizeY, "miniMapSizeY");
  GetSetupString(&m.fileBase, picturekeys::kChartMiniBase.key);
  // Until a chart's own keys are loaded, the displayed mini-map is the common one.
  s.mini = m;
}

// Picture-dependent defaults. A missing picture gives 0 for its width and height; the screen falls
// back to 800x600 without a game.
void CCommonChartMenu::LoadPictureSizes() {
  Settings& s = *set_;
  const CPicture* mark = nodes_->MarkPicture();
  const CPicture* window = scroll_->WindowPicture();
  const int width = game_ ? game_.screen->GetScreenWidth() : 800;
  const int height = game_ ? game_.screen->GetScreenHeight() : 600;
  Settings::Nodes& n = s.nodes;
  GetSetupIntDefault(&n.compSizeX, "compSizeX", mark ? mark->GetWidth() : 0);
  GetSetupIntDefault(&n.compSizeY, "compSizeY", mark ? mark->GetHeight() : 0);
  // Must follow the compSizeX line: the default is the size just resolved, not the header's 0.
  GetSetupIntDefault(&n.compNextX, "compNextX", n.compSizeX);
  GetSetupInt(&n.compNextY, "compNextY");
  GetSetupIntDefault(&s.miniWindowSizeX, "miniMapWindowSizeX",
                     window ? window->GetWidth() : 0);
  // Chart 1's map width, falling back to the common width; it is used only to centre the window
  // and is not stored.
  int sizeX1 = s.miniCommon.sizeX;
  GetSetupInt(&sizeX1, "miniMapSizeX1");
  // The window's X defaults to half of setup::WrapSub(sizeX1, miniWindowSizeX), which centres the
  // window over the map.
  GetSetupIntDefault(&s.miniWindowPrintX, "miniMapWindowPrintX",
                     setup::WrapSub(sizeX1, s.miniWindowSizeX) / 2);
  GetSetupIntDefault(&s.miniWindowPrintY, "miniMapWindowPrintY",
                     setup::WrapSub(0, s.miniWindowUp));
  const CPicture* desc = panels_->DescWindowPicture();
  const int w = desc ? desc->GetWidth() : 0;
  const int h = desc ? desc->GetHeight() : 0;
  Settings::Panels& p = s.panels;
  // Both windows are centred horizontally; with an 800x600 screen and a 400x100 window, X is 200.
  GetSetupIntDefault(&p.upperDescX, "upperDescWindowPrintX", (width - w) / 2);
  // The upper window is centred in the top half of the screen: (300 - 100) / 2 = 100.
  GetSetupIntDefault(&p.upperDescY, "upperDescWindowPrintY", (height / 2 - h) / 2);
  GetSetupIntDefault(&p.lowerDescX, "lowerDescWindowPrintX", (width - w) / 2);
  // The lower window mirrors the upper one: 600 - 100 - 100 = 400, so it ends 100 pixels above the
  // bottom.
  GetSetupIntDefault(&p.lowerDescY, "lowerDescWindowPrintY", height - (height / 2 - h) / 2 - h);
}

// Resets mini to the common keys first, so a key absent for chart c does not keep the previous
// chart's value; keys carry c + 1, e.g. miniMapSizeX1 for chart 0.
void CCommonChartMenu::LoadMiniMapSettings(int c) {
  Settings& s = *set_;
  s.mini = s.miniCommon;
  // Plain int pointers are enough here, since every field lives in the single record s.mini.
  const struct {
    const char* key;
    int* field;
  } keys[] = {{"miniMapBasePrintX%d", &s.mini.baseX}, {"miniMapBasePrintY%d", &s.mini.baseY},
              {"miniMapPrintX%d", &s.mini.printX},    {"miniMapPrintY%d", &s.mini.printY},
              {"miniMapSizeX%d", &s.mini.sizeX},      {"miniMapSizeY%d", &s.mini.sizeY}};
  for (const auto& k : keys) GetSetupInt(k.field, NumberedKey(k.key, c + 1).c_str());
  // The picture key with the chart number appended, e.g. the key followed by "3" for c = 2.
  GetSetupString(&s.mini.fileBase, (picturekeys::kChartMiniBase.key + std::to_string(c + 1)).c_str());
  // Only sizeY gets a floor of 1 here; sizeX is left as read.
  s.mini.sizeY = std::max(s.mini.sizeY, 1);
}

// Returns the number of back pictures for chart c and writes the back's height in pixels. A
// backPicNumber key gives count x screen height. Otherwise the height comes from backPicSizeY (per
// chart or common), and the count rounds up. For example, 1200 on a 600 screen gives 2, and 1201
// gives 3. The count is always 1..64.
int CCommonChartMenu::BackPictureCount(int c, int64_t* backHeight) const {
  // The screen height is a divisor below, so it is floored at 1.
  const int height = std::max(game_ ? game_.screen->GetScreenHeight() : 600, 1);
  int count = 0;
  if (GetSetupInt(&count, NumberedKey("backPicNumber%d", c + 1).c_str())) {
    count = std::clamp(count, 1, kMaxBackPictures);
    *backHeight = int64_t{count} * height;
    return count;
  }
  int sizeY = set_->backPicSizeY;
  GetSetupInt(&sizeY, NumberedKey("backPicSizeY%d", c + 1).c_str());
  *backHeight = sizeY;
  // 64-bit arithmetic keeps sizeY + height - 1 from overflowing before the division and clamp.
  return static_cast<int>(std::clamp<int64_t>((int64_t{sizeY} + height - 1) / height, 1, kMaxBackPictures));
}

// Returns -1 unless the scrollSpeedX key of chart c + 1 sets it.
int CCommonChartMenu::ScrollSpeedX(int c) const {
  int speed = -1;
  GetSetupInt(&speed, NumberedKey("scrollSpeedX%d", c + 1).c_str());
  return speed;
}
