// CGalleryPages: the page logic the picture and scene galleries share: which
// page of the grid shows out of how many, the pick on it, a page turn, one
// frame of the page and back buttons and the pointer, and the header drawn
// over every page (the seen percentage, the added picture and the page
// number). What a page shows is the gallery's: the page builder it gives
// makes the page shown.
#pragma once

#include <functional>
#include <memory>

#include "mode/gallerygrid.h"
#include "services/gameroles.h"

class CCommonGeneral;
class CInputStatus;
class CModeBackground;
class CMouseStatus;
class CPagePrint;
class CPicture;

class CGalleryPages {
 public:
  // What one frame of Step came to.
  enum class Frame {
    kBlinking,  // a picked cell blinks; nothing else happens this frame
    kOpen,      // the picked cell's blink is over: the gallery opens its entry
    kBack,      // the back button was clicked
    kTurned,    // a page button turned the page
    kPicked,    // a click picked a seen cell; it blinks from the next frame
    kPointed,   // none of these: the pointer rests or moves over the page
  };

  // `mode` is the gallery (its page and back buttons and its settings),
  // `grid` its grid, `build` makes the page shown; all outlive the pages.
  // `add` is the row of the header's added picture; the page number is
  // drawn into `pageScreen` (none when null).
  CGalleryPages(CCommonGeneral& mode, const CGalleryGrid& grid, std::function<void()> build,
                const picturekeys::PictureKey& add, CPicture* pageScreen);
  ~CGalleryPages();
  CGalleryPages(const CGalleryPages&) = delete;
  CGalleryPages& operator=(const CGalleryPages&) = delete;

  int GetPage() const { return page_; }
  int GetPageCount() const { return pageCount_; }
  // The entry cell k shows on the page shown.
  int EntryOf(int k) const { return page_ * grid_.GetCells() + k; }
  CGalleryPick& Pick() { return pick_; }
  const CGalleryPick& Pick() const { return pick_; }

  // Entering the gallery with `entries` entries on `page` (held to the
  // pages there are): the page buttons are placed and show the page. The
  // page is not built.
  void Enter(int page, int entries);
  // Shows `page` (held to the pages there are): the page buttons show it,
  // hover notes stay quiet a few frames, the page is built and the frame is
  // drawn whole.
  void Turn(int page);
  // The page picture the frames restore cells from, in the picture of the
  // gallery's `background`: the background loaded, `printStatic` over it,
  // the whole captured. Nothing when a back script draws behind the gallery
  // or there is no picture.
  void DrawPagePicture(const CModeBackground& background, const std::function<void()>& printStatic);
  // The header's pictures (on the first call only).
  void LoadHeaderPictures();
  // The header over the page shown: `chara`'s seen `percent`, the added
  // picture and the page number.
  void PrintHeader(int chara, int percent) const;
  // One frame: a picked cell's blink, else the page and back buttons, else
  // the pointer at the mouse over the grid (a left click picks a seen cell
  // and plays `selectSound`, 1-based, -1 none; a newly hovered cell plays
  // its note when `notes` is set).
  Frame Step(const CInputStatus* input, CMouseStatus* mouse, int selectSound, bool notes, CSoundServices* sound);

 private:
  CCommonGeneral& mode_;
  const CGalleryGrid& grid_;
  std::function<void()> build_;
  int page_ = 0, pageCount_ = 1;
  CGalleryPick pick_;
  std::unique_ptr<CGalleryHeader> header_;
  std::unique_ptr<CPagePrint> pagePrinter_;
};
