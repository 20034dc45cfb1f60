/*
 * Reads the shared animation keys into a Setup and draws frames of a grid picture for the two
 * animation parts. Both classes keep a frames-per-row count, derived from the picture by PerRow
 * each time SetPicture runs, and pass it with the setup and a tick counter to Draw. Draw asks
 * anime::Calcu for the current and next frame numbers and locates each with Source. CAnimePart
 * draws from frame 0 and advances only through Calcu, while CVarAnimePart shifts frame numbers to
 * the block its value chooses and advances its own counter after every draw.
 */
#include "widget/animepart.h"

#include <algorithm>
#include <string>

#include "graphics/picture.h"
#include "graphics/screenbuffer.h"
#include "setup/systempictures.h"
#include "widget/anime.h"
#include "widget/floatinglayer.h"
#include "widget/listkeys.h"

namespace animepart {

void Setup::Read(const CNameList* list, const char* prefix) {
  // The picture name is read with an empty list prefix, under a key filled with the prefix; a null
  // prefix fills in as the empty string. Every read falls back to the field's current value, so
  // the Setup defaults stand when a key is missing.
  fileName = ReadListString(list, "", picturekeys::FilledKey(picturekeys::kAnimePicture, prefix ? prefix : "").c_str(),
                            fileName);
  pattern = ReadListInt(list, prefix, "Pattern", pattern);
  speed = ReadListInt(list, prefix, "Speed", speed);
  type = ReadListInt(list, prefix, "Type", type);
  sizeX = ReadListInt(list, prefix, "SizeX", sizeX);
  sizeY = ReadListInt(list, prefix, "SizeY", sizeY);
  printX = ReadListInt(list, prefix, "PrintX", printX);
  printY = ReadListInt(list, prefix, "PrintY", printY);
}

namespace {

// At least 1, so the modulo and division by perRow in Source are defined. For example, width 100
// and SizeX 16 give 6. A SizeX below 1 divides by 1, and a picture narrower than one frame still
// gives 1.
int PerRow(const Setup& setup, const CPicture* picture) {
  if (!picture) return 1;
  return std::max(picture->GetWidth() / std::max(setup.sizeX, 1), 1);
}

// Frame i of the grid; false outside the picture (or without one).
bool Source(const Setup& setup, const CPicture* picture, int perRow, int64_t i, platform::Point* out) {
  // The size tests come before anything divides by sizeY.
  if (!picture || i < 0 || setup.sizeX < 1 || setup.sizeY < 1) return false;
  // For example, with perRow 6, frame 14 is column 2 of row 2.
  const int64_t column = i % perRow, row = i / perRow;
  // Rows round up, so a partial last row still holds frames: height 40 with SizeY 16 gives 3 rows.
  // The sum is taken in 64 bits so a height near INT_MAX cannot overflow.
  const int64_t rows = (int64_t{picture->GetHeight()} + setup.sizeY - 1) / setup.sizeY;
  const int64_t x = column * setup.sizeX;
  if (row >= rows || x >= picture->GetWidth()) return false;
  *out = {static_cast<int>(x), static_cast<int>(row * setup.sizeY)};
  return true;
}

// Frames base + current and base + next of tick `counter`, marked dirty.
void Draw(const Setup& setup, CPicture* picture, int perRow, int x, int y, int64_t base,
          int64_t counter) {
  // The whole frame area is marked dirty first, even when the code below returns without drawing.
  CScreenBuffer::AddDirtyRect(x, y, setup.sizeX, setup.sizeY);
  const anime::Frame frame = anime::Calcu(setup.pattern, setup.speed, setup.type, counter);
  platform::Point current, next;
  const bool hasCurrent = Source(setup, picture, perRow, base + frame.current, &current);
  const bool hasNext = Source(setup, picture, perRow, base + frame.next, &next);
  // With percent 0 or less the draw needs the next frame, otherwise the current one; without a
  // source for that frame nothing is drawn.
  if (frame.percent <= 0 ? !hasNext : !hasCurrent) return;
  // A missing next frame repeats the current one, so DrawFrame gets two sources from the picture.
  if (!hasNext) next = current;
  anime::DrawFrame(picture, x, y, current, next, setup.sizeX, setup.sizeY, frame.percent, 1, true);
}

}  // namespace
}  // namespace animepart

// --- CAnimePart ---

CAnimePart::CAnimePart(const char* prefix, CNameList* list, int loadPicture) : list_(list) {
  setup_.Read(list, prefix);
  // Worked out once from the keys just read, because setup_ is not read again.
  length_ = anime::Length(setup_.pattern, setup_.speed, setup_.type);
  stop_ = anime::IsStopping(setup_.type) ? 1 : 0;
  if (loadPicture) {
    // The picture is owned only with loadPicture; Release deletes it and drops picture_ if it
    // still points there.
    ownPicture_ = new CPicture;
    floating::LoadSysPicture(ownPicture_, setup_.fileName);
    SetPicture(ownPicture_);
  }
}

// Calls this class's Release by name; a derived override is not reached from here.
CAnimePart::~CAnimePart() { CAnimePart::Release(); }

void CAnimePart::Release() {
  // Clearing picture_ first keeps it from pointing at the deleted picture, while a borrowed
  // picture from SetPicture stays. Because ownPicture_ is nulled, a second call, as the destructor
  // makes after the owner's, deletes nothing.
  if (picture_ == ownPicture_) picture_ = nullptr;
  delete ownPicture_;
  ownPicture_ = nullptr;
}

void CAnimePart::SetPicture(CPicture* picture) {
  picture_ = picture;
  // perRow_ must be recomputed with every picture change, or Source would lay out frames for the
  // old width.
  perRow_ = animepart::PerRow(setup_, picture);
}

void CAnimePart::Calcu(int step) {
  counter_ = anime::Add(counter_, step, setup_.pattern, setup_.speed, setup_.type);
}

void CAnimePart::Print() { PrintAt(setup_.printX, setup_.printY); }

void CAnimePart::Print(int dx, int dy) {
  PrintAt(floating::Offset(setup_.printX, dx), floating::Offset(setup_.printY, dy));
}

void CAnimePart::PrintAt(int x, int y) {
  // Base 0: frame numbers count from the picture's first cell.
  animepart::Draw(setup_, picture_, perRow_, x, y, 0, counter_);
}

bool CAnimePart::FrameSource(int64_t i, platform::Point* out) const {
  return animepart::Source(setup_, picture_, perRow_, i, out);
}

// --- CVarAnimePart ---

CVarAnimePart::CVarAnimePart(CNameList* list, const char* prefix, CPicture* backPicture)
    : back_(backPicture), list_(list) {
  setup_.Read(list, prefix);
  // A null default, so GetVarName answers null when the key is absent.
  varName_ = ReadListString(list, prefix, "VarName", nullptr);
  length_ = anime::Length(setup_.pattern, setup_.speed, setup_.type);
  // A screen that redraws everything each frame needs no restore.
  restore_ = back_ && !ReadListInt(list, "", "mustAllPrint", 0) &&
             !ReadListInt(list, "", "backScriptFlag", 0);
  // Value -1 makes the first PrintAt count as a change of value, whatever value it brings.
  Init();
}

CVarAnimePart::~CVarAnimePart() = default;

void CVarAnimePart::SetPicture(CPicture* picture) {
  picture_ = picture;
  perRow_ = animepart::PerRow(setup_, picture);
}

void CVarAnimePart::Init() {
  value_ = -1;
  counter_ = 0;
}

void CVarAnimePart::Print(int value, int noRestore) {
  PrintAt(setup_.printX, setup_.printY, value, noRestore);
}

void CVarAnimePart::PrintAt(int x, int y, int value, int noRestore) {
  // A new value restarts its block at tick 0; the same value keeps counting on.
  if (value != value_) {
    value_ = value;
    counter_ = 0;
  }
  // A value of 0 or less restores nothing, draws nothing and does not advance, so its counter
  // stays 0.
  if (value_ <= 0) return;
  // The back picture is copied over the area first, so the old frame's pixels do not show through.
  if (!noRestore && back_ && restore_) back_->Blt(x, y, x, y, setup_.sizeX, setup_.sizeY, 0);
  // Value v plays the v-th block of frames; any value fits in 64 bits.
  const int64_t base = (int64_t{value_} - 1) * std::max(setup_.pattern, 1);
  animepart::Draw(setup_, picture_, perRow_, x, y, base, counter_);
  // Advancing after the draw means the first draw of a value shows tick 0.
  counter_ = anime::Add(counter_, 1, setup_.pattern, setup_.speed, setup_.type);
}
