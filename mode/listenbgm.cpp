/*
 * Runs the music room. The constructor reads the mode's keys and the track list, then builds the
 * player buttons, the volume slider, the number printer and, when asked for, the spectrum pieces.
 * Init reloads pictures, works out which tracks are available, maps the kept volume setting onto
 * the slider and starts stopped. Calcu runs once per frame: it notices a track that has ended,
 * then handles the back and page buttons, the player buttons, the slider and clicks on list rows.
 * Play, pause and stop keep state_, the button states and the sound service's listen state in
 * step. CalcuSpectrum turns the player's wave into band levels through a windowed transform.
 */
#include "mode/listenbgm.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#include "services/backscriptservices.h"
#include "services/screenservices.h"
#include "services/soundservices.h"
#include "services/textservices.h"
#include "services/variableservices.h"
#include "input/inputstatus.h"
#include "graphics/picture.h"
#include "graphics/screenbuffer.h"
#include "graphics/systempicture.h"
#include "message/rendersettings.h"
#include "message/textprint.h"
#include "setup/namelist.h"
#include "sound/bgmplayer.h"
#include "sound/musicbars.h"
#include "widget/anime.h"
#include "widget/multistatebutton.h"
#include "widget/numberprint.h"
#include "widget/slider.h"
#include "widget/updownbutton.h"

namespace listenbgm {

int SpectrumPoints(int requested) {
  // Requests above 1023 become 1024 and those of 64 or less become 64; the loop then takes the
  // largest power of two not above n, so 300 gives 256 and 1000 gives 512.
  int n = requested > 1023 ? 1024 : requested <= 64 ? 64 : requested;
  int p = 64;
  while (p * 2 <= n) p *= 2;
  return p;
}

std::vector<float> MakeWindow(int n) {
  std::vector<float> w(static_cast<size_t>(std::max(n, 0)));
  // Each weight is (1 - cos(2π i / half)) / 2 with half = n / 2, held at 1 so an n of 0 or 1
  // cannot divide by zero; for n = 64, i = 0 weighs 0 and i = 16 weighs 1.
  const float half = static_cast<float>(n / 2 > 0 ? n / 2 : 1);
  for (int i = 0; i < n; ++i)
    w[static_cast<size_t>(i)] =
        static_cast<float>((1.0 - std::cos(6.28318f * static_cast<float>(i) / half)) * 0.5);
  return w;
}

std::vector<int> BandStarts(int n, int bands, int startHz, int endHz) {
  // At least two bands, so bands - 1 below never divides by zero; the Hz floors of 1 keep the
  // logarithms finite.
  bands = std::clamp(bands, 2, kMaxBands);
  const double s = std::log(static_cast<double>(std::max(startHz, 1)));
  const double e = std::log(static_cast<double>(std::max(endHz, 1)));
  const int last = std::max(n / 2 - 1, 1);
  std::vector<int> starts(static_cast<size_t>(bands));
  for (int j = 0; j < bands; ++j) {
    // Band frequencies are spaced evenly on a log scale from startHz to endHz; with n = 256, two
    // bands, 100 Hz and 10000 Hz, the bins are 127 * 100 / 22050 ≈ 0.58, held to 1, and 127 *
    // 10000 / 22050 ≈ 57.6, truncated to 57.
    const double f = std::exp(s + (e - s) * j / (bands - 1));
    // Held before the conversion, so no frequency can overflow it.
    const double bin = std::clamp(static_cast<double>(n / 2 - 1) * f / 22050.0, 1.0, static_cast<double>(last));
    starts[static_cast<size_t>(j)] = static_cast<int>(bin);
  }
  return starts;
}

void BandLevels(const float* re, const float* im, int n, const std::vector<int>& starts, int* out) {
  const int bands = static_cast<int>(starts.size());
  const int half = n / 2;
  for (int j = 0; j < bands; ++j) {
    const int s = starts[static_cast<size_t>(j)];
    // A band spans from its start up to the next band's start; the last band uses the band count
    // in place of a next start.
    int count = (j + 1 < bands ? starts[static_cast<size_t>(j) + 1] : bands) - s;
    // Every band stops below n / 2: bins past it are not the music's.
    count = std::clamp(count, 1, std::max(half - s, 1));
    double sum = 0;
    for (int k = s; k < s + count; ++k) {
      const double magnitude = std::sqrt(static_cast<double>(re[k]) * re[k] + static_cast<double>(im[k]) * im[k]);
      // The level is 20 * log10 of the magnitude in decibels, the tiny addend keeping a zero
      // magnitude finite; adding 100 to the mean puts silence at 0 and a magnitude of 1 at about
      // 100.
      double level = 20.0 * std::log(magnitude + 0.00001) / std::log(10.0);
      if (level < -100.0) level = -100.0;
      sum += level;
    }
    out[j] = static_cast<int>(sum / count + 100.0);
  }
}

void SpectrumFrame(CFastFourierTransform* fft, const float* samples, const std::vector<float>& window,
                   const std::vector<int>& starts, float* re, float* im, int* levels) {
  // samples, re and im must hold at least n values, where n is the window's length, and levels
  // must hold one value per band start.
  const int n = static_cast<int>(window.size());
  for (int i = 0; i < n; ++i) {
    re[i] = samples[i] * window[static_cast<size_t>(i)];
    im[i] = 0.0f;
  }
  // The transform works in place on re and im; without one, the levels come from the windowed
  // samples alone.
  if (fft) fft->Transform(n, re, im);
  BandLevels(re, im, n, starts, levels);
}

namespace {

int64_t ReadDecimal(const char* text) {
  // A null text reads as 0; the clamp to ±1e9 keeps the millisecond sums in TrackLengthMs within
  // int64.
  if (!text) return 0;
  const long long v = std::strtoll(text, nullptr, 10);
  return std::clamp<long long>(v, -1000000000LL, 1000000000LL);
}

}  // namespace

int TrackLengthMs(const char* minutes, const char* seconds) {
  // One extra second is added to every length: "3" and "25" give 180000 + 25000 + 1000 = 206000
  // ms, and the result is held to 0..INT_MAX.
  const int64_t ms = ReadDecimal(minutes) * 60000 + ReadDecimal(seconds) * 1000 + 1000;
  return static_cast<int>(std::clamp<int64_t>(ms, 0, INT_MAX));
}

int NameWidth(const char* text, int codeByte) {
  // The byte count is capped at 100000 so it fits an int; with codeByte 1 the width is the byte
  // count, otherwise half of it.
  const int bytes = text ? static_cast<int>(std::min<size_t>(std::strlen(text), 100000)) : 0;
  return codeByte == 1 ? bytes : bytes / 2;
}

int CentreOffset(int width, int nameMax, int fontSize, int codeByte) {
  // This is the room left on the name line, which may be negative. With nameMax 20, width 10 and
  // fontSize 24, codeByte 1 gives (12 + 1) * 10 / 2 = 65 and any other codeByte gives 10 * 25 / 2
  // = 125, held to ±kMaxCoordinate.
  const int64_t room = static_cast<int64_t>(nameMax) - width;
  const int64_t c = codeByte == 1 ? (static_cast<int64_t>(fontSize) / 2 + 1) * room / 2
                                  : room * (static_cast<int64_t>(fontSize) + 1) / 2;
  return static_cast<int>(std::clamp<int64_t>(c, -kMaxCoordinate, kMaxCoordinate));
}

}  // namespace listenbgm

namespace {

// One setup key name per player button, looked up by button index when the buttons are made.
constexpr const char* kPlayerButtonNames[CCommonListenBGM::kButtons] = {"rew", "play", "ff", "pause", "stop"};

}  // namespace

CCommonListenBGM::CCommonListenBGM(const ModeLinks<Roles>& game) : CCommonGeneral(game), game_(game.roles) {
  background_ = CModeBackground(game_.screen);
  SetModeNumber(kModeNumber);
  LoadModeList(256);
  LoadBackScriptSetup();
  LoadBackButtonSetup();
  LoadUpDownButtonSetup();
  pageButtons_.MakeControl();
  LoadFadeSetup();
  LoadEnterExitVoiceSetup();
  background_.ReadFileName(*this, picturekeys::kMusicBackground);
  // ReadSettings runs before the buttons, slider and number printer below, which take its sizes,
  // and before ReadTracks, whose name widths need codeByte_.
  ReadSettings();
  ReadTracks();

  // While a back script draws, the buttons and the slider are given no background picture.
  CPicture* back = backScriptFlag_ ? nullptr : background_.Picture();
  for (int i = 0; i < kButtons; ++i) {
    buttons_[i] = std::make_unique<CCommonCheckButton>(GetSetupList(), back, kPlayerButtonNames[i]);
    // Each button takes two pool pictures, one per state: button i uses slots kFirstPoolPicture +
    // 2i and kFirstPoolPicture + 2i + 1.
    for (int s = 0; s < 2; ++s) buttons_[i]->SetPicture(CPicturePool::GetPicture(kFirstPoolPicture + 2 * i + s), s);
  }
  // No text printer is made without the game or its font.
  if (game_ && game_.text->GetFont()) text_ = std::make_unique<CTextPrint>(game_.text->GetFont());
  CPicture* bar = game_ ? game_.screen->LoadSystemPicture(volumeFile_, 0) : nullptr;
  slider_ = std::make_unique<CCommonSlider>(bar, 100, k_.volumeX, k_.volumeY, k_.volumeW, k_.volumeH, 0, 0,
                                            k_.volumeTrans, back, 0);
  numberFont_ = std::make_unique<CPicture>();
  number_ = std::make_unique<CNumberPrint>(numberFont_.get(), k_.digitW, k_.digitH, 2, k_.digitNextX, 1, 1, 0);
  cursorPicture_ = std::make_unique<CPicture>();
  // The spectrum buffers and the transform exist only when spectrumPrintFlag is set; later code
  // tests spectrum_ for this.
  if (k_.spectrum) SetUpSpectrum();
}

CCommonListenBGM::~CCommonListenBGM() { Release(); }

void CCommonListenBGM::Release() {
  for (auto& b : buttons_) b.reset();
  text_.reset();
  slider_.reset();
  number_.reset();
  numberFont_.reset();
  cursorPicture_.reset();
  spectrum_.reset();
  fft_.reset();
  tracks_.clear();
  list_.reset();
}

void CCommonListenBGM::ReadSettings() {
  struct Key {
    const char* name;
    int Keys::* field;
  };
  // Each setup key name paired with the Keys field it fills; the loop below reads them all in this
  // table's order.
  static constexpr Key kKeys[] = {
      {"playRestartScriptFlag", &Keys::playRestart}, {"stopRestartScriptFlag", &Keys::stopRestart},
      {"pauseRestartScriptFlag", &Keys::pauseRestart}, {"volumeMin", &Keys::volumeMin},
      {"volumeMax", &Keys::volumeMax}, {"musicNameMax", &Keys::nameMax},
      {"musicPrintNumber", &Keys::rows}, {"checklisten", &Keys::checkListen},
      {"useCannotByList", &Keys::useCannotByList}, {"volumePrintX", &Keys::volumeX},
      {"volumePrintY", &Keys::volumeY}, {"volumeSizeX", &Keys::volumeW},
      {"volumeSizeY", &Keys::volumeH}, {"volumeSliderTransFlag", &Keys::volumeTrans},
      {"musicFadeInTime", &Keys::fadeIn}, {"musicFadeOutTime", &Keys::fadeOut},
      {"bgmLoopFlag", &Keys::loop}, {"messageFontSize", &Keys::fontSize},
      {"fontSizeX", &Keys::digitW}, {"fontSizeY", &Keys::digitH},
      {"trackAndTimePrintFlag", &Keys::trackAndTime}, {"trackPrintX", &Keys::trackX},
      {"trackPrintY", &Keys::trackY}, {"minutePrintX", &Keys::minuteX},
      {"minutePrintY", &Keys::minuteY}, {"secondPrintX", &Keys::secondX},
      {"secondPrintY", &Keys::secondY}, {"cursorAnimeFlag", &Keys::animeFlag},
      {"cursorAnimeType", &Keys::animeType}, {"cursorAnimeSpeed", &Keys::animeSpeed},
      {"cursorAnimePattern", &Keys::animePattern}, {"musicNamePrintX", &Keys::nameX},
      {"musicNamePrintY", &Keys::nameY}, {"cursorPrintX", &Keys::cursorX},
      {"cursorPrintY", &Keys::cursorY}, {"cursorSizeX", &Keys::cursorW},
      {"cursorSizeY", &Keys::cursorH}, {"cursorNextX", &Keys::cursorNextX},
      {"cursorNextY", &Keys::cursorNextY}, {"spectrumPrintFlag", &Keys::spectrum},
      {"spectrumCalcuPoint", &Keys::spectrumPoints}, {"spectrumPrintNumber", &Keys::bands},
      {"spectrumStartHz", &Keys::startHz}, {"spectrumEndHz", &Keys::endHz},
  };
  for (const Key& key : kKeys) GetSetupInt(&(k_.*key.field), key.name);
  // The step follows the digit width unless it is given.
  k_.digitNextX = k_.digitW;
  GetSetupInt(&k_.digitNextX, "fontNextX");
  GetSetupInt(&k_.digitNextY, "fontNextY");
  ReadColorKeys(*this, "messageColor", "", &color_);
  ReadColorKeys(*this, "cannotColor", "", &cannotColor_);
  cannotName_ = kCannotName;
  GetSetupString(&cannotName_, "cannotMusicName");
  GetSetupString(&volumeFile_, picturekeys::kMusicVolume.key);
  GetSetupString(&numberFile_, picturekeys::kMusicNumber.key);
  GetSetupString(&cursorFile_, picturekeys::kMusicCursor.key);
  // Counts and sizes that divide or count rows are at least 1.
  k_.rows = std::max(k_.rows, 1);
  k_.cursorW = std::max(k_.cursorW, 1);
  k_.cursorH = std::max(k_.cursorH, 1);
  k_.fontSize = std::clamp(k_.fontSize, 1, 1000);
  HoldCoordinates({&k_.volumeX, &k_.volumeY, &k_.volumeW, &k_.volumeH, &k_.digitW, &k_.digitH,
                   &k_.digitNextX, &k_.digitNextY, &k_.trackX, &k_.trackY, &k_.minuteX, &k_.minuteY,
                   &k_.secondX, &k_.secondY, &k_.nameX, &k_.nameY, &k_.cursorX, &k_.cursorY, &k_.cursorW,
                   &k_.cursorH, &k_.cursorNextX, &k_.cursorNextY, &k_.nameMax});
  // codeByte_ decides how NameWidth and CentreOffset count a name's bytes.
  codeByte_ = GetRenderSettings().codeByte;
}

void CCommonListenBGM::ReadTracks() {
  list_ = std::make_unique<CNameList>();
  list_->Load("mok\\listenbgmlist.xtx", false, false);
  // A missing token reads as an empty string, so the strcmp and strtoll calls below never see
  // null.
  const auto token = [&](int i) {
    const char* t = list_->GetName(i);
    return t ? t : "";
  };
  // A partial last record is not a track.
  const int count = list_->GetCount() / 8;
  tracks_.resize(static_cast<size_t>(std::max(count, 0)));
  for (int t = 0; t < count; ++t) {
    Track& track = tracks_[static_cast<size_t>(t)];
    // Each track is a record of eight tokens; title, file, minutes, seconds, locked name, music
    // number field and unlock variable are tokens 0 to 6.
    const int base = 8 * t;
    track.title = token(base);
    track.file = token(base + 1);
    track.lengthMs = listenbgm::TrackLengthMs(token(base + 2), token(base + 3));
    // With useCannotByList the locked name comes from the track's own record; otherwise every
    // track shares cannotName_.
    track.lockedName = k_.useCannotByList ? token(base + 4) : cannotName_;
    track.titleWidth = listenbgm::NameWidth(track.title, codeByte_);
    track.lockedWidth = listenbgm::NameWidth(track.lockedName, codeByte_);
    const char* heard = token(base + 5);
    // "*" means the track has no music number, so Init never checks its music flag.
    if (std::strcmp(heard, "*") == 0) {
      track.bgm = -1;
    } else {
      // "@", "0" or text that is not a number searches the music by file name; a positive number n
      // is 1-based, so "3" gives 2, and a negative one gives -1.
      const long long n = std::strcmp(heard, "@") == 0 ? 0 : std::strtoll(heard, nullptr, 10);
      if (n == 0)
        track.bgm = game_ ? game_.sound->SearchBgmName(track.file) : -1;
      else
        track.bgm = n >= 1 && n <= INT_MAX ? static_cast<int>(n - 1) : -1;
    }
    const char* var = token(base + 6);
    // "@" or an empty token leaves unlockVar as it is; otherwise the variable named there decides
    // the track's availability in Init.
    if (std::strcmp(var, "@") != 0 && *var && game_) track.unlockVar = game_.variables->GetVarNumber(var);
  }
}

void CCommonListenBGM::SetUpSpectrum() {
  // The point count is fixed first, since the window, the band bins, the transform table and every
  // buffer below are sized from it.
  points_ = listenbgm::SpectrumPoints(k_.spectrumPoints);
  window_ = listenbgm::MakeWindow(points_);
  bandStarts_ = listenbgm::BandStarts(points_, k_.bands, k_.startHz, k_.endHz);
  fft_ = std::make_unique<CFastFourierTransform>();
  fft_->MakeTable(points_);
  spectrum_ = std::make_unique<CSpectrumPrint>(static_cast<uint32_t>(bandStarts_.size()), GetSetupList());
  samples_.assign(static_cast<size_t>(points_), 0.0f);
  re_.assign(static_cast<size_t>(points_), 0.0f);
  im_.assign(static_cast<size_t>(points_), 0.0f);
  levels_.assign(bandStarts_.size(), 0);
}

CBgmPlayer* CCommonListenBGM::Player() const { return game_ ? game_.sound->GetBgmPlayer() : nullptr; }

int CCommonListenBGM::Init() {
  CBgmPlayer* player = Player();
  // The player's spectrum capture starts with the mode and is stopped again when the back button
  // leaves in Calcu.
  if (spectrum_) {
    if (player) player->StartSpectrum();
    spectrum_->Reset();
    std::fill(levels_.begin(), levels_.end(), 0);
  }
  background_.Load(*this);
  for (int i = 0; i < kButtons; ++i) {
    CCommonCheckButton* button = buttons_[i].get();
    for (int s = 0; s < 2; ++s) {
      CPicture* picture = button->GetPicture(s);
      const char* name = button->GetFilename(s);
      // Button pictures are reloaded from their file names on every Init.
      if (picture && name) picture->LoadDWQ(picturekeys::SysPath(name).c_str());
    }
    // Every button starts released except stop, matching the stopped state that Stop sets at the
    // end.
    button->SetState(i == kStop ? 1 : 0);
    button->Init();
  }
  pageButtons_.ReloadBackPicture();
  pageButtons_.ReloadUpDownPicture();
  pageButtons_.SetBackPos();
  pageButtons_.SetUpDownPos();
  // The number font and the cursor picture load only once: an empty name means nothing is loaded
  // yet.
  if (numberFont_ && !numberFont_->GetName()[0]) numberFont_->LoadDWQ(picturekeys::SysPath(numberFile_).c_str());
  if (cursorPicture_ && !cursorPicture_->GetName()[0])
    cursorPicture_->LoadDWQ(picturekeys::SysPath(cursorFile_).c_str());

  cursor_ = 0;
  listenNumber_ = 0;
  if (game_) game_.sound->SetListenBgmState(0, 1);
  if (pageButtons_.UpDown()) {
    // The up/down pair pages through tracks one at a time, so its page is the cursor's track.
    pageButtons_.UpDown()->SetPageMax(GetTrackCount());
    pageButtons_.UpDown()->SetPage(cursor_);
  }
  if (pageButtons_.Control()) pageButtons_.Control()->Init();
  top_ = 0;

  // A track is available unless checklisten asks the sound service for its music flag; an unlock
  // variable, when given, overrides both with whether it is nonzero.
  for (Track& track : tracks_) {
    track.available = 1;
    if (k_.checkListen && track.bgm >= 0 && game_) track.available = game_.sound->GetMusicFlag(track.bgm);
    if (track.unlockVar >= 0 && game_) track.available = game_.variables->GetVar(track.unlockVar) != 0 ? 1 : 0;
  }

  frames_ = 0;
  // System setting 100 is kept here and written back when the back button leaves.
  keptVolumeSetting_ = game_ ? game_.variables->GetSystemSetting(100) : 100;
  const int64_t range = std::max<int64_t>(static_cast<int64_t>(k_.volumeMax) - k_.volumeMin, 1);
  const int64_t v = std::clamp<int64_t>(keptVolumeSetting_, std::min(k_.volumeMin, k_.volumeMax),
                                        std::max(k_.volumeMin, k_.volumeMax));
  // The kept setting is clamped into the volume range and mapped to the slider's 0..100; range is
  // at least 1, so this never divides by zero. With volumeMin 0, volumeMax 30 and a setting of 10,
  // the slider gets 33 and volume_ becomes 30 * 33 / 100 = 9.
  const int value = static_cast<int>(std::clamp<int64_t>((v - k_.volumeMin) * 100 / range, 0, 100));
  if (slider_) slider_->SetValue(value);
  volume_ = static_cast<int>(std::clamp<int64_t>(
      k_.volumeMin + (static_cast<int64_t>(k_.volumeMax) - k_.volumeMin) * value / 100, 0, 100));
  if (player) player->SetVolume(volume_);
  cursorCounter_ = 0;
  shownTrack_ = shownSeconds_ = -1;
  // Init always ends stopped, with only the stop button pressed.
  Stop();
  return -1;
}

// --- Play state ---

void CCommonListenBGM::SetButtonStates(int play, int pause, int stop) {
  // Only play, pause and stop take states here; rew and ff keep theirs.
  const int states[3][2] = {{kPlay, play}, {kPause, pause}, {kStop, stop}};
  for (const auto& [i, s] : states) {
    buttons_[i]->SetState(s);
    buttons_[i]->Init();
  }
}

void CCommonListenBGM::StateChange(int type) {
  if (game_) {
    // The sound service gets the new state with a 1-based track number; each state has its own
    // restart key deciding whether the back script starts over.
    game_.sound->SetListenBgmState(type, listenNumber_ + 1);
    const int restart = type == kPlaying ? k_.playRestart : type == kStopped ? k_.stopRestart : k_.pauseRestart;
    if (backScriptFlag_ && restart) game_.backScript->ResetBackScript();
  }
  CScreenBuffer::SetFullRedraw(0);
}

void CCommonListenBGM::Stop() {
  CScreenBuffer::SetFullRedraw(0);
  if (CBgmPlayer* player = Player()) player->Stop(-1);
  playing_ = -1;
  state_ = kStopped;
  StateChange(kStopped);
  SetButtonStates(0, 0, 1);
}

void CCommonListenBGM::PlayCursor() {
  // Nothing plays when the cursor is out of range or on a locked track, which is how Previous and
  // Next leave a locked track unplayed.
  if (!ValidTrack(cursor_) || !tracks_[static_cast<size_t>(cursor_)].available) return;
  const Track& track = tracks_[static_cast<size_t>(cursor_)];
  listenNumber_ = cursor_;
  // A set loop key passes 0 to the player, otherwise 1.
  if (CBgmPlayer* player = Player()) player->Play(track.file, k_.loop ? 0 : 1, volume_, k_.fadeIn, k_.fadeOut);
  state_ = kPlaying;
  playing_ = cursor_;
  // frames_ counts the frames since play started; Calcu adds one each frame.
  frames_ = 0;
  buttons_[kPlay]->SetState(1);
  buttons_[kPlay]->Init();
  StateChange(kPlaying);
  SetButtonStates(1, 0, 0);
  CScreenBuffer::SetFullRedraw(0);
}

void CCommonListenBGM::TogglePause() {
  CBgmPlayer* player = Player();
  // Only playing and paused switch; a stopped player is left as it is.
  if (state_ == kPlaying) {
    if (player) player->Pause();
    state_ = kPaused;
    StateChange(kPaused);
    SetButtonStates(0, 1, 0);
  } else if (state_ == kPaused) {
    if (player) player->Restart();
    state_ = kPlaying;
    StateChange(kPlaying);
    SetButtonStates(1, 0, 0);
  }
}

// --- Cursor ---

void CCommonListenBGM::FollowTop() {
  // The window of k_.rows rows scrolls just enough to hold the cursor: with 5 rows, top 0 and
  // cursor 7, top becomes 3.
  if (cursor_ < top_) top_ = cursor_;
  if (cursor_ >= top_ + k_.rows) top_ = cursor_ - k_.rows + 1;
  top_ = std::max(top_, 0);
}

void CCommonListenBGM::SetCursor(int t) {
  // Out-of-range tracks are ignored, which also covers an empty list.
  if (!ValidTrack(t)) return;
  cursor_ = t;
  FollowTop();
  if (pageButtons_.UpDown()) {
    pageButtons_.UpDown()->SetPageMax(GetTrackCount());
    pageButtons_.UpDown()->SetPage(cursor_);
  }
  CScreenBuffer::SetFullRedraw(0);
}

void CCommonListenBGM::MoveCursor(int d) {
  // Only the sign of d counts, and the cursor stops at either end rather than wrapping.
  if ((d < 0 && cursor_ > 0) || (d > 0 && cursor_ < GetTrackCount() - 1)) SetCursor(cursor_ + (d < 0 ? -1 : 1));
}

void CCommonListenBGM::Previous() {
  int target = -1;
  // With checklisten the nearest available earlier track is chosen; without one, or without
  // checklisten, the cursor steps back one to whatever track is there.
  if (k_.checkListen)
    for (int t = cursor_ - 1; t >= 0 && target < 0; --t)
      if (tracks_[static_cast<size_t>(t)].available) target = t;
  if (target >= 0)
    SetCursor(target);
  else
    MoveCursor(-1);
  // PlayCursor then plays only if that track is available; on the first track MoveCursor stays put
  // and the same track starts over.
  PlayCursor();
}

void CCommonListenBGM::Next() {
  int target = -1;
  // The mirror of Previous, searching forward up to the last track.
  if (k_.checkListen)
    for (int t = cursor_ + 1; t < GetTrackCount() && target < 0; ++t)
      if (tracks_[static_cast<size_t>(t)].available) target = t;
  if (target >= 0)
    SetCursor(target);
  else
    MoveCursor(1);
  PlayCursor();
}

int CCommonListenBGM::VisibleRows() const {
  // The rows from top_ to the list's end, at most k_.rows and never negative.
  return std::clamp(GetTrackCount() - top_, 0, k_.rows);
}

int CCommonListenBGM::RowAt(int x, int y) const {
  for (int r = 0; r < VisibleRows(); ++r) {
    // Row r's box starts r steps of cursorNextX and cursorNextY from the cursor origin, summed in
    // int64 so large keys cannot overflow. With cursorY 100, cursorNextY 30 and cursorH 24, y =
    // 135 hits row 1 (dy 5), while y = 128 falls in the gap between rows.
    const int64_t dx = static_cast<int64_t>(x) - k_.cursorX - static_cast<int64_t>(r) * k_.cursorNextX;
    const int64_t dy = static_cast<int64_t>(y) - k_.cursorY - static_cast<int64_t>(r) * k_.cursorNextY;
    if (dx >= 0 && dx < k_.cursorW && dy >= 0 && dy < k_.cursorH && ValidTrack(top_ + r)) return r;
  }
  return -1;
}

void CCommonListenBGM::ClickRow(int t) {
  // A click on the cursor's own row resumes a paused track and otherwise plays it from the start.
  if (t == cursor_) {
    if (state_ == kPaused)
      TogglePause();
    else
      PlayCursor();
    return;
  }
  SetCursor(t);
  PlayCursor();
  CScreenBuffer::SetFullRedraw(0);
}

// --- The frame ---

int CCommonListenBGM::ClickedButton(int i, bool input) {
  CCommonCheckButton* button = buttons_[i].get();
  // Without input the button sees a null input; a negative result counts as not clicked.
  if (CheckButtonResult(button->Calcu(input ? input_ : nullptr)) < 0) return 0;
  button->Init();
  return 1;
}

void CCommonListenBGM::CalcuButtons() {
  // Every player button is checked in the same frame, in this order; stop and pause take input
  // only while something plays or is paused.
  if (ClickedButton(kStop, state_ != kStopped)) Stop();
  if (ClickedButton(kRew, true)) Previous();
  if (ClickedButton(kFf, true)) Next();
  // Play takes no input while the cursor's track is the one playing.
  if (ClickedButton(kPlay, !(state_ == kPlaying && cursor_ == playing_))) {
    if (state_ == kPaused)
      TogglePause();
    else
      PlayCursor();
  }
  if (ClickedButton(kPause, state_ != kStopped)) TogglePause();
}

int CCommonListenBGM::Calcu() {
  ++frames_;
  CBgmPlayer* player = Player();
  // A track that has ended, or a missing player, turns the mode stopped.
  if (state_ == kPlaying && (!player || !player->IsPlaying())) Stop();
  // The cursor animation advances only while playing.
  if (state_ == kPlaying)
    cursorCounter_ = anime::Add(cursorCounter_, 1, k_.animePattern, k_.animeSpeed, k_.animeType);

  if (pageButtons_.Control()) {
    const int v = CheckButtonResult2(pageButtons_.Control()->Calcu(input_));
    // A result of 0 is the back button: the kept volume setting is restored, playback and the
    // spectrum capture end, the back script mode is reset and the mode exits.
    if (v == 0) {
      if (game_) game_.variables->SetSystemSetting(100, keptVolumeSetting_);
      if (player) {
        player->Stop(-1);
        if (spectrum_) player->StopSpectrum();
      }
      if (game_) {
        game_.sound->StopBgm(-1);
        game_.backScript->SetBackScriptMode(0);
      }
      return ExitToMode(modenumber::kOmake);
    }
    // v is a 1-based page: the track the cursor moves to, without playing it.
    if (v > 0) {
      // No track: the pair has nothing to page through.
      if (ValidTrack(v - 1)) {
        cursor_ = v - 1;
        FollowTop();
      }
      pageButtons_.Control()->Init();
      CScreenBuffer::SetFullRedraw(0);
      return -1;
    }
  }
  // An empty list still lets the back button work, but nothing else.
  if (tracks_.empty()) return -1;

  CalcuButtons();

  const CMouseStatus* mouse = input_ ? input_->GetMouseStatus() : nullptr;
  if (slider_) {
    const int g = slider_->Calcu(mouse);
    // A negative slider result means no change; otherwise g in 0..100 maps into the volume range,
    // is held to 0..100 and goes to the player only when it differs.
    if (g >= 0) {
      const int64_t v = k_.volumeMin + (static_cast<int64_t>(k_.volumeMax) - k_.volumeMin) * g / 100;
      const int volume = static_cast<int>(std::clamp<int64_t>(v, 0, 100));
      if (volume != volume_) {
        volume_ = volume;
        if (player) player->SetVolume(volume_);
      }
    }
  }

  if (GetClick(0) && mouse_) {
    platform::Point p{};
    mouse_->GetPos(&p);
    // A click off every row, or on a row past the list, gives -1 and does nothing.
    const int r = RowAt(p.x, p.y);
    if (r >= 0) ClickRow(top_ + r);
  }
  return -1;
}

void CCommonListenBGM::CalcuSpectrum() {
  if (!spectrum_) return;
  // Stopped clears the bars; paused keeps the last levels; only playing reads new samples.
  if (state_ == kStopped) {
    std::fill(levels_.begin(), levels_.end(), 0);
    return;
  }
  if (state_ != kPlaying) return;
  CBgmPlayer* player = Player();
  // Without a player the frame reads silence, so every band level comes out 0.
  if (player)
    player->GetWaveFloat(samples_.data(), points_, 0);
  else
    std::fill(samples_.begin(), samples_.end(), 0.0f);
  listenbgm::SpectrumFrame(fft_.get(), samples_.data(), window_, bandStarts_, re_.data(), im_.data(),
                           levels_.data());
}
