// A compiled script's words as loaded (the XOR undone), read without
// running them: its records one after another from word 0, the tables its
// header names and the texts those lead to. Every index is checked against
// the words held; a read outside them answers 0, false or an empty text.
// The interpreter reads its loaded file through these rules, and so does a
// saved game's place in a script (scriptplace.h).
#pragma once

#include <cstdint>
#include <string_view>

#include "script/codes.h"

namespace script {

// The tables a header of at least kHeaderResumeLength words adds, which
// lead a restored game back to its records.
enum class ResumeTable { kCallSites, kStopEntries, kSystemCallEntries };

struct ScriptWords {
  const int32_t* words = nullptr;
  int count = 0;

  // Word i, or 0 outside the words.
  int32_t At(int i) const {
    return static_cast<uint32_t>(i) < static_cast<uint32_t>(count) ? words[i] : 0;
  }
  // Length of the record at `at` when it lies inside the words, else 0.
  int RecordLength(int at) const {
    if (at < 0 || at >= count) return 0;
    const int len = words[at];
    return len > 0 && len <= count - at ? len : 0;
  }
  // Header word `word`, 0 past the header.
  int32_t Header(int word) const { return word < RecordLength(0) ? At(word) : 0; }
  bool HasResumeTables() const { return RecordLength(0) >= kHeaderResumeLength; }
  // The word resume table `table` starts at; 0 when the header has none.
  int ResumeTableStart(ResumeTable table) const {
    if (!HasResumeTables()) return 0;
    return Header(table == ResumeTable::kCallSites     ? kHeaderCallSiteTable
                  : table == ResumeTable::kStopEntries ? kHeaderStopEntries
                                                       : kHeaderSystemCallEntries);
  }
  // Entry i of the table that starts at word `table`.
  bool TableEntry(int table, int i, int32_t* out) const {
    const long long at = static_cast<long long>(table) + i;
    if (table <= 0 || i < 0 || at >= count) return false;
    *out = words[at];
    return true;
  }
  // The word after the record entry `entry` of resume table `table` leads
  // to; false when the entry leads to no record.
  bool EntryTarget(ResumeTable table, int entry, int* out) const {
    int32_t record = 0;
    if (!TableEntry(ResumeTableStart(table), entry, &record)) return false;
    const int len = RecordLength(record);
    if (len == 0) return false;
    *out = record + len;
    return true;
  }
  // The key word of the choice record at `at` (`len` words); ok is false
  // for a broken record.
  int32_t ChoiceKeyAt(int at, int len, bool* ok) const {
    const int32_t n = len > 3 ? At(at + 3) : -1;
    const int32_t m = n >= 0 && len != static_cast<long long>(n) + 5 ? At(at + len - 1) : 0;
    *ok = n >= 0 && m >= 0 && static_cast<long long>(n) + m + 4 < len;
    return *ok ? At(at + 4 + n + m) : 0;
  }
  // The text entry i of the table at word `table` leads to, up to its NUL
  // or the end of the words; empty when the entry is outside.
  std::string_view Text(int table, int i) const {
    int32_t start = 0;
    if (!TableEntry(table, i, &start) || start < 0 || start >= count) return {};
    const char* text = reinterpret_cast<const char*>(words + start);
    const size_t room = static_cast<size_t>(count - start) * 4;
    size_t n = 0;
    while (n < room && text[n]) ++n;
    return {text, n};
  }
};

}  // namespace script
