// Checks of the game's settings and data lists and of its pictures.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "tools/check/finding.h"

namespace gamecheck {

void CheckLists(const CheckInput& input, Findings& findings);

// One line of a list as the game's list reader splits it.
struct ListLine {
  int number = 0;
  std::vector<std::string> tokens;
};

// Splits a list's text into its lines' tokens by the list reader's rules
// (CNameList): separators are at most one comma and then blanks, a second
// comma starts an empty token, "key," at a line's end gives the key an
// empty value, and a token longer than CNameList::kMaxToken ends the list,
// as CNameList::kMaxSlots tokens do. Returns the line of that over-long
// token, or 0.
int SplitListLines(const std::string& text, std::vector<ListLine>* lines);

// A list file's bytes, read whole only when the game would read it: false
// when it cannot be read or is larger than CNameList::kMaxFileBytes (the
// checks of each list name that from its size).
bool ReadListText(const std::filesystem::path& file, std::string* text);

// The line where `key` is first set in the list file `shown` (a source
// text, init/NAME.xtx, or init2/NAME.fxf read with its bytes complemented),
// the key found without regard to ASCII case; 0 when the list does not set
// it or cannot be read.
int SettingsKeyLine(const std::filesystem::path& shown, const std::string& key);

}  // namespace gamecheck
