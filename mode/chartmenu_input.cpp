// CCommonChartMenu: the story's arrival at nodes, the player's input over
// the chart, the jump back into the story and the script functions.
#include <algorithm>
#include <cstdint>

#include "platform/clamp.h"
#include "services/floatingservices.h"
#include "services/inputservices.h"
#include "services/messagewindowservices.h"
#include "services/modeflowservices.h"
#include "services/saveservices.h"
#include "services/screenservices.h"
#include "services/soundservices.h"
#include "services/variableservices.h"
#include "input/inputstatus.h"
#include "mode/chartbacklayers.h"
#include "mode/chartdialog.h"
#include "mode/charteditor.h"
#include "mode/chartmenu.h"
#include "mode/chartmenusettings.h"
#include "mode/chartnodes.h"
#include "mode/chartpanels.h"
#include "mode/chartscroll.h"
#include "mode/charttabs.h"
#include "platform/system.h"
#include "savedata/chartfile.h"
#include "widget/buttoncode.h"
#include "widget/radiobuttongroup.h"

namespace {
constexpr int kLeft = 0, kRight = 1, kMiddle = 2;
}  // namespace

// --- The story and the script functions ---

void CCommonChartMenu::OpenChart(int number) {
  // Only charts above the basic ones can open. With basicChart 2, number 3 sets bit 0 and number
  // 33 sets bit 30; lower numbers, bits past 30 and a missing open variable are ignored. The
  // subtraction runs in 64 bits so it cannot overflow.
  const int64_t i = int64_t{number} - (int64_t{set_->basicChart} + 1);
  if (i < 0 || i > 30 || openVar_ < 0 || !game_) return;
  game_.variables->SetVar(openVar_, VarValue(openVar_) | (1 << i));
  // The open bits are written to the system file at once.
  game_.saves->SaveSystemFile();
}

void CCommonChartMenu::RegisterFunctions() {
  if (!game_) return;
  // Only the function types the settings enable are registered, each under its given name.
  for (int t = 0; t < Settings::kFunctionTypes; ++t)
    if (set_->useFunction[t]) game_.modeFlow->RegistSystemFunction(kModeNumber, set_->functionName[t], t);
  // The percent and completion variables are looked up only when their functions are in use.
  if (set_->useFunction[1]) percentVar_ = game_.variables->GetVarNumber(set_->chartPercentVarName);
  if (set_->useFunction[2]) compVar_ = game_.variables->GetVarNumber(set_->checkCompVarName);
}

void CCommonChartMenu::NewGame() {
  model_->SetDisplayedChart(0);
  model_->Slots().ClearFlags();
}

void CCommonChartMenu::ResetGame() {
  const int slot = VarValue(slotVar_);
  // Unlike Init, this sets the current node from the slot variable even when that value is no
  // node.
  model_->SetCurrentNode(slot);
  model_->SetDisplayedChart(model_->Slots().IsNode(slot) ? model_->ChartOf(slot) : 0);
  // With savePrintChart on, the stored chart replaces the one just derived from the slot.
  if (set_->savePrintChart) model_->SetDisplayedChart(VarValue(workVar2_));
}

void CCommonChartMenu::Arrive(int a) {
  // The branch from the previous node, held in workVar, to a is recorded. a is marked seen on
  // route 0 only while SeenSize(a) is at most 1.
  model_->RecordBranch(VarValue(workVar_), a);
  if (model_->SeenSize(a) <= 1) model_->MarkNodeSeen(a, 0);
}

void CCommonChartMenu::SetCallArgs(int, const int*) {
  CChartModel& model = *model_;
  const int a = VarValue(slotVar_);
  // A slot of 0 means the story has reached no node yet: the slot becomes node 1, which is marked
  // seen, while workVar still gets 0.
  if (a != 0) {
    Arrive(a);
  } else {
    SetVarValue(slotVar_, 1);
    model.MarkNodeSeen(1, 0);
  }
  SetVarValue(workVar_, a);
  SaveChartSlot(1);
  // With autoNextOn 1, a node whose single link leads into another chart is passed through at
  // once. Example: node 5 in chart 0, linked only to node 12 in chart 1, sets the slot to 12,
  // records and marks it, shows chart 1 and saves again.
  if (set_->autoNextOn != 1 || !model.Slots().IsNode(a)) return;
  const CChartFile* chart = model.GetChart(model.ChartOf(a));
  if (!chart || chart->GetLinkCount(a) != 1) return;
  const int t = chart->GetLinkTarget(a, 0);
  if (!model.Slots().IsNode(t) || model.ChartOf(t) == model.ChartOf(a)) return;
  SetVarValue(slotVar_, t);
  model.RecordBranch(VarValue(workVar_), t);
  model.MarkNodeSeen(t, 0);
  SetVarValue(workVar_, t);
  model.SetDisplayedChart(model.ChartOf(t));
  if (set_->savePrintChart) SetVarValue(workVar2_, model.GetDisplayedChart());
  SaveChartSlot(1);
}

void CCommonChartMenu::ExitGame() {
  platform::DebugOutput("\n\nExitGame" "\x93\xae\x8d\xec\x82\xb5\x82\xdc\x82\xb5\x82\xbd\n");
  const int a = VarValue(slotVar_);
  // A slot of 0 means no node was reached, so nothing is recorded or saved.
  if (a == 0) return;
  Arrive(a);
  SetVarValue(workVar_, a);
  // SaveChartSlot(0) makes the saved game return to the title rather than to this menu.
  SaveChartSlot(0);
}

// The script functions by type; a and b are the call's first two
// arguments as Function gives them.
void CCommonChartMenu::FunctionSetRoute(int a, int) { model_->MarkNodeSeen(VarValue(slotVar_), a); }

void CCommonChartMenu::FunctionGetChartPercent(int a, int) {
  // a of 0 or -1 asks for the total percentage, and 1 up to the chart count asks for one chart
  // (1-based). Any other value leaves the variable untouched.
  if (a == 0 || a == -1)
    SetVarValue(percentVar_, model_->GetTotalPercent());
  else if (a >= 1 && a <= model_->GetChartCount())
    SetVarValue(percentVar_, model_->GetChartPercent(a - 1));
}

void CCommonChartMenu::FunctionCheckCompSlot(int, int) {
  SetVarValue(compVar_, model_->IsAllSeen(VarValue(slotVar_)) ? 1 : 0);
}

void CCommonChartMenu::FunctionOpenChart(int a, int) { OpenChart(a); }

void CCommonChartMenu::FunctionSlotOn(int a, int b) { model_->SetNodeOpen(a, b); }

void CCommonChartMenu::FunctionSlotOpen(int a, int) {
  // workVar holds a only for the length of the save, then gets its old value back.
  const int w = VarValue(workVar_);
  SetVarValue(workVar_, a);
  model_->MarkNodeSeen(a, 0);
  SaveChartSlot(1);
  SetVarValue(workVar_, w);
}

int CCommonChartMenu::Function(int type, int count, const int* args) {
  platform::DebugOutput("\n\nFunction" "\x93\xae\x8d\xec\x82\xb5\x82\xdc\x82\xb5\x82\xbd\n\n");
  using Handler = void (CCommonChartMenu::*)(int, int);
  static constexpr struct {
    int type;
    Handler run;
  } kHandlers[] = {{0, &CCommonChartMenu::FunctionSetRoute},  {1, &CCommonChartMenu::FunctionGetChartPercent},
                   {2, &CCommonChartMenu::FunctionCheckCompSlot}, {3, &CCommonChartMenu::FunctionOpenChart},
                   {4, &CCommonChartMenu::FunctionSlotOn},    {5, &CCommonChartMenu::FunctionSlotOpen}};
  // Missing arguments count as 0, except type 4's second, which defaults to 1: a one-argument
  // SlotOn(a) runs SetNodeOpen(a, 1).
  const int a = count >= 1 && args ? args[0] : 0;
  const int b = count >= 2 && args ? args[1] : (type == 4 ? 1 : 0);
  // An unknown type runs nothing, and Function returns 0 in every case.
  for (const auto& h : kHandlers)
    if (h.type == type) (this->*h.run)(a, b);
  return 0;
}

// --- The jump ---

void CCommonChartMenu::AtExit() {
  // This acts only after a jump was requested, and it clears the request so the jump is handled
  // once.
  if (!jumpRequested_) return;
  jumpRequested_ = 0;
  // The node being left goes into workVar, and the chosen node into the slot variable.
  SetVarValue(workVar_, model_->GetCurrentNode());
  SetVarValue(slotVar_, chosenNode_);
  // A jump to a node that isn't a link of the current one loads that node's slot file.
  if (!model_->IsLinkOfCurrent(chosenNode_)) LoadChartSlot(chosenNode_);
  const uint32_t newBits = GetNewChartBits();
  if (set_->newMarkPrint && newBits != 0 && newMarkVar_ >= 0 && model_->Slots().IsNode(chosenNode_)) {
    const int c = model_->ChartOf(chosenNode_);
    // Charts from 32 on have no bit. Example: a chosen node in chart 3 whose tab showed the mark
    // adds bit 3 to the acknowledged marks.
    const uint32_t bit = c < 32 ? newBits & (1u << c) : 0;
    SetVarValue(newMarkVar_, static_cast<int>(static_cast<uint32_t>(VarValue(newMarkVar_)) | bit));
  }
  if (game_) game_.messageWindow->SetSkipFilmFlag(1);
}

// --- Input ---

int CCommonChartMenu::NodeAt(int mx, int my, bool (CCommonChartMenu::*candidate)(int) const) const {
  const CChartFile* chart = model_->GetChart(model_->GetDisplayedChart());
  if (!chart) return -1;
  // The search runs from the end of the list, so where buttons overlap, the last node in list
  // order wins.
  for (int i = chart->GetCount() - 1; i >= 0; --i) {
    const int n = chart->GetNodeNumber(i);
    if (!model_->Slots().IsNode(n) || (candidate && !(this->*candidate)(n))) continue;
    int x, y;
    nodes_->NodeScreenPos(n, &x, &y);
    if (!nodes_->IsButtonVisible(x, y)) continue;
    // Buttons are centred on the node's screen place. With slot size 64, a node at (100, 200)
    // takes x 68..131 and y 168..231.
    const int left = x - set_->slotSizeX / 2, top = y - set_->slotSizeY / 2;
    if (mx >= left && mx < left + set_->slotSizeX && my >= top && my < top + set_->slotSizeY)
      return n;
  }
  return -1;
}

bool CCommonChartMenu::IsHoverCandidate(int n) const {
  // A node can be hovered if it is a link of the current node on the displayed chart, or, with
  // allClickOk 1, if it is any selectable node.
  return (model_->IsLinkOfCurrent(n) && model_->ChartOf(n) == model_->GetDisplayedChart()) ||
         (set_->allClickOk == 1 && model_->IsSelectable(n));
}

bool CCommonChartMenu::IsDescCandidate(int n) const { return model_->IsSeen(n); }

bool CCommonChartMenu::IsNextCandidate(int n) const { return model_->IsNext(n); }

namespace {

platform::Point MousePos(CInputServices* input) {
  platform::Point pos{0, 0};
  if (CMouseStatus* mouse = input ? input->GetMouseStatus() : nullptr) mouse->GetPos(&pos);
  return pos;
}

bool Held(CInputServices* input, int button) {
  CMouseStatus* mouse = input ? input->GetMouseStatus() : nullptr;
  return mouse && mouse->GetTrig(button);
}

bool Clicked(CInputServices* input, int button) {
  CMouseStatus* mouse = input ? input->GetMouseStatus() : nullptr;
  return mouse && mouse->GetClick(button);
}

bool IsPressedKind(int code) {
  const int kind = GetButtonCodeKind(code);
  // Pressed and busy codes use up the frame even when no button result is chosen.
  return kind == buttoncode::kPressed || kind == buttoncode::kBusy;
}

}  // namespace

int CCommonChartMenu::CalcuDialog() {
  // Result 0 confirms the chosen node: the jump is requested and the menu leaves.
  const int result = CheckButtonResult2(dialog_->Calcu(input_));
  if (result == 0) {
    // The dialog stays on screen while the menu fades out.
    jumpRequested_ = 1;
    return ExitToMode(-1);
  }
  if (result == 1) {
    // Cancel: the menu stands as it did before the choice.
    dialog_->Hide();
    chosenNode_ = -1;
  }
  // Any other result keeps the dialog up for the next frame.
  return -1;
}

// --- The calculation step ---

int CCommonChartMenu::Calcu() {
  // The centre layer moves sideways every frame, by the displayed chart's speed, even while the
  // dialog is up.
  backs_->MoveCenter(-int64_t{ScrollSpeedX(model_->GetDisplayedChart())});
  // While the dialog is shown it takes all input, and the nodes do not advance.
  if (IsDialogShown()) return CalcuDialog();
  nodes_->Advance();
  // Without a game or a mouse, nothing reacts to input.
  if (!game_ || !game_.input->GetMouseStatus()) return -1;
  if (editor_) return CalcuEdit();
  return CalcuInput();
}

int CCommonChartMenu::CalcuInput() {
  using Step = int (CCommonChartMenu::*)();
  static constexpr Step kSteps[] = {&CCommonChartMenu::StepRightDrag,
                                    &CCommonChartMenu::StepRightPress,
                                    &CCommonChartMenu::StepFloating, &CCommonChartMenu::StepTabs,
                                    &CCommonChartMenu::StepShortCut};
  // The steps run in order, and the first one that doesn't answer kGoOn ends the frame with its
  // result.
  for (Step step : kSteps)
    if (const int result = (this->*step)(); result != kGoOn) return result;
  panels_->StepDescWindow(MousePos(game_.input).y);
  // During a window drag or a drag scroll, the wheel and pointer steps are skipped; the drag
  // follows the mouse's y until the left button is released.
  if (scroll_->GetState() == CChartScroll::kWindowDrag) {
    scroll_->DragWindow(MousePos(game_.input).y);
  } else if (scroll_->GetState() == CChartScroll::kDragScroll) {
    scroll_->DragScroll(MousePos(game_.input).y);
  } else {
    if (const int result = StepScroll(); result != kGoOn) return result;
    return StepPointer();
  }
  if (!Held(game_.input, kLeft)) scroll_->SetState(CChartScroll::kIdle);
  return -1;
}

int CCommonChartMenu::StepRightDrag() {
  if (rightDrag_.node < 0) return kGoOn;
  // Releasing the right button ends the move.
  if (!Held(game_.input, kRight)) {
    rightDrag_.node = -1;
    return -1;
  }
  const platform::Point m = MousePos(game_.input);
  const int64_t halfX = set_->slotSizeX / 2, halfY = set_->slotSizeY / 2;
  // The node stays half a button inside the slot area horizontally and inside the chart
  // vertically. With slotSizeX 64 and an area 800 wide, x stays within 32..768.
  const int x = platform::ClampInt(int64_t{rightDrag_.startX} + m.x - rightDrag_.mouseX, halfX,
                      int64_t{set_->slotAreaSizeX} - halfX);
  const int y = platform::ClampInt(int64_t{rightDrag_.startY} + m.y - rightDrag_.mouseY, halfY,
                      int64_t{scroll_->GetChartHeight()} - halfY);
  if (CChartFile* chart = model_->GetChart(model_->ChartOf(rightDrag_.node)))
    chart->SetNodePos(rightDrag_.node, x, y);
  return -1;
}

int CCommonChartMenu::StepRightPress() {
  if (!Held(game_.input, kRight)) return kGoOn;
  const platform::Point m = MousePos(game_.input);
  const int n = NodeAt(m.x, m.y, nullptr);
  // With dontRightMove set, or no node under the mouse, the later steps run instead.
  if (set_->dontRightMove != 0 || n < 0) return kGoOn;
  const platform::Point p = model_->GetChart(model_->GetDisplayedChart())->GetNodePos(n);
  rightDrag_ = ChartNodeDrag{n, p.x, p.y, m.x, m.y};
  return -1;
}

int CCommonChartMenu::StepFloating() {
  const int code = game_.floating->CheckFloatingButtons();
  if (code == buttoncode::kNothing) return kGoOn;
  if (tabs_) tabs_->Group()->Calcu(nullptr);
  // Result 0 opens the system menu, which returns to this mode afterwards.
  if (CheckButtonResult(code) == 0) return game_.modeFlow->PrepareSystemMode(modenumber::kSystemMenu, kModeNumber);
  return IsPressedKind(code) ? -1 : kGoOn;
}

int CCommonChartMenu::StepTabs() {
  if (!tabs_) return kGoOn;
  const int code = tabs_->Group()->Calcu(input_);
  const int c = CheckButtonResult(code);
  // A valid tab switches to its chart, stores the chart in workVar2 when savePrintChart is on, and
  // centres the current node.
  if (c >= 0 && c < model_->GetChartCount()) {
    if (set_->savePrintChart) SetVarValue(workVar2_, c);
    ChangeChart(c);
    CentreCurrentNode();
    return -1;
  }
  return IsPressedKind(code) ? -1 : kGoOn;
}

int CCommonChartMenu::StepShortCut() {
  const int mode = game_.floating->CheckShortCut(kModeNumber, CFloatingServices::EnabledModes(game_.variables));
  if (mode == modenumber::kSystemMenu) return game_.modeFlow->PrepareSystemMode(modenumber::kSystemMenu, kModeNumber);
  if (mode != -1) return ExitToMode(mode);
  return kGoOn;
}

void CCommonChartMenu::StartDragScroll() {
  scroll_->StartDragScroll(MousePos(game_.input).y);
  panels_->SetDescNode(-1);
}

int CCommonChartMenu::StepScroll() {
  // A left click the mini-map takes ends the step before the wheel is read.
  if (Clicked(game_.input, kLeft) && scroll_->ClickMiniMap(MousePos(game_.input))) return -1;
  const int wheel = game_.input->GetMouseStatus()->GetWheel();
  if (wheel == 0) return kGoOn;
  scroll_->Wheel(wheel);
  return -1;
}

int CCommonChartMenu::StepPointer() {
  const platform::Point pos = MousePos(game_.input);
  const int before = nodes_->GetHoveredNode();
  const int hovered = NodeAt(pos.x, pos.y, &CCommonChartMenu::IsHoverCandidate);
  nodes_->SetHoveredNode(hovered);
  // With mainCaptureOk set, holding the left button over empty chart area starts a drag scroll,
  // which also clears the description.
  if (set_->mainCaptureOk != 0 && Held(game_.input, kLeft) && hovered < 0 && InsideChartArea(pos)) {
    StartDragScroll();
    return -1;
  }
  // Descriptions show for seen nodes; on the entry chart, next nodes show theirs too.
  int desc = NodeAt(pos.x, pos.y, &CCommonChartMenu::IsDescCandidate);
  if (desc < 0 && model_->GetDisplayedChart() == model_->GetEntryChart())
    desc = NodeAt(pos.x, pos.y, &CCommonChartMenu::IsNextCandidate);
  panels_->SetDescNode(desc);
  // The hover sound plays only when the hovered node changes to an open one. overSound counts from
  // 1, so 0 means no sound.
  if (hovered >= 0 && hovered != before && model_->IsOpen(hovered) && set_->overSound > 0)
    game_.sound->PlaySystemSe(set_->overSound - 1, 0);
  if (!Clicked(game_.input, kLeft) || hovered < 0) return -1;
  const bool next = model_->IsNext(hovered);
  // A click accepts a next node, or, with allClickOk 1, any selectable one; clicks on other nodes
  // are ignored.
  if (!next && !(set_->allClickOk == 1 && model_->IsSelectable(hovered))) return -1;
  if (set_->selectSound > 0) game_.sound->PlaySystemSe(set_->selectSound - 1, 0);
  chosenNode_ = hovered;
  // Without the dialog there is nothing to ask with: the jump goes on.
  if (next || !dialog_) {
    jumpRequested_ = 1;
    return ExitToMode(-1);
  }
  // Jumps to other nodes ask first, and CalcuDialog acts on the answer.
  dialog_->Show();
  return -1;
}

bool CCommonChartMenu::InsideChartArea(platform::Point p) const {
  // The offsets are taken in 64 bits so the range test cannot overflow.
  const int64_t x = int64_t{p.x} - set_->slotAreaStartX, y = int64_t{p.y} - set_->slotAreaStartY;
  return x >= 0 && x < set_->slotAreaSizeX && y >= 0 && y < set_->slotAreaSizeY;
}

// --- Edit mode: the editor moves nodes and writes the charts ---

int CCommonChartMenu::CalcuEdit() {
  editor_->Tick();
  if (Clicked(game_.input, kMiddle)) editor_->SaveDisplayedChart();
  // Edit mode keeps the tabs and the scroll but skips the right drag, the floating buttons and the
  // shortcuts.
  if (const int result = StepTabs(); result != kGoOn) return result;
  if (scroll_->GetState() == CChartScroll::kWindowDrag) {
    scroll_->DragWindow(MousePos(game_.input).y);
  } else if (scroll_->GetState() == CChartScroll::kDragScroll) {
    scroll_->DragScroll(MousePos(game_.input).y);
  } else if (const int result = StepScroll(); result != kGoOn) {
    return result;
  }
  const platform::Point m = MousePos(game_.input);
  editor_->Drag(m, Held(game_.input, kLeft));
  // This adds 1 to the sideways move Calcu already made this frame.
  backs_->MoveCenter(1);
  // A node drag or a drag scroll starts only when neither is already running.
  if (scroll_->GetState() == CChartScroll::kIdle && editor_->GetDragNode() < 0 && Clicked(game_.input, kLeft)) {
    if (const int n = NodeAt(m.x, m.y, nullptr); n >= 0) {
      editor_->StartDrag(n, m);
    } else if (InsideChartArea(m)) {
      StartDragScroll();
    }
  }
  if (!Held(game_.input, kLeft)) scroll_->SetState(CChartScroll::kIdle);
  return -1;
}
