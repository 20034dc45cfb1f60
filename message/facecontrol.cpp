/*
 * Draws the current speaker's face from a picture laid out in pattern cells. The constructor reads
 * a setup file for the print place, the cell size, the picture tag or custom file names, each
 * face's type count and each type's animation record. types_ holds the chosen type per face, with
 * word 0 reserved for the forced face, and is what SaveData and LoadData write. Print picks the
 * face by speaker name, reloads the picture only when the face or type changed, runs the pattern
 * counter with random pauses between runs, and blits one cell or a blend of two.
 */
#include "message/facecontrol.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "graphics/picture.h"
#include "message/syspicture.h"
#include "platform/bytes.h"
#include "setup/namelist.h"
#include "setup/random.h"
#include "setup/text.h"

namespace {

int ReadKey(const CSetupList& s, int* out, const char* format, int a, int b = 0) {
  char key[96];
  std::snprintf(key, sizeof key, format, a, b);
  return s.GetSetupInt(out, key);
}

int DrawPauseLength(const CFaceControl::AnimeRecord& r) {
  // With waitMin 10 and waitMax 20 the spread is 11, so the pause is 10 plus rand mod 11; a
  // waitMax below waitMin gives spread 1, so the pause is always waitMin.
  const int64_t spread = std::max<int64_t>(static_cast<int64_t>(r.waitMax) - r.waitMin, 0) + 1;
  return static_cast<int>(std::min<int64_t>(r.waitMin + crt::rand() % spread, INT32_MAX));
}

}  // namespace

CFaceControl::CFaceControl(CNameList* faceList) : faceList_(faceList) {
  settings_.LoadSetupFile(picturekeys::kFacePicture.list, 256);
  // The face list holds two tokens per face; faces are numbered 1..faceCount_, and slot 0 of
  // types_ holds the forced face.
  faceCount_ = faceList_ ? faceList_->GetCount() / 2 : 0;
  types_.assign(static_cast<size_t>(faceCount_) + 1, 0);
  Reset();
  picture_ = std::make_unique<CPicture>();

  settings_.GetSetupInt(&printX_, "printX");
  settings_.GetSetupInt(&printY_, "printY");
  settings_.GetSetupInt(&sizeX_, "sizeX");
  settings_.GetSetupInt(&sizeY_, "sizeY");
  const char* tag = nullptr;
  if (settings_.GetSetupString(&tag, picturekeys::kFacePicture.key) && tag) tag_ = tag;
  settings_.GetSetupInt(&customFaceNameFlag_, "customFaceNameFlag");
  customNames_.assign(static_cast<size_t>(faceCount_) + 1, std::string());
  if (customFaceNameFlag_) {
    for (int f = 1; f <= faceCount_; ++f) {
      char key[32];
      std::snprintf(key, sizeof key, "filenameFace%d", f);
      const char* name = nullptr;
      if (settings_.GetSetupString(&name, key) && name) customNames_[f] = name;
    }
  }

  // Type counts: a face without its keys takes the previous face's count.
  typeCounts_.assign(static_cast<size_t>(faceCount_) + 1, 1);
  int running = 1;
  int64_t records = 1 + 1;
  for (int f = 1; f <= faceCount_; ++f) {
    // faceType%d is read first and face%dTypeNumber overrides it when present; with neither,
    // running keeps the previous face's count.
    ReadKey(settings_, &running, "faceType%d", f);
    ReadKey(settings_, &running, "face%dTypeNumber", f);
    running = std::max(running, 1);
    typeCounts_[f] = running;
    records += static_cast<int64_t>(running) + 1;
  }
  // records starts at 2 for face 0's single type; when the total of count + 1 per face passes
  // kMaxRecords, every face falls back to one type.
  if (records > kMaxRecords) std::fill(typeCounts_.begin(), typeCounts_.end(), 1);

  // Animation records: a missing key repeats the previous type's value.
  records_.resize(static_cast<size_t>(faceCount_) + 1);
  for (int f = 0; f <= faceCount_; ++f) {
    // r is made anew for each face, so carried values reach only later types of the same face;
    // with patterns of 1 or less, the type, speed and wait keys are not read and keep the carried
    // values.
    AnimeRecord r;
    records_[f].resize(static_cast<size_t>(typeCounts_[f]) + 1);
    for (int t = 0; t <= typeCounts_[f]; ++t) {
      char key[96];
      std::snprintf(key, sizeof key, "face%dType%danimePattern", f, t);
      settings_.GetSetupInt(&r.patterns, key);
      if (r.patterns > 1) {
        std::snprintf(key, sizeof key, "face%dType%danimeType", f, t);
        settings_.GetSetupInt(&r.type, key);
        std::snprintf(key, sizeof key, "face%dType%danimeSpeed", f, t);
        settings_.GetSetupInt(&r.speed, key);
        std::snprintf(key, sizeof key, "face%dType%dWaitMin", f, t);
        settings_.GetSetupInt(&r.waitMin, key);
        std::snprintf(key, sizeof key, "face%dType%dWaitMax", f, t);
        settings_.GetSetupInt(&r.waitMax, key);
      }
      records_[f][t] = r;
    }
  }

  settings_.GetSetupInt(&maxSave_, "maxSave");
  // min runs before max, so faceCount_ + 1 wins even over kMaxSaveCapacity: 10 faces with maxSave
  // 0 give 11 words, which is 44 bytes.
  maxSave_ = std::max(std::min(maxSave_, kMaxSaveCapacity), faceCount_ + 1);
  SetDataSize(maxSave_ * 4);
}

CFaceControl::~CFaceControl() { Release(); }

void CFaceControl::Release() {
  records_.clear();
  typeCounts_.clear();
  customNames_.clear();
  picture_.reset();
  types_.clear();
  settings_.Release();
  faceCount_ = 0;
}

void CFaceControl::Reset() {
  forcedFace_ = 0;
  std::fill(types_.begin(), types_.end(), 0);
  pauseCounter_ = pauseLength_ = 0;
  counter_.SetCount(0);
  // The loaded face and type are kept, so the picture is not reloaded; ready_ 0 makes the next
  // Print restart the counter.
  ready_ = 0;
}

int CFaceControl::GetFaceType(int face) const {
  return face >= 0 && face < static_cast<int>(types_.size()) ? types_[face] : 0;
}

int CFaceControl::GetTypeCount(int face) const {
  return face >= 0 && face < static_cast<int>(typeCounts_.size()) ? typeCounts_[face] : 0;
}

const CFaceControl::AnimeRecord* CFaceControl::GetRecord(int face, int type) const {
  if (face < 1 || face > faceCount_ || type < 1 || type > GetTypeCount(face)) return nullptr;
  return &records_[face][type];
}

void CFaceControl::SetFaceType(int face, int type) {
  pauseCounter_ = pauseLength_ = 0;
  int patterns = 1, speed = 1, animeType = 1;
  // An unknown face, or a type without a record, runs one pattern at speed 1 with no pause.
  if (face >= 1 && face <= faceCount_) {
    types_[face] = type;
    if (const AnimeRecord* r = GetRecord(face, type)) {
      patterns = r->patterns;
      animeType = r->type;
      speed = r->speed;
      pauseLength_ = DrawPauseLength(*r);
    }
  }
  counter_.Set(animeType, patterns, speed);
  counter_.SetCount(0);
  ready_ = 1;
}

int CFaceControl::GetFaceNumber(const char* speakerName) const {
  // A forced face wins over the speaker's name even when it is past faceCount_; Print then skips
  // it.
  if (forcedFace_ > 0) return forcedFace_;
  if (!faceList_ || !speakerName) return -1;
  for (int row = 0; row < faceCount_; ++row) {
    const char* name = faceList_->GetName(2 * row + 1);
    // Matching ignores case and takes the first row; the row index is the face number, so Print
    // skips row 0.
    if (name && setup::EqualNoCase(name, speakerName)) return row;
  }
  return -1;
}

std::string CFaceControl::GetPictureName(int face, int type) const {
  char name[320];
  const bool custom = customFaceNameFlag_ && face >= 0 &&
                      face < static_cast<int>(customNames_.size()) && !customNames_[face].empty();
  // With tag "face" and face 3, type 1 gives "face3" and type 2 gives "face3__2"; a custom name
  // "hero" gives "hero" and "hero__2".
  if (custom) {
    if (type > 1)
      std::snprintf(name, sizeof name, "%s__%d", customNames_[face].c_str(), type);
    else
      std::snprintf(name, sizeof name, "%s", customNames_[face].c_str());
  } else if (type > 1) {
    std::snprintf(name, sizeof name, "%s%d__%d", tag_.c_str(), face, type);
  } else {
    std::snprintf(name, sizeof name, "%s%d", tag_.c_str(), face);
  }
  return name;
}

void CFaceControl::Print(const char* speakerName) {
  const int face = GetFaceNumber(speakerName);
  if (face < 1 || face > faceCount_ || types_[face] <= 0) return;
  currentFace_ = face;
  const int type = types_[face];
  if (face != loadedFace_ || type != loadedType_) {
    LoadSysPicture(&picture_, GetPictureName(face, type).c_str());
    loadedFace_ = face;
    loadedType_ = type;
  }
  // The first Print after Reset or LoadData restarts the counter for the stored type.
  if (!ready_) SetFaceType(face, type);

  int pattern = 0, next = 0, percent = 100;
  if (pauseCounter_ < pauseLength_) {
    ++pauseCounter_;
  } else {
    pattern = counter_.GetPattern();
    next = counter_.GetNextPattern();
    percent = counter_.GetPercent();
    const AnimeRecord* record = GetRecord(face, type);
    // A nonzero Calcu result while waitMax is above 0 starts a fresh random pause and rewinds the
    // counter.
    if (counter_.Calcu(1) && record && record->waitMax > 0) {
      pauseLength_ = DrawPauseLength(*record);
      pauseCounter_ = 0;
      counter_.SetCount(0);
    }
  }

  // Patterns stand in rows of as many as the picture's width holds.
  const int w = std::max(sizeX_, 1), h = std::max(sizeY_, 1);
  // A 384-pixel-wide picture with sizeX 96 has 4 columns, so pattern 5 comes from x 96, y sizeY.
  const int columns = std::max(picture_->GetWidth() / w, 1);
  auto at = [&](int p, int* x, int* y) {
    *x = p % columns * w;
    *y = p / columns * h;
  };
  int sx = 0, sy = 0, nx = 0, ny = 0;
  at(pattern, &sx, &sy);
  at(next, &nx, &ny);
  // From 1 to 99, the current pattern is blended at percent with the next at the rest; below 1,
  // only the next is drawn.
  if (percent >= 100)
    picture_->Blt(printX_, printY_, sx, sy, sizeX_, sizeY_, 1);
  else if (percent >= 1)
    picture_->ChangeTransLucentBlt(printX_, printY_, sx, sy, sizeX_, sizeY_, percent, 100 - percent,
                                   picture_.get(), nx, ny);
  else
    picture_->Blt(printX_, printY_, nx, ny, sizeX_, sizeY_, 1);
}

void CFaceControl::SaveData(uint8_t* buffer, size_t size) {
  if (!buffer || types_.empty()) return;
  // Word 0 of the save is the forced face and words 1 onward are the faces' types; a 10-byte
  // buffer takes only 2 words.
  types_[0] = forcedFace_;
  const size_t words = std::min(size / 4, types_.size());
  for (size_t i = 0; i < words; ++i)
    platform::SetLE32(buffer + 4 * i, static_cast<uint32_t>(types_[i]));
}

void CFaceControl::LoadData(const uint8_t* buffer, size_t size) {
  if (types_.empty()) return;
  // Faces the buffer does not reach come back unset, and a null buffer also clears the forced
  // face.
  std::fill(types_.begin(), types_.end(), 0);
  const size_t words = buffer ? std::min(size / 4, types_.size()) : 0;
  for (size_t i = 0; i < words; ++i) types_[i] = platform::GetLE32Signed(buffer + 4 * i);
  forcedFace_ = types_[0];
  // ready_ 0 makes the next Print apply the loaded type through SetFaceType.
  ready_ = 0;
}
