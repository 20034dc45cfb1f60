// CCommonChartMenu: mode 34, the story's flow chart (settings list
// "selectchart"). One or more charts of nodes (scenes) joined by links
// (branches) are drawn in parallax layers with node buttons, a mini-map,
// chart tabs with "new" marks, completion percentages and node
// descriptions. The menu owns one part per concern and runs them:
//   CChartModel       the charts, the per-node arrays and completion
//   CChartScroll      the scroll and the mini-map
//   CChartBackLayers  the back and centre layers
//   CChartNodes       the node buttons and links
//   CChartPanels      the completion panel, description window, drag hand
//   CChartTabs        the chart tabs and their "new" marks (with a list)
//   CChartDialog      the confirmation dialog (when asked for)
//   CChartEditor      the edit mode (when asked for)
// The menu itself follows the story (the slot variables, the script
// functions, the jump back into the story) and the player's input.
//
// This file holds the entry and the parts; chartmenu_input.cpp the story
// and the input; chartmenu_print.cpp the drawing; chartmenusettings.cpp
// the keys. Every divisor the settings give counts as at least 1, and a
// slot variable outside the node range writes and reads no slot file.
#pragma once

#include <cstdint>
#include <memory>

#include "mode/chartmodel.h"
#include "modebase/commongeneral.h"
#include "modebase/modenumbers.h"
#include "platform/types.h"

struct ChartMenuSettings;
class CChartBackLayers;
class CChartDialog;
class CChartEditor;
class CChartNodes;
class CChartPanels;
class CChartScroll;
class CChartTabs;
class CCommonRadioButtonGroup;
class CPicture;

class CCommonChartMenu : public CCommonGeneral {
 public:
  static constexpr int kModeNumber = modenumber::kSelectChart;
  // The settings read from the list (mode/chartmenusettings.h).
  using Settings = ChartMenuSettings;

  // The roles this mode's own code calls.
  using Roles = RoleSet<role::Saves, role::Sound, role::Screen, role::Floating, role::BackScript, role::Text,
                        role::MessageWindow, role::Input, role::ModeFlow, role::Variables>;
  explicit CCommonChartMenu(const ModeLinks<Roles>& game);
  ~CCommonChartMenu() override;
  // Writes the passed and seen files, then frees the charts and pictures.
  void Release();

  void SaveExtData(uint8_t* buffer, size_t size, int index) override;
  void LoadExtData(const uint8_t* buffer, size_t size, int index) override;
  int Calcu() override;
  int Print() override;
  int Init() override;
  void NewGame() override;
  void ResetGame() override;
  void SetCallArgs(int count, const int* values) override;
  int Function(int type, int count, const int* args) override;
  void ExitGame() override;
  void AtExit() override;

  // --- The parts ---
  CChartModel& Model() { return *model_; }
  CChartSlots& Slots() { return model_->Slots(); }
  CChartScroll& Scroll() { return *scroll_; }
  CChartNodes& Nodes() { return *nodes_; }
  CChartPanels& Panels() { return *panels_; }
  // Null outside the edit mode.
  CChartEditor* Editor() { return editor_.get(); }
  // The chart tabs; null without a list.
  CCommonRadioButtonGroup* GetTabs() const;
  // Bit c: chart c's tab shows the "new" mark.
  uint32_t GetNewChartBits() const;

  // --- Menu state ---
  int GetChosenNode() const { return chosenNode_; }
  bool IsJumpRequested() const { return jumpRequested_ != 0; }
  bool IsDialogShown() const;
  // The node moved with the right button; -1 when none.
  int GetRightDragNode() const { return rightDrag_.node; }
  // The slot variable's number, -1 when the game has none.
  int GetSlotVar() const { return slotVar_; }
  // Makes chart c (outside the range: chart 0) the displayed one.
  void ChangeChart(int c);
  // The 1-based chart number; only charts above "basicChartNumber".
  void OpenChart(int number);

  // --- Chart slot files ---
  void SaveChartSlot(int returnToChart);
  void LoadChartSlot(int n);

 private:
  // chartmenusettings.cpp.
  void LoadSettings();
  // Defaults that are picture sizes.
  void LoadPictureSizes();
  // The mini-map keys of chart c ("%d" forms, else the common ones).
  void LoadMiniMapSettings(int c);
  // The back pictures of chart c, and the height of the back they make: a
  // count of pictures makes that many screens, a height is kept as given.
  int BackPictureCount(int c, int64_t* backHeight) const;
  int ScrollSpeedX(int c) const;

  // chartmenu.cpp.
  void LoadVariables();
  void LoadChartPictures();
  int VarValue(int var) const;
  void SetVarValue(int var, int value);
  // The displayed chart scrolled to put the current node mid-screen, when
  // it is the entry chart.
  void CentreCurrentNode();

  // chartmenu_input.cpp.
  void RegisterFunctions();
  // The script functions of types 0..5.
  void FunctionSetRoute(int a, int b);
  void FunctionGetChartPercent(int a, int b);
  void FunctionCheckCompSlot(int a, int b);
  void FunctionOpenChart(int a, int b);
  void FunctionSlotOn(int a, int b);
  void FunctionSlotOpen(int a, int b);
  // The story reached the node in the slot variable.
  void Arrive(int a);
  // The calculation step's parts, in their order. A step answers kGoOn to
  // let the next one run, else the frame's result.
  static constexpr int kGoOn = -2;
  int CalcuDialog();
  int CalcuInput();
  int CalcuEdit();
  int StepRightDrag();
  int StepRightPress();
  int StepFloating();
  int StepTabs();
  int StepShortCut();
  // The mini-map's click and the wheel.
  int StepScroll();
  int StepPointer();
  bool InsideChartArea(platform::Point p) const;
  // Drag scroll from the mouse's place.
  void StartDragScroll();
  // The last node of the displayed chart (by list order) whose unzoomed
  // button holds the point, among those `candidate` accepts (all: null).
  int NodeAt(int mx, int my, bool (CCommonChartMenu::*candidate)(int) const) const;
  bool IsHoverCandidate(int n) const;
  bool IsDescCandidate(int n) const;
  bool IsNextCandidate(int n) const;

  // chartmenu_print.cpp.
  void PrintNowMarker();

  std::unique_ptr<Settings> set_;
  std::unique_ptr<CChartModel> model_;
  std::unique_ptr<CChartScroll> scroll_;
  std::unique_ptr<CChartBackLayers> backs_;
  std::unique_ptr<CChartNodes> nodes_;
  std::unique_ptr<CChartPanels> panels_;
  std::unique_ptr<CChartTabs> tabs_;
  std::unique_ptr<CChartDialog> dialog_;
  std::unique_ptr<CChartEditor> editor_;
  std::unique_ptr<CPicture> nowMarker_;

  // Variables.
  int slotVar_ = -1, workVar_ = -1, workVar2_ = -1, openVar_ = -1;
  int newMarkVar_ = -1;
  int percentVar_ = -1, compVar_ = -1;

  // State.
  int jumpRequested_ = 0;
  int chosenNode_ = -1;
  ChartNodeDrag rightDrag_;
  bool released_ = false;

 private:
  Roles game_;
};
