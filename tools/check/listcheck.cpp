/*
 * Checks a game folder's settings lists and its pictures, adding each problem to `findings`.
 * CheckLists gathers the lists: init/NAME.xtx, replaced by init2/NAME.fxf of the same lower-case
 * name. It refuses lists over CNameList::kMaxFileBytes and complements the bytes of .fxf lists. It
 * then splits the text with SplitListLines, as the game's reader does, and checks every line's key
 * and value. After all lists, it checks the lists every game needs, takes the screen size from
 * mainControl, and compares each picture header in dwq/ and its pack volumes with that size.
 * SettingsKeyLine reads one list on its own, with the same splitting, to give a key's first line.
 */
#include "tools/check/listcheck.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#include "graphics/dwqformat.h"
#include "graphics/packvolume.h"
#include "platform/bytes.h"
#include "platform/codec.h"
#include "setup/namelist.h"
#include "setup/text.h"
#include "tools/check/knownkeys.h"
#include "tools/common/hostfile.h"
#include "tools/common/names.h"

namespace fs = std::filesystem;

namespace gamecheck {

namespace {

// Used when mainControl sets no window size above 0; ScreenSize starts from these before reading
// the list.
constexpr int kDefaultScreenWidth = 800;
constexpr int kDefaultScreenHeight = 600;

// Compares the lower-cased extension, dot included, so "A.XTX" matches ".xtx"; `extension` must
// therefore be given in lower case.
bool HasExtension(const fs::path& path, const char* extension) {
  return toolsupport::AsciiLower(path.extension().string()) == extension;
}

bool ReadFile(const fs::path& path, std::string* bytes) {
  return toolsupport::ReadHostFile(path.string(), bytes);
}

// Joins the tokens from `first` onward with single blanks, each converted from CP932 to UTF-8, and
// quotes the whole; for example, tokens {"k","v","a","b"} with first 2 give "\"a b\"".
std::string Words(const std::vector<std::string>& tokens, size_t first) {
  std::string out;
  for (size_t i = first; i < tokens.size(); ++i) {
    if (i > first) out += ' ';
    out += platform::Cp932ToUtf8(tokens[i]);
  }
  return "\"" + out + "\"";
}

struct SettingsList {
  fs::path gameFile;
  std::string shownFile;  // the name findings give
  std::vector<ListLine> lines;
  // Set by CheckLists only after the size check and the read succeed, so CheckNeededLists skips a
  // refused or unreadable list (already reported) rather than calling it empty.
  bool read = false;  // the lines were read (a list too large or unreadable is told so)
};

// True when the byte at `pos` is a comma followed only by blanks, tabs or NULs up to a CR, an LF
// or the text's end; for example, "key,  \r\n" at the comma gives true, "key, v" gives false.
bool CommaEndsLine(const std::string& text, size_t pos) {
  if (pos >= text.size() || text[pos] != ',') return false;
  for (++pos; pos < text.size(); ++pos) {
    const char c = text[pos];
    if (c == '\r' || c == '\n') return true;
    if (c != ' ' && c != '\t' && c != '\0') return false;
  }
  return true;
}

}  // namespace

// Asks the size first, so an over-large list is never read whole; a size error counts the same as
// an unreadable file.
bool ReadListText(const fs::path& file, std::string* text) {
  std::error_code error;
  const auto size = fs::file_size(file, error);
  if (error || size > static_cast<std::uintmax_t>(CNameList::kMaxFileBytes)) return false;
  return ReadFile(file, text);
}

int SplitListLines(const std::string& text, std::vector<ListLine>* lines) {
  size_t pos = 0;
  int line = 1;
  size_t tokens = 0;
  // Tokens are grouped by the line they start on; a ListLine is made only when a token starts on a
  // line not yet seen, so lines without tokens never appear in `lines`.
  auto lineOf = [&lines, &line]() -> ListLine& {
    if (lines->empty() || lines->back().number != line) lines->push_back({line, {}});
    return lines->back();
  };
  auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\0'; };
  while (pos < text.size()) {
    // At most one comma is skipped, then any run of blanks; each LF in that run advances the line
    // count, which is why a token carries the line where it starts.
    if (text[pos] == ',') ++pos;
    while (pos < text.size() && blank(text[pos])) {
      if (text[pos] == '\n') ++line;
      ++pos;
    }
    if (pos >= text.size()) break;
    size_t length = 0;
    while (pos + length < text.size() && !CNameList::EndsToken(static_cast<unsigned char>(text[pos + length])))
      ++length;
    // An over-long token ends the split at once and its line is returned, with the earlier tokens
    // left in `lines`.
    if (length > static_cast<size_t>(CNameList::kMaxToken)) return line;
    // Once CNameList::kMaxSlots tokens are taken, the rest of the text is dropped and 0 is
    // returned, since this is no error of a line.
    if (tokens >= static_cast<size_t>(CNameList::kMaxSlots)) break;
    ListLine& current = lineOf();
    current.tokens.push_back(text.substr(pos, length));
    ++tokens;
    pos += length;
    // A key (an odd-numbered token on its line) whose comma ends the line gets an empty value
    // token, so "key,\n" yields {"key", ""}. The added token counts toward kMaxSlots like any
    // other.
    if (current.tokens.size() % 2 == 1 && CommaEndsLine(text, pos) && tokens < static_cast<size_t>(CNameList::kMaxSlots)) {
      current.tokens.emplace_back();
      ++tokens;
    }
  }
  return 0;
}

int SettingsKeyLine(const fs::path& shown, const std::string& key) {
  std::string text;
  if (shown.empty() || !ReadListText(shown, &text)) return 0;
  // An .fxf list is stored with each byte complemented; complementing again gives the text, as
  // CheckLists does.
  if (HasExtension(shown, ".fxf"))
    for (char& c : text) c = static_cast<char>(~static_cast<unsigned char>(c));
  std::vector<ListLine> lines;
  SplitListLines(text, &lines);
  // Keys stand in the list's even places, as the game pairs its words.
  const std::string wanted = toolsupport::AsciiLower(key);
  // `place` counts tokens across the whole list, not per line. For example, lines {a b c} and {d
  // e} make a, c and e keys, and d a value. An over-long token simply ends the search, as
  // SplitListLines stops there.
  size_t place = 0;
  for (const ListLine& line : lines)
    for (const std::string& token : line.tokens)
      if (place++ % 2 == 0 && toolsupport::AsciiLower(token) == wanted) return line.number;
  return 0;
}

namespace {

// The lists of one game folder with one extension, by lower-case name. With
// `shownBySource` a list is named by its source file when the source folder
// has one.
void AddSettingsLists(const CheckInput& input, const char* folder, const char* extension,
                      bool shownBySource, std::map<std::string, SettingsList>* byName) {
  std::error_code error;
  const fs::path dir = input.game / folder;
  if (!fs::is_directory(dir, error)) return;
  // Only init lists may be shown by their source file; init2 lists are always named by their game
  // path.
  const bool hasSource = shownBySource && !input.source.empty();
  for (const fs::directory_entry& entry : fs::directory_iterator(dir, error)) {
    if (!entry.is_regular_file(error) || !HasExtension(entry.path(), extension)) continue;
    SettingsList list;
    list.gameFile = entry.path();
    // The source file is SOURCE/folder/STEM.txt; for example, init/title.xtx is shown as
    // SOURCE/init/title.txt when that file exists.
    const fs::path source = input.source / folder / entry.path().stem().concat(".txt");
    list.shownFile = hasSource && fs::exists(source, error) ? source.string() : entry.path().string();
    (*byName)[toolsupport::AsciiLower(entry.path().stem().string())] = std::move(list);
  }
}

// The settings lists the game reads: init2/NAME.fxf when the folder
// "init2" exists and holds the list, else init/NAME.xtx.
std::vector<SettingsList> FindSettingsLists(const CheckInput& input) {
  // Keyed by lower-case stem: init2 is added second, so its .fxf list replaces an init .xtx list
  // of the same name. The map also yields the lists in name order.
  std::map<std::string, SettingsList> byName;
  AddSettingsLists(input, "init", ".xtx", true, &byName);
  AddSettingsLists(input, "init2", ".fxf", false, &byName);
  std::vector<SettingsList> lists;
  for (auto& [name, list] : byName) lists.push_back(std::move(list));
  return lists;
}

void Add(Findings& findings, Severity severity, const std::string& file, int line, std::string text) {
  findings.push_back({severity, file, line, std::move(text)});
}

// longLine: the line where the game stopped reading the list (0: none);
// its last key lost its value to that, not to a mistake of its own.
void CheckSettingsLines(const SettingsList& list, int longLine, Findings& findings) {
  const KnownKeys& keys = KnownKeys::Engine();
  std::map<std::string, int> firstLine;  // folded key -> its first line
  for (const ListLine& line : list.lines) {
    const std::vector<std::string>& t = line.tokens;
    // A line whose first token is empty (it begins with a comma) has no key to check.
    if (t.empty() || t[0].empty()) continue;
    const std::string key = Quoted(t[0]);
    // A lone key is not blamed on longLine, where the split stopped. The warning that later keys
    // shift is left out only on the list's last line, since no later word follows it there.
    if (t.size() == 1 && line.number != longLine) {
      Add(findings, Severity::kError, list.shownFile, line.number,
          key + " has no value" +
              (&line == &list.lines.back()
                   ? std::string("")
                   : ", so the game takes the next word of the list for its value and every later key for a "
                     "value") +
              "; write " + key.substr(0, key.size() - 1) + ",VALUE\" (or " + key.substr(0, key.size() - 1) +
              ",\" for an empty value)");
    } else if (t.size() > 2) {
      // More than two tokens means a value held a blank or comma. An odd count, such as key a b,
      // leaves b as a key that takes the next line's first word for its value.
      Add(findings, Severity::kError, list.shownFile, line.number,
          "the value of " + key + " ends at a blank or comma: the game reads " + Quoted(t[1]) +
              " and takes " + Words(t, 2) + " for keys and values of their own" +
              (t.size() % 2 == 1 ? ", which puts every later key in the place of a value" : "") +
              "; a value cannot hold a blank or a comma (a full-width blank \"\u3000\" can stand in "
              "for a blank)");
    }
    // An unknown key is reported and skips the duplicate check, so only known keys enter
    // firstLine.
    if (!keys.IsKnown(t[0])) {
      std::string text = "the engine reads no key " + key;
      const std::string nearest = keys.Nearest(t[0]);
      if (!nearest.empty()) text += " (did you mean " + Quoted(nearest) + "?)";
      Add(findings, Severity::kError, list.shownFile, line.number, text);
      continue;
    }
    // Keys are folded with FoldNoCase, so "Title" and "title" count as one key. The first line
    // stays in the map, and each later setting warns, pointing back to it.
    const auto [it, inserted] = firstLine.emplace(FoldNoCase(t[0]), line.number);
    if (!inserted) {
      Add(findings, Severity::kWarning, list.shownFile, line.number,
          key + " is set again; the game reads only its first value, on line " + std::to_string(it->second));
    }
  }
}

// The screen's size: "windowSizeX" and "windowSizeY" of the list
// "mainControl" when they are above 0, else 800 x 600.
void ScreenSize(const std::vector<SettingsList>& lists, int* width, int* height) {
  *width = kDefaultScreenWidth;
  *height = kDefaultScreenHeight;
  // Only the first windowSizeX and windowSizeY of mainControl count. A first value of 0 or below
  // keeps the default; a later line cannot set it. A list that was refused or unreadable has no
  // lines, so the defaults stay.
  for (const SettingsList& list : lists) {
    if (toolsupport::AsciiLower(list.gameFile.stem().string()) != "maincontrol") continue;
    bool seenX = false, seenY = false;
    for (const ListLine& line : list.lines) {
      if (line.tokens.size() < 2) continue;
      const std::string key = FoldNoCase(line.tokens[0]);
      const int value = setup::ParseDecimal(line.tokens[1].c_str());
      if (key == "windowsizex" && !seenX) {
        seenX = true;
        if (value > 0) *width = value;
      } else if (key == "windowsizey" && !seenY) {
        seenY = true;
        if (value > 0) *height = value;
      }
    }
  }
}

std::string SizeText(int width, int height) { return std::to_string(width) + " x " + std::to_string(height); }

void CheckPictureHeader(const unsigned char* header, size_t bytes, const std::string& file,
                        const std::string& what, int screenWidth, int screenHeight, Findings& findings) {
  // `what` must end with a blank, since the messages join it directly to the next word.
  if (bytes < static_cast<size_t>(dwq::kHeaderSize)) {
    Add(findings, Severity::kError, file, 0,
        what + "is shorter than a picture file's " + std::to_string(dwq::kHeaderSize) +
            "-byte header; the game cannot load it");
    return;
  }
  const int64_t width = static_cast<int32_t>(platform::GetLE32(header + dwq::kWidth));
  // The height is taken by its absolute value, so a stored -600 counts as 600.
  const int64_t height = std::llabs(static_cast<int32_t>(platform::GetLE32(header + dwq::kHeight)));
  // Only a picture wider or taller than the limits is reported; with INT_MAX limits (sheet
  // pictures) only a short header can be reported.
  if (width <= screenWidth && height <= screenHeight) return;
  Add(findings, Severity::kWarning, file, 0,
      what + "is " + std::to_string(width) + " x " + std::to_string(height) + ", larger than the " +
          SizeText(screenWidth, screenHeight) +
          " screen; pictures are drawn pixel for pixel, so the part beyond the screen shows only where "
          "the game moves the picture (gallery scrolling, effects); \"zor-picture --fit " +
          std::to_string(screenWidth) + "x" + std::to_string(screenHeight) + "\" makes it fit");
}

void CheckPackVolume(const fs::path& index, int screenWidth, int screenHeight, Findings& findings) {
  // The data file is the index's name with .gpk, tried in lower case and then in upper case;
  // without one, the index is not parsed at all.
  std::error_code error;
  fs::path data = index;
  data.replace_extension(".gpk");
  if (!fs::exists(data, error)) {
    data.replace_extension(".GPK");
    if (!fs::exists(data, error)) {
      Add(findings, Severity::kError, index.string(), 0,
          "the pack index has no data file " + index.stem().string() + ".gpk beside it; the game reads none of "
          "its pictures");
      return;
    }
  }
  std::string bytes;
  if (!ReadFile(index, &bytes)) {
    Add(findings, Severity::kError, index.string(), 0, "the pack index cannot be read");
    return;
  }
  const int64_t volumeSize = static_cast<int64_t>(fs::file_size(data, error));
  std::string why;
  // A size error passes -1 to Parse in place of the volume's size.
  const std::unique_ptr<DwqPackIndex> parsed = DwqPackIndex::Parse(std::move(bytes), error ? -1 : volumeSize, &why);
  if (!parsed) {
    Add(findings, Severity::kError, index.string(), 0,
        "the pack index is damaged (" + why + "); the game reads none of its pictures");
    return;
  }
  std::ifstream in(data, std::ios::binary);
  for (int i = 0; i < parsed->GetCount(); ++i) {
    unsigned char header[dwq::kHeaderSize] = {};
    // clear() resets the fail state left by a short read of the previous entry; without it, the
    // later seeks and reads would do nothing.
    in.clear();
    in.seekg(parsed->GetDataOffset(i));
    in.read(reinterpret_cast<char*>(header), sizeof header);
    // gcount gives the bytes actually read, so an entry that starts too near the volume's end is
    // reported as a short header.
    CheckPictureHeader(header, static_cast<size_t>(in.gcount()), data.string(),
                       "the picture " + Quoted(parsed->GetName(i)) + " ", screenWidth, screenHeight, findings);
  }
}

void CheckPictures(const CheckInput& input, int screenWidth, int screenHeight, Findings& findings) {
  std::error_code error;
  const fs::path dwqFolder = input.game / "dwq";
  if (!fs::is_directory(dwqFolder, error)) return;
  // dwq/sys holds the screens' pictures, many of them sheets cut into
  // cells (a button's looks side by side, cards, glyphs, bars), so their
  // size says nothing about the screen; so does the "sys" pack volume.
  std::vector<std::pair<fs::path, bool>> files;  // the file, whether it holds sheets
  // The walk stops at the first error, checking only the files found before it.
  for (fs::recursive_directory_iterator it(dwqFolder, error), end; !error && it != end; it.increment(error)) {
    if (!it->is_regular_file(error)) continue;
    const fs::path rel = it->path().lexically_relative(dwqFolder);
    // A file in a subfolder holds sheets when its first folder is "sys". A file directly in dwq/
    // holds sheets when its stem starts with "sys", as with dwq/sysbtn.dwq.
    const bool sheets = std::distance(rel.begin(), rel.end()) > 1
                            ? toolsupport::AsciiLower(rel.begin()->string()) == "sys"
                            : toolsupport::AsciiLower(rel.stem().string()).starts_with("sys");
    files.emplace_back(it->path(), sheets);
  }
  // Sorting by path gives findings a fixed order, whatever order the directory yields.
  std::sort(files.begin(), files.end());
  for (const auto& [file, sheets] : files) {
    const int width = sheets ? INT_MAX : screenWidth, height = sheets ? INT_MAX : screenHeight;
    if (HasExtension(file, ".dwq")) {
      std::ifstream in(file, std::ios::binary);
      unsigned char header[dwq::kHeaderSize] = {};
      in.read(reinterpret_cast<char*>(header), sizeof header);
      CheckPictureHeader(header, static_cast<size_t>(in.gcount()), file.string(), "the picture ", width, height,
                         findings);
    } else if (HasExtension(file, ".gtb")) {
      CheckPackVolume(file, width, height, findings);
    }
  }
}

// The lists of the parts every game sets up, whatever else it has: left
// empty (no key in them), the part runs on its defaults alone.
struct NeededList {
  const char* name;  // lower case
  const char* what;  // what the game then shows
};
constexpr NeededList kNeededLists[] = {
    {"title",
     "the title screen has no buttons (the list names no button picture), so no game can be started or "
     "loaded and the player can only close the window; the game says so in a box"},
    {"messagewindow",
     "the message window takes its default picture, place and size, not the game's, and no name window"},
};

void CheckNeededLists(const std::vector<SettingsList>& lists, Findings& findings) {
  for (const SettingsList& list : lists) {
    const std::string name = toolsupport::AsciiLower(list.gameFile.stem().string());
    for (const NeededList& needed : kNeededLists) {
      if (!list.read || name != needed.name) continue;
      // A list counts as empty when every token is empty, as in a list of only commas; a list with
      // no lines at all is empty too. A needed list that is missing altogether gets no finding
      // here.
      const bool empty = std::all_of(list.lines.begin(), list.lines.end(), [](const ListLine& line) {
        return std::all_of(line.tokens.begin(), line.tokens.end(), [](const std::string& t) { return t.empty(); });
      });
      if (empty) Add(findings, Severity::kError, list.shownFile, 0, std::string("the list is empty: ") + needed.what);
    }
  }
}

}  // namespace

void CheckLists(const CheckInput& input, Findings& findings) {
  std::vector<SettingsList> lists = FindSettingsLists(input);
  for (SettingsList& list : lists) {
    std::string text;
    std::error_code sizeError;
    // The size is checked before reading: an over-large list is reported at its game path and
    // skipped, with `read` left false.
    const auto size = static_cast<long long>(fs::file_size(list.gameFile, sizeError));
    if (!sizeError && size > CNameList::kMaxFileBytes) {
      Add(findings, Severity::kError, list.gameFile.string(), 0,
          "the list is " + toolsupport::SizeOverLimit(size, CNameList::kMaxFileBytes, "a list") +
              "; the game refuses it");
      continue;
    }
    if (!ReadFile(list.gameFile, &text)) {
      Add(findings, Severity::kError, list.gameFile.string(), 0, "the settings list cannot be read");
      continue;
    }
    if (HasExtension(list.gameFile, ".fxf")) {
      for (char& c : text) c = static_cast<char>(~static_cast<unsigned char>(c));
    }
    // The engine asks for its lists by name ("title", "SelectPlace2"), so
    // a list's name is checked against the same catalogue as keys.
    const std::string name = platform::Utf8ToCp932(list.gameFile.stem().string());
    if (!KnownKeys::Engine().IsKnown(name)) {
      std::string message = "the engine reads no settings list named " + Quoted(name);
      const std::string nearest = KnownKeys::Engine().Nearest(name);
      if (!nearest.empty()) message += " (did you mean " + Quoted(nearest) + "?)";
      Add(findings, Severity::kWarning, list.shownFile, 0, message + "; its keys are checked all the same");
    }
    const int longLine = SplitListLines(text, &list.lines);
    // Set even when an over-long word ended the split, since the lines read before it are real.
    list.read = true;
    size_t tokens = 0;
    for (const ListLine& line : list.lines) tokens += line.tokens.size();
    const std::string padded = CNameList::PaddingProblem(static_cast<long long>(text.size()), static_cast<long long>(tokens));
    if (!padded.empty())
      Add(findings, Severity::kError, list.gameFile.string(), 0,
          padded + ": a damaged copy; the game reads its words, but takes the time to read every byte");
    if (longLine > 0) {
      Add(findings, Severity::kError, list.shownFile, longLine,
          "a word longer than " + std::to_string(CNameList::kMaxToken) +
              " bytes: the game stops reading the list before it");
    }
    CheckSettingsLines(list, longLine, findings);
  }
  // These checks need every list's lines, so they run after the loop; ScreenSize reads
  // mainControl's lines split above.
  CheckNeededLists(lists, findings);
  int screenWidth = 0, screenHeight = 0;
  ScreenSize(lists, &screenWidth, &screenHeight);
  CheckPictures(input, screenWidth, screenHeight, findings);
}

}  // namespace gamecheck
