// How far apart two names are, and the name of a set nearest to one that
// is misspelt: the lint's suggestions for settings keys and the
// assembler's for commands and variables follow the same rule.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace toolsupport {

// Edits between two texts: a byte put in, left out or changed, or two
// neighbours swapped ("Titel" and "Title" are one edit apart).
inline size_t EditDistance(const std::string& a, const std::string& b) {
  std::vector<std::vector<size_t>> d(a.size() + 1, std::vector<size_t>(b.size() + 1));
  for (size_t i = 0; i <= a.size(); ++i) d[i][0] = i;
  for (size_t j = 0; j <= b.size(); ++j) d[0][j] = j;
  for (size_t i = 1; i <= a.size(); ++i) {
    for (size_t j = 1; j <= b.size(); ++j) {
      d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + (a[i - 1] == b[j - 1] ? 0 : 1)});
      if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
        d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
    }
  }
  return d[a.size()][b.size()];
}

// How far a suggestion may be from what was written: one edit for short
// names, two or three for longer ones.
inline size_t SuggestionTolerance(size_t length) { return length <= 5 ? 1 : length <= 12 ? 2 : 3; }

// The name of `names` closest to `word` within the tolerance (the first of
// equals), or "" when none is that close or `word` is one of them.
inline std::string NearestName(const std::string& word, const std::vector<std::string>& names) {
  std::string best;
  size_t bestDistance = SIZE_MAX;
  const size_t tolerance = SuggestionTolerance(word.size());
  for (const std::string& name : names) {
    if (name.size() + tolerance < word.size() || word.size() + tolerance < name.size()) continue;
    const size_t d = EditDistance(word, name);
    if (d == 0) return "";
    if (d <= tolerance && d < bestDistance) {
      bestDistance = d;
      best = name;
    }
  }
  return best;
}

}  // namespace toolsupport
