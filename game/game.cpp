/*
 * Builds the concrete game on top of CGameCallBack. It records the interpreter's system calls and
 * functions, and CreateModes makes every mode in the order kCreationOrder lists, then enters the
 * current one. When a file debug666.txt opens, the debug flags and the load error flag are
 * switched on before the modes are made.
 */
#include "game/game.h"

#include <cstdio>

#include "game/debugpart.h"
#include "game/modeflowpart.h"
#include "game/scriptpart.h"
#include "game/variablepart.h"
#include "modebase/commongeneral.h"
#include "modebase/moderows.h"
#include "graphics/pictureloader.h"
#include "platform/files.h"

CGame::CGame(platform::Window* window, CCommonSystemFile* systemFile, int width, int height, int bpp)
    : CGameCallBack(window, systemFile, width, height, bpp) {}

CGame::~CGame() = default;

void CGame::OnSystemCall(int key, int count, const int* values) {
  systemCallResult_ = 0;
  systemCallKey_ = key;
  Scripts().SetCallParam(count, values);
}

int CGame::OnSystemFunction(int number, int count, const int* values) {
  systemFunctionNumber_ = number;
  Scripts().SetCallParam(count, values);
  const int adjustDate = Scripts().Calls().GetAdjustDateFunction();
  const int dateVar = Vars().GetDateVar();
  // Only the date-adjusting function gets a computed answer, and only when the script names one
  // and a date variable exists; -1 marks either as absent.
  if (number == adjustDate && adjustDate != -1 && dateVar != -1) {
    // Writing the date back runs the setter's side effects; the answer is
    // the value it leaves.
    SetVar(dateVar, GetVar(dateVar));
    return GetVar(dateVar);
  }
  // Every other function number is echoed back as the answer.
  return number;
}

int CGame::OnAfterPrint() { return Modes().GetCurrentMode(); }

void CGame::CreateModes() {
  if (IsDebugMode()) {
    Debug().SetDebugFlags(1);
    SetLoadDwqErrorFlag(1);
  }
  CreateModeSet();
  Modes().SetResetWord(0);
  const CDebugPart::Settings& s = Debug().GetSettings();
  if (s.startMessageFlag) Debug().ShowStartMessage(s.startMessage);
  // The first mode of the run, when it exists.
  CModeFlowPart& modes = Modes();
  // GetMode gives null for a mode that was not created, and then no mode is entered.
  if (CCommonGeneral* mode = modes.GetMode(modes.GetCurrentMode())) mode->Enter();
}

// The mode rows in their start-up order (`created`, modebase/moderows.h).
void CGame::CreateModeSet() {
  for (int n : modenumber::kCreationOrder) Modes().CreateMode(n);
}

int CGame::IsDebugMode() {
  // Only whether the file opens counts; it is closed unread.
  FILE* f = platform::FileOpen("debug666.txt", "rb");
  if (!f) return 0;
  std::fclose(f);
  return 1;
}
