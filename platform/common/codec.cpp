#include "platform/codec.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <mutex>

namespace platform {
namespace {

// One converter per direction; iconv descriptors are not thread-safe, so
// each is used under its own lock.
struct Converter {
  Converter(const char* to, const char* from) : cd(iconv_open(to, from)) {}
  ~Converter() {
    if (cd != reinterpret_cast<iconv_t>(-1)) iconv_close(cd);
  }
  iconv_t cd;
  std::mutex mutex;
};

// Length of the character at the start of a UTF-8 sequence (1 for a stray byte).
size_t Utf8Length(unsigned char b) {
  if (b < 0x80) return 1;
  if ((b & 0xE0) == 0xC0) return 2;
  if ((b & 0xF0) == 0xE0) return 3;
  if ((b & 0xF8) == 0xF0) return 4;
  return 1;
}

// Converts in, replacing every character iconv rejects. skip(in) gives the
// length of the rejected character.
// The caller holds the converter's lock.
template <typename Skip>
void ConvertLocked(Converter& conv, std::string_view in, const char* replacement, Skip skip, std::string* out) {
  iconv(conv.cd, nullptr, nullptr, nullptr, nullptr);
  char* src = const_cast<char*>(in.data());
  size_t left = in.size();
  char buffer[1024];
  while (left > 0) {
    char* dst = buffer;
    size_t room = sizeof buffer;
    size_t r = iconv(conv.cd, &src, &left, &dst, &room);
    out->append(buffer, static_cast<size_t>(dst - buffer));
    if (r == static_cast<size_t>(-1)) {
      if (errno == E2BIG) continue;
      // EILSEQ or EINVAL: an unconvertible or cut character.
      size_t n = skip(static_cast<unsigned char>(*src), left);
      if (n > left) n = left;
      src += n;
      left -= n;
      *out += replacement;
      iconv(conv.cd, nullptr, nullptr, nullptr, nullptr);
    }
  }
  char* dst = buffer;
  size_t room = sizeof buffer;
  iconv(conv.cd, nullptr, nullptr, &dst, &room);
  out->append(buffer, static_cast<size_t>(dst - buffer));
}

// The skip of a character the CP932 converter refuses: a lead byte takes
// the byte after it along.
size_t Cp932Skip(unsigned char b, size_t left) { return IsCp932LeadByte(b) && left >= 2 ? 2 : 1; }

// What the CP932 to UTF-8 converter gives for each single byte and each
// lead byte with the byte after it, asked of iconv the first time the cell
// is met. A cell iconv does not take as one whole (one byte of a pair
// taken alone, a byte it waits on) is irregular: the text from there on
// goes through iconv itself.
class Utf8Table {
 public:
  // An entry: kKnown once asked; then kNone (refused at its first byte),
  // kIrregular, or the UTF-8 bytes in bits 0..23 and their count at 24.
  static constexpr uint32_t kKnown = 1u << 31, kNone = 1u << 30, kIrregular = 1u << 29;

  uint32_t Single(Converter& conv, unsigned char b) {
    uint32_t& entry = singles_[b];
    if (!(entry & kKnown)) entry = Ask(conv, reinterpret_cast<const char*>(&b), 1);
    return entry;
  }
  uint32_t Pair(Converter& conv, unsigned char lead, unsigned char trail) {
    uint32_t& entry = pairs_[lead << 8 | trail];
    if (!(entry & kKnown)) {
      const char cell[2] = {static_cast<char>(lead), static_cast<char>(trail)};
      entry = Ask(conv, cell, 2);
    }
    return entry;
  }
  // Every ASCII byte is its own character in UTF-8 (asked once).
  bool KeepsAscii(Converter& conv) {
    if (asciiKept_ < 0) {
      asciiKept_ = 1;
      for (unsigned b = 0; b < 0x80; ++b)
        if (Single(conv, static_cast<unsigned char>(b)) != (kKnown | 1u << 24 | b)) asciiKept_ = 0;
    }
    return asciiKept_ == 1;
  }

 private:
  static uint32_t Ask(Converter& conv, const char* cell, size_t size) {
    iconv(conv.cd, nullptr, nullptr, nullptr, nullptr);
    char out[16];
    char* src = const_cast<char*>(cell);
    char* dst = out;
    size_t left = size, room = sizeof out;
    const size_t r = iconv(conv.cd, &src, &left, &dst, &room);
    const int error = r == static_cast<size_t>(-1) ? errno : 0;
    iconv(conv.cd, nullptr, nullptr, nullptr, nullptr);
    const size_t made = static_cast<size_t>(dst - out);
    if (error == EILSEQ && left == size) return kKnown | kNone;
    if (error != 0 || left != 0 || made < 1 || made > 3) return kKnown | kIrregular;
    uint32_t entry = kKnown | static_cast<uint32_t>(made) << 24;
    for (size_t i = 0; i < made; ++i) entry |= uint32_t{static_cast<unsigned char>(out[i])} << (8 * i);
    return entry;
  }

  uint32_t singles_[0x100] = {};
  uint32_t pairs_[0x10000] = {};
  int asciiKept_ = -1;
};

}  // namespace

std::string Cp932ToUtf8(std::string_view cp932) {
  static Converter conv("UTF-8", "CP932");
  static Utf8Table table;
  std::string out;
  if (conv.cd == reinterpret_cast<iconv_t>(-1)) {
    // Without a converter keep the ASCII part; anything else is replaced.
    for (unsigned char c : cp932) out += c < 0x80 ? static_cast<char>(c) : '?';
    return out;
  }
  // A cell gives at most three bytes for its one or two.
  out.resize(cp932.size() * 3);
  char* const start = out.data();
  char* o = start;
  std::lock_guard<std::mutex> lock(conv.mutex);
  const auto* in = reinterpret_cast<const unsigned char*>(cp932.data());
  const size_t size = cp932.size();
  const bool asciiKept = table.KeepsAscii(conv);
  size_t i = 0;
  while (i < size) {
    const unsigned char b = in[i];
    if (b < 0x80 && asciiKept) {
      *o++ = static_cast<char>(b);
      ++i;
      continue;
    }
    const bool lead = IsCp932LeadByte(b);
    // A lead byte at the very end is cut short.
    const uint32_t entry = !lead ? table.Single(conv, b)
                           : i + 1 < size ? table.Pair(conv, b, in[i + 1])
                                          : Utf8Table::kKnown | Utf8Table::kNone;
    if (entry & Utf8Table::kIrregular) {
      out.resize(static_cast<size_t>(o - start));
      ConvertLocked(conv, cp932.substr(i), "?", Cp932Skip, &out);
      return out;
    }
    if (entry & Utf8Table::kNone) {
      *o++ = '?';
      i += Cp932Skip(b, size - i);
      continue;
    }
    const int made = static_cast<int>(entry >> 24 & 3);
    for (int k = 0; k < made; ++k) *o++ = static_cast<char>(entry >> (8 * k));
    i += lead ? 2 : 1;
  }
  out.resize(static_cast<size_t>(o - start));
  return out;
}

namespace {

// What the UTF-8 to CP932 converter gives for each code point of the Basic
// Multilingual Plane (CP932 has nothing beyond it), asked of iconv the first
// time the code point is met: a text converts at memory speed, a character
// at a time, with exactly iconv's result.
class Cp932Table {
 public:
  // An entry: kKnown once asked; then kNone when CP932 has no form for the
  // code point, else its first byte in bits 0..7, a second one in bits
  // 8..15 and kTwoBytes.
  static constexpr uint32_t kKnown = 1u << 31, kNone = 1u << 30, kTwoBytes = 1u << 16;
  // Known and convertible: the entry shifted right by 30 is 2.
  static constexpr uint32_t kReady = 2;

  // Code point cp's entry (cp < 0x10000). Called under the converter's lock.
  uint32_t Entry(Converter& conv, char32_t cp) {
    uint32_t entry = entries_[cp];
    if (!(entry & kKnown)) {
      entry = Ask(conv, cp);
      entries_[cp] = entry;
    }
    return entry;
  }
  // The entry when it is known, else 0.
  uint32_t Known(char32_t cp) const { return entries_[cp]; }

  // Every ASCII character is its own byte in CP932 (asked once).
  bool KeepsAscii(Converter& conv) {
    if (asciiKept_ < 0) {
      asciiKept_ = 1;
      for (char32_t cp = 0; cp < 0x80; ++cp)
        if (Entry(conv, cp) != (kKnown | cp)) asciiKept_ = 0;
    }
    return asciiKept_ == 1;
  }

 private:
  static uint32_t Ask(Converter& conv, char32_t cp) {
    char in[3];
    size_t inSize = 0;
    if (cp < 0x80) {
      in[inSize++] = static_cast<char>(cp);
    } else if (cp < 0x800) {
      in[inSize++] = static_cast<char>(0xC0 | (cp >> 6));
      in[inSize++] = static_cast<char>(0x80 | (cp & 0x3F));
    } else {
      in[inSize++] = static_cast<char>(0xE0 | (cp >> 12));
      in[inSize++] = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      in[inSize++] = static_cast<char>(0x80 | (cp & 0x3F));
    }
    iconv(conv.cd, nullptr, nullptr, nullptr, nullptr);
    char out[8];
    char* src = in;
    char* dst = out;
    size_t left = inSize, room = sizeof out;
    const size_t r = iconv(conv.cd, &src, &left, &dst, &room);
    iconv(conv.cd, nullptr, nullptr, nullptr, nullptr);
    const size_t made = static_cast<size_t>(dst - out);
    if (r == static_cast<size_t>(-1) || left != 0 || made < 1 || made > 2) return kKnown | kNone;
    const uint32_t first = static_cast<unsigned char>(out[0]);
    if (made == 1) return kKnown | first;
    return kKnown | kTwoBytes | uint32_t{static_cast<unsigned char>(out[1])} << 8 | first;
  }

  uint32_t entries_[0x10000] = {};
  int asciiKept_ = -1;
};

// The code point of the well-formed UTF-8 character of the Basic
// Multilingual Plane at in[0..left) (shortest form, not a surrogate), with
// its length in *length; 0 for anything else (ASCII NUL included, which the
// caller takes as it is).
char32_t BmpCharacter(const unsigned char* in, size_t left, size_t* length) {
  const unsigned char b = in[0];
  if (b >= 0xC2 && b < 0xE0) {
    if (left < 2 || (in[1] & 0xC0) != 0x80) return 0;
    *length = 2;
    return char32_t(b & 0x1F) << 6 | (in[1] & 0x3F);
  }
  if ((b & 0xF0) == 0xE0) {
    if (left < 3 || (in[1] & 0xC0) != 0x80 || (in[2] & 0xC0) != 0x80) return 0;
    const char32_t cp = char32_t(b & 0x0F) << 12 | char32_t(in[1] & 0x3F) << 6 | (in[2] & 0x3F);
    if (cp < 0x800 || (cp >= 0xD800 && cp < 0xE000)) return 0;
    *length = 3;
    return cp;
  }
  return 0;
}

}  // namespace

std::string Utf8ToCp932(std::string_view utf8, bool dropInvalid) {
  std::string out;
  Utf8ToCp932Checked(utf8, &out, dropInvalid ? "" : "?");
  return out;
}

size_t Utf8ToCp932Checked(std::string_view utf8, std::string* out, const char* replacement) {
  static Converter conv("CP932", "UTF-8");
  static Cp932Table table;
  out->clear();
  if (conv.cd == reinterpret_cast<iconv_t>(-1)) {
    // Without a converter the ASCII part is kept.
    size_t first = std::string_view::npos;
    for (size_t i = 0; i < utf8.size(); ++i) {
      const auto c = static_cast<unsigned char>(utf8[i]);
      if (c < 0x80) {
        out->push_back(static_cast<char>(c));
      } else {
        if (first == std::string_view::npos) first = i;
        if (!replacement) return first;
        out->append(replacement);
      }
    }
    return first;
  }
  // Each character gives at most as many bytes as it has in UTF-8, or the
  // replacement for as little as one byte.
  const size_t replacementSize = replacement ? std::strlen(replacement) : 0;
  out->resize(utf8.size() * std::max<size_t>(1, replacementSize));
  char* const start = out->data();
  char* o = start;
  std::lock_guard<std::mutex> lock(conv.mutex);
  const auto* in = reinterpret_cast<const unsigned char*>(utf8.data());
  const size_t size = utf8.size();
  size_t first = std::string_view::npos;
  size_t i = 0;
  const bool asciiKept = table.KeepsAscii(conv);
  while (i < size) {
    const unsigned char b = in[i];
    if (b < 0x80 && asciiKept) {
      // ASCII eight bytes at a time while it lasts.
      uint64_t eight = 0;
      while (i + 8 <= size && (std::memcpy(&eight, in + i, 8), (eight & 0x8080808080808080ull) == 0)) {
        std::memcpy(o, &eight, 8);
        o += 8;
        i += 8;
      }
      while (i < size && in[i] < 0x80) *o++ = static_cast<char>(in[i++]);
      continue;
    }
    // A three-byte character met before (kana and kanji): both bytes are
    // stored, the second one overwritten by what follows when there is
    // none (the character took three bytes of the text, so there is room).
    if ((b & 0xF0) == 0xE0 && i + 3 <= size && ((in[i + 1] ^ 0x80) | (in[i + 2] ^ 0x80)) < 0x40) {
      const char32_t cp = char32_t(b & 0x0F) << 12 | char32_t(in[i + 1] & 0x3F) << 6 | (in[i + 2] & 0x3F);
      const uint32_t entry = cp >= 0x800 && (cp < 0xD800 || cp >= 0xE000) ? table.Known(cp) : 0;
      if ((entry >> 30) == Cp932Table::kReady) {
        o[0] = static_cast<char>(entry);
        o[1] = static_cast<char>(entry >> 8);
        o += 1 + ((entry & Cp932Table::kTwoBytes) ? 1 : 0);
        i += 3;
        continue;
      }
    }
    size_t length = 1;
    const char32_t cp = b < 0x80 ? b : BmpCharacter(in + i, size - i, &length);
    const uint32_t entry = b < 0x80 || cp != 0 ? table.Entry(conv, cp) : Cp932Table::kKnown | Cp932Table::kNone;
    if (!(entry & Cp932Table::kNone)) {
      *o++ = static_cast<char>(entry);
      if (entry & Cp932Table::kTwoBytes) *o++ = static_cast<char>(entry >> 8);
      i += length;
      continue;
    }
    // Not UTF-8, or a character CP932 has no form for: iconv would stop
    // here; the character's length by its first byte is passed over.
    if (first == std::string_view::npos) first = i;
    if (!replacement) break;
    std::memcpy(o, replacement, replacementSize);
    o += replacementSize;
    i += std::min(Utf8Length(b), size - i);
  }
  out->resize(static_cast<size_t>(o - start));
  return first;
}

std::u32string Utf8ToCodePoints(std::string_view s) {
  std::u32string out;
  size_t i = 0;
  while (i < s.size()) {
    const auto c = static_cast<unsigned char>(s[i]);
    const size_t extra = Utf8Length(c) - 1;
    char32_t cp = extra == 0 ? c : extra == 1 ? (c & 0x1F) : extra == 2 ? (c & 0x0F) : (c & 0x07);
    bool ok = !(c >= 0x80 && extra == 0) && s.size() - i - 1 >= extra;
    for (size_t k = 1; ok && k <= extra; ++k) {
      const auto t = static_cast<unsigned char>(s[i + k]);
      if ((t & 0xC0) != 0x80) ok = false;
      cp = cp << 6 | (t & 0x3F);
    }
    if (!ok) {
      out.push_back(U'?');
      ++i;
      continue;
    }
    out.push_back(cp);
    i += extra + 1;
  }
  return out;
}

char32_t Cp932CellToCodePoint(const char* cell, size_t bytes) {
  if (!cell || bytes < 1 || bytes > 2) return 0;
  const std::string_view in(cell, bytes);
  const std::string utf8 = Cp932ToUtf8(in);
  // The converter's replacement is '?': only a real '?' may give one.
  if (utf8 == "?" && in != "?") return 0;
  const std::u32string cps = Utf8ToCodePoints(utf8);
  return cps.size() == 1 ? cps[0] : 0;
}

}  // namespace platform
