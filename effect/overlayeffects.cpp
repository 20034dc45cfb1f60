/*
 * Draws full-screen and per-picture overlay effects from effect channel records. The effects are
 * an iris that colours the screen outside a circle, four bars closing onto a target rectangle,
 * wavy lightened margins on both sides of the screen, a flickering picture, and a shine band swept
 * across a masked picture. Most effects take their values through a StartTable of defaults and
 * clamps, then draw each frame in Print from the record's counter and duration. CEffectRemember
 * rebuilds its per-row edge arrays every Print from its own frame count. CEffectOldLamp changes
 * state only in Calcu and only reads that state in Print. CEffectCharaMetal builds a colour table
 * in the manager's work buffer on each Print and hands one slice of it to ShineRow for each
 * picture row.
 */
#include "effect/overlayeffects.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "effect/calcucurve.h"
#include "effect/effectmanager.h"
#include "effect/fadeeffects.h"
#include "effect/packedpixel.h"
#include "graphics/allgeo.h"
#include "graphics/lanes.h"
#include "graphics/picture.h"
#include "graphics/screenbuffer.h"
#include "platform/clamp.h"
#include "setup/random.h"

using namespace effectstart;

namespace {

// Packs the three clamped parts as 0x00RRGGBB with red in bits 16 to 23 and the top byte left 0;
// for example (255, 0, 128) gives 0x00FF0080.
uint32_t ColourWord(int r, int g, int b) {
  return static_cast<uint32_t>(platform::ClampByte(r)) << 16 | static_cast<uint32_t>(platform::ClampByte(g)) << 8 |
         static_cast<uint32_t>(platform::ClampByte(b));
}

// a x p / 10000 for the bars, held to the int range.
int64_t Progress(int64_t a, int64_t p) {
  // The product is formed in 128 bits, so a x p cannot overflow before the division; for example a
  // = 640 and p = 2500 give 160.
  return static_cast<int64_t>(static_cast<__int128>(a) * p / 10000);
}

// sqrt (W W + (H H) / 4), the distance from the screen's centre to a corner
// of a screen half as tall.
double CornerDistance(int w, int h) {
  // Both squares are widened to 64 bits before multiplying, and h h / 4 is an integer division; at
  // 640 x 480 this is sqrt(409600 + 57600) = sqrt(467200), about 683.5.
  return std::sqrt(static_cast<double>(int64_t{w} * w + int64_t{h} * h / 4));
}

}  // namespace

// --- #28 ---

// The start radius is a root of the screen size: SetParam gives it.
constexpr ParamDefault CEffectCircle::kDefaults[] = {
    Value(kDuration, 20, "duration: frames"),
    Value(kCentreX, Width(1, 2), "centre x: of the circle"),
    Value(kCentreY, Height(1, 2), "centre y"),
    Value(kEndRadius, 60, "end radius: pixels at the end (1 or less: the screen stays covered)"),
    NoDefault(kStartRadius, "start radius: pixels at the start (default: wide enough to show the whole screen)"),
    Value(kRed, 0, "red: of the colour outside the circle", kColourPart),
    Same(kGreen, kRed, "green", kColourPart),
    Same(kBlue, kGreen, "blue", kColourPart),
};

constexpr StartTable CEffectCircle::kTable{kNumber, 8, -1, kAfter, kDefaults};

CEffectCircle::CEffectCircle(CEffectManager* manager) : CTableStartEffect(manager, kTable) {}

// OpenRadius adds 0.5 before the conversion, so it is never below StartRadius for the same screen;
// Finish compares the end radius against it.
int CEffectCircle::StartRadius(int w, int h) { return ClampToInt(CornerDistance(w, h)); }
int CEffectCircle::OpenRadius(int w, int h) { return ClampToInt(CornerDistance(w, h) + 0.5); }

// The computed start radius goes to Default together with the count of given values, so a
// caller-supplied start radius can stand instead of it.
int CEffectCircle::SetParam(EffectChannel* record, int count, const int* values, int) {
  const int w = CScreenBuffer::GetWidth(), h = CScreenBuffer::GetHeight();
  int p[kMaxParams];
  const int given = MakeParams(Table(), count, values, w, h, p);
  Default(p, given, kStartRadius, StartRadius(w, h));
  return StartRecord(record, kNumber, p[kDuration], p, Table().max);
}

// Moves linearly from the start radius to the end radius by counter over duration, adding d / 2
// before the division to round; for example from 683 to 60 at counter 5 of 20 gives (-623 x 5 +
// 10) / 20 = -155, so 528. A duration of 0 or less uses n = d = 1, which is the end radius
// straight away, and the result is never below 1.
int CEffectCircle::Radius(const EffectChannel& record) {
  int64_t n = 1, d = 1;
  if (record.Duration() > 0) {
    d = record.Duration();
    n = record.Counter();
  }
  const int64_t from = record.Param(kStartRadius), to = record.Param(kEndRadius);
  return std::max(Clamp32(from + ((to - from) * n + d / 2) / d), 1);
}

void CEffectCircle::Print(EffectChannel* record, int) {
  const int W = CScreenBuffer::GetWidth(), H = CScreenBuffer::GetHeight();
  uint32_t* screen = CScreenBuffer::GetBuffer();
  // Returns without drawing when there is no buffer or the screen is empty, because fill writes
  // straight into the buffer.
  if (!screen || W <= 0 || H <= 0) return;
  const EffectChannel& r = *record;
  const uint32_t colour = ColourWord(r.Param(kRed), r.Param(kGreen), r.Param(kBlue));
  const int64_t radius = Radius(r), cx = r.Param(kCentreX), cy = r.Param(kCentreY);
  // Columns x0..x1 of row y, both on the screen.
  const auto fill = [&](int64_t y, int64_t x0, int64_t x1) {
    // Writes x1 inclusive, so callers must pass 0 <= x0 <= x1 < W and 0 <= y < H.
    std::fill(screen + y * W + x0, screen + y * W + x1 + 1, colour);
  };
  // The top band runs from row 0 through row cy - radius, and the bottom band from cy + radius to
  // H - 1; each is drawn only when it reaches the screen.
  if (cy - radius >= 0)
    for (int64_t y = 0; y <= std::min<int64_t>(cy - radius, H - 1); ++y) fill(y, 0, W - 1);
  if (cy + radius < H)
    for (int64_t y = std::max<int64_t>(0, cy + radius); y < H; ++y) fill(y, 0, W - 1);
  // Only the circle's rows that lie on the screen.
  const int64_t last = std::min<int64_t>(H - 1, cy + radius);
  for (int64_t y = std::max<int64_t>(0, cy - radius); y <= last; ++y) {
    // m is the circle's half-width on this row, rounded to the nearest pixel; for example radius
    // 10 at i = 6 gives sqrt(64) = 8.
    const int64_t i = y - cy;
    const int64_t m = static_cast<int64_t>(
        std::sqrt(static_cast<double>(std::max<int64_t>(0, radius * radius - i * i))) + 0.5);
    // Both side fills include the pixel at cx - m or cx + m, so the circle's edge pixels take the
    // outside colour; with cx = 100 and m = 8, columns 0..92 and 108..W-1 are filled.
    if (cx - m >= 0) fill(y, 0, std::min<int64_t>(cx - m, W - 1));
    if (cx + m < W) fill(y, std::max<int64_t>(0, cx + m), W - 1);
  }
}

int CEffectCircle::Finish(EffectChannel* record, int channel) {
  // An end radius of 1 or less leaves the screen covered, so the channel becomes a CEffectFill
  // that keeps the iris colour after the iris ends. An end radius at or past OpenRadius ends the
  // channel as a layer. Any other end radius leaves the record as it is, and 1 is returned in
  // every case.
  const int end = record->Param(kEndRadius);
  if (end <= 1) {
    // The bytes the iris drew.
    const int r = platform::ClampByte(record->Param(kRed)), g = platform::ClampByte(record->Param(kGreen)),
              b = platform::ClampByte(record->Param(kBlue));
    record->EffectNumber() = CEffectFill::kNumber;
    record->Param(CEffectFill::kRed) = r;
    record->Param(CEffectFill::kGreen) = g;
    record->Param(CEffectFill::kBlue) = b;
  } else if (end >= OpenRadius(CScreenBuffer::GetWidth(), CScreenBuffer::GetHeight())) {
    EndAsLayer(record, channel);
  }
  return 1;
}

// --- #103 ---

// The start progress and the translucency in percent.
constexpr ParamDefault CEffectTarget1::kDefaults[] = {
    Value(kDuration, 20, "duration: frames"),
    Value(kTargetX, Width(1, 4), "target x: left of the rectangle the bars close onto"),
    Value(kTargetY, Height(1, 4), "target y: its top"),
    Value(kTargetWidth, Width(1, 2), "target width"),
    Value(kTargetHeight, Height(1, 2), "target height"),
    Value(kThickness, 1, "thickness: pixels of the frame left at the end"),
    Value(kRed, 255, "red: of the bars", kColourPart),
    Value(kGreen, 255, "green", kColourPart),
    Value(kBlue, 255, "blue", kColourPart),
    Value(kFillMode, kSolid, "fill mode: 0 solid, 1 translucent, 2 added"),
    Value(kCurve, 0, "curve: the progress curve (below)"),
    Value(kRamp, 0, "ramp: its ramp"),
    Value(kStartPercent, 0, "start percent: how far the bars have closed at the start"),
    Value(kTranslucency, 50, "translucency: percent (fill mode 1)"),
};
// The target held on the screen, at least one pixel; the bars at least one
// pixel thick and no thicker than the screen.
constexpr ParamClamp CEffectTarget1::kClamps[] = {
    Range(kTargetX, Fixed(0), Width(1, 1, -1)),
    Range(kTargetY, Fixed(0), Height(1, 1, -1)),
    SumAtMost(kTargetWidth, kTargetX, Width()),
    SumAtMost(kTargetHeight, kTargetY, Height()),
    Range(kTargetWidth, 1, INT_MAX),
    Range(kTargetHeight, 1, INT_MAX),
    Range(kThickness, 1, INT_MAX),
    AtMost(kThickness, Width()),
    AtMost(kThickness, Height()),
};

constexpr StartTable CEffectTarget1::kTable{kNumber, 16, -1, kAfter, kDefaults, kClamps};

CEffectTarget1::CEffectTarget1(CEffectManager* manager) : CTableStartEffect(manager, kTable) {}

// Each bar moves linearly from its screen edge to its side of the target frame: left from 0 to x,
// right from W - t to x + w - t, top from 0 to y, and bottom from H - t to y + h - t.
void CEffectTarget1::Print(EffectChannel* record, int) {
  const int W = CScreenBuffer::GetWidth(), H = CScreenBuffer::GetHeight();
  const EffectChannel& r = *record;
  // Progress reads p as ten-thousandths, so 10000 puts each bar on its target edge.
  const int64_t p = CalcuCurve(r.Counter(), r.Duration(), ScaledValue(r.Param(kStartPercent), 100),
                               10000, r.Param(kRamp), r.Param(kCurve));
  const int64_t t = r.Param(kThickness), x = r.Param(kTargetX), y = r.Param(kTargetY),
                w = r.Param(kTargetWidth), h = r.Param(kTargetHeight);
  const int left = Clamp32(Progress(x, p));
  // Worked case with W = 640, t = 1, x = 160, w = 320 and p = 5000: Progress(-160, 5000) = -80,
  // plus 639 gives right = 559, while left = 80.
  const int right = Clamp32(Progress(x + w - t - (W - t), p) + (W - t));
  const int top = Clamp32(Progress(y, p));
  const int bottom = Clamp32(Progress(y + h - t - (H - t), p) + (H - t));
  const int thick = r.Param(kThickness);
  // Each box is x, y, width, height; the vertical bars span the full height and the horizontal
  // bars the full width, so the bars overlap at the four crossings.
  const int boxes[4][4] = {
      {left, 0, thick, H}, {right, 0, thick, H}, {0, top, W, thick}, {0, bottom, W, thick}};
  for (const auto& box : boxes) {
    // Fill mode 0 is solid and 1 is translucent; every other value draws the added mode.
    if (r.Param(kFillMode) == kSolid) {
      CAllGeo::BoxFill(box[0], box[1], box[2], box[3], platform::ClampByte(r.Param(kRed)),
                       platform::ClampByte(r.Param(kGreen)), platform::ClampByte(r.Param(kBlue)));
    } else if (r.Param(kFillMode) == kTranslucent) {
      CAllGeo::TransBoxFill(box[0], box[1], box[2], box[3], platform::ClampByte(r.Param(kRed)),
                            platform::ClampByte(r.Param(kGreen)), platform::ClampByte(r.Param(kBlue)),
                            r.Param(kTranslucency));
    } else {
      // The added amounts are kept in -255..255 rather than ClampByte's range, so negative amounts
      // reach AddBoxFill.
      const auto add = [](int v) { return std::clamp(v, -255, 255); };
      CAllGeo::AddBoxFill(box[0], box[1], box[2], box[3], add(r.Param(kRed)), add(r.Param(kGreen)),
                          add(r.Param(kBlue)), 100);
    }
  }
}

// --- #26 ---

CEffectRemember::CEffectRemember(CEffectManager* manager) : CCommonEffect(manager) {
  const int h = CScreenBuffer::GetHeight();
  // The edge arrays are sized to the screen height here, and MakeEdges reassigns them on every
  // Print.
  left_.assign(static_cast<size_t>(h), 0);
  right_.assign(static_cast<size_t>(h), 0);
}

int CEffectRemember::SetParam(EffectChannel* record, int, const int*, int) {
  // Nothing from the values is stored; the record starts with a duration of 99999 frames and no
  // parameters.
  return StartRecord(record, kNumber, 99999, nullptr, 0);
}

void CEffectRemember::Restore(EffectChannel* record, int channel) {
  // Restarts from the saved record; the value passed here is ignored by SetParam.
  SetParam(record, 1, &record->Param(0), channel);
}

// Each row's left edge is 64 plus the sum of two cosine waves, and its right edge is w - 64 plus
// two more. The waves' amplitudes and phases drift with t, so the margins ripple from frame to
// frame. The first and last 100 rows are then pulled toward the middle to round the top and
// bottom.
void CEffectRemember::MakeEdges(int t, int w, int h) {
  left_.assign(static_cast<size_t>(h), 0);
  right_.assign(static_cast<size_t>(h), 0);
  static constexpr double kA[4] = {0.3, 0.22, 0.27, 0.19};
  static constexpr double kE[4] = {2, 3, 5, 7};
  static constexpr double kBase[4] = {15, 23, 17, 20};
  static constexpr double kB[4] = {0.05145735, 0.0362343, 0.053232, 0.03417};
  static constexpr double kC[4] = {0.0345698, 0.002178934, 0.04425678, 0.001234786};
  static constexpr double kD[4] = {0, 4, 11, 15};
  double a[4], phase0[4];
  for (int k = 0; k < 4; ++k) {
    // cos + 1.5 lies in 0.5..2.5, so each amplitude stays between half and two and a half times
    // its base.
    a[k] = (std::cos(t * kA[k] + kE[k]) + 1.5) * kBase[k];
    phase0[k] = t * kC[k] * 3.14159 + kD[k];
  }
  const auto wave = [&](int y, int k) { return std::cos(y * kB[k] + phase0[k]) * a[k]; };
  for (int y = 0; y < h; ++y) {
    left_[y] = static_cast<int>(wave(y, 0) + wave(y, 1) + 0.5) + 64;
    right_[y] = static_cast<int>(wave(y, 2) + wave(y, 3) + 0.5) + w - 64;
  }
  // With no rows there is no row for span to measure.
  if (h == 0) return;
  // The rounded top and bottom, on the rows the screen has; the rows they
  // measure held inside it.
  const auto span = [&](int row) {
    // The measured row is clamped, so screens shorter than 101 rows still read a row they have.
    row = std::clamp(row, 0, h - 1);
    return static_cast<double>(right_[row]) - left_[row];
  };
  const double top = span(100);
  for (int y = 0; y < std::min(100, h); ++y) {
    // The pull is 0.4 x top x sin(pi/2) at row 0 and falls to near 0 at row 100; for example a
    // span of 500 pulls row 0 in by 200 on each side.
    const int s = static_cast<int>(std::sin((100 - y) / 400.0 * kTwoPi) * 0.4 * top);
    left_[y] += s;
    right_[y] -= s;
    // These limits keep the left edge left of the centre column and the right edge right of it, so
    // the two edges never cross.
    if (left_[y] >= w / 2) left_[y] = w / 2 - 1;
    if (right_[y] <= w / 2) right_[y] = w / 2 + 1;
  }
  // The bottom rows are measured at row h - 101 and limited against half of that span, not against
  // w / 2.
  const double bottomSpan = span(h - 101);
  const int half = static_cast<int>(bottomSpan) / 2;
  for (int i = 0; i < 100; ++i) {
    const int y = h - 100 + i;
    // On screens shorter than 100 rows, the rows above the top are skipped.
    if (y < 0) continue;
    const int s = static_cast<int>(std::sin(i / 400.0 * kTwoPi) * 0.4 * bottomSpan);
    left_[y] += s;
    right_[y] -= s;
    if (left_[y] > half - 1) left_[y] = half - 1;
    if (right_[y] < half + 1) right_[y] = half + 1;
  }
}

// Pixels are lightened in pairs. Left of left_ + 64, each pair gains 4 per pair of distance from
// that point, and right of right_ - 64 the ramp runs outward the same way. For example left_ = 70
// gives from = 134, so pair 67 gains 0 and pair 0 gains 268, which is capped to 255.
void CEffectRemember::Whiten(uint32_t* screen, int w, int h) const {
  const int pairs = (w + 1) / 2;
  // Pair j's pixels gain `add` on every colour byte; the top byte is 0.
  const auto lighten = [&](uint32_t* row, int64_t j, int64_t add) {
    // Multiplying by 0x010101 copies the one step into all three colour bytes.
    const uint32_t word = static_cast<uint32_t>(std::min<int64_t>(add, 255)) * 0x010101u;
    for (int64_t x = 2 * j; x < std::min<int64_t>(2 * j + 2, w); ++x)
      row[x] = packedpixel::SaturatingAdd(row[x] & 0xFFFFFFu, word);
  };
  // Only rows that both the screen and the edge arrays have are drawn.
  for (int y = 0; y < std::min<int>(h, static_cast<int>(left_.size())); ++y) {
    uint32_t* row = screen + static_cast<size_t>(y) * w;
    // A left edge beyond the row (a narrow screen) ramps from its own pair;
    // only the row's pairs are drawn.
    const int64_t from = int64_t{left_[y]} + 64;
    if (from >= 0)
      for (int64_t j = std::min<int64_t>(from / 2, pairs - 1); j >= 0; --j)
        lighten(row, j, 4 * (from / 2 - j));
    const int64_t to = int64_t{right_[y]} - 64;
    // The right ramp is drawn only when its start lies on the row.
    if (to >= 0 && to < w)
      for (int64_t j = to / 2; j < pairs; ++j) lighten(row, j, 4 * (j - to / 2));
  }
}

void CEffectRemember::Print(EffectChannel*, int) {
  const int W = CScreenBuffer::GetWidth(), H = CScreenBuffer::GetHeight();
  uint32_t* screen = CScreenBuffer::GetBuffer();
  if (!screen || W <= 0 || H <= 0) return;
  // The frame count wraps back to 0 past 100000000, so t stays small enough for the wave products;
  // the pattern jumps once when it wraps.
  if (++frames_ > 100000000) frames_ = 0;
  MakeEdges(frames_, W, H);
  Whiten(screen, W, H);
}

// --- #109 ---

// The first value is kept, not used. The phases' lengths in frames, the
// frames on and off while flickering and the chance in percent of a random
// flip in a drawn flickering frame.
constexpr ParamDefault CEffectOldLamp::kDefaults[] = {
    NoDefault(kDuration, "unused: kept (the lamp runs until the channel is reset)"),
    Value(kFlickerFrames, 20, "flicker frames: length of a flickering phase"),
    Value(kSteadyFrames, 0, "steady frames: length of a steady phase"),
    Value(kDarkFrames, 40, "dark frames: length of a dark phase"),
    Value(kOnFrames, 1, "on frames: frames on while flickering"),
    Value(kOffFrames, 1, "off frames: frames off while flickering"),
    Value(kFlipChance, 0, "flip chance: percent chance of a random flip while flickering"),
};

constexpr StartTable CEffectOldLamp::kTable{kNumber, 16, 999999, kAfter, kDefaults};
// The state and timer slots lie at or past the values the table fills, so starting the effect
// cannot overwrite them.
static_assert(CEffectOldLamp::kState >= CEffectOldLamp::kTable.max,
              "the lamp's state follows its values");

CEffectOldLamp::CEffectOldLamp(CEffectManager* manager) : CTableStartEffect(manager, kTable) {}

// Starting in the flickering state with the timer at 0 makes the first Calcu pick a steady or dark
// phase at once. 1 is returned whatever the base call gave.
int CEffectOldLamp::SetParam(EffectChannel* record, int count, const int* values, int channel) {
  CTableStartEffect::SetParam(record, count, values, channel);
  record->Param(kState) = kFlickering;
  record->Param(kTimer) = 0;
  return 1;
}

// The timer counts down once per Calcu. When it drops below 0, a steady or dark phase turns into
// flickering, and a flickering phase turns steady with chance steady / (steady + dark), otherwise
// dark.
void CEffectOldLamp::Calcu(EffectChannel* record, int) {
  EffectChannel& r = *record;
  if (r.Counter() > 10000) r.Counter() = 0;
  const int64_t timer = int64_t{r.Param(kTimer)} - 1;
  r.Param(kTimer) = Clamp32(timer);
  if (timer >= 0) return;
  int64_t length = 0;
  if (r.Param(kState) == kSteady || r.Param(kState) == kDark) {
    r.Param(kState) = kFlickering;
    length = r.Param(kFlickerFrames);
  } else {
    const int64_t steady = r.Param(kSteadyFrames), dark = r.Param(kDarkFrames);
    // When steady and dark are both 0, the modulus is 1 and the comparison 0 < 0 fails, so the
    // lamp goes dark with length 0.
    if (crt::rand() % std::max<int64_t>(1, steady + dark) < steady) {
      r.Param(kState) = kSteady;
      length = steady;
    } else {
      r.Param(kState) = kDark;
      length = dark;
    }
  }
  // The length is jittered by -length/2 up to just under +length/2; for example 40 becomes 20..59.
  // A length of 0 or less is raised to 1.
  if (length > 0) length += crt::rand() % length - length / 2;
  r.Param(kTimer) = Clamp32(std::max<int64_t>(length, 1));
}

// A dark lamp draws nothing and a steady lamp always draws. A flickering lamp is lit when timer
// mod (on + off) < on; with on = off = 1 that means on even timer values. The flip chance may then
// invert the result.
void CEffectOldLamp::Print(EffectChannel* record, int channel) {
  const EffectChannel& r = *record;
  if (r.Param(kState) == kDark) return;
  bool lit = true;
  if (r.Param(kState) != kSteady) {
    const int64_t on = r.Param(kOnFrames);
    lit = r.Param(kTimer) % std::max<int64_t>(1, on + r.Param(kOffFrames)) < on;
    // rand is called only when the flip chance is positive, so a chance of 0 leaves the
    // generator's sequence unchanged.
    if (r.Param(kFlipChance) > 0 && crt::rand() % 100 < r.Param(kFlipChance)) lit = !lit;
  }
  CPicture* picture = RecordPicture(r);
  if (!lit || !picture) return;
  int x = 0, y = 0;
  manager_->GetDrawPos(channel, &x, &y);
  // Draws the whole picture at the channel's draw position.
  picture->Blt(x, y, 0, 0, picture->GetWidth(), picture->GetHeight(), 1);
}

// --- #112 ---

// The band's width in pixels, its soft edges in percent of it, and its
// colour.
constexpr ParamDefault CEffectCharaMetal::kDefaults[] = {
    Value(kDuration, 20, "duration: frames"),
    Value(kDirection, 0, "direction: 0 down the picture, 1 across it, 2 and 3 slanting"),
    Value(kBandWidth, 64, "band width: pixels"),
    Value(kSoftPercent, 25, "soft percent: the band's soft edges, percent of the band"),
    Value(kCurve, 0, "curve: the sweep's progress curve"),
    Value(kRamp, 0, "ramp: its ramp"),
    Value(kRed, 255, "red: of the shine", kColourPart),
    Same(kGreen, kRed, "green", kColourPart),
    Same(kBlue, kGreen, "blue", kColourPart),
};

constexpr StartTable CEffectCharaMetal::kTable{kNumber, 16, -1, kAfter, kDefaults};

CEffectCharaMetal::CEffectCharaMetal(CEffectManager* manager)
    : CTableStartEffect(manager, kTable) {}

// Keeps the band between 0 and capacity - w - h, so the W + H + band entries MakeTable writes fit
// the work buffer; for example 4096 entries at 640 x 480 allow a band of up to 2976.
int CEffectCharaMetal::BandWidth(int band, int w, int h, int capacity) {
  const int64_t room = int64_t{capacity} - w - h;
  return static_cast<int>(std::clamp<int64_t>(band, 0, std::max<int64_t>(room, 0)));
}

// Zeroes the whole table, then writes the band's colours at start..start + band - 1. Entries that
// fall outside 0..entries - 1 are skipped by first and last.
void CEffectCharaMetal::MakeTable(uint32_t* table, int entries, int64_t start, int band,
                                  int softPercent, int r, int g, int b) {
  std::fill_n(table, entries, 0u);
  // The soft ramps scale the colour by j / soft on the way in and by (band - j) / soft on the way
  // out. For example band 64 at 25 percent gives soft 16, so j = 4 takes 4/16 of the colour, j =
  // 56 takes 8/16, and the middle takes all of it.
  const int64_t soft = int64_t{softPercent} * band / 100;
  const int64_t first = std::max<int64_t>(0, -start);
  const int64_t last = std::min<int64_t>(band, entries - start);
  for (int64_t j = first; j < last; ++j) {
    int64_t num = 1, den = 1;
    if (soft > 0 && j < soft) {
      num = j;
      den = soft;
    } else if (soft > 0 && j >= band - soft) {
      num = band - j;
      den = soft;
    }
    const auto part = [&](int c) {
      return static_cast<int>(std::clamp<int64_t>(int64_t{c} * num / den, 0, 255));
    };
    table[start + j] = ColourWord(part(r), part(g), part(b));
  }
}

// For each pixel with a nonzero mask, the per-byte sum of the picture and the colour, capped at
// 255, is blended with the screen in 256ths by the mask; mask 255 takes the sum whole. The
// output's top byte is 0.
void CEffectCharaMetal::ShineRowPlain(uint32_t* screen, const uint32_t* picture,
                                      const uint8_t* mask, const uint32_t* colour, int step,
                                      int n) {
  for (int i = 0; i < n; ++i) {
    const int m = mask[i];
    if (m == 0) continue;
    const uint32_t c = colour[static_cast<size_t>(i) * step];
    uint32_t out = 0;
    for (int shift = 0; shift < 24; shift += 8) {
      const int v = std::min(255, static_cast<int>((picture[i] >> shift & 255) + (c >> shift & 255)));
      const int s = static_cast<int>(screen[i] >> shift & 255);
      const int mixed = m == 255 ? v : std::min(255, (v * m >> 8) + (s * (256 - m) >> 8));
      out |= static_cast<uint32_t>(mixed) << shift;
    }
    screen[i] = out;
  }
}

// Handles four pixels at a time where SSE2 is available and finishes with the scalar loop. A step
// of 0 uses colour[0] for every pixel, and a step of 1 uses one colour per pixel.
void CEffectCharaMetal::ShineRow(uint32_t* screen, const uint32_t* picture, const uint8_t* mask,
                                 const uint32_t* colour, int step, int n) {
  int i = 0;
#if defined(__SSE2__)
  // Four pixels at a time: v in the byte lanes, the mask's weights m and
  // 256 - m in the 16-bit lanes of each pixel; mask 255 takes v, mask 0
  // keeps the screen.
  const __m128i low24 = _mm_set1_epi32(0x00FFFFFF), zero = _mm_setzero_si128();
  const __m128i full = _mm_set1_epi16(256), opaque = _mm_set1_epi32(255);
  for (; i + 4 <= n; i += 4) {
    uint32_t m4 = 0;
    std::memcpy(&m4, mask + i, 4);
    // Four zero mask bytes leave the screen as it is, and four 255 bytes store the sum without
    // blending.
    if (m4 == 0) continue;
    const __m128i c = step ? lanes::Load(colour + i) : _mm_set1_epi32(static_cast<int>(colour[0]));
    const __m128i v = _mm_adds_epu8(_mm_and_si128(lanes::Load(picture + i), low24), c);
    if (m4 == 0xFFFFFFFFu) {
      lanes::Store(screen + i, v);
      continue;
    }
    const __m128i s = lanes::Load(screen + i);
    const __m128i m16 = _mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(m4)), zero);
    const __m128i weight = _mm_unpacklo_epi16(m16, m16);
    const __m128i m32 = _mm_unpacklo_epi16(m16, zero);
    __m128i out = lanes::SumOfShiftedProducts(v, _mm_and_si128(s, low24), weight,
                                              _mm_sub_epi16(full, weight));
    // Masks of 0 or 255 among the four (a byte of m4 or of ~m4 is 0).
    const auto anyZeroByte = [](uint32_t w) { return (w - 0x01010101u) & ~w & 0x80808080u; };
    if (anyZeroByte(~m4)) out = lanes::Select(_mm_cmpeq_epi32(m32, opaque), v, out);
    if (anyZeroByte(m4)) out = lanes::Select(_mm_cmpeq_epi32(m32, zero), s, out);
    lanes::Store(screen + i, out);
  }
#endif
  // Runs for the last n mod 4 pixels, or for the whole row when SSE2 is absent.
  for (; i < n; ++i) {
    const uint32_t m = mask[i];
    if (m == 0) continue;
    const uint32_t v = packedpixel::SaturatingAdd(picture[i] & 0xFFFFFFu,
                                                  colour[static_cast<size_t>(i) * step]);
    screen[i] = m == 255 ? v : packedpixel::BlendApart256(screen[i] & 0xFFFFFFu, v, static_cast<int>(m));
  }
}

void CEffectCharaMetal::Print(EffectChannel* record, int channel) {
  const int W = CScreenBuffer::GetWidth(), H = CScreenBuffer::GetHeight();
  uint32_t* screen = CScreenBuffer::GetBuffer();
  CPicture* picture = RecordPicture(*record);
  // Only a picture that is not 256-colour and has a mask and a pixel buffer is shone on.
  if (!screen || W <= 0 || H <= 0 || !picture || picture->Get256Flag() ||
      !picture->GetMaskFlag() || !picture->GetMask() || !picture->GetPixelBuffer())
    return;
  const EffectChannel& r = *record;
  const int pw = picture->GetWidth(), ph = picture->GetHeight();
  // A direction outside 0..3 is treated as 0.
  const int direction =
      r.Param(kDirection) >= 0 && r.Param(kDirection) <= 3 ? r.Param(kDirection) : 0;
  auto* table = reinterpret_cast<uint32_t*>(manager_->GetWorkBuffer());
  const int band = BandWidth(r.Param(kBandWidth), W, H, manager_->GetWorkBufferSize() / 4);
  // travel is how far the band must move to cross the picture: band + height going down, width
  // going across, and width + height when slanting.
  const int64_t travel = direction == 0 ? int64_t{band} + ph
                         : direction == 1 ? pw
                                          : int64_t{pw} + ph;
  const int pos =
      CalcuCurve(r.Counter(), r.Duration(), 0, Clamp32(travel), r.Param(kRamp), r.Param(kCurve));
  int x = 0, y = 0;
  manager_->GetDrawPos(channel, &x, &y);
  // Indexing the table by screen coordinate needs the picture's own position added to the band's
  // start.
  const int64_t offset = direction == 0 ? y : direction == 1 ? x : int64_t{x} + y;
  // The table holds W + H + band entries, the amount BandWidth reserves, so the slanting indices
  // fit.
  MakeTable(table, W + H + band, int64_t{pos} - band + offset, band, r.Param(kSoftPercent),
            r.Param(kRed), r.Param(kGreen), r.Param(kBlue));
  int dx = x, dy = y, sx = 0, sy = 0, w = pw, h = ph;
  // Clipping fills dx and dy with the screen origin and sx and sy with the picture offset of the
  // visible part; nothing is drawn when no part is visible.
  if (!picture->ClipToScreen(&dx, &dy, &sx, &sy, &w, &h)) return;
  const uint32_t* pixels = picture->GetPixelBuffer();
  const uint8_t* mask = picture->GetMask();
  for (int j = 0; j < h; ++j) {
    const size_t at = static_cast<size_t>(sy + j) * pw + sx;
    const int row = dy + j;
    // Direction 0 takes one entry per screen row, so the whole row is one colour. Direction 1
    // takes one entry per column. Direction 3 shifts the start by one entry a row and direction 2
    // by minus one, which gives the slants.
    const uint32_t* colour = direction == 0   ? table + row
                             : direction == 1 ? table + dx
                             : direction == 3 ? table + dx + j
                                              : table + dx + H - j;
    ShineRow(screen + static_cast<size_t>(row) * W + dx, pixels + at, mask + at, colour,
             direction == 0 ? 0 : 1, w);
  }
}
