/*
 * Turns effect-channel parameters into one filled shape per frame: an ellipse, a ring bounded by
 * an outer and an inner ellipse, a box stepped linearly between lead and tail frames, or one flat
 * colour over the whole screen. Each effect pairs a defaults table with a StartTable. Its Print
 * reads the channel's parameters at the current counter and passes the resulting values to a
 * filler function fixed at construction. The Add subclasses share their base's defaults and Print
 * and differ only in the table object and the filler they pass in. Ellipse and ring values all go
 * through the local Curve helper, so each value group follows its own curve code and ramp.
 */
#include "effect/geoeffects.h"

#include <cstdint>

#include "effect/calcucurve.h"
#include "graphics/allgeo.h"
#include "graphics/screenbuffer.h"

using namespace effectstart;

namespace {


// A value at the record's counter, from its start to its end value on the
// curve code and ramp of its group.
int Curve(const EffectChannel& r, int start, int end, int curve, int ramp) {
  // CalcuCurve takes the counter and duration as position and span, then the two values, then the
  // ramp before the curve code, which is the reverse of this helper's parameter order.
  return CalcuCurve(r.Counter(), r.Duration(), r.Param(start), r.Param(end), r.Param(ramp),
                    r.Param(curve));
}

}  // namespace

// --- #87, #115 ---

// Each start value defaults to its end value.
constexpr ParamDefault CEffectGeoCircle::kDefaults[] = {
    Value(kDuration, 20, "duration: frames"),
    Value(kEndX, Width(1, 2), "end x: the ellipse's centre at the end"),
    Value(kEndY, Height(1, 2), "end y"),
    Value(kEndRadiusX, 100, "end radius x: pixels at the end"),
    Value(kEndRadiusY, 100, "end radius y"),
    Value(kEndRed, 128, "end red: of the colour at the end (#115: negative subtracts)", kColourShift),
    Value(kEndGreen, 128, "end green", kColourShift),
    Value(kEndBlue, 128, "end blue", kColourShift),
    Value(kEndStrength, 100, "end strength: percent at the end"),
    Same(kStartX, kEndX, "start x: the centre at the start"),
    Same(kStartY, kEndY, "start y"),
    Value(kCentreCurve, 0, "centre curve"),
    Value(kCentreRamp, 0, "centre ramp"),
    Same(kStartRadiusX, kEndRadiusX, "start radius x"),
    Same(kStartRadiusY, kEndRadiusY, "start radius y"),
    Value(kRadiusCurve, 0, "radius curve"),
    Value(kRadiusRamp, 0, "radius ramp"),
    Same(kStartRed, kEndRed, "start red"),
    Same(kStartGreen, kEndGreen, "start green"),
    Same(kStartBlue, kEndBlue, "start blue"),
    Value(kColourCurve, 0, "colour curve"),
    Value(kColourRamp, 0, "colour ramp"),
    Same(kStartStrength, kEndStrength, "start strength: percent at the start"),
    Value(kStrengthCurve, 0, "strength curve"),
    Value(kStrengthRamp, 0, "strength ramp"),
};

// Every Same entry in these tables is listed after the entry it copies.
constexpr StartTable CEffectGeoCircle::kTable{kNumber, 25, -1, kAfter, kDefaults};
// Uses the same kDefaults as the plain circle, so both effects accept identical parameters and
// defaults.
constexpr StartTable CEffectGeoCircleAdd::kTable{kNumber, 25, -1, kAfter, kDefaults};

// Delegates to the protected constructor with CAllGeo::TransCircleFill; the Add subclass passes
// CAllGeo::AddCircleFill instead and inherits Print unchanged.
CEffectGeoCircle::CEffectGeoCircle(CEffectManager* manager)
    : CEffectGeoCircle(manager, kTable, &CAllGeo::TransCircleFill) {}

CEffectGeoCircle::CEffectGeoCircle(CEffectManager* manager, const StartTable& table,
                                   ShapeFiller filler)
    : CTableStartEffect(manager, table), filler_(filler) {}

CEffectGeoCircleAdd::CEffectGeoCircleAdd(CEffectManager* manager)
    : CEffectGeoCircle(manager, kTable, &CAllGeo::AddCircleFill) {}

// The int argument is ignored.
void CEffectGeoCircle::Print(EffectChannel* record, int) {
  const EffectChannel& r = *record;
  // The filler gets eight values in order: centre x, centre y, radius x, radius y, red, green,
  // blue, strength. Both centre axes share one curve and ramp, as do both radii and all three
  // colour channels, so each group moves in step.
  filler_(Curve(r, kStartX, kEndX, kCentreCurve, kCentreRamp),
          Curve(r, kStartY, kEndY, kCentreCurve, kCentreRamp),
          Curve(r, kStartRadiusX, kEndRadiusX, kRadiusCurve, kRadiusRamp),
          Curve(r, kStartRadiusY, kEndRadiusY, kRadiusCurve, kRadiusRamp),
          Curve(r, kStartRed, kEndRed, kColourCurve, kColourRamp),
          Curve(r, kStartGreen, kEndGreen, kColourCurve, kColourRamp),
          Curve(r, kStartBlue, kEndBlue, kColourCurve, kColourRamp),
          Curve(r, kStartStrength, kEndStrength, kStrengthCurve, kStrengthRamp));
}

// --- #89, #116 ---

// Each start value defaults to its end value.
constexpr ParamDefault CEffectGeoTorus::kDefaults[] = {
    Value(kDuration, 20, "duration: frames"),
    Value(kEndOuterX, Width(1, 2), "end outer x: the outer ellipse's centre at the end"),
    Value(kEndOuterY, Height(1, 2), "end outer y"),
    Value(kEndOuterRadiusX, 100, "end outer radius x"),
    Value(kEndOuterRadiusY, 100, "end outer radius y"),
    Value(kEndInnerX, Width(1, 2), "end inner x: the inner ellipse's centre at the end"),
    Value(kEndInnerY, Height(1, 2), "end inner y"),
    Value(kEndInnerRadiusX, 50, "end inner radius x"),
    Value(kEndInnerRadiusY, 50, "end inner radius y"),
    Value(kEndRed, 128, "end red: of the ring at the end (#116: negative subtracts)", kColourShift),
    Value(kEndGreen, 128, "end green", kColourShift),
    Value(kEndBlue, 128, "end blue", kColourShift),
    Value(kEndStrength, 100, "end strength: percent at the end"),
    Same(kStartOuterX, kEndOuterX, "start outer x"),
    Same(kStartOuterY, kEndOuterY, "start outer y"),
    Same(kStartInnerX, kEndInnerX, "start inner x"),
    Same(kStartInnerY, kEndInnerY, "start inner y"),
    Value(kCentreCurve, 0, "centre curve"),
    Value(kCentreRamp, 0, "centre ramp"),
    Same(kStartOuterRadiusX, kEndOuterRadiusX, "start outer radius x"),
    Same(kStartOuterRadiusY, kEndOuterRadiusY, "start outer radius y"),
    Same(kStartInnerRadiusX, kEndInnerRadiusX, "start inner radius x"),
    Same(kStartInnerRadiusY, kEndInnerRadiusY, "start inner radius y"),
    Value(kRadiusCurve, 0, "radius curve"),
    Value(kRadiusRamp, 0, "radius ramp"),
    Same(kStartRed, kEndRed, "start red"),
    Same(kStartGreen, kEndGreen, "start green"),
    Same(kStartBlue, kEndBlue, "start blue"),
    Value(kColourCurve, 0, "colour curve"),
    Value(kColourRamp, 0, "colour ramp"),
    Same(kStartStrength, kEndStrength, "start strength"),
    Value(kStrengthCurve, 0, "strength curve"),
    Value(kStrengthRamp, 0, "strength ramp"),
};

// Both tables share kDefaults, so the plain and Add rings take identical parameters.
constexpr StartTable CEffectGeoTorus::kTable{kNumber, 33, -1, kAfter, kDefaults};
constexpr StartTable CEffectGeoTorusAdd::kTable{kNumber, 33, -1, kAfter, kDefaults};

// Uses CAllGeo::TransTorusFill; the Add subclass passes CAllGeo::AddTorusFill through the same
// protected constructor.
CEffectGeoTorus::CEffectGeoTorus(CEffectManager* manager)
    : CEffectGeoTorus(manager, kTable, &CAllGeo::TransTorusFill) {}

CEffectGeoTorus::CEffectGeoTorus(CEffectManager* manager, const StartTable& table,
                                 RingFiller filler)
    : CTableStartEffect(manager, table), filler_(filler) {}

CEffectGeoTorusAdd::CEffectGeoTorusAdd(CEffectManager* manager)
    : CEffectGeoTorus(manager, kTable, &CAllGeo::AddTorusFill) {}

void CEffectGeoTorus::Print(EffectChannel* record, int) {
  const EffectChannel& r = *record;
  // The lambdas bind each group's curve code and ramp, so every value in a group shares one
  // progress shape.
  const auto centre = [&](int start, int end) {
    return Curve(r, start, end, kCentreCurve, kCentreRamp);
  };
  const auto radius = [&](int start, int end) {
    return Curve(r, start, end, kRadiusCurve, kRadiusRamp);
  };
  const auto colour = [&](int start, int end) {
    return Curve(r, start, end, kColourCurve, kColourRamp);
  };
  // The twelve arguments are: outer centre x and y, outer radii x and y, inner centre x and y,
  // inner radii x and y, red, green, blue and strength. The inner centre uses the centre curve,
  // not a separate one.
  filler_(centre(kStartOuterX, kEndOuterX), centre(kStartOuterY, kEndOuterY),
          radius(kStartOuterRadiusX, kEndOuterRadiusX),
          radius(kStartOuterRadiusY, kEndOuterRadiusY), centre(kStartInnerX, kEndInnerX),
          centre(kStartInnerY, kEndInnerY), radius(kStartInnerRadiusX, kEndInnerRadiusX),
          radius(kStartInnerRadiusY, kEndInnerRadiusY), colour(kStartRed, kEndRed),
          colour(kStartGreen, kEndGreen), colour(kStartBlue, kEndBlue),
          Curve(r, kStartStrength, kEndStrength, kStrengthCurve, kStrengthRamp));
}

// --- #114, #118 ---

// Each end value defaults to its start value.
constexpr ParamDefault CEffectGeoBox::kDefaults[] = {
    Value(kDuration, 20, "duration: frames"),
    Value(kLeadFrames, 0, "lead frames: frames at the start drawing nothing"),
    Value(kTailFrames, 0, "tail frames: frames at the end drawing nothing"),
    Value(kStartWidth, 100, "start width (#118: the ellipse's radius x)"),
    Value(kStartHeight, 100, "start height (#118: radius y)"),
    Same(kEndWidth, kStartWidth, "end width"),
    Same(kEndHeight, kStartHeight, "end height"),
    Value(kStartRed, 128, "start red", kColourPart),
    Value(kStartGreen, 128, "start green", kColourPart),
    Value(kStartBlue, 128, "start blue", kColourPart),
    Same(kEndRed, kStartRed, "end red"),
    Same(kEndGreen, kStartGreen, "end green"),
    Same(kEndBlue, kStartBlue, "end blue"),
    Value(kStartX, Width(1, 2), "start x: left of the box (#118: the centre)"),
    Value(kStartY, Height(1, 2), "start y"),
    Same(kEndX, kStartX, "end x"),
    Same(kEndY, kStartY, "end y"),
};

// Both box tables share kDefaults; unlike the ellipse and ring, each end value here copies its
// start value.
constexpr StartTable CEffectGeoBox::kTable{kNumber, 24, -1, kAfter, kDefaults};
constexpr StartTable CEffectGeoBoxAdd::kTable{kNumber, 24, -1, kAfter, kDefaults};

CEffectGeoBox::CEffectGeoBox(CEffectManager* manager)
    : CEffectGeoBox(manager, kTable, &CAllGeo::TransBoxFill) {}

CEffectGeoBox::CEffectGeoBox(CEffectManager* manager, const StartTable& table, ShapeFiller filler)
    : CTableStartEffect(manager, table), filler_(filler) {}

// This passes CAllGeo::TransCircleFill, while the base box passes CAllGeo::TransBoxFill.
CEffectGeoBoxAdd::CEffectGeoBoxAdd(CEffectManager* manager)
    : CEffectGeoBox(manager, kTable, &CAllGeo::TransCircleFill) {}

void CEffectGeoBox::Print(EffectChannel* record, int) {
  const EffectChannel& r = *record;
  // c is the raw counter and k counts frames since the lead frames ended; both are 64-bit, so
  // subtracting a large parameter cannot overflow int.
  const int64_t c = r.Counter(), k = c - r.Param(kLeadFrames);
  // span is the number of drawing frames, that is, the duration minus the lead and tail frames.
  const int64_t span = int64_t{r.Duration()} - r.Param(kLeadFrames) - r.Param(kTailFrames);
  // Draws only while lead <= c < duration - tail. Example: duration 20, lead 2, tail 3 gives span
  // 15; counters 0 and 1 return early, 2 through 16 draw with k from 0 to 14, and 17 onward
  // return. A span of zero or less draws nothing and so avoids dividing by zero.
  if (k < 0 || c >= int64_t{r.Duration()} - r.Param(kTailFrames) || span <= 0) return;
  // 0 <= k < span, so each value lies between its start and its end; the
  // product alone needs more than 64 bits.
  auto step = [&](int start, int end) {
    // The step is linear and truncates toward zero. Example: start x 100, end x 250, k 5, span 15
    // gives 100 + 150 * 5 / 15 = 150.
    const __int128 from = r.Param(start);
    return static_cast<int>(from + (r.Param(end) - from) * k / span);
  };
  // Strength is always 100, so the box has no strength parameters or curves.
  filler_(step(kStartX, kEndX), step(kStartY, kEndY), step(kStartWidth, kEndWidth),
          step(kStartHeight, kEndHeight), step(kStartRed, kEndRed), step(kStartGreen, kEndGreen),
          step(kStartBlue, kEndBlue), 100);
}

// --- #88, #117 ---

constexpr ParamDefault CEffectGeoPolygon::kDefaults[] = {
    Value(kRed, 0, "red: of the whole screen", kColourPart),
    Same(kGreen, kRed, "green", kColourPart),
    Same(kBlue, kGreen, "blue", kColourPart),
};

// Both tables share kDefaults.
constexpr StartTable CEffectGeoPolygon::kTable{kNumber, 3, 9999, kAfter, kDefaults};
constexpr StartTable CEffectGeoPolygonAdd::kTable{kNumber, 3, 9999, kAfter, kDefaults};

CEffectGeoPolygon::CEffectGeoPolygon(CEffectManager* manager)
    : CTableStartEffect(manager, kTable) {}

// Uses a CEffectGeoPolygon constructor that takes a table, passing the Add class's own kTable.
CEffectGeoPolygonAdd::CEffectGeoPolygonAdd(CEffectManager* manager)
    : CEffectGeoPolygon(manager, kTable) {}

void CEffectGeoPolygon::Print(EffectChannel* record, int) {
  // Fills the whole screen with one colour; the counter and duration play no part. Because green
  // copies red and blue copies green, giving only red, say 64, yields all three channels at 64.
  FillScreenBytes(record->Param(kRed), record->Param(kGreen), record->Param(kBlue));
}
