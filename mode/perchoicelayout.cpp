// CPerChoiceLayout: the choice mode's special layouts, read from its
// list, placed and drawn.
#include <algorithm>
#include <climits>
#include <cstdint>
#include <string>

#include "services/variableservices.h"
#include "graphics/picture.h"
#include "graphics/systempicture.h"
#include "message/textprint.h"
#include "mode/perchoicelayout.h"
#include "modebase/commongeneral.h"
#include "modebase/picturekeys.h"

std::unique_ptr<CPerChoiceLayout> CPerChoiceLayout::Load(const CCommonGeneral& list, int maxNumber,
                                                         const CSelectCursor& cursor, int fontSize,
                                                         CVariableServices* variables) {
  Keys k;
  // The count is clamped to 0..maxNumber; 0 returns null before any other key is read.
  list.GetSetupIntDefault(&k.number, "useSpecialNumber", 0);
  k.number = std::clamp(k.number, 0, maxNumber);
  if (k.number == 0) return nullptr;
  list.GetSetupString(&k.windowFile, picturekeys::kSelectSpecialWindow.key);
  list.GetSetupIntDefault(&k.cellX, "specialWindowSizeX", 800);
  list.GetSetupIntDefault(&k.cellY, "specialWindowSizeY", 60);
  list.GetSetupIntDefault(&k.centering, "centeringFlag", 0);
  // Defaults to the cell width read just above, so it must be read after "specialWindowSizeX".
  list.GetSetupIntDefault(&k.centerAreaX, "centerAreaSizeX", k.cellX);

  const int n = k.number;
  // Only entries with q <= p are read from the list; with number 3, 6 of the 9 entries are set and
  // the rest stay 0.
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
      list.GetSetupInt(&k.x[at], ("specialWindow" + pq + "printX" + qq).c_str());
      k.y[at] = y;
      list.GetSetupInt(&k.y[at], ("specialWindow" + pq + "printY" + qq).c_str());
    }
  }
  for (int q = 1; q <= n; ++q) {
    const char* name = nullptr;
    // A choice keeps -1, and so shows its own cell, unless the key exists, names something and
    // variable services are given.
    if (list.GetSetupString(&name, ("specialWindowVarName" + std::to_string(q)).c_str()) && name &&
        variables)
      k.vars[q - 1] = variables->GetVarNumber(name);
  }

  // Animation, cursor file and cursor shape start from the normal cursor's values and change only
  // where keys exist; pattern and frame counts stay at least 1.
  k.anime = cursor.GetAnime();
  list.GetSetupInt(&k.anime.patterns, "specialAnimePatternNumber");
  k.anime.patterns = std::max(k.anime.patterns, 1);
  list.GetSetupInt(&k.anime.frames, "specialAnimeFrame");
  k.anime.frames = std::max(k.anime.frames, 1);
  list.GetSetupInt(&k.anime.reverse, "specialAnimeReverse");
  k.cursorFile = cursor.GetFile();
  list.GetSetupString(&k.cursorFile, picturekeys::kSelectSpecialCursor.key);
  list.GetSetupIntDefault(&k.textX, "specialmessagePrintX", 0);
  list.GetSetupIntDefault(&k.textY, "specialmessagePrintY", 0);
  list.GetSetupIntDefault(&k.fontSize, "specialFontSize", fontSize);
  k.cursor = cursor.GetShape();
  list.GetSetupInt(&k.cursor.deltaX, "specialCursorDeltaX");
  list.GetSetupInt(&k.cursor.deltaY, "specialCursorDeltaY");
  list.GetSetupInt(&k.cursor.sizeX, "specialCursorSizeX");
  list.GetSetupInt(&k.cursor.sizeY, "specialCursorSizeY");

  auto layout = std::unique_ptr<CPerChoiceLayout>(new CPerChoiceLayout());
  layout->k_ = std::move(k);
  const Keys& made = layout->k_;
  // A missing file name leaves the picture null, and PrintWindows then draws nothing.
  layout->windowPicture_ = made.windowFile ? ::LoadSystemPicture(made.windowFile, 0) : nullptr;
  layout->cursorPicture_ = made.cursorFile ? ::LoadSystemPicture(made.cursorFile, 0) : nullptr;
  return layout;
}

int CPerChoiceLayout::Index(int count, int choice) const {
  // Row count - 1, column clamped to 0..count - 1; count must be in 1..number for the index to
  // fall in the table.
  return (count - 1) * k_.number + std::clamp(choice, 0, count - 1);
}

int CPerChoiceLayout::GetCell(int row, CVariableServices* variables) const {
  if (row < 0 || row >= k_.number) return row;
  const int var = k_.vars[row];
  const int value = var >= 0 && variables ? variables->GetVar(var) : 0;
  // A variable value v above 0 selects cell v - 1; otherwise, and for rows outside 0..number - 1,
  // the row itself is the cell.
  return value > 0 ? value - 1 : row;
}

void CPerChoiceLayout::GetRowPos(int count, int row, const char* text, int* x, int* y) const {
  const int at = Index(count, row);
  *x = k_.x[at] + k_.textX;
  *y = k_.y[at] + k_.textY;
  if (k_.centering) {
    const int cells = text ? CTextPrint::GetTextLength(text) : 0;
    *x += (k_.centerAreaX - ((k_.fontSize + 1) * cells - 1)) / 2;
  }
}

selectmessage::Rect CPerChoiceLayout::CursorRect(int x, int y) const {
  return {x + k_.cursor.deltaX, y + k_.cursor.deltaY, k_.cursor.sizeX, k_.cursor.sizeY};
}

void CPerChoiceLayout::PrintWindows(int count, CVariableServices* variables) const {
  CPicture* p = windowPicture_;
  if (!p || !p->IsLoaded()) return;
  // Sizes of at least 1 keep GridCell and Blt off zero sizes; windows go at the table position,
  // without the text offset.
  const int w = std::max(k_.cellX, 1), h = std::max(k_.cellY, 1);
  for (int r = 0; r < count; ++r) {
    const int at = Index(count, r);
    int cx = 0, cy = 0;
    selectmessage::GridCell(GetCell(r, variables), p->GetWidth(), p->GetHeight(), w, h, &cx, &cy);
    p->Blt(k_.x[at], k_.y[at], cx, cy, w, h, 1);
  }
}
