// The choice mode's timer (CSelectTimer) and the step functions it draws
// with.
#include <algorithm>
#include <climits>
#include <cstdint>
#include <string>

#include "graphics/allgeo.h"
#include "graphics/picture.h"
#include "graphics/systempicture.h"
#include "mode/selecttimer.h"
#include "mode/modekeys.h"
#include "modebase/commongeneral.h"
#include "modebase/picturekeys.h"
#include "widget/numberprint.h"

namespace selectmessage {

// Maps pattern k to its cell in a sheet read row by row, wrapping past the last row. On a 256x64
// sheet with 64x32 cells there are 4 columns and 2 rows, so k=5 gives (64, 32) and k=9 gives (64,
// 0). Sizes below 1 count as 1, and a negative k counts as 0.
void GridCell(int k, int picW, int picH, int cellW, int cellH, int* x, int* y) {
  cellW = std::max(cellW, 1);
  cellH = std::max(cellH, 1);
  const int columns = std::max(picW / cellW, 1);
  const int rows = std::max(picH / cellH, 1);
  k = std::max(k, 0);
  *x = (k % columns) * cellW;
  *y = (k / columns % rows) * cellH;
}

// The filled part is t/s of the box, anchored to the side given by side: 0 grows from the bottom,
// 2 from the top, 3 from the right and any other value from the left. For w=100, t=30 and s=60,
// partW is 50. 64-bit products keep t*w from overflowing.
Rect TimerBar(int side, int x, int y, int w, int h, int t, int s) {
  s = std::max(s, 1);
  t = std::clamp(t, 0, s);
  const int partW = static_cast<int>(int64_t{t} * w / s);
  const int partH = static_cast<int>(int64_t{t} * h / s);
  switch (side) {
    case 0: return {x, y + h - partH, w, partH};
    case 2: return {x, y, w, partH};
    case 3: return {x + w - partW, y, partW, h};
    default: return {x, y, partW, h};
  }
}

// Moves from c1 to c2 as time runs out, with e the elapsed part: for c1=0, c2=255, t=15 and s=60,
// e is 45 and the result is 191.
int TimerColor(int c1, int c2, int t, int s) {
  s = std::max(s, 1);
  const int e = std::clamp(s - t, 0, s);
  return static_cast<int>(c1 + int64_t{c2 - c1} * e / s);
}

// For n=4 and s=60, t=30 gives pattern 2, and t=60 gives 4, which is clamped to 3.
int TimerPattern(int t, int s, int n) {
  s = std::max(s, 1);
  n = std::max(n, 1);
  return static_cast<int>(std::clamp<int64_t>(int64_t{std::max(t, 0)} * n / s, 0, n - 1));
}

// Each of the n-1 steps lasts d = s/(n-1). For s=60 and n=4, d is 20, so t=25 gives i=1 and f=5,
// and the result is {1, 2, 75}. From t=60 on, the result stays {3, 3, 100}.
TimerFade TimerCrossFade(int t, int s, int n) {
  n = std::max(n, 1);
  const int d = std::max(n == 1 ? 1 : std::max(s, 1) / (n - 1), 1);
  t = std::max(t, 0);
  int i = t / d, f = t % d;
  if (i >= n - 1) {
    i = n - 1;
    f = 0;
  }
  if (f == 0) return {i, i, 100};
  return {i, i + 1, static_cast<int>(int64_t{d - f} * 100 / d)};
}

}  // namespace selectmessage

CSelectTimer::CSelectTimer() = default;
CSelectTimer::~CSelectTimer() = default;

void CSelectTimer::Release() {
  seconds_.reset();
  fraction_.reset();
  picture_.reset();
}

void CSelectTimer::Load(const CCommonGeneral& list) {
  Keys& k = k_;
  list.GetSetupIntDefault(&k.type, "timerPrintType", 1);
  ReadColorKeys(list, "timerColor", "1", &k.color1);
  ReadColorKeys(list, "timerColor", "2", &k.color2);
  list.GetSetupString(&k.file, picturekeys::kSelectTimer.key);
  // Only the picture types load a file; its size becomes the default cell size, which the setup
  // keys below can override.
  if (k.type >= 2 && k.file) {
    picture_ = std::make_unique<CPicture>();
    picture_->LoadDWQ((std::string("sys\\") + k.file).c_str());
    if (picture_->IsLoaded()) {
      k.sizeX = picture_->GetWidth();
      k.sizeY = picture_->GetHeight();
    }
  }
  list.GetSetupInt(&k.sizeX, "timerPicSizeX");
  list.GetSetupInt(&k.sizeY, "timerPicSizeY");
  list.GetSetupIntDefault(&k.picNumber, "timerPicNumber", 1);
  k.picNumber = std::max(k.picNumber, 1);
  list.GetSetupIntDefault(&k.x, "timerPrintX", 0);
  list.GetSetupIntDefault(&k.y, "timerPrintY", 0);
  list.GetSetupIntDefault(&k.side, "timerBarHoukou", 1);

  list.GetSetupIntDefault(&k.timePrintFlag, "timerTimePrintFlag", 0);
  // Flag 0 means no digits are drawn, so the digit printers are never made.
  if (k.timePrintFlag == 0) return;
  int sizeX = 16, sizeY = 16, keta = 3, left = 0, upZero = 0;
  const char* font = nullptr;
  list.GetSetupInt(&sizeX, "timerTimeFontSizeX");
  list.GetSetupInt(&sizeY, "timerTimeFontSizeY");
  list.GetSetupString(&font, picturekeys::kSelectTimerDigits.key);
  list.GetSetupInt(&keta, "timerTimeKeta");
  int nextX = sizeX;
  list.GetSetupInt(&nextX, "timerTimeFontNextX");
  list.GetSetupInt(&left, "timerTimeLeftFlag");
  list.GetSetupInt(&upZero, "timerTimeUpzeroFlag");
  list.GetSetupIntDefault(&k.timeX, "timerTimePrintX", 0);
  list.GetSetupIntDefault(&k.timeY, "timerTimePrintY", 0);
  secondsFont_ = font ? ::LoadSystemPicture(font, 0) : nullptr;
  seconds_ = std::make_unique<CNumberPrint>(secondsFont_, sizeX, sizeY, keta, nextX, upZero, 1,
                                            left);
  if (k.timePrintFlag <= 2) return;

  // The second printer's digit count defaults to flag - 2: flag 3 gives 1 digit and flag 5 gives
  // 3. Its X defaults to just after the first number: with 3 digits of width 16 at timeX 0, that
  // is 48. It is computed in 64 bits and clamped to int.
  int sizeX2 = sizeX, sizeY2 = sizeY, keta2 = k.timePrintFlag - 2, nextX2 = nextX;
  int left2 = 0, upZero2 = 0;
  const char* font2 = font;
  list.GetSetupInt(&sizeX2, "timerTimeFontSizeX2");
  list.GetSetupInt(&sizeY2, "timerTimeFontSizeY2");
  list.GetSetupString(&font2, picturekeys::kSelectTimerDigits2.key);
  list.GetSetupInt(&keta2, "timerTimeKeta2");
  list.GetSetupInt(&nextX2, "timerTimeFontNextX2");
  list.GetSetupInt(&left2, "timerTimeLeftFlag2");
  list.GetSetupInt(&upZero2, "timerTimeUpzeroFlag2");
  const int64_t x2 = int64_t{keta} * sizeX + k.timeX;
  list.GetSetupIntDefault(&k.timeX2, "timerTimePrintX2",
                     static_cast<int>(std::clamp<int64_t>(x2, INT_MIN, INT_MAX)));
  list.GetSetupIntDefault(&k.timeY2, "timerTimePrintY2", k.timeY);
  fractionFont_ = font2 ? ::LoadSystemPicture(font2, 0) : nullptr;
  fraction_ = std::make_unique<CNumberPrint>(fractionFont_, sizeX2, sizeY2, keta2, nextX2, upZero2,
                                             1, left2);
}

// Keeps the part of remaining below 1000, with 1 to 3 digits chosen by the flag. For
// remaining=12345, flags 3, 4 and 5 give 3, 34 and 345; other flags give 0.
int CSelectTimer::GetFractionValue(int remaining) const {
  static constexpr int kDivisors[3] = {1, 10, 100};
  const int flag = k_.timePrintFlag;
  if (flag < 3 || flag > 5) return 0;
  return remaining % 1000 / kDivisors[flag - 3];
}

// At 100 percent or more, the cell is copied plainly. Otherwise cell pattern is blended at percent
// with cell other of the same picture at 100 - percent.
void CSelectTimer::PrintCell(int pattern, int percent, int other) {
  CPicture* p = picture_.get();
  if (!p || !p->IsLoaded()) return;
  const Keys& k = k_;
  const int w = std::max(k.sizeX, 1), h = std::max(k.sizeY, 1);
  int cx = 0, cy = 0;
  selectmessage::GridCell(pattern, p->GetWidth(), p->GetHeight(), w, h, &cx, &cy);
  if (percent >= 100) {
    p->Blt(k.x, k.y, cx, cy, w, h, 1);
    return;
  }
  int ox = 0, oy = 0;
  selectmessage::GridCell(other, p->GetWidth(), p->GetHeight(), w, h, &ox, &oy);
  p->ChangeTransLucentBlt(k.x, k.y, cx, cy, w, h, percent, 100 - percent, p, ox, oy);
}

void CSelectTimer::Print(int limit, int remaining) {
  const Keys& k = k_;
  // Both times are counted in units of 100: limit 6000 and remaining 1500 give s=60 and t=15. s is
  // at least 1 so the step functions never divide by zero.
  const int s = std::max(limit / 100, 1);
  const int t = remaining / 100;
  switch (k.type) {
    case 1: {
      const selectmessage::Rect bar = selectmessage::TimerBar(k.side, k.x, k.y, k.sizeX, k.sizeY, t, s);
      if (bar.w > 0 && bar.h > 0)
        CAllGeo::BoxFill(bar.x, bar.y, bar.w, bar.h, selectmessage::TimerColor(k.color1.r, k.color2.r, t, s),
                         selectmessage::TimerColor(k.color1.g, k.color2.g, t, s),
                         selectmessage::TimerColor(k.color1.b, k.color2.b, t, s));
      break;
    }
    case 2: {
      const selectmessage::Rect bar = selectmessage::TimerBar(k.side, k.x, k.y, k.sizeX, k.sizeY, t, s);
      if (bar.w > 0 && bar.h > 0 && picture_)
        picture_->Blt(bar.x, bar.y, bar.x - k.x, bar.y - k.y, bar.w, bar.h, 1);
      break;
    }
    case 3: PrintCell(selectmessage::TimerPattern(t, s, k.picNumber), 100, 0); break;
    case 4: {
      const selectmessage::TimerFade f = selectmessage::TimerCrossFade(t, s, k.picNumber);
      PrintCell(f.first, f.percent, f.second);
      break;
    }
    default: break;
  }
  if (k.timePrintFlag >= 2 && seconds_) seconds_->Print(k.timeX, k.timeY, remaining / 1000);
  if (k.timePrintFlag >= 3 && k.timePrintFlag <= 5 && fraction_)
    fraction_->Print(k.timeX2, k.timeY2, GetFractionValue(remaining));
}
