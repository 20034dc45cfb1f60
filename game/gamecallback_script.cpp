// CGameCallBack: what a script starts over several parts. A script call
// requests a mode, a built-in script function acts on the part it names,
// and the end of the game the script part meets is carried out here, so
// the script part calls none of these parts itself.
#include <cstdint>

#include "game/floatingpart.h"
#include "game/gamecallback.h"
#include "game/messagewindowpart.h"
#include "game/modeflowpart.h"
#include "game/savepart.h"
#include "game/screenpart.h"
#include "game/scriptpart.h"
#include "game/variablepart.h"
#include "graphics/picture.h"
#include "modebase/commongeneral.h"
#include "modebase/modenumbers.h"
#include "savedata/inttablefile.h"

namespace {

constexpr int kResultRows = CSaveServices::kResultRows;

// The built-in script functions, each over the parts it uses.
int RunLayer(CScreenPart& screen, int count, const int* values) {
  if (count < 1) return 0;
  screen.Effects().SwitchEffectLayer(values[0], count > 1 ? values[1] : 1);
  return 0;
}

// Notice n (from 1); without the notice object nothing shows.
int RunNotice(CFloatingPart& floating, int count, const int* values) {
  if (count >= 1) floating.SetNotice(values[0] - 1);
  return 0;
}

int RunSetResult(CSavePart& saves, CFloatingPart& floating, int count, const int* values) {
  CIntTableFile* table = saves.GetResultTable();
  if (count < 1 || !table) return 0;
  const int row = values[0];
  if (row < 0 || row >= kResultRows || table->GetValue(row, 0) != 0) return 0;
  table->SetValue(row, count > 1 ? values[1] : 1, 0);
  // With "autoResultNotice" notice row + autoResultNotice - 2 follows.
  const int autoNotice = saves.GetSettings().autoResultNotice;
  const int64_t notice = int64_t{row} + autoNotice - 2;
  if (autoNotice >= 1 && notice <= INT32_MAX) floating.SetNotice(static_cast<int>(notice));
  return 0;
}

int RunGetResult(CSavePart& saves, CVariablePart& vars, int count, const int* values) {
  const CIntTableFile* table = saves.GetResultTable();
  const int var = saves.GetResultVar();
  if (count < 1 || !table || var < 0) return 0;
  const int row = values[0];
  const int threshold = count > 1 ? values[1] : 1;
  const int entry = row >= 0 && row < kResultRows ? table->GetValue(row, 0) : 0;
  vars.SetVar(var, entry >= threshold ? 1 : 0);
  return 0;
}

}  // namespace

// The skip-film words cleared, then the first registered mode that exists
// is requested with (a, b) over the floating layers; what none takes goes
// to the title.
void CGameCallBack::SystemCall(int code, int count, const int* values) {
  GameParts& p = *parts_;
  if (!values) count = 0;
  p.messageWindow->ClearSkipFilm();
  for (const int n : p.scripts->Calls().SystemCallModes(code)) {
    CCommonGeneral* mode = p.modes->GetMode(n);
    if (!mode) continue;
    p.floating->PrintFloatingLayers();
    const int args[2] = {count > 0 ? values[0] : 0, count > 1 ? values[1] : 0};
    mode->SetCallArgs(2, args);
    p.modes->SetNextMode(n);
    return;
  }
  OnSystemCall(code, count, values);
}

// Each built-in whose number matches is applied, in this order; when none
// matched, the modes registered for the number, then the title.
int CGameCallBack::SystemFunction(int code, int count, const int* values) {
  GameParts& p = *parts_;
  if (count < 0 || !values) count = 0;
  const CScriptCallTable::FunctionRows& rows = p.scripts->Calls().GetFunctionRows();
  bool matched = false;
  int result = 0;
  const auto apply = [&](int row, auto run) {
    if (row < 0 || row != code) return;
    matched = true;
    result = run();
  };
  apply(rows.stopF5, [&] { return p.scripts->RunStopF5(count, values); });
  apply(rows.saveSystemFile, [&] {
    p.saves->SaveSystemFile();
    return 0;
  });
  apply(rows.layer, [&] { return RunLayer(*p.screen, count, values); });
  apply(rows.notice, [&] { return RunNotice(*p.floating, count, values); });
  apply(rows.setResult, [&] { return RunSetResult(*p.saves, *p.floating, count, values); });
  apply(rows.getResult, [&] { return RunGetResult(*p.saves, *p.vars, count, values); });
  return matched ? result : p.scripts->Calls().SystemFunction(code, count, values);
}

void CGameCallBack::GameEnded() {
  GameParts& p = *parts_;
  p.floating->RestoreFloatingLayers();
  if (CPicture* screen = p.screen->GetScreenPicture()) screen->GetScreen();
  p.vars->StoreNamesAndKeptVars();
  for (int n = 1; n < modenumber::kModeCount; ++n)
    if (CCommonGeneral* mode = p.modes->GetMode(n)) mode->ExitGame();
  p.saves->SaveSystemFile();
  p.messageWindow->EndSkipFilm();
  p.modes->SetNextMode(modenumber::kTitle);
}
