/*
 * Six table-started effects share this file: two scrolls that tile the channel's picture, sliding
 * doors, two colour bars, a zoom into a rectangle, and that zoom clipped to a half-plane or
 * rectangle with an optional border. Each reads its values from the record's parameters, filled at
 * start from a StartTable of defaults and clamps. Each draws its frame in Print from the record's
 * counter, through ChannelCurve or offsets of its own. #94 keeps its scroll state in parameters
 * past its values; Calcu advances that state and Print only reads it. #122 derives from #37 and
 * reuses its Window and SampleSpan, drawing only the rows of a span list kept in the manager's
 * work buffer.
 */
#include "effect/effectlayerscroll.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "effect/calcucurve.h"
#include "effect/clipshape.h"
#include "effect/effectmanager.h"
#include "graphics/allgeo.h"
#include "graphics/picture.h"
#include "graphics/screenbuffer.h"

using namespace effectstart;

namespace {

// v's remainder by n keeping its sign (n > 0).
int64_t SignedRemainder(int64_t v, int64_t n) { return v < 0 ? -((-v) % n) : v % n; }

// The picture four times, opaque, at (ox + W j, oy + H i) for i, j in -1, 0.
void FourTiles(CPicture* picture, int ox, int oy, int w, int h) {
  // With 0 <= ox < w and 0 <= oy < h, the four copies start at ox - w and ox across and at oy - h
  // and oy down, so together they cover the whole w x h screen; for ox = 200 on a 640-wide screen,
  // the columns come from the copies at -440 and 200.
  for (int i = -1; i <= 0; ++i)
    for (int j = -1; j <= 0; ++j) picture->Blt(ox + w * j, oy + h * i, 0, 0, w, h, 0);
}

// A colour component of a curve, held to a byte.
int ByteCurve(const EffectChannel& r, int from, int to, int ramp, int code) {
  return std::clamp(ChannelCurve(r, from, to, ramp, code), 0, 255);
}

}  // namespace

// --- #39 ---

// Steps in pixels per frame.
constexpr ParamDefault CEffectScroll::kDefaults[] = {
    Value(kDuration, 20, "duration: frames"),
    Value(kStepX, 32, "step x: pixels the picture scrolls a frame across"),
    Value(kStepY, 0, "step y: pixels it scrolls a frame down"),
    Value(kLoop, 0, "loop: 1 scrolls without end, 0 ends as a still layer"),
};

constexpr StartTable CEffectScroll::kTable{kNumber, 4, -1, kAfter, kDefaults};

CEffectScroll::CEffectScroll(CEffectManager* manager) : CTableStartEffect(manager, kTable) {}

// When the run ends, a looping record sets its counter back to 0 and goes on; any other record has
// its effect number set to 0.
int CEffectScroll::Finish(EffectChannel* record, int) {
  if (record->Param(kLoop))
    record->Counter() = 0;
  else
    record->EffectNumber() = 0;
  return 1;
}

// With loop set, a counter that has reached the duration drops back by one duration, so Print's
// offset keeps wrapping: 25 frames into a 20-frame loop becomes 5.
void CEffectScroll::Calcu(EffectChannel* record, int) {
  // A negative duration (only a broken record holds one) never loops.
  if (record->Param(kLoop) && record->Duration() > 0 && record->Counter() >= record->Duration())
    record->Counter() -= record->Duration();
}

void CEffectScroll::Print(EffectChannel* record, int) {
  const int w = CScreenBuffer::GetWidth(), h = CScreenBuffer::GetHeight();
  CPicture* picture = RecordPicture(*record);
  if (!picture || w <= 0 || h <= 0) return;
  // A record without a positive duration is drawn as at frame 1, one step from the origin;
  // otherwise the offset is the counter times the step, passed through WrapInto with the screen's
  // size.
  const int64_t n = record->Duration() > 0 ? record->Counter() : 1;
  FourTiles(picture, static_cast<int>(WrapInto(n * record->Param(kStepX), w)),
            static_cast<int>(WrapInto(n * record->Param(kStepY), h)), w, h);
}

// --- #94 ---

// The first value is kept, not used; steps in pixels per frame.
constexpr ParamDefault CEffectPoleScroll::kDefaults[] = {
    NoDefault(kDuration, "unused: kept (the scroll runs 9999 frames)"),
    Value(kStepX, 32, "step x: pixels the picture scrolls a frame across"),
    Value(kStepY, 0, "step y: pixels it scrolls a frame down"),
    Value(kLoop, 1, "loop: 1 scrolls without end"),
};

constexpr StartTable CEffectPoleScroll::kTable{kNumber, 4, 9999, kAfter, kDefaults};
// SetParam and Calcu keep the scroll's state in the parameters kLast, kStep, kOffsetX and
// kOffsetY, and this check places them at or after the table's max.
static_assert(CEffectPoleScroll::kLast >= CEffectPoleScroll::kTable.max,
              "the scroll's state follows its values");

CEffectPoleScroll::CEffectPoleScroll(CEffectManager* manager)
    : CTableStartEffect(manager, kTable) {}

// The base fills the values; then the state starts over with no frames counted and both offsets at
// 0.
int CEffectPoleScroll::SetParam(EffectChannel* record, int count, const int* values, int channel) {
  CTableStartEffect::SetParam(record, count, values, channel);
  record->Param(kLast) = 0;
  record->Param(kStep) = 1;
  record->Param(kOffsetX) = 0;
  record->Param(kOffsetY) = 0;
  return 1;
}

void CEffectPoleScroll::Calcu(EffectChannel* record, int) {
  const int w = CScreenBuffer::GetWidth(), h = CScreenBuffer::GetHeight();
  if (w <= 0 || h <= 0) return;
  // The frames run since the previous Calcu are counted before any wrap below, so a wrapping loop
  // still moves by every frame: with duration 9999, last 9998 and counter 10001, the step is 3 and
  // the counter becomes 2.
  int64_t step = int64_t{record->Counter()} - record->Param(kLast);
  if (record->Counter() >= record->Duration()) {
    if (record->Param(kLoop)) {
      record->Counter() %= std::max(record->Duration(), 1);
    } else {
      // Without loop, the counter is held at the duration and the step is 0, so the picture stops.
      record->Counter() = record->Duration();
      step = 0;
    }
  }
  // Storing the counter after the wrap keeps the next step's difference right.
  record->Param(kLast) = record->Counter();
  record->Param(kStep) = Clamp32(step);
  // Offsets from a save may be anything: reduced first, the same where
  // they already were.
  const int64_t ox = SignedRemainder(record->Param(kOffsetX), w);
  const int64_t oy = SignedRemainder(record->Param(kOffsetY), h);
  // Each offset keeps the sign of its sum and stays within (-w, w): at w = 640 and step x 32, an
  // offset of 600 moves to 632 and then to 24, while an offset of 10 with step x -32 becomes -22.
  record->Param(kOffsetX) = static_cast<int>(SignedRemainder(ox + step * record->Param(kStepX), w));
  record->Param(kOffsetY) = static_cast<int>(SignedRemainder(oy + step * record->Param(kStepY), h));
}

void CEffectPoleScroll::Print(EffectChannel* record, int) {
  const int w = CScreenBuffer::GetWidth(), h = CScreenBuffer::GetHeight();
  CPicture* picture = RecordPicture(*record);
  if (!picture || w <= 0 || h <= 0) return;
  const int ox = static_cast<int>(SignedRemainder(record->Param(kOffsetX), w));
  const int oy = static_cast<int>(SignedRemainder(record->Param(kOffsetY), h));
  // A negative offset is shifted up by the screen size, so FourTiles always gets 0..w-1 and
  // 0..h-1: -22 is drawn as 618.
  FourTiles(picture, ox + (ox < 0 ? w : 0), oy + (oy < 0 ? h : 0), w, h);
}

// --- #84 ---

constexpr ParamDefault CEffectFusuma::kDefaults[] = {
    Value(kDuration, 20, "duration: frames the doors take to open"),
    Value(kDoorWidth, 160, "door width: pixels of each door, at most half the screen"),
    Value(kBehindChannel, 13, "behind channel: the channel whose picture shows through the opening", kChannelNumber),
    Value(kCurve, 0, "curve: the doors' progress curve"),
    Value(kRamp, 0, "ramp: its ramp"),
};
constexpr ParamClamp CEffectFusuma::kClamps[] = {AtMost(kDoorWidth, Width(1, 2))};

constexpr StartTable CEffectFusuma::kTable{kNumber, 7, -1, kAfter, kDefaults, kClamps};

CEffectFusuma::CEffectFusuma(CEffectManager* manager) : CTableStartEffect(manager, kTable) {}

void CEffectFusuma::Print(EffectChannel* record, int) {
  const int W = CScreenBuffer::GetWidth(), H = CScreenBuffer::GetHeight();
  const int other = record->Param(kBehindChannel);
  CPicture* own = RecordPicture(*record);
  if (!own || other < 0 || other >= CEffectManager::kChannels) return;
  CPicture* behind = manager_->GetPicture(other);
  // Both pictures need a buffer and at least the screen's size, because the blits below read up to
  // column W and row H of each.
  for (const CPicture* p : {own, behind})
    if (!p || !p->GetBuffer() || p->GetWidth() < W || p->GetHeight() < H) return;
  // The clamp at the start holds the width for starts, this for saves.
  const int door = std::clamp(record->Param(kDoorWidth), 0, W / 2);
  // f is how far each door has moved, from 0 to the door width along the curve; at 0 the channel's
  // picture is copied whole.
  const int f = ChannelCurve(*record, 0, door, record->Param(kRamp), record->Param(kCurve));
  if (f == 0) {
    own->Blt(0, 0, 0, 0, W, H, 0);
    return;
  }
  // o is the untouched margin outside the doors, and d is what remains visible of each door. With
  // W = 640, door 160 and f = 40, o = 160 and d = 120: the left door fills 160..279 from source
  // 200..319, the gap 280..359 comes from the behind picture, the right door fills 360..479 from
  // 320..439, and 480..639 is the margin.
  const int o = W / 2 - door, d = door - f;
  own->Blt(0, 0, 0, 0, o, H, 0);
  own->Blt(o, 0, o + f, 0, d, H, 0);
  own->Blt(W - o - d, 0, W / 2, 0, d, H, 0);
  own->Blt(W - o, 0, W - o, 0, o, H, 0);
  // The gap is 2 f wide, f for each door, and ends at W / 2 + f, where the right door begins.
  behind->Blt(o + d, 0, o + d, 0, 2 * f, H, 0);
}

// --- #68 ---

// Heights in pixels; the start colour defaults to the end colour.
constexpr ParamDefault CEffectCurtain::kDefaults[] = {
    Value(kDuration, 20, "duration: frames"),
    Value(kTopHeight, 100, "top height: pixels of the top bar at the end"),
    Value(kOpening, 100, "opening: pixels between the bars at the end"),
    Value(kEndRed, 0, "end red: of the bars at the end", kColourPart),
    Same(kEndGreen, kEndRed, "end green", kColourPart),
    Same(kEndBlue, kEndGreen, "end blue", kColourPart),
    Value(kSizeCurve, 0, "size curve: the bars' progress curve"),
    Value(kSizeRamp, 0, "size ramp"),
    Same(kStartRed, kEndRed, "start red: of the bars at the start"),
    Same(kStartGreen, kEndGreen, "start green"),
    Same(kStartBlue, kEndBlue, "start blue"),
    Value(kColourCurve, 0, "colour curve"),
    Value(kColourRamp, 0, "colour ramp"),
};

constexpr StartTable CEffectCurtain::kTable{kNumber, 16, -1, kAfter, kDefaults};

CEffectCurtain::CEffectCurtain(CEffectManager* manager) : CTableStartEffect(manager, kTable) {}

void CEffectCurtain::Print(EffectChannel* record, int) {
  const int W = CScreenBuffer::GetWidth(), H = CScreenBuffer::GetHeight();
  const EffectChannel& r = *record;
  // The bottom bar's final height is what the top bar and the opening leave of the screen; at H =
  // 480, with top height 100 and opening 100, it ends at 280.
  const int bottomTarget = Clamp32(int64_t{H} - r.Param(kTopHeight) - r.Param(kOpening));
  // Bars are held to the screen: the top one to 0..H, the bottom one to
  // what the top leaves.
  const int top =
      std::clamp(ChannelCurve(r, 0, r.Param(kTopHeight), r.Param(kSizeRamp), r.Param(kSizeCurve)), 0, H);
  // Held to H - top, the bottom bar never overlaps the top one, even when the top height and
  // opening add up to more than the screen.
  const int bottom =
      std::clamp(ChannelCurve(r, 0, bottomTarget, r.Param(kSizeRamp), r.Param(kSizeCurve)), 0, H - top);
  static constexpr int kStarts[3] = {kStartRed, kStartGreen, kStartBlue};
  static constexpr int kEnds[3] = {kEndRed, kEndGreen, kEndBlue};
  int colour[3];
  // Each component moves from its start value to its end value along the colour curve, held to
  // 0..255.
  for (int c = 0; c < 3; ++c)
    colour[c] = ByteCurve(r, r.Param(kStarts[c]), r.Param(kEnds[c]), r.Param(kColourRamp),
                          r.Param(kColourCurve));
  if (top > 0) CAllGeo::BoxFill(0, 0, W, top, colour[0], colour[1], colour[2]);
  if (bottom > 0) CAllGeo::BoxFill(0, H - bottom, W, bottom, colour[0], colour[1], colour[2]);
}

// --- #37 ---

// The target rectangle, zoom in percent.
constexpr ParamDefault CEffectBGZoomIn::kDefaults[] = {
    Value(kDuration, 20, "duration: frames"),
    Value(kTargetX, Width(1, 4), "target x: left of the rectangle zoomed into"),
    Value(kTargetY, Height(1, 4), "target y: its top"),
    Value(kTargetWidth, Width(1, 2), "target width"),
    Value(kTargetHeight, Height(1, 2), "target height"),
    Value(kCurve, 0, "curve: the zoom's progress curve"),
    Value(kRamp, 0, "ramp: its ramp"),
    Value(kEndZoom, 100, "end zoom: percent of the way into the rectangle at the end"),
    Value(kStartZoom, 0, "start zoom: percent at the start"),
};
// The target held on the screen; #122 holds it likewise.
constexpr ParamClamp CEffectBGZoomIn::kClamps[] = {
    Range(kTargetX, Fixed(0), Width(1, 1, -1)),
    Range(kTargetY, Fixed(0), Height(1, 1, -1)),
    SumAtMost(kTargetWidth, kTargetX, Width()),
    SumAtMost(kTargetHeight, kTargetY, Height()),
};

constexpr StartTable CEffectBGZoomIn::kTable{kNumber, 9, -1, kAfter, kDefaults, kClamps};

CEffectBGZoomIn::CEffectBGZoomIn(CEffectManager* manager) : CTableStartEffect(manager, kTable) {}

// Window yields the part of the picture stretched over the screen: left and top are inclusive,
// right and bottom exclusive. A p of 10000 gives left x and right x + w - 1, and a p of 0 the
// whole screen. With W = 640, x = 160, w = 320 and p = 5000, left is 805000 / 10000 = 80 and right
// is (-161 * 5000 + 5000) / 10000 + 640 = 560.
bool CEffectBGZoomIn::Window(const EffectChannel& r, int W, int H, ZoomWindow* out) {
  const int64_t p = ChannelCurve(r, ScaledValue(r.Param(kStartZoom), 100),
                          ScaledValue(r.Param(kEndZoom), 100), r.Param(kRamp), r.Param(kCurve));
  const int64_t x = r.Param(kTargetX), y = r.Param(kTargetY), w = r.Param(kTargetWidth),
                h = r.Param(kTargetHeight);
  const int64_t left = std::max<int64_t>((x * p + 5000) / 10000, 0);
  const int64_t top = std::max<int64_t>((y * p + 5000) / 10000, 0);
  // The min and max hold the window to the screen; an empty window makes the caller draw nothing.
  const int64_t right = std::min<int64_t>(((x + w - W - 1) * p + 5000) / 10000 + W, W);
  const int64_t bottom = std::min<int64_t>(((y + h - H - 1) * p + 5000) / 10000 + H, H);
  if (left >= right || top >= bottom) return false;
  *out = {static_cast<int>(left), static_cast<int>(top), static_cast<int>(right),
          static_cast<int>(bottom)};
  return true;
}

void CEffectBGZoomIn::SampleSpan(const uint32_t* pixels, int pitch, const ZoomWindow& window, int w,
                                 int h, int y, int x0, int n, uint32_t* screen) {
  // The steps are 16.16 fixed point, in source pixels per screen pixel, and each screen pixel
  // takes the pixel its position truncates to. For a window 480 wide on a 640-wide screen, stepX
  // is 49152, and screen column 4 reads window column 196608 >> 16 = 3.
  const uint64_t stepX = (uint64_t(window.right - window.left) << 16) / w;
  const uint64_t stepY = (uint64_t(window.bottom - window.top) << 16) / h;
  // Screen row y reads window row top + (y * stepY >> 16); pitch is the picture's row length and w
  // the screen's, and x0 with n limits the write to one span of the row.
  const uint32_t* row = pixels + size_t(window.top + ((y * stepY) >> 16)) * pitch + window.left;
  uint32_t* out = screen + size_t(y) * w;
  uint64_t fx = uint64_t(x0) * stepX;
  for (int x = x0; x < x0 + n; ++x, fx += stepX) out[x] = row[fx >> 16];
}

void CEffectBGZoomIn::Print(EffectChannel* record, int) {
  const int W = CScreenBuffer::GetWidth(), H = CScreenBuffer::GetHeight();
  uint32_t* screen = CScreenBuffer::GetBuffer();
  CPicture* picture = RecordPicture(*record);
  ZoomWindow window;
  // #37 needs a 32-bit picture of exactly the screen's size, because it passes W to SampleSpan as
  // the picture's pitch.
  if (!screen || !picture || !picture->GetBuffer() || picture->Get256Flag() ||
      picture->GetWidth() != W || picture->GetHeight() != H || !Window(*record, W, H, &window))
    return;
  for (int y = 0; y < H; ++y)
    SampleSpan(picture->GetPixelBuffer(), W, window, W, H, y, 0, W, screen);
}

// --- #122 ---

using namespace clipshape;

namespace {

using Clip = CEffectClipZoomIn;

// The clip values of a frame, moved from their start to their end.
ClipState MovingClip(const EffectChannel& r) {
  // q is the clip's progress in ten-thousandths, and each value moves from its start to its end by
  // it: start 100, end -60 and q 2500 give 60.
  const int64_t q = ChannelCurve(r, 0, 10000, r.Param(Clip::kClipRamp), r.Param(Clip::kClipCurve));
  auto move = [&](int end, int start) {
    return int64_t{r.Param(start)} + (int64_t{r.Param(end)} - r.Param(start)) * q / 10000;
  };
  ClipState s{move(Clip::kEndClipX, Clip::kStartClipX), move(Clip::kEndClipY, Clip::kStartClipY),
              move(Clip::kEndClipDx, Clip::kStartClipDx),
              move(Clip::kEndClipDy, Clip::kStartClipDy)};
  // A direction of (0, 0) becomes (1, 0), so the clip's direction is never zero.
  if (s.dx == 0 && s.dy == 0) s.dx = 1;
  return s;
}

// The ordered rectangle of a shape, as first and last column and row.
struct Box {
  int64_t x0, y0, x1, y1;
};

// Width and height may be negative and reach left or up from (x, y); min and max order the corners
// so that x0 <= x1 and y0 <= y1.
Box RectangleOf(int64_t x, int64_t y, int64_t width, int64_t height) {
  int64_t x1 = x + width - 1, y1 = height < 1 ? y + height + 1 : y + height - 1;
  return {std::min(x, x1), std::min(y, y1), std::max(x, x1), std::max(y, y1)};
}

}  // namespace

// The clip point (the rectangle's corner) defaults to the target's centre;
// the clip's direction (the rectangle's size), the border's percent and
// colour go from their start to their end values.
constexpr ParamDefault CEffectClipZoomIn::kClipDefaults[] = {
    PlusHalf(kEndClipX, kTargetX, kTargetWidth,
             "end clip x: a point of the clip line, or the rectangle's corner, at the end"),
    PlusHalf(kEndClipY, kTargetY, kTargetHeight, "end clip y"),
    Value(kEndClipDx, -60, "end clip dx: the line's direction, or the rectangle's width, at the end"),
    Value(kEndClipDy, -40, "end clip dy: or its height"),
    Value(kShape, 0, "shape: 0 one side of a line, 1 a still rectangle, 2 a moving rectangle"),
    Same(kStartClipX, kEndClipX, "start clip x: at the start"),
    Same(kStartClipY, kEndClipY, "start clip y"),
    Same(kStartClipDx, kEndClipDx, "start clip dx"),
    Same(kStartClipDy, kEndClipDy, "start clip dy"),
    Value(kClipCurve, 0, "clip curve: the clip's motion curve"),
    Value(kClipRamp, 0, "clip ramp"),
    Value(kBorderWidth, 0, "border width: pixels (0: no border)"),
    Value(kEndPercent, 100, "end percent: the border's opacity at the end"),
    Value(kEndRed, 255, "end red: of the border at the end", kColourPart),
    Value(kEndGreen, 255, "end green", kColourPart),
    Value(kEndBlue, 255, "end blue", kColourPart),
    Same(kStartPercent, kEndPercent, "start percent: the border's opacity at the start"),
    Value(kPercentCurve, 0, "percent curve"),
    Value(kPercentRamp, 0, "percent ramp"),
    Same(kStartRed, kEndRed, "start red: of the border at the start"),
    Same(kStartGreen, kEndGreen, "start green"),
    Same(kStartBlue, kEndBlue, "start blue"),
    Same(kColourCurve, kPercentCurve, "colour curve"),
    Same(kColourRamp, kPercentRamp, "colour ramp"),
};

namespace {
constexpr auto kClipZoomRows = Rows(CEffectBGZoomIn::kDefaults, CEffectClipZoomIn::kClipDefaults);
}  // namespace

constexpr StartTable CEffectClipZoomIn::kTable{kNumber, 33, -1, kAfter, kClipZoomRows, kClamps};

CEffectClipZoomIn::CEffectClipZoomIn(CEffectManager* manager) : CEffectBGZoomIn(manager, kTable) {}

void CEffectClipZoomIn::Print(EffectChannel* record, int) {
  const int W = CScreenBuffer::GetWidth(), H = CScreenBuffer::GetHeight();
  uint32_t* screen = CScreenBuffer::GetBuffer();
  const EffectChannel& r = *record;
  // The work buffer must hold one Span per screen row; with a smaller one nothing is drawn.
  if (!screen || W <= 0 || H <= 0 ||
      manager_->GetWorkBufferSize() < static_cast<int>(sizeof(Span)) * H)
    return;
  // Without a picture to zoom (one at least the screen's size, 32-bit) or
  // a window to zoom into, nothing is drawn, border included.
  CPicture* picture = RecordPicture(r);
  ZoomWindow window;
  if (!picture || !picture->GetBuffer() || picture->Get256Flag() || picture->GetWidth() < W ||
      picture->GetHeight() < H || !CEffectBGZoomIn::Window(r, W, H, &window))
    return;
  const ClipState s = MovingClip(r);
  const int64_t b = r.Param(kBorderWidth);
  static constexpr int kStarts[3] = {kStartRed, kStartGreen, kStartBlue};
  static constexpr int kEnds[3] = {kEndRed, kEndGreen, kEndBlue};
  int rgb[3];
  for (int c = 0; c < 3; ++c) rgb[c] = std::clamp(r.Param(kEnds[c]), 0, 255);
  int percent = r.Param(kEndPercent);
  // With a border, its colour and opacity move along curves of their own.
  if (b > 0) {
    for (int c = 0; c < 3; ++c)
      rgb[c] = ByteCurve(r, r.Param(kStarts[c]), r.Param(kEnds[c]), r.Param(kColourRamp),
                         r.Param(kColourCurve));
    percent = ChannelCurve(r, r.Param(kStartPercent), r.Param(kEndPercent), r.Param(kPercentRamp),
                    r.Param(kPercentCurve));
  }
  // The span list, cleared, then filled by the shape.
  Span* spans = reinterpret_cast<Span*>(manager_->GetWorkBuffer());
  // Every row starts with a zero-width span, so rows the shape does not reach keep the screen's
  // pixels.
  std::memset(spans, 0, sizeof(Span) * H);
  const int shape = r.Param(kShape);
  Box box{};
  if (shape == 0) {
    HalfPlaneSpans(s, W, H, spans, SlopeFirst);
  } else if (shape == 1 || shape == 2) {
    // A zero width or height draws nothing, neither the zoom nor the border; for both shapes this
    // tests the moving size.
    if (s.dx == 0 || s.dy == 0) return;
    // Shape 1 keeps the end rectangle fixed, while shape 2 uses the moving one.
    box = shape == 1 ? RectangleOf(r.Param(kEndClipX), r.Param(kEndClipY), r.Param(kEndClipDx),
                                   r.Param(kEndClipDy))
                     : RectangleOf(s.cx, s.cy, s.dx, s.dy);
    // A box wholly off the screen draws nothing; otherwise its rows are cut to the screen and
    // SetSpan takes the columns.
    if (box.x1 < 0 || box.y1 < 0 || box.x0 >= W || box.y0 >= H) return;
    for (int64_t y = std::max<int64_t>(box.y0, 0); y <= std::min<int64_t>(box.y1, H - 1); ++y)
      SetSpan(spans, W, y, box.x0, box.x1);
  } else {
    return;
  }
  // The picture's own width is passed as pitch, since here the picture may be wider than the
  // screen.
  for (int y = 0; y < H; ++y)
    if (spans[y].width > 0)
      CEffectBGZoomIn::SampleSpan(picture->GetPixelBuffer(), picture->GetWidth(), window, W, H, y,
                                  spans[y].first, spans[y].width, screen);
  // The border is drawn after the zoom, over its pixels, and follows the same shape: the end
  // rectangle for shape 1, the moving one for shape 2.
  if (b <= 0) return;
  if (shape == 0) {
    HalfPlaneBorder(s, b, rgb, percent, W, H);
  } else {
    const ClipState rect = shape == 1 ? ClipState{r.Param(kEndClipX), r.Param(kEndClipY),
                                                  r.Param(kEndClipDx), r.Param(kEndClipDy)}
                                      : s;
    RectangleBorder(rect.cx, rect.cy, rect.dx, rect.dy, b, rgb, percent, W, H);
  }
}
