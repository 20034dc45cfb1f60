/*
 * Moves a story mode into the system screens (save, load, config and system menu).
 * PrepareSystemMode keeps the story through KeepStory, tells each system mode which mode it
 * returns to, has that mode build its exit screen and clears the full-redraw flag. KeepStory has
 * to run while the story is still on screen, because the thumbnail is taken from what is shown.
 * QuickSave brackets a quick save with two comment swaps, and the system menu's scene variant
 * follows the message window's message-mode flag.
 */
#include "game/systemscreens.h"

#include "game/messagewindowpart.h"
#include "game/modeflowpart.h"
#include "game/savepart.h"
#include "graphics/screenbuffer.h"
#include "modebase/commongeneral.h"
#include "modebase/modenumbers.h"
#include "modebase/moderoles.h"
#include "modebase/quickloadsave.h"

// The state is kept and the thumbnail taken while the story is on screen.
int CSystemScreens::PrepareSystemMode(int result, int returnMode) {
  CModeFlowPart& modes = links_.modes;
  if (returnMode == 0) returnMode = modenumber::kDefaultReturnMode;
  KeepStory(returnMode);
  for (int mode : {modenumber::kSave, modenumber::kLoad, modenumber::kConfig, modenumber::kSystemMenu})
    modes.NotifyMode(mode, returnMode);
  if (CCommonGeneral* back = modes.GetMode(returnMode)) back->CreateExitScreen();
  if (returnMode == modenumber::kPrintMessage) SystemMenuOverStory();
  CScreenBuffer::SetFullRedraw(0);
  return result;
}

void CSystemScreens::KeepStory(int returnMode) {
  links_.saves->KeepGameState();
  // A negative return mode keeps only the game state: no return mode is set and no thumbnail is
  // made.
  if (returnMode < 0) return;
  links_.modes.SetReturnMode(returnMode);
  links_.saves->MakeMiniCG();
}

// Without `comments` the save carries none: they are swapped out around it.
void CSystemScreens::QuickSave(CQuickSaveMode* save, bool comments) {
  if (!comments) links_.saves->SwapSaveComments();
  save->QuickSave();
  // The second swap undoes the first, so the comments are back in place once the save returns.
  if (!comments) links_.saves->SwapSaveComments();
}

void CSystemScreens::SetSystemMenuSceneMode(int flag) {
  if (CSystemMenuOptions* menu = links_.modes.GetSystemMenuOptions()) menu->SetSceneMode(flag);
}

void CSystemScreens::SystemMenuOverStory() {
  if (links_.messageWindow->GetMessageModeFlag()) SetSystemMenuSceneMode(1);
}
