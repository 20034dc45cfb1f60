/*
 * Moves and draws three kinds of small sprites each frame: petals (#70) and fireflies (#71) keep
 * per-record state in tables owned by the object and advanced in Print, while leaves (#104) are
 * recomputed from the counter and their index alone. For petals and fireflies, a start (SetParam)
 * copies the channel's values into settings_ through TakeSettings and then seeds records with
 * InitPetal or InitFirefly, which read those settings, so TakeSettings must come first. Print
 * calls TakeSettings again each frame because settings_ is one set shared by every channel.
 * Positions are fixed point (hundredths of a pixel for petals, 1/256 for fireflies), and a record
 * marked gone (counter -1, period 0) is skipped, or reseeded when respawn is set.
 */
#include "effect/effectparticle.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>

#include "effect/calcucurve.h"
#include "effect/effectmanager.h"
#include "graphics/picture.h"
#include "graphics/screenbuffer.h"
#include "setup/random.h"

using namespace effectstart;

namespace {

// Every random draw goes through here, widened to 64 bits, so the order of draws inside an init
// decides which value each field gets.
int64_t R() { return crt::rand(); }

// A double truncated after adding 0.5, held to the int range.
int64_t Round(double v) { return ClampToInt(v + 0.5); }

int64_t Abs64(int64_t v) { return v < 0 ? -v : v; }

// v mod n into 0..n-1 (n > 0).
int64_t Modulo(int64_t v, int64_t n) { return ((v % n) + n) % n; }

}  // namespace

// --- #70 ---

// The cells' size in pixels; the emission centre, spread and velocity in
// pixels and pixels per frame; opacity and swing in percent. The reserve
// has no default.
constexpr ParamDefault CEffectHanabira::kDefaults[] = {
    Value(kDuration, 20, "duration: frames"),
    Value(kCount, 100, "count: petals, up to 300"),
    Value(kCellWidth, 100, "cell width: pixels of a petal's cell"),
    Value(kCellHeight, 100, "cell height: pixels"),
    Value(kDrawSwitch, 0, "draw switch: -1 draws nothing"),
    Value(kKinds, 1, "kinds: petal kinds, the sheet's rows"),
    Value(kCentreX, 600, "centre x: where the petals are thrown from"),
    Value(kCentreY, 300, "centre y"),
    Value(kSpread, 100, "spread: pixels round the centre"),
    Value(kVelocityX, -100, "velocity x: hundredths of a pixel a frame"),
    Value(kVelocityY, 10, "velocity y: hundredths of a pixel a frame"),
    Value(kRespawn, 0, "respawn: 1 throws a petal again when it leaves"),
    Value(kKeep, 0, "keep: 1 keeps the petals of the last start"),
    NoDefault(kReserve, "reserve: petals kept back"),
    Value(kEndOpacity, 100, "end opacity: percent at the end"),
    Value(kStartOpacity, 100, "start opacity: percent at the start"),
    Value(kSwingPercent, 100, "swing percent: of a petal's sway"),
    Value(kPeriodBase, 50, "period base: frames of a sway"),
    Value(kTurnFrames, 1, "turn frames: frames each turning cell shows"),
    Value(kReverseAllowed, 1, "reverse allowed: 1 lets a petal turn the other way"),
    Value(kOpacityCurve, 0, "opacity curve"),
    Value(kOpacityRamp, 0, "opacity ramp"),
    Value(kFramesPerStep, 1, "frames per step: frames each animation step shows"),
};
// The count and the reserve share the channel's records.
constexpr ParamClamp CEffectHanabira::kClamps[] = {
    Range(kCount, 1, kPerChannel),
    Range(kReserve, 0, kPerChannel - 1),
    SumAtMost(kCount, kReserve, Fixed(kPerChannel)),
    Range(kCount, 0, INT_MAX),
    Range(kKinds, 1, INT_MAX),
    Range(kTurnFrames, 1, INT_MAX),
    Range(kFramesPerStep, 1, INT_MAX),
};

constexpr StartTable CEffectHanabira::kTable{kNumber, 24, -1, kAfter, kDefaults, kClamps};

// settings_ still holds its defaults here, so each record starts from them: with kinds, turnFrames
// and framesPerStep 1 the counter is R() % 1 = 0, and a period base of 0 gives a period of 0 + 0 +
// 2 = 2.
CEffectHanabira::CEffectHanabira(CEffectManager* manager)
    : CTableStartEffect(manager, kTable), petals_(new Petal[kRecords]) {
  for (int k = 0; k < kRecords; ++k) InitPetal(k);
}

CEffectHanabira::~CEffectHanabira() { ReleaseTable(); }

void CEffectHanabira::ReleaseTable() { petals_.reset(); }

void CEffectHanabira::InitPetal(int k) {
  Petal& p = petals_[k];
  const Settings& s = settings_;
  // Two factors held to the int range first, so the third cannot overflow.
  const int64_t frames =
      std::min<int64_t>(int64_t{s.kinds} * s.turnFrames, INT32_MAX) * s.framesPerStep;
  // The counter picks a starting frame among kinds x turnFrames x framesPerStep, none of which is
  // below 1 (the defaults and TakeSettings), so the modulus is never zero; 3 kinds, 4 turn frames
  // and 2 frames per step give R() % 24.
  p.counter = static_cast<int>(R() % frames);
  // A spread of 0 (or below) puts every petal at the centre.
  const int64_t spread = std::max(s.spread, 0);
  // The start lies spread / 2 before the centre plus a remainder of 2 x spread; with centre 600
  // and spread 100 a non-negative draw puts x in 550..749.
  const int64_t x = spread > 0 ? R() % (2 * spread) + s.centreX - spread / 2 : s.centreX;
  const int64_t y = spread > 0 ? R() % (2 * spread) + s.centreY - spread / 2 : s.centreY;
  // Whole pixels become hundredths, the unit of x, y and the velocities.
  p.x = x * 100;
  p.y = y * 100;
  // The jitter width is half the velocity in hundredths, at least 1 so the remainder below never
  // divides by zero; velocity -100 gives jx 5000 and vx = -10000 plus R() % 5000 minus 2500.
  const int64_t jx = std::max<int64_t>(1, Abs64(int64_t{s.velX} * 100 / 2));
  const int64_t jy = std::max<int64_t>(1, Abs64(int64_t{s.velY} * 100 / 2));
  p.vx = int64_t{s.velX} * 100 + R() % jx - jx / 2;
  p.vy = int64_t{s.velY} * 100 + R() % jy - jy / 2;
  // A period base of 50 gives 0..49 + 25 + 2, so 27..76 frames for a non-negative draw; max(1,
  // ...) keeps the modulus non-zero when the base is 0 or negative.
  const int64_t period =
      R() % std::max(1, s.periodBase) + int64_t{s.periodBase} / 2 + 2;
  // The clamp keeps the period at least 1, since MovePetal takes the phase's remainder by it and
  // divides by it.
  p.period = static_cast<int>(std::clamp<int64_t>(period, 1, INT_MAX));
  p.phase = static_cast<int>(R() % p.period);
  p.reverse = 0;
  // reverse makes MovePetal step the counter down instead of up.
  if (s.reverseAllowed && R() % 100 < 50) p.reverse = 1;
}

void CEffectHanabira::TakeSettings(const EffectChannel& r) {
  Settings& s = settings_;
  s.centreX = r.Param(kCentreX);
  s.centreY = r.Param(kCentreY);
  s.spread = r.Param(kSpread);
  s.velX = r.Param(kVelocityX);
  s.velY = r.Param(kVelocityY);
  s.respawn = r.Param(kRespawn);
  // kinds, turnFrames and framesPerStep are held at 1 or more because InitPetal, MovePetal and
  // Print divide or take remainders by them.
  s.kinds = std::max(r.Param(kKinds), 1);
  s.turnFrames = std::max(r.Param(kTurnFrames), 1);
  s.reverseAllowed = r.Param(kReverseAllowed);
  s.periodBase = r.Param(kPeriodBase);
  s.framesPerStep = std::max(r.Param(kFramesPerStep), 1);
  s.cellW = r.Param(kCellWidth);
  s.cellH = r.Param(kCellHeight);
  const int w = CScreenBuffer::GetWidth(), h = CScreenBuffer::GetHeight();
  // Halved before the sign turns, so the most negative cell size cannot
  // overflow (the same value for every other size).
  s.left = -(s.cellW / 2);
  s.top = -(s.cellH / 2);
  // A petal counts as off the screen only once its centre is half a cell beyond an edge, so its
  // cell has left before the record ends.
  s.right = Clamp32(int64_t{s.cellW} / 2 + w);
  s.bottom = Clamp32(int64_t{s.cellH} / 2 + h);
  // The sway amplitude is the velocity turned a quarter turn, (-velY, velX), times the swing
  // percent, so petals sway across their drift; with velY 10 and swing 100, ampX is -1000, and
  // MovePetal's factor 0.2 makes -200 hundredths, 2 pixels, at the full sine.
  s.ampX = -static_cast<double>(s.velY) * r.Param(kSwingPercent);
  s.ampY = static_cast<double>(s.velX) * r.Param(kSwingPercent);
}

int CEffectHanabira::SetParam(EffectChannel* record, int count, const int* values, int channel) {
  CTableStartEffect::SetParam(record, count, values, channel);
  // The base call stores the parameters first; with keep set, or for a channel outside the table,
  // the petals and settings_ stay as the last start left them.
  if (record->Param(kKeep) || channel < 0 || channel >= EffectChannel::kChannels) return 1;
  TakeSettings(*record);
  // Only the first count records of this channel's block of kPerChannel are reseeded, after
  // TakeSettings because InitPetal reads settings_.
  for (int i = 0; i < record->Param(kCount); ++i) InitPetal(kPerChannel * channel + i);
  return 1;
}

void CEffectHanabira::Restore(EffectChannel* record, int channel) {
  StartAgain(record, channel);
}

void CEffectHanabira::MovePetal(Petal* p) {
  const Settings& s = settings_;
  // With one turn frame the counter stays put and the petal keeps one cell. Otherwise it steps by
  // one inside its block of turnFrames x framesPerStep and wraps: turnFrames 4 and framesPerStep 2
  // give a block of 8, so counter 15 moves forward to 8 and counter 8 moves in reverse to 15.
  if (s.turnFrames > 1) {
    const int64_t block = int64_t{s.turnFrames} * s.framesPerStep;
    const int64_t start = p->counter / block * block;
    p->counter = static_cast<int>(start + Modulo(p->counter - start + (p->reverse ? -1 : 1), block));
  }
  p->phase = (p->phase + 1) % p->period;
  // The sway follows a sine over the petal's own period; period 40 and phase 10 give sw = 1, the
  // full swing.
  const double sw = std::sin(p->phase * kTwoPi / p->period);
  p->x += p->vx + Round(sw * s.ampX * 0.2);
  p->y += p->vy + Round(sw * s.ampY * 0.2);
  const int64_t px = p->x / 100, py = p->y / 100;
  // Only the edge a petal moves toward ends it, and a zero velocity counts as moving right or
  // down; counter -1 makes Print skip or reseed the petal.
  if ((p->vx >= 0 ? px > s.right : px < s.left) || (p->vy >= 0 ? py > s.bottom : py < s.top))
    p->counter = -1;
}

void CEffectHanabira::Print(EffectChannel* record, int channel) {
  if (channel < 0 || channel >= EffectChannel::kChannels) return;
  // From the counter reaching the duration (at least 1) on, or with draw switch -1, petals are
  // neither moved nor drawn.
  if (record->Counter() >= std::max(record->Duration(), 1) || record->Param(kDrawSwitch) == -1)
    return;
  CPicture* picture = RecordPicture(*record);
  const int cw = record->Param(kCellWidth), ch = record->Param(kCellHeight);
  // The picture must hold at least one whole cell, so columns is at least 1 and the cell lambdas
  // below never divide by zero.
  if (!picture || picture->GetWidth() <= 0 || picture->GetHeight() <= 0 || cw <= 0 || ch <= 0 ||
      picture->GetWidth() < cw || picture->GetHeight() < ch)
    return;
  const int columns = picture->GetWidth() / cw;
  // Taken again each frame because settings_ is shared, and the channel drawn now need not be the
  // one whose start set it.
  TakeSettings(*record);
  const Settings& s = settings_;
  const int opacity =
      std::clamp(CalcuCurve(record->Counter(), record->Duration(), record->Param(kStartOpacity),
                            record->Param(kEndOpacity), record->Param(kOpacityRamp),
                            record->Param(kOpacityCurve)),
                 0, 100);
  // The count is held to this channel's block, so the index kPerChannel x channel + i stays inside
  // it.
  const int count = std::clamp(record->Param(kCount), 0, kPerChannel);
  for (int i = 0; i < count; ++i) {
    Petal* p = &petals_[kPerChannel * channel + i];
    // A gone petal is reseeded only with respawn, and then moves in the same frame.
    if (p->counter == -1) {
      if (!s.respawn) continue;
      InitPetal(kPerChannel * channel + i);
    }
    MovePetal(p);
    // A petal moves even at opacity 0, so its path goes on while unseen; one that has just left
    // (counter -1) is not drawn.
    if (p->counter < 0 || opacity == 0) continue;
    const int64_t px = p->x / 100, py = p->y / 100;
    if (px < s.left || px > s.right || py < s.top || py > s.bottom) continue;
    // dx and dy put the cell's centre on the petal's position.
    const int dx = static_cast<int>(px - cw / 2), dy = static_cast<int>(py - ch / 2);
    // A cell number reads the sheet row by row: with 4 columns, cell 6 is column 2 of row 1.
    auto cellX = [&](int64_t n) { return static_cast<int>(n % columns * cw); };
    auto cellY = [&](int64_t n) { return Clamp32(n / columns * ch); };
    // With several frames per step, the counter's step and the next step in its turn block are
    // drawn over each other by weight: framesPerStep 4, turnFrames 3 and counter 6 give step 1,
    // block start 0, next 2 going forward, weight 50, so at opacity 80 each cell gets 40.
    if (s.framesPerStep > 1) {
      const int64_t step = p->counter / s.framesPerStep;
      const int64_t start = step / s.turnFrames * s.turnFrames;
      int64_t next = p->reverse ? step - 1 : step + 1;
      // These two lines wrap next inside its block: past the block's end to its start, before its
      // start to its last step.
      if (next >= start + s.turnFrames) next = start;
      if (next < start) next = start + s.turnFrames - 1;
      const int weight =
          static_cast<int>(int64_t{p->counter % s.framesPerStep} * 100 / s.framesPerStep);
      picture->ChangeTransLucentBlt(dx, dy, cellX(step), cellY(step), cw, ch,
                                    opacity * (100 - weight) / 100, opacity * weight / 100,
                                    picture, cellX(next), cellY(next));
    } else if (opacity == 100) {
      // Without steps the counter itself is the cell number.
      picture->Blt(dx, dy, cellX(p->counter), cellY(p->counter), cw, ch, 1);
    } else {
      picture->TransLucentBlt3(dx, dy, cellX(p->counter), cellY(p->counter), cw, ch, opacity);
    }
  }
}

// --- #71 ---

// The emission area and velocity in 1/256 pixel steps, the glow colour,
// brightness in percent, the swing angle in degrees and its amplitude.
constexpr ParamDefault CEffectHotaru::kDefaults[] = {
    Value(kDuration, 20, "duration: frames"),
    Value(kCount, 100, "count: fireflies"),
    Value(kAreaX, Width(), "area x: where they rise from"),
    Value(kAreaY, Height(1, 1, -180), "area y"),
    Value(kAreaWidth, 100, "area width"),
    Value(kAreaHeight, 100, "area height"),
    Value(kVelocityX, 100, "velocity x: hundredths of a pixel a frame"),
    Value(kVelocityY, 100, "velocity y: hundredths of a pixel a frame"),
    Value(kRed, 255, "red: of the glow (negative darkens)", kColourShift),
    Value(kGreen, 255, "green", kColourShift),
    Value(kBlue, 255, "blue", kColourShift),
    Value(kRespawn, 0, "respawn: 1 lets a firefly rise again"),
    Value(kKeep, 0, "keep: 1 keeps the fireflies of the last start"),
    Value(kFirstRecord, 0, "first record: the first of the 600 fireflies this start uses"),
    Value(kEndBrightness, 100, "end brightness: percent at the end"),
    Value(kPeriodBase, 15, "period base: frames of a glow"),
    Value(kSwingAngle, -1, "swing angle: degrees (-1: random)"),
    Value(kSwingAmplitude, 20, "swing amplitude: pixels"),
};
constexpr ParamClamp CEffectHotaru::kClamps[] = {
    Range(kAreaWidth, 1, INT_MAX),
    Range(kAreaHeight, 1, INT_MAX),
    Range(kPeriodBase, 1, INT_MAX),
};

constexpr StartTable CEffectHotaru::kTable{kNumber, 20, -1, kAfter, kDefaults, kClamps};

// The Settings defaults (area 100 x 100 at 600, 300 and period base 15) seed the whole table here.
CEffectHotaru::CEffectHotaru(CEffectManager* manager)
    : CTableStartEffect(manager, kTable), fireflies_(new Firefly[kRecords]) {
  for (int k = 0; k < kRecords; ++k) InitFirefly(k);
}

CEffectHotaru::~CEffectHotaru() { ReleaseTable(); }

void CEffectHotaru::ReleaseTable() { fireflies_.reset(); }

void CEffectHotaru::InitFirefly(int k) {
  Firefly& f = fireflies_[k];
  const Settings& s = settings_;
  // Start in the area, in 1/256 pixels: area x 600 and width 100 give pixels 600..699 for a
  // non-negative draw.
  f.x = (R() % s.areaW + s.areaX) * 256;
  f.y = (R() % s.areaH + s.areaY) * 256;
  // The jitter spans half a pixel step, at least 1 so the remainder's divisor is non-zero;
  // velocity 100 gives vx = 25600 plus R() % 12800 minus 6400.
  const int64_t jx = std::max<int64_t>(1, Abs64(s.velX) * 128);
  const int64_t jy = std::max<int64_t>(1, Abs64(s.velY) * 128);
  f.vx = int64_t{s.velX} * 256 + R() % jx - jx / 2;
  f.vy = int64_t{s.velY} * 256 + R() % jy - jy / 2;
  const int64_t base = s.periodBase;
  // Period base 15 gives 15..74 frames for a non-negative draw; a non-zero period marks the
  // firefly live.
  f.period = static_cast<int>(std::min<int64_t>(R() % (4 * base) + base, INT_MAX));
  f.phase = static_cast<int>(R() % f.period);
}

void CEffectHotaru::HoldRecords(int* first, int* count) {
  // Summed in 64 bits so first + count cannot overflow. A range past the table's end slides back:
  // first 550 with count 100 becomes 500; first 0 with count 700 becomes -100, is clamped to 0,
  // and the count drops to 600. A negative count stays, and Print then draws nothing.
  if (int64_t{*first} + *count > kRecords) *first = Clamp32(int64_t{kRecords} - *count);
  *first = std::clamp(*first, 0, kRecords - 1);
  *count = std::min(*count, kRecords - *first);
}

void CEffectHotaru::TakeSettings(const EffectChannel& r) {
  Settings& s = settings_;
  s.areaX = r.Param(kAreaX);
  s.areaY = r.Param(kAreaY);
  // Held at 1 or more because InitFirefly takes remainders by the area sizes and by 4 x the period
  // base.
  s.areaW = std::max(r.Param(kAreaWidth), 1);
  s.areaH = std::max(r.Param(kAreaHeight), 1);
  s.velX = r.Param(kVelocityX);
  s.velY = r.Param(kVelocityY);
  s.respawn = r.Param(kRespawn);
  s.periodBase = std::max(r.Param(kPeriodBase), 1);
  s.angle = r.Param(kSwingAngle);
  s.amplitude = r.Param(kSwingAmplitude);
  // Print does not read dirX and dirY for angle -1; it picks the swing's axis itself.
  if (s.angle == -1) {
    s.dirX = 0.2;
    s.dirY = 0;
  } else {
    // Degrees become radians; the unit direction carries the 0.2 factor Print applies to the
    // swing.
    const double a = s.angle * kTwoPi / 360;
    s.dirX = std::cos(a) * 0.2;
    s.dirY = std::sin(a) * 0.2;
  }
}

int CEffectHotaru::SetParam(EffectChannel* record, int count, const int* values, int channel) {
  CTableStartEffect::SetParam(record, count, values, channel);
  int first = record->Param(kFirstRecord), n = record->Param(kCount);
  HoldRecords(&first, &n);
  // The held range is written back even with keep set, so Print reads the same records.
  record->Param(kFirstRecord) = first;
  record->Param(kCount) = n;
  if (record->Param(kKeep)) return 1;
  TakeSettings(*record);
  // Only records first..first + n - 1 are reseeded; the rest of the shared table stays as it was.
  for (int k = first; k < first + n; ++k) InitFirefly(k);
  return 1;
}

void CEffectHotaru::Restore(EffectChannel* record, int channel) {
  StartAgain(record, channel);
}

void CEffectHotaru::MakeGlow(const EffectChannel& record) {
  const int64_t duration = std::max(record.Duration(), 1);
  // Brightness percent runs linearly from 100 at counter 0 to the end brightness at the duration,
  // held to 0..100; end 0 at counter 10 of 20 gives 50.
  const int w = static_cast<int>(std::clamp<int64_t>(
      int64_t{record.Counter()} * (int64_t{record.Param(kEndBrightness)} - 100) / duration + 100, 0,
      100));
  // Byte c of a screen pixel, from the low end, takes the colour kBgr[c], so blue is byte 0.
  static constexpr int kBgr[3] = {kBlue, kGreen, kRed};
  for (int i = 0; i < 64; ++i) {
    // u and v are the pixel's offset from the spot's centre in half pixels, odd numbers -7..7, so
    // e grows from about 4 beside the centre to about 196 at a corner.
    const int u = i % 8 * 2 - 7, v = i / 8 * 2 - 7;
    const double d = std::sqrt(static_cast<double>(u * u + v * v));
    const int64_t e = static_cast<int64_t>(2 * d * d);
    for (int c = 0; c < 3; ++c) {
      const int64_t t = record.Param(kBgr[c]);
      int64_t add = 0, sub = 0;
      // A non-negative colour adds and a negative one subtracts; at brightness 100 a colour of 255
      // adds about 251 at the centre and 59 at the corners, and values outside 0..255 are clamped.
      if (t >= 0)
        add = w * (t - e) / 100;
      else
        sub = (-t - e) * w / 100;
      glow_[i][c] = static_cast<uint8_t>(std::clamp<int64_t>(add, 0, 255));
      glow_[i][3 + c] = static_cast<uint8_t>(std::clamp<int64_t>(sub, 0, 255));
    }
  }
}

void CEffectHotaru::Print(EffectChannel* record, int) {
  const int w = CScreenBuffer::GetWidth(), h = CScreenBuffer::GetHeight();
  // Settings and the record range are taken again each frame, as at a start, so the table is read
  // where SetParam seeded it.
  TakeSettings(*record);
  int first = record->Param(kFirstRecord), n = record->Param(kCount);
  HoldRecords(&first, &n);
  if (n < 1) return;
  // The spot is built once per frame from the brightness at this counter.
  MakeGlow(*record);
  uint32_t* screen = CScreenBuffer::GetBuffer();
  const Settings& s = settings_;
  for (int k = first; k < first + n; ++k) {
    Firefly& f = fireflies_[k];
    if (f.period == 0) {
      if (!s.respawn) continue;
      InitFirefly(k);
    }
    // The phase advances and wraps inside the firefly's period.
    if (++f.phase >= f.period) f.phase -= f.period;
    // g is the swing in 1/256 pixels: amplitude 20 at phase 0 gives 5120.
    const double g = std::cos(f.phase * kTwoPi / f.period) * s.amplitude * 256;
    int64_t sx = 0, sy = 0;
    if (s.angle == -1) {
      // With angle -1 the swing goes across the faster axis: moving mostly sideways it shifts y,
      // otherwise x; 5120 x 0.2 rounds to 1024, four pixels.
      const int64_t m = Round(g * 0.2);
      if (Abs64(f.vy) < Abs64(f.vx))
        sy = m;
      else
        sx = m;
    } else {
      sx = Round(g * s.dirX);
      sy = Round(g * s.dirY);
    }
    f.x += f.vx + sx;
    f.y += f.vy + sy;
    const int64_t px = f.x / 256, py = f.y / 256;
    // Only the edge a firefly moves toward ends it, within 4 pixels; period 0 marks it gone for
    // later frames.
    if ((f.vx > 0 && px > w - 4) || (f.vx < 0 && px < 4) || (f.vy > 0 && py > h - 4) ||
        (f.vy < 0 && py < 4)) {
      f.period = 0;
      continue;
    }
    // The shift floors where the division above truncates: x = -1 gives px 0 but cx -1.
    const int64_t cx = f.x >> 8, cy = f.y >> 8;
    // The spot covers cx - 4..cx + 3 and cy - 4..cy + 3 and is drawn only when all of it lies on
    // the screen.
    if (!screen || cx < 4 || cx > w - 5 || cy < 4 || cy > h - 5) continue;
    for (int i = 0; i < 64; ++i) {
      uint32_t& pixel = screen[static_cast<size_t>(cy - 4 + i / 8) * w + (cx - 4 + i % 8)];
      uint32_t out = 0;
      // Each byte saturates up by the add value, then down by the subtract value; the top byte
      // comes out 0 since only three bytes are written.
      for (int c = 0; c < 3; ++c) {
        int v = static_cast<int>(pixel >> (8 * c) & 0xFF);
        v = std::min(255, v + glow_[i][c]);
        v = std::max(0, v - glow_[i][3 + c]);
        out |= static_cast<uint32_t>(v) << (8 * c);
      }
      pixel = out;
    }
  }
}

// --- #104 ---

// The first value is kept, not used. The leaves' size in pixels, speeds in
// pixels and degrees per frame, radii in pixels.
constexpr ParamDefault CEffectKonoha::kDefaults[] = {
    NoDefault(kDuration, "unused: kept (the leaves run until the channel is reset)"),
    Value(kLeafWidth, 32, "leaf width: pixels of a leaf's cell"),
    Value(kLeafHeight, 32, "leaf height: pixels"),
    Value(kKinds, 1, "kinds: leaf kinds, the sheet's rows"),
    Value(kTurnFrames, 1, "turn frames: frames each turning cell shows"),
    Value(kCount, 100, "count: leaves"),
    Value(kSpacing, 3, "spacing: divisor of the leaves' spacing"),
    Value(kRadialSpeed, 7, "radial speed: pixels a leaf moves out a frame"),
    Value(kAngularSpeed, 15, "angular speed: degrees a frame"),
    Value(kStartRadius, 0, "start radius: pixels"),
    Value(kEndRadius, 1000, "end radius: pixels where a leaf goes"),
    Value(kDelay, 0, "delay: frames before the leaves start"),
    Value(kCentreX, Width(1, 2), "centre x: of the whirl"),
    Value(kCentreY, Height(1, 2), "centre y"),
};
constexpr ParamClamp CEffectKonoha::kClamps[] = {Range(kTurnFrames, 1, 360),
                                                 Range(kSpacing, 1, INT_MAX)};

constexpr StartTable CEffectKonoha::kTable{kNumber, 16, 999999, kAfter, kDefaults, kClamps};

CEffectKonoha::CEffectKonoha(CEffectManager* manager) : CTableStartEffect(manager, kTable) {
  for (int i = 0; i < 360; ++i) {
    const double a = i * kTwoPi / 360;
    table_[i][0] = static_cast<int>(std::cos(a) * 256 + 0.5);
    table_[i][1] = static_cast<int>(std::sin(a) * 256 + 0.5);
  }
}

void CEffectKonoha::Calcu(EffectChannel* record, int) {
  // Past 10000 frames the counter returns to the delay, so it stays bounded and the leaves run
  // from their starting places again.
  if (record->Counter() > 10000) record->Counter() = record->Param(kDelay);
}

void CEffectKonoha::Print(EffectChannel* record, int) {
  CPicture* picture = RecordPicture(*record);
  const int w = CScreenBuffer::GetWidth(), h = CScreenBuffer::GetHeight();
  const int64_t lw = record->Param(kLeafWidth), lh = record->Param(kLeafHeight);
  // A leaf larger than the picture draws nothing.
  if (!picture || lw > picture->GetWidth() || lh > picture->GetHeight()) return;
  const int kinds = record->Param(kKinds);
  const int turn = std::clamp(record->Param(kTurnFrames), 1, 360);
  // Leaves have no state of their own: each comes from the counter and its index. The count is
  // held to kMaxLeaves, and 0 or below draws nothing.
  const int count = std::min(record->Param(kCount), kMaxLeaves);
  const int divisor = std::max(record->Param(kSpacing), 1);
  const int64_t speed = record->Param(kRadialSpeed), angular = record->Param(kAngularSpeed);
  const int64_t start = record->Param(kStartRadius), end = record->Param(kEndRadius);
  const int64_t cx = record->Param(kCentreX), cy = record->Param(kCentreY);
  // span, at least 1, is the divisor of the radius's cycle.
  const int64_t span = std::max<int64_t>(1, Abs64(end - start));
  // Each leaf's angle is offset from the last by 360 / spacing; spacing 3 gives 120, so the leaves
  // take three directions in turn.
  const int step = 360 / divisor;
  // b is the angle each turn cell covers; 4 turn frames give 90 degrees.
  const int b = 360 / turn;
  int a = 0;
  for (int i = 0; i < count; ++i) {
    a = (a + step) % 360;
    // A higher index is older by that many frames; before the delay a leaf is not out yet.
    const int64_t age = int64_t{record->Counter()} + i - record->Param(kDelay);
    if (age < 0) continue;
    // The product of two script values stays within 64 bits.
    const int64_t travel = static_cast<int64_t>((static_cast<__int128>(speed) * age) % span);
    // The radius moves from the start radius toward the end one by speed a frame and jumps back
    // after span pixels: start 0, end 1000 and speed 7 at age 150 give 1050 % 1000 = 50.
    const int64_t radius = std::max<int64_t>(0, end >= start ? start + travel : start - travel);
    const int64_t turned = static_cast<int64_t>((static_cast<__int128>(angular) * age) % 360);
    // The angle adds the spin, an even share of the circle per index and the spacing offset; with
    // count 100, index 25 and spacing 3 the shares are 90 and 240 (a after 26 steps of 120), and
    // Modulo brings a negative sum into 0..359.
    const int angle =
        static_cast<int>(Modulo(turned + int64_t{i} * 360 / count + a, 360));
    // x and y are the top left of the leaf's cell, centred on its point on the circle.
    const int64_t x = cx + radius * table_[angle][0] / 256 - lw / 2;
    const int64_t y = cy + radius * table_[angle][1] / 256 - lh / 2;
    // A leaf is skipped only when it is more than its own size off the screen.
    if (x < -lw || x > w + lw - 1 || y < -lh || y > h + lh - 1) continue;
    // The cell column follows the angle, rounded to the nearest of turn directions: with 4 turn
    // frames b is 90, angle 50 gives (50 + 45) / 90 = 1 and angle 350 gives 35 / 90 = 0.
    const int column = turn < 2 ? 0 : (angle + b / 2) % 360 / b % turn;
    // Kinds are the sheet's rows, taken in turn by index.
    const int row = kinds < 2 ? 0 : i % kinds;
    picture->Blt(static_cast<int>(x), static_cast<int>(y), Clamp32(column * lw),
                 Clamp32(row * lh), Clamp32(lw), Clamp32(lh), 1);
  }
}
