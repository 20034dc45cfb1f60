// Checks of the game's settings and data lists and of its pictures.
#pragma once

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
// empty value, and a token longer than CNameList::kMaxToken ends the list.
// Returns the line of that over-long token, or 0.
int SplitListLines(const std::string& text, std::vector<ListLine>* lines);

}  // namespace gamecheck
