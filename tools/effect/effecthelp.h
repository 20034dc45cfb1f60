// What `zor-effect --help N` prints: effect N's values in the order a script
// gives them (`effect CH N V1 V2 ...`), each with what it does (its start
// table's row says), the default a value left out takes on an 800 x 600
// screen and the range the start holds it to, and what the channel's
// picture should be.
#pragma once

#include <string>

class CEffectManager;

namespace effecttool {

// The help of effect `number`; empty when the manager has no such effect.
// `w` x `h` is the screen the defaults are worked out for.
std::string EffectHelp(const CEffectManager& manager, int number, int w, int h);

// Whether the help describes effect `number` whole: what it does, its
// channel's picture and every value its start table keeps, each by the
// table's own row.
bool EffectHelpDescribes(const CEffectManager& manager, int number);

}  // namespace effecttool
