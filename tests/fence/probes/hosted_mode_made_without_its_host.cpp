// expect: error a mode with a host is made with its host too
// The configuration, which has a host, made from the game's roles alone.
#include <memory>

#include "mode/config.h"
#include "services/gameroles.h"

std::unique_ptr<CCommonConfig> Probe(const GameRoles& roles) { return std::make_unique<CCommonConfig>(roles); }
