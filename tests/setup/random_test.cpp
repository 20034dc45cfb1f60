#include <gtest/gtest.h>

#include <vector>

#include "setup/random.h"

namespace {

std::vector<int> Draw(int n) {
  std::vector<int> out;
  for (int i = 0; i < n; ++i) out.push_back(crt::rand());
  return out;
}

TEST(RandomTest, FollowsTheRunTimeSequence) {
  crt::ResetRandom();
  EXPECT_EQ(Draw(5), (std::vector<int>{41, 18467, 6334, 26500, 19169}));
  crt::ResetRandom();
  EXPECT_EQ(Draw(1), (std::vector<int>{41}));

  struct Case {
    uint32_t seed;
    std::vector<int> values;
  };
  const Case cases[] = {
      {1, {41, 18467, 6334, 26500, 19169}},
      {0, {38, 7719, 21238, 2437, 8855}},
      {12345, {7584, 19164, 25795, 22125, 5828}},
      {0xFFFFFFFFu, {35, 29739, 3374, 11141, 31308}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.seed);
    crt::srand(c.seed);
    EXPECT_EQ(Draw(5), c.values);
  }
  crt::ResetRandom();
}

// Skipping n draws leaves the generator where n calls of rand() leave it,
// from several seeds, for counts around the powers of two it squares
// through and a whole period (2^32 draws, back to the start).
TEST(RandomTest, SkippingDrawsMatchesDrawingThem) {
  for (uint32_t seed : {1u, 0u, 0x9E3779B9u}) {
    for (uint64_t n : {0ull, 1ull, 2ull, 3ull, 7ull, 8ull, 255ull, 1000ull, 65537ull}) {
      SCOPED_TRACE(testing::Message() << "seed " << seed << ", n " << n);
      crt::srand(seed);
      for (uint64_t i = 0; i < n; ++i) crt::rand();
      const std::vector<int> drawn = Draw(4);
      crt::srand(seed);
      crt::SkipRandom(n);
      EXPECT_EQ(Draw(4), drawn);
    }
    crt::srand(seed);
    const std::vector<int> start = Draw(4);
    crt::srand(seed);
    crt::SkipRandom(uint64_t{1} << 32);
    EXPECT_EQ(Draw(4), start);
  }
  crt::ResetRandom();
}

}  // namespace
