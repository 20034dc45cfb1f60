// The system pictures (dwq/sys/NAME.dwq or the "sys" pack) the parts below
// the screens ask for: the message window, the print-message screen's
// name picture, background and cut-ins, the page-end cursor, the notice,
// the mouse pointer, the save slots, the dates and the effects, each a row
// (`PictureKey`, below): the settings key that names it and the picture
// loaded when the key is missing, or the fixed name it is loaded by; and
// the pictures a game may go without, which the picture loader does not
// report missing. The parts read their keys and defaults through the rows;
// zor-check reads the same rows. The screens' own keys are in
// modebase/picturekeys.h, in rows of the same type.
#pragma once

#include <climits>
#include <string>
#include <string_view>

namespace picturekeys {

// The pictures a game may go without, each by the name its part asks for
// when the settings name no other: the save slots' digits, the special
// glyphs of texts, the page-end cursor, the configuration's and the music
// room's bars, the choice cursor and the mini-games' congratulation. The
// part draws without one; the loader does not report a missing one (a
// damaged one is reported), and zor-check looks one up only when a list
// names it. The special glyphs are told where a text needs one the
// picture lacks, by the renderer and by zor-check.
inline constexpr const char* kSlotDigits = "ta_sl_font";
inline constexpr const char* kSpecialGlyphs = "spfont24";
inline constexpr const char* kPageEndCursor = "mes_cur";
inline constexpr const char* kOptionBar = "ta_opt_bar";
inline constexpr const char* kChoiceCursor = "ta_select01";
inline constexpr const char* kCongratulation = "ta_congra";
inline constexpr const char* kQuietPictures[] = {kSlotDigits,  kSpecialGlyphs, kPageEndCursor,
                                                 kOptionBar,   kChoiceCursor,  kCongratulation};

// When a screen asks for its default.
enum class Need {
  kRequired,  // whenever the screen is set up (and `when` holds): it draws nothing without it
  kOptional,  // the screen does without it, or asks only on a path the lint cannot see
};

// The integer key on which asking for the picture depends: the picture is
// asked for when the key's value (or `whenDefault`) equals `whenValue`
// (kNonZero: is not 0; kOdd: has bit 0 set). A null key: always. The
// screen reads the key and its default through the same value.
inline constexpr int kNonZero = INT_MIN;
inline constexpr int kOdd = INT_MIN + 1;
struct When {
  const char* key = nullptr;
  int whenDefault = 0;
  int whenValue = kNonZero;
};

// Whether the condition holds over a settings list (no key: always).
template <class List>
bool Holds(const When& when, const List& list) {
  if (!when.key) return true;
  int value = when.whenDefault;
  list.GetSetupInt(&value, when.key);
  if (when.whenValue == kNonZero) return value != 0;
  if (when.whenValue == kOdd) return (value & 1) != 0;
  return value == when.whenValue;
}

// How a screen or part makes the names it loads from the key's value.
enum class Suffix {
  kNone,       // the value is the name
  kNumber,     // the value followed by 1 .. N
  kTwoDigits,  // the value followed by 01 .. N (a number past 99 keeps every digit)
  kAtPlay,     // the value followed by numbers known only at play (a variable's value, a chart's size):
               // the lint does not look for these
};
// N: the key's value (or `def`) held to 0..max; with `perRow` and
// `perColumn` (each at least 1), the pages a grid of that many fills.
struct Count {
  const char* key = nullptr;
  int def = 0;
  int max = 0;
  const char* perRow = nullptr;
  int perRowDefault = 1;
  const char* perColumn = nullptr;
  int perColumnDefault = 1;
};

// The name a suffixed picture is loaded by: `value` with its n-th suffix.
inline std::string SuffixedName(const char* value, Suffix suffix, int n) {
  std::string name = value ? value : "";
  if (suffix == Suffix::kNone) return name;
  if (suffix == Suffix::kTwoDigits && n >= 0 && n < 10) name += '0';
  name += std::to_string(n);
  return name;
}

// The path a system picture is loaded by: "sys\\<name>" (a null name is
// empty).
inline std::string SysPath(const std::string& name) { return "sys\\" + name; }
inline std::string SysPath(const char* name) { return SysPath(std::string(name ? name : "")); }

// A name with a level after it ("ta_cardseat1" level 2: "ta_cardseat1_2").
inline std::string LevelName(std::string name, long long level) {
  name += '_';
  name += std::to_string(level);
  return name;
}

// One row of a picture table: a key of a settings list that names a system
// picture its screen or part loads, or a picture a part loads by a fixed
// name (no list and no key).
struct PictureKey {
  const char* list;         // the settings list, as the screen or part loads it
  const char* key;          // a "%s" stands for text the part fills in ("%sBarFileName": "bgmBarFileName")
  const char* defaultName;  // the picture loaded when the key is missing; null: none
  bool numbered;            // the key also stands with 1, 2, ... after it (a part's also "1_2_Font1")
  Need need;                // whether a missing default is a fault
  When when = {};           // asked for only when this holds
  When also = {};           // and this
  Suffix suffix = Suffix::kNone;  // how the names are made from the value
  Count count = {};               // how many, for kNumber and kTwoDigits
  When plainWhile = {};           // otherwise each name also carries a level known only at play (not looked for)
  const char* folder = "sys";     // the picture folder (dwq/FOLDER) the name is loaded from
};

// A row's key with `fill` in the place of its "%s".
inline std::string FilledKey(const PictureKey& row, const std::string& fill) {
  const std::string_view pattern = row.key ? row.key : "";
  const size_t at = pattern.find("%s");
  std::string key(pattern.substr(0, at));
  if (at == std::string_view::npos) return key;
  key.append(fill);
  key.append(pattern.substr(at + 2));
  return key;
}

// The name the picture loader takes for `name` of a row's folder
// ("sys\\ta_eff_snow"); without a name, the row's default.
inline std::string LoaderName(const PictureKey& row, const char* name = nullptr) {
  std::string loaded = row.folder;
  loaded += '\\';
  loaded += name ? name : (row.defaultName ? row.defaultName : "");
  return loaded;
}

// Whether `key` is a row's key, its "%s" standing for at least one
// character (keys are found without regard to case).
inline bool KeyFits(const PictureKey& row, const std::string& key) {
  const auto lower = [](std::string text) {
    for (char& c : text)
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
  };
  const std::string pattern = lower(row.key ? row.key : ""), text = lower(key);
  const size_t at = pattern.find("%s");
  if (at == std::string::npos) return pattern == text;
  const std::string head = pattern.substr(0, at), tail = pattern.substr(at + 2);
  return text.size() > head.size() + tail.size() && text.starts_with(head) && text.ends_with(tail);
}

// The message window ("messageWindow"): the window and, with
// "nameWindowFlag", the name window; each also by numbered keys per
// window design ("filenameWindow2", "filenameWindow1_2_Font1").
inline constexpr const char* kWindowList = "messageWindow";
inline constexpr PictureKey kWindowPicture{kWindowList, "filenameWindow", "ta_meswin", true, Need::kRequired};
inline constexpr PictureKey kNameWindowPicture{kWindowList, "filenameNameWindow", "ta_namewin", true,
                                               Need::kRequired, {"nameWindowFlag", 0}};

// The print-message screen ("PrintMessage"): the name picture
// ("namePicFlag"), the background of a full-screen page (bit 1 of
// "LPrintBGMode", so only a named picture is looked up) and the cut-in
// windows, whose names the scripts complete with the cut-in's number
// ("ta_cutinwindow3").
inline constexpr const char* kPrintList = "PrintMessage";
inline constexpr PictureKey kSpeakerPicture{kPrintList, "filenameNamePic", "ta_namepic", false, Need::kRequired,
                                            {"namePicFlag", 0}};
inline constexpr const char* kFullPageMode = "LPrintBGMode";
inline constexpr PictureKey kFullPagePicture{kPrintList, "lprintBGFileName", "ta_fullMessageWindow", false,
                                             Need::kOptional};
inline constexpr PictureKey kCutinPicture{kPrintList,      "filenameCutin", "ta_cutinwindow", false,
                                          Need::kOptional, {},              {},               Suffix::kAtPlay};

// The page-end cursor ("messageCursor"): its four kinds, "filenameCursor1"
// to "filenameCursor4", each also per window design
// ("filenameCursor1_2_1").
inline constexpr const char* kCursorList = "messageCursor";
inline constexpr PictureKey kPageEndCursorPicture{kCursorList, "filenameCursor", kPageEndCursor, true,
                                                  Need::kOptional};

// The notice ("notice"): the saved and loaded plates; notices past the
// first picture's cells take the name with 2, 3, ... after it.
inline constexpr const char* kNoticeList = "notice";
inline constexpr PictureKey kNoticePicture{kNoticeList, "filenameNoticeTag", "ta_notice", false, Need::kRequired};

// The mouse pointer ("gameMouse"), also per window design
// ("filenameMouse1_2": keys are found without regard to case).
inline constexpr const char* kMouseList = "gameMouse";
inline constexpr PictureKey kMousePicture{kMouseList, "fileNameMouse", "ta_mouse", true, Need::kRequired};

// The save slots ("dataFile"), made with the game: the fonts of the save
// time, the game's date and weekday, the numbers and the decoration (each
// drawn on its flag, the slot digits when the list names none), the marks
// of a bad, old or failed slot, the selection and its cursors, the slot
// bases and the last save's animation, each drawn only when the list
// names it.
inline constexpr const char* kDataFileList = "dataFile";
// A key of the save slots' list, drawn only when named (the fonts: with
// the slot digits when none is named).
constexpr PictureKey SlotPicture(const char* key, const char* defaultName = nullptr) {
  return {kDataFileList, key, defaultName, false, Need::kOptional};
}
inline constexpr PictureKey kSlotTimeFont = SlotPicture("fileNameSaveTimeFont", kSlotDigits);
inline constexpr PictureKey kSlotGameTimeFont = SlotPicture("fileNameGameTimeFont", kSlotDigits);
inline constexpr PictureKey kSlotWeekFont = SlotPicture("fileNameGameWeekFont", kSlotDigits);
inline constexpr PictureKey kSlotKazari = SlotPicture("filenameKazari", kSlotDigits);
inline constexpr PictureKey kSlotAddedPicture = SlotPicture("fileNameAddPic", kSlotDigits);
inline constexpr PictureKey kSlotSpecialFont = SlotPicture("fileNameSpecialNumberFont", kSlotDigits);
inline constexpr PictureKey kSlotSerialFont = SlotPicture("fileNameSerialNumberFont", kSlotDigits);
inline constexpr PictureKey kSlotNumberFont = SlotPicture("numberFileName");
inline constexpr PictureKey kSlotErrorMark = SlotPicture("fileNameError");
inline constexpr PictureKey kSlotOldMark = SlotPicture("fileNameOld");
inline constexpr PictureKey kSlotBadMark = SlotPicture("fileNameBad");
inline constexpr PictureKey kSlotSelection = SlotPicture("fileNameSelectPic");
inline constexpr PictureKey kSlotSaveCursor = SlotPicture("fileNameSaveCursor");
inline constexpr PictureKey kSlotLoadCursor = SlotPicture("fileNameLoadCursor");
inline constexpr PictureKey kSlotOverwriteCursor = SlotPicture("fileNameOverwriteCursor");
inline constexpr PictureKey kSlotLoadBase = SlotPicture("filenameLoadBase");
inline constexpr PictureKey kSlotSaveBase = SlotPicture("filenameSaveBase");
inline constexpr PictureKey kSlotQuickLoadBase = SlotPicture("filenameQuickLoadBase");
inline constexpr PictureKey kSlotQuickSaveBase = SlotPicture("filenameQuickSaveBase");
inline constexpr PictureKey kSlotLastSave = SlotPicture("filenameLastSave");

// The date a list draws ("<prefix>YearPrintFlag", ...): its digits and its
// weekday, "filename<prefix>TimeFont" and "filename<prefix>WeekFont". The
// save slots' date reads them from "dataFile" ("game", with
// "gameYearPrintFlag" or "gameDatePrintFlag"); a screen's from its own
// list ("gameDateLayerPrintFlag"); zor-check looks up the save slots'
// through their own rows above.
inline constexpr PictureKey kDateTimeFont{nullptr, "filename%sTimeFont", "ta_font", false, Need::kOptional};
inline constexpr PictureKey kDateWeekFont{nullptr, "filename%sWeekFont", "ta_font", false, Need::kOptional};

// The speaker's face ("face"): the tag the face's number (and its type,
// "ta_sys_face2__3") is put after, known only at play.
inline constexpr PictureKey kFacePicture{"face", "filenameTag", "ta_sys_face", false, Need::kOptional, {}, {},
                                         Suffix::kAtPlay};

// An animation's picture ("filename<prefix>"), when its list names none.
inline constexpr const char* kAnimeDefault = "ta_anime";
inline constexpr PictureKey kAnimePicture{nullptr, "filename%s", kAnimeDefault, false, Need::kOptional};

// The page number's font of the screens that turn pages ("pagePrintFlag"),
// read by the page printer; the screens' rows name their lists.
inline constexpr PictureKey kPageFontPicture{nullptr, "fileNamePageFont", "ta_font_sl3", false, Need::kRequired,
                                             {"pagePrintFlag", 0}};

// The floating buttons' decorations ("kazari<n>FileName" of each button's
// list, "addPartsNumber" of them).
inline constexpr PictureKey kFloatingDecoration{nullptr, "kazari%sFileName", "ta_scene_bt1", false, Need::kOptional};

// The pictures the effects load by their own names: the sparkles, the snow
// (the first that loads of two) and the petals (likewise). The effect says
// so in a box when none loads.
inline constexpr PictureKey kSparklePicture{nullptr, nullptr, "kirakira", false, Need::kOptional};
inline constexpr PictureKey kSnowPicture{nullptr, nullptr, "ta_eff_snow", false, Need::kOptional};
inline constexpr PictureKey kSnowPicture2{nullptr, nullptr, "eff_snow", false, Need::kOptional};
inline constexpr PictureKey kPetalPicture{nullptr, nullptr, "ta_eff_saku", false, Need::kOptional};
inline constexpr PictureKey kPetalPicture2{nullptr, nullptr, "eff_saku", false, Need::kOptional};
// The stand-in the screens' shared pictures hand out where they can keep no
// picture: an empty one without it, and not reported.
inline constexpr PictureKey kStandInPicture{nullptr, nullptr, "error", false, Need::kOptional};
// The special glyphs of texts, loaded when the game is made.
inline constexpr PictureKey kSpecialGlyphPicture{nullptr, nullptr, kSpecialGlyphs, false, Need::kOptional};

inline constexpr PictureKey kPartPictureKeys[] = {
    kWindowPicture,
    kNameWindowPicture,
    kSpeakerPicture,
    kFullPagePicture,
    kCutinPicture,
    kPageEndCursorPicture,
    kNoticePicture,
    kMousePicture,
    kSlotTimeFont,
    kSlotGameTimeFont,
    kSlotWeekFont,
    kSlotKazari,
    kSlotAddedPicture,
    kSlotSpecialFont,
    kSlotSerialFont,
    kSlotNumberFont,
    kSlotErrorMark,
    kSlotOldMark,
    kSlotBadMark,
    kSlotSelection,
    kSlotSaveCursor,
    kSlotLoadCursor,
    kSlotOverwriteCursor,
    kSlotLoadBase,
    kSlotSaveBase,
    kSlotQuickLoadBase,
    kSlotQuickSaveBase,
    kSlotLastSave,
    kDateTimeFont,
    kDateWeekFont,
    kAnimePicture,
    kFacePicture,
    {"optionButton", kFloatingDecoration.key, kFloatingDecoration.defaultName, false, Need::kOptional},
    {"sceneButton", kFloatingDecoration.key, kFloatingDecoration.defaultName, false, Need::kOptional},
    {"skipFilmButton", kFloatingDecoration.key, kFloatingDecoration.defaultName, false, Need::kOptional},
    {"quickSaveButton", kFloatingDecoration.key, kFloatingDecoration.defaultName, false, Need::kOptional},
    {"quickLoadButton", kFloatingDecoration.key, kFloatingDecoration.defaultName, false, Need::kOptional},
    {"quickConfigButton", kFloatingDecoration.key, kFloatingDecoration.defaultName, false, Need::kOptional},
    {"quickBacklogButton", kFloatingDecoration.key, kFloatingDecoration.defaultName, false, Need::kOptional},
    kSparklePicture,
    kSnowPicture,
    kSnowPicture2,
    kPetalPicture,
    kPetalPicture2,
    kSpecialGlyphPicture,
    kStandInPicture,
};

}  // namespace picturekeys
