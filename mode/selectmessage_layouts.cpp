// CCommonSelectMessage: the special layouts. For every number of choices p
// up to "useSpecialNumber" each choice q has its own place
// ("specialWindow<p>printX<q>", "specialWindow<p>printY<q>") and its own
// window, a cell of "filenameSpecialWindow" (its index, or the value - 1 of
// the choice's variable "specialWindowVarName<q>" when that is above 0).
#include <algorithm>
#include <climits>
#include <cstdint>
#include <string>

#include "services/variableservices.h"
#include "graphics/picture.h"
#include "graphics/systempicture.h"
#include "mode/selectmessage.h"
#include "modebase/screenpictures.h"

// Reads the special layout keys into special_ and loads its two pictures. A number of 0 returns
// before the tables are sized, so x, y and vars keep whatever they held.
void CCommonSelectMessage::LoadSpecialSettings() {
  SpecialKeys& k = special_;
  GetSetupIntDefault(&k.number, "useSpecialNumber", 0);
  k.number = std::clamp(k.number, 0, kMaxSpecialNumber);
  if (k.number == 0) return;
  GetSetupString(&k.windowFile, screenpictures::kSelectSpecialWindow);
  GetSetupIntDefault(&k.cellX, "specialWindowSizeX", 800);
  GetSetupIntDefault(&k.cellY, "specialWindowSizeY", 60);
  GetSetupIntDefault(&k.centering, "centeringFlag", 0);
  GetSetupIntDefault(&k.centerAreaX, "centerAreaSizeX", k.cellX);

  const int n = k.number;
  // The tables are number x number. Row p - 1 holds the layout for p choices, and only its first p
  // entries are read. For example, with n = 3, choice 2 of layout 2 sits at 1 * 3 + 1 = 4.
  k.x.assign(static_cast<size_t>(n) * n, 0);
  k.y.assign(static_cast<size_t>(n) * n, 0);
  k.vars.assign(n, -1);
  for (int p = 1; p <= n; ++p) {
    // Every choice of layout p shares one y unless the list sets it.
    const int y = static_cast<int>(
        std::clamp<int64_t>(int64_t{p - 1} * k.cellY, INT_MIN, INT_MAX));
    for (int q = 1; q <= p; ++q) {
      const size_t at = static_cast<size_t>(p - 1) * n + (q - 1);
      const std::string pq = std::to_string(p);
      const std::string qq = std::to_string(q);
      GetSetupInt(&k.x[at], ("specialWindow" + pq + "printX" + qq).c_str());
      // The shared y is stored first so that it stands as the value unless the list sets
      // "specialWindow<p>printY<q>".
      k.y[at] = y;
      GetSetupInt(&k.y[at], ("specialWindow" + pq + "printY" + qq).c_str());
    }
  }
  // A variable is kept only when the key exists, names something and game_ is present. Otherwise
  // the entry stays -1 and GetSpecialCell falls back to the row index.
  for (int q = 1; q <= n; ++q) {
    const char* name = nullptr;
    if (GetSetupString(&name, ("specialWindowVarName" + std::to_string(q)).c_str()) && name &&
        game_)
      k.vars[q - 1] = game_.variables->GetVarNumber(name);
  }

  // The special animation and the cursor keys start from the plain mode's values and are then
  // overridden key by key. Patterns and frames are forced to at least 1.
  k.anime = anime_;
  GetSetupInt(&k.anime.patterns, "specialAnimePatternNumber");
  k.anime.patterns = std::max(k.anime.patterns, 1);
  GetSetupInt(&k.anime.frames, "specialAnimeFrame");
  k.anime.frames = std::max(k.anime.frames, 1);
  GetSetupInt(&k.anime.reverse, "specialAnimeReverse");
  k.cursorFile = cursorFileName_;
  GetSetupString(&k.cursorFile, screenpictures::kSelectSpecialCursor);
  GetSetupIntDefault(&k.textX, "specialmessagePrintX", 0);
  GetSetupIntDefault(&k.textY, "specialmessagePrintY", 0);
  GetSetupIntDefault(&k.fontSize, "specialFontSize", fontSize_);
  k.deltaX = cursorDeltaX_;
  k.deltaY = cursorDeltaY_;
  k.sizeX = cursorSizeX_;
  k.sizeY = cursorSizeY_;
  GetSetupInt(&k.deltaX, "specialCursorDeltaX");
  GetSetupInt(&k.deltaY, "specialCursorDeltaY");
  GetSetupInt(&k.sizeX, "specialCursorSizeX");
  GetSetupInt(&k.sizeY, "specialCursorSizeY");

  // A missing file name leaves the picture null, and PrintSpecialWindows then draws nothing.
  specialWindowPicture_ = k.windowFile ? ::LoadSystemPicture(k.windowFile, 0) : nullptr;
  specialCursorPicture_ = k.cursorFile ? ::LoadSystemPicture(k.cursorFile, 0) : nullptr;
}

// Table entry (count, choice + 1); only asked while IsSpecial holds, so
// 1 <= count <= number and choice < count.
int CCommonSelectMessage::SpecialIndex(int choice) const {
  // For example, with count 3, number 4 and choice 5, the choice is clamped to 2, giving 2 * 4 + 2
  // = 10.
  return (count_ - 1) * special_.number + std::clamp(choice, 0, count_ - 1);
}

// Rows outside 0..number-1 pass through unchanged. A variable holding 3 picks cell 2, while 0, a
// negative value or no variable keeps the row's own index.
int CCommonSelectMessage::GetSpecialCell(int row) const {
  if (row < 0 || row >= special_.number) return row;
  const int var = special_.vars[row];
  const int value = var >= 0 && game_ ? game_.variables->GetVar(var) : 0;
  return value > 0 ? value - 1 : row;
}

void CCommonSelectMessage::PrintSpecialWindows() {
  CPicture* p = specialWindowPicture_;
  if (!p || !p->IsLoaded()) return;
  // Cell sizes below 1 count as 1, the same rule GridCell applies.
  const int w = std::max(special_.cellX, 1), h = std::max(special_.cellY, 1);
  for (int r = 0; r < count_; ++r) {
    const int at = SpecialIndex(r);
    int cx = 0, cy = 0;
    // GridCell wraps the cell index across the picture's columns and rows, so a large variable
    // value still lands on some cell.
    selectmessage::GridCell(GetSpecialCell(r), p->GetWidth(), p->GetHeight(), w, h, &cx, &cy);
    p->Blt(special_.x[at], special_.y[at], cx, cy, w, h, 1);
  }
}
