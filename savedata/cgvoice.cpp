/*
 * Reads the gallery's voice list once, when the object is built, and reports each unusable entry
 * on stderr. It also indexes each character's block of consecutive triples, so that GetVoice scans
 * only that block. A lookup walks the block backwards and takes the last triple whose picture is
 * at or before the one asked for.
 */
#include "savedata/cgvoice.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "platform/system.h"

#include "setup/text.h"

CCGVoiceList::CCGVoiceList() {
  // When the list cannot be loaded, runs_ stays empty and every GetVoice call gives null.
  if (!list_.Load(kPath, false, true)) return;
  for (const Problem& p : FindProblems(list_))
    platform::ErrorOutput((std::string("spt/cgVoice.xtx: ") + p.text).c_str());
  // The integer division drops a trailing entry of one or two tokens.
  triples_ = list_.GetCount() / 3;
  int previous = 0;
  for (int t = 0; t < triples_; ++t) {
    const int chara = setup::ParseDecimal(list_.GetName(3 * t));
    // Characters count from 1; anything else belongs to nobody.
    if (chara < 1) {
      previous = 0;
      continue;
    }
    // Only adjacent triples join a run. For characters 1, 1, 2, 1, character 1 ends with the run
    // {3, 1}, not {0, 2}.
    if (chara == previous) {
      ++runs_[chara].count;
    } else {
      runs_[chara] = {t, 1};  // a later run replaces an earlier one
      previous = chara;
    }
  }
}

CCGVoiceList::~CCGVoiceList() = default;

std::vector<CCGVoiceList::Problem> CCGVoiceList::FindProblems(const CNameList& list) {
  std::vector<Problem> problems;
  const int count = list.GetCount();
  for (int first = 0; first < count; first += 3) {
    const int words = std::min(3, count - first);
    std::string entry = "entry " + std::to_string(first / 3 + 1) + " (\"";
    for (int k = 0; k < words; ++k) {
      if (k) entry += ' ';
      entry += list.GetName(first + k);
    }
    entry += "\"): ";
    if (words < 3) {
      problems.push_back({first, entry + "it has " + std::to_string(words) + " of its three words (character, picture, "
                                         "voice), so it plays nothing"});
      continue;
    }
    static constexpr const char* kWhat[2] = {"character", "picture"};
    for (int k = 0; k < 2; ++k) {
      const char* word = list.GetName(first + k);
      // The voice word is not checked, and only the first bad number of an entry is reported.
      if (setup::IsDecimalText(word) && setup::ParseDecimal(word) >= 1) continue;
      problems.push_back({first, entry + "\"" + word + "\" is not a " + kWhat[k] +
                                     " number (from 1), so the entry plays nothing"});
      break;
    }
  }
  return problems;
}

const char* CCGVoiceList::GetVoice(int c, int i) const {
  // INT32_MAX is refused so that c + 1 cannot overflow.
  if (c < 0 || c == INT32_MAX) return nullptr;
  const auto it = runs_.find(c + 1);
  if (it == runs_.end()) return nullptr;
  // Example: pictures 1, 4 and 7 with i = 5. Picture 7 gives 6 > 5, so the walk goes on. Picture 4
  // gives 3 <= 5, so its voice plays. The picture is held in 64 bits so that picture - 1 cannot
  // overflow.
  for (int t = it->second.first + it->second.count - 1; t >= it->second.first; --t) {
    const int64_t picture = setup::ParseDecimal(list_.GetName(3 * t + 1));
    if (picture - 1 <= i) return list_.GetName(3 * t + 2);
  }
  return nullptr;
}
