// zor-check GAME_DIR [--source SOURCE_DIR]: names every mistake found in a
// game folder; exit status 1 when any is an error.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

#include "tools/check/datacheck.h"
#include "tools/check/filecheck.h"
#include "tools/check/finding.h"
#include "tools/check/listcheck.h"
#include "tools/check/screencheck.h"
#include "tools/check/scriptcheck.h"
#include "tools/check/textcheck.h"
#include "tools/common/names.h"

namespace {

// Exit status 2 marks a usage mistake, apart from 1 for a bad folder or an error finding.
int Usage() {
  std::fprintf(stderr, "usage: zor-check GAME_DIR [--source SOURCE_DIR]\n");
  return 2;
}

// A game folder holds its settings lists (init/, or init2/) and the list of
// its scripts (spt/project.xtx). Names are matched without regard to case,
// as the game matches them.
bool HasEntry(const std::filesystem::path& folder, const char* name, bool wantFolder) {
  std::error_code error;
  if (!std::filesystem::is_directory(folder, error)) return false;
  for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
    const std::string found = toolsupport::AsciiLower(entry.path().filename().string());
    // The entry must also be, or not be, a folder as asked, so a file named "init" does not count
    // as the init folder; `name` must be lower case.
    if (found == name && entry.is_directory(error) == wantFolder) return true;
  }
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  gamecheck::CheckInput input;
  for (int i = 1; i < argc; ++i) {
    // --source is taken once and only with a value after it. A second --source, a second folder,
    // or any other argument starting with a dash prints the usage.
    if (std::strcmp(argv[i], "--source") == 0 && i + 1 < argc && input.source.empty()) {
      input.source = argv[++i];
    } else if (input.game.empty() && argv[i][0] != '-') {
      input.game = argv[i];
    } else {
      return Usage();
    }
  }
  if (input.game.empty()) return Usage();

  const std::string game = input.game.string();
  std::error_code error;
  if (!std::filesystem::is_directory(input.game, error)) {
    std::fprintf(stderr, "%s: error: no such folder\n", game.c_str());
    return 1;
  }
  // Either init/ or init2/ is enough, but spt/project.xtx must also be present; the message names
  // init/ first when both are missing.
  const bool hasInit = HasEntry(input.game, "init", true) || HasEntry(input.game, "init2", true);
  const bool hasProject = HasEntry(input.game / "spt", "project.xtx", false);
  if (!hasInit || !hasProject) {
    std::fprintf(stderr, "%s: error: not a game folder: it has no %s (a game folder holds init/ and spt/project.xtx)\n",
                 game.c_str(), !hasInit ? "init/ folder" : "spt/project.xtx");
    return 1;
  }
  // The sources folder is checked only when one was given.
  if (!input.source.empty() && !std::filesystem::is_directory(input.source, error)) {
    std::fprintf(stderr, "%s: error: no such folder (the sources given with --source)\n",
                 input.source.string().c_str());
    return 1;
  }

  // Every check adds to one list, printed in the order the checks ran, so the list findings come
  // first.
  gamecheck::Findings findings;
  gamecheck::CheckLists(input, findings);
  gamecheck::CheckFiles(input, findings);
  gamecheck::CheckScripts(input, findings);
  gamecheck::CheckDataFiles(input, findings);
  gamecheck::CheckScreens(input, findings);
  gamecheck::CheckOneByteTexts(input, findings);
  for (const gamecheck::Finding& f : findings) {
    std::fprintf(stderr, "%s\n", gamecheck::FormatFinding(f).c_str());
  }
  // Warnings alone leave the exit status at 0.
  return gamecheck::HasError(findings) ? 1 : 0;
}
