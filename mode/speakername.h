// CSpeakerName: the message mode's speaker name, the first line of a window
// page: its colour table ("nameColorFileName", made where the list asks for
// name colours or for the window chosen by name), its picture (a cell per
// table entry, "namePicFlag"), its place and spacing for the current
// font-size type, and its drawing.
#pragma once

#include <cstdint>
#include <memory>

#include "mode/printmessage_settings.h"

class CNameColorList;
class CPicture;
class CTextPrint;

class CSpeakerName {
 public:
  CSpeakerName();
  ~CSpeakerName();
  // The table from `file`.
  void LoadColours(const char* file);
  // The picture of the names (a system picture, not owned; may be null).
  void SetPicture(CPicture* picture) { picture_ = picture; }
  // Frees the table.
  void Release();
  CNameColorList* GetColours() const { return colours_.get(); }
  // The table's entry of `name` (-1 none or without a table).
  int Find(const char* name) const;
  // The colour of `name`: white without a table.
  uint32_t Colour(const char* name) const;

  // The place and spacing of font-size type t (0 the base values).
  void ApplyType(const printmessage::Settings& s, int t);
  int GetSpace() const { return space_; }

  // Whether the name of the page is drawn: a new page draws it again.
  int IsDrawn() const { return drawn_; }
  void SetDrawn(int drawn) { drawn_ = drawn; }
  // Draws `name` (its picture cell, or its text in its colour) with `text`.
  void Print(const printmessage::Settings& s, CTextPrint* text, const char* name);

 private:
  std::unique_ptr<CNameColorList> colours_;
  CPicture* picture_ = nullptr;
  int x_ = 0, y_ = 0, space_ = 1;
  int drawn_ = 0;
};
