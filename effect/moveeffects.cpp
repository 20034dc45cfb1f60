/*
 * Provides two picture-moving effects. The plain move only waits: SetParam starts the channel with
 * its duration, CheckBusy reports busy until the counter reaches it, and Finish snaps the draw and
 * source rectangles to their end values. The special move redraws the channel's picture each
 * frame, offset along a straight, eased or quadratic path, with opacity, zoom and a signed colour
 * shift. Each of these four properties runs its own cycle of period, repeat flag, curve code and
 * ramp. Print writes the cycle positions back into parameters that SetParam zeroes, then picks one
 * of five blits depending on zoom, shift and opacity.
 */
#include "effect/moveeffects.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "effect/calcucurve.h"
#include "graphics/picture.h"
#include "graphics/screenbuffer.h"

using namespace effectstart;

// --- #52 ---

constexpr ParamDefault CEffectMove::kDefaults[] = {
    Value(kDuration, 20, "duration: frames of the move"),
};
constexpr StartTable CEffectMove::kTable{kNumber, 1, -1, kAfter, kDefaults};

CEffectMove::CEffectMove(CEffectManager* manager) : CTableStartEffect(manager, kTable) {}

int CEffectMove::SetParam(EffectChannel* record, int count, const int* values, int) {
  int p[kMaxParams];
  MakeParams(Table(), count, values, CScreenBuffer::GetWidth(), CScreenBuffer::GetHeight(), p);
  // MakeParams fills p from the given values and the table defaults, using the current screen
  // width and height. StartRecord then uses p[kDuration] as the record's duration, and its result
  // is returned unchanged.
  return StartRecord(record, kNumber, p[kDuration], p, 0);
}

int CEffectMove::Finish(EffectChannel* record, int) {
  // Four values each: the record's end rectangles become its current draw and source rectangles.
  std::copy_n(record->DrawEnd(), 4, record->DrawRect());
  std::copy_n(record->SourceEnd(), 4, record->SourceRect());
  // Clearing the effect number detaches the effect from this record.
  record->EffectNumber() = 0;
  return 1;
}

int CEffectMove::CheckBusy(EffectChannel* record, int) {
  // Busy while the counter is below the duration; a duration of zero or less is never busy.
  return record->Counter() < record->Duration() ? 1 : 0;
}

// --- #61 ---

namespace {

// The values of one animation's timing: repeat flag, period, curve code,
// ramp.
struct Timing {
  // Each field holds a parameter index, not a value; it is read through r.Param.
  int repeat, period, code, ramp;
};
using M = CEffectSpecialMove;
constexpr Timing kMoveTiming{M::kMoveRepeats, M::kMovePeriod, M::kMoveCurve, M::kMoveRamp};
constexpr Timing kOpacityTiming{M::kOpacityRepeats, M::kOpacityPeriod, M::kOpacityCurve,
                                M::kOpacityRamp};
constexpr Timing kZoomTiming{M::kZoomRepeats, M::kZoomPeriod, M::kZoomCurve, M::kZoomRamp};
constexpr Timing kColourTiming{M::kColourRepeats, M::kColourPeriod, M::kColourCurve,
                               M::kColourRamp};

// An animation's period (at least 1) and its position in it at the counter.
struct Cycle {
  int position, period;
};

Cycle CycleOf(const EffectChannel& r, const Timing& t) {
  // A period of zero or less is treated as 1, which keeps the modulo below from dividing by zero.
  const int period = std::max(r.Param(t.period), 1);
  int position = r.Counter();
  // Example with period 10 and counter 23: with repeats set the position is 3; without them it
  // holds at 10, the end of the cycle. A negative counter is clamped to 0 on the next line.
  if (position >= period) position = r.Param(t.repeat) != 0 ? position % period : period;
  return {std::clamp(position, 0, period), period};
}

int Curve(const EffectChannel& r, const Cycle& c, const Timing& t, int from, int to) {
  // The cycle position and period take the place of the counter and duration, so each property can
  // loop independently of the effect's duration.
  return CalcuCurve(c.position, c.period, from, to, r.Param(t.ramp), r.Param(t.code));
}

// The offset of path kind `kind` at progress m (0..1000) of the move from
// `start` to `end` (for kind 2 `start` is the curve's control point and the
// curve starts at no offset); kinds other than 0, 1, 2 give none.
int64_t PathOffset(int kind, int m, int start, int end) {
  // Example with start 0, end 200 and m 500: kind 0 gives 100, and kind 1 also gives about 100
  // because f is exactly 0.5 at the midpoint.
  switch (kind) {
    case 0:
      return (int64_t{end} - start) * m / 1000 + start;
    case 1: {
      // A cosine ease from 0 to 1 that starts and ends slowly; the clamp keeps f in range even if
      // m leaves 0..1000.
      const double f = std::clamp((1 - std::cos(m * 3.14159 / 1000)) * 0.5, 0.0, 1.0);
      return int64_t{ClampToInt((static_cast<double>(end) - start) * f + 0.5)} + start;
    }
    case 2: {
      const double t = m * 0.001;
      // This is a quadratic Bezier curve from 0 through the control point start to end. Example: m
      // 500, start 100, end 200 gives 50 + 50 = 100, plus 0.5 for rounding.
      return ClampToInt(2 * t * (1 - t) * start + t * t * end + 0.5);
    }
    default:
      return 0;
  }
}

}  // namespace

// Offsets from the draw position, opacity and zoom in percent, a signed
// colour shift. The cycle positions have no defaults: SetParam clears them.
constexpr ParamDefault CEffectSpecialMove::kDefaults[] = {
    Value(kDuration, 20, "duration: frames"),
    Value(kPathKind, 0, "path kind: 0 a straight line, 1 an eased line, 2 a quadratic curve"),
    Value(kTransparent, 1, "transparent: 1 draws with the mask, 0 opaque"),
    Value(kMoveRepeats, 1, "move repeats: 1 the move repeats, 0 runs once"),
    Same(kMovePeriod, kDuration, "move period: frames of one move"),
    Value(kMoveCurve, 0, "move curve: its progress curve"),
    Value(kMoveRamp, 0, "move ramp"),
    Value(kStartX, 0, "start x: offset from the picture's place at the start (path kind 2: the control point)"),
    Value(kStartY, 0, "start y"),
    Value(kEndX, 0, "end x: offset at the end"),
    Value(kEndY, 0, "end y"),
    Value(kEndOpacity, 100, "end opacity: percent at the end"),
    Same(kStartOpacity, kEndOpacity, "start opacity: percent at the start"),
    Same(kOpacityRepeats, kMoveRepeats, "opacity repeats: 1 repeats"),
    Same(kOpacityPeriod, kMovePeriod, "opacity period: frames"),
    Same(kOpacityCurve, kMoveCurve, "opacity curve"),
    Same(kOpacityRamp, kMoveRamp, "opacity ramp"),
    NoDefault(kMovePosition, "move position: where the move's cycle stands (the effect writes it)"),
    NoDefault(kOpacityPosition, "opacity position: where the opacity's cycle stands (the effect writes it)"),
    Same(kZoomRepeats, kMoveRepeats, "zoom repeats: 1 repeats"),
    Same(kZoomPeriod, kMovePeriod, "zoom period: frames"),
    Same(kZoomCurve, kMoveCurve, "zoom curve"),
    Same(kZoomRamp, kMoveRamp, "zoom ramp"),
    Value(kEndZoomX, 100, "end zoom x: percent at the end"),
    Value(kEndZoomY, 100, "end zoom y: percent"),
    Same(kStartZoomX, kEndZoomX, "start zoom x: percent at the start"),
    Same(kStartZoomY, kEndZoomY, "start zoom y"),
    Same(kColourRepeats, kMoveRepeats, "colour repeats: 1 repeats"),
    Same(kColourPeriod, kMovePeriod, "colour period: frames"),
    Same(kColourCurve, kMoveCurve, "colour curve"),
    Same(kColourRamp, kMoveRamp, "colour ramp"),
    Value(kEndRed, 0, "end red: colour shift at the end", kColourShift),
    Value(kEndGreen, 0, "end green", kColourShift),
    Value(kEndBlue, 0, "end blue", kColourShift),
    Same(kStartRed, kEndRed, "start red: colour shift at the start"),
    Same(kStartGreen, kEndGreen, "start green"),
    Same(kStartBlue, kEndBlue, "start blue"),
};

constexpr StartTable CEffectSpecialMove::kTable{kNumber, 37, -1, kAfter, kDefaults};

CEffectSpecialMove::CEffectSpecialMove(CEffectManager* manager)
    : CTableStartEffect(manager, kTable) {}

int CEffectSpecialMove::SetParam(EffectChannel* record, int count, const int* values, int channel) {
  // The base result is discarded, and this override always returns 1.
  CTableStartEffect::SetParam(record, count, values, channel);
  // kZoomPosition and kColourPosition have no entries in kDefaults, so they are set only here.
  for (int out : {int{kMovePosition}, int{kOpacityPosition}, kZoomPosition, kColourPosition})
    record->Param(out) = 0;
  return 1;
}

void CEffectSpecialMove::Print(EffectChannel* record, int) {
  EffectChannel& r = *record;
  const Cycle move = CycleOf(r, kMoveTiming), opacityCycle = CycleOf(r, kOpacityTiming);
  const Cycle zoom = CycleOf(r, kZoomTiming), colour = CycleOf(r, kColourTiming);
  // The positions are written before the picture and opacity checks, so they advance even on
  // frames that draw nothing.
  r.Param(kMovePosition) = move.position;
  r.Param(kOpacityPosition) = opacityCycle.position;
  r.Param(kZoomPosition) = zoom.position;
  r.Param(kColourPosition) = colour.position;

  // When start and end opacity match, the curve is skipped and the value is used as is.
  const int opacity =
      r.Param(kStartOpacity) == r.Param(kEndOpacity)
          ? r.Param(kEndOpacity)
          : Curve(r, opacityCycle, kOpacityTiming, r.Param(kStartOpacity), r.Param(kEndOpacity));
  // Zoom counts as on only when some zoom percent differs from 100. Otherwise zx and zy are
  // computed but not used.
  const bool zoomed = r.Param(kEndZoomX) != 100 || r.Param(kEndZoomY) != 100 ||
                      r.Param(kStartZoomX) != 100 || r.Param(kStartZoomY) != 100;
  // Converts percent to per-mille so the curve works at finer steps. Example: 150 becomes 1500,
  // and the 0.001 factor below turns that into 1.5.
  auto tenfold = [&](int i) { return ClampToInt(r.Param(i) * 10.0); };
  const double zx = Curve(r, zoom, kZoomTiming, tenfold(kStartZoomX), tenfold(kEndZoomX)) * 0.001;
  const double zy = Curve(r, zoom, kZoomTiming, tenfold(kStartZoomY), tenfold(kEndZoomY)) * 0.001;
  static constexpr int kEnds[3] = {kEndRed, kEndGreen, kEndBlue};
  static constexpr int kStarts[3] = {kStartRed, kStartGreen, kStartBlue};
  bool shifted = false;
  int shift[3];
  for (int i = 0; i < 3; ++i) {
    shifted = shifted || r.Param(kEnds[i]) != 0 || r.Param(kStarts[i]) != 0;
    shift[i] = Curve(r, colour, kColourTiming, r.Param(kStarts[i]), r.Param(kEnds[i]));
  }
  // m is the move's progress on a 0..1000 scale, which PathOffset expects.
  const int m = Curve(r, move, kMoveTiming, 0, 1000);
  const int64_t dx = PathOffset(r.Param(kPathKind), m, r.Param(kStartX), r.Param(kEndX));
  const int64_t dy = PathOffset(r.Param(kPathKind), m, r.Param(kStartY), r.Param(kEndY));

  CPicture* picture = RecordPicture(r);
  // Nothing is drawn without a picture or at zero opacity.
  if (!picture || opacity == 0) return;
  const int trans = r.Param(kTransparent) != 0 ? 1 : 0;
  const int w = picture->GetWidth(), h = picture->GetHeight();
  // Offsets are added in 64 bits and narrowed with Clamp32 only when a blit is called.
  int64_t x = int64_t{r.DrawRect()[0]} + dx, y = int64_t{r.DrawRect()[1]} + dy;
  // Unzoomed, a colour shift uses ColorAddBlt; otherwise full opacity uses a plain Blt with the
  // mask flag, and partial opacity uses TransLucentBlt3.
  if (!zoomed) {
    if (shifted)
      picture->ColorAddBlt(Clamp32(x), Clamp32(y), 0, 0, w, h, trans, shift[0], shift[1], shift[2],
                           opacity);
    else if (opacity == 100)
      picture->Blt(Clamp32(x), Clamp32(y), 0, 0, w, h, trans);
    else
      picture->TransLucentBlt3(Clamp32(x), Clamp32(y), 0, 0, w, h, opacity);
    return;
  }
  // Example: a 200 by 100 picture at 150% by 50% becomes 300 by 50.
  const int zw = ClampToInt(w * zx + 0.5), zh = ClampToInt(h * zy + 0.5);
  // A zoom that shrinks either side to zero or below draws nothing.
  if (zw <= 0 || zh <= 0) return;
  // The zoomed picture keeps its centre.
  x += (int64_t{w} - zw) / 2;
  // Continuing the example: x moves by (200 - 300) / 2 = -50 and y by (100 - 50) / 2 = 25.
  y += (int64_t{h} - zh) / 2;
  // Zoomed draws always pass opacity and the mask flag; StretchAddSubBlt also takes the three
  // shifts.
  if (shifted)
    picture->StretchAddSubBlt(Clamp32(x), Clamp32(y), zw, zh, 0, 0, w, h, opacity, trans, shift[0],
                              shift[1], shift[2]);
  else
    picture->StretchBlt(Clamp32(x), Clamp32(y), zw, zh, 0, 0, w, h, opacity, trans);
}
