// ModeKeyMove: how a mode moves its selection by the cursor keys
// ("keyMoveEnable", "keyMoveUpDownEnable", "keyMoveLeftRightEnable",
// "keyMoveTateYoko": up/down and left/right as separate axes,
// "keyMoveCannotSelectOk": a disabled item may take the selection) and the
// selection the keys and the mouse last gave. A mode owns one when it loads
// these settings (CCommonGeneral::LoadKeyMoveSetup).
#pragma once

struct ModeKeyMove {
  int enable = 0;
  int upDown = 0;
  int leftRight = 0;
  int cannotSelectOk = 0;
  int tateYoko = 0;
  // The selection the keys and the mouse last gave (-1 none), and whether
  // the keys moved it this frame; both cleared when the mode is entered.
  int currentItem = -1;
  int moved = 0;
};
