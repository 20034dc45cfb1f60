/*
 * Implements CNameList, a growable array of fixed 128-byte slots, and CNameListTokens, the
 * byte-at-a-time splitter that LoadTokens runs over a whole file held in memory. Slots at cleared_
 * and beyond hold raw malloc bytes, so every writer calls ClearTo before it touches a slot.
 * Settings lists loaded by LoadInit keep keys in even slots and values in odd ones. They get a
 * hash index over their keys, and their keys go into a process-wide record guarded by
 * g_settingsMutex. SearchKey marks keys in that record as asked or missing, and ReportUnaskedKeys
 * and the setup:: queries read it back. Any change to a key slot or to the count drops the index.
 */
#include "setup/namelist.h"
#include "setup/settingskeys.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>
#include <set>
#include <string>
#include <vector>

#include "platform/codec.h"
#include "platform/files.h"
#include "platform/system.h"
#include "setup/text.h"

namespace {

// メモリー不足にゃ
constexpr const char kNoMemory[] = "\x83\x81\x83\x82\x83\x8A\x81\x5B\x95\x73\x91\xAB\x82\xC9\x82\xE1";
// 変数の長さに問題がありますにゃ
constexpr const char kTokenTooLong[] =
    "\x95\xCF\x90\x94\x82\xCC\x92\xB7\x82\xB3\x82\xC9\x96\xE2\x91\xE8\x82\xAA\x82\xA0\x82\xE8"
    "\x82\xDC\x82\xB7\x82\xC9\x82\xE1";
// namelistエラー error=%d:%s size=%d
constexpr const char kSizeError[] = "namelist\x83\x47\x83\x89\x81\x5B error=%d:%s size=%d";

// Reserve rounds each growth up to a multiple of this many slots.
constexpr int kGrowStep = 100;
// InvertFile complements a file in stack blocks of this many bytes.
constexpr size_t kInvertBlock = 8192;

// -1 until the first settings list asks whether "init2" exists.
int g_init2 = -1;

// Armed by FailAllocations and counted down by ListAlloc; both zero means no allocation is made to
// fail.
int g_failAfter = 0;
int g_failCount = 0;

// With failures armed, the next g_failAfter calls succeed, then g_failCount calls return null,
// then allocation is normal again. A zero-byte request asks for one byte, so a null result from
// malloc can only mean failure.
void* ListAlloc(size_t bytes, bool zeroed) {
  if (g_failCount > 0) {
    if (g_failAfter > 0) {
      --g_failAfter;
    } else {
      --g_failCount;
      return nullptr;
    }
  }
  if (bytes == 0) bytes = 1;
  return zeroed ? std::calloc(bytes, 1) : std::malloc(bytes);
}

void Box(const char* text, const char* caption, int style = MB_OK) {
  platform::MessageBox(nullptr, text, caption, style);
}

// NUL is taken as a blank: a stray NUL inside a file separates tokens
// instead of stopping the reader on an empty token for ever.
bool IsBlank(unsigned char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\0';
}

// A list's box: the message, and on its second line the list's path.
std::string ListBoxText(const char* message, const char* path) {
  return std::string(message) + "\n" + path;
}

// A list past what the reader takes: a line on stderr and the box, each
// naming the file.
void TooLarge(const char* path, const std::string& why) {
  platform::ErrorOutput((std::string(path) + ": the list is too large: " + why).c_str());
  Box(ListBoxText("the list is too large", path).c_str(), "ERROR");
}

// True when `pos` holds a comma that ends its line: only blanks or TABs
// follow it up to a line break or the end of the text.
bool CommaEndsLine(const char* text, size_t pos, size_t length) {
  // Examples: at the comma of "key,  \r\n" this gives true. At the comma of "key,value" it gives
  // false. At a comma that is the last byte of the text it gives true.
  if (pos >= length || text[pos] != ',') return false;
  for (++pos; pos < length; ++pos) {
    const char c = text[pos];
    if (c == '\r' || c == '\n') return true;
    if (c != ' ' && c != '\t' && c != '\0') return false;
  }
  return true;
}

// The keys of every settings list loaded in this run, with whether anything
// asked for them. A file loaded by several lists has one entry.
struct SettingsKey {
  std::string name;
  int line = 0;
  bool asked = false;
  uint32_t hash = 0;  // FoldedHash of the name
};
// LoadInit adds one entry per distinct path, matched exactly, so two lists loading the same file
// share its keys and its asked marks.
struct SettingsFile {
  std::string path;
  std::vector<SettingsKey> keys;
  // Keys asked for that the list lacks (folded to small letters, and as
  // first asked), while they are recorded.
  std::set<std::string> missingFolded;
  std::vector<std::string> missing;
};
// Read without the lock: the game never turns it on.
std::atomic<bool> g_recordMissing{false};
// Guards g_settingsFiles, g_settingsGeneration and each list's askedSlots_.
std::mutex g_settingsMutex;
std::vector<SettingsFile> g_settingsFiles;
// Raised when the record is forgotten: a list of an earlier record marks
// nothing in the new one.
int g_settingsGeneration = 0;

// An empty slot never matches, so cleared, deleted and empty-value slots are not found, even when
// the text searched for is empty.
bool Matches(const char* slot, const char* text, bool caseInsensitive) {
  if (slot[0] == '\0') return false;
  return caseInsensitive ? setup::EqualNoCase(slot, text) : std::strcmp(slot, text) == 0;
}

// FNV-1a over a key as EqualNoCase reads it: ASCII letters folded to upper
// case, both bytes of a double-byte character as they are. Keys that
// EqualNoCase (or strcmp) takes as equal hash alike.
uint32_t FoldedHash(const char* text) {
  uint32_t hash = 2166136261u;
  for (size_t i = 0; text[i] != '\0'; ++i) {
    auto c = static_cast<unsigned char>(text[i]);
    // A lead byte with a following byte hashes both bytes unfolded, so a trail byte in the
    // 'a'..'z' range is not upper-cased. A lead byte at the end of the text falls through and is
    // hashed alone.
    if (platform::IsCp932LeadByte(c) && text[i + 1] != '\0') {
      hash = (hash ^ c) * 16777619u;
      c = static_cast<unsigned char>(text[++i]);
    } else if (c >= 'a' && c <= 'z') {
      c = static_cast<unsigned char>(c - 'a' + 'A');
    }
    hash = (hash ^ c) * 16777619u;
  }
  return hash;
}

}  // namespace

// The split's token buffer holds a slot.
static_assert(CNameList::kSlotSize == 128);

// Trace of "a,,b". The token a is sent when the first comma arrives. That comma is then read again
// in kSeparator and consumed. The second comma is not a blank, so kBlanks starts a token there,
// and in kToken it ends that token at once, so an empty token is sent. That comma is then consumed
// as its separator, and b comes later. Because the state starts at kSeparator, one comma at the
// very start of the data is swallowed.
bool CNameListTokens::Feed(const char* bytes, size_t n) {
  for (size_t i = 0; i < n && !stopped_; ++i, ++offset_) {
    const unsigned char c = static_cast<unsigned char>(bytes[i]);
    // A byte may end one state and be read again by the next.
    for (;;) {
      if (state_ == State::kSeparator) {
        state_ = State::kBlanks;
        if (c == ',') break;
        continue;
      }
      if (state_ == State::kBlanks) {
        if (IsBlank(c)) {
          // Newlines are counted only here, after the token they end has been sent, so a token is
          // reported on its own line.
          if (c == '\n') ++line_;
          break;
        }
        state_ = State::kToken;
        start_ = offset_;
        length_ = 0;
        continue;
      }
      if (!CNameList::EndsToken(c)) {
        // A byte arriving after 127 token bytes stops the split. Tokens therefore fit token_ and a
        // slot with room for the NUL.
        if (length_ == static_cast<size_t>(CNameList::kMaxToken)) {
          tooLongAt_ = start_;
          stopped_ = true;
          return false;
        }
        token_[length_++] = static_cast<char>(c);
        break;
      }
      state_ = State::kSeparator;
      if (!sink_(token_, length_, start_, line_)) {
        stopped_ = true;
        return false;
      }
    }
  }
  return !stopped_;
}

// Sends a token that runs to the end of the data. Setting kSeparator first makes a second Finish
// return true without sending it again.
bool CNameListTokens::Finish() {
  if (stopped_) return false;
  if (state_ != State::kToken) return true;
  state_ = State::kSeparator;
  stopped_ = !sink_(token_, length_, start_, line_);
  return !stopped_;
}

// Starts with room for 1000 slots.
CNameList::CNameList() : CNameList(1000) {}

// The capacity is clamped to 0..kMaxSlots. A failed allocation leaves capacity 0, and the first
// Reserve then allocates from nothing.
CNameList::CNameList(int capacity) {
  if (capacity < 0) capacity = 0;
  if (capacity > kMaxSlots) capacity = kMaxSlots;
  slots_ = static_cast<char*>(ListAlloc(static_cast<size_t>(capacity) * kSlotSize, false));
  capacity_ = slots_ ? capacity : 0;
}

CNameList::~CNameList() { Free(); }

bool CNameList::EndsToken(unsigned char c) { return IsBlank(c) || c == ','; }

// Leaves the object usable; the next Reserve or Expand allocates a new buffer. The settings-record
// links are kept.
void CNameList::Free() {
  DropKeyIndex();
  emptyValueNotes_.clear();
  std::free(slots_);
  slots_ = nullptr;
  capacity_ = 0;
  count_ = 0;
  cleared_ = 0;
}

// Copies only the cleared prefix, since the rest was never written. The new slots stay uncleared
// until ClearTo reaches them. On failure the old buffer and capacity are kept. n == 0 succeeds
// without reallocating.
int CNameList::Expand(int n) {
  if (n < 0) {
    Box("expand error", "error");
    return 0;
  }
  if (n == 0) return 1;
  const int64_t capacity = static_cast<int64_t>(capacity_) + n;
  if (capacity > kMaxSlots) return 0;
  auto* grown = static_cast<char*>(ListAlloc(static_cast<size_t>(capacity) * kSlotSize, false));
  if (!grown) return 0;
  if (slots_) std::memcpy(grown, slots_, static_cast<size_t>(cleared_) * kSlotSize);
  std::free(slots_);
  slots_ = grown;
  capacity_ = static_cast<int>(capacity);
  return 1;
}

// Example with step 100: capacity 1000 and needed 1001 give grow = max(1, 500) = 500, already a
// multiple of 100, so capacity becomes 1500. Capacity 0 and needed 1 give grow = 1, rounded up to
// 100. The clamp to kMaxSlots still leaves room for needed, which was checked against the same
// limit.
bool CNameList::Reserve(int64_t needed, int step) {
  if (needed <= capacity_) return true;
  if (needed > kMaxSlots) return false;
  // By half the list at least: a long list grows in few copies.
  int64_t grow = std::max<int64_t>(needed - capacity_, capacity_ / 2);
  grow = (grow + step - 1) / step * step;
  if (capacity_ + grow > kMaxSlots) grow = kMaxSlots - capacity_;
  return Expand(static_cast<int>(grow)) == 1;
}

// Empties only the first byte of each slot, and only within the cleared range.
void CNameList::ClearFrom(int first) {
  for (int i = first < 0 ? 0 : first; i < cleared_; ++i) Slot(i)[0] = '\0';
}

// A page is 4096 / 128 = 32 slots. With cleared_ 0 and n = 1, slots 0..31 are zeroed (fewer if the
// capacity is smaller) and cleared_ becomes 32. Later calls up to 32 return at once.
void CNameList::ClearTo(int64_t n) {
  if (n <= cleared_) return;
  // A page of slots at a time: one call for a run of tokens.
  constexpr int64_t kPageSlots = 4096 / kSlotSize;
  n = (n + kPageSlots - 1) / kPageSlots * kPageSlots;
  if (n > capacity_) n = capacity_;
  if (n <= cleared_) return;
  std::memset(Slot(cleared_), 0, static_cast<size_t>(n - cleared_) * kSlotSize);
  cleared_ = static_cast<int>(n);
}

int CNameList::Load(const char* path, bool invertBytes, bool quiet) {
  return LoadTokens(path, invertBytes, quiet, nullptr);
}

int CNameList::LoadPairs(const char* path, bool invertBytes, bool quiet) {
  std::vector<int> lines;
  return LoadTokens(path, invertBytes, quiet, &lines);
}

int CNameList::LoadTokens(const char* path, bool invertBytes, bool quiet, std::vector<int>* lines) {
  if (!path) return 0;
  // Loading changes the count, so the key index cannot survive.
  DropKeyIndex();
  // A folder opens for reading on this host but is no list.
  FILE* file = platform::IsDirectory(path) ? nullptr : platform::FileOpen(path, "rb");
  if (!file) {
    if (!quiet) Box(path, "file not found");
    return 0;
  }

  long size = -1;
  if (std::fseek(file, 0, SEEK_END) == 0) size = std::ftell(file);
  if (size < 0) {
    const int error = errno;
    // Room for the path, the format and the two numbers.
    std::string text(std::strlen(path) + sizeof kSizeError + 32, '\0');
    const int length = std::snprintf(text.data(), text.size(), kSizeError, error, path, static_cast<int>(size));
    text.resize(length > 0 ? static_cast<size_t>(length) : 0);
    Box(text.c_str(), "ftell");
    std::fclose(file);
    return 0;
  }
  // An empty file counts as loaded and adds nothing.
  if (size == 0) {
    std::fclose(file);
    return 1;
  }

  if (size > kMaxFileBytes) {
    std::fclose(file);
    TooLarge(path, std::to_string(size) + " bytes, over the " + std::to_string(kMaxFileBytes) +
                       " a list may have; nothing is read");
    return 0;
  }
  // Two extra bytes for the NULs written after the text.
  char* text = static_cast<char*>(ListAlloc(static_cast<size_t>(size) + 2, false));
  if (!text) {
    std::fclose(file);
    Box(ListBoxText(kNoMemory, path).c_str(), "ERROR");
    return 0;
  }
  size_t length = 0;
  // A short read or a failed seek splits only the bytes actually read, possibly none.
  if (std::fseek(file, 0, SEEK_SET) == 0) length = std::fread(text, 1, static_cast<size_t>(size), file);
  std::fclose(file);

  if (invertBytes) {
    for (size_t i = 0; i < length; ++i) text[i] = static_cast<char>(~static_cast<unsigned char>(text[i]));
  }
  text[length] = '\0';
  text[length + 1] = '\0';

  // Only running out of memory or slots sets this to 0. A token that is too long stops the split
  // but keeps the tokens before it, and the load still returns 1.
  int result = 1;
  const int firstToken = count_;
  // Parity is counted per line. In "a,b,c," the tokens a and c are odd on their line, so they are
  // keys, and the comma ending the line gives c an empty value.
  int lastLine = 0;
  int lineTokens = 0;
  CNameListTokens split([&](const char* token, size_t tokenLength, long long start, int line) {
    if (!Reserve(static_cast<int64_t>(count_) + 1, kGrowStep)) {
      if (static_cast<int64_t>(count_) + 1 > kMaxSlots)
        TooLarge(path, "over " + std::to_string(kMaxSlots) + " tokens; the list ends there");
      else
        Box(ListBoxText(kNoMemory, path).c_str(), "ERROR");
      result = 0;
      return false;
    }
    // ClearTo runs before the copy so the slot lies inside the cleared range.
    ClearTo(static_cast<int64_t>(count_) + 1);
    char* slot = Slot(count_);
    std::memcpy(slot, token, tokenLength);
    slot[tokenLength] = '\0';
    ++count_;
    if (!lines) return true;
    lines->push_back(line);
    if (line != lastLine) lineTokens = 0;
    lastLine = line;
    // "key," ending a line of pairs: the key's value is empty, and the
    // next line's key must not become this key's value.
    if (++lineTokens % 2 == 1 && CommaEndsLine(text, static_cast<size_t>(start) + tokenLength, length)) {
      // The key is copied out before Reserve, which may move slots_ and leave the slot pointer
      // dangling.
      const std::string key = slot;
      if (!Reserve(static_cast<int64_t>(count_) + 1, kGrowStep)) {
        Box(ListBoxText(kNoMemory, path).c_str(), "ERROR");
        result = 0;
        return false;
      }
      ClearTo(static_cast<int64_t>(count_) + 1);
      Slot(count_)[0] = '\0';
      ++count_;
      ++lineTokens;
      lines->push_back(line);
      // The key sits at count_ - 2 and its empty value at count_ - 1; TellEmptyValue looks the
      // note up by the key's slot.
      emptyValueNotes_[count_ - 2] = std::string(path) + ": line " + std::to_string(line) + ": \"" + key +
                                     "\" has nothing after its comma; its value is empty";
    }
    return true;
  });
  // Finish runs only if Feed did not stop, so the last token is sent once.
  if (split.Feed(text, length)) split.Finish();
  if (split.TooLongAt() >= 0) {
    const std::string message = std::string(path) + ": the token at byte " + std::to_string(split.TooLongAt()) +
                                " is longer than " + std::to_string(kMaxToken) + " bytes; the list ends before it";
    platform::ErrorOutput(message.c_str());
    Box(ListBoxText(kTokenTooLong, path).c_str(), "ERROR");
  }
  // One spare slot follows the last token; callers write into it.
  if (result && Reserve(static_cast<int64_t>(count_) + 1, kGrowStep)) ClearTo(static_cast<int64_t>(count_) + 1);
  if (const std::string padded = PaddingProblem(size, count_ - firstToken); !padded.empty())
    platform::ErrorOutput((std::string(path) + ": " + padded + "; its words are read").c_str());

  // Empties any earlier content left in slots past the count, including the spare slot.
  ClearFrom(count_);
  std::free(text);
  changed_ = 0;
  return result;
}

// Example: a 2,097,152-byte file with 100 tokens is over the 1 MiB floor and over 100 × 128 =
// 12,800 bytes, so it is reported as padded. A file of 1 MiB or less is never reported.
std::string CNameList::PaddingProblem(long long bytes, long long tokens) {
  if (bytes <= kPaddedFloor || bytes <= tokens * kSlotSize) return "";
  return "the list is padded: its " + std::to_string(bytes) + " bytes hold " + std::to_string(tokens) +
         (tokens == 1 ? " word" : " words") + " (the rest is blanks, NULs or commas)";
}

std::string CNameList::InitFileShown(const char* name) {
  const std::string n = name ? name : "";
  // Sets the shared init2 answer the same way LoadInit does. The check is for existence only, not
  // whether the file would load.
  if (g_init2 < 0) g_init2 = platform::FileExists("init2") ? 1 : 0;
  if (g_init2 && platform::FileExists(("init2\\" + n + ".fxf").c_str())) return "init2/" + n + ".fxf";
  return "init/" + n + ".xtx";
}

// The init2 attempt is quiet, so a missing .fxf shows no box; the init fallback shows its errors.
int CNameList::LoadInit(const char* name) {
  if (!name) return 0;
  if (g_init2 < 0) g_init2 = platform::FileExists("init2") ? 1 : 0;
  const int first = count_;
  std::vector<int> lines;
  std::string path;
  int loaded = 0;
  if (g_init2) {
    path = std::string("init2\\") + name + ".fxf";
    loaded = LoadTokens(path.c_str(), true, true, &lines);
  }
  if (!loaded) {
    // The fallback starts with an empty line record.
    lines.clear();
    path = std::string("init\\") + name + ".xtx";
    loaded = LoadTokens(path.c_str(), false, false, &lines);
  }
  if (!loaded) return 0;

  // Keys stand in the even slots.
  std::lock_guard<std::mutex> lock(g_settingsMutex);
  int entry = 0;
  while (entry < static_cast<int>(g_settingsFiles.size()) && g_settingsFiles[entry].path != path) ++entry;
  if (entry == static_cast<int>(g_settingsFiles.size())) {
    SettingsFile file;
    file.path = path;
    // Slot parity is taken over the whole list, so keys are the even slots even when earlier loads
    // came first. Empty keys are not recorded.
    for (int i = first; i < count_ && i - first < static_cast<int>(lines.size()); ++i)
      if (i % 2 == 0 && Slot(i)[0] != '\0')
        file.keys.push_back({Slot(i), lines[i - first], false, FoldedHash(Slot(i))});
    g_settingsFiles.push_back(std::move(file));
  }
  // Entry numbers from a forgotten record point at nothing, so this list's links and its
  // asked-slot memory are dropped.
  if (settingsGeneration_ != g_settingsGeneration) {
    settingsFiles_.clear();
    askedSlots_.clear();
  }
  settingsGeneration_ = g_settingsGeneration;
  settingsFiles_.push_back(entry);
  // Rebuilt over the whole list, including tokens from earlier loads.
  IndexKeys();
  return 1;
}

// keys = (count + 1) / 2, so an odd count ends with a key that has no value. Buckets form a power
// of two at least 16 and at least twice the keys: 100 keys give 256. That lets the hash be masked
// instead of divided.
void CNameList::IndexKeys() {
  DropKeyIndex();
  const int keys = static_cast<int>((static_cast<int64_t>(count_) + 1) / 2);
  size_t buckets = 16;
  while (buckets < 2 * static_cast<size_t>(keys)) buckets <<= 1;
  // Without the memory for an index, lookups walk the keys.
  try {
    // On bad_alloc the index is left empty, and SearchKey walks the keys instead.
    keyNext_.assign(static_cast<size_t>(keys), -1);
    keyHeads_.assign(buckets, -1);
  } catch (const std::bad_alloc&) {
    DropKeyIndex();
    return;
  }
  // From the last key back, so each chain runs in slot order.
  for (int k = keys - 1; k >= 0; --k) {
    const char* slot = Slot(2 * k);
    if (slot[0] == '\0') continue;
    int& head = keyHeads_[FoldedHash(slot) & (buckets - 1)];
    keyNext_[static_cast<size_t>(k)] = head;
    head = k;
  }
}

// Chains run in ascending key order. The first match at or after firstKey is the one a forward
// walk meets first; otherwise the lowest match is the one the wrap-around meets. Either way the
// answer equals the linear walk's. The caller makes sure keyHeads_ is not empty.
int CNameList::FindIndexedKey(const char* key, bool caseInsensitive, int firstKey) const {
  int wrapped = -1;
  for (int k = keyHeads_[FoldedHash(key) & (keyHeads_.size() - 1)]; k >= 0;
       k = keyNext_[static_cast<size_t>(k)]) {
    if (!Matches(Slot(2 * k), key, caseInsensitive)) continue;
    if (k >= firstKey) return 2 * k;
    if (wrapped < 0) wrapped = 2 * k;
  }
  return wrapped;
}

// askedSlots_ remembers slots already marked, so repeated lookups skip the scan. The hash is a
// cheap filter before EqualNoCase, which is used even for case-sensitive lookups.
void CNameList::MarkAsked(int slot, const char* key) const {
  std::lock_guard<std::mutex> lock(g_settingsMutex);
  if (settingsGeneration_ != g_settingsGeneration) return;
  // Each slot is looked up in the record once.
  if (slot < static_cast<int>(askedSlots_.size()) && askedSlots_[slot]) return;
  if (slot >= static_cast<int>(askedSlots_.size())) askedSlots_.resize(static_cast<size_t>(slot) + 1, 0);
  askedSlots_[slot] = 1;
  const uint32_t hash = FoldedHash(key);
  for (int entry : settingsFiles_) {
    if (entry < 0 || entry >= static_cast<int>(g_settingsFiles.size())) continue;
    for (SettingsKey& k : g_settingsFiles[entry].keys)
      if (!k.asked && k.hash == hash && setup::EqualNoCase(k.name, key)) k.asked = true;
  }
}

// g_recordMissing is read before taking the lock, so with recording off a miss costs no locking.
// Only ASCII A-Z are folded. The set keeps one spelling per key per file, the first one asked.
void CNameList::MarkMissing(const char* key) const {
  if (!g_recordMissing) return;
  std::lock_guard<std::mutex> lock(g_settingsMutex);
  if (settingsGeneration_ != g_settingsGeneration) return;
  std::string folded = key;
  for (char& c : folded)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  for (int entry : settingsFiles_) {
    if (entry < 0 || entry >= static_cast<int>(g_settingsFiles.size())) continue;
    SettingsFile& file = g_settingsFiles[entry];
    if (file.missingFolded.insert(folded).second) file.missing.push_back(key);
  }
}

void CNameList::RecordMissingKeys(bool on) { g_recordMissing = on; }

// Erasing the note makes it print once per key slot; the map is mutable so a const reader can do
// this.
void CNameList::TellEmptyValue(int keySlot) const {
  const auto note = emptyValueNotes_.find(keySlot);
  if (note == emptyValueNotes_.end()) return;
  platform::ErrorOutput(note->second.c_str());
  emptyValueNotes_.erase(note);
}

// Covers every entry in the record, including files no living list still points at.
void CNameList::ReportUnaskedKeys() {
  std::lock_guard<std::mutex> lock(g_settingsMutex);
  for (const SettingsFile& file : g_settingsFiles)
    for (const SettingsKey& k : file.keys) {
      if (k.asked) continue;
      const std::string line = file.path + ": line " + std::to_string(k.line) + ": nothing asked for the key \"" +
                               k.name + "\" (is it misspelt?)\n";
      platform::DebugOutput(line.c_str());
    }
}

// Gathers from every entry whose path equals the given one ignoring case; LoadInit matched paths
// exactly.
std::vector<std::pair<std::string, int>> setup::UnaskedSettingsKeys(const std::string& path) {
  std::lock_guard<std::mutex> lock(g_settingsMutex);
  std::vector<std::pair<std::string, int>> keys;
  for (const SettingsFile& file : g_settingsFiles) {
    if (!setup::EqualNoCase(file.path.c_str(), path.c_str())) continue;
    for (const SettingsKey& k : file.keys)
      if (!k.asked) keys.emplace_back(k.name, k.line);
  }
  return keys;
}

std::vector<std::string> setup::AskedMissingSettingsKeys(const std::string& path) {
  std::lock_guard<std::mutex> lock(g_settingsMutex);
  std::vector<std::string> keys;
  for (const SettingsFile& file : g_settingsFiles)
    if (setup::EqualNoCase(file.path.c_str(), path.c_str())) keys.insert(keys.end(), file.missing.begin(), file.missing.end());
  return keys;
}

// After the generation changes, existing lists stop marking, and each one drops its old links on
// its next LoadInit.
void CNameList::ForgetSettingsKeys() {
  std::lock_guard<std::mutex> lock(g_settingsMutex);
  g_settingsFiles.clear();
  ++g_settingsGeneration;
}

void CNameList::ResetInit2Check() { g_init2 = -1; }

void CNameList::FailAllocations(int count, int after) {
  g_failCount = count < 0 ? 0 : count;
  g_failAfter = after < 0 ? 0 : after;
}

const char* CNameList::GetName(int i) const {
  if (i < 0 || i >= count_) return nullptr;
  return Slot(i);
}

// i may reach capacity - 1, past the count: with count 4, SetName(6, "x") makes the count 7. Text
// is cut at 126 bytes so both trailing NULs fit. Only a value slot (odd) within the count keeps
// the index.
void CNameList::SetName(int i, const char* text) {
  if (!text || i < 0 || i >= capacity_) return;
  // A value written within the count leaves the keys as they are.
  if (i % 2 == 0 || i >= count_) DropKeyIndex();
  const size_t length = strnlen(text, kSlotSize - 2);
  ClearTo(static_cast<int64_t>(i) + 1);
  char* slot = Slot(i);
  std::memcpy(slot, text, length);
  slot[length] = '\0';
  slot[length + 1] = '\0';
  if (count_ < i + 1) count_ = i + 1;
  changed_ = 1;
}

// An empty token is refused with the same box as one that is too long.
void CNameList::Add(const char* text, bool quiet) {
  if (!text) return;
  const size_t length = strnlen(text, kMaxToken + 1);
  if (length == 0 || length > static_cast<size_t>(kMaxToken)) {
    if (!quiet) Box(kTokenTooLong, "ERROR");
    return;
  }
  if (!Reserve(static_cast<int64_t>(count_) + 1, kGrowStep)) {
    if (!quiet) Box(kNoMemory, "ERROR");
    return;
  }
  DropKeyIndex();
  ClearTo(static_cast<int64_t>(count_) + 1);
  char* slot = Slot(count_);
  std::memcpy(slot, text, length);
  slot[length] = '\0';
  ++count_;
}

int CNameList::Search(const char* text, int start) const {
  if (!text || count_ <= 0) return -1;
  // start is taken modulo the count and the scan wraps round. The sum is widened so first + k
  // cannot overflow. Matching is case-sensitive.
  const int first = start < 0 ? 0 : start % count_;
  for (int k = 0; k < count_; ++k) {
    const int i = static_cast<int>((static_cast<int64_t>(first) + k) % count_);
    if (Matches(Slot(i), text, false)) return i;
  }
  return -1;
}

int CNameList::SearchKey(const char* key, bool caseInsensitive, int start) const {
  if (!key || count_ <= 0) return -1;
  // Keys stand in the even slots only; an odd start moves on to the next key
  // and the wrap-around goes back to slot 0, whatever the parity of the count.
  const int first = start < 0 ? 0 : start % count_;
  const int keys = static_cast<int>((static_cast<int64_t>(count_) + 1) / 2);
  // Examples: starts 3 and 4 both begin at key 2, which is slot 4. With a count of 5 there are 3
  // keys, and start 5 becomes 0, so the scan begins at key 0.
  int k = (first + 1) / 2;
  if (k >= keys) k = 0;
  int found = -1;
  if (!keyHeads_.empty()) {
    found = FindIndexedKey(key, caseInsensitive, k);
  } else {
    for (int tested = 0; tested < keys; ++tested) {
      if (Matches(Slot(k * 2), key, caseInsensitive)) {
        found = k * 2;
        break;
      }
      if (++k == keys) k = 0;
    }
  }
  // Only lists loaded through LoadInit mark the record.
  if (!settingsFiles_.empty()) {
    if (found >= 0) {
      MarkAsked(found, key);
    } else {
      MarkMissing(key);
    }
  }
  return found;
}

// Gives the row (slot / stride), not the slot, and does not wrap. With stride 5 and start 1 it
// tests slots 1, 6, 11, …; a match at 11 gives 2.
int CNameList::SearchColumn(const char* text, int stride, bool caseInsensitive, int start) const {
  if (!text || stride <= 0) return -1;
  for (int64_t i = start < 0 ? 0 : start; i < count_; i += stride) {
    if (Matches(Slot(static_cast<int>(i)), text, caseInsensitive)) return static_cast<int>(i / stride);
  }
  return -1;
}

// Like SearchColumn but case-sensitive, and it gives the slot itself.
int CNameList::SearchStep(const char* text, int stride, int start) const {
  if (!text || stride <= 0 || count_ <= 0) return -1;
  for (int64_t i = start < 0 ? 0 : start; i < count_; i += stride) {
    if (std::strcmp(Slot(static_cast<int>(i)), text) == 0) return static_cast<int>(i);
  }
  return -1;
}

// Compares every pair of slots, keys and values alike, in quadratic time; an empty token is never
// reported.
const char* CNameList::FindDuplicate() const {
  for (int i = 0; i < count_; ++i) {
    const char* name = Slot(i);
    if (name[0] == '\0') continue;
    for (int j = i + 1; j < count_; ++j) {
      if (std::strcmp(name, Slot(j)) == 0) return name;
    }
  }
  return nullptr;
}

int CNameList::WriteList(const char* path, bool invert, int columns, bool trailingComma) {
  if (!path) return 0;
  std::string text;
  // An incomplete last row is dropped: 7 tokens written as pairs make 3 rows.
  const int rows = count_ / columns;
  for (int row = 0; row < rows; ++row) {
    for (int column = 0; column < columns; ++column) {
      const char* token = Slot(row * columns + column);
      // The reader swallows one comma at the very start of a file, so an
      // empty first token needs one more.
      if (row == 0 && column == 0 && token[0] == '\0') text += ',';
      if (column > 0) text += ',';
      text += token;
    }
    // "key,\r\n" would lose an empty last token: a comma after a comma keeps it.
    if (trailingComma || Slot(row * columns + columns - 1)[0] == '\0') text += ',';
    text += "\r\n";
  }
  if (invert) {
    for (char& c : text) c = static_cast<char>(~static_cast<unsigned char>(c));
  }

  // On any failure (open, short write or commit) the writer is aborted and changed_ stays as it
  // was.
  platform::WholeFileWriter writer;
  FILE* file = writer.Open(path);
  bool ok = file != nullptr;
  if (ok && !text.empty()) ok = std::fwrite(text.data(), 1, text.size(), file) == text.size();
  ok = ok && writer.Commit();
  if (!ok) {
    writer.Abort();
    Box(path, "save open error", MB_ICONWARNING);
    return 0;
  }
  changed_ = 0;
  return 1;
}

int CNameList::SaveFiveColumns(const char* path, bool invert) { return WriteList(path, invert, 5, true); }

int CNameList::SavePairs(const char* path, bool invert) { return WriteList(path, invert, 2, false); }

// C stdio requires a seek between reading and writing the same update stream. So each block is
// read, the stream is sought back to the block's offset and the block is written, and the next
// pass seeks again before reading. A short block ends the loop. Running it twice restores the
// file.
void CNameList::InvertFile(const char* path) {
  if (!path) return;
  FILE* file = platform::FileOpen(path, "r+b");
  if (!file) {
    Box(path, "save open error", MB_ICONWARNING);
    return;
  }
  unsigned char block[kInvertBlock];
  long offset = 0;
  for (;;) {
    if (std::fseek(file, offset, SEEK_SET) != 0) break;
    const size_t got = std::fread(block, 1, kInvertBlock, file);
    for (size_t i = 0; i < got; ++i) block[i] = static_cast<unsigned char>(~block[i]);
    if (got > 0) {
      if (std::fseek(file, offset, SEEK_SET) != 0) break;
      if (std::fwrite(block, 1, got, file) != got) break;
    }
    if (got < kInvertBlock) break;
    offset += static_cast<long>(got);
  }
  std::fclose(file);
}

// Both ranges must lie within the capacity. ClearTo covers the larger end, so memmove neither
// reads uncleared bytes nor writes past the cleared range. memmove allows overlapping ranges. The
// count does not change.
int CNameList::CopyNames(int from, int to, int n) {
  if (from < 0 || to < 0 || n < 0) return 0;
  if (n == 0) return 1;
  if (static_cast<int64_t>(from) + n > capacity_ || static_cast<int64_t>(to) + n > capacity_) return 0;
  DropKeyIndex();
  ClearTo(static_cast<int64_t>(from > to ? from : to) + n);
  std::memmove(Slot(to), Slot(from), static_cast<size_t>(n) * kSlotSize);
  return 1;
}

// A position past the count appends. The tail moves up by n and the gap is zeroed.
void CNameList::InsertEmpty(int at, int n) {
  if (at < 0 || n <= 0) return;
  if (at > count_) at = count_;
  const int64_t count = static_cast<int64_t>(count_) + n;
  if (!Reserve(count, kGrowStep)) return;
  DropKeyIndex();
  ClearTo(count);
  std::memmove(Slot(at + n), Slot(at), static_cast<size_t>(count_ - at) * kSlotSize);
  std::memset(Slot(at), 0, static_cast<size_t>(n) * kSlotSize);
  count_ = static_cast<int>(count);
}

void CNameList::Delete(int at, int n) {
  if (at < 0 || n <= 0 || at >= count_) return;
  // n is clamped so that a delete running past the end removes only up to the count.
  if (n > count_ - at) n = count_ - at;
  DropKeyIndex();
  std::memmove(Slot(at), Slot(at + n), static_cast<size_t>(count_ - at - n) * kSlotSize);
  count_ -= n;
  // The vacated tail holds no stale copies.
  std::memset(Slot(count_), 0, static_cast<size_t>(n) * kSlotSize);
}

// Grows the capacity by exactly what is missing, not by Reserve's steps. A smaller n lowers the
// count and keeps the later slots' bytes in memory.
void CNameList::Resize(int n) {
  if (n <= 0) return;
  if (n > capacity_ && !Expand(n - capacity_)) return;
  DropKeyIndex();
  ClearTo(n);
  count_ = n;
}

void CNameList::SetCount(int n) {
  if (n < 0 || n > capacity_) return;
  DropKeyIndex();
  ClearTo(n);
  count_ = n;
}

// Every slot becomes part of the list; slots never cleared are zeroed first.
void CNameList::SetCountFull() {
  DropKeyIndex();
  ClearTo(capacity_);
  count_ = capacity_;
}
