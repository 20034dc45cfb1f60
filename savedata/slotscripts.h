// Which scripts a saved game was made in and where it stands in each, kept
// apart from the slot file so that the slot keeps the layout of its format
// byte for byte: the record beside a slot ("data3.sav" has "data3.scripts",
// a chart slot "slot5.dat" has "slot5.scripts"), written with the slot and
// matched to it by the slot file's length and hash.
//
// In memory the game reads a slot's game status as one run of bytes: the
// record of the slot file (gamestatus.h), then the scripts' names and the
// places (a status of gamestatus::kPlacedStatusSize bytes). A slot file of
// the version before holds the names inside its chunk
// (gamestatus::kNamedStatusSize), an older one neither. This is the one
// reader of those fields, for the game and for zor-build.
//
// The record beside a slot, little-endian: "ZSCRIPTS", a version word (1),
// the count of entries (1 or 2), and each entry: its length, then the slot
// file's length (8 bytes) and hash (8 bytes, FoldHash), the names
// (the kScriptNameSize fields of the four levels), for each level the
// count of its places and each place (its index, then its words), and a
// checksum of the entry (FNV-1a, 32 bits). A save writes the record first,
// its own entry first and behind it the entry of the slot file there now,
// and the slot file after it: whatever stops the save between the two
// writes leaves the old slot file matched by its own entry.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "savedata/gamestatus.h"
#include "script/scriptplace.h"
#include "script/scriptwords.h"

namespace slotscripts {

// The record beside the slot file at `slotPath`: its extension (or its
// whole name) replaced by ".scripts".
std::string SidePath(const std::string& slotPath);

// The slot file's hash: FNV-1a (64 bits) over its 8-byte little-endian
// words, the bytes of a last part word one by one. A file read in parts is
// folded part by part, each part but the last a whole number of words.
constexpr uint64_t kHashStart = 14695981039346656037ull;
uint64_t FoldHash(uint64_t hash, const uint8_t* bytes, size_t size);
// The length and hash of the bytes of `f` from where it stands to its end,
// read in parts of whole words; false on a read error.
bool HashStream(std::FILE* f, uint64_t* size, uint64_t* hash);

// The longest record a reader takes (two entries of all places).
size_t MaxSideSize();

// The record for a slot file of `slotSize` bytes hashing to `slotHash`,
// from `status` (a status of kPlacedStatusSize bytes); the entry of
// `previous` (the record there now) that matches `keepSize` and `keepHash`
// (the slot file there now) goes behind it.
std::vector<uint8_t> BuildSide(const uint8_t* status, uint64_t slotSize, uint64_t slotHash,
                               const std::vector<uint8_t>& previous, uint64_t keepSize, uint64_t keepHash);

enum class SideMatch {
  kNone,     // no record beside the slot file
  kFound,    // the entry of this slot file: its fields are in the status
  kStale,    // a sound record of other slot files (a slot copied or written over)
  kDamaged,  // no record this version writes; the reason says why
};
// Finds the entry of the slot file in the record `side` and puts its names
// and places into `status` (kPlacedStatusSize bytes, its record already
// there).
SideMatch MatchSide(const std::vector<uint8_t>& side, uint64_t slotSize, uint64_t slotHash, uint8_t* status,
                    std::string* reason);

// MatchSide over a slot file's status read from it (`status`, the record
// of kGameStatusSize bytes): on kFound the status grows to
// kPlacedStatusSize bytes with the names and places of its entry.
SideMatch AddSide(const std::vector<uint8_t>& side, uint64_t slotSize, uint64_t slotHash,
                  std::vector<uint8_t>* status, std::string* reason);

// The game status chunk of a slot file from its first bytes (`head`, at
// least its header, INFO and GAMESTATUS chunks): the record, or the record
// with the names behind it of a slot of the version before. False when the
// bytes are no save's first chunks.
bool StatusOfSlotHead(const std::vector<uint8_t>& head, std::vector<uint8_t>* status);
// How many bytes of a slot file StatusOfSlotHead reads at most.
size_t SlotHeadSize();

// Reads the record at `path` (a save-folder path) into `out`: false when
// there is none; true with the bytes (at most MaxSideSize() + 1 of them),
// or with the reason it cannot be read.
bool ReadSide(const std::string& path, std::vector<uint8_t>* out, std::string* reason);

// Writes a slot file whole (`path`, a save-folder path) with its record
// beside it, the record first; `status` is the game's status of
// kPlacedStatusSize bytes the slot file keeps the record of. False when
// either cannot be written: `failed` names that file, `error` the
// system's reason; a failed record leaves the slot file unwritten.
bool WriteSlot(const std::string& path, const std::vector<uint8_t>& file, const uint8_t* status,
               std::string* failed, std::string* error);
// The status the game reads of the slot file `path` (its bytes `file`,
// its record of kGameStatusSize bytes at `record`): the record, with the
// names and places of the record beside it where that is this file's
// (kFound; `status` then holds kPlacedStatusSize bytes). kDamaged for a
// record beside it that cannot be read, with the reason ("the record
// beside it, <its path>, is damaged: <why>").
SideMatch ReadSlotStatus(const std::string& path, const uint8_t* file, size_t size, const uint8_t* record,
                         std::vector<uint8_t>* status, std::string* reason);

// --- What a game status names ---

// One level of a saved game, 0 up to the running one.
struct SavedLevel {
  // The project entry (-1 at level 0: the control script).
  int entry = -1;
  // The script's path as the engine loads it ("spt\scene.spt"; empty where
  // the status holds no names, or none for this level), its length in
  // words and its fingerprint.
  std::string path;
  uint32_t words = 0;
  uint32_t fingerprint = 0;
};
struct SavedScripts {
  int level = 0;
  bool named = false;   // the status holds the scripts' names
  bool placed = false;  // and the places
  std::vector<SavedLevel> levels;
};
// What a status of `size` bytes (a record, or one followed by the names,
// or by the names and the places) names; false when its level or level 0's
// entry is impossible.
bool ReadScripts(const uint8_t* status, size_t size, SavedScripts* out);
// The name a path leads to in the script folder ("scene" for
// "spt\scene.spt"), or "" when it is no script file's path.
std::string ScriptName(const std::string& path);

// --- The places ---

// Whether a game restored from `status` with resume tables goes on at the
// running level's system-call entry rather than at its program counter:
// every saved mode but the title and the two message modes, which find
// their page again by its key.
bool ResumesAtSystemCall(const uint8_t* status);

// Fills level k's places of `status` (kPlacedStatusSize bytes, its script
// words already written) from `script`, the script the level held: the
// program counter's place and that of each stack word the load follows
// (with resume tables: the call sites, the stop entry below the running
// level, the system-call entry at it; without: the return positions).
void PutPlaces(uint8_t* status, int level, const script::ScriptWords& script);
// Moves level k's saved positions and resume entries onto the script it
// is restored into now (`now`, a script of the same name whose words
// changed): each place the load follows is found again by its records and
// its words rewritten. Null when done, else the reason (the status is
// unchanged then).
const char* MovePlaces(uint8_t* status, int level, const script::ScriptWords& now, std::string* reason);
// The place of level k's program counter (unknown when the status holds no
// places).
scriptplace::Place PlaceAt(const uint8_t* status, size_t size, int level, int index);

}  // namespace slotscripts
