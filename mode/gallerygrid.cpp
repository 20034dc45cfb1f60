/*
 * Lays out a gallery page as a grid of cells from the mode's keys and draws each cell's cover,
 * thumbnail, cursor and seen/total count. CGalleryGrid is built once and loads its named pictures
 * in LoadPictures. BuildPage fills every cell through a callback for each page, and the Print
 * calls draw from that stored state. CGalleryHeader draws the total percent and a picture tile
 * chosen by character. CGalleryPick tracks the hovered and selected cell across frames, with a
 * blink countdown and note sounds on hover. Step updates it, and PrintSeenCell redraws only the
 * cells whose look changed.
 */
#include "mode/gallerygrid.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>

#include "modebase/commongeneral.h"
#include "modebase/picturekeys.h"
#include "services/soundservices.h"
#include "graphics/allgeo.h"
#include "graphics/picture.h"
#include "graphics/screenbuffer.h"
#include "savedata/datautil.h"
#include "widget/numberprint.h"

namespace {

// The count printer uses two digit places, and the slash is drawn two steps right of the seen
// count.
constexpr int kCountKeta = 2;

// A number font's keys: "<prefix>FontSizeX/Y", "<prefix>FontNextX" (the
// width unless given) and the place "<prefix>PrintX/Y".
struct FontKeys {
  int sizeX, sizeY, nextX, printX, printY;
};
void ReadFontKeys(const CCommonGeneral& mode, const std::string& prefix, FontKeys* keys) {
  mode.GetSetupInt(&keys->sizeX, (prefix + "FontSizeX").c_str());
  mode.GetSetupInt(&keys->sizeY, (prefix + "FontSizeY").c_str());
  // nextX defaults to the width just read, so a font without "FontNextX" advances by its own
  // width.
  keys->nextX = keys->sizeX;
  mode.GetSetupInt(&keys->nextX, (prefix + "FontNextX").c_str());
  mode.GetSetupInt(&keys->printX, (prefix + "PrintX").c_str());
  mode.GetSetupInt(&keys->printY, (prefix + "PrintY").c_str());
}

}  // namespace

int GalleryPercent(int seen, int total) {
  int percent = std::clamp(savedata::SeenPercent(seen, total), 0, 100);
  // Never reports 100 while something is unseen: if SeenPercent gives 100 for 199 of 200, the
  // result is 99.
  if (percent == 100 && seen < total) percent = 99;
  return percent;
}

CGalleryGrid::CGalleryGrid(const CCommonGeneral& mode) {
  const auto at_least_1 = [](int& v) { v = std::max(v, 1); };
  mode.GetSetupInt(&columns_, "blockNumberX");
  mode.GetSetupInt(&rows_, "blockNumberY");
  mode.GetSetupInt(&printX_, "printX");
  mode.GetSetupInt(&printY_, "printY");
  mode.GetSetupInt(&nextX_, "nextX");
  mode.GetSetupInt(&nextY_, "nextY");
  mode.GetSetupInt(&sizeX_, "sizeX");
  mode.GetSetupInt(&sizeY_, "sizeY");
  // nextX and nextY are kept at 1 or more, because HitCell divides by them and takes remainders.
  at_least_1(nextX_);
  at_least_1(nextY_);
  // Cells beyond what a page could ever hold are not made.
  columns_ = std::clamp(columns_, 1, 256);
  // The counts are capped at 256 each, so cells_ is never sized past 65536.
  rows_ = std::clamp(rows_, 1, 256);
  mode.GetSetupInt(&picPrintX_, "picPrintX");
  mode.GetSetupInt(&picPrintY_, "picPrintY");
  // The defaults chain: picture size defaults to the cell size, cursor place to the picture place,
  // and cursor size to the picture size.
  picSizeX_ = sizeX_;
  picSizeY_ = sizeY_;
  mode.GetSetupInt(&picSizeX_, "picSizeX");
  mode.GetSetupInt(&picSizeY_, "picSizeY");
  cursorPrintX_ = picPrintX_;
  cursorPrintY_ = picPrintY_;
  mode.GetSetupInt(&cursorPrintX_, "cursorPrintX");
  mode.GetSetupInt(&cursorPrintY_, "cursorPrintY");
  cursorSizeX_ = picSizeX_;
  cursorSizeY_ = picSizeY_;
  mode.GetSetupInt(&cursorSizeX_, "cursprSizeX");
  mode.GetSetupInt(&cursorSizeY_, "cursprSizeY");
  mode.GetSetupInt(&picMustPrintPercent_, "picMustPrintPercent");
  mode.GetSetupInt(&miniPicTransFlag_, "miniPicTransFlag");

  const char* name = picturekeys::kGridCover.defaultName;
  mode.GetSetupString(&name, picturekeys::kGridCover.key);
  mode.GetSetupInt(&futaPrintFlag_, "futaPrintFlag");
  // The cover name is kept only when futaPrintFlag is nonzero; LoadPictures skips null names, so
  // no cover picture is made otherwise.
  if (futaPrintFlag_) coverName_ = name;

  mode.GetSetupInt(&selectPrintMode_, "selectPrintMode");
  mode.GetSetupInt(&selectPercent_, "selectPercent");
  // Mode 1 draws a coloured box and mode 2 a cursor picture; PrintCursor draws nothing for any
  // other mode.
  if (selectPrintMode_ == 1) {
    mode.GetSetupInt(&cursorR_, "cursorColorR");
    mode.GetSetupInt(&cursorG_, "cursorColorG");
    mode.GetSetupInt(&cursorB_, "cursorColorB");
  } else if (selectPrintMode_ == 2) {
    name = picturekeys::kGridCursor.defaultName;
    mode.GetSetupString(&name, picturekeys::kGridCursor.key);
    mode.GetSetupInt(&cursorPrintType_, "cursorPrintType");
    cursorName_ = name;
  }

  mode.GetSetupInt(&differencePrintFlag_, "differencePrintFlag");
  mode.GetSetupInt(&differencePrintByGetFlag_, "differencePrintByGetFlag");
  // The count font defaults to 21 by 27, and nextX 0 becomes that width in ReadFontKeys.
  FontKeys font{21, 27, 0, 0, 0};
  ReadFontKeys(mode, "difference", &font);
  differenceNextX_ = font.nextX;
  differencePrintX_ = font.printX;
  differencePrintY_ = font.printY;
  // Bit 1 turns the counts on. The font picture is made empty here and filled in LoadPictures.
  if (differencePrintFlag_ & 1) {
    name = picturekeys::kGridDifferenceFont.defaultName;
    mode.GetSetupString(&name, picturekeys::kGridDifferenceFont.key);
    differenceFontName_ = name;
    differenceFont_ = std::make_unique<CPicture>();
    differencePrinter_ = std::make_unique<CNumberPrint>(differenceFont_.get(), font.sizeX, font.sizeY, kCountKeta,
                                                        differenceNextX_, 0, 1, 0);
  }
  // cells_ and thumbnails_ are sized alike, so index k names the same cell in both.
  cells_.resize(static_cast<size_t>(GetCells()));
  thumbnails_.resize(cells_.size());
}

CGalleryGrid::~CGalleryGrid() = default;

void CGalleryGrid::LoadPictures() {
  // Runs once: later calls do nothing, even if a load failed.
  if (picturesLoaded_) return;
  picturesLoaded_ = true;
  const auto load = [](std::unique_ptr<CPicture>& p, const char* name) {
    if (!name) return;
    if (!p) p = std::make_unique<CPicture>();
    p->LoadDWQ(("sys\\" + std::string(name)).c_str());
  };
  load(cover_, coverName_);
  load(cursor_, cursorName_);
  load(differenceFont_, differenceFontName_);
}

int CGalleryGrid::PageCount(int entries) const {
  if (entries < 1) return 1;
  // Pages round up: with 20 cells, 41 entries give 3 pages. Zero entries still give one page.
  return (entries - 1) / GetCells() + 1;
}

// Cells run row by row: with 4 columns, cell 6 is column 2, row 1.
void CGalleryGrid::CellPos(int k, int* x, int* y) const {
  *x = printX_ + k % columns_ * nextX_;
  *y = printY_ + k / columns_ * nextY_;
}

// The rectangle spans from the cell's origin to the farthest of the cell, picture and cursor
// extents, so one redraw covers all three.
void CGalleryGrid::CellRect(int k, int* x, int* y, int* w, int* h) const {
  CellPos(k, x, y);
  *w = std::max({sizeX_, picPrintX_ + picSizeX_, cursorPrintX_ + cursorSizeX_});
  *h = std::max({sizeY_, picPrintY_ + picSizeY_, cursorPrintY_ + cursorSizeY_});
}

int CGalleryGrid::HitCell(int x, int y) const {
  // The position is widened to 64 bits, so the products of step and count cannot overflow.
  const int64_t dx = int64_t{x} - printX_, dy = int64_t{y} - printY_;
  if (dx < 0 || dy < 0 || dx >= int64_t{nextX_} * columns_ || dy >= int64_t{nextY_} * rows_) return -1;
  // Points in the gap between cells miss. With printX 10, nextX 100 and sizeX 80, x 195 gives 185
  // % 100 = 85, which is at least 80, so -1.
  if (dx % nextX_ >= sizeX_ || dy % nextY_ >= sizeY_) return -1;
  return static_cast<int>(dx / nextX_ + dy / nextY_ * columns_);
}

int CGalleryGrid::HitTest(int x, int y) const {
  const int k = HitCell(x, y);
  // Only seen cells can be hit; covered and empty cells give -1.
  return k >= 0 && GetState(k) == CellState::kSeen ? k : -1;
}

CGalleryGrid::CellState CGalleryGrid::GetState(int k) const {
  if (k < 0 || k >= GetCells()) return CellState::kEmpty;
  return cells_[static_cast<size_t>(k)].state;
}

void CGalleryGrid::BuildPage(const std::function<CellInfo(int cell)>& info) {
  for (int k = 0; k < GetCells(); ++k) {
    CellInfo cell = info(k);
    // An unseen cell shown at 0 percent is drawn as a cover instead.
    if (cell.state == CellState::kUnseenShown && picMustPrintPercent_ == 0) cell.state = CellState::kCover;
    auto& thumbnail = thumbnails_[static_cast<size_t>(k)];
    const bool shows = cell.state == CellState::kSeen || cell.state == CellState::kUnseenShown;
    // A cell without a picture name shows none (never the picture of the
    // cell's previous page).
    if (shows && cell.thumbnail && *cell.thumbnail) {
      if (!thumbnail) thumbnail = std::make_unique<CPicture>();
      // Thumbnails load again on each page, with thumbnailPrefix_ before the name.
      thumbnail->LoadDWQ((thumbnailPrefix_ + std::string(cell.thumbnail)).c_str());
    } else {
      thumbnail.reset();
    }
    cells_[static_cast<size_t>(k)] = cell;
  }
}

void CGalleryGrid::PrintCell(int k) const {
  if (k < 0 || k >= GetCells()) return;
  const CellInfo& cell = cells_[static_cast<size_t>(k)];
  if (cell.state == CellState::kEmpty) return;
  int x = 0, y = 0;
  CellPos(k, &x, &y);
  // The cover goes under every non-empty cell. Keying is turned off only when futaPrintFlag is 2
  // and coverAlwaysKeyed_ is false.
  if (cover_) cover_->Put(x, y, futaPrintFlag_ == 2 && !coverAlwaysKeyed_ ? 0 : 1);
  const CPicture* thumbnail = thumbnails_[static_cast<size_t>(k)].get();
  if (thumbnail) {
    CPicture* p = const_cast<CPicture*>(thumbnail);
    const int px = x + picPrintX_, py = y + picPrintY_;
    if (cell.state == CellState::kSeen) {
      p->Blt(px, py, 0, 0, p->GetWidth(), p->GetHeight(), miniPicTransFlag_);
    } else if (cell.state == CellState::kUnseenShown) {
      // A negative percent draws an unseen thumbnail in grey. Otherwise it is blended at that
      // percent, by a different blend when miniPicTransFlag is set.
      if (picMustPrintPercent_ < 0)
        p->GreyBlt(px, py, 0, 0, p->GetWidth(), p->GetHeight(), miniPicTransFlag_);
      else if (miniPicTransFlag_)
        p->TransLucentBlt3(px, py, 0, 0, p->GetWidth(), p->GetHeight(), picMustPrintPercent_);
      else
        p->TransLucentBlt(px, py, 0, 0, p->GetWidth(), p->GetHeight(), picMustPrintPercent_);
    }
  }
  if (!differencePrinter_ || !(differencePrintFlag_ & 1)) return;
  // Bit 2 shows counts even on cells with a total of 1 or less. differencePrintByGetFlag shows
  // them even before anything is seen.
  if (!(differencePrintFlag_ & 2) && cell.total <= 1) return;
  if (!differencePrintByGetFlag_ && cell.seen <= 0) return;
  const int b = x + differencePrintX_, n = differenceNextX_, cy = y + differencePrintY_;
  differencePrinter_->Print(b, cy, cell.seen);
  differencePrinter_->PrintChar(b + 2 * n, cy, numberfont::kSlash);
  // The total starts one step further right once it has two digits: with n 21, a total of 12
  // starts 63 right of the base.
  differencePrinter_->Print(cell.total < 10 ? b + 2 * n : b + 3 * n, cy, cell.total);
}

void CGalleryGrid::PrintCursor(int k) const {
  int x = 0, y = 0;
  CellPos(k, &x, &y);
  x += cursorPrintX_;
  y += cursorPrintY_;
  if (selectPrintMode_ == 1) {
    CAllGeo::TransBoxFill(x, y, cursorSizeX_, cursorSizeY_, cursorR_, cursorG_, cursorB_, selectPercent_);
    return;
  }
  // Mode 2 also needs a loaded cursor picture. cursorPrintType 1 blends it at selectPercent, 2
  // adds it, and any other value draws it keyed.
  if (selectPrintMode_ != 2 || !cursor_) return;
  switch (cursorPrintType_) {
    case 1:
      cursor_->TransLucentBlt3(x, y, 0, 0, cursorSizeX_, cursorSizeY_, selectPercent_);
      break;
    case 2:
      cursor_->AddBlt(x, y, 0, 0, cursorSizeX_, cursorSizeY_);
      break;
    default:
      cursor_->Blt(x, y, 0, 0, cursorSizeX_, cursorSizeY_, 1);
      break;
  }
}

bool CGalleryGrid::CursorShown(int k, int hover, int selected, int countdown) {
  // The cursor shows only on the hovered or selected cell. While a cell is selected it blinks:
  // countdown 5 shows it and 4 hides it. Selected -2 counts as no selection.
  if (k < 0 || (k != hover && k != selected)) return false;
  return selected < 0 || countdown % 2 == 1;
}

CGalleryHeader::CGalleryHeader(const CCommonGeneral& mode, const picturekeys::PictureKey& add) {
  int flag = 1;
  mode.GetSetupInt(&flag, "totalPercentPrintFlag");
  if (flag) {
    const char* name = picturekeys::kGridTotalFont.defaultName;
    mode.GetSetupString(&name, picturekeys::kGridTotalFont.key);
    // The place defaults are the members' initial totalX_ and totalY_, and the font defaults to 16
    // by 22.
    FontKeys font{16, 22, 0, totalX_, totalY_};
    ReadFontKeys(mode, "totalPercent", &font);
    totalNextX_ = font.nextX;
    totalX_ = font.printX;
    totalY_ = font.printY;
    totalFontName_ = name;
    totalFont_ = std::make_unique<CPicture>();
    totalPrinter_ = std::make_unique<CNumberPrint>(totalFont_.get(), font.sizeX, font.sizeY, numberfont::kPercentKeta,
                                                   totalNextX_, 0, 1, 0);
  }
  flag = 0;
  mode.GetSetupInt(&flag, add.when.key);
  if (flag) {
    mode.GetSetupInt(&addPercent_, "addPicPrintPercent");
    mode.GetSetupInt(&addX_, "addPicPrintX");
    mode.GetSetupInt(&addY_, "addPicPrintY");
    mode.GetSetupInt(&addSizeX_, "addPicSizeX");
    mode.GetSetupInt(&addSizeY_, "addPicSizeY");
    mode.GetSetupInt(&addSrcNumX_, "addPicSrcNumX");
    // addSrcNumX is kept at 1 or more, because Print divides by it.
    addSrcNumX_ = std::max(addSrcNumX_, 1);
    const char* name = add.defaultName;
    mode.GetSetupString(&name, add.key);
    addPicture_.reset(NewSysPicture(name));
  }
}

CGalleryHeader::~CGalleryHeader() = default;

void CGalleryHeader::LoadPictures() {
  // The font loads only while its picture still has no name, so repeated calls do not reload it.
  if (totalFontName_ && totalFont_ && !totalFont_->GetName()[0])
    totalFont_->LoadDWQ(("sys\\" + std::string(totalFontName_)).c_str());
}

void CGalleryHeader::Print(int chara, int percent) const {
  if (totalPrinter_) {
    totalPrinter_->Print(totalX_, totalY_, percent);
    // The percent sign goes three steps right of the number's start.
    totalPrinter_->PrintChar(totalX_ + 3 * totalNextX_, totalY_, numberfont::kPercent);
  }
  if (!addPicture_) return;
  // The tile is chosen row by row from the source: with 4 tiles per row, chara 5 is column 1, row
  // 1. Percent 0 draws it unkeyed, 100 keyed, and anything else blended.
  const int sx = chara % addSrcNumX_ * addSizeX_, sy = chara / addSrcNumX_ * addSizeY_;
  if (addPercent_ == 0)
    addPicture_->Blt(addX_, addY_, sx, sy, addSizeX_, addSizeY_, 0);
  else if (addPercent_ == 100)
    addPicture_->Blt(addX_, addY_, sx, sy, addSizeX_, addSizeY_, 1);
  else
    addPicture_->TransLucentBlt(addX_, addY_, sx, sy, addSizeX_, addSizeY_, addPercent_);
}

void CGalleryPick::Enter() {
  hover_ = prevHover_ = selected_ = -1;
  // The guard keeps the first kSoundGuard Steps after entering from playing hover notes.
  soundGuard_ = kSoundGuard;
}

void CGalleryPick::PageButton(bool pressed) {
  // -2 marks a held page button, so Step will not select a cell. Release returns to -1 only if
  // nothing else replaced the mark.
  if (pressed) selected_ = -2;
  else if (selected_ == -2) selected_ = -1;
}

std::string CGalleryPick::NoteName(int cell) {
  static constexpr char kLetters[] = "cdefgab";
  if (cell < 0) return {};
  char name[16];
  // Seven letters per octave from octave 4: cell 9 gives "o5e".
  std::snprintf(name, sizeof name, "o%d%c", cell / 7 + 4, kLetters[cell % 7]);
  return name;
}

bool CGalleryPick::Step(const CGalleryGrid& grid, int x, int y, bool click, int selectSound, bool notes,
                        CSoundServices* sound) {
  prevHover_ = hover_;
  hover_ = grid.HitTest(x, y);
  // A click selects the hovered cell only when nothing is selected or held. The select sound plays
  // as index selectSound-1, and the early return skips the guard countdown for that frame.
  if (selected_ == -1 && hover_ >= 0 && click) {
    selected_ = hover_;
    countdown_ = kBlinkFrames;
    if (sound && selectSound != -1) sound->PlaySystemSe(selectSound - 1, 0);
    return true;
  }
  if (soundGuard_ >= 1) {
    --soundGuard_;
  } else if (hover_ != prevHover_ && hover_ >= 0 && notes && sound) {
    sound->PlaySeFile(NoteName(hover_).c_str(), 0);
  }
  return false;
}

void CGalleryPick::PrintSeenCell(const CGalleryGrid& grid, int k, bool full, CPicture* page) const {
  const bool moved = hover_ != prevHover_ && (k == hover_ || k == prevHover_);
  // Without a full redraw, only the selected cell and cells the hover entered or left are drawn.
  if (!full && k != selected_ && !moved) return;
  int x = 0, y = 0, w = 0, h = 0;
  grid.CellRect(k, &x, &y, &w, &h);
  // The page's background at the same place is copied back first, clearing the old cursor before
  // it is drawn again.
  if (page) page->Blt(x, y, x, y, w, h, 0);
  if (CGalleryGrid::CursorShown(k, hover_, selected_, countdown_)) grid.PrintCursor(k);
  if (!full) CScreenBuffer::AddDirtyRect(x, y, w, h);
}
