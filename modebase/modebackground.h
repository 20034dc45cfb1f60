// CModeBackground: the picture behind a mode. It draws from the screen
// picture (the screen role's), names the file under sys\ the mode's
// settings give for it, loads that file unless a back script draws behind
// the mode, and puts the picture on the screen when a frame starts. A mode
// that draws a background owns one; a mode that draws none owns none.
//
// ScreenPictureOf and WorkPictureOf give a mode that draws with the screen
// or the work picture, but has no background, its picture from its own
// screen role.
#pragma once

#include "setup/systempictures.h"

class CCommonGeneral;
class CModeSettings;
class CPicture;
class CScreenServices;

// The screen's screen and work pictures; null without a screen.
CPicture* ScreenPictureOf(CScreenServices* screen);
CPicture* WorkPictureOf(CScreenServices* screen);

class CModeBackground {
 public:
  CModeBackground() = default;
  // The background is drawn in the screen's screen picture.
  explicit CModeBackground(CScreenServices* screen) : picture_(ScreenPictureOf(screen)) {}

  // The screen picture, null without a screen.
  CPicture* Picture() const { return picture_; }
  // The file under sys\ (null: none).
  const char* FileName() const { return fileName_; }
  void SetFileName(const char* name) { fileName_ = name; }
  // The file the settings name under the row's key; the row's default when
  // the key is missing.
  void ReadFileName(const CModeSettings& settings, const picturekeys::PictureKey& row);

  // sys\<file> into the screen picture, unless a back script draws behind
  // `mode` or there is no file or no picture: non-zero when it loaded.
  int Load(const CCommonGeneral& mode) const;
  // Start of the mode's drawing: the back script's drawing (full redraw),
  // or the screen picture at (0, 0) on a frame presented whole.
  void Print(CCommonGeneral& mode) const;

 private:
  CPicture* picture_ = nullptr;
  const char* fileName_ = nullptr;
};
