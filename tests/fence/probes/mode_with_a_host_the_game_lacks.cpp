// expect: error the mode's host has no slot in GameHosts
// plant: game/gamecallback_modes.cpp after: // The second place selection
// plant-line: class CPlantedHost; struct CPlantedMode : CCommonNothing { using Host = CPlantedHost; using CCommonNothing::CCommonNothing; }; [[maybe_unused]] constexpr ModeMaker kPlantedMaker = &Make<CPlantedMode>;
// The game's mode factory with a planted mode that names a host the game
// has no slot for and implements nowhere.
#include "game/gamecallback_modes.cpp"
