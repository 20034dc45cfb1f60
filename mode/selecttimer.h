// CSelectTimer: the choice mode's timer under a time limit: a colour bar, a
// picture bar, picture patterns or cross-faded patterns
// ("timerPrintType" 1..4) and the seconds left (and their fraction) in
// picture-font numbers ("timerTimePrintFlag").
#pragma once

#include <memory>

#include "mode/modekeys.h"
#include "mode/selectmessage_parts.h"

class CCommonGeneral;
class CNumberPrint;
class CPicture;

class CSelectTimer {
 public:
  CSelectTimer();
  ~CSelectTimer();
  // The "timer..." keys of the mode's list; the picture and the number
  // printers are made only where the keys ask for them.
  void Load(const CCommonGeneral& list);
  // Frees the picture and the number printers.
  void Release();
  // Draws the timer with `remaining` of `limit` milliseconds left.
  void Print(int limit, int remaining);

  // The number printers (null unless "timerTimePrintFlag" asks for them).
  CNumberPrint* GetSecondsPrinter() const { return seconds_.get(); }
  CNumberPrint* GetFractionPrinter() const { return fraction_.get(); }
  // The value the fraction printer shows for `remaining` milliseconds.
  int GetFractionValue(int remaining) const;

 private:
  struct Keys {
    int type = 1;
    Rgb color1{0, 255, 0}, color2{255, 0, 0};
    int sizeX = 100, sizeY = 32;
    const char* file = nullptr;
    int picNumber = 1;
    int x = 0, y = 0;
    int side = 1;
    int timePrintFlag = 0;
    int timeX = 0, timeY = 0, timeX2 = 0, timeY2 = 0;
  };
  // Pattern cell `pattern` of the picture, cross-faded with cell `other`
  // when percent is below 100.
  void PrintCell(int pattern, int percent, int other);

  Keys k_;
  std::unique_ptr<CPicture> picture_;
  std::unique_ptr<CNumberPrint> seconds_, fraction_;
  CPicture* secondsFont_ = nullptr;  // system pictures
  CPicture* fractionFont_ = nullptr;
};
