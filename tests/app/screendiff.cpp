// screendiff EXPECTED.png|#RRGGBB ACTUAL.png MAX_DELTA MAX_PIXELS [X Y W H]
// Compares a screenshot with a stored one (or with one colour): it passes
// when at most MAX_PIXELS pixels differ from the expected ones by more than
// MAX_DELTA in a colour channel; with X Y W H only the pixels of that
// rectangle (clipped to the picture) count. Exit status 0 pass, 1 differ,
// 2 a wrong command line or an unreadable picture.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "pngfile.h"

namespace {

int Channel(uint32_t p, int shift) { return static_cast<int>(p >> shift & 0xFF); }

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5 && argc != 9) {
    std::fprintf(stderr, "usage: screendiff EXPECTED.png|#RRGGBB ACTUAL.png MAX_DELTA MAX_PIXELS [X Y W H]\n");
    return 2;
  }
  std::string error;
  dwqtool::Picture actual;
  if (!dwqtool::ReadPngFile(argv[2], &actual, &error)) {
    std::fprintf(stderr, "screendiff: %s: %s\n", argv[2], error.c_str());
    return 2;
  }
  dwqtool::Picture expected;
  const std::string first = argv[1];
  if (!first.empty() && first[0] == '#') {
    const uint32_t colour = static_cast<uint32_t>(std::strtoul(first.c_str() + 1, nullptr, 16));
    expected = {actual.width, actual.height,
                std::vector<uint32_t>(actual.pixels.size(), colour), {}};
  } else if (!dwqtool::ReadPngFile(first, &expected, &error)) {
    std::fprintf(stderr, "screendiff: %s: %s\n", first.c_str(), error.c_str());
    return 2;
  }
  if (expected.width != actual.width || expected.height != actual.height) {
    std::fprintf(stderr, "screendiff: sizes differ: %dx%d expected, %dx%d seen\n", expected.width,
                 expected.height, actual.width, actual.height);
    return 1;
  }
  const int maxDelta = std::atoi(argv[3]);
  const long maxPixels = std::atol(argv[4]);
  int x0 = 0, y0 = 0, x1 = actual.width, y1 = actual.height;
  if (argc == 9) {
    const long x = std::atol(argv[5]), y = std::atol(argv[6]);
    x0 = static_cast<int>(std::clamp<long>(x, 0, actual.width));
    y0 = static_cast<int>(std::clamp<long>(y, 0, actual.height));
    x1 = static_cast<int>(std::clamp<long>(x + std::atol(argv[7]), x0, actual.width));
    y1 = static_cast<int>(std::clamp<long>(y + std::atol(argv[8]), y0, actual.height));
  }
  long differing = 0;
  int worst = 0;
  for (size_t i = 0; i < actual.pixels.size(); ++i) {
    const int px = static_cast<int>(i % static_cast<size_t>(actual.width));
    const int py = static_cast<int>(i / static_cast<size_t>(actual.width));
    if (px < x0 || px >= x1 || py < y0 || py >= y1) continue;
    int delta = 0;
    for (int shift : {0, 8, 16})
      delta = std::max(delta, std::abs(Channel(actual.pixels[i], shift) - Channel(expected.pixels[i], shift)));
    worst = std::max(worst, delta);
    if (delta > maxDelta) ++differing;
  }
  if (differing > maxPixels) {
    std::fprintf(stderr, "screendiff: %ld pixels differ by more than %d (at most %ld allowed; worst %d)\n",
                 differing, maxDelta, maxPixels, worst);
    return 1;
  }
  return 0;
}
