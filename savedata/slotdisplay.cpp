/*
 * Draws one slot of the load or save screen at a fixed position, from layout values copied from
 * the game's slot layout and from what the owned CCommonDataFile's last Peek left. Print paints,
 * in order, the background, the base picture, the slot's contents or its damaged mark, and the
 * cursor, then marks the area for redraw. The contents are read straight from the peeked
 * GAMESTATUS and GAMEVAR bytes at fixed offsets. Each cursor animation keeps a frame counter in
 * anime_, indexed by cursor state and mode; AdvanceAnime steps it each time the cursor is drawn,
 * CursorFrame turns it into a pattern pair and a blend, and ResetAnime zeroes every counter. The
 * thumbnail picture is cached and is rebuilt only when the file's thumbnail serial changes.
 */
#include "savedata/slotdisplay.h"

#include <algorithm>
#include <cstring>

#include "services/saveservices.h"
#include "services/screenservices.h"
#include "services/textservices.h"
#include "services/variableservices.h"
#include "graphics/allgeo.h"
#include "graphics/picture.h"
#include "graphics/screenbuffer.h"
#include "message/rendersettings.h"
#include "message/textprint.h"
#include "platform/bytes.h"
#include "platform/types.h"
#include "widget/animepart.h"
#include "widget/numberprint.h"
#include "widget/weekday.h"

namespace {


// A text field of a peeked record (at most 256 bytes) as a string that ends
// within it, whether or not the field holds a NUL.
struct TextField {
  TextField(const uint8_t* field, size_t size) {
    // text is one byte longer than the cap, so the terminator always fits; a field holding no NUL
    // is cut at its own end.
    size = std::min<size_t>(size, CCommonDataFile::kStatusTextSize);
    std::memcpy(text, field, size);
    text[size] = 0;
  }
  char text[CCommonDataFile::kStatusTextSize + 1];
};

// Types 2, 4, 6 and 8 play once and hold their last step. Types 3, 4, 7 and 8 run forward and then
// back. CursorFrame blends between patterns only for types 5 and above.
bool IsOnce(int type) { return type == 2 || type == 4 || type == 6 || type == 8; }
bool IsBackAndForth(int type) { return type == 3 || type == 4 || type == 7 || type == 8; }

// Steps of one pass of the cursor animation.
int64_t Cycle(const SlotCursorAnime& a) {
  const int64_t n = a.pattern;
  // A back-and-forth pass over n patterns takes 2n - 2 steps: with 4 patterns, 0 1 2 3 2 1 is 6
  // steps. The result is kept at 1 or more.
  return IsBackAndForth(a.type) ? std::max<int64_t>(2 * n - 2, 1) : n;
}

}  // namespace

CSlotDisplay::CSlotDisplay(const Roles& game, int x, int y, CPicture* backPicture)
    : file_(game), screen_(game.screen), text_(game.text), x_(x), y_(y), back_(backPicture) {
  // Without a game or a layout, setup_ is null and layout_ keeps its defaults, so Print draws only
  // the background and the cursor kinds that need no picture.
  setup_ = game ? game.saves->GetSaveSlotLayout() : nullptr;
  // The values are copied once here; later changes to the layout are not seen by this display.
  if (setup_) layout_ = setup_->GetValues();
  const SlotLayoutValues& v = layout_;
  // The variable numbers are looked up only when a date field is printed, which is the only time
  // PrintGameDate reads them.
  if (game && (v.gameYearPrintFlag || v.gameDatePrintFlag || v.gameWeekPrintFlag)) {
    yearVar_ = game.variables->GetVarNumber("year");
    dateVar_ = game.variables->GetVarNumber("date");
  }
}

CSlotDisplay::~CSlotDisplay() = default;

void CSlotDisplay::Release() {
  file_.Release();
  // Dropping the cached picture makes the next PrintThumbnail rebuild it from the file.
  thumbnailPicture_.reset();
}

int CSlotDisplay::HitTest(int x, int y) {
  const int dx = x - x_, dy = y - y_;
  // The area is half-open: the point x_ + areaSizeX is already outside.
  return dx >= 0 && dx < layout_.areaSizeX && dy >= 0 && dy < layout_.areaSizeY ? 1 : 0;
}

void CSlotDisplay::ResetAnime() { std::fill(std::begin(anime_), std::end(anime_), 0); }

int64_t CSlotDisplay::StepCursor(const SlotCursorAnime& a, int64_t counter) {
  if (a.pattern <= 1) return counter;
  // The counter counts drawn frames, speed frames per step. Example: 4 patterns, type 3, speed 2
  // gives 6 steps and a length of 12, so counter 11 steps to 0.
  const int64_t length = Cycle(a) * std::max(a.speed, 1);
  const int64_t next = counter + 1;
  // Play-once types stop at length; CursorFrame's clamp then holds the last step.
  if (IsOnce(a.type)) return std::min(next, length);
  return next % length;
}

SlotCursorFrame CSlotDisplay::CursorFrame(const SlotCursorAnime& a, int64_t counter) {
  SlotCursorFrame frame;
  if (a.pattern <= 1) return frame;
  const int64_t n = a.pattern, s = std::max(a.speed, 1), cycle = Cycle(a);
  const int64_t k = std::max<int64_t>(counter, 0);
  // Example: speed 4 and counter 9 give step 2 and next step 3.
  int64_t pattern = k / s, next = pattern + 1;
  if (IsOnce(a.type)) {
    pattern = std::min(pattern, cycle - 1);
    next = std::min(next, cycle - 1);
  }
  pattern %= cycle;
  next %= cycle;
  // Steps past the last pattern count back down: with 4 patterns, step 4 shows pattern 2 and step
  // 5 shows pattern 1.
  auto mirror = [&](int64_t step) { return IsBackAndForth(a.type) && step >= n ? 2 * n - 2 - step : step; };
  frame.pattern = static_cast<int>(mirror(pattern));
  frame.next = static_cast<int>(mirror(next));
  // Types below 5 always draw at 100, a plain blit. From type 5 on, the weight of the current
  // pattern falls across its step: speed 4 and counter 9 give (4 - 1) * 100 / 4 = 75.
  frame.blend = a.type < 5 ? 100 : static_cast<int>((s - k % s) * 100 / s);
  return frame;
}

const SlotCursorAnime& CSlotDisplay::CursorAnime(int i) const {
  const SlotCursorAnime* sets[3] = {layout_.saveAnime, layout_.loadAnime, layout_.overwriteAnime};
  // i % 3 picks the save, load or overwrite set and i / 3 picks the entry within it; i = 4 is
  // loadAnime[1].
  return sets[i % 3][i / 3];
}

void CSlotDisplay::AdvanceAnime(int i) {
  if (i < 0 || i >= kAnimeCount) return;
  anime_[i] = StepCursor(CursorAnime(i), anime_[i]);
}

SlotCursorFrame CSlotDisplay::CalcuAnimeFrame(int i) const {
  if (i < 0 || i >= kAnimeCount) return {};
  return CursorFrame(CursorAnime(i), anime_[i]);
}

void CSlotDisplay::Print(int cursorState, int mode, int slotLabel, int loadOrSave,
                            int lastSaved) {
  const SlotLayoutValues& v = layout_;
  const int x = x_, y = y_;
  // Background and base.
  if (back_) back_->Blt(x, y, x, y, v.areaSizeX, v.areaSizeY, 0);
  if (v.basePrintFlag && setup_) {
    // A nonzero loadOrSave reads quickSaveEnable_, otherwise quickLoadEnable_; the quick base is
    // used only when the peeked slot is the layout's quick slot.
    const int quickOn = loadOrSave ? quickSaveEnable_ : quickLoadEnable_;
    const int quick = quickOn && file_.GetPeekedSlot() == v.quickSlotNumber ? 1 : 0;
    if (CPicture* base = setup_->GetBasePicture(loadOrSave, quick))
      base->Blt(x, y, 0, 0, v.areaSizeX, v.areaSizeY, 1);
  }
  // What the slot holds.
  if (file_.HasData() && setup_) {
    PrintThumbnail(x, y);
    if (v.numberPrintFlag && slotLabel >= 0)
      if (CNumberPrint* p = setup_->GetNumberPrinter())
        p->Print(x + v.numberPrintX, y + v.numberPrintY, slotLabel);
    if (v.serialPrintFlag)
      if (CNumberPrint* p = setup_->GetSerialPrinter())
        p->Print(x + v.serialPrintX, y + v.serialPrintY, file_.GetPeekedSlot() + 1);
    if (v.kazariPrintFlag)
      if (CPicture* kazari = setup_->GetKazariPicture())
        kazari->Blt(x + v.kazariPrintX, y + v.kazariPrintY, 0, 0, v.kazariSizeX, v.kazariSizeY, 1);
    // The same word chooses the extra picture's cell and, at or above the layout's limit, is
    // printed as a number.
    const int special = platform::GetLE32Signed(file_.GetPeekedStatus() + kSpecialNumberOffset);
    PrintExtraPicture(x, y, special);
    if (v.specialNumberPrintFlag && special >= v.specialNumberPrintLimit)
      if (CNumberPrint* p = setup_->GetSpecialNumberPrinter())
        p->Print(x + v.specialNumberPrintX, y + v.specialNumberPrintY, special);
    if (v.saveTimePrintFlag) PrintSaveTime(x, y);
    PrintGameDate(x, y);
    PrintTexts(x, y);
    if (lastSaved > 0)
      if (CAnimePart* anime = setup_->GetLastSaveAnime()) anime->PrintAt(x, y);
    PrintMark(x, y);
  } else if (file_.IsDamaged() && setup_) {
    // A file the slot cannot use is never shown as an empty slot: it takes
    // the layout's bad mark, and a layout without one gets the damaged line.
    if (setup_->GetBadPicture())
      PrintMark(x, y);
    else
      PrintDamagedLine(x, y);
  }
  // The cursor.
  if (cursorState > 0) PrintCursor(x, y, cursorState, mode);
  // The screen takes a rectangle by its right and bottom edges, while the buffer takes a width and
  // a height.
  if (screen_)
    screen_->AddUpdateRect(platform::Rect{x, y, x + v.areaSizeX, y + v.areaSizeY});
  else
    CScreenBuffer::AddDirtyRect(x, y, v.areaSizeX, v.areaSizeY);
}

void CSlotDisplay::PrintThumbnail(int x, int y) {
  const SlotLayoutValues& v = layout_;
  const int width = file_.GetThumbnailWidth(), height = file_.GetThumbnailHeight();
  if (width <= 0 || height <= 0) return;
  // A rebuild is needed when there is no picture yet or the peek replaced the thumbnail.
  if (!thumbnailPicture_ || pictureSerial_ != file_.GetThumbnailSerial()) {
    thumbnailPicture_ = std::make_unique<CPicture>(width, height, 0);
    uint32_t* pixels = thumbnailPicture_->GetPixelBuffer();
    // The serial is left unchanged here, so the next Print tries to build the picture again.
    if (!pixels) return;
    std::copy(file_.GetThumbnail().begin(), file_.GetThumbnail().end(), pixels);
    pictureSerial_ = file_.GetThumbnailSerial();
  }
  // The area shows the peeked picture, never more than it holds.
  const int w = std::min(v.picSizeX, width), h = std::min(v.picSizeY, height);
  if (w <= 0 || h <= 0) return;
  // Type 1 draws through the translucent blit at 100; every other type draws as a plain copy.
  if (v.picPrintType == 1)
    thumbnailPicture_->TransLucentBlt(x + v.picPrintX, y + v.picPrintY, 0, 0, w, h, 100);
  else
    thumbnailPicture_->Blt(x + v.picPrintX, y + v.picPrintY, 0, 0, w, h, 0);
}

void CSlotDisplay::PrintExtraPicture(int x, int y, int special) {
  const SlotLayoutValues& v = layout_;
  if (!v.addPicPrintFlag) return;
  // With the special flag set, the picture shows only from the same limit the special number is
  // printed at.
  if (v.addPicWithSpecialFlag && special < v.specialNumberPrintLimit) return;
  CPicture* picture = setup_->GetAddPicture();
  if (!picture || v.addPicSizeX <= 0 || v.addPicSizeY <= 0) return;
  int64_t sx = 0, sy = 0;
  if (v.addPicMultiFlag) {
    // A row of 0 or fewer cells counts as one.
    const int columns = std::max(v.addPicMultiNumberX, 1);
    // A negative special number has no cell, so nothing is drawn.
    if (special < 0) return;
    // The cells are numbered row by row: 3 columns and special 7 give column 1, row 2. The offsets
    // are 64-bit so the product cannot overflow before the bounds check.
    sx = static_cast<int64_t>(special % columns) * v.addPicSizeX;
    sy = static_cast<int64_t>(special / columns) * v.addPicSizeY;
  }
  // A cell outside the picture draws nothing.
  if (sx + v.addPicSizeX > picture->GetWidth() || sy + v.addPicSizeY > picture->GetHeight()) return;
  picture->Blt(x + v.addPicPrintX, y + v.addPicPrintY, static_cast<int>(sx), static_cast<int>(sy),
               v.addPicSizeX, v.addPicSizeY, 1);
}

void CSlotDisplay::PrintSaveTime(int x, int y) {
  const SlotLayoutValues& v = layout_;
  CNumberPrint* four = setup_->GetSaveTimePrinter4();
  CNumberPrint* two = setup_->GetSaveTimePrinter2();
  if (!four || !two) return;
  // The time is read as 32-bit words at byte offsets 0, 4, 8, 16 and 20 from here; the word at
  // byte 12 is not printed.
  const uint8_t* t = file_.GetPeekedStatus() + kSaveTimeOffset;
  // Positions are in cells N wide: four digits, a slash at 4, two digits at 5, a slash at 7, two
  // at 8, one blank cell, two at 11, a colon at 13 and two at 14.
  const int X = x + v.saveTimePrintX, Y = y + v.saveTimePrintY, N = v.saveTimeFontNextX;
  four->Print(X, Y, platform::GetLE32Signed(t));
  two->PrintChar(X + 4 * N, Y, numberfont::kSlash);
  two->Print(X + 5 * N, Y, platform::GetLE32Signed(t + 4));
  two->PrintChar(X + 7 * N, Y, numberfont::kSlash);
  two->Print(X + 8 * N, Y, platform::GetLE32Signed(t + 8));
  two->Print(X + 11 * N, Y, platform::GetLE32Signed(t + 16));
  two->PrintChar(X + 13 * N, Y, numberfont::kColon);
  two->Print(X + 14 * N, Y, platform::GetLE32Signed(t + 20));
}

void CSlotDisplay::PrintGameDate(int x, int y) {
  const SlotLayoutValues& v = layout_;
  if (!v.gameYearPrintFlag && !v.gameDatePrintFlag && !v.gameWeekPrintFlag) return;
  auto var = [&](int n) {
    // The variable words begin 32 bytes into the peeked GAMEVAR bytes. A variable number out of
    // range reads as 0.
    const uint8_t* vars = file_.GetPeekedGameVar() + 32;
    return n >= 0 && n < CVariableServices::kVarCount ? platform::GetLE32Signed(vars + 4 * n) : 0;
  };
  const int year = var(yearVar_), date = var(dateVar_);
  // The date variable holds month * 100 + day: 1225 gives month 12 and day 25.
  const int month = date / 100, day = date % 100;
  if (v.gameYearPrintFlag)
    if (CNumberPrint* p = setup_->GetGameYearPrinter())
      p->Print(x + v.gameTimePrintX, y + v.gameTimePrintY, year);
  if (v.gameDatePrintFlag) {
    CNumberPrint* m = setup_->GetGameMonthPrinter();
    CNumberPrint* d = setup_->GetGameDayPrinter();
    if (m) {
      m->Print(x + v.gameMonthPrintX, y + v.gameMonthPrintY, month);
      if (v.gameDateSlashPrintFlag)
        m->PrintChar(x + v.gameMonthPrintX + 2 * v.gameTimeFontNextX, y + v.gameMonthPrintY,
                     numberfont::kSlash);
    }
    if (d) d->Print(x + v.gameDayPrintX, y + v.gameDayPrintY, day);
  }
  if (v.gameWeekPrintFlag)
    if (CNumberPrint* w = setup_->GetGameWeekPrinter()) {
      // The weekday is worked out from the saved year, month and day, and the two suffix glyphs
      // follow it one and two font widths to the right.
      const int wx = x + v.gameWeekPrintX, wy = y + v.gameWeekPrintY, next = v.gameWeekFontSizeX;
      w->Print(wx, wy, Weekday(year, month, day));
      // The suffix glyphs: a flag v > 0 draws symbol v, as the date printer does.
      const int base = numberfont::kSymbolBase;
      if (v.gameWeekYouPrintFlag > 0) w->PrintChar(wx + next, wy, v.gameWeekYouPrintFlag + base);
      if (v.gameWeekBiPrintFlag > 0) w->PrintChar(wx + 2 * next, wy, v.gameWeekBiPrintFlag + base);
    }
}

void CSlotDisplay::PrintTexts(int x, int y) {
  const SlotLayoutValues& v = layout_;
  CTextPrint* text = text_ ? text_->GetTextBuffer() : nullptr;
  if (!text) return;
  // A shade of 0 is passed to the printer as -1.
  auto shade = [](int value) { return value != 0 ? value : -1; };
  if (v.commentPrintFlag) {
    const TextField comment(file_.GetPeekedStatus() + kCommentOffset, kCommentSize);
    if (comment.text[0])
      text->Print(x + v.commentPrintX, y + v.commentPrintY, comment.text, v.commentFontSize,
                  v.commentColorR, v.commentColorG, v.commentColorB, v.commentSpaceX, -1,
                  shade(v.commentColorShade));
  }
  if (!v.textPrintFlag) return;
  // The count is capped at 256 lines. An empty line is skipped but keeps its row, because the row
  // comes from i.
  for (int i = 0; i < v.textPrintNumber && i < 256; ++i) {
    // Lines past the fourth repeat the first.
    const int line = i < 4 ? i : 0;
    const TextField status(file_.GetPeekedStatus() + CCommonDataFile::kStatusTextOffset +
                               CCommonDataFile::kStatusTextSize * line,
                           CCommonDataFile::kStatusTextSize);
    if (!status.text[0]) continue;
    text->Print(x + v.textPrintX, y + v.textPrintY + i * v.textNextY, status.text, v.textFontSize,
                v.textColorR, v.textColorG, v.textColorB, v.textSpaceX, -1,
                shade(v.textColorShade));
  }
}

void CSlotDisplay::PrintDamagedLine(int x, int y) {
  const SlotLayoutValues& v = layout_;
  CTextPrint* text = text_ ? text_->GetTextBuffer() : nullptr;
  if (!text) return;
  auto shade = [](int value) { return value != 0 ? value : -1; };
  // The layout's one-byte text is used when the render settings say text is one byte per
  // character.
  const char* damaged = GetRenderSettings().codeByte == 1 ? kDamagedTextOneByte : kDamagedText;
  // In the comment's place and look; else in the first status line's; else
  // over the thumbnail's place in the comment's look.
  if (v.commentPrintFlag || !v.textPrintFlag) {
    const int px = v.commentPrintFlag ? v.commentPrintX : v.picPrintX;
    const int py = v.commentPrintFlag ? v.commentPrintY : v.picPrintY;
    text->Print(x + px, y + py, damaged, v.commentFontSize, v.commentColorR, v.commentColorG,
                v.commentColorB, v.commentSpaceX, -1, shade(v.commentColorShade));
  } else {
    text->Print(x + v.textPrintX, y + v.textPrintY, damaged, v.textFontSize, v.textColorR,
                v.textColorG, v.textColorB, v.textSpaceX, -1, shade(v.textColorShade));
  }
}

void CSlotDisplay::PrintMark(int x, int y) {
  const SlotLayoutValues& v = layout_;
  CPicture* mark = nullptr;
  int mx = 0, my = 0;
  // -1 (saved by a newer program) takes the error mark, or the bad mark when there is no error
  // picture; 2 (too old) takes the bad mark; 1 (older minor version) takes the old mark; 0 draws
  // nothing.
  switch (file_.CheckVersion()) {
    case -1:
      mark = setup_->GetErrorPicture();
      mx = v.errorPrintX;
      my = v.errorPrintY;
      if (!mark) {
        mark = setup_->GetBadPicture();
        mx = v.badPrintX;
        my = v.badPrintY;
      }
      break;
    case 2:
      mark = setup_->GetBadPicture();
      mx = v.badPrintX;
      my = v.badPrintY;
      break;
    case 1:
      mark = setup_->GetOldPicture();
      mx = v.oldPrintX;
      my = v.oldPrintY;
      break;
    default: break;
  }
  if (mark) mark->Put(x + mx, y + my, 1);
}

void CSlotDisplay::PrintCursor(int x, int y, int cursorState, int mode) {
  const SlotLayoutValues& v = layout_;
  const int cx = x + v.selectPrintX, cy = y + v.selectPrintY;
  // Modes 0 and 1 draw only when mode is even. Mode 2 animates and draws the selected picture's
  // second column when mode is above 0.
  switch (v.selectPrintMode) {
    case 0:
      if (mode % 2 == 0)
        CAllGeo::TransBoxFill(cx, cy, v.selectSizeX, v.selectSizeY, v.selectColorR, v.selectColorG,
                              v.selectColorB, v.selectPercent);
      break;
    case 1:
      if (mode % 2 == 0 && setup_)
        if (CPicture* p = setup_->GetSelectPicture()) p->Put(cx, cy, 1);
      break;
    case 2: {
      // Only cursor states 1 to 3 have an animation: 1 is save, 2 is load and 3 is overwrite.
      if (cursorState > 3 || !setup_) break;
      // Both branches give i % 3 == cursorState - 1, so CursorAnime picks the state's set, entry 0
      // or entry 1 by mode.
      const int i = mode > 0 ? cursorState + 2 : cursorState - 1;
      // The counter advances before the frame is taken, so the first drawing after ResetAnime
      // shows counter 1.
      AdvanceAnime(i);
      const SlotCursorFrame f = CalcuAnimeFrame(i);
      CPicture* picture = cursorState == 1   ? setup_->GetSaveCursorPicture()
                          : cursorState == 2 ? setup_->GetLoadCursorPicture()
                                             : setup_->GetOverwriteCursorPicture();
      if (!picture) break;
      const int column = mode > 0 ? v.selectSizeX : 0;
      const int w = v.selectSizeX, h = v.selectSizeY;
      // Blending needs the picture's mask; without it, only the current pattern is drawn. The
      // pattern row sits at pattern * h down the picture.
      if (f.blend < 100 && picture->GetMaskFlag())
        picture->ChangeTransLucentBlt(cx, cy, column, f.pattern * h, w, h, f.blend, 100 - f.blend,
                                      picture, column, f.next * h);
      else
        picture->Blt(cx, cy, column, f.pattern * h, w, h, 1);
      break;
    }
    default: break;
  }
}
