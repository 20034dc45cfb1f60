#include "tools/build/savedscripts.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <system_error>

#include "platform/bytes.h"
#include "platform/codec.h"
#include "savedata/gamestatus.h"
#include "savedata/savedatafile.h"
#include "savedata/slotscripts.h"
#include "savedata/systemfile.h"
#include "script/codes.h"
#include "script/fingerprint.h"
#include "script/script.h"
#include "script/scriptcheck.h"
#include "setup/namelist.h"
#include "tools/build/keep.h"
#include "tools/common/hostfile.h"
#include "tools/common/names.h"

namespace fs = std::filesystem;

namespace gamebuild {
namespace {

namespace gs = gamestatus;

// The words of a list as the game's list reader takes them: empty words
// between two commas count, and a word longer than a list holds ends it.
std::vector<std::string> ListWords(const fs::path& file) {
  std::string text;
  if (!toolsupport::ReadHostFile(file.string(), &text)) return {};
  std::vector<std::string> words;
  CNameListTokens split([&words](const char* token, size_t length, long long, int) {
    words.emplace_back(token, length);
    return true;
  });
  if (split.Feed(text.data(), text.size())) split.Finish();
  return words;
}

std::vector<uint8_t> ReadBytes(const fs::path& file, size_t limit) {
  std::ifstream in(file, std::ios::binary);
  std::vector<uint8_t> bytes(limit);
  in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  bytes.resize(static_cast<size_t>(std::max<std::streamsize>(in.gcount(), 0)));
  return bytes;
}

// A compiled script's words (the XOR undone), as the game loads them;
// empty when the file cannot be read or is no compiled script.
std::vector<int32_t> ScriptFileWords(const fs::path& file) {
  std::error_code ec;
  const uintmax_t size = fs::file_size(file, ec);
  if (ec || !script::CheckScriptSize(size).empty()) return {};
  const std::vector<uint8_t> bytes = ReadBytes(file, static_cast<size_t>(size));
  if (bytes.size() != size) return {};
  std::vector<uint32_t> words(bytes.size() / 4);
  for (size_t i = 0; i < words.size(); ++i) words[i] = platform::GetLE32(bytes.data() + 4 * i) ^ script::kFileKey;
  if (!script::CheckScriptWords(words.data(), words.size()).empty()) return {};
  return {words.begin(), words.end()};
}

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

// The game status of the save `file` as the game reads it: the record of
// its GAMESTATUS chunk, with the names of a chunk of the version before, or
// with the names and places of the record beside it when that is this
// file's. False when it is no save whose game status can be read; `side`
// says what became of the record beside it.
bool ReadSave(const fs::path& file, std::vector<uint8_t>* status, std::string* side) {
  // No more than the chunks up to a named game status is read of it, and
  // the whole file for its hash.
  if (!slotscripts::StatusOfSlotHead(ReadBytes(file, slotscripts::SlotHeadSize()), status)) return false;
  side->clear();
  const fs::path sidePath = file.parent_path() / fs::path(slotscripts::SidePath(file.filename().string()));
  std::error_code ec;
  if (status->size() != gs::kScriptNamesOffset || !fs::is_regular_file(sidePath, ec)) return true;
  uint64_t size = 0, hash = slotscripts::kHashStart;
  if (std::FILE* whole = std::fopen(file.c_str(), "rb")) {
    slotscripts::HashStream(whole, &size, &hash);  // a read error leaves the hash of what was read
    std::fclose(whole);
  }
  const std::vector<uint8_t> record = ReadBytes(sidePath, slotscripts::MaxSideSize() + 1);
  std::string why;
  if (record.size() > slotscripts::MaxSideSize()) {
    *side = "damaged: it is longer than a record of the scripts can be";
    return true;
  }
  switch (slotscripts::AddSide(record, size, hash, status, &why)) {
    case slotscripts::SideMatch::kNone:
    case slotscripts::SideMatch::kFound: break;
    case slotscripts::SideMatch::kStale: *side = "stale"; break;
    case slotscripts::SideMatch::kDamaged: *side = "damaged: " + why; break;
  }
  return true;
}

// The save slots of a save folder, by their slot numbers.
std::vector<std::pair<int, fs::path>> Saves(const fs::path& folder) {
  std::vector<std::pair<int, fs::path>> saves;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(folder, ec)) {
    const int slot = SaveSlotOf(entry.path().filename().string());
    if (slot >= 0 && entry.is_regular_file(ec)) saves.emplace_back(slot, entry.path());
  }
  std::sort(saves.begin(), saves.end());
  return saves;
}

// The save folder of a game and the project lists of it and of the new
// game folder a build makes.
struct SavesAndLists {
  fs::path saves, oldSpt, newSpt;
  std::vector<std::string> before, after;  // the words of the old and the new list
};

// False when the game has no save folder or either side no spt folder or
// no project list.
bool FindSavesAndLists(const fs::path& game, const fs::path& stage, SavesAndLists* found) {
  found->saves = EntryIn(game, "sav", true);
  found->oldSpt = EntryIn(game, "spt", true);
  found->newSpt = EntryIn(stage, "spt", true);
  if (found->saves.empty() || found->oldSpt.empty() || found->newSpt.empty()) return false;
  const fs::path oldList = EntryIn(found->oldSpt, "project.xtx", false);
  const fs::path newList = EntryIn(found->newSpt, "project.xtx", false);
  if (oldList.empty() || newList.empty()) return false;
  found->before = ListWords(oldList);
  found->after = ListWords(newList);
  return true;
}

std::string Shown(const std::string& cp932) { return platform::Cp932ToUtf8(cp932); }
std::string Line(int entry) { return "line " + std::to_string(entry + 1) + " of spt/project"; }

// What a build does to the saves of one save folder.
class SaveReader {
 public:
  SaveReader(const fs::path& oldSpt, const fs::path& newSpt, std::vector<std::string> before,
             std::vector<std::string> after)
      : oldSpt_(oldSpt), newSpt_(newSpt), before_(std::move(before)), after_(std::move(after)) {}

  // The lines on the save `save` (as shown) of `status`.
  void Tell(const std::string& save, const std::string& sideShown, std::vector<uint8_t> status,
            const std::string& side, std::vector<std::string>* lines) const {
    slotscripts::SavedScripts saved;
    if (!slotscripts::ReadScripts(status.data(), status.size(), &saved)) return;
    if (side.rfind("damaged", 0) == 0) {
      lines->push_back(save + ": the record beside it (" + sideShown + ") is " + side +
                       ": the game refuses that save as damaged");
      return;
    }
    for (int k = 0; k <= saved.level; ++k) {
      const slotscripts::SavedLevel& level = saved.levels[static_cast<size_t>(k)];
      const std::string name = slotscripts::ScriptName(level.path);
      if (!name.empty()) {
        TellNamed(save, &status, saved, k, name, lines);
        continue;
      }
      TellByLine(save, level.entry, lines);
    }
  }

 private:
  fs::path NewScript(const std::string& name) const { return EntryIn(newSpt_, name + ".spt", false); }
  int LineOf(const std::vector<std::string>& list, const std::string& name) const {
    const auto it = std::find(list.begin(), list.end(), name);
    return it == list.end() ? -1 : static_cast<int>(it - list.begin());
  }
  // The script of the new list other than `name` with the saved length and
  // fingerprint, as the game finds it ("" none).
  std::string SameWordsAs(const slotscripts::SavedLevel& level, const std::string& name) const {
    for (size_t i = 0; level.fingerprint && i < after_.size(); ++i) {
      if (after_[i] == name) continue;
      const fs::path file = NewScript(after_[i]);
      std::error_code ec;
      if (!file.empty() && fs::file_size(file, ec) == 4 * uintmax_t{level.words} &&
          FileFingerprint(file) == level.fingerprint)
        return after_[i];
    }
    return {};
  }

  // A save that names its scripts follows them wherever this build puts
  // them; a script it no longer makes, or whose words changed, is told.
  void TellNamed(const std::string& save, std::vector<uint8_t>* status, const slotscripts::SavedScripts& saved,
                 int k, const std::string& name, std::vector<std::string>* lines) const {
    const slotscripts::SavedLevel& level = saved.levels[static_cast<size_t>(k)];
    const std::string was = save + " was saved in " + Shown(name);
    const fs::path file = NewScript(name);
    if (file.empty()) {
      // The game takes a script of the list with the saved fingerprint for
      // one renamed since.
      const std::string renamed = SameWordsAs(level, name);
      if (!renamed.empty())
        lines->push_back(was + ", which this build makes as " + Shown(renamed) +
                         " (the same script, renamed): the save goes on in " + Shown(renamed));
      else
        lines->push_back(was + ", which this build does not make (spt/" + Shown(name) +
                         ".spt): the game refuses that save, naming the script");
      return;
    }
    if (level.fingerprint != 0 && FileFingerprint(file) != level.fingerprint) {
      TellChanged(was, status, saved, k, name, file, lines);
      return;
    }
    const int before = LineOf(before_, name), now = LineOf(after_, name);
    if (level.entry >= 0 && before >= 0 && now != before)
      lines->push_back(was + ", which this build moves from " + Line(before) +
                       (now < 0 ? " out of the list" : " to line " + std::to_string(now + 1)) +
                       "; the save names its scripts, so it goes on in " + Shown(name));
  }

  // A named script whose words this build changes: the load finds the
  // save's place again, or refuses it, as the game does.
  void TellChanged(const std::string& was, std::vector<uint8_t>* status, const slotscripts::SavedScripts& saved,
                   int k, const std::string& name, const fs::path& file, std::vector<std::string>* lines) const {
    const slotscripts::SavedLevel& level = saved.levels[static_cast<size_t>(k)];
    const std::string changed = was + ", whose words this build changes";
    const std::string other = SameWordsAs(level, name);
    if (!other.empty()) {
      lines->push_back(changed + ", while " + Shown(other) +
                       " has the words it was saved in: the game refuses that save as damaged");
      return;
    }
    if (!saved.placed) {
      lines->push_back(changed + "; the save (of an earlier version) does not record where it stands in " +
                       Shown(name) + ": the game refuses it, naming the script");
      return;
    }
    const std::vector<int32_t> words = ScriptFileWords(file);
    std::string why;
    if (words.empty()) {
      lines->push_back(changed + " into no script the game can read: the game refuses that save");
    } else if (slotscripts::MovePlaces(status->data(), k, script::ScriptWords{words.data(), static_cast<int>(words.size())},
                                       &why)) {
      lines->push_back(changed + ", and " + why + ": the game refuses that save, naming the script");
    } else {
      const scriptplace::Place page = slotscripts::PlaceAt(status->data(), status->size(), k, 0);
      lines->push_back(changed + ": the save goes on where it stood, found again in the changed script" +
                       (k == saved.level && page.key >= 0 ? " (the page of key " + std::to_string(page.key) + ")"
                                                          : ""));
    }
  }

  // A save of the version before names: its line is all it has.
  void TellByLine(const std::string& save, int entry, std::vector<std::string>* lines) const {
    const auto at = [](const std::vector<std::string>& list, int i) {
      return i >= 0 && i < static_cast<int>(list.size()) ? list[static_cast<size_t>(i)] : std::string();
    };
    // Level 0's word 0 is the control script, found by its own name.
    const std::string was = entry < 0 ? script::kControlScript : at(before_, entry);
    const std::string is = entry < 0 ? was : at(after_, entry);
    if (was.empty()) return;
    const fs::path wasFile = EntryIn(oldSpt_, was + ".spt", false), isFile = NewScript(is);
    const bool same = !wasFile.empty() && !isFile.empty() && SameBytes(wasFile, isFile);
    if (was == is) {
      if (!same && !wasFile.empty() && !isFile.empty())
        lines->push_back(save + " points into " + (entry < 0 ? "the control script" : Line(entry)) + ", " +
                         Shown(was) + ", whose words this build changes: loaded, that save goes on at its old place "
                         "in the words, which may now be another page (it is older than saves that record their "
                         "places)");
      return;
    }
    // The same script renamed in its place: the line still leads to it.
    if (same) return;
    lines->push_back(save + " points into " + Line(entry) + ", which held " + Shown(was) +
                     (is.empty() ? " and is gone now: the game refuses that save"
                                 : " and now holds " + Shown(is) + ": loaded, that save goes on in " + Shown(is)) +
                     " (it is older than saves that name their scripts); keep " + Shown(was) + " on " + Line(entry) +
                     " and add new scripts at the end while players keep such saves");
  }

  fs::path oldSpt_, newSpt_;
  std::vector<std::string> before_, after_;
};

}  // namespace

int SaveSlotOf(const std::string& fileName) {
  const std::string name = toolsupport::AsciiLower(fileName);
  int slot = -1, used = 0;
  if (name.size() > 8 && std::sscanf(name.c_str(), "data%d.sav%n", &slot, &used) == 1 &&
      used == static_cast<int>(name.size()) && slot >= 0)
    return slot;
  return -1;
}

std::vector<std::string> SavedScriptsMoved(const fs::path& game, const fs::path& stage,
                                           const std::string& game_shown) {
  std::vector<std::string> lines;
  SavesAndLists found;
  if (!FindSavesAndLists(game, stage, &found)) return lines;
  const SaveReader reader(found.oldSpt, found.newSpt, std::move(found.before), std::move(found.after));
  for (const auto& [slot, file] : Saves(found.saves)) {
    std::vector<uint8_t> status;
    std::string side;
    if (!ReadSave(file, &status, &side)) continue;
    const std::string shown = game_shown + "/sav/" + file.filename().string();
    reader.Tell(shown + " (save " + SlotShown(slot) + ")", slotscripts::SidePath(shown), status, side, &lines);
  }
  return lines;
}

std::vector<std::string> ReadMarksMoved(const fs::path& game, const fs::path& stage, const std::string& game_shown) {
  std::vector<std::string> lines;
  SavesAndLists found;
  if (!FindSavesAndLists(game, stage, &found)) return lines;
  const fs::path systemFile = EntryIn(found.saves, "sysfile.sav", false);
  if (systemFile.empty()) return lines;
  const std::vector<uint8_t> image = ReadBytes(systemFile, CCommonSystemFile::kFileSize + 1);
  if (image.size() != static_cast<size_t>(CCommonSystemFile::kFileSize)) return lines;
  const std::vector<std::string>& before = found.before;
  const std::vector<std::string>& after = found.after;
  const std::string shown = game_shown + "/sav/" + systemFile.filename().string();
  // The room of each script's marks goes by the count of the list.
  const int rowsBefore = ScriptFlagRows(static_cast<int>(before.size()));
  const int rowsAfter = ScriptFlagRows(static_cast<int>(after.size()));
  const CCommonSystemFile::BlockInfo& block = CCommonSystemFile::kBlocks[CCommonSystemFile::kMesFlag];
  const uint8_t* marks = image.data() + block.offset + CCommonSystemFile::kHeaderSize;
  const size_t bytesPerRow = static_cast<size_t>(block.size - CCommonSystemFile::kHeaderSize) / static_cast<size_t>(rowsBefore);
  std::vector<std::string> marked;  // the scripts with read marks, by their old line
  bool any = false;                  // a marked script with a name
  for (size_t row = 0; row < before.size() && row < static_cast<size_t>(rowsBefore); ++row) {
    const uint8_t* first = marks + row * bytesPerRow;
    if (std::any_of(first, first + bytesPerRow, [](uint8_t b) { return b != 0; })) {
      marked.push_back(before[row]);
      any = any || !before[row].empty();
    } else {
      marked.push_back("");
    }
  }
  if (!any) return lines;
  if (rowsBefore != rowsAfter) {
    lines.push_back(shown + " holds read marks kept by the " + std::to_string(before.size()) +
                    " lines of spt/project, which this build makes " + std::to_string(after.size()) +
                    ": that changes the room of each script's marks, so every read mark lands on other pages "
                    "(skipping read pages then passes pages never read)");
    return lines;
  }
  for (size_t row = 0; row < marked.size(); ++row) {
    if (marked[row].empty()) continue;
    const std::string now = row < after.size() ? after[row] : "";
    if (now == marked[row]) continue;
    lines.push_back(shown + " holds read marks of " + Shown(marked[row]) + " on " + Line(static_cast<int>(row)) +
                    (now.empty() ? ", which this build leaves empty"
                                 : ", which this build gives to " + Shown(now) + ": the game shows them on the pages of " +
                                       Shown(now) + " (skipping read pages then passes pages never read)") +
                    "; keep " + Shown(marked[row]) + " on " + Line(static_cast<int>(row)) +
                    " while players keep their read marks");
  }
  return lines;
}

}  // namespace gamebuild
