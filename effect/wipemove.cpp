/*
 * Builds each frame of the sliding transitions: slide, doors, push, bouncing fall, slot reels,
 * centre box and zoom. Each Print returns early unless SetPicture accepts the two pictures and the
 * progress. The wipes that can be reversed then call PlayReversed before reading old_, new_ or
 * progress_, because it may swap them. Most wipes compose the frame from rectangles of the old and
 * new windows through the shared Blt. Zoom instead writes nearest-neighbour pixels straight into
 * the screen rows.
 */
#include "effect/wipemove.h"

#include <algorithm>

#include "effect/allwipe.h"
#include "effect/wipecommon.h"
#include "effect/wipeshape.h"
#include "graphics/picture.h"
#include "platform/clamp.h"

// Source coordinates are relative to the window's origin (from.x, from.y). Every 64-bit position
// and size goes through platform::ClampInt before the picture call, so callers can compute offsets
// far off screen in int64. A zero or negative size, or a window with no picture, draws nothing.
void CMovePictureWipe::Blt(const Window& from, int64_t x, int64_t y, int64_t sx, int64_t sy,
                           int64_t w, int64_t h) {
  if (w <= 0 || h <= 0 || !from.picture) return;
  from.picture->Blt(platform::ClampInt(x), platform::ClampInt(y), platform::ClampInt(sx + from.x),
                    platform::ClampInt(sy + from.y), platform::ClampInt(w), platform::ClampInt(h),
                    0);
}

// For a reversed wipe the pictures trade places and progress counts down from max_, so the forward
// geometry plays backwards; for example, max_ 100 and progress_ 30 become 70. It must follow
// SetPicture and come before anything reads old_, new_ or progress_.
void CMovePictureWipe::PlayReversed() {
  if (!reverse_) return;
  SwapPicture();
  progress_ = std::max(max_ - progress_, 0);
}

// --- #10-#17 move ---

CEffectSimpleWipeMove::CEffectSimpleWipeMove(CAllWipe* owner, const WipeArgs& args)
    : CMovePictureWipe(owner), direction_(args.arg1) {
  accept256_ = 1;
  SetReverseFlag(args.reverse);
}

void CEffectSimpleWipeMove::Print(CPicture* oldPicture, CPicture* newPicture, int progress,
                                  int max, const int* oldOffset, const int* newOffset) {
  if (!SetPicture(oldPicture, newPicture, progress, max, oldOffset, newOffset)) return;
  PlayReversed();
  // o is the progress still to come, so t and v, the height and width scaled by o out of max_,
  // shrink as the wipe advances.
  const int64_t w = screenW_, h = screenH_, o = max_ - progress_;
  const int64_t t = ScaledRange(h, o, max_), v = ScaledRange(w, o, max_);
  // The old picture stays in place; only its uncovered part is drawn.
  switch (direction_) {
    // In direction 0 the new picture is drawn t rows above its place and the old keeps the bottom
    // t rows, so the new slides down over it. Directions 1, 2 and 3 do the same from the right,
    // bottom and left, using v for the horizontal cases.
    case 0:
      Blt(old_, 0, h - t, 0, h - t, w, t);
      Blt(new_, 0, -t, 0, 0, w, h);
      break;
    case 1:
      Blt(old_, 0, 0, 0, 0, v, h);
      Blt(new_, v, 0, 0, 0, w, h);
      break;
    case 2:
      Blt(old_, 0, 0, 0, 0, w, t);
      Blt(new_, 0, t, 0, 0, w, h);
      break;
    case 3:
      Blt(old_, w - v, 0, w - v, 0, v, h);
      Blt(new_, -v, 0, 0, 0, w, h);
      break;
    default:
      break;
  }
}

// --- #18-#21 doors ---

CEffectSimpleWipeDoor::CEffectSimpleWipeDoor(CAllWipe* owner, const WipeArgs& args)
    : CMovePictureWipe(owner), mode_(args.arg1) {
  accept256_ = 1;
  SetReverseFlag(args.reverse);
}

void CEffectSimpleWipeDoor::Print(CPicture* oldPicture, CPicture* newPicture, int progress,
                                  int max, const int* oldOffset, const int* newOffset) {
  if (!SetPicture(oldPicture, newPicture, progress, max, oldOffset, newOffset)) return;
  PlayReversed();
  const int64_t w = screenW_, h = screenH_, open = max_ - progress_;
  // Mode 1 draws the new picture's left half c to the left and its right half c to the right, with
  // the old picture in the 2c-wide gap, so the halves close on the centre. w - w / 2 gives the
  // right half the extra column of an odd width. Mode 0 splits along the height the same way;
  // other modes draw nothing.
  if (mode_ == 1) {
    const int64_t c = ScaledRange(w / 2, open, max_);
    Blt(old_, w / 2 - c, 0, w / 2 - c, 0, 2 * c, h);
    Blt(new_, -c, 0, 0, 0, w / 2, h);
    Blt(new_, w / 2 + c, 0, w / 2, 0, w - w / 2, h);
  } else if (mode_ == 0) {
    const int64_t f = ScaledRange(h / 2, open, max_);
    Blt(old_, 0, h / 2 - f, 0, h / 2 - f, w, 2 * f);
    Blt(new_, 0, -f, 0, 0, w, h / 2);
    Blt(new_, 0, h / 2 + f, 0, h / 2, w, h - h / 2);
  }
}

// --- #61-#64 push ---

CEffectSimpleWipeTokoroten::CEffectSimpleWipeTokoroten(CAllWipe* owner, const WipeArgs& args)
    : CMovePictureWipe(owner), direction_(args.arg1) {
  accept256_ = 1;
}

void CEffectSimpleWipeTokoroten::Print(CPicture* oldPicture, CPicture* newPicture, int progress,
                                       int max, const int* oldOffset, const int* newOffset) {
  // These are the unit steps of the push for directions 0 to 3; the new picture sits one screen
  // behind the old along that step.
  static constexpr int kDirections[4][2] = {{0, 1}, {-1, 0}, {0, -1}, {1, 0}};
  // This is checked before SetPicture because direction_ indexes kDirections.
  if (direction_ < 0 || direction_ > 3) return;
  if (!SetPicture(oldPicture, newPicture, progress, max, oldOffset, newOffset)) return;
  const int64_t w = screenW_, h = screenH_;
  const int64_t ex = kDirections[direction_][0], ey = kDirections[direction_][1];
  // Both pictures move by the same (m, n), so they push each other with no gap. For example,
  // direction 1 (-1, 0) moves the old picture left by up to w while the new one follows at m + w.
  const int64_t m = ScaledRange(w * ex, progress_, max_), n = ScaledRange(h * ey, progress_, max_);
  Blt(old_, m, n, 0, 0, w, h);
  Blt(new_, m - w * ex, n - h * ey, 0, 0, w, h);
}

// --- #23, #73 fall ---

CEffectSimpleWipeGrav::CEffectSimpleWipeGrav(CAllWipe* owner, const WipeArgs& args)
    : CMovePictureWipe(owner), mode_(args.arg1) {
  accept256_ = 1;
}

// Returns the gap left above the falling picture: it closes over the fall, then reopens in two
// smaller bounces. For example, m 17 and h0 170 give f 9 and g 6; at p 3, r is 1/3 and the gap is
// 170 * 8/9, which rounds to 151.
int CEffectSimpleWipeGrav::Gap(int p, int m, int h0) {
  // The fall takes 9/17 of the time, the bounces 6/17 and 2/17.
  const int64_t f = std::max<int64_t>(int64_t{m} * 9 / 17, 1);
  const int64_t g = std::max<int64_t>(int64_t{m} * 6 / 17, 1);
  const double height = h0;
  double h = 0;
  if (p < f) {
    const double r = static_cast<double>(p) / static_cast<double>(f);
    h = (1 - r * r) * height;
  } else {
    // l is the acceleration that covers height from rest in f steps (height = l f^2 / 2), so l * f
    // is the impact speed. Each bounce is a parabola from the floor, started at a third of the
    // previous speed.
    const double l = 2 * height / (static_cast<double>(f) * static_cast<double>(f));
    const double v = static_cast<double>(f) * l / 3;  // a third of the impact speed
    if (p < f + g) {
      const double s = static_cast<double>(p - f);
      h = v * s - l * s * s / 2;
    } else if (p < m && m - f - g >= 0) {
      const double s = static_cast<double>(p - f - g);
      h = v / 3 * s - l * s * s / 2;
    }
  }
  // Rounding and then clamping keeps the gap within 0 and the screen height.
  return static_cast<int>(std::clamp<int64_t>(wipeshape::RoundHalfUp(h), 0, h0));
}

void CEffectSimpleWipeGrav::Print(CPicture* oldPicture, CPicture* newPicture, int progress,
                                  int max, const int* oldOffset, const int* newOffset) {
  if (!SetPicture(oldPicture, newPicture, progress, max, oldOffset, newOffset)) return;
  const int64_t w = screenW_, h0 = screenH_, h = Gap(progress_, max_, screenH_);
  // Mode 0 drops the new picture in over the old, whose bottom h rows still show. Mode 1 moves the
  // old picture down by h0 - h and shows the new picture's top h0 - h rows above it.
  if (mode_ == 0) {
    Blt(old_, 0, h0 - h, 0, h0 - h, w, h);
    Blt(new_, 0, -h, 0, 0, w, h0);
  } else if (mode_ == 1) {
    Blt(old_, 0, h0 - h, 0, 0, w, h0);
    Blt(new_, 0, 0, 0, 0, w, h0 - h);
  }
}

// --- #69-#72, #74-#77 slot reels ---

CEffectSimpleWipeSlot::CEffectSimpleWipeSlot(CAllWipe* owner, const WipeArgs& args)
    : CMovePictureWipe(owner), strips_(args.arg1), rows_(args.arg2) {
  accept256_ = 1;
}

// Returns strip i's offset in [0, 2s). The strip covers (2 kSpeed + 1) * s * (e/d)^2, a travel
// that slows quadratically to rest at p = d, and later strips stop later. At rest t is 0 and the
// offset is s. For example, m 10, n 3 and i 0 give d 6; at p 3 with s 480, e is 3 and the travel
// is 45 * 480 / 36 = 600, so the offset is (480 + 600) mod 960 = 120.
int64_t CEffectSimpleWipeSlot::Position(int i, int n, int64_t s, int p, int m) {
  static constexpr int64_t kSpeed[5] = {2, 3, 5, 4, 1};
  if (s <= 0) return 0;
  int64_t d = int64_t{m} - 1 + i - n;
  if (d <= 0) d = 1;
  const int64_t e = std::clamp<int64_t>(d - p, 0, d);
  // E^2 (2c + 1) S passes 64 bits for maxima near the int range: the
  // product is taken in 128 bits.
  const __int128 travel = static_cast<__int128>(e) * e * (2 * kSpeed[i % 5] + 1) * s;
  int64_t t = static_cast<int64_t>(travel / (static_cast<__int128>(d) * d) % (2 * s));
  // Odd strips run the opposite way.
  if (i % 2) t = (2 * s - t) % (2 * s);
  return (s + t) % (2 * s);
}

void CEffectSimpleWipeSlot::Print(CPicture* oldPicture, CPicture* newPicture, int progress,
                                  int max, const int* oldOffset, const int* newOffset) {
  if (!SetPicture(oldPicture, newPicture, progress, max, oldOffset, newOffset)) return;
  const int64_t w = screenW_, h = screenH_;
  // From max_ - 1 onward the new picture is drawn whole, without the reels.
  if (progress_ >= max_ - 1) {
    Blt(new_, 0, 0, 0, 0, w, h);
    return;
  }
  // At most five strips are drawn, one per kSpeed entry.
  const int n = std::clamp(strips_, 1, 5);
  const int64_t s = rows_ ? w : h;                  // the length of the motion
  const int64_t across = (rows_ ? h : w) / n;       // a strip's breadth
  for (int i = 0; i < n; ++i) {
    const int64_t from = i * across;
    const int64_t breadth = i == n - 1 ? (rows_ ? h : w) - from : across;
    const int64_t u = Position(i, n, s, progress_, max_);
    // Old, new, old and new are laid end to end at u - 2s, u - s, u and u + s. With u in [0, 2s)
    // they cover the screen wherever the reel stands, and at rest (u = s) the new picture sits at
    // 0.
    const Window* pictures[4] = {&old_, &new_, &old_, &new_};
    for (int k = 0; k < 4; ++k) {
      const int64_t at = u + (k - 2) * s;
      // When rows_ is set, each strip is a band of lines moving along the width; otherwise it is a
      // band of columns moving along the height.
      if (rows_)
        Blt(*pictures[k], at, from, 0, from, w, breadth);
      else
        Blt(*pictures[k], from, at, from, 0, breadth, h);
    }
  }
}

// --- #84-#87 box from the centre ---

CEffectSimpleWipeCenter::CEffectSimpleWipeCenter(CAllWipe* owner, const WipeArgs& args)
    : CMovePictureWipe(owner), mode_(args.arg1) {
  SetReverseFlag(args.reverse);
}

void CEffectSimpleWipeCenter::Print(CPicture* oldPicture, CPicture* newPicture, int progress,
                                    int max, const int* oldOffset, const int* newOffset) {
  if (!SetPicture(oldPicture, newPicture, progress, max, oldOffset, newOffset)) return;
  PlayReversed();
  const int64_t w = screenW_, h = screenH_, p = progress_;
  // Progress at either end draws one whole picture. In between, the new picture is scaled into a
  // box centred on the screen, with bw half its width and bh its full height.
  if (p <= 0) {
    Blt(old_, 0, 0, 0, 0, w, h);
    return;
  }
  if (p >= max_) {
    Blt(new_, 0, 0, 0, 0, w, h);
    return;
  }
  const int64_t bh = ScaledRange(h, p, max_), bw = ScaledRange(w, p, max_) / 2;
  const int64_t left = std::max<int64_t>(w / 2 - bw, 0), right = std::min<int64_t>(w / 2 + bw, w);
  const int64_t top = std::max<int64_t>(h / 2 - bh / 2, 0);
  const int64_t bottom = std::min<int64_t>(h / 2 + bh / 2, h);
  // Mode 1 keeps the whole old picture under the box and passes the progress out of 100 and 1 as
  // StretchBlt's last two arguments; other modes pass 100 and 0.
  if (mode_ == 1) {
    Blt(old_, 0, 0, 0, 0, w, h);
  } else {
    // The old picture only around the box.
    Blt(old_, 0, 0, 0, 0, w, top);
    Blt(old_, 0, bottom, 0, bottom, w, h - bottom);
    Blt(old_, 0, top, 0, top, left, bottom - top);
    Blt(old_, right, top, right, top, w - right, bottom - top);
  }
  // The whole new window, at screen size from its origin, is scaled into the box; an empty box
  // draws nothing.
  if (right > left && bottom > top)
    new_.picture->StretchBlt(
        platform::ClampInt(left), platform::ClampInt(top), platform::ClampInt(right - left),
        platform::ClampInt(bottom - top), new_.x, new_.y, screenW_, screenH_,
        mode_ == 1 ? platform::ClampInt(ScaledRange(100, p, max_)) : 100, mode_ == 1 ? 1 : 0);
}

// --- #80-#83 zoom ---

CEffectSimpleWipeZoom::CEffectSimpleWipeZoom(CAllWipe* owner, const WipeArgs& args)
    : CMovePictureWipe(owner), zoom_(std::max(args.arg1, 1)) {}

void CEffectSimpleWipeZoom::Print(CPicture* oldPicture, CPicture* newPicture, int progress,
                                  int max, const int* oldOffset, const int* newOffset) {
  if (!SetPicture(oldPicture, newPicture, progress, max, oldOffset, newOffset) || !Prepared32())
    return;
  const int64_t w = screenW_, h = screenH_, z = zoom_;
  // half is at least 1 even when max_ is 0 or 1.
  const int64_t half = std::max(max_ / 2, 1);
  int64_t p = progress_;
  // The first half zooms into the old picture, the second out of the new.
  if (p >= half) {
    SwapPicture();
    // p counts back down from half to 0, so the second half uses the first half's window sizes in
    // reverse order.
    p = std::min<int64_t>(max_ - p, half);
  }
  // As p goes to half, the source window's edges move from the screen edges toward the central w /
  // z by h / z region.
  const int64_t left = std::max<int64_t>(ScaledRange(w / 2 - w / z / 2, p, half), 0);
  const int64_t top = std::max<int64_t>(ScaledRange(h / 2 - h / z / 2, p, half), 0);
  const int64_t right = std::min<int64_t>(w + ScaledRange(w / 2 + w / z / 2 - w, p, half), w);
  const int64_t bottom = std::min<int64_t>(h + ScaledRange(h / 2 + h / z / 2 - h, p, half), h);
  if (right <= left || bottom <= top) return;
  // Nearest neighbour in 16.16: the source moves on by the carry of
  // fraction + step after each pixel and each line.
  const uint64_t sx = static_cast<uint64_t>(right - left) * 65536 / static_cast<uint64_t>(w);
  const uint64_t sy = static_cast<uint64_t>(bottom - top) * 65536 / static_cast<uint64_t>(h);
  // columns_ maps every screen column to its source column once per frame, so the row loop only
  // has to index it.
  columns_.resize(static_cast<size_t>(w));
  uint64_t fraction = 0;
  int64_t column = left;
  for (int64_t x = 0; x < w; ++x) {
    columns_[static_cast<size_t>(x)] = static_cast<int32_t>(column);
    fraction += sx;
    column += static_cast<int64_t>(fraction >> 16);
    fraction &= 0xFFFF;
  }
  fraction = 0;
  int64_t row = top;
  for (int y = 0; y < screenH_; ++y) {
    const uint32_t* src = OldRow(static_cast<int>(row));
    uint32_t* dst = ScreenRow(y);
    for (int64_t x = 0; x < w; ++x) dst[x] = src[columns_[static_cast<size_t>(x)]];
    fraction += sy;
    row += static_cast<int64_t>(fraction >> 16);
    fraction &= 0xFFFF;
  }
}
