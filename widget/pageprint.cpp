/*
 * Reads the page-number display settings from a name list and builds digit printers that share one
 * font picture. Each Print repaints the back picture under a field, then draws the current page,
 * and optionally the page count and a slash between them. The settings are read in a chain: the
 * count's settings only when page printing is on, and the slash's only when the count is on. Print
 * stops at the same points.
 */
#include "widget/pageprint.h"

#include <new>

#include "graphics/picture.h"
#include "setup/systempictures.h"
#include "widget/listkeys.h"
#include "widget/numberprint.h"

namespace {

// Reads an int under an empty prefix, passing fallback as the default.
int Key(const CNameList* list, const char* name, int fallback) {
  return ReadListInt(list, "", name, fallback);
}

}  // namespace

CPagePrint::CPagePrint(CNameList* list, CPicture* backPicture)
    : backPicture_(backPicture) {
  pagePrintFlag_ = Key(list, "pagePrintFlag", 0);
  if (!pagePrintFlag_) return;
  pageUpZero_ = Key(list, "pageUpZeroPrintFlag", 0);
  keta_ = CNumberPrint::ClampKeta(Key(list, "pageKeta", 2));
  fontWidth_ = Key(list, "pageFontSizeX", 21);
  fontHeight_ = Key(list, "pageFontSizeY", 27);
  nextX_ = Key(list, "pageFontNextX", fontWidth_);
  pageX_ = Key(list, "pagePrintX", 0);
  pageY_ = Key(list, "pagePrintY", 0);
  font_.reset(NewSysPicture(ReadListString(list, "", picturekeys::kPageFontPicture.key,
                                          picturekeys::kPageFontPicture.defaultName)));
  // With nothrow, a failed allocation leaves the printer null. Print then draws nothing, because
  // it checks the pointer first.
  pagePrinter_.reset(new (std::nothrow) CNumberPrint(font_.get(), fontWidth_, fontHeight_, keta_,
                                                     nextX_, pageUpZero_, 1, 0));
  maxPrintFlag_ = Key(list, "pageMaxPrintFlag", 0);
  if (!maxPrintFlag_) return;
  // The count's zero-padding defaults to the page's own setting.
  maxUpZero_ = Key(list, "maxPageUpZeroPrintFlag", pageUpZero_);
  maxX_ = Key(list, "pageMaxPrintX", PlaceAt(pageX_, keta_ + 1, nextX_));
  maxY_ = Key(list, "pageMaxPrintY", pageY_);
  const int leftAlign = Key(list, "pageMaxLeftAlign", 0);
  maxPrinter_.reset(new (std::nothrow) CNumberPrint(font_.get(), fontWidth_, fontHeight_, keta_,
                                                    nextX_, maxUpZero_, 1, leftAlign));
  slashPrintFlag_ = Key(list, "slashPrintFlag", 0);
  if (!slashPrintFlag_) return;
  slashX_ = Key(list, "slashPrintX", PlaceAt(pageX_, keta_, nextX_));
  slashY_ = Key(list, "slashPrintY", pageY_);
}

CPagePrint::~CPagePrint() { Release(); }

void CPagePrint::Release() {
  pagePrinter_.reset();
  maxPrinter_.reset();
  font_.reset();
}

void CPagePrint::Restore(int x, int y, int w, int h) {
  if (backPicture_) backPicture_->Blt(x, y, x, y, w, h, 0);
}

void CPagePrint::Print(int page, int pageCount) {
  if (!pagePrintFlag_ || !pagePrinter_) return;
  // Each field is repainted from the back picture first so the previous digits do not show
  // through. With no back picture, Restore does nothing.
  Restore(pageX_, pageY_, PlaceAt(0, keta_, nextX_), fontHeight_);
  pagePrinter_->Print(pageX_, pageY_, page, keta_, 0);
  if (!maxPrintFlag_ || !maxPrinter_) return;
  Restore(maxX_, maxY_, PlaceAt(0, keta_, nextX_), fontHeight_);
  maxPrinter_->Print(maxX_, maxY_, pageCount, keta_, 0);
  if (!slashPrintFlag_) return;
  Restore(slashX_, slashY_, fontWidth_, fontHeight_);
  pagePrinter_->PrintChar(slashX_, slashY_, numberfont::kSlash, 0);
}
