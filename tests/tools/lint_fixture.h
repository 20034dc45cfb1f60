// Running zor-check's checks over a game folder the test writes, its lines
// with the folder's path written "GAME" and the source folder's "SRC".
#pragma once

#include <map>
#include <string>
#include <vector>

#include "support/temp_dir.h"
#include "tools/check/finding.h"
#include "tools/check/listcheck.h"

namespace linttest {

// Files by relative path.
using Files = std::map<std::string, std::string>;

inline std::string Replace(std::string text, const std::string& from, const std::string& to) {
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

// The lines CheckLists (or `check`) prints for a game folder of these files
// (and these sources).
inline std::vector<std::string> Lint(const Files& files, const Files& sources = {},
                                     void (*check)(const gamecheck::CheckInput&, gamecheck::Findings&) =
                                         gamecheck::CheckLists) {
  testsupport::TempDir game, source;
  for (const auto& [rel, bytes] : files) game.Write(rel, bytes);
  for (const auto& [rel, bytes] : sources) source.Write(rel, bytes);
  gamecheck::CheckInput input{game.path(), sources.empty() ? "" : source.path()};
  gamecheck::Findings findings;
  check(input, findings);
  std::vector<std::string> lines;
  for (const gamecheck::Finding& f : findings)
    lines.push_back(Replace(Replace(gamecheck::FormatFinding(f), game.path(), "GAME"), source.path(), "SRC"));
  return lines;
}

}  // namespace linttest
