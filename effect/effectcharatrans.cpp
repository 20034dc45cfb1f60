/*
 * Blends a channel's picture onto the 32-bit screen buffer with a weight per pixel, for six
 * effects that share the CCharaFilterEffect base. Each effect's Print reads its record's values,
 * turns them into a level at the record's counter (Curve, Level256 or CalcuCurve), clips the
 * picture and then blends it row by row or with one CPicture blit call. The two helpers in the
 * unnamed namespace check channel numbers and masked 32-bit pictures for the effects that read a
 * second channel through the manager. CEffectCharaGhost borrows the manager's work buffer for its
 * table of row levels. CEffectChange's Finish hands the channels over with ChangeEffect.
 */
#include "effect/effectcharatrans.h"

#include <algorithm>
#include <cstdint>

#include "effect/calcucurve.h"
#include "effect/charapixels.h"
#include "effect/effectmanager.h"
#include "effect/packedpixel.h"
#include "graphics/packedwords.h"
#include "graphics/picture.h"
#include "graphics/screenbuffer.h"

using namespace effectstart;

namespace {


using Request = CCharaFilterEffect::Request;

// A channel number 0..15 named by a value, or -1.
int ChannelValue(int v) { return v >= 0 && v < CEffectManager::kChannels ? v : -1; }

// A picture usable as 32-bit pixels with a mask plane.
bool Masked32(const CPicture* p) {
  // The null check comes first so that the short-circuit keeps every later call off a null
  // picture.
  return p && p->IsLoaded() && p->GetBuffer() && !p->Get256Flag() && p->GetMask() &&
         p->GetMaskFlag();
}

}  // namespace

// --- #8 ---

// The first value is kept, not used.
constexpr ParamDefault CEffectTrans::kDefaults[] = {
    Value(kDuration, 20, "unused: kept (the opacity holds until the channel is reset)"),
    Value(kOpacity, 50, "opacity: percent of the picture shown"),
};

constexpr StartTable CEffectTrans::kTable{kNumber, 2, 1, kEach, kDefaults};

CEffectTrans::CEffectTrans(CEffectManager* manager) : CCharaFilterEffect(manager, kTable) {}

void CEffectTrans::Print(EffectChannel* record, int) {
  CPicture* picture = Picture32(*record);
  if (!picture) return;
  // An out-of-range value is held at the nearer end, so 150 draws at 100 and -5 at 0.
  const int p = std::clamp(record->Param(kOpacity), 0, 100);
  const Request q = DrawRequest(*record);
  if (record->Opaque())
    picture->TransLucentBlt(q.dstX, q.dstY, q.srcX, q.srcY, q.w, q.h, p);
  else
    picture->TransLucentBlt3(q.dstX, q.dstY, q.srcX, q.srcY, q.w, q.h, p);
}

// --- #9 ---

// Opacity in percent; the box (the screen) and the colour go from their
// start to their end values.
constexpr ParamDefault CEffectCTrans::kDefaults[] = {
    Value(kDuration, 20, "duration: frames"),
    Value(kEndOpacity, 50, "end opacity: percent at the end"),
    Value(kStartOpacity, 100, "start opacity: percent at the start"),
    Value(kCurve, 0, "curve: the progress curve (below)"),
    Value(kRamp, 0, "ramp: the curve's ramp"),
    Value(kClipBox, 0, "clip box: 1 draws only inside the box"),
    Value(kEndBoxX, 0, "end box x: the box at the end"),
    Value(kEndBoxY, 0, "end box y"),
    Value(kEndBoxWidth, Width(), "end box width"),
    Value(kEndBoxHeight, Height(), "end box height"),
    Same(kStartBoxX, kEndBoxX, "start box x: the box at the start"),
    Same(kStartBoxY, kEndBoxY, "start box y"),
    Same(kStartBoxWidth, kEndBoxWidth, "start box width"),
    Same(kStartBoxHeight, kEndBoxHeight, "start box height"),
};

namespace {
// The table's rows are this class's own defaults followed by the signed tint's defaults for the
// values after kTinted.
constexpr auto kCTransRows = Rows(CEffectCTrans::kDefaults, signedtint::Defaults(CEffectCTrans::kTinted));
}  // namespace

constexpr StartTable CEffectCTrans::kTable{kNumber, 23, -1, kEach, kCTransRows};

CEffectCTrans::CEffectCTrans(CEffectManager* manager) : CCharaFilterEffect(manager, kTable) {}

// The intersection is worked out in 64 bits so that dstX + w and x + w cannot overflow int. For
// example, dst (10, 20), size 100 x 50, src (0, 0) cut to the box (30, 0, 40, 100) gives left 30,
// top 20, right min(110, 70) = 70 and bottom min(70, 100) = 70, so src (20, 0), dst (30, 20), size
// 40 x 50.
bool CEffectCTrans::CutToBox(Request* q, int x, int y, int w, int h) {
  if (w <= 0 || h <= 0) return false;
  const int64_t left = std::max<int64_t>(q->dstX, x), top = std::max<int64_t>(q->dstY, y);
  const int64_t right = std::min(int64_t{q->dstX} + q->w, int64_t{x} + w);
  const int64_t bottom = std::min(int64_t{q->dstY} + q->h, int64_t{y} + h);
  if (right <= left || bottom <= top) return false;
  q->srcX = Clamp32(q->srcX + (left - q->dstX));
  q->srcY = Clamp32(q->srcY + (top - q->dstY));
  q->dstX = static_cast<int>(left);
  q->dstY = static_cast<int>(top);
  q->w = static_cast<int>(right - left);
  q->h = static_cast<int>(bottom - top);
  return true;
}

void CEffectCTrans::Print(EffectChannel* record, int) {
  CPicture* picture = Picture32(*record);
  if (!picture) return;
  const EffectChannel& r = *record;
  // The opacity follows the start-to-end curve at the counter and is then held to 0..100 before it
  // is drawn.
  const int p = std::clamp(
      Curve(r, r.Param(kStartOpacity), r.Param(kEndOpacity), r.Param(kRamp), r.Param(kCurve)), 0,
      100);
  Request q = DrawRequest(r);
  // Each box coordinate moves from its start to its end value with ramp 0 and curve 0. A box that
  // misses the request, or has no width or height, draws nothing.
  if (r.Param(kClipBox) != 0) {
    static constexpr int kStarts[4] = {kStartBoxX, kStartBoxY, kStartBoxWidth, kStartBoxHeight};
    static constexpr int kEnds[4] = {kEndBoxX, kEndBoxY, kEndBoxWidth, kEndBoxHeight};
    int box[4];
    for (int i = 0; i < 4; ++i) box[i] = Curve(r, r.Param(kStarts[i]), r.Param(kEnds[i]), 0, 0);
    if (!CutToBox(&q, box[0], box[1], box[2], box[3])) return;
  }
  // A tint set to any nonzero value takes precedence and draws by colour addition. Otherwise a
  // masked picture is blended through its mask, and any other picture with TransLucentBlt0.
  if (r.Param(kTinted) != 0) {
    const signedtint::Colour c = signedtint::At(r, kTinted);
    picture->ColorAddBlt(q.dstX, q.dstY, q.srcX, q.srcY, q.w, q.h, 1, c.red, c.green, c.blue, p);
  } else if (MaskedPicture(r)) {
    picture->TransLucentBlt3(q.dstX, q.dstY, q.srcX, q.srcY, q.w, q.h, p);
  } else {
    picture->TransLucentBlt0(q.dstX, q.dstY, q.srcX, q.srcY, q.w, q.h, p);
  }
}

// --- #110 ---

// Levels in percent.
constexpr ParamDefault CEffectCharaGhost::kDefaults[] = {
    Value(kDuration, 20, "duration: frames"),
    Value(kStartTop, 200,
          "start top: the opacity level at the picture's top row at the start, percent (over 100 and under 0 reach "
          "past the picture)"),
    Value(kEndTop, 0, "end top: the top row's level at the end, percent"),
    Value(kStartBottom, 100, "start bottom: the bottom row's level at the start, percent"),
    Value(kEndBottom, -100, "end bottom: the bottom row's level at the end, percent"),
    Value(kCurve, 0, "curve: the progress curve (below)"),
    Value(kRamp, 0, "ramp: the curve's ramp"),
};

constexpr StartTable CEffectCharaGhost::kTable{kNumber, 16, -1, kEach, kDefaults};

CEffectCharaGhost::CEffectCharaGhost(CEffectManager* manager)
    : CCharaFilterEffect(manager, kTable) {}

// At level 256 and mask 255 the product is 65280, and the pixel is copied exactly. Otherwise a =
// (level x mask) >> 8 is at most 254; for example, level 128 and mask 255 give f = 32640 and a =
// 127.
void CEffectCharaGhost::PrintRowPlain(uint32_t* screen, const uint32_t* pixels, const uint8_t* mask,
                                      int n, int level) {
  for (int x = 0; x < n; ++x) {
    const int f = level * mask[x];
    if (f == 65280) {
      screen[x] = pixels[x];
      continue;
    }
    const uint32_t a = static_cast<uint32_t>(f >> 8);
    uint32_t out = 0;
    // All four bytes, the top one included, are mixed as s x a / 256 + d x (256 - a) / 256, with
    // each sum held to 255.
    for (int shift = 0; shift < 32; shift += 8) {
      const uint32_t s = (pixels[x] >> shift) & 255u, d = (screen[x] >> shift) & 255u;
      out |= std::min(((s * a) >> 8) + ((d * (256u - a)) >> 8), 255u) << shift;
    }
    screen[x] = out;
  }
}

// The weights match PrintRowPlain's, handed to charapixels::MixPieces a piece at a time: 256 for
// level 256 with mask 255, otherwise (level x mask) >> 8.
void CEffectCharaGhost::PrintRow(uint32_t* screen, const uint32_t* pixels, const uint8_t* mask,
                                 int n, int level) {
  charapixels::MixPieces<true>(screen, n, [&](int x0, int count, uint32_t* s, uint32_t* k) {
    for (int i = 0; i < count; ++i) {
      const int f = level * mask[x0 + i];
      s[i] = pixels[x0 + i];
      k[i] = f == 65280 ? 256u : static_cast<uint32_t>(f >> 8);
    }
  });
}

void CEffectCharaGhost::Print(EffectChannel* record, int) {
  CPicture* picture = MaskedPicture(*record);
  if (!picture) return;
  const EffectChannel& r = *record;
  // The top and bottom levels are worked out at the counter with the shared ramp and curve, and
  // give the two ends of the row interpolation below.
  const int top =
      Level256(r, r.Param(kStartTop), r.Param(kEndTop), r.Param(kRamp), r.Param(kCurve));
  const int bottom =
      Level256(r, r.Param(kStartBottom), r.Param(kEndBottom), r.Param(kRamp), r.Param(kCurve));
  const int drawY = r.DrawRect()[1];
  int dx = r.DrawRect()[0], dy = drawY, sx = 0, sy = 0, w = picture->GetWidth(),
      h = picture->GetHeight();
  if (!picture->Clip(&dx, &dy, &sx, &sy, &w, &h) || w <= 0 || h <= 0) return;
  // The rows' levels, in the work buffer.
  if (h > manager_->GetWorkBufferSize() / static_cast<int>(sizeof(int))) return;
  // The work buffer holds one int per clipped row; a picture taller than the buffer can hold is
  // not drawn at all.
  int* levels = reinterpret_cast<int*>(manager_->GetWorkBuffer());
  // Holding the height to at least 1 keeps a zero-height picture from dividing by zero.
  const int64_t ph = std::max(picture->GetHeight(), 1);
  for (int y = 0; y < h; ++y) {
    const int64_t row = int64_t{sy} + y + std::max(drawY, 0);
    // The level moves linearly from top to bottom in 64 bits and is held to 0..256; top 256,
    // bottom 0, ph 100 and row 50 give 128.
    levels[y] = static_cast<int>(
        std::clamp<int64_t>(top + (int64_t{bottom} - top) * row / ph, 0, 256));
  }
  uint32_t* screen = CScreenBuffer::GetBuffer();
  const int sw = CScreenBuffer::GetWidth(), pw = picture->GetWidth();
  for (int y = 0; y < h; ++y) {
    // The pixel plane and the mask plane share one offset, because both have the picture's width
    // pw.
    const size_t source = size_t(sy + y) * pw + sx;
    PrintRow(screen + size_t(dy + y) * sw + dx, picture->GetPixelBuffer() + source,
             picture->GetMask() + source, w, levels[y]);
  }
}

// --- #123 ---

// The edge's hardness, progress in percent.
constexpr ParamDefault CEffectCharaMaskAppear::kDefaults[] = {
    Value(kDuration, 20, "duration: frames"),
    Value(kGradeChannel, 13,
          "grade channel: the channel holding the gradation (a grey picture of the screen's size, held with "
          "#66)",
          kChannelNumber),
    Value(kHardness, 1, "hardness: of the edge (0 fades the whole picture evenly)"),
    Value(kCurve, 0, "curve: the progress curve (below)"),
    Value(kRamp, 0, "ramp: the curve's ramp"),
    Value(kDarkerFirst, 0, "darker first: 1 shows the dark parts of the gradation first"),
    Value(kEndPercent, 100, "end percent: progress at the end"),
    Value(kStartPercent, 0, "start percent: progress at the start"),
};

constexpr StartTable CEffectCharaMaskAppear::kTable{kNumber, 8, -1, kEach, kDefaults};

CEffectCharaMaskAppear::CEffectCharaMaskAppear(CEffectManager* manager)
    : CCharaFilterEffect(manager, kTable) {}

int CEffectCharaMaskAppear::SetParam(EffectChannel* record, int count, const int* values,
                                     int channel) {
  // A start whose values end before the gradation's channel returns 0 without reaching the base
  // class.
  if (count <= kGradeChannel) return 0;
  return CCharaFilterEffect::SetParam(record, count, values, channel);
}

int CEffectCharaMaskAppear::Finish(EffectChannel* record, int) {
  // Setting the counter to the duration makes Print draw the end percent from then on.
  record->Counter() = record->Duration();
  return 1;
}

// With wt -128 and hardness 1, gradation values 0, 200 and 255 give 0, 72 and 127; with invert
// set, the same values give 127, 0 and 0.
void CEffectCharaMaskAppear::AlphaTable(int64_t wt, int hardness, bool invert, uint8_t* alpha) {
  for (int g = 0; g < 256; ++g) {
    const int64_t v = wt + int64_t{hardness} * (invert ? 255 - g : g);
    alpha[g] = static_cast<uint8_t>(std::clamp<int64_t>(v, 0, 255));
  }
}

void CEffectCharaMaskAppear::Print(EffectChannel* record, int) {
  CPicture* picture = MaskedPicture(*record);
  if (!picture) return;
  const EffectChannel& r = *record;
  const CPicture* grade = manager_->GetPicture(r.Param(kGradeChannel));
  const int sw = CScreenBuffer::GetWidth(), sh = CScreenBuffer::GetHeight();
  // The gradation is indexed by screen coordinates, so it must be a loaded 32-bit picture at least
  // as large as the screen.
  if (!grade || !grade->IsLoaded() || !grade->GetBuffer() || grade->Get256Flag() ||
      grade->GetWidth() < sw || grade->GetHeight() < sh)
    return;
  // Progress beyond 0..100 % gives the same threshold as its end, so it is
  // held there before the product.
  const int64_t f =
      std::clamp(CalcuCurve(r.Counter(), std::max(r.Duration(), 1), r.Param(kStartPercent),
                            r.Param(kEndPercent), r.Param(kRamp), r.Param(kCurve)),
                 0, 100);
  // The threshold runs from -256 x hardness at 0 % up to 256 at 100 %. For hardness 1, 0 % gives
  // wt -256 (nothing shown), 50 % gives 0 (alpha equals the gradation value) and 100 % gives 256
  // (everything at 255). Hardness 0 gives wt = 256 x f / 100 for every value, which is an even
  // fade.
  const int64_t s = int64_t{r.Param(kHardness)} * 256, span = s + 256;
  const int64_t wt = std::max<int64_t>(0, std::min(f * span / 100, span)) - s;
  uint8_t alpha[256];
  AlphaTable(wt, r.Param(kHardness), r.Param(kDarkerFirst) != 0, alpha);
  int dx = r.DrawRect()[0], dy = r.DrawRect()[1], sx = 0, sy = 0, w = picture->GetWidth(),
      h = picture->GetHeight();
  if (!picture->Clip(&dx, &dy, &sx, &sy, &w, &h) || w <= 0 || h <= 0) return;
  uint32_t* screen = CScreenBuffer::GetBuffer();
  const int pw = picture->GetWidth(), gw = grade->GetWidth();
  const int hardness = r.Param(kHardness);
  const bool invert = r.Param(kDarkerFirst) != 0;
  // Only this range keeps the fast row's 32-bit sums from overflowing; a larger hardness falls
  // back to the table form.
  const bool fast = hardness >= -kFastHardness && hardness <= kFastHardness;
  for (int y = 0; y < h; ++y) {
    const size_t source = size_t(sy + y) * pw + sx;
    const uint32_t* pixels = picture->GetPixelBuffer() + source;
    const uint8_t* mask = picture->GetMask() + source;
    // The gradation row is read at the clipped screen position, not at the picture's source
    // position, so the gradation stays fixed to the screen.
    const uint32_t* gradeRow = grade->GetPixelBuffer() + size_t(dy + y) * gw + dx;
    uint32_t* row = screen + size_t(dy + y) * sw + dx;
    if (fast)
      PrintRow(row, pixels, mask, gradeRow, w, wt, hardness, invert);
    else
      PrintRowPlain(row, pixels, mask, gradeRow, w, alpha);
  }
}

void CEffectCharaMaskAppear::PrintRowPlain(uint32_t* screen, const uint32_t* pixels,
                                           const uint8_t* mask, const uint32_t* grade, int n,
                                           const uint8_t* alpha) {
  // Each channel's weight (alpha of its gradation value x mask) >> 8, in
  // that channel's byte.
  charapixels::MixChannelPieces(screen, n, [&](int x0, int count, uint32_t* s, uint32_t* k) {
    for (int i = 0; i < count; ++i) {
      const uint32_t a = mask[x0 + i], g = grade[x0 + i];
      s[i] = pixels[x0 + i];
      // A mask of 0 gives weight 0 in every channel. Each byte of k weights its own colour
      // channel, and the top byte of k stays 0.
      k[i] = a == 0 ? 0
                    : (alpha[g & 255u] * a) >> 8 | ((alpha[(g >> 8) & 255u] * a) >> 8) << 8 |
                          ((alpha[(g >> 16) & 255u] * a) >> 8) << 16;
    }
  });
}

void CEffectCharaMaskAppear::PrintRow(uint32_t* screen, const uint32_t* pixels,
                                      const uint8_t* mask, const uint32_t* grade, int n,
                                      int64_t wt, int hardness, bool invert) {
  // |wt| <= 256 x |hardness| + 256 and |hardness x g| < 2^28: every sum
  // fits 32 bits.
  const int32_t base = static_cast<int32_t>(wt), slope = invert ? -hardness : hardness;
  // For invert, alpha = wt + hardness x (255 - g) = (wt + 255 x hardness) - hardness x g, so start
  // and slope reproduce AlphaTable with no table.
  const int32_t start = invert ? base + 255 * hardness : base;
  packedwords::Run([=] {
    for (int i = 0; i < n; ++i) {
      const uint32_t a = mask[i], g = grade[i], s = pixels[i], d = screen[i];
      // The destination's top byte is kept, and only the three colour bytes are mixed.
      uint32_t out = d & 0xFF000000u;
      for (int shift = 0; shift < 24; shift += 8) {
        const int32_t v = start + slope * static_cast<int32_t>((g >> shift) & 255u);
        const uint32_t k = (static_cast<uint32_t>(std::clamp(v, 0, 255)) * a) >> 8;
        // The channel is mixed as ((256 - k) x d + k x s) >> 8; for example, k = 127, d = 0 and s
        // = 200 give 99.
        out |= (((256u - k) * ((d >> shift) & 255u) + k * ((s >> shift) & 255u)) >> 8) << shift;
      }
      screen[i] = out;
    }
  });
}

// --- #121 ---

// The level in percent; the flat colour the tint turns from.
constexpr ParamDefault CEffectDualMask::kDefaults[] = {
    Value(kDuration, 20, "duration: frames"),
    Value(kOtherChannel, 13, "other channel: the picture whose mask this picture is also drawn through", kChannelNumber),
    Value(kEndLevel, 100, "end level: percent of the picture shown at the end"),
    Same(kStartLevel, kEndLevel, "start level: percent at the start"),
    Value(kCurve, 0, "curve: the level's progress curve"),
    Value(kRamp, 0, "ramp: its ramp"),
    Value(kTinted, 0, "tinted: 1 starts the picture as a flat colour that turns into the picture"),
    Value(kTintCurve, 0, "tint curve: the colour's progress curve"),
    Value(kTintRamp, 0, "tint ramp: its ramp"),
    Value(kRed, 255, "red: of the flat colour", kColourPart),
    Value(kGreen, 255, "green: of the flat colour", kColourPart),
    Value(kBlue, 255, "blue: of the flat colour", kColourPart),
};

constexpr StartTable CEffectDualMask::kTable{kNumber, 12, -1, kEach, kDefaults};

CEffectDualMask::CEffectDualMask(CEffectManager* manager) : CCharaFilterEffect(manager, kTable) {}

void CEffectDualMask::Print(EffectChannel* record, int) {
  CPicture* picture = MaskedPicture(*record);
  const EffectChannel& r = *record;
  // A channel number outside 0..kChannels-1 is turned into -1 here and ends the draw.
  const int other = ChannelValue(r.Param(kOtherChannel));
  if (!picture || other < 0) return;
  const CPicture* shape = manager_->GetPicture(other);
  if (!Masked32(shape)) return;
  // Each picture whole at its own channel's position, cut to its box and
  // the screen; only where both lie is drawn.
  int ax = r.DrawRect()[0], ay = r.DrawRect()[1], asx = 0, asy = 0, aw = picture->GetWidth(),
      ah = picture->GetHeight();
  int bx = 0, by = 0, bsx = 0, bsy = 0, bw = shape->GetWidth(), bh = shape->GetHeight();
  manager_->GetDrawPos(other, &bx, &by);
  // Clip moves bx and by, so the shape's unclipped position is kept for indexing its buffer later.
  const int ox = bx, oy = by;
  if (!picture->Clip(&ax, &ay, &asx, &asy, &aw, &ah) ||
      !shape->Clip(&bx, &by, &bsx, &bsy, &bw, &bh))
    return;
  // The drawn area is the overlap, in screen coordinates, of the two clipped rectangles.
  const int left = std::max(ax, bx), top = std::max(ay, by);
  const int right = std::min(ax + aw, bx + bw), bottom = std::min(ay + ah, by + bh);
  if (right <= left || bottom <= top) return;
  // The curve's result is scaled by 256/10000, so 10000 gives the full level 256.
  const int64_t level =
      int64_t{Curve(r, ScaledValue(r.Param(kStartLevel), 100), ScaledValue(r.Param(kEndLevel), 100),
                    r.Param(kRamp), r.Param(kCurve))} *
      256 / 10000;
  const bool tinted = r.Param(kTinted) != 0;
  // The tint's e moves from 0 (all flat colour) to 255 by the tint's own ramp and curve, and is
  // worked out whether or not the tint is on.
  const charatrans::FlatTint tint(Curve(r, 0, 255, r.Param(kTintRamp), r.Param(kTintCurve)),
                                  ByteColour(r, kRed));
  // Levels inside 0..256 use the unsigned blend; any level outside that range goes through signed
  // weights held to ±65536.
  const bool inRange = level >= 0 && level <= 256;
  const int dx = r.DrawRect()[0], dy = r.DrawRect()[1];
  uint32_t* screen = CScreenBuffer::GetBuffer();
  const int sw = CScreenBuffer::GetWidth(), pw = picture->GetWidth(), qw = shape->GetWidth();
  for (int y = top; y < bottom; ++y) {
    // Both offsets count from each picture's own unclipped position, so the same screen pixel
    // reads matching mask entries from the two pictures.
    const size_t own = size_t(y - dy) * pw + (left - dx);
    const size_t theirs = size_t(y - oy) * qw + (left - ox);
    const uint32_t* pixels = picture->GetPixelBuffer() + own;
    const uint8_t* t = picture->GetMask() + own;
    const uint8_t* u = shape->GetMask() + theirs;
    uint32_t* out = screen + size_t(y) * sw + left;
    if (inRange) {
      const uint32_t lv = static_cast<uint32_t>(level);
      // The masks combine as (t x (u + 1)) >> 8, so u = 255 leaves t unchanged; t = 255 and u =
      // 255 with level 256 give weight 255.
      charapixels::BlendEach(
          out, right - left, [=](int x) { return tinted ? tint(pixels[x]) : pixels[x]; },
          // 0 where either mask is 0.
          [=](int x) { return (lv * ((uint32_t{t[x]} * (u[x] + 1u)) >> 8)) >> 8; });
      continue;
    }
    charapixels::WeighPieces(out, right - left, [&](int x0, int n, uint32_t* s, int32_t* k) {
      for (int i = 0; i < n; ++i) {
        const int x = x0 + i;
        s[i] = tinted ? tint(pixels[x]) : pixels[x];
        // The signed path uses the same mask product, scaled by a level that can be negative or
        // above 256.
        const int64_t both = (t[x] * (u[x] + 1)) >> 8;
        k[i] = static_cast<int32_t>(std::clamp<int64_t>((level * both) >> 8, -65536, 65536));
      }
    });
  }
}

// --- #40 ---

// The overall opacity in percent.
constexpr ParamDefault CEffectChange::kDefaults[] = {
    Value(kDuration, 20, "duration: frames"),
    Value(kNewChannel, 13, "new channel: the channel holding the picture faded in (held with #66)", kChannelNumber),
    Value(kEndOpacity, 100, "end opacity: overall percent at the end"),
    Same(kStartOpacity, kEndOpacity, "start opacity: overall percent at the start"),
    Value(kFadeCurve, 0, "fade curve: the cross-fade's progress curve"),
    Value(kFadeRamp, 0, "fade ramp: its ramp"),
    Value(kOpacityCurve, 0, "opacity curve: the overall opacity's curve"),
    Value(kOpacityRamp, 0, "opacity ramp: its ramp"),
};

constexpr StartTable CEffectChange::kTable{kNumber, 8, -1, kEach, kDefaults};

CEffectChange::CEffectChange(CEffectManager* manager) : CCharaFilterEffect(manager, kTable) {}

int CEffectChange::SetParam(EffectChannel* record, int count, const int* values, int channel) {
  // A start whose values end before the new picture's channel returns 0 and is refused.
  if (count <= kNewChannel) return 0;
  return CCharaFilterEffect::SetParam(record, count, values, channel);
}

void CEffectChange::Weights(const EffectChannel& r, int* a, int* b) {
  // The overall opacity follows its own curve, while x moves from 100 to 0 along the fade curve.
  // With total 80 and x 25, a is 20 and b is 60, each held to 0..100.
  const int64_t total = Curve(r, r.Param(kStartOpacity), r.Param(kEndOpacity),
                              r.Param(kOpacityRamp), r.Param(kOpacityCurve));
  const int64_t x = Curve(r, 100, 0, r.Param(kFadeRamp), r.Param(kFadeCurve));
  *a = static_cast<int>(std::clamp<int64_t>(x * total / 100, 0, 100));
  *b = static_cast<int>(std::clamp<int64_t>((100 - x) * total / 100, 0, 100));
}

void CEffectChange::Print(EffectChannel* record, int) {
  const EffectChannel& r = *record;
  // A value that names no channel (a percentage from an earlier hand-over
  // in an old record, say) draws nothing.
  const int partner = ChannelValue(r.Param(kNewChannel));
  CPicture* picture = RecordPicture(r);
  if (partner < 0 || !picture) return;
  // The channel number is mapped to a picture number through the manager, and a negative result
  // draws nothing.
  const int n = manager_->GetPictureNumber(partner);
  if (n < 0) return;
  CPicture* next = manager_->GetPicture(n);
  if (!next || !next->IsLoaded() || !Masked32(next)) return;
  int own[4], theirs[4];
  picture->GetRect(own);
  next->GetRect(theirs);
  // The two pictures' rectangles must be equal, so that one source offset (q.srcX, q.srcY) is
  // valid in both.
  if (!std::equal(own, own + 4, theirs)) return;
  int a = 0, b = 0;
  Weights(r, &a, &b);
  const Request q = DrawRequest(r);
  picture->ChangeTransLucentBlt(q.dstX, q.dstY, q.srcX, q.srcY, q.w, q.h, a, b, next, q.srcX,
                                q.srcY);
}

int CEffectChange::Finish(EffectChannel* record, int channel) {
  EffectChannel& r = *record;
  // The weights are worked out at the end of the counter, so that they match the last frame drawn.
  r.Counter() = r.Duration();
  int a = 0, b = 0;
  Weights(r, &a, &b);
  const int partner = ChannelValue(r.Param(kNewChannel));
  // Returning 0 while both pictures still show means there is no hand-over.
  if (a != 0 && b != 0) return 0;
  if (a != 0) {
    if (a == 100) {
      manager_->ChangeEffect(channel, 0);
    } else {
      // The old picture's weight is written into slot kOpacity of this record, and #8 then draws
      // at that opacity.
      r.Param(CEffectTrans::kOpacity) = a;
      manager_->ChangeEffect(channel, CEffectTrans::kNumber);
    }
    return 1;
  }
  // Nothing left of the old picture: the new one's channel only holds it
  // now, and this channel keeps drawing the end of the cross-fade.
  if (partner >= 0) manager_->ChangeEffect(partner, 66);
  // This path is also taken when both weights are 0.
  return 1;
}
