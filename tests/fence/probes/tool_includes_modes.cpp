// expect: compiles
// A tool may include the engine below the game and the tools' own headers.
#include "mode/title.h"
#include "modebase/modescreens.h"
#include "tools/check/finding.h"
