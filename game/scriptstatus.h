// CScriptStatus: the script part's share of a saved game (savedata/
// gamestatus.h). It keeps the script levels when a system screen opens
// (each level's file, length, fingerprint, position and call stack, the
// level numbers, what level 0 holds and the picture words' hold flags) and
// puts them back when it closes; it writes what it kept into a status,
// checks a status before it is restored (through CSavedScriptFinder) and
// restores the levels from it. The script part owns it and is reached
// through its public operations.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "effect/effectmanager.h"
#include "game/savedscriptfinder.h"
#include "savedata/gamestatus.h"

class CGameLists;
class CScriptCallBack;
class CScriptPart;

class CScriptStatus {
 public:
  static constexpr int kSavedLevels = gamestatus::kScriptLevels;
  static constexpr int kSavedStackWords = gamestatus::kStackWords;
  static constexpr int kEffectChannels = CEffectManager::kChannels;

  // The part whose levels it keeps and restores, the lists' slot and the
  // callback a script read for a check is made with.
  struct Links {
    CScriptPart& scripts;
    std::unique_ptr<CGameLists>& lists;
    CScriptCallBack* callback;
  };
  explicit CScriptStatus(const Links& links) : links_(links) {}
  CScriptStatus(const CScriptStatus&) = delete;
  CScriptStatus& operator=(const CScriptStatus&) = delete;

  // The script levels, their numbers, positions and call stacks, and the
  // picture words' hold flags, as kept when a system screen opens and put
  // back when it closes.
  void KeepScripts();
  void RestoreKeptScripts();
  // The kept script state and the picture words, into a status of `size`
  // bytes; with room for them the scripts' names
  // (gamestatus::kNamedStatusSize) and their places
  // (gamestatus::kPlacedStatusSize) too. With resume tables the lower stack
  // words saved are the call sites.
  void PutStatus(uint8_t* status, size_t size) const;
  // The level, the scripts of the levels up to it (as CSavedScriptFinder
  // settles them), the picture words and every level's position and stack;
  // with resume tables the call stacks are rebuilt from their call sites
  // and each level below the saved one goes to its stop entry. False, with
  // nothing changed, when the status cannot be restored (CheckStatus's
  // refusal).
  bool GetStatus(const uint8_t* status, size_t size);
  // The running script's place once the modes are back: a save of an older
  // version finds its message or choice by key; another saved mode but the
  // title resumes at the system-call entry.
  void ResumeStatus(const uint8_t* status, bool older);
  // Why `status` (`size` bytes) cannot be restored: an impossible value, a
  // saved script that cannot be read, a damaged name, a script changed
  // under its name where the save's place is not found again, or a saved
  // position or what the restore would follow that lies outside the script
  // it is restored into (each read as the load would put it back, whatever
  // the levels hold now); null when it can.
  const char* CheckStatus(const uint8_t* status, size_t size);

 private:
  // One script level as KeepScripts copies it, with the file it held
  // (empty: none loaded), its length in words and its fingerprint.
  struct KeptScript {
    int pc = 0, depth = 0;
    int32_t returnStack[kSavedStackWords] = {};
    int32_t callSites[kSavedStackWords] = {};
    std::string file;
    int words = 0;
    uint32_t fingerprint = 0;
  };
  // What the finder of a saved status's scripts reads: the lists, the
  // callback and the scripts the levels hold now.
  CSavedScriptFinder::Links FinderLinks() const;

  const Links links_;
  KeptScript keptScripts_[kSavedLevels];
  int keptScriptLevel_ = 0;
  int keptScriptNumber_[kSavedLevels] = {};
  int keptLevelZeroEntry_ = -1;
  int keptHoldFlags_[kEffectChannels] = {};
  // Why CheckStatus last refused, when the reason names a file.
  std::string statusRefusal_;
};
