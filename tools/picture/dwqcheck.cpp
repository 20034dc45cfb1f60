// What the engine can read: the kinds of JPEG stream its decoder takes (the
// loader's limits on a finished picture file are in dwqlimits.cpp).
#include <cstdio>
#include <string>
#include <vector>

#include "dwqwriter.h"
#include "graphics/dwqformat.h"

namespace dwqtool {

namespace {

// Reads a big-endian 16-bit value, the byte order JPEG uses for segment lengths and frame sizes.
int Be16(const uint8_t* p) { return (p[0] << 8) | p[1]; }

}  // namespace

// Walks the marker segments after the start-of-image bytes and returns the first reason the
// engine's decoder would refuse the stream. It returns "" on reaching the first scan header,
// provided a baseline three-component frame came before it. Width and height are set as soon as a
// baseline frame header is read, even if a later check fails.
std::string EngineJpegProblem(const std::vector<uint8_t>& stream, int* width, int* height) {
  const size_t size = stream.size();
  const uint8_t* p = stream.data();
  if (size < 4 || p[0] != 0xFF || p[1] != 0xD8) return "not a JPEG stream";
  bool haveFrame = false;
  bool adobeRgb = false;
  size_t at = 2;
  // Every marker needs four bytes (marker plus length), so a stream that ends before any scan
  // header drops out to "no scan".
  while (at + 4 <= size) {
    if (p[at] != 0xFF) return "the stream is damaged";
    const int marker = p[at + 1];
    if (marker == 0xFF) {  // fill byte
      ++at;
      continue;
    }
    const size_t length = static_cast<size_t>(Be16(p + at + 2));
    // The length counts its own two bytes, so a value below 2 cannot be valid, and the segment
    // must end inside the stream.
    if (length < 2 || at + 2 + length > size) return "a marker segment is cut short";
    const uint8_t* seg = p + at + 4;
    const size_t n = length - 2;
    if (marker == 0xC0) {
      if (n < 6) return "the frame header is cut short";
      if (seg[0] != 8) return "the samples are not of 8 bits";
      *height = Be16(seg + 1);
      *width = Be16(seg + 3);
      if (seg[5] != 3 || n < 6 + 3 * size_t{seg[5]})
        return seg[5] == 1 ? "it is a grey JPEG" : "it does not have three components";
      const uint8_t* c = seg + 6;
      // Component identifiers 'R', 'G' and 'B' mark a frame stored as RGB rather than YCbCr.
      if (c[0] == 'R' && c[3] == 'G' && c[6] == 'B') return "its colours are stored as RGB";
      const int h = c[1] >> 4, v = c[1] & 15;
      if (h < 1 || h > 2 || v < 1 || v > 2) return "the luminance is not sampled 1 or 2 each way";
      // 0x11 is one horizontal and one vertical sample, required of both chroma components.
      if (c[4] != 0x11 || c[7] != 0x11) return "the chroma is sampled more than once per MCU";
      haveFrame = true;
    } else if (marker >= 0xC1 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 &&
               marker != 0xCC) {
      // These are the other start-of-frame markers; C4, C8 and CC are table or reserved markers
      // and are left to the branches below.
      return marker == 0xC2 || marker == 0xC6 || marker == 0xCA ? "it is a progressive JPEG"
                                                                : "it is not baseline JPEG";
    } else if (marker == 0xEE && n >= 12 && std::string(seg, seg + 5) == "Adobe") {
      // Only the last Adobe segment seen before the scan counts.
      adobeRgb = seg[11] == 0;  // transform 0: the components are R, G and B
    } else if (marker == 0xDB) {
      // Each table is one precision-and-id byte and 64 one-byte values, hence the step of 65. A
      // non-zero precision nibble means 16-bit values, and ids above 3 do not exist.
      for (size_t k = 0; k < n; k += 65)
        if (seg[k] >> 4 != 0 || (seg[k] & 15) > 3)
          return "a quantisation table is not one of baseline JPEG";
    } else if (marker == 0xC4) {
      // Each table is a class-and-id byte, 16 code-length counts, then as many code values as the
      // counts add up to. Baseline allows only class 0 or 1 and id 0 or 1.
      for (size_t k = 0; k + 17 <= n;) {
        if (seg[k] >> 4 > 1 || (seg[k] & 15) > 1) return "a Huffman table is not one of baseline JPEG";
        size_t codes = 0;
        for (int i = 1; i <= 16; ++i) codes += seg[k + i];
        k += 17 + codes;
      }
    } else if (marker == 0xDA) {
      if (!haveFrame) return "the scan comes before a baseline frame header";
      if (n < 1 || seg[0] != 3) return "the first scan does not hold all three components";
      if (adobeRgb) return "its colours are stored as RGB (Adobe transform 0)";
      // Only the first scan is checked; anything after it is never read.
      return "";
    }
    at += 2 + length;
  }
  return "the stream has no scan";
}

}  // namespace dwqtool
