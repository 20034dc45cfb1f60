// The screens' settings and lists as the screens take them, for the screens
// the game makes (modebase/modescreens.h): the keys a screen cannot do without
// (modebase/neededkeys.h), the keys that name a screen to open (a title or
// extras button's "basicButtonSpecialMode6", "nextMode", ...), the system
// menu's option pictures, the story text's place against the message
// window, the music room's track list and the gallery's picture voices
// (spt/cgVoice). Each is an error on the
// list, in the words the game uses where it tells the same.
#pragma once

#include "tools/check/finding.h"

namespace gamecheck {

void CheckScreens(const CheckInput& input, Findings& findings);

}  // namespace gamecheck
