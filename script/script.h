// CScript: the interpreter of one compiled script, over the file it loads
// (CScriptFile, scriptfile.h: the words, checked as they load, and the
// header's tables). Records run until one yields (text, choice, system
// call, stop); control flow and expressions are handled here, everything
// else goes to the game through CScriptCallBack. Every index that comes
// from the file is checked against what was loaded: a broken file ends the
// code with an entry in the error ring instead of reading outside the
// buffer.
#pragma once

#include <climits>
#include <cstdint>
#include <vector>

#include "script/commandtable.h"
#include "script/scriptcallback.h"
#include "script/scriptfile.h"
#include "script/scriptwords.h"

namespace script {
// The script the game loads first and returns to ("spt\sys.spt").
inline constexpr char kControlScript[] = "sys";
}  // namespace script

class CScript {
 public:
  static constexpr int kMaxCallDepth = 250;
  static constexpr int kStackSize = 256;
  // Return-stack entries that hold the resume entry numbers.
  static constexpr int kStopEntrySlot = 253;
  static constexpr int kSystemCallEntrySlot = 254;

  // `capacity` in words; -1 means CScriptFile::kDefaultCapacity.
  explicit CScript(CScriptCallBack* game, int capacity = -1);
  ~CScript();
  CScript(const CScript&) = delete;
  CScript& operator=(const CScript&) = delete;

  // The file loaded, its words and tables (CScriptFile).
  const CScriptFile& File() const { return file_; }
  // Loads a script file by its engine path (a game's script:
  // CScriptFile::FilePath) and rewinds; the same name again (any letter
  // case) only rewinds. 1 on success; on failure the script is left empty.
  int Load(const char* name);
  // Runs from `start` (-1: the program counter) until a record yields.
  int Run(int start = -1);
  // The file's buffer given back; nothing loaded.
  void Free();

  // Expression at word `at` (a single word or a list); `consumed` receives
  // the words it takes.
  int CalcuExpression(int at, int* consumed);
  int GetOperandValue(uint32_t word);
  // Number of a variable word (bit 15 included), else -1.
  static int GetVarNumber(uint32_t word);

  int GotoLabel(int n);
  int SearchCase(int start, int value);
  void SetPC(int pc) {
    pc_ = pc;
    endReportedAt_ = -1;
  }
  int GetPC() const { return pc_; }

  // Repositioning after a restored game (the resume tables of the file).
  // Each gives 1, or 0 when the entry cannot be followed.
  int JumpToEntryA();
  int JumpToEntryB();
  int RestoreCallStack();
  int SearchMessage(int key);
  int SearchChoice(int key);
  // The key word of the choice record last handed to the game (-1 before
  // any): what SearchChoice finds that record by.
  int GetChoiceKey() const { return choiceKey_; }

  // Execution state the game saves and restores.
  int GetCallDepth() const { return callDepth_; }
  void SetCallDepth(int depth);
  int GetReturnStack(int i) const;
  void SetReturnStack(int i, int value);
  int GetCallSite(int i) const;
  void SetCallSite(int i, int value);

  // The error ring: the last 16 messages (CP932), of the file's loading
  // and lookups and of the run.
  void AddError(const char* message) { errors_.Add(message); }
  void ClearErrorFlag() { errors_.ClearFlag(); }
  // The message `back` entries before the latest (0 = the latest), or "".
  const char* GetError(int back = 0) const { return errors_.Get(back); }

  // Whether the last Run ended by running off the end of the code (rather
  // than on a broken record).
  bool RanOffItsEnd() const { return ranOffEnd_; }
  // The first word of the record last handed to the game (-1 before any):
  // where a command the game refuses stands in the file.
  int GetCommandStart() const { return commandStart_; }

  // Test and fuzz aid: Run returns kResultStepLimit after this many records
  // (0: no limit); the program counter stays on the next record.
  void SetStepLimit(int records) { stepLimit_ = records < 0 ? 0 : records; }

  // The error ring's flag and count and the expression temporaries, in one
  // record (for tests that look inside).
  struct StateRecord {
    int errorFlag = 0;
    int errorCount = 0;
    int32_t temps[kStackSize] = {};
  };
  StateRecord State() const;

 private:
  // The loaded words; read again after a callback, which may load another
  // file into the buffer.
  script::ScriptWords Words() const { return file_.Words(); }
  int32_t At(int i) const { return Words().At(i); }
  int RecordLength(int at) const { return Words().RecordLength(at); }
  bool IsRecord(int at, int32_t cls, int32_t code) const;
  // Where nothing has run: the program counter, the call depth and what the
  // last run and command left.
  void Rewind();
  bool SkipBody();
  int Evaluate(int at, int end, int* consumed);
  int EvaluateList(int first, int n);
  int SingleValue(uint32_t word);
  uint32_t Pack(int32_t value, int position);
  // A record being run: where it starts, its length, class and code.
  struct Record {
    int at;
    int len;
    int32_t cls;
    int32_t code;
    const int32_t* words;
    // Word k of the record, 0 past its end.
    int32_t Word(int k) const { return k < len ? words[at + k] : 0; }
  };
  // The record's words from its fifth on, when it holds count of them.
  const int32_t* WordsFrom4(const Record& r, int count);

  using Handler = int (CScript::*)(const Record&);
  struct ClassHandler {
    int32_t cls;
    Handler run;
  };
  static const ClassHandler kClassHandlers[];
  int RunSkipped(const Record& r);
  int RunControl(const Record& r);
  int RunCall(const Record& r);
  int RunExpression(const Record& r);
  int RunText(const Record& r);
  int RunCommand(const Record& r);
  int RunNotice(const Record& r);
  // Hands a text, engine or sub-script command to the game in its shape
  // and moves past it; false, with nothing handed over, for a broken record.
  bool HandOver(const Record& r, const script::CommandInfo& command);
  bool BuildChoiceList(const Record& r);
  // The end of the code reached in normal flow: a line on stderr, once.
  int RanOffEnd();

  CScriptCallBack* game_;
  // Before the file, which adds to it.
  CScriptErrorRing errors_;
  CScriptFile file_;
  int pc_ = 0;
  int callDepth_ = 0;
  int32_t returnStack_[256] = {};
  int32_t callSites_[256] = {};
  // Where the run last fell off the end of the code, once told on stderr;
  // a run that stops there again says nothing more until the script moves.
  int endReportedAt_ = -1;
  bool ranOffEnd_ = false;
  int commandStart_ = -1;
  uint32_t stack_[kStackSize] = {};
  int32_t temps_[kStackSize] = {};
  int stepLimit_ = 0;
  std::vector<int32_t> choice_;
  int32_t choiceKey_ = -1;
};
