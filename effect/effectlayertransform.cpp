/*
 * Moves a channel's picture along a quadratic or cubic Bézier path (#119 and #62), shrinks a
 * full-screen picture into a rectangle that grows out to the whole screen (#36), and draws a
 * picture as a perspective plane (#67). The two curve effects share PrintAlongCurve, which
 * evaluates the curve at the time CalcuCurve gives and blits the picture at the draw position plus
 * that offset. CEffectStretch::SetParam fills in and clips the rectangle. Its Print moves each
 * edge toward the screen edge, then uses box averaging when the target is exactly 1/2 to 1/5 of
 * the screen and nearest sampling otherwise. CEffectPers builds a per-row table in the manager's
 * work buffer, then samples picture rows into screen rows.
 */
#include "effect/effectlayertransform.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "effect/calcucurve.h"
#include "effect/effectmanager.h"
#include "graphics/blendrows.h"
#include "graphics/picture.h"
#include "graphics/screenbuffer.h"
#include "platform/clamp.h"

// --- The curve offsets ---

void CurveOffset(int counter, int duration, const int* points, int pointCount, int ramp, int code,
                 int* x, int* y) {
  *x = 0;
  *y = 0;
  // Any other point count leaves the offset at zero, so the picture does not move.
  if (pointCount != 3 && pointCount != 4) return;
  // CalcuCurve maps the counter onto 0..10000 with the chosen ramp and curve; scaling by 0.0001
  // gives the curve parameter t in 0..1.
  const float t = static_cast<float>(CalcuCurve(counter, duration, 0, 10000, ramp, code)) * 0.0001f;
  const float u = 1.0f - t;
  float w[4];
  // Bernstein weights that sum to 1, so t = 0 gives the first point and t = 1 the last. Example:
  // the quadratic defaults (0,0), (200,-200), (400,100) at t = 0.5 get weights 0.25, 0.5, 0.25 and
  // the offset (200, -75).
  if (pointCount == 3) {
    w[0] = u * u;
    w[1] = 2.0f * t * u;
    w[2] = t * t;
  } else {
    w[0] = u * u * u;
    w[1] = 3.0f * t * u * u;
    w[2] = 3.0f * t * t * u;
    w[3] = t * t * t;
  }
  float fx = 0.0f, fy = 0.0f;
  // points holds interleaved x, y pairs, 2 * pointCount ints in all.
  for (int i = 0; i < pointCount; ++i) {
    fx += w[i] * static_cast<float>(points[2 * i]);
    fy += w[i] * static_cast<float>(points[2 * i + 1]);
  }
  *x = ClampToInt(static_cast<double>(fx + 0.5f));
  *y = ClampToInt(static_cast<double>(fy + 0.5f));
}

using namespace effectstart;

namespace {


// The channel picture at the draw position plus the curve offset.
void PrintAlongCurve(CEffectManager* manager, const EffectChannel& record, int channel,
                     const int* points, int pointCount, int ramp, int code) {
  int ox = 0, oy = 0, x = 0, y = 0;
  CurveOffset(record.Counter(), record.Duration(), points, pointCount, ramp, code, &ox, &oy);
  manager->GetDrawPos(channel, &x, &y);
  CPicture* picture = manager->GetPicture(channel);
  // Position plus offset is summed in 64 bits and clamped, so a large offset cannot wrap; opaque
  // channels pass 0 as the last Blt argument, the others 1.
  picture->Blt(platform::ClampInt(int64_t{x} + ox), platform::ClampInt(int64_t{y} + oy), 0, 0,
               picture->GetWidth(), picture->GetHeight(),
               CEffectManager::IsOpaqueChannel(channel) ? 0 : 1);
}

}  // namespace

// --- #119 ---

// The points are offsets from the draw position.
constexpr ParamDefault CEffectBSpline2::kDefaults[] = {
    Value(kDuration, 1, "duration: frames"),
    Value(kFirstX, 0, "first x: offset from the picture's place at the start, pixels"),
    Value(kFirstY, 0, "first y"),
    Value(kControlX, 200, "control x: the curve's control point"),
    Value(kControlY, -200, "control y"),
    Value(kLastX, 400, "last x: offset at the end"),
    Value(kLastY, 100, "last y"),
    Value(kCurve, 0, "curve: the progress curve (below)"),
    Value(kRamp, 0, "ramp: its ramp"),
};

// The count 9 matches the nine entries of kDefaults.
constexpr StartTable CEffectBSpline2::kTable{kNumber, 9, -1, kAfter, kDefaults};

CEffectBSpline2::CEffectBSpline2(CEffectManager* manager) : CTableStartEffect(manager, kTable) {}

void CEffectBSpline2::Print(EffectChannel* record, int channel) {
  // Six ints are read from the address of kFirstX on, so kFirstX, kFirstY, kControlX, kControlY,
  // kLastX and kLastY must stay consecutive in the record in that order.
  PrintAlongCurve(manager_, *record, channel, &record->Param(kFirstX), 3, record->Param(kRamp),
                  record->Param(kCurve));
}

// --- #62 ---

// The points are offsets from the draw position.
constexpr ParamDefault CEffectBezierMove::kDefaults[] = {
    Value(kDuration, 1, "duration: frames"),
    Value(kFirstX, 0, "first x: offset from the picture's place at the start, pixels"),
    Value(kFirstY, 0, "first y"),
    Value(kControl1X, 200, "control 1 x: the first control point"),
    Value(kControl1Y, -100, "control 1 y"),
    Value(kControl2X, 300, "control 2 x: the second control point"),
    Value(kControl2Y, -200, "control 2 y"),
    Value(kLastX, 400, "last x: offset at the end"),
    Value(kLastY, 100, "last y"),
    Value(kCurve, 0, "curve: the progress curve (below)"),
    Value(kRamp, 0, "ramp: its ramp"),
};

// The count 11 matches the eleven entries of kDefaults.
constexpr StartTable CEffectBezierMove::kTable{kNumber, 11, -1, kAfter, kDefaults};

CEffectBezierMove::CEffectBezierMove(CEffectManager* manager)
    : CTableStartEffect(manager, kTable) {}

void CEffectBezierMove::Print(EffectChannel* record, int channel) {
  // Eight consecutive params from kFirstX are read as four points: first, the two controls, last.
  PrintAlongCurve(manager_, *record, channel, &record->Param(kFirstX), 4, record->Param(kRamp),
                  record->Param(kCurve));
}

// --- #36 ---

// The size has no default of its own: SetParam leaves equal margins on
// both sides, then holds the rectangle on the screen.
constexpr ParamDefault CEffectStretch::kDefaults[] = {
    Value(kDuration, 20, "duration: frames"),
    Value(kLeft, Width(1, 4), "left: of the rectangle the picture starts in"),
    Value(kTop, Height(1, 4), "top: of that rectangle"),
    NoDefault(kWidth, "width: of the rectangle (default the screen less twice the left)"),
    NoDefault(kHeight, "height: of the rectangle (default the screen less twice the top)"),
    Value(kCurve, 0, "curve: the progress curve (below)"),
    Value(kRamp, 0, "ramp: its ramp"),
};

// The count 7 matches the seven entries of kDefaults.
constexpr StartTable CEffectStretch::kTable{kNumber, 7, -1, kAfter, kDefaults};

// columnSteps_ starts with one entry per screen column; Nearest grows it if a target ever needs
// more.
CEffectStretch::CEffectStretch(CEffectManager* manager)
    : CTableStartEffect(manager, kTable), columnSteps_(static_cast<size_t>(CScreenBuffer::GetWidth())) {}

int CEffectStretch::SetParam(EffectChannel* record, int count, const int* values, int) {
  const int W = CScreenBuffer::GetWidth(), H = CScreenBuffer::GetHeight();
  int p[kMaxParams];
  // given is the number of values the caller supplied; p holds those plus table defaults worked
  // out against the screen size.
  const int given = MakeParams(Table(), count, values, W, H, p);
  // What is left between two equal margins, formed in 64 bits.
  auto between = [](int64_t side, int margin) {
    return platform::ClampInt(side - 2 * int64_t{margin});
  };
  // Only when not given do width and height become the screen less both margins: a 640-wide screen
  // with left 160 gives width 320.
  Default(p, given, kWidth, between(W, p[kLeft]));
  Default(p, given, kHeight, between(H, p[kTop]));
  // Left and top stay on screen, then the size is cut so the rectangle ends at the screen edge and
  // keeps at least 1 pixel: left 600, width 100 on a 640 screen leaves width 40.
  p[kLeft] = std::clamp(p[kLeft], 0, std::max(W - 1, 0));
  p[kTop] = std::clamp(p[kTop], 0, std::max(H - 1, 0));
  p[kWidth] = std::max(std::min(p[kWidth], W - p[kLeft]), 1);
  p[kHeight] = std::max(std::min(p[kHeight], H - p[kTop]), 1);
  return StartRecord(record, kNumber, p[kDuration], p, Table().max);
}

void CEffectStretch::Print(EffectChannel* record, int channel) {
  const int64_t W = CScreenBuffer::GetWidth(), H = CScreenBuffer::GetHeight();
  auto p = [&](int i) { return int64_t{record->Param(i)}; };
  // The stored rectangle is clipped to the screen again; an empty one, or a record without a
  // picture number, draws nothing.
  const int64_t L = std::max<int64_t>(p(kLeft), 0), T = std::max<int64_t>(p(kTop), 0);
  const int64_t R = std::min(p(kLeft) + p(kWidth), W), B = std::min(p(kTop) + p(kHeight), H);
  if (L >= R || T >= B || !HasPictureNumber(*record)) return;
  CPicture* picture = manager_->GetPicture(channel);
  int rect[4];
  picture->GetRect(rect);
  // Only a 32-bit picture at 0,0 with exactly the screen's size is stretched, so its rows are W
  // pixels long like the screen's.
  if (rect[0] != 0 || rect[1] != 0 || rect[2] != W || rect[3] != H || picture->Get256Flag() ||
      !picture->GetBuffer() || !CScreenBuffer::GetBuffer())
    return;
  // d runs from 0 to 256 over the effect: at 0 the target is the rectangle, at 256 the whole
  // screen.
  const int64_t d = CalcuCurve(record->Counter(), record->Duration(), 0, 256, record->Param(kRamp),
                               record->Param(kCurve));
  // Each edge moves d/256 of the way to its screen edge. Example: W = 640, L = 160, R = 480, d =
  // 128 gives l = 80 and r = 560, a 480-wide target.
  int64_t l = L - L * d / 256, t = T - T * d / 256;
  int64_t r = R + (W - R) * d / 256, b = B + (H - B) * d / 256;
  // A target wholly off screen draws nothing; otherwise it is clipped to the screen.
  if (l >= W || t >= H || r < 0 || b < 0) return;
  l = std::max<int64_t>(l, 0);
  t = std::max<int64_t>(t, 0);
  r = std::min(r, W);
  b = std::min(b, H);
  const int dw = static_cast<int>(r - l), dh = static_cast<int>(b - t);
  if (dw <= 0 || dh <= 0) return;
  const uint32_t* src = picture->GetPixelBuffer();
  // The whole picture is shrunk into the target; dst is the target's top-left on the screen, whose
  // rows are W pixels apart.
  uint32_t* dst = CScreenBuffer::GetBuffer() + t * W + l;
  // When both target sides are the screen's divided by the same f from 2 to 5, each target pixel
  // averages an f by f block: 640 by 480 into 320 by 240 takes f = 2. Any other size uses nearest
  // sampling.
  for (int f = 2; f <= 5; ++f) {
    if (W / f != dw || H / f != dh) continue;
    if (f == 2)
      Average2(src, dst, dw, dh);
    else
      AverageN(src, dst, dw, dh, f);
    return;
  }
  Nearest(src, dst, dw, dh);
}

void CEffectStretch::Average2(const uint32_t* src, uint32_t* dst, int dw, int dh) const {
  const size_t W = static_cast<size_t>(CScreenBuffer::GetWidth());
  for (int j = 0; j < dh; ++j, dst += W) {
    // Target row j reads source rows 2j and 2j + 1, and target column i reads source columns 2i
    // and 2i + 1.
    const uint32_t* a = src + 2 * j * W;
    const uint32_t* b = a + W;
    for (int i = 0; i < dw; ++i) {
      // The four bytes of every pixel at once: even and odd bytes apart,
      // each lane wide enough for four bytes' sum.
      const uint32_t p0 = a[2 * i], p1 = a[2 * i + 1], p2 = b[2 * i], p3 = b[2 * i + 1];
      const uint32_t even = (p0 & 0x00FF00FF) + (p1 & 0x00FF00FF) + (p2 & 0x00FF00FF) +
                            (p3 & 0x00FF00FF);
      const uint32_t odd = ((p0 >> 8) & 0x00FF00FF) + ((p1 >> 8) & 0x00FF00FF) +
                           ((p2 >> 8) & 0x00FF00FF) + ((p3 >> 8) & 0x00FF00FF);
      // Shifting by 2 divides each lane's sum by four, rounding down (bytes 10, 20, 30, 41 give
      // 25). The mask drops bits that slid in from the lane above before the odd bytes move back
      // up by 8.
      dst[i] = ((even >> 2) & 0x00FF00FF) | (((odd >> 2) & 0x00FF00FF) << 8);
    }
  }
}

void CEffectStretch::AverageN(const uint32_t* src, uint32_t* dst, int dw, int dh, int f) const {
  const size_t W = static_cast<size_t>(CScreenBuffer::GetWidth());
  // area is at most 25, so each byte's sum stays at most 25 * 255 and cannot overflow.
  const uint32_t area = static_cast<uint32_t>(f * f);
  for (int j = 0; j < dh; ++j, dst += W) {
    for (int i = 0; i < dw; ++i) {
      uint32_t sum[4] = {};
      for (int y = 0; y < f; ++y) {
        // The block for target pixel (i, j) starts at source row f * j and column f * i.
        const uint32_t* row = src + (static_cast<size_t>(f) * j + y) * W + static_cast<size_t>(f) * i;
        // sum[c] collects what blendrows::Channel gives at shift 8 * c over the whole block.
        for (int x = 0; x < f; ++x)
          for (int c = 0; c < 4; ++c) sum[c] += blendrows::Channel(row[x], 8 * c);
      }
      // Each sum is divided by the area, rounding down, and put back at its shift.
      dst[i] = sum[0] / area | (sum[1] / area) << 8 | (sum[2] / area) << 16 | (sum[3] / area) << 24;
    }
  }
}

void CEffectStretch::Nearest(const uint32_t* src, uint32_t* dst, int dw, int dh) {
  const int64_t W = CScreenBuffer::GetWidth(), H = CScreenBuffer::GetHeight();
  if (columnSteps_.size() < static_cast<size_t>(dw)) columnSteps_.resize(static_cast<size_t>(dw));
  for (int64_t n = 0; n < dw; ++n)
    columnSteps_[n] = static_cast<int32_t>((n + 1) * W / dw - n * W / dw);
  // S is the row step in 8.8 fixed point, and phase carries the fraction so source rows are spread
  // evenly. Example: H = 480 into 360 gives S = 341, so the first step moves 1 row and leaves
  // phase 85.
  const int64_t S = H * 256 / dh;
  int64_t phase = 0;
  const uint32_t* row = src;
  for (int j = 0; j < dh; ++j, dst += W) {
    const uint32_t* s = row;
    for (int i = 0; i < dw; ++i) {
      dst[i] = *s;
      s += columnSteps_[i];
    }
    row += ((phase + S) >> 8) * W;
    phase = (phase + S) & 255;
  }
}

// --- #67 ---

// The view's upper and lower offsets, distance and zoom in percent; the
// mode is not used. Each start value defaults to its end value. The two
// values after the last named one are kept, not read.
constexpr ParamDefault CEffectPers::kDefaults[] = {
    Value(kDuration, 20, "duration: frames"),
    Value(kEndUpper, 0, "end upper: the upper view offset at the end"),
    Value(kEndLower, 0, "end lower: the lower view offset at the end"),
    Value(kEndDistance, 100, "end distance: the view distance at the end"),
    Value(kEndZoom, 100, "end zoom: percent at the end"),
    Value(kMode, 0, "mode: kept (draws the same whatever it is)"),
    Same(kStartUpper, kEndUpper, "start upper: at the start"),
    Same(kStartLower, kEndLower, "start lower: at the start"),
    Same(kStartDistance, kEndDistance, "start distance: at the start"),
    Same(kStartZoom, kEndZoom, "start zoom: percent at the start"),
    Value(kEndFirstRow, 0, "end first row: of the screen the plane covers, at the end"),
    Value(kEndLastRow, Height(), "end last row: at the end"),
    Same(kStartFirstRow, kEndFirstRow, "start first row: at the start"),
    Same(kStartLastRow, kEndLastRow, "start last row: at the start"),
};

// The count 16 is two more than the fourteen defaults.
constexpr StartTable CEffectPers::kTable{kNumber, 16, -1, kAfter, kDefaults};

CEffectPers::CEffectPers(CEffectManager* manager) : CTableStartEffect(manager, kTable) {}

namespace {

// One row of the perspective table: the picture row it shows and its
// horizontal step in 16.16 (0: the row is not drawn).
struct PersRow {
  int32_t offset;
  int32_t step;
};

// A row step as 16.16 with the truncated integer part and fraction; steps
// that are not finite and positive leave their row out (0), steps too large
// for 16 integer bits are held below 32768.
int32_t PersStep(double step) {
  // Non-positive, NaN and infinite steps give 0, which Print treats as a row it does not draw.
  if (!(step > 0.0) || !std::isfinite(step)) return 0;
  if (step >= 32767.0) return INT32_MAX;
  const double whole = std::trunc(step);
  // Example: 1.5 gives 65536 + 32768 = 98304.
  const int32_t fixed = static_cast<int32_t>(whole) * 65536 +
                        static_cast<int32_t>((step - whole) * 65536.0);
  return fixed > 0 ? fixed : 0;
}

}  // namespace

void CEffectPers::Print(EffectChannel* record, int channel) {
  const int64_t W = CScreenBuffer::GetWidth(), H = CScreenBuffer::GetHeight();
  // Each start and end pair is interpolated linearly. The counter is clamped to 0..duration and
  // the duration is at least 1, so nothing divides by zero. Example: start 0, end 100, counter 5
  // of 20 gives 25.
  const int64_t r = std::max(record->Duration(), 1);
  const int64_t s = std::clamp<int64_t>(record->Counter(), 0, r);
  auto animate = [&](int start, int end) {
    return (int64_t{record->Param(end)} - record->Param(start)) * s / r + record->Param(start);
  };
  const int64_t X = animate(kStartUpper, kEndUpper), Y = animate(kStartLower, kEndLower);
  int64_t Z = animate(kStartDistance, kEndDistance), S = animate(kStartZoom, kEndZoom);
  // The covered screen rows are clipped to the screen; an empty range draws nothing.
  const int64_t first = std::max<int64_t>(animate(kStartFirstRow, kEndFirstRow), 0);
  const int64_t last = std::min(animate(kStartLastRow, kEndLastRow), H - 1);
  const int64_t rows = last - first + 1;
  if (rows < 1) return;
  // A zero distance and a zoom below 1 are replaced, so atan2 and k get nonzero denominators.
  if (Z == 0) Z = 1;
  if (S < 1) S = 1;
  // a0 and a1 are the angles of the upper and lower offsets seen from distance Z; the rows split
  // the span between them evenly.
  const double a0 = std::atan2(static_cast<double>(X), static_cast<double>(Z));
  const double a1 = std::atan2(static_cast<double>(Y), static_cast<double>(Z));
  const double span = a1 - a0;
  // X * X + Z * Z in 64 bits: 32 would wrap into a negative root.
  const double dist = std::sqrt(static_cast<double>(static_cast<uint64_t>(X * X) +
                                                    static_cast<uint64_t>(Z * Z)));
  // Example: X = Y = 0, Z = 100, zoom 100 gives both angles 0, dist 100, k = 0.01, and every step
  // Z / cos(0) * k = 1, so the picture is drawn one to one.
  const double k = (1.0 / dist) / (static_cast<double>(S) / 100.0);

  CPicture* picture = manager_->GetPicture(channel);
  const int w = picture->GetWidth(), h = picture->GetHeight();
  uint32_t* screen = CScreenBuffer::GetBuffer();
  if (!HasPictureNumber(*record) || w < 1 || h < 1 || !picture->GetBuffer() ||
      picture->Get256Flag() || !screen)
    return;
  // The table lives in the manager's work buffer; if that cannot hold one entry per row, nothing
  // is drawn.
  if (static_cast<size_t>(rows) * sizeof(PersRow) >
      static_cast<size_t>(manager_->GetWorkBufferSize()))
    return;
  auto* table = reinterpret_cast<PersRow*>(manager_->GetWorkBuffer());
  double acc = 0.0;
  // Row i's offset is the rounded sum of the earlier rows' steps, so row spacing and the
  // horizontal step share one scale; non-finite steps add nothing.
  for (int64_t i = 0; i < rows; ++i) {
    table[i].offset = ClampToInt(acc + 0.5);
    const double theta = static_cast<double>(i) * span / static_cast<double>(rows) + a0;
    const double step = static_cast<double>(Z) / std::cos(theta) * k;
    table[i].step = PersStep(step);
    if (std::isfinite(step)) acc += step;
  }

  int dx = 0, dy = 0;
  manager_->GetDrawPos(channel, &dx, &dy);
  const uint32_t* pixels = picture->GetPixelBuffer();
  for (int64_t i = 0; i < rows; ++i) {
    const int64_t step = table[i].step;
    // The draw position's y shifts which picture row is read; rows outside the picture, or with
    // step 0, leave the screen row as it was.
    const int64_t sy = int64_t{table[i].offset} - dy;
    if (step == 0 || sy < 0 || sy >= h) continue;
    const uint32_t* src = pixels + sy * w;
    uint32_t* dst = screen + (first + i) * W;
    // Wider than 32 bits, so a far draw position never wraps back into the
    // picture.
    int64_t sx = (int64_t{w / 2} - dx) * 65536 - step * (W / 2);
    // Screen column W/2 lands on picture column w/2 - dx. With step 1.0, w = W = 640 and dx = 0,
    // sx starts at 0 and screen column x shows picture column x. Columns outside the picture keep
    // the screen pixel.
    for (int64_t x = 0; x < W; ++x, sx += step) {
      const int64_t column = sx >> 16;
      if (column >= 0 && column < w) dst[x] = src[column];
    }
  }
}
