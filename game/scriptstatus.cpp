// The script part's share of a saved game: the levels kept and put back,
// written into a status, checked and restored from one.
#include "game/scriptstatus.h"

#include <memory>
#include <string>

#include "game/gamelists.h"
#include "game/scriptpart.h"
#include "modebase/modenumbers.h"
#include "platform/bytes.h"
#include "savedata/gamestatus.h"
#include "savedata/slotscripts.h"
#include "script/script.h"

// Each level's record is first reset. A level with no script keeps an empty file and zero words,
// fingerprint, position and stacks. A script without a loaded file still keeps its position and
// stacks.
void CScriptStatus::KeepScripts() {
  CScriptPart& scripts = links_.scripts;
  for (int ch = 0; ch < kEffectChannels; ++ch) keptHoldFlags_[ch] = scripts.Pictures().holdFlags[ch];
  keptScriptLevel_ = scripts.GetScriptLevel();
  keptLevelZeroEntry_ = scripts.GetLevelZeroEntry();
  for (int k = 0; k < kSavedLevels; ++k) {
    keptScriptNumber_[k] = scripts.GetScriptNumber(k);
    KeptScript& kept = keptScripts_[k];
    const CScript* script = scripts.GetScript(k);
    kept = KeptScript{};
    if (!script) continue;
    if (script->File().IsLoaded()) {
      kept.file = script->File().GetLoadedName();
      kept.words = script->File().GetWordCount();
      kept.fingerprint = script->File().GetFingerprint();
    }
    kept.pc = script->GetPC();
    kept.depth = script->GetCallDepth();
    for (int i = 0; i < kSavedStackWords; ++i) {
      kept.returnStack[i] = script->GetReturnStack(i);
      kept.callSites[i] = script->GetCallSite(i);
    }
  }
}

// The level is set and level 0 is put back, from its kept file or, with none, from its entry. The
// kept numbers are written, then levels 1 up to the kept level are loaded. Positions and stacks
// come only after every load, into whatever each level then holds.
void CScriptStatus::RestoreKeptScripts() {
  CScriptPart& scripts = links_.scripts;
  for (int ch = 0; ch < kEffectChannels; ++ch) scripts.Pictures().holdFlags[ch] = keptHoldFlags_[ch];
  scripts.SetScriptLevel(keptScriptLevel_);
  // Each level gets the file it held back, whatever its number names (a
  // script called by a name the project list lacks has number 0).
  if (keptScripts_[0].file.empty())
    scripts.PutLevelZero(keptLevelZeroEntry_);
  else
    scripts.PutLevelZero(keptLevelZeroEntry_, keptScripts_[0].file);
  for (int k = 0; k < kSavedLevels; ++k) scripts.SetScriptNumber(k, keptScriptNumber_[k]);
  // Example: a kept level of 2 reloads levels 1 and 2; level 3 keeps the script it holds now, yet
  // still gets level 3's kept position below.
  for (int k = 1; k <= keptScriptLevel_ && k < kSavedLevels; ++k) {
    if (keptScripts_[k].file.empty())
      scripts.ReloadScript(k, keptScriptNumber_[k]);
    else
      scripts.PutScript(k, keptScripts_[k].file, keptScriptNumber_[k]);
  }
  for (int k = 0; k < kSavedLevels; ++k) {
    CScript* script = scripts.GetScript(k);
    if (!script) continue;
    const KeptScript& kept = keptScripts_[k];
    script->SetPC(kept.pc);
    script->SetCallDepth(kept.depth);
    for (int i = 0; i < kSavedStackWords; ++i) {
      script->SetReturnStack(i, kept.returnStack[i]);
      script->SetCallSite(i, kept.callSites[i]);
    }
  }
}

// The resume flag comes from the script level 0 holds now, not the kept one, and also picks which
// stack words are written. Level 0's entry is stored plus one, so the control script's -1 becomes
// 0; level 0's number is not written.
void CScriptStatus::PutStatus(uint8_t* status, size_t size) const {
  CScriptPart& scripts = links_.scripts;
  namespace gs = gamestatus;
  const int resume = scripts.GetScript(0) && scripts.GetScript(0)->File().HasResumeTables() ? 1 : 0;
  gs::Set(status, gs::kResumeTables, resume);
  gs::Set(status, gs::kScriptLevel, keptScriptLevel_);
  gs::Set(status, gs::kLevelZeroScript, keptLevelZeroEntry_ + 1);
  for (int k = 1; k < kSavedLevels; ++k) gs::Set(status, gs::kScriptNumberWords[k], keptScriptNumber_[k]);
  // The names too where there is room: a save then resumes in its scripts
  // after a rebuild that moved them in the project list.
  if (size >= gs::kNamedStatusSize) {
    for (int k = 0; k < kSavedLevels; ++k) {
      uint8_t* field = status + gs::kScriptNamesOffset + gs::kScriptNameSize * k;
      const KeptScript& script = keptScripts_[k];
      // A level above the kept level, or a name too long for its room, gets an empty name and zero
      // length and fingerprint.
      const bool kept = k <= keptScriptLevel_ && script.file.size() < gs::kScriptNameRoom;
      gs::PutText(field, gs::kScriptNameSize, kept ? script.file.c_str() : "", gs::kScriptNameRoom - 1);
      platform::SetLE32(field + gs::kScriptWordsAt, static_cast<uint32_t>(kept ? script.words : 0));
      platform::SetLE32(field + gs::kScriptFingerprintAt, kept ? script.fingerprint : 0);
    }
  }
  gs::Set(status, gs::kCostumeMask, scripts.Pictures().costumeMask);
  // Each hold flag goes as two little-endian bytes from word kHoldFlags on; a flag above 16 bits
  // loses its high bits.
  uint8_t* holds = status + 4 * gs::kHoldFlags;
  for (int i = 0; i < kEffectChannels; ++i) {
    const uint16_t flag = static_cast<uint16_t>(keptHoldFlags_[i]);
    holds[2 * i] = static_cast<uint8_t>(flag);
    holds[2 * i + 1] = static_cast<uint8_t>(flag >> 8);
  }
  for (int k = 0; k < kSavedLevels; ++k) {
    const KeptScript& kept = keptScripts_[k];
    gs::Set(status, gs::kProgramCounters + k, kept.pc);
    const int at = gs::kCallDepths + gs::kLevelStride * k;
    gs::Set(status, at, kept.depth);
    // With resume tables the first kResumeCallSites words are call sites and the rest return-stack
    // words; without them all are return-stack words.
    for (int i = 0; i < kSavedStackWords; ++i)
      gs::Set(status, at + 1 + i, resume && i < gs::kResumeCallSites ? kept.callSites[i] : kept.returnStack[i]);
  }
  // A status big enough for names but not for places stops here.
  if (size < gs::kPlacedStatusSize) return;
  // Where the save stands in each script, by the script's records: read in
  // the script the level held, its own where it still holds it.
  for (int k = 0; k <= keptScriptLevel_ && k < kSavedLevels; ++k) {
    const KeptScript& kept = keptScripts_[k];
    if (kept.file.empty()) continue;
    const CScript* script = scripts.GetScript(k);
    std::unique_ptr<CScript> probe;
    // The live script is used only when it holds the kept file with the kept fingerprint.
    // Otherwise a probe with the live script's capacity (-1 when the level has none) loads the
    // file. The level gets no places when that load fails or the fingerprint differs.
    if (!script || !script->File().Holds(kept.file.c_str()) || script->File().GetFingerprint() != kept.fingerprint) {
      probe = std::make_unique<CScript>(links_.callback, script ? script->File().GetCapacity() : -1);
      if (!probe->Load(kept.file.c_str()) || probe->File().GetFingerprint() != kept.fingerprint) continue;
      script = probe.get();
    }
    slotscripts::PutPlaces(status, k, script->File().Words());
  }
}

// Nothing changes before Settle accepts the status. From then on everything is read from the
// settled copy, not from `saved`, so places the finder found again take effect.
bool CScriptStatus::GetStatus(const uint8_t* saved, size_t size) {
  CScriptPart& scripts = links_.scripts;
  namespace gs = gamestatus;
  // The scripts and places as the check settled them: a script changed
  // under its name takes the save's places found again.
  CSavedScriptFinder finder(FinderLinks());
  CSavedScriptFinder::Settled settled;
  if (finder.Settle(saved, size, &settled)) return false;
  const uint8_t* status = settled.status.data();
  const int level = gs::Get(status, gs::kScriptLevel);
  scripts.SetScriptLevel(level);
  for (int k = 0; k <= level && k < kSavedLevels; ++k) {
    const CSavedScriptFinder::Level& put = settled.levels[k];
    if (k == 0)
      scripts.PutLevelZero(put.number, put.path);
    else
      scripts.PutScript(k, put.path, put.number);
  }
  scripts.Pictures().costumeMask = gs::Get(status, gs::kCostumeMask);
  const uint8_t* holds = status + 4 * gs::kHoldFlags;
  for (int i = 0; i < kEffectChannels; ++i)
    scripts.Pictures().holdFlags[i] = holds[2 * i] | holds[2 * i + 1] << 8;
  // Positions and return stacks go into every level that has a script, including levels above the
  // saved one.
  for (int k = 0; k < kSavedLevels; ++k) {
    CScript* script = scripts.GetScript(k);
    if (!script) continue;
    script->SetPC(gs::Get(status, gs::kProgramCounters + k));
    const int at = gs::kCallDepths + gs::kLevelStride * k;
    script->SetCallDepth(gs::Get(status, at));
    for (int i = 0; i < kSavedStackWords; ++i) script->SetReturnStack(i, gs::Get(status, at + 1 + i));
  }
  // Example: with saved level 2, levels 0, 1 and 2 rebuild their call stacks and levels 0 and 1
  // jump to entry B; level 0 always rebuilds.
  if (gs::Get(status, gs::kResumeTables) > 0) {
    for (int k = 0; k < kSavedLevels; ++k)
      if (scripts.GetScript(k) && (k == 0 || level >= k)) scripts.GetScript(k)->RestoreCallStack();
    for (int k = 0; k < level; ++k)
      if (scripts.GetScript(k)) scripts.GetScript(k)->JumpToEntryB();
  }
  return true;
}

// Only the running level's script is moved, and nothing happens without one. A message or choice
// is searched only for an older save with a non-negative message key; the choice search uses the
// choice key, though the message key gates it.
void CScriptStatus::ResumeStatus(const uint8_t* status, bool older) {
  CScriptPart& scripts = links_.scripts;
  namespace gs = gamestatus;
  CScript* script = scripts.CurrentScript();
  if (!script) return;
  const int mode = gs::Get(status, gs::kReturnMode);
  const int messageKey = gs::Get(status, gs::kMessageKey);
  if (mode == modenumber::kPrintMessage) {
    if (older && messageKey >= 0) script->SearchMessage(messageKey);
  } else if (mode == modenumber::kSelectMessage) {
    if (older && messageKey >= 0) script->SearchChoice(gs::Get(status, gs::kChoiceKey));
  } else if (mode != modenumber::kTitle && gs::Get(status, gs::kResumeTables) >= 1) {
    script->JumpToEntryA();
  }
}

// The lists slot is dereferenced, so the lists must exist before a check or restore.
CSavedScriptFinder::Links CScriptStatus::FinderLinks() const {
  const CScriptPart& scripts = links_.scripts;
  return {*links_.lists, links_.callback,
          {scripts.GetScript(0), scripts.GetScript(1), scripts.GetScript(2), scripts.GetScript(3)}};
}

// The reason is copied so the returned pointer stays valid until the next refusal; the settled
// status is thrown away.
const char* CScriptStatus::CheckStatus(const uint8_t* chunk, size_t size) {
  CSavedScriptFinder finder(FinderLinks());
  CSavedScriptFinder::Settled settled;
  const char* why = finder.Settle(chunk, size, &settled);
  if (!why) return nullptr;
  statusRefusal_ = why;
  return statusRefusal_.c_str();
}
