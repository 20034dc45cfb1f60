/*
 * In a game whose init/game sets "codeByte,1", finds the texts that screens and the back log would
 * draw with two-byte characters, and finds unclosed reading or emphasis runs in CP932 text.
 * CheckOneByteTexts sets up a headless backend and the game folder, then runs the choice heading,
 * keyed-text and back log checks in that order. Every text goes through OneByteKeyProblem, then
 * TwoByteCharacters, then SubstituteFor for each distinct character. The code calls lines.Take()
 * after each settings list load or read.
 */
#include "tools/check/textcheck.h"

#include <filesystem>
#include <set>
#include <string>
#include <system_error>

#include "services/variableservices.h"
#include "message/textprint.h"
#include "mode/backlogtexts.h"
#include "mode/listenbgm.h"
#include "mode/nameinput.h"
#include "modebase/modenumbers.h"
#include "modebase/modescreens.h"
#include "platform/files.h"
#include "setup/systempictures.h"
#include "platform/backend.h"
#include "platform/codec.h"
#include "platform/headless/headless.h"
#include "setup/setuplist.h"
#include "tools/check/errorlines.h"
#include "tools/check/gamefolder.h"

namespace fs = std::filesystem;

namespace gamecheck {

namespace {

// Two-byte characters an English text meets, by their UTF-8 form, with
// what to write instead.
struct Substitute {
  // The character's UTF-8 form, compared whole against the converted CP932 character.
  const char* twoByte;
  // What the finding tells the writer to put instead.
  const char* oneByte;
};
// Searched in order, exact match only; a character not listed falls through to the full-width rule
// of SubstituteFor.
constexpr Substitute kSubstitutes[] = {
    {"\u2015", "-"},   {"\u2014", "-"},   {"\u2013", "-"},   {"\u2010", "-"},   {"\u2212", "-"},
    {"\uFF0D", "-"},   {"\u301C", "~"},   {"\uFF5E", "~"},   {"\u2026", "..."}, {"\u2025", ".."},
    {"\u30FB", "."},   {"\u201C", "\""},  {"\u201D", "\""},  {"\u2018", "'"},   {"\u2019", "'"},
    {"\u3000", " "},   {"\u3001", ","},   {"\u3002", "."},   {"\u25B2", "^"},   {"\u25BC", "v"},
    {"\uFFE5", "\\"},  {"\u00D7", "x"},   {"\u00F7", "/"},   {"\u300C", "\""},  {"\u300D", "\""},
};

// Wraps the substitute without escaping, so "-" gives: write "-".
std::string Write(const std::string& text) {
  std::string out = "write \"";
  out += text;
  out += '"';
  return out;
}

// Tries the table first, then the full-width ASCII block, then gives the "no one-byte form"
// advice.
std::string SubstituteFor(const std::string& utf8) {
  for (const Substitute& s : kSubstitutes)
    if (utf8 == s.twoByte) return Write(s.oneByte);
  // The full-width forms of ASCII (U+FF01..U+FF5E): the ASCII character.
  if (utf8.size() == 3 && static_cast<unsigned char>(utf8[0]) == 0xEF) {
    // Decodes a three-byte UTF-8 sequence from its lead byte only, e.g. "Ａ" = EF BC A1 gives
    // 0xF000 | 0x3C<<6 | 0x21 = 0xFF21.
    const unsigned code = (static_cast<unsigned char>(utf8[0]) & 0x0Fu) << 12 |
                          (static_cast<unsigned char>(utf8[1]) & 0x3Fu) << 6 | (static_cast<unsigned char>(utf8[2]) & 0x3Fu);
    // Subtracting 0xFEE0 maps 0xFF01..0xFF5E onto 0x21..0x7E, so 0xFF21 gives 'A'.
    if (code >= 0xFF01 && code <= 0xFF5E) return Write(std::string(1, static_cast<char>(code - 0xFEE0)));
  }
  return "no one-byte form: write it in one-byte letters";
}

// codeByte starts at 2, so a missing init/game or a missing key means a two-byte game; only the
// value 1 counts as one-byte.
bool OneByteGame() {
  CSetupList game;
  int codeByte = 2;
  if (game.LoadSetupFile("game", 256)) game.GetSetupInt(&codeByte, "codeByte");
  return codeByte == 1;
}

// Added to every finding so it says why a two-byte character is an error here.
constexpr const char* kOneByte =
    ", which this one-byte game (\"codeByte,1\" of init/game) draws as wrong letters or not at all";

// The screens' own texts that a settings key gives, each drawn where its
// conditions hold (keys of the same list), in a screen the game makes.
struct KeyedText {
  // Screen number; its text is checked only when modescreens::WhyNoScreen finds no reason the
  // screen is not made.
  int mode;
  // Settings list that holds both the key and its conditions.
  const char* list;
  const char* key;
  const char* defaultText;  // CP932
  const char* shows;        // what draws it, for the finding
  // Both conditions must hold in the loaded list (picturekeys::Holds) for the text to be drawn and
  // checked.
  picturekeys::When when, also;
};
constexpr KeyedText kKeyedTexts[] = {
    {modenumber::kNameInput, "nameInput", "seiFixData", CCommonNameInput::kFixFamily,
     "the name entry, for a family name not entered,", {"seiFixFlag", 0, picturekeys::kNonZero}, {}},
    {modenumber::kNameInput, "nameInput", "meiFixData", CCommonNameInput::kFixGiven,
     "the name entry, for a given name not entered,", {"meiFixFlag", 0, picturekeys::kNonZero}, {}},
    {modenumber::kListenBGM, "ListenBGM", "cannotMusicName", CCommonListenBGM::kCannotName,
     "the music room, for a track not yet heard,", {"checklisten", 0, picturekeys::kNonZero},
     {"useCannotByList", 0, 0}},
};

}  // namespace

// A key counts as given when GetSetupText returns nonzero; a given key with a null value is
// checked against the default. With an empty default and an unset key the result is "", which
// CheckChoiceHeading relies on.
std::string OneByteKeyProblem(const CSetupList& list, const char* key, const char* defaultText,
                              const std::string& shows) {
  const char* value = nullptr;
  const bool given = list.GetSetupText(&value, key) != 0;
  const std::string found = TwoByteCharacters(given && value ? value : defaultText);
  if (found.empty()) return "";
  if (given) return Quoted(key) + " has two-byte characters" + kOneByte + ": " + found;
  return Quoted(key) + " is not set, so " + shows + " draws its two-byte default " + Quoted(defaultText) + kOneByte +
         "; give it a one-byte text";
}

// The keyed texts of the table and the default names of init/game that
// the name entry takes for an empty field ("nullSeiIsDefault",
// "nullMeiIsDefault", or both with "nullNameOk").
static void CheckKeyedTexts(const CheckInput& input, Findings& findings, ErrorLines& lines) {
  // init/game counts only when one of its two files exists and it also loads; otherwise
  // WhyNoScreen gets a null list.
  CSetupList game;
  const bool hasGame = (platform::FileExists("init\\game.xtx") || platform::FileExists("init2\\game.fxf")) &&
                       game.LoadSetupFile("game", 256);
  lines.Take();
  const auto makes = [&](int mode) { return modescreens::WhyNoScreen(mode, hasGame ? &game : nullptr).empty(); };
  for (const KeyedText& t : kKeyedTexts) {
    const fs::path shown = SettingsListShown(input, t.list);
    // Skips lists the check does not show and screens the game does not make.
    if (shown.empty() || !makes(t.mode)) continue;
    CSetupList list;
    const bool loaded = list.LoadSetupFile(t.list, 256) != 0;
    lines.Take();
    // A list that fails to load, or whose conditions fail, draws nothing from its key.
    if (!loaded || !picturekeys::Holds(t.when, list) || !picturekeys::Holds(t.also, list)) continue;
    const std::string problem = OneByteKeyProblem(list, t.key, t.defaultText, t.shows);
    if (!problem.empty()) findings.push_back({Severity::kError, shown.string(), 0, problem});
  }
  // The empty-name defaults are checked only when the name entry is made, its list is shown and
  // loads, and init/game loaded.
  CSetupList names;
  if (!makes(modenumber::kNameInput) || SettingsListShown(input, "nameInput").empty() ||
      !names.LoadSetupFile("nameInput", 256) || !hasGame) {
    lines.Take();
    return;
  }
  // Index 0 is the family name and index 1 the given name, matching kKeys and kShows.
  int nullOk = 0, nullDefault[2] = {0, 0};
  names.GetSetupInt(&nullOk, "nullNameOk");
  names.GetSetupInt(&nullDefault[0], "nullSeiIsDefault");
  names.GetSetupInt(&nullDefault[1], "nullMeiIsDefault");
  lines.Take();
  static constexpr const char* kKeys[2] = {"seiInitData", "meiInitData"};
  static constexpr const char* kShows[2] = {"the name entry, for an empty family name,",
                                            "the name entry, for an empty given name,"};
  for (int f = 0; f < 2; ++f) {
    // nullNameOk opens both fields; without it, each field needs its own flag.
    if (!nullOk && !nullDefault[f]) continue;
    // These keys live in init/game, so the finding goes on that list.
    const std::string problem = OneByteKeyProblem(game, kKeys[f], CVariableServices::kNoDefaultName, kShows[f]);
    lines.Take();
    if (!problem.empty()) findings.push_back({Severity::kError, SettingsListShown(input, "game").string(), 0, problem});
  }
}

// The back log's heading over a choice, "backlogMessage" of
// init/SelectMessage: its default is one-byte in a one-byte game, a text
// given there is checked.
static void CheckChoiceHeading(const CheckInput& input, Findings& findings, ErrorLines& lines);

// Walks CP932 byte by byte and remembers the first reading or emphasis run still open. A newline
// or a close code ends it; a printable byte, or a special code in [kSpecialFirst, kColourFirst),
// while it is open returns that run.
std::string UnclosedAnnotation(const std::string& cp932) {
  const auto* t = reinterpret_cast<const unsigned char*>(cp932.c_str());
  const size_t size = cp932.size();
  size_t open = std::string::npos, openEnd = 0;  // the run that suspends the measure
  for (size_t i = 0; i < size;) {
    const unsigned c = t[i];
    if (c == '\n') {
      open = std::string::npos;  // the measure ends with the line
      ++i;
      continue;
    }
    // A code needs '#' plus a two-byte code character, so end starts three bytes on.
    if (c == '#' && i + 2 < size) {
      const int number = CTextPrint::GetCodeNumber(cp932.c_str() + i + 1);
      size_t end = i + 3;
      if (number == CTextPrint::kReading || number == CTextPrint::kEmphasis) {
        // A count digit, then the run's characters to its "］" (the
        // characters the layout reads as the reading, not as cells).
        int digitBytes = 0;
        // A reading run needs its count digit; without one only the code itself is skipped.
        const bool digit = number == CTextPrint::kReading && CTextPrint::ReadCountDigit(t + end, &digitBytes) > 0;
        if (digit || number == CTextPrint::kEmphasis) {
          if (digit) end += static_cast<size_t>(digitBytes);
          while (end + 1 < size && t[end] != '\r' && !(t[end] == 0x81 && t[end + 1] == 0x6E)) end += 2;
          // Includes the closing bracket in the returned run.
          if (end + 1 < size && t[end] == 0x81) end += 2;
        }
        // A later run inside an open one keeps the first run as the one reported.
        if (open == std::string::npos) open = i, openEnd = end;
      } else if (number == CTextPrint::kClose) {
        open = std::string::npos;
      } else if (open != std::string::npos && number >= CTextPrint::kSpecialFirst &&
                 number < CTextPrint::kColourFirst) {
        return cp932.substr(open, openEnd - open);  // a glyph of its own
      }
      i = end;
      continue;
    }
    // Bytes below 0x20 other than the newline neither close nor trip an open run.
    if (c >= 0x20 && open != std::string::npos) return cp932.substr(open, openEnd - open);
    i += platform::IsCp932LeadByte(static_cast<unsigned char>(c)) ? 2 : 1;
  }
  return "";
}

// Each distinct lead/trail byte pair is reported once, in order met; a lead byte at the very end
// has no trail byte and is skipped.
std::string TwoByteCharacters(const std::string& cp932) {
  std::string out;
  std::set<std::string> seen;
  for (size_t i = 0; i < cp932.size(); ++i) {
    if (!platform::IsCp932LeadByte(static_cast<unsigned char>(cp932[i])) || i + 1 >= cp932.size()) continue;
    const std::string character = cp932.substr(i, 2);
    ++i;
    if (!seen.insert(character).second) continue;
    const std::string utf8 = platform::Cp932ToUtf8(character);
    if (!out.empty()) out += ", ";
    out += '"';
    out += utf8;
    out += "\" (";
    out += SubstituteFor(utf8);
    out += ')';
  }
  return out;
}

void CheckOneByteTexts(const CheckInput& input, Findings& findings) {
  // Installs the headless backend only when none is installed, with its message boxes not echoed.
  if (!platform::IsInstalled()) platform::InstallHeadless().SetBoxEcho(false);
  const GameFolderScope folder(input.game.string());
  ErrorLines lines;
  std::error_code error;
  if (!OneByteGame()) return;
  lines.Take();
  CheckChoiceHeading(input, findings, lines);
  CheckKeyedTexts(input, findings, lines);
  // The back log's list name comes from the screen table; the check needs its compiled .xtx under
  // the game's init folder.
  const std::string backLog = modescreens::ListOf(modenumber::kBackLog);
  const fs::path game = input.game / "init" / (backLog + ".xtx");
  if (!fs::is_regular_file(game, error)) return;
  CSetupList list;
  if (!list.LoadSetupFile(backLog.c_str(), 32)) return;
  lines.Take();
  const fs::path source = input.source / "init" / (backLog + ".txt");
  // Findings name the source .txt when a source folder is given and holds it, else the compiled
  // file.
  const std::string shown =
      !input.source.empty() && fs::is_regular_file(source, error) ? source.string() : game.string();
  const std::string oneByte = kOneByte;
  const auto check = [&](const char* key, const char* defaultText) {
    const std::string text = OneByteKeyProblem(list, key, defaultText, "the back log");
    lines.Take();
    if (!text.empty()) findings.push_back({Severity::kError, shown, 0, text});
  };
  for (const backlogtexts::Text& t : backlogtexts::kTexts) {
    // Starting from offDefault makes an unset off key behave as its default; a text whose switch
    // equals offWhen is not drawn.
    int value = t.offDefault;
    if (t.offKey) list.GetSetupInt(&value, t.offKey);
    lines.Take();
    if (t.offKey && value == t.offWhen) continue;
    check(t.key, t.defaultText);
  }
  int parts = 0;
  list.GetSetupInt(&parts, backlogtexts::kFirstParts);
  lines.Take();
  // With no first-line count the back log uses its two-byte default, so one finding replaces the
  // per-part checks.
  if (parts <= 0) {
    std::string text = Quoted(backlogtexts::kFirstParts);
    text += " is not set, so the back log starts with its two-byte default first line ";
    text += Quoted(backlogtexts::kFirstDefault);
    text += oneByte;
    text += "; write \"firstMessageNumber,1\" and \"firstMessage1,TEXT\" (or \"firstMessage1,\" for none)";
    findings.push_back({Severity::kError, shown, 0, text});
    return;
  }
  // Part keys are read only up to 99, however large the count.
  for (int i = 1; i <= parts && i <= 99; ++i) {
    const std::string key = backlogtexts::kFirst + std::to_string(i);
    const char* text = nullptr;
    if (!list.GetSetupText(&text, key.c_str())) continue;  // a missing part repeats the one before
    lines.Take();
    check(key.c_str(), backlogtexts::kFirstDefault);
  }
}

// The heading's default is an empty string, so an unset key gives no finding; only a text that is
// given is checked.
static void CheckChoiceHeading(const CheckInput& input, Findings& findings, ErrorLines& lines) {
  std::error_code error;
  const fs::path game = input.game / "init" / "SelectMessage.xtx";
  if (!fs::is_regular_file(game, error)) return;
  CSetupList list;
  const bool loaded = list.LoadSetupFile("SelectMessage", 256) != 0;
  // Its default is one-byte in such a game: only a text given is told.
  const std::string message = loaded ? OneByteKeyProblem(list, "backlogMessage", "", "the back log") : "";
  lines.Take();
  if (message.empty()) return;
  const fs::path source = input.source / "init" / "SelectMessage.txt";
  // Reports against the source SelectMessage.txt when present, else the compiled .xtx.
  findings.push_back({Severity::kError,
                      !input.source.empty() && fs::is_regular_file(source, error) ? source.string() : game.string(), 0,
                      message});
}

}  // namespace gamecheck
