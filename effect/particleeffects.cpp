/*
 * Draws particle overlays: snow flakes and petals cut from a sprite sheet, and rain streaks drawn
 * as lines. CParticleSheetEffect loads the sheet once in its constructor, trying a second picture
 * key if the first fails. It reports a missing sheet once, and makes Move run at most once a
 * frame: Tick clears moved_, and the first Print after it moves every particle. Flakes and petals
 * keep a field position and a screen position tied by their size class's scale, and Fall is given
 * each particle's sway step for its phase. Rain copies its values into p_ when it starts, moves
 * the drops in Calcu and draws them in Print.
 */
#include "effect/particleeffects.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "effect/calcucurve.h"
#include "graphics/allgeo.h"
#include "graphics/picture.h"
#include "graphics/pictureloader.h"
#include "graphics/screenbuffer.h"
#include "platform/system.h"
#include "setup/random.h"
#include "setup/systempictures.h"

using namespace effectstart;

namespace {

// a x b, or a + b, held to the 64-bit range (script values make any
// slant and speed).
int64_t Saturate(__int128 v) {
  // The value is clamped while still 128 bits wide, so sums and products beyond the 64-bit range
  // stop at its ends.
  return static_cast<int64_t>(std::clamp<__int128>(v, INT64_MIN, INT64_MAX));
}
int64_t MulSat(int64_t a, int64_t b) { return Saturate(static_cast<__int128>(a) * b); }
int64_t AddSat(int64_t a, int64_t b) { return Saturate(static_cast<__int128>(a) + b); }

// One draw of the random generator, taken modulo n (0 when n is not
// positive: the draw is made all the same, so the order never shifts).
int64_t RandomBelow(int64_t n) {
  const int r = crt::rand();
  return n > 0 ? r % n : 0;
}

int ScreenW() { return CScreenBuffer::GetWidth(); }
int ScreenH() { return CScreenBuffer::GetHeight(); }

// A field coordinate on the screen at a depth scale.
int FieldToScreen(int field, int scale) { return static_cast<int>(int64_t{field} * scale / 2560); }

// A field position drawn for the depth scale: value x 64 / scale.
int AtDepth(int64_t value, int scale) { return static_cast<int>(value * 64 / scale); }

// The step of a sway table entry, rounded as the tables always were.
int SwayStep(double v) { return static_cast<int>(v); }

// The scale and sprite size of each class are equal. Each band is the sheet row where a class
// starts, the running sum of the sizes above it: 64, 64 + 48 = 112, then 144, 168 and 184.
constexpr int kSnowScale[6] = {64, 48, 32, 24, 16, 8};
constexpr int kSnowSize[6] = {64, 48, 32, 24, 16, 8};
constexpr int kSnowBand[6] = {0, 64, 112, 144, 168, 184};
constexpr int kPetalScale[3] = {32, 16, 8};
constexpr int kPetalSize[3] = {32, 16, 8};
constexpr int kPetalBand[3] = {0, 32, 48};

const char kSnowMissing[] =
    "ta_eff_snow.dwq \x96\x94\x82\xcd eff_snow.dwq\x82\xaa\x8c\xa9\x82\xc2\x82\xa9\x82\xe8\x82\xdc"
    "\x82\xb9\x82\xf1";
const char kPetalMissing[] =
    "ta_eff_saku.dwq \x96\x94\x82\xcd eff_saku.dwq\x82\xaa\x8c\xa9\x82\xc2\x82\xa9\x82\xe8\x82\xdc"
    "\x82\xb9\x82\xf1";

// Both ends are inclusive, and a low above high draws no class.
bool ClassDrawn(int sizeClass, int low, int high) { return sizeClass >= low && sizeClass <= high; }

}  // namespace

CParticleSheetEffect::CParticleSheetEffect(CEffectManager* manager, const StartTable& table,
                                           const picturekeys::PictureKey& first,
                                           const picturekeys::PictureKey& second, const char* missing)
    : CTableStartEffect(manager, table), sheet_(std::make_unique<CPicture>()), missing_(missing) {
  // report is read from the quiet-load guard, and the message box is shown only after the guard's
  // scope has ended.
  int report = 0;
  {
    const CQuietPictureLoads quiet;
    report = quiet.WasOn();
    loaded_ = sheet_->LoadDWQ(picturekeys::LoaderName(first).c_str(), 0);
    if (!loaded_) loaded_ = sheet_->LoadDWQ(picturekeys::LoaderName(second).c_str(), 1);
    // The load result is stored as 0 or 1.
    loaded_ = loaded_ ? 1 : 0;
  }
  if (!loaded_ && report) platform::MessageBox(nullptr, missing, "Error", MB_OK);
}

CParticleSheetEffect::~CParticleSheetEffect() = default;

// Clearing moved_ lets the next Print move the particles once more.
void CParticleSheetEffect::Tick(EffectChannel*, int) { moved_ = 0; }

// The missing-sheet error is written once per effect object, and every later call only returns
// true.
bool CParticleSheetEffect::DrawsNothing() {
  if (loaded_) return false;
  if (!toldMissing_) platform::ErrorOutput(missing_);
  toldMissing_ = true;
  return true;
}

// Several channels printing this effect in one frame share a single move.
void CParticleSheetEffect::MoveOncePerFrame() {
  if (moved_) return;
  Move();
  moved_ = 1;
}

// --- #14, #57 ---

constexpr ParamDefault CEffectSnowCommon::kDefaults[] = {
    Value(kDuration, 20, "duration: frames"),
    Value(kSmallest, 0, "smallest: the smallest flake class drawn, 0 (64 pixels) .. 5 (8 pixels); -1 means 0"),
    Value(kLargest, 5, "largest: the largest class number drawn (-1: the largest there is)", Takes{-1, 5}),
};

constexpr StartTable CEffectSnow::kTable{kNumber, 3, -1, kAfter, kDefaults};
constexpr StartTable CEffectSnow2::kTable{kNumber, 3, -1, kAfter, kDefaults};

CEffectSnowCommon::CEffectSnowCommon(CEffectManager* manager, const StartTable& table)
    : CParticleSheetEffect(manager, table, picturekeys::kSnowPicture, picturekeys::kSnowPicture2, kSnowMissing) {
  // Seeds every flake at full count before any start.
  Init(kMaxFlakes, 0);
  BuildTables();
}

void CEffectSnowCommon::Init(int a, int) {
  // A count of 0 means the maximum, and any other count is held to 1..kMaxFlakes.
  int n = a == 0 ? kMaxFlakes : a;
  active_ = std::clamp(n, 1, kMaxFlakes);
}

void CEffectSnowCommon::BuildTables() {
  // sway_[n - 20][j] is the change between successive cosine samples over a period of n frames,
  // times 1000. For example n = 20 and j = 0 give (0.951 - 1) x 1000 + 0.5, about -48.4, stored as
  // -48. Periods 20..29 match the ones Seed draws.
  for (int n = 20; n < 30; ++n)
    for (int j = 0; j < n; ++j)
      sway_[n - 20][j] =
          SwayStep((std::cos((j + 1) * kTwoPi / n) - std::cos(j * kTwoPi / n)) * 1000 + 0.5);
  for (int i = 0; i < active_; ++i) Seed(&flakes_[i]);
}

void CEffectSnowCommon::Seed(Flake* f) {
  const int r = static_cast<int>(RandomBelow(25600));
  // Out of 25600 draws, only r = 0 gives class 0 and r = 1..9 give class 1. Class 2 covers
  // 10..1999, class 3 2000..5999, class 4 6000..13999 and class 5 the rest, so small flakes
  // dominate.
  f->sizeClass = r <= 0 ? 0 : r <= 9 ? 1 : r < 2000 ? 2 : r <= 5999 ? 3 : r > 13999 ? 5 : 4;
  f->variant = static_cast<int>(RandomBelow(4));
  // A position drawn over 40 times the screen size lands at the same screen point for every class.
  // For example fx = 12800 at scale 32 becomes field 25600, which FieldToScreen turns into 320,
  // that is 12800 / 40.
  const int64_t fx = RandomBelow(int64_t{ScreenW()} * 40);
  const int64_t fy = RandomBelow(int64_t{ScreenH()} * 40);
  f->speedX = static_cast<int>(RandomBelow(300)) - 150;
  f->speedY = static_cast<int>(RandomBelow(200)) + 500;
  f->phase = 0;
  f->period = static_cast<int>(RandomBelow(10)) + 20;
  f->fieldX = AtDepth(fx, kSnowScale[f->sizeClass]);
  f->fieldY = AtDepth(fy, kSnowScale[f->sizeClass]);
  Place(f);
}

void CEffectSnowCommon::Place(Flake* f) {
  f->screenX = FieldToScreen(f->fieldX, kSnowScale[f->sizeClass]);
  f->screenY = FieldToScreen(f->fieldY, kSnowScale[f->sizeClass]);
}

int CEffectSnowCommon::SetParam(EffectChannel* record, int count, const int* values, int channel) {
  // Every start reseeds all flakes, so a restarted snow begins from fresh positions.
  BuildTables();
  return CTableStartEffect::SetParam(record, count, values, channel);
}

void CEffectSnowCommon::Restore(EffectChannel* record, int channel) { StartAgain(record, channel); }

void CEffectSnowCommon::Move() {
  const int h = ScreenH();
  for (int i = 0; i < active_; ++i) {
    Flake& f = flakes_[i];
    if (++f.phase >= f.period) f.phase = 0;
    // The period picks the sway row and the phase cycles through 0..period - 1. Snow passes 0 as
    // its vertical sway.
    Fall(&f, sway_[f.period - 20][f.phase], 0, h, this);
  }
}

void CEffectSnowCommon::Print(EffectChannel* record, int) {
  MoveOncePerFrame();
  if (DrawsNothing()) return;
  // -1 at either end widens the drawn range to that end of the classes.
  const int low = record->Param(kSmallest) == -1 ? 0 : record->Param(kSmallest);
  const int high = record->Param(kLargest) == -1 ? kClasses - 1 : record->Param(kLargest);
  for (int i = 0; i < active_; ++i) {
    const Flake& f = flakes_[i];
    if (!ClassDrawn(f.sizeClass, low, high)) continue;
    const int size = kSnowSize[f.sizeClass];
    sheet_->Blt(f.screenX, f.screenY, f.variant * size, kSnowBand[f.sizeClass], size, size, 1);
  }
}

// --- #12 ---

// The first value is kept, not used.
constexpr ParamDefault CEffectFlower::kDefaults[] = {
    Value(kDuration, 20, "unused: kept (the petals fall for 99999 frames)"),
    Value(kSmallest, 0, "smallest: the first petal size class drawn"),
    Value(kLargest, 2, "largest: the last size class drawn"),
    Value(kDrawn, kPetals / 2, "drawn: petals drawn, at most the 200 petals"),
};
constexpr ParamClamp CEffectFlower::kClamps[] = {AtMost(kDrawn, Fixed(kPetals))};

constexpr StartTable CEffectFlower::kTable{kNumber, 4, 99999, kAfter, kDefaults, kClamps};

CEffectFlower::CEffectFlower(CEffectManager* manager)
    : CParticleSheetEffect(manager, kTable, picturekeys::kPetalPicture, picturekeys::kPetalPicture2,
                           kPetalMissing) {}

// The horizontal sway is a cosine step shifted by a quarter period and scaled by 2000. The
// vertical sway is sin - 0.8 over half a period, repeated and scaled by 300, so most of it is
// negative.
void CEffectFlower::Init(int, int) {
  for (int n = 30; n < 40; ++n)
    for (int j = 0; j < n; ++j) {
      swayX_[n - 30][j] = SwayStep(
          (std::cos((j + n / 4 + 1) * kTwoPi / n) - std::cos((j + n / 4) * kTwoPi / n)) * 2000 +
          0.5);
      swayY_[n - 30][j] = SwayStep((std::sin((j % (n / 2)) * kTwoPi / n) - 0.8) * 300);
    }
  for (int i = 0; i < kPetals; ++i) {
    // The first 50 petals are class 2 (8 pixels) and the next 35 are class 1. Because kDrawn takes
    // petals from index 0, small counts draw the small petals first.
    petals_[i].sizeClass = i < 50 ? 2 : i < 85 ? 1 : 0;
    Seed(&petals_[i]);
  }
}

void CEffectFlower::Seed(Petal* p) {
  p->frame = 0;
  const int64_t fx = RandomBelow(int64_t{ScreenW()} * 40);
  const int64_t fy = RandomBelow(int64_t{ScreenH()} * 40);
  p->speedX = static_cast<int>(RandomBelow(600)) - 300;
  p->speedY = static_cast<int>(RandomBelow(150)) + 200;
  p->phase = 0;
  p->period = static_cast<int>(RandomBelow(10)) + 30;
  p->fieldX = AtDepth(fx, kPetalScale[p->sizeClass]);
  p->fieldY = AtDepth(fy, kPetalScale[p->sizeClass]);
  Place(p);
}

void CEffectFlower::Place(Petal* p) {
  p->screenX = FieldToScreen(p->fieldX, kPetalScale[p->sizeClass]);
  p->screenY = FieldToScreen(p->fieldY, kPetalScale[p->sizeClass]);
  // c runs 0..7 over a period, and the frame goes 0..4 and back down through 3, 2, 1, so the
  // sheet's five frames play forward and then in reverse.
  const int c = p->phase * 8 / p->period;
  p->frame = c < 5 ? c : 8 - c;
}

void CEffectFlower::Move() {
  const int h = ScreenH();
  for (Petal& p : petals_) {
    if (++p.phase >= p.period) p.phase = 0;
    Fall(&p, swayX_[p.period - 30][p.phase], swayY_[p.period - 30][p.phase], h, this);
  }
}

void CEffectFlower::Print(EffectChannel* record, int) {
  MoveOncePerFrame();
  if (DrawsNothing()) return;
  // A record from a save is held to the start's limit.
  const int drawn = std::clamp(record->Param(kDrawn), 0, kPetals);
  for (int i = 0; i < drawn; ++i) {
    const Petal& p = petals_[i];
    if (!ClassDrawn(p.sizeClass, record->Param(kSmallest), record->Param(kLargest))) continue;
    const int size = kPetalSize[p.sizeClass];
    sheet_->Blt(p.screenX, p.screenY, p.frame * size, kPetalBand[p.sizeClass], size, size, 1);
  }
}

// --- #13 ---

// The slant's base, the drops' speed in pixels per frame and the streaks'
// length in pixels.
constexpr ParamDefault CEffectRain::kDefaults[] = {
    Value(kDuration, 20, "duration: frames"),
    Value(kSlant, 30, "slant: of the drops, 256ths of a pixel across a pixel down (each drop differs by up to 8)"),
    Value(kDrops, 100, "drops: how many fall"),
    Value(kSpeed, 60, "speed: pixels a drop falls a frame (each drop up to half again)"),
    Value(kLength, 80, "length: pixels a streak is long (each between half and one and a half of it)"),
    Value(kRed, 255, "red: of the streaks", kColourPart),
    Same(kGreen, kRed, "green", kColourPart),
    Same(kBlue, kGreen, "blue", kColourPart),
};
constexpr ParamClamp CEffectRain::kClamps[] = {
    Range(kDrops, 0, kMaxDrops), Range(kSpeed, 1, INT_MAX), Range(kLength, 1, INT_MAX)};

constexpr StartTable CEffectRain::kTable{kNumber, 8, -1, kAfter, kDefaults, kClamps};

CEffectRain::CEffectRain(CEffectManager* manager) : CTableStartEffect(manager, kTable) {}

int CEffectRain::SetParam(EffectChannel* record, int count, const int* values, int channel) {
  CTableStartEffect::SetParam(record, count, values, channel);
  // The values are copied after the table's clamps are applied, and Calcu and Print read only this
  // copy.
  for (size_t i = 0; i < p_.size(); ++i) p_[i] = record->Param(static_cast<int>(i));
  const int h = ScreenH();
  for (int i = 0; i < p_[kDrops]; ++i) {
    Spawn(&drops_[i]);
    // Start heights are spread over -length..h - 1 pixels, so the screen is already full of rain
    // on the first frame; positions are kept in 256ths of a pixel.
    drops_[i].y = (RandomBelow(int64_t{h} + p_[kLength]) - p_[kLength]) * 256;
  }
  return 1;
}

void CEffectRain::Restore(EffectChannel* record, int channel) { StartAgain(record, channel); }

void CEffectRain::Spawn(Drop* d) const {
  const int64_t c = std::max(p_[kSpeed], 1);
  const int64_t half = std::max<int64_t>(c / 2, 1);
  const int64_t e = p_[kLength], f = std::max<int64_t>(e, 1);
  const int64_t w = ScreenW(), h = ScreenH();
  // Each drop's slant is the given slant plus one of -8..7.
  const int64_t g = RandomBelow(16) + p_[kSlant] - 8;
  // reach is how far a drop drifts sideways over the full height. Spawning across -reach..w +
  // reach keeps slanted rain covering both edges.
  const int64_t reach = std::llabs(h * g / 256);
  d->x = (RandomBelow(w + 2 * reach) - reach) * 256;
  d->y = -RandomBelow(c) * 256;
  // The speed is c..c + c/2 - 1, or exactly c when c is 1, and the length is about e/2..3e/2 - 1.
  d->speed = Clamp32(c + RandomBelow(half));
  d->length = Clamp32(std::max<int64_t>(e / 2, 1) + RandomBelow(f));
  d->slant = g * 256;
}

void CEffectRain::Calcu(EffectChannel*, int) {
  const int64_t bottom = int64_t{ScreenH()} * 256;
  for (int i = 0; i < p_[kDrops]; ++i) {
    Drop& d = drops_[i];
    // slant is stored times 256, so slant x speed / 256 is the sideways step in 256ths of a pixel;
    // for example slant 30 at speed 60 moves 1800, about 7 pixels a frame.
    d.x = AddSat(d.x, MulSat(d.slant, d.speed) / 256);
    d.y = AddSat(d.y, int64_t{d.speed} * 256);
    // A drop that reaches the bottom is spawned again above the top.
    if (d.y >= bottom) Spawn(&d);
  }
}

void CEffectRain::Print(EffectChannel*, int) {
  const int64_t h = ScreenH();
  for (int i = 0; i < p_[kDrops]; ++i) {
    const Drop& d = drops_[i];
    const int64_t y0 = d.y / 256;
    if (y0 >= h || y0 + d.length < 0) continue;
    // Adding 128 before the shift rounds x to the nearest pixel.
    const int64_t x0 = AddSat(d.x, 128) >> 8;
    // length x slant >> 16 is the streak's sideways run in pixels, the same drift per pixel down
    // as the drop's movement.
    CAllGeo::Line(Clamp32(x0), Clamp32(y0), Clamp32(AddSat(x0, MulSat(d.length, d.slant) >> 16)),
                  Clamp32(y0 + d.length), p_[kRed], p_[kGreen], p_[kBlue], 100);
  }
}
