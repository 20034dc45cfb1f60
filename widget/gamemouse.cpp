/*
 * Draws the mouse cursor picture as a floating layer and, in a special mode, trails of afterimages
 * or falling sparkles behind it. The constructor reads the size, hot point, trail length and
 * animation counter from the list. It also builds a table of picture names, each defaulting to the
 * base picture. Print reloads the picture when the selected config or script changes, then places
 * it by the hot point and blends the current and next animation frames. In a special mode,
 * positions are stored in a ring of 3 * trail_ entries, which DrawTrail and DrawSparkles read back
 * by distance from the newest.
 */
#include "widget/gamemouse.h"

#include <algorithm>

#include "graphics/allgeo.h"
#include "graphics/picture.h"
#include "graphics/screenbuffer.h"
#include "setup/random.h"
#include "setup/systempictures.h"

CGameMouse::CGameMouse(CFloatingLayerTable* table, int firstSlot, CNameList* list)
    : CFloatingLayer(table, firstSlot, 1, picturekeys::kMouseList, list) {
  const char* base = picturekeys::kMousePicture.defaultName;
  GetSetupInt(&trail_, "zanzouNumber");
  GetSetupInt(&specialMode_, "specialMode");
  GetSetupInt(&nc_, "mouseNumberConfig");
  GetSetupInt(&ns_, "mouseNumberScript");
  GetSetupInt(&sizeX_, "sizeX");
  GetSetupInt(&sizeY_, "sizeY");
  GetSetupInt(&hotX_, "hotPointX");
  GetSetupInt(&hotY_, "hotPointY");
  GetSetupInt(&anime_, "anime");
  GetSetupString(&base, picturekeys::kMousePicture.key);
  // Longer trails are cut at the ring's room; below 1 nothing is drawn.
  trail_ = std::clamp(trail_, 0, kMaxTrail);

  // The counts are fitted before they size names_. The table holds nc_ * ns_ names, stored script
  // by script.
  floating::FitDesignCounts(&nc_, &ns_, 1);
  names_.assign(static_cast<size_t>(nc_) * ns_, base);
  // Per-design keys are read only when there is more than one design; a missing key leaves that
  // slot on the base name.
  if (nc_ > 1 || ns_ > 1) {
    for (int s = 1; s <= ns_; ++s)
      for (int c = 1; c <= nc_; ++c)
        GetSetupString(&names_[(s - 1) * nc_ + (c - 1)],
                       floating::DesignNameKey(picturekeys::kMousePicture.key, nc_, ns_, s, c).c_str());
  }
  SetSize(sizeX_, sizeY_, 0);

  // animePattern defaults to the value of the anime key.
  int type = 1, patterns = anime_, speed = 1;
  GetSetupInt(&type, "animeType");
  GetSetupInt(&patterns, "animePattern");
  GetSetupInt(&speed, "animeSpeed");
  counter_.Set(type, patterns, speed);
  // The counter starts at zero, and Calcu(0) computes the first frame before any Print.
  counter_.SetCount(0);
  counter_.Calcu(0);

  picture_ = std::make_unique<CPicture>();
  LoadCurrent();
}

CGameMouse::~CGameMouse() = default;

const char* CGameMouse::GetFileName(int index) const {
  return index >= 0 && index < static_cast<int>(names_.size()) ? names_[index] : nullptr;
}

void CGameMouse::LoadCurrent() {
  // The index script_ * nc_ + config_ matches the order in which names_ was filled.
  floating::LoadSysPicture(picture_.get(), names_[script_ * nc_ + config_]);
  loadedConfig_ = config_;
  loadedScript_ = script_;
}

void CGameMouse::GetHotPoint(int* x, int* y) const {
  if (x) *x = hotX_;
  if (y) *y = hotY_;
}

void CGameMouse::SetSpecialMode(int mode) {
  // Changing the mode clears the ring, because the two modes store different data in it.
  if (mode != specialMode_) ringIndex_ = filled_ = recorded_ = 0;
  specialMode_ = mode;
}

void CGameMouse::Calcu(int n) { counter_.Calcu(n); }

void CGameMouse::Print(int x, int y, int number, int saveUnder) {
  if (config_ != loadedConfig_ || script_ != loadedScript_) LoadCurrent();
  // The hot point is subtracted so that the picture's hot spot lands on (x, y). Negating in 64
  // bits keeps even the lowest int from overflowing.
  const int px = floating::Offset(x, -int64_t{hotX_}), py = floating::Offset(y, -int64_t{hotY_});
  if (saveUnder) SaveUnder(px, py, 0);
  CScreenBuffer::AddDirtyRect(px, py, sizeX_, sizeY_);
  const int m = counter_.GetPattern(), next = counter_.GetNextPattern();
  const int p = counter_.GetPercent();
  if (specialMode_) {
    CScreenBuffer::SetFullRedraw(0);
    PrintSpecial(px, py, number, m);
  }
  const int row = floating::CellOffset(number, sizeY_);
  const int cell = floating::CellOffset(m, sizeX_), nextCell = floating::CellOffset(next, sizeX_);
  // A percent of 100 or more shows only the current frame, and 0 or less only the next frame.
  // Anything between cross-fades them; for example, 70 blends 70 of the current frame with 30 of
  // the next.
  if (p >= 100)
    picture_->Blt(px, py, cell, row, sizeX_, sizeY_, 1);
  else if (p <= 0)
    picture_->Blt(px, py, nextCell, row, sizeX_, sizeY_, 1);
  else
    picture_->ChangeTransLucentBlt(px, py, cell, row, sizeX_, sizeY_, p, 100 - p,
                                   picture_.get(), nextCell, row);
}

bool CGameMouse::RingEntry(int back, int* index) const {
  // back is taken modulo the ring, with 0 counting as a full lap, and positions older than what
  // has been recorded are refused. For example, with ring 6, ringIndex_ 2 and back 3, the index is
  // ((2-3)%6+6)%6 = 5.
  const int ring = 3 * trail_;
  int distance = back % ring;
  if (distance == 0) distance = ring;
  if (distance > recorded_) return false;
  *index = ((ringIndex_ - distance) % ring + ring) % ring;
  return true;
}

void CGameMouse::Record() {
  const int ring = 3 * trail_;
  // ringIndex_ moves past the slot just written, so distance 1 from it is the newest entry.
  // recorded_ stops growing at the ring size.
  ringIndex_ = (ringIndex_ + 1) % ring;
  recorded_ = std::min(recorded_ + 1, ring);
}

void CGameMouse::PrintSpecial(int x, int y, int number, int pattern) {
  if (trail_ < 1) return;
  if (specialMode_ == 1) {
    trailAt_[ringIndex_] = {x, y};
    Record();
    filled_ = std::min(filled_ + 1, trail_);
    DrawTrail(number, pattern);
  } else if (specialMode_ == 2) {
    for (int i = 0; i < kSparkles; ++i) {
      // Each sparkle starts at the cursor with a sideways step from -7 to 6 and an upward step
      // from -4 to -19.
      const int dx = crt::rand() % 14 - 7;
      const int dy = -(crt::rand() % 16) - 4;
      sparkleAt_[ringIndex_][i] = {x, y};
      sparkleStep_[ringIndex_][i] = {dx, dy};
    }
    Record();
    // Sparkle frames may fill the whole ring, while the trail counts at most trail_ images.
    filled_ = std::min(filled_ + 1, 3 * trail_);
    DrawSparkles();
  }
}

// The images start at the sixth newest position and go back three entries
// at a time, each fainter.
void CGameMouse::DrawTrail(int number, int pattern) {
  for (int i = 0; i < filled_; ++i) {
    int at = 0;
    if (!RingEntry(6 + 3 * i, &at)) continue;
    // Fades in a straight line: with trail_ 5, image 0 gets 70 percent and image 4 gets 22.
    const int percent = std::max(1, std::min(100, (trail_ - i) * 60 / trail_ + 10));
    picture_->TransLucentBlt3(trailAt_[at].x, trailAt_[at].y, floating::CellOffset(pattern, sizeX_),
                              floating::CellOffset(number, sizeY_),
                              sizeX_, sizeY_, percent);
  }
}

// Each frame's sparkles fall along a parabola; older ones are darker. Only
// the first four of each frame's ten are drawn.
void CGameMouse::DrawSparkles() {
  const int n = filled_;
  for (int a = 1; a <= n; ++a) {
    int at = 0;
    if (!RingEntry(1 + a, &at)) continue;
    // w runs from n for the newest frame down to 1 for the oldest. With n 6, the newest gets r 128
    // and the oldest r 96/6+32 = 48.
    const int w = n - a + 1;
    const int r = w * 96 / n + 32, g = w * 160 / n + 64, b = w * 128 / n + 48;
    for (int i = 0; i < kDrawnSparkles; ++i) {
      const Point o = sparkleAt_[at][i], d = sparkleStep_[at][i];
      // After a steps, a sparkle has moved a times its step and fallen a further a*a*5/2 pixels;
      // for example, a 2 adds 10.
      CAllGeo::AddBoxFill(o.x + a * d.x, o.y + a * d.y + a * a * 5 / 2, 1, 1, r, g, b, 100);
    }
  }
}
