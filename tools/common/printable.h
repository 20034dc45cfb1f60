// Text an author wrote, quoted in a tool's message: on one line, and
// never a byte a terminal would take as its own (a control byte, or bytes
// that make no UTF-8 character).
#pragma once

#include <algorithm>
#include <cstdio>
#include <string>
#include <string_view>

namespace toolsupport {

// The length of the whole UTF-8 character at text[at] (1 to 4 bytes), or 0
// when the bytes there make none (a stray continuation byte, a sequence
// cut short, an overlong or surrogate form, a code point past U+10FFFF).
inline size_t Utf8CharLength(std::string_view text, size_t at, char32_t* codePoint = nullptr) {
  if (at >= text.size()) return 0;
  const auto b = [&](size_t i) { return static_cast<unsigned char>(text[at + i]); };
  const unsigned char lead = b(0);
  const size_t length = lead < 0x80            ? 1
                        : (lead & 0xE0) == 0xC0 ? 2
                        : (lead & 0xF0) == 0xE0 ? 3
                        : (lead & 0xF8) == 0xF0 ? 4
                                                : 0;
  if (length == 0 || length > text.size() - at) return 0;
  char32_t cp = length == 1 ? lead : length == 2 ? (lead & 0x1F) : length == 3 ? (lead & 0x0F) : (lead & 0x07);
  for (size_t i = 1; i < length; ++i) {
    if ((b(i) & 0xC0) != 0x80) return 0;
    cp = cp << 6 | (b(i) & 0x3F);
  }
  static constexpr char32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
  if (cp < kLeast[length] || cp > 0x10FFFF || (cp >= 0xD800 && cp < 0xE000)) return 0;
  if (codePoint) *codePoint = cp;
  return length;
}

// The first byte of `text` that begins no UTF-8 character, or npos.
inline size_t FirstNonUtf8(std::string_view text) {
  for (size_t i = 0; i < text.size();) {
    const size_t length = Utf8CharLength(text, i);
    if (length == 0) return i;
    i += length;
  }
  return std::string_view::npos;
}

// Text written by an author made safe to print on one line of a terminal:
// its UTF-8 characters as they are, CR, LF and TAB as the escapes \r, \n
// and \t a script writes, and other control bytes and the bytes that make
// no UTF-8 character as \xHH.
inline std::string Printable(std::string_view text) {
  std::string out;
  for (size_t i = 0; i < text.size();) {
    const auto c = static_cast<unsigned char>(text[i]);
    const size_t length = Utf8CharLength(text, i);
    if (c == '\r' || c == '\n' || c == '\t') {
      out += c == '\r' ? "\\r" : c == '\n' ? "\\n" : "\\t";
    } else if (length == 0 || c < 0x20 || c == 0x7F) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02X", c);
      out += hex;
    } else {
      out.append(text.substr(i, length));
      i += length;
      continue;
    }
    ++i;
  }
  return out;
}

// The line of `text` that holds byte `at`, without its line end (LF or
// CR LF); *begin: where it starts in `text`.
inline std::string_view LineOf(std::string_view text, size_t at, size_t* begin) {
  at = std::min(at, text.size());
  const size_t before = at == 0 ? std::string_view::npos : text.rfind('\n', at - 1);
  *begin = before == std::string_view::npos ? 0 : before + 1;
  size_t end = text.find('\n', at);
  if (end == std::string_view::npos) end = text.size();
  if (end > *begin && text[end - 1] == '\r') --end;
  return text.substr(*begin, end - *begin);
}

// The part of `text` around byte `at` that a message quotes: the line that
// holds it, cut to `around` bytes on either side (at a character's start,
// "..." where cut), made Printable.
inline std::string Excerpt(std::string_view text, size_t at, size_t around = 40) {
  at = std::min(at, text.size());
  size_t begin = 0;
  const size_t length = LineOf(text, at, &begin).size();
  const size_t end = begin + length;
  const auto isStart = [&](size_t i) { return i >= text.size() || (static_cast<unsigned char>(text[i]) & 0xC0) != 0x80; };
  size_t from = at > begin + around ? at - around : begin;
  while (from > begin && !isStart(from)) --from;
  size_t to = end > at + around ? at + around : end;
  while (to < end && !isStart(to)) ++to;
  return std::string(from > begin ? "..." : "") + Printable(text.substr(from, to - from)) + (to < end ? "..." : "");
}

}  // namespace toolsupport
