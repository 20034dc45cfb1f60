// CSelectCursor: the choice mode's cursor over the row under the pointer:
// a picture of stacked patterns, animated ("animePatternNumber",
// "animeFrame", "animeReverse") and, with "animePrintType", cross-faded
// from one pattern to the next; its place and size around a row's text.
#pragma once

#include "mode/selectmessage_parts.h"

class CCommonGeneral;
class CPicture;

class CSelectCursor {
 public:
  // Where the cursor lies against a row's text position, and its size.
  struct Shape {
    int deltaX = -8, deltaY = -2, sizeX = 469, sizeY = 27;
  };
  // The keys of the mode's list, then the cursor picture.
  void Load(const CCommonGeneral& list);
  const selectmessage::Anime& GetAnime() const { return anime_; }
  const Shape& GetShape() const { return shape_; }
  const char* GetFile() const { return file_; }
  CPicture* GetPicture() const { return picture_; }

  // The animation starts over.
  void Restart() { step_ = {}; }
  // One frame of animation `a`.
  void Step(const selectmessage::Anime& a);
  // Draws the current pattern of `picture` (the patterns of `a` stacked)
  // at the rectangle's corner.
  void Print(CPicture* picture, const selectmessage::Anime& a, const selectmessage::Rect& at) const;

 private:
  selectmessage::Anime anime_;
  int printType_ = 0;
  Shape shape_;
  const char* file_ = nullptr;
  CPicture* picture_ = nullptr;  // system picture
  selectmessage::AnimeStep step_;
};
