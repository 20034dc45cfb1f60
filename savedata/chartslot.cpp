/*
 * Keeps the flow chart's progress for each node: a flag byte per node, one open bit per node
 * packed into 32-bit words, and passed and seen bytes kept in two side files in the save folder.
 * Each node has a slot file holding the game status record and three run-length blocks (variables,
 * flags and open words). LoadSlot checks the whole file before it changes anything. The open words
 * and flags also travel raw in the save's extension chunk. A side file left at an older, smaller
 * chart count's size is widened on load.
 */
#include "savedata/chartslot.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "platform/bytereader.h"
#include "platform/bytes.h"
#include "platform/files.h"
#include "platform/system.h"
#include "savedata/keptaside.h"
#include "savedata/savechunk.h"
#include "savedata/savedatafile.h"
#include "savedata/savefolder.h"
#include "savedata/slotscripts.h"
#include "script/gamevars.h"
#include "services/saveservices.h"
#include "services/variableservices.h"

namespace {

constexpr size_t kRecordSize = CCommonDataFile::kGameStatusSize;
// The value whose runs are packed in the open-word block; -1 is a word with all 32 of its nodes
// open.
constexpr int32_t kOpenRun = -1;

// Example: RoundUp(100, 16) = 112.
size_t RoundUp(size_t n, size_t m) { return (n + m - 1) / m * m; }

void AppendWord(std::vector<uint8_t>* out, int32_t v) {
  const size_t at = out->size();
  out->resize(at + 4);
  platform::SetLE32(out->data() + at, static_cast<uint32_t>(v));
}


// The length word of a block about to be filled; the caller sets it after.
size_t BeginBlock(std::vector<uint8_t>* out) {
  AppendWord(out, 0);
  return out->size();
}
// The length counts only the bytes after the length word.
void EndBlock(std::vector<uint8_t>* out, size_t body) {
  platform::SetLE32(out->data() + body - 4, static_cast<uint32_t>(out->size() - body));
}

std::string SideFilePath(const char* name) { return std::string(GetSaveFolder()) + "\\" + name; }

}  // namespace

CChartSlots::CChartSlots(const Roles& game, int charts, int block) : saves_(game.saves), vars_(game.variables) {
  // A chart or block count below 1, or one whose product exceeds kMaxNodes, is ignored, and the
  // members keep their defaults.
  if (charts >= 1 && block >= 1 && static_cast<int64_t>(charts) * block <= kMaxNodes) {
    charts_ = charts;
    block_ = block;
  }
  const size_t nodes = static_cast<size_t>(GetNodeCount());
  // For 100 nodes this gives 112 flag bytes, four open words (ceil(100/32) = 4, already a multiple
  // of 4), 100 passed bytes and 100 seen bytes. Every open bit starts set.
  flags_.assign(RoundUp(nodes, 16), 0);
  open_.assign(RoundUp((nodes + 31) / 32, 4), -1);
  passed_.assign(nodes, 0);
  seen_.assign(RoundUp(nodes, 4), 0);
}

void CChartSlots::ClearFlags() { std::fill(flags_.begin(), flags_.end(), 0); }

bool CChartSlots::GetOpenBit(int n) const {
  if (!IsNode(n)) return false;
  // Node n sits in word n / 32 at bit n % 32. The word is read unsigned, so the shift brings in no
  // sign bits.
  return (static_cast<uint32_t>(open_[static_cast<size_t>(n) / 32]) >> (n % 32) & 1) != 0;
}

void CChartSlots::SetOpenBit(int n, bool on) {
  if (!IsNode(n)) return;
  uint32_t word = static_cast<uint32_t>(open_[static_cast<size_t>(n) / 32]);
  const uint32_t bit = 1u << (n % 32);
  word = on ? word | bit : word & ~bit;
  open_[static_cast<size_t>(n) / 32] = static_cast<int32_t>(word);
}

// --- Extension chunk ---

void CChartSlots::SaveExtData(uint8_t* buffer, size_t size) const {
  // The layout is open_ as little-endian words, then flags_ raw. A buffer smaller than ExtSize()
  // is left untouched.
  if (!buffer || size < ExtSize()) return;
  for (size_t i = 0; i < open_.size(); ++i)
    platform::SetLE32(buffer + 4 * i, static_cast<uint32_t>(open_[i]));
  std::memcpy(buffer + 4 * open_.size(), flags_.data(), flags_.size());
}

void CChartSlots::LoadExtData(const uint8_t* buffer, size_t size) {
  // Only an exact size is read, because the open words and flag bytes carry no length of their
  // own.
  if (!buffer || size != ExtSize()) {
    // A body of another chart's settings: start this game's chart afresh.
    platform::DebugPrintf("chart: extension body of %zu bytes, %zu expected\n", size, ExtSize());
    ClearFlags();
    std::fill(open_.begin(), open_.end(), -1);
    return;
  }
  for (size_t i = 0; i < open_.size(); ++i) open_[i] = platform::GetLE32Signed(buffer + 4 * i);
  std::memcpy(flags_.data(), buffer + 4 * open_.size(), flags_.size());
}

// --- Run-length blocks ---

void CChartSlots::AppendWords(std::vector<uint8_t>* out, const int32_t* v, size_t n, int32_t run) {
  // Each word other than run is written as itself, and a stretch of run values becomes the pair
  // (run, count). With run 0, the values 5, 0, 0, 0, 7 give 5, 0, 3, 7, and a lone run value costs
  // two words.
  const size_t body = BeginBlock(out);
  int32_t pending = 0;
  auto flush = [&] {
    if (!pending) return;
    AppendWord(out, run);
    AppendWord(out, pending);
    pending = 0;
  };
  for (size_t i = 0; i < n; ++i) {
    if (v[i] == run) {
      ++pending;
      continue;
    }
    flush();
    AppendWord(out, v[i]);
  }
  flush();
  EndBlock(out, body);
}

void CChartSlots::AppendBytes(std::vector<uint8_t>* out, const uint8_t* v, size_t n) {
  const size_t body = BeginBlock(out);
  int pending = 0;
  auto flush = [&] {
    if (!pending) return;
    out->push_back(0);
    out->push_back(static_cast<uint8_t>(pending));
    pending = 0;
  };
  for (size_t i = 0; i < n; ++i) {
    if (v[i] == 0) {
      // Zero bytes pack as (0, count), and the count stops at 255 so it fits in its byte: 300
      // zeros give 0 255 0 45.
      if (++pending == 255) flush();
      continue;
    }
    flush();
    out->push_back(v[i]);
  }
  flush();
  EndBlock(out, body);
}

void CChartSlots::DecodeWords(const uint8_t* body, size_t size, int32_t run, int32_t* out,
                              size_t n) {
  size_t at = 0, put = 0;
  // Decoding stops at the body's end or once n values are written. Values the body does not supply
  // keep their earlier contents.
  while (at + 4 <= size && put < n) {
    const int32_t v = platform::GetLE32Signed(body + at);
    at += 4;
    int64_t count = 1;
    // A run marker with no count word after it ends the decoding. A count of 0 or less writes
    // nothing.
    if (v == run) {
      if (at + 4 > size) break;
      count = platform::GetLE32Signed(body + at);
      at += 4;
    }
    for (; count > 0 && put < n; --count) out[put++] = v;
  }
}

void CChartSlots::DecodeBytes(const uint8_t* body, size_t size, uint8_t* out, size_t n) {
  size_t at = 0, put = 0;
  while (at < size && put < n) {
    const uint8_t v = body[at++];
    int count = 1;
    // A zero byte is followed by its count. A final zero with no count after it ends the decoding.
    if (v == 0) {
      if (at >= size) break;
      count = body[at++];
    }
    for (; count > 0 && put < n; --count) out[put++] = v;
  }
}

// --- Slot files ---

std::string CChartSlots::SlotPath(int chart1Based, int node) {
  // A slot lives in its chart's 1-based folder but keeps the node's number across all charts.
  char name[64];
  std::snprintf(name, sizeof name, "\\chart%d\\slot%d.dat", chart1Based, node);
  return GetSaveFolder() + std::string(name);
}

// With block 100, node 250 goes to chart3\slot250.dat.
std::string CChartSlots::SlotPathOf(int node) const { return SlotPath(node / block_ + 1, node); }

// A folder that exists already or cannot be made gives no report here.
void CChartSlots::CreateChartFolders() const {
  for (int c = 1; c <= charts_; ++c) {
    char name[32];
    std::snprintf(name, sizeof name, "\\chart%d", c);
    platform::CreateDirectory(GetSaveFolder() + std::string(name));
  }
}

std::vector<uint8_t> CChartSlots::BuildSlotFile(std::vector<uint8_t>* status) const {
  // The game's status with the scripts' names and places; the file keeps
  // its record, the record beside it the rest.
  std::vector<uint8_t> placed(gamestatus::kPlacedStatusSize, 0);
  if (saves_) saves_->PutGameStatus(placed.data(), placed.size());
  CCommonDataFile::StampGameStatus(placed.data());
  // Only the first kRecordSize bytes go into the slot file. The caller gets the whole placed
  // status for the record written beside it.
  std::vector<uint8_t> file(placed.begin(), placed.begin() + kRecordSize);
  if (status) *status = std::move(placed);
  int32_t vars[kVarCount];
  for (int i = 0; i < kVarCount; ++i) vars[i] = vars_ ? vars_->GetVar(i) : 0;
  // The blocks go in the order variables, flags, open words, which is the order CheckSlotFile and
  // LoadSlot read them in.
  AppendWords(&file, vars, kVarCount, 0);
  AppendBytes(&file, flags_.data(), flags_.size());
  AppendWords(&file, open_.data(), open_.size(), kOpenRun);
  return file;
}

// Returns 1 on success, and 0 for a node out of range or a failed write.
int CChartSlots::SaveSlot(int n) {
  if (!IsNode(n)) return 0;
  std::vector<uint8_t> status;
  const std::vector<uint8_t> file = BuildSlotFile(&status);
  const std::string path = SlotPathOf(n);
  std::string error, failed;
  if (!slotscripts::WriteSlot(path, file, status.data(), &failed, &error)) {
    // The story goes on, and only a later jump back to this node finds the
    // previous state (or none): the player is told once a run, stderr
    // every time.
    // Either write failing leaves the slot as it was: the slot is named.
    ReportUnsavedFile("the chart slot", path, error, FirstRoutineSaveFailure(RoutineSave::kChartSlot));
    return 0;
  }
  return 1;
}

const char* CChartSlots::CheckSlotFile(const std::vector<uint8_t>& bytes, const std::vector<uint8_t>* status) const {
  if (bytes.size() < kRecordSize) return "the file is shorter than its game status";
  const uint8_t* p = bytes.data();
  // The name is compared together with its terminating zero, 11 bytes in all.
  if (platform::GetLE32Signed(p) != static_cast<int32_t>(kRecordSize) ||
      platform::GetLE32Signed(p + 4) != kRecordType ||
      std::memcmp(p + savechunk::kNameOffset, "GAMESTATUS", 11) != 0)
    return "the game status header is not ours";
  size_t at = kRecordSize;
  // Every block length is shown to fit here, and LoadSlot relies on that. The flag block (block 1)
  // may have any length; the two word blocks must be whole words.
  for (int block = 0; block < 3; ++block) {
    if (bytes.size() - at < 4) return "a block length is missing";
    const int32_t length = platform::GetLE32Signed(p + at);
    at += 4;
    if (length < 0 || static_cast<size_t>(length) > bytes.size() - at)
      return "a block overshoots the file";
    if (block != 1 && length % 4 != 0) return "a word block is not whole words";
    at += static_cast<size_t>(length);
  }
  if (at != bytes.size()) return "bytes follow the last block";
  // The saves service judges the placed status from the record beside the file when there is one,
  // and the file's own record otherwise.
  if (saves_) {
    const bool placed = status && !status->empty();
    if (const char* reason = saves_->CheckGameStatus(placed ? status->data() : p, placed ? status->size() : kRecordSize))
      return reason;
  }
  return nullptr;
}

size_t CChartSlots::MaxSlotFileSize() const {
  // The game status, three length words, and each block at its longest
  // encoding: a word block two words for every word, the flag block two
  // bytes for every byte.
  return kRecordSize + 3 * 4 + 8 * static_cast<size_t>(kVarCount) + 2 * flags_.size() +
         8 * open_.size();
}

namespace {
// Reads a file of at most `limit` bytes; false with the reason when it
// cannot be read or is longer (nothing of it is read then).
bool ReadFileWithin(const std::string& path, size_t limit, std::vector<uint8_t>* out,
                    std::string* reason) {
  if (platform::IsDirectory(path)) {
    *reason = "it is a folder";
    return false;
  }
  FILE* f = platform::FileOpen(path, "rb");
  if (!f) {
    *reason = "it cannot be read";
    return false;
  }
  platform::ByteReader file(f, -1);
  bool read = false;
  // The size is checked before any read, so an oversized file is never loaded.
  if (file.Size() > static_cast<int64_t>(limit)) {
    *reason = "the file is " + std::to_string(file.Size()) + " bytes, longer than the " +
              std::to_string(limit) + " it can be";
  } else {
    read = file.ReadRest(out);
    if (!read) *reason = "it cannot be read";
  }
  std::fclose(f);
  return read;
}
}  // namespace

int CChartSlots::LoadSlot(int n) {
  if (!IsNode(n)) return 0;
  const std::string path = SlotPathOf(n);
  // A missing slot is no error: it returns 0 without a message.
  if (!platform::FileExists(path)) return 0;
  std::vector<uint8_t> bytes, status;
  std::string why;
  const char* reason = nullptr;
  if (!ReadFileWithin(path, MaxSlotFileSize(), &bytes, &why)) {
    reason = why.c_str();
  } else {
    // The record, with the scripts' names and places of the record beside
    // it where that is this file's; else the slot is read as a save that
    // does not record them.
    slotscripts::SideMatch side = slotscripts::SideMatch::kNone;
    // status starts as the file's record, and ReadSlotStatus may replace it with the placed status
    // from the record beside it.
    if (bytes.size() >= kRecordSize) {
      status.assign(bytes.begin(), bytes.begin() + kRecordSize);
      side = slotscripts::ReadSlotStatus(path, bytes.data(), bytes.size(), bytes.data(), &status, &why);
    }
    // A damaged record beside the file refuses the slot. A stale one only warns, and the file's
    // own record is used.
    if (side == slotscripts::SideMatch::kDamaged) {
      reason = why.c_str();
    } else if (side == slotscripts::SideMatch::kStale) {
      platform::ErrorOutput(("the chart slot " + HostPath(path) + ": the record beside it is another save's; " +
                             "it loads by the scripts' places in the project list")
                                .c_str());
    }
    if (!reason) reason = CheckSlotFile(bytes, &status);
  }
  // Every refusal happens here, before any game state changes, so a refused slot leaves the
  // running game as it was.
  if (reason) {
    platform::ErrorOutput(("the chart slot " + HostPath(path) + " is refused: " + reason).c_str());
    return 0;
  }
  const uint8_t* p = bytes.data();
  if (saves_) saves_->GetGameStatus(status.data(), status.size());
  size_t at = kRecordSize;
  // Reads a length word and steps past its body. CheckSlotFile has already shown that each length
  // fits the file.
  auto block = [&](const uint8_t** body) {
    const size_t length = static_cast<size_t>(platform::GetLE32Signed(p + at));
    *body = p + at + 4;
    at += 4 + length;
    return length;
  };
  const uint8_t* body = nullptr;
  // Variables decode with run value 0 into an array zeroed first, so a short block leaves the rest
  // at 0.
  size_t length = block(&body);
  int32_t vars[kVarCount] = {};
  DecodeWords(body, length, 0, vars, kVarCount);
  if (vars_)
    for (int i = 0; i < kVarCount; ++i)
      // The variables the system file keeps across games stay as they are.
      if (!CGameVariables::IsKeptVar(i)) vars_->SetVar(i, vars[i]);
  // Flags and open words decode over the current arrays, so entries the blocks do not cover keep
  // what they held.
  length = block(&body);
  DecodeBytes(body, length, flags_.data(), flags_.size());
  length = block(&body);
  DecodeWords(body, length, kOpenRun, open_.data(), open_.size());
  return 1;
}

// --- Side files ---

size_t CChartSlots::OlderSideFileNodes(size_t length, size_t roundTo) const {
  // Tries each chart count below the current one. With block 100, a 200-byte mita.dat (rounded to
  // 4) matches two charts and gives 200 nodes; no match gives 0.
  for (int charts = 1; charts < charts_; ++charts) {
    const size_t nodes = static_cast<size_t>(charts) * block_;
    if (RoundUp(nodes, roundTo) == length) return nodes;
  }
  return 0;
}

void CChartSlots::ReadSideFile(const char* name, size_t roundTo, std::vector<uint8_t>* bytes, bool* hold) {
  const std::string path = SideFilePath(name);
  std::string raw, reason;
  *hold = false;
  // A missing file leaves the bytes as they are, zeros from the constructor on a first load, and
  // hold stays off.
  switch (ReadFixedSizeFile(path, bytes->size(), &raw, &reason)) {
    case SaveFileState::kMissing:
      return;
    case SaveFileState::kSound:
      std::memcpy(bytes->data(), raw.data(), bytes->size());
      return;
    case SaveFileState::kDamaged:
      break;
  }
  // A damaged file's contents are not used, so the bytes start from zeros.
  std::fill(bytes->begin(), bytes->end(), 0);
  // A game update that adds charts: the shorter file, read whole, holds the
  // first charts' marks.
  const bool whole = platform::FileSize(path) == static_cast<long long>(raw.size());
  // A file is widened only when it was read whole and has an older chart count's size. Its bytes
  // fill the first nodes, and the new size is written back at once. Otherwise the file is set
  // aside, and if that fails, hold is set so WriteSideFile will not write over it.
  if (const size_t older = whole ? OlderSideFileNodes(raw.size(), roundTo) : 0; older > 0) {
    std::memcpy(bytes->data(), raw.data(), older);
    WriteSideFile(name, *bytes, false);
    return;
  }
  *hold = !SetDamagedFileAside("the flow-chart file", path, reason, "its marks start empty");
}

int CChartSlots::WriteSideFile(const char* name, const std::vector<uint8_t>& bytes, bool hold) {
  const std::string path = SideFilePath(name);
  // A held file is never overwritten, and the refusal is reported on every call.
  if (hold) {
    platform::ErrorOutput(("the flow-chart file " + HostPath(path) +
                           " is not saved: the damaged file there could not be kept aside")
                              .c_str());
    return 0;
  }
  std::string error;
  if (platform::WriteWholeFile(path, bytes.data(), bytes.size(), &error)) return 1;
  ReportUnsavedFile("the flow-chart file", path, error);
  return 0;
}

namespace {

// True when the file at path holds exactly these bytes, whole.
bool FileHolds(const std::string& path, const std::vector<uint8_t>& bytes) {
  // Any read problem counts as a difference, so the file gets rewritten.
  std::string raw, reason;
  return ReadFixedSizeFile(path, bytes.size(), &raw, &reason) == SaveFileState::kSound &&
         std::memcmp(raw.data(), bytes.data(), bytes.size()) == 0;
}

}  // namespace

// tsuka.dat holds exactly one byte per node (roundTo 1) and mita.dat is padded to 4, matching the
// sizes the constructor gave passed_ and seen_.
void CChartSlots::LoadPassedBits() { ReadSideFile("tsuka.dat", 1, &passed_, &holdPassed_); }
// A file that already holds the bytes is left as it is: the game writes
// both files as it ends, mostly unchanged, and each new file costs the
// disk a sync.
int CChartSlots::SavePassedBits() const {
  // A held file skips the comparison and goes straight to WriteSideFile, which refuses it.
  if (!holdPassed_ && FileHolds(SideFilePath("tsuka.dat"), passed_)) return 1;
  return WriteSideFile("tsuka.dat", passed_, holdPassed_);
}
void CChartSlots::LoadSeenBits() { ReadSideFile("mita.dat", 4, &seen_, &holdSeen_); }
int CChartSlots::SaveSeenBits() const {
  if (!holdSeen_ && FileHolds(SideFilePath("mita.dat"), seen_)) return 1;
  return WriteSideFile("mita.dat", seen_, holdSeen_);
}
