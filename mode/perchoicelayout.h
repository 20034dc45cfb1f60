// CPerChoiceLayout: the choice mode's special layouts. For every number
// of choices p up to "useSpecialNumber" each choice q has its own place
// ("specialWindow<p>printX<q>", "specialWindow<p>printY<q>") and its own
// window, a cell of "filenameSpecialWindow" (its index, or the value - 1 of
// the choice's variable "specialWindowVarName<q>" when that is above 0),
// with its own cursor, text offset and font size. The mode owns one only
// when its list asks for special layouts.
#pragma once

#include <memory>
#include <vector>

#include "mode/selectcursor.h"
#include "mode/selectmessage_parts.h"

class CCommonGeneral;
class CPicture;
class CVariableServices;

class CPerChoiceLayout {
 public:
  // Null when "useSpecialNumber" is 0 (or below); at most `maxNumber`
  // layouts. The cursor's keys and `fontSize` are the defaults of the
  // special ones; `variables` (may be null) names the choices' variables.
  static std::unique_ptr<CPerChoiceLayout> Load(const CCommonGeneral& list, int maxNumber,
                                                 const CSelectCursor& cursor, int fontSize,
                                                 CVariableServices* variables);
  int GetNumber() const { return k_.number; }
  int GetFontSize() const { return k_.fontSize; }
  const selectmessage::Anime& GetAnime() const { return k_.anime; }
  CPicture* GetCursorPicture() const { return cursorPicture_; }

  // The cell of the window picture that choice `row` shows.
  int GetCell(int row, CVariableServices* variables) const;
  // The text position of choice `row` of a list of `count` (1..number);
  // `text` is its text, centred on it where the list asks.
  void GetRowPos(int count, int row, const char* text, int* x, int* y) const;
  // The cursor rectangle of a row whose text lies at (x, y).
  selectmessage::Rect CursorRect(int x, int y) const;
  // The windows of a list of `count` choices.
  void PrintWindows(int count, CVariableServices* variables) const;

 private:
  struct Keys {
    int number = 0;
    const char* windowFile = nullptr;
    int cellX = 800, cellY = 60;
    int centering = 0, centerAreaX = 800;
    std::vector<int> x, y;  // number x number, entry (p - 1) * number + (q - 1)
    std::vector<int> vars;  // number, -1 none
    selectmessage::Anime anime;
    const char* cursorFile = nullptr;
    int textX = 0, textY = 0;
    int fontSize = 24;
    CSelectCursor::Shape cursor;
  };
  // Table entry (count, choice + 1) for 1 <= count <= number.
  int Index(int count, int choice) const;

  Keys k_;
  CPicture* windowPicture_ = nullptr;  // system pictures
  CPicture* cursorPicture_ = nullptr;
};
