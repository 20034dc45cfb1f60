// CModeFade: the enter and exit fades of a mode.
#include "modebase/modefade.h"

#include <algorithm>
#include <string>

#include "graphics/boxfill.h"
#include "graphics/picture.h"
#include "graphics/rowops.h"
#include "input/inputstatus.h"
#include "modebase/modesettings.h"
#include "services/screenservices.h"

namespace {

int FadePercent(int64_t numerator, int64_t denominator) {
  return static_cast<int>(std::clamp<int64_t>(numerator * 100 / denominator, 0, 100));
}

}  // namespace

CModeFade::CModeFade(CPicture* from, CPicture* to) : from_(from), to_(to) {
  special.createScreen = 0;
  normal.createScreen = 1;
}

void CModeFade::Load(const CModeSettings& s) {
  s.GetSetupIntDefault(&enter.type, "enterFadeInType", 0);
  if (enter.type != 0) {
    s.GetSetupIntDefault(&enter.time, "enterFadeInTime", kDefaultFadeTime);
    if (enter.type == -1) s.ReadColor("enterFadeInColor", &enter.r, &enter.g, &enter.b);
  }

  // A wipe or cross-fade fills the exit screen unless the list says not to.
  if (ReadExit(s, &normal, "")) s.GetSetupIntDefault(&normal.fillScreen, "fillExitScreenFlag", 1);
  s.GetSetupIntDefault(&normal.createScreen, "createExitScreenFlag", 1);

  int mode = 0;
  if (s.GetSetupMode("exitFadeOutSpecialMode", &mode)) specialMode = mode;
  if (specialMode < 0) return;
  // A special fade captures its screen unless the list says not to.
  if (ReadExit(s, &special, "Special"))
    s.GetSetupIntDefault(&special.createScreen, "createExitScreenFlagSpecial", 1);
  s.GetSetupIntDefault(&special.fillScreen, "fillExitScreenFlagSpecial", 0);
}

int CModeFade::ReadExit(const CModeSettings& s, Exit* fade, const char* suffix) {
  const std::string name = suffix;
  s.GetSetupIntDefault(&fade->type, ("exitFadeOutType" + name).c_str(), 0);
  if (fade->type == 0) return 0;
  s.GetSetupIntDefault(&fade->time, ("exitFadeOutTime" + name).c_str(), kDefaultFadeTime);
  s.ReadColor(("exitFadeOutColor" + name).c_str(), &fade->r, &fade->g, &fade->b);
  return 1;
}

void CModeFade::Reset() {
  enterCountdown_ = 0;
  exitCountdown_ = 0;
  phase_ = 0;
  exitScreenCreated_ = 0;
  faded_ = 0;
}

int CModeFade::StartEnter() {
  if (enter.type == 0) return 0;
  enterCountdown_ = enter.time;
  return 1;
}

int CModeFade::StartExit() {
  const Exit& fade = InUse();
  if (fade.Type() == 0) return 0;
  exitCountdown_ = fade.time;
  return 1;
}

CModeFade::StepResult CModeFade::Step(const CMouseStatus* mouse) {
  phase_ = 0;
  if (enter.type != 0 && enterCountdown_ >= 1) {
    StepOne(1, &enterCountdown_, enter.clickSkip, mouse);
    return kFading;
  }
  const Exit& exit = InUse();
  if (exit.Type() != 0 && exitCountdown_ > 0) {
    StepOne(2, &exitCountdown_, exit.clickSkip, mouse);
    if (exitCountdown_ > 0) return kFading;
    faded_ = 1;
    return kExitDone;
  }
  return kNoFade;
}

void CModeFade::StepOne(int phase, int* countdown, int clickSkip, const CMouseStatus* mouse) {
  phase_ = phase;
  --*countdown;
  if (clickSkip && mouse && (mouse->GetClick(0) || mouse->GetClick(1))) *countdown = 0;
}

int CModeFade::IsRunning() const {
  const bool entering = enter.type != 0 && enterCountdown_ > 0;
  const bool leaving = InUse().Type() != 0 && exitCountdown_ > 0;
  return entering || leaving ? 1 : 0;
}

int CModeFade::IsSpecialExit() const {
  return specialMode >= 0 && target_ == specialMode ? 1 : 0;
}

void CModeFade::FillPictureColor(CPicture* picture, int r, int g, int b) {
  if (!picture || picture->Get256Flag() || !picture->GetPixelBuffer()) return;
  rowops::Fill(picture->GetPixelBuffer(),
               static_cast<size_t>(picture->GetWidth()) * static_cast<size_t>(picture->GetHeight()),
               geo::ColourWord(r, g, b));
}

void CModeFade::CaptureExitScreen() {
  if (from_) from_->GetScreen();
  // Every fade goes towards the exit colour, the cross-fade too: the target
  // would otherwise be whatever buffer picture 1 held before.
  const Exit& fade = InUse();
  if (fade.Type() != 0) FillPictureColor(to_, fade.r, fade.g, fade.b);
}

void CModeFade::FillExitScreen() {
  const Exit& fade = InUse();
  FillPictureColor(to_, fade.r, fade.g, fade.b);
}

void CModeFade::FillLoadStart() {
  // The fade blends from the colour word itself; only a load needs the
  // colour in a picture, because it puts buffer picture 0 on the screen
  // right after it re-enters the mode, and that frame must be where the
  // fade starts.
  if (enter.type == -1 && enterCountdown_ > 0) FillPictureColor(from_, enter.r, enter.g, enter.b);
}

void CModeFade::Blend(int64_t numerator, int64_t denominator) {
  if (from_ && to_) from_->OverrapBlt2(to_, FadePercent(numerator, denominator), nullptr, nullptr);
}

void CModeFade::PrintEnter(CScreenServices* screen) {
  const int64_t t = enter.time, c = enterCountdown_;
  const int64_t steps = std::max<int64_t>(t, 1);
  if (enter.type == -1) {
    // The colour is blended in as it is read: no picture is filled with it.
    if (to_)
      to_->OverrapBlt2FromColour(geo::ColourWord(enter.r, enter.g, enter.b), FadePercent(t - c, steps),
                                 nullptr);
  } else if (enter.type >= 1 && screen) {
    const int64_t step = std::min(std::max<int64_t>(t - c, 0), steps);
    screen->PrintWipeType(static_cast<int>(step), static_cast<int>(steps), enter.type - 1);
  }
}

void CModeFade::PrintExit(CScreenServices* screen) {
  const Exit& fade = InUse();
  const int64_t t = fade.time, c = exitCountdown_;
  const int64_t steps = std::max<int64_t>(t - 1, 1);
  if (fade.Type() == -1) {
    Blend(t - c - 1, steps);
  } else if (fade.Type() >= 1 && screen) {
    const int64_t step = std::min(std::max<int64_t>(t - c, 0), steps);
    screen->PrintWipeType(static_cast<int>(step), static_cast<int>(steps), fade.Type() - 1);
  }
}
