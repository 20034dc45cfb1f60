/*
 * Keeps the frame timing. ReadSettings fills and checks the frame keys, Init builds the CFrameSkip
 * controller from them, and SetFrameTime hands every new period to that controller. Waits ask
 * CalcuWaitCount how many frames to advance, which takes those frames out of the controller's lag.
 * CalcuFrameSkip turns each frame's elapsed ms into the message modes' lateness and skip
 * allowance. ReadSettings must run before Init, or the controller starts from the defaults.
 */
#include "game/framepart.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <string>

#include "game/frameskip.h"
#include "game/settingkeys.h"
#include "game/variablepart.h"
#include "savedata/gamestatus.h"

namespace {

namespace framekeys {

using Key = IntKey<CFramePart::Settings>;
using S = CFramePart::Settings;

const Key kFrameKeys[] = {
    {"frameTime", &S::frameTime},
    {"maxSkipFrame", &S::maxSkipFrame},
    {"skipAdjustFrame", &S::skipAdjustFrame},
};
}  // namespace framekeys

}  // namespace

CFramePart::CFramePart(const Links& links) : links_(links) {}

CFramePart::~CFramePart() = default;

void CFramePart::ReadSettings() {
  ReadIntKeys(links_.list, &settings_, framekeys::kFrameKeys);
  // A frame of 0 ms or less would never wait, one over a second looks hung.
  if (settings_.frameTime < 1 || settings_.frameTime > kLongestFrameTime) {
    TellGameValue("frameTime", settings_.frameTime,
                  "outside 1.." + std::to_string(kLongestFrameTime) + " ms; a frame is " +
                      std::to_string(kDefaultFrameTime) + " ms");
    settings_.frameTime = kDefaultFrameTime;
  }
  if (settings_.maxSkipFrame < 1) settings_.maxSkipFrame = 1;
  frameTime_ = defaultFrameTime_ = settings_.frameTime;
}

void CFramePart::Init() {
  frameSkip_ = std::make_unique<CFrameSkip>();
  // While the player has frame skipping switched off, the controller may skip at most one frame.
  frameSkip_->SetMaxSkip(links_.vars->CheckFrameSkipOff() ? 1 : settings_.maxSkipFrame);
  frameSkip_->SetAdjust(settings_.skipAdjustFrame);
  frameSkip_->SetPeriod(frameTime_);
}

void CFramePart::SetFrameTime(int ms) {
  frameTime_ = ms;
  if (frameSkip_) frameSkip_->SetPeriod(ms);
}

int CFramePart::ConvertWaitCount(int n) const {
  if (n < 0) return -1;
  // Without a controller, any n of 0 or more gives 1, since min(n, 1) is 1 for every positive n.
  if (!frameSkip_) return n == 0 ? 1 : std::min(n, 1);
  // 0 is passed as -1 so GetSkipCount answers its whole skip count. With a skip count of 2, n of 0
  // gives 2, n of 1 gives 1 and n of 5 gives 2.
  return frameSkip_->GetSkipCount(n == 0 ? -1 : n);
}

int CFramePart::CalcuWaitCount(int n) {
  if (n < 0) {
    if (frameSkip_) frameSkip_->Reset();
    return -1;
  }
  const int frames = ConvertWaitCount(n);
  if (frameSkip_) frameSkip_->Consume(frames);
  return frames;
}

void CFramePart::CalcuFrameSkip(int elapsed) {
  elapsed = std::max(elapsed, 0);
  frameElapsed_ = elapsed;
  DecreaseCountdown(elapsed);
  // In 64 bits: a frame period or lateness from the settings may be large.
  const int64_t period = frameTime_;
  int64_t late = lateness_;
  // With a 50 ms period and 30 ms lateness, a 70 ms frame adds 20, giving 50. A 20 ms frame pays
  // back 30, giving 0. The lateness never goes below 0.
  if (elapsed < period) late = std::max<int64_t>(late - (period - elapsed), 0);
  if (elapsed > period) late += elapsed - period;
  if (holdCount_ > 0) {
    --holdCount_;
    late = std::min<int64_t>(late, period - 1);
  }
  late = std::clamp<int64_t>(late, 0, INT32_MAX);
  lateness_ = static_cast<int>(late);
  // The allowance is capped at maxSkipFrame periods: 130 ms late, a 50 ms period and a maximum of
  // 2 give 100. With skipping off, it keeps its last value.
  if (!links_.vars->CheckFrameSkipOff())
    skipAllowance_ = static_cast<int>(std::min<int64_t>(late, period * std::max(settings_.maxSkipFrame, 1)));
}

void CFramePart::ResetFrameSkip() {
  lateness_ = 0;
  skipAllowance_ = 0;
  holdCount_ = 2;
}

void CFramePart::DecreaseCountdown(int n) {
  if (!voiceCountdownFlag_) return;
  // A subtraction that would fall below INT_MIN stops there, and any result of 0 or less then ends
  // the count-down.
  voiceCountdown_ = n > 0 && voiceCountdown_ < INT_MIN + n ? INT_MIN : voiceCountdown_ - n;
  if (voiceCountdown_ <= 0) {
    voiceCountdown_ = 0;
    voiceCountdownFlag_ = 0;
  }
}

void CFramePart::Advance(int elapsed) {
  if (frameSkip_) frameSkip_->Advance(elapsed);
}

void CFramePart::ResetSkip() {
  if (frameSkip_) frameSkip_->Reset();
}

void CFramePart::Close() {
  if (frameSkip_) frameSkip_->Close();
}

// --- Its share of the saved game ---

void CFramePart::PutStatus(uint8_t* status) const {
  gamestatus::Set(status, gamestatus::kFrameTime, GetFrameTime());
}

void CFramePart::GetStatus(const uint8_t* status) {
  const int frameTime = gamestatus::Get(status, gamestatus::kFrameTime);
  // SetFrameTime takes any value, so this check keeps a zero or negative saved time out of the
  // period.
  if (frameTime > 0) SetFrameTime(frameTime);
}
