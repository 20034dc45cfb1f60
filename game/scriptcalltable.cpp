#include "game/scriptcalltable.h"

#include <cstdio>
#include <string>

#include "modebase/modescreens.h"
#include "game/gamehooks.h"
#include "game/gamelists.h"
#include "game/modeflowpart.h"
#include "game/scriptpart.h"
#include "modebase/commongeneral.h"
#include "platform/system.h"
#include "setup/namelist.h"

CScriptCallTable::CScriptCallTable(const Links& links) : links_(links) {}

void CScriptCallTable::InitFunctionNumbers(bool notices, bool results) {
  const CGameLists& lists = *links_.lists;
  functions_.adjustDate = lists.FunctionRow("adjustdate");
  functions_.setScene = lists.FunctionRow("setscene");
  functions_.saveSystemFile = lists.FunctionRow("savesystemfile");
  functions_.layer = lists.FunctionRow("layer");
  functions_.stopF5 = lists.FunctionRow("stopf5");
  if (notices) functions_.notice = lists.FunctionRow("notice");
  // "getresult" is the built-in even without a variable for its answer;
  // it then does nothing.
  if (results) {
    functions_.setResult = lists.FunctionRow("setresult");
    functions_.getResult = lists.FunctionRow("getresult");
  }
}

// --- Registration ---

int CScriptCallTable::RegistSystemCall(int mode, const char* name) {
  const CNameList* commands = links_.lists->GetCommandList();
  if (systemCallCount_ >= kTableRows || links_.modes->IsModeDisabled(mode) || !name || !commands) return 0;
  // The command list holds pairs; a name counts wherever it stands.
  const int token = commands->Search(name, -1);
  if (token < 0) {
    std::fprintf(stderr,
                 "spt\\command.xtx: mode %d asks for the call \"%s\", which the list does not name; "
                 "scripts cannot call it\n",
                 mode, name);
    return 0;
  }
  systemCalls_[systemCallCount_][0] = token / 2;
  systemCalls_[systemCallCount_][1] = mode;
  ++systemCallCount_;
  return 1;
}

int CScriptCallTable::RegistSystemFunction(int mode, const char* name, int value) {
  if (systemFunctionCount_ >= kTableRows || links_.modes->IsModeDisabled(mode) || !name) return 0;
  const int row = links_.lists->FunctionRow(name);
  if (row < 0) return 0;
  systemFunctions_[systemFunctionCount_][0] = row;
  systemFunctions_[systemFunctionCount_][1] = mode;
  systemFunctions_[systemFunctionCount_][2] = value;
  ++systemFunctionCount_;
  return 1;
}

void CScriptCallTable::RegistExtraModeCalls() {
  // After the command list is loaded, before any mode registers: the
  // tables start empty, then every extra mode left on is a call under its
  // own name, when the command list names it. An extra mode the list does
  // not name is reached from the menus only, which is no fault: the debug
  // output says so (a misspelt name then shows). A list without a single
  // call is always told.
  systemCallCount_ = systemFunctionCount_ = 0;
  const CNameList* commands = links_.lists->GetCommandList();
  if (commands && commands->GetCount() < 2)
    std::fprintf(stderr, "spt\\command.xtx holds no calls; scripts cannot call any mode\n");
  const CExtraModeList* extras = links_.modes->GetExtraModeList();
  for (int i = 0; extras && i < extras->GetCount(); ++i) {
    const int n = extras->GetNumber(i);
    const char* name = extras->GetName(i);
    if (links_.modes->IsModeDisabled(n) || !name || !commands) continue;
    if (commands->Search(name, -1) < 0) {
      const std::string line = std::string("spt\\command.xtx does not name the mode \"") + name +
                               "\"; scripts cannot call it\n";
      platform::DebugOutput(line.c_str());
      continue;
    }
    RegistSystemCall(n, name);
  }
}

// --- Calls and functions ---

std::vector<int> CScriptCallTable::SystemCallModes(int code) const {
  std::vector<int> modes;
  for (int i = 0; i < systemCallCount_; ++i)
    if (systemCalls_[i][0] == code) modes.push_back(systemCalls_[i][1]);
  return modes;
}

int CScriptCallTable::SystemFunction(int code, int count, const int* values) {
  if (count < 0 || !values) count = 0;
  bool matched = false;
  int result = 0;
  for (int i = 0; i < systemFunctionCount_; ++i) {
    if (systemFunctions_[i][0] != code) continue;
    CCommonGeneral* mode = links_.modes->GetMode(systemFunctions_[i][1]);
    if (!mode) continue;
    matched = true;
    result = mode->Function(systemFunctions_[i][2], count, values);
  }
  if (!matched) TellUnlistedFunction(code);
  return matched ? result : links_.hooks->OnSystemFunction(code, count, values);
}

// A function number past the rows of spt/function names no function: the
// call does nothing, and the game says so once a number.
void CScriptCallTable::TellUnlistedFunction(int code) {
  const CNameList* functions = links_.lists->GetFunctionList();
  const int rows = functions ? functions->GetCount() / 2 : 0;
  if ((code >= 0 && code < rows) || !toldFunctions_.insert(code).second) return;
  const std::string script = links_.lists->ScriptPath(links_.scripts.GetRunningScriptNumber(0));
  platform::ErrorOutput((script + ": function " + std::to_string(code) +
                         " is not in spt/function.xtx (" + std::to_string(rows) +
                         (rows == 1 ? " function" : " functions") + ", numbered from 0): the call does nothing")
                            .c_str());
}
