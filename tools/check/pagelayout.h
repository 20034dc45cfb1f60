// A game's pages laid out as the game lays them out, for the tools: the
// print-message mode itself on a screen of the game's size, with the text
// settings of init/game and the message window of init/messageWindow. The
// lint (zor-check) measures every page with it, and the assembler
// (zor-asm's `.wrap`) breaks long lines and pages with the same measure, so
// a page the assembler breaks is one the lint then passes.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CCommonPrintMessage;
class CScreenBuffer;

namespace pagelayout {

class PageLayout {
 public:
  // Reads the game folder that the engine's paths point at now
  // (platform::SetGameFolder): init/mainControl, init/game,
  // init/PrintMessage and the message window picture. A headless platform
  // must be installed.
  PageLayout();
  ~PageLayout();
  PageLayout(const PageLayout&) = delete;
  PageLayout& operator=(const PageLayout&) = delete;

  CCommonPrintMessage& Page() { return *page_; }
  // Whether the game has an init/PrintMessage list (the lint checks pages
  // only then).
  bool HasPrintMessageList() const { return printMessageList_; }
  // The message window picture: its name, the width the window draws of it
  // and its right edge on the screen; 0 when the game has no window picture.
  const std::string& WindowName() const { return windowName_; }
  int WindowPictureWidth() const { return windowPictureWidth_; }
  int WindowRight() const { return windowRight_; }
  // The window picture's place on the screen (CCommonMessageWindow::
  // GetPicturePlace); false without a window picture.
  bool WindowPlace(int* x, int* y, int* w, int* h) const {
    if (windowPlace_[2] <= 0) return false;
    *x = windowPlace_[0], *y = windowPlace_[1], *w = windowPlace_[2], *h = windowPlace_[3];
    return true;
  }
  // Where a line of a window page must end: the window picture's right
  // edge, or the screen's when that is nearer or there is no picture.
  int64_t LineEnd() const;

  // A window page ("text", CP932, lines split at CR or CR LF) broken so that
  // each line ends `margin` pixels before LineEnd() (0: at it; the lint
  // measures against LineEnd() alone) and each page holds no more lines than
  // the window shows: a line too long is broken at a blank (the blank
  // dropped), and the lines that do not fit go on further pages, each
  // starting with the speaker's name again when the game draws the first
  // line as a name. A page that fits comes back as it is. A word wider than
  // a line stands alone on a line of its own, and a note says so.
  struct Wrapped {
    std::vector<std::string> pages;
    std::vector<std::string> notes;  // UTF-8
  };
  Wrapped Wrap(const std::string& text, int extra, int margin = 0);

 private:
  struct Fit {
    bool full = false;  // more lines than the window holds
    bool wide = false;  // a line past LineEnd()
    int64_t reach = 0;
  };
  Fit Measure(const std::vector<std::string>& rows, int extra, int64_t end);

  std::unique_ptr<CScreenBuffer> screen_;
  std::unique_ptr<CCommonPrintMessage> page_;
  bool printMessageList_ = false;
  std::string windowName_;
  int windowPictureWidth_ = 0, windowRight_ = 0;
  int windowPlace_[4] = {};
};

}  // namespace pagelayout
