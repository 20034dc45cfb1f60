#include "setup/random.h"

namespace crt {
namespace {
constexpr uint32_t kMultiplier = 214013u, kIncrement = 2531011u;
uint32_t g_state = 1;
}  // namespace

int rand() {
  g_state = g_state * kMultiplier + kIncrement;
  return static_cast<int>((g_state >> 16) & 0x7FFFu);
}

void srand(uint32_t seed) { g_state = seed; }

void SkipRandom(uint64_t n) {
  // One step is x -> a x + c; two of a kind make x -> a a x + (a c + c),
  // so the steps for each bit of n are squared from the last.
  uint32_t a = kMultiplier, c = kIncrement, allA = 1, allC = 0;
  for (; n; n >>= 1) {
    if (n & 1) {
      allA *= a;
      allC = allC * a + c;
    }
    c = c * a + c;
    a *= a;
  }
  g_state = g_state * allA + allC;
}

void ResetRandom() { g_state = 1; }

}  // namespace crt
