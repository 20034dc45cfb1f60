/*
 * Blurs a channel's 32-bit picture onto the screen buffer with a box window (#126 around the
 * picture's clipped box, spreading past its edges; #77 over a picture that must cover the whole
 * screen), lights or darkens screen pixels through two pictures' masks (#78), and mists a masked
 * picture whose mask random drops thicken and the moving pointer wipes (#97). Both blurs keep
 * per-column sums of the rows inside the vertical window and slide them down as the output row
 * advances. Each pixel is the mean over a horizontal window of those sums; with SSE2 the sums sit
 * in 16-bit lanes, and a per-row prefix sum turns each window into one difference. The kernel size
 * comes from CalcuCurve between a start and an end strength and is held to at most 256 pixels,
 * which keeps every sum within 16 bits. Per-channel values come from the record; the objects hold
 * only tables, scratch buffers refilled on each Print, and, for #97, the random maps and the last
 * pointer position.
 */
#include "effect/effectbokashi.h"

#include <algorithm>
#include <climits>
#include <cstddef>
#include <cmath>
#include <cstring>

#include "effect/calcucurve.h"
#include "effect/effectmanager.h"
#include "graphics/picture.h"
#include "graphics/screenbuffer.h"
#include "setup/random.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

using namespace effectstart;

namespace {


// Packs three bytes as 0x00RRGGBB with the top byte 0; only the paths built without SSE2 call it.
[[maybe_unused]] uint32_t Pixel(int b, int g, int r) {
  return static_cast<uint32_t>(r) << 16 | static_cast<uint32_t>(g) << 8 | static_cast<uint32_t>(b);
}

// A 32-bit picture with pixels.
bool Usable(const CPicture* picture) {
  return picture && picture->GetPixelBuffer() && !picture->Get256Flag();
}

#if defined(__SSE2__)
// Column sums in four 16-bit lanes per column (b, g, r and the top byte,
// which `top` replaces): adds row `in` and takes row `out` off, either may
// be null, over n columns. Every sum stays within 16 bits, so the lanes'
// wrapping arithmetic gives it exactly.
void SlideColumns(uint16_t* cols, const uint32_t* in, const uint32_t* out, int64_t n,
                  uint32_t top) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i colour = _mm_set1_epi32(0x00FFFFFF);
  const __m128i topByte = _mm_set1_epi32(static_cast<int>(top << 24));
  // Four pixels as bytes with the top byte forced to `top`: with top 1 the fourth lane of each
  // column counts rows, with 0 it stays 0. A null row loads as zero, so one call can add only,
  // remove only, or do both in one pass.
  auto load = [&](const uint32_t* p, int64_t c) {
    if (!p) return zero;
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + c));
    return _mm_or_si128(_mm_and_si128(v, colour), topByte);
  };
  int64_t c = 0;
  for (; c + 4 <= n; c += 4) {
    const __m128i a = load(in, c), b = load(out, c);
    // Widening bytes to 16 bits puts pixels c and c+1 in lo and c+2 and c+3 in hi, four lanes
    // each, the same layout as cols (four uint16_t per column).
    const __m128i lo = _mm_sub_epi16(_mm_unpacklo_epi8(a, zero), _mm_unpacklo_epi8(b, zero));
    const __m128i hi = _mm_sub_epi16(_mm_unpackhi_epi8(a, zero), _mm_unpackhi_epi8(b, zero));
    auto* at = reinterpret_cast<__m128i*>(cols + c * 4);
    _mm_storeu_si128(at, _mm_add_epi16(_mm_loadu_si128(at), lo));
    _mm_storeu_si128(at + 1, _mm_add_epi16(_mm_loadu_si128(at + 1), hi));
  }
  // The last n mod 4 columns one at a time; the uint16_t cast wraps exactly like the vector lanes,
  // so both parts give the same sums.
  for (; c < n; ++c) {
    const uint32_t a = in ? (in[c] & 0xFFFFFF) | top << 24 : 0;
    const uint32_t b = out ? (out[c] & 0xFFFFFF) | top << 24 : 0;
    for (int i = 0; i < 4; ++i)
      cols[c * 4 + i] = static_cast<uint16_t>(cols[c * 4 + i] + (a >> (8 * i) & 0xFF) -
                                              (b >> (8 * i) & 0xFF));
  }
}

// Column c's four sums in the low half of a vector.
inline __m128i Column(const uint16_t* cols, int64_t c) {
  // A 64-bit load: the four lanes of column c, with the upper half of the vector zero.
  return _mm_loadl_epi64(reinterpret_cast<const __m128i*>(cols + c * 4));
}
#endif

}  // namespace

// --- #126, #77 ---

int CBoxBlurEffect::SetParam(EffectChannel* record, int count, const int* values, int channel) {
  // The table start fills the record first, then the stored kernel is held to 256 pixels; the
  // start is always reported as taken.
  CTableStartEffect::SetParam(record, count, values, channel);
  HoldKernel(record);
  return 1;
}

void CBoxBlurEffect::HoldKernel(EffectChannel* record) {
  // The product is formed in 64 bits; for example, width 20 and height 20 give 400 > 256, so the
  // height becomes 256 / 20 = 12.
  if (int64_t{record->Param(kKernelWidth)} * record->Param(kKernelHeight) > 256)
    record->Param(kKernelHeight) = 256 / record->Param(kKernelWidth);
}

BlurKernel CBoxBlurEffect::Kernel(const EffectChannel& record) {
  // The strength is a percentage of the stored width and height at this counter: for example, 16 x
  // 16 at strength 50 gives 8 x 8.
  const int64_t s =
      CalcuCurve(record.Counter(), record.Duration(), record.Param(kStartStrength),
                 record.Param(kEndStrength), record.Param(kRamp), record.Param(kCurve));
  int64_t kw = int64_t{record.Param(kKernelWidth)} * s / 100,
          kh = int64_t{record.Param(kKernelHeight)} * s / 100;
  // With odd sizes on, an even side above 1 drops by one, so 8 x 8 becomes 7 x 7 and the window
  // has a centre pixel.
  if (record.Param(kOddSize)) {
    if (kw > 1 && kw % 2 == 0) --kw;
    if (kh > 1 && kh % 2 == 0) --kh;
  }
  kw = std::clamp<int64_t>(kw, 1, 256);
  kh = std::clamp<int64_t>(kh, 1, 256);
  // Each side is already in 1..256; an area still above 256 cuts the height, so 32 x 16 becomes 32
  // x 8. Counts then stay within 0..256 for the reciprocal table, and colour sums stay at most 255
  // x 256.
  if (kw * kh > 256) kh = 256 / kw;
  return {static_cast<int>(kw), static_cast<int>(kh)};
}

// --- #126 ---

constexpr StartTable CEffectBGBokashi::kTable{kNumber, 16, -1, kAfter, kDefaults, kClamps};

// reciprocal_[i] is 32768 / i, scaled so that ((sum >> 1) x reciprocal) >> 14 is about sum / i.
// Entry 1 is 32767, one below 32768, and entry 0 is only read where a zero count is skipped.
CEffectBGBokashi::CEffectBGBokashi(CEffectManager* manager) : CBoxBlurEffect(manager, kTable) {
  reciprocal_[0] = 0;
  reciprocal_[1] = 32767;
  for (int i = 2; i <= 256; ++i) reciprocal_[i] = 32768 / i;
}

// For example, a sum of 600 over 3 pixels gives 300 x 10922 >> 14 = 199. The clamp keeps rounding
// from leaving a byte.
int CEffectBGBokashi::Mean(int sum, int count) const {
  return std::clamp(((sum >> 1) * reciprocal_[count]) >> 14, 0, 255);
}

// Writes the blurred box straight into the screen buffer; screen pixels whose window holds no box
// pixel are left as they were.
void CEffectBGBokashi::Print(EffectChannel* record, int) {
  CPicture* picture = RecordPicture(*record);
  if (!Usable(picture)) return;
  const BlurKernel k = Kernel(*record);
  const int* draw = record->DrawRect();
  int dx = draw[0], dy = draw[1], sx = record->SourceRect()[0], sy = record->SourceRect()[1];
  int w = draw[2], h = draw[3];
  // A 1 x 1 kernel is no blur, so the picture is blitted as it stands.
  if (k.w * k.h == 1) {
    picture->Blt(dx, dy, sx, sy, w, h, 0);
    return;
  }
  // The opaque part of the drawn rectangle, in screen pixels.
  if (!picture->ClipToBox(&dx, &dy, &sx, &sy, &w, &h)) return;
  const int sw = CScreenBuffer::GetWidth(), sh = CScreenBuffer::GetHeight();
  // The clipped box in screen coordinates, with right and bottom edges exclusive and formed in 64
  // bits.
  const int64_t bx0 = dx, by0 = dy, bx1 = int64_t{dx} + w, by1 = int64_t{dy} + h;
  // The output reaches kw / 2 columns left of the box and kw - kw / 2 columns right of it, and
  // likewise for rows, held to the screen. For example, box columns 100..199 with kw 5 give output
  // columns 98..202.
  const int64_t ox0 = std::max<int64_t>(bx0 - k.w / 2, 0);
  const int64_t ox1 = std::min<int64_t>(bx1 + (k.w - k.w / 2), sw);
  const int64_t oy0 = std::max<int64_t>(by0 - k.h / 2, 0);
  const int64_t oy1 = std::min<int64_t>(by1 + (k.h - k.h / 2), sh);
  if (ox0 >= ox1 || oy0 >= oy1) return;
  // Column sums over the box columns that any window of the region reaches.
  const int64_t cx0 = std::max(bx0, ox0 - k.w / 2), cx1 = std::min(bx1, ox1 + k.w);
  if (cx0 >= cx1) return;
  const uint32_t* pixels = picture->GetPixelBuffer();
  const int pitch = picture->GetWidth();
  // The window of column u spans u - half .. u + rest - 1, so kw 4 gives u - 2 .. u + 1.
  const int64_t half = k.w / 2, rest = k.w - k.w / 2;
  uint32_t* screen = CScreenBuffer::GetBuffer();
#if defined(__SSE2__)
  // Column sums b, g, r, count in 16-bit lanes, with zero columns around
  // the box, and their running sums along each row: a window's sum is the
  // difference of two running sums (the lanes wrap, the difference does
  // not), two pixels a vector. The mean ((sum >> 1) x reciprocal) >> 14
  // comes from the high and low halves of 16-bit products (sums are at most
  // 255 x count, so the mean fits 16 bits and the pack holds it to 255).
  const int64_t p0 = std::min(cx0, ox0 - half - 1), p1 = std::max(cx1, ox1 + rest - 1);
  // p0..p1 widens the column range with zero columns, so that running[u - half] and running[u +
  // rest] stay inside p0..p1 for every u in ox0..ox1-1. The buffer holds n columns and then n + 1
  // running sums.
  const size_t n = static_cast<size_t>(p1 - p0);
  columns16_.assign(n * 4 + (n + 1) * 4, 0);
  // Both pointers are offset by p0, so cols[c * 4] and running[c * 4] address column c directly.
  // running[p0] keeps the 0 that assign gave it.
  uint16_t* cols = columns16_.data() - p0 * 4;
  uint16_t* running = columns16_.data() + n * 4 - p0 * 4;  // running[c]: columns p0..c-1
  auto row = [&](int64_t r) {
    // The picture pixel shown at screen column cx0 of row r, reached through the source-minus-draw
    // offset.
    return pixels + static_cast<size_t>(sy + (r - dy)) * pitch + (sx - dx) + cx0;
  };
  // Rows lie above the screen too: kNone names no row.
  constexpr int64_t kNone = INT64_MIN;
  // Only columns cx0..cx1-1 ever change; the zero columns around them stay 0. With top 1, the
  // fourth lane counts how many box pixels each column holds.
  auto slideRows = [&](int64_t in, int64_t out) {
    SlideColumns(cols + cx0 * 4, in == kNone ? nullptr : row(in), out == kNone ? nullptr : row(out),
                 cx1 - cx0, 1);
  };
  // Each count's reciprocal in every 16-bit lane.
  __m128i reciprocals[257];
  for (size_t i = 0; i < 257; ++i)
    reciprocals[i] = _mm_set1_epi16(static_cast<int16_t>(reciprocal_[i]));
  const __m128i colour = _mm_set1_epi32(0x00FFFFFF);
  // a x r needs 32 bits: the high half shifted left 2, ORed with the low half shifted right 14, is
  // (a x r) >> 14 within 16 bits. The pack saturates each lane to 255, and the AND clears the
  // count byte.
  auto mean = [&](__m128i sum, __m128i r) {
    const __m128i a = _mm_srli_epi16(sum, 1);
    const __m128i m = _mm_or_si128(_mm_slli_epi16(_mm_mulhi_epu16(a, r), 2),
                                   _mm_srli_epi16(_mm_mullo_epi16(a, r), 14));
    return _mm_and_si128(_mm_packus_epi16(m, m), colour);
  };
  int64_t r0 = by0, r1 = by0;  // rows summed: r0..r1-1
  for (int64_t v = oy0; v < oy1; ++v) {
    // want0..want1 are the box rows the window of screen row v covers; both only grow as v grows,
    // so r0 and r1 only move down.
    const int64_t want0 = std::max(v - k.h / 2, by0), want1 = std::min(v + k.h - k.h / 2, by1);
    // When the window has left every summed row, the column part is zeroed and summing restarts at
    // want0 instead of removing each row; the running part is rebuilt for each row anyway.
    if (want0 >= r1) {
      std::fill(columns16_.begin(), columns16_.begin() + static_cast<std::ptrdiff_t>(n * 4), 0);
      r0 = r1 = want0;
    }
    // Paired steps add one row and remove another in a single pass over the columns; the two loops
    // after them finish whichever side is still short.
    for (; r1 < want1 && r0 < want0; ++r1, ++r0) slideRows(r1, r0);
    for (; r1 < want1; ++r1) slideRows(r1, kNone);
    for (; r0 < want0; ++r0) slideRows(kNone, r0);
    // No box row lies in this window, so the screen row is left untouched.
    if (r0 >= r1) continue;
    __m128i total = _mm_setzero_si128();
    // Prefix sums over every column from p0, zero columns included, so any window's sum is one
    // subtraction.
    for (int64_t c = p0; c < p1; ++c) {
      total = _mm_add_epi16(total, Column(cols, c));
      _mm_storel_epi64(reinterpret_cast<__m128i*>(running + (c + 1) * 4), total);
    }
    // The window of column u is u - kw/2 .. u + kw - kw/2 - 1.
    uint32_t* out = screen + v * sw;
    // running[u + rest] - running[u - half] sums columns u - half .. u + rest - 1; each lane
    // wraps, but the true sum fits 16 bits, so the difference is exact.
    auto window = [&](int64_t u) {
      return _mm_sub_epi16(Column(running, u + rest), Column(running, u - half));
    };
    int64_t u = ox0;
    // Two pixels per step; lanes 3 and 7 hold their counts (0..256), which select the reciprocals.
    for (; u + 2 <= ox1; u += 2) {
      const __m128i sums = _mm_unpacklo_epi64(window(u), window(u + 1));
      const int c0 = _mm_extract_epi16(sums, 3), c1 = _mm_extract_epi16(sums, 7);
      // When both counts are positive, one 64-bit store writes both pixels. Otherwise each pixel
      // with a count is written alone, and a zero count leaves that screen pixel as it was.
      if (c0 > 0 && c1 > 0) {
        const __m128i r = _mm_unpacklo_epi64(reciprocals[c0], reciprocals[c1]);
        _mm_storel_epi64(reinterpret_cast<__m128i*>(out + u), mean(sums, r));
        continue;
      }
      if (c0 > 0) out[u] = static_cast<uint32_t>(_mm_cvtsi128_si32(mean(sums, reciprocals[c0])));
      if (c1 > 0)
        out[u + 1] = static_cast<uint32_t>(
            _mm_cvtsi128_si32(mean(_mm_srli_si128(sums, 8), reciprocals[c1])));
    }
    // The odd last column, if any.
    for (; u < ox1; ++u) {
      const __m128i sum = window(u);
      const int c = _mm_extract_epi16(sum, 3);
      if (c > 0) out[u] = static_cast<uint32_t>(_mm_cvtsi128_si32(mean(sum, reciprocals[c])));
    }
  }
#else
  // Without SSE2, four int32 sums per column (b, g, r, count), only for the box columns
  // cx0..cx1-1.
  columns_.assign(static_cast<size_t>(cx1 - cx0) * 4, 0);
  auto addRow = [&](int64_t row, int sign) {
    const uint32_t* src = pixels + static_cast<size_t>(sy + (row - dy)) * pitch + (sx - dx);
    for (int64_t c = cx0; c < cx1; ++c) {
      const uint32_t p = src[c];
      int32_t* col = &columns_[static_cast<size_t>(c - cx0) * 4];
      col[0] += sign * static_cast<int>(p & 0xFF);
      col[1] += sign * static_cast<int>(p >> 8 & 0xFF);
      col[2] += sign * static_cast<int>(p >> 16 & 0xFF);
      col[3] += sign;
    }
  };
  int64_t r0 = by0, r1 = by0;  // rows summed: r0..r1-1
  for (int64_t v = oy0; v < oy1; ++v) {
    const int64_t want0 = std::max(v - k.h / 2, by0), want1 = std::min(v + k.h - k.h / 2, by1);
    if (want0 >= r1) {
      std::fill(columns_.begin(), columns_.end(), 0);
      r0 = r1 = want0;
    }
    // Adding before removing keeps every sum non-negative; each row is a separate pass with sign
    // +1 or -1.
    for (; r1 < want1; ++r1) addRow(r1, 1);
    for (; r0 < want0; ++r0) addRow(r0, -1);
    if (r0 >= r1) continue;
    // The window of column u is u - kw/2 .. u + kw - kw/2 - 1: each step
    // takes in its last column and lets go of the one before its first.
    const int32_t* col = columns_.data();
    auto inside = [&](int64_t c) { return c >= cx0 && c < cx1; };
    int32_t sum[4] = {0, 0, 0, 0};
    // The first sum covers columns ox0 - half .. ox0 + rest - 2, clipped to cx0..cx1, so the first
    // step of the row loop adds the window's last column.
    for (int64_t c = std::max(ox0 - half, cx0); c < std::min(ox0 + rest - 1, cx1); ++c)
      for (int i = 0; i < 4; ++i) sum[i] += col[(c - cx0) * 4 + i];
    uint32_t* out = screen + v * sw;
    for (int64_t u = ox0; u < ox1; ++u) {
      if (const int64_t in = u + rest - 1; inside(in))
        for (int i = 0; i < 4; ++i) sum[i] += col[(in - cx0) * 4 + i];
      // At u = ox0 the column let go is ox0 - half - 1, which is below cx0, so inside() never
      // removes a column that was not added.
      if (const int64_t gone = u - half - 1; inside(gone))
        for (int i = 0; i < 4; ++i) sum[i] -= col[(gone - cx0) * 4 + i];
      // A count of 0 means no box pixel is in the window, and the screen pixel is kept.
      if (sum[3] <= 0) continue;
      out[u] = Pixel(Mean(sum[0], sum[3]), Mean(sum[1], sum[3]), Mean(sum[2], sum[3]));
    }
  }
#endif
}

// --- #77 ---

constexpr StartTable CEffectBokashi::kTable{kNumber, 16, -1, kAfter, kDefaults, kClamps};

CEffectBokashi::CEffectBokashi(CEffectManager* manager) : CBoxBlurEffect(manager, kTable) {}

// Blurs the whole screen from a picture that must fill it; each window is squeezed to stay inside
// the screen rather than centred on its pixel.
void CEffectBokashi::Print(EffectChannel* record, int) {
  CPicture* picture = RecordPicture(*record);
  if (!Usable(picture)) return;
  const int sw = CScreenBuffer::GetWidth(), sh = CScreenBuffer::GetHeight();
  const int* draw = record->DrawRect();
  // Returns unless the drawn rectangle reaches every screen edge: x and y at most 0, right and
  // bottom at least the screen size.
  if (draw[0] > 0 || draw[1] > 0 || int64_t{draw[0]} + draw[2] < sw ||
      int64_t{draw[1]} + draw[3] < sh)
    return;
  // The picture pixel under the screen's (0, 0); the picture must cover the
  // screen from there.
  const int64_t ox = int64_t{record->SourceRect()[0]} - draw[0];
  const int64_t oy = int64_t{record->SourceRect()[1]} - draw[1];
  const int pw = picture->GetWidth(), ph = picture->GetHeight();
  // Every row and column read below then lies inside the picture.
  if (ox < 0 || oy < 0 || ox + sw > pw || oy + sh > ph) return;
  BlurKernel k = CEffectBGBokashi::Kernel(*record);
  // A 1 x 1 kernel is a plain blit of the drawn rectangle.
  if (k.w * k.h == 1) {
    picture->Blt(draw[0], draw[1], record->SourceRect()[0], record->SourceRect()[1], draw[2],
                 draw[3], 0);
    return;
  }
  // A window wider than the screen would leave the picture.
  k.w = std::min(k.w, sw);
  k.h = std::min(k.h, sh);
  // d is about 65536 / area: area 9 gives 7281, and a sum of 1800 gives ((900 x 7281) >> 16) << 1
  // = 198. Area 2 gives 32768, which is held to 32767 to fit a 16-bit lane.
  const int d = std::min(65536 / (k.w * k.h), 32767);
  const uint32_t* pixels = picture->GetPixelBuffer() + oy * pw + ox;
  // Each column's window start, mx (x) = (W - kw + 1) x / W.
  windowX_.resize(static_cast<size_t>(sw));
  // For example, 640 columns with kw 9: x 0 starts at 0, and x 639 starts at 632 x 639 / 640 =
  // 631, so its window 631..639 ends at the screen's edge.
  for (int x = 0; x < sw; ++x)
    windowX_[static_cast<size_t>(x)] = static_cast<int>(int64_t{sw - k.w + 1} * x / sw);
  uint32_t* screen = CScreenBuffer::GetBuffer();
#if defined(__SSE2__)
  // Column sums b, g, r, 0 in 16-bit lanes, and their running sums along
  // each row: a window's sum is the difference of two running sums (the
  // lanes wrap, the difference does not), two pixels a vector. The mean
  // (((sum >> 1) * d) >> 16) << 1 is a high-half 16-bit product, held to
  // 255 by the pack.
  const size_t n = static_cast<size_t>(sw);
  columns16_.assign(n * 4 + (n + 1) * 4, 0);
  uint16_t* cols = columns16_.data();
  uint16_t* running = cols + n * 4;  // running[c]: columns 0..c-1
  auto row = [&](int r) { return pixels + static_cast<size_t>(r) * pw; };
  // The first vertical window is rows 0..kh-1. top 0 keeps the fourth lane 0, since the divisor d
  // is fixed and no count is needed.
  for (int r = 0; r < k.h; ++r) SlideColumns(cols, row(r), nullptr, sw, 0);
  const __m128i divisor = _mm_set1_epi16(static_cast<int16_t>(d));
  auto mean = [divisor](__m128i sum) {
    const __m128i m = _mm_slli_epi16(_mm_mulhi_epu16(_mm_srli_epi16(sum, 1), divisor), 1);
    return _mm_packus_epi16(m, m);
  };
  const int* windowX = windowX_.data();
  // summed records which vertical start the running sums belong to; -1 forces the first build, and
  // later rows reuse them until my moves.
  int my = 0, summed = -1;
  for (int y = 0; y < sh; ++y) {
    // Rows are placed the same way as columns: 480 rows with kh 5 give row 479 the start 476 x 479
    // / 480 = 475, covering rows 475..479.
    const int want = static_cast<int>(int64_t{sh - k.h + 1} * y / sh);
    // Each step drops row my and takes in row my + kh; my stays at most sh - kh, so the rows read
    // stay below sh.
    for (; my < want; ++my) SlideColumns(cols, row(my + k.h), row(my), sw, 0);
    if (summed != my) {
      __m128i total = _mm_setzero_si128();
      for (int c = 0; c < sw; ++c) {
        total = _mm_add_epi16(total, Column(cols, c));
        _mm_storel_epi64(reinterpret_cast<__m128i*>(running + (c + 1) * 4), total);
      }
      summed = my;
    }
    uint32_t* out = screen + static_cast<size_t>(y) * sw;
    int x = 0;
    for (; x + 2 <= sw; x += 2) {
      const int m0 = windowX[x], m1 = windowX[x + 1];
      // running[m + kw] - running[m] is the sum of columns m .. m + kw - 1 for each of the two
      // pixels.
      const __m128i ends = _mm_unpacklo_epi64(Column(running, m0 + k.w), Column(running, m1 + k.w));
      const __m128i starts = _mm_unpacklo_epi64(Column(running, m0), Column(running, m1));
      _mm_storel_epi64(reinterpret_cast<__m128i*>(out + x), mean(_mm_sub_epi16(ends, starts)));
    }
    for (; x < sw; ++x) {
      const int m = windowX[x];
      const __m128i sum = _mm_sub_epi16(Column(running, m + k.w), Column(running, m));
      out[x] = static_cast<uint32_t>(_mm_cvtsi128_si32(mean(sum)));
    }
  }
#else
  // Without SSE2, three int sums per screen column (b, g, r).
  columns_.assign(static_cast<size_t>(sw) * 3, 0);
  auto addRow = [&](int row, int sign) {
    const uint32_t* src = pixels + static_cast<size_t>(row) * pw;
    for (int c = 0; c < sw; ++c) {
      columns_[c * 3 + 0] += sign * static_cast<int>(src[c] & 0xFF);
      columns_[c * 3 + 1] += sign * static_cast<int>(src[c] >> 8 & 0xFF);
      columns_[c * 3 + 2] += sign * static_cast<int>(src[c] >> 16 & 0xFF);
    }
  };
  // The same scaled mean as the vector path, clamped to a byte.
  auto mean = [d](int sum) { return std::clamp((((sum >> 1) * d) >> 16) << 1, 0, 255); };
  for (int r = 0; r < k.h; ++r) addRow(r, 1);
  int my = 0;
  for (int y = 0; y < sh; ++y) {
    const int want = static_cast<int>(int64_t{sh - k.h + 1} * y / sh);
    for (; my < want; ++my) {
      addRow(my, -1);
      addRow(my + k.h, 1);
    }
    int sum[3] = {0, 0, 0};
    // The first horizontal window is columns 0..kw-1; it slides right as windowX grows and never
    // moves back.
    for (int c = 0; c < k.w; ++c)
      for (int i = 0; i < 3; ++i) sum[i] += columns_[c * 3 + i];
    int mx = 0;
    for (int x = 0; x < sw; ++x) {
      const int wantX = windowX_[static_cast<size_t>(x)];
      for (; mx < wantX; ++mx)
        for (int i = 0; i < 3; ++i)
          sum[i] += columns_[(mx + k.w) * 3 + i] - columns_[mx * 3 + i];
      screen[static_cast<size_t>(y) * sw + x] = Pixel(mean(sum[0]), mean(sum[1]), mean(sum[2]));
    }
  }
#endif
}

// --- #78 ---

// The pattern's and the placing channel; the light colour goes from its
// start to its end.
constexpr ParamDefault CEffectKomorebi::kDefaults[] = {
    Value(kDuration, 20, "duration: frames"),
    Value(kPatternChannel, 0, "pattern channel: the channel holding the light pattern (grey)", kChannelNumber),
    Value(kEndRed, 128, "end red: of the light at the end (negative darkens)"),
    Same(kEndGreen, kEndRed, "end green"),
    Same(kEndBlue, kEndGreen, "end blue"),
    Same(kStartRed, kEndRed, "start red: of the light at the start"),
    Same(kStartGreen, kEndGreen, "start green"),
    Same(kStartBlue, kEndBlue, "start blue"),
    Value(kPlaceChannel, -1, "place channel: the channel whose draw position places the light (-1: this one)"),
    Value(kCurve, 0, "curve: the colour's progress curve"),
    Value(kRamp, 0, "ramp: its ramp"),
};
constexpr ParamClamp CEffectKomorebi::kClamps[] = {Range(kPatternChannel, 0, 15),
                                                   Range(kPlaceChannel, -1, 15)};

constexpr StartTable CEffectKomorebi::kTable{kNumber, 16, -1, kAfter, kDefaults, kClamps};

CEffectKomorebi::CEffectKomorebi(CEffectManager* manager) : CTableStartEffect(manager, kTable) {}

void CEffectKomorebi::Print(EffectChannel* record, int channel) {
  // The duration is at least 1, and the counter is held to 0..duration before it goes into the
  // curve.
  const int duration = std::max(record->Duration(), 1);
  const int counter = std::clamp(record->Counter(), 0, duration);
  // Beyond 65,535 a colour saturates at any weight from 1 on, as it would
  // unheld: the sums below stay in int.
  static constexpr int kStarts[3] = {kStartRed, kStartGreen, kStartBlue};
  static constexpr int kEnds[3] = {kEndRed, kEndGreen, kEndBlue};
  int add[3], sub[3];
  for (int c = 0; c < 3; ++c) {  // r, g, b
    const int64_t v =
        CalcuCurve(counter, duration, record->Param(kStarts[c]), record->Param(kEnds[c]),
                   record->Param(kRamp), record->Param(kCurve));
    // Each colour's signed light splits into add and sub, with at most one of them nonzero: 128
    // gives add 128 and sub 0, and -40 gives add 0 and sub 40.
    add[c] = static_cast<int>(std::clamp<int64_t>(v, 0, 65535));
    sub[c] = static_cast<int>(std::clamp<int64_t>(-v, 0, 65535));
  }
  // -1 places the light by this channel's own draw position; the light's shape still comes from
  // this record's picture mask.
  const int placeChannel =
      record->Param(kPlaceChannel) == -1 ? channel : record->Param(kPlaceChannel);
  const int patternChannel = record->Param(kPatternChannel);
  // Both the pattern channel and the placing channel must exist.
  if (!manager_->GetChannel(patternChannel) || !manager_->GetChannel(placeChannel)) return;
  CPicture* layer = RecordPicture(*record);
  CPicture* pattern = manager_->GetPicture(patternChannel);
  auto masked = [](const CPicture* p) { return Usable(p) && p->GetMask() && p->GetMaskFlag(); };
  if (!masked(layer) || !masked(pattern)) return;
  // Each picture's opaque box on the screen.
  struct Area {
    int x, y, sx, sy, w, h;
  };
  // Clips the whole picture at its channel's draw position. The Area receives the screen position,
  // the source offset and the visible size; false means nothing is visible.
  auto place = [&](CPicture* p, int ch, Area* a) {
    manager_->GetDrawPos(ch, &a->x, &a->y);
    a->sx = 0;
    a->sy = 0;
    a->w = p->GetWidth();
    a->h = p->GetHeight();
    return p->Clip(&a->x, &a->y, &a->sx, &a->sy, &a->w, &a->h) != 0;
  };
  Area l{}, t{};
  if (!place(layer, placeChannel, &l) || !place(pattern, patternChannel, &t)) return;
  // Only the screen pixels where both clipped pictures overlap are lit. If there is no overlap,
  // the row loop does not run or each row has n <= 0.
  const int x0 = std::max(l.x, t.x), y0 = std::max(l.y, t.y);
  const int x1 = std::min(l.x + l.w, t.x + t.w), y1 = std::min(l.y + l.h, t.y + t.h);
  const int sw = CScreenBuffer::GetWidth();
  uint32_t* screen = CScreenBuffer::GetBuffer();
  const uint8_t* lm = layer->GetMask();
  const uint8_t* pm = pattern->GetMask();
  const int lp = layer->GetWidth(), pp = pattern->GetWidth();
  for (int y = y0; y < y1; ++y) {
    // Offset so that lrow[x] and prow[x] are the mask bytes under screen column x.
    const uint8_t* lrow = lm + static_cast<size_t>(y - l.y + l.sy) * lp + (l.sx - l.x);
    const uint8_t* prow = pm + static_cast<size_t>(y - t.y + t.sy) * pp + (t.sx - t.x);
    uint32_t* out = screen + static_cast<size_t>(y) * sw;
    LightRow(out + x0, prow + x0, lrow + x0, x1 - x0, add, sub);
  }
}

// Held to 0..65,535, add and subtract are never both above 0 for one
// colour; a mask byte of 0 weighs 0 and leaves the pixel as it is.
void CEffectKomorebi::LightRowPlain(uint32_t* out, const uint8_t* pattern, const uint8_t* layer,
                                    int n, const int* add, const int* sub) {
  for (int x = 0; x < n; ++x) {
    const int p = pattern[x], lv = layer[x];
    // 256 when both are 255, the other when one is, else p x l >> 8.
    const int weight = (p + (p == 255)) * (lv + (lv == 255)) >> 8;
    const uint32_t pixel = out[x];
    uint32_t mixed = 0;
    for (int c = 0; c < 3; ++c) {  // r, g, b
      const int shift = 16 - 8 * c;
      // For example, red add 128 at weight 128 adds 128 x 128 >> 8 = 64 to the red byte before the
      // clamp.
      const int v = static_cast<int>(pixel >> shift & 0xFF) + (add[c] * weight >> 8) -
                    (sub[c] * weight >> 8);
      mixed |= static_cast<uint32_t>(std::clamp(v, 0, 255)) << shift;
    }
    // mixed starts at 0, so the top byte of every written pixel is cleared.
    out[x] = mixed;
  }
}

void CEffectKomorebi::LightRow(uint32_t* out, const uint8_t* pattern, const uint8_t* layer, int n,
                               const int* add, const int* sub) {
  // x is shared: the vector loop takes whole groups of four, and the plain loop finishes the
  // remaining 0..3 pixels (or all of them without SSE2).
  int x = 0;
#if defined(__SSE2__)
  // Four pixels a step in 16-bit lanes (b, g, r, top byte): the weight is
  // (p') x (l') >> 8, each term add x weight >> 8 held to a byte, which is
  // where it saturates the pixel anyway.
  const __m128i zero = _mm_setzero_si128();
  const __m128i all255 = _mm_set1_epi16(255);
  // Lanes ordered b, g, r, 0 twice, matching two pixels in memory, since red is the byte at shift
  // 16 and blue the low byte.
  auto lanes = [](const int* v) {
    return _mm_setr_epi16(static_cast<int16_t>(v[2]), static_cast<int16_t>(v[1]),
                          static_cast<int16_t>(v[0]), 0, static_cast<int16_t>(v[2]),
                          static_cast<int16_t>(v[1]), static_cast<int16_t>(v[0]), 0);
  };
  const __m128i addv = lanes(add), subv = lanes(sub);
  // A light only adds or only takes away in most scenes.
  const bool adds = add[0] | add[1] | add[2], subs = sub[0] | sub[1] | sub[2];
  // min((colour x w) >> 8, 255): a zero high half means the product fits 16 bits, so lo >> 8 is
  // exact; otherwise the term is 255.
  auto term = [&](__m128i colour, __m128i w) {
    const __m128i lo = _mm_mullo_epi16(colour, w), hi = _mm_mulhi_epu16(colour, w);
    const __m128i small = _mm_cmpeq_epi16(hi, zero);
    return _mm_or_si128(_mm_and_si128(small, _mm_srli_epi16(lo, 8)),
                        _mm_andnot_si128(small, all255));
  };
  const __m128i rgb = _mm_set1_epi32(0x00FFFFFF);
  for (; x + 4 <= n; x += 4) {
    int32_t pm, lm;
    std::memcpy(&pm, pattern + x, 4);
    std::memcpy(&lm, layer + x, 4);
    __m128i p = _mm_unpacklo_epi8(_mm_cvtsi32_si128(pm), zero);
    __m128i l = _mm_unpacklo_epi8(_mm_cvtsi32_si128(lm), zero);
    // cmpeq gives -1 in lanes equal to 255, so subtracting it turns 255 into 256, as the plain
    // weight does.
    p = _mm_sub_epi16(p, _mm_cmpeq_epi16(p, all255));
    l = _mm_sub_epi16(l, _mm_cmpeq_epi16(l, all255));
    const __m128i lo = _mm_mullo_epi16(p, l), hi = _mm_mulhi_epu16(p, l);
    // (p x l) >> 8 from the two product halves; at most 256 x 256 >> 8 = 256, which fits a lane.
    const __m128i w = _mm_or_si128(_mm_slli_epi16(hi, 8), _mm_srli_epi16(lo, 8));
    // Each pixel's weight is copied to its four lanes: wLow serves pixels 0 and 1, and wHigh
    // pixels 2 and 3.
    const __m128i w2 = _mm_unpacklo_epi16(w, w);
    const __m128i wLow = _mm_unpacklo_epi32(w2, w2), wHigh = _mm_unpackhi_epi32(w2, w2);
    __m128i px = _mm_loadu_si128(reinterpret_cast<const __m128i*>(out + x));
    // Saturating byte add and subtract. With only one of add and sub nonzero per colour, this
    // matches the plain add-then-clamp.
    if (adds) px = _mm_adds_epu8(px, _mm_packus_epi16(term(addv, wLow), term(addv, wHigh)));
    if (subs) px = _mm_subs_epu8(px, _mm_packus_epi16(term(subv, wLow), term(subv, wHigh)));
    // The AND clears the top byte, as the plain loop does.
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x), _mm_and_si128(px, rgb));
  }
#endif
  LightRowPlain(out + x, pattern + x, layer + x, n - x, add, sub);
}

// --- #97 ---

// The first value is kept, not used. The brush and the region in pixels;
// the region drawn lies on the screen.
constexpr ParamDefault CEffectBathWindow::kDefaults[] = {
    NoDefault(kDuration, "unused: kept (the mist runs until the channel is reset)"),
    Value(kBrushSize, 20, "brush size: pixels the pointer wipes clear (under 8: 8, over 64: 128)"),
    Value(kOne, 1, "unused: always 1"),
    Value(kDropsPerFrame, 5, "drops per frame: that mist it again"),
    Value(kX, 0, "x: of the misted region"),
    Value(kY, 0, "y"),
    Value(kWidth, Width(), "width"),
    Value(kHeight, Height(), "height"),
    Value(kReload, 0, "reload: 1 mists the whole region again"),
};
constexpr ParamClamp CEffectBathWindow::kClamps[] = {
    Range(kDropsPerFrame, 0, 32),          Range(kX, Fixed(0), Width(1, 1, -1)),
    Range(kY, Fixed(0), Height(1, 1, -1)), Range(kWidth, Fixed(1), Width()),
    Range(kHeight, Fixed(1), Height()),
};

constexpr StartTable CEffectBathWindow::kTable{kNumber, 9, 9999, kAfter, kDefaults, kClamps};

CEffectBathWindow::CEffectBathWindow(CEffectManager* manager)
    : CTableStartEffect(manager, kTable), wipes_(2) {
  // Each 32 x 32 drop map is max(1, 9 - distance + rand % 8): 9..16 at the centre and 1 at the
  // corners (distance 22), so a drop thickens its whole square.
  for (auto& map : drops_)
    for (int j = -16; j < 16; ++j)
      for (int k = -16; k < 16; ++k) {
        const int d = static_cast<int>(std::sqrt(static_cast<double>(k * k + j * j)));
        map[j + 16][k + 16] = static_cast<uint8_t>(std::max(1, 9 - d + crt::rand() % 8));
      }
  // Each 128 x 128 wipe map is (64 - distance) x (20..51) / 64: 20..51 at the centre, and 0 from a
  // distance of 64 outward.
  for (auto& map : wipes_)
    for (int j = -64; j < 64; ++j)
      for (int k = -64; k < 64; ++k) {
        const int d = static_cast<int>(std::sqrt(static_cast<double>(k * k + j * j)));
        map[j + 64][k + 64] =
            static_cast<uint8_t>(std::max(0, 64 - d) * (crt::rand() % 32 + 20) / 64);
      }
}

// For example, 5 becomes 8, 40 stays 40, and 65 becomes 128.
int CEffectBathWindow::BrushSize(int size) { return size < 8 ? 8 : size > 64 ? 128 : size; }

int CEffectBathWindow::SetParam(EffectChannel* record, int count, const int* values, int channel) {
  CTableStartEffect::SetParam(record, count, values, channel);
  // The brush size is stored normalised, and kOne is forced to 1 whatever the script gave.
  record->Param(kBrushSize) = BrushSize(record->Param(kBrushSize));
  record->Param(kOne) = 1;
  return 1;
}

void CEffectBathWindow::Drops(const EffectChannel& record, CPicture* picture) {
  const int pw = picture->GetWidth(), ph = picture->GetHeight();
  const int drops = std::clamp(record.Param(kDropsPerFrame), 0, 32);
  // Drops fall on 8-pixel columns; the width is at least one cell, so the % below never divides by
  // 0.
  const int cells = std::max(1, pw / 8);
  int cx[32], cy[32];
  for (int i = 0; i < drops; ++i) {
    cx[i] = crt::rand() % cells;
    cy[i] = crt::rand() % ph;
  }
  // The first drop's map is drawn even when there are no drops.
  int map = crt::rand() % 4;
  uint8_t* mask = picture->GetMask();
  for (int i = 0; i < drops; ++i, map = (map + 1) % 4) {
    // A 32 x 32 square with its left edge 16 pixels before the cell and its top 16 rows above the
    // chosen row; the loops clip it to the picture.
    const int left = 8 * (cx[i] - 2), top = cy[i] - 16;
    for (int j = std::max(0, -top); j < 32 && top + j < ph; ++j)
      for (int k = std::max(0, -left); k < 32 && left + k < pw; ++k) {
        uint8_t& m = mask[static_cast<size_t>(top + j) * pw + left + k];
        // Mist only thickens here, saturating at 255.
        m = static_cast<uint8_t>(std::min(255, m + drops_[map][j][k]));
      }
  }
}

void CEffectBathWindow::Wipe(const EffectChannel& record, CPicture* picture) {
  int x = 0, y = 0;
  manager_->GetMousePos(&x, &y);
  // The last position is updated before the screen test, so a move off the screen still becomes
  // the reference for the next frame.
  const bool moved = x != lastX_ || y != lastY_;
  lastX_ = x;
  lastY_ = y;
  if (!moved || x < 0 || y < 0 || x >= CScreenBuffer::GetWidth() ||
      y >= CScreenBuffer::GetHeight())
    return;
  // The map is scaled to the brush: with brush 20, side 20 and j = 10 read map row 10 x 128 / 20 =
  // 64, its centre.
  const int half = BrushSize(record.Param(kBrushSize)) / 2, side = 2 * half;
  const int left = x - half, top = y - half;
  const int pw = picture->GetWidth(), ph = picture->GetHeight();
  const auto& map = wipes_[static_cast<size_t>(crt::rand() % 2)];
  uint8_t* mask = picture->GetMask();
  // Mouse coordinates are used as picture coordinates, since Print blits with the same source and
  // destination positions.
  for (int j = std::max(0, -top); j < side && top + j < ph; ++j)
    for (int k = std::max(0, -left); k < side && left + k < pw; ++k) {
      uint8_t& m = mask[static_cast<size_t>(top + j) * pw + left + k];
      // Wiping lowers the mask, floored at 0.
      m = static_cast<uint8_t>(std::max(0, m - map[j * 128 / side][k * 128 / side]));
    }
}

void CEffectBathWindow::Calcu(EffectChannel* record, int) {
  // The counter is put back to 0 on every Calcu.
  record->Counter() = 0;
  CPicture* picture = RecordPicture(*record);
  if (!picture || !picture->GetMask() || !picture->GetMaskFlag() || picture->GetHeight() <= 0 ||
      picture->GetWidth() <= 0)
    return;
  if (record->Param(kReload)) picture->ClearName();
  // Drops come before the wipe, so this frame's pointer clears any drop that just fell under it.
  Drops(*record, picture);
  Wipe(*record, picture);
}

void CEffectBathWindow::Print(EffectChannel* record, int) {
  CPicture* picture = RecordPicture(*record);
  if (!Usable(picture) || !picture->GetMask() || !picture->GetMaskFlag()) return;
  const int x = record->Param(kX), y = record->Param(kY);
  // Source and destination share x and y, so the misted region shows each picture pixel at the
  // same place on the screen.
  picture->Blt(x, y, x, y, record->Param(kWidth), record->Param(kHeight), 1);
}
