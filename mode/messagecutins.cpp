/*
 * Owns the cut-in character table and the window pictures, built from the mode list; the window
 * buffer count starts at 4 before the list is read. PrintWindow asks the table for the character's
 * kind: a positive kind draws a see-through box in the character's colour, a negative kind draws
 * window picture number -kind, and 0 draws nothing.
 */
#include "mode/messagecutins.h"

#include <cstdint>

#include "graphics/allgeo.h"
#include "message/cutin.h"
#include "modebase/commongeneral.h"
#include "setup/systempictures.h"

CMessageCutins::CMessageCutins(const CCommonGeneral& list) : chara_(std::make_unique<CCutinChara>()) {
  int buffers = 4;
  list.GetSetupInt(&buffers, "cutinWindowBufferNumber");
  const char* file = nullptr;
  list.GetSetupString(&file, picturekeys::kCutinPicture.key);
  window_ = std::make_unique<CCutinWindow>(file, buffers);
}

CMessageCutins::~CMessageCutins() = default;

void CMessageCutins::Release() {
  window_.reset();
  chara_.reset();
}

void CMessageCutins::PrintWindow(int c, int lines, int longest, int fontSize, int transparency) {
  const int kind = chara_->GetKind(c);
  const platform::Point at = chara_->GetWindowPos(c);
  if (kind > 0) {
    const platform::Point size = chara_->GetWindowSize(c, fontSize, lines, longest);
    CAllGeo::TransBoxFill(at.x, at.y, size.x, size.y, chara_->GetBoxRed(c), chara_->GetBoxGreen(c),
                          chara_->GetBoxBlue(c), chara_->GetBoxPercent(c));
  } else if (kind < 0 && window_ && kind != INT32_MIN) {
    // Window number is -kind, so kind -3 selects window 3; INT32_MIN is left out because it cannot
    // be negated. Transparency 30 draws the window at 70 percent, and a number SetNumber rejects
    // draws nothing.
    if (window_->SetNumber(-kind)) window_->SetPercent(100 - transparency).Print(at.x, at.y);
  }
}
