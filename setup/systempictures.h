// The system pictures (dwq/sys/NAME.dwq or the "sys" pack) the parts below
// the screens ask for: the message window, the print-message screen's
// name picture, background and cut-ins, the page-end cursor, the notice
// and the mouse pointer, each by the settings key that names it and the
// picture loaded when the key is missing; and the pictures a game may go
// without, which the picture loader does not report missing. The parts
// read their keys and defaults through these names; zor-check reads the
// same rows. The screens' own keys are in modebase/screenpictures.h, in
// rows of the same type (`PictureKey`, below).
#pragma once

#include <climits>
#include <string>

namespace screenpictures {

// The pictures a game may go without, each by the name its part asks for
// when the settings name no other: the save slots' digits, the special
// glyphs of texts, the page-end cursor, the configuration's and the music
// room's bars, the choice cursor and the mini-games' congratulation. The
// part draws without one; the loader does not report a missing one (a
// damaged one is reported), and zor-check looks one up only when a list
// names it.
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

// The message window ("messageWindow"): the window and, with
// "nameWindowFlag", the name window; each also by numbered keys per
// window design ("filenameWindow2", "filenameWindow1_2_Font1").
inline constexpr const char* kWindowList = "messageWindow";
inline constexpr const char* kWindow = "filenameWindow";
inline constexpr const char* kWindowDefault = "ta_meswin";
inline constexpr const char* kNameWindow = "filenameNameWindow";
inline constexpr const char* kNameWindowDefault = "ta_namewin";
inline constexpr When kNameWindowShown{"nameWindowFlag", 0};

// The print-message screen ("PrintMessage"): the name picture
// ("namePicFlag"), the background of a full-screen page (bit 1 of
// "LPrintBGMode") and the cut-in windows, whose names the scripts complete
// with the cut-in's number ("ta_cutinwindow3").
inline constexpr const char* kPrintList = "PrintMessage";
inline constexpr const char* kNamePicture = "filenameNamePic";
inline constexpr const char* kNamePictureDefault = "ta_namepic";
inline constexpr When kNamePictureShown{"namePicFlag", 0};
inline constexpr const char* kFullPageBack = "lprintBGFileName";
inline constexpr const char* kFullPageBackDefault = "ta_fullMessageWindow";
inline constexpr const char* kFullPageMode = "LPrintBGMode";
inline constexpr const char* kCutin = "filenameCutin";
inline constexpr const char* kCutinDefault = "ta_cutinwindow";

// The page-end cursor ("messageCursor"): its four kinds, "filenameCursor1"
// to "filenameCursor4", each also per window design
// ("filenameCursor1_2_1").
inline constexpr const char* kCursorList = "messageCursor";
inline constexpr const char* kCursor = "filenameCursor";

// The notice ("notice"): the saved and loaded plates; notices past the
// first picture's cells take the name with 2, 3, ... after it.
inline constexpr const char* kNoticeList = "notice";
inline constexpr const char* kNoticeTag = "filenameNoticeTag";
inline constexpr const char* kNoticeTagDefault = "ta_notice";

// The mouse pointer ("gameMouse"), also per window design
// ("filenameMouse1_2": keys are found without regard to case).
inline constexpr const char* kMouseList = "gameMouse";
inline constexpr const char* kMouse = "fileNameMouse";
inline constexpr const char* kMouseDefault = "ta_mouse";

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

// A name with a level after it ("ta_cardseat1" level 2: "ta_cardseat1_2").
inline std::string LevelName(std::string name, long long level) {
  name += '_';
  name += std::to_string(level);
  return name;
}

// One key of a settings list that names a system picture its screen or part
// loads.
struct PictureKey {
  const char* list;         // the settings list, as the screen or part loads it
  const char* key;
  const char* defaultName;  // the picture loaded when the key is missing; null: none
  bool numbered;            // the key also stands with 1, 2, ... after it (a part's also "1_2_Font1")
  Need need;                // whether a missing default is a fault
  When when = {};           // asked for only when this holds
  When also = {};           // and this
  Suffix suffix = Suffix::kNone;  // how the names are made from the value
  Count count = {};               // how many, for kNumber and kTwoDigits
  When plainWhile = {};           // otherwise each name also carries a level known only at play (not looked for)
};

inline constexpr PictureKey kPartPictureKeys[] = {
    {kWindowList, kWindow, kWindowDefault, true, Need::kRequired},
    {kWindowList, kNameWindow, kNameWindowDefault, true, Need::kRequired, kNameWindowShown},
    {kPrintList, kNamePicture, kNamePictureDefault, false, Need::kRequired, kNamePictureShown},
    // Asked for on a bit of "LPrintBGMode": only a named picture is looked up.
    {kPrintList, kFullPageBack, kFullPageBackDefault, false, Need::kOptional},
    {kPrintList, kCutin, kCutinDefault, false, Need::kOptional, {}, {}, Suffix::kAtPlay},
    {kCursorList, kCursor, kPageEndCursor, true, Need::kOptional},
    {kNoticeList, kNoticeTag, kNoticeTagDefault, false, Need::kRequired},
    {kMouseList, kMouse, kMouseDefault, true, Need::kRequired},
};

}  // namespace screenpictures
