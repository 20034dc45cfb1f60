// The settings keys a screen cannot do without: left unset (the list
// emptied or cut short) the screen comes up on defaults that leave the
// player a broken screen: a back button of 16 x 16 pixels in the top left
// corner, a heroine circle with no heroine, an answer kept nowhere. Each is
// a row here: the screen says so on stderr when the player first opens it
// (CCommonGeneral::TellNeededKeys), and zor-check names each on the list
// the game holds, with the same words.
#pragma once

#include <string>

#include "modebase/modenumbers.h"
#include "setup/systempictures.h"

class CSetupList;

namespace neededkeys {

struct NeededKey {
  int mode;          // the screen's mode number (0: not a screen's list)
  const char* list;  // its settings list
  const char* keys[2];  // the keys (the second may be null); each unset one is named
  picturekeys::When when, also;  // the row holds only while these hold
  const char* without;  // what the screen does without them
  // The row holds only for an emptied list: the keys' defaults are the
  // engine's own layout, which a list that sets some keys may keep.
  bool onlyEmptied = false;
  // The row holds only for a list that sets some keys: an emptied one
  // chooses the screen's own fallback.
  bool notEmptied = false;
};

// A screen with its own back button (not the game's shared one).
inline constexpr picturekeys::When kOwnBackButton{"backButtonType", 0, 0};
inline constexpr picturekeys::When kOwnBackSetup{"useCommonBackSetup", 0, 0};
inline constexpr const char* kNoBackButton =
    "the back button takes its default size, 16 x 16 pixels, and shows a corner of its picture at "
    "(\"backPrintX\", \"backPrintY\"), the top left corner unless they are set; the player finds no way back but "
    "the right button";

inline constexpr NeededKey kNeededKeys[] = {
    // Mode 0: the program's own list, told when the window opens.
    {0, "mainControl", {"windowTitle", nullptr}, {}, {},
     "the window's title bar shows the engine's placeholder title, not the game's name"},
    {modenumber::kSave, "save", {"backSizeX", "backSizeY"}, kOwnBackButton, kOwnBackSetup, kNoBackButton},
    {modenumber::kLoad, "load", {"backSizeX", "backSizeY"}, kOwnBackButton, kOwnBackSetup, kNoBackButton},
    {modenumber::kConfig, "Config", {"backSizeX", "backSizeY"}, kOwnBackButton, kOwnBackSetup, kNoBackButton},
    {modenumber::kListenBGM, "ListenBGM", {"backSizeX", "backSizeY"}, kOwnBackButton, kOwnBackSetup, kNoBackButton},
    {modenumber::kPrintResult, "printResult", {"backSizeX", "backSizeY"}, kOwnBackButton, kOwnBackSetup,
     kNoBackButton},
    {modenumber::kSelectHeroin, "SelectHeroin", {"heroinVarName1", nullptr}, {}, {},
     "no position of the circle names the variable that puts a heroine there, so the circle stays empty"},
    {modenumber::kSelectHeroin, "SelectHeroin", {"returnVarName", nullptr}, {}, {},
     "the heroine chosen is kept in no variable, so the script never learns the answer"},
    {modenumber::kSelectHeroin, "SelectHeroin", {"okSizeX", "okSizeY"}, {"okButtonFlag", 1, 1}, {},
     "the OK button takes its default size, 16 x 16 pixels, at (\"okPrintX\", \"okPrintY\"), the top left corner "
     "unless they are set"},
    // Cut short (an emptied list is told by the rows above).
    {modenumber::kSelectHeroin, "SelectHeroin", {"okPrintX", "okPrintY"}, {"okButtonFlag", 1, 1}, {},
     "the OK button stands in the top left corner, where the player does not look for it",
     false, true},
    {modenumber::kSelectHeroin, "SelectHeroin", {"okFilename", nullptr}, {"okButtonFlag", 1, 1}, {},
     "the OK button has no picture: the player sees nothing to click to choose a heroine",
     false, true},
    {modenumber::kSelectHeroin, "SelectHeroin", {"upSizeX", "upSizeY"}, {}, {},
     "the buttons that turn the circle take their default size, 16 x 16 pixels",
     false, true},
    {modenumber::kSelectHeroin, "SelectHeroin", {"upPrintX", "upPrintY"}, {}, {},
     "the button that turns the circle left stands in the top left corner",
     false, true},
    {modenumber::kSelectHeroin, "SelectHeroin", {"downPrintX", "downPrintY"}, {}, {},
     "the button that turns the circle right stands in the top left corner",
     false, true},
    // The missing-codec screen cut short: a button without its place
    // stands below and right of the one before it. (An emptied list is the
    // screen's own fallback: the game asks in a box.)
    {modenumber::kCodecError, "CodecError", {"canButtonPrintX", "canButtonPrintY"}, {}, {},
     "the missing-codec screen's second button stands below and to the right of the first, one button's size "
     "away, not where the game's dialog has it",
     false, true},
    {modenumber::kCodecError, "CodecError", {"exitButtonPrintX", "exitButtonPrintY"}, {}, {},
     "the missing-codec screen's third button stands below and to the right of the second, one button's size "
     "away, not where the game's dialog has it",
     false, true},
    // The save slots' layout emptied: the slots of the save and load
    // screens take the engine's own layout.
    {modenumber::kSave, "dataFile", {"areaSizeX", "areaSizeY"}, {}, {},
     "the save and load screens' slots take the engine's own layout, not the game's: an area of 132 x 100 "
     "pixels showing the thumbnail and the save time alone",
     true},
    // The question's list emptied: the engine's own layout, over the
    // game's message window.
    {modenumber::kSelectMessage, "SelectMessage", {"messagePrintX", "messagePrintY"}, {}, {},
     "a question and its answers take the engine's own layout, not the game's: the first line at (66, 383), "
     "over a window of 800 x 200 at (0, 400) drawn from the picture ta_win_select",
     true},
    // The mini-games' list emptied: the screen a script or the extras
    // opens has no game to play.
    {modenumber::kMiniGame, "miniGame", {"addMiniGame", nullptr}, {}, {},
     "the mini-game screen has no games: a mini-game a script or the extras asks for shows nothing", true},
};

// Whether the row holds over the list: its conditions hold.
bool Holds(const NeededKey& row, const CSetupList& list);

// The row's keys the list leaves unset, as a finding's text:
// "\"backSizeX\" and \"backSizeY\" are not set: WITHOUT"; "" when the list
// sets them all or the row does not hold. With `empty` (the list has no
// keys) the text begins "the list is empty, so ".
std::string Missing(const NeededKey& row, const CSetupList& list, bool empty);

// Each row of mode `mode` and the list `listName` whose keys `list` leaves
// unset, one line on stderr: "init/NAME.xtx: " and what Missing says.
void Tell(int mode, const char* listName, const CSetupList& list, bool empty);

}  // namespace neededkeys
