/*
 * Colour filters that draw a channel's 32-bit picture over the screen: grey and sepia (#124,
 * #127), light added or taken (#131), a colour added (#99), colour balance through tone curves
 * (#120), per-channel multipliers and offsets (#130) and scrolling rainbow bands (#96). Each Print
 * first gets the picture through Picture32 or MaskedPicture and works out this frame's values from
 * the record's start and end parameters through the progress curve. It then writes rows through
 * BlitRows, which clips for itself, or through FilterRows, which needs a request already cut by
 * ClipRequest and a picture with a mask. Some effects hand the whole job to a CPicture blit
 * instead. #96 keeps a scroll offset and a colour per screen row between frames; Calcu advances
 * the offset and rebuilds the rows, and SetParam and Init set the offset back to 0.
 */
#include "effect/effectcharafilter.h"

#include <algorithm>
#include <cstdint>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

#include "effect/calcucurve.h"
#include "effect/charapixels.h"
#include "effect/effectmanager.h"
#include "effect/packedpixel.h"
#include "effect/signedtint.h"
#include "graphics/blendrows.h"
#include "graphics/packedwords.h"
#include "graphics/picture.h"
#include "graphics/screenbuffer.h"

using namespace effectstart;

namespace {


using Request = CCharaFilterEffect::Request;

// The request cut to the picture's opaque box and the screen; false when
// nothing is left.
bool ClipRequest(const CPicture& picture, Request* q) {
  // Clip moves both corners and shrinks w and h together. The size checks make an empty box false
  // whatever Clip returns, so no caller loops over zero rows.
  return picture.Clip(&q->dstX, &q->dstY, &q->srcX, &q->srcY, &q->w, &q->h) && q->w > 0 && q->h > 0;
}

// For each row of the clipped request, in pieces (charapixels::MixPieces):
// fill(pixels, mask, n, screen row, s, k) gives each pixel's filtered
// colour s and weight k (0..256, 0 keeping the screen), and the piece is
// then mixed into the screen by Blend256 (kApart false) or BlendApart256.
template <bool kApart, typename F>
void FilterRows(const CPicture& picture, const Request& c, F fill) {
  // Does no clipping and checks no null buffer: c must already have passed ClipRequest, and the
  // picture must have a mask, because the mask is read for every pixel.
  uint32_t* screen = CScreenBuffer::GetBuffer();
  const int sw = CScreenBuffer::GetWidth(), pw = picture.GetWidth();
  for (int y = 0; y < c.h; ++y) {
    // Offset of the row's first pixel in the picture; the mask is indexed at the same offset, one
    // byte per pixel. x is the piece's start within the row.
    const size_t source = size_t(c.srcY + y) * pw + c.srcX;
    charapixels::MixPieces<kApart>(
        screen + size_t(c.dstY + y) * sw + c.dstX, c.w,
        [&](int x, int n, uint32_t* s, uint32_t* k) {
          fill(picture.GetPixelBuffer() + source + x, picture.GetMask() + source + x, n,
               c.dstY + y, s, k);
        });
  }
}

// Each row of the request clipped as the picture's blits clip it: row(screen,
// pixels, mask or null, n).
template <typename Row>
void BlitRows(const CPicture& picture, Request q, Row row) {
  // q is a copy, so clipping it leaves the caller's request untouched. Nothing is drawn when the
  // box is empty or either buffer is missing.
  if (!picture.Clip(&q.dstX, &q.dstY, &q.srcX, &q.srcY, &q.w, &q.h) || q.w <= 0 || q.h <= 0) return;
  uint32_t* screen = CScreenBuffer::GetBuffer();
  if (!screen || !picture.GetPixelBuffer()) return;
  const int sw = CScreenBuffer::GetWidth(), pw = picture.GetWidth();
  // With the mask flag off the rows get null and LevelRow and AddSubRow treat every pixel as fully
  // covered.
  const uint8_t* mask = picture.GetMaskFlag() ? picture.GetMask() : nullptr;
  for (int y = 0; y < q.h; ++y) {
    const size_t source = size_t(q.srcY + y) * pw + q.srcX;
    row(screen + size_t(q.dstY + y) * sw + q.dstX, picture.GetPixelBuffer() + source,
        mask ? mask + source : nullptr, q.w);
  }
}

// The level blits' rule: each byte (t x L + s x (256 - L)) >> 8 with t =
// target(s); through the mask 0 keeps the screen, 255 takes that, other
// values v weigh it by v + 1 over 255 - v.
template <typename Target>
void LevelRow(uint32_t* dst, const uint32_t* src, const uint8_t* mask, int n, uint32_t level,
              Target target) {
  // level is 0..256, so rest is 256..0. For example, with level 128, a byte s of 200 and t of 100
  // give (100 x 128 + 200 x 128) >> 8 = 150. Level 0 gives s back, the picture drawn unchanged.
  const uint32_t rest = 256 - level;
  if (!mask) {
    packedwords::Run([=] {
      for (int i = 0; i < n; ++i) dst[i] = packedwords::Summed(src[i], target(src[i]), level, rest);
    });
    return;
  }
  packedwords::Run([=] {
    for (int i = 0; i < n; ++i) {
      const uint32_t v = mask[i], d = dst[i], s = src[i];
      const uint32_t out = packedwords::Summed(s, target(s), level, rest);
      // mixed is computed for every pixel and only then chosen. Mask 0 and 255 bypass it, so those
      // two cases give exactly the screen or the levelled pixel.
      const uint32_t mixed = packedwords::Summed(d, out, v + 1, 255 - v);
      dst[i] = v == 0 ? d : v == 255 ? out : mixed;
    }
  });
}

// ((29 x blue + 150 x green) >> 8) + ((76 x red) >> 8).
inline uint32_t Luma(uint32_t s) {
  // The weights sum to 255 and the two shifts each round down, so white (255, 255, 255) gives 178
  // + 75 = 253, not 255.
  return ((29 * (s & 0xFF) + 150 * (s >> 8 & 0xFF)) >> 8) + ((76 * (s >> 16 & 0xFF)) >> 8);
}

// Light added (kSubtract: taken) per byte: t = (s x scale) >> 8 for scale
// 0..256, the screen moved by t with saturation, then weighed by the mask
// value w (255 without a mask) over 256 - w; 0 keeps the screen.
template <bool kSubtract>
inline uint32_t AddSubPixel(uint32_t d, uint32_t s, uint32_t w, uint32_t scale) {
  // scale 256 gives t = s; scale 128 halves each byte, so 200 becomes 100.
  const uint32_t t = packedwords::ApartBy<8>(0, s, scale, 0);
  const uint32_t moved =
      kSubtract ? packedwords::SaturatingSub(d, t) : packedwords::SaturatingAdd(d, t);
  return packedwords::Apart(d, moved, w, 256 - w);
}
template <bool kSubtract>
void AddSubRow(uint32_t* dst, const uint32_t* src, const uint8_t* mask, int n, uint32_t scale) {
  // Without a mask every pixel has weight 255 over 1.
  if (!mask) {
    packedwords::Run([=] {
      for (int i = 0; i < n; ++i) dst[i] = AddSubPixel<kSubtract>(dst[i], src[i], 255, scale);
    });
    return;
  }
  packedwords::Run([=] {
    for (int i = 0; i < n; ++i) {
      const uint32_t w = mask[i], d = dst[i];
      const uint32_t out = AddSubPixel<kSubtract>(d, src[i], w, scale);
      // Mask 0 writes the screen back unchanged rather than the weighted result.
      dst[i] = w == 0 ? d : out;
    }
  });
}

}  // namespace

// --- Shared ---

CCharaFilterEffect::Request CCharaFilterEffect::DrawRequest(const EffectChannel& r) {
  // The destination corner comes from the draw rectangle and the source corner from the source
  // rectangle's first two ints. The draw rectangle's third and fourth ints are taken as width and
  // height.
  const int32_t* draw = r.DrawRect();
  return {draw[0], draw[1], r.v[3], r.v[4], draw[2], draw[3]};
}

CPicture* CCharaFilterEffect::Picture32(const EffectChannel& record) const {
  // Null for an unloaded or 8-bit (Get256Flag) picture, one without a buffer, or when there is no
  // screen buffer, so each Print that starts here draws nothing in those cases.
  CPicture* picture = RecordPicture(record);
  if (!picture || !picture->IsLoaded() || !picture->GetBuffer() || picture->Get256Flag() ||
      !CScreenBuffer::GetBuffer())
    return nullptr;
  return picture;
}

CPicture* CCharaFilterEffect::MaskedPicture(const EffectChannel& record) const {
  // Also needs the mask and its flag, because FilterRows reads the mask unconditionally; #120,
  // #130 and #96 start here.
  CPicture* picture = Picture32(record);
  return picture && picture->GetMask() && picture->GetMaskFlag() ? picture : nullptr;
}

int CCharaFilterEffect::Curve(const EffectChannel& r, int from, int to, int ramp, int code) {
  // Forwards to ChannelCurve; the record supplies the progress the curve is taken at.
  return ChannelCurve(r, from, to, ramp, code);
}

int CCharaFilterEffect::Level256(const EffectChannel& r, int from, int to, int ramp, int code) {
  // Percent endpoints come out on the 0..256 weight scale: they go through ScaledValue with 256
  // before the curve, and the curved value is divided by 100 after it. The callers clamp the
  // result.
  return Curve(r, ScaledValue(from, 256), ScaledValue(to, 256), ramp, code) / 100;
}

uint32_t CCharaFilterEffect::ByteColour(const EffectChannel& r, int first) {
  // Packs three parameters, the first into bits 16..23 and the third into bits 0..7, each clamped
  // to 0..255. For example, 107, 74, 43 give 0x6B4A2B, and 300 counts as 255.
  uint32_t colour = 0;
  for (int c = 0; c < 3; ++c)
    colour = colour << 8 | static_cast<uint32_t>(std::clamp(r.Param(first + c), 0, 255));
  return colour;
}

// --- #124, #127 ---

// The grey level in percent.
constexpr ParamDefault CEffectCharaGrey::kDefaults[] = {
    Value(kDuration, 20, "duration: frames"),
    Value(kCurve, 0, "curve: the progress curve (below)"),
    Value(kRamp, 0, "ramp: its ramp"),
    Value(kEndLevel, 100, "end level: percent of the grey (#127: the sepia) at the end"),
    Value(kStartLevel, 0, "start level: percent at the start"),
};

constexpr StartTable CEffectCharaGrey::kTable{kNumber, 5, -1, kEach, kDefaults};

constexpr ParamDefault CEffectCharaSepia::kTintDefaults[] = {
    Value(kRed, 107, "red: of the sepia tint", kColourPart),
    Value(kGreen, 74, "green", kColourPart),
    Value(kBlue, 43, "blue", kColourPart),
};

namespace {
// Sepia's rows are grey's rows followed by the tint's, so the two share duration, curve, ramp and
// levels, and GreyLevel serves both.
constexpr auto kSepiaRows = Rows(CEffectCharaGrey::kDefaults, CEffectCharaSepia::kTintDefaults);
}  // namespace

constexpr StartTable CEffectCharaSepia::kTable{kNumber, 8, -1, kEach, kSepiaRows};

int CEffectCharaGrey::GreyLevel(const EffectChannel& r) {
  // Held to 0..256 because LevelRow's rest is 256 - level, and a level above 256 would wrap it as
  // unsigned.
  return std::clamp(
      Level256(r, r.Param(kStartLevel), r.Param(kEndLevel), r.Param(kRamp), r.Param(kCurve)), 0,
      256);
}

CEffectCharaGrey::CEffectCharaGrey(CEffectManager* manager) : CCharaFilterEffect(manager, kTable) {}

void CEffectCharaGrey::Print(EffectChannel* record, int) {
  CPicture* picture = Picture32(*record);
  if (!picture) return;
  const uint32_t level = static_cast<uint32_t>(GreyLevel(*record));
  BlitRows(*picture, DrawRequest(*record),
           [level](uint32_t* dst, const uint32_t* src, const uint8_t* mask, int n) {
             // Multiplying by 0x01010101 copies the luma into all four bytes; for example, luma
             // 100 gives 0x64646464.
             LevelRow(dst, src, mask, n, level, [](uint32_t s) { return Luma(s) * 0x01010101u; });
           });
}

void CEffectCharaGrey::PrintPlain(EffectChannel* record, int) {
  CPicture* picture = Picture32(*record);
  if (!picture) return;
  const Request q = DrawRequest(*record);
  // The same request and level handed to the picture's own grey blit.
  picture->GreyLevelBlt(q.dstX, q.dstY, q.srcX, q.srcY, q.w, q.h, GreyLevel(*record), 1);
}

CEffectCharaSepia::CEffectCharaSepia(CEffectManager* manager) : CEffectCharaGrey(manager, kTable) {}

void CEffectCharaSepia::Print(EffectChannel* record, int) {
  CPicture* picture = Picture32(*record);
  if (!picture) return;
  const uint32_t level = static_cast<uint32_t>(GreyLevel(*record));
  // Parts beyond 0..255 count by their low byte.
  const uint32_t tint = (static_cast<uint32_t>(record->Param(kRed)) & 0xFF) << 16 |
                        (static_cast<uint32_t>(record->Param(kGreen)) & 0xFF) << 8 |
                        (static_cast<uint32_t>(record->Param(kBlue)) & 0xFF);
  BlitRows(*picture, DrawRequest(*record),
           [level, tint](uint32_t* dst, const uint32_t* src, const uint8_t* mask, int n) {
             LevelRow(dst, src, mask, n, level, [tint](uint32_t s) {
               // Each tint byte is scaled by the pixel's luma over 256. For example, luma 200
               // turns red 107 into (107 x 200) >> 8 = 83, so dark pixels go toward black and
               // bright ones toward the tint.
               return packedwords::ApartBy<8>(0, tint, Luma(s), 0);
             });
           });
}

void CEffectCharaSepia::PrintPlain(EffectChannel* record, int) {
  CPicture* picture = Picture32(*record);
  if (!picture) return;
  const Request q = DrawRequest(*record);
  // Unlike Print, the tint parts go to SepiaBlt as they are, without the low-byte cut.
  picture->SepiaBlt(q.dstX, q.dstY, q.srcX, q.srcY, q.w, q.h, GreyLevel(*record),
                    record->Param(kRed), record->Param(kGreen), record->Param(kBlue), 1);
}

// --- #131 ---

// Strength in percent.
constexpr ParamDefault CEffectCharaAddSub::kDefaults[] = {
    Value(kDuration, 20, "duration: frames"),
    Value(kEndStrength, 100,
          "end strength: percent of the picture added to the screen at the end (negative subtracts)"),
    Same(kStartStrength, kEndStrength, "start strength: percent at the start"),
    Value(kCurve, 0, "curve: the progress curve (below)"),
    Value(kRamp, 0, "ramp: its ramp"),
};
// Saved records are clamped again in AddSubStrength, so Print never sees values outside this
// range.
constexpr ParamClamp CEffectCharaAddSub::kClamps[] = {Range(kEndStrength, -9999, 9999),
                                                      Range(kStartStrength, -9999, 9999)};

constexpr StartTable CEffectCharaAddSub::kTable{kNumber, 5, -1, kEach, kDefaults, kClamps};

CEffectCharaAddSub::CEffectCharaAddSub(CEffectManager* manager)
    : CCharaFilterEffect(manager, kTable) {}

// The strength of this frame, held to the start's range again for records
// from a save.
int CEffectCharaAddSub::AddSubStrength(const EffectChannel& r) {
  return std::clamp(
      Curve(r, r.Param(kStartStrength), r.Param(kEndStrength), r.Param(kRamp), r.Param(kCurve)),
      -9999, 9999);
}

void CEffectCharaAddSub::Print(EffectChannel* record, int) {
  CPicture* picture = Picture32(*record);
  if (!picture) return;
  const EffectChannel& r = *record;
  const int p = AddSubStrength(r);
  // Strength 0 draws nothing at all, not even the picture itself.
  if (p == 0) return;
  const int k = blendrows::Weight(p);
  // The weight's sign picks adding or subtracting, and its size the scale.
  const uint32_t scale = static_cast<uint32_t>(k < 0 ? -k : k);
  // Beyond 256 the light saturates within a byte: the blit's own rule.
  if (scale > 256) return PrintPlain(record, 0);
  BlitRows(*picture, DrawRequest(r),
           [k, scale](uint32_t* dst, const uint32_t* src, const uint8_t* mask, int n) {
             // k is tested once per row, so each row runs a single specialised loop.
             if (k < 0)
               AddSubRow<true>(dst, src, mask, n, scale);
             else
               AddSubRow<false>(dst, src, mask, n, scale);
           });
}

void CEffectCharaAddSub::PrintPlain(EffectChannel* record, int) {
  CPicture* picture = Picture32(*record);
  if (!picture) return;
  const EffectChannel& r = *record;
  const int p = AddSubStrength(r);
  if (p == 0) return;
  const Request q = DrawRequest(r);
  // AddSubBlt takes the percent strength itself, not the weight.
  picture->AddSubBlt(q.dstX, q.dstY, q.srcX, q.srcY, q.w, q.h, p);
}

// --- #99 ---

// The start colour defaults to the end colour.
constexpr ParamDefault CEffectColorAddSub::kDefaults[] = {
    Value(kDuration, 20, "duration: frames"),
    Value(kEndRed, 0, "end red: added to the picture at the end", kColourShift),
    Same(kEndGreen, kEndRed, "end green", kColourShift),
    Same(kEndBlue, kEndGreen, "end blue", kColourShift),
    Same(kStartRed, kEndRed, "start red: added at the start"),
    Same(kStartGreen, kEndGreen, "start green"),
    Same(kStartBlue, kEndBlue, "start blue"),
    Value(kThroughMask, 1, "through mask: 1 draws through the picture's mask"),
    Value(kCurve, 0, "curve: the progress curve (below)"),
    Value(kRamp, 0, "ramp: its ramp"),
};

constexpr StartTable CEffectColorAddSub::kTable{kNumber, 10, -1, kEach, kDefaults};

CEffectColorAddSub::CEffectColorAddSub(CEffectManager* manager)
    : CCharaFilterEffect(manager, kTable) {}

void CEffectColorAddSub::Print(EffectChannel* record, int) {
  CPicture* picture = Picture32(*record);
  if (!picture) return;
  const EffectChannel& r = *record;
  // The three colour parts come from their start and end parameters through the shared ramp and
  // curve.
  const signedtint::Colour c = signedtint::At(r, kStartRed, kEndRed, kRamp, kCurve);
  const Request q = DrawRequest(r);
  // Any nonzero through-mask value is passed as 1.
  picture->ColorAddBlt(q.dstX, q.dstY, q.srcX, q.srcY, q.w, q.h, r.Param(kThroughMask) != 0 ? 1 : 0,
                       c.red, c.green, c.blue, 100);
}

// --- #120 ---

// The start levels default to the end levels.
constexpr ParamDefault CEffectColorBalance::kDefaults[] = {
    Value(kDuration, 20, "duration: frames"),
    Value(kEndRed, 0, "end red: the red level at the end"),
    Same(kEndGreen, kEndRed, "end green: level"),
    Same(kEndBlue, kEndGreen, "end blue: level"),
    Same(kStartRed, kEndRed, "start red: level at the start"),
    Same(kStartGreen, kEndGreen, "start green"),
    Same(kStartBlue, kEndBlue, "start blue"),
    Value(kSpare, 1, "unused: kept"),
    Value(kCurve, 0, "curve: the progress curve (below)"),
    Value(kRamp, 0, "ramp: its ramp"),
    Value(kRedCurve, 0, "red curve: the red tone curve", Takes{0, 9}),
    Value(kGreenCurve, 0, "green curve", Takes{0, 9}),
    Value(kBlueCurve, 0, "blue curve", Takes{0, 9}),
    Value(kKeepBrightness, 0, "keep brightness: 1 keeps each pixel's brightness"),
};

constexpr StartTable CEffectColorBalance::kTable{kNumber, 14, -1, kEach, kDefaults};

CEffectColorBalance::CEffectColorBalance(CEffectManager* manager)
    : CCharaFilterEffect(manager, kTable) {
  // Ten tone curves, each 256 bytes in 0..255, so levels of at most 256 give products of at most
  // 255 per byte. For example, curve 7 is 255 up to 84, then (762 - 3i) / 2, which is 253 at 85
  // and 0 at 254; curve 8 rises from 127 to 255 at 85..170 and falls back to 127 at 255.
  for (int i = 0; i < 256; ++i) {
    curves_[0][i] = 255;
    curves_[1][i] = 255 - i;
    curves_[2][i] = i < 128 ? i + 128 : i;
    curves_[3][i] = i;
    curves_[4][i] = i < 128 ? 2 * (127 - i) : 0;
    curves_[5][i] = i < 128 ? 2 * i : 2 * (255 - i);
    curves_[6][i] = i < 128 ? 0 : 2 * (i - 128);
    curves_[7][i] = i < 85 ? 255 : i <= 254 ? (762 - 3 * i) / 2 : 0;
    curves_[8][i] = i < 85 ? 3 * i / 2 + 127 : i <= 170 ? 255 : 3 * (255 - i) / 2 + 127;
    curves_[9][i] = i < 170 ? 3 * i / 2 : 255;
  }
}

// For each brightness i, work is level x curve value / 256, truncated toward zero. For example,
// level 128 on curve 3 at i = 200 gives 100. Positive parts go to add and negative parts to sub,
// so for each colour at most one of the two bytes is nonzero.
void CEffectColorBalance::MakeTables(const int* levels, const int* curves, bool keepBrightness,
                                     uint32_t* add, uint32_t* sub) const {
  for (int i = 0; i < 256; ++i) {
    int work[3];
    for (int c = 0; c < 3; ++c) work[c] = levels[c] * curves_[curves[c]][i] / 256;
    if (keepBrightness) {
      const float r = static_cast<float>(work[0]), g = static_cast<float>(work[1]),
                  b = static_cast<float>(work[2]);
      // When set, each part loses a third of y over its weight and is then held to -255..255. For
      // example, 90, 90, 90 gives y = 90 and parts of -10, 38 and -173 after truncation.
      const float y = 0.299f * r + 0.587f * g + 0.114f * b;
      const float kept[3] = {r - (y / 0.299f) * 0.33333f, g - (y / 0.587f) * 0.33333f,
                             b - (y / 0.114f) * 0.33333f};
      for (int c = 0; c < 3; ++c) work[c] = std::clamp(static_cast<int>(kept[c]), -255, 255);
    }
    add[i] = uint32_t(std::max(work[0], 0)) << 16 | uint32_t(std::max(work[1], 0)) << 8 |
             uint32_t(std::max(work[2], 0));
    sub[i] = uint32_t(std::max(-work[0], 0)) << 16 | uint32_t(std::max(-work[1], 0)) << 8 |
             uint32_t(std::max(-work[2], 0));
  }
}

namespace {

// Colour balance's fill for one piece: each pixel's brightness i picks the
// words add[i] and sub[i] its colour is tinted by, its mask byte its
// weight.
void BalancePlain(const uint32_t* pixels, const uint8_t* mask, int n, const uint32_t* add,
                  const uint32_t* sub, uint32_t* s, uint32_t* k) {
  for (int x = 0; x < n; ++x) {
    const uint32_t p = pixels[x];
    // The weights 29, 150 and 77 sum to 256, so i is at most 255 and always indexes the 256-entry
    // tables.
    const uint32_t i = (29 * (p & 255) + 150 * (p >> 8 & 255) + 77 * (p >> 16 & 255)) >> 8;
    s[x] = packedpixel::Tint(p & 0xFFFFFF, add[i], sub[i]);
    k[x] = mask[x];
  }
}

#if defined(__x86_64__) || defined(__i386__)
// BalancePlain eight pixels at a time: the brightness from 16-bit
// products (blue and red in one lane, green in the other), the words
// looked up one by one, the tint in byte lanes. Returns the pixels done.
__attribute__((target("avx2"))) int BalanceWide(const uint32_t* pixels, const uint8_t* mask, int n,
                                                const uint32_t* add, const uint32_t* sub,
                                                uint32_t* s, uint32_t* k) {
  // even keeps bytes 0 and 2 as 16-bit lanes. madd multiplies blue by 29 and red by 77 and sums
  // them into each 32-bit lane. Shifted by 8, the same mask leaves green in the low lane and the
  // top byte in the high lane, where the constant 150 has a 0, so the top byte drops out.
  const __m256i even = _mm256_set1_epi32(0x00FF00FF), colour = _mm256_set1_epi32(0xFFFFFF);
  const __m256i blueRed = _mm256_set1_epi32(77 << 16 | 29), green = _mm256_set1_epi32(150);
  int x = 0;
  for (; x + 8 <= n; x += 8) {
    const __m256i p = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(pixels + x));
    const __m256i sum =
        _mm256_add_epi32(_mm256_madd_epi16(_mm256_and_si256(p, even), blueRed),
                         _mm256_madd_epi16(_mm256_and_si256(_mm256_srli_epi32(p, 8), even), green));
    alignas(32) int32_t at[8];
    _mm256_store_si256(reinterpret_cast<__m256i*>(at), _mm256_srli_epi32(sum, 8));
    // Table lookups cannot be done in lanes here, so the eight indices are stored and looked up
    // one by one.
    const __m256i plus = _mm256_setr_epi32(
        static_cast<int>(add[at[0]]), static_cast<int>(add[at[1]]), static_cast<int>(add[at[2]]),
        static_cast<int>(add[at[3]]), static_cast<int>(add[at[4]]), static_cast<int>(add[at[5]]),
        static_cast<int>(add[at[6]]), static_cast<int>(add[at[7]]));
    const __m256i minus = _mm256_setr_epi32(
        static_cast<int>(sub[at[0]]), static_cast<int>(sub[at[1]]), static_cast<int>(sub[at[2]]),
        static_cast<int>(sub[at[3]]), static_cast<int>(sub[at[4]]), static_cast<int>(sub[at[5]]),
        static_cast<int>(sub[at[6]]), static_cast<int>(sub[at[7]]));
    // The top byte of p is cleared and plus and minus have none, so each result's top byte is 0;
    // the bytes saturate at 0 and 255.
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(s + x),
                        _mm256_subs_epu8(_mm256_adds_epu8(_mm256_and_si256(p, colour), plus), minus));
    _mm256_storeu_si256(
        reinterpret_cast<__m256i*>(k + x),
        _mm256_cvtepu8_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(mask + x))));
  }
  // x is the largest multiple of 8 not above n; BalancePlain finishes the rest.
  return x;
}
#endif

}  // namespace

void CEffectColorBalance::Print(EffectChannel* record, int) {
  CPicture* picture = MaskedPicture(*record);
  if (!picture) return;
  const EffectChannel& r = *record;
  static constexpr int kStarts[3] = {kStartRed, kStartGreen, kStartBlue};
  static constexpr int kEnds[3] = {kEndRed, kEndGreen, kEndBlue};
  static constexpr int kToneCurves[3] = {kRedCurve, kGreenCurve, kBlueCurve};
  int levels[3], curves[3];
  for (int c = 0; c < 3; ++c) {
    // Levels are clamped to -256..256 and curve numbers to the table's range, so saved records
    // with odd values still index curves_ safely.
    levels[c] = std::clamp(
        Curve(r, r.Param(kStarts[c]), r.Param(kEnds[c]), r.Param(kRamp), r.Param(kCurve)), -256,
        256);
    curves[c] = std::clamp(r.Param(kToneCurves[c]), 0, kCurves - 1);
  }
  uint32_t add[256], sub[256];
  // The tables depend only on this frame's values and are rebuilt on the stack for each Print.
  MakeTables(levels, curves, r.Param(kKeepBrightness) != 0, add, sub);
  const Request q = DrawRequest(r);
  Request c = q;
  if (!ClipRequest(*picture, &c)) return;
  // Weights m: mask 0 keeps the screen.
  FilterRows<false>(
      *picture, c,
      [&](const uint32_t* pixels, const uint8_t* mask, int n, int, uint32_t* s, uint32_t* k) {
        int x = 0;
#if defined(__x86_64__) || defined(__i386__)
        // x stays 0 when wide rows are off, and BalancePlain then does the whole piece.
        if (blendrows::UseWideRows()) x = BalanceWide(pixels, mask, n, add, sub, s, k);
#endif
        BalancePlain(pixels + x, mask + x, n - x, add, sub, s + x, k + x);
      });
}

// --- #130 ---

// Multipliers in percent and offsets, each from its start to its end; the
// offsets take the multipliers' curve unless given their own.
constexpr ParamDefault CEffectSaike::kDefaults[] = {
    Value(kDuration, 20, "duration: frames"),
    Value(kCurve, 0, "curve: the multipliers' progress curve"),
    Value(kRamp, 0, "ramp: their ramp"),
    Value(kEndRedTimes, 200, "end red times: percent the red is multiplied by at the end"),
    Value(kEndGreenTimes, 200, "end green times"),
    Value(kEndBlueTimes, 200, "end blue times"),
    Same(kStartRedTimes, kEndRedTimes, "start red times: at the start"),
    Same(kStartGreenTimes, kEndGreenTimes, "start green times"),
    Same(kStartBlueTimes, kEndBlueTimes, "start blue times"),
    Value(kEndRedPlus, 0, "end red plus: added to the red at the end"),
    Value(kEndGreenPlus, 0, "end green plus"),
    Value(kEndBluePlus, 0, "end blue plus"),
    Same(kStartRedPlus, kEndRedPlus, "start red plus: at the start"),
    Same(kStartGreenPlus, kEndGreenPlus, "start green plus"),
    Same(kStartBluePlus, kEndBluePlus, "start blue plus"),
    Same(kPlusCurve, kCurve, "plus curve: the offsets' curve"),
    Same(kPlusRamp, kRamp, "plus ramp"),
};

constexpr StartTable CEffectSaike::kTable{kNumber, 17, -1, kEach, kDefaults};

CEffectSaike::CEffectSaike(CEffectManager* manager) : CCharaFilterEffect(manager, kTable) {}

void CEffectSaike::Print(EffectChannel* record, int) {
  CPicture* picture = MaskedPicture(*record);
  if (!picture) return;
  const EffectChannel& r = *record;
  static constexpr int kStartTimes[3] = {kStartRedTimes, kStartGreenTimes, kStartBlueTimes};
  static constexpr int kEndTimes[3] = {kEndRedTimes, kEndGreenTimes, kEndBlueTimes};
  static constexpr int kStartPlus[3] = {kStartRedPlus, kStartGreenPlus, kStartBluePlus};
  static constexpr int kEndPlus[3] = {kEndRedPlus, kEndGreenPlus, kEndBluePlus};
  int m[3], a[3];
  for (int c = 0; c < 3; ++c) {
    // The multipliers go through Level256 onto the 256 scale; the offsets go through the curve as
    // plain values, on their own curve and ramp.
    m[c] = Level256(r, r.Param(kStartTimes[c]), r.Param(kEndTimes[c]), r.Param(kRamp),
                    r.Param(kCurve));
    a[c] = Curve(r, r.Param(kStartPlus[c]), r.Param(kEndPlus[c]), r.Param(kPlusRamp),
                 r.Param(kPlusCurve));
  }
  const Request q = DrawRequest(r);
  Request c = q;
  if (!ClipRequest(*picture, &c)) return;
  // Each channel's 256 results, placed in its byte.
  uint32_t wrapped[3][256];
  for (int k = 0; k < 3; ++k)
    for (uint32_t v = 0; v < 256; ++v) wrapped[k][v] = Wrap(v, m[k], a[k]) << (16 - 8 * k);
  // Weights m + 1 (255 writes v), 0 for mask 0.
  FilterRows<false>(
      *picture, c,
      [&](const uint32_t* pixels, const uint8_t* mask, int n, int, uint32_t* s, uint32_t* k) {
        for (int x = 0; x < n; ++x) {
          const uint32_t p = pixels[x], m = mask[x];
          // Inside the lambda, m is the mask byte and k the weight array; they hide the outer
          // arrays of the same names.
          s[x] = wrapped[0][p >> 16 & 255] | wrapped[1][p >> 8 & 255] | wrapped[2][p & 255];
          k[x] = m ? m + 1 : 0;
        }
      });
}

// --- #96 ---

// The level in percent, the scroll in rows per frame.
constexpr ParamDefault CEffectRainbow::kDefaults[] = {
    Value(kDuration, 20, "duration: frames"),
    Value(kEndLevel, 100, "end level: percent of the rainbow at the end"),
    Same(kStartLevel, kEndLevel, "start level: percent at the start"),
    Value(kCurve, 0, "curve: the progress curve (below)"),
    Value(kRamp, 0, "ramp: its ramp"),
    Value(kSpare1, 0, "unused: kept"),
    Value(kScrollSpeed, 1, "scroll speed: rows the colours move a frame"),
    Value(kSpare2, 1, "unused: kept"),
};

constexpr StartTable CEffectRainbow::kTable{kNumber, 9, -1, kEach, kDefaults};

CEffectRainbow::CEffectRainbow(CEffectManager* manager) : CCharaFilterEffect(manager, kTable) {
  // Seven ints beyond the screen height; BuildRows only writes the first h.
  rows_.assign(size_t(CScreenBuffer::GetHeight()) + 7, 0);
}

int CEffectRainbow::SetParam(EffectChannel* record, int count, const int* values, int channel) {
  // A new start scrolls from the top again.
  offset_ = 0;
  return CTableStartEffect::SetParam(record, count, values, channel);
}

void CEffectRainbow::Init(int, int) { offset_ = 0; }

void CEffectRainbow::Calcu(EffectChannel* record, int) {
  const int h = CScreenBuffer::GetHeight();
  if (h <= 0) return;
  // Summed in 64 bits so a large speed cannot overflow. The remainder keeps the sign, so the
  // offset lies in -(h - 1)..h - 1. For example, h = 480, offset 470 and speed 20 give 10; offset
  // 0 and speed -5 give -5.
  const int64_t moved = int64_t{offset_} + record->Param(kScrollSpeed);
  offset_ = static_cast<int>(moved < 0 ? -((-moved) % h) : moved % h);
  BuildRows(h);
}

void CEffectRainbow::BuildRows(int h) {
  if (rows_.size() < size_t(h) + 7) rows_.assign(size_t(h) + 7, 0);
  // n is h / 6 rounded up, so six bands of n rows cover every row, and the last band stops at h.
  // For example, h = 100 gives n = 17 and a last band of 15 rows.
  const int n = (h + 5) / 6;
  for (int b = 0; b < 6; ++b)
    for (int j = 0; j < n && b * n + j < h; ++j) {
      uint32_t colour = 0;
      for (int shift = 0; shift <= 16; shift += 8) {
        const int from = int(kBands[b] >> shift & 255), to = int(kBands[b + 1] >> shift & 255);
        // Each byte is interpolated from kBands[b] toward kBands[b + 1], so kBands needs seven
        // entries. For example, with h = 480 and n = 80, row j = 40 sits halfway.
        colour |= uint32_t(from + (to - from) * j / n) << shift;
      }
      // Adding h keeps the index positive for a negative offset, and rotating by the offset writes
      // each of the h rows exactly once.
      rows_[size_t((j + b * n + offset_ + h) % h)] = colour;
    }
}

void CEffectRainbow::Print(EffectChannel* record, int channel) {
  CPicture* picture = MaskedPicture(*record);
  if (!picture) return;
  const EffectChannel& r = *record;
  // Duration is held to at least 1 for the curve; levels below 1 become 0, and 256 is the cap.
  int level =
      CalcuCurve(r.Counter(), std::max(r.Duration(), 1), ScaledValue(r.Param(kStartLevel), 256),
                 ScaledValue(r.Param(kEndLevel), 256), r.Param(kRamp), r.Param(kCurve)) /
      100;
  level = level < 1 ? 0 : std::min(level, 256);
  int x = 0, y = 0;
  // Unlike the other effects, the place comes from the manager's draw position for this channel,
  // and the whole picture is drawn from its corner.
  manager_->GetDrawPos(channel, &x, &y);
  Request c{x, y, 0, 0, picture->GetWidth(), picture->GetHeight()};
  if (!ClipRequest(*picture, &c)) return;
  // The row colour over the picture at the level, then weights m (0 keeps
  // the screen), 256 for 255 (the mixed pixel written).
  uint32_t levels[charapixels::kPiece];
  // One level for every pixel of a piece, filled once for the whole Print.
  std::fill_n(levels, charapixels::kPiece, static_cast<uint32_t>(level));
  FilterRows<true>(
      *picture, c,
      [&](const uint32_t* pixels, const uint8_t* mask, int n, int row, uint32_t* s, uint32_t* k) {
        std::copy_n(pixels, n, s);
        uint32_t colours[charapixels::kPiece];
        // The screen row, not the picture row, picks the colour, so the bands stay with the screen
        // as the picture moves.
        std::fill_n(colours, n, RowColour(row));
        packedpixel::MixRow<true>(s, colours, levels, n);
        for (int x = 0; x < n; ++x) k[x] = mask[x] == 255 ? 256 : mask[x];
      });
}
