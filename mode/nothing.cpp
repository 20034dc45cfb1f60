/*
 * Fills the screen each frame with the list's "fillColor", and in Calcu picks where the run goes:
 * a new game started once per entry when "startupJumpScriptFlag" is set, the codec error mode when
 * the movie codec check returns a level below "codecLimit", or "nextMode". The codec check runs
 * once per object, because codecLevel_ is never reset.
 */
#include "mode/nothing.h"

#include "services/messagewindowservices.h"
#include "services/modeflowservices.h"
#include "services/soundservices.h"
#include "graphics/allgraphics.h"
#include "graphics/screenbuffer.h"
#include "mode/modekeys.h"
#include "platform/system.h"
#include "platform/types.h"

CCommonNothing::CCommonNothing(const ModeLinks<Roles>& game) : CCommonGeneral(game), game_(game.roles) {
  SetModeNumber(kModeNumber);
  LoadModeList(16);
  ReadColorKeys(*this, "fillColor", "", &fill_);
  GetSetupMode("nextMode", &nextMode_);
  GetSetupInt(&codecCheckFlag_, "codecCheckFlag");
  GetSetupInt(&codecLimit_, "codecLimit");
  GetSetupInt(&startupJumpScriptFlag_, "startupJumpScriptFlag");
}

CCommonNothing::~CCommonNothing() = default;

int CCommonNothing::Init() {
  // Only the started flag is cleared, so each new entry into the mode can start a game again.
  gameStarted_ = 0;
  return 0;
}

int CCommonNothing::Calcu() {
  if (startupJumpScriptFlag_) {
    // Once per entry: a script that ends at once must not start over every
    // frame.
    if (gameStarted_ || !game_) return -1;
    gameStarted_ = 1;
    game_.messageWindow->SetMessageModeFlag(0);
    return game_.modeFlow->StartNewGame(0, 0, -1, 0);
  }
  // Shift and Ctrl held together set the sound codec check state to 3 before the check below runs.
  if (game_ && platform::IsKeyHeld(VK_SHIFT) && platform::IsKeyHeld(VK_CONTROL))
    game_.sound->SetCodecCheckState(3);
  if (codecCheckFlag_ && codecLevel_ == -1 && game_) {
    codecLevel_ = game_.sound->CheckMovieCodec();
    if (codecLevel_ < codecLimit_) return modenumber::kCodecError;
  }
  return nextMode_;
}

int CCommonNothing::Print() {
  CScreenBuffer::SetFullRedraw(0);
  CAllGraphics::FillScreen(fill_.r, fill_.g, fill_.b);
  return -1;
}
