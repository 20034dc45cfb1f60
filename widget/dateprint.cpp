/*
 * Draws a date as separate year, month, day and weekday parts. Each part has its own CNumberPrint
 * over a font picture and a position read from a name list under a prefix. The constructor reads
 * the display flags first, then the fonts, then each shown part's position. Each position defaults
 * to where the previous part ended, so a list can state just one starting point. PrintAt first
 * restores every shown part's background from the back picture, then draws the numbers and
 * separators. The shorter Print overloads supply year 2000 or split a month-day number.
 */
#include "widget/dateprint.h"

#include <cstdint>
#include <cstdio>
#include <new>
#include <string>

#include "graphics/picture.h"
#include "graphics/screenbuffer.h"
#include "setup/systempictures.h"
#include "widget/listkeys.h"
#include "widget/numberprint.h"
#include "widget/weekday.h"

namespace {

CNumberPrint* NewPrinter(CPicture* font, int w, int h, int keta, int nextX, int upZero) {
  // nothrow new returns null if allocation fails, and PrintAt skips any part whose printer is
  // null.
  return new (std::nothrow) CNumberPrint(font, w, h, keta, nextX, upZero, 1, 0);
}

void PrintSeparator(CNumberPrint* printer, int x, int y, int value) {
  // A zero flag draws no separator; otherwise the flag value chooses which symbol glyph is drawn.
  if (printer && value) printer->PrintChar(x, y, PlaceAt(value, 1, numberfont::kSymbolBase), 0);
}

}  // namespace

CDatePrint::CDatePrint(CNameList* list, const char* prefix, CPicture* backPicture)
    : backPicture_(backPicture), restore_(backPicture ? 1 : 0) {
  auto key = [&](const char* name, int fallback) { return ReadListInt(list, prefix, name, fallback); };
  yearPrint_ = key("YearPrintFlag", 0);
  monthPrint_ = key("MonthPrintFlag", 1);
  dayPrint_ = key("DayPrintFlag", 1);
  weekPrint_ = key("WeekPrintFlag", 1);
  dateSlash_ = key("DateSlashPrintFlag", 1);
  yearSlash_ = key("YearSlashPrintFlag", PlaceAt(0, int64_t{yearPrint_} * 2, dateSlash_));
  monthSlash_ = key("MonthSlashPrintFlag", PlaceAt(0, int64_t{monthPrint_} * 2, dateSlash_));
  daySlash_ = key("DaySlashPrintFlag", 0);
  weekYou_ = key("WeekYouPrintFlag", 1);
  weekBi_ = key("WeekBiPrintFlag", 2);

  // Only the numeric parts need the time font. With all three off, no time font is loaded and its
  // sizes are not read.
  const bool timeDrawn = yearPrint_ || monthPrint_ || dayPrint_;
  if (timeDrawn) {
    const auto& row = picturekeys::kDateTimeFont;
    const std::string fontKey = picturekeys::FilledKey(row, prefix ? prefix : "");
    timeFont_.reset(NewSysPicture(ReadListString(list, "", fontKey.c_str(), row.defaultName)));
    timeFontSize_ = {key("TimeFontSizeX", 16), key("TimeFontSizeY", 16)};
    // The step between glyphs defaults to the glyph width, so digits touch.
    timeNextX_ = key("TimeFontNextX", timeFontSize_.x);
  }
  // p carries the default position for the next part, and each shown part moves it past its own
  // glyphs.
  Pos p{key("TimePrintX", 0), key("TimePrintY", 0)};
  if (yearPrint_) {
    yearUpZero_ = key("YearUpZeroPrintFlag", 1);
    yearPos_ = {key("YearPrintX", p.x), key("YearPrintY", p.y)};
    yearPrinter_.reset(NewPrinter(timeFont_.get(), timeFontSize_.x, timeFontSize_.y, 4, timeNextX_,
                                  yearUpZero_));
    // The year has four digits, so the next part defaults five places on, leaving one place for
    // the separator.
    p = {PlaceAt(yearPos_.x, 5, timeNextX_), yearPos_.y};
  }
  if (monthPrint_) {
    monthUpZero_ = key("MonthUpZeroPrintFlag", 1);
    monthPos_ = {key("MonthPrintX", p.x), key("MonthPrintY", p.y)};
    monthPrinter_.reset(NewPrinter(timeFont_.get(), timeFontSize_.x, timeFontSize_.y, 2,
                                   timeNextX_, monthUpZero_));
    p = {PlaceAt(monthPos_.x, 3, timeNextX_), monthPos_.y};
  }
  if (dayPrint_) {
    dayUpZero_ = key("DayUpZeroPrintFlag", 1);
    dayPos_ = {key("DayPrintX", p.x), key("DayPrintY", p.y)};
    dayPrinter_.reset(NewPrinter(timeFont_.get(), timeFontSize_.x, timeFontSize_.y, 2, timeNextX_,
                                 dayUpZero_));
    // The day keeps a separator place only when DaySlashPrintFlag is set.
    p = {PlaceAt(dayPos_.x, daySlash_ ? 3 : 2, timeNextX_), dayPos_.y};
  }
  if (weekPrint_) {
    const auto& row = picturekeys::kDateWeekFont;
    const std::string fontKey = picturekeys::FilledKey(row, prefix ? prefix : "");
    weekFont_.reset(NewSysPicture(ReadListString(list, "", fontKey.c_str(), row.defaultName)));
    // The time font's sizes as read, when there is a time font.
    weekFontSize_ = {key("WeekFontSizeX", timeDrawn ? timeFontSize_.x : 16),
                     key("WeekFontSizeY", timeDrawn ? timeFontSize_.y : 16)};
    weekNextX_ = key("WeekFontNextX", weekFontSize_.x);
    weekPos_ = {key("WeekPrintX", p.x), key("WeekPrintY", p.y)};
    // Prints a single glyph; the weekday value is computed when the date is printed.
    weekPrinter_.reset(
        NewPrinter(weekFont_.get(), weekFontSize_.x, weekFontSize_.y, 1, weekNextX_, 0));
  }
  datePos_ = {key("DatePrintX", 0), key("DatePrintY", 0)};
  // The mustAllPrint key is read without the prefix and switches restoring off.
  if (restore_ && ReadListInt(list, "", "mustAllPrint", 0)) restore_ = 0;
}

CDatePrint::~CDatePrint() { Release(); }

void CDatePrint::Release() {
  // Printers are reset before the fonts they were given, so no printer outlives its font picture.
  yearPrinter_.reset();
  monthPrinter_.reset();
  dayPrinter_.reset();
  weekPrinter_.reset();
  timeFont_.reset();
  weekFont_.reset();
}

void CDatePrint::RestoreUnder(int x, int y, int w, int h) {
  if (!restore_ || !backPicture_) return;
  // Copies the back picture's rectangle at the same coordinates, then marks it dirty so that it is
  // presented.
  backPicture_->Blt(x, y, x, y, w, h, 0);
  CScreenBuffer::AddDirtyRect(x, y, w, h);
}

void CDatePrint::PrintAt(int x, int y, int year, int month, int day) {
  const int next = timeNextX_, sizeY = timeFontSize_.y;
  // A part's area: its glyphs plus one place for its separator.
  auto width = [&](int places, int separator) {
    return PlaceAt(PlaceAt(timeFontSize_.x, places, next), separator ? 1 : 0, next);
  };
  // Each part's own position is combined with the call's (x, y), so Print moves the whole date by
  // datePos_.
  auto at = [&](Pos pos) { return Pos{PlaceAt(x, 1, pos.x), PlaceAt(y, 1, pos.y)}; };
  const Pos yearAt = at(yearPos_), monthAt = at(monthPos_), dayAt = at(dayPos_), weekAt = at(weekPos_);
  // Every part's background goes back before any part draws, so parts
  // whose areas overlap keep each other's glyphs.
  if (yearPrinter_) RestoreUnder(yearAt.x, yearAt.y, width(3, yearSlash_), sizeY);
  if (monthPrinter_) RestoreUnder(monthAt.x, monthAt.y, width(1, monthSlash_), sizeY);
  if (dayPrinter_) RestoreUnder(dayAt.x, dayAt.y, width(1, daySlash_), sizeY);
  // The weekday area covers its glyph plus the two symbol places drawn after it.
  if (weekPrinter_)
    RestoreUnder(weekAt.x, weekAt.y, PlaceAt(weekFontSize_.x, 2, weekNextX_), weekFontSize_.y);

  if (yearPrinter_) {
    yearPrinter_->Print(yearAt.x, yearAt.y, year);
    PrintSeparator(yearPrinter_.get(), PlaceAt(yearAt.x, 4, next), yearAt.y, yearSlash_);
  }
  if (monthPrinter_) {
    monthPrinter_->Print(monthAt.x, monthAt.y, month);
    PrintSeparator(monthPrinter_.get(), PlaceAt(monthAt.x, 2, next), monthAt.y, monthSlash_);
  }
  if (dayPrinter_) {
    dayPrinter_->Print(dayAt.x, dayAt.y, day);
    PrintSeparator(dayPrinter_.get(), PlaceAt(dayAt.x, 2, next), dayAt.y, daySlash_);
  }
  if (weekPrinter_) {
    // Weekday is computed from the full date, so the overloads without a year compute it for the
    // year 2000.
    weekPrinter_->Print(weekAt.x, weekAt.y, Weekday(year, month, day));
    PrintSeparator(weekPrinter_.get(), PlaceAt(weekAt.x, 1, weekNextX_), weekAt.y, weekYou_);
    PrintSeparator(weekPrinter_.get(), PlaceAt(weekAt.x, 2, weekNextX_), weekAt.y, weekBi_);
  }
}

void CDatePrint::Print(int year, int month, int day) {
  PrintAt(datePos_.x, datePos_.y, year, month, day);
}

void CDatePrint::Print(int month, int day) { PrintAt(datePos_.x, datePos_.y, 2000, month, day); }

// A month-day number is split by 100: 1225 gives month 12, day 25.
void CDatePrint::Print(int monthDay) { Print(monthDay / 100, monthDay % 100); }

void CDatePrint::PrintAt(int x, int y, int month, int day) { PrintAt(x, y, 2000, month, day); }

void CDatePrint::PrintAt(int x, int y, int monthDay) {
  PrintAt(x, y, 2000, monthDay / 100, monthDay % 100);
}
