// expect: error each command row of script/commandtable\.h that is not marked ignored has one handler
// plant: script/commandtable.h after: {0x55560016,
// plant-line:     {0x55560017, kClassControl, CommandShape::kScriptName, "plantedcommand", "\"NAME\"", "a row without a handler"},
// The game's command handlers compiled over the command rows with one row
// more, which no handler serves.
#include "game/scriptcommands.cpp"
