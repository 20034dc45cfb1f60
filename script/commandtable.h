// The commands a script hands to the game through
// CScriptCallBack::SystemCommand: text pages, waits, transitions, choices,
// engine commands and sub-script calls. Each has one record here, and
// every user reads it: the interpreter for how a record's words reach the
// game, the game for which codes have a handler, the assembler for the
// command's name and the arguments it writes.
#pragma once

#include <cstdint>
#include <iterator>
#include <string_view>

#include "script/codes.h"

namespace script {

// How a command's record holds its arguments (word 3 on), and what the
// interpreter passes to SystemCommand as parameter, data and extra (0
// unless said).
enum class CommandShape : uint8_t {
  kNone,        // nothing; parameter 0, no data
  kWords1,      // 1, one number; parameter 1, the words from word 4
  kWordsN,      // a count, that many numbers; parameter the count, the words from word 4
  kString,      // a number, a string; parameter the number, the string
  kValue,       // 1, one number; parameter the number, no data
  kString1,     // 1, a string; parameter 1, the string
  kMessage1,    // a message text; parameter 1, the text
  kPage,        // a message text, its key, an optional extra word; parameter the key,
                // the text, extra the extra word
  kChoice,      // a choice record; parameter n + m + 4, the list n, m, the n + m
                // string numbers, P, Q, R
  kScriptCall,  // a script name, a stop entry; parameter 0, the name
  kScriptName,  // a script name; parameter 0, the name
};

// A kWordsN command with no upper bound of numbers.
constexpr uint8_t kAnyCount = 255;

struct CommandInfo {
  int32_t code;
  int32_t cls;            // the record class it is written in
  CommandShape shape;
  const char* mnemonic;   // the assembler's name (nullptr: only `cmd CODE`)
  // The command reference's row (docs/authoring.md is made from these):
  // the arguments as an author writes them, and what the command does.
  const char* args = nullptr;
  const char* meaning = nullptr;
  // How many numbers a kWordsN command takes: its handler's words, the
  // optional ones (which take a default) counted in the maximum.
  uint8_t minCount = 0;
  uint8_t maxCount = kAnyCount;
  bool ignored = false;   // the game has no handler: the command does nothing
};

constexpr bool kIgnored = true;

// In ascending order of code.
inline constexpr CommandInfo kCommands[] = {
    // Text and choices: the run stops after them (a wait of 0 frames excepted).
    {0x22220001, kClassText, CommandShape::kPage, "text", "\"TEXT\" [key=N] [extra=N]",
     "shows a page in the message window and waits until it is read (a click, Return, auto mode or skip)"},
    {0x22220002, kClassText, CommandShape::kPage, "fulltext", "\"TEXT\" [key=N] [extra=N]",
     "shows a page over the whole screen, the message window hidden, and waits until it is read"},
    {0x22220003, kClassText, CommandShape::kPage, "moretext", "\"TEXT\" [key=N] [extra=N]",
     "adds the text to the page on the screen and waits until it is read"},
    {0x22220004, kClassText, CommandShape::kWords1, "wait", "FRAMES",
     "waits FRAMES frames; a click or Return ends the wait early (0: the run goes on at once)"},
    {0x22220005, kClassText, CommandShape::kWordsN, "wipe", "KIND FRAMES",
     "shows the pictures loaded since the last page through wipe KIND over FRAMES frames (0: a cross-fade)", 2, 2},
    {0x22220006, kClassText, CommandShape::kChoice, "choice",
     "[\"QUESTION\"...] [key=K] [time=MS] [timeout=Q] [param=R]",
     "shows a question and its answers (the `answer \"TEXT\" -> LABEL` lines after it); the run goes on at the label of "
     "the answer picked"},
    // Engine commands: the run goes on.
    {0x33330007, kClassCommand, CommandShape::kWordsN, "bgm", "N [LOOPS [VOLUME [FADEIN [FADEOUT]]]] | -1 [TENTHS] | -2 STEP",
     "plays line N of spt/bgmlist LOOPS times (0: for ever); -1 fades it out over TENTHS of a second; -2 sets its volume STEP from the player's",
     1, 5},
    {0x33330008, kClassCommand, CommandShape::kWordsN, "voice", "\"NAME\" N CH [VOLUME [LOOP [X Y Z [MOVE VX VY VZ SPEED]]]]",
     "plays cdvaw/XY/NAME on voice channel CH (0 to 3; 0 and 1 the speakers', kept in the back log); N -1 stops the channel",
     2, 12},
    {0x33330009, kClassCommand, CommandShape::kWordsN, "se", "N CH [VOLUME [LOOP [X Y Z [MOVE VX VY VZ SPEED]]]]",
     "plays sound effect N (line N + 1 of spt/selist) on channel CH (0 to 7), LOOP 1 until stopped; N -1 stops the channel",
     2, 12},
    {0x33330011, kClassCommand, CommandShape::kNone, "getscreen", "",
     "copies the whole screen as it stands into the game's screen picture"},
    {0x33330012, kClassCommand, CommandShape::kNone, "effectclear", "",
     "empties all 16 effect channels and clears their picture-variant variables"},
    {0x33330013, kClassCommand, CommandShape::kWordsN, "effect", "CH NUMBER [VALUES...] | CH -1",
     "starts effect NUMBER on channel CH with its values (`zor-effect --help NUMBER` names them); -1 resets the channel",
     2, kAnyCount},
    {0x33330014, kClassCommand, CommandShape::kWords1, "effectreset", "CH", "empties effect channel CH"},
    {0x33330015, kClassCommand, CommandShape::kString, "loaddwq", "CH \"NAME\"",
     "loads dwq/XY/NAME.dwq (XY the name's first two letters) into effect channel CH and shows it from (0, 0)"},
    {0x33330016, kClassCommand, CommandShape::kWordsN, "effectrect", "CH X Y W H X2 Y2 W2 H2",
     "places channel CH's picture: where it is drawn (and a moving effect starts), then where a moving effect ends", 9, 9},
    {0x33330017, kClassCommand, CommandShape::kNone, "textshown", "", "marks the message window as shown"},
    {0x33330018, kClassCommand, CommandShape::kWordsN, "cgflag", "CHARA PICTURE [GROUP]",
     "unlocks picture PICTURE of character CHARA in the picture gallery (both counted from 1)", 2, 3},
    {0x33330019, kClassCommand, CommandShape::kWords1, nullptr, "N", "does nothing", 0, kAnyCount, kIgnored},
    {0x3333001A, kClassCommand, CommandShape::kWords1, "filmflag", "N",
     "sets film flag N of the running script: the scene gallery's scenes that name item N of this script count it seen"},
    {0x3333001B, kClassCommand, CommandShape::kWordsN, "windowstate", "[KEY [SKIP]]",
     "sets the current page key (what a save finds its page again by) and the page's skip kind", 0, 2},
    {0x3333001C, kClassCommand, CommandShape::kWordsN, "windowdisplay", "[KEY [KIND [AUTO]]]",
     "sets how a wipe draws the message window (KIND 0 drawn, 1 or 2 the full-page background) and whether it shows", 0, 3},
    {0x3333001E, kClassCommand, CommandShape::kValue, "option6", "V",
     "sets the player's option 6, auto mode (1 on, 0 or 2 off)"},
    {0x3333001F, kClassCommand, CommandShape::kString, "preloaddwq", "CH \"NAME\"",
     "loads a picture into effect channel CH ahead of use, without showing it"},
    {0x33330028, kClassCommand, CommandShape::kWords1, "frametime", "MS",
     "makes a frame MS milliseconds (0: back to \"frameTime\" of init/game)"},
    {0x33330029, kClassCommand, CommandShape::kNone, "defaultframetime", "",
     "makes a frame \"frameTime\" of init/game long again"},
    {0x33330042, kClassCommand, CommandShape::kMessage1, "debugline", "\"TEXT\"",
     "adds a line to the on-screen debug list (in debug mode only)"},
    {0x33330050, kClassCommand, CommandShape::kString1, "name1", "\"TEXT\"",
     "sets the text the debug scene-name line shows before the script's name"},
    {0x33330051, kClassCommand, CommandShape::kString1, "name2", "\"TEXT\"",
     "sets the text the debug scene-name line shows after the script's name"},
    {0x33330052, kClassCommand, CommandShape::kValue, nullptr, "V", "does nothing", 0, kAnyCount, kIgnored},
    {0x33330053, kClassCommand, CommandShape::kValue, "scriptword", "V",
     "sets the game's script word to V when positive, 0 when negative (kept in a save)"},
    {0x33330054, kClassCommand, CommandShape::kValue, "windowdesign", "N",
     "shows the message window in design N of init/messageWindow"},
    {0x33330055, kClassCommand, CommandShape::kValue, "cursordesign", "N", "shows the page-end cursor in design N"},
    {0x33330056, kClassCommand, CommandShape::kValue, "mousedesign", "N", "shows the mouse pointer in design N"},
    {0x33330057, kClassCommand, CommandShape::kValue, "skipprohibit", "0|1",
     "1: skip is ignored until `skipprohibit 0`"},
    {0x33330058, kClassCommand, CommandShape::kValue, "messageswitch", "0|1",
     "1: a click or Return no longer finishes the typing, a wait or a wipe, until `messageswitch 0`"},
    {0x33330059, kClassCommand, CommandShape::kValue, "autoprohibit", "0..5",
     "1 to 5: the pages turn by themselves at that speed and clicks, skip and the floating buttons are ignored; 0 ends it"},
    {0x3333005A, kClassCommand, CommandShape::kValue, "floatingbuttonoff", "0|1", "1: the floating buttons stay hidden"},
    {0x3333005B, kClassCommand, CommandShape::kValue, "cutin", "N", "draws the following pages in cut-in window N"},
    {0x3333005C, kClassCommand, CommandShape::kValue, "frameflag", "V",
     "sets the print-message mode's frame flag (1 sets it); nothing shown depends on it"},
    {0x3333005D, kClassCommand, CommandShape::kValue, "choicereturn", "1", "sets the game's choice-return flag"},
    {0x3333005E, kClassCommand, CommandShape::kValue, "scripthook", "V", "hands V to the game layer's script hook"},
    {0x3333005F, kClassCommand, CommandShape::kValue, "windowmode", "N",
     "draws the message window's text in font size N of its settings"},
    {0x33330060, kClassCommand, CommandShape::kValue, "costumemask", "MASK",
     "the channels (bit n: channel n) whose pictures follow the costume variable"},
    {0x33330061, kClassCommand, CommandShape::kWordsN, "cgflagif", "CHARA PICTURE GROUP VAR VALUE",
     "as `cgflag`, only when variable VAR holds VALUE (VALUE 0 or 1: when VAR is 0 or 1)", 5, 5},
    {0x33330062, kClassCommand, CommandShape::kWordsN, "setvar", "VAR VALUE", "sets variable VAR to VALUE", 2, 2},
    {0x33330063, kClassCommand, CommandShape::kWordsN, "variantvar", "CH VAR",
     "channel CH's pictures load as NAME__V, V the value of variable VAR when over 1 (VAR 0: none)", 2, 2},
    {0x33330064, kClassCommand, CommandShape::kWordsN, "face", "FACE TYPE",
     "shows face FACE of the message window with expression TYPE", 2, 2},
    {0x33330065, kClassCommand, CommandShape::kWordsN, "facenumber", "FACE",
     "forces face FACE (0 or less: the face is looked up by the speaker)", 1, 1},
    {0x33330066, kClassCommand, CommandShape::kWordsN, "sefade", "TENTHS",
     "the next sound-effect command fades in or out over TENTHS of a second", 1, 1},
    {0x33330067, kClassCommand, CommandShape::kWordsN, "voicefade", "TENTHS",
     "the next voice command fades in or out over TENTHS of a second", 1, 1},
    {0x33330068, kClassCommand, CommandShape::kWordsN, "sevolume", "CH STEP",
     "sets the volume of the sound effect playing on channel CH, STEP from the player's", 2, 2},
    {0x33330069, kClassCommand, CommandShape::kWordsN, "voicevolume", "CH STEP",
     "sets the volume of the voice playing on channel CH, STEP from the player's", 2, 2},
    {0x3333006A, kClassCommand, CommandShape::kWordsN, "bgmvolume", "STEP [TENTHS]",
     "fades the music's volume to STEP from the player's over TENTHS of a second", 1, 2},
    // Sub-scripts: control records, the run stops after them.
    {0x5556000A, kClassControl, CommandShape::kScriptCall, "callscript", "\"NAME\"",
     "runs spt/NAME.spt and comes back after this line at its `exitscript`"},
    {0x55560015, kClassControl, CommandShape::kScriptName, "jumpscript", "\"NAME\"",
     "runs spt/NAME.spt in place of this script (it does not come back)"},
    {0x55560016, kClassControl, CommandShape::kScriptCall, "callscript2", "\"NAME\"", "the same as `callscript`"},
};

// The command of `code`, or nullptr.
constexpr const CommandInfo* FindCommand(int32_t code) {
  const CommandInfo* first = kCommands;
  const CommandInfo* last = kCommands + std::size(kCommands);
  while (first < last) {
    const CommandInfo* mid = first + (last - first) / 2;
    if (mid->code < code) first = mid + 1;
    else last = mid;
  }
  return first != kCommands + std::size(kCommands) && first->code == code ? first : nullptr;
}

// The command of `code` written in record class `cls`, or nullptr.
constexpr const CommandInfo* FindCommand(int32_t cls, int32_t code) {
  const CommandInfo* c = FindCommand(code);
  return c && c->cls == cls ? c : nullptr;
}

// The index in kCommands of the command named `mnemonic`, or -1.
constexpr int CommandIndex(std::string_view mnemonic) {
  for (size_t i = 0; i < std::size(kCommands); ++i)
    if (kCommands[i].mnemonic && mnemonic == kCommands[i].mnemonic) return static_cast<int>(i);
  return -1;
}

// The command named `mnemonic`, or nullptr.
constexpr const CommandInfo* FindCommand(std::string_view mnemonic) {
  const int i = CommandIndex(mnemonic);
  return i < 0 ? nullptr : &kCommands[i];
}

// The code of a command by name; a name not in the table does not compile.
consteval int32_t CommandCode(std::string_view mnemonic) {
  const int i = CommandIndex(mnemonic);
  if (i < 0) throw "no command of that name";
  return kCommands[i].code;
}

namespace command_table_checks {
constexpr bool CodesAscend() {
  for (size_t i = 1; i < std::size(kCommands); ++i)
    if (kCommands[i - 1].code >= kCommands[i].code) return false;
  return true;
}
constexpr bool NamesUnique() {
  for (size_t i = 0; i < std::size(kCommands); ++i)
    if (kCommands[i].mnemonic && CommandIndex(kCommands[i].mnemonic) != static_cast<int>(i))
      return false;
  return true;
}
static_assert(CodesAscend(), "kCommands must list each code once, in ascending order");
constexpr bool CountsOrdered() {
  for (const CommandInfo& c : kCommands)
    if (c.minCount > c.maxCount) return false;
  return true;
}
static_assert(NamesUnique(), "two commands share a name");
// Every command has its row in the authors' command reference.
constexpr bool EveryCommandDescribed() {
  for (const CommandInfo& c : kCommands)
    if (!c.args || !c.meaning || !*c.meaning) return false;
  return true;
}
static_assert(EveryCommandDescribed(), "a command without its arguments and meaning for the command reference");
static_assert(CountsOrdered(), "a command takes at least as many numbers as it may");
}  // namespace command_table_checks

// The codes the interpreter also answers from Run: a text page yields
// kTextWindow whatever its kind, the others their own code.
inline constexpr int32_t kTextWindow = CommandCode("text");
inline constexpr int32_t kTextFull = CommandCode("fulltext");
inline constexpr int32_t kTextAppend = CommandCode("moretext");
inline constexpr int32_t kTextWait = CommandCode("wait");
inline constexpr int32_t kTextWipe = CommandCode("wipe");
inline constexpr int32_t kTextChoice = CommandCode("choice");
inline constexpr int32_t kCallScript = CommandCode("callscript");
inline constexpr int32_t kReplaceScript = CommandCode("jumpscript");
inline constexpr int32_t kCallScript2 = CommandCode("callscript2");

}  // namespace script
