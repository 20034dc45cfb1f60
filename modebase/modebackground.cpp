#include "modebase/modebackground.h"

#include <string>

#include "graphics/picture.h"
#include "graphics/screenbuffer.h"
#include "modebase/commongeneral.h"
#include "modebase/modesettings.h"
#include "services/screenservices.h"

CPicture* ScreenPictureOf(CScreenServices* screen) { return screen ? screen->GetScreenPicture() : nullptr; }

CPicture* WorkPictureOf(CScreenServices* screen) { return screen ? screen->GetWorkPicture() : nullptr; }

void CModeBackground::ReadFileName(const CModeSettings& settings, const picturekeys::PictureKey& row) {
  fileName_ = row.defaultName;
  settings.GetSetupString(&fileName_, row.key);
}

int CModeBackground::Load(const CCommonGeneral& mode) const {
  // With a back script drawing behind the mode the file is never loaded. A name left null by
  // ReadFileName also gives 0.
  if (mode.GetBackScriptFlag() || !picture_ || !fileName_) return 0;
  return picture_->LoadDWQ((std::string("sys\\") + fileName_).c_str());
}

void CModeBackground::Print(CCommonGeneral& mode) const {
  // A 1 means the back script already drew the whole frame, so the picture must not cover it.
  if (mode.PrintBackScript()) return;
  if (CScreenBuffer::CheckFullRedraw() && picture_) picture_->Put(0, 0, 0);
}
