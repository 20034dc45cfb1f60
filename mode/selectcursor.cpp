/*
 * Reads the choice cursor's animation and shape settings from the mode's list, loads its picture
 * from the system picture cache, moves the animation on one frame per Step and draws one
 * horizontal band of the stacked picture per Print. Step replaces the step state that Print reads.
 */
#include "mode/selectcursor.h"

#include <algorithm>

#include "graphics/picture.h"
#include "graphics/systempicture.h"
#include "modebase/commongeneral.h"
#include "modebase/picturekeys.h"

void CSelectCursor::Load(const CCommonGeneral& list) {
  list.GetSetupIntDefault(&anime_.patterns, "animePatternNumber", 8);
  // Held to at least 1, because each pattern is one band of the picture's height.
  anime_.patterns = std::max(anime_.patterns, 1);
  list.GetSetupIntDefault(&anime_.frames, "animeFrame", 1);
  anime_.frames = std::max(anime_.frames, 1);
  list.GetSetupIntDefault(&anime_.reverse, "animeReverse", 0);
  list.GetSetupIntDefault(&printType_, "animePrintType", 0);
  list.GetSetupIntDefault(&shape_.sizeX, "cursorSizeX", 469);
  list.GetSetupIntDefault(&shape_.sizeY, "cursorSizeY", 27);
  list.GetSetupIntDefault(&shape_.deltaX, "cursorDeltaX", -8);
  list.GetSetupIntDefault(&shape_.deltaY, "cursorDeltaY", -2);
  file_ = picturekeys::kSelectCursor.defaultName;
  list.GetSetupString(&file_, picturekeys::kSelectCursor.key);
  picture_ = file_ ? ::LoadSystemPicture(file_, 0) : nullptr;
}

void CSelectCursor::Step(const selectmessage::Anime& a) {
  step_ = selectmessage::StepAnime(step_.counter, a.patterns, a.frames, a.reverse);
}

void CSelectCursor::Print(CPicture* picture, const selectmessage::Anime& a,
                          const selectmessage::Rect& c) const {
  if (!picture || !picture->IsLoaded()) return;
  // Every pattern is a band of the same height: a 216-pixel picture with 8 patterns gives 27-pixel
  // bands, and pattern 3 starts at y 81. A picture shorter than the pattern count draws nothing.
  const int band = picture->GetHeight() / std::max(a.patterns, 1);
  if (band < 1) return;
  const int w = picture->GetWidth();
  const int current = std::clamp(step_.current, 0, a.patterns - 1);
  const int next = std::clamp(step_.next, 0, a.patterns - 1);
  // With a print type set and a blend under 100, the current band is mixed with the next band at
  // blend and 100 - blend percent; otherwise only the current band is copied.
  if (printType_ && step_.blend < 100)
    picture->ChangeTransLucentBlt(c.x, c.y, 0, current * band, w, band, step_.blend, 100 - step_.blend,
                                  picture, 0, next * band);
  else
    picture->Blt(c.x, c.y, 0, current * band, w, band, 1);
}
