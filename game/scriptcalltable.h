// CScriptCallTable: the script calls and functions the modes register (a
// call's command number with its mode; a function's row with its mode and
// value), every extra mode left on registered under its name, the rows of
// the built-in functions in the function list, and the calls of function
// numbers the list does not name, told once a number. The script part owns
// it and hands it its links.
#pragma once

#include <memory>
#include <set>
#include <vector>

class CGameHooks;
class CGameLists;
class CModeFlowPart;
class CScriptPart;

class CScriptCallTable {
 public:
  // The rows of the built-in functions in the function list (-1 none).
  struct FunctionRows {
    int adjustDate = -1, setScene = -1, saveSystemFile = -1, layer = -1;
    int stopF5 = -1, notice = -1, setResult = -1, getResult = -1;
  };
  static constexpr int kTableRows = 50;

  // What the table uses: the lists that name calls and functions, the
  // modes it registers and calls, the game's answer to a function no mode
  // takes, and the script part that owns it (the running script an
  // unlisted function is told against).
  struct Links {
    std::unique_ptr<CGameLists>& lists;
    std::unique_ptr<CModeFlowPart>& modes;
    CGameHooks* hooks;
    const CScriptPart& scripts;
  };

  explicit CScriptCallTable(const Links& links);
  CScriptCallTable(const CScriptCallTable&) = delete;
  CScriptCallTable& operator=(const CScriptCallTable&) = delete;

  // The rows of the built-in functions: "notice" only with the floating
  // part's notices, "setresult" and "getresult" only with the result table.
  void InitFunctionNumbers(bool notices, bool results);
  // Each extra mode left on as a script call under its name.
  void RegistExtraModeCalls();
  int RegistSystemCall(int mode, const char* name);
  int RegistSystemFunction(int mode, const char* name, int value);

  // A script call (the game's, as the interpreter's callback): the modes
  // registered for `code`, in their order (the first that exists takes it).
  std::vector<int> SystemCallModes(int code) const;
  // A script function no built-in took (the built-ins are the game's,
  // CGameCallBack::SystemFunction): the registered modes' Function; what
  // nothing takes goes to the title.
  int SystemFunction(int code, int count, const int* values);
  // A call of a function number that spt/function does not list: said on
  // stderr once a number.
  void TellUnlistedFunction(int code);

  // The row of "adjustdate" in the function list (-1 none), and every
  // built-in's row (a title may give two built-ins one row).
  int GetAdjustDateFunction() const { return functions_.adjustDate; }
  const FunctionRows& GetFunctionRows() const { return functions_; }
  void SetFunctionRows(const FunctionRows& rows) { functions_ = rows; }

 private:
  const Links links_;
  // System calls (command number, mode) and functions (function number,
  // mode, value) registered by modes.
  int systemCalls_[kTableRows][2] = {};
  int systemCallCount_ = 0;
  int systemFunctions_[kTableRows][3] = {};
  int systemFunctionCount_ = 0;
  FunctionRows functions_;
  std::set<int> toldFunctions_;  // function numbers TellUnlistedFunction told
};
