/*
 * Writes and reads a save slot file as a run of chunks, each opened by a 32-byte header holding
 * its size and type. Save builds the whole file in one vector in a fixed order (header, INFO,
 * GAMESTATUS, MINICG, GAMEVAR, EFFECT, EFFECTFILENAME, MESSAGE, then OMAKECLASS, CUTIN and EXT
 * chunks as INFO announces). The game's save services fill each chunk in place, and
 * slotscripts::WriteSlot writes the file together with the record beside it. ReadSlot walks the
 * same order with ChunkReader, joins the status with that record and lets the game refuse it. Peek
 * keeps only what the slot screens query, while Load hands every chunk back to the game.
 */
#include "savedata/savedatafile.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/bytereader.h"
#include "platform/bytes.h"
#include "platform/codec.h"
#include "platform/files.h"
#include "platform/system.h"
#include "platform/types.h"
#include "modebase/modenumbers.h"
#include "savedata/savechunk.h"
#include "savedata/savefolder.h"
#include "savedata/slotscripts.h"
#include "services/saveservices.h"
#include "setup/text.h"

namespace {

// The reason ReadSlot gives for a slot without a file.
constexpr char kNoFile[] = "no file";

// Every slot holds the chunks from the header through MESSAGE.
constexpr int kFixedChunks = savechunk::kOmakeClass;

// セーブデータ:%s\data%d.savがsaveできませんでした
const char kCannotSaveSlotMessage[] =
    "\x83\x5a\x81\x5b\x83\x75\x83\x66\x81\x5b\x83\x5e:%s\\data%d.sav\x82\xaa"
    "save\x82\xc5\x82\xab\x82\xdc\x82\xb9\x82\xf1\x82\xc5\x82\xb5\x82\xbd";

// The name as a chunk stores it: at most 15 bytes of whole characters.
std::string ChunkName(const char* name) {
  // A null name gives an empty string, so the chunk's name field stays all zero.
  if (!name) return {};
  char cut[savechunk::kNameRoom + 1];
  // The cut is at most kNameRoom bytes and never splits a double-byte character, so the 16-byte
  // name field always keeps a closing NUL.
  setup::CopyCp932Cut(cut, name, static_cast<int>(savechunk::kNameRoom));
  return cut;
}

// Appends a zeroed chunk with its header and answers its start.
uint8_t* AddChunk(std::vector<uint8_t>* file, size_t size, int type, const char* name) {
  // The offset is taken before the resize; the returned pointer stays valid only until the vector
  // next reallocates, which is why Save reserves room before handing pointers out.
  const size_t at = file->size();
  file->resize(at + size, 0);
  uint8_t* chunk = file->data() + at;
  // The size word counts the header too; the rest of the header stays zero from the resize, which
  // gives the two zero words.
  platform::SetLE32Signed(chunk, static_cast<int32_t>(size));
  platform::SetLE32Signed(chunk + 4, type);
  const std::string cut = ChunkName(name);
  std::memcpy(chunk + savechunk::kNameOffset, cut.data(), cut.size());
  return chunk;
}

// Reads the file's chunks one by one, each by its own size word, into
// `bytes`. A chunk is read only after its size was checked against what the
// file still holds and against the chunk's own size in the format, so no
// more is ever read or held than the format allows, whatever the file's
// length.
class ChunkReader {
 public:
  // Only references are kept: the reader and the vector must outlive the walker, and every chunk
  // lands at the vector's end.
  ChunkReader(platform::ByteReader* file, std::vector<uint8_t>* bytes) : file_(*file), bytes_(*bytes) {}
  // The next chunk of `type`, between `minimum` and `maximum` bytes long;
  // false with the reason otherwise.
  bool Next(int type, size_t minimum, size_t maximum, const char* what, CCommonDataFile::Chunk* out,
            std::string* reason) {
    uint8_t header[CCommonDataFile::kHeaderSize];
    // The header is read alone first, so the size word can be checked before any body bytes are
    // taken or any memory is grown.
    if (!file_.Read(header, sizeof header)) {
      *reason = std::string("the file ends before the ") + what + " chunk";
      return false;
    }
    const int32_t size = platform::GetLE32Signed(header);
    const int32_t found = platform::GetLE32Signed(header + 4);
    // The header already read is counted back in, since the size word includes it. Example: 100
    // bytes left after the header give left = 132, so a size of 132 passes and 133 is refused.
    const int64_t left = file_.Remaining() + CCommonDataFile::kHeaderSize;
    // A size below the header's would make the body length at the read below wrap around.
    if (size < CCommonDataFile::kHeaderSize || size > left) {
      *reason = std::string("the ") + what + " chunk has a size of " + std::to_string(size) +
                " with " + std::to_string(left) + " bytes left";
      return false;
    }
    if (found != type) {
      *reason = std::string("chunk type ") + std::to_string(found) + " stands where the " + what +
                " chunk belongs";
      return false;
    }
    // The text picks its wording from the bounds: a 60-byte INFO chunk, with both bounds 64, reads
    // "is 60 bytes, not 64".
    if (static_cast<size_t>(size) < minimum || static_cast<size_t>(size) > maximum) {
      *reason = std::string("the ") + what + " chunk is " + std::to_string(size) + " bytes, " +
                (minimum == maximum ? "not " + std::to_string(minimum)
                 : static_cast<size_t>(size) < minimum ? "shorter than " + std::to_string(minimum)
                                                        : "longer than " + std::to_string(maximum));
      return false;
    }
    const size_t at = bytes_.size();
    bytes_.insert(bytes_.end(), header, header + sizeof header);
    // The vector grows to the chunk's full size, zero-filled, and the body is then read straight
    // into it behind the copied header.
    bytes_.resize(at + static_cast<size_t>(size));
    if (!file_.Read(bytes_.data() + at + sizeof header, static_cast<size_t>(size) - sizeof header)) {
      *reason = std::string("the ") + what + " chunk cannot be read";
      return false;
    }
    *out = {at, static_cast<size_t>(size)};
    return true;
  }
  // A fixed chunk: exactly `size` bytes.
  bool Next(int type, size_t size, const char* what, CCommonDataFile::Chunk* out, std::string* reason) {
    return Next(type, size, size, what, out, reason);
  }

 private:
  platform::ByteReader& file_;
  std::vector<uint8_t>& bytes_;
};

}  // namespace

// Each count and size from the game is clamped to the same limit ReadChunks checks, so a file this
// writes never exceeds what reading accepts.
CCommonDataFile::CCommonDataFile(const Roles& game) : saves_(game.saves) {
  // Without services no EXT sizes are taken; Save and Load then answer -1.
  if (!saves_) return;
  const int count = std::clamp(saves_->GetExtSaveDataCount(), 0, kMaxExtCount);
  for (int i = 0; i < count; ++i)
    extSizes_.push_back(std::clamp(saves_->GetExtSaveDataSize(i), 0, kMaxExtSize));
  version_ = saves_->GetVersion();
  // Any nonzero value becomes 1 because reading refuses INFO switches other than 0 or 1.
  omakeClass_ = saves_->GetExtDataValue() != 0 ? 1 : 0;
  cutin_ = saves_->GetUseCutinFlag() != 0 ? 1 : 0;
  // The thumbnail size is the game's ("miniCGReduce", "miniCGSizeX/Y").
  saves_->GetMiniCGSize(&miniCGWidth_, &miniCGHeight_);
  miniCGWidth_ = std::clamp(miniCGWidth_, 0, kMaxMiniCGSide);
  miniCGHeight_ = std::clamp(miniCGHeight_, 0, kMaxMiniCGSide);
}

CCommonDataFile::~CCommonDataFile() { Release(); }

void CCommonDataFile::Release() {
  // The serial is raised whenever the thumbnail pixels change or go; after the clear of extSizes_,
  // Save writes no EXT chunks.
  ++thumbnailSerial_;
  thumbnail_.clear();
  thumbnail_.shrink_to_fit();
  extSizes_.clear();
}

namespace {

std::string SlotFileName(int slot) {
  char name[32];
  // The file name uses the slot number as it stands, while SlotShown adds one for the player: slot
  // 0 is "data0.sav", shown as "slot 1".
  std::snprintf(name, sizeof name, "data%d.sav", slot);
  return name;
}

}  // namespace

// The widening keeps slot + 1 from overflowing at the largest int.
std::string SlotShown(int slot) { return "slot " + std::to_string(static_cast<int64_t>(slot) + 1); }

std::string CCommonDataFile::SlotPath(int slot) {
  return std::string(GetSaveFolder()) + "\\" + SlotFileName(slot);
}

// Writes the local time into the eight words from kSaveTime, raises the counter word, then
// rewrites the header with the given size, the GAMESTATUS type and its name.
void CCommonDataFile::StampGameStatus(uint8_t* status, int size) {
  const platform::LocalTime now = platform::GetLocalTime();
  const int when[8] = {now.year, now.month,  now.day,    now.weekday,
                       now.hour, now.minute, now.second, now.millisecond};
  for (int i = 0; i < 8; ++i) platform::SetLE32Signed(status + 4 * (gamestatus::kSaveTime + i), when[i]);
  // The add is done unsigned, so a counter of 0x7FFFFFFF wraps to the lowest negative value rather
  // than overflowing a signed int.
  platform::SetLE32Signed(status + kCounterOffset,
            static_cast<int32_t>(static_cast<uint32_t>(platform::GetLE32Signed(status + kCounterOffset)) + 1));
  // The header again: the game writes only behind it, but keep it sure.
  std::memset(status, 0, kHeaderSize);
  platform::SetLE32Signed(status, size);
  platform::SetLE32Signed(status + 4, savechunk::kGameStatus);
  // Ten bytes without a NUL are enough: the memset above left the rest of the name field zero.
  std::memcpy(status + savechunk::kNameOffset, "GAMESTATUS", 10);
}

// Answers 0 once both files are written, -1 without services or when writing fails.
int CCommonDataFile::Save(int slot) {
  if (!saves_) return -1;
  std::vector<uint8_t> file;
  const int ext = static_cast<int>(extSizes_.size());
  // The header chunk is a bare header whose name ReadChunks later compares with the game's header
  // name.
  AddChunk(&file, kHeaderSize, savechunk::kHeader, saves_->GetSaveHeaderName());

  uint8_t* info = AddChunk(&file, kInfoSize, savechunk::kInfo, "INFO");
  // The count is the eight chunks from header through MESSAGE plus the switches and EXT chunks:
  // with OMAKECLASS, no CUTIN and two EXT chunks it is 11, and reading refuses any other sum.
  platform::SetLE32Signed(info + savechunk::info::kChunkCount, kFixedChunks + omakeClass_ + cutin_ + ext);
  platform::SetLE32Signed(info + savechunk::info::kVersion, version_);
  platform::SetLE32Signed(info + savechunk::info::kExtCount, ext);
  platform::SetLE32Signed(info + savechunk::info::kOmakeClass, omakeClass_);
  platform::SetLE32Signed(info + savechunk::info::kCutin, cutin_);

  // Each chunk is filled where it lies; the vector does not grow while a
  // Put runs, so the pointers handed out stay valid.
  file.reserve(file.size() + kGameStatusSize + kMiniCGBody +
               static_cast<size_t>(miniCGWidth_) * miniCGHeight_ * 4 + kGameVarSize + kEffectSize +
               kEffectFileNameSize + kMessageSize + kOmakeClassSize + kCutinSize +
               static_cast<size_t>(ext) * kHeaderSize);
  // The game fills its status with the scripts' names and places behind
  // the record; the slot file keeps the record, the record beside it the
  // rest.
  std::vector<uint8_t> status(gamestatus::kPlacedStatusSize, 0);
  // The game fills first; the stamp then sets the time, counter and header over whatever it left
  // there.
  saves_->PutSaveData(savechunk::kGameStatus, status.data(), status.size());
  StampGameStatus(status.data(), kGameStatusSize);
  // Only the first kGameStatusSize bytes go into the chunk; the whole status goes to WriteSlot
  // below.
  std::memcpy(AddChunk(&file, kGameStatusSize, savechunk::kGameStatus, "GAMESTATUS"), status.data(),
              kGameStatusSize);

  // Four bytes a pixel: a 100 by 75 thumbnail makes the chunk kMiniCGBody + 30000 bytes.
  const size_t miniCGSize = kMiniCGBody + static_cast<size_t>(miniCGWidth_) * miniCGHeight_ * 4;
  uint8_t* miniCG = AddChunk(&file, miniCGSize, savechunk::kMiniCG, "MINICG");
  platform::SetLE32Signed(miniCG + savechunk::minicg::kWidth, miniCGWidth_);
  platform::SetLE32Signed(miniCG + savechunk::minicg::kHeight, miniCGHeight_);
  // The game gets the whole chunk, header and size words included, while OMAKECLASS and EXT hand
  // over their body alone.
  saves_->PutSaveData(savechunk::kMiniCG, miniCG, miniCGSize);

  // These chunks follow in the order ReadChunks expects them, each of a fixed size.
  const struct {
    int type;
    int size;
    const char* name;
  } kFixed[] = {{savechunk::kGameVar, kGameVarSize, "GAMEVAR"},
                {savechunk::kEffect, kEffectSize, "EFFECT"},
                {savechunk::kEffectFileName, kEffectFileNameSize, "EFFECTFILENAME"},
                {savechunk::kMessage, kMessageSize, "MESSAGE"}};
  for (const auto& c : kFixed)
    saves_->PutSaveData(c.type, AddChunk(&file, c.size, c.type, c.name), c.size);
  if (omakeClass_) {
    uint8_t* chunk = AddChunk(&file, kOmakeClassSize, savechunk::kOmakeClass, "OMAKECLASS");
    saves_->PutOmakeClass(chunk + kHeaderSize, kOmakeClassSize - kHeaderSize);
  }
  if (cutin_)
    saves_->PutSaveData(savechunk::kCutin, AddChunk(&file, kCutinSize, savechunk::kCutin, "CUTIN"), kCutinSize);
  // EXT chunk i takes type kExt + i and the name EXT(i + 1): the first is type 100, "EXT1".
  for (int i = 0; i < ext; ++i) {
    // EXT bodies may be large: make room for each before it is filled.
    const size_t size = kHeaderSize + static_cast<size_t>(extSizes_[i]);
    file.reserve(file.size() + size);
    const std::string name = "EXT" + std::to_string(i + 1);
    uint8_t* chunk = AddChunk(&file, size, savechunk::kExt + i, name.c_str());
    saves_->PutExtSaveData(chunk + kHeaderSize, size - kHeaderSize, i);
  }

  const std::string path = SlotPath(slot);
  std::string error;
  std::string failed;
  // WriteSlot gets the chunk bytes and the full status, so it can also write the names and places
  // to the record beside; on failure `failed` names which of the two paths was not written.
  if (!slotscripts::WriteSlot(path, file, status.data(), &failed, &error)) {
    // The player learns at once that the game was not saved; the line gives
    // the file on this host and the system's reason.
    const std::string where = failed == path ? HostPath(path)
                                             : HostPath(failed) + ", the record beside " + HostPath(path);
    platform::ErrorOutput(("save " + SlotShown(slot) + " not written (" + where + "): " + error).c_str());
    // The buffer holds the folder, the format and 16 more bytes for the slot's digits; a negative
    // snprintf answer is clamped to 0 and the string cut to the length written.
    std::string text(std::strlen(GetSaveFolder()) + sizeof kCannotSaveSlotMessage + 16, '\0');
    text.resize(static_cast<size_t>(std::max(
        0, std::snprintf(text.data(), text.size(), kCannotSaveSlotMessage, GetSaveFolder(), slot))));
    platform::MessageBox(nullptr, text.c_str(), "Error", MB_OK);
    return -1;
  }
  return 0;
}

// False with a reason on any failure; the reason is kNoFile only when the slot's path does not
// exist, which Refuse does not log.
bool CCommonDataFile::ReadSlot(int slot, Slot* out, std::string* reason) const {
  // The screens peek at every slot they show, most of them empty: an open
  // that finds nothing settles those with one look-up of the path.
  const std::string path = SlotPath(slot);
  FILE* f = platform::FileOpen(path, "rb");
  if (!f) {
    const int error = errno;
    // ENOTDIR also counts as no file: some part of the path is not a folder.
    if (error == ENOENT || error == ENOTDIR)
      *reason = kNoFile;
    else
      *reason = platform::IsDirectory(path) ? "it is a folder" : "the file cannot be read";
    return false;
  }
  // A folder opens for reading here; it is no save file.
  if (platform::IsDirectory(path)) {
    std::fclose(f);
    *reason = "it is a folder";
    return false;
  }
  // The file is closed before the status work, whatever the walk found.
  const bool read = ReadChunks(f, out, reason);
  std::fclose(f);
  if (!read) return false;
  // The status the game reads: the record, then the names of a slot file
  // of the version before, or the names and places of the record beside
  // a slot file of this version when it is this file's.
  const uint8_t* record = out->bytes.data() + out->status.offset;
  // The record is copied out so the record beside can extend it past the chunk's end.
  out->gameStatus.assign(record, record + out->status.size);
  out->sideNote.clear();
  std::string why;
  const std::string sidePath = slotscripts::SidePath(path);
  // Only a chunk of the record's size looks for the record beside; a chunk of kNamedGameStatusSize
  // carries the names itself.
  if (out->status.size == size_t{kGameStatusSize}) {
    switch (slotscripts::ReadSlotStatus(path, out->bytes.data(), out->bytes.size(), record, &out->gameStatus, &why)) {
      // With no record or a matching one, gameStatus stays as ReadSlotStatus left it.
      case slotscripts::SideMatch::kNone:
      case slotscripts::SideMatch::kFound:
        break;
      case slotscripts::SideMatch::kStale:
        // A slot file copied or written over without its record: it is
        // read as a save that does not record its scripts.
        out->sideNote = HostPath(sidePath) + ": the record beside " + SlotShown(slot) + " (" + HostPath(path) +
                        ") is another save's; the slot loads by the scripts' places in the project list";
        break;
      case slotscripts::SideMatch::kDamaged:
        *reason = why;
        return false;
    }
  }
  if (saves_) {
    // A non-null answer from the game is its refusal text; without services no such check runs.
    if (const char* refused = saves_->CheckGameStatus(out->gameStatus.data(), out->gameStatus.size())) {
      *reason = refused;
      return false;
    }
  }
  return true;
}

bool CCommonDataFile::ReadChunks(FILE* f, Slot* out, std::string* reason) const {
  platform::ByteReader file(f, -1);
  // The bytes start empty so the chunk offsets count from zero.
  out->bytes.clear();
  ChunkReader walk(&file, &out->bytes);

  if (!walk.Next(savechunk::kHeader, kHeaderSize, "header", &out->header, reason)) return false;
  const std::string expected = ChunkName(saves_ ? saves_->GetSaveHeaderName() : nullptr);
  // Seventeen zeroed bytes with sixteen copied always end in a NUL: a name field of sixteen
  // non-NUL bytes can never equal a name cut to fifteen, so it is refused.
  char stored[savechunk::kNameRoom + 2] = {};
  std::memcpy(stored, out->bytes.data() + out->header.offset + savechunk::kNameOffset, savechunk::kNameRoom + 1);
  if (expected != stored) {
    *reason = "the header name is not this game's";
    return false;
  }
  if (!walk.Next(savechunk::kInfo, kInfoSize, "INFO", &out->info, reason)) return false;
  const uint8_t* info = out->bytes.data() + out->info.offset;
  const int chunks = platform::GetLE32Signed(info + savechunk::info::kChunkCount);
  const int ext = platform::GetLE32Signed(info + savechunk::info::kExtCount);
  const int omake = platform::GetLE32Signed(info + savechunk::info::kOmakeClass);
  const int cutin = platform::GetLE32Signed(info + savechunk::info::kCutin);
  // The INFO counts are checked before they drive the walk, so a file cannot ask for more EXT
  // chunks than kMaxExtCount; with both switches on and three EXT chunks the count must be 13.
  if (ext < 0 || ext > kMaxExtCount || (omake != 0 && omake != 1) || (cutin != 0 && cutin != 1) ||
      chunks != kFixedChunks + omake + cutin + ext) {
    *reason = "the INFO counts do not agree";
    return false;
  }

  // The record alone (a save of an earlier version) or with the scripts'
  // names.
  if (!walk.Next(savechunk::kGameStatus, kGameStatusSize, kNamedGameStatusSize, "GAMESTATUS", &out->status,
                 reason))
    return false;
  // The walk accepted any size between the two; only these two exact sizes are valid.
  if (out->status.size != size_t{kGameStatusSize} && out->status.size != size_t{kNamedGameStatusSize}) {
    *reason = "the GAMESTATUS chunk is " + std::to_string(out->status.size) + " bytes, neither " +
              std::to_string(kGameStatusSize) + " nor " + std::to_string(kNamedGameStatusSize);
    return false;
  }
  if (!walk.Next(savechunk::kMiniCG, kMiniCGBody, kMiniCGBody + size_t{4} * kMaxMiniCGSide * kMaxMiniCGSide,
                 "MINICG", &out->miniCG, reason))
    return false;
  const uint8_t* miniCG = out->bytes.data() + out->miniCG.offset;
  out->width = platform::GetLE32Signed(miniCG + savechunk::minicg::kWidth);
  out->height = platform::GetLE32Signed(miniCG + savechunk::minicg::kHeight);
  // Width and height must match the chunk exactly: 32 by 36 needs kMiniCGBody + 4608 bytes.
  if (out->width < 0 || out->width > kMaxMiniCGSide || out->height < 0 ||
      out->height > kMaxMiniCGSide ||
      out->miniCG.size != kMiniCGBody + static_cast<size_t>(out->width) * out->height * 4) {
    *reason = "the thumbnail does not fill its chunk";
    return false;
  }
  if (!walk.Next(savechunk::kGameVar, kGameVarSize, "GAMEVAR", &out->gameVar, reason) ||
      !walk.Next(savechunk::kEffect, kEffectSize, "EFFECT", &out->effect, reason) ||
      !walk.Next(savechunk::kEffectFileName, kEffectFileNameSize, "EFFECTFILENAME", &out->effectFileName,
                 reason) ||
      !walk.Next(savechunk::kMessage, kMessageSize, "MESSAGE", &out->message, reason))
    return false;
  // The switches were checked to be 0 or 1 above, so these chunks are read only when INFO
  // announces them.
  if (omake && !walk.Next(savechunk::kOmakeClass, kOmakeClassSize, "OMAKECLASS", &out->omakeClass, reason))
    return false;
  if (cutin && !walk.Next(savechunk::kCutin, kCutinSize, "CUTIN", &out->cutin, reason)) return false;
  // Cleared because a Slot may be read into again.
  out->ext.clear();
  for (int i = 0; i < ext; ++i) {
    Chunk chunk{};
    const std::string what = "EXT" + std::to_string(i + 1);
    // Each EXT chunk is only bounded by kMaxExtSize, not by this game's extSizes_.
    if (!walk.Next(savechunk::kExt + i, kHeaderSize, kHeaderSize + size_t{kMaxExtSize}, what.c_str(), &chunk,
                   reason))
      return false;
    out->ext.push_back(chunk);
  }
  // Bytes after the last announced chunk make the whole file refused.
  if (!file.AtEnd()) {
    *reason = std::to_string(file.Remaining()) + " bytes follow the last chunk";
    return false;
  }
  return true;
}

void CCommonDataFile::Refuse(int slot, const std::string& reason) {
  refusal_ = reason;
  // Missing files are not logged, since most slots the screens peek at are empty.
  if (reason == kNoFile) return;
  platform::ErrorOutput(("save " + SlotShown(slot) + " (" + HostPath(SlotPath(slot)) + ") is damaged: " + reason)
                            .c_str());
}

void CCommonDataFile::TakeThumbnail(const Slot& file) {
  ++thumbnailSerial_;
  thumbnailWidth_ = file.width;
  thumbnailHeight_ = file.height;
  // ReadChunks already checked that the chunk holds exactly width times height pixels, so the loop
  // stays inside it.
  thumbnail_.resize(static_cast<size_t>(file.width) * file.height);
  const uint8_t* pixels = file.bytes.data() + file.miniCG.offset + kMiniCGBody;
  for (size_t i = 0; i < thumbnail_.size(); ++i) thumbnail_[i] = platform::GetLE32(pixels + 4 * i);
}

CCommonDataFile::FolderListing CCommonDataFile::ListSaveFolder() {
  return platform::ListFolder(GetSaveFolder());
}

int CCommonDataFile::Peek(int slot, const FolderListing& listing) {
  const std::string file = SlotFileName(slot);
  // An empty listing is taken as unknown and leads to a real read; otherwise only a slot whose
  // file name matches one listed, ignoring case, is opened, so "DATA3.SAV" matches slot 3.
  if (listing.empty() || std::any_of(listing.begin(), listing.end(), [&](const std::string& name) {
        return platform::EqualNoCase(name, file);
      }))
    return Peek(slot);
  PeekEmpty(slot, kNoFile);
  return 0;
}

void CCommonDataFile::PeekEmpty(int slot, const std::string& reason) {
  slot_ = slot;
  hasData_ = 0;
  refusal_.clear();
  // refusal_ is cleared and then set again by Refuse; damaged_ becomes 1 for every reason except a
  // missing file.
  Refuse(slot, reason);
  damaged_ = reason == kNoFile ? 0 : 1;
  std::memset(status_, 0, sizeof status_);
  std::memset(info_, 0, sizeof info_);
  std::memset(gameVar_, 0, sizeof gameVar_);
  thumbnail_.clear();
  thumbnailWidth_ = thumbnailHeight_ = 0;
  ++thumbnailSerial_;
}

int CCommonDataFile::Peek(int slot) {
  // The flags are reset first, so a failed read never leaves a former slot's state; the answer is
  // 1 only when the slot was read.
  slot_ = slot;
  hasData_ = 0;
  damaged_ = 0;
  refusal_.clear();
  Slot file;
  std::string reason;
  if (!ReadSlot(slot, &file, &reason)) {
    PeekEmpty(slot, reason);
    return 0;
  }
  const uint8_t* base = file.bytes.data();
  std::memcpy(info_, base + file.info.offset, kInfoSize);
  // Only the record part of the status is kept here, not the names or places beyond it.
  std::memcpy(status_, base + file.status.offset, kGameStatusSize);
  std::memcpy(gameVar_, base + file.gameVar.offset, kGameVarSize);
  TakeThumbnail(file);
  hasData_ = 1;
  return 1;
}

// Answers the saved mode word of the loaded status, or -1 without services or when the slot is
// refused.
int CCommonDataFile::Load(int slot) {
  if (!saves_) return -1;
  refusal_.clear();
  Slot file;
  std::string reason;
  if (!ReadSlot(slot, &file, &reason)) {
    Refuse(slot, reason);
    return -1;
  }
  uint8_t* base = file.bytes.data();
  // The file's own INFO goes to the game: it is the one these chunks were
  // written with.
  saves_->GetSaveData(savechunk::kInfo, base + file.info.offset, file.info.size);
  // A record beside from another save is logged, but the load goes on by the scripts' places in
  // the project list.
  if (!file.sideNote.empty()) platform::ErrorOutput(file.sideNote.c_str());
  // This status may be longer than the chunk: it carries what the record beside adds.
  saves_->GetSaveData(savechunk::kGameStatus, file.gameStatus.data(), file.gameStatus.size());
  TakeThumbnail(file);
  saves_->GetSaveData(savechunk::kGameVar, base + file.gameVar.offset, file.gameVar.size);
  saves_->GetSaveData(savechunk::kEffect, base + file.effect.offset, file.effect.size);
  saves_->GetSaveData(savechunk::kEffectFileName, base + file.effectFileName.offset,
                     file.effectFileName.size);
  saves_->GetSaveData(savechunk::kMessage, base + file.message.offset, file.message.size);
  // A size is nonzero only when the chunk was read, as INFO announced it.
  if (file.omakeClass.size)
    saves_->GetOmakeClass(base + file.omakeClass.offset + kHeaderSize,
                         file.omakeClass.size - kHeaderSize);
  if (file.cutin.size) saves_->GetSaveData(savechunk::kCutin, base + file.cutin.offset, file.cutin.size);
  for (size_t i = 0; i < file.ext.size(); ++i)
    saves_->GetExtSaveData(base + file.ext[i].offset + kHeaderSize,
                          file.ext[i].size - kHeaderSize, static_cast<int>(i));
  // The mode is read from the joined status, not from Peek's copy.
  return platform::GetLE32Signed(file.gameStatus.data() + kSavedModeOffset);
}

int CCommonDataFile::HasData() { return hasData_; }

int CCommonDataFile::GetSavedMode() { return platform::GetLE32Signed(status_ + kSavedModeOffset); }

const char* CCommonDataFile::GetStatusText(int type) {
  const int line = type >= 1 && type <= 3 ? type : 0;
  std::memcpy(statusText_, status_ + kStatusTextOffset + kStatusTextSize * line, kStatusTextSize);
  statusText_[kStatusTextSize - 1] = 0;
  return statusText_;
}

int CCommonDataFile::GetFileVersion() const { return platform::GetLE32Signed(info_ + savechunk::info::kVersion); }

// -1 when the file's whole version is greater; 2 when its bits 16 to 23 are lower; 0 when its bits
// 8 to 15 are at least the program's. Otherwise, as with file 0x010200 and program 0x010300, the
// answer is 2 in the print-message mode, or in the choice mode with scripts above zero, and 1
// otherwise.
int CCommonDataFile::CompareVersions(int file, int program, int savedMode, int scripts) {
  if (file > program) return -1;
  if ((file >> 16 & 0xFF) < (program >> 16 & 0xFF)) return 2;
  if ((file >> 8 & 0xFF) >= (program >> 8 & 0xFF)) return 0;
  const bool inScript = savedMode == modenumber::kPrintMessage ||
                        (savedMode == modenumber::kSelectMessage && scripts > 0);
  return inScript ? 2 : 1;
}

int CCommonDataFile::CheckVersion() {
  // A slot without data cannot be loaded by any program.
  if (!hasData_) return 2;
  // The script count comes from the status Peek kept.
  return CompareVersions(GetFileVersion(), version_, GetSavedMode(),
                         platform::GetLE32Signed(status_ + kScriptCountOffset));
}

int CCommonDataFile::IsLoadable() {
  const int check = CheckVersion();
  // Only answers 0 and 1 count as loadable.
  return check == 0 || check == 1 ? 1 : 0;
}

void CCommonDataFile::SetExtSize(int i, int size) {
  // An index outside the EXT chunks is ignored; a size is clamped to 0 through kMaxExtSize, as the
  // constructor does.
  if (i < 0 || i >= static_cast<int>(extSizes_.size())) return;
  extSizes_[i] = std::clamp(size, 0, kMaxExtSize);
}
