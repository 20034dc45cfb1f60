/*
 * Keeps the message mode's timing between frames. Type turns frame time and speed into cells,
 * carrying thousandths of a cell; StartPage sets the auto and auto-message count-downs, which
 * StepAuto, StepCheckVoice and StepCheck then move each frame; CheckDue reads the latter two.
 */
#include "mode/messagepace.h"

#include <algorithm>
#include <cstdint>

#include "platform/clamp.h"

namespace {

// Far more cells than 64 lines of 256 cells, small enough to add safely.
constexpr int kMostCells = 1 << 20;

}  // namespace

void CMessagePace::Enter(int speedIndex, int skipUnread) {
  skipUnread_ = skipUnread;
  remainder_ = 0;
  speedIndex_ = speedIndex;
  skipNow_ = skipBefore_ = 0;
}

void CMessagePace::Type(int frameTime, int speed) {
  // Speed is in characters a second and time in milliseconds, so cells are counted in thousandths:
  // 16 ms at 40 gives 640, 0 cells with 640 carried; the next frame gives 1280, 1 cell with 280
  // carried.
  const int64_t v = static_cast<int64_t>(std::max(frameTime, 0)) * std::max(speed, 1) + remainder_;
  remainder_ = static_cast<int>(v % 1000);
  // More cells than any page holds change nothing.
  cells_ = static_cast<int>(std::min<int64_t>(v / 1000, kMostCells));
}

void CMessagePace::StartPage(bool voiced, int64_t voiceTime, int lastWait, int autoLastWait, int noVoiceWait) {
  checkElapsed_ = 0;
  if (voiced) {
    // Voice time plus wait is summed in 64 bits, and ClampInt keeps the result within int.
    autoCountdown_ = platform::ClampInt(voiceTime + lastWait);
    checkVoiceCountdown_ = platform::ClampInt(voiceTime + autoLastWait);
  } else {
    autoCountdown_ = noVoiceWait;
    checkVoiceCountdown_ = 1;
  }
  noVoiceWait_ = noVoiceWait;
}

int CMessagePace::StepAuto(bool voiced, bool on, bool typing, int frameTime) {
  if (voiced || (on && !typing)) {
    autoCountdown_ = platform::ClampInt(static_cast<int64_t>(autoCountdown_) - std::max(frameTime, 0));
    return on && autoCountdown_ <= 0 ? 1 : 0;
  }
  // Holding the count-down at the full wait means a voiceless page starts its wait only from the
  // first frame that counts.
  autoCountdown_ = noVoiceWait_;
  return 0;
}

void CMessagePace::StepCheckVoice(int frameTime) {
  checkVoiceCountdown_ = platform::ClampInt(static_cast<int64_t>(checkVoiceCountdown_) - frameTime);
}

int CMessagePace::CheckDue(int lastWait, int waitVoice) const {
  // With lastWait 500 and waitVoice set, the page turns once 500 ms have passed and the voice
  // count-down has fallen below 1.
  return checkElapsed_ >= lastWait && (waitVoice == 0 || checkVoiceCountdown_ < 1) ? 1 : 0;
}

void CMessagePace::StepCheck(int frameTime) {
  checkElapsed_ = platform::ClampInt(static_cast<int64_t>(checkElapsed_) + frameTime);
}
