/*
 * Keeps which page of a gallery's grid is shown and drives it. Enter and Turn hold the page to the
 * grid's page count and tell the up/down buttons. Turn also rebuilds the page through the
 * gallery's builder. Step decides each frame between a running pick blink, the page and back
 * buttons, and the pointer.
 */
#include "mode/gallerypages.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "graphics/picture.h"
#include "graphics/screenbuffer.h"
#include "input/inputstatus.h"
#include "modebase/commongeneral.h"
#include "modebase/modebackground.h"
#include "platform/system.h"
#include "widget/buttoncode.h"
#include "widget/pageprint.h"
#include "widget/updownbutton.h"

CGalleryPages::CGalleryPages(CCommonGeneral& mode, const CGalleryGrid& grid, std::function<void()> build,
                             const picturekeys::PictureKey& add, CPicture* pageScreen)
    : mode_(mode),
      grid_(grid),
      build_(std::move(build)),
      header_(std::make_unique<CGalleryHeader>(mode, add)),
      pagePrinter_(std::make_unique<CPagePrint>(mode.GetSetupList(), pageScreen)) {}

CGalleryPages::~CGalleryPages() = default;

void CGalleryPages::LoadHeaderPictures() { header_->LoadPictures(); }

void CGalleryPages::PrintHeader(int chara, int percent) const {
  header_->Print(chara, percent);
  pagePrinter_->Print(page_ + 1, pageCount_);
}

void CGalleryPages::Enter(int page, int entries) {
  pageCount_ = grid_.PageCount(entries);
  // PageCount is at least 1, so this range is never empty: page 5 of 2 pages becomes 1.
  page_ = std::clamp(page, 0, pageCount_ - 1);
  mode_.PageButtons().SetUpDownPos();
  if (CUpDownButton* buttons = mode_.PageButtons().UpDown()) {
    // The buttons page no further than kMaxPages, even when the grid has more pages.
    buttons->SetPageMax(std::min(pageCount_, CUpDownButton::kMaxPages));
    buttons->SetPage(page_);
  }
}

void CGalleryPages::Turn(int page) {
  page_ = std::clamp(page, 0, pageCount_ - 1);
  if (CUpDownButton* buttons = mode_.PageButtons().UpDown()) buttons->SetPage(page_);
  pick_.PageTurned();
  build_();
  CScreenBuffer::SetFullRedraw(0);
}

void CGalleryPages::DrawPagePicture(const CModeBackground& background, const std::function<void()>& printStatic) {
  CPicture* page = mode_.GetBackScriptFlag() ? nullptr : background.Picture();
  if (!page) return;
  background.Load(mode_);
  page->Put(0, 0, 0);
  printStatic();
  page->GetScreen();
}

CGalleryPages::Frame CGalleryPages::Step(const CInputStatus* input, CMouseStatus* mouse, int selectSound, bool notes,
                                         CSoundServices* sound) {
  // While a picked cell blinks, the buttons and the pointer are ignored; each frame counts the
  // blink down.
  if (pick_.GetSelected() >= 0) return pick_.BlinkOver() ? Frame::kOpen : Frame::kBlinking;
  if (CCommonUpdownBack* buttons = mode_.PageButtons().Control()) {
    const int32_t code = buttons->Calcu(input);
    const int v = mode_.CheckButtonResult3(code);
    if (v == 0) return Frame::kBack;
    if (v > 0) {
      Turn(v - 1);
      return Frame::kTurned;
    }
    // A negative result is neither back nor a page; a held page button still blocks picking.
    pick_.PageButton(GetButtonCodeKind(code) == buttoncode::kPressed);
  }
  // Without a mouse the pointer reads as (0, 0).
  platform::Point p{};
  if (mouse) mouse->GetPos(&p);
  return pick_.Step(grid_, p.x, p.y, mode_.GetClick(0) != 0, selectSound, notes, sound) ? Frame::kPicked
                                                                                       : Frame::kPointed;
}
