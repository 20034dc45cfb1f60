// The mode numbers: every screen is a mode, kept in a table of kModeCount
// slots indexed by its number, and the names the code uses for them. Saves,
// scripts and settings hold a mode number as a plain int, and so do the
// mode operations; the enumerators below convert to it where they are
// passed. What each number is (its settings name, its screen, its places
// in the start-up set and the extra-mode list) is its row in
// modebase/moderows.h, which includes this header; only the code that
// reads the rows includes that one.
#pragma once

namespace modenumber {

// Slots of the mode table: numbers 0..99, 0 naming no mode.
constexpr int kModeCount = 100;
// The mode-name table's room for a name (with its closing zero).
constexpr int kNameSize = 32;
// The extra-mode list holds at most this many modes.
constexpr int kMaxExtraModes = 50;

// The names the code uses for the modes' numbers; each stands in its row
// (modebase/moderows.h), which gives it its settings name.
enum ModeNumber : int {
  kNothing = 1,  // start-up
  kLogo = 2,
  kOpening = 3,
  kTitle = 4,
  kLoad = 5,
  kSave = 6,
  kBackLog = 7,
  kListenBGM = 8,  // music room
  kSelectMessage = 9,  // choice
  kPrintMessage = 10,
  kDraw = 11,
  kConfig = 12,
  kSystemMenu = 13,
  kPrintOverrap = 14,
  kOmake = 15,  // extras
  kSelectCGChara = 16,
  kSelectCG = 17,
  kSelectScene = 18,
  kSelectSceneChara = 20,
  kSelectPlace = 22,
  kPrintCG = 23,  // picture viewer
  kSelectZukan = 24,  // picture book
  kSelectMovieChara = 25,
  kSelectMovie = 26,
  kPrintMovie = 27,
  kNameInput = 29,
  kPrintCalendar = 30,
  kSelectHeroin = 31,
  kCodecError = 32,
  kPrintResult = 33,
  kSelectChart = 34,  // flow chart
  kSelectPlace2 = 35,
  kMiniGame = 40,
  kCardSystem = 45,
};

// The mode a system screen returns to when nothing else was set.
constexpr int kDefaultReturnMode = kPrintMessage;

}  // namespace modenumber
