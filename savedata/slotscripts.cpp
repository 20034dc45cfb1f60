/*
 * Keeps a second record beside each slot file, at the path SidePath gives, holding the script
 * names and the places of the saved program counters and stack words, so that a load can find
 * those words again in scripts changed since the save. WriteSlot writes this record before the
 * slot file, and each entry in it is tied to one slot file by that file's length and FoldHash.
 * ReadSlotStatus reads the record back; when an entry matches the slot file it widens the status
 * to kPlacedStatusSize with the names and places filled in. A missing record gives kNone, one with
 * no matching entry kStale, and a malformed one kDamaged with a reason. PutPlaces turns a level's
 * saved words into places against the script that ran, and MovePlaces turns them back into words
 * against the script found now; both use the words FollowedSlots picks.
 */
#include "savedata/slotscripts.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "modebase/modenumbers.h"
#include "platform/bytereader.h"
#include "platform/bytes.h"
#include "platform/files.h"
#include "savedata/savechunk.h"
#include "script/fingerprint.h"
#include "script/script.h"
#include "setup/text.h"

namespace slotscripts {
namespace {

namespace gs = gamestatus;
using scriptplace::Place;
using scriptplace::Table;

// The record starts with these eight bytes, then the version and the count of entries as 32-bit
// words.
constexpr char kMagic[8] = {'Z', 'S', 'C', 'R', 'I', 'P', 'T', 'S'};
constexpr uint32_t kVersion = 1;
// Room for the new slot file's entry plus one entry kept for the slot file still on disk.
constexpr uint32_t kMaxEntries = 2;
constexpr size_t kNamesSize = gs::kScriptLevels * gs::kScriptNameSize;
constexpr size_t kPlaceWords = gs::kPlaceSize / 4;
// An entry's body: the slot's length and hash, the names, and for each
// level the count of its places and each place with its index.
constexpr size_t kMaxBody = 16 + kNamesSize + gs::kScriptLevels * (4 + gs::kPlacesPerLevel * (4 + gs::kPlaceSize));

// A 64-bit value as two little-endian 32-bit words, low half first, which is the order ReadLong
// reads back.
void PutLong(std::vector<uint8_t>* out, uint64_t v) {
  platform::PutLE32(out, static_cast<uint32_t>(v));
  platform::PutLE32(out, static_cast<uint32_t>(v >> 32));
}
bool ReadLong(platform::ByteReader* in, uint64_t* v) {
  uint32_t low = 0, high = 0;
  if (!in->U32(&low) || !in->U32(&high)) return false;
  *v = static_cast<uint64_t>(high) << 32 | low;
  return true;
}

// Each entry's body is followed by this sum, and ReadEntries refuses any entry whose stored sum
// differs from the one computed over its body.
uint32_t Checksum(const uint8_t* bytes, size_t size) {
  return script::FoldFingerprint(script::kFingerprintStart, bytes, size);
}

// Where place `index` of level `level` lies in a status.
constexpr size_t PlaceOffset(int level, int index) {
  // Places are stored level by level, kPlacesPerLevel to a level. For example, level 1, index 2
  // lies at kScriptPlacesOffset + (kPlacesPerLevel + 2) * kPlaceSize.
  return gs::kScriptPlacesOffset +
         (static_cast<size_t>(level) * gs::kPlacesPerLevel + static_cast<size_t>(index)) * gs::kPlaceSize;
}
// A place in the status: steps is kept one up, so that a zeroed field is
// no place.
void SetPlace(uint8_t* status, int level, int index, const Place& place) {
  // Word 2, at byte 8, is the one BuildSide and PlaceAt read to tell a set place from an empty
  // one. An unknown place writes 0 there, and PlaceAt turns that back into steps -1.
  uint8_t* at = status + PlaceOffset(level, index);
  const int32_t words[kPlaceWords] = {static_cast<int32_t>(place.record), static_cast<int32_t>(place.page),
                                      scriptplace::IsKnown(place) ? place.steps + 1 : 0, place.key, place.alike,
                                      static_cast<int32_t>(place.target)};
  for (size_t i = 0; i < kPlaceWords; ++i) platform::SetLE32(at + 4 * i, static_cast<uint32_t>(words[i]));
}

// One entry's body: where it lies in the record and what it matches.
struct Entry {
  // at is the body's offset in the record and size its length. slotSize and slotHash come from the
  // body's first 16 bytes.
  size_t at = 0, size = 0;
  uint64_t slotSize = 0, slotHash = 0;
};

// Reads the record's entries; false with the reason when it is no record
// this version writes.
bool ReadEntries(const std::vector<uint8_t>& side, std::vector<Entry>* entries, std::string* reason) {
  // Entries are appended to *entries, which is not cleared first. Any check that fails ends the
  // read with only the reason set.
  platform::ByteReader in(side);
  char magic[sizeof kMagic] = {};
  uint32_t version = 0, count = 0;
  if (!in.Read(magic, sizeof magic) || std::memcmp(magic, kMagic, sizeof magic) != 0) {
    *reason = "it does not start as a record of the scripts";
    return false;
  }
  if (!in.U32(&version) || version != kVersion || !in.U32(&count) || count < 1 || count > kMaxEntries) {
    *reason = "its version or count of entries is not one this game writes";
    return false;
  }
  for (uint32_t i = 0; i < count; ++i) {
    uint32_t size = 0, sum = 0;
    Entry entry;
    // Every body holds at least the 16 bytes of the slot length and hash, so a shorter body cannot
    // be read. No body may be longer than kMaxBody.
    if (!in.U32(&size) || size < 16 || size > kMaxBody) {
      *reason = "an entry's length is impossible";
      return false;
    }
    entry.at = static_cast<size_t>(in.Position());
    entry.size = size;
    if (!in.Skip(size) || !in.U32(&sum)) {
      *reason = "it ends inside an entry";
      return false;
    }
    if (sum != Checksum(side.data() + entry.at, size)) {
      *reason = "an entry's checksum does not agree";
      return false;
    }
    platform::ByteReader body(side.data() + entry.at, size);
    ReadLong(&body, &entry.slotSize);
    ReadLong(&body, &entry.slotHash);
    entries->push_back(entry);
  }
  // The record must end exactly after its last entry. Three extra bytes, for example, give the
  // reason "3 bytes follow its last entry".
  if (!in.AtEnd()) {
    *reason = std::to_string(in.Remaining()) + " bytes follow its last entry";
    return false;
  }
  return true;
}

// Puts an entry's names and places into `status`; false when its body is
// not whole.
bool TakeEntry(const std::vector<uint8_t>& side, const Entry& entry, uint8_t* status) {
  // The names and places are first built in a zeroed copy of the status tail, so `status` changes
  // only when the whole body reads cleanly. Any place missing from the body stays zeroed, which
  // means no place.
  platform::ByteReader body(side.data() + entry.at, entry.size);
  std::vector<uint8_t> tail(gs::kPlacedStatusSize - gs::kScriptNamesOffset, 0);
  if (!body.Skip(16) || !body.Read(tail.data(), kNamesSize)) return false;
  for (int k = 0; k < gs::kScriptLevels; ++k) {
    uint32_t count = 0;
    if (!body.U32(&count) || count > static_cast<uint32_t>(gs::kPlacesPerLevel)) return false;
    for (uint32_t i = 0; i < count; ++i) {
      uint32_t index = 0;
      if (!body.U32(&index) || index >= static_cast<uint32_t>(gs::kPlacesPerLevel)) return false;
      // The place is written at its own index's field within the tail, so indices may come in any
      // order and leave gaps.
      uint8_t* field = tail.data() + (PlaceOffset(k, static_cast<int>(index)) - gs::kScriptNamesOffset);
      if (!body.Read(field, gs::kPlaceSize)) return false;
    }
  }
  // A body with bytes left after its last level is refused like a short one.
  if (!body.AtEnd()) return false;
  std::memcpy(status + gs::kScriptNamesOffset, tail.data(), tail.size());
  return true;
}

// The stack word of place index i (0: the program counter).
constexpr int kProgramCounter = 0;
// Index 0 is the program counter, so stack word w uses place index w + 1. SavedWord and
// SetSavedWord subtract the 1 again.
int StackIndex(int word) { return 1 + word; }

// Each level's call depth sits at kCallDepths + kLevelStride * level, and its stack words follow
// it.
int StackWord(const uint8_t* status, int level, int i) {
  return gs::Get(status, gs::kCallDepths + gs::kLevelStride * level + 1 + i);
}
void SetStackWord(uint8_t* status, int level, int i, int value) {
  gs::Set(status, gs::kCallDepths + gs::kLevelStride * level + 1 + i, value);
}

// What level k of `status` follows when it is restored: the program
// counter unless a resume entry puts it; every stack word within the call
// depth; with resume tables the stop entry below the running level and the
// system-call entry at it, where the saved mode resumes by that. Each
// followed index comes with the table its stack word is an entry of
// (resume tables) and what it is, for a refusal.
struct FollowedWord {
  int index;
  bool isEntry;
  Table table;
  const char* what;
};
// The depth is clamped to 0..kMaxCallDepth, and no more than kResumeCallSites stack words are
// followed. Stack words count as resume-table entries only when the status has resume tables.
std::vector<FollowedWord> FollowedSlots(const uint8_t* status, int level) {
  const int running = gs::Get(status, gs::kScriptLevel);
  const bool resume = gs::Get(status, gs::kResumeTables) > 0;
  const bool atSystemCall = level == running && ResumesAtSystemCall(status);
  const int depth = std::clamp(gs::Get(status, gs::kCallDepths + gs::kLevelStride * level), 0, CScript::kMaxCallDepth);
  std::vector<FollowedWord> slots;
  // Without resume tables the program counter is followed on every level. With them, it is
  // followed only on the running level when the save does not resume at a system call.
  if (!resume || (level == running && !atSystemCall))
    slots.push_back({kProgramCounter, false, Table::kCallSites,
                     level == running ? "the page the save was made on" : "the call of the script above it"});
  for (int i = 0; i < depth && i < gs::kResumeCallSites; ++i)
    slots.push_back({StackIndex(i), resume, Table::kCallSites, "a call the story returns to"});
  if (resume && level < running)
    slots.push_back({StackIndex(CScript::kStopEntrySlot), true, Table::kStopEntries,
                     "the call of the script above it"});
  if (resume && atSystemCall)
    slots.push_back({StackIndex(CScript::kSystemCallEntrySlot), true, Table::kSystemCallEntries,
                     "the system call the save resumes after"});
  return slots;
}
int SavedWord(const uint8_t* status, int level, const FollowedWord& slot) {
  return slot.index == kProgramCounter ? gs::Get(status, gs::kProgramCounters + level)
                                       : StackWord(status, level, slot.index - 1);
}
void SetSavedWord(uint8_t* status, int level, const FollowedWord& slot, int value) {
  if (slot.index == kProgramCounter)
    gs::Set(status, gs::kProgramCounters + level, value);
  else
    SetStackWord(status, level, slot.index - 1, value);
}

}  // namespace

// The extension is dropped only when its dot comes after the first character of the file name. For
// example, "save/data3.sav" gives "save/data3.scripts", while "save/.cfg" and "a.b/data" keep
// their whole name before ".scripts".
std::string SidePath(const std::string& slotPath) {
  const size_t name = slotPath.find_last_of("\\/");
  const size_t dot = slotPath.rfind('.');
  const bool hasExtension = dot != std::string::npos && (name == std::string::npos || dot > name + 1);
  return (hasExtension ? slotPath.substr(0, dot) : slotPath) + ".scripts";
}

// Full 8-byte little-endian words are folded first, then the remaining 0 to 7 bytes one at a time,
// each step multiplying by the 64-bit FNV prime. An 11-byte input, for example, folds one word and
// then three bytes.
uint64_t FoldHash(uint64_t hash, const uint8_t* bytes, size_t size) {
  size_t i = 0;
  for (; i + 8 <= size; i += 8) {
    const uint64_t word = static_cast<uint64_t>(platform::GetLE32(bytes + i + 4)) << 32 | platform::GetLE32(bytes + i);
    hash = (hash ^ word) * 1099511628211ull;
  }
  for (; i < size; ++i) hash = (hash ^ bytes[i]) * 1099511628211ull;
  return hash;
}

// Magic, version and count, then for each entry its body plus its length and checksum words.
size_t MaxSideSize() { return sizeof kMagic + 8 + kMaxEntries * (8 + kMaxBody); }

// The new entry is always written first. From `previous`, only the first valid entry matching
// keepSize and keepHash is copied, byte for byte. When the new file has that same length and hash,
// MatchSide's first-match rule picks the new entry.
std::vector<uint8_t> BuildSide(const uint8_t* status, uint64_t slotSize, uint64_t slotHash,
                               const std::vector<uint8_t>& previous, uint64_t keepSize, uint64_t keepHash) {
  std::vector<uint8_t> body;
  PutLong(&body, slotSize);
  PutLong(&body, slotHash);
  body.insert(body.end(), status + gs::kScriptNamesOffset, status + gs::kScriptNamesOffset + kNamesSize);
  for (int k = 0; k < gs::kScriptLevels; ++k) {
    const size_t countAt = body.size();
    platform::PutLE32(&body, 0);
    uint32_t count = 0;
    for (int i = 0; i < gs::kPlacesPerLevel; ++i) {
      const uint8_t* field = status + PlaceOffset(k, i);
      // A zero steps word means SetPlace wrote no place there, so the place is left out of the
      // body and its level's count.
      if (platform::GetLE32(field + 8) == 0) continue;  // no place
      platform::PutLE32(&body, static_cast<uint32_t>(i));
      body.insert(body.end(), field, field + gs::kPlaceSize);
      ++count;
    }
    platform::SetLE32(body.data() + countAt, count);
  }
  std::vector<uint8_t> side(kMagic, kMagic + sizeof kMagic);
  platform::PutLE32(&side, kVersion);
  std::vector<Entry> kept;
  std::string reason;
  // A previous record that does not read whole gives no kept entry at all.
  if (!previous.empty() && ReadEntries(previous, &kept, &reason)) {
    std::erase_if(kept, [&](const Entry& e) { return e.slotSize != keepSize || e.slotHash != keepHash; });
    kept.resize(std::min<size_t>(kept.size(), 1));
  } else {
    kept.clear();
  }
  platform::PutLE32(&side, static_cast<uint32_t>(1 + kept.size()));
  platform::PutLE32(&side, static_cast<uint32_t>(body.size()));
  side.insert(side.end(), body.begin(), body.end());
  platform::PutLE32(&side, Checksum(body.data(), body.size()));
  for (const Entry& e : kept) {
    platform::PutLE32(&side, static_cast<uint32_t>(e.size));
    side.insert(side.end(), previous.begin() + static_cast<std::ptrdiff_t>(e.at),
                previous.begin() + static_cast<std::ptrdiff_t>(e.at + e.size));
    platform::PutLE32(&side, Checksum(previous.data() + e.at, e.size));
  }
  return side;
}

// Only the first entry matching the slot's length and hash is used. An entry that matches but does
// not read whole makes the record damaged, even if a later entry would also match.
SideMatch MatchSide(const std::vector<uint8_t>& side, uint64_t slotSize, uint64_t slotHash, uint8_t* status,
                    std::string* reason) {
  std::vector<Entry> entries;
  if (!ReadEntries(side, &entries, reason)) return SideMatch::kDamaged;
  for (const Entry& e : entries) {
    if (e.slotSize != slotSize || e.slotHash != slotHash) continue;
    if (!TakeEntry(side, e, status)) {
      *reason = "an entry's places are not whole";
      return SideMatch::kDamaged;
    }
    return SideMatch::kFound;
  }
  return SideMatch::kStale;
}

// Returns false only when nothing exists at `path`. Any other failure returns true with an empty
// *out and a reason, which callers treat as a damaged record.
bool ReadSide(const std::string& path, std::vector<uint8_t>* out, std::string* reason) {
  out->clear();
  if (!platform::FileExists(path)) return false;
  if (platform::IsDirectory(path)) {
    *reason = "it is a folder";
    return true;
  }
  FILE* f = platform::FileOpen(path, "rb");
  if (!f) {
    *reason = std::string("it cannot be read: ") + std::strerror(errno);
    return true;
  }
  // One byte past the longest record tells a longer file without reading
  // it all.
  platform::ByteReader in(f, static_cast<int64_t>(MaxSideSize()) + 1);
  if (!in.ReadRest(out)) {
    out->clear();
    *reason = "it cannot be read";
  } else if (out->size() > MaxSideSize()) {
    out->clear();
    *reason = "it is longer than a record of the scripts can be";
  }
  std::fclose(f);
  return true;
}

namespace {

// The length and hash of the file at `path`, read through in blocks;
// false when it cannot be read.
bool HashFile(const std::string& path, uint64_t* size, uint64_t* hash) {
  *size = 0;
  *hash = kHashStart;
  FILE* f = platform::FileOpen(path, "rb");
  if (!f) return false;
  const bool read = HashStream(f, size, hash);
  std::fclose(f);
  return read;
}

}  // namespace

// Each full 65536-byte block ends on an 8-byte word boundary. Folding one full block after another
// therefore agrees with one FoldHash over the whole file, as WriteSlot computes it for the bytes
// it writes.
bool HashStream(std::FILE* f, uint64_t* size, uint64_t* hash) {
  *size = 0;
  *hash = kHashStart;
  uint8_t block[1 << 16];
  size_t n = 0;
  while ((n = std::fread(block, 1, sizeof block, f)) > 0) {
    *hash = FoldHash(*hash, block, n);
    *size += n;
  }
  return !std::ferror(f);
}

bool WriteSlot(const std::string& path, const std::vector<uint8_t>& file, const uint8_t* status,
               std::string* failed, std::string* error) {
  // The record keeps the entry of the slot file there now: a save stopped
  // before the slot file is written leaves that file matched.
  const std::string side = SidePath(path);
  std::vector<uint8_t> previous;
  uint64_t keptSize = 0, keptHash = 0;
  // The file on disk is hashed whenever any record exists there, even a damaged one. With a
  // damaged one `previous` is empty, so nothing is kept.
  if (std::string unread; ReadSide(side, &previous, &unread)) HashFile(path, &keptSize, &keptHash);
  const std::vector<uint8_t> record =
      BuildSide(status, file.size(), FoldHash(kHashStart, file.data(), file.size()), previous, keptSize, keptHash);
  *failed = side;
  if (!platform::WriteWholeFile(side, record.data(), record.size(), error)) return false;
  *failed = path;
  if (!platform::WriteWholeFile(path, file.data(), file.size(), error)) return false;
  failed->clear();
  return true;
}

// `record` must hold at least kScriptNamesOffset bytes. A record that ReadSide could not read
// whole is reported damaged without being parsed.
SideMatch ReadSlotStatus(const std::string& path, const uint8_t* file, size_t size, const uint8_t* record,
                         std::vector<uint8_t>* status, std::string* reason) {
  std::vector<uint8_t> side;
  std::string why;
  if (!ReadSide(SidePath(path), &side, &why)) return SideMatch::kNone;
  std::vector<uint8_t> read(record, record + gs::kScriptNamesOffset);
  const SideMatch match =
      why.empty() ? AddSide(side, size, FoldHash(kHashStart, file, size), &read, &why) : SideMatch::kDamaged;
  if (match == SideMatch::kFound) *status = std::move(read);
  if (match == SideMatch::kDamaged) *reason = "the record beside it, " + SidePath(path) + ", is damaged: " + why;
  return match;
}

SideMatch AddSide(const std::vector<uint8_t>& side, uint64_t slotSize, uint64_t slotHash,
                  std::vector<uint8_t>* status, std::string* reason) {
  // The first kScriptNamesOffset bytes of the old status are copied into a zeroed status of full
  // size. *status is replaced only on kFound.
  std::vector<uint8_t> placed(gs::kPlacedStatusSize, 0);
  std::memcpy(placed.data(), status->data(), std::min(status->size(), gs::kScriptNamesOffset));
  const SideMatch match = MatchSide(side, slotSize, slotHash, placed.data(), reason);
  if (match == SideMatch::kFound) *status = std::move(placed);
  return match;
}

// The longest head: the header and INFO chunks plus a GAMESTATUS chunk of named size.
size_t SlotHeadSize() { return savechunk::kHeaderSize + savechunk::kInfoSize + gs::kNamedStatusSize; }

bool StatusOfSlotHead(const std::vector<uint8_t>& head, std::vector<uint8_t>* status) {
  // The header name and INFO chunks, then GAMESTATUS: each its size and
  // type first.
  platform::ByteReader in(head);
  // Each chunk's size counts its own size and type words. The loop walks the type numbers from
  // kHeader to kGameStatus, and any chunk whose type is not the expected next number refuses the
  // head.
  for (uint32_t type = savechunk::kHeader; type <= savechunk::kGameStatus; ++type) {
    uint32_t size = 0, found = 0;
    if (!in.U32(&size) || !in.U32(&found) || found != type) return false;
    const bool fits = type == savechunk::kHeader ? size == savechunk::kHeaderSize
                      : type == savechunk::kInfo ? size == savechunk::kInfoSize
                                                 : size == gs::kScriptNamesOffset || size == gs::kNamedStatusSize;
    if (!fits) return false;
    if (type < savechunk::kGameStatus) {
      if (!in.Skip(size - 8)) return false;
      continue;
    }
    // The returned status keeps the chunk's size and type words at its start, so status offsets
    // count from the chunk's first byte.
    status->assign(size, 0);
    platform::SetLE32(status->data(), size);
    platform::SetLE32(status->data() + 4, found);
    if (!in.Read(status->data() + 8, size - 8)) return false;
  }
  return true;
}

// --- What a status names ---

std::string ScriptName(const std::string& path) {
  // FilePath("x") is the folder, the name and the extension.
  const std::string shape = CScriptFile::FilePath("x");
  // The shape's text before and after the first 'x' is the front and tail a script path must
  // carry, matched without regard to case. A path with "..", or with nothing between front and
  // tail, gives an empty name.
  const size_t at = shape.find('x');
  const std::string front = shape.substr(0, at), tail = shape.substr(at + 1);
  if (path.size() <= front.size() + tail.size() ||
      !setup::EqualNoCase(path.substr(0, front.size()).c_str(), front.c_str()) ||
      !setup::EqualNoCase(path.substr(path.size() - tail.size()).c_str(), tail.c_str()) ||
      path.find("..") != std::string::npos)
    return {};
  return path.substr(front.size(), path.size() - front.size() - tail.size());
}

// levelZero is stored one up, so entry -1 comes from a zero word, while a negative word refuses
// the status. The result holds level + 1 levels; names are read only from a named status.
bool ReadScripts(const uint8_t* status, size_t size, SavedScripts* out) {
  *out = SavedScripts{};
  if (!status || size < gs::kScriptNamesOffset) return false;
  const int level = gs::Get(status, gs::kScriptLevel);
  const int levelZero = gs::Get(status, gs::kLevelZeroScript);
  if (level < 0 || level >= gs::kScriptLevels || levelZero < 0) return false;
  out->level = level;
  out->named = size >= gs::kNamedStatusSize;
  out->placed = size >= gs::kPlacedStatusSize;
  for (int k = 0; k <= level; ++k) {
    SavedLevel saved;
    saved.entry = k == 0 ? levelZero - 1 : gs::Get(status, gs::kScriptNumberWords[k]);
    if (out->named) {
      const uint8_t* field = status + gs::kScriptNamesOffset + gs::kScriptNameSize * static_cast<size_t>(k);
      saved.path = gs::GetText(field, gs::kScriptNameRoom);
      saved.words = platform::GetLE32(field + gs::kScriptWordsAt);
      saved.fingerprint = platform::GetLE32(field + gs::kScriptFingerprintAt);
    }
    out->levels.push_back(saved);
  }
  return true;
}

// --- The places ---

bool ResumesAtSystemCall(const uint8_t* status) {
  // Every saved return mode except the title, printing a message and selecting a message resumes
  // after a system call.
  const int mode = gs::Get(status, gs::kReturnMode);
  return mode != modenumber::kTitle && mode != modenumber::kPrintMessage && mode != modenumber::kSelectMessage;
}

// Returns an empty Place when the status is too short or the level or index is out of range.
Place PlaceAt(const uint8_t* status, size_t size, int level, int index) {
  if (size < gs::kPlacedStatusSize || level < 0 || level >= gs::kScriptLevels || index < 0 ||
      index >= gs::kPlacesPerLevel)
    return {};
  const uint8_t* at = status + PlaceOffset(level, index);
  Place place;
  place.record = platform::GetLE32(at);
  place.page = platform::GetLE32(at + 4);
  place.steps = platform::GetLE32Signed(at + 8) - 1;
  place.key = platform::GetLE32Signed(at + 12);
  place.alike = platform::GetLE32Signed(at + 16);
  place.target = platform::GetLE32(at + 20);
  return place;
}

// All places of the level are cleared first, so an index no longer followed cannot keep an old
// place. A word whose position is negative, such as an entry with no end, stays no place.
void PutPlaces(uint8_t* status, int level, const script::ScriptWords& script) {
  for (int i = 0; i < gs::kPlacesPerLevel; ++i) SetPlace(status, level, i, Place{});
  const std::vector<FollowedWord> slots = FollowedSlots(status, level);
  std::vector<int> positions;
  for (const FollowedWord& slot : slots) {
    const int word = SavedWord(status, level, slot);
    positions.push_back(slot.isEntry ? scriptplace::EntryEnd(script, slot.table, word) : word);
  }
  std::vector<Place> places(slots.size());
  scriptplace::Describe(script, positions.data(), static_cast<int>(positions.size()), places.data());
  for (size_t i = 0; i < slots.size(); ++i)
    if (positions[i] >= 0) SetPlace(status, level, slots[i].index, places[i]);
}

// Every followed word must be located before any is written back, so on failure `status` is
// unchanged. The returned pointer is into *reason, and only the first failing word is reported.
const char* MovePlaces(uint8_t* status, int level, const script::ScriptWords& now, std::string* reason) {
  const std::vector<FollowedWord> slots = FollowedSlots(status, level);
  std::vector<Place> places;
  for (const FollowedWord& slot : slots) places.push_back(PlaceAt(status, gs::kPlacedStatusSize, level, slot.index));
  std::vector<int> found(slots.size(), -1);
  std::vector<const char*> why(slots.size(), nullptr);
  scriptplace::Locate(now, places.data(), static_cast<int>(places.size()), found.data(), why.data());
  std::vector<int> words(slots.size());
  for (size_t i = 0; i < slots.size(); ++i) {
    const char* fault = why[i];
    words[i] = found[i];
    if (!fault && slots[i].isEntry) {
      words[i] = scriptplace::EntryEndingAt(now, slots[i].table, found[i]);
      if (words[i] < 0) fault = "has no resume entry";
    }
    if (fault) {
      *reason = slots[i].what;
      // The place's key is added only for the program counter, and only when it is not negative.
      if (places[i].key >= 0 && slots[i].index == kProgramCounter) *reason += " (key " + std::to_string(places[i].key) + ")";
      *reason += std::string(" ") + fault;
      return reason->c_str();
    }
  }
  for (size_t i = 0; i < slots.size(); ++i) SetSavedWord(status, level, slots[i], words[i]);
  return nullptr;
}

}  // namespace slotscripts
