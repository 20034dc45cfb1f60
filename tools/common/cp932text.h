// UTF-8 texts of the tools made CP932, the game's text: what cannot be
// made is named by its character.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

#include "platform/codec.h"
#include "tools/common/printable.h"

namespace toolsupport {

// Whether bytes that are not UTF-8 read whole as Japanese text in CP932
// (Shift_JIS): each byte an ASCII or half-width character or the first of
// a two-byte character CP932 holds, and at least one kana, Japanese
// punctuation mark or full-width form among them, which nearly every line
// of Japanese has and stray bytes seldom make.
inline bool ReadsAsCp932(std::string_view bytes) {
  bool japanese = false;
  for (size_t i = 0; i < bytes.size(); ++i) {
    const auto c = static_cast<unsigned char>(bytes[i]);
    if (c < 0x80) continue;
    if (c >= 0xA1 && c <= 0xDF) {
      japanese = true;  // half-width kana
      continue;
    }
    const char32_t cp = platform::IsCp932LeadByte(c) && i + 1 < bytes.size()
                            ? platform::Cp932CellToCodePoint(bytes.data() + i, 2)
                            : 0;
    if (cp == 0) return false;
    japanese = japanese || (cp >= 0x3000 && cp <= 0x30FF) || (cp >= 0xFF00 && cp <= 0xFFEF);
    ++i;
  }
  return japanese;
}

// What a tool says of a line of a text that must be UTF-8 where byte `at`
// begins no UTF-8 character: what the line looks like and what to do.
inline std::string NotUtf8Line(std::string_view line, size_t at) {
  char hex[8];
  std::snprintf(hex, sizeof hex, "%02X", at < line.size() ? static_cast<unsigned char>(line[at]) : 0);
  if (ReadsAsCp932(line)) {
    return "this line is not UTF-8 (the byte " + std::string(hex) + "); it reads as Shift_JIS (CP932) text, \"" +
           Excerpt(platform::Cp932ToUtf8(line), 0, 96) +
           "\", so the file looks saved as Shift_JIS: save it as UTF-8 (in the editor, or with "
           "iconv -f CP932 -t UTF-8 FILE > NEW) and make it again";
  }
  return "the byte " + std::string(hex) + " is not UTF-8 (the line reads \"" + Excerpt(line, at) +
         "\"): save the file as UTF-8 and make it again";
}

// What stands at utf8[at], where a conversion to CP932 stopped:
// `U+1F600 "😀", a character CP932 cannot hold` for a character, `the
// bytes E3 81, which are not UTF-8` for bytes that make none.
inline std::string Cp932Misfit(std::string_view utf8, size_t at) {
  if (at >= utf8.size()) return "the end of the text";
  char32_t cp = 0;
  const size_t whole = Utf8CharLength(utf8, at, &cp);
  if (whole > 0) {
    char name[16];
    std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(cp));
    return std::string(name) + " \"" + Printable(utf8.substr(at, whole)) + "\", a character CP932 cannot hold";
  }
  // The bytes that begin the sequence: the first, and what follows it as
  // its continuation.
  const auto b = [&](size_t i) { return static_cast<unsigned char>(utf8[at + i]); };
  const unsigned char lead = b(0);
  const size_t length = (lead & 0xE0) == 0xC0 ? 2 : (lead & 0xF0) == 0xE0 ? 3 : (lead & 0xF8) == 0xF0 ? 4 : 1;
  const size_t left = utf8.size() - at;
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
