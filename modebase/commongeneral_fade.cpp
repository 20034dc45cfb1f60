// CCommonGeneral: the fade steps a subclass may replace, around the mode's
// CModeFade (modefade.h).
#include "modebase/commongeneral.h"
#include "services/floatingservices.h"
#include "graphics/picture.h"
#include "platform/system.h"

// Floating layers come off before the capture, so buffer picture 0 holds the mode without them.
// BeforeCreateExitScreen runs in between, so a subclass can change the screen first.
int CCommonGeneral::CreateExitScreen() {
  if (game_) game_.floating->RestoreFloatingLayers();
  BeforeCreateExitScreen();
  fade_.CaptureExitScreen();
  return IsSpecialExit();
}

void CCommonGeneral::FillExitScreen() { fade_.FillExitScreen(); }

// PrintEnterScreen must draw first so that the fade target (buffer picture 1) takes the finished
// mode; without a target the capture is skipped.
void CCommonGeneral::GetEnterScreen() {
  PrintEnterScreen();
  platform::DebugOutput("[[commongeneral enterscreen::getscreen]]\n");
  if (fade_.To()) fade_.To()->GetScreen();
}

void CCommonGeneral::FillLoadStart() { fade_.FillLoadStart(); }

int CCommonGeneral::PrintEnterFade() {
  fade_.PrintEnter(game_.screen);
  return -1;
}

int CCommonGeneral::PrintExitFade() {
  fade_.PrintExit(game_.screen);
  return -1;
}
