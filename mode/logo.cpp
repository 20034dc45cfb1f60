/*
 * Plays the start-up logos one after another. The constructor reads each logo's picture, times,
 * colours and skip level, and the timed sounds, from the mode list; per-logo keys are read only
 * when their use-custom flag is set. Init rewinds to the first logo and loads its picture into the
 * single screen picture. Each Calcu frame advances the current phase (fade-in, keep, fade-out),
 * fires due sounds, and moves on through NextLogo, which reloads that same picture. Print reads
 * the same current_, phase_ and phaseCounter_ to blend the picture with the fill colour, and after
 * the last logo Calcu returns ExitToMode(nextMode_).
 */
#include "mode/logo.h"

#include <algorithm>

#include "modebase/picturekeys.h"
#include "services/modeflowservices.h"
#include "services/soundservices.h"
#include "graphics/allgraphics.h"
#include "graphics/boxfill.h"
#include "graphics/picture.h"
#include "graphics/screenbuffer.h"

CCommonLogo::CCommonLogo(const ModeLinks<Roles>& game) : CCommonGeneral(game), game_(game.roles) {
  screenPicture_ = ScreenPictureOf(game_.screen);
  SetModeNumber(kModeNumber);
  LoadModeList(64);
  LoadFadeSetup();
  GetSetupMode("nextMode", &nextMode_);

  // The defaults read into def start every logo, so with a use-custom flag off every logo keeps
  // the default for that group of keys.
  Logo def;
  GetSetupInt(&def.fadeInFromPicture, "defaultUseBGColor");
  // Fade-out follows the fade-in flag unless the per-logo keys override it.
  def.fadeOutFromPicture = def.fadeInFromPicture;
  GetSetupInt(&def.fadeInTime, "defaultFadeInTime");
  GetSetupInt(&def.fadeOutTime, "defaultFadeOutTime");
  GetSetupInt(&def.keepTime, "defaultKeepTime");
  ReadColorKeys(*this, "defaultFadeInColor", "", &def.fadeInColor);
  ReadColorKeys(*this, "defaultFadeOutColor", "", &def.fadeOutColor);
  int customBG = 0, customFile = 0, customSkip = 0, customTime = 0, customColor = 0;
  GetSetupInt(&customBG, "useCustomBGColorFlag");
  GetSetupInt(&customFile, picturekeys::kLogo.when.key);
  GetSetupInt(&customSkip, "useCustomSkipFlag");
  GetSetupInt(&customTime, "useCustomTimeFlag");
  GetSetupInt(&customColor, "useCustomColorFlag");

  // The count is held to 0..kMaxCount; the per-logo keys below are numbered from 1 while logos_ is
  // indexed from 0.
  logos_.assign(ReadCount(*this, picturekeys::kLogo.count.key, picturekeys::kLogo.count.def, kMaxCount), def);
  for (int n = 1; n <= GetLogoCount(); ++n) {
    Logo& logo = logos_[n - 1];
    const std::string s = std::to_string(n);
    if (customFile) {
      const char* name = nullptr;
      if (GetSetupString(&name, Numbered(picturekeys::kLogo.key, n).c_str())) logo.fileName = name;
    }
    if (customTime) {
      GetSetupInt(&logo.fadeInTime, Numbered("fadeInTime", n).c_str());
      GetSetupInt(&logo.fadeOutTime, Numbered("fadeOutTime", n).c_str());
      GetSetupInt(&logo.keepTime, Numbered("keepTime", n).c_str());
    }
    if (customSkip) GetSetupInt(&logo.skipLevel, Numbered("skipOK", n).c_str());
    if (customColor) {
      // Colour keys take the logo number as a suffix string instead of going through Numbered.
      ReadColorKeys(*this, "fadeInColor", s.c_str(), &logo.fadeInColor);
      ReadColorKeys(*this, "fadeOutColor", s.c_str(), &logo.fadeOutColor);
    }
    if (customBG) {
      GetSetupInt(&logo.fadeInFromPicture, Numbered("fadeInBGColorFlag", n).c_str());
      GetSetupInt(&logo.fadeOutFromPicture, Numbered("fadeOutBGColorFlag", n).c_str());
    }
  }

  // Sounds start from their struct defaults, so a missing key leaves type 0, logo 1, time 0.
  sounds_.resize(ReadCount(*this, "soundNumber", 0, kMaxCount));
  for (int n = 1; n <= GetSoundCount(); ++n) {
    Sound& sound = sounds_[n - 1];
    GetSetupInt(&sound.type, Numbered("soundType", n).c_str());
    GetSetupInt(&sound.logo, Numbered("soundLogo", n).c_str());
    GetSetupInt(&sound.time, Numbered("soundTime", n).c_str());
    const char* name = nullptr;
    if (GetSetupString(&name, Numbered("soundFilename", n).c_str())) sound.fileName = name;
  }
}

CCommonLogo::~CCommonLogo() { Release(); }

void CCommonLogo::Release() {
  logos_.clear();
  sounds_.clear();
}

int CCommonLogo::Init() {
  current_ = phase_ = phaseCounter_ = logoCounter_ = 0;
  LoadLogoPicture();
  // Clearing played lets the sounds fire again each time the mode is entered.
  for (Sound& sound : sounds_) sound.played = 0;
  return 0;
}

void CCommonLogo::LoadLogoPicture() {
  // Past the last logo, or with no screen picture, nothing is loaded and the previous picture
  // stays.
  if (current_ >= GetLogoCount() || !screenPicture_) return;
  const std::string& name = logos_[current_].fileName;
  std::string path;
  if (name.empty()) {
    // An unnamed logo takes the default name numbered from 1, so the third logo (current_ 2) gets
    // suffix 3.
    path = "sys\\" + picturekeys::SuffixedName(picturekeys::kLogo.defaultName, picturekeys::kLogo.suffix, current_ + 1);
  } else {
    // A name with its own folder ("xx\\name" or "xxx\\name") is used as it
    // is; the length is looked at first, so a short name is never read past
    // its end.
    const bool ownFolder = (name.size() > 2 && name[2] == '\\') || (name.size() > 3 && name[3] == '\\');
    path = ownFolder ? name : "sys\\" + name;
  }
  screenPicture_->LoadDWQ(path.c_str());
}

int CCommonLogo::NextLogo() {
  ++current_;
  phaseCounter_ = logoCounter_ = phase_ = 0;
  // The counters are reset before the end test, so the exit frame starts from phase 0 too.
  if (current_ >= GetLogoCount()) return nextMode_;
  LoadLogoPicture();
  CScreenBuffer::SetFullRedraw(0);
  return -1;
}

int CCommonLogo::Advance() {
  const int r = NextLogo();
  // -1 keeps the mode running; any other value is the mode to leave for, passed through the exit
  // fade.
  return r == -1 ? -1 : ExitToMode(r);
}

int CCommonLogo::PhaseLength() const {
  const Logo& logo = logos_[current_];
  switch (phase_) {
    case 0: return logo.fadeInTime;
    case 1: return logo.keepTime;
    case 2: return logo.fadeOutTime;
    // Past phase 2 the length is 0, so Calcu's length test ends that phase at once.
    default: return 0;
  }
}

void CCommonLogo::PlaySounds() {
  for (Sound& sound : sounds_) {
    // A sound fires once, on the first frame where its logo's frame count reaches its time;
    // logoCounter_ is raised before this call, so a time of 5 plays on the logo's fifth Calcu
    // frame and 0 or 1 on its first.
    if (sound.played || sound.logo != current_ + 1 || sound.time > logoCounter_) continue;
    // Marked played even when it has no file or no sound role, so it is not looked at again.
    sound.played = 1;
    if (sound.fileName.empty() || !game_) continue;
    if (sound.type == 0)
      game_.sound->PlaySeFile(sound.fileName.c_str(), 0);
    else
      game_.sound->PlayVoice(sound.fileName.c_str());
  }
}

int CCommonLogo::Calcu() {
  // Without a logo there is nothing to show: leave at once.
  if (current_ >= GetLogoCount()) return ExitToMode(nextMode_);
  const int skip = logos_[current_].skipLevel;
  const int playCount = game_ ? game_.modeFlow->GetPlayCount() : 0;
  // Skip level 1 passes from the first play (0 + 1 >= 1), level 2 only once the play count is at
  // least 1, and 0 never; the sum is widened so a count at INT_MAX cannot overflow.
  if (skip != 0 && static_cast<long long>(playCount) + 1 >= skip && (GetClick(0) || GetClick(1))) {
    CScreenBuffer::SetFullRedraw(0);
    return Advance();
  }
  ++phaseCounter_;
  ++logoCounter_;
  PlaySounds();
  // With a fade-in time of 10 the counter reaches 10 on the tenth frame and the keep phase begins;
  // a length of 0 or less ends its phase after one frame.
  if (phaseCounter_ >= PhaseLength()) {
    phaseCounter_ = 0;
    ++phase_;
    CScreenBuffer::SetFullRedraw(0);
    if (phase_ > 2) return Advance();
  }
  // Fades ask for a full redraw every frame; the keep phase asks only when it starts.
  if (phase_ != 1) CScreenBuffer::SetFullRedraw(0);
  return -1;
}

int CCommonLogo::Print() {
  CPicture* picture = screenPicture_;
  const int w = CScreenBuffer::GetWidth(), h = CScreenBuffer::GetHeight();
  if (phase_ == 1 && current_ < GetLogoCount()) {
    const bool whole = CScreenBuffer::CheckFullRedraw() != 0;
    // During keep the picture is put only when a full redraw is pending or in the phase's first
    // frames (counter 0 or 1); otherwise the screen is left as it is.
    if (!whole && phaseCounter_ > 1) return -1;
    if (!whole) CScreenBuffer::SetFullRedraw(0);
    if (picture) picture->Put(0, 0, 0);
    return -1;
  }
  CScreenBuffer::SetFullRedraw(0);
  // Past the last logo: the last one, faded out completely.
  int index = current_, phase = phase_, counter = phaseCounter_;
  // After the last logo, as on the exit screen, the last logo is drawn fully faded out: its
  // counter set to fadeOutTime gives 0 percent.
  if (index >= GetLogoCount()) {
    if (logos_.empty()) {
      // No logo at all: only the fill.
      const Rgb c = Logo{}.fadeOutColor;
      CAllGraphics::FillScreen(c.r, c.g, c.b);
      return -1;
    }
    index = GetLogoCount() - 1;
    phase = 2;
    counter = logos_[index].fadeOutTime;
  }
  const Logo& logo = logos_[index];
  Rgb fill = phase == 0 ? logo.fadeInColor : logo.fadeOutColor;
  const int fromPicture = phase == 0 ? logo.fadeInFromPicture : logo.fadeOutFromPicture;
  // The fill can come from the picture's first pixel, read as 0xRRGGBB: 0x336699 gives (51, 102,
  // 153); 256-colour pictures keep the configured colour.
  if (fromPicture && picture && picture->GetPixelBuffer() && !picture->Get256Flag()) {
    const uint32_t p = picture->GetPixelBuffer()[0];
    fill = {static_cast<int>(p >> 16 & 0xFF), static_cast<int>(p >> 8 & 0xFF), static_cast<int>(p & 0xFF)};
  }
  long long percent = 100;
  // Fade-in with counter 3 of 10 gives 30 percent and fade-out gives (10 - 3) * 100 / 10 = 70;
  // max(..., 1) keeps a zero time from dividing by zero, and the clamp holds counters past the
  // time to 0..100.
  if (phase == 0) percent = counter * 100LL / std::max(logo.fadeInTime, 1);
  if (phase == 2) percent = (static_cast<long long>(logo.fadeOutTime) - counter) * 100 / std::max(logo.fadeOutTime, 1);
  percent = std::clamp<long long>(percent, 0, 100);
  // A picture covering the screen is blended with the fill colour straight
  // into the frame, which is then written once instead of filled first.
  const auto inByte = [](int v) { return v >= 0 && v <= 255; };
  if (picture && percent < 100 && inByte(fill.r) && inByte(fill.g) && inByte(fill.b)) {
    const uint32_t colour = geo::ColourWord(fill.r, fill.g, fill.b);
    // If the blend onto the colour is not done, the code falls back to filling the screen and
    // blending the picture over it.
    if (picture->TransLucentBltOnColour(0, 0, w, h, static_cast<int>(percent), colour)) return -1;
  }
  CAllGraphics::FillScreen(fill.r, fill.g, fill.b);
  if (!picture) return -1;
  if (percent < 100)
    picture->TransLucentBlt(0, 0, 0, 0, w, h, static_cast<int>(percent));
  else
    picture->Put(0, 0, 0);
  return -1;
}

// The exit screen is built from the same frame Print draws.
void CCommonLogo::BeforeCreateExitScreen() { Print(); }
