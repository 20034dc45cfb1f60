#include "tools/build/savedscripts.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <system_error>

#include "platform/bytereader.h"
#include "platform/bytes.h"
#include "platform/codec.h"
#include "savedata/gamestatus.h"
#include "script/fingerprint.h"
#include "tools/build/keep.h"
#include "tools/common/names.h"

namespace fs = std::filesystem;

namespace gamebuild {
namespace {

// The record the game writes first in a save's GAMESTATUS chunk, and the
// record followed by the scripts' names.
constexpr size_t kStatus = gamestatus::kScriptNamesOffset;
constexpr size_t kNamedStatus = gamestatus::kNamedStatusSize;
// A save's chunks before GAMESTATUS: the header name and INFO.
constexpr uint32_t kHeaderChunk = 32, kInfoChunk = 64;

// The words of a list as the game's list reader takes them: ended by
// blanks, TABs, line ends and commas (no CP932 byte is one of those).
std::vector<std::string> ListWords(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::vector<std::string> words;
  std::string word;
  for (char c; in.get(c);) {
    if (c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == ',') {
      if (!word.empty()) words.push_back(word);
      word.clear();
    } else {
      word += c;
    }
  }
  if (!word.empty()) words.push_back(word);
  return words;
}

// One script level of a save: its line of the project list (-1: the
// control script at level 0) and, in a save that names its scripts, the
// script's name ("scene1").
struct SavedLevel {
  int entry = -1;
  std::string name;
  uint32_t fingerprint = 0;
};

// The fingerprint of a script file, as the game takes it; 0 when it cannot
// be read.
uint32_t FileFingerprint(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return 0;
  uint32_t fingerprint = script::kFingerprintStart;
  char buffer[1 << 16];
  while (in.read(buffer, sizeof buffer) || in.gcount() > 0)
    fingerprint = script::FoldFingerprint(fingerprint, reinterpret_cast<const uint8_t*>(buffer),
                                          static_cast<size_t>(in.gcount()));
  return in.bad() ? 0 : fingerprint;
}

// The levels 0 up to the running one of the save `file`; false when it is
// no save whose game status can be read.
bool ReadSave(const fs::path& file, std::vector<SavedLevel>* levels, bool* named) {
  // No more than the chunks up to a named game status is read.
  std::vector<uint8_t> head(kHeaderChunk + kInfoChunk + kNamedStatus);
  std::ifstream f(file, std::ios::binary);
  if (!f) return false;
  f.read(reinterpret_cast<char*>(head.data()), static_cast<std::streamsize>(head.size()));
  head.resize(static_cast<size_t>(std::max<std::streamsize>(f.gcount(), 0)));
  platform::ByteReader in(head);
  std::vector<uint8_t> status;
  bool ok = true;
  for (uint32_t type = 0; ok && type <= 2; ++type) {
    uint32_t size = 0, found = 0;
    ok = in.U32(&size) && in.U32(&found) && found == type;
    const bool fits = type == 0   ? size == kHeaderChunk
                      : type == 1 ? size == kInfoChunk
                                  : size == kStatus || size == kNamedStatus;
    ok = ok && fits;
    if (!ok) break;
    if (type < 2) {
      ok = in.Skip(size - 8);
    } else {
      status.resize(size);
      platform::SetLE32(status.data(), size);
      platform::SetLE32(status.data() + 4, found);
      ok = in.Read(status.data() + 8, size - 8);
    }
  }
  if (!ok) return false;
  const int level = gamestatus::Get(status.data(), gamestatus::kScriptLevel);
  const int levelZero = gamestatus::Get(status.data(), gamestatus::kLevelZeroScript);
  if (level < 0 || level >= gamestatus::kScriptLevels || levelZero < 0) return false;
  *named = status.size() == kNamedStatus;
  levels->clear();
  for (int k = 0; k <= level; ++k) {
    SavedLevel saved;
    saved.entry = k == 0 ? levelZero - 1 : gamestatus::Get(status.data(), gamestatus::kScriptNumberWords[k]);
    if (*named && saved.entry >= 0) {
      const uint8_t* at = status.data() + kStatus + gamestatus::kScriptNameSize * size_t(k);
      const char* field = reinterpret_cast<const char*>(at);
      std::string path(field, strnlen(field, gamestatus::kScriptNameRoom));
      saved.fingerprint = platform::GetLE32(at + gamestatus::kScriptFingerprintAt);
      // "spt\NAME.spt", as the engine loads it.
      if (path.size() > 8 && path.compare(0, 4, "spt\\") == 0 && path.compare(path.size() - 4, 4, ".spt") == 0)
        saved.name = path.substr(4, path.size() - 8);
    }
    levels->push_back(saved);
  }
  return true;
}

// The save slots of a save folder, by their slot numbers.
std::vector<std::pair<int, fs::path>> Saves(const fs::path& folder) {
  std::vector<std::pair<int, fs::path>> saves;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(folder, ec)) {
    const std::string name = toolsupport::AsciiLower(entry.path().filename().string());
    int slot = -1, used = 0;
    if (name.size() > 8 && std::sscanf(name.c_str(), "data%d.sav%n", &slot, &used) == 1 &&
        used == static_cast<int>(name.size()) && slot >= 0 && entry.is_regular_file(ec))
      saves.emplace_back(slot, entry.path());
  }
  std::sort(saves.begin(), saves.end());
  return saves;
}

std::string Shown(const std::string& cp932) { return platform::Cp932ToUtf8(cp932); }
std::string Line(int entry) { return "line " + std::to_string(entry + 1) + " of spt/project"; }

}  // namespace

std::vector<std::string> SavedScriptsMoved(const fs::path& game, const fs::path& stage,
                                           const std::string& game_shown) {
  std::vector<std::string> lines;
  const fs::path folder = EntryIn(game, "sav", true);
  const fs::path oldSpt = EntryIn(game, "spt", true), newSpt = EntryIn(stage, "spt", true);
  if (folder.empty() || oldSpt.empty() || newSpt.empty()) return lines;
  const fs::path oldList = EntryIn(oldSpt, "project.xtx", false), newList = EntryIn(newSpt, "project.xtx", false);
  if (oldList.empty() || newList.empty()) return lines;
  const std::vector<std::string> before = ListWords(oldList), after = ListWords(newList);
  const auto lineOf = [](const std::vector<std::string>& list, const std::string& name) {
    const auto it = std::find(list.begin(), list.end(), name);
    return it == list.end() ? -1 : static_cast<int>(it - list.begin());
  };
  for (const auto& [slot, file] : Saves(folder)) {
    std::vector<SavedLevel> levels;
    bool named = false;
    if (!ReadSave(file, &levels, &named)) continue;
    const std::string save = game_shown + "/sav/" + file.filename().string();
    for (const SavedLevel& level : levels) {
      if (level.entry < 0) continue;  // the control script, found by its own name
      // A save that names its scripts follows them wherever this build
      // puts them; only a script it no longer makes loses the save.
      if (named && !level.name.empty()) {
        const int was = lineOf(before, level.name), now = lineOf(after, level.name);
        const bool made = !EntryIn(newSpt, level.name + ".spt", false).empty();
        // The game takes a script of the list with the saved fingerprint
        // for one renamed since.
        std::string renamed;
        for (size_t i = 0; !made && renamed.empty() && level.fingerprint && i < after.size(); ++i) {
          const fs::path file = EntryIn(newSpt, after[i] + ".spt", false);
          if (!file.empty() && FileFingerprint(file) == level.fingerprint) renamed = after[i];
        }
        if (!made && !renamed.empty()) {
          lines.push_back(save + " was saved in " + Shown(level.name) + ", which this build makes as " +
                          Shown(renamed) + " (the same script, renamed): the save goes on in " + Shown(renamed));
        } else if (!made) {
          lines.push_back(save + " was saved in " + Shown(level.name) + ", which this build does not make (spt/" +
                          Shown(level.name) + ".spt): the game refuses that save, naming the script");
        } else if (was >= 0 && now != was) {
          lines.push_back(save + " was saved in " + Shown(level.name) + ", which this build moves from " +
                          Line(was) + (now < 0 ? " out of the list" : " to line " + std::to_string(now + 1)) +
                          "; the save names its scripts, so it goes on in " + Shown(level.name));
        }
        continue;
      }
      // A save of the version before names: its line is all it has.
      const std::string was =
          level.entry < static_cast<int>(before.size()) ? before[static_cast<size_t>(level.entry)] : "";
      const std::string is = level.entry < static_cast<int>(after.size()) ? after[static_cast<size_t>(level.entry)] : "";
      if (was.empty() || was == is) continue;
      // The same script renamed in its place: the line still leads to it.
      const fs::path wasFile = EntryIn(oldSpt, was + ".spt", false), isFile = EntryIn(newSpt, is + ".spt", false);
      if (!wasFile.empty() && !isFile.empty() && SameBytes(wasFile, isFile)) continue;
      lines.push_back(save + " points into " + Line(level.entry) + ", which held " + Shown(was) +
                      (is.empty() ? " and is gone now: the game refuses that save"
                                  : " and now holds " + Shown(is) + ": loaded, that save goes on in " + Shown(is)) +
                      " (it is older than saves that name their scripts); keep " + Shown(was) + " on " +
                      Line(level.entry) + " and add new scripts at the end while players keep such saves");
    }
  }
  return lines;
}

}  // namespace gamebuild
