/*
 * Builds a table with one entry per screen row, then moves rows from it, for three effects. #24
 * copies rows above a surface row into the rows below it, with a wave that moves each frame. #92
 * shifts a channel's picture sideways row by row as it sways there and back, with an optional
 * ripple. #93 shifts a band of grass rows by a perspective sway, plus gusts that run along the
 * plane. Print fills each table (from phase_ for #24, from the record's counter and values for
 * #92, and from the gusts for #93). #93's plane geometry and gusts live in the object, and
 * SetParam sets them up through Restore before any Calcu or Print reads them.
 */
#include "effect/roweffects.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "effect/calcucurve.h"
#include "effect/effectmanager.h"
#include "graphics/picture.h"
#include "graphics/screenbuffer.h"
#include "setup/random.h"

using namespace effectstart;

namespace {


// The picture of channel `pictureChannel` (-1: `own`); null outside 0..15
// or without pixels.
CPicture* ChannelPicture(CEffectManager* manager, int pictureChannel, int own) {
  const int ch = pictureChannel == -1 ? own : pictureChannel;
  if (ch < 0 || ch >= CEffectManager::kChannels) return nullptr;
  CPicture* picture = manager->GetPicture(ch);
  // A picture with no pixel buffer counts as missing, so callers draw nothing rather than reading
  // empty pixels.
  return picture && picture->GetBuffer() ? picture : nullptr;
}

// num / den, 0 where the quotient is not a number (0 / 0, inf / inf).
double Quotient(double num, double den) {
  const double q = num / den;
  // Only NaN is replaced: a nonzero value divided by zero still returns an infinity.
  return std::isnan(q) ? 0.0 : q;
}

}  // namespace

// --- #24 ---

// The surface is a screen row; SetParam holds it on the screen.
constexpr ParamDefault CEffectWater::kDefaults[] = {
    Value(kDuration, 20, "unused: kept (the reflection runs 99999 frames)"),
    Value(kSurface, Height(1, 2), "surface: the row the screen is mirrored below, as on water"),
    Value(kSpare1, 100, "unused: kept"),
    Value(kSpare2, 0, "unused: kept"),
};

constexpr StartTable CEffectWater::kTable{kNumber, 4, 99999, kAfter, kDefaults};

CEffectWater::CEffectWater(CEffectManager* manager) : CTableStartEffect(manager, kTable) {}

int CEffectWater::SetParam(EffectChannel* record, int count, const int* values, int) {
  const int h = CScreenBuffer::GetHeight();
  int p[kMaxParams];
  MakeParams(Table(), count, values, CScreenBuffer::GetWidth(), h, p);
  p[kSurface] = std::clamp(p[kSurface], 0, std::max(h - 1, 0));
  // The script's duration is ignored: the record always gets the table's fixed duration.
  return StartRecord(record, kNumber, Table().fixedDuration, p, Table().max);
}

void CEffectWater::Restore(EffectChannel* record, int channel) { StartAgain(record, channel); }

void CEffectWater::MakeLineTable(int a, int height, int phase, int* table) {
  // b is the depth of the water in rows, at least 1 so the divisions below never divide by zero
  // when the surface is the last row.
  const int64_t b = std::max(height - a, 1);
  for (int i = a; i < height; ++i) {
    const int64_t k = i - a;
    // The wave's argument grows quadratically toward the surface and moves by 3 per phase step.
    // For example, with a = 100 and height = 200, b = 100, and k = 0 gives 4 * 100 = 400 at phase
    // 0.
    const int64_t arg = 4 * ((b - k) * (b - k) / b) - int64_t{3} * phase;
    const double wave = std::cos(static_cast<double>(arg) * kTwoPi / 100) * 8 *
                        static_cast<double>(k + b) / static_cast<double>(2 * b);
    // The source row is 10 rows above the mirror image of row i, plus the wave. The wave's
    // amplitude grows from 4 pixels at the surface toward 8 at the bottom. In the example, cos(8π)
    // = 1 gives a wave of 4, so row 100 reads a row near 94.
    int64_t c = int64_t{ClampToInt(wave + 0.5)} + a - k - 10;
    c = std::min<int64_t>(c, a - 1);
    // Every source row is held to 0..a-1, above the surface.
    table[i] = static_cast<int>(std::max<int64_t>(c, 0));
  }
}

void CEffectWater::Print(EffectChannel* record, int) {
  // The phase advances once per drawn frame and wraps so that 3 * phase cannot overflow in
  // MakeLineTable.
  if (++phase_ > 1000000) phase_ = 0;
  uint32_t* screen = CScreenBuffer::GetBuffer();
  const int w = CScreenBuffer::GetWidth(), h = CScreenBuffer::GetHeight();
  if (!screen || h <= 0) return;
  // A record from a save is held to the screen.
  const int a = std::clamp(record->Param(kSurface), 0, h - 1);
  lines_.resize(static_cast<size_t>(h));
  MakeLineTable(a, h, phase_, lines_.data());
  // Every source row lies above the surface and is never written here, so the order of the copies
  // does not matter.
  for (int i = a; i < h; ++i)
    std::memmove(screen + static_cast<size_t>(i) * w, screen + static_cast<size_t>(lines_[i]) * w,
                 static_cast<size_t>(w) * sizeof(uint32_t));
}

// --- #92 ---

// The period in frames, swings in pixels, the share of the period swinging
// out in percent; the ripple's wavelength in rows.
constexpr ParamDefault CEffectSoyosoyo::kDefaults[] = {
    Value(kDuration, 20, "duration: frames"),
    Value(kPeriod, 20, "period: frames of one sway there and back"),
    Value(kSwingRight, 10, "swing right: pixels the far end sways to the right"),
    Value(kSwingLeft, 10, "swing left: pixels it sways to the left"),
    Value(kOutPercent, 50, "out percent: share of the period spent swinging out"),
    Value(kDrawMode, 2, "draw mode: only 2 draws"),
    Value(kLoop, 1, "loop: 1 sways without end, 0 once"),
    Value(kPictureChannel, -1, "picture channel: the channel whose picture sways (-1: this one)", kChannelOrThis),
    Value(kAnchorFlip, 0, "anchor flip: 0 holds the top row still, 1 the bottom row"),
    Value(kRippleHeight, 0, "ripple height: pixels of a ripple running along the picture (0: none)"),
    Value(kRippleWavelength, 1, "ripple wavelength: rows"),
    Value(kRippleSpeed, 1, "ripple speed: rows a frame"),
    Value(kRipplePhase, 0, "ripple phase: the ripple's row at the start"),
};

constexpr StartTable CEffectSoyosoyo::kTable{kNumber, 13, -1, kAfter, kDefaults};

CEffectSoyosoyo::CEffectSoyosoyo(CEffectManager* manager) : CTableStartEffect(manager, kTable) {}

void CEffectSoyosoyo::Calcu(EffectChannel* record, int) {
  EffectChannel& r = *record;
  // When looping, the counter is wrapped within one period, so the sway repeats without reaching
  // the end of the duration.
  if (r.Param(kLoop) != 0 && r.Param(kPeriod) > 0) r.Counter() %= r.Param(kPeriod);
  const int64_t wave = r.Param(kRippleWavelength);
  // The ripple's start row moves by the speed each frame, kept below the wavelength. With no
  // wavelength it stays 0.
  r.Param(kRipplePhase) =
      wave > 0 ? static_cast<int>((int64_t{r.Param(kRipplePhase)} + r.Param(kRippleSpeed)) % wave)
               : 0;
}

void CEffectSoyosoyo::MakeOffsets(const EffectChannel& r, int h, int* offsets) {
  const int period = r.Param(kPeriod);
  int64_t t = period > 0 ? r.Counter() % period : r.Counter();
  // A non-looping start stops at its last frame rather than running past the duration.
  t = std::clamp<int64_t>(t, 0, std::max(r.Duration() - 1, 0));
  // The period is split into an outward part and a return part. For example, period 20 at 50%
  // gives 10 frames out and 10 back.
  const int64_t split = int64_t{r.Param(kOutPercent)} * period / 100;
  int64_t length = split;
  const bool back = t >= split;
  if (back) {
    t -= split;
    length = period - split;
  }
  length = std::max<int64_t>(length, 1);
  // f eases from 0 to 1 over each part, along half a cosine.
  const double f =
      (1 - std::cos(static_cast<double>(t) / static_cast<double>(length) * 3.14159)) * 0.5;
  const double right = r.Param(kSwingRight), left = r.Param(kSwingLeft);
  // Going out moves from -left to +right, and coming back returns from +right to -left. In the
  // example, at t = 5 (or 15) f = 0.5, so with swings of 10 and 10 the base offset is 0.
  const double base = back ? right - (right + left) * f : (right + left) * f - left;
  const int64_t amplitude = r.Param(kRippleHeight), wave = r.Param(kRippleWavelength),
                phase = r.Param(kRipplePhase);
  for (int i = 0; i < h; ++i) {
    const int d = r.Param(kAnchorFlip) != 0 ? h - i : i;
    // The weight is 1 where d = 0 and falls to 0 where d = h. Without the flip, row 0 takes the
    // full offset and the bottom row barely moves. With the flip, the two ends swap.
    const double weight = 1 - std::sin(d * 3.14159 / h / 2);
    // Without a wavelength there is no ripple.
    const double ripple =
        amplitude > 0 && wave > 0
            ? std::cos(static_cast<double>((i + phase) % wave) * kTwoPi / static_cast<double>(wave)) *
                  static_cast<double>(amplitude)
            : 0.0;
    // Rounded to the nearest pixel; ClampToInt holds the result to int.
    offsets[i] = ClampToInt((base + ripple) * weight + 0.5);
  }
}

void CEffectSoyosoyo::Print(EffectChannel* record, int channel) {
  const EffectChannel& r = *record;
  // Draw modes other than 2 leave the screen as it is.
  if (r.Param(kDrawMode) != 2) return;
  CPicture* picture = ChannelPicture(manager_, r.Param(kPictureChannel), channel);
  if (!picture) return;
  int x = r.DrawRect()[0], y = r.DrawRect()[1];
  int cx = x, cy = y, sx = 0, sy = 0, cw = picture->GetWidth(), ch = picture->GetHeight();
  // Clip is used only to test whether any of the picture falls on the screen: the clipped values
  // are not used.
  if (!picture->Clip(&cx, &cy, &sx, &sy, &cw, &ch)) return;
  int64_t h = picture->GetHeight(), srcY = 0;
  // Rows above the screen are dropped: drawing starts from picture row -y at screen row 0.
  if (y < 0) {
    srcY = -int64_t{y};
    h += y;
    y = 0;
  }
  h = std::min<int64_t>(h, int64_t{CScreenBuffer::GetHeight()} - y);
  if (h < 1) return;
  // The manager's shared work buffer holds one offset per drawn row, and it is rewritten on every
  // Print.
  int* offsets = reinterpret_cast<int*>(manager_->GetWorkBuffer());
  MakeOffsets(r, static_cast<int>(h), offsets);
  picture->RasterBlt(nullptr, x, y, 0, static_cast<int>(srcY), picture->GetWidth(),
                     static_cast<int>(h), 1, offsets);
}

// --- #93 ---

// The band's top and height are screen rows; distances along the plane;
// the gusts' strength in percent, speed and half width in distance units.
// SetParam holds the band on the screen and the far distance beyond the
// near one.
constexpr ParamDefault CEffectGrassPlane::kDefaults[] = {
    Value(kDuration, 20, "duration: frames"),
    Value(kTopLine, Height(1, 2), "top line: the row the grass starts at"),
    Value(kBandHeight, Height(1, 2), "band height: rows of grass"),
    Value(kFar, 500, "far: distance of the top row"),
    Value(kNear, 100, "near: distance of the bottom row (below far)"),
    Value(kDirection, 0, "direction: 0 gusts run from near to far, 1 from far to near"),
    Value(kSway, 100, "sway: the grass's own swaying, pixels at the near end"),
    Value(kActiveGusts, 5, "gusts: at a time, up to 20"),
    Value(kGustPercent, 100, "gust percent: a gust's strength, percent of the sway"),
    Value(kGustSpeed, 50, "gust speed: distance a gust runs a frame"),
    Value(kGustHalfWidth, 20, "gust half width: distance"),
    Value(kPictureChannel, -1, "picture channel: the channel whose picture is the grass (-1: this one)", kChannelOrThis),
};
constexpr ParamClamp CEffectGrassPlane::kClamps[] = {Range(kActiveGusts, 0, kGusts)};

constexpr StartTable CEffectGrassPlane::kTable{kNumber, 12, -1, kAfter, kDefaults, kClamps};

CEffectGrassPlane::CEffectGrassPlane(CEffectManager* manager)
    : CTableStartEffect(manager, kTable) {}

int CEffectGrassPlane::SetParam(EffectChannel* record, int count, const int* values, int channel) {
  const int h = std::max(CScreenBuffer::GetHeight(), 1);
  int p[kMaxParams];
  MakeParams(Table(), count, values, CScreenBuffer::GetWidth(), CScreenBuffer::GetHeight(), p);
  p[kTopLine] = std::clamp(p[kTopLine], 0, h - 1);
  p[kBandHeight] = std::clamp(p[kBandHeight], 1, std::max(h - p[kTopLine], 1));
  // Keeps near + 1 from overflowing when the far distance is pushed past it below.
  if (p[kNear] == INT32_MAX) p[kNear] = INT32_MAX - 1;
  if (p[kNear] >= p[kFar]) p[kFar] = p[kNear] + 1;
  StartRecord(record, kNumber, p[kDuration], p, Table().max);
  // Derives the plane geometry and scatters the gusts from the values just stored.
  Restore(record, channel);
  return 1;
}

// Maps a distance to a band row: the far distance gives row 0 and the near one gives row band_.
// For example, with near 100, far 500 and band 240, d_ = 300, so Row(500) = 0 and Row(100) = 240.
// Distances below 0.1 are raised to 0.1 to avoid dividing by zero.
double CEffectGrassPlane::Row(double z) const {
  const double zz = std::max(z, 0.1);
  return band_ - Quotient(d_ * (zz - near_), zz);
}

// The inverse of Row: in the example, row 0 gives 500 and row 240 gives 100. The 0.1 floor keeps
// rows far above the band at a large but finite distance.
double CEffectGrassPlane::Distance(double row) const {
  return Quotient(d_ * near_, std::max(d_ - band_ + row, 0.1));
}

void CEffectGrassPlane::Restore(EffectChannel* record, int) {
  const EffectChannel& r = *record;
  near_ = r.Param(kNear);
  far_ = r.Param(kFar);
  band_ = r.Param(kBandHeight);
  d_ = Quotient(far_, far_ - near_) * band_;
  // Every gust in the object is respawned here, including those beyond the active count.
  for (Gust& g : gusts_) Spawn(r, &g, true);
}

void CEffectGrassPlane::Spawn(const EffectChannel& r, Gust* g, bool initial) {
  const int64_t far = r.Param(kFar), near = r.Param(kNear), sway = r.Param(kSway),
                percent = r.Param(kGustPercent);
  const bool toNear = r.Param(kDirection) != 0;
  // A respawned gust waits 0..49 frames. Its strength varies from 50% to 149% of sway * percent,
  // its speed from 70% to 129% and its width from 80% to 119%. Speed and width are kept at least
  // 1.
  g->delay = crt::rand() % 50;
  g->amplitude = Clamp32(sway * percent / 100 * (crt::rand() % 100 + 50) / 100);
  g->speed =
      Clamp32(std::max<int64_t>(int64_t{r.Param(kGustSpeed)} * (crt::rand() % 60 + 70) / 100, 1));
  g->position = toNear ? r.Param(kFar) : r.Param(kNear);
  g->halfWidth = Clamp32(
      std::max<int64_t>(int64_t{r.Param(kGustHalfWidth)} * (crt::rand() % 40 + 80) / 100, 1));
  if (!initial) return;
  g->delay = 0;
  const int64_t span = far - near;
  // When the span is empty, one number is still drawn, so the random sequence advances the same
  // either way.
  const int64_t step = span > 0 ? crt::rand() % span : (crt::rand(), 0);
  g->position = Clamp32(toNear ? far - step : near + step);
}

void CEffectGrassPlane::Calcu(EffectChannel* record, int) {
  const EffectChannel& r = *record;
  const int active = std::clamp(r.Param(kActiveGusts), 0, kGusts);
  // Only the first `active` gusts move; the rest keep their state for when the count rises.
  for (int i = 0; i < active; ++i) {
    Gust& g = gusts_[i];
    if (g.delay > 0) {
      --g.delay;
    } else if (r.Param(kDirection) != 0) {
      g.position = Clamp32(int64_t{g.position} - g.speed);
      if (g.position < r.Param(kNear)) Spawn(r, &g, false);
    } else {
      g.position = Clamp32(int64_t{g.position} + g.speed);
      if (g.position > r.Param(kFar)) Spawn(r, &g, false);
    }
  }
}

void CEffectGrassPlane::MakeOffsets(const EffectChannel& r, int* offsets) {
  const int h = CScreenBuffer::GetHeight();
  lines_.resize(static_cast<size_t>(h));
  const double counter = r.Param(kDirection) == 1 ? -static_cast<double>(r.Counter())
                                                  : static_cast<double>(r.Counter());
  // The sway runs backward in time when direction is 1.
  const double f = counter / h * 31.4159;
  const double sway = r.Param(kSway);
  for (int row = 0; row < h; ++row) {
    const double z = Distance(row);
    // The grass's own sway shrinks with distance: it is `sway` pixels at the near distance and
    // near_/z of that farther away.
    lines_[row] = std::trunc(Quotient(std::cos(z * 0.08 + f) * sway * near_, z) + 0.5);
  }
  const int active = std::clamp(r.Param(kActiveGusts), 0, kGusts);
  for (int i = 0; i < active; ++i) {
    const Gust& g = gusts_[i];
    if (g.delay != 0) continue;
    // Clamping the near edge to at least 1 keeps the distances positive. The far edge is then
    // moved past it, so the division below never divides by zero.
    const double nearEdge = std::max(static_cast<double>(g.position) - g.halfWidth, 1.0);
    double farEdge = static_cast<double>(g.position) + g.halfWidth;
    if (nearEdge >= farEdge) farEdge = nearEdge + 0.1;
    const int first = std::max(ClampToInt(Row(farEdge)), 0);
    // The rows lie between the gust's far and near edges, held to the band and to the screen.
    const int last = std::min({ClampToInt(Row(nearEdge)), ClampToInt(band_) - 1, h - 1});
    for (int row = first; row <= last; ++row) {
      const double z = Distance(row);
      const double k = (z - nearEdge) / (farEdge - nearEdge) * 3.14159;
      // Each gust adds a bump that is 0 at both edges and 2 * amplitude * near_ / z at its middle.
      lines_[row] += Quotient((1 - std::cos(2 * k)) * g.amplitude * near_, z);
    }
  }
  for (int row = 0; row < h; ++row) offsets[row] = ClampToInt(lines_[row] + 0.5);
}

void CEffectGrassPlane::Print(EffectChannel* record, int channel) {
  const EffectChannel& r = *record;
  CPicture* picture = ChannelPicture(manager_, r.Param(kPictureChannel), channel);
  if (!picture || CScreenBuffer::GetHeight() <= 0) return;
  int* offsets = reinterpret_cast<int*>(manager_->GetWorkBuffer());
  MakeOffsets(r, offsets);
  // The table covers the screen's lines: a taller picture is cut there.
  const int rows = std::min(picture->GetHeight(), CScreenBuffer::GetHeight());
  picture->RasterBlt(nullptr, r.DrawRect()[0], r.DrawRect()[1], 0, 0, picture->GetWidth(), rows, 0,
                     offsets);
}
