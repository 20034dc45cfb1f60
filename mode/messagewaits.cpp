// CMessageWaits: the message mode's count-down and screen wait.
#include "mode/messagewaits.h"

#include <algorithm>
#include <cstdint>

void CMessageWaits::StartScreen(int kind, int length) {
  kind_ = kind;
  length_ = length;
  counter_ = 0;
}

int CMessageWaits::ScreenLeft() const {
  const int64_t left = static_cast<int64_t>(length_) - counter_;
  return static_cast<int>(std::clamp<int64_t>(left, 1, INT32_MAX));
}
