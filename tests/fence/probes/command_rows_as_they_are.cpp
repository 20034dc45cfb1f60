// expect: compiles
// The game's command handlers over the command rows as they are (the
// control of the planted row above).
#include "game/scriptcommands.cpp"
