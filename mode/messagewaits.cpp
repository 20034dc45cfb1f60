// CMessageWaits: the message mode's count-down and screen wait.
#include "mode/messagewaits.h"

#include "platform/clamp.h"

void CMessageWaits::StartScreen(int length) {
  length_ = length;
  counter_ = 0;
}

int CMessageWaits::ScreenLeft() const {
  const int64_t left = static_cast<int64_t>(length_) - counter_;
  return platform::ClampInt(left, 1);
}
