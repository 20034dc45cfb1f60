// Which screens a game makes, read from the mode rows (modebase/moderows.h):
// every row with a screen (`Maker::kFactory`, the rows the game's mode
// factory holds a line for), less the screens the game's settings list
// "game" switches off: an extra mode without "<name>IsDefault", and any
// mode with "<name>ClassDisable" not 0. The game makes its modes by these
// rules, and the lint (zor-check) tells by them whether a key that names a
// screen names one the game has.
#pragma once

#include <string>

#include "modebase/modenumbers.h"

class CSetupList;

namespace modescreens {

// Whether a row gives mode n a screen (the game's factory makes its class).
bool HasScreen(int n);

// The settings list of mode n's screen, as its row names it ("Config" for
// 12); null for a number without a screen.
const char* ListOf(int n);

// off[n] for n in 0..modenumber::kModeCount - 1: 1 for a mode the list
// "game" (null: no list) switches off, else 0.
void ReadSwitches(const CSetupList* game, int* off);

// "" when the game makes mode n; else why it does not, for a message:
// "there is no screen 19", "screen 27 ("printmovie") is switched off:
// init/game does not set "printmovieIsDefault,1"", ...
std::string WhyNoScreen(int n, const CSetupList* game);

}  // namespace modescreens

// CExtraModeList: the modes a title may leave out ("selectplace",
// "printmovie", ...): the mode rows with a place in the extra-mode list
// (`extra`, modebase/moderows.h), in its order. The game's initialisation
// disables each one unless the key "<name>IsDefault" of its settings list
// "game" is non-zero, and registers each one left on as a script system
// call under its name.
class CExtraModeList {
 public:
  static constexpr int kMaxEntries = modenumber::kMaxExtraModes;

  int GetCount() const;
  // The mode number of entry i; 0 outside 0..count - 1.
  int GetNumber(int i) const;
  // The name of entry i; null outside 0..count - 1.
  const char* GetName(int i) const;
};
