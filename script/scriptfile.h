// CScriptFile: one compiled script file in memory, as loaded and checked:
// its words (the XOR undone), its name and fingerprint, and the tables its
// header names (texts, constants, labels, resume entries), each looked up
// with its index checked against what was loaded. A file that is no
// compiled script is refused whole before anything of it runs. What goes
// wrong goes to the error ring of the script that owns the file; running
// the words is CScript's (script.h).
#pragma once

#include <cstdint>
#include <string>

#include "script/scriptwords.h"

// The last 16 error messages of a script (CP932, each cut to 255 bytes), a
// flag that each new message sets and the count of messages held (at most
// 15).
class CScriptErrorRing {
 public:
  static constexpr int kSlots = 16;
  static constexpr int kLength = 256;
  void Add(const char* message);
  // The message of a printf format, cut to kLength - 1 bytes.
  void Addf(const char* format, ...) __attribute__((format(printf, 2, 3)));
  int Flag() const { return flag_; }
  void ClearFlag() { flag_ = 0; }
  int Count() const { return count_; }
  // The message `back` entries before the latest (0 = the latest), or "".
  const char* Get(int back) const;

 private:
  char messages_[kSlots][kLength] = {};
  int count_ = 0;
  int index_ = 0;
  int flag_ = 0;
};

class CScriptFile {
 public:
  static constexpr int kDefaultCapacity = 0x40000;
  static constexpr int kMaxCapacity = 0x10000000;  // words; larger files are refused
  // The largest script file Load takes: its words, rounded up to whole
  // 1024-word blocks with room to spare, fit kMaxCapacity.
  static constexpr long long kMaxFileBytes = (static_cast<long long>(kMaxCapacity) - 1024) * 4;
  static constexpr int kNameLength = 256;  // 255 characters and the NUL

  // Room for `capacity` words (-1: kDefaultCapacity); what goes wrong is
  // added to `errors`, which outlives the file.
  CScriptFile(CScriptErrorRing* errors, int capacity);
  ~CScriptFile();
  CScriptFile(const CScriptFile&) = delete;
  CScriptFile& operator=(const CScriptFile&) = delete;

  // Where the game keeps the script called `name`: "spt\<name>.spt". The
  // game and zor-check both look there.
  static std::string FilePath(const std::string& name) { return "spt\\" + name + ".spt"; }
  // Loads a script file by its engine path (a game's script: FilePath),
  // growing the buffer to a larger file; 1 on success. The same name again
  // (any letter case) keeps what is loaded. On failure nothing is loaded.
  int Load(const char* name);
  // Whether `name` (any letter case) is the file loaded.
  bool Holds(const char* name) const;
  // After a failed Load: shows its reason (the latest error-ring entry,
  // naming the file) in a box and on stderr, unless the loader has shown
  // it already (a file that is no compiled script).
  void ReportLoadFailure() const;
  // The buffer given back; nothing loaded.
  void Free();
  // Nothing loaded, the buffer kept: what a failed load leaves behind.
  void Clear();

  bool IsLoaded() const { return loaded_; }
  int GetWordCount() const { return count_; }
  int GetCapacity() const { return capacity_; }
  const char* GetLoadedName() const { return name_; }
  // The loaded file's fingerprint (script/fingerprint.h); 0 when nothing is
  // loaded.
  uint32_t GetFingerprint() const { return loaded_ ? fingerprint_ : 0; }
  // The loaded words (none when nothing is loaded). The buffer moves when
  // a larger file loads: read it again after anything that may load.
  script::ScriptWords Words() const { return {words_, count_}; }

  // Table lookups; a bad index gives "" or 0 and an error-ring entry. A
  // text ends inside the buffer (zero words follow the loaded ones).
  const char* GetString(int i) const { return TextAt(stringTable_, i, "string"); }
  const char* GetMessageText(int i) const { return TextAt(messageTable_, i, "message text"); }
  int GetIntConstant(int i) const;
  // The word label `index` of the label table leads to, when it lies in
  // the file; labels a script names are numbered from GetLabelBase.
  bool LabelTarget(int index, int* out) const;
  int GetLabelCount() const { return labelCount_; }
  int GetLabelBase() const { return labelBase_; }

  // The tables a header of at least 32 words adds, which lead a restored
  // game back to its records.
  using ResumeTable = script::ResumeTable;
  bool HasResumeTables() const { return Words().HasResumeTables(); }
  // The word after the record that `entry` of a resume table leads to;
  // false when the entry leads to no record of this script.
  bool EntryTarget(ResumeTable table, int entry, int* out) const { return Words().EntryTarget(table, entry, out); }
  // Whether `entry` of a resume table leads to a record of this script, so
  // that a restored call stack or resume entry can be followed.
  bool HasResumeEntry(ResumeTable table, int entry) const;

 private:
  const char* TextAt(int table, int i, const char* what) const;
  bool Allocate(int capacity);
  int ReadFile(const char* name);  // words read, or -1
  // The file read and checked; 0 with the reason in the error ring.
  int ReadChecked(const char* name);
  // Reports a file that is not a compiled script (or an empty one): the
  // error ring, a line on stderr and a box, each naming the file and why.
  void Refuse(const char* name, const std::string& why, bool empty);

  CScriptErrorRing* errors_;
  int32_t* words_ = nullptr;
  int capacity_ = 0;
  int count_ = 0;
  bool loaded_ = false;
  // The last Load refused the file and has told the player why.
  bool refusalShown_ = false;
  char name_[kNameLength] = {};
  uint32_t fingerprint_ = 0;
  // The header's tables.
  int messageTable_ = 0;
  int stringTable_ = 0;
  int constantTable_ = 0;
  int labelCount_ = 0;
  int labelTable_ = 0;
  int labelBase_ = 0;
};
