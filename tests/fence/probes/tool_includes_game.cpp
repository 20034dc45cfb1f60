// expect: error game/game\.h'?(: No such file or directory| file not found)
// A tool that reaches for a header of the game.
#include "game/game.h"
