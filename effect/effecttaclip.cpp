/*
 * Draws a picture through a moving clip, either the half-plane beside a line or a rectangle, then
 * an optional border along the clip's edge. Each frame Print moves the geometry from its start
 * values to its end values along a curve. It then marks the covered columns of every screen row as
 * a span in the manager's work buffer. Last, it blends the picture's pixels inside those spans at
 * a curved level, tinted towards a flat colour when asked.
 */
#include "effect/effecttaclip.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "effect/charapixels.h"
#include "effect/clipshape.h"
#include "effect/calcucurve.h"
#include "effect/effectcharatrans.h"
#include "effect/effectmanager.h"
#include "graphics/picture.h"
#include "graphics/screenbuffer.h"

using namespace effectstart;
using namespace clipshape;

namespace {


// The rectangle's rows and columns on the screen as spans; false when it
// has no size or lies wholly off the screen.
bool RectangleSpans(const ClipState& s, int w, int h, Span* spans) {
  // A zero width or height makes no rectangle, so a rectangle whose dy is 0 draws neither picture
  // nor border.
  if (s.dx == 0 || s.dy == 0) return false;
  // Columns run from cx for dx with the right end excluded, rows from cy for dy with the bottom
  // included: cx = 400, cy = 300, dx = -60, dy = -40 give columns 340..399 and rows 261..300.
  int64_t left = s.cx, right = s.cx + s.dx, top = s.cy;
  int64_t bottom = s.dy >= 1 ? s.cy + s.dy - 1 : s.cy + s.dy + 1;
  if (left > right) std::swap(left, right);
  if (top > bottom) std::swap(top, bottom);
  if (left >= w || top >= h || right < 0 || bottom < 0) return false;
  left = std::max<int64_t>(left, 0);
  top = std::max<int64_t>(top, 0);
  right = std::min<int64_t>(right, w);
  bottom = std::min<int64_t>(bottom, h - 1);
  for (int64_t y = top; y <= bottom; ++y)
    if (right > left) spans[y] = {static_cast<int32_t>(left), static_cast<int32_t>(right - left)};
  return true;
}

}  // namespace

// The geometry's start defaults to its end; levels and the border's
// opacity in percent, its colour going from its start to its end.
constexpr ParamDefault CEffectTaClip::kDefaults[] = {
    Value(kDuration, 20, "duration: frames"),
    Value(kEndX, 400, "end x: a point of the line, or the rectangle's corner, at the end"),
    Value(kEndY, 300, "end y"),
    Value(kEndDx, -60, "end dx: the line's direction, or the rectangle's width"),
    Value(kEndDy, -40, "end dy: or its height"),
    Value(kRectangle, 0, "rectangle: 1 a rectangle, 0 a line"),
    Value(kEndLevel, 100, "end level: percent of the picture shown at the end"),
    Same(kStartLevel, kEndLevel, "start level: percent at the start"),
    Value(kLevelCurve, 0, "level curve"),
    Value(kLevelRamp, 0, "level ramp"),
    Value(kTinted, 0, "tinted: 1 starts as a flat colour"),
    Value(kTintRamp, 0, "tint ramp"),
    Value(kTintCurve, 0, "tint curve"),
    Value(kRed, 255, "red: of the flat colour", kColourPart),
    Value(kGreen, 255, "green", kColourPart),
    Value(kBlue, 255, "blue", kColourPart),
    Value(kBorderWidth, 0, "border width: pixels (0: no border)"),
    Value(kEndBorderPercent, 100, "end border percent: the border's opacity at the end"),
    Value(kEndBorderRed, 255, "end border red"),
    Value(kEndBorderGreen, 255, "end border green"),
    Value(kEndBorderBlue, 255, "end border blue"),
    Same(kStartBorderPercent, kEndBorderPercent, "start border percent"),
    Value(kPercentCurve, 0, "percent curve"),
    Value(kPercentRamp, 0, "percent ramp"),
    Same(kStartBorderRed, kEndBorderRed, "start border red"),
    Same(kStartBorderGreen, kEndBorderGreen, "start border green"),
    Same(kStartBorderBlue, kEndBorderBlue, "start border blue"),
    Value(kColourCurve, 0, "colour curve"),
    Value(kColourRamp, 0, "colour ramp"),
    Same(kStartX, kEndX, "start x: the line's point, or the corner, at the start"),
    Same(kStartY, kEndY, "start y"),
    Same(kStartDx, kEndDx, "start dx"),
    Same(kStartDy, kEndDy, "start dy"),
    Value(kMoveCurve, 0, "move curve"),
    Value(kMoveRamp, 0, "move ramp"),
};

// 35 values kept, the duration from p0; the table lists no clamps, so the timing changes nothing.
constexpr StartTable CEffectTaClip::kTable{kNumber, 35, -1, kEach, kDefaults};

CEffectTaClip::CEffectTaClip(CEffectManager* manager) : CCharaFilterEffect(manager, kTable) {}

void CEffectTaClip::Print(EffectChannel* record, int channel) {
  const int W = CScreenBuffer::GetWidth(), H = CScreenBuffer::GetHeight();
  const EffectChannel& r = *record;
  CPicture* picture = MaskedPicture(r);
  // The work buffer must hold one Span per screen row, or nothing is drawn.
  if (!picture || W <= 0 || H <= 0 ||
      manager_->GetWorkBufferSize() < static_cast<int>(sizeof(Span)) * H)
    return;
  // The geometry moved from its start to its end.
  const int64_t t = Curve(r, 0, 10000, r.Param(kMoveRamp), r.Param(kMoveCurve));
  auto move = [&](int end, int start) {
    // Start 100, end 400 and t = 2500 give 100 + 300 * 2500 / 10000 = 175; the sums are 64-bit, so
    // far-apart values do not overflow.
    return int64_t{r.Param(start)} + (int64_t{r.Param(end)} - r.Param(start)) * t / 10000;
  };
  ClipState s{move(kEndX, kStartX), move(kEndY, kStartY), move(kEndDx, kStartDx),
              move(kEndDy, kStartDy)};
  // A line needs a direction, so a geometry of zero becomes a step along x.
  if (s.dx == 0 && s.dy == 0) s.dx = 1;
  const bool rectangle = r.Param(kRectangle) != 0;
  Span* spans = reinterpret_cast<Span*>(manager_->GetWorkBuffer());
  // Cleared first so every row outside the clip has a span of width 0.
  std::memset(spans, 0, sizeof(Span) * H);
  if (rectangle) {
    if (!RectangleSpans(s, W, H, spans)) return;
  } else {
    HalfPlaneSpans(s, W, H, spans, ProductFirst);
  }
  // The curve's value on a scale of 10000 is brought to 0..255: 5000 gives 5000 * 255 / 10000 =
  // 127.
  const int64_t level =
      int64_t{Curve(r, ScaledValue(r.Param(kStartLevel), 100), ScaledValue(r.Param(kEndLevel), 100),
                    r.Param(kLevelRamp), r.Param(kLevelCurve))} *
      255 / 10000;
  const bool tint = r.Param(kTinted) != 0;
  const int e = tint ? Curve(r, 0, 255, r.Param(kTintRamp), r.Param(kTintCurve)) : 255;
  const charatrans::FlatTint flat(e, ByteColour(r, kRed));
  // A level outside 0..255 takes the WeighPieces path below, whose weights may go past 255 or
  // below 0.
  const bool inRange = level >= 0 && level <= 255;
  // Each row's span cut to the picture's columns.
  int x0 = 0, y0 = 0;
  manager_->GetDrawPos(channel, &x0, &y0);
  const int pw = picture->GetWidth(), ph = picture->GetHeight();
  uint32_t* screen = CScreenBuffer::GetBuffer();
  const uint32_t* pixels = picture->GetPixelBuffer();
  const uint8_t* mask = picture->GetMask();
  const int64_t rowFirst = std::max<int64_t>(0, y0), rowEnd = std::min<int64_t>(H, int64_t{y0} + ph);
  for (int64_t y = rowFirst; y < rowEnd; ++y) {
    const Span span = spans[y];
    const int64_t a = std::max<int64_t>(span.first, x0);
    // The span is cut to the picture's columns: a picture at x0 = 100, 200 wide, and a span
    // 150..499 give a = 150, b = 300.
    const int64_t b = std::min<int64_t>(int64_t{span.first} + span.width, int64_t{x0} + pw);
    if (a >= b) continue;
    // Index of (a, y) in the picture: y0 = 50, y = 60, pw = 200 and a = 150 give 10 * 200 + 50 =
    // 2050.
    const size_t first = static_cast<size_t>(y - y0) * pw + static_cast<size_t>(a - x0);
    const uint32_t* source = pixels + first;
    const uint8_t* alpha = mask + first;
    // Each pixel's colour and weight; a clear pixel keeps the screen. A
    // weight beyond +-65536 saturates as that bound does.
    auto fill = [&](int x, int count, uint32_t* s, int32_t* k) {
      for (int i = 0; i < count; ++i) {
        const uint32_t m = alpha[x + i];
        s[i] = tint ? flat(source[x + i]) : source[x + i];
        // Level 300 on a full mask (255) weighs 300 * 256 >> 8 = 300.
        k[i] = m == 0 ? 0 : static_cast<int32_t>(std::clamp<int64_t>((level * (m + 1)) >> 8, -65536, 65536));
      }
    };
    uint32_t* out = screen + static_cast<size_t>(y) * W + a;
    if (inRange) {
      // Weights (level x (m + 1)) >> 8 stay within 0..255 here.
      const uint32_t lv = static_cast<uint32_t>(level);
      charapixels::BlendEach(
          out, static_cast<int>(b - a),
          [=](int i) { return tint ? flat(source[i]) : source[i]; },
          [=](int i) { return alpha[i] == 0 ? 0u : (lv * (alpha[i] + 1u)) >> 8; });
    } else {
      // Here fill's x counts from a, since source and alpha already start there.
      charapixels::WeighPieces(out, static_cast<int>(b - a), fill);
    }
  }
  const int64_t border = r.Param(kBorderWidth);
  if (border <= 0) return;
  static constexpr int kStarts[3] = {kStartBorderRed, kStartBorderGreen, kStartBorderBlue};
  static constexpr int kEnds[3] = {kEndBorderRed, kEndBorderGreen, kEndBorderBlue};
  int rgb[3];
  // Each colour part is held to 0..255 after its curve; the percent below is passed on as its
  // curve gives it.
  for (int c = 0; c < 3; ++c)
    rgb[c] = std::clamp(Curve(r, r.Param(kStarts[c]), r.Param(kEnds[c]), r.Param(kColourRamp),
                              r.Param(kColourCurve)),
                        0, 255);
  const int percent = Curve(r, r.Param(kStartBorderPercent), r.Param(kEndBorderPercent),
                            r.Param(kPercentRamp), r.Param(kPercentCurve));
  if (rectangle)
    RectangleBorder(s.cx, s.cy, s.dx, s.dy, border, rgb, percent, W, H);
  else
    HalfPlaneBorder(s, border, rgb, percent, W, H);
}
