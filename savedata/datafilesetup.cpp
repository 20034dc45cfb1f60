/*
 * Reads the save and load screens' slot layout from a settings list once, at construction. Read
 * fills SlotLayoutValues key by key, and each default is either a constant or a value read
 * earlier, so the order of its reads is what chains the defaults together. Alongside the values it
 * loads the pictures each enabled group needs and builds number printers that hold raw pointers to
 * those font pictures, so every font must live as long as its printer. The getters hand out
 * borrowed pointers and pick fallbacks among the loaded pictures. Release tears down printers
 * before pictures and releases the list last.
 */
#include "savedata/datafilesetup.h"

#include <string>

#include "graphics/picture.h"
#include "modebase/neededkeys.h"
#include "setup/namelist.h"
#include "setup/setuplist.h"
#include "setup/systempictures.h"
#include "widget/animepart.h"
#include "widget/dateprint.h"
#include "widget/numberprint.h"

namespace {
// Passed to LoadSetupFile as the number of key and value pairs the list is loaded with.
constexpr int kListPairs = 64;
using picturekeys::PictureKey;
}  // namespace

// When the file fails to load or holds no list, Read still runs and every Int and String call
// returns its default, because GetSetupInt and GetSetupString answer 0 without a list.
CDataFileSetup::CDataFileSetup() : list_(std::make_unique<CSetupList>()) {
  // An emptied list is told: its slots would take the engine's layout.
  if (list_->LoadSetupFile(picturekeys::kDataFileList, kListPairs) && list_->GetList())
    neededkeys::Tell(modenumber::kSave, picturekeys::kDataFileList, *list_, list_->GetList()->GetCount() == 0);
  Read();
}

// The attached list is read through the same CSetupList, so a null list gives every default just
// as a missing file does.
CDataFileSetup::CDataFileSetup(CNameList* list) : list_(std::make_unique<CSetupList>()) {
  list_->AttachList(list);
  Read();
}

// Called from the destructor, Release runs this class's own version, not an override.
CDataFileSetup::~CDataFileSetup() { Release(); }

// Both key readers refuse before touching the list when either the CSetupList or its name list is
// absent, which leaves *out as the caller put it.
int CDataFileSetup::GetSetupInt(int* out, const char* key) const {
  return list_ && list_->GetList() ? list_->GetSetupInt(out, key) : 0;
}

int CDataFileSetup::GetSetupString(const char** out, const char* key) const {
  return list_ && list_->GetList() ? list_->GetSetupString(out, key) : 0;
}

// The default goes in first, so a missing key or list returns def unchanged; Int("textNextY", 30)
// gives 30 unless the list names that key.
int CDataFileSetup::Int(const char* key, int def) const {
  int value = def;
  GetSetupInt(&value, key);
  return value;
}

const char* CDataFileSetup::String(const char* key, const char* def) const {
  const char* value = def;
  GetSetupString(&value, key);
  return value;
}

// A null name returns before the picture loader is called; otherwise the caller's unique_ptr owns
// whatever NewSysPicture returns.
std::unique_ptr<CPicture> CDataFileSetup::Load(const char* name) {
  if (!name) return nullptr;
  return std::unique_ptr<CPicture>(NewSysPicture(name));
}

// A name in the list overrides the row's default name; a row with a null default and no list entry
// loads nothing.
std::unique_ptr<CPicture> CDataFileSetup::Load(const PictureKey& row) {
  return Load(String(row.key, row.defaultName));
}

void CDataFileSetup::GetPicSize(int* width, int* height) const {
  if (width) *width = v_.picSizeX;
  if (height) *height = v_.picSizeY;
}

// The cursor fallbacks chain: a missing load or overwrite cursor takes the save cursor, which in
// turn takes the select picture, so outside mode 2 all three getters return the select picture.
CPicture* CDataFileSetup::GetSaveCursorPicture() const {
  return saveCursor_ ? saveCursor_.get() : selectPic_.get();
}

CPicture* CDataFileSetup::GetLoadCursorPicture() const {
  return loadCursor_ ? loadCursor_.get() : GetSaveCursorPicture();
}

CPicture* CDataFileSetup::GetOverwriteCursorPicture() const {
  return overwriteCursor_ ? overwriteCursor_.get() : GetSaveCursorPicture();
}

// Example: save 1 and quick 1 with baseChangeLoadSave 0 make saveSide false, so the quick load
// base is returned, or the plain load base when there is none.
CPicture* CDataFileSetup::GetBasePicture(int save, int quick) const {
  // With one base for both screens the load bases serve the save screen.
  const bool saveSide = save && v_.baseChangeLoadSave;
  if (quick) {
    if (saveSide) return quickSaveBase_ ? quickSaveBase_.get() : saveBase_.get();
    return quickLoadBase_ ? quickLoadBase_.get() : loadBase_.get();
  }
  return saveSide ? saveBase_.get() : loadBase_.get();
}

void CDataFileSetup::ReadNumberPrinter(int on, const char* prefix, const char* ketaKey,
                                       const PictureKey& file, int size,
                                       std::unique_ptr<CPicture>* font,
                                       std::unique_ptr<CNumberPrint>* printer) {
  // The size keys are read whether or not the printer is on, but they are locals and are dropped
  // when it is off; special numbers with no keys get 16 by 16 glyphs, a step of 16 and 2 digits.
  const std::string p = prefix;
  const int w = Int((p + "FontSizeX").c_str(), size), h = Int((p + "FontSizeY").c_str(), size);
  const int next = Int((p + "FontNextX").c_str(), w), keta = Int(ketaKey, 2);
  if (!on) return;
  *font = Load(file);
  *printer = std::make_unique<CNumberPrint>(font->get(), w, h, keta, next, 0, 1, 0);
}

void CDataFileSetup::Read() {
  SlotLayoutValues& v = v_;
  // Area and thumbnail.
  v.areaSizeX = Int("areaSizeX", v.areaSizeX);
  v.areaSizeY = Int("areaSizeY", v.areaSizeY);
  v.picSizeX = Int("picSizeX", v.areaSizeX);
  v.picSizeY = Int("picSizeY", v.areaSizeY);
  v.picPrintX = Int("picPrintX", 0);
  v.picPrintY = Int("picPrintY", 0);
  v.picPrintType = Int("picPrintType", 0);
  v.selectPrintX = Int("selectPrintX", v.picPrintX);
  v.selectPrintY = Int("selectPrintY", v.picPrintY);
  v.selectSizeX = Int("selectSizeX", v.picSizeX);
  v.selectSizeY = Int("selectSizeY", v.picSizeY);

  // Save time: a 4-digit and a 2-digit printer, both with leading zeros.
  v.saveTimePrintFlag = Int("saveTimePrintFlag", 1);
  v.saveTimePrintX = Int("saveTimePrintX", 0);
  v.saveTimePrintY = Int("saveTimePrintY", 0);
  v.saveTimeFontSizeX = Int("saveTimeFontSizeX", 10);
  v.saveTimeFontSizeY = Int("saveTimeFontSizeY", 10);
  v.saveTimeFontNextX = Int("saveTimeFontNextX", v.saveTimeFontSizeX);
  // The two printers share one font and differ only in digit count, 4 and 2.
  if (v.saveTimePrintFlag) {
    saveTimeFont_ = Load(picturekeys::kSlotTimeFont);
    saveTime4_ = std::make_unique<CNumberPrint>(saveTimeFont_.get(), v.saveTimeFontSizeX,
                                                v.saveTimeFontSizeY, 4, v.saveTimeFontNextX, 1, 1, 0);
    saveTime2_ = std::make_unique<CNumberPrint>(saveTimeFont_.get(), v.saveTimeFontSizeX,
                                                v.saveTimeFontSizeY, 2, v.saveTimeFontNextX, 1, 1, 0);
  }

  // In-game date and weekday.
  v.gameYearPrintFlag = Int("gameYearPrintFlag", 0);
  v.gameDatePrintFlag = Int("gameDatePrintFlag", 0);
  v.gameWeekPrintFlag = Int("gameWeekPrintFlag", 0);
  v.gameWeekYouPrintFlag = Int("gameWeekYouPrintFlag", 1);
  v.gameWeekBiPrintFlag = Int("gameWeekBiPrintFlag", 1);
  // Taken before the keys below so that one test decides whether the shared date font, its
  // printers and the date printer are built.
  const bool yearOrDate = v.gameYearPrintFlag || v.gameDatePrintFlag;
  v.gameTimePrintX = Int("gameTimePrintX", 0);
  v.gameTimePrintY = Int("gameTimePrintY", 0);
  v.gameTimeFontSizeX = Int("gameTimeFontSizeX", 10);
  v.gameTimeFontSizeY = Int("gameTimeFontSizeY", 10);
  v.gameTimeFontNextX = Int("gameTimeFontNextX", v.gameTimeFontSizeX);
  v.gameDateSlashPrintFlag = Int("gameDateSlashPrintFlag", 1);
  v.gameMonthUpZeroPrintFlag = Int("gameMonthUpZeroPrintFlag", 1);
  v.gameDayUpZeroPrintFlag = Int("gameDayUpZeroPrintFlag", 1);
  // With the defaults, a 10-wide font at x 0 puts the month at 50 and the day at 80, the same as
  // SlotLayoutValues' own defaults.
  v.gameMonthPrintX = Int("gameMonthPrintX", v.gameTimeFontSizeX * 5 + v.gameTimePrintX);
  v.gameMonthPrintY = Int("gameMonthPrintY", v.gameTimePrintY);
  v.gameDayPrintX = Int("gameDayPrintX", v.gameMonthPrintX + v.gameTimeFontSizeX * 3);
  v.gameDayPrintY = Int("gameDayPrintY", v.gameMonthPrintY);
  // The weekday's default follows the last field printed: with the date on it sits three glyphs
  // past the day (110 with the defaults), with only the year five glyphs past the year's start,
  // otherwise at 0.
  int weekX = 0, weekY = 0;
  if (v.gameDatePrintFlag) {
    weekX = v.gameDayPrintX + v.gameTimeFontSizeX * 3;
    weekY = v.gameDayPrintY;
  } else if (v.gameYearPrintFlag) {
    weekX = v.gameTimePrintX + v.gameTimeFontSizeX * 5;
    weekY = v.gameTimePrintY;
  }
  v.gameWeekPrintX = Int("gameWeekPrintX", weekX);
  v.gameWeekPrintY = Int("gameWeekPrintY", weekY);
  v.gameWeekFontSizeX = Int("gameWeekFontSizeX", 10);
  v.gameWeekFontSizeY = Int("gameWeekFontSizeY", 10);
  if (yearOrDate) {
    gameTimeFont_ = Load(picturekeys::kSlotGameTimeFont);
    const int w = v.gameTimeFontSizeX, h = v.gameTimeFontSizeY, next = v.gameTimeFontNextX;
    // Year, month and day share gameTimeFont_; the year always pads with zeros, while month and
    // day pad only when their up-zero flags are set.
    gameYear_ = std::make_unique<CNumberPrint>(gameTimeFont_.get(), w, h, 4, next, 1, 1, 0);
    gameMonth_ = std::make_unique<CNumberPrint>(gameTimeFont_.get(), w, h, 2, next,
                                                v.gameMonthUpZeroPrintFlag, 1, 0);
    gameDay_ = std::make_unique<CNumberPrint>(gameTimeFont_.get(), w, h, 2, next,
                                              v.gameDayUpZeroPrintFlag, 1, 0);
    datePrint_ = std::make_unique<CDatePrint>(list_->GetList(), "game", nullptr);
  }
  if (v.gameWeekPrintFlag) {
    gameWeekFont_ = Load(picturekeys::kSlotWeekFont);
    // A one-digit printer whose step equals the glyph width.
    gameWeek_ = std::make_unique<CNumberPrint>(gameWeekFont_.get(), v.gameWeekFontSizeX,
                                               v.gameWeekFontSizeY, 1, v.gameWeekFontSizeX, 0, 1, 0);
  }

  // Decoration, extra picture, numbers.
  v.kazariPrintFlag = Int("kazariPrintFlag", 0);
  v.kazariPrintX = Int("kazariPrintX", 0);
  v.kazariPrintY = Int("kazariPrinty", 0);
  if (v.kazariPrintFlag) kazari_ = Load(picturekeys::kSlotKazari);
  // The decoration's size defaults to the loaded picture's size, so it must be read after the
  // load; without the flag or the picture it defaults to 0.
  v.kazariSizeX = Int("kazariSizeX", kazari_ ? kazari_->GetWidth() : 0);
  v.kazariSizeY = Int("kazariSizeY", kazari_ ? kazari_->GetHeight() : 0);
  v.addPicPrintFlag = Int("addPicPrintFlag", 0);
  v.addPicPrintX = Int("addPicPrintX", 0);
  v.addPicPrintY = Int("addPicPrintY", 0);
  v.addPicSizeX = Int("addPicSizeX", 16);
  v.addPicSizeY = Int("addPicSizeY", 16);
  if (v.addPicPrintFlag) addPic_ = Load(picturekeys::kSlotAddedPicture);
  v.addPicWithSpecialFlag = Int("addPicWithSpecialFlag", 0);
  v.addPicMultiFlag = Int("addPicMultiFlag", 0);
  v.addPicMultiNumberX = Int("addPicMultiNumberX", 1);
  v.specialNumberPrintFlag = Int("specialNumberPrintFlag", 0);
  v.specialNumberPrintLimit = Int("specialNumberPrintLimit", -1);
  v.specialNumberPrintX = Int("specialNumberPrintX", 0);
  v.specialNumberPrintY = Int("specialNumberPrintY", 0);
  // Special numbers default to 16-pixel glyphs and serial numbers to 12.
  ReadNumberPrinter(v.specialNumberPrintFlag, "specialNumber", "specialNumberKeta",
                    picturekeys::kSlotSpecialFont, 16, &specialFont_, &specialNumber_);
  v.serialPrintFlag = Int("serialPrintFlag", 0);
  v.serialPrintX = Int("serialPrintX", 0);
  v.serialPrintY = Int("serialPrintY", 0);
  ReadNumberPrinter(v.serialPrintFlag, "serial", "serialNumberKeta", picturekeys::kSlotSerialFont, 12,
                    &serialFont_, &serial_);
  v.numberPrintFlag = Int("numberPrintFlag", 0);
  {
    // Unlike the other fonts this one has no default name: without the key, font stays null and
    // Load returns no picture even when the flag is on. This printer alone takes its leading-zero
    // and left flags from keys.
    const char* font = String(picturekeys::kSlotNumberFont.key, nullptr);
    const int w = Int("numberSizeX", 16), h = Int("numberSizeY", 16);
    const int keta = Int("numberKeta", 2), next = Int("numberNextX", w);
    const int upZero = Int("numberUpZaro", 0), left = Int("numberLeft", 0);
    v.numberPrintX = Int("numberPrintX", 0);
    v.numberPrintY = Int("numberPrintY", 0);
    if (v.numberPrintFlag) {
      numberFont_ = Load(font);
      number_ = std::make_unique<CNumberPrint>(numberFont_.get(), w, h, keta, next, upZero, 1, left);
    }
  }

  // Text lines.
  v.commentPrintFlag = Int("commentPrintFlag", 0);
  v.commentPrintX = Int("commentPrintX", 0);
  v.commentPrintY = Int("commentPrintY", 0);
  v.commentFontSize = Int("commentFontSize", 12);
  v.commentSpaceX = Int("commentSpaceX", 1);
  v.commentColorR = Int("commentColorR", 255);
  v.commentColorG = Int("commentColorG", 255);
  v.commentColorB = Int("commentColorB", 255);
  v.commentColorShade = Int("commentColorShade", 0);
  v.textPrintFlag = Int("textPrintFlag", 0);
  v.textPrintX = Int("textPrintX", 0);
  v.textPrintY = Int("textPrintY", 0);
  v.textFontSize = Int("textFontSize", 12);
  v.textSpaceX = Int("textSpaceX", 1);
  v.textColorR = Int("textColorR", 255);
  v.textColorG = Int("textColorG", 255);
  v.textColorB = Int("textColorB", 255);
  v.textColorShade = Int("textColorShade", 0);
  v.textNextY = Int("textNextY", 30);
  v.textPrintNumber = Int("textPrintNumber", 1);

  // Marks: old defaults to the error position, bad to the old one.
  v.errorPrintX = Int("errorPrintX", 0);
  v.errorPrintY = Int("errorPrintY", 0);
  v.oldPrintX = Int("oldPrintX", v.errorPrintX);
  v.oldPrintY = Int("oldPrintY", v.errorPrintY);
  v.badPrintX = Int("badPrintX", v.oldPrintX);
  v.badPrintY = Int("badPrintY", v.oldPrintY);
  // The three mark pictures are loaded without any flag being checked.
  error_ = Load(picturekeys::kSlotErrorMark);
  old_ = Load(picturekeys::kSlotOldMark);
  bad_ = Load(picturekeys::kSlotBadMark);

  // Selection.
  v.selectPrintMode = Int("selectPrintMode", 0);
  v.selectColorR = Int("selectColorR", 230);
  v.selectColorG = Int("selectColorG", 0);
  v.selectColorB = Int("selectColorB", 255);
  v.selectPercent = Int("selectPercent", 50);
  // The select picture is loaded in every mode, since the save cursor falls back to it.
  selectPic_ = Load(picturekeys::kSlotSelection);
  if (v.selectPrintMode == 2) {
    struct Cursor {
      const char* prefix;
      SlotCursorAnime* anime;
      const PictureKey& file;
      std::unique_ptr<CPicture>* picture;
    } const cursors[] = {{"save", v.saveAnime, picturekeys::kSlotSaveCursor, &saveCursor_},
                         {"load", v.loadAnime, picturekeys::kSlotLoadCursor, &loadCursor_},
                         {"overwrite", v.overwriteAnime, picturekeys::kSlotOverwriteCursor, &overwriteCursor_}};
    for (const Cursor& c : cursors) {
      const std::string p = c.prefix;
      SlotCursorAnime& first = c.anime[0];
      first.pattern = Int((p + "AnimePattern").c_str(), 0);
      first.type = Int((p + "AnimeType").c_str(), 1);
      first.speed = Int((p + "AnimeSpeed").c_str(), 1);
      SlotCursorAnime& second = c.anime[1];
      // The second animation defaults key by key to the first: saveAnimePattern 4 with no
      // saveAnimePattern2 gives both entries pattern 4.
      second.pattern = Int((p + "AnimePattern2").c_str(), first.pattern);
      second.type = Int((p + "AnimeType2").c_str(), first.type);
      second.speed = Int((p + "AnimeSpeed2").c_str(), first.speed);
      *c.picture = Load(c.file);
    }
  }

  // Base pictures and quick slot. A quick base that names no picture of
  // its own shares the plain one (and is not deleted twice).
  v.basePrintFlag = Int("basePrintFlag", 0);
  v.baseChangeLoadSave = Int("baseChangeLoadSave", 1);
  loadBase_ = Load(picturekeys::kSlotLoadBase);
  // The save bases are loaded only under baseChangeLoadSave, the same condition under which
  // GetBasePicture asks for them.
  if (v.baseChangeLoadSave) saveBase_ = Load(picturekeys::kSlotSaveBase);
  quickLoadBase_ = Load(picturekeys::kSlotQuickLoadBase);
  if (v.baseChangeLoadSave) quickSaveBase_ = Load(picturekeys::kSlotQuickSaveBase);
  // The key counts from 1: the default 1 gives slot 0, and a value of 3 gives 2.
  v.quickSlotNumber = Int("quickSlotNumber", 1) - 1;
  const char* lastSave = String(picturekeys::kSlotLastSave.key, nullptr);
  // The string is only tested for being non-empty; the animation is built from the name list and
  // the prefix "lastSave", not from the string itself.
  if (lastSave && *lastSave) lastSave_ = std::make_unique<CAnimePart>("lastSave", list_->GetList(), 1);
}

void CDataFileSetup::Release() {
  // Objects with a Release of their own are released before their pointer is dropped.
  if (lastSave_) lastSave_->Release();
  lastSave_.reset();
  if (datePrint_) datePrint_->Release();
  datePrint_.reset();
  // Printers are reset before the font pictures whose raw pointers they were built with.
  for (auto* printer : {&saveTime4_, &saveTime2_, &gameYear_, &gameMonth_, &gameDay_, &gameWeek_,
                        &specialNumber_, &serial_, &number_})
    printer->reset();
  for (auto* picture :
       {&saveTimeFont_, &gameTimeFont_, &gameWeekFont_, &kazari_, &addPic_, &specialFont_,
        &serialFont_, &numberFont_, &error_, &old_, &bad_, &selectPic_, &saveCursor_, &loadCursor_,
        &overwriteCursor_, &quickLoadBase_, &quickSaveBase_, &loadBase_, &saveBase_})
    picture->reset();
  // The list is released last, while list_ itself stays allocated until destruction.
  if (list_) list_->Release();
}
