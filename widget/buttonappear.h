// The appearing draws of one button, which a menu panel plays while it
// opens (CMenuButtonPanel::PrintAnime, PrintWipeAnime): frame 0 of the
// button's current look, transparent, zoomed, shifted, slid in from a side
// or opened from the centre. Each restarts the look's animation
// (CCommonButton::StartAppear) and marks what it draws; a button without a
// picture draws nothing. Percentages run 0 (nothing shown) to 100 (the
// whole frame in its place).
#pragma once

class CCommonButton;

namespace buttonappear {

// Frame 0 stretched to percentX and percentY of its size about its centre,
// moved by (dx, dy), blended in at `percent`.
void PrintZoom(CCommonButton& button, int percentX, int percentY, int dx, int dy, int percent);
// Frame 0 moved by (dx, dy), blended in at `percent`.
void PrintShift(CCommonButton& button, int dx, int dy, int percent);
// The part of frame 0 that has come in from one side.
void PrintSlideFromRight(CCommonButton& button, int percent);
void PrintSlideFromLeft(CCommonButton& button, int percent);
void PrintSlideFromTop(CCommonButton& button, int percent);
void PrintSlideFromBottom(CCommonButton& button, int percent);
// The middle band of frame 0, opening from its centre line.
void PrintOpenFromCentreY(CCommonButton& button, int percent);
void PrintOpenFromCentreX(CCommonButton& button, int percent);

}  // namespace buttonappear
