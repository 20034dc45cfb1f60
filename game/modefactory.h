// The screens a game makes: the mode factory's classes (one line each in
// gamecallback_modes.cpp), less the screens the game's list "game" switches
// off: an extra mode (game/extramodes.h) without "<name>IsDefault", and any
// mode with "<name>ClassDisable" not 0. The game makes its modes by these
// rules, and the lint (zor-check) tells by them whether a key that names a
// screen names one the game has.
#pragma once

#include <string>

class CSetupList;

namespace modefactory {

// Whether the factory has a class for mode n.
bool HasClass(int n);

// off[n] for n in 0..modenumber::kModeCount - 1: 1 for a mode the list
// "game" (null: no list) switches off, else 0.
void ReadSwitches(const CSetupList* game, int* off);

// "" when the game makes mode n; else why it does not, for a message:
// "there is no screen 19", "screen 27 ("printmovie") is switched off:
// init/game does not set "printmovieIsDefault,1"", ...
std::string WhyNoScreen(int n, const CSetupList* game);

}  // namespace modefactory
