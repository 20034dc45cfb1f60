#include "tools/check/pagelayout.h"

#include <algorithm>
#include <cstring>
#include <iterator>

#include "graphics/dwqformat.h"
#include "graphics/picture.h"
#include "graphics/pictureloader.h"
#include "graphics/screenbuffer.h"
#include "message/messagewindow.h"
#include "message/rendersettings.h"
#include "message/textprint.h"
#include "mode/printmessage.h"
#include "platform/codec.h"
#include "platform/files.h"
#include "script/codes.h"
#include "setup/setuplist.h"
#include "tools/check/errorlines.h"

namespace pagelayout {

namespace {

constexpr int kDefaultScreenWidth = 800;
constexpr int kDefaultScreenHeight = 600;

std::string Join(const std::vector<std::string>& rows) {
  std::string text;
  for (size_t i = 0; i < rows.size(); ++i) {
    if (i > 0) text += "\r\n";
    text += rows[i];
  }
  return text;
}

// The lines of a page as the print-message mode splits them: at CR, an LF
// after it belonging to the break, a break at the very end making no line.
std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> rows;
  size_t p = 0;
  for (;;) {
    const size_t q = text.find('\r', p);
    rows.push_back(text.substr(p, q == std::string::npos ? std::string::npos : q - p));
    if (q == std::string::npos) break;
    p = q + 1;
    if (p < text.size() && text[p] == '\n') ++p;
    if (p >= text.size()) break;
  }
  return rows;
}

// A piece of a line that a line break does not split, and whether a blank
// stood before it: where the line breaks before the piece, the blank is
// dropped; elsewhere the pieces joined (with their blanks) give the line
// again.
struct Piece {
  std::string text;
  bool blank = false;
};

// Japanese line breaking over CP932 characters. A line may break between
// any two characters, but never before a closing mark, a small kana or a
// prolonged sound mark, and never after an opening mark; a run of Latin
// letters, digits and signs is one word, and a run of "…", "‥" or "―"
// stays whole.
bool IsClosingMark(unsigned lead, unsigned trail) {
  if (lead == 0) {
    // One-byte: the ASCII marks that end a phrase, the half-width
    // closing marks, small kana, prolonged sound and sound marks.
    return std::strchr(")]},.!?:;", static_cast<int>(trail)) != nullptr || trail == 0xA1 || trail == 0xA3 ||
           trail == 0xA4 || trail == 0xA5 || (trail >= 0xA7 && trail <= 0xB0) || trail == 0xDE || trail == 0xDF;
  }
  static constexpr uint16_t kClosing[] = {
      0x8141, 0x8142, 0x8143, 0x8144, 0x8145, 0x8146, 0x8147, 0x8148, 0x8149, 0x814A, 0x814B,  // 、。，．・：；？！゛゜
      0x8152, 0x8153, 0x8154, 0x8155, 0x8158, 0x815B, 0x815D,                                  // ヽヾゝゞ々ー‐
      0x8166, 0x8168, 0x816A, 0x816C, 0x816E, 0x8170, 0x8172, 0x8174, 0x8176, 0x8178, 0x817A,  // ’”）〕］｝〉》」』】
      0x829F, 0x82A1, 0x82A3, 0x82A5, 0x82A7, 0x82C1, 0x82E1, 0x82E3, 0x82E5, 0x82EC,          // ぁぃぅぇぉっゃゅょゎ
      0x8340, 0x8342, 0x8344, 0x8346, 0x8348, 0x8362, 0x8383, 0x8385, 0x8387, 0x838E, 0x8395,  // ァィゥェォッャュョヮヵ
      0x8396};                                                                                  // ヶ
  const unsigned code = lead << 8 | trail;
  return std::find(std::begin(kClosing), std::end(kClosing), code) != std::end(kClosing);
}
bool IsOpeningMark(unsigned lead, unsigned trail) {
  if (lead == 0) return trail == '(' || trail == '[' || trail == '{' || trail == 0xA2;
  static constexpr uint16_t kOpening[] = {0x8165, 0x8167, 0x8169, 0x816B, 0x816D, 0x816F,
                                          0x8171, 0x8173, 0x8175, 0x8177, 0x8179};  // ‘“（〔［｛〈《「『【
  const unsigned code = lead << 8 | trail;
  return std::find(std::begin(kOpening), std::end(kOpening), code) != std::end(kOpening);
}
// "…", "‥" and "―": a run of one of them is not broken.
bool IsRunMark(unsigned lead, unsigned trail) {
  return lead == 0x81 && (trail == 0x63 || trail == 0x64 || trail == 0x5C);
}

// What a break may not split: one character, a run of one-byte letters,
// signs and digits, a run of one mark, or the cells a reading stands over
// with the reading's code; a code that colours or inserts text is held to
// what follows it. `keepBefore`: no break before it; `keepAfter`: none
// after it.
struct Unit {
  std::string text;
  int cells = 0;
  bool keepBefore = false, keepAfter = false;
  unsigned mark = 0;  // the character of a run of one mark, else 0
};

// The units of a word (a line's text between blanks) of a two-byte game.
std::vector<Unit> SplitUnits(const std::string& word) {
  const auto* t = reinterpret_cast<const unsigned char*>(word.c_str());
  const size_t size = word.size();
  std::vector<Unit> units;
  std::string held;  // codes held to the next unit
  auto add = [&](size_t from, size_t to, int cells, bool closing, bool opening, unsigned mark) {
    Unit unit{held + word.substr(from, to - from), cells, closing, opening, mark};
    held.clear();
    units.push_back(std::move(unit));
  };
  // Bytes that are no cell of their own go with the unit before them.
  auto glue = [&](const std::string& bytes) {
    if (units.empty()) held += bytes;
    else units.back().text += bytes;
  };
  for (size_t i = 0; i < size;) {
    const unsigned c = t[i];
    if (c == '#') {
      const size_t codeEnd = std::min(i + 3, size);
      const int number = codeEnd == i + 3 ? CTextPrint::GetCodeNumber(word.c_str() + i + 1) : -1;
      size_t end = codeEnd;
      if (number == CTextPrint::kReading || number == CTextPrint::kEmphasis) {
        // A reading's count of base cells ("#［2..."), or one emphasis mark
        // a base cell; the marks or the reading run to "］".
        int base = 0;
        if (number == CTextPrint::kReading) {
          int digitBytes = 0;
          base = CTextPrint::ReadCountDigit(t + end, &digitBytes);
          if (base > 0) end += static_cast<size_t>(digitBytes);
        }
        int marks = 0;
        if (number == CTextPrint::kEmphasis || base > 0) {
          while (end + 1 < size && !(t[end] == 0x81 && t[end + 1] == 0x6E)) {
            end += 2;
            ++marks;
          }
          end = std::min(end + 2, size);
        }
        if (number == CTextPrint::kEmphasis) base = marks;
        // The base cells and the reading become one unit.
        int cells = 0;
        size_t first = units.size();
        while (first > 0 && cells < base) cells += units[--first].cells;
        if (first < units.size()) {
          for (size_t k = first + 1; k < units.size(); ++k) units[first].text += units[k].text;
          units[first].cells = cells;
          units[first].keepAfter = units.back().keepAfter;
          units[first].mark = 0;
          units.resize(first + 1);
        }
        glue(word.substr(i, end - i));
      } else if (number == CTextPrint::kClose || number == CTextPrint::kBreak) {
        glue(word.substr(i, end - i));
      } else if (number >= CTextPrint::kSpecialFirst && number < CTextPrint::kColourFirst) {
        add(i, end, 1, false, false, 0);  // a glyph of its own
      } else {
        held += word.substr(i, end - i);  // a colour, a name, an unknown code
      }
      i = end;
      continue;
    }
    if (c > 0x20 && c < 0x7F) {
      size_t end = i;
      while (end < size && t[end] > 0x20 && t[end] < 0x7F && t[end] != '#') ++end;
      add(i, end, static_cast<int>(end - i), IsClosingMark(0, c), IsOpeningMark(0, t[end - 1]), 0);
      i = end;
    } else if (c >= 0xA1 && c <= 0xDF) {
      add(i, i + 1, 1, IsClosingMark(0, c), IsOpeningMark(0, c), 0);
      ++i;
    } else if (platform::IsCp932LeadByte(static_cast<unsigned char>(c)) && i + 1 < size) {
      const unsigned trail = t[i + 1];
      const unsigned mark = IsRunMark(c, trail) ? (c << 8 | trail) : 0;
      if (mark && !units.empty() && units.back().mark == mark && held.empty()) {
        units.back().text += word.substr(i, 2);
        ++units.back().cells;
      } else {
        add(i, i + 2, 1, IsClosingMark(c, trail), IsOpeningMark(c, trail), mark);
      }
      i += 2;
    } else {
      glue(word.substr(i, 1));
      ++i;
    }
  }
  if (!held.empty()) {
    if (units.empty()) units.push_back({held, 0, false, false, 0});
    else units.back().text += held;
  }
  return units;
}

// The pieces of a line: split at each ASCII blank (a byte no CP932
// character holds), and in a two-byte game also between characters as
// Japanese breaks a line.
std::vector<Piece> SplitPieces(const std::string& line, bool twoByte) {
  std::vector<Piece> pieces;
  size_t p = 0;
  for (bool blank = false;; blank = true) {
    const size_t q = line.find(' ', p);
    const std::string word = line.substr(p, q == std::string::npos ? std::string::npos : q - p);
    if (!twoByte || word.empty()) {
      pieces.push_back({word, blank});
    } else {
      const std::vector<Unit> units = SplitUnits(word);
      pieces.push_back({"", blank});
      for (size_t k = 0; k < units.size(); ++k) {
        if (k > 0 && !units[k].keepBefore && !units[k - 1].keepAfter) pieces.push_back({"", false});
        pieces.back().text += units[k].text;
      }
    }
    if (q == std::string::npos) break;
    p = q + 1;
  }
  return pieces;
}

}  // namespace

PageLayout::PageLayout() {
  int width = kDefaultScreenWidth, height = kDefaultScreenHeight;
  if (platform::FileExists("init\\mainControl.xtx")) {
    CSetupList main;
    if (main.LoadSetupFile("mainControl", 256)) {
      int v = 0;
      if (main.GetSetupInt(&v, "windowSizeX") && v > 0) width = v;
      if (main.GetSetupInt(&v, "windowSizeY") && v > 0) height = v;
    }
  }
  screen_ = std::make_unique<CScreenBuffer>(width, height, 1);
  ResetRenderSettings();
  if (platform::FileExists("init\\game.xtx")) {
    CSetupList game;
    if (game.LoadSetupFile("game", 256)) LoadRenderSettings(game, 0, nullptr);
  }
  printMessageList_ = platform::FileExists("init\\PrintMessage.xtx");
  if (printMessageList_) {
    page_ = std::make_unique<CCommonPrintMessage>(nullptr);
  } else {
    // Without its list the mode takes its defaults; a missing list is the
    // lists' check's to tell.
    gamecheck::ErrorLines held;
    page_ = std::make_unique<CCommonPrintMessage>(nullptr);
    held.Take();
  }
  // The message window picture's right edge, as the window draws it: at
  // its place, at most its size wide.
  const bool started = GetPictureDecodeBufferSize() == 0;
  if (started) {
    gamecheck::ErrorLines held;  // the pack volumes' lines are the lists' check's to tell
    InitPictureLoader(dwq::kDecodeMegabytes);
    held.Take();
  }
  {
    CQuietMissingPictures quiet;
    CCommonMessageWindow window;
    const CPicture* picture = window.GetWindowPicture();
    if (picture && picture->IsLoaded()) {
      windowName_ = window.GetWindowName(0, 0, 0);
      windowPictureWidth_ = std::min(window.GetSizeX(), picture->GetWidth());
      windowRight_ = window.GetPrintX() + windowPictureWidth_;
      window.GetPicturePlace(&windowPlace_[0], &windowPlace_[1], &windowPlace_[2], &windowPlace_[3]);
    }
  }
  if (started) ReleasePictureLoader();
}

PageLayout::~PageLayout() {
  page_.reset();
  screen_.reset();
  ResetRenderSettings();
}

int64_t PageLayout::LineEnd() const {
  const int64_t screen = CScreenBuffer::GetWidth();
  return windowRight_ > 0 ? std::min<int64_t>(windowRight_, screen) : screen;
}

PageLayout::Fit PageLayout::Measure(const std::vector<std::string>& rows, int extra, int64_t end) {
  page_->SetMessage(script::kTextWindow, 0x00010001, Join(rows).c_str(), extra);
  page_->TakePageFitProblem();
  Fit fit;
  fit.full = page_->GetPageFit().GetLinesCut() > 0;
  fit.reach = page_->GetPageFit().GetReach();
  fit.wide = fit.reach > end;
  return fit;
}

PageLayout::Wrapped PageLayout::Wrap(const std::string& text, int extra, int margin) {
  Wrapped out;
  const int64_t end = LineEnd() - std::max(margin, 0);
  const std::vector<std::string> lines = SplitLines(text);
  const Fit whole = Measure(lines, extra, end);
  if (!whole.full && !whole.wide) {
    out.pages.push_back(text);
    return out;
  }
  const bool twoByte = GetRenderSettings().codeByte != 1;
  // The speaker's name heads every page the text makes.
  const std::vector<std::string> head =
      page_->PageHasName() ? std::vector<std::string>{lines[0]} : std::vector<std::string>{};
  std::vector<std::vector<std::string>> pages;
  std::vector<std::string> page = head;
  // The lines of the page that hold a word wider than a line: measured as
  // empty lines, so that the lines after them are measured on their own.
  std::vector<bool> over(head.size(), false);
  auto measure = [&](const std::string& last) {
    std::vector<std::string> rows = page;
    for (size_t r = 0; r < rows.size(); ++r)
      if (over[r]) rows[r].clear();
    rows.push_back(last);
    return Measure(rows, extra, end);
  };
  auto fits = [&](const std::string& last) {
    const Fit fit = measure(last);
    return !fit.full && !fit.wide;
  };
  auto turn = [&] {
    pages.push_back(page);
    page = head;
    over.assign(head.size(), false);
  };
  for (size_t i = head.size(); i < lines.size(); ++i) {
    std::string current;  // the line being filled, fitting where it stands
    bool filling = false, currentOver = false;
    auto put = [&] {
      page.push_back(current);
      over.push_back(currentOver);
      current.clear();
      filling = currentOver = false;
    };
    for (const Piece& piece : SplitPieces(lines[i], twoByte)) {
      const std::string& word = piece.text;
      if (filling) {
        const std::string longer = current + (piece.blank ? " " : "") + word;
        if (!currentOver && fits(longer)) {
          current = longer;
          continue;
        }
        put();
      }
      // The word begins a line: here, on the next page, or alone where it
      // runs past the line's end.
      if (fits(word)) {
        current = word;
        filling = true;
        continue;
      }
      const bool bodyHere = page.size() > head.size();
      std::vector<std::string> fresh = head;
      fresh.push_back(word);
      const Fit alone = Measure(fresh, extra, end);
      if (!alone.full && !alone.wide) {
        if (bodyHere) turn();
        current = word;
        filling = true;
        continue;
      }
      if (bodyHere && measure(word).full) turn();
      out.notes.push_back("the word \"" + platform::Cp932ToUtf8(word) +
                          "\" is wider than a line of the message window (it reaches x " +
                          std::to_string(alone.reach) + ", the line ends at x " + std::to_string(end) +
                          "); it stands alone on its line and runs past the end");
      current = word;
      filling = currentOver = true;
    }
    if (filling) put();
  }
  if (page.size() > head.size() || pages.empty()) pages.push_back(page);
  for (const std::vector<std::string>& rows : pages) out.pages.push_back(Join(rows));
  return out;
}

}  // namespace pagelayout
