// CModeMiniGameButtons: the floating mini-game buttons over a mode whose
// "miniGameFlag" is set (the title and the extras menu). Each calculation
// frame asks whether one of them started a mini-game, and each drawing
// frame draws them after the mode. The buttons, their areas and the number
// of the game started are the mini-game mode's, kept by the mode flow.
#pragma once

class CModeFlowServices;

class CModeMiniGameButtons {
 public:
  // 1 when a button over mode `mode` started a mini-game this frame.
  int Started(CModeFlowServices* flow, int mode) const;
  void Print(CModeFlowServices* flow) const;
};
