// Process-wide state of the picture loader: the shared decode buffer, the
// load-error switch and the mode number its message shows. CPicture::LoadDWQ
// (graphics/pictureloader.cpp) reads picture files with it. Whoever sets up
// graphics starts the loader and shuts it down: the game object's
// initialisation and release step, and the tests' fixtures.
#pragma once

#include "graphics/dwqformat.h"

// Makes the decode buffer (dwq::DecodeBufferBytes(megabytes)) unless it
// exists; the game's own size is dwq::kDecodeMegabytes.
// 1, or 0 when it cannot be had (every later load then fails).
int InitPictureLoader(int megabytes);
void ReleasePictureLoader();
// Size of the decode buffer, 0 while the loader is not started.
int GetPictureDecodeBufferSize();
// The decode buffer itself (null while the loader is not started): for
// checks of its pages, not for loading.
const unsigned char* GetPictureDecodeBuffer();

// When the switch is on, a picture file that cannot be opened or read is
// reported in a message box showing the mode number.
void SetLoadDwqErrorFlag(int on);
int GetLoadDwqErrorFlag();
void SetLoadDwqErrorMode(int mode);
int GetLoadDwqErrorMode();
// While on, a picture file that is not found is not told at all (not even
// on stderr): the caller tries names in turn and reports for itself.
void SetLoadDwqQuiet(int on);
int GetLoadDwqQuiet();
// The quiet switch on for the life of the object, then as it was.
class CQuietMissingPictures {
 public:
  CQuietMissingPictures() : was_(GetLoadDwqQuiet()) { SetLoadDwqQuiet(1); }
  ~CQuietMissingPictures() { SetLoadDwqQuiet(was_); }
  CQuietMissingPictures(const CQuietMissingPictures&) = delete;
  CQuietMissingPictures& operator=(const CQuietMissingPictures&) = delete;

 private:
  int was_;
};

// While an object lives, the pictures loaded are ones a screen cannot work
// without (`what` names the screen's part, e.g. "the message window"): a
// missing or damaged one is shown in a box naming the file, once per name,
// beside its line on stderr (unless the load-error box already showed it).
class CNeededPictures {
 public:
  explicit CNeededPictures(const char* what);
  ~CNeededPictures();
  CNeededPictures(const CNeededPictures&) = delete;
  CNeededPictures& operator=(const CNeededPictures&) = delete;

 private:
  const char* was_;
};

// Whether `name` is one of the system pictures a game may go without
// (picturekeys::kQuietPictures, setup/systempictures.h): the part draws
// without one; a missing one is not told (a damaged one is). name: "NAME"
// or "sys\\NAME", any letter case.
bool IsOptionalSystemPicture(const char* name);

// Whether a load of picture `name` ("sys\\cf_on") finds a file to read: an
// entry of a pack volume the game reads, or dwq\NAME.dwq. Nothing is read,
// so a damaged file counts as found (its load then says what is wrong).
bool PictureFileFound(const char* name);

// Tests: releases the loader and clears the switch and the mode number.
void ResetPictureLoader();
