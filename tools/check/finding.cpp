#include "tools/check/finding.h"

#include <algorithm>
#include <string>
#include <system_error>
#include <utility>

#include "platform/codec.h"
#include "tools/common/printable.h"

namespace gamecheck {

std::string FormatFinding(const Finding& finding) {
  std::string out = finding.file;
  if (finding.line > 0) {
    out += ':';
    out += std::to_string(finding.line);
  }
  out += finding.severity == Severity::kError ? ": error: " : ": warning: ";
  out += finding.text;
  // What the game's files hold is quoted, and file names are the disk's:
  // the line is told Printable, whole.
  return toolsupport::Printable(out);
}

bool HasError(const Findings& findings) {
  for (const Finding& f : findings) {
    if (f.severity == Severity::kError) return true;
  }
  return false;
}

std::string Quoted(const std::string& cp932) {
  std::string out = "\"";
  out += platform::Cp932ToUtf8(cp932);
  out += '"';
  return out;
}

// A backslash byte inside a two-byte character is part of the character,
// so the path is made UTF-8 before its separators are turned.
std::string Shown(const std::string& path) {
  std::string shown = platform::Cp932ToUtf8(path);
  std::replace(shown.begin(), shown.end(), '\\', '/');
  return shown;
}

std::filesystem::path SettingsListShown(const CheckInput& input, const std::string& name) {
  namespace fs = std::filesystem;
  std::error_code error;
  for (const auto& [folder, extension] : {std::pair{"init2", ".fxf"}, std::pair{"init", ".xtx"}}) {
    const fs::path game = input.game / folder / (name + extension);
    if (!fs::is_regular_file(game, error)) continue;
    const fs::path source = input.source / "init" / (name + ".txt");
    return !input.source.empty() && std::string(folder) == "init" && fs::exists(source, error) ? source : game;
  }
  return {};
}

}  // namespace gamecheck
