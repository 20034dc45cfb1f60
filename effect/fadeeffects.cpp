/*
 * Implements the fade, flash, melt, mosaic, fill and old-film screen effects, each built on
 * CTableStartEffect with a start table that turns script values into a channel record's
 * parameters. Print draws from a record's parameters and counter, either straight onto the screen
 * buffer or through CAllGraphics and CAllGeo. The fade-out and the flash end by rewriting their
 * record's effect number to the fill's, so the same record then prints as a fill of their colour.
 * The mosaic and the old film override SetParam. The old film also keeps four ints of state per
 * scratch line in the record's v array: SetParam seeds them and Print advances them.
 */
#include "effect/fadeeffects.h"

#include <algorithm>
#include <cstdint>

#include "effect/calcucurve.h"
#include "effect/effectmanager.h"
#include "graphics/allgeo.h"
#include "graphics/allgraphics.h"
#include "graphics/screenbuffer.h"
#include "setup/random.h"

using namespace effectstart;

// --- #10 and #11 ---

constexpr ParamDefault CEffectFadeCommon::kDefaults[] = {
    Value(kDuration, 20, "duration: frames"),
    Value(kRed, 0, "red: of the colour #10 fades in from and #11 fades out to", kColourPart),
    Same(kGreen, kRed, "green: of that colour", kColourPart),
    Same(kBlue, kGreen, "blue: of that colour", kColourPart),
    Value(kCurve, 0, "curve: the progress curve (below)"),
    Value(kRamp, 0, "ramp: the curve's ramp"),
};

int CEffectFadeCommon::Progress(const EffectChannel& record) {
  // Maps the channel's place along its curve to 0 at the start and 100 at the end, using the
  // record's own ramp and curve code. Both fades pass this value and 100 minus it to Fade, so the
  // two weights always sum to 100.
  return ChannelCurve(record, 0, 100, record.Param(kRamp), record.Param(kCurve));
}

// --- #10 ---

constexpr StartTable CEffectFadein::kTable{kNumber, 6, -1, kAfter, kDefaults};

CEffectFadein::CEffectFadein(CEffectManager* manager) : CEffectFadeCommon(manager, kTable) {}

void CEffectFadein::Print(EffectChannel* record, int) {
  const int k = Progress(*record);
  // The fade-in passes k first and 100 - k last. At k = 25 that is Fade(25, colour, 75), and at
  // the end it is Fade(100, colour, 0).
  CAllGraphics::Fade(k, record->Param(kRed), record->Param(kGreen), record->Param(kBlue), 100 - k);
}

int CEffectFadein::Finish(EffectChannel* record, int channel) {
  // Hands the record to EndAsLayer, then returns 1 whatever EndAsLayer did.
  EndAsLayer(record, channel);
  return 1;
}

// --- #11 ---

constexpr StartTable CEffectFadeout::kTable{kNumber, 6, -1, kAfter, kDefaults};

CEffectFadeout::CEffectFadeout(CEffectManager* manager) : CEffectFadeCommon(manager, kTable) {}

void CEffectFadeout::Print(EffectChannel* record, int) {
  const int k = Progress(*record);
  // The weights are swapped against the fade-in: at k = 25 this is Fade(75, colour, 25), reaching
  // Fade(0, colour, 100) at the end.
  CAllGraphics::Fade(100 - k, record->Param(kRed), record->Param(kGreen), record->Param(kBlue), k);
}

int CEffectFadeout::Finish(EffectChannel* record, int) {
  // Only the effect number changes, so the colour must already sit in the slots the fill reads.
  // This check stops the build if the two enums ever place red, green or blue at different
  // indices.
  static_assert(int{kRed} == CEffectFill::kRed && int{kGreen} == CEffectFill::kGreen &&
                    int{kBlue} == CEffectFill::kBlue,
                "the colour stays where the fill reads it");
  // From here on the record prints as #54, using the colour the fade ended on.
  record->EffectNumber() = CEffectFill::kNumber;
  return 1;
}

// --- #17 ---

constexpr ParamDefault CEffectFlash::kDefaults[] = {
    Value(kDuration, 20, "duration: frames it blinks; then the colour holds as a fill"),
    Value(kOnFrames, 1, "on frames: frames the colour shows in each blink"),
    Same(kOffFrames, kOnFrames, "off frames: frames the screen shows in each blink"),
    Value(kRed, 255, "red: of the flash", kColourPart),
    Same(kGreen, kRed, "green: of the flash", kColourPart),
    Same(kBlue, kGreen, "blue: of the flash", kColourPart),
};

constexpr StartTable CEffectFlash::kTable{kNumber, 6, -1, kAfter, kDefaults};

CEffectFlash::CEffectFlash(CEffectManager* manager) : CTableStartEffect(manager, kTable) {}

void CEffectFlash::Print(EffectChannel* record, int) {
  // The period is summed in 64 bits so two large values cannot overflow. It is held at 1 so that
  // on = off = 0 never divides by zero.
  const int64_t period =
      std::max<int64_t>(int64_t{record->Param(kOnFrames)} + record->Param(kOffFrames), 1);
  // With on 1 and off 1 the period is 2, and the colour shows at counters 0, 2, 4 and so on. With
  // on 3 and off 2 it shows at 0..2, 5..7 and so on. Off frames leave the screen as it was drawn.
  if (record->Counter() % period < record->Param(kOnFrames))
    // The same bytes the fill it ends as will show.
    FillScreenBytes(record->Param(kRed), record->Param(kGreen), record->Param(kBlue));
}

int CEffectFlash::Finish(EffectChannel* record, int) {
  // The colour is read into locals before any write. The flash keeps it in slots 3..5 while the
  // fill reads slots 1..3, so writing blue to slot 3 lands on the flash's own red slot.
  const int r = record->Param(kRed), g = record->Param(kGreen), b = record->Param(kBlue);
  record->EffectNumber() = CEffectFill::kNumber;
  record->Param(CEffectFill::kRed) = r;
  record->Param(CEffectFill::kGreen) = g;
  record->Param(CEffectFill::kBlue) = b;
  return 1;
}

// --- #32 ---

constexpr ParamDefault CEffectMeltDown::kDefaults[] = {
    Value(kDuration, 20, "duration: frames the smear takes to rise from the bottom row to the top"),
    Value(kCurve, 0, "curve: the progress curve (below)"),
    Value(kRamp, 0, "ramp: the curve's ramp"),
};

constexpr StartTable CEffectMeltDown::kTable{kNumber, 3, -1, kAfter, kDefaults};

CEffectMeltDown::CEffectMeltDown(CEffectManager* manager) : CTableStartEffect(manager, kTable) {}

void CEffectMeltDown::Print(EffectChannel* record, int) {
  uint32_t* screen = CScreenBuffer::GetBuffer();
  const int w = CScreenBuffer::GetWidth(), h = CScreenBuffer::GetHeight();
  if (!screen || w <= 0 || h <= 0) return;
  // m is the row the smear starts from. The curve runs 0..h-1, so m falls from h - 1 to 0. With h
  // = 480 and the curve at 120, m = 359 and rows 360..479 repeat row 359.
  const int m = std::max((h - 1) - CalcuCurve(record->Counter(), record->Duration(), 0, h - 1,
                                              record->Param(kRamp), record->Param(kCurve)),
                         0);
  // At the start m is h - 1, or the screen has only one row; either way there is no row below m to
  // overwrite.
  if (m >= h - 1) return;
  // Every row below m repeats row m (what a forward copy from row m gives).
  const uint32_t* source = screen + static_cast<size_t>(m) * w;
  // Row offsets are multiplied as size_t so that large screens do not overflow int.
  for (int y = m + 1; y < h; ++y) std::copy_n(source, w, screen + static_cast<size_t>(y) * w);
}

// --- #43 ---

// The rectangle has no defaults of its own: SetParam makes it the screen
// unless all seven values are given.
constexpr ParamDefault CEffectMozaic::kDefaults[] = {
    Value(kDuration, 10000, "duration: frames"),
    Value(kBlockWidth, 16, "block width: pixels (1 with a block height of 1: nothing happens)"),
    Value(kBlockHeight, 16, "block height: pixels"),
    NoDefault(kX, "x: left of the rectangle pixelated (unless all seven values are given, the whole screen)"),
    NoDefault(kY, "y: top of the rectangle"),
    NoDefault(kWidth, "width: of the rectangle"),
    NoDefault(kHeight, "height: of the rectangle"),
};

constexpr StartTable CEffectMozaic::kTable{kNumber, 7, -1, kAfter, kDefaults};

CEffectMozaic::CEffectMozaic(CEffectManager* manager) : CTableStartEffect(manager, kTable) {}

int CEffectMozaic::SetParam(EffectChannel* record, int count, const int* values, int) {
  const int w = CScreenBuffer::GetWidth(), h = CScreenBuffer::GetHeight();
  int p[kMaxParams];
  // When MakeParams returns fewer than the table's max, the rectangle is replaced by the whole
  // screen, even if some of its values were given. For example, an x and y given without a width
  // are dropped.
  if (MakeParams(Table(), count, values, w, h, p) < Table().max) {
    p[kX] = 0;
    p[kY] = 0;
    p[kWidth] = w;
    p[kHeight] = h;
  }
  // The record runs for the duration value, 10000 frames by default.
  return StartRecord(record, kNumber, p[kDuration], p, Table().max);
}

void CEffectMozaic::Print(EffectChannel* record, int) {
  uint32_t* screen = CScreenBuffer::GetBuffer();
  const int w = CScreenBuffer::GetWidth(), h = CScreenBuffer::GetHeight();
  // Block sizes below 1 count as 1. A 1 x 1 block would copy each pixel onto itself, so that case
  // returns.
  const int bw = std::max(record->Param(kBlockWidth), 1);
  const int bh = std::max(record->Param(kBlockHeight), 1);
  if (!screen || (bw == 1 && bh == 1)) return;
  // Both edges are clamped to the screen in 64 bits, so x + width cannot overflow. A rectangle
  // wholly off screen ends with x0 >= x1 and draws nothing.
  const int64_t x0 = std::clamp<int64_t>(record->Param(kX), 0, w);
  const int64_t y0 = std::clamp<int64_t>(record->Param(kY), 0, h);
  const int64_t x1 = std::clamp<int64_t>(int64_t{record->Param(kX)} + record->Param(kWidth), 0, w);
  const int64_t y1 = std::clamp<int64_t>(int64_t{record->Param(kY)} + record->Param(kHeight), 0, h);
  if (x0 >= x1 || y0 >= y1) return;
  // Only whole blocks are pixelated. A 100-pixel-wide rectangle with 16-pixel blocks gets 6
  // blocks, and its right 4 columns stay as they were.
  const int64_t nx = (x1 - x0) / bw, ny = (y1 - y0) / bh;
  if (nx == 0 || ny == 0) return;
  // Each offset lies inside a block, so a block samples only itself.
  size_t offsets[kOffsets];
  for (size_t& offset : offsets) {
    const int m = crt::rand() % 16384;
    // m splits into a row part 0..63 (m / 256) and a column part 0..255 (m % 256), each reduced
    // into the block. Blocks taller than 64 or wider than 256 therefore sample only their top 64
    // rows or left 256 columns. The offset is row x screen width + column, measured from the
    // block's corner.
    offset = static_cast<size_t>((m / 256) % bh) * w + static_cast<size_t>((m % 256) % bw);
  }
  int k = 0;
  for (int64_t by = 0; by < ny; ++by) {
    uint32_t* blockRow = screen + static_cast<size_t>(y0 + by * bh) * w + x0;
    for (int64_t bx = 0; bx < nx; ++bx) {
      uint32_t* corner = blockRow + bx * bw;
      const uint32_t colour = corner[offsets[k]];
      // The 101 offsets are used in turn and wrap around, so neighbouring blocks sample different
      // spots.
      k = k == kOffsets - 1 ? 0 : k + 1;
      // The whole block is filled with the one sampled pixel, row by row, stepping by the screen's
      // width.
      for (int y = 0; y < bh; ++y) std::fill_n(corner + static_cast<size_t>(y) * w, bw, colour);
    }
  }
}

// --- #54 ---

constexpr StartTable CEffectFill::kTable{kNumber, 4, 9999, kAfter, kDefaults};

CEffectFill::CEffectFill(CEffectManager* manager) : CTableStartEffect(manager, kTable) {}

void CEffectFill::Print(EffectChannel* record, int) {
  // Covers the screen with the record's colour, using the same call the flash makes while it is
  // on.
  FillScreenBytes(record->Param(kRed), record->Param(kGreen), record->Param(kBlue));
}

// --- #55 ---

// The area (the screen's), its scratches (count, width, colour), their
// life in frames with its variation in percent, and the chance in percent
// that a scratch is drawn in a frame.
constexpr ParamDefault CEffectOldFilm::kDefaults[] = {
    NoDefault(kUnused, "unused: kept (the scratches run until the channel is reset)"),
    Value(kX, 0, "x: left of the scratch area"),
    Value(kY, 0, "y: top of the scratch area"),
    Value(kWidth, Width(), "width: of the area"),
    Value(kHeight, Height(), "height: of the area (each scratch is this tall)"),
    Value(kLines, 3, "lines: scratch lines"),
    Value(kScratchWidth, 1, "scratch width: pixels"),
    Value(kRed, 128, "red: of the scratches", kColourPart),
    Value(kGreen, 128, "green: of the scratches", kColourPart),
    Value(kBlue, 128, "blue: of the scratches", kColourPart),
    Value(kLife, 200, "life: frames a scratch lasts"),
    Value(kLifeVariation, 80, "life variation: percent of the life a scratch's own differs by"),
    Value(kDrawChance, 30, "draw chance: percent of frames a scratch shows in"),
};
// The area held on the screen, a scratch's width inside it.
constexpr ParamClamp CEffectOldFilm::kClamps[] = {
    AtMost(kLines, Fixed(kMaxLines)),
    Range(kScratchWidth, 1, kMaxWidth),
    Range(kX, 0, INT32_MAX),
    Range(kY, 0, INT32_MAX),
    SumAtMost(kX, kScratchWidth, Width()),
    SumAtMost(kY, kScratchWidth, Height()),
    SumAtMost(kWidth, kX, Width()),
    SumAtMost(kHeight, kY, Height()),
};

constexpr StartTable CEffectOldFilm::kTable{kNumber, 13, 9999, kAfter, kDefaults, kClamps};

CEffectOldFilm::CEffectOldFilm(CEffectManager* manager) : CTableStartEffect(manager, kTable) {
  endFlag_ = 1;
}

int CEffectOldFilm::SetParam(EffectChannel* record, int count, const int* values, int channel) {
  // The base SetParam builds and clamps the values first. The table's clamp holds lines to
  // kMaxLines, so the line loop below stays inside the record.
  CTableStartEffect::SetParam(record, count, values, channel);
  for (int i = 0; i < record->Param(kLines); ++i)
    ResetLine(record, i, record->Param(kScratchWidth));
  // Returns 1 whatever the base SetParam returned.
  return 1;
}

// The random draws come in this order: countdown, life (value, then side),
// position, velocity, its sign.
void CEffectOldFilm::ResetLine(EffectChannel* record, int line, int width) {
  int32_t* state = record->v + kLineBase + 4 * line;
  const int64_t x = record->Param(kX), areaWidth = record->Param(kWidth);
  const int64_t life = record->Param(kLife);
  // The velocity countdown starts at 10..29 frames.
  state[2] = crt::rand() % 20 + 10;
  // spread is the variation's share of the life, at least 1 so the modulo below never divides by
  // zero. Life 200 with variation 80 gives 160, so the life lands in 41..359.
  const int64_t spread =
      std::max<int64_t>(life * std::max(record->Param(kLifeVariation), 1) / 100, 1);
  const int r1 = crt::rand();
  const int r2 = crt::rand();
  // A life of at least 1 means a line never starts already spent.
  state[3] =
      Clamp32(std::max<int64_t>(r2 % 100 >= 50 ? life + r1 % spread : life - r1 % spread, 1));
  // The scratch's left edge lands in x .. x + area width - scratch width, so the scratch ends
  // inside the area. The modulus is held at 1 for areas narrower than the scratch.
  state[0] = Clamp32((x + crt::rand() % std::max<int64_t>(areaWidth + 1 - width, 1)) * 256);
  // Speed is 128..1151 in 1/256 pixel, about half a pixel to four and a half pixels per frame; a
  // coin flip then sets its sign.
  state[1] = crt::rand() % 1024 + 128;
  if (crt::rand() % 100 < 50) state[1] = -state[1];
}

void CEffectOldFilm::Print(EffectChannel* record, int) {
  // A record from a save may hold any count and width: keep to what
  // SetParam allows, so the lines stay inside the record.
  const int lines = std::min(record->Param(kLines), kMaxLines);
  const int width = std::clamp(record->Param(kScratchWidth), 1, kMaxWidth);
  const int64_t x = record->Param(kX);
  // lo and hi bound the position in 1/256 pixel. Positions stop at hi - 1, so the scratch's left
  // edge is at most x + area width - width, the same range ResetLine draws from.
  const int64_t lo = x * 256;
  const int64_t hi = (x + record->Param(kWidth) - width + 1) * 256;
  for (int i = 0; i < lines; ++i) {
    int32_t* state = record->v + kLineBase + 4 * i;
    // Life counts down first. A spent line is redrawn this same frame with a new position,
    // velocity and life.
    state[3] = Clamp32(int64_t{state[3]} - 1);
    if (state[3] <= 0) ResetLine(record, i, width);
    // The velocity countdown runs on its own. When it ends, only the speed and direction change
    // and the position stays.
    state[2] = Clamp32(int64_t{state[2]} - 1);
    if (state[2] <= 0) {
      state[2] = crt::rand() % 20 + 10;
      state[1] = crt::rand() % 1024 + 128;
      if (crt::rand() % 100 < 50) state[1] = -state[1];
    }
    int64_t position = int64_t{state[0]} + state[1];
    // A move past either edge reverses the velocity and pins the position to that edge, so a
    // scratch bounces instead of leaving the area.
    if (position >= hi) {
      state[1] = Clamp32(-int64_t{state[1]});
      position = hi - 1;
    }
    if (position < lo) {
      state[1] = Clamp32(-int64_t{state[1]});
      position = lo;
    }
    state[0] = Clamp32(position);
    // A draw chance of 30 shows each scratch in about 30 of every 100 frames. The position still
    // moves in frames where it is not drawn.
    if (crt::rand() % 100 < record->Param(kDrawChance))
      CAllGeo::BoxFill(state[0] / 256, record->Param(kY), width, record->Param(kHeight),
                       record->Param(kRed), record->Param(kGreen), record->Param(kBlue));
  }
}
