#include "tools/check/pagelayout.h"

#include <algorithm>

#include "graphics/dwqformat.h"
#include "graphics/picture.h"
#include "graphics/pictureloader.h"
#include "graphics/screenbuffer.h"
#include "message/messagewindow.h"
#include "message/rendersettings.h"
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

// The words of a line, split at each ASCII blank (a byte no CP932
// character holds): joined with one blank each they give the line again.
std::vector<std::string> SplitWords(const std::string& line) {
  std::vector<std::string> words;
  size_t p = 0;
  for (;;) {
    const size_t q = line.find(' ', p);
    words.push_back(line.substr(p, q == std::string::npos ? std::string::npos : q - p));
    if (q == std::string::npos) break;
    p = q + 1;
  }
  return words;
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
    for (const std::string& word : SplitWords(lines[i])) {
      if (filling) {
        const std::string longer = current + " " + word;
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
