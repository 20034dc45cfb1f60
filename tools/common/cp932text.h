// UTF-8 texts of the tools made CP932, the game's text: what cannot be
// made is named by its character.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

#include "platform/codec.h"

namespace toolsupport {

// What stands at utf8[at], where a conversion to CP932 stopped:
// `U+1F600 "😀", a character CP932 cannot hold` for a character, `the
// bytes E3 81, which are not UTF-8` for bytes that make none.
inline std::string Cp932Misfit(std::string_view utf8, size_t at) {
  if (at >= utf8.size()) return "the end of the text";
  const auto b = [&](size_t i) { return static_cast<unsigned char>(utf8[at + i]); };
  const size_t left = utf8.size() - at;
  const unsigned char lead = b(0);
  size_t length = lead < 0x80 ? 1 : (lead & 0xE0) == 0xC0 ? 2 : (lead & 0xF0) == 0xE0 ? 3 : (lead & 0xF8) == 0xF0 ? 4 : 0;
  char32_t cp = length == 1 ? lead : length == 2 ? (lead & 0x1F) : length == 3 ? (lead & 0x0F) : (lead & 0x07);
  bool whole = length > 0 && length <= left;
  for (size_t i = 1; whole && i < length; ++i) {
    if ((b(i) & 0xC0) != 0x80) whole = false;
    cp = cp << 6 | (b(i) & 0x3F);
  }
  static constexpr char32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
  if (whole && cp >= kLeast[length] && cp <= 0x10FFFF && !(cp >= 0xD800 && cp < 0xE000)) {
    char name[16];
    std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(cp));
    return std::string(name) + " \"" + std::string(utf8.substr(at, length)) + "\", a character CP932 cannot hold";
  }
  // The bytes that begin the sequence: the first, and what follows it as
  // its continuation.
  size_t count = 1;
  while (count < length && count < left && (b(count) & 0xC0) == 0x80) ++count;
  std::string text = count == 1 ? "the byte" : "the bytes";
  for (size_t i = 0; i < count; ++i) {
    char hex[4];
    std::snprintf(hex, sizeof hex, " %02X", b(i));
    text += hex;
  }
  return text + (count == 1 ? ", which is not UTF-8" : ", which are not UTF-8");
}

// The text in CP932; false with *misfit (as Cp932Misfit says it) and the
// byte offset of the first thing it cannot hold in *at.
inline bool ToCp932(std::string_view utf8, std::string* out, std::string* misfit, size_t* at = nullptr) {
  const size_t first = platform::Utf8ToCp932Checked(utf8, out);
  if (first == std::string_view::npos) return true;
  *misfit = Cp932Misfit(utf8, first);
  if (at) *at = first;
  return false;
}

}  // namespace toolsupport
