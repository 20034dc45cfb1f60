#include "script/scriptplace.h"

#include <unordered_map>
#include <vector>

#include "platform/bytes.h"
#include "script/commandtable.h"
#include "script/fingerprint.h"

namespace scriptplace {
namespace {

using script::ScriptWords;

uint32_t FoldWord(uint32_t hash, int32_t word) {
  uint8_t bytes[4];
  platform::SetLE32(bytes, static_cast<uint32_t>(word));
  return script::FoldFingerprint(hash, bytes, 4);
}

uint32_t FoldText(uint32_t hash, std::string_view text) {
  hash = FoldWord(hash, static_cast<int32_t>(text.size()));
  return script::FoldFingerprint(hash, reinterpret_cast<const uint8_t*>(text.data()), text.size());
}

bool IsPage(const ScriptWords& s, int at) {
  if (s.At(at + 1) != script::kClassText) return false;
  const script::CommandInfo* command = script::FindCommand(script::kClassText, s.At(at + 2));
  return command && (command->shape == script::CommandShape::kPage || command->shape == script::CommandShape::kChoice);
}

// The key of the page at `at` (-1 for a broken choice).
int32_t PageKey(const ScriptWords& s, int at, int len) {
  const script::CommandInfo* command = script::FindCommand(script::kClassText, s.At(at + 2));
  if (command && command->shape == script::CommandShape::kPage) return s.At(at + 4);
  bool ok = false;
  const int32_t key = s.ChoiceKeyAt(at, len, &ok);
  return ok ? key : -1;
}

// What the record at `at` reads: its class and code, and what it names in
// a form no edit elsewhere changes (texts and strings by their bytes, not
// their table entries; numbers as written). Words that change with the
// script around them (jump targets and the labels of calls, table entries,
// expressions with their constants, resume entries) are left out: calls
// and conditions read alike.
uint32_t RecordReading(const ScriptWords& s, int at) {
  const int len = s.RecordLength(at);
  const int32_t cls = s.At(at + 1), code = s.At(at + 2);
  uint32_t hash = FoldWord(FoldWord(script::kFingerprintStart, cls), code);
  const int32_t messages = s.Header(script::kHeaderMessageTable), strings = s.Header(script::kHeaderStringTable);
  const auto word = [&](int k) { return k < len ? s.At(at + k) : 0; };
  if (cls == script::kClassNotice) {
    hash = FoldText(FoldWord(hash, word(3)), s.Text(strings, word(4)));
  } else if (cls == script::kClassText || cls == script::kClassCommand || cls == script::kClassControl) {
    if (const script::CommandInfo* command = script::FindCommand(cls, code)) {
      switch (command->shape) {
        case script::CommandShape::kNone:
          break;
        case script::CommandShape::kWords1:
        case script::CommandShape::kWordsN:
        case script::CommandShape::kValue:
          for (int k = 3; k < len; ++k) hash = FoldWord(hash, word(k));
          break;
        case script::CommandShape::kString:
        case script::CommandShape::kString1:
          hash = FoldText(FoldWord(hash, word(3)), s.Text(strings, word(4)));
          break;
        case script::CommandShape::kMessage1:
        case script::CommandShape::kPage:
          hash = FoldText(hash, s.Text(messages, word(3)));
          break;
        case script::CommandShape::kChoice: {
          bool ok = false;
          s.ChoiceKeyAt(at, len, &ok);
          const int32_t n = word(3), m = ok && len != static_cast<long long>(n) + 5 ? word(len - 1) : 0;
          if (ok)
            for (int k = 0; k < n + m; ++k) hash = FoldText(hash, s.Text(strings, word(4 + k)));
          break;
        }
        case script::CommandShape::kScriptCall:
        case script::CommandShape::kScriptName:
          hash = FoldText(hash, s.Text(strings, word(3)));
          break;
      }
    }
  }
  // 0 is no place's record and kStart the script's first word.
  return hash <= kStart ? hash + 2 : hash;
}

// For a call at `at`: what the routine it calls starts with, its first
// record that does something (a `nop` does not); 0 for any other record.
uint32_t CallTarget(const ScriptWords& s, int at) {
  if (s.At(at + 1) != script::kClassControl || s.At(at + 2) != script::kCall || s.RecordLength(at) < 4) return 0;
  int32_t target = 0;
  if (!s.TableEntry(s.Header(script::kHeaderLabelTable), s.At(at + 3), &target)) return 0;
  while (s.RecordLength(target) >= 3 && s.At(target + 1) == script::kClassControl && s.At(target + 2) == script::kNop)
    target += s.RecordLength(target);
  return s.RecordLength(target) ? RecordReading(s, target) : 0;
}

// Walks the records from word 0 and hands each one's start, length,
// reading and the page before it (its reading and key, records between)
// to `visit`; stops at the end of the code.
template <typename Visit>
void Walk(const ScriptWords& s, Visit visit) {
  uint32_t page = 0;
  int32_t key = -1;
  int steps = 0;
  for (int at = 0, len; (len = s.RecordLength(at)) != 0; at += len) {
    const uint32_t reading = RecordReading(s, at);
    const bool isPage = len >= 3 && IsPage(s, at);
    const int32_t ownKey = isPage ? PageKey(s, at, len) : key;
    visit(at, len, Place{reading, page, steps, ownKey, 0, CallTarget(s, at)});
    if (isPage) {
      page = reading;
      key = ownKey;
      steps = 0;
    } else {
      ++steps;
    }
  }
}

// The entry number the record at `at` holds for `table`, or -1 when it is
// no record of that table.
int32_t EntryOfRecord(const ScriptWords& s, Table table, int at, int len) {
  const int32_t cls = s.At(at + 1), code = s.At(at + 2);
  switch (table) {
    case Table::kCallSites:
      return cls == script::kClassControl && code == script::kCall && len >= 5 ? s.At(at + 4) : -1;
    case Table::kStopEntries: {
      const script::CommandInfo* command = script::FindCommand(cls, code);
      return command && command->shape == script::CommandShape::kScriptCall && len >= 5 ? s.At(at + 4) : -1;
    }
    case Table::kSystemCallEntries:
      return cls == script::kClassSystemCall && len >= 4 ? s.At(at + len - 1) : -1;
  }
  return -1;
}

}  // namespace

void Describe(const ScriptWords& s, const int* positions, int n, Place* out) {
  std::unordered_map<int, std::vector<int>> wanted;
  for (int i = 0; i < n; ++i) {
    out[i] = Place{};
    if (positions[i] == 0 && s.count > 0)
      out[i] = Place{kStart, 0, 0, -1, 1, 0};
    else
      wanted[positions[i]].push_back(i);
  }
  if (wanted.empty()) return;
  std::unordered_map<uint32_t, int32_t> alike;
  Walk(s, [&](int at, int len, const Place& place) {
    const auto it = wanted.find(at + len);
    if (it == wanted.end()) return;
    for (int i : it->second) out[i] = place;
    alike[place.record] = 0;
  });
  Walk(s, [&](int, int, const Place& place) {
    if (const auto it = alike.find(place.record); it != alike.end()) ++it->second;
  });
  for (int i = 0; i < n; ++i)
    if (IsKnown(out[i]) && out[i].record != kStart) out[i].alike = alike[out[i].record];
}

void Locate(const ScriptWords& s, const Place* places, int n, int* out, const char** why) {
  // Of the records that read as the place's: how many, and how many of them
  // match it further, in three ways (see Tier), each with the last end.
  enum Tier { kAll, kRoutinePageSteps, kRoutinePage, kPageSteps, kTiers };
  struct Found {
    int count[kTiers] = {};
    int end[kTiers] = {-1, -1, -1, -1};
  };
  std::vector<Found> found(static_cast<size_t>(n));
  std::unordered_map<uint32_t, std::vector<int>> byRecord;
  for (int i = 0; i < n; ++i)
    if (IsKnown(places[i]) && places[i].record != kStart) byRecord[places[i].record].push_back(i);
  if (!byRecord.empty()) {
    Walk(s, [&](int at, int len, const Place& place) {
      const auto it = byRecord.find(place.record);
      if (it == byRecord.end()) return;
      for (int i : it->second) {
        const Place& saved = places[i];
        const bool routine = place.target == saved.target, page = place.page == saved.page,
                   steps = place.steps == saved.steps;
        const bool match[kTiers] = {true, routine && page && steps, routine && page, page && steps};
        Found& f = found[static_cast<size_t>(i)];
        for (int t = 0; t < kTiers; ++t) {
          if (!match[t]) continue;
          ++f.count[t];
          f.end[t] = at + len;
        }
      }
    });
  }
  for (int i = 0; i < n; ++i) {
    const Found& f = found[static_cast<size_t>(i)];
    out[i] = -1;
    why[i] = nullptr;
    if (!IsKnown(places[i])) {
      why[i] = "is not recorded by the save";
      continue;
    }
    if (places[i].record == kStart) {
      out[i] = s.count > 0 ? 0 : -1;
      if (out[i] < 0) why[i] = "is not there: the script is empty";
      continue;
    }
    if (f.count[kAll] == 1 && places[i].alike == 1) {
      out[i] = f.end[kAll];
      continue;
    }
    // The closest match that is one record; a closer one of several
    // records stops the search.
    for (int t = kRoutinePageSteps; t < kTiers && out[i] < 0; ++t) {
      if (f.count[t] > 1) break;
      if (f.count[t] == 1) out[i] = f.end[t];
    }
    if (out[i] < 0)
      why[i] = f.count[kAll] == 0 ? "is no longer there" : "cannot be told from the records that read as it";
  }
}

int EntryEndingAt(const ScriptWords& s, Table table, int position) {
  const int start = s.ResumeTableStart(table);
  if (start <= 0 || position <= 0) return -1;
  for (int at = 0, len; (len = s.RecordLength(at)) != 0; at += len) {
    if (at + len < position) continue;
    if (at + len > position) return -1;
    const int32_t entry = EntryOfRecord(s, table, at, len);
    int32_t record = -1;
    // The table must lead back to this record.
    return entry >= 0 && s.TableEntry(start, entry, &record) && record == at ? entry : -1;
  }
  return -1;
}

int EntryEnd(const ScriptWords& s, Table table, int entry) {
  int end = -1;
  return s.EntryTarget(table, entry, &end) ? end : -1;
}

}  // namespace scriptplace
