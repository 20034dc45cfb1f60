/*
 * Reads one button's settings from a name list into plain fields and then hands them all to a
 * CCommonButton in SetToButton. Each key joins the button's name, a suffix and sometimes a state
 * number. The constructor can first seed the fields from a previous setup through CopyFrom, which
 * moves the print position. Read then overwrites only the keys the list actually holds, so an
 * absent key keeps its inherited or default value. Tables of suffix and member-pointer pairs drive
 * both reading and copying. Once Release deletes the list reader, ReadInt and ReadString return
 * without touching any field.
 */
#include "widget/commonbuttonsetup.h"

#include <cstdio>
#include <cstring>
#include <iterator>

#include "setup/setuplist.h"
#include "setup/text.h"
#include "setup/wrap.h"
#include "widget/commonbutton.h"

namespace {

// Name (at most 254 bytes) + suffix + a state number always fit.
constexpr int kKeySize = CCommonButtonSetup::kNameSize + 32;

// A negative index adds no state number. For example, name "ok" with suffix "SizeX" gives
// "okSizeX", and index 2 with "AnimePattern" gives "okAnimePattern2". snprintf cuts the text to
// kKeySize bytes rather than writing past the buffer.
void MakeKey(char (&key)[kKeySize], const char* name, const char* suffix, int index) {
  if (index >= 0)
    std::snprintf(key, sizeof key, "%s%s%d", name, suffix, index);
  else
    std::snprintf(key, sizeof key, "%s%s", name, suffix);
}

}  // namespace

int AccelKeyFromText(const char* text) {
  // Null text means no key was found, so that accelerator slot is cleared to 0.
  if (!text) return 0;
  const int value = setup::ParseDecimal(text);
  if (value != 0) return value;
  // A parsed 0 can mean either a written "0" or text that is not a number, so the first byte
  // decides between the two.
  if (text[0] == '0') return 0;
  // The unsigned char cast keeps bytes above 127 positive instead of letting them sign-extend into
  // negative codes.
  return static_cast<unsigned char>(text[0]);
}

CCommonButtonSetup::CCommonButtonSetup(CNameList* list, const char* name,
                                       const CCommonButtonSetup* previous,
                                       const platform::Point* delta)
    : setupList_(std::make_unique<CSetupList>()) {
  setupList_->AttachList(list);
  if (name) {
    // strnlen stops at kMaxName, so the copied name plus its terminator never uses more than 255
    // of the 256 bytes in name_.
    const size_t length = strnlen(name, kMaxName);
    std::memcpy(name_, name, length);
    name_[length] = '\0';
  }
  if (previous) {
    // Without a delta, the next button sits one full size further right and down. For example, a
    // previous button at (10, 20) sized 16x16 gives (26, 36).
    const int dx = delta ? delta->x : previous->sizeX;
    const int dy = delta ? delta->y : previous->sizeY;
    CopyFrom(*previous, dx, dy);
  }
  // Read runs after CopyFrom so that list keys win over inherited values. The flag tells Read
  // whether per-state values start from the previous setup or from the state before.
  Read(previous != nullptr);
}

CCommonButtonSetup::~CCommonButtonSetup() = default;

int CCommonButtonSetup::ReadInt(int* out, const char* suffix, int index) const {
  // Returns 0 without touching out once Release has deleted the reader.
  if (!setupList_) return 0;
  char key[kKeySize];
  MakeKey(key, name_, suffix, index);
  return setupList_->GetSetupInt(out, key);
}

const char* CCommonButtonSetup::ReadString(const char* suffix, int index) const {
  if (!setupList_) return nullptr;
  char key[kKeySize];
  MakeKey(key, name_, suffix, index);
  // value starts null so that a failed lookup returns null and never an unset pointer. The text it
  // points to belongs to the list.
  const char* value = nullptr;
  return setupList_->GetSetupString(&value, key) ? value : nullptr;
}

namespace {

using S = CCommonButtonSetup;
using IntKey = CCommonButtonSetup::IntKey;

// The plain integer keys, in reading order.
constexpr IntKey kPlaceKeys[] = {
    {"ClickTime", &S::clickTime},     {"SizeX", &S::sizeX},           {"SizeY", &S::sizeY},
    {"PrintX", &S::printX},           {"PrintY", &S::printY},         {"checkDeltaX", &S::checkDeltaX},
    {"checkDeltaY", &S::checkDeltaY}, {"checkPicX", &S::checkPicX},   {"checkPicY", &S::checkPicY},
};
// Read after checkSizeX and checkSizeY are seeded from the size, so a missing hit size follows
// SizeX and SizeY.
constexpr IntKey kHitKeys[] = {
    {"checkSizeX", &S::checkSizeX}, {"checkSizeY", &S::checkSizeY}, {"PrintMode", &S::printMode},
};
// Triggers are never inherited.
constexpr IntKey kTriggerKeys[] = {
    {"IsCancelButton", &S::isCancelButton},
    {"IsUpButton", &S::isUpButton},
    {"IsDownButton", &S::isDownButton},
    {"UpDownReverse", &S::upDownReverse},
};
constexpr IntKey kSoundKeys[] = {
    {"TateYoko", &S::tateYoko},     {"ClickSound", &S::clickSound}, {"BadSound", &S::badSound},
    {"EnterSound", &S::enterSound}, {"ExitSound", &S::exitSound},   {"VolumeType", &S::volumeType},
    {"EnterWait", &S::enterWait},   {"ExitWait", &S::exitWait},
};

}  // namespace

void CCommonButtonSetup::ReadKeys(const IntKey* keys, size_t count) {
  // Each entry's member pointer is applied to this object, so the table alone decides which field
  // a suffix fills.
  for (size_t i = 0; i < count; ++i) ReadInt(&(this->*keys[i].field), keys[i].suffix);
}

void CCommonButtonSetup::Read(bool inherited) {
  ReadKeys(kPlaceKeys, std::size(kPlaceKeys));
  // The hit size follows this button's own size unless the list says.
  checkSizeX = sizeX;
  checkSizeY = sizeY;
  ReadKeys(kHitKeys, std::size(kHitKeys));
  // Zeroed before reading, so a setup's triggers come only from its own keys.
  for (const IntKey& key : kTriggerKeys) this->*key.field = 0;
  ReadKeys(kTriggerKeys, std::size(kTriggerKeys));
  // Keys are numbered from 1: AccelKey1 to AccelKey3 fill accelKey[0] to accelKey[2]. A missing
  // key reaches AccelKeyFromText as null and yields 0.
  for (int i = 0; i < kAccelKeys; ++i) accelKey[i] = AccelKeyFromText(ReadString("AccelKey", i + 1));
  for (int s = 0; s < kStates; ++s) {
    // A first setup's state takes the state before it; an inherited one
    // keeps the previous setup's value of the same state.
    if (!inherited && s > 0) {
      // For example, if only AnimePattern1=4 is given, states 2, 3 and 4 copy 4 in turn.
      animePattern[s] = animePattern[s - 1];
      animeSpeed[s] = animeSpeed[s - 1];
      animeType[s] = animeType[s - 1];
    }
    ReadInt(&animePattern[s], "AnimePattern", s + 1);
    ReadInt(&animeSpeed[s], "AnimeSpeed", s + 1);
    ReadInt(&animeType[s], "AnimeType", s + 1);
  }
  for (int s = 0; s < kStates; ++s) {
    // The default source x is the state times the width, so a width of 32 gives 0, 32, 64 and 96.
    // The width used is the one Read just read. The multiply is unsigned, so a huge width wraps
    // instead of overflowing.
    if (!inherited) picSrc[s] = {static_cast<int>(static_cast<unsigned>(sizeX) * s), 0};
    ReadInt(&picSrc[s].x, "PicSrcX", s + 1);
    ReadInt(&picSrc[s].y, "PicSrcY", s + 1);
  }
  ReadKeys(kSoundKeys, std::size(kSoundKeys));
  // fileName points into the list's own text, and fileNameKey records the key that supplied it,
  // for example "okFilename". Without that key, both keep their earlier values.
  if (const char* file = ReadString("Filename")) {
    fileName = file;
    char key[kKeySize];
    MakeKey(key, name_, "Filename", -1);
    fileNameKey = key;
  }
}

void CCommonButtonSetup::CopyFrom(const CCommonButtonSetup& previous, int dx, int dy) {
  // Every plain value but the triggers.
  auto copy = [&](const IntKey* first, const IntKey* last) {
    for (const IntKey* key = first; key != last; ++key) this->*key->field = previous.*key->field;
  };
  // Uses the same tables as Read, so the copied set matches the read set except for the triggers.
  copy(std::begin(kPlaceKeys), std::end(kPlaceKeys));
  copy(std::begin(kHitKeys), std::end(kHitKeys));
  copy(std::begin(kSoundKeys), std::end(kSoundKeys));
  // printX and printY were just copied through kPlaceKeys and are overwritten here with the moved
  // position.
  printX = setup::WrapAdd(previous.printX, dx);
  printY = setup::WrapAdd(previous.printY, dy);
  fileName = previous.fileName;
  fileNameKey = previous.fileNameKey;
  for (int s = 0; s < kStates; ++s) {
    animePattern[s] = previous.animePattern[s];
    animeSpeed[s] = previous.animeSpeed[s];
    animeType[s] = previous.animeType[s];
    picSrc[s] = previous.picSrc[s];
  }
}

void CCommonButtonSetup::ReadPrintXY(int defaultX, int defaultY) {
  // The defaults are set first, so a key missing from the list leaves them in place.
  printX = defaultX;
  printY = defaultY;
  ReadInt(&printX, "PrintX");
  ReadInt(&printY, "PrintY");
}

// After this, reads do nothing, so a later ReadPrintXY only stores its defaults.
void CCommonButtonSetup::Release() { setupList_.reset(); }

void CCommonButtonSetup::SetToButton(CCommonButton* button) const {
  if (!button) return;
  button->SetPrintPos(printX, printY);
  button->SetSize(sizeX, sizeY);
  button->SetClickTime(clickTime);
  button->SetPrintMode(printMode);
  button->SetCancelButton(isCancelButton);
  button->SetUpButton(isUpButton);
  button->SetDownButton(isDownButton);
  button->SetUpDownReverse(upDownReverse);
  for (int i = 0; i < kAccelKeys; ++i) button->SetAccelKey(accelKey[i], i);
  for (int s = 0; s < kStates; ++s) {
    button->SetAnimePattern(s, animePattern[s]);
    button->SetAnimeSpeed(s, animeSpeed[s]);
    button->SetAnimeType(s, animeType[s]);
    button->SetPicSrc(s, picSrc[s].x, picSrc[s].y);
  }
  button->SetFilename(fileName);
  button->SetCheckSize(checkSizeX, checkSizeY);
  button->SetCheckPic(checkPicX, checkPicY);
  button->SetCheckDelta(checkDeltaX, checkDeltaY);
  button->SetTateYoko(tateYoko);
  button->SetClickSound(clickSound);
  button->SetBadSound(badSound);
  button->SetEnterSound(enterSound);
  button->SetExitSound(exitSound);
  button->SetEnterWait(enterWait);
  button->SetExitWait(exitWait);
  button->SetVolumeType(volumeType);
}
