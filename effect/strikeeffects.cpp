/*
 * Two effects that draw a character's picture. #86 cuts it along a straight line through a point
 * at an angle, then draws the two sides from one shared per-row table of cut positions (splits_),
 * each side offset along the cut by a curve-driven distance and drawn at a curve-driven opacity.
 * #48 redraws the picture row by row: each row is shifted sideways at random by the tremble width,
 * and after the wait the whole picture sinks toward the bottom of the screen. SetParam and Calcu
 * size or clamp state before Print reads the values and draws at the manager's draw position.
 */
#include "effect/strikeeffects.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "effect/calcucurve.h"
#include "effect/effectmanager.h"
#include "graphics/picture.h"
#include "graphics/screenbuffer.h"
#include "setup/random.h"

using namespace effectstart;

namespace {


// v into lo..hi, lo winning when the range is empty (a tiny screen).
int64_t Into(int64_t v, int64_t lo, int64_t hi) { return std::max(lo, std::min(v, hi)); }

// trunc(v + 0.5) toward zero, held to the int range.
int64_t RoundHalf(double v) { return ClampToInt(v + 0.5); }

}  // namespace

// --- #86 ---

// The angle in degrees, the slide in pixels, the point on the cut,
// opacity in percent.
constexpr ParamDefault CEffectZantetsu::kDefaults[] = {
    Value(kDuration, 20, "duration: frames"),
    Value(kAngle, 0, "angle: of the cut, degrees", Takes{-90, 90}),
    Value(kSlide, 100, "slide: pixels the pieces move apart at the end"),
    Value(kPointX, Width(1, 2), "point x: a point the cut passes through"),
    Value(kPointY, Height(1, 2), "point y"),
    Value(kSpare, 2, "unused: kept"),
    Value(kPieces, 1, "pieces: 1 the left piece slides, 2 the right one, 3 both the opposite ways"),
    Value(kSlideCurve, 0, "slide curve"),
    Value(kSlideRamp, 0, "slide ramp"),
    Value(kEndOpacity, 100, "end opacity: percent at the end"),
    Value(kStartOpacity, 0, "start opacity: percent at the start"),
    Value(kOpacityCurve, 0, "opacity curve"),
    Value(kOpacityRamp, 0, "opacity ramp"),
};

constexpr StartTable CEffectZantetsu::kTable{kNumber, 13, -1, kEach, kDefaults};

CEffectZantetsu::CEffectZantetsu(CEffectManager* manager) : CCharaFilterEffect(manager, kTable) {}

// Only grows the table, so a longer one made by an earlier Print (sized to the picture's height)
// is kept.
void CEffectZantetsu::EnsureSplits(int rows) {
  if (static_cast<int>(splits_.size()) < rows) splits_.resize(rows);
}

int CEffectZantetsu::SetParam(EffectChannel* record, int count, const int* values, int channel) {
  EnsureSplits(CScreenBuffer::GetHeight());
  return CCharaFilterEffect::SetParam(record, count, values, channel);
}

void CEffectZantetsu::Calcu(EffectChannel*, int) { EnsureSplits(CScreenBuffer::GetHeight()); }

// Fills out[0..rows) with the cut's x on each row, held to 0..w. For example, at a = 45 the slope
// k is -1, and with px = 100, py = 50, row 40 gets 100 + RoundHalf(10) = 110.
void CEffectZantetsu::MakeSplits(int a, int px, int py, int w, int h, int rows, int* out) {
  const int upper = std::min(py, h);
  // Here the tangent has no finite value, so the cut is horizontal. At 90 the rows above py split
  // at w and the rest at 0; at -90 it is the other way round.
  if (a == -90 || a == 90) {
    for (int r = 0; r < rows; ++r) out[r] = (r < upper) == (a == 90) ? w : 0;
    return;
  }
  // Degrees to radians. The cut's x moves by k = -tan(a) for each row it goes down.
  const double rad = a / 360.0 * kTwoPi;
  const double k = -std::sin(rad) / std::cos(rad);
  for (int r = 0; r < rows; ++r)
    out[r] = static_cast<int>(Into(px + RoundHalf(k * (r - py)), 0, w));
}

void CEffectZantetsu::Print(EffectChannel* record, int channel) {
  const int W = CScreenBuffer::GetWidth(), H = CScreenBuffer::GetHeight();
  const EffectChannel& r = *record;
  CPicture* picture = Picture32(r);
  if (!picture || W <= 0 || H <= 0) return;
  const int a = std::clamp(r.Param(kAngle), -90, 90);
  const double rad = a / 360.0 * kTwoPi;
  const int px = static_cast<int>(Into(r.Param(kPointX), 1, W - 2));
  const int py = static_cast<int>(Into(r.Param(kPointY), 1, H - 2));
  // Progress from 0 to 10000 along the slide curve, scaled by the slide value into a distance in
  // pixels.
  const int t = Curve(r, 0, 10000, r.Param(kSlideRamp), r.Param(kSlideCurve));
  const double d = double(t) * r.Param(kSlide) / 10000.0;
  int mL = 0, mR = 0;
  // Direction multipliers for the left and right side. With 3 the two sides move opposite ways;
  // any other value leaves both in place.
  switch (r.Param(kPieces)) {
    case 1: mL = 1; break;
    case 2: mR = 1; break;
    case 3: mL = 1, mR = -1; break;
    default: break;
  }
  // (-sin, cos) runs along the cut itself (for a = 0 the cut is vertical and the slide points
  // straight down), so the sides slide past each other.
  const double sx = -std::sin(rad) * d, sy = std::cos(rad) * d;
  // The table is read by picture row: one entry for every row of either.
  const int rows = std::max(H, picture->GetHeight());
  EnsureSplits(rows);
  MakeSplits(a, px, py, W, H, rows, splits_.data());
  const int o = Curve(r, r.Param(kStartOpacity), r.Param(kEndOpacity), r.Param(kOpacityRamp),
                      r.Param(kOpacityCurve));
  int x = 0, y = 0;
  manager_->GetDrawPos(channel, &x, &y);
  const int pw = picture->GetWidth(), ph = picture->GetHeight();
  // The offset is rounded half up toward zero and added in 64 bits, then held to the int range, so
  // large slides cannot overflow.
  auto at = [](int base, double offset) { return Clamp32(base + RoundHalf(offset)); };
  picture->SplitBltLeft(at(x, sx * mL), at(y, sy * mL), 0, 0, pw, ph, 1, splits_.data(), o);
  picture->SplitBltRight(at(x, sx * mR), at(y, sy * mR), 0, 0, pw, ph, 1, splits_.data(), o);
}

// --- #48 ---

// The wait in frames, the tremble's width in pixels, opacity in percent.
constexpr ParamDefault CEffectBossDeath::kDefaults[] = {
    Value(kDuration, 20, "duration: frames"),
    Value(kWait, 0, "wait: frames of trembling before it sinks"),
    Value(kEndTremble, 8, "end tremble: pixels at the end"),
    Same(kStartTremble, kEndTremble, "start tremble: pixels at the start"),
    Value(kTrembleCurve, 0, "tremble curve"),
    Value(kTrembleRamp, 0, "tremble ramp"),
    Value(kTranslucent, 0, "translucent: 1 fades it as well"),
    Value(kEndOpacity, 50, "end opacity: percent at the end"),
    Same(kStartOpacity, kEndOpacity, "start opacity: percent at the start"),
    Value(kOpacityCurve, 0, "opacity curve"),
    Value(kOpacityRamp, 0, "opacity ramp"),
};

constexpr StartTable CEffectBossDeath::kTable{kNumber, 11, -1, kEach, kDefaults};

CEffectBossDeath::CEffectBossDeath(CEffectManager* manager) : CCharaFilterEffect(manager, kTable) {}

int CEffectBossDeath::SetParam(EffectChannel* record, int count, const int* values, int channel) {
  const int result = CCharaFilterEffect::SetParam(record, count, values, channel);
  int& wait = record->Param(kWait);
  // Keeps the wait below the duration so that Sink's span stays at least one frame. The sum is
  // done in 64 bits so that a duration of INT_MIN cannot overflow.
  wait = Clamp32(std::min<int64_t>(wait, int64_t{record->Param(kDuration)} - 1));
  return result;
}

// Ends the effect on this record: clears its active flag and effect number, and restores the
// channel's own opaque setting.
int CEffectBossDeath::Finish(EffectChannel* record, int channel) {
  record->Active() = 0;
  record->EffectNumber() = 0;
  record->Opaque() = CEffectManager::IsOpaqueChannel(channel);
  return 1;
}

// How far the picture has sunk: 0 during the wait, then h scaled by the part of the remaining
// frames that has passed. For example, with duration 20, wait 4, h 480 and counter 12, span is 16,
// e is 8 and the result is 240.
int CEffectBossDeath::Sink(const EffectChannel& r, int h) {
  const int64_t wait = r.Param(kWait), counter = r.Counter();
  if (counter < wait) return 0;
  const int64_t span = std::max<int64_t>(int64_t{r.Duration()} - wait, 1);
  const int64_t e = Into(counter - wait, 0, span);
  return static_cast<int>(e * h / span);
}

void CEffectBossDeath::Print(EffectChannel* record, int channel) {
  const int H = CScreenBuffer::GetHeight();
  const EffectChannel& r = *record;
  CPicture* picture = RecordPicture(r);
  if (!picture || !picture->IsLoaded() || !CScreenBuffer::GetBuffer() || H <= 0) return;
  const int64_t j = Curve(r, r.Param(kStartTremble), r.Param(kEndTremble), r.Param(kTrembleRamp),
                          r.Param(kTrembleCurve));
  const int o = Curve(r, r.Param(kStartOpacity), r.Param(kEndOpacity), r.Param(kOpacityRamp),
                      r.Param(kOpacityCurve));
  const int s = Sink(r, H);
  // Fully sunk: nothing left on screen.
  if (s >= H) return;
  int x0 = 0, y0 = 0;
  manager_->GetDrawPos(channel, &x0, &y0);
  const int pw = picture->GetWidth();
  const bool translucent = r.Param(kTranslucent) != 0;
  // Picture row i goes to screen row s + i. Rows that would fall below the screen are not drawn.
  for (int i = 0; i < H - s; ++i) {
    int64_t x = x0;
    // One crt::rand draw per row while trembling, giving each row its own offset.
    if (j > 0) x += crt::rand() % (2 * j) - j;
    if (translucent)
      picture->TransLucentBlt3(Clamp32(x), s + i, 0, i, pw, 1, o);
    else
      picture->Blt(Clamp32(x), s + i, 0, i, pw, 1, 1);
  }
}
