// What `zor-effect --help N` prints: effect N's values in the order a script
// gives them (`effect CH N V1 V2 ...`), each with what it does and the
// default a value left out takes on an 800 x 600 screen, and what the
// channel's picture should be.
#pragma once

#include <string>

class CEffectManager;

namespace effecttool {

// The help of effect `number`; empty when the manager has no such effect.
// `w` x `h` is the screen the defaults are worked out for.
std::string EffectHelp(const CEffectManager& manager, int number, int w, int h);

// The numbers the help describes value by value (the others list their
// defaults only).
bool EffectHelpDescribes(int number);

}  // namespace effecttool
