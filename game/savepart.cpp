/*
 * Builds a save slot's chunks and reads them back, and holds the save side's own state: the
 * thumbnail, the save comments, the EXT chunk table, the version words and the gallery and result
 * files. ReadSettings fills the settings first, and the Init steps use them to make the slot
 * layout, the EXT rows, the thumbnail size, the lists and the result table. PutSaveData and
 * GetSaveData route each chunk type to a Put or Get method. Most of these forward to the
 * CGameStateOwners walk; the thumbnail, the INFO version and the comments stay here. EXT rows go
 * to a mode owner, to a registered CAutoSaveSubData object, or to the game hooks, tried in that
 * order.
 */
#include "game/savepart.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "game/gamehooks.h"
#include "game/gameparts.h"
#include "game/gamestateowners.h"
#include "game/settingkeys.h"
#include "graphics/screenbuffer.h"
#include "message/autosave.h"
#include "modebase/commongeneral.h"
#include "modebase/modenames.h"
#include "modebase/modenumbers.h"
#include "platform/bytes.h"
#include "platform/system.h"
#include "platform/types.h"
#include "savedata/cglist.h"
#include "savedata/datafilesetup.h"
#include "savedata/extnametable.h"
#include "savedata/gamestatus.h"
#include "savedata/inttablefile.h"
#include "savedata/minicgmaker.h"
#include "savedata/savechunk.h"
#include "savedata/savedatafile.h"
#include "savedata/scenedata.h"
#include "savedata/systemfile.h"
#include "script/script.h"
#include "setup/namelist.h"
#include "setup/text.h"

namespace {

// Every chunk begins with this header, so chunk payload offsets below are counted from it.
constexpr size_t kHeader = savechunk::kHeaderSize;
// Size of the title's own extension save chunks.
constexpr int kMaxExtSaveDataSize = 1 << 24;
// "initに自動セーブデータが設定されていません:モード %d(%s)" and
// "...:サブモード %d" (CP932).
constexpr char kNoAutoSaveMode[] =
    "init\x82\xC9\x8E\xA9\x93\xAE\x83Z\x81[\x83u\x83\x66\x81[\x83^\x82\xAA\x90\xDD\x92\xE8"
    "\x82\xB3\x82\xEA\x82\xC4\x82\xA2\x82\xDC\x82\xB9\x82\xF1:\x83\x82\x81[\x83h %d(%s)";
// Used as a snprintf format: the first takes the mode number and its name, the second takes the
// sub-entry row.
constexpr char kNoAutoSaveSub[] =
    "init\x82\xC9\x8E\xA9\x93\xAE\x83Z\x81[\x83u\x83\x66\x81[\x83^\x82\xAA\x90\xDD\x92\xE8"
    "\x82\xB3\x82\xEA\x82\xC4\x82\xA2\x82\xDC\x82\xB9\x82\xF1:\x83T\x83u\x83\x82\x81[\x83h %d";

namespace savekeys {

using Key = IntKey<CSavePart::Settings>;
using S = CSavePart::Settings;

// ReadIntKeys sets each field from the setting of the same name; a key missing from the list
// leaves the field's default from Settings.
const Key kSaveKeys[] = {
    {"useCutinFlag", &S::useCutinFlag},
    {"miniCGReduce", &S::miniCGReduce},
    {"miniCGSizeX", &S::miniCGSizeX},
    {"miniCGSizeY", &S::miniCGSizeY},
    {"highVersion", &S::highVersion},
    {"middleVersion", &S::middleVersion},
    {"lowVersion", &S::lowVersion},
    {"noSceneListFlag", &S::noSceneListFlag},
    {"resultFlag", &S::resultFlag},
    {"autoResultNotice", &S::autoResultNotice},
};
}  // namespace savekeys

}  // namespace

// links_ copies the struct, but its list member is a reference to the game's pointer, so a list
// loaded later is seen through it.
CSavePart::CSavePart(const Links& links) : links_(links) {}

CSavePart::~CSavePart() = default;

void CSavePart::ReadSettings() {
  const CSetupList* list = links_.list;
  Settings& s = settings_;
  // The default for dataFileDontCreate comes from these two flags: when both are set the layout is
  // not made. An explicit "dataFileDontCreate" read next overrides that default.
  ReadInt(list, &s.saveClassDisable, "saveClassDisable");
  ReadInt(list, &s.loadClassDisable, "loadClassDisable");
  s.dataFileDontCreate = s.saveClassDisable && s.loadClassDisable ? 1 : 0;
  ReadInt(list, &s.dataFileDontCreate, "dataFileDontCreate");
  ReadIntKeys(list, &s, savekeys::kSaveKeys);
  ReadString(list, &s.saveHeaderName, "saveHeaderName");
  ReadInt(list, &s.extSaveDataNumber, "extSaveDataNumber");
  // Each chunk has its numbered size key, and the game reads at most
  // kMaxKeyedEntries of those: a larger count reads that many, one below 0
  // none, and the list is named either way.
  const int kept = std::clamp(s.extSaveDataNumber, 0, kMaxKeyedEntries);
  // For example, -3 is clamped to 0, and the message says no numbered chunks are kept.
  if (kept != s.extSaveDataNumber)
    TellGameValue("extSaveDataNumber", s.extSaveDataNumber,
                  kept == 0 ? std::string("below 0; the saves keep no numbered chunks")
                            : "more than the " + std::to_string(kMaxKeyedEntries) +
                                  " numbered chunks the game keeps; the first " +
                                  std::to_string(kMaxKeyedEntries) + " are kept");
  s.extSaveDataNumber = kept;
  // The variable name is only read when results are on; otherwise it stays null.
  if (s.resultFlag) ReadString(list, &s.getResultVarName, "getResultVarName");
}

// --- Init's steps ---

void CSavePart::MakeSaveSlotLayout() {
  // Without a layout, GetSaveSlotLayout returns null.
  if (!settings_.dataFileDontCreate) saveSlotLayout_ = std::make_unique<CDataFileSetup>();
}

void CSavePart::InitExtSaveData(bool faces) {
  const CSetupList* list = links_.list;
  extNameTable_ = std::make_unique<CExtDataNameTable>();
  const char* name = nullptr;
  // Mode keys are numbered from 1, and reading stops at the first missing key. A name with no mode
  // number (0 or below) is skipped without stopping, so later keys are still read.
  for (int i = 1; i <= kMaxKeyedEntries; ++i) {
    if (!ReadString(list, &name, NumberedKey("autoExtDataMode%d", i).c_str())) break;
    const int mode = modenames::GetModeNumber(name);
    if (mode > 0) extDataModes_.push_back(mode);
  }
  // Sub-entry names go through the EXT name table; the resulting numbers are later used as keys
  // into extSaveObjects_.
  for (int i = 1; i <= kMaxKeyedEntries; ++i) {
    if (!ReadString(list, &name, NumberedKey("autoExtDataSub%d", i).c_str())) break;
    const int sub = extNameTable_->SearchName(name);
    if (sub > 0) extDataSubs_.push_back(sub);
  }
  // The "face" row goes after all the listed sub-entries, so its row index depends on how many
  // names were read.
  if (faces) {
    const int face = extNameTable_->SearchName("face");
    if (face > 0) extDataSubs_.push_back(face);
  }
  // Unlike the mode and sub keys, these size keys are numbered from 0. A missing key reads as size
  // 0.
  for (int i = 0; i < settings_.extSaveDataNumber; ++i) {
    int size = 0;
    const std::string key = NumberedKey("extSaveDataSize%d", i);
    ReadInt(list, &size, key.c_str());
    if (size < 0 || size > kMaxExtSaveDataSize) {
      TellGameValue(key, size, "outside 0.." + std::to_string(kMaxExtSaveDataSize) + " bytes; the chunk is empty");
      size = 0;
    }
    // One entry is pushed for each clamped count, even an empty one, so extSaveDataSizes_ always
    // has extSaveDataNumber entries.
    extSaveDataSizes_.push_back(size);
  }
}

void CSavePart::InitMiniCGSize() {
  const Settings& s = settings_;
  const int width = links_.width, height = links_.height;
  if (s.miniCGReduce > 0) {
    // The width is rounded down to a multiple of 4. For example, 800 wide with miniCGReduce 6
    // gives 800/6 = 133, then 133/4*4 = 132; 600 high gives 100.
    miniCGWidth_ = width / s.miniCGReduce / 4 * 4;
    miniCGHeight_ = height / s.miniCGReduce;
  }
  // "miniCGSizeX" and "miniCGSizeY" override the reduced size; a side
  // larger than a save slot can hold would make slots that read back as
  // damaged, so it is refused and said.
  const struct {
    const char* key;
    int value;
    int* side;
  } overrides[] = {{"miniCGSizeX", s.miniCGSizeX, &miniCGWidth_},
                   {"miniCGSizeY", s.miniCGSizeY, &miniCGHeight_}};
  for (const auto& o : overrides) {
    // 0 or a negative value means no override, so the reduced size stays.
    if (o.value <= 0) continue;
    if (o.value <= CCommonDataFile::kMaxMiniCGSide) {
      *o.side = o.value;
      continue;
    }
    platform::ErrorOutput((CNameList::InitFileShown("game") + ": \"" + std::string(o.key) + "\" is " + std::to_string(o.value) +
                           ", more than the " + std::to_string(CCommonDataFile::kMaxMiniCGSide) +
                           " pixels a save slot's thumbnail may have; it stays " +
                           std::to_string(*o.side))
                              .c_str());
  }
}

// sceneDataFile_ has to exist before sceneList_, which takes its pointer. The CG list is made
// whether or not "noSceneListFlag" is set.
void CSavePart::MakeLists() {
  if (!settings_.noSceneListFlag) {
    sceneDataFile_ = std::make_unique<CSceneDataFile>();
    sceneList_ = std::make_unique<CSceneList>(links_.systemFile, sceneDataFile_.get());
  }
  cgList_ = std::make_unique<CCGList>(links_.systemFile);
}

void CSavePart::MakeResultTable(int resultVar) {
  // Without "resultFlag", resultTable_ stays null and getResultVar_ stays -1.
  if (!settings_.resultFlag) return;
  resultTable_ = std::make_unique<CIntTableFile>("result", kResultRows, 1024, 1, nullptr);
  getResultVar_ = resultVar;
}

CCommonSystemFile* CSavePart::GetSystemFile() const { return links_.systemFile; }

// --- Save chunks ---

void CSavePart::PutSaveData(int type, uint8_t* chunk, size_t size) {
  // Chunk types not listed are left untouched. The mini CG is written here, but the read side has
  // no case for it, and only the read side handles the INFO chunk.
  switch (type) {
    case savechunk::kGameStatus: PutGameStatus(chunk, size); break;
    case savechunk::kMiniCG: PutMiniCG(chunk, size); break;
    case savechunk::kGameVar: PutGameVar(chunk, size); break;
    case savechunk::kEffect: PutEffect(chunk, size); break;
    case savechunk::kEffectFileName: PutEffectFileName(chunk, size); break;
    case savechunk::kMessage: PutMessage(chunk, size); break;
    case savechunk::kCutin: PutCutin(chunk, size); break;
    default: break;
  }
}

void CSavePart::GetSaveData(int type, const uint8_t* chunk, size_t size) {
  switch (type) {
    case savechunk::kInfo: GetInfo(chunk, size); break;
    case savechunk::kGameStatus: GetGameStatus(chunk, size); break;
    case savechunk::kGameVar: GetGameVar(chunk, size); break;
    case savechunk::kEffect: GetEffect(chunk, size); break;
    case savechunk::kEffectFileName: GetEffectFileName(chunk, size); break;
    case savechunk::kMessage: GetMessage(chunk, size); break;
    case savechunk::kCutin: GetCutin(chunk, size); break;
    default: break;
  }
}

// Each part writes its own words (the composition root walks them), then
// the title's status text and the save comments.
void CSavePart::PutGameStatus(uint8_t* chunk, size_t size) {
  // A chunk smaller than the full status block is left untouched.
  if (!chunk || size < CCommonDataFile::kGameStatusSize) return;
  links_.owners.PutPartsStatus(chunk, size);
  namespace gs = gamestatus;
  // The parts' words come first, then the hook's status text at its offset, then the comment
  // lines, each kCommentSize bytes apart.
  gs::PutText(chunk + gs::kStatusExtraOffset, gs::kStatusExtraRoom + 2, links_.hooks->GetStatusExtra(),
              gs::kStatusExtraRoom);
  for (int line = 0; line < kCommentLines; ++line)
    gs::PutText(chunk + gs::kCommentOffset + gs::kCommentSize * line, gs::kCommentSize, saveComments_[line],
                gs::kCommentSize - 2);
}

const char* CSavePart::CheckGameStatus(const uint8_t* chunk, size_t size) {
  // Hands back whatever the owners' walk returns for this status block.
  return links_.owners.CheckPartsStatus(chunk, size);
}

// The parts read their words back in the walk's order; a status the
// scripts refuse is not restored.
void CSavePart::GetGameStatus(const uint8_t* chunk, size_t size) {
  // The flag is true when the running version is at least 1 above the version read from INFO. The
  // subtraction is done in int64_t so large words cannot overflow; for example, 0x010203 against
  // 0x010200 gives 3.
  links_.owners.GetPartsStatus(chunk, size, static_cast<int64_t>(GetVersion()) - loadedVersion_ >= 1);
}

void CSavePart::PutMiniCG(uint8_t* chunk, size_t size) {
  // Pixels start 16 bytes past the header. A chunk without room for that prefix gets nothing.
  if (!chunk || size < kHeader + 16) return;
  // room is the number of 4-byte pixels that fit. For example, a payload of 16 + 400 bytes holds
  // 100, and only that many thumbnail pixels are written.
  const size_t room = (size - kHeader - 16) / 4;
  const size_t n = std::min(room, miniCG_.size());
  for (size_t i = 0; i < n; ++i) platform::SetLE32(chunk + kHeader + 16 + 4 * i, miniCG_[i]);
}

void CSavePart::PutGameVar(uint8_t* chunk, size_t size) { links_.owners.PutPartChunk(savechunk::kGameVar, chunk, size); }
void CSavePart::PutEffect(uint8_t* chunk, size_t size) { links_.owners.PutPartChunk(savechunk::kEffect, chunk, size); }
void CSavePart::PutEffectFileName(uint8_t* chunk, size_t size) {
  links_.owners.PutPartChunk(savechunk::kEffectFileName, chunk, size);
}
void CSavePart::PutOmakeClass(uint8_t* body, size_t size) {
  links_.owners.PutPartChunk(savechunk::kOmakeClass, body, size);
}
void CSavePart::PutCutin(uint8_t* chunk, size_t size) { links_.owners.PutPartChunk(savechunk::kCutin, chunk, size); }
void CSavePart::PutMessage(uint8_t* chunk, size_t size) { links_.owners.PutPartChunk(savechunk::kMessage, chunk, size); }

void CSavePart::GetInfo(const uint8_t* chunk, size_t size) {
  // loadedVersion_ keeps its last value when the chunk is too short to hold the version word.
  if (chunk && size >= savechunk::info::kVersion + 4)
    loadedVersion_ = platform::GetLE32Signed(chunk + savechunk::info::kVersion);
}

void CSavePart::GetGameVar(const uint8_t* chunk, size_t size) {
  links_.owners.GetPartChunk(savechunk::kGameVar, chunk, size);
}
void CSavePart::GetEffect(const uint8_t* chunk, size_t size) {
  links_.owners.GetPartChunk(savechunk::kEffect, chunk, size);
}
void CSavePart::GetEffectFileName(const uint8_t* chunk, size_t size) {
  links_.owners.GetPartChunk(savechunk::kEffectFileName, chunk, size);
}
void CSavePart::GetOmakeClass(const uint8_t* body, size_t size) {
  links_.owners.GetPartChunk(savechunk::kOmakeClass, body, size);
}
void CSavePart::GetCutin(const uint8_t* chunk, size_t size) {
  links_.owners.GetPartChunk(savechunk::kCutin, chunk, size);
}
void CSavePart::GetMessage(const uint8_t* chunk, size_t size) {
  links_.owners.GetPartChunk(savechunk::kMessage, chunk, size);
}

// --- Thumbnail ---

void CSavePart::MakeMiniCG() {
  // Overlays are taken off before the screen is read, even when the method then returns early.
  links_.owners.TakeOverlaysOff();
  const uint32_t* screen = CScreenBuffer::GetBuffer();
  // With no screen or no thumbnail size, the previous thumbnail is kept as it was.
  if (!screen || miniCGWidth_ <= 0 || miniCGHeight_ <= 0) return;
  CMiniCGMaker maker;
  maker.SetSourceSize(CScreenBuffer::GetWidth(), CScreenBuffer::GetHeight());
  maker.SetMiniCGSize(miniCGWidth_, miniCGHeight_);
  maker.SetBlockSize(settings_.miniCGReduce);
  // The buffer is zeroed to width × height before the maker fills it.
  miniCG_.assign(static_cast<size_t>(miniCGWidth_) * miniCGHeight_, 0);
  maker.Make(screen, miniCG_.data());
}

void CSavePart::GetMiniCG(uint32_t* pixels, int sizeType, int width, int height) {
  if (!pixels) return;
  // The pixel count depends on sizeType: 0 gives 4800, -2 gives the current thumbnail's width ×
  // height, -1 gives the caller's width × height, and any other value gives 13200.
  int64_t count = 13200;
  if (sizeType == 0)
    count = 4800;
  else if (sizeType == -2)
    count = static_cast<int64_t>(miniCGWidth_) * miniCGHeight_;
  else if (sizeType == -1)
    count = static_cast<int64_t>(width) * height;
  if (count <= 0) return;
  // What the thumbnail does not hold reads as black.
  const int64_t have = std::min<int64_t>(count, static_cast<int64_t>(miniCG_.size()));
  std::copy(miniCG_.begin(), miniCG_.begin() + have, pixels);
  std::fill(pixels + have, pixels + count, 0u);
}

void CSavePart::GetMiniCGSize(int* width, int* height) {
  if (width) *width = miniCGWidth_;
  if (height) *height = miniCGHeight_;
}

// --- EXT chunks ---

std::vector<int>& CSavePart::ExtChunkSizes() {
  // Rows are laid out as mode rows first, then sub-entry rows, then the configured sizes. For
  // example, 2 modes, 1 sub and 3 sizes give indices 0–1, 2 and 3–5.
  const size_t rows = extDataModes_.size() + extDataSubs_.size();
  // The table is rebuilt only when its length differs from that total, so sizes set through
  // SetAutoSaveDataBy* survive later calls. A rebuild starts mode rows at 0.
  if (extChunkSizes_.size() != rows + extSaveDataSizes_.size()) {
    extChunkSizes_.assign(rows, 0);
    // A registered object's row holds its data behind the chunk header.
    for (size_t r = extDataModes_.size(); r < rows; ++r)
      if (const CAutoSaveSubData* object = ExtRowObject(static_cast<int>(r)))
        extChunkSizes_[r] = object->GetDataSize() + static_cast<int>(kHeader);
    extChunkSizes_.insert(extChunkSizes_.end(), extSaveDataSizes_.begin(), extSaveDataSizes_.end());
  }
  return extChunkSizes_;
}

int CSavePart::GetExtSaveDataCount() { return static_cast<int>(ExtChunkSizes().size()); }

int CSavePart::GetExtSaveDataSize(int i) {
  const std::vector<int>& sizes = ExtChunkSizes();
  // An index out of range reports size 0.
  return i >= 0 && i < static_cast<int>(sizes.size()) ? sizes[static_cast<size_t>(i)] : 0;
}

// Automatic rows go to their mode, sub-entry rows to the object registered
// under their key (SetExtSaveObject), the rest to the title.
CAutoSaveSubData* CSavePart::ExtRowObject(int i) const {
  const int first = static_cast<int>(extDataModes_.size());
  // Only sub-entry rows can have an object; mode rows and configured rows give null.
  if (i < first || i >= first + static_cast<int>(extDataSubs_.size())) return nullptr;
  const int key = extDataSubs_[static_cast<size_t>(i - first)];
  // The key range matches the extSaveObjects_ array; key 0 is never used.
  return key >= 1 && key < kExtObjectKeys ? extSaveObjects_[key] : nullptr;
}

int CSavePart::ExtRowModeNumber(int i) const {
  // Rows past the mode rows give 0, which the callers read as "no mode".
  return i >= 0 && i < static_cast<int>(extDataModes_.size()) ? extDataModes_[static_cast<size_t>(i)] : 0;
}

// An automatic row is kept by its mode when the mode is made.
void CSavePart::PutExtSaveData(uint8_t* chunk, size_t size, int i) {
  const int mode = ExtRowModeNumber(i);
  // The mode's owner is tried first. If it does not take the row, the code falls through to the
  // object and then the hook. Mode rows have no object, so the hook gets them.
  if (mode >= 1 && links_.owners.PutModeExtRow(mode, chunk, size, i)) return;
  if (CAutoSaveSubData* object = ExtRowObject(i); object && chunk && size >= kHeader)
    object->SaveData(chunk + kHeader, size - kHeader);
  else
    links_.hooks->PutExtSaveDataDefault(chunk, size, i);
}

void CSavePart::GetExtSaveData(const uint8_t* chunk, size_t size, int i) {
  const int mode = ExtRowModeNumber(i);
  // Mirrors PutExtSaveData: the mode owner is tried, then the object at chunk + header, then the
  // hook's default.
  if (mode >= 1 && links_.owners.GetModeExtRow(mode, chunk, size, i)) return;
  if (CAutoSaveSubData* object = ExtRowObject(i); object && chunk && size >= kHeader)
    object->LoadData(chunk + kHeader, size - kHeader);
  else
    links_.hooks->GetExtSaveDataDefault(chunk, size, i);
}

void CSavePart::SetAutoSaveDataByMode(int mode, int size) {
  // If the same mode is listed twice, only its first row is found.
  const auto row = std::find(extDataModes_.begin(), extDataModes_.end(), mode);
  if (row == extDataModes_.end()) {
    char text[256];
    std::snprintf(text, sizeof text, kNoAutoSaveMode, mode, modenames::GetModeName(mode));
    platform::MessageBox(nullptr, text, "Error", MB_OK | MB_ICONWARNING);
    return;
  }
  // The load and save screens learn the size when they exist.
  ExtChunkSizes()[static_cast<size_t>(row - extDataModes_.begin())] = std::max(size, 0);
}

void CSavePart::SetAutoSaveDataBySubMode(int row, int size) {
  std::vector<int>& sizes = ExtChunkSizes();
  // row is counted from the first sub-entry row; for example, with 2 mode rows, row 1 is chunk 3.
  // The bound is the whole table, so a row past the sub-entries reaches the configured rows.
  const int64_t chunk = static_cast<int64_t>(row) + static_cast<int64_t>(extDataModes_.size());
  if (row < 0 || chunk >= static_cast<int64_t>(sizes.size())) {
    char text[256];
    std::snprintf(text, sizeof text, kNoAutoSaveSub, row);
    platform::MessageBox(nullptr, text, "Error", MB_OK | MB_ICONWARNING);
    return;
  }
  sizes[static_cast<size_t>(chunk)] = std::max(size, 0);
}

void CSavePart::SetExtSaveObject(int key, CAutoSaveSubData* object) {
  // Keys outside 1..kExtObjectKeys-1 are ignored without any message.
  if (key >= 1 && key < kExtObjectKeys) extSaveObjects_[key] = object;
}

void CSavePart::ForgetExtSaveObject(const CAutoSaveSubData* object) {
  // Every key holding this object is cleared, so an object registered under several keys is
  // removed from all of them.
  for (CAutoSaveSubData*& o : extSaveObjects_)
    if (o == object) o = nullptr;
}

int CSavePart::GetExtDataValue() const { return links_.owners.GetKeyFlagModeWord(); }

int CSavePart::SetVersion(int high, int middle, int low) {
  // In unsigned, so a large high part wraps instead of overflowing.
  version_ = static_cast<int>(static_cast<uint32_t>(high) << 16 | static_cast<uint32_t>(middle) << 8 |
                              static_cast<uint32_t>(low));
  return version_;
}

// --- The system file ---

void CSavePart::SaveSystemFile() {
  // Order: the before-hook, then the parts copy their data into the system file, then it is saved,
  // then the result table is saved, then the after-hook.
  links_.hooks->OnBeforeSaveSystemFile();
  if (links_.systemFile) {
    links_.owners.StorePartsSystemData();
    links_.systemFile->Save(0);
  }
  if (settings_.resultFlag && resultTable_) resultTable_->Save();
  links_.hooks->OnAfterSaveSystemFile();
}

// --- Kept game state ---

// Each part keeps, restores and clears its own state.
void CSavePart::KeepGameState() { links_.owners.KeepPartsState(); }
void CSavePart::RestoreGameState() { links_.owners.RestorePartsState(); }
void CSavePart::ClearGameState() { links_.owners.ClearPartsState(); }

// --- Last slot and save comments ---

int CSavePart::GetLastSaveSlot() {
  // The system file stores slot + 1, so a stored 0 reads as -1 (no slot), and with no system file
  // the result is also -1.
  return links_.systemFile ? links_.systemFile->GetSystemData(CCommonSystemFile::kLastSlotOffset) - 1 : -1;
}

int CSavePart::SetLastSaveSlot(int slot) {
  if (links_.systemFile) links_.systemFile->SetSystemData(CCommonSystemFile::kLastSlotOffset, slot + 1);
  // The stored value is returned even when there is no system file to hold it.
  return slot + 1;
}

void CSavePart::SetSaveComment(const char* text, int line) {
  if (line < 0 || line >= kCommentLines) return;
  // At most kCommentSize - 2 bytes of text are kept. A line outside 0..3 is ignored.
  gamestatus::PutText(reinterpret_cast<uint8_t*>(saveComments_[line]), kCommentSize, text, kCommentSize - 2);
}

void CSavePart::SwapSaveComments() {
  // Each line's first byte is kept aside while the lines are out, which
  // empties them.
  for (int i = 0; i < kCommentLines; ++i) std::swap(hiddenComments_[i], saveComments_[i][0]);
}
