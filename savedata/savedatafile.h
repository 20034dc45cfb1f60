// CCommonDataFile: one save slot, the file "<save folder>\\data<slot>.sav".
//
// The file is tagged chunks back to back, each with a 32-byte header (size
// including the header, type, two zero words, a 16-byte name), in the
// order and with the types of savechunk::Type (savedata/savechunk.h): the
// game's header name, "INFO", "GAMESTATUS", "MINICG", "GAMEVAR", "EFFECT",
// "EFFECTFILENAME", "MESSAGE", "OMAKECLASS" (only with the keyed flag
// table), "CUTIN" (only when the game uses cut-ins), then "EXT<i + 1>" for
// each EXT chunk. GAMESTATUS is its record of kGameStatusSize bytes; the
// scripts' names and places go in the record beside the slot file
// (savedata/slotscripts.h), written before the slot and matched to it. A
// slot file of the version before holds the names inside its chunk
// (kNamedGameStatusSize); both sizes are read.
// The bodies come from the game object's save services; this object frames
// them, writes the file whole and reads it back.
//
// A save goes through the whole-file writer: a failed or interrupted save
// leaves the slot's previous file as it was. On reading, the chunks are
// read one by one and the whole file is checked before anything is used
// (header name, INFO counts, each chunk's type, and its size within the
// file and within the format: a fixed chunk its own size, the thumbnail
// its width times height, an EXT body at most kMaxExtSize; nothing may
// follow the last chunk; the game status the game is asked to accept), so
// a file grown by any length costs no more than the chunks it should
// hold; a slot that fails any check peeks as having no data but as
// damaged (the reason on stderr), does not load, and the running game is
// left untouched.
//
// The load and save screens draw a slot through CSlotDisplay
// (savedata/slotdisplay.h), which owns one of these.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "savedata/gamestatus.h"
#include "savedata/messagechunk.h"
#include "savedata/savechunk.h"
#include "services/roleset.h"

class CSaveServices;

// A slot as the player counts it, from 1 as the screens number the slots:
// "slot 10" for the file "data9.sav".
std::string SlotShown(int slot);

class CCommonDataFile {
 public:
  static constexpr int kHeaderSize = savechunk::kHeaderSize;
  static constexpr int kInfoSize = savechunk::kInfoSize;
  static constexpr int kGameStatusSize = 7088;
  // The record followed by the scripts' names, as the version before saved
  // it (gamestatus::kScriptNamesOffset); a slot holds one or the other.
  static constexpr int kNamedGameStatusSize = static_cast<int>(gamestatus::kNamedStatusSize);
  static constexpr int kGameVarSize = 4128;
  static constexpr int kEffectSize = 16416;
  static constexpr int kEffectFileNameSize = 4128;
  static constexpr int kMessageSize = static_cast<int>(messagechunk::kSize);
  static constexpr int kOmakeClassSize = 12832;
  static constexpr int kCutinSize = 1056;
  static constexpr int kMiniCGBody = 48;
  // More EXT chunks or a larger body than this is not a slot of ours.
  static constexpr int kMaxExtCount = 1024;
  static constexpr int kMaxExtSize = 16 << 20;
  static constexpr int kMaxMiniCGSide = 4096;
  // GAMESTATUS words this object reads.
  static constexpr int kSavedModeOffset = 4 * gamestatus::kReturnMode;
  static constexpr int kCounterOffset = 4 * gamestatus::kSaveCounter;
  static constexpr int kScriptCountOffset = 4 * gamestatus::kScriptLevel;
  static constexpr int kStatusTextOffset = gamestatus::kCommentOffset;
  static constexpr int kStatusTextSize = gamestatus::kCommentSize;

  // The role the slot calls: the game's save chunks.
  using Roles = RoleSet<role::Saves>;

  // Takes from the game the EXT count and sizes, the version, the
  // OMAKECLASS and CUTIN switches and the thumbnail size.
  explicit CCommonDataFile(const Roles& game);
  virtual ~CCommonDataFile();
  CCommonDataFile(const CCommonDataFile&) = delete;
  CCommonDataFile& operator=(const CCommonDataFile&) = delete;

  // After the game filled a GAMESTATUS record: the local time, the save
  // counter one up, and the chunk header for a chunk of `size` bytes.
  static void StampGameStatus(uint8_t* status, int size = kGameStatusSize);

  virtual void Release();
  // 0 when written, -1 when the file could not be written: the player is
  // told in a box naming the file, stderr has the system's reason, and the
  // previous file of the slot is unchanged.
  virtual int Save(int slot);
  // The saved mode, or -1 (missing or refused file; nothing restored).
  virtual int Load(int slot);
  // 1 when the slot holds a usable save file, else 0; remembers the slot.
  virtual int Peek(int slot);
  // The save folder's file names, read once for a screen that peeks at
  // many slots. An empty listing (the folder missing or unreadable) settles
  // nothing: each slot is then looked at by its path.
  using FolderListing = std::vector<std::string>;
  static FolderListing ListSaveFolder();
  // Peek, except that a slot whose file the listing does not name is
  // settled as empty without a look at its path.
  int Peek(int slot, const FolderListing& listing);
  virtual int HasData();
  // 1 when the last Peek found a file in the slot that cannot be used
  // (damaged, unreadable or another game's): the slot is not empty
  // (CSlotDisplay marks it so).
  int IsDamaged() const { return damaged_; }
  // 1 when the last Peek found a file in the slot, usable or not.
  int HoldsFile() { return HasData() || damaged_ ? 1 : 0; }
  virtual int GetSavedMode();
  // Status line 1, 2 or 3 for type 1, 2, 3; line 0 for any other type.
  virtual const char* GetStatusText(int type);
  // -1 saved by a newer program, 0 loadable, 1 loadable from an older
  // minor version, 2 too old to load.
  virtual int CheckVersion();
  virtual int IsLoadable();
  virtual void SetExtSize(int i, int size);

  // What the last Peek read.
  int GetPeekedSlot() const { return slot_; }
  const uint8_t* GetPeekedStatus() const { return status_; }
  const uint8_t* GetPeekedInfo() const { return info_; }
  const uint8_t* GetPeekedGameVar() const { return gameVar_; }
  int GetFileVersion() const;
  // The slot's thumbnail (0x00RRGGBB, rows top-down) and its size; the
  // serial changes whenever the thumbnail does.
  const std::vector<uint32_t>& GetThumbnail() const { return thumbnail_; }
  uint32_t GetThumbnailSerial() const { return thumbnailSerial_; }
  int GetThumbnailWidth() const { return thumbnailWidth_; }
  int GetThumbnailHeight() const { return thumbnailHeight_; }
  // Why the last Peek or Load refused the slot (empty when it did not).
  const std::string& GetRefusal() const { return refusal_; }

  // "<save folder>\\data<slot>.sav".
  static std::string SlotPath(int slot);
  // The version word a program of high.middle.low writes.
  static int VersionWord(int high, int middle, int low) { return high << 16 | middle << 8 | low; }
  // -1, 0, 1 or 2 for a file of version `file` read by a program of
  // version `program`, the file saved in `savedMode` with `scripts` nested
  // scripts running.
  static int CompareVersions(int file, int program, int savedMode, int scripts);

  struct Chunk {
    size_t offset;  // of the header within the file
    size_t size;    // header included
  };
  // A checked slot file: the chunks in the writing order (EXT chunks last).
  struct Slot {
    std::vector<uint8_t> bytes;
    Chunk header, info, status, miniCG, gameVar, effect, effectFileName, message;
    Chunk omakeClass{0, 0}, cutin{0, 0};
    std::vector<Chunk> ext;
    int width = 0, height = 0;
    // The game status as the game reads it: the record, with the scripts'
    // names and places behind it where the slot file or the record beside
    // it holds them (savedata/slotscripts.h).
    std::vector<uint8_t> gameStatus;
    // Why the record beside the slot was not used, said when it loads.
    std::string sideNote;
  };
  // Reads and checks the slot file; false with the reason when it is
  // missing, damaged or foreign.
  bool ReadSlot(int slot, Slot* out, std::string* reason) const;

 private:
  bool ReadChunks(FILE* file, Slot* out, std::string* reason) const;
  void Refuse(int slot, const std::string& reason);
  // The state of a peek that found no usable file, for the reason given.
  void PeekEmpty(int slot, const std::string& reason);
  // The checked file's thumbnail into this object's.
  void TakeThumbnail(const Slot& file);

  // The save chunks (null: no game).
  CSaveServices* saves_;
  uint8_t status_[kGameStatusSize] = {};
  uint8_t info_[kInfoSize] = {};
  uint8_t gameVar_[kGameVarSize] = {};
  int slot_ = -1;
  int version_ = 0;
  std::vector<int> extSizes_;
  int omakeClass_ = 0, cutin_ = 0;
  int miniCGWidth_ = 0, miniCGHeight_ = 0;
  std::vector<uint32_t> thumbnail_;
  int thumbnailWidth_ = 0, thumbnailHeight_ = 0;
  uint32_t thumbnailSerial_ = 0;
  int hasData_ = 0;
  int damaged_ = 0;
  std::string refusal_;
  char statusText_[kStatusTextSize] = {};
};
