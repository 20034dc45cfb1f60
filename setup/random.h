// The one random generator of the game, the C run-time's linear congruential
// one: scripts and effects expect its exact sequence.
#pragma once

#include <cstdint>

namespace crt {

// 0..32767.
int rand();
void srand(uint32_t seed);
// Moves the generator on as n calls of rand() would, in O(log n) steps.
void SkipRandom(uint64_t n);
// Back to the state a fresh process starts with (1).
void ResetRandom();

}  // namespace crt
