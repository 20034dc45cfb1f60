/*
 * Owns one wipe per numbered slot, made from the wipe-number list by matching kind names, and
 * shares with them scratch sized to the screen: a span buffer and a random table built on first
 * call.
 */
#include "effect/allwipe.h"

#include <algorithm>
#include <cstring>

#include "graphics/screenbuffer.h"
#include "setup/random.h"

CAllWipe::CAllWipe()
    : width_(CScreenBuffer::GetWidth()), height_(CScreenBuffer::GetHeight()) {
  // Eight entries per pixel of the longer screen side; eight when the screen reports no size.
  spans_.assign(static_cast<size_t>(std::max({width_, height_, 1})) * 8, 0);
  const auto kinds = GetWipeKinds();
  // An entry repeating a number replaces the wipe made for it before.
  for (const WipeNumber& entry : GetWipeNumbers()) {
    if (entry.number < 0 || entry.number >= kSlots) continue;
    const auto kind = std::find_if(kinds.begin(), kinds.end(), [&](const WipeKind& k) {
      return std::strcmp(k.name, entry.kind) == 0;
    });
    // A kind that cannot be made leaves its slot empty.
    if (kind != kinds.end() && kind->make) slots_[entry.number].reset(kind->make(this, entry.args));
  }
}

CAllWipe::~CAllWipe() { Release(); }

void CAllWipe::Release() {
  random_.clear();
  random_.shrink_to_fit();
  spans_.clear();
  spans_.shrink_to_fit();
  // Wipes go from the highest slot down, each told to Release before it is destroyed.
  for (int n = kSlots - 1; n >= 0; --n) {
    if (!slots_[n]) continue;
    slots_[n]->Release();
    slots_[n].reset();
  }
}

CEffectSimpleWipeCommon* CAllWipe::GetWipe(int n) const {
  return n >= 0 && n < kSlots ? slots_[n].get() : nullptr;
}

void CAllWipe::Print(int n, CPicture* oldPicture, CPicture* newPicture, int progress, int max,
                     const int* oldOffset, const int* newOffset) {
  if (CEffectSimpleWipeCommon* wipe = GetWipe(n))
    wipe->Print(oldPicture, newPicture, progress, max, oldOffset, newOffset);
}

const int32_t* CAllWipe::GetRandomTable() {
  // Two values from 0 to 32767 per row, made once; null while the height is not positive.
  if (random_.empty() && height_ > 0) {
    random_.resize(static_cast<size_t>(height_) * 2);
    for (int32_t& v : random_) v = crt::rand() & 0x7FFF;
  }
  return random_.empty() ? nullptr : random_.data();
}
