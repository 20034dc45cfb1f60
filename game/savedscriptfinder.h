// CSavedScriptFinder: which scripts a saved game status is restored into
// and where it stands in them, found before anything of the game changes.
// A save that names its scripts (savedata/slotscripts.h) goes on in them
// wherever the project list puts them now; one renamed as it was is found
// by its fingerprint; one whose words changed under its name takes the
// save's places found again by its records, when the save records them;
// a name that another script's fingerprint contradicts is damage. A save
// without names goes by its project numbers. Then every position and
// entry the restore follows must lead somewhere in the scripts it is
// restored into. The script part checks a status through it and restores
// from what it settled.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "savedata/gamestatus.h"

class CGameLists;
class CScript;
class CScriptCallBack;
namespace slotscripts {
struct SavedLevel;
}

class CSavedScriptFinder {
 public:
  static constexpr int kLevels = gamestatus::kScriptLevels;
  // What the finder reads: the project list, the callback a probe script
  // is made with, and the script each level holds now (null: none).
  struct Links {
    const CGameLists& lists;
    CScriptCallBack* callback;
    const CScript* held[kLevels];
  };
  // The script level k (0 up to the saved one) holds once a status is
  // restored: its file ("" when the save names none that is a script of
  // the game's), its project entry (-1 at level 0: the control script),
  // and the script the check read it in (the level's own, or a copy read
  // for the check; null for a level saved by number alone whose file does
  // not load, which the restore leaves to the loader's message).
  struct Level {
    std::string path;
    int number = 0;
    const CScript* script = nullptr;
  };
  struct Settled {
    Level levels[kLevels];
    // The status as it is restored: the saved one, with the places moved
    // where a script changed under its name.
    std::vector<uint8_t> status;
    std::unique_ptr<CScript> probes[kLevels];
  };

  explicit CSavedScriptFinder(const Links& links) : links_(links) {}

  // Settles `status` (`size` bytes) into `out`; null when it can be
  // restored, else why not (kept until the next call).
  const char* Settle(const uint8_t* status, size_t size, Settled* out);

 private:
  // The file and entry level k is restored into, by its saved name where
  // the status holds one (`saved`: level k's saved fields), else by its
  // project number.
  Level SavedAt(const uint8_t* status, int level, const slotscripts::SavedLevel& saved) const;
  // The project entry other than `path` whose script has the saved length
  // and fingerprint of level k (`saved`; the entry the save names tried
  // first); `probe` holds it loaded. False when none has.
  bool FindByFingerprint(int level, const slotscripts::SavedLevel& saved, const std::string& path, Level* found,
                         std::unique_ptr<CScript>* probe) const;
  // Level k's script read: the level's own, a probe, or one found by its
  // fingerprint; a script changed under its name takes the save's places.
  const char* ReadLevel(const uint8_t* status, size_t size, int level, const slotscripts::SavedLevel& saved,
                        Settled* out);
  // The positions, call stacks and resume entries of the settled status
  // against the scripts they are restored into.
  const char* CheckPlaces(const Settled& settled);

  const Links links_;
  std::string refusal_;
};
