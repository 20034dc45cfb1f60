/*
 * Plays a full-screen movie through the game's movie player and then returns the next mode. Init
 * chooses the file: the name set by a script call in SetCallArgs, or else a movie-list entry
 * picked by a game variable, or else movieFileName. It then starts playback, or at codec level 2
 * or below it loads a background picture instead. Each frame, Calcu checks the player's state and
 * the clicks; EndMovie then blacks the screen and starts a countdown of lastWait frames before
 * nextMode is returned. The skip-film mark set by SetCallArgs makes the mode set the message
 * window's skip-film flag and stay one more frame.
 */
#include "mode/printmovie.h"

#include "services/messagewindowservices.h"
#include "services/screenservices.h"
#include "services/soundservices.h"
#include "services/variableservices.h"
#include "graphics/allgraphics.h"
#include "graphics/picture.h"
#include "graphics/screenbuffer.h"
#include "sound/movieplayer.h"

namespace {

constexpr int kMovieVolume = 103;
constexpr int kMovieSoundOn = 203;

std::string MoviePath(const std::string& name) { return "movie\\" + name; }

}  // namespace

CCommonPrintMovie::CCommonPrintMovie(const ModeLinks<Roles>& game) : CCommonGeneral(game), game_(game.roles) {
  screenPicture_ = ScreenPictureOf(game_.screen);
  SetModeNumber(kModeNumber);
  LoadModeList(64);
  LoadFadeSetup();
  GetSetupString(&bgName_, picturekeys::kMovieBackground.key);
  GetSetupMode("nextMode", &nextMode_);
  GetSetupString(&movieFileName_, "movieFileName");
  GetSetupString(&codecCheckFileName_, "codecCheckFileName");
  GetSetupInt(&noSkipFlag_, "noSKipFlag");
  GetSetupInt(&selectByVarFlag_, "selectByVarFlag");
  GetSetupString(&selectMovieVarName_, "selectMovieVarName");
  GetSetupInt(&lastWaitFrames_, "lastWait");
  GetSetupInt(&fillExitScreenFlag_, "fillExitScreenFlag");
}

CCommonPrintMovie::~CCommonPrintMovie() = default;

int CCommonPrintMovie::CheckCodec() {
  CMoviePlayer* player = game_ ? game_.sound->GetMoviePlayer() : nullptr;
  if (!player) return 0;
  // An unset codecCheckFileName_ checks movieFileName_ instead.
  const char* name = codecCheckFileName_ ? codecCheckFileName_ : movieFileName_;
  return player->CheckCodec(MoviePath(name).c_str());
}

void CCommonPrintMovie::SetCallArgs(int count, const int* values) {
  // Without arguments, list entry 1 is asked for.
  const int n = count > 0 && values ? values[0] : 1;
  // A number the movie list does not hold plays the default movie.
  const char* name = game_ ? game_.sound->GetMovieListName(n) : nullptr;
  callName_ = name ? name : movieFileName_;
  callMark_ = 1;
  skipFilmMark_ = 1;
  nothingToPlay_ = 0;
}

int CCommonPrintMovie::Init() {
  nothingToPlay_ = 0;
  movieStarted_ = 0;
  playedPath_.clear();
  if (!game_ || game_.sound->IsMovieOff()) return 0;
  codecLevel_ = game_.sound->CheckMovieCodec();
  game_.sound->StopBgm(-1);
  lastWait_ = 0;
  game_.sound->StopAllSound();
  CAllGraphics::FillScreen(0, 0, 0);
  game_.screen->UpdateScreenNow();
  // Codec levels 0 to 2 show "sys\<bgName_>" instead of a movie. Print puts that picture only on
  // full redraws.
  if (codecLevel_ <= 2) {
    if (screenPicture_) screenPicture_->LoadDWQ(("sys\\" + std::string(bgName_)).c_str());
    return 0;
  }
  std::string name = movieFileName_;
  if (callMark_) {
    name = callName_;
    callMark_ = 0;
  } else if (selectByVarFlag_) {
    const int var = game_.variables->GetVarNumber(selectMovieVarName_);
    if (var >= 0) {
      const int v = game_.variables->GetVar(var);
      // With selectByVarFlag_ -1, a variable value of 0 means nothing to play, and Calcu leaves
      // through LeaveMovie(1). A missing variable, a value below 1, or a number the list does not
      // name keeps movieFileName_.
      if (selectByVarFlag_ == -1 && v == 0) {
        nothingToPlay_ = 1;
        return 0;
      }
      if (v > 0) {
        const char* listed = game_.sound->GetMovieListName(v);
        name = listed ? listed : movieFileName_;
      }
    }
  }
  CMoviePlayer* player = game_.sound->GetMoviePlayer();
  if (!player) return 0;
  // The volume is 0 while the movie sound setting is off.
  const int volume = game_.variables->GetSystemSetting(kMovieSoundOn) ? game_.variables->GetSystemSetting(kMovieVolume) : 0;
  player->SetVolume(volume);
  game_.screen->RestoreSurfaces(1);
  playedPath_ = MoviePath(name);
  movieStarted_ = player->Play(playedPath_.c_str(), 0);
  return 0;
}

// The exit screen is drawn over the black before the update shows it. With the skip-film mark, the
// mark is cleared and -1 keeps the mode for a frame. The next call then returns nextMode_.
int CCommonPrintMovie::LeaveMovie(int fillBlack) {
  game_.screen->HideCursor();
  if (fillBlack) CAllGraphics::FillScreen(0, 0, 0);
  if (fillExitScreenFlag_) FillExitScreen();
  if (fillBlack) game_.screen->UpdateScreenNow();
  if (!skipFilmMark_) return nextMode_;
  game_.messageWindow->SetSkipFilmFlag(1);
  skipFilmMark_ = 0;
  return -1;
}

void CCommonPrintMovie::EndMovie() {
  // This pairs with RestoreSurfaces(1), which Init calls before Play.
  game_.screen->RestoreSurfaces(0);
  if (CMoviePlayer* player = game_.sound->GetMoviePlayer()) player->Stop();
  if (fillExitScreenFlag_) FillExitScreen();
  game_.screen->HideCursor();
  CAllGraphics::FillScreen(0, 0, 0);
  game_.screen->UpdateScreenNow();
  lastWaitCount_ = lastWaitFrames_;
  lastWait_ = 1;
}

int CCommonPrintMovie::Calcu() {
  if (!game_) return nextMode_;
  if (game_.sound->IsMovieOff() || nothingToPlay_) return LeaveMovie(1);
  // Below level 3 no movie was started. Only the skip-film step runs here; otherwise the end is
  // decided below.
  if (codecLevel_ < 3 && skipFilmMark_) {
    game_.screen->HideCursor();
    if (fillExitScreenFlag_) FillExitScreen();
    game_.messageWindow->SetSkipFilmFlag(1);
    skipFilmMark_ = 0;
    return -1;
  }
  if (lastWait_) {
    // The countdown starts at lastWaitFrames_. With 5, four frames return -1 and the fifth goes
    // on.
    if (--lastWaitCount_ > 0) return -1;
    if (fillExitScreenFlag_) FillExitScreen();
    if (!skipFilmMark_) return nextMode_;
    game_.messageWindow->SetSkipFilmFlag(1);
    skipFilmMark_ = 0;
  }
  // Done: the movie played out or was stopped; a movie whose file did not
  // play (the player has said why) or that was not started and cannot be
  // clicked away counts as ended; otherwise a click ends it.
  CMoviePlayer* player = game_.sound->GetMoviePlayer();
  // A started movie is done once the player is gone or has stopped. An unstarted one is done at
  // once if a path was tried or skipping is off; otherwise it waits for a click.
  int done = movieStarted_ ? !(player && player->IsPlaying()) : !playedPath_.empty() || noSkipFlag_;
  if (!noSkipFlag_ && (GetClick(0) || GetClick(1))) done = 1;
  if (done) EndMovie();
  return -1;
}

int CCommonPrintMovie::Print() {
  if (!game_ || game_.sound->IsMovieOff() || nothingToPlay_) return -1;
  if (codecLevel_ < 3) {
    if (screenPicture_ && CScreenBuffer::CheckFullRedraw()) screenPicture_->Put(0, 0, 0);
    return -1;
  }
  CMoviePlayer* player = game_.sound->GetMoviePlayer();
  if (movieStarted_ && !lastWait_ && player) player->Update();
  return -1;
}

CCommonMoviePlaceHolder::CCommonMoviePlaceHolder(const ModeLinks<Roles>& game, int modeNumber)
    : CCommonGeneral(game) {
  SetModeNumber(modeNumber);
  LoadModeList(16);
}
