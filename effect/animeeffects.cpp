/*
 * Four effects started from parameter tables that draw pictures as a channel's counter advances: a
 * flip-book stepping through pictures of consecutive channels, a sprite-sheet cell moved between
 * two points, blinks and flaps that play a strip after random waits, and full-screen frames read
 * from numbered 8-bit palette files. Each keeps its state in its channel record's counter and
 * parameters; Calcu adjusts them and Print draws from them.
 */
#include "effect/animeeffects.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <vector>

#include "effect/calcucurve.h"
#include "effect/effectmanager.h"
#include "graphics/picture.h"
#include "graphics/screenbuffer.h"
#include "platform/bytereader.h"
#include "platform/files.h"
#include "platform/system.h"
#include "setup/random.h"

using namespace effectstart;

// --- #19 flip-book ---

// Opacity in percent.
constexpr ParamDefault CEffectAnime::kDefaults[] = {
    Value(kDuration, 20, "duration: frames"),
    Value(kFrames, 4, "frames: pictures of the flip-book, one a channel from the first channel on"),
    Value(kCountsPerPicture, 1, "counts per picture: frames each picture shows"),
    Value(kLoop, 0, "loop: 1 starts again after the last picture, 0 stays on it"),
    Value(kFirstChannel, 12,
          "first channel: the channel of the first picture; its number also picks the drawing: 0 opaque, 1 "
          "with the mask, others at the opacity below",
          kChannelNumber),
    Value(kSpare, 0, "unused: kept"),
    Value(kEndOpacity, 100, "end opacity: percent at the end"),
    Same(kStartOpacity, kEndOpacity, "start opacity: percent at the start"),
    Value(kCurve, 0, "curve: the opacity's progress curve"),
    Value(kRamp, 10, "ramp: its ramp"),
    Value(kLoopCounter, 0, "loop counter: 1 runs the counter round the flip-book without end"),
};
// The clamps hold frames and counts per picture to at least 1; Calcu and FrameChannel still take a
// minimum of 1 for records carrying smaller values.
constexpr ParamClamp CEffectAnime::kClamps[] = {Range(kFrames, 1, INT32_MAX),
                                                Range(kCountsPerPicture, 1, INT32_MAX)};

constexpr StartTable CEffectAnime::kTable{kNumber, 17, -1, kEach, kDefaults, kClamps};

CEffectAnime::CEffectAnime(CEffectManager* manager) : CTableStartEffect(manager, kTable) {}

// Wraps the counter within one pass of the flip-book, frames times counts per picture, multiplied
// in 64 bits; with 4 frames of 3 counts, a counter of 13 becomes 1.
void CEffectAnime::Calcu(EffectChannel* record, int) {
  if (record->Param(kLoopCounter) == 0) return;
  // Counts from a save are held to what a start allows.
  const int64_t cycle =
      int64_t{std::max(record->Param(kFrames), 1)} * std::max(record->Param(kCountsPerPicture), 1);
  record->Counter() = static_cast<int>(record->Counter() % cycle);
}

// The picture is the counter over counts per picture, wrapped with loop or held on the last
// without; its channel counts from the first channel, clamped to 0..15. First channel 12, 4
// frames, 2 counts, counter 9: picture 4, so channel 12 with loop, 15 without.
int CEffectAnime::FrameChannel(const EffectChannel& record) {
  const int frames = std::max(record.Param(kFrames), 1);
  int f = record.Counter() / std::max(record.Param(kCountsPerPicture), 1);
  f = record.Param(kLoop) != 0 ? f % frames : std::min(f, frames - 1);
  return static_cast<int>(std::clamp<int64_t>(int64_t{record.Param(kFirstChannel)} + f, 0, 15));
}

void CEffectAnime::Print(EffectChannel* record, int) {
  const int c = FrameChannel(*record);
  CPicture* picture = RecordPicture(*manager_->GetChannel(c));
  if (!picture) return;
  int x, y, w, h, sx, sy;
  manager_->GetDrawPos(c, &x, &y);
  manager_->GetDrawSize(c, &w, &h);
  manager_->GetOrigin(&sx, &sy);
  // The first channel decides how every frame is drawn.
  const int mode = record->Param(kFirstChannel);
  if (mode == 0 || mode == 1) {
    picture->Blt(x, y, sx, sy, w, h, mode);
    return;
  }
  // Any other first channel, the default 12 included, draws at the opacity CalcuCurve gives for
  // the counter within the duration.
  const int percent =
      CalcuCurve(record->Counter(), record->Duration(), record->Param(kStartOpacity),
                 record->Param(kEndOpacity), record->Param(kRamp), record->Param(kCurve));
  picture->TransLucentBlt3(x, y, sx, sy, w, h, percent);
}

// --- #63 sprite sheet ---

// The cells' size and the positions in pixels, opacity in percent.
constexpr ParamDefault CEffectKomaAnime::kDefaults[] = {
    Value(kDuration, 20, "duration: frames (nothing is drawn once it has run)"),
    Value(kCellWidth, 64, "cell width: pixels of a cell of the sheet"),
    Value(kCellHeight, 64, "cell height: pixels"),
    Value(kCountsPerCell, 1, "counts per cell: frames each cell shows"),
    Value(kEndX, 0, "end x: where the cell is drawn at the end"),
    Value(kEndY, 0, "end y"),
    Same(kStartX, kEndX, "start x: where it is drawn at the start"),
    Same(kStartY, kEndY, "start y"),
    Value(kMode, 0, "mode: 0 opaque, 1 with the mask, 2 at the opacity below, others with the mask"),
    Value(kCells, 0, "cells: played in turn, then again (0: all cells once)"),
    Value(kEndOpacity, 100, "end opacity: percent at the end (mode 2)"),
    Value(kStartOpacity, 100, "start opacity: percent at the start (mode 2)"),
    Value(kSpare1, 100, "unused: kept (not 100 keeps the screen redrawn)"),
    Value(kSpare2, 0, "unused: kept (not 0 keeps the screen redrawn)"),
    Value(kLoopLength, 0, "loop length: frames after which the counter starts again (0: never)"),
};

constexpr StartTable CEffectKomaAnime::kTable{kNumber, 16, -1, kAfter, kDefaults};

CEffectKomaAnime::CEffectKomaAnime(CEffectManager* manager) : CTableStartEffect(manager, kTable) {}

// A positive loop length wraps the counter; with 30, a counter of 30 becomes 0 and the cell and
// position start over.
void CEffectKomaAnime::Calcu(EffectChannel* record, int) {
  if (record->Param(kLoopLength) > 0) record->Counter() %= record->Param(kLoopLength);
}

// Returns 0 only when the cell stays in one place in mode 0 with start opacity 100 and both kept
// values at their defaults; only then does Print mark the cell's rectangle dirty itself.
int CEffectKomaAnime::CheckBusy(EffectChannel* record, int) {
  const EffectChannel& r = *record;
  return r.Param(kEndX) != r.Param(kStartX) || r.Param(kEndY) != r.Param(kStartY) ||
                 r.Param(kMode) != 0 || r.Param(kStartOpacity) != 100 || r.Param(kSpare1) != 100 ||
                 r.Param(kSpare2) != 0
             ? 1
             : 0;
}

void CEffectKomaAnime::Print(EffectChannel* record, int channel) {
  CPicture* picture = RecordPicture(*record);
  if (!picture || record->Counter() >= record->Duration()) return;
  const EffectChannel& r = *record;
  // Position and opacity move by t over d, d being one less than the duration and t the counter
  // held to 0..d-1; duration 20, x from 0 to 190, counter 10: x = 190 * 10 / 19 = 100. A duration
  // of 1 or less draws at the start.
  int64_t d = int64_t{r.Duration()} - 1, t = 0;
  if (d < 1)
    d = 1;
  else
    t = std::clamp<int64_t>(r.Counter(), 0, d - 1);
  const int x = Clamp32((int64_t{r.Param(kEndX)} - r.Param(kStartX)) * t / d + r.Param(kStartX));
  const int y = Clamp32((int64_t{r.Param(kEndY)} - r.Param(kStartY)) * t / d + r.Param(kStartY));
  const int cw = r.Param(kCellWidth), ch = r.Param(kCellHeight);
  if (cw < 1 || ch < 1) return;
  const int columns = picture->GetWidth() / cw, rows = picture->GetHeight() / ch;
  if (columns < 1 || rows < 1) return;
  // Cells are numbered row by row: t over counts per cell, wrapped by a positive cell count. A
  // 256-pixel-wide sheet of 64-pixel cells has 4 columns, so cell 6 is taken from (128, 64).
  int64_t f = t / std::max(r.Param(kCountsPerCell), 1);
  if (r.Param(kCells) > 0) f %= r.Param(kCells);
  const int sx = Clamp32(f % columns * cw), sy = Clamp32(f / columns * ch);
  switch (r.Param(kMode)) {
    case 0:
      picture->Blt(x, y, sx, sy, cw, ch, 0);
      break;
    case 2: {
      // Mode 2 blends from start to end opacity along the same t over d; a result of exactly 100
      // uses the mask instead.
      const int percent = Clamp32(r.Param(kStartOpacity) +
                                  (int64_t{r.Param(kEndOpacity)} - r.Param(kStartOpacity)) * t / d);
      if (percent == 100)
        picture->MaskBlt(x, y, sx, sy, cw, ch);
      else
        picture->TransLucentBlt3(x, y, sx, sy, cw, ch, percent);
      break;
    }
    default:
      picture->Blt(x, y, sx, sy, cw, ch, 1);
      break;
  }
  if (CheckBusy(record, channel) == 0) CScreenBuffer::AddDirtyRect(x, y, cw, ch);
}

// --- #98 blinks and mouth flaps ---

// The cells' size in pixels, waits in frames with their spreads and the
// double-blink chance in percent.
constexpr ParamDefault CEffectMePachiKuchiPaku::kDefaults[] = {
    Value(kDuration, 9999, "unused: kept (the blinks run until the channel is reset)"),
    Value(kCellWidth, 32, "cell width: pixels of a cell of the strip"),
    Value(kCellHeight, 32, "cell height: pixels"),
    Value(kCells, 2, "cells: of one blink or flap, side by side in the strip"),
    Value(kPictureChannel, -1, "picture channel: the channel holding the strip (-1: this one)", kChannelOrThis),
    Value(kPingPong, 0, "ping-pong: 1 plays the cells forth and back"),
    Value(kFlags, 0, "flags: 1 speech mode (flaps only while a voice plays), 2 drawn with the mask; add them"),
    Value(kCountsPerCell, 1, "counts per cell: frames each cell shows"),
    Value(kWaitMean, 40, "wait: mean frames between blinks"),
    Value(kWaitSpread, 80, "wait spread: percent of the wait the waits vary by"),
    Value(kSpeechWaitMean, 4, "speech wait: mean frames between flaps in speech mode"),
    Value(kSpeechWaitSpread, 80, "speech wait spread: percent"),
    Value(kDoubleBlink, 0, "double blink: percent chance that a blink turns back at its last cell"),
};
constexpr ParamClamp CEffectMePachiKuchiPaku::kClamps[] = {Range(kCountsPerCell, 1, INT32_MAX)};

constexpr StartTable CEffectMePachiKuchiPaku::kTable{kNumber, 13, 9999, kAfter, kDefaults, kClamps};
static_assert(CEffectMePachiKuchiPaku::kTimer >= CEffectMePachiKuchiPaku::kTable.max,
              "the timer and the wait follow the values");

CEffectMePachiKuchiPaku::CEffectMePachiKuchiPaku(CEffectManager* manager)
    : CTableStartEffect(manager, kTable) {}

// Each start draws a new wait and sets the timer to 0; the result is 1 whatever the base returns.
int CEffectMePachiKuchiPaku::SetParam(EffectChannel* record, int count, const int* values,
                                      int channel) {
  CTableStartEffect::SetParam(record, count, values, channel);
  NewWait(record);
  return 1;
}

// The wait is the mean plus rand() % c less c / 2, c being twice the spread percent of the mean
// and at least 1, and the wait at least 1. Mean 40, spread 80: c = 64, waits 8 to 71; the speech
// defaults give 1 to 6.
void CEffectMePachiKuchiPaku::NewWait(EffectChannel* record) {
  const bool speech = (record->Param(kFlags) & 1) != 0;
  const int64_t base = record->Param(speech ? kSpeechWaitMean : kWaitMean),
                spread = record->Param(speech ? kSpeechWaitSpread : kWaitSpread);
  const int64_t c = std::max<int64_t>(spread * 2 * base / 100, 1);
  record->Param(kWait) = Clamp32(std::max<int64_t>(base + crt::rand() % c - c / 2, 1));
  record->Param(kTimer) = 0;
}

// Each frame zeroes the counter and advances the timer, held below overflow; a play starts once
// the timer reaches the wait. Cells 2, counts 1, wait 40: timer 40 shows cell 0, 41 cell 1, and at
// 42 the play ends and a new wait is drawn.
void CEffectMePachiKuchiPaku::Calcu(EffectChannel* record, int) {
  EffectChannel& r = *record;
  r.Counter() = 0;
  if (r.Param(kTimer) < INT32_MAX) ++r.Param(kTimer);
  if (r.Param(kTimer) < r.Param(kWait)) return;
  const int64_t step = std::max(r.Param(kCountsPerCell), 1), cells = r.Param(kCells);
  int64_t b = int64_t{r.Param(kTimer)} - r.Param(kWait);
  bool end = false;
  // On the frame the last cell starts, the double-blink chance is drawn once: with ping-pong the
  // timer jumps two cells' counts ahead, without it the play ends there.
  if (r.Param(kDoubleBlink) > 0 && b == step * (cells - 1) &&
      crt::rand() % 100 < r.Param(kDoubleBlink)) {
    if (r.Param(kPingPong) != 0) {
      r.Param(kTimer) = Clamp32(r.Param(kTimer) + 2 * step);
      b += 2 * step;
    } else {
      end = true;
    }
  }
  if (r.Param(kPingPong) != 0 ? b >= step * (2 * cells - 2) : b >= step * cells) end = true;
  if (!end) return;
  NewWait(record);
  CScreenBuffer::SetFullRedraw(0);
}

// -1 while waiting; otherwise the frames since the wait over counts per cell, mirrored past the
// last cell with ping-pong, so with 3 cells steps 3 and 4 show cells 2 and 1.
int CEffectMePachiKuchiPaku::Cell(const EffectChannel& r) {
  if (r.Param(kTimer) < r.Param(kWait)) return -1;
  const int64_t cells = r.Param(kCells);
  int64_t s = (int64_t{r.Param(kTimer)} - r.Param(kWait)) / std::max(r.Param(kCountsPerCell), 1);
  if (r.Param(kPingPong) != 0 && s >= cells) s = 2 * cells - s - 1;
  return Clamp32(std::max<int64_t>(s, 0));
}

void CEffectMePachiKuchiPaku::Print(EffectChannel* record, int channel) {
  const int s = Cell(*record);
  if (s < 0 || ((record->Param(kFlags) & 1) != 0 && manager_->GetEffectSpeed() == 0)) return;
  // The strip may sit on another channel; it is drawn at that channel's position, cell s taken at
  // s cell widths along the strip's top row, with flag 2 choosing Blt mode 1.
  const int from = record->Param(kPictureChannel) == -1 ? channel : record->Param(kPictureChannel);
  const EffectChannel* shown = manager_->GetChannel(from);
  CPicture* picture = shown ? RecordPicture(*shown) : nullptr;
  if (!picture) return;
  int x, y;
  manager_->GetDrawPos(from, &x, &y);
  const int w = record->Param(kCellWidth), h = record->Param(kCellHeight);
  picture->Blt(x, y, Clamp32(int64_t{w} * s), 0, w, h, (record->Param(kFlags) & 2) != 0 ? 1 : 0);
  CScreenBuffer::AddDirtyRect(x, y, w, h);
}

// --- #79 full-screen frames ---

std::string AnimeFramePath(int animation, int frame) {
  if (animation < 0 || animation > 999 || frame < 0 || frame > 999) return {};
  char path[32];
  std::snprintf(path, sizeof path, "dwq\\an\\an%03d%03d.dwq", animation, frame);
  return path;
}

AnimeFrameResult DrawAnimeFrame(platform::ByteReader& in, uint32_t* screen, int w, int h,
                                uint8_t* row) {
  // A 64-byte block, a 14-byte block and a 40-byte info block come first; only the little-endian
  // bit count at offset 14 and the colours used at offset 32 are read, and anything but 8 bits or
  // over 256 colours is refused, 0 colours meaning 256.
  uint8_t headers[64 + 14 + 40];
  if (!in.Read(headers, sizeof headers)) return AnimeFrameResult::kRefused;
  const uint8_t* info = headers + 64 + 14;
  const int bits = info[14] | info[15] << 8;
  uint32_t used = 0;
  platform::ByteReader::U32At(info, 40, 32, &used);
  if (bits != 8 || used > 256) return AnimeFrameResult::kRefused;
  if (used == 0) used = 256;
  // Entries beyond the colours used stay black.
  std::array<uint32_t, 256> palette{};
  for (uint32_t i = 0; i < used; ++i) {
    uint8_t bgra[4];
    if (!in.Read(bgra, 4)) return AnimeFrameResult::kRefused;
    palette[i] = uint32_t{bgra[2]} << 16 | uint32_t{bgra[1]} << 8 | bgra[0];
  }
  // Then one byte per pixel, w a row, filling the screen top row first; a short file leaves the
  // rows already drawn and reports kShort. row must hold at least w bytes.
  for (int y = 0; y < h; ++y) {
    if (!in.Read(row, static_cast<size_t>(w))) return AnimeFrameResult::kShort;
    uint32_t* out = screen + static_cast<size_t>(y) * w;
    for (int x = 0; x < w; ++x) out[x] = palette[row[x]];
  }
  return AnimeFrameResult::kDrawn;
}

constexpr ParamDefault CEffectFullAnime::kDefaults[] = {
    Value(kDuration, 20, "duration: frames"),
    Value(kAnimation, 0, "animation: its number (files dwq/an/anAAAFFF.dwq)", Takes{0, 999}),
    Value(kCountsPerFrame, 1, "counts per frame: frames each file shows"),
    Value(kSkipSame, 0, "skip same: 1 leaves the screen as it is while the file does not change"),
};

constexpr StartTable CEffectFullAnime::kTable{kNumber, 16, -1, kAfter, kDefaults};

CEffectFullAnime::CEffectFullAnime(CEffectManager* manager) : CTableStartEffect(manager, kTable) {}

// Clearing the last frame makes the first Print after a start draw even with skip same; lastFrame_
// belongs to the effect, not to a channel record.
int CEffectFullAnime::SetParam(EffectChannel* record, int count, const int* values, int channel) {
  lastFrame_ = -1;
  return CTableStartEffect::SetParam(record, count, values, channel);
}

void CEffectFullAnime::Print(EffectChannel* record, int) {
  // The frame is the counter, held to 0..duration-1, over counts per frame; duration 20, 4 counts,
  // counter 9: frame 2. A duration of 0 or less shows frame 0.
  int64_t d = record->Duration(), counter = record->Counter();
  if (d <= 0) d = 1, counter = 0;
  const int64_t t = std::clamp<int64_t>(counter, 0, d - 1);
  const int frame = static_cast<int>(t / std::max(record->Param(kCountsPerFrame), 1));
  if (record->Param(kSkipSame) != 0 && frame == lastFrame_) return;
  // Recorded before the file is opened, so with skip same a frame whose file is missing is not
  // tried again until the frame changes.
  lastFrame_ = frame;
  uint32_t* screen = CScreenBuffer::GetBuffer();
  const int w = CScreenBuffer::GetWidth(), h = CScreenBuffer::GetHeight();
  const std::string path = AnimeFramePath(record->Param(kAnimation), frame);
  if (!screen || w < 1 || h < 1 || path.empty()) return;
  FILE* file = platform::FileOpen(path, "rb");
  if (!file) return;
  platform::ByteReader in(file, -1);
  std::vector<uint8_t> own;
  uint8_t* row = manager_->GetWorkBuffer();
  if (manager_->GetWorkBufferSize() < w) {
    own.resize(static_cast<size_t>(w));
    row = own.data();
  }
  const AnimeFrameResult result = DrawAnimeFrame(in, screen, w, h, row);
  std::fclose(file);
  // A missing frame is part of the animation; a broken one is the author's
  // to know about.
  if (result == AnimeFrameResult::kRefused)
    platform::DebugPrintf("%s: not an 8-bit frame of at most 256 colours; not drawn\n", path.c_str());
  else if (result == AnimeFrameResult::kShort)
    platform::DebugPrintf("%s: shorter than the screen; drawn as far as it goes\n", path.c_str());
}
