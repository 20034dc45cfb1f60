// expect: compiles
// The game's mode factory as it is, and a hosted mode made with its roles
// and hosts or without a game (the control of the two probes above).
#include "game/gamecallback_modes.cpp"

std::unique_ptr<CCommonConfig> Probe(const GameRoles& roles, const GameHosts& hosts) {
  return std::unique_ptr<CCommonConfig>(new CCommonConfig({roles, hosts}));
}
std::unique_ptr<CCommonConfig> NoGame() { return std::make_unique<CCommonConfig>(nullptr); }
