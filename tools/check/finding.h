// What the game-folder checks report: one finding a mistake, with the file
// (and line where it is known) it was found in.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace gamecheck {

enum class Severity { kError, kWarning };

struct Finding {
  Severity severity = Severity::kError;
  std::string file;  // the source file where known, else the game file
  int line = 0;      // 1-based; 0 when no line is known
  std::string text;
};

using Findings = std::vector<Finding>;

// Where the checks look: the game folder, and the author's source folder
// when one is known (then findings name source files and lines).
struct CheckInput {
  std::filesystem::path game;
  std::filesystem::path source;  // empty when unknown
};

// "FILE:LINE: error: TEXT" (or "FILE: warning: TEXT" without a line), on
// one line: control bytes and bytes that are not UTF-8 as escapes.
std::string FormatFinding(const Finding& finding);

bool HasError(const Findings& findings);

// A name from the game's files (CP932) in double quotes, in UTF-8.
std::string Quoted(const std::string& cp932);
// An engine path (CP932, "a\\b") as the author writes it (UTF-8, "a/b").
std::string Shown(const std::string& path);

// The file a finding about the settings list `name` names: its source
// (SOURCE/init/NAME.txt) where the author's folder has it, else the list
// the game reads (init2/NAME.fxf or init/NAME.xtx); empty when the game
// has no such list.
std::filesystem::path SettingsListShown(const CheckInput& input, const std::string& name);

}  // namespace gamecheck
