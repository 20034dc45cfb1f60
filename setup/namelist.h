// CNameList: the token array behind every settings and data list. A list
// file is CP932 text split at blanks, TABs, CRs, LFs and commas; ".fxf" files
// hold the same text with every byte complemented.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

// Splits list text into tokens a piece at a time, as a list load does, so
// that a reader can go through a file of any size in a small buffer: a
// separator is at most one comma and then blanks (a second comma starts an
// empty token), and a token runs to the next blank or comma. Feed the
// pieces in order, then Finish.
class CNameListTokens {
 public:
  // Each token (not NUL-terminated, at most kMaxToken bytes), the byte
  // offset of its start and its line (from 1); false stops the split.
  using Sink = std::function<bool(const char* token, size_t length, long long start, int line)>;
  explicit CNameListTokens(Sink sink) : sink_(std::move(sink)) {}

  // False once the split has stopped: the sink said so, or a token is
  // longer than the most a list holds (TooLongAt then gives its start).
  bool Feed(const char* bytes, size_t n);
  bool Finish();
  // The start of the token that was too long, or -1.
  long long TooLongAt() const { return tooLongAt_; }

 private:
  enum class State { kSeparator, kBlanks, kToken };
  Sink sink_;
  State state_ = State::kSeparator;
  char token_[128] = {};
  size_t length_ = 0;
  long long offset_ = 0;  // of the next byte fed
  long long start_ = 0;   // of the token being read
  int line_ = 1;
  bool stopped_ = false;
  long long tooLongAt_ = -1;
};

class CNameList {
 public:
  // A slot holds one NUL-terminated token of at most kMaxToken bytes.
  static constexpr int kSlotSize = 128;
  static constexpr int kMaxToken = kSlotSize - 1;
  // The most tokens a list holds: 1,048,576, 128 MiB of slots. No game's
  // list comes near it; a file that would pass it is a damaged one.
  static constexpr int kMaxSlots = 1 << 20;
  // The largest list file a load takes: every token a list can hold at its
  // longest, each with a separator (128 MiB). A larger file is refused by
  // its size, before it is read.
  static constexpr long long kMaxFileBytes = static_cast<long long>(kMaxSlots) * kSlotSize;
  // A list file past this size whose bytes are more than kSlotSize per
  // token holds mostly blanks, NULs or commas: padded, as a damaged or
  // sparse copy is (PaddingProblem).
  static constexpr long long kPaddedFloor = 1 << 20;
  // "" for a list of `bytes` bytes and `tokens` tokens, or what says it is
  // padded: "the list is padded: its N bytes hold M words (the rest is
  // blanks, NULs or commas)".
  static std::string PaddingProblem(long long bytes, long long tokens);

  // The bytes that end a token: blanks, TABs, CRs, LFs, NULs and commas.
  static bool EndsToken(unsigned char c);

  CNameList();
  explicit CNameList(int capacity);
  virtual ~CNameList();
  CNameList(const CNameList&) = delete;
  CNameList& operator=(const CNameList&) = delete;

  void Free();
  // Grows the buffer by n zeroed slots; 0 when memory runs out.
  int Expand(int n);

  // Appends the tokens of a file after the current ones. 1 also for an empty
  // file; 0 when the file cannot be opened or read into memory.
  int Load(const char* path, bool invertBytes, bool quiet);
  // The settings list `name`: "init2\\name.fxf" when an "init2" entry exists
  // beside the program and that file loads, else "init\\name.xtx". A
  // settings list holds pairs: a line that ends in a comma right after a
  // key ("key,") gives that key an empty value, so the next line's key
  // stays a key.
  int LoadInit(const char* name);
  // A list of pairs by its path, read as LoadInit reads a settings list
  // (a "key," at a line's end gives the key an empty value), for a reader
  // of a settings list kept elsewhere (a source text of one).
  int LoadPairs(const char* path, bool invertBytes, bool quiet);
  // The file LoadInit reads for `name`, as messages name it:
  // "init2/NAME.fxf" when that is the one, else "init/NAME.xtx".
  static std::string InitFileShown(const char* name);

  int GetCount() const { return count_; }
  // Token i, or null outside 0..count-1. Valid until the list grows.
  const char* GetName(int i) const;
  void SetName(int i, const char* text);
  void Add(const char* text, bool quiet);

  // Lookups; each gives -1 when nothing matches. A start of -1 is slot 0.
  int Search(const char* text, int start) const;
  // The first key slot (even) from `start` on, wrapping round to slot 0,
  // whose token matches `key`; an empty key slot never does. A settings
  // list finds it through an index of its keys (made by LoadInit, dropped
  // once a key slot changes), any other list by walking its keys.
  int SearchKey(const char* key, bool caseInsensitive = true, int start = -1) const;
  int SearchColumn(const char* text, int stride, bool caseInsensitive, int start) const;
  int SearchStep(const char* text, int stride, int start) const;
  const char* FindDuplicate() const;

  // Writers: rows of five tokens or of key/value pairs; an incomplete last
  // row is left out. With invert the file is written complemented (.fxf).
  int SaveFiveColumns(const char* path, bool invert);
  int SavePairs(const char* path, bool invert);
  // Complements every byte of a file in place.
  static void InvertFile(const char* path);

  int CopyNames(int from, int to, int n);
  void InsertEmpty(int at, int n);
  void Delete(int at, int n);
  void Resize(int n);
  void SetCount(int n);
  void SetCountFull();

  int GetChangedFlag() const { return changed_; }
  void SetChangedFlag(int flag) { changed_ = flag; }

  int GetCapacity() const { return capacity_; }

  // A settings list's "key," at the end of a line gives the key an empty
  // value and keeps a note of it; a reader that takes that value for a
  // number or a name tells the note on stderr (once), while a reader of a
  // text the engine shows, where empty means "show none", leaves it untold.
  void TellEmptyValue(int keySlot) const;

  // Settings lists remember which of their keys SearchKey was asked for;
  // this writes a debug line for every key of a loaded settings list that
  // nothing asked for (a misspelt key shows up there).
  static void ReportUnaskedKeys();
  // Forgets the settings lists seen so far (a new run, or a test).
  static void ForgetSettingsKeys();
  // While on, a key asked for that a settings list lacks is recorded too
  // (setup::AskedMissingSettingsKeys): the lint's suggestions for a key
  // the screen does not read. Off by default, so the game records nothing.
  static void RecordMissingKeys(bool on);

  // The "init2" answer is taken once per process; tests that change game
  // folders forget it here.
  static void ResetInit2Check();
  // Test aid: after `after` more successful list allocations, the next
  // `count` fail as if memory had run out.
  static void FailAllocations(int count, int after = 0);

 private:
  char* Slot(int i) const { return slots_ + static_cast<std::size_t>(i) * kSlotSize; }
  // Makes room for `needed` slots, growing by whole steps of `step`.
  bool Reserve(int64_t needed, int step);
  void ClearFrom(int first);
  // Zeroes the slots up to `n` (whole pages of slots, within the capacity)
  // that were never cleared: the slots come from malloc uncleared, and a
  // slot is cleared before anything writes or shows it.
  void ClearTo(int64_t n);
  int WriteList(const char* path, bool invert, int columns, bool trailingComma);
  // Load's reader. With `lines` (settings lists) the file is read as pairs
  // and the line of every token read is appended there.
  int LoadTokens(const char* path, bool invertBytes, bool quiet, std::vector<int>* lines);
  // Records that the key in `slot` was asked for.
  void MarkAsked(int slot, const char* key) const;
  // Records that `key` was asked for and the list lacks it (while
  // RecordMissingKeys is on).
  void MarkMissing(const char* key) const;
  // The key index: made over every key slot, dropped before anything
  // changes a key slot or the count.
  void IndexKeys();
  void DropKeyIndex() { keyHeads_.clear(); }
  int FindIndexedKey(const char* key, bool caseInsensitive, int firstKey) const;

  int capacity_ = 0;
  int count_ = 0;
  // Slots 0..cleared_-1 hold zeroes or what was written there; the rest
  // hold whatever malloc gave.
  int cleared_ = 0;
  char* slots_ = nullptr;
  int changed_ = 0;
  // The settings files this list was loaded from (entries of the process'
  // record of settings keys); empty for other lists.
  std::vector<int> settingsFiles_;
  int settingsGeneration_ = -1;
  mutable std::vector<char> askedSlots_;
  // Key slot -> the line that tells its empty value.
  mutable std::map<int, std::string> emptyValueNotes_;
  // The key index: keys (slot / 2) by the hash of their case-folded text,
  // each bucket's keys chained in slot order; empty while there is none.
  std::vector<int> keyHeads_;
  std::vector<int> keyNext_;
};
