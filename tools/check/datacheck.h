// Checks of the game's data lists (spt/, mok/), its scene table and the
// variables its screens set by default.
#pragma once

#include "tools/check/finding.h"

namespace gamecheck {

void CheckDataFiles(const CheckInput& input, Findings& findings);

}  // namespace gamecheck
