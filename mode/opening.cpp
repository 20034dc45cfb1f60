/*
 * Shows the background while the mode's back script plays, and leaves for "nextMode" on click 0 or
 * 1 or once the script has ended.
 */
#include "mode/opening.h"

#include "services/screenservices.h"

CCommonOpening::CCommonOpening(const ModeLinks<Roles>& game) : CCommonGeneral(game), game_(game.roles) {
  background_ = CModeBackground(game_.screen);
  SetModeNumber(kModeNumber);
  LoadModeList(16);
  GetSetupMode("nextMode", &nextMode_);
  // The opening's script runs once unless the list says otherwise.
  LoadBackScriptSetup(0);
}

CCommonOpening::~CCommonOpening() = default;

int CCommonOpening::Init() {
  if (game_) {
    game_.screen->SetLayerDisableMask(0);
    game_.screen->ResetFrameTime();
  }
  return 0;
}

int CCommonOpening::Calcu() {
  if (GetClick(0) || GetClick(1) || IsBackScriptEnded()) return nextMode_;
  return -1;
}

int CCommonOpening::Print() {
  background_.Print(*this);
  return -1;
}
