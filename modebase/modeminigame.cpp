/*
 * Forwards to the mode flow. With no flow, no mini-game starts and nothing is drawn.
 */
#include "modebase/modeminigame.h"

#include "services/modeflowservices.h"

int CModeMiniGameButtons::Started(CModeFlowServices* flow, int mode) const {
  return flow ? flow->CheckMiniGameStart(mode) : 0;
}

void CModeMiniGameButtons::Print(CModeFlowServices* flow) const {
  if (flow) flow->PrintMiniGameButtons();
}
