// CScriptPart: the checks on a saved game status before it is restored, and
// a new game's script words.
#include <memory>
#include <string>

#include "game/gamelists.h"
#include "game/scriptpart.h"
#include "modebase/modenumbers.h"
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
  for (int k = 0; k <= level; ++k)
    if (SavedScriptPath(chunk, k).empty()) return "a saved script number is not in the project list";
  for (int k = 0; k < gamestatus::kScriptLevels; ++k) {
    const int depth = Word(chunk, kCallDepths + kLevelStride * k);
    if (depth < 0 || depth >= CScript::kMaxCallDepth) return "a saved call depth is impossible";
    const int pc = Word(chunk, kProgramCounters + k);
    const CScript* script = GetScript(k);
    const int capacity = script ? script->GetCapacity() : 0;
    if (pc < 0 || pc > capacity) return "a saved script position lies outside the script";
  }
  if (const char* reason = CheckSavedScripts(chunk)) return reason;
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
// script. A saved script is read for the check when its level does not
// hold it now (a jump or a call since the save put another there).
const char* CScriptPart::CheckSavedScripts(const uint8_t* chunk) {
  using Table = CScript::ResumeTable;
  const int level = Word(chunk, kScriptLevel);
  const int mode = Word(chunk, kReturnMode);
  const bool resume = Word(chunk, kResumeTables) > 0;
  const bool jumpsToSystemCall = mode != modenumber::kTitle && mode != modenumber::kPrintMessage &&
                                 mode != modenumber::kSelectMessage;
  for (int k = 0; k < gamestatus::kScriptLevels; ++k) {
    const CScript* script = GetScript(k);
    if (!script) continue;
    const int at = kCallDepths + kLevelStride * k;
    const int depth = Word(chunk, at);
    if (!resume) {
      for (int i = 0; i < depth; ++i) {
        const int position = Word(chunk, at + 1 + i);
        if (position < 0 || position > script->GetCapacity())
          return "a saved return position lies outside the script";
      }
      continue;
    }
    if (k > level) continue;
    std::unique_ptr<CScript> probe;
    const std::string name = SavedScriptPath(chunk, k);
    if (!script->IsLoaded() || !setup::EqualNoCase(script->GetLoadedName(), name.c_str())) {
      probe = std::make_unique<CScript>(links_.callback, script->GetCapacity());
      if (!probe->Load(name.c_str())) {
        statusRefusal_ = "the saved script " + name + " cannot be read";
        return statusRefusal_.c_str();
      }
      script = probe.get();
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

std::string CScriptPart::SavedScriptPath(const uint8_t* chunk, int level) const {
  if (level > 0) return links_.lists->ScriptPath(Word(chunk, kScriptNumberWords[level]));
  const int32_t word = Word(chunk, gamestatus::kLevelZeroScript);
  if (word < 0) return {};
  return word == 0 ? CScript::FilePath(kControlScript) : links_.lists->ScriptPath(word - 1);
}

const char* CScriptPart::SceneScriptName() const {
  const int level = GetScriptLevel();
  const int number = level > 0 && level < kLevels ? GetScriptNumber(level) : 0;
  if (number < 0) return nullptr;
  const CNameList* projects = links_.lists->GetProjectList();
  const char* name = projects ? projects->GetName(number) : nullptr;
  return name ? name : "";
}
