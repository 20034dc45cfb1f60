// Holding a value to a range, the rules every folder shares: a value
// computed wider than the int it ends in (a sum or a product of settings,
// a mouse distance, a time in milliseconds) is held to the int's range or
// to a narrower one, never wrapped.
#pragma once

#include <algorithm>
#include <cstdint>

namespace platform {

// v held to lo..hi. The upper bound is taken first, so bounds that cross
// give lo.
constexpr int64_t Clamp64(int64_t v, int64_t lo, int64_t hi) { return std::max(std::min(v, hi), lo); }

// The same as an int: lo and hi lie within an int's range, by default the
// whole of it.
constexpr int ClampInt(int64_t v, int64_t lo = INT32_MIN, int64_t hi = INT32_MAX) {
  return static_cast<int>(Clamp64(v, lo, hi));
}

// A colour component: 0..255.
constexpr int ClampByte(int64_t v) { return ClampInt(v, 0, 255); }

// A count or a size that must not be below one (a divisor, a number of
// columns): 0 and below count as 1.
template <typename T>
constexpr T AtLeast1(T v) {
  return v < 1 ? T{1} : v;
}

}  // namespace platform
