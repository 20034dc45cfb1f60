/*
 * Interprets a loaded script as a sequence of records, each starting with its own length in words.
 * Run reads the record at pc_, checks its length against the loaded words, and dispatches on its
 * class through kClassHandlers. Each handler moves pc_ on and either answers kGoOn or a result
 * that ends the run. Control records implement if/elsif/else chains, case search, call and return
 * through returnStack_ and callSites_, and goto. Expressions are single words or postfix lists
 * evaluated on stack_, with wide results kept in temps_. The restore helpers reposition pc_ from
 * the file's label and resume tables, adding to errors_ when an entry cannot be followed.
 */
#include "script/script.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>
#include <iterator>

#include "platform/system.h"

using namespace script;

namespace {

// The most arguments a command hands over.
constexpr int kMaxArguments = 256;
// What a record handler answers to go on with the next record.
constexpr int kGoOn = INT_MIN;

// これ以上のスクリプトはありません
constexpr char kNoMoreScript[] =
    "\x82\xB1\x82\xEA\x88\xC8\x8F\xE3\x82\xCC\x83X\x83N\x83\x8A\x83v\x83g\x82\xCD\x82\xA0\x82\xE8"
    "\x82\xDC\x82\xB9\x82\xF1";
// return without subエラー
constexpr char kReturnWithoutSub[] = "return without sub\x83G\x83\x89\x81[";
// サブルーチンコールが250段を超えました
constexpr char kCallTooDeep[] =
    "\x83T\x83u\x83\x8B\x81[\x83`\x83\x93\x83R\x81[\x83\x8B\x82\xAA"
    "250\x92i\x82\xF0\x92\xB4\x82\xA6\x82\xDC\x82\xB5\x82\xBD";
// case以外発見
constexpr char kNotCase[] = "case\x88\xC8\x8AO\x94\xAD\x8C\xA9";
// case発見できずA
constexpr char kCaseNotFoundA[] = "case\x94\xAD\x8C\xA9\x82\xC5\x82\xAB\x82\xB8" "A";
// case発見できずB
constexpr char kCaseNotFoundB[] = "case\x94\xAD\x8C\xA9\x82\xC5\x82\xAB\x82\xB8" "B";
// 変数でも数値でもにゃいのに・・・
constexpr char kNotOperand[] =
    "\x95\xCF\x90\x94\x82\xC5\x82\xE0\x90\x94\x92l\x82\xC5\x82\xE0\x82\xC9\x82\xE1\x82\xA2\x82\xCC"
    "\x82\xC9\x81" "E\x81" "E\x81" "E";
// 計算式が複雑すぎますにゃ
constexpr char kTooComplex[] =
    "\x8Cv\x8EZ\x8E\xAE\x82\xAA\x95\xA1\x8EG\x82\xB7\x82\xAC\x82\xDC\x82\xB7\x82\xC9\x82\xE1";
// 計算式につかえないものがあります
constexpr char kNotUsable[] =
    "\x8Cv\x8EZ\x8E\xAE\x82\xC9\x82\xC2\x82\xA9\x82\xA6\x82\xC8\x82\xA2\x82\xE0\x82\xCC\x82\xAA"
    "\x82\xA0\x82\xE8\x82\xDC\x82\xB7";
// 代入演算エラー(変数以外に代入しています)
constexpr char kAssignToNonVariable[] =
    "\x91\xE3\x93\xFC\x89\x89\x8EZ\x83G\x83\x89\x81[(\x95\xCF\x90\x94\x88\xC8\x8AO\x82\xC9\x91\xE3"
    "\x93\xFC\x82\xB5\x82\xC4\x82\xA2\x82\xDC\x82\xB7)";
// 代入演算エラー(パラメータ不足)
constexpr char kAssignMissing[] =
    "\x91\xE3\x93\xFC\x89\x89\x8EZ\x83G\x83\x89\x81[(\x83p\x83\x89\x83\x81\x81[\x83^\x95s\x91\xAB)";
// 単項演算エラー(パラメータ不足)
constexpr char kUnaryMissing[] =
    "\x92P\x8D\x80\x89\x89\x8EZ\x83G\x83\x89\x81[(\x83p\x83\x89\x83\x81\x81[\x83^\x95s\x91\xAB)";
// 演算エラー(パラメータ不足)4, 5, 6
constexpr char kLogicMissing[] =
    "\x89\x89\x8EZ\x83G\x83\x89\x81[(\x83p\x83\x89\x83\x81\x81[\x83^\x95s\x91\xAB)4";
constexpr char kLessMissing[] =
    "\x89\x89\x8EZ\x83G\x83\x89\x81[(\x83p\x83\x89\x83\x81\x81[\x83^\x95s\x91\xAB)5";
constexpr char kCompareMissing[] =
    "\x89\x89\x8EZ\x83G\x83\x89\x81[(\x83p\x83\x89\x83\x81\x81[\x83^\x95s\x91\xAB)6";
// 不当な演算子エラー1 .. 5
constexpr char kBadOperator1[] = "\x95s\x93\x96\x82\xC8\x89\x89\x8EZ\x8Eq\x83G\x83\x89\x81[1";
constexpr char kBadOperator2[] = "\x95s\x93\x96\x82\xC8\x89\x89\x8EZ\x8Eq\x83G\x83\x89\x81[2";
constexpr char kBadOperator3[] = "\x95s\x93\x96\x82\xC8\x89\x89\x8EZ\x8Eq\x83G\x83\x89\x81[3";
constexpr char kBadOperator4[] = "\x95s\x93\x96\x82\xC8\x89\x89\x8EZ\x8Eq\x83G\x83\x89\x81[4";
constexpr char kBadOperator5[] = "\x95s\x93\x96\x82\xC8\x89\x89\x8EZ\x8Eq\x83G\x83\x89\x81[5";
// 存在しにゃいかつかえない演算子です
constexpr char kNoSuchOperator[] =
    "\x91\xB6\x8D\xDD\x82\xB5\x82\xC9\x82\xE1\x82\xA2\x82\xA9\x82\xC2\x82\xA9\x82\xA6\x82\xC8\x82\xA2"
    "\x89\x89\x8EZ\x8Eq\x82\xC5\x82\xB7";
// ポーランド演算スタックがへんです
constexpr char kStackBroken[] =
    "\x83|\x81[\x83\x89\x83\x93\x83h\x89\x89\x8EZ\x83X\x83^\x83" "b\x83N\x82\xAA\x82\xD6\x82\xF1"
    "\x82\xC5\x82\xB7";

// Stands in for the words of a record too short to hold them.
constexpr int32_t kZeroWords[4] = {};

// Only a word whose top nibble is 8 and whose literal bit is clear names a variable; assignments
// refuse any other left-hand word.
bool IsVariable(uint32_t word) { return (word >> 28) == 8 && (word & kVarLiteralBit) == 0; }

// Gives a literal word whose low 16 bits are 1 for true and 0 for false, which GetOperandValue
// reads back as that number.
uint32_t BoolWord(bool value) { return kLiteral | (value ? 1u : 0u); }

// Two's-complement arithmetic without undefined behaviour: a divisor of 0
// counts as 1, and INT_MIN / -1 wraps to INT_MIN with remainder 0.
int32_t Arith(char op, int32_t a, int32_t b) {
  // The arithmetic is done on unsigned copies so that overflow wraps: INT_MAX + 1 gives INT_MIN.
  const uint32_t ua = static_cast<uint32_t>(a);
  const uint32_t ub = static_cast<uint32_t>(b);
  switch (op) {
    case '+': return static_cast<int32_t>(ua + ub);
    case '-': return static_cast<int32_t>(ua - ub);
    case '*': return static_cast<int32_t>(ua * ub);
    case '&': return static_cast<int32_t>(ua & ub);
    case '|': return static_cast<int32_t>(ua | ub);
    case '^': return static_cast<int32_t>(ua ^ ub);
    case '/':
      // 7 / 0 is computed as 7 / 1 and gives 7. A divisor of -1 is turned into a negation in
      // unsigned arithmetic, which is what keeps INT_MIN / -1 defined.
      if (b == 0) b = 1;
      if (b == -1) return static_cast<int32_t>(0u - ua);
      return a / b;
    case '%':
      // x % -1 is 0 for every x, so it is answered directly; this avoids the INT_MIN % -1 trap. A
      // zero divisor also gives 0.
      if (b == 0 || b == -1) return 0;
      return a % b;
    default:
      return 0;
  }
}

// The eight binary operator characters Arith handles. '=' and '!' in the same operator groups are
// treated separately by EvaluateList.
bool IsArithChar(uint32_t c) {
  return c == '%' || c == '&' || c == '*' || c == '+' || c == '-' || c == '/' || c == '^' ||
         c == '|';
}

}  // namespace

// errors_ is declared before file_, so it is already constructed when its address is handed to the
// file, which reports load and lookup failures there.
CScript::CScript(CScriptCallBack* game, int capacity) : game_(game), file_(&errors_, capacity) {}

CScript::~CScript() = default;

// A commandStart_ of -1 means no command has been handed to the game yet; endReportedAt_ of -1
// lets the next fall off the end be reported.
void CScript::Rewind() {
  pc_ = 0;
  callDepth_ = 0;
  endReportedAt_ = -1;
  ranOffEnd_ = false;
  commandStart_ = -1;
}

// Rewinds after releasing the words, so pc_ does not keep pointing into a buffer that is gone.
void CScript::Free() {
  file_.Free();
  Rewind();
}

int CScript::Load(const char* name) {
  // The same file again only rewinds: the record last handed over and how
  // the last run ended stay as they were.
  if (file_.Holds(name)) {
    pc_ = 0;
    callDepth_ = 0;
    endReportedAt_ = -1;
  } else {
    Rewind();
  }
  // The counters were reset before loading, so a failed load also leaves pc_ at 0.
  return file_.Load(name);
}

CScript::StateRecord CScript::State() const {
  StateRecord record;
  record.errorFlag = errors_.Flag();
  record.errorCount = errors_.Count();
  std::copy(std::begin(temps_), std::end(temps_), record.temps);
  return record;
}

// A record needs at least three words (length, class, code) before its class and code can be read.
// A length of 0 from RecordLength therefore never matches.
bool CScript::IsRecord(int at, int32_t cls, int32_t code) const {
  const script::ScriptWords w = Words();
  const int len = w.RecordLength(at);
  return len >= 3 && w.words[at + 1] == cls && w.words[at + 2] == code;
}

// n is relative to the file's label base, and the sum is formed in long long so that large values
// cannot overflow. For example, base 10 and n = -3 give index 7. An index outside the table gives
// 0 silently; a label whose target fails the file's check is also reported.
int CScript::GotoLabel(int n) {
  const long long index = static_cast<long long>(n) + file_.GetLabelBase();
  if (index < 0 || index >= file_.GetLabelCount()) return 0;
  int target = 0;
  if (!file_.LabelTarget(static_cast<int>(index), &target)) {
    errors_.Addf("label %d is out of range", n);
    return 0;
  }
  pc_ = target;
  return 1;
}

void CScript::SetCallDepth(int depth) {
  // Clamps into 0..kMaxCallDepth-1: 300 becomes 249 and -5 becomes 0.
  callDepth_ = depth < 0 ? 0 : depth >= kMaxCallDepth ? kMaxCallDepth - 1 : depth;
}

// Accepts every slot 0..255, including slots 253 and 254, which hold resume entry numbers rather
// than return positions. Indices outside that range read as 0 and are ignored on write.
int CScript::GetReturnStack(int i) const { return i >= 0 && i < 256 ? returnStack_[i] : 0; }

void CScript::SetReturnStack(int i, int value) {
  if (i >= 0 && i < 256) returnStack_[i] = value;
}

int CScript::GetCallSite(int i) const { return i >= 0 && i < 256 ? callSites_[i] : 0; }

void CScript::SetCallSite(int i, int value) {
  if (i >= 0 && i < 256) callSites_[i] = value;
}

// Looks up the system-call resume table with the entry number RunCall left in slot 254, then sets
// pc_ to the target word.
int CScript::JumpToEntryA() {
  int target = 0;
  if (!file_.EntryTarget(CScriptFile::ResumeTable::kSystemCallEntries, returnStack_[kSystemCallEntrySlot], &target)) {
    errors_.Addf("system call entry %d is out of range", returnStack_[kSystemCallEntrySlot]);
    return 0;
  }
  pc_ = target;
  return 1;
}

// Like JumpToEntryA, but uses the stop-entry table and the number HandOver stored in slot 253 for
// a sub-script call.
int CScript::JumpToEntryB() {
  int target = 0;
  if (!file_.EntryTarget(CScriptFile::ResumeTable::kStopEntries, returnStack_[kStopEntrySlot], &target)) {
    errors_.Addf("stop entry %d is out of range", returnStack_[kStopEntrySlot]);
    return 0;
  }
  pc_ = target;
  return 1;
}

// After a restore, returnStack_ holds call-site entry numbers. Each one is kept in callSites_ and
// replaced by its word position from the resume table. This must run once per restore: a second
// pass would read word positions as entry numbers.
int CScript::RestoreCallStack() {
  if (!file_.IsLoaded()) return 0;
  for (int i = 0; i < callDepth_; ++i) {
    const int site = returnStack_[i];
    int target = 0;
    if (!file_.EntryTarget(CScriptFile::ResumeTable::kCallSites, site, &target)) {
      // Calls below a broken entry cannot be returned to.
      errors_.Addf("call site %d is out of range", site);
      callDepth_ = i;
      return 0;
    }
    callSites_[i] = site;
    returnStack_[i] = target;
  }
  return 1;
}

// Walks from word 0, record by record, until RecordLength gives 0. It matches a text record whose
// code lies in kTextWindow..kTextAppend and whose fifth word is key. pc_ is set just past that
// record, so the next Run continues after the message.
int CScript::SearchMessage(int key) {
  const script::ScriptWords w = Words();
  for (int at = 0, len; (len = w.RecordLength(at)) != 0; at += len) {
    if (len >= 5 && w.words[at + 1] == kClassText && w.words[at + 2] >= kTextWindow &&
        w.words[at + 2] <= kTextAppend && w.words[at + 4] == key) {
      pc_ = at + len;
      return 1;
    }
  }
  return 0;
}

// The validity flag from ChoiceKeyAt must be set as well: a broken choice record is passed over
// even if the key it returns happens to equal key.
int CScript::SearchChoice(int key) {
  const script::ScriptWords w = Words();
  for (int at = 0, len; (len = w.RecordLength(at)) != 0; at += len) {
    if (len >= 3 && w.words[at + 1] == kClassText && w.words[at + 2] == kTextChoice) {
      bool ok = false;
      if (w.ChoiceKeyAt(at, len, &ok) == key && ok) {
        pc_ = at + len;
        return 1;
      }
    }
  }
  return 0;
}

// Returns -1 with no file loaded, 0 on failure, and otherwise the word just past the matching case
// record, where its body starts. A start of -1 searches from pc_.
int CScript::SearchCase(int start, int value) {
  const script::ScriptWords w = Words();
  if (!file_.IsLoaded()) return -1;
  int at = start == -1 ? pc_ : start;
  if (at < 0 || at >= w.count) return 0;
  // The cases may be wrapped in a block; its open record is stepped over so the first case record
  // comes next.
  if (IsRecord(at, kClassControl, kBlockOpen)) at += RecordLength(at);
  for (;;) {
    if (at >= w.count) {
      AddError(kCaseNotFoundB);
      return 0;
    }
    const int len = RecordLength(at);
    if (len == 0) {
      // A length word of 0 marks the end of the script. Any other zero from RecordLength means a
      // length that does not fit.
      if (w.words[at] == 0) AddError(kNoMoreScript);
      else errors_.Addf("record length %d at word %d is out of range", w.words[at], at);
      return 0;
    }
    if (!IsRecord(at, kClassControl, kCase)) {
      AddError(kNotCase);
      // The first record that is not a case is returned as the position to go on from, with the
      // error recorded.
      return at;
    }
    const int32_t caseValue = len > 3 ? w.words[at + 3] : 0;
    at += len;
    // Only the low 16 bits of the case word are compared: 0x00010003 matches value 3. A negative
    // value never matches.
    if ((caseValue & 0xFFFF) == value) return at;
    if (at >= w.count) {
      AddError(kCaseNotFoundB);
      return 0;
    }
    const int bodyLength = RecordLength(at);
    if (bodyLength == 0) {
      if (w.words[at] == 0) AddError(kCaseNotFoundA);
      else errors_.Addf("record length %d at word %d is out of range", w.words[at], at);
      return 0;
    }
    if (IsRecord(at, kClassControl, kBlockOpen)) {
      const int32_t extent = bodyLength > 3 ? w.words[at + 3] : 0;
      // The extent counts from the block-open record itself, so it must cover at least that record
      // and stay inside the file. With at = 100 and count = 150, an extent of 60 is rejected.
      if (extent < bodyLength || extent > w.count - at) {
        errors_.Addf("block extent %d at word %d is out of range", extent, at);
        return 0;
      }
      at += extent;
      // Steps over the closing record too, so the next iteration lands on the next case.
      if (IsRecord(at, kClassControl, kBlockClose)) at += RecordLength(at);
    } else {
      at += bodyLength;
    }
  }
}

// Steps over the body after a condition: a whole block, or one record.
// False when the block extent points outside the file.
bool CScript::SkipBody() {
  // A block's extent, taken from its fourth word, is measured from the open record's start, so pc_
  // lands just past the block's body.
  const script::ScriptWords w = Words();
  const int len = RecordLength(pc_);
  if (len == 0) return true;  // the run loop reports what is wrong there
  if (len >= 3 && w.words[pc_ + 1] == kClassControl && w.words[pc_ + 2] == kBlockOpen) {
    const int32_t extent = len > 3 ? w.words[pc_ + 3] : 0;
    if (extent < len || extent > w.count - pc_) {
      errors_.Addf("block extent %d at word %d is out of range", extent, pc_);
      return false;
    }
    pc_ += extent;
  } else {
    pc_ += len;
  }
  return true;
}

// count <= 0 only needs the record to reach its fourth word. In that case the pointer may point
// just past a four-word record, with nothing to read.
const int32_t* CScript::WordsFrom4(const Record& r, int count) {
  const script::ScriptWords w = Words();
  // From the record's own start, whatever the program counter does.
  if (count <= 0 && r.len >= 4) return w.words + r.at + 4;
  if (4 + count <= r.len) return w.words + r.at + 4;
  errors_.Addf("record at word %d is too short", r.at);
  // A record too short for the count gets a static array of four zeros instead of words beyond its
  // end.
  return kZeroWords;
}

// One handler per record class. Each moves the program counter on and
// answers kGoOn, or what Run returns. Callbacks come last in each handler,
// after the program counter has moved on: the game may reposition or even
// reload this script from inside.
const CScript::ClassHandler CScript::kClassHandlers[] = {
    {kClassControl, &CScript::RunControl},       {kClassSystemCall, &CScript::RunCall},
    {kClassFunction, &CScript::RunCall},         {kClassExpression, &CScript::RunExpression},
    {kClassText, &CScript::RunText},             {kClassCommand, &CScript::RunCommand},
    {kClassNotice, &CScript::RunNotice},
};

// The stderr line is written only when pc_ differs from where the last one was written. SetPC,
// Load and Rewind reset that position.
int CScript::RanOffEnd() {
  ranOffEnd_ = true;
  if (endReportedAt_ != pc_) {
    endReportedAt_ = pc_;
    // The buffer is sized for the file name plus the fixed text; snprintf truncates rather than
    // overflows.
    char line[CScriptFile::kNameLength + 160];
    std::snprintf(line, sizeof line,
                  "%s: the script ran off its end at word %d (no exitscript, endgame or "
                  "jumpscript before it); it stops here",
                  file_.GetLoadedName(), pc_);
    platform::ErrorOutput(line);
  }
  return kResultEnd;
}

// A start at or past the end gives kResultEnd without an error; a negative start is also reported.
int CScript::Run(int start) {
  ranOffEnd_ = false;
  if (!file_.IsLoaded()) return kResultError;
  if (start != -1) {
    if (start >= Words().count) return kResultEnd;
    if (start < 0) {
      errors_.Addf("start %d is out of range", start);
      return kResultEnd;
    }
    pc_ = start;
  }
  int steps = 0;
  for (;;) {
    // Post-increment: with a limit of 3, three records run and the fourth check returns, leaving
    // pc_ on the fourth record.
    if (stepLimit_ > 0 && steps++ >= stepLimit_) return kResultStepLimit;
    // Read again each record: the last one's callback may have loaded
    // another file.
    const script::ScriptWords w = Words();
    if (pc_ >= w.count) return RanOffEnd();
    if (pc_ < 0) {
      errors_.Addf("program counter %d is out of range", pc_);
      return kResultEnd;
    }
    const int len = w.words[pc_];
    if (len == 0) {
      AddError(kNoMoreScript);
      return RanOffEnd();
    }
    // A length that fits in the remaining words keeps every read of r.Word(k), for k < len, inside
    // the buffer.
    if (len < 0 || len > w.count - pc_) {
      errors_.Addf("record length %d at word %d is out of range", len, pc_);
      return kResultEnd;
    }
    // Records shorter than three words get class and code 0. The words pointer is captured now,
    // which is why handlers read what they need before any callback.
    const Record r{pc_, len, len >= 3 ? w.words[pc_ + 1] : 0, len >= 3 ? w.words[pc_ + 2] : 0, w.words};
    // The header and records that are not executed are passed over.
    Handler handler = &CScript::RunSkipped;
    // The table lists each class once, so at most one entry matches. With no match, RunSkipped
    // moves pc_ past the record.
    for (const ClassHandler& h : kClassHandlers)
      if (h.cls == r.cls) handler = h.run;
    const int result = (this->*handler)(r);
    if (result != kGoOn) return result;
  }
}

int CScript::RunSkipped(const Record& r) {
  pc_ += r.len;
  return kGoOn;
}

int CScript::RunControl(const Record& r) {
  const int len = r.len;
  switch (r.code) {
    // Only a positive value counts as true: 0 or -1 skips the body. When a branch is taken, its
    // body runs in normal flow; the elsif/else records after it are then reached and skipped by
    // the kElsif/kElse case below.
    case kIf: {
      const int value = Evaluate(r.at + 3, r.at + len, nullptr);
      pc_ += len;
      if (value > 0) break;
      if (!SkipBody()) return kResultEnd;
      // elsif / else chain: at most one body runs.
      for (;;) {
        const int next = RecordLength(pc_);
        // Any record that is not a control record, or is too short, ends the search with pc_ left
        // on it.
        if (next < 3 || At(pc_ + 1) != kClassControl) break;
        // An else has no condition: pc_ moves onto its body, which then runs.
        if (At(pc_ + 2) == kElse) {
          pc_ += next;
          break;
        }
        if (At(pc_ + 2) != kElsif) break;
        const int branch = Evaluate(pc_ + 3, pc_ + next, nullptr);
        pc_ += next;
        if (branch > 0) break;
        if (!SkipBody()) return kResultEnd;
      }
      break;
    }
    // There is no search for elsif/else here. Any that follow are reached in normal flow and
    // skipped with their bodies.
    case kIfOnly: {
      const int value = Evaluate(r.at + 3, r.at + len, nullptr);
      pc_ += len;
      if (value <= 0 && !SkipBody()) return kResultEnd;
      break;
    }
    // These are reached only after a taken branch or a finished case body. Skipping each one with
    // its body means a case body never falls into the next.
    case kElsif:
    case kElse:
    case kCase:
      pc_ += len;
      if (!SkipBody()) return kResultEnd;
      break;
    case kReturn:
      // pc_ becomes the word position kCall stored, which is just past the calling record.
      if (callDepth_ <= 0) {
        AddError(kReturnWithoutSub);
        return kResultError;
      }
      --callDepth_;
      pc_ = returnStack_[callDepth_];
      break;
    case kCall: {
      // callDepth_ of 249 already refuses a further call, so at most 249 calls are nested.
      if (callDepth_ + 1 >= kMaxCallDepth) {
        AddError(kCallTooDeep);
        return kResultError;
      }
      int target = 0;
      // Word 3 is passed to the label table without the label base that GotoLabel adds.
      if (!file_.LabelTarget(r.Word(3), &target)) {
        errors_.Addf("label %d at word %d is out of range", r.Word(3), r.at);
        return kResultEnd;
      }
      returnStack_[callDepth_] = r.at + len;
      // Word 4 is the call site's resume entry number, which RestoreCallStack turns back into a
      // word position after a restore.
      callSites_[callDepth_] = r.Word(4);
      ++callDepth_;
      pc_ = target;
      break;
    }
    case kGoto: {
      // Word 3 is an absolute word index, not a label.
      const int32_t target = r.Word(3);
      if (target < 0 || target >= Words().count) {
        errors_.Addf("jump target %d at word %d is out of range", target, r.at);
        return kResultEnd;
      }
      pc_ = target;
      break;
    }
    // pc_ stays on this record, so a run from the program counter meets it again.
    case kStopHere5:
    case kStopHere6:
      return r.code;
    // pc_ moves past the record first, so the next run continues after it.
    case kStopAfterB:
    case kStopAfterC:
    case kStopAfterE:
    case kStopAfter13:
      pc_ += len;
      return r.code;
    default:
      // Sub-script calls go to the game and stop the run; no operation,
      // block records and codes of no meaning here are passed over.
      if (const CommandInfo* command = FindCommand(kClassControl, r.code)) {
        HandOver(r, *command);
        return r.code;
      }
      pc_ += len;
      break;
  }
  return kGoOn;
}

int CScript::RunCall(const Record& r) {
  int n = r.Word(3);
  // The argument count is clamped to 0..256, and unused slots stay 0.
  n = n < 0 ? 0 : n > kMaxArguments ? kMaxArguments : n;
  int values[kMaxArguments];
  std::memset(values, 0, sizeof(values));
  const int end = r.at + r.len;
  // Arguments follow one another from word 4. Each is a single word or a list: a mark, its count
  // and its tokens. With a literal then a three-token list, the first argument takes 1 word and
  // the second takes 5.
  for (int i = 0, at = r.at + 4; i < n; ++i) {
    if (at >= end) {
      errors_.Addf("arguments at word %d run past the record", r.at);
      break;
    }
    int used = 1;
    values[i] = Evaluate(at, end, &used);
    at += used;
  }
  if (r.cls == kClassSystemCall) {
    // The record's last word is the resume entry number for a system call, kept in slot 254 for
    // JumpToEntryA.
    returnStack_[kSystemCallEntrySlot] = At(end - 1);
    pc_ += r.len;
    if (game_) game_->SystemCall(r.code, n, values);
    // A system call ends the run; a function call lets it go on.
    return kResultSystemCall;
  }
  pc_ += r.len;
  if (game_) game_->SystemFunction(r.code, n, values);
  return kGoOn;
}

int CScript::RunExpression(const Record& r) {
  // The value is discarded; only assignments made while evaluating have an effect.
  Evaluate(r.at + 3, r.at + r.len, nullptr);
  pc_ += r.len;
  return kGoOn;
}

int CScript::RunText(const Record& r) {
  const CommandInfo* command = FindCommand(kClassText, r.code);
  if (!command) {
    pc_ += r.len;
    return kGoOn;
  }
  // Read before the game runs: it may replace the words.
  const int32_t frames = r.Word(4);
  // Only a broken choice fails. In that case pc_ has not moved and the run ends on the record.
  if (!HandOver(r, *command)) return kResultEnd;
  // A page answers kTextWindow whatever its own code is.
  if (command->shape == CommandShape::kPage) return kTextWindow;
  // A wait of 0 frames lets the run go on.
  if (command->shape == CommandShape::kWords1 && frames == 0) return kGoOn;
  return r.code;
}

int CScript::RunCommand(const Record& r) {
  // A text or script code here would reach the game without the data its
  // handler reads, so only engine commands are handed over.
  const CommandInfo* command = FindCommand(kClassCommand, r.code);
  if (!command) {
    pc_ += r.len;
    return kGoOn;
  }
  HandOver(r, *command);
  return kGoOn;
}

bool CScript::HandOver(const Record& r, const CommandInfo& command) {
  const int len = r.len;
  int param = 0;
  const void* data = nullptr;
  int extra = 0;
  switch (command.shape) {
    case CommandShape::kNone:
      break;
    case CommandShape::kWords1:
      // kWords1 hands over a pointer to word 4, or to four zeros if the record is too short.
      param = 1;
      data = WordsFrom4(r, 1);
      break;
    case CommandShape::kWordsN:
      param = r.Word(3);
      // A count that does not fit is reported and clamped to what the record holds. With len 6 and
      // a count of 5, param becomes 2.
      if (param < 0 || param > len - 4) {
        errors_.Addf("word count %d at word %d is out of range", param, r.at);
        param = param < 0 || len < 4 ? 0 : len - 4;
      }
      data = WordsFrom4(r, param);
      break;
    case CommandShape::kString:
      param = r.Word(3);
      data = file_.GetString(r.Word(4));
      break;
    case CommandShape::kValue:
      param = r.Word(4);
      break;
    case CommandShape::kString1:
      param = 1;
      data = file_.GetString(r.Word(4));
      break;
    case CommandShape::kMessage1:
      param = 1;
      data = file_.GetMessageText(r.Word(3));
      break;
    case CommandShape::kPage:
      extra = len >= 6 ? r.Word(5) : 0;
      data = file_.GetMessageText(r.Word(3));
      param = r.Word(4);
      break;
    case CommandShape::kChoice:
      if (!BuildChoiceList(r)) {
        errors_.Addf("choice at word %d is broken", r.at);
        return false;
      }
      // param is the list length minus one. For n = 2 and m = 1 the list holds 2 + 3 + 3 = 8
      // words, so param is 7.
      param = static_cast<int>(choice_.size()) - 1;
      data = choice_.data();
      break;
    case CommandShape::kScriptCall:
      // Word 4 is the stop resume entry number, kept in slot 253 for JumpToEntryB.
      returnStack_[kStopEntrySlot] = r.Word(4);
      data = file_.GetString(r.Word(3));
      break;
    case CommandShape::kScriptName:
      data = file_.GetString(r.Word(3));
      break;
  }
  // pc_ and commandStart_ are set before the callback, so the game sees the position after the
  // record and may change it.
  pc_ += len;
  commandStart_ = r.at;
  if (game_) game_->SystemCommand(r.code, param, data, extra);
  return true;
}

// The list a choice record hands over: n, m, the n + m string numbers, P,
// Q and R; the record's key is kept for GetChoiceKey. False for a broken
// record.
bool CScript::BuildChoiceList(const Record& r) {
  const script::ScriptWords w = Words();
  const int len = r.len;
  bool ok = false;
  // The reads below assume the layout that ChoiceKeyAt has accepted.
  const int32_t key = w.ChoiceKeyAt(r.at, len, &ok);
  if (!ok) return false;
  choiceKey_ = key;
  const int32_t n = w.words[r.at + 3];
  // m is stored in the last word, unless the record is exactly n + 5 words long. For example, len
  // 7 with n = 2 gives m = 0, no P, Q or R, and the list 2, 0, s1, s2, 0, 0, 0.
  const int32_t m = len != static_cast<long long>(n) + 5 ? w.words[r.at + len - 1] : 0;
  const bool pq = static_cast<long long>(n) + m + 5 < len;
  const bool rr = static_cast<long long>(n) + m + 6 < len;
  choice_.assign(w.words + r.at + 4, w.words + r.at + 4 + n + m);
  // Puts n and m in front of the string numbers.
  choice_.insert(choice_.begin(), {n, m});
  choice_.push_back(pq ? w.words[r.at + len - 2] : 0);  // P
  choice_.push_back(pq ? w.words[r.at + len - 3] : 0);  // Q
  choice_.push_back(rr ? w.words[r.at + len - 4] : 0);  // R
  return true;
}

int CScript::RunNotice(const Record& r) {
  const int32_t param = r.Word(3);
  // A text is looked up only when the record has a fifth word. A missing text reaches the game as
  // "" rather than null.
  const char* text = r.len >= 5 ? file_.GetString(r.Word(4)) : nullptr;
  pc_ += r.len;
  if (game_) game_->CommandNotice(r.code, param, text ? text : "");
  return kGoOn;
}

// ---------------------------------------------------------------------------
// Expressions

int CScript::GetVarNumber(uint32_t word) {
  // The low 16 bits are returned unmasked, so a literal-marked variable word still gives a number
  // here.
  return (word >> 28) == 8 ? static_cast<int>(word & 0xFFFF) : -1;
}

int CScript::GetOperandValue(uint32_t word) {
  if ((word >> 28) == 8) {
    const int v = static_cast<int>(word & 0xFFFF);
    // A variable word with the literal bit set carries its own 15-bit value. Otherwise numbers
    // below 100 are system variables, and the rest are game variables.
    if (v & kVarLiteralBit) return v & 0x7FFF;
    if (!game_) return 0;
    return v < 100 ? game_->GetSystemVar(v) : game_->GetVar(v);
  }
  switch (word & 0xFFFF0000u) {
    // Literals are sign-extended from 16 bits: low bits 0xFFFF give -1.
    case kLiteral: return static_cast<int16_t>(word & 0xFFFF);
    case kConstant: return file_.GetIntConstant(static_cast<int>(word & 0xFFFF));
    // Only the low 8 bits index temps_, which keeps the index inside its 256 entries.
    case kTemporary: return temps_[word & 0xFF];
    default:
      AddError(kNotOperand);
      return 0;
  }
}

int CScript::SingleValue(uint32_t word) {
  const uint32_t top = word >> 28;
  // A single-word expression with top nibble 8 always reads a system variable, with no literal bit
  // and no split at 100. Words with top nibble 0xC or 0xD are the value itself, which is negative.
  if (top == 8) return game_ ? game_->GetSystemVar(static_cast<int>(word & 0xFFFF)) : 0;
  if (top == 0xC || top == 0xD) return static_cast<int32_t>(word);
  return GetOperandValue(word);
}

uint32_t CScript::Pack(int32_t value, int position) {
  // A value in -32767..32767 stays a literal. Anything else, including -32768, goes to temps_ at
  // its stack position. For example, 40000 at position 1 sets temps_[1] and returns kTemporary |
  // 1.
  if (value >= -32767 && value <= 32767) return kLiteral | (static_cast<uint32_t>(value) & 0xFFFF);
  temps_[position] = value;
  return kTemporary | static_cast<uint32_t>(position);
}

int CScript::CalcuExpression(int at, int* consumed) {
  const script::ScriptWords w = Words();
  // The expression here is bounded only by the end of the file, not by a record.
  return Evaluate(at, w.count, consumed);
}

// Evaluates the expression at `at`, which must end before word `end`.
int CScript::Evaluate(int at, int end, int* consumed) {
  const script::ScriptWords w = Words();
  if (end > w.count) end = w.count;
  if (at < 0 || at >= end) {
    if (consumed) *consumed = 1;
    errors_.Addf("expression at word %d runs past its record", at);
    return 0;
  }
  const uint32_t first = static_cast<uint32_t>(w.words[at]);
  if (first != kListMark) {
    if (consumed) *consumed = 1;
    return SingleValue(first);
  }
  const int32_t n = at + 1 < end ? w.words[at + 1] : -1;
  // The count must leave room for the mark and count words before end. On failure, consumed takes
  // the rest of the range, so RunCall's argument loop stops.
  if (n < 0 || n > end - at - 2) {
    if (consumed) *consumed = end - at;
    errors_.Addf("expression at word %d runs past its record", at);
    return 0;
  }
  if (consumed) *consumed = n + 2;
  return EvaluateList(at + 2, n);
}

// Tokens are postfix. Words with top nibble 8 or 9 are pushed; operators have top nibble 0xA, a
// group in the top byte and a character in the low byte. A binary operator writes its result over
// the lower operand and drops the top one: a, b, '+' leaves one entry holding the packed sum.
int CScript::EvaluateList(int first, int n) {
  int sp = 0;  // entries in use
  for (int i = 0; i < n; ++i) {
    // Checked on every read: a callback may have replaced the words.
    const uint32_t token = static_cast<uint32_t>(At(first + i));
    const uint32_t top = token >> 28;
    if (top == 8 || top == 9) {
      stack_[sp++] = token;
      // The check follows the push, so the 256th push fails and at most 255 entries are ever in
      // use.
      if (sp >= kStackSize) {
        AddError(kTooComplex);
        return 0;
      }
      continue;
    }
    if (top != 0xA) {
      AddError(kNotUsable);
      return 0;
    }
    const uint32_t group = token >> 24;
    const uint32_t c = token & 0xFF;
    // With fewer entries than needed, the references fall back to entry 0 so they can be bound.
    // Each operator checks sp before it uses them.
    uint32_t& second = stack_[sp >= 2 ? sp - 2 : 0];
    uint32_t& last = stack_[sp >= 1 ? sp - 1 : 0];
    switch (group) {
      case kGroupArith:
        // The variable word stays on the stack as the result, so the value of v = 5 is read back
        // from the game.
        if (c == '=') {
          if (sp < 2) return AddError(kAssignMissing), 0;
          if (!IsVariable(second)) return AddError(kAssignToNonVariable), 0;
          const int b = GetOperandValue(last);
          if (game_) game_->SetVar(static_cast<int>(second & 0xFFFF), b);
          --sp;
        } else if (c == '!') {
          if (sp < 1) return AddError(kUnaryMissing), 0;
          const bool x = GetOperandValue(last) == 0;
          if (IsVariable(last)) {
            if (game_) game_->SetVar(static_cast<int>(last & 0xFFFF), x ? 1 : 0);
          } else {
            last = BoolWord(x);
          }
        } else if (IsArithChar(c)) {
          if (sp < 2) return AddError(kAssignMissing), 0;
          const int a = GetOperandValue(second);
          const int b = GetOperandValue(last);
          second = Pack(Arith(static_cast<char>(c), a, b), sp - 2);
          --sp;
        } else {
          return AddError(kBadOperator1), 0;
        }
        break;

      // In this group '=' is an equality test, while '!' and the arithmetic characters assign into
      // the left variable. With v = 4, v + 3 here sets v to 7 and leaves v on the stack.
      case kGroupAssign:
        if (c == '=') {
          if (sp < 2) return AddError(kAssignMissing), 0;
          const int a = GetOperandValue(second);
          const int b = GetOperandValue(last);
          second = BoolWord(a == b);
          --sp;
        } else if (c == '!' || IsArithChar(c)) {
          if (sp < 2) return AddError(kAssignMissing), 0;
          if (!IsVariable(second)) return AddError(kAssignToNonVariable), 0;
          int x;
          if (c == '!') {
            x = GetOperandValue(last) == 0 ? 1 : 0;
          } else {
            const int a = GetOperandValue(second);
            x = Arith(static_cast<char>(c), a, GetOperandValue(last));
          }
          if (game_) game_->SetVar(static_cast<int>(second & 0xFFFF), x);
          --sp;
        } else {
          return AddError(kBadOperator2), 0;
        }
        break;

      case kGroupLogic: {
        if (c != '&' && c != '=' && c != '^' && c != '|') return AddError(kBadOperator3), 0;
        if (sp < 2) return AddError(kLogicMissing), 0;
        const int a = GetOperandValue(second);
        const int b = GetOperandValue(last);
        // '=' compares values; '&', '^' and '|' compare truth, where any non-zero value is true.
        bool r = a == b;
        if (c == '&') r = a != 0 && b != 0;
        if (c == '^') r = (a != 0) != (b != 0);
        if (c == '|') r = a != 0 || b != 0;
        second = BoolWord(r);
        --sp;
        break;
      }

      case kGroupLess: {
        if (c != '<' && c != '>') return AddError(kBadOperator4), 0;
        if (sp < 2) return AddError(kLessMissing), 0;
        const int a = GetOperandValue(second);
        const int b = GetOperandValue(last);
        // Strict comparisons; the non-strict ones and inequality are in kGroupCompare.
        second = BoolWord(c == '<' ? a < b : a > b);
        --sp;
        break;
      }

      case kGroupCompare: {
        if (c != '!' && c != '<' && c != '=' && c != '>') return AddError(kBadOperator5), 0;
        if (sp < 2) return AddError(kCompareMissing), 0;
        const int a = GetOperandValue(second);
        const int b = GetOperandValue(last);
        bool r = false;
        if (c == '!') r = a != b;
        if (c == '<') r = a <= b;
        if (c == '=') r = a == b;
        if (c == '>') r = a >= b;
        second = BoolWord(r);
        --sp;
        break;
      }

      default:
        return AddError(kNoSuchOperator), 0;
    }
  }
  // A well-formed list leaves exactly one entry.
  if (sp > 1) {
    AddError(kStackBroken);
    return 0;
  }
  // An empty list leaves the bottom entry of the last evaluation in place.
  return GetOperandValue(stack_[0]);
}
