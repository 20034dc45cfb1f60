// The game's data lists and tables read as the game reads them: every list
// of spt/ and mok/ through the list reader (CNameList::Load, spt/var.fxf
// with its bytes complemented), the scene gallery's table spt/scene.dat
// through its reader (CSceneDataFile) and beside mok/sceneVoice as the
// gallery compares them, and the variables a screen sets by default when
// its settings list does not name one. What the game would refuse, cut or
// box is an error naming the file.
#include "tools/check/datacheck.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "mode/screensetvars.h"
#include "platform/backend.h"
#include "platform/codec.h"
#include "platform/files.h"
#include "platform/headless/headless.h"
#include "savedata/scenedata.h"
#include "script/gamevars.h"
#include "savedata/scenevoice.h"
#include "setup/gamelistnames.h"
#include "setup/namelist.h"
#include "setup/setuplist.h"
#include "tools/check/errorlines.h"
#include "tools/check/gamefolder.h"
#include "tools/check/listcheck.h"
#include "tools/common/hostfile.h"
#include "tools/common/names.h"

namespace fs = std::filesystem;

namespace gamecheck {

namespace {

// The line of byte `offset` of a file, counted without reading the file
// whole.
int LineOfByte(const fs::path& file, long long offset) {
  std::FILE* in = std::fopen(file.c_str(), "rb");
  if (!in) return 0;
  int line = 1;
  char buffer[65536];
  long long at = 0;
  while (at < offset) {
    const size_t want = static_cast<size_t>(std::min<long long>(sizeof buffer, offset - at));
    const size_t got = std::fread(buffer, 1, want, in);
    if (got == 0) break;
    line += static_cast<int>(std::count(buffer, buffer + got, '\n'));
    at += static_cast<long long>(got);
  }
  std::fclose(in);
  return line;
}

class DataChecker {
 public:
  DataChecker(const CheckInput& input, Findings& findings) : input_(input), findings_(findings) {}

  void Run() {
    CheckListsIn("spt");
    CheckListsIn("mok");
    CheckSceneTable();
    CheckCharaNames();
    CheckDefaultVariables();
    CheckComputedVariables();
    CheckCommandList();
  }

 private:
  void Add(const fs::path& file, int line, const std::string& text) {
    findings_.push_back({Severity::kError, file.string(), line, text});
  }

  // The file a finding names: the list's source (zor-list keeps its lines)
  // where the source folder has it, else the game's file.
  fs::path Shown(const fs::path& game, const std::string& folder) const {
    if (input_.source.empty()) return game;
    std::error_code error;
    const std::string stem = game.stem().string();
    for (const std::string& name : {stem + ".txt", game.filename().string() + ".txt"}) {
      const fs::path source = input_.source / folder / name;
      if (fs::is_regular_file(source, error)) return source;
    }
    return game;
  }

  void CheckListsIn(const std::string& folder) {
    std::error_code error;
    std::vector<fs::path> files;
    for (const fs::directory_entry& entry : fs::directory_iterator(input_.game / folder, error)) {
      const std::string extension = toolsupport::AsciiLower(entry.path().extension().string());
      if (entry.is_regular_file(error) && (extension == ".xtx" || (folder == "spt" && extension == ".fxf")))
        files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    for (const fs::path& file : files) CheckList(file, folder);
  }

  // One data list: its size first, then the list reader over it, whose
  // lines say what it refused.
  void CheckList(const fs::path& file, const std::string& folder) {
    std::error_code error;
    const auto size = static_cast<long long>(fs::file_size(file, error));
    if (!error && size > CNameList::kMaxFileBytes) {
      Add(file, 0,
          "the list is " + toolsupport::SizeOverLimit(size, CNameList::kMaxFileBytes, "a list") +
              "; the game refuses it and reads nothing of it");
      return;
    }
    const bool inverted = toolsupport::AsciiLower(file.extension().string()) == ".fxf";
    const std::string path = folder + "\\" + file.filename().string();
    CNameList list;
    const int loaded = list.Load(path.c_str(), inverted, true);
    const std::vector<std::string> lines = lines_.Take();
    const std::string paddedHead = path + ": the list is padded: ";
    for (const std::string& line : lines)
      if (line.starts_with(paddedHead))
        Add(file, 0,
            line.substr(path.size() + 2, line.rfind("; its words are read") - path.size() - 2) +
                ": a damaged copy; the game reads its words, but takes the time to read every byte");
    const std::string tokenHead = path + ": the token at byte ";
    for (const std::string& line : lines) {
      if (!line.starts_with(tokenHead)) continue;
      const long long byte = std::atoll(line.c_str() + tokenHead.size());
      Add(Shown(file, folder), Shown(file, folder) == file ? LineOfByte(file, byte) : 0,
          "a word longer than " + std::to_string(CNameList::kMaxToken) +
              " bytes: the game shows an error box and stops reading the list before it");
      return;
    }
    if (!loaded) {
      std::string why = "the list cannot be read";
      for (const std::string& line : lines)
        if (line.starts_with(path + ": ")) why = line.substr(path.size() + 2);
      Add(file, 0, why + "; the game reads nothing of it");
    }
  }

  // spt/charaname: a line a character, the first two letters of its
  // voices' names and its name. The game reads the words in pairs (the
  // first pair is no character), so a line of one word or of three moves
  // every character after it onto another pair: told once, at that line.
  void CheckCharaNames() {
    const fs::path file = input_.game / "spt" / "charaname.xtx";
    std::string text;
    if (!toolsupport::ReadHostFile(file.string(), &text)) return;
    std::vector<ListLine> lines;
    SplitListLines(text, &lines);
    for (const ListLine& line : lines) {
      if (line.tokens.empty() || line.tokens.size() == 2) continue;
      Add(Shown(file, "spt"), line.number,
          "this line holds " + std::to_string(line.tokens.size()) +
              (line.tokens.size() == 1 ? " word" : " words") +
              "; each line is a character: the first two letters of its voices' file names and its name "
              "(\"yu,ユイ\"), read in pairs, so every character after this line is taken for another and the "
              "voice buttons of the configuration screen switch the wrong voices");
      return;
    }
  }

  // The scene gallery's table as its reader takes it (a size word that
  // disagrees with the file, or a file larger than that word can count, is
  // told from the size before the table is read), and beside the scene
  // voice list as the gallery compares them when it opens (its
  // "listCheckFlag", default 1).
  void CheckSceneTable() {
    std::error_code error;
    const fs::path file = input_.game / "spt" / "scene.dat";
    if (!fs::is_regular_file(file, error)) return;
    const CSceneDataFile table;
    lines_.Take();
    if (!table.GetProblem().empty()) {
      Add(file, 0,
          "the scene table is damaged: " + table.GetProblem() +
              kMakeAgain);
      return;
    }
    if (!fs::is_regular_file(input_.game / "mok" / "sceneVoice.xtx", error)) return;
    int listCheck = 1;
    if (fs::is_regular_file(input_.game / "init" / "SelectScene.xtx", error) ||
        fs::is_directory(input_.game / "init2", error)) {
      CSetupList settings;
      if (settings.LoadSetupFile("SelectScene", 32)) settings.GetSetupInt(&listCheck, "listCheckFlag");
      lines_.Take();
    }
    if (!listCheck) return;
    const CSceneVoiceList voices;
    lines_.Take();
    if (!voices.IsLoaded()) return;
    const std::string box = "; the scene gallery shows the box \"\u30c7\u30fc\u30bf\u8b66\u544a\" (data warning) when it opens";
    if (table.GetCharaCount() != voices.GetSectionCount()) {
      Add(file, 0,
          "the scene table has " + std::to_string(table.GetCharaCount()) + " characters and mok/sceneVoice.xtx " +
              std::to_string(voices.GetSectionCount()) + box);
      return;
    }
    for (int c = 0; c < table.GetCharaCount(); ++c) {
      if (table.GetSceneCount(c) == voices.GetSceneCount(c)) continue;
      Add(file, 0,
          "character " + std::to_string(c + 1) + " has " + std::to_string(table.GetSceneCount(c)) +
              " scenes in the scene table and " + std::to_string(voices.GetSceneCount(c)) +
              " in mok/sceneVoice.xtx" + box);
      return;
    }
  }

  // A screen that sets a variable by default ("selectedPlaceVarName" of
  // init/SelectPlace not set: the variable 場所選択番号) looks it up in the
  // game's variable names when it is set up; a name that spt/var.fxf does
  // not hold shows the box "var not found". The finding names the list.
  void CheckDefaultVariables() {
    std::error_code error;
    if (!fs::is_regular_file(input_.game / "spt" / "var.fxf", error)) return;
    CNameList names;
    if (!names.Load(gamelists::kVarNameList, true, true)) {
      lines_.Take();
      return;
    }
    lines_.Take();
    const auto known = [&names](const char* name) {
      for (int i = 0; i < names.GetCount(); ++i) {
        const char* token = names.GetName(i);
        if (token && *token && std::strcmp(token, name) == 0) return true;
      }
      return false;
    };
    for (const screensetvars::SetVarKey& key : screensetvars::kSetVarKeys) {
      if (!key.defaultName) continue;
      const fs::path game = input_.game / "init" / (std::string(key.list) + ".xtx");
      if (!fs::is_regular_file(game, error)) continue;
      CSetupList list;
      const int loaded = list.LoadSetupFile(key.list, 256);
      lines_.Take();
      if (!loaded) continue;
      const char* name = nullptr;
      const bool named = list.GetSetupString(&name, key.key) != 0;
      lines_.Take();
      if (named || known(key.defaultName)) continue;
      fs::path shown = game;
      if (!input_.source.empty() && fs::is_regular_file(input_.source / "init" / (std::string(key.list) + ".txt"), error))
        shown = input_.source / "init" / (std::string(key.list) + ".txt");
      const bool empty = !list.GetList() || list.GetList()->GetCount() == 0;
      Add(shown, 0,
          std::string(empty ? "the list is empty, so " : "") + Quoted(key.key) +
              " is not set and the screen sets its default variable " + Quoted(key.defaultName) +
              ", which spt/var.fxf does not name: when it sets up the screen the game says so on stderr and in "
              "a box \"var not found\" that names this list; set " + Quoted(key.key) + " to a variable of spt/var.fxf");
    }
  }

  // The engine finds its computed variables (the date, the time, the mouse,
  // random numbers, the music room, ...) by their names in spt/var.fxf at
  // its start: a name the list lacks shows the box "var not found".
  void CheckComputedVariables() {
    std::error_code error;
    const fs::path file = input_.game / "spt" / "var.fxf";
    if (!fs::is_regular_file(file, error)) return;
    CNameList names;
    const int loaded = names.Load(gamelists::kVarNameList, true, true);
    lines_.Take();
    if (!loaded) return;
    std::vector<std::string> wanted;
    for (int i = static_cast<int>(SystemVar::kSystemYear); i < static_cast<int>(SystemVar::kCount); ++i)
      wanted.emplace_back(CGameVariables::SystemVarName(static_cast<SystemVar>(i)));
    for (const char* name : {"listenbgmmode", "listenbgmnumber", "rnd", "date"}) wanted.emplace_back(name);
    std::string missing;
    int count = 0;
    std::vector<std::string> told;
    for (const std::string& name : wanted) {
      if (std::find(told.begin(), told.end(), name) != told.end()) continue;
      told.push_back(name);
      bool found = false;
      for (int i = 0; i < names.GetCount() && !found; ++i) found = std::strcmp(names.GetName(i), name.c_str()) == 0;
      if (found) continue;
      if (count++ > 0) missing += ", ";
      missing += Quoted(name);
    }
    if (count == 0) return;
    Add(Shown(file, "spt"), 0,
        "the list does not name " + std::to_string(count) + " of the " + std::to_string(told.size()) +
            " variables the engine computes (" + missing +
            "): the game shows the box \"var not found\" at its start; every one of them must be listed, anywhere");
  }

  // The calls scripts make to the screens are looked up in spt/command.xtx;
  // a list without one is told by the game at its start.
  void CheckCommandList() {
    std::error_code error;
    const fs::path file = input_.game / "spt" / "command.xtx";
    if (!fs::is_regular_file(file, error)) return;
    CNameList commands;
    const int loaded = commands.Load("spt\\command.xtx", false, true);
    lines_.Take();
    if (!loaded || commands.GetCount() >= 2) return;
    Add(Shown(file, "spt"), 0,
        "the list holds no calls (a call is a screen's name and a number); scripts cannot call any screen, and "
        "the game says so at its start");
  }

  static constexpr const char* kMakeAgain = "; the scene gallery's cells do not match its scenes; make it again with zor-scene";

  const CheckInput& input_;
  Findings& findings_;
  ErrorLines lines_;
};

}  // namespace

void CheckDataFiles(const CheckInput& input, Findings& findings) {
  if (!platform::IsInstalled()) platform::InstallHeadless().SetBoxEcho(false);
  const GameFolderScope folder(input.game.string());
  DataChecker(input, findings).Run();
}

}  // namespace gamecheck
