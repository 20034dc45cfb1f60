// CScriptPart: the checks on a saved game status before it is restored, and
// a new game's script words.
#include <memory>
#include <string>

#include "game/gamelists.h"
#include "game/scriptpart.h"
#include "modebase/modenumbers.h"
#include "platform/files.h"
#include "savedata/savedatafile.h"
#include "savedata/gamestatus.h"
#include "script/script.h"
#include "setup/namelist.h"
#include "setup/text.h"

namespace {

int32_t Word(const uint8_t* status, int word) { return gamestatus::Get(status, word); }
using gamestatus::kCallDepths;
using gamestatus::kFrameTime;
using gamestatus::kLevelStride;
using gamestatus::kMusic;
using gamestatus::kProgramCounters;
using gamestatus::kResumeTables;
using gamestatus::kReturnMode;
using gamestatus::kScriptLevel;
using gamestatus::kScriptNumberWords;

// The name CScript::FilePath made `path` from ("scene"), or "" when it is
// no such path or leads out of the script folder.
std::string ScriptName(const std::string& path) {
  // FilePath("x") is the folder, the name and the extension.
  const std::string shape = CScript::FilePath("x");
  const size_t at = shape.find('x');
  const std::string front = shape.substr(0, at), tail = shape.substr(at + 1);
  if (path.size() <= front.size() + tail.size() ||
      !setup::EqualNoCase(path.substr(0, front.size()).c_str(), front.c_str()) ||
      !setup::EqualNoCase(path.substr(path.size() - tail.size()).c_str(), tail.c_str()) ||
      path.find("..") != std::string::npos)
    return {};
  return path.substr(front.size(), path.size() - front.size() - tail.size());
}

// The entry of `projects` for the script the engine loads as `path`
// ("spt\scene.spt"), or -1 when the list does not name it.
int ProjectEntry(const CNameList* projects, const std::string& path) {
  const std::string name = ScriptName(path);
  return projects && !name.empty() ? projects->Search(name.c_str(), 0) : -1;
}

// The name field of level k in a status that holds the names.
std::string SavedName(const uint8_t* status, int level) {
  return gamestatus::GetText(status + gamestatus::kScriptNamesOffset + gamestatus::kScriptNameSize * level,
                             gamestatus::kScriptNameRoom);
}

}  // namespace

void CScriptPart::ClearStatus() {
  SetScriptStartFlag(0);
  pictures_.costumeMask = 0;
  for (int& flag : pictures_.holdFlags) flag = 0;
}

const char* CScriptPart::CheckStatus(const uint8_t* chunk, size_t size) {
  if (!chunk || size < CCommonDataFile::kGameStatusSize) return "the game status chunk is short";
  const int level = Word(chunk, kScriptLevel);
  if (level < 0 || level >= gamestatus::kScriptLevels) return "the script level is impossible";
  const int mode = Word(chunk, kReturnMode);
  if (mode < 0 || mode >= modenumber::kModeCount) return "the saved mode is impossible";
  // The scripts levels 0 up to the saved one hold once the status is
  // restored: the level's own where it holds that file now, else a copy
  // read for the check (a jump or a call since the save, or a new run,
  // put another there). Above the saved level nothing is resumed: a call
  // loads its script afresh. A script the save names, or whose resume
  // tables it follows, must be there; a level saved by number alone
  // without them is restored as before, and a script that does not load
  // then stops the story with the loader's message. A named script whose
  // file is gone may have been renamed: the project entry whose script has
  // its fingerprint stands in for it.
  const bool named = size >= gamestatus::kNamedStatusSize;
  const bool resume = Word(chunk, kResumeTables) > 0;
  std::unique_ptr<CScript> probes[kLevels];
  const CScript* held[kLevels] = {};
  for (int k = 0; k <= level; ++k) {
    SavedScript saved = SavedScriptAt(chunk, size, k);
    const std::string name = named ? SavedName(chunk, k) : std::string();
    const bool hasName = !name.empty();
    if (saved.path.empty())
      return hasName && ScriptName(name).empty() ? "a saved script name is not the name of a script file"
                                                 : "a saved script number is not in the project list";
    const CScript* script = GetScript(k);
    if (!script) continue;
    if (!script->IsLoaded() || !setup::EqualNoCase(script->GetLoadedName(), saved.path.c_str())) {
      probes[k] = std::make_unique<CScript>(links_.callback, script->GetCapacity());
      if (!probes[k]->Load(saved.path.c_str())) {
        if (!hasName && !resume) continue;
        const std::string gone = saved.path, why = probes[k]->GetError(0);
        if (hasName && FindRenamedScript(chunk, size, k, &saved, &probes[k])) {
          held[k] = probes[k].get();
          continue;
        }
        statusRefusal_ = "the saved script " + gone + " cannot be read (" + why + ")";
        return statusRefusal_.c_str();
      }
      script = probes[k].get();
    }
    held[k] = script;
  }
  for (int k = 0; k < gamestatus::kScriptLevels; ++k) {
    const int depth = Word(chunk, kCallDepths + kLevelStride * k);
    if (depth < 0 || depth >= CScript::kMaxCallDepth) return "a saved call depth is impossible";
    const int pc = Word(chunk, kProgramCounters + k);
    if (pc < 0) return "a saved script position lies outside the script";
    if (held[k] && pc > held[k]->GetWordCount()) {
      statusRefusal_ = std::string("a saved script position lies outside ") + held[k]->GetLoadedName();
      return statusRefusal_.c_str();
    }
  }
  if (const char* reason = CheckSavedScripts(chunk, held)) return reason;
  const int music = Word(chunk, kMusic);
  if (music != -1 && (music < 0 || music >= links_.lists->GetBgmCount()))
    return "the saved music is not in the music list";
  if (Word(chunk, kFrameTime) > 1000) return "the saved frame time is impossible";
  return nullptr;
}

// What the restore follows must lead somewhere, or the story would resume
// in the wrong place with a cut call stack. With resume tables: the call
// sites of level 0 and of every level up to the saved one, the stop entry
// of each level below it, and the system-call entry of the saved level
// unless the saved mode is found again by key or is the title. Without
// them the return positions, like the program counters, lie inside the
// script.
const char* CScriptPart::CheckSavedScripts(const uint8_t* chunk, const CScript* const* held) {
  using Table = CScript::ResumeTable;
  const int level = Word(chunk, kScriptLevel);
  const int mode = Word(chunk, kReturnMode);
  const bool resume = Word(chunk, kResumeTables) > 0;
  const bool jumpsToSystemCall = mode != modenumber::kTitle && mode != modenumber::kPrintMessage &&
                                 mode != modenumber::kSelectMessage;
  for (int k = 0; k <= level; ++k) {
    const CScript* script = held[k];
    if (!script) continue;
    const int at = kCallDepths + kLevelStride * k;
    const int depth = Word(chunk, at);
    const std::string name = script->GetLoadedName();
    if (!resume) {
      for (int i = 0; i < depth; ++i) {
        const int position = Word(chunk, at + 1 + i);
        if (position < 0 || position > script->GetWordCount()) {
          statusRefusal_ = "a saved return position lies outside " + name;
          return statusRefusal_.c_str();
        }
      }
      continue;
    }
    const char* broken = nullptr;
    for (int i = 0; i < depth && !broken; ++i)
      if (!script->HasResumeEntry(Table::kCallSites, Word(chunk, at + 1 + i)))
        broken = "a saved call site is not in the call-site table of ";
    if (!broken && k < level &&
        !script->HasResumeEntry(Table::kStopEntries, Word(chunk, at + 1 + CScript::kStopEntrySlot)))
      broken = "the saved stop entry is not in the stop-entry table of ";
    if (!broken && k == level && jumpsToSystemCall &&
        !script->HasResumeEntry(Table::kSystemCallEntries, Word(chunk, at + 1 + CScript::kSystemCallEntrySlot)))
      broken = "the saved system-call entry is not in the system-call table of ";
    if (broken) {
      statusRefusal_ = broken + name;
      return statusRefusal_.c_str();
    }
  }
  return nullptr;
}

bool CScriptPart::FindRenamedScript(const uint8_t* chunk, size_t size, int level, SavedScript* saved,
                                    std::unique_ptr<CScript>* probe) const {
  if (size < gamestatus::kNamedStatusSize) return false;
  const CNameList* projects = links_.lists->GetProjectList();
  const CScript* own = GetScript(level);
  const uint8_t* field = chunk + gamestatus::kScriptNamesOffset + gamestatus::kScriptNameSize * level;
  const int64_t words = platform::GetLE32(field + gamestatus::kScriptWordsAt);
  const uint32_t fingerprint = platform::GetLE32(field + gamestatus::kScriptFingerprintAt);
  if (!projects || !own || fingerprint == 0) return false;
  const int line = level == 0 ? Word(chunk, gamestatus::kLevelZeroScript) - 1 : Word(chunk, kScriptNumberWords[level]);
  for (int i = -1; i < projects->GetCount(); ++i) {
    const int entry = i < 0 ? line : i;
    if (i == line) continue;
    const std::string path = links_.lists->ScriptPath(entry);
    // Only a file of the saved length is read.
    if (path.empty() || setup::EqualNoCase(path.c_str(), saved->path.c_str()) ||
        platform::FileSize(path) != 4 * words)
      continue;
    auto candidate = std::make_unique<CScript>(links_.callback, own->GetCapacity());
    if (!candidate->Load(path.c_str()) || candidate->GetFingerprint() != fingerprint) continue;
    *saved = {path, entry};
    *probe = std::move(candidate);
    return true;
  }
  return false;
}

// A saved name is a script's file ("spt\NAME.spt"), never a path that
// leaves the script folder. Level 0 word 0 is the control script, saved
// names or not; a name, where the save has them, wins over the number,
// which a rebuild may have given another script.
CScriptPart::SavedScript CScriptPart::SavedScriptAt(const uint8_t* chunk, size_t size, int level) const {
  const bool named = size >= gamestatus::kNamedStatusSize;
  const std::string name = named ? SavedName(chunk, level) : std::string();
  // A script the project list does not name runs as entry 0, as a call by
  // that name does.
  const auto byName = [&]() -> SavedScript {
    if (ScriptName(name).empty()) return {};
    const int entry = ProjectEntry(links_.lists->GetProjectList(), name);
    return {name, entry >= 0 ? entry : 0};
  };
  if (level == 0) {
    const int32_t word = Word(chunk, gamestatus::kLevelZeroScript);
    if (word < 0) return {};
    if (word == 0) return {CScript::FilePath(script::kControlScript), -1};
    if (!name.empty()) return byName();
    return {links_.lists->ScriptPath(word - 1), word - 1};
  }
  if (!name.empty()) return byName();
  const int number = Word(chunk, kScriptNumberWords[level]);
  return {links_.lists->ScriptPath(number), number};
}

const char* CScriptPart::SceneScriptName() const {
  const int level = GetScriptLevel();
  const int number = level > 0 && level < kLevels ? GetScriptNumber(level) : 0;
  if (number < 0) return nullptr;
  const CNameList* projects = links_.lists->GetProjectList();
  const char* name = projects ? projects->GetName(number) : nullptr;
  return name ? name : "";
}
