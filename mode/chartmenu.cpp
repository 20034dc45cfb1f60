/*
 * Builds the chart menu and its parts, and handles entry, chart changes and the slot files. The
 * constructor's order matters: settings load first, then the slots object writes its chart count
 * and block size back into the settings. Variables are looked up, charts made and nodes derived,
 * and the bit files loaded. Only then are the scroll, layers, nodes, panels, tabs and dialog built
 * from those settings. Init sets the current node from the slot variable and shows a chart;
 * Release writes the passed and seen files once and frees the parts.
 */
#include "mode/chartmenu.h"

#include <algorithm>
#include <string>

#include "platform/clamp.h"
#include "services/floatingservices.h"
#include "services/modeflowservices.h"
#include "services/saveservices.h"
#include "services/screenservices.h"
#include "services/textservices.h"
#include "services/variableservices.h"
#include "graphics/picture.h"
#include "mode/chartbacklayers.h"
#include "mode/chartdialog.h"
#include "mode/chartdraw.h"
#include "mode/charteditor.h"
#include "mode/chartmenusettings.h"
#include "mode/chartnodes.h"
#include "mode/chartpanels.h"
#include "mode/chartscroll.h"
#include "mode/charttabs.h"
#include "savedata/chartfile.h"
#include "widget/floatinglayer.h"

CCommonChartMenu::CCommonChartMenu(const ModeLinks<Roles>& game)
    : CCommonGeneral(game), set_(std::make_unique<Settings>()), game_(game.roles) {
  SetModeNumber(kModeNumber);
  LoadModeList(256);
  LoadBackScriptSetup();
  LoadFadeSetup();
  LoadBgmSetup();
  LoadQuickButtonSetup();
  LoadSettings();
  model_ = std::make_unique<CChartModel>(std::make_unique<CChartSlots>(CChartSlots::Roles(game_.saves, game_.variables), set_->charts, set_->block),
                                         game_.variables);
  CChartSlots& slots = model_->Slots();
  // The slots may adjust the chart count and block size the settings gave, and every part built
  // after this reads the adjusted values.
  set_->charts = slots.GetChartCount();
  set_->block = slots.GetBlockSize();
  // With no basic chart given, every chart counts as basic, so LoadVariables looks up no open
  // variable.
  if (!set_->basicChartGiven) set_->basicChart = set_->charts;
  LoadVariables();
  model_->SetChartOpening(set_->basicChart, openVar_);
  RegisterFunctions();

  CChartFile::SetChartDescMax(set_->descMax);
  model_->MakeCharts(set_->angou);
  // The editor exists only in edit mode 2; its constructor backs up every chart file.
  if (set_->editMode == 2) editor_ = std::make_unique<CChartEditor>(*model_);
  model_->DeriveNodes();

  slots.CreateChartFolders();
  slots.LoadSeenBits();
  slots.LoadPassedBits();
  if (game_)
    game_.saves->SetAutoSaveDataByMode(kModeNumber, static_cast<int>(slots.ExtSize()));

  // The scroll is made first because the back layers and the nodes are built against it.
  scroll_ = std::make_unique<CChartScroll>(*set_, game_.screen);
  backs_ = std::make_unique<CChartBackLayers>(*set_, *scroll_, game_.screen);
  nodes_ = std::make_unique<CChartNodes>(*set_, *model_, *scroll_, game_.screen);
  nowMarker_ = chartdraw::LoadPicture(set_->fileNowChart);
  scroll_->LoadPictures();
  panels_ = std::make_unique<CChartPanels>(*set_, *model_);
  panels_->LoadPictures();
  LoadPictureSizes();
  panels_->LoadFonts(game_ ? game_.text->GetFont() : nullptr);
  // The tabs and the dialog need the setup list. Without it they stay null, and each use checks
  // for that.
  if (GetSetupList()) tabs_ = std::make_unique<CChartTabs>(GetSetupList(), *set_, *model_);
  if (GetSetupList() && set_->warningPrint) dialog_ = std::make_unique<CChartDialog>(GetSetupList(), *set_);
  model_->UpdateCompletion();
}

CCommonChartMenu::~CCommonChartMenu() { Release(); }

void CCommonChartMenu::Release() {
  // released_ stops the bit files from being written twice, since the destructor calls Release
  // again.
  if (model_ && !released_) {
    model_->Slots().SavePassedBits();
    model_->Slots().SaveSeenBits();
    released_ = true;
  }
  if (panels_) panels_->Release();
  dialog_.reset();
  tabs_.reset();
  if (model_) model_->ReleaseCharts();
  if (nodes_) nodes_->Release();
  if (backs_) backs_->Release();
}

void CCommonChartMenu::LoadVariables() {
  if (!game_) return;
  slotVar_ = game_.variables->GetVarNumber(set_->slotVarName);
  workVar_ = game_.variables->GetVarNumber(set_->workVarName);
  if (set_->savePrintChart) workVar2_ = game_.variables->GetVarNumber(set_->workVarName2);
  // The open variable is needed only when some charts lie above the basic ones.
  if (set_->basicChart < set_->charts) openVar_ = game_.variables->GetVarNumber(set_->chartOpenVar);
  if (set_->newMarkPrint) newMarkVar_ = game_.variables->GetVarNumber(set_->newMarkVarName);
}

// A variable number below 0 reads as 0, and SetVarValue ignores it, so a variable the game lacks
// never reaches the variable service.
int CCommonChartMenu::VarValue(int var) const { return var >= 0 && game_ ? game_.variables->GetVar(var) : 0; }

void CCommonChartMenu::SetVarValue(int var, int value) {
  if (var >= 0 && game_) game_.variables->SetVar(var, value);
}

CCommonRadioButtonGroup* CCommonChartMenu::GetTabs() const { return tabs_ ? tabs_->Group() : nullptr; }

uint32_t CCommonChartMenu::GetNewChartBits() const { return tabs_ ? tabs_->GetNewChartBits() : 0; }

bool CCommonChartMenu::IsDialogShown() const { return dialog_ && dialog_->IsShown(); }

// --- Extension chunk and slot files ---

void CCommonChartMenu::SaveExtData(uint8_t* buffer, size_t size, int) {
  model_->Slots().SaveExtData(buffer, size);
}

void CCommonChartMenu::LoadExtData(const uint8_t* buffer, size_t size, int) {
  model_->Slots().LoadExtData(buffer, size);
  // Loading saved data closes any dialog left open.
  if (dialog_) dialog_->Hide();
}

void CCommonChartMenu::SaveChartSlot(int returnToChart) {
  if (!game_) return;
  // A nonzero returnToChart makes the saved game return to this menu; zero makes it return to the
  // title.
  game_.modeFlow->SetReturnMode(returnToChart ? kModeNumber : modenumber::kTitle);
  game_.saves->KeepGameState();
  model_->Slots().SaveSlot(VarValue(slotVar_));
}

void CCommonChartMenu::LoadChartSlot(int n) {
  model_->Slots().LoadSlot(n);
  model_->UpdateCompletion();
}

// --- The displayed chart ---

void CCommonChartMenu::ChangeChart(int c) {
  // An out-of-range chart falls back to chart 0: with 3 charts, c = 5 shows chart 0.
  if (c < 0 || c >= model_->GetChartCount()) c = 0;
  model_->SetDisplayedChart(c);
  LoadMiniMapSettings(c);
  LoadChartPictures();
  const CChartFile* chart = model_->GetChart(c);
  // The scroll height is the chart's height plus bottomSpace, at least 1. A missing chart uses the
  // minimum height instead.
  scroll_->SetChartHeight(platform::AtLeast1(
      floating::Offset(chart ? chart->GetChartHeight() : CChartFile::kMinHeight, set_->bottomSpace)));
  nodes_->SetHoveredNode(-1);
  scroll_->SetState(CChartScroll::kIdle);
  // The hovered node and any drags belong to the old chart, so they are dropped.
  rightDrag_ = ChartNodeDrag{};
  if (editor_) editor_->Reset();
  if (tabs_) tabs_->Select(c);
}

void CCommonChartMenu::LoadChartPictures() {
  const int c = model_->GetDisplayedChart();
  nodes_->LoadAtlases();
  int64_t backHeight = 0;
  const int count = BackPictureCount(c, &backHeight);
  // With the back script providing them, the channels' pictures show as
  // they are.
  backs_->Load(c, count, backHeight, !(GetBackScriptFlag() && set_->picLoadBackScript));
  scroll_->LoadBase();
}

void CCommonChartMenu::CentreCurrentNode() {
  const int current = model_->GetCurrentNode();
  // Centring happens only on the entry chart with a current node; otherwise the scroll stays where
  // it is.
  if (model_->GetDisplayedChart() != model_->GetEntryChart() || current < 0) return;
  // Without a game, the screen counts as 600 tall.
  const int height = game_ ? game_.screen->GetScreenHeight() : 600;
  // Example: a node at y 1000 on a 600-tall screen asks for scroll 1000 - 300 = 700.
  scroll_->SetScrollY(model_->GetChart(model_->GetEntryChart())->GetNodePos(current).y - height / 2);
}

// --- Entry ---

int CCommonChartMenu::Init() {
  scroll_->SetState(CChartScroll::kIdle);
  if (dialog_) {
    dialog_->Hide();
    dialog_->LoadPictures();
  }
  jumpRequested_ = 0;
  rightDrag_ = ChartNodeDrag{};
  const int slot = VarValue(slotVar_);
  // A slot variable that isn't a node means no current node, and the entry chart becomes chart 0.
  const int current = model_->Slots().IsNode(slot) ? slot : -1;
  model_->SetCurrentNode(current);
  model_->SetEntryChart(current >= 0 ? model_->ChartOf(current) : 0);
  int shown = model_->GetEntryChart();
  // With savePrintChart on, the chart last stored in workVar2 is shown instead of the entry chart.
  if (set_->savePrintChart && workVar2_ >= 0) shown = VarValue(workVar2_);
  if (game_) game_.floating->HideFloatingButtons();
  const uint32_t acknowledged =
      set_->newMarkPrint ? static_cast<uint32_t>(VarValue(newMarkVar_)) : 0xFFFFFFFFu;
  if (tabs_) tabs_->SetUp(acknowledged);
  // ChangeChart must come before CentreCurrentNode, which reads the displayed chart.
  ChangeChart(shown);
  CentreCurrentNode();
  nodes_->SetHoveredNode(-1);
  panels_->SetDescNode(-1);
  return -1;
}
