// The mode rows against the mode-name table: every row's number reads back
// from its settings name and names it, and every named number has its row.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <iterator>
#include <string>

#include "modebase/modenames.h"
#include "modebase/moderows.h"

namespace {

using modenumber::kModeRows;
using modenumber::ModeRow;

TEST(ModeNumbers, EachRowIsTheNumberOfItsSettingsName) {
  for (const ModeRow& row : kModeRows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(modenames::GetModeNumber(row.name), row.number);
    EXPECT_STREQ(modenames::GetModeName(row.number), row.name);
    // Names are looked up without regard to case.
    std::string upper = row.name;
    std::transform(upper.begin(), upper.end(), upper.begin(), [](unsigned char c) { return std::toupper(c); });
    EXPECT_EQ(modenames::GetModeNumber(upper.c_str()), row.number);
  }

  // No named number is left without a row.
  int named = 0;
  for (int n = 1; n < modenumber::kModeCount; ++n)
    if (modenames::GetModeName(n)[0]) ++named;
  EXPECT_EQ(named, static_cast<int>(std::size(kModeRows)));

  // The names the code uses are their rows' numbers.
  EXPECT_EQ(modenumber::kNothing, 1);
  EXPECT_EQ(modenumber::kPrintMessage, modenames::GetModeNumber("printmessage"));
  EXPECT_EQ(modenumber::kCardSystem, modenames::GetModeNumber("cardsystem"));
}

}  // namespace
