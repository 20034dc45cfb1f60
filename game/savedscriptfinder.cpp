#include "game/savedscriptfinder.h"

#include "game/gamelists.h"
#include "modebase/modenumbers.h"
#include "platform/files.h"
#include "savedata/gamestatus.h"
#include "savedata/savedatafile.h"
#include "savedata/slotscripts.h"
#include "script/script.h"
#include "setup/namelist.h"
#include "setup/text.h"

namespace {

namespace gs = gamestatus;

// The entry of `projects` for the script the engine loads as `path`
// ("spt\scene.spt"), or -1 when the list does not name it.
int ProjectEntry(const CNameList* projects, const std::string& path) {
  const std::string name = slotscripts::ScriptName(path);
  return projects && !name.empty() ? projects->Search(name.c_str(), 0) : -1;
}

}  // namespace

// A saved name is a script's file ("spt\NAME.spt"), never a path that
// leaves the script folder. Level 0 word 0 is the control script, saved
// names or not; a name, where the save has them, wins over the number,
// which a rebuild may have given another script.
CSavedScriptFinder::Level CSavedScriptFinder::SavedAt(const uint8_t* status, int level,
                                                      const slotscripts::SavedLevel& saved) const {
  const std::string& name = saved.path;
  // A script the project list does not name runs as entry 0, as a call by
  // that name does.
  const auto byName = [&]() -> Level {
    if (slotscripts::ScriptName(name).empty()) return {};
    const int entry = ProjectEntry(links_.lists.GetProjectList(), name);
    return {name, entry >= 0 ? entry : 0, nullptr};
  };
  if (level == 0) {
    const int32_t word = gs::Get(status, gs::kLevelZeroScript);
    if (word < 0) return {};
    if (word == 0) return {CScriptFile::FilePath(script::kControlScript), -1, nullptr};
    if (!name.empty()) return byName();
    return {links_.lists.ScriptPath(word - 1), word - 1, nullptr};
  }
  if (!name.empty()) return byName();
  const int number = gs::Get(status, gs::kScriptNumberWords[level]);
  return {links_.lists.ScriptPath(number), number, nullptr};
}

bool CSavedScriptFinder::FindByFingerprint(int level, const slotscripts::SavedLevel& saved, const std::string& path,
                                           Level* found, std::unique_ptr<CScript>* probe) const {
  const CNameList* projects = links_.lists.GetProjectList();
  const CScript* own = links_.held[level];
  if (!projects || !own || saved.fingerprint == 0) return false;
  const int line = saved.entry;
  for (int i = -1; i < projects->GetCount(); ++i) {
    const int entry = i < 0 ? line : i;
    if (i == line) continue;
    const std::string candidatePath = links_.lists.ScriptPath(entry);
    // Only a file of the saved length is read.
    if (candidatePath.empty() || setup::EqualNoCase(candidatePath.c_str(), path.c_str()) ||
        platform::FileSize(candidatePath) != 4 * static_cast<int64_t>(saved.words))
      continue;
    auto candidate = std::make_unique<CScript>(links_.callback, own->File().GetCapacity());
    if (!candidate->Load(candidatePath.c_str()) || candidate->File().GetFingerprint() != saved.fingerprint) continue;
    *found = {candidatePath, entry, candidate.get()};
    *probe = std::move(candidate);
    return true;
  }
  return false;
}

// The scripts levels 0 up to the saved one hold once the status is
// restored: the level's own where it holds that file now, else a copy read
// for the check (a jump or a call since the save, or a new run, put another
// there). Above the saved level nothing is resumed: a call loads its script
// afresh. A script the save names, or whose resume tables it follows, must
// be there; a level saved by number alone without them is restored as
// before, and a script that does not load then stops the story with the
// loader's message. A named script whose file is gone may have been
// renamed: the project entry whose script has its fingerprint stands in
// for it.
const char* CSavedScriptFinder::ReadLevel(const uint8_t* status, size_t size, int k,
                                          const slotscripts::SavedLevel& saved, Settled* out) {
  Level level = SavedAt(status, k, saved);
  const bool hasName = !saved.path.empty();
  const bool resume = gs::Get(status, gs::kResumeTables) > 0;
  if (level.path.empty())
    return hasName && slotscripts::ScriptName(saved.path).empty() ? "a saved script name is not the name of a script file"
                                                                  : "a saved script number is not in the project list";
  const CScript* script = links_.held[k];
  if (!script) {
    out->levels[k] = level;
    return nullptr;
  }
  std::unique_ptr<CScript>& probe = out->probes[k];
  if (!script->File().Holds(level.path.c_str())) {
    probe = std::make_unique<CScript>(links_.callback, script->File().GetCapacity());
    if (!probe->Load(level.path.c_str())) {
      const std::string gone = level.path, why = probe->GetError(0);
      probe.reset();
      if (!hasName && !resume) {
        out->levels[k] = level;
        return nullptr;
      }
      if (hasName && FindByFingerprint(k, saved, gone, &out->levels[k], &probe)) return nullptr;
      refusal_ = "the saved script " + gone + " cannot be read (" + why + ")";
      return refusal_.c_str();
    }
    script = probe.get();
  }
  level.script = script;
  out->levels[k] = level;
  if (!hasName || saved.fingerprint == 0) return nullptr;
  if (script->File().GetFingerprint() == saved.fingerprint) {
    if (static_cast<uint32_t>(script->File().GetWordCount()) == saved.words) return nullptr;
    refusal_ = "the save is damaged: the length saved with " + level.path + " does not go with its fingerprint";
    return refusal_.c_str();
  }
  // The file under the saved name is not the script the save was made in.
  // Where another script of the game is, the name is damaged; else the
  // script changed under its name, and the save's places find where it
  // stands in it now.
  Level other;
  std::unique_ptr<CScript> otherProbe;
  if (FindByFingerprint(k, saved, level.path, &other, &otherProbe)) {
    refusal_ = "the save is damaged: it names " + level.path + " but was made in the words of " + other.path;
    return refusal_.c_str();
  }
  if (size < gs::kPlacedStatusSize) {
    refusal_ = level.path + " changed since the save, which does not record where it stands in it";
    return refusal_.c_str();
  }
  std::string why;
  if (slotscripts::MovePlaces(out->status.data(), k, script->File().Words(), &why)) {
    refusal_ = level.path + " changed since the save, and " + why;
    return refusal_.c_str();
  }
  return nullptr;
}

// What the restore follows must lead somewhere, or the story would resume
// in the wrong place with a cut call stack. With resume tables: the call
// sites of level 0 and of every level up to the saved one, the stop entry
// of each level below it, and the system-call entry of the saved level
// unless the saved mode is found again by key or is the title. Without
// them the return positions, like the program counters, lie inside the
// script.
const char* CSavedScriptFinder::CheckPlaces(const Settled& settled) {
  using Table = CScriptFile::ResumeTable;
  const uint8_t* status = settled.status.data();
  const int level = gs::Get(status, gs::kScriptLevel);
  const bool resume = gs::Get(status, gs::kResumeTables) > 0;
  const bool jumpsToSystemCall = slotscripts::ResumesAtSystemCall(status);
  for (int k = 0; k < gs::kScriptLevels; ++k) {
    const int depth = gs::Get(status, gs::kCallDepths + gs::kLevelStride * k);
    if (depth < 0 || depth >= CScript::kMaxCallDepth) return "a saved call depth is impossible";
    const int pc = gs::Get(status, gs::kProgramCounters + k);
    if (pc < 0) return "a saved script position lies outside the script";
    const CScript* held = k <= level ? settled.levels[k].script : nullptr;
    if (held && pc > held->File().GetWordCount()) {
      refusal_ = std::string("a saved script position lies outside ") + held->File().GetLoadedName();
      return refusal_.c_str();
    }
  }
  for (int k = 0; k <= level; ++k) {
    const CScript* script = settled.levels[k].script;
    if (!script) continue;
    const int at = gs::kCallDepths + gs::kLevelStride * k;
    const int depth = gs::Get(status, at);
    const std::string name = script->File().GetLoadedName();
    if (!resume) {
      for (int i = 0; i < depth; ++i) {
        const int position = gs::Get(status, at + 1 + i);
        if (position < 0 || position > script->File().GetWordCount()) {
          refusal_ = "a saved return position lies outside " + name;
          return refusal_.c_str();
        }
      }
      continue;
    }
    const char* broken = nullptr;
    for (int i = 0; i < depth && !broken; ++i)
      if (!script->File().HasResumeEntry(Table::kCallSites, gs::Get(status, at + 1 + i)))
        broken = "a saved call site is not in the call-site table of ";
    if (!broken && k < level &&
        !script->File().HasResumeEntry(Table::kStopEntries, gs::Get(status, at + 1 + CScript::kStopEntrySlot)))
      broken = "the saved stop entry is not in the stop-entry table of ";
    if (!broken && k == level && jumpsToSystemCall &&
        !script->File().HasResumeEntry(Table::kSystemCallEntries, gs::Get(status, at + 1 + CScript::kSystemCallEntrySlot)))
      broken = "the saved system-call entry is not in the system-call table of ";
    if (broken) {
      refusal_ = broken + name;
      return refusal_.c_str();
    }
  }
  const int music = gs::Get(status, gs::kMusic);
  if (music != -1 && (music < 0 || music >= links_.lists.GetBgmCount()))
    return "the saved music is not in the music list";
  if (gs::Get(status, gs::kFrameTime) > 1000) return "the saved frame time is impossible";
  return nullptr;
}

const char* CSavedScriptFinder::Settle(const uint8_t* status, size_t size, Settled* out) {
  if (!status || size < CCommonDataFile::kGameStatusSize) return "the game status chunk is short";
  const int level = gs::Get(status, gs::kScriptLevel);
  if (level < 0 || level >= gs::kScriptLevels) return "the script level is impossible";
  const int mode = gs::Get(status, gs::kReturnMode);
  if (mode < 0 || mode >= modenumber::kModeCount) return "the saved mode is impossible";
  out->status.assign(status, status + size);
  // The saved names, lengths and fingerprints (none when the status holds
  // no names, or an impossible level 0 entry).
  slotscripts::SavedScripts saved;
  slotscripts::ReadScripts(status, size, &saved);
  const slotscripts::SavedLevel none;
  for (int k = 0; k <= level; ++k) {
    const slotscripts::SavedLevel& fields =
        k < static_cast<int>(saved.levels.size()) ? saved.levels[static_cast<size_t>(k)] : none;
    if (const char* why = ReadLevel(status, size, k, fields, out)) return why;
  }
  return CheckPlaces(*out);
}
