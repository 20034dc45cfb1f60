/*
 * Carries out the window steps the story modes share: reading the back-log sound key, switching
 * the hidden state, testing the off button and handing over to the back log.
 */
#include "mode/storywindow.h"

#include "graphics/screenbuffer.h"
#include "input/inputstatus.h"
#include "modebase/commongeneral.h"
#include "modebase/modenumbers.h"
#include "services/modeflowservices.h"
#include "services/saveservices.h"
#include "services/soundservices.h"

void CStoryWindow::ReadBackLogSound(const CCommonGeneral& list) {
  list.GetSetupIntDefault(&backlogSound_, "backlogSound", -1);
}

void CStoryWindow::SetHidden(int hidden) {
  hidden = hidden ? 1 : 0;
  // A full redraw is asked for only when the state actually changes.
  if (hidden != hidden_) CScreenBuffer::SetFullRedraw(0);
  hidden_ = hidden;
}

int CStoryWindow::OffButtonClicked(const CMouseStatus* mouse) const {
  const int button = words_.windowOffMouseButton;
  // -1 means the words give the window no mouse button.
  return button != -1 && mouse && mouse->GetClick(button) ? 1 : 0;
}

void CStoryWindow::OpenBackLog(CSaveServices* saves, CSoundServices* sound, CModeFlowServices* flow,
                               int from) const {
  saves->KeepGameState();
  // The key is 1-based: a value of 3 plays system sound 2.
  if (backlogSound_ > 0) sound->PlaySystemSe(backlogSound_ - 1, 0);
  flow->NotifyMode(modenumber::kBackLog, from);
}
