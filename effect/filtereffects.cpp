/*
 * Implements whole-screen filters: light, raster waves, noise, negative, relief, gradation, zoom
 * blend, streak blur, and sepia and grey layers. Each Print takes the screen buffer through
 * TakeScreen and returns when there is none. It then reads its strength or offsets from the record
 * along the channel curve and rewrites the pixels in place. Per-pixel kernels live in filterrows,
 * with SSE2 or AVX2 paths that pass their leftover pixels to a scalar version. Raster, gradation,
 * zoom blend and streak first lay a table in the manager's work buffer and skip the frame when
 * that buffer is too small; noise keeps its own table of random words, and streak its own sum
 * buffers.
 */
#include "effect/filtereffects.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>

#include "effect/calcucurve.h"
#include "effect/effectmanager.h"
#include "graphics/allgraphics.h"
#include "graphics/blendrows.h"
#include "graphics/picture.h"
#include "graphics/rowops.h"
#include "graphics/screenbuffer.h"
#include "platform/clamp.h"
#include "setup/random.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#include <immintrin.h>
#endif

using namespace effectstart;

namespace {

// A product of script values, held in the int range.
int Times(int64_t v, int64_t m) { return platform::ClampInt(v * m); }

// The screen buffer, or false when there is none to draw on.
struct Screen {
  uint32_t* pixels = nullptr;
  int w = 0, h = 0;
  // The size_t multiply keeps y x w from overflowing int on large screens.
  uint32_t* Row(int y) const { return pixels + static_cast<size_t>(y) * w; }
  size_t Size() const { return static_cast<size_t>(w) * h; }
};
bool TakeScreen(Screen* s) {
  s->pixels = CScreenBuffer::GetBuffer();
  s->w = CScreenBuffer::GetWidth();
  s->h = CScreenBuffer::GetHeight();
  // Returns true only with a buffer and a positive width and height. Callers return otherwise, so
  // w and h are at least 1 after a successful call.
  return s->pixels && s->w > 0 && s->h > 0;
}

// Every colour byte := byte + offset, clamped to 0..255; the top byte 0.
void AddOffsets(uint32_t* run, size_t n, int r, int g, int b) {
  // Blue comes first, so part c sits at the byte shifted by 8c.
  const int parts[3] = {b, g, r};
  uint32_t add = 0, sub = 0xFF000000u;
  for (int c = 0; c < 3; ++c) {
    // A part feeds add when positive and sub when negative, never both. For example, r = 40, g =
    // -20, b = 0 give add 0x280000 and sub 0xFF001400.
    add |= static_cast<uint32_t>(std::clamp(parts[c], 0, 255)) << (8 * c);
    sub |= static_cast<uint32_t>(std::clamp(-int64_t{parts[c]}, int64_t{0}, int64_t{255}))
           << (8 * c);
  }
  rowops::AddSub(run, n, add, sub);
}

uint32_t Pack(uint32_t r, uint32_t g, uint32_t b) { return r << 16 | g << 8 | b; }

}  // namespace

// --- #20 light ---

// The offsets added at the end, from none at the start.
constexpr ParamDefault CEffectLight::kDefaults[] = {
    Value(kDuration, 20, "duration: frames"),
    Value(kRed, 64, "red: added to every pixel at the end", kColourPart),
    Same(kGreen, kRed, "green: added at the end", kColourPart),
    Same(kBlue, kGreen, "blue: added at the end", kColourPart),
    Value(kCurve, 0, "curve: the progress curve (below)"),
    Value(kRamp, 0, "ramp: the curve's ramp"),
};

constexpr StartTable CEffectLight::kTable{kNumber, 6, -1, kAfter, kDefaults};

CEffectLight::CEffectLight(CEffectManager* manager) : CTableStartEffect(manager, kTable) {}

void CEffectLight::Print(EffectChannel* record, int) {
  Screen s;
  if (!TakeScreen(&s)) return;
  const EffectChannel& r = *record;
  const int ramp = r.Param(kRamp), code = r.Param(kCurve);
  // Each offset runs from 0 at the start to its value at the end, all along one curve. With red
  // 64, where the curve gives half, every red byte gains 32. Negative values darken, since
  // AddOffsets subtracts them.
  AddOffsets(s.pixels, s.Size(), ChannelCurve(r, 0, r.Param(kRed), ramp, code),
             ChannelCurve(r, 0, r.Param(kGreen), ramp, code), ChannelCurve(r, 0, r.Param(kBlue), ramp, code));
}

// --- #23 raster ---

constexpr ParamDefault CEffectRaster::kDefaults[] = {
    Value(kDuration, 60, "duration: frames"),
    Value(kStartAmplitude, 0, "start amplitude: pixels the rows shift at the start (below half the screen's width)"),
    Value(kEndAmplitude, 64, "end amplitude: pixels at the end"),
    Value(kCurve, 0, "curve: the progress curve (below)"),
    Value(kRamp, 0, "ramp: the curve's ramp"),
};
// Amplitudes below half the screen's width.
constexpr ParamClamp CEffectRaster::kClamps[] = {AtMost(kStartAmplitude, Width(1, 2, -1)),
                                                 AtMost(kEndAmplitude, Width(1, 2, -1))};

constexpr StartTable CEffectRaster::kTable{kNumber, 5, -1, kAfter, kDefaults, kClamps};

CEffectRaster::CEffectRaster(CEffectManager* manager) : CTableStartEffect(manager, kTable) {}

void CEffectRaster::Print(EffectChannel* record, int) {
  Screen s;
  if (!TakeScreen(&s)) return;
  const EffectChannel& r = *record;
  const int p1 = r.Param(kStartAmplitude), p2 = r.Param(kEndAmplitude);
  // The amplitude is carried in hundredths of a pixel so the curve keeps fractions. Below 100 (one
  // pixel) no row would move, and the frame is left alone.
  const int amp = ChannelCurve(r, Times(p1, 100), Times(p2, 100), r.Param(kRamp), r.Param(kCurve));
  if (amp < 100) return;
  // The offset table needs 4 bytes per row.
  if (manager_->GetWorkBufferSize() < s.h * 4) return;
  int64_t t = r.Counter(), sign = 1;
  // When the amplitude grows, the phase counts down from the duration and rows are walked with
  // sign -1, so the wave moves the other way.
  if (p2 > p1) {
    t = int64_t{r.Duration()} - r.Counter();
    sign = -1;
  }
  // The row offsets first, as a table in the work buffer.
  int32_t* offsets = reinterpret_cast<int32_t*>(manager_->GetWorkBuffer());
  const double scale = amp / 100.0;
  for (int i = 0; i < s.h; ++i) {
    // Three cosine periods fit over the screen's height, and the wave moves by 10 rows' worth for
    // each step of t.
    const double angle = kTwoPi / s.h * 3.0 * static_cast<double>(sign * i + 10 * t);
    // With an amplitude of 64, a row where cos = 1 gets d = 64.
    int d = ClampToInt(std::cos(angle) * scale + 0.5);
    // d is held to 1 - w .. w - 2, so on screens at least 2 pixels wide a row keeps at least one
    // of its pixels.
    if (d <= -s.w) d = 1 - s.w;
    if (d >= s.w - 1) d = s.w - 2;
    offsets[i] = d;
  }
  for (int i = 0; i < s.h; ++i) {
    uint32_t* row = s.Row(i);
    const int d = offsets[i];
    const size_t n = static_cast<size_t>(std::abs(d));
    if (n >= static_cast<size_t>(s.w)) {
      std::fill_n(row, s.w, 0u);
    } else if (d > 0) {
      std::memmove(row + n, row, (s.w - n) * 4);
      std::fill_n(row, n, 0u);
    } else if (d < 0) {
      std::memmove(row, row + n, (s.w - n) * 4);
      std::fill_n(row + (s.w - n), n, 0u);
    }
  }
}

// --- #29 noise ---

namespace {

// The area limits of the start, in their order; Print applies them again
// to what the record holds, since the area indexes the table.
void NoiseLimits(int* p, int w, int h) {
  using S = CEffectSuna;
  // Width and height are first capped at the screen, then x and y are pulled onto it, then the
  // size is cut so the area ends at the screen's edge. For example, x = 600 with width 640 on a
  // 640-wide screen gives width 40.
  p[S::kWidth] = std::min(p[S::kWidth], w);
  p[S::kHeight] = std::min(p[S::kHeight], h);
  p[S::kX] = std::clamp(p[S::kX], 0, std::max(w - 1, 0));
  p[S::kY] = std::clamp(p[S::kY], 0, std::max(h - 1, 0));
  p[S::kWidth] = std::min(p[S::kWidth], w - p[S::kX]);
  p[S::kHeight] = std::min(p[S::kHeight], h - p[S::kY]);
}

uint32_t NoiseWord() {
  const uint32_t low = static_cast<uint32_t>(crt::rand());
  const uint32_t high = static_cast<uint32_t>(crt::rand());
  // Two draws make one word, the first in the low half.
  return low | high << 16;
}

}  // namespace

// The area is the screen's, held on it as NoiseLimits does.
constexpr ParamDefault CEffectSuna::kDefaults[] = {
    Value(kDuration, 0, "duration: frames (0: the noise runs until the channel is reset)"),
    Value(kLevelSwitch, 0, "level switch: 0 the noise at full strength, 1 its level along the curve"),
    Value(kEndLevel, 100, "end level: percent at the end"),
    Same(kStartLevel, kEndLevel, "start level: percent at the start"),
    Value(kCurve, 0, "curve: the progress curve (below)"),
    Value(kRamp, 0, "ramp: the curve's ramp"),
    Value(kX, 0, "x: left of the noisy area"),
    Value(kY, 0, "y: top of the area"),
    Value(kWidth, Width(), "width: of the area"),
    Value(kHeight, Height(), "height: of the area"),
};

constexpr StartTable CEffectSuna::kTable{kNumber, 10, -1, kAfter, kDefaults};

CEffectSuna::CEffectSuna(CEffectManager* manager) : CTableStartEffect(manager, kTable) {
  tableW_ = CScreenBuffer::GetWidth();
  tableH_ = CScreenBuffer::GetHeight();
  // The table holds (w/2)(h/2)/4 words. A 640 x 480 screen gives 19200, exactly the bands x words
  // that Print reads (240 x 80).
  table_.assign(static_cast<size_t>(tableW_ / 2) * (tableH_ / 2) / 4, 0u);
}

void CEffectSuna::FillTable() {
  const int w = CScreenBuffer::GetWidth(), h = CScreenBuffer::GetHeight();
  // A screen resized since the last fill gets a table of its new size.
  if (w != tableW_ || h != tableH_) {
    tableW_ = w;
    tableH_ = h;
    table_.assign(static_cast<size_t>(w / 2) * (h / 2) / 4, 0u);
  }
  // The phase restarts at 0 and every word is drawn afresh.
  phase_ = 0;
  for (uint32_t& word : table_) word = NoiseWord();
}

int CEffectSuna::SetParam(EffectChannel* record, int count, const int* values, int) {
  const int w = CScreenBuffer::GetWidth(), h = CScreenBuffer::GetHeight();
  int p[kMaxParams];
  MakeParams(Table(), count, values, w, h, p);
  // The area is held to the screen before it is stored, so the record keeps the cut values.
  NoiseLimits(p, w, h);
  StartRecord(record, kNumber, p[kDuration], p, Table().max);
  // The table is refilled on every start, and the result is 1 whatever StartRecord returned.
  FillTable();
  return 1;
}

void CEffectSuna::Calcu(EffectChannel* record, int) {
  // The counter never passes the duration, so the level curve stops at its end value.
  record->Counter() = std::min(record->Counter(), record->Duration());
}

void CEffectSuna::Restore(EffectChannel* record, int channel) {
  // The counter is saved before StartAgain and restored after it, kept within the duration.
  const int counter = record->Counter();
  StartAgain(record, channel);
  // The duration comes back from p0, which a save may hold below the counter.
  record->Counter() = std::clamp(counter, 0, record->Duration());
}

void CEffectSuna::Print(EffectChannel* record, int) {
  // The phase flips on every call, even one that draws nothing, so the two halves of the table
  // take turns being renewed.
  phase_ = (phase_ + 1) & 1;
  Screen s;
  if (!TakeScreen(&s)) return;
  const EffectChannel& r = *record;
  int p[kMaxParams];
  for (int i = 0; i < Table().max; ++i) p[i] = r.Param(i);
  NoiseLimits(p, s.w, s.h);
  // The area snaps to 8-pixel columns and pairs of rows, since a word covers 8 pixels and a band
  // covers 2 rows. For example, x = 13 becomes 8 and width 100 becomes 96.
  const int x = std::max(p[kX] & ~7, 0), y = std::max(p[kY] & ~1, 0);
  if (x >= s.w || y >= s.h) return;
  const int w = std::min(p[kWidth] & ~7, s.w - x), h = std::min(p[kHeight] & ~1, s.h - y);
  if (w < 1 || h < 1) return;
  const int bands = h / 2, words = w / 8;
  // A table made for another screen size is not read past its end.
  if (static_cast<size_t>(bands) * words > table_.size()) return;

  // w x h / 32 words are renewed, every other word starting from the phase. That is half of the
  // bands x words in use; the other half is renewed on the next call, so each word is renewed
  // every second call.
  const int64_t renew = (((int64_t{w} * h / 2) / 2) / 4) / 2;
  for (int64_t i = 0; i < renew; ++i) table_[static_cast<size_t>(phase_ + 2 * i)] ^= NoiseWord();

  int level = 256;
  // Level 256 is full noise. With the switch set, the start and end percents become 0..256 (50
  // gives 128), and the counter is held inside a length of at least 1.
  if (p[kLevelSwitch] != 0) {
    const int length = std::max(p[kDuration], 1);
    level = CalcuCurve(std::clamp(r.Counter(), 0, length), length,
                       platform::ClampInt(int64_t{p[kStartLevel]} * 256 / 100),
                       platform::ClampInt(int64_t{p[kEndLevel]} * 256 / 100), p[kRamp], p[kCurve]);
  }
  level = std::clamp(level, 0, 256);
  // Level 0 would leave every pixel as it is.
  if (level == 0) return;
  // Both rows of a band read the same words, so the noise is 2 pixels tall.
  for (int band = 0; band < bands; ++band) {
    const uint32_t* from = table_.data() + static_cast<size_t>(band) * words;
    for (int row = 0; row < 2; ++row)
      filterrows::Noise(s.Row(y + 2 * band + row) + x, from, static_cast<size_t>(words), level);
  }
}

namespace filterrows {

namespace {

// The grey a pixel of block k (0..3) of a word adds at the level.
inline uint32_t NoiseAdd(uint32_t word, int k, int level) {
  // The grey is byte k of the word shifted left one bit. It is scaled by level / 256 and copied
  // into red, green and blue; for example, g = 200 at level 128 adds 0x646464.
  const uint32_t g = ((word << 1) >> (8 * k)) & 0xFF;
  return ((g * static_cast<uint32_t>(level)) >> 8) * 0x010101u;
}

}  // namespace

void NoiseScalar(uint32_t* row, const uint32_t* words, size_t n, int level) {
  // keep + level = 256, so each byte's two parts sum to at most 255 and never carry into the next
  // byte. The top byte comes out 0.
  const uint32_t keep = 256 - static_cast<uint32_t>(level);
  // Pixel c of word j takes byte c / 2, so each byte of noise covers 2 pixels across.
  for (size_t j = 0; j < n; ++j)
    for (int c = 0; c < 8; ++c) {
      // Each byte: old x keep / 256 + g x level / 256, in packed halves
      // (no byte's product reaches the next byte).
      const uint32_t old = row[8 * j + c];
      row[8 * j + c] = ((((old & 0xFF00FF) * keep) >> 8) & 0xFF00FF) +
                       ((((old & 0xFF00) * keep) >> 8) & 0xFF00) + NoiseAdd(words[j], c / 2, level);
    }
}

#if defined(__SSE2__)
void Noise(uint32_t* row, const uint32_t* words, size_t n, int level) {
  const __m128i zero = _mm_setzero_si128();
  // Each byte is widened to 16 bits and multiplied by keep; the product is at most 255 x 256,
  // which fits an unsigned lane. It is then shifted back before packing.
  const __m128i keep = _mm_set1_epi16(static_cast<short>(256 - level));
  const __m128i colour = _mm_set1_epi32(0x00FFFFFF);
  auto kept = [&](__m128i v) {
    const __m128i lo = _mm_srli_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(v, zero), keep), 8);
    const __m128i hi = _mm_srli_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(v, zero), keep), 8);
    return _mm_and_si128(_mm_packus_epi16(lo, hi), colour);
  };
  for (size_t j = 0; j < n; ++j) {
    const uint32_t w = words[j];
    const int a0 = static_cast<int>(NoiseAdd(w, 0, level)), a1 = static_cast<int>(NoiseAdd(w, 1, level));
    const int a2 = static_cast<int>(NoiseAdd(w, 2, level)), a3 = static_cast<int>(NoiseAdd(w, 3, level));
    __m128i* out = reinterpret_cast<__m128i*>(row + 8 * j);
    // _mm_set_epi32 lists lanes high to low, so pixels 0 and 1 get a0 and pixels 2 and 3 get a1,
    // just as c / 2 picks in the scalar loop. The byte adds cannot wrap, since each sum stays at
    // most 255.
    _mm_storeu_si128(out, _mm_add_epi8(kept(_mm_loadu_si128(out)), _mm_set_epi32(a1, a1, a0, a0)));
    _mm_storeu_si128(out + 1, _mm_add_epi8(kept(_mm_loadu_si128(out + 1)), _mm_set_epi32(a3, a3, a2, a2)));
  }
}
#else
void Noise(uint32_t* row, const uint32_t* words, size_t n, int level) { NoiseScalar(row, words, n, level); }
#endif

}  // namespace filterrows

// --- #31 negative ---

// Strength in percent, none at the start.
constexpr ParamDefault CStrengthFilterEffect::kDefaults[] = {
    Value(kDuration, 20, "duration: frames"),
    Value(kCurve, 0, "curve: the progress curve (below)"),
    Value(kRamp, 0, "ramp: the curve's ramp"),
    Value(kEndStrength, 100,
          "end: percent at the end (#31: 100 the negative, 50 flat grey; #128, #129: the level of the grey mixed "
          "in)"),
    Value(kStartStrength, 0, "start: percent at the start"),
};

// The script may give more values; they are not kept.
constexpr StartTable CEffectNega::kTable{kNumber, 5, -1, kAfter, kDefaults};

CEffectNega::CEffectNega(CEffectManager* manager) : CStrengthFilterEffect(manager, kTable) {}

void CEffectNega::Print(EffectChannel* record, int) {
  Screen s;
  if (!TakeScreen(&s)) return;
  const EffectChannel& r = *record;
  // Strength 0 maps to factor 254 (the picture nearly unchanged), 50 to 0 (flat grey) and 100 to
  // -254 (the negative).
  const int from = platform::ClampInt(int64_t{r.Param(kStartStrength)} * -508 / 100 + 254);
  const int to = platform::ClampInt(int64_t{r.Param(kEndStrength)} * -508 / 100 + 254);
  // The factor is held to ±254, so the SSE2 product fits in 16 bits.
  const int f = std::clamp(ChannelCurve(r, from, to, r.Param(kRamp), r.Param(kCurve)), -254, 254);
  filterrows::Nega(s.pixels, s.Size(), f);
}

namespace filterrows {

void NegaScalar(uint32_t* p, size_t n, int f) {
  // The rule per byte value, then the bytes through it.
  uint32_t lut[256];
  // Each byte is pulled toward 128 by f / 256, and flipped when f is negative. For example, c =
  // 200 with f = -254 gives (72 x -254) >> 8 = -72, so 56.
  for (int c = 0; c < 256; ++c) lut[c] = static_cast<uint32_t>(std::clamp(((c - 128) * f >> 8) + 128, 0, 255));
  for (size_t i = 0; i < n; ++i) {
    const uint32_t v = p[i];
    p[i] = Pack(lut[(v >> 16) & 0xFF], lut[(v >> 8) & 0xFF], lut[v & 0xFF]);
  }
}

#if defined(__SSE2__)
void Nega(uint32_t* p, size_t n, int f) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i middle = _mm_set1_epi16(128);
  const __m128i factor = _mm_set1_epi16(static_cast<short>(f));
  const __m128i colour = _mm_set1_epi32(0x00FFFFFF);
  // (c - 128) x f stays within a signed 16-bit lane; the shift floors it.
  auto scale = [&](__m128i c) {
    return _mm_add_epi16(_mm_srai_epi16(_mm_mullo_epi16(_mm_sub_epi16(c, middle), factor), 8), middle);
  };
  size_t i = 0;
  // Four pixels are handled per step; the rest, fewer than four, go through NegaScalar.
  for (; i + 4 <= n; i += 4) {
    const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
    const __m128i out = _mm_packus_epi16(scale(_mm_unpacklo_epi8(a, zero)), scale(_mm_unpackhi_epi8(a, zero)));
    // packus saturates to 0..255 as the scalar clamp does, and the mask clears the top byte.
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p + i), _mm_and_si128(out, colour));
  }
  NegaScalar(p + i, n - i, f);
}
#else
void Nega(uint32_t* p, size_t n, int f) { NegaScalar(p, n, f); }
#endif

}  // namespace filterrows

// --- #33 relief ---

// Strength in percent, none at the start.
constexpr ParamDefault CEffectReleaf::kDefaults[] = {
    Value(kDuration, 20, "duration: frames"),
    Value(kCurve, 0, "curve: the progress curve (below)"),
    Value(kEndStrength, 100, "end strength: percent of the emboss at the end"),
    Value(kStartStrength, 0, "start strength: percent at the start"),
    Value(kRamp, 0, "ramp: the curve's ramp"),
};

constexpr StartTable CEffectReleaf::kTable{kNumber, 5, -1, kAfter, kDefaults};

CEffectReleaf::CEffectReleaf(CEffectManager* manager) : CTableStartEffect(manager, kTable) {}

void CEffectReleaf::Print(EffectChannel* record, int) {
  Screen s;
  if (!TakeScreen(&s)) return;
  const EffectChannel& r = *record;
  // Strength percent becomes 0..256; for example, 50 gives 128.
  const int level =
      std::clamp(ChannelCurve(r, Times(r.Param(kStartStrength), 256), Times(r.Param(kEndStrength), 256),
                       r.Param(kRamp), r.Param(kCurve)) /
                     100,
                 0, 256);
  // Every pixel but the last two of the screen.
  if (s.Size() > 2) filterrows::Relief(s.pixels, s.Size() - 2, level);
  // The last column copies its left neighbour, since Relief's single run gives a row's last pixel
  // the next row's first pixel as its neighbour.
  if (s.w < 2) return;
  for (int y = 0; y < s.h; ++y) {
    uint32_t* row = s.Row(y);
    row[s.w - 1] = row[s.w - 2];
  }
}

namespace filterrows {

void ReliefScalar(uint32_t* p, size_t n, int level) {
  const int keep = 256 - level;
  for (size_t i = 0; i < n; ++i) {
    // b is read before this loop reaches it, so every pixel meets its right neighbour still
    // unchanged.
    const uint32_t a = p[i], b = p[i + 1];
    uint32_t out = 0;
    for (int c = 0; c < 3; ++c) {
      const int pc = static_cast<int>((a >> (8 * c)) & 0xFF), qc = static_cast<int>((b >> (8 * c)) & 0xFF);
      // e is half the step to the right neighbour around mid-grey, floored. The result mixes e by
      // level and the pixel by keep: p = 200, q = 100 at level 256 give 178, and level 0 leaves p
      // as it was.
      const int e = ((pc - qc) >> 1) + 128;
      out |= static_cast<uint32_t>(std::clamp((e * level >> 8) + (pc * keep >> 8), 0, 255)) << (8 * c);
    }
    p[i] = out;
  }
}

#if defined(__SSE2__)
namespace {

// Relief's rule on 16 channels widened to 16 bits (see Relief).
__attribute__((target("avx2"))) inline __m256i ReliefHalf(__m256i pp, __m256i qq, __m256i lvl,
                                                           __m256i keep) {
  // e stays within 0..255 and each product within 255 x 256, so the unsigned lanes and logical
  // shifts match the scalar rule.
  const __m256i e =
      _mm256_srli_epi16(_mm256_sub_epi16(_mm256_add_epi16(pp, _mm256_set1_epi16(256)), qq), 1);
  return _mm256_add_epi16(_mm256_srli_epi16(_mm256_mullo_epi16(e, lvl), 8),
                          _mm256_srli_epi16(_mm256_mullo_epi16(pp, keep), 8));
}

// Relief's rule eight pixels at a time: each 128-bit half as Relief's
// loop takes four.
__attribute__((target("avx2"))) size_t ReliefWide(uint32_t* p, size_t n, int level) {
  const __m256i zero = _mm256_setzero_si256();
  const __m256i lvl = _mm256_set1_epi16(static_cast<short>(level));
  const __m256i keep = _mm256_set1_epi16(static_cast<short>(256 - level));
  const __m256i colour = _mm256_set1_epi32(0x00FFFFFF);
  size_t i = 0;
  // Each step reads its eight pixels and the one after them before it
  // writes the eight.
  for (; i + 8 <= n; i += 8) {
    const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + i));
    const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + i + 1));
    const __m256i lo =
        ReliefHalf(_mm256_unpacklo_epi8(a, zero), _mm256_unpacklo_epi8(b, zero), lvl, keep);
    const __m256i hi =
        ReliefHalf(_mm256_unpackhi_epi8(a, zero), _mm256_unpackhi_epi8(b, zero), lvl, keep);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(p + i),
                        _mm256_and_si256(_mm256_packus_epi16(lo, hi), colour));
  }
  // Returns the count of pixels done, a multiple of 8; Relief finishes the rest.
  return i;
}

}  // namespace

void Relief(uint32_t* p, size_t n, int level) {
  // On the wide path, the leftover pixels (fewer than 8) fall to the SSE2 loop and then to the
  // scalar one.
  if (blendrows::UseWideRows()) {
    const size_t done = ReliefWide(p, n, level);
    p += done;
    n -= done;
  }
  const __m128i zero = _mm_setzero_si128();
  const __m128i lift = _mm_set1_epi16(256);
  const __m128i lvl = _mm_set1_epi16(static_cast<short>(level));
  const __m128i keep = _mm_set1_epi16(static_cast<short>(256 - level));
  const __m128i colour = _mm_set1_epi32(0x00FFFFFF);
  // (p - q) >> 1 + 128 is (p + 256 - q) >> 1, which stays positive.
  auto half = [&](__m128i pp, __m128i qq) {
    const __m128i e = _mm_srli_epi16(_mm_sub_epi16(_mm_add_epi16(pp, lift), qq), 1);
    return _mm_add_epi16(_mm_srli_epi16(_mm_mullo_epi16(e, lvl), 8),
                         _mm_srli_epi16(_mm_mullo_epi16(pp, keep), 8));
  };
  size_t i = 0;
  for (; i + 4 <= n; i += 4) {
    const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i + 1));
    const __m128i lo = half(_mm_unpacklo_epi8(a, zero), _mm_unpacklo_epi8(b, zero));
    const __m128i hi = half(_mm_unpackhi_epi8(a, zero), _mm_unpackhi_epi8(b, zero));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p + i), _mm_and_si128(_mm_packus_epi16(lo, hi), colour));
  }
  // Fewer than four pixels remain for the scalar loop.
  ReliefScalar(p + i, n - i, level);
}
#else
void Relief(uint32_t* p, size_t n, int level) { ReliefScalar(p, n, level); }
#endif

}  // namespace filterrows

// --- #50 gradation ---

namespace {

// The band's first row and row count, held to the screen. Print applies
// them again to what the record holds.
void BandLimits(int* first, int* rows, int h) {
  *first = std::clamp(*first, 0, std::max(h - 1, 0));
  *rows = std::clamp(*rows, 0, h - *first);
}

}  // namespace

// Offsets of the top and bottom rows, from the start values to the end
// ones; the band is the whole screen.
constexpr ParamDefault CEffectGradation::kDefaults[] = {
    Value(kDuration, 20, "duration: frames"),
    Value(kEndTopRed, 0, "end top red: added to the band's top row at the end", kColourPart),
    Value(kEndTopGreen, 0, "end top green", kColourPart),
    Value(kEndTopBlue, 0, "end top blue", kColourPart),
    Value(kEndBottomRed, 255, "end bottom red: added to the band's bottom row at the end"),
    Value(kEndBottomGreen, 255, "end bottom green"),
    Value(kEndBottomBlue, 255, "end bottom blue"),
    Value(kCurve, 0, "curve: the progress curve (below)"),
    Value(kRamp, 0, "ramp: the curve's ramp"),
    Value(kStartTopRed, 0, "start top red: added to the top row at the start"),
    Value(kStartTopGreen, 0, "start top green"),
    Value(kStartTopBlue, 0, "start top blue"),
    Value(kStartBottomRed, 0, "start bottom red: added to the bottom row at the start"),
    Value(kStartBottomGreen, 0, "start bottom green"),
    Value(kStartBottomBlue, 0, "start bottom blue"),
    Value(kFirstRow, 0, "first row: of the band"),
    Value(kRows, Height(), "rows: the band's height"),
};

constexpr StartTable CEffectGradation::kTable{kNumber, 18, -1, kAfter, kDefaults};

CEffectGradation::CEffectGradation(CEffectManager* manager) : CTableStartEffect(manager, kTable) {}

int CEffectGradation::SetParam(EffectChannel* record, int count, const int* values, int) {
  const int h = CScreenBuffer::GetHeight();
  int p[kMaxParams];
  MakeParams(Table(), count, values, CScreenBuffer::GetWidth(), h, p);
  // The band is held to the screen before it is stored.
  BandLimits(&p[kFirstRow], &p[kRows], h);
  return StartRecord(record, kNumber, p[kDuration], p, Table().max);
}

void CEffectGradation::Print(EffectChannel* record, int) {
  Screen s;
  if (!TakeScreen(&s)) return;
  const EffectChannel& r = *record;
  int first = r.Param(kFirstRow), n = r.Param(kRows);
  BandLimits(&first, &n, s.h);
  // Each band row needs 8 bytes of the work buffer: three int16 offsets and one unused.
  if (n <= 0 || manager_->GetWorkBufferSize() < n * 8) return;
  const int ramp = r.Param(kRamp), code = r.Param(kCurve);
  static constexpr int kStartTop[3] = {kStartTopRed, kStartTopGreen, kStartTopBlue};
  static constexpr int kEndTop[3] = {kEndTopRed, kEndTopGreen, kEndTopBlue};
  static constexpr int kStartBottom[3] = {kStartBottomRed, kStartBottomGreen, kStartBottomBlue};
  static constexpr int kEndBottom[3] = {kEndBottomRed, kEndBottomGreen, kEndBottomBlue};
  int top[3], bottom[3];
  for (int c = 0; c < 3; ++c) {
    // Each channel's top and bottom offsets move from their start to their end values along the
    // one curve.
    top[c] = ChannelCurve(r, r.Param(kStartTop[c]), r.Param(kEndTop[c]), ramp, code);
    bottom[c] = ChannelCurve(r, r.Param(kStartBottom[c]), r.Param(kEndBottom[c]), ramp, code);
  }
  // One entry of three offsets (red, green, blue) per row of the band.
  int16_t* rows = reinterpret_cast<int16_t*>(manager_->GetWorkBuffer());
  for (int j = 0; j < n; ++j)
    for (int c = 0; c < 3; ++c) {
      // Rows interpolate from top at row 0 toward bottom, which would only be reached at j = n.
      // With top 0, bottom 255 and 256 rows, row 128 gets 127 and the last row gets 254.
      const int64_t v = top[c] + (int64_t{bottom[c]} - top[c]) * j / n;
      // Offsets are held to ±255, the most AddOffsets can move a byte.
      rows[4 * j + c] = static_cast<int16_t>(std::clamp<int64_t>(v, -255, 255));
    }
  for (int j = 0; j < n; ++j)
    AddOffsets(s.Row(first + j), static_cast<size_t>(s.w), rows[4 * j], rows[4 * j + 1],
               rows[4 * j + 2]);
}

// --- #74 zoom blend ---

namespace {

// The centre's limit: 1 pixel inside the screen.
int CentreLimit(int v, int size) {
  // v becomes 1 .. size - 2; on a 640-wide screen, 0 gives 1 and 639 gives 638.
  v = std::max(v, 1);
  return v >= size - 1 ? size - 2 : v;
}

}  // namespace

// The centre on the screen, magnification and opacity in percent; each
// start value defaults to its end value.
constexpr ParamDefault CEffectBura::kDefaults[] = {
    Value(kDuration, 20, "duration: frames"),
    Value(kEndX, Width(1, 2), "end x: the magnification's centre at the end"),
    Value(kEndY, Height(1, 2), "end y"),
    Value(kEndZoom, 105, "end zoom: magnification at the end, percent"),
    Same(kStartZoom, kEndZoom, "start zoom: percent at the start"),
    Value(kEndOpacity, 20, "end opacity: of the magnified copy at the end, percent"),
    Same(kStartOpacity, kEndOpacity, "start opacity: percent at the start"),
    Value(kZoomCurve, 0, "zoom curve: the magnification's curve"),
    Value(kZoomRamp, 0, "zoom ramp"),
    Value(kOpacityCurve, 0, "opacity curve"),
    Value(kOpacityRamp, 0, "opacity ramp"),
    Same(kStartX, kEndX, "start x: the centre at the start"),
    Same(kStartY, kEndY, "start y"),
};
// The end centre one pixel inside the screen (as CentreLimit), before the
// start centre copies it.
constexpr ParamClamp CEffectBura::kClamps[] = {Range(kEndX, Fixed(1), Width(1, 1, -2)),
                                               Range(kEndY, Fixed(1), Height(1, 1, -2))};

constexpr StartTable CEffectBura::kTable{kNumber, 16, -1, kEach, kDefaults, kClamps};

CEffectBura::CEffectBura(CEffectManager* manager) : CTableStartEffect(manager, kTable) {}

void CEffectBura::Print(EffectChannel* record, int) {
  Screen s;
  // Below 3 pixels, the centre's range 1 .. size - 2 would be empty.
  if (!TakeScreen(&s) || s.w < 3 || s.h < 3) return;
  const EffectChannel& r = *record;
  const int64_t length = std::max(r.Duration(), 1);
  const int64_t m = std::clamp<int64_t>(r.Counter(), 0, length);
  // The start centre is not limited when given; the quadrants need it
  // inside the screen.
  const auto move = [&](int start, int end) {
    // The centre moves linearly from start to end over the duration, not along a curve. length is
    // at least 1, and the counter is held to 0..length.
    return platform::ClampInt(r.Param(start) + m * (int64_t{r.Param(end)} - r.Param(start)) / length);
  };
  cx_ = CentreLimit(move(kStartX, kEndX), s.w);
  cy_ = CentreLimit(move(kStartY, kEndY), s.h);
  // Zoom is carried in hundredths of a percent for the curve. Below 100% it is held at 100, so the
  // copy is never shrunk.
  double z = ChannelCurve(r, Times(r.Param(kStartZoom), 100), Times(r.Param(kEndZoom), 100),
                   r.Param(kZoomRamp), r.Param(kZoomCurve)) /
             100.0;
  if (z < 100) z = 100;
  const int a = ChannelCurve(r, r.Param(kStartOpacity), r.Param(kEndOpacity), r.Param(kOpacityRamp),
                      r.Param(kOpacityCurve));
  const double cx = cx_, cy = cy_, w = s.w, h = s.h;
  // This is the source rectangle the zoom stretches over the whole screen. At 200% with cx = 320
  // on a 640-wide screen, left = 160 and right = 480.
  const double left = cx - cx * 100 / z, right = cx + (w - cx) * 100 / z;
  const double top = cy - cy * 100 / z, bottom = cy + (h - cy) * 100 / z;
  // Each call fills one quadrant from a screen corner toward the centre, with dx and dy signed for
  // the direction. All four quadrants meet at (cx_, cy_).
  DrawQuadrant(0, 0, left, top, cx_, cy_, a);
  DrawQuadrant(s.w - 1, 0, right, top, -(s.w - cx_), cy_, a);
  DrawQuadrant(0, s.h - 1, left, bottom, cx_, -(s.h - cy_), a);
  DrawQuadrant(s.w - 1, s.h - 1, right, bottom, -(s.w - cx_), -(s.h - cy_), a);
}

void CEffectBura::DrawQuadrant(int x0, int y0, double sx, double sy, int dx, int dy, int opacity) {
  Screen s;
  if (!TakeScreen(&s) || dx == 0 || dy == 0) return;
  // Positions are in 16.16 fixed point, and the start is held inside the screen.
  const int64_t wFixed = int64_t{s.w} * 65536, hFixed = int64_t{s.h} * 65536;
  const int64_t startX = std::min<int64_t>(std::max<int64_t>(ClampToInt(sx * 65536), 0), wFixed - 1);
  int64_t yFixed = std::min<int64_t>(std::max<int64_t>(ClampToInt(sy * 65536), 0), hFixed - 1);
  const int columns = std::abs(dx), rows = std::abs(dy);
  // The steps walk the source from the rectangle's edge to the centre in as many columns and rows
  // as the quadrant has.
  const int64_t stepX = ClampToInt((cx_ - sx) / columns * 65536);
  const int64_t stepY = ClampToInt((cy_ - sy) / rows * 65536);
  // Opacity 20 gives j = 51 for the copy and k = 204 for the screen. Opacity 0 gives j = 0 and k =
  // 256, which changes nothing, so the call returns below.
  const uint32_t j = static_cast<uint32_t>(std::clamp<int64_t>(int64_t{opacity} * 256 / 100, 0, 256));
  const uint32_t k =
      static_cast<uint32_t>(std::clamp<int64_t>((100 - int64_t{opacity}) * 256 / 100, 0, 256));
  // j + k is at most 256, so neither half of the packed sums overflows and
  // no byte goes past 255.
  if (j == 0 && k == 256) return;
  const int xStep = dx > 0 ? 1 : -1, yStep = dy > 0 ? 1 : -1;
  // Every row of the quadrant reads the same source columns.
  if (manager_->GetWorkBufferSize() < columns * 4) return;
  // The work buffer holds one int32 source column per quadrant column.
  int32_t* sourceColumn = reinterpret_cast<int32_t*>(manager_->GetWorkBuffer());
  int64_t xFixed = startX;
  for (int i = 0; i < columns; ++i, xFixed += stepX)
    sourceColumn[i] = static_cast<int32_t>(std::clamp<int64_t>(xFixed >> 16, 0, s.w - 1));
  for (int row = 0, y = y0; row < rows; ++row, y += yStep, yFixed += stepY) {
    const int64_t sourceY = yFixed >> 16;
    // A row whose source lies off the screen is left as it is.
    if (sourceY >= s.h || sourceY < 0) continue;
    const uint32_t* source = s.Row(static_cast<int>(sourceY));
    uint32_t* out = s.Row(y) + x0;
    for (int i = 0; i < columns; ++i, out += xStep) {
      const uint32_t a = source[sourceColumn[i]], b = *out;
      // Red and blue blend in one word and green in another, and the top byte is dropped.
      const uint32_t rb = ((a & 0xFF00FF) * j + (b & 0xFF00FF) * k) >> 8 & 0xFF00FF;
      const uint32_t g = ((a & 0xFF00) * j + (b & 0xFF00) * k) >> 8 & 0xFF00;
      *out = rb | g;
    }
  }
}

// --- #76 streak ---

// The blur's length in lines at full progress; the margin has no default of
// its own: SetParam keeps it at least four lines beyond the length.
constexpr ParamDefault CEffectSlash::kDefaults[] = {
    Value(kDuration, 20, "duration: frames"),
    Value(kDirection, 0, "direction: 0 and 1 stretch up and down, 2 and 3 across"),
    Value(kCurve, 0, "curve: the progress curve (below)"),
    Value(kRamp, 0, "ramp: the curve's ramp"),
    Value(kLength, 32, "length: pixels of the blur at full progress"),
    NoDefault(kMargin, "margin: pixels kept around the blur (at least the length + 4)"),
};
constexpr ParamClamp CEffectSlash::kClamps[] = {Range(kLength, 1, 255)};

constexpr StartTable CEffectSlash::kTable{kNumber, 6, -1, kEach, kDefaults, kClamps};

CEffectSlash::CEffectSlash(CEffectManager* manager) : CTableStartEffect(manager, kTable) {}

int CEffectSlash::SetParam(EffectChannel* record, int count, const int* values, int) {
  int p[kMaxParams];
  const int given =
      MakeParams(Table(), count, values, CScreenBuffer::GetWidth(), CScreenBuffer::GetHeight(), p);
  // With no margin given, it becomes the length + 4; a given margin is raised to at least that.
  // For example, length 32 keeps a margin of at least 36.
  Default(p, given, kMargin, p[kLength] + 4);
  p[kMargin] = std::max(p[kMargin], p[kLength] + 4);
  return StartRecord(record, kNumber, p[kDuration], p, Table().max);
}

namespace {

// The average of n bytes from their sum, in the blur's fixed point.
inline uint32_t Average(uint32_t sum, uint32_t m) {
  // Halving the sum keeps its product with m within 16 x 16 bits, as AverageRow's SIMD path uses;
  // the result loses its low bit. Four bytes of 200 with m = 16384 give 400 x 16384 / 65536 x 2 =
  // 200.
  return std::min<uint32_t>(((sum / 2) * m) / 65536 * 2, 255);
}

}  // namespace

void CEffectSlash::Draw(EffectChannel* record, int channel, bool plain) {
  Screen s;
  if (!TakeScreen(&s)) return;
  const EffectChannel& r = *record;
  // Progress 0..100 scales both the blur's travel and its length.
  const int64_t g = std::clamp(ChannelCurve(r, 0, 100, r.Param(kRamp), r.Param(kCurve)), 0, 100);
  if (!RecordPicture(r)) return;
  CPicture* picture = manager_->GetPicture(channel);
  // A picture with the 256 flag set, or with no pixel buffer, is skipped.
  if (!picture || picture->Get256Flag() || !picture->GetPixelBuffer()) return;
  const int pw = picture->GetWidth(), ph = picture->GetHeight();
  const int px = r.DrawRect()[0], py = r.DrawRect()[1];
  // The picture must cover the whole screen from its draw position, since every output pixel reads
  // from it.
  if (px > 0 || py > 0 || pw < int64_t{s.w} - px || ph < int64_t{s.h} - py) return;

  const int direction = r.Param(kDirection);
  // Directions 2 and 3 work across; every other value works vertically.
  const bool vertical = direction != 2 && direction != 3;
  const int lines = vertical ? s.h : s.w;
  // span is the screen less the margin, never negative; travel is the progress share of it.
  const int64_t span = std::max<int64_t>(int64_t{lines} - r.Param(kMargin), 0);
  const int64_t travel = std::clamp<int64_t>(g * span / 100, 0, span);
  int n = static_cast<int>(std::clamp<int64_t>(g * r.Param(kLength) / 100, 0, 256));
  // A window of one line or none would change nothing, so the picture is blitted as it is.
  if (n <= 1) {
    picture->Blt(px, py, 0, 0, pw, ph, 0);
    return;
  }
  // A blur longer than the screen averages all of it, not lines beyond it.
  n = std::min(n, lines);
  const bool fromTravel = direction == 0 || direction == 2;
  const int64_t start = fromTravel ? travel : 0;
  const int64_t end = fromTravel ? lines - n : lines - travel - n;
  if (manager_->GetWorkBufferSize() < lines * 4) return;
  int32_t* first = reinterpret_cast<int32_t*>(manager_->GetWorkBuffer());
  for (int k = 0; k < lines; ++k) {
    const int64_t at = start + (end - start) * std::max(k - 1, 0) / lines;
    first[k] = static_cast<int32_t>(std::clamp<int64_t>(at, 0, lines - n));
  }
  // m approximates 65536 / n, capped at 32767 so it fits a signed 16-bit lane; n = 2 gives 32767.
  const uint32_t m = static_cast<uint32_t>(std::min(65536 / n, 32767));
  // The source points at the picture pixel under the screen's top left, -py rows down and -px
  // columns in.
  const uint32_t* source = picture->GetPixelBuffer() + static_cast<size_t>(-py) * pw - px;
  if (plain)
    Plain(source, pw, first, n, m, vertical);
  else if (vertical)
    Vertical(source, pw, first, n, m);
  else
    Horizontal(source, pw, first, n, m);
}

void CEffectSlash::Plain(const uint32_t* source, int pitch, const int32_t* first, int n,
                         uint32_t m, bool vertical) {
  Screen s;
  TakeScreen(&s);
  for (int y = 0; y < s.h; ++y)
    for (int x = 0; x < s.w; ++x) {
      uint32_t sum[3] = {0, 0, 0};
      // Each pixel sums its own n pixels afresh, along a column or along a row.
      for (int i = 0; i < n; ++i) {
        const uint32_t v = vertical ? source[static_cast<size_t>(first[y] + i) * pitch + x]
                                    : source[static_cast<size_t>(y) * pitch + first[x] + i];
        for (int c = 0; c < 3; ++c) sum[c] += (v >> (8 * c)) & 0xFF;
      }
      s.Row(y)[x] = Pack(Average(sum[2], m), Average(sum[1], m), Average(sum[0], m));
    }
}

namespace {

// Sums of n bytes into averages, byte by byte; the top bytes become 0.
void AverageRow(const uint16_t* sums, size_t pixels, uint32_t m, uint32_t* out) {
  size_t x = 0;
#if defined(__SSE2__)
  // ((sum / 2) x m) / 65536 is the high half of a 16 x 16 product.
  const __m128i mm = _mm_set1_epi16(static_cast<short>(m));
  const __m128i colour = _mm_set1_epi32(0x00FFFFFF);
  // Each step handles four pixels, which is sixteen sums.
  for (; x + 4 <= pixels; x += 4) {
    const __m128i* in = reinterpret_cast<const __m128i*>(sums + 4 * x);
    // mulhi_epu16 of sum / 2 and m is ((sum / 2) x m) >> 16. The shift left doubles it back, and
    // packus caps at 255 as Average does.
    const __m128i lo = _mm_slli_epi16(_mm_mulhi_epu16(_mm_srli_epi16(_mm_loadu_si128(in), 1), mm), 1);
    const __m128i hi = _mm_slli_epi16(_mm_mulhi_epu16(_mm_srli_epi16(_mm_loadu_si128(in + 1), 1), mm), 1);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x), _mm_and_si128(_mm_packus_epi16(lo, hi), colour));
  }
#endif
  for (; x < pixels; ++x)
    out[x] = Pack(Average(sums[4 * x + 2], m), Average(sums[4 * x + 1], m), Average(sums[4 * x], m));
}

// sums[k] += in[k] - out[k] (out may be null) over 16-bit lanes.
void SlideSums(uint16_t* sums, const uint8_t* in, const uint8_t* out, size_t lanes) {
  size_t k = 0;
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128();
  for (; k + 16 <= lanes; k += 16) {
    __m128i* s = reinterpret_cast<__m128i*>(sums + k);
    const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + k));
    __m128i lo = _mm_add_epi16(_mm_loadu_si128(s), _mm_unpacklo_epi8(a, zero));
    __m128i hi = _mm_add_epi16(_mm_loadu_si128(s + 1), _mm_unpackhi_epi8(a, zero));
    if (out) {
      const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(out + k));
      lo = _mm_sub_epi16(lo, _mm_unpacklo_epi8(b, zero));
      hi = _mm_sub_epi16(hi, _mm_unpackhi_epi8(b, zero));
    }
    _mm_storeu_si128(s, lo);
    _mm_storeu_si128(s + 1, hi);
  }
#endif
  // The sums wrap modulo 65536, but a window of at most 256 bytes sums to at most 65280, so the
  // results stay exact.
  for (; k < lanes; ++k) sums[k] = static_cast<uint16_t>(sums[k] + in[k] - (out ? out[k] : 0));
}

}  // namespace

void CEffectSlash::Vertical(const uint32_t* source, int pitch, const int32_t* first, int n,
                            uint32_t m) {
  Screen s;
  TakeScreen(&s);
  // One 16-bit sum per byte of every column (the top bytes' go unused).
  const size_t lanes = static_cast<size_t>(s.w) * 4;
  // sums_ only grows, so it is reused across frames.
  if (sums_.size() < lanes) sums_.resize(lanes);
  uint16_t* sums = sums_.data();
  auto bytesOf = [&](int y) {
    return reinterpret_cast<const uint8_t*>(source + static_cast<size_t>(y) * pitch);
  };
  int previous = -1;
  for (int y = 0; y < s.h; ++y) {
    const int from = first[y];
    // The window is rebuilt when it is the first, when it has moved back, or when it has moved n
    // or more lines, since no overlap is left to slide.
    if (previous < 0 || from < previous || from - previous >= n) {
      std::fill_n(sums, lanes, uint16_t{0});
      for (int i = 0; i < n; ++i) SlideSums(sums, bytesOf(from + i), nullptr, lanes);
    } else {
      // The window slides: the line entering in, the line leaving out.
      for (int i = previous; i < from; ++i) SlideSums(sums, bytesOf(i + n), bytesOf(i), lanes);
    }
    previous = from;
    // Each output row takes all its column averages at once.
    AverageRow(sums, static_cast<size_t>(s.w), m, s.Row(y));
  }
}

void CEffectSlash::Horizontal(const uint32_t* source, int pitch, const int32_t* first, int n,
                              uint32_t m) {
  Screen s;
  TakeScreen(&s);
#if defined(__SSE2__)
  // The windows a row uses start at first[0] .. first[W - 1]: each of them
  // once, sliding (16-bit lanes: a sum is at most 65280, and adding before
  // subtracting never leaves the lane), then averaged, then handed out.
  // (A record's margin below the blur can make them run backward.)
  const int lowest = *std::min_element(first, first + s.w);
  // count is one more than the spread of window starts, and each row computes count sums.
  const int count = *std::max_element(first, first + s.w) - lowest + 1;
  const size_t lanes = static_cast<size_t>(count) * 4;
  if (sums_.size() < lanes + 8) sums_.resize(lanes + 8);
  if (averages_.size() < static_cast<size_t>(count) + 4) averages_.resize(static_cast<size_t>(count) + 4);
  uint16_t* windows = sums_.data();
  uint32_t* averages = averages_.data();
  const __m128i zero = _mm_setzero_si128();
  // widen puts a pixel's four bytes into the low four 16-bit lanes.
  auto widen = [&](uint32_t p) { return _mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(p)), zero); };
  for (int y = 0; y < s.h; ++y) {
    const uint32_t* in = source + static_cast<size_t>(y) * pitch + lowest;
    __m128i sum = zero;
    // The first window sums n pixels from the lowest start; each next one adds the pixel entering
    // and removes the one leaving.
    for (int i = 0; i < n; ++i) sum = _mm_add_epi16(sum, widen(in[i]));
    _mm_storel_epi64(reinterpret_cast<__m128i*>(windows), sum);
    for (int k = 1; k < count; ++k) {
      sum = _mm_sub_epi16(_mm_add_epi16(sum, widen(in[k - 1 + n])), widen(in[k - 1]));
      _mm_storel_epi64(reinterpret_cast<__m128i*>(windows + 4 * k), sum);
    }
    AverageRow(windows, static_cast<size_t>(count), m, averages);
    uint32_t* out = s.Row(y);
    // Each output pixel takes the average of its own window.
    for (int x = 0; x < s.w; ++x) out[x] = averages[first[x] - lowest];
  }
#else
  // Without SSE2, every pixel sums its window directly.
  Plain(source, pitch, first, n, m, false);
#endif
}

// --- #128 sepia, #129 grey ---

namespace {

int LayerLevel(const EffectChannel& r) {
  using S = CStrengthFilterEffect;
  // Strength percent becomes 0..256, as in relief; for example, 100 gives 256.
  return std::clamp(
      ChannelCurve(r, Times(r.Param(S::kStartStrength), 256), Times(r.Param(S::kEndStrength), 256),
            r.Param(S::kRamp), r.Param(S::kCurve)) /
          100,
      0, 256);
}

}  // namespace

constexpr ParamDefault CEffectLayerSepia::kTintDefaults[] = {
    Value(kRed, 107, "red: of the sepia tint", kColourPart),
    Value(kGreen, 74, "green: of the tint", kColourPart),
    Value(kBlue, 43, "blue: of the tint", kColourPart),
};

namespace {
// The five strength rows come first, then the three tint rows, making the eight values of the
// sepia table.
constexpr auto kLayerSepiaRows =
    Rows(CStrengthFilterEffect::kDefaults, CEffectLayerSepia::kTintDefaults);
}  // namespace

constexpr StartTable CEffectLayerSepia::kTable{kNumber, 8, -1, kAfter, kLayerSepiaRows};

CEffectLayerSepia::CEffectLayerSepia(CEffectManager* manager)
    : CStrengthFilterEffect(manager, kTable) {}

void CEffectLayerSepia::Print(EffectChannel* record, int) {
  CAllGraphics::LayerSepia(LayerLevel(*record), record->Param(kRed), record->Param(kGreen),
                           record->Param(kBlue));
}

// Grey uses the five strength rows alone.
constexpr StartTable CEffectLayerGrey::kTable{kNumber, 5, -1, kAfter, kDefaults};

CEffectLayerGrey::CEffectLayerGrey(CEffectManager* manager)
    : CStrengthFilterEffect(manager, kTable) {}

void CEffectLayerGrey::Print(EffectChannel* record, int) { CAllGraphics::LayerGrey(LayerLevel(*record)); }
