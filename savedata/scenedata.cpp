/*
 * Reads the scene table into one flat vector of 32-bit words, then Walk indexes it once: each
 * character's first scene and its scene and marked counts go into charas_, and each scene record's
 * word index goes into records_. Every per-scene accessor goes through Record, which maps a
 * character and scene to a word index or -1, so a query out of range answers 0 and never reads
 * past words_. CSceneList sits on top: it asks the table for a scene's script and items and the
 * system file for FILMFLAG bits, and keeps the gallery's current character, scene and replay
 * cursor. Problems found in the file are kept as one English sentence in problem_ and printed
 * once, after the walk.
 */
#include "savedata/scenedata.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <string>

#include "platform/bytereader.h"
#include "platform/files.h"
#include "platform/system.h"
#include "platform/types.h"
#include "savedata/datautil.h"
#include "savedata/systemfile.h"

namespace {

const char kScenePath[] = "spt\\scene.dat";
// spt\scene.datがみつからにゃいよ
const char kNotFound[] =
    "spt\\scene.dat\x82\xaa\x82\xdd\x82\xc2\x82\xa9\x82\xe7\x82\xc9\x82\xe1\x82\xa2\x82\xe6";
// A first word below 4 cannot be the file's size.
constexpr int32_t kSizeWhenUnset = 16000;
// Without the file: one character with one scene, film script 2, item 1.
const int32_t kBuiltIn[] = {0, 1, 1, 2, 1, 1};

// |v| with INT_MIN wrapping onto itself instead of overflowing.
uint32_t Magnitude(int32_t v) { return v < 0 ? 0u - static_cast<uint32_t>(v) : static_cast<uint32_t>(v); }

}  // namespace

CSceneDataFile::CSceneDataFile() {
  // A directory at the path is taken as no file, so it is never opened.
  std::FILE* file = platform::IsDirectory(kScenePath) ? nullptr : platform::FileOpen(kScenePath, "rb");
  if (!file) {
    // The built-in table leaves loaded_ at 0, so Walk's tell records nothing and GetProblem stays
    // empty. Traced: word 0 is the size 0, word 1 gives one character, word 2 one scene, and the
    // record at word 3 is script 2 with 1 item whose word 1 names FILMFLAG index 0; the record
    // ends at word 6, the table's end.
    words_.assign(std::begin(kBuiltIn), std::end(kBuiltIn));
    platform::MessageBox(nullptr, kNotFound, "ERROR", MB_OK);
    Walk();
    return;
  }
  // Set before Walk, so the walk's findings are recorded as problems of this file.
  loaded_ = 1;
  long long fileSize = -1;
  // fileSize stays -1 when the seek fails or ftell reports failure.
  if (std::fseek(file, 0, SEEK_END) == 0) fileSize = std::ftell(file);
  std::string tail = "; the gallery shows what can be read of it";
  // The size word counts at most INT32_MAX bytes: a larger file is no
  // table, told from its size before anything of it is read.
  if (fileSize < 0 || fileSize > INT32_MAX || std::fseek(file, 0, SEEK_SET) != 0) {
    problem_ = fileSize < 0 ? "its size cannot be told"
                            : "the file has " + std::to_string(fileSize) +
                                  " bytes, more than its first word (a 32-bit size) can count";
    tail = "; none of it is read, and the gallery shows no scenes";
    // With only the size word, Walk finds at == end and reads a character count of 0, so no
    // character is indexed.
    words_.assign(1, 0);
  } else {
    // Read through the file, word by word: the table is as long as its first
    // word says, and nothing past the file's end is read.
    platform::ByteReader reader(file, fileSize);
    int32_t size = 0;
    const bool sized = reader.I32(&size);
    // A file under four bytes cannot give the word at all, and a first word below 4 cannot even
    // cover itself.
    if (!sized || size < 4) {
      problem_ = "its first word (" + std::to_string(sized ? size : 0) +
                 ") is not the table's size in bytes (the file has " + std::to_string(fileSize) + ")";
      size = kSizeWhenUnset;
    } else if (size != fileSize) {
      problem_ = "its first word says the table has " + std::to_string(size) + " bytes, but the file has " +
                 std::to_string(fileSize);
    }
    // The table holds size / 4 words, of which the file may give fewer; only
    // the words it gave are kept, the others read as 0.
    const size_t tableWords = static_cast<size_t>(size) / 4;
    // Word 0 holds the size actually used, so GetWord(0) gives kSizeWhenUnset rather than the
    // file's word when that word was refused.
    words_.assign(1, size);
    // The reservation is capped by what the file can hold: a size word of INT32_MAX in a 100-byte
    // file reserves 26 words, not about 536 million.
    words_.reserve(std::min(tableWords, static_cast<size_t>(fileSize) / 4 + 1));
    int32_t word = 0;
    while (words_.size() < tableWords && reader.I32(&word)) words_.push_back(word);
  }
  std::fclose(file);
  Walk();
  // Only the first problem found is printed, because Walk's tell never replaces an earlier one
  // such as a size mismatch.
  if (!problem_.empty()) {
    platform::ErrorOutput((std::string(kScenePath) + ": the scene table is damaged: " + problem_ + tail).c_str());
  }
}

CSceneDataFile::~CSceneDataFile() = default;

void CSceneDataFile::Walk() {
  const size_t end = words_.size();
  size_t at = 1;
  const int32_t charas = at < end ? words_[at++] : 0;
  const auto tell = [this](const std::string& what) {
    if (problem_.empty() && loaded_) problem_ = what;
  };
  if (charas < 0) tell("it counts " + std::to_string(charas) + " characters");
  for (int32_t c = 0; c < charas; ++c) {
    if (at >= end) {
      tell("it counts " + std::to_string(charas) + " characters but holds " + std::to_string(c));
      break;
    }
    Chara chara;
    chara.firstScene = static_cast<int>(records_.size());
    // A negative scene count runs no iteration, and the character stays with no scenes and no
    // report.
    const int32_t scenes = words_[at++];
    bool broken = false;
    for (int32_t s = 0; s < scenes; ++s) {
      // A record must lie wholly inside the words read; what follows a
      // broken one cannot be placed, so the walk ends there.
      if (end - at < 2 || words_[at + 1] < 0 || static_cast<size_t>(words_[at + 1]) > end - at - 2) {
        // A record needs its two head words and then a non-negative item count that fits in the
        // words left. The end - at < 2 test comes first, so end - at - 2 cannot wrap. Example: at
        // 10 of 14 words, a count of 2 fits and a count of 3 does not.
        tell("scene " + std::to_string(s + 1) + " of character " + std::to_string(c + 1) +
             " does not fit in the table (character " + std::to_string(c + 1) + " counts " +
             std::to_string(scenes) + " scenes)");
        broken = true;
        break;
      }
      // firstScene plus the scene number indexes this list, which is how Record finds a scene's
      // words.
      records_.push_back(static_cast<int>(at));
      ++chara.sceneCount;
      if (words_[at] < 0) ++chara.markedCount;
      // The check above keeps at at or below end after this step.
      at += 2 + static_cast<size_t>(words_[at + 1]);
    }
    // A broken character is kept with the scenes read before the break, so its count can be below
    // what the file claims.
    charas_.push_back(chara);
    if (broken) break;
  }
  if (problem_.empty() && loaded_ && at < end)
    tell("it holds " + std::to_string(end - at) + " words after its last scene");
}

// Afterwards GetCharaCount is 0 and every query answers 0 or -1; problem_ and loaded_ are kept.
void CSceneDataFile::Release() {
  words_.clear();
  words_.shrink_to_fit();
  charas_.clear();
  charas_.shrink_to_fit();
  records_.clear();
  records_.shrink_to_fit();
}

int CSceneDataFile::GetSceneCount(int c) const {
  if (c < 0 || c >= GetCharaCount()) return 0;
  return charas_[static_cast<size_t>(c)].sceneCount;
}

int CSceneDataFile::GetMarkedSceneCount(int c) const {
  if (c < 0 || c >= GetCharaCount()) return 0;
  return charas_[static_cast<size_t>(c)].markedCount;
}

int CSceneDataFile::Record(int c, int s) const {
  if (c < 0 || c >= GetCharaCount()) return -1;
  const Chara& chara = charas_[static_cast<size_t>(c)];
  if (s < 0 || s >= chara.sceneCount) return -1;
  return records_[static_cast<size_t>(chara.firstScene + s)];
}

int CSceneDataFile::GetRecordIndex(int c, int s) const {
  const int record = Record(c, s);
  return record < 0 ? 0 : record;
}

int CSceneDataFile::GetSceneScript(int c, int s) const {
  const int record = Record(c, s);
  // Only the magnitude is returned, so a marked scene's negative script word gives the same script
  // number as an unmarked one.
  return record < 0 ? 0 : static_cast<int>(Magnitude(words_[static_cast<size_t>(record)]));
}

int CSceneDataFile::IsSceneMarked(int c, int s) const {
  const int record = Record(c, s);
  return record >= 0 && words_[static_cast<size_t>(record)] < 0 ? 1 : 0;
}

int CSceneDataFile::GetItemCount(int c, int s) const {
  const int record = Record(c, s);
  return record < 0 ? 0 : words_[static_cast<size_t>(record) + 1];
}

int32_t CSceneDataFile::ItemWord(int c, int s, int i, bool* found) const {
  const int record = Record(c, s);
  *found = record >= 0 && i >= 0 && i < words_[static_cast<size_t>(record) + 1];
  return *found ? words_[static_cast<size_t>(record) + 2 + static_cast<size_t>(i)] : 0;
}

int CSceneDataFile::GetItem(int c, int s, int i) const {
  bool found = false;
  const int32_t v = ItemWord(c, s, i, &found);
  // Example: v = 3 and v = -3 both give 2; v = 0 wraps to 0xFFFFFFFF, which reads back as -1.
  return found ? static_cast<int>(Magnitude(v) - 1u) : 0;
}

int CSceneDataFile::GetItemOrNone(int c, int s, int i) const {
  bool found = false;
  const int32_t v = ItemWord(c, s, i, &found);
  if (!found) return 0;
  // v = 5 gives FILMFLAG index 4; v = 0 also gives -1, so IsSceneSeen skips it just like a
  // negative word.
  return v < 0 ? -1 : v - 1;
}

int32_t CSceneDataFile::GetWord(int n) const {
  if (n < 0 || static_cast<size_t>(n) >= words_.size()) return 0;
  return words_[static_cast<size_t>(n)];
}

// The character count is fixed here, so a later Release of the data leaves GetCharaCount
// unchanged.
CSceneList::CSceneList(CCommonSystemFile* systemFile, const CSceneDataFile* data)
    : systemFile_(systemFile), data_(data), charaCount_(data ? data->GetCharaCount() : 1) {}

CSceneList::~CSceneList() = default;

int CSceneList::IsSceneSeen(int c, int s) const {
  // GetSceneCount gives 0 for a bad character, so this single test covers both indices.
  if (!data_ || s < 0 || s >= data_->GetSceneCount(c)) return 0;
  const int script = data_->GetSceneScript(c, s);
  const int items = data_->GetItemCount(c, s);
  // A scene whose items are all skipped, or that has none, counts as seen. Without a system file,
  // any counted item makes the scene unseen.
  for (int i = 0; i < items; ++i) {
    const int item = data_->GetItemOrNone(c, s, i);
    if (item == -1) continue;
    if (!systemFile_ || !systemFile_->GetFilmFlag(script, item)) return 0;
  }
  return 1;
}

int CSceneList::GetSeenPercent(int c) const {
  // Goes through this class's GetSceneCount, so without data the total is 1 and the seen count is
  // 0.
  const int total = GetSceneCount(c);
  int seen = 0;
  for (int s = 0; s < total; ++s) seen += IsSceneSeen(c, s);
  return savedata::SeenPercent(seen, total);
}

int CSceneList::GetTotalSeenPercent() const {
  if (!data_) return 0;
  // The sums are 64-bit, so many characters' scene counts cannot overflow before the percentage is
  // taken.
  int64_t total = 0, seen = 0;
  for (int c = 0; c < data_->GetCharaCount(); ++c) {
    const int scenes = data_->GetSceneCount(c);
    total += scenes;
    for (int s = 0; s < scenes; ++s) seen += IsSceneSeen(c, s);
  }
  return savedata::SeenPercent(seen, total);
}

int CSceneList::GetSceneCount(int c) const { return data_ ? data_->GetSceneCount(c) : 1; }

int CSceneList::GetMarkedSceneCount(int c) const { return data_ ? data_->GetMarkedSceneCount(c) : 0; }

int CSceneList::IsSceneMarked(int c, int s) const { return data_ ? data_->IsSceneMarked(c, s) : 0; }

// The value is not range-checked and the item cursor is not reset. An out-of-range character makes
// the item queries answer 0, and NextItem then answers -1.
CSceneList* CSceneList::SetCurrentChara(int c) {
  chara_ = c;
  return this;
}

CSceneList* CSceneList::SetCurrentScene(int s) {
  scene_ = s;
  return this;
}

// Trace with 3 items and the cursor at 0: calls return items 1 and 2, then -1 with the cursor at
// 3, and -1 thereafter without moving it. Item 0 is never returned from a cursor of 0.
int CSceneList::NextItem() {
  if (!data_) return -1;
  const int items = data_->GetItemCount(chara_, scene_);
  // The cursor stops one past the last item, so calls past the end cannot
  // run it round.
  if (cursor_ >= items) return -1;
  ++cursor_;
  return cursor_ < items ? data_->GetItem(chara_, scene_, cursor_) : -1;
}
