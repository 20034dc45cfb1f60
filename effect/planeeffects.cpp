/*
 * Draws the plane effects straight into the screen buffer one screen row at a time, each from a
 * parameter record that its SetParam builds with MakeParams, adjusts and stores with StartRecord.
 * Clouds give every band row a texture row and a 16.16 fixed-point column step taken from a
 * perspective distance, copy those texels, then tint and mask-mix the row through the planepixel
 * helpers. The shore advances wave and tide phases in Calcu; in Print it tints two spans of each
 * line through lookup tables built once per call. The waterfall keeps its channel counter within
 * one fall of the picture in Calcu and mixes each strip line from a source row that Line solves
 * for. Scroll and phase state live in the effect object, so every channel running the same effect
 * shares it.
 */
#include "effect/planeeffects.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "effect/calcucurve.h"
#include "effect/effectmanager.h"
#include "graphics/packedwords.h"
#include "graphics/picture.h"
#include "graphics/screenbuffer.h"
#include "setup/random.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace planepixel {

// Each of the three low bytes is worked alone: the add is held to 255 before the subtraction,
// which then stops at 0. For example, byte 250 with add 10 and sub 20 gives min(260, 255) - 20 =
// 235, not 240.
uint32_t TintPlain(uint32_t pixel, const int* add, const int* sub) {
  uint32_t out = 0;
  for (int c = 0; c < 3; ++c) {
    int v = static_cast<int>((pixel >> (8 * c)) & 0xFF);
    v = std::max(std::min(v + add[c], 255) - sub[c], 0);
    out |= static_cast<uint32_t>(v) << (8 * c);
  }
  return out;
}

// For example, byte 200 at weight 128 mixed with byte 100 at weight 128 gives (25600 + 12800) >> 8
// = 150. The top byte of either input never reaches the result.
uint32_t MixPlain(uint32_t a, uint32_t wa, uint32_t b, uint32_t wb) {
  uint32_t out = 0;
  for (int c = 0; c < 3; ++c) {
    const uint32_t v = (((a >> (8 * c)) & 0xFF) * wa + ((b >> (8 * c)) & 0xFF) * wb) >> 8;
    out |= v << (8 * c);
  }
  return out;
}

void MaskedMixRowPlain(uint32_t* out, const uint32_t* src, const uint8_t* mask, size_t n, uint32_t a,
                       uint32_t total) {
  // A full mask ignores total and mixes at a against 256 - a. A partial mask first scales a by
  // m/256: with a 256 and m 128, am is 128, set against total - 128.
  for (size_t k = 0; k < n; ++k) {
    const uint32_t m = mask[k];
    // Mask 0 leaves the screen pixel as it is.
    if (m == 0) continue;
    const uint32_t am = a * m >> 8;
    out[k] = m == 255 ? MixPlain(src[k], a, out[k], 256 - a) : MixPlain(src[k], am, out[k], total - am);
  }
}

// With SSE2 this takes four pixels at a time, using saturating unsigned byte add and then
// subtract, the same order as TintPlain. The scalar loop finishes the remainder, or the whole row
// when SSE2 is absent.
void TintRow(uint32_t* row, size_t n, const int* add, const int* sub) {
  size_t k = 0;
#if defined(__SSE2__)
  // Packs add or sub into the blue, green and red bytes of one word with a zero top byte, repeated
  // in all four lanes; a value above 255 would spill into the next byte.
  const auto bytes = [](const int* v) {
    return _mm_set1_epi32(static_cast<int>(static_cast<uint32_t>(v[0]) |
                                           static_cast<uint32_t>(v[1]) << 8 |
                                           static_cast<uint32_t>(v[2]) << 16));
  };
  const __m128i addv = bytes(add), subv = bytes(sub), low = _mm_set1_epi32(0xFFFFFF);
  for (; k + 4 <= n; k += 4) {
    __m128i* at = reinterpret_cast<__m128i*>(row + k);
    const __m128i v = _mm_subs_epu8(_mm_adds_epu8(_mm_loadu_si128(at), addv), subv);
    // Masking with 0xFFFFFF clears each pixel's top byte, as TintPlain's result does.
    _mm_storeu_si128(at, _mm_and_si128(v, low));
  }
#endif
  for (; k < n; ++k) row[k] = TintPlain(row[k], add, sub);
}

void MaskedMixRow(uint32_t* out, const uint32_t* src, const uint8_t* mask, size_t n, uint32_t a,
                  uint32_t total) {
  // One packed-word loop: the weights sum to at most 256, so no byte's sum
  // saturates or leaves its 16-bit lane; the top byte is cleared.
  packedwords::Run([=] {
    for (size_t k = 0; k < n; ++k) {
      const uint32_t m = mask[k], d = out[k];
      const uint32_t am = (a * m) >> 8;
      // The weights are picked as in the plain form: a full mask uses a and 256 - a, a partial
      // mask uses am and total - am.
      const uint32_t wa = m == 255 ? a : am, wb = m == 255 ? 256 - a : total - am;
      const uint32_t mixed = packedwords::Summed(d, src[k], wa, wb) & 0xFFFFFF;
      // For mask 0 the mix is still computed but then dropped, keeping the screen pixel d.
      out[k] = m == 0 ? d : mixed;
    }
  });
}

}  // namespace planepixel

using namespace effectstart;

namespace {

// A picture with 32-bit pixels to read from.
bool HasPixels(const CPicture* picture) {
  // Palette-indexed pictures and empty ones are refused, since the planes read 32-bit texels
  // directly.
  return picture && picture->GetPixelBuffer() && !picture->Get256Flag() &&
         picture->GetWidth() > 0 && picture->GetHeight() > 0;
}

}  // namespace

// --- #82 clouds ---

// Scrolls per drawn frame in 1/100 texel, the texture's scale in percent.
constexpr ParamDefault CEffectCloud::kDefaults[] = {
    Value(kDuration, 9999, "duration: frames"),
    Value(kBandLines, 200, "band lines: rows of sky from the top"),
    Value(kScrollX, 0, "scroll x: hundredths of a texel the clouds drift across a frame"),
    Value(kScrollY, 50, "scroll y: hundredths of a texel they drift toward the eye a frame"),
    Value(kEyeHeight, 200, "eye height: above the cloud plane"),
    Value(kNear, 100, "near: distance of the nearest row"),
    Value(kFar, 500, "far: distance of the horizon row (beyond near)"),
    Value(kTextureScale, 100, "texture scale: percent of the picture's size on the plane"),
    Value(kUseMask, 0, "use mask: 1 draws the clouds through the picture's mask"),
    Value(kHorizonTint, 0, "horizon tint: 1 tints the rows from the first tinted one down"),
    Value(kRed, 0, "red: of the tint (negative subtracts)"),
    Same(kGreen, kRed, "green"),
    Same(kBlue, kGreen, "blue"),
    Value(kFirstTinted, 0, "first tinted: the first row of the band tinted"),
};
// Eye height, near and texture scale are each at least 1 because Print divides by them.
constexpr ParamClamp CEffectCloud::kClamps[] = {Range(kEyeHeight, 1, INT32_MAX),
                                                Range(kNear, 1, INT32_MAX),
                                                Range(kTextureScale, 1, INT32_MAX)};

constexpr StartTable CEffectCloud::kTable{kNumber, 14, -1, kAfter, kDefaults, kClamps};

CEffectCloud::CEffectCloud(CEffectManager* manager) : CTableStartEffect(manager, kTable) {}

// A start places the band inside the screen and pushes far past near. It keeps the first tinted
// line inside the band and resets the shared scroll to 0.
int CEffectCloud::SetParam(EffectChannel* record, int count, const int* values, int) {
  const int h = CScreenBuffer::GetHeight();
  int p[kMaxParams];
  MakeParams(Table(), count, values, CScreenBuffer::GetWidth(), h, p);
  p[kBandLines] = std::clamp(p[kBandLines], 1, std::max(h, 1));
  // When near is INT32_MAX, adding 1 would overflow, so far is set equal to near instead.
  if (p[kFar] <= p[kNear]) p[kFar] = p[kNear] == INT32_MAX ? p[kNear] : p[kNear] + 1;
  p[kFirstTinted] = std::clamp(p[kFirstTinted], 0, p[kBandLines] - 1);
  scrollX_ = scrollY_ = 0;
  return StartRecord(record, kNumber, p[kDuration], p, Table().max);
}

void CEffectCloud::Print(EffectChannel* record, int) {
  CPicture* picture = RecordPicture(*record);
  uint32_t* screen = CScreenBuffer::GetBuffer();
  if (!HasPixels(picture) || !screen) return;
  const int w = picture->GetWidth(), h = picture->GetHeight();
  const int sw = CScreenBuffer::GetWidth(), sh = CScreenBuffer::GetHeight();
  const EffectChannel& r = *record;
  // Only a counter above 0 advances the scroll, once per Print, by the scroll values. The scroll
  // wraps into w*100 and h*100 hundredths of a texel. Setting the counter back to 0 means the next
  // advance waits for the next count.
  if (r.Counter() > 0) {
    scrollX_ = WrapInto(scrollX_ + r.Param(kScrollX), int64_t{w} * 100);
    scrollY_ = WrapInto(scrollY_ + r.Param(kScrollY), int64_t{h} * 100);
    record->Counter() = 0;
  }
  // Values from a save are held as a start holds them.
  const double eye = std::max(r.Param(kEyeHeight), 1), nearest = std::max(r.Param(kNear), 1);
  const double farthest = std::max<double>(r.Param(kFar), nearest + 1);
  const int n = std::clamp(r.Param(kBandLines), 1, std::max(sh, 1));
  const int firstTinted = std::clamp(r.Param(kFirstTinted), 0, n - 1);
  // g0 = (far - near) * eye / far. Band row i (counted from 1) lies at z = eye*near/(eye -
  // i*g0/n), so row n lands exactly at far and rows near the top approach near. With the defaults
  // (eye 200, near 100, far 500, n 200), g0 is 160, row 1 is at about 100.4 and row 200 at 500.
  const double g0 = (farthest - nearest) * eye / farthest;
  // Texels per unit of distance: a scale of 100 gives 1 and a scale of 200 gives 0.5.
  const double m = 100.0 / std::max(r.Param(kTextureScale), 1);
  const uint8_t* mask =
      r.Param(kUseMask) != 0 && picture->GetMaskFlag() ? picture->GetMask() : nullptr;
  const uint32_t* texels = picture->GetPixelBuffer();
  // Column positions are 16.16 fixed point, and wrap is the texture width in that form.
  const int64_t wrap = int64_t{w} << 16;
  // The line buffers are only needed when mixing through the mask; without a mask the texels go
  // straight into the screen row.
  std::vector<uint32_t> lineTexels(mask ? static_cast<size_t>(sw) : 0);
  std::vector<uint8_t> lineMask(lineTexels.size());
  // Band rows past the screen height are not drawn.
  for (int i = 0; i < std::min(n, sh); ++i) {
    const double z = eye * nearest / (eye - (i + 1) * g0 / n);
    // The texture row is the whole texels of the vertical scroll plus m*(z - near), wrapped into
    // the picture height.
    const int row = static_cast<int>(std::fmod(std::trunc(static_cast<double>(scrollY_ / 100) + m * (z - nearest)), h));
    // The column step is s = m*z/near texels per screen column: 1 on the nearest row at scale 100,
    // and 5 at the horizon with the defaults.
    const double s = m * z / nearest;
    const double whole = std::floor(s);
    // The fraction is rounded to 16 bits and held below 0x10000 so it never carries into the whole
    // part, which is itself wrapped into the width.
    const int64_t fraction = std::min<int64_t>(std::llround((s - whole) * 65536), 0xFFFF);
    const int64_t step = static_cast<int64_t>(std::fmod(whole, w)) << 16 | fraction;
    // The centre column sits at the scroll's whole texels plus its hundredths turned into a 16-bit
    // fraction. The left edge is half a screen of steps back from there, then wrapped into the
    // texture.
    int64_t position = ((scrollX_ / 100 + sw / 2) << 16) + (scrollX_ % 100) * 65536 / 100 -
                       int64_t{sw / 2} * step;
    position = WrapInto(position, wrap);
    int add[3] = {0, 0, 0}, sub[3] = {0, 0, 0};
    if (r.Param(kHorizonTint) != 0 && i >= firstTinted) {
      // The tint grows linearly, with rounding, from 0 on the first tinted row to the full value
      // on the last band row. With first 0, n 200 and red 100, row 100 gets (100*100 + 100)/200 =
      // 50. Positive values go to add, negative ones to sub, and each is held to 255.
      const int64_t lines = std::max(n - firstTinted, 1), k = std::min<int64_t>(i - firstTinted, lines);
      const int values[3] = {r.Param(kBlue), r.Param(kGreen), r.Param(kRed)};
      for (int c = 0; c < 3; ++c) {
        const int64_t v = values[c];
        add[c] = Clamp32((std::max<int64_t>(v, 0) * k + lines / 2) / lines);
        sub[c] = Clamp32((std::max<int64_t>(-v, 0) * k + lines / 2) / lines);
        add[c] = std::min(add[c], 255);
        sub[c] = std::min(sub[c], 255);
      }
    }
    uint32_t* out = screen + static_cast<size_t>(i) * sw;
    const size_t base = static_cast<size_t>(row) * w;
    // Runs between two wraps of the position: inside one the columns step
    // evenly, so no pixel waits for the one before. The texels (and their
    // mask bytes) go to the line buffers first.
    uint32_t* line = mask ? lineTexels.data() : out;
    for (int x = 0; x < sw;) {
      const int64_t left = sw - x;
      // Columns left before the position reaches wrap, ceil((wrap - position)/step), capped at the
      // columns still to draw. A step of 0 stays on one texel for the whole row.
      const int64_t n = step > 0 ? std::min((wrap - position + step - 1) / step, left) : left;
      const uint32_t* from = texels + base;
      uint32_t* to = line + x;
      if (mask) {
        // One index for the texel and its mask byte.
        const uint8_t* fromMask = mask + base;
        uint8_t* toMask = lineMask.data() + x;
        for (int64_t j = 0; j < n; ++j) {
          const int64_t at = (position + j * step) >> 16;
          // The top byte of each copied texel is cleared.
          to[j] = from[at] & 0xFFFFFF;
          toMask[j] = fromMask[at];
        }
      } else {
        for (int64_t j = 0; j < n; ++j) to[j] = from[(position + j * step) >> 16] & 0xFFFFFF;
      }
      position += n * step;
      // One subtraction is enough: the step is below wrap, so a run ends less than one step past
      // wrap.
      if (position >= wrap) position -= wrap;
      x += static_cast<int>(n);
    }
    // Tints only when some value is nonzero. With a mask, the tint lands in the line buffer before
    // the mix.
    if (add[0] | add[1] | add[2] | sub[0] | sub[1] | sub[2]) planepixel::TintRow(line, sw, add, sub);
    // At brightness 256, mask 255 weighs the screen at 256 - 256 = 0, so opaque texels replace it.
    if (mask) planepixel::MaskedMixRow(out, line, lineMask.data(), sw, 256, 256);
  }
}

// --- #83 shore ---

namespace {

struct Wave {
  double amplitude, frequency;
  int step;
};
// Two sets of three cosine terms: an amplitude subtracted from the shore's x, a frequency
// multiplied by the line's fraction of the screen, and a phase step that Calcu adds modulo 8192.
constexpr Wave kWaves[2][3] = {{{30, 33.2, 8130}, {21, -18.0, 121}, {10, 16.7, 71}},
                               {{30, 22.6, 105}, {23, -17.1, 40}, {10, 35.7, 8102}}};

// A double truncated into the int range.
int64_t Trunc(double v) { return std::isnan(v) ? 0 : static_cast<int64_t>(std::clamp(v, -1e15, 1e15)); }

// One colour byte under the tint (strength in percent); 128 bits, as
// script values multiply past 64.
int TintByte(int64_t colour, int64_t strength, int64_t c) {
  // 128-bit so that colour times strength cannot overflow for any script values; the result is
  // held to 0..255. For example, colour 128, strength 20 and byte 100 give (25*128 + 100*102) >> 7
  // = 104.
  const __int128 s = strength;
  const __int128 v = ((colour * s / 100) * 128 + c * ((100 - s) * 128 / 100)) >> 7;
  return static_cast<int>(v < 0 ? 0 : (v > 255 ? 255 : v));
}

}  // namespace

// The tint's strength in percent, the lines as screen rows, tides' steps
// and heights, waves' scales in percent, the shore's x at the bottom and
// the perspective at the top in percent.
constexpr ParamDefault CEffectBeach::kDefaults[] = {
    Value(kDuration, 20, "duration: frames"),
    Value(kStrength, 20, "strength: of the tint, percent"),
    Value(kRed, 128, "red: of the waves' tint", kColourPart),
    Value(kGreen, 192, "green", kColourPart),
    Value(kBlue, 255, "blue", kColourPart),
    Value(kTopLine, 0, "top line: of the beach"),
    Value(kLines, Height(), "lines: the beach's rows"),
    Value(kTideStep1, 30, "tide step 1: the first tide's phase step a frame"),
    Value(kTideStep2, 43, "tide step 2: the second tide's"),
    Value(kTideHeight1, 300, "tide height 1: the first tide's reach"),
    Value(kTideHeight2, 250, "tide height 2: the second tide's reach"),
    Value(kWaveScale1, 100, "wave scale 1: percent of the first wave set"),
    Value(kWaveScale2, 100, "wave scale 2: percent of the second"),
    Value(kShoreX, 700, "shore x: where the shore stands on the bottom row"),
    Value(kTopPerspective, 100, "top perspective: percent of the shore's place kept on the top row"),
};
// SetParam holds the top line on the screen.
constexpr ParamClamp CEffectBeach::kClamps[] = {
    AtMost(kLines, Height()), Range(kTideStep1, 1, INT32_MAX), Range(kTideStep2, 1, INT32_MAX),
    Range(kTopPerspective, 1, INT32_MAX)};

constexpr StartTable CEffectBeach::kTable{kNumber, 15, -1, kAfter, kDefaults, kClamps};

CEffectBeach::CEffectBeach(CEffectManager* manager) : CTableStartEffect(manager, kTable) {
  // Random starting phases, waves in 0..8191 and tides in 0..2047: the same ranges Calcu wraps
  // them into.
  for (int& phase : waves_) phase = crt::rand() & 0x1FFF;
  for (int& phase : tides_) phase = crt::rand() & 0x7FF;
}

int CEffectBeach::SetParam(EffectChannel* record, int count, const int* values, int) {
  const int h = CScreenBuffer::GetHeight();
  int p[kMaxParams];
  MakeParams(Table(), count, values, CScreenBuffer::GetWidth(), h, p);
  // The top line is held to a screen row.
  p[kTopLine] = std::clamp(p[kTopLine], 0, std::max(h - 1, 0));
  return StartRecord(record, kNumber, p[kDuration], p, Table().max);
}

void CEffectBeach::Calcu(EffectChannel* record, int) {
  // Wave phases move by their fixed steps modulo 8192. Tide phases move by the script's steps
  // modulo 2048, widened to 64 bits before the mask so a large step cannot overflow.
  for (int e = 0; e < 2; ++e)
    for (int k = 0; k < 3; ++k) waves_[e * 3 + k] = (waves_[e * 3 + k] + kWaves[e][k].step) & 0x1FFF;
  tides_[0] = static_cast<int>((int64_t{tides_[0]} + record->Param(kTideStep1)) & 0x7FF);
  tides_[1] = static_cast<int>((int64_t{tides_[1]} + record->Param(kTideStep2)) & 0x7FF);
}

CEffectBeach::Spans CEffectBeach::LineSpans(const EffectChannel& r, int f) const {
  const double sw = CScreenBuffer::GetWidth(), sh = std::max(CScreenBuffer::GetHeight(), 1);
  const double y0 = std::clamp(r.Param(kTopLine), 0, std::max(CScreenBuffer::GetHeight() - 1, 0));
  const double top = r.Param(kTopPerspective) / 100.0;
  // The perspective factor l runs from top perspective/100 on the screen's top row to about 1 on
  // its bottom row. It scales both the shore's offset from the centre and the tides. With width
  // 800, shore x 700 and top perspective 50, a line halfway down has l 0.75 and base 400 +
  // 300*0.75 = 625.
  const double l = top + (1 - top) * (y0 + f) / sh;
  const double base = std::floor(sw / 2) + (r.Param(kShoreX) - std::floor(sw / 2)) * l;
  static constexpr int kTideHeights[2] = {kTideHeight1, kTideHeight2};
  static constexpr int kWaveScales[2] = {kWaveScale1, kWaveScale2};
  double tide[2], sum[2];
  for (int e = 0; e < 2; ++e) {
    // (cos + 1)/2 times the tide height, so the reach swings between 0 and the height as the phase
    // turns.
    tide[e] = (std::cos(tides_[e] / 2048.0 * kTwoPi) + 1) * r.Param(kTideHeights[e]) * 0.5;
    double s = 0;
    for (int k = 0; k < 3; ++k)
      s += kWaves[e][k].amplitude *
           std::cos(f / sh * kWaves[e][k].frequency + waves_[e * 3 + k] / 8192.0 * 6.2831852);
    sum[e] = r.Param(kWaveScales[e]) / 100.0 * s;
  }
  // Each wave edge is the base less its tide and wave sum, truncated and held to at least 0. The
  // edges are sorted, and xe, the base held to 1..width, closes the second span.
  int64_t x1 = std::max<int64_t>(Trunc(base - tide[0] * l - sum[0]), 0);
  int64_t x2 = std::max<int64_t>(Trunc(base - tide[1] * l - sum[1]), 0);
  if (x1 > x2) std::swap(x1, x2);
  const int64_t xe = std::max<int64_t>(std::min<int64_t>(Trunc(base), static_cast<int64_t>(sw)), 1);
  return {Clamp32(x1), Clamp32(x2), Clamp32(xe)};
}

void CEffectBeach::Print(EffectChannel* record, int) {
  uint32_t* screen = CScreenBuffer::GetBuffer();
  const int sw = CScreenBuffer::GetWidth(), sh = CScreenBuffer::GetHeight();
  if (!screen || sw < 1 || sh < 1) return;
  const EffectChannel& r = *record;
  const int y0 = std::clamp(r.Param(kTopLine), 0, sh - 1);
  const int n = std::min(r.Param(kLines), sh - y0);
  // The second span's strength is 2g - g*g/100, the result of two layers of strength g: with g 20
  // it is 36.
  const int64_t g = r.Param(kStrength), strengths[2] = {g, 2 * g - g * g / 100};
  const int64_t colours[3] = {r.Param(kBlue), r.Param(kGreen), r.Param(kRed)};
  // Each span's strength is the same on every line: every byte's result,
  // once, shifted into its place.
  std::array<std::array<std::array<uint32_t, 256>, 3>, 2> tinted;
  for (int span = 0; span < 2; ++span)
    for (int c = 0; c < 3; ++c)
      for (int v = 0; v < 256; ++v)
        tinted[span][c][v] = static_cast<uint32_t>(TintByte(colours[c], strengths[span], v)) << (8 * c);
  for (int f = 0; f < n; ++f) {
    const Spans s = LineSpans(r, f);
    uint32_t* out = screen + static_cast<size_t>(y0 + f) * sw;
    const int bounds[3] = {s.x1, s.x2, s.xe};
    for (int span = 0; span < 2; ++span) {
      const auto& t = tinted[span];
      // Spans are cut at the screen width; an empty or reversed span draws nothing.
      const int from = bounds[span], to = std::min(bounds[span + 1], sw);
      for (int x = from; x < to; ++x) {
        const uint32_t p = out[x];
        // Each byte looks up its tinted value already shifted into place, so the top byte becomes
        // 0.
        out[x] = t[0][p & 0xFF] | t[1][(p >> 8) & 0xFF] | t[2][(p >> 16) & 0xFF];
      }
    }
  }
}

// --- #91 waterfall ---

// The strip's place and height in pixels, the speed at the top in 1/100
// pixel per count and the acceleration in 1/100 pixel per count squared.
constexpr ParamDefault CEffectWaterFall::kDefaults[] = {
    Value(kDuration, 20, "duration: frames"),
    Value(kX, 0, "x: of the waterfall"),
    Value(kY, 0, "y: of its top"),
    Value(kStripHeight, 24, "strip height: rows of the picture falling at a time"),
    Value(kPictureChannel, -1, "picture channel: the channel holding the water (-1: this one)", kChannelOrThis),
    Value(kSpeed, 100, "speed: hundredths of a pixel the water falls a frame at the top"),
    Value(kAcceleration, 20, "acceleration: hundredths of a pixel a frame, a frame"),
    Value(kMode, 2, "mode: only 2 draws (through the picture's mask)"),
};

constexpr StartTable CEffectWaterFall::kTable{kNumber, 8, -1, kAfter, kDefaults};

CEffectWaterFall::CEffectWaterFall(CEffectManager* manager) : CTableStartEffect(manager, kTable) {}

// -1 takes the picture of the channel being drawn. A channel the manager does not return gives no
// picture.
CPicture* CEffectWaterFall::Source(const EffectChannel& record, int channel) const {
  const int pictureChannel = record.Param(kPictureChannel);
  const EffectChannel* shown =
      manager_->GetChannel(pictureChannel == -1 ? channel : pictureChannel);
  return shown ? RecordPicture(*shown) : nullptr;
}

void CEffectWaterFall::Calcu(EffectChannel* record, int channel) {
  CPicture* picture = Source(*record, channel);
  const int64_t acceleration = record->Param(kAcceleration);
  if (!picture || picture->GetHeight() < 1 || acceleration <= 0) return;
  // d is the distance fallen through the acceleration alone. Once it reaches the picture height,
  // the counter is set back to the count giving d mod h, which keeps it bounded. For example,
  // acceleration 20, h 100 and counter 600 give d 120, and the counter becomes 20*100/20 = 100.
  const int64_t h = picture->GetHeight(), d = int64_t{record->Counter()} * acceleration / 100;
  if (d >= h) record->Counter() = Clamp32(d % h * 100 / acceleration);
}

// Solves n = u*t + acc*t*t/2 for the time t at which water reaches line n, giving t = (sqrt(u*u +
// 2*acc*n) - u)/acc. Brightness is 256*u over the speed reached, so lower, faster lines dim. The
// source row is u*(t - counter), rounded and wrapped. With speed 100, acceleration 20 and n 10, t
// is about 6.18, brightness 114 and the row 6 at counter 0.
bool CEffectWaterFall::Line(int speed, int acceleration, int counter, int height, int n,
                            int* brightness, int* row) {
  const double u = speed / 100.0, acc = acceleration / 100.0;
  double t, a;
  if (acc == 0) {
    // Steady water: every line at the speed it started with.
    if (u == 0) return false;
    t = n / u;
    a = 256;
  } else {
    const double square = u * u + 2 * acc * n;
    // A negative acceleration can leave no real root; that line is never reached and is skipped.
    if (square < 0) return false;
    const double s = std::sqrt(square);
    t = (s - u) / acc;
    a = s == 0 ? 256 : std::trunc(u / s * 256 + 0.5);
  }
  const double source = std::trunc(t * u - counter * u + 0.5);
  if (!std::isfinite(source) || !std::isfinite(a)) return false;
  // fmod keeps the sign of the source, so negative rows are moved up into 0..height-1.
  double wrapped = std::fmod(source, height);
  if (wrapped < 0) wrapped += height;
  *row = std::clamp(static_cast<int>(wrapped), 0, height - 1);
  *brightness = static_cast<int>(std::clamp(a, 0.0, 256.0));
  return true;
}

void CEffectWaterFall::Print(EffectChannel* record, int channel) {
  const EffectChannel& r = *record;
  CPicture* picture = Source(r, channel);
  uint32_t* screen = CScreenBuffer::GetBuffer();
  // Only mode 2 draws, and only with a 32-bit picture that has a mask.
  if (r.Param(kMode) != 2 || !HasPixels(picture) || !picture->GetMaskFlag() ||
      !picture->GetMask() || !screen)
    return;
  const int sw = CScreenBuffer::GetWidth(), sh = CScreenBuffer::GetHeight();
  const int pw = picture->GetWidth(), ph = picture->GetHeight();
  // The strip cut at all four sides; the source follows the cut.
  int64_t x = r.Param(kX), y = r.Param(kY);
  int64_t left = 0, first = 0;
  // A negative place moves the strip to the screen's edge and skips the cut-off source columns or
  // lines instead.
  if (x < 0) left = -x, x = 0;
  if (y < 0) first = -y, y = 0;
  // The width is held to the picture and to the screen's right edge, and the lines to the strip
  // height and the bottom edge, each less the part already cut.
  const int64_t width = std::min<int64_t>(pw, int64_t{sw} - x + left) - left;
  const int64_t lines = std::min<int64_t>(r.Param(kStripHeight), int64_t{sh} - y + first) - first;
  if (width <= 0 || lines <= 0 || x >= sw || y >= sh) return;
  const uint32_t* pixels = picture->GetPixelBuffer();
  const uint8_t* mask = picture->GetMask();
  for (int64_t i = 0; i < lines; ++i) {
    int a, row;
    if (!Line(r.Param(kSpeed), r.Param(kAcceleration), r.Counter(), ph, static_cast<int>(first + i),
              &a, &row))
      continue;
    uint32_t* out = screen + static_cast<size_t>(y + i) * sw + x;
    const size_t from = static_cast<size_t>(row) * pw + left;
    // The mix uses total 255, so a partial mask weighs the screen at 255 - am. The source offset
    // includes the columns cut at the left.
    planepixel::MaskedMixRow(out, pixels + from, mask + from, static_cast<size_t>(width),
                             static_cast<uint32_t>(a), 255);
  }
}

// --- #95 one colour ---

constexpr ParamDefault CEffectWaterDrop::kDefaults[] = {
    Value(kRed, 0, "red: of the whole screen", kColourPart),
    Same(kGreen, kRed, "green", kColourPart),
    Same(kBlue, kGreen, "blue", kColourPart),
};

constexpr StartTable CEffectWaterDrop::kTable{kNumber, 3, 9999, kAfter, kDefaults};

// Nothing to set up here: Print fills the screen from the record's three values.
CEffectWaterDrop::CEffectWaterDrop(CEffectManager* manager) : CTableStartEffect(manager, kTable) {}
