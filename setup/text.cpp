/*
 * Parses and checks decimal tokens, and copies CP932 text cut to a byte limit without splitting a
 * double-byte character.
 */
#include "setup/text.h"

#include <cstdint>

namespace setup {

int ParseDecimal(const char* text) {
  if (!text) return 0;
  while (*text == ' ' || *text == '\t' || *text == '\n' || *text == '\v' || *text == '\f' ||
         *text == '\r') {
    ++text;
  }
  bool negative = false;
  if (*text == '+' || *text == '-') {
    negative = *text == '-';
    ++text;
  }
  // Unsigned, so digits past 32 bits wrap instead of overflowing a signed int.
  uint32_t value = 0;
  while (*text >= '0' && *text <= '9') {
    value = value * 10u + static_cast<uint32_t>(*text - '0');
    ++text;
  }
  // Negated in unsigned arithmetic: "-5" gives 2^32 - 5, which converts back to -5.
  if (negative) value = 0u - value;
  return static_cast<int>(value);
}

bool IsDecimalText(const char* text) {
  if (!text) return false;
  if (*text == '+' || *text == '-') ++text;
  if (*text < '0' || *text > '9') return false;
  while (*text >= '0' && *text <= '9') ++text;
  return *text == 0;
}

void CopyCp932Cut(char* dst, const char* src, int maxBytes) {
  int n = 0;
  const auto* p = reinterpret_cast<const unsigned char*>(src ? src : "");
  while (p[n] != 0 && n < maxBytes) {
    if (platform::IsCp932LeadByte(p[n])) {
      // With maxBytes 3, "a" followed by a double-byte character fits whole (n = 3); with maxBytes
      // 2 the pair is left out and n stays 1.
      if (p[n + 1] == 0 || n + 2 > maxBytes) break;
      n += 2;
    } else {
      ++n;
    }
  }
  for (int i = 0; i < n; ++i) dst[i] = static_cast<char>(p[i]);
  dst[n] = 0;
}

}  // namespace setup
