/*
 * Chooses, loads and draws the message window's frame picture and, when the name window flag is
 * set, the name window's, and tests points against their rectangles. The constructor reads the
 * three counts and builds a name table per face holding one name per (config, script, font-size
 * type) triple. Reload picks a face's name by Index from the current selection and reloads only
 * when that selection has changed since the last load. Draw, Print and PrintAt call Reload first,
 * so a Set* call takes effect at the next draw.
 */
#include "message/messagewindow.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <optional>

#include "graphics/picture.h"
#include "graphics/pictureloader.h"
#include "message/syspicture.h"
#include "setup/systempictures.h"

namespace {
// Returned by reference for out-of-range lookups, so it has to outlive every caller.
const std::string kNone;
}  // namespace

CCommonMessageWindow::CCommonMessageWindow() {
  LoadSetupFile(picturekeys::kWindowList, 64);
  GetSetupInt(&counts_[0], "windowNumberConfig");
  GetSetupInt(&counts_[1], "windowNumberScript");
  GetSetupInt(&counts_[2], "windowNumberFontSizeType");
  for (int& count : counts_) count = std::max(count, 1);
  const int64_t entries = static_cast<int64_t>(counts_[0]) * counts_[1] * counts_[2];
  // Resetting all three counts to 1 keeps the name tables at one entry each when the product is
  // too large.
  if (entries > kMaxEntries) counts_[0] = counts_[1] = counts_[2] = 1;

  FillNames(&windowFace_, picturekeys::kWindowPicture.key, picturekeys::kWindowPicture.defaultName,
            picturekeys::kWindowPicture.key);
  Reload(&windowFace_);
  GetSetupInt(&printX_, "printX");
  GetSetupInt(&printY_, "printY");
  GetSetupInt(&sizeX_, "sizeX");
  GetSetupInt(&sizeY_, "sizeY");
  GetSetupInt(&nameWindowFlag_, picturekeys::kNameWindowPicture.when.key);
  if (nameWindowFlag_) {
    GetSetupInt(&namePrintX_, "namePrintX");
    GetSetupInt(&namePrintY_, "namePrintY");
    GetSetupInt(&nameSizeX_, "nameSizeX");
    GetSetupInt(&nameSizeY_, "nameSizeY");
    FillNames(&nameFace_, picturekeys::kNameWindowPicture.key, picturekeys::kNameWindowPicture.defaultName,
              picturekeys::kNameWindowPicture.key);
    Reload(&nameFace_);
  }
}

CCommonMessageWindow::~CCommonMessageWindow() {
  Release();
  CBasicSetup::Release();
}

void CCommonMessageWindow::Release() {
  for (Face* face : {&windowFace_, &nameFace_}) {
    face->names.clear();
    face->picture.reset();
  }
}

void CCommonMessageWindow::FillNames(Face* face, const char* defaultKey, const char* defaultName,
                                     const char* numberedKey) {
  // An entry whose own key is absent keeps this fallback: the setting under defaultKey, or
  // defaultName when that setting is absent.
  const char* fallback = defaultName;
  GetSetupString(&fallback, defaultKey);
  face->names.assign(static_cast<size_t>(counts_[0]) * counts_[1] * counts_[2], fallback);
  for (int f = 0; f < counts_[2]; ++f) {
    for (int s = 0; s < counts_[1]; ++s) {
      for (int c = 0; c < counts_[0]; ++c) {
        char base[96], key[128];
        // Numbers in keys are 1-based. With counts {2, 3, 1}, config 0 and script 1 read
        // "<key>2_1"; with only config counted, "<key>1"; font type f above 0 adds "_Font<f>".
        if (counts_[1] > 1 && counts_[0] > 1)
          std::snprintf(base, sizeof base, "%s%d_%d", numberedKey, s + 1, c + 1);
        else if (counts_[1] > 1)
          std::snprintf(base, sizeof base, "%s%d", numberedKey, s + 1);
        else
          std::snprintf(base, sizeof base, "%s%d", numberedKey, c + 1);
        if (f == 0)
          std::snprintf(key, sizeof key, "%s", base);
        else
          std::snprintf(key, sizeof key, "%s_Font%d", base, f);
        const char* value = nullptr;
        if (GetSetupString(&value, key) && value) face->names[Index(c, s, f)] = value;
      }
    }
  }
}

// Config varies fastest, then script, then type. With counts {2, 3, 2}, (1, 2, 1) gives 1 + 2 * (2
// + 3 * 1) = 11.
int CCommonMessageWindow::Index(int config, int script, int type) const {
  if (config < 0 || config >= counts_[0] || script < 0 || script >= counts_[1] || type < 0 ||
      type >= counts_[2])
    return -1;
  return config + counts_[0] * (script + counts_[1] * type);
}

const std::string& CCommonMessageWindow::GetWindowName(int config, int script, int type) const {
  const int i = Index(config, script, type);
  return i >= 0 && i < static_cast<int>(windowFace_.names.size()) ? windowFace_.names[i] : kNone;
}

const std::string& CCommonMessageWindow::GetNameWindowName(int config, int script, int type) const {
  const int i = Index(config, script, type);
  return i >= 0 && i < static_cast<int>(nameFace_.names.size()) ? nameFace_.names[i] : kNone;
}

void CCommonMessageWindow::SetWindowNumberConfig(int n) {
  // Counts are at least 1, so the upper bound is never below 0.
  config_ = std::clamp(n, 0, counts_[0] - 1);
}

void CCommonMessageWindow::SetWindowNumberScript(int n) {
  script_ = std::clamp(n, 0, counts_[1] - 1);
}

void CCommonMessageWindow::SetFontSizeType(int n) {
  fontSizeType_ = std::clamp(n, 0, counts_[2] - 1);
}

void CCommonMessageWindow::Reload(Face* face) {
  const int selected[3] = {config_, script_, fontSizeType_};
  // `loaded` starts at -1, so the first call always loads.
  if (face->picture && std::equal(selected, selected + 3, face->loaded)) return;
  const int i = Index(config_, script_, fontSizeType_);
  const bool named = i >= 0 && i < static_cast<int>(face->names.size());
  // The story's text is read in the window: its picture is needed.
  std::optional<CNeededPictures> needed;
  // The guard is in scope until the function returns, so it covers the load below, and only for
  // the main window.
  if (face == &windowFace_) needed.emplace("the message window");
  LoadSysPicture(&face->picture, named ? face->names[i].c_str() : nullptr);
  // The selection is recorded whether or not a name was found, so a miss is not retried until the
  // selection changes.
  std::copy(selected, selected + 3, face->loaded);
}

void CCommonMessageWindow::Draw(Face* face, int x, int y, int w, int h) {
  // A percent of 0 or less skips even the reload.
  if (percent_ <= 0) return;
  Reload(face);
  if (percent_ >= 100)
    face->picture->Blt(x, y, 0, 0, w, h, 1);
  else
    face->picture->TransLucentBlt3(x, y, 0, 0, w, h, percent_);
}

void CCommonMessageWindow::Print(int show, int showName, const platform::Point* offset) {
  if (!show) return;
  const int dx = offset ? offset->x : 0, dy = offset ? offset->y : 0;
  Draw(&windowFace_, printX_ + dx, printY_ + dy, sizeX_, sizeY_);
  if (showName && nameWindowFlag_)
    Draw(&nameFace_, namePrintX_ + dx, namePrintY_ + dy, nameSizeX_, nameSizeY_);
}

void CCommonMessageWindow::PrintAt(int show, int showName, const platform::Point& position) {
  // Both windows move by the same offset. With printX_ 0, printY_ 300 and position (10, 50), the
  // offset is (10, -250), so the name window at its default (0, 200) lands at (10, -50).
  const platform::Point offset{position.x - printX_, position.y - printY_};
  Print(show, showName, &offset);
}

bool CCommonMessageWindow::GetPicturePlace(int* x, int* y, int* w, int* h) const {
  const CPicture* picture = GetWindowPicture();
  if (!picture || !picture->IsLoaded()) return false;
  *x = printX_;
  *y = printY_;
  *w = std::min(sizeX_, picture->GetWidth());
  *h = std::min(sizeY_, picture->GetHeight());
  return true;
}

int CCommonMessageWindow::CheckHit(int x, int y, int withName) const {
  return HitAt(x, y, withName);
}

int CCommonMessageWindow::HitAt(int64_t x, int64_t y, int withName) const {
  // Widening to 64 bits keeps x - left from overflowing for extreme coordinates. Each span is
  // half-open: left is inside and left + w is not.
  auto inside = [x, y](int64_t left, int64_t top, int64_t w, int64_t h) {
    return x >= left && x - left < w && y >= top && y - top < h;
  };
  if (inside(printX_, printY_, sizeX_, sizeY_)) return 1;
  if (nameWindowFlag_ && withName && inside(namePrintX_, namePrintY_, nameSizeX_, nameSizeY_))
    return 1;
  return 0;
}

int CCommonMessageWindow::CheckHitLocal(int x, int y, int withName) const {
  // Adds the print position back in 64 bits, then tests as in CheckHit.
  return HitAt(static_cast<int64_t>(x) + printX_, static_cast<int64_t>(y) + printY_, withName);
}
