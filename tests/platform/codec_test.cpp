#include <gtest/gtest.h>
#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <string>

#include "platform/codec.h"

namespace {

// iconv over the whole text, each character it refuses replaced by '?'
// and passed over by skip(its first byte, the bytes left): the conversion
// the tables in front of it must equal.
template <typename Skip>
std::string IconvReference(iconv_t cd, const std::string& in, Skip skip) {
  std::string out;
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  char* src = const_cast<char*>(in.data());
  size_t left = in.size();
  char buffer[256];
  while (left > 0) {
    char* dst = buffer;
    size_t room = sizeof buffer;
    const size_t r = iconv(cd, &src, &left, &dst, &room);
    out.append(buffer, static_cast<size_t>(dst - buffer));
    if (r == static_cast<size_t>(-1) && errno != E2BIG) {
      const size_t n = std::min(skip(static_cast<unsigned char>(*src), left), left);
      src += n;
      left -= n;
      out += '?';
      iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
  }
  return out;
}

// A character UTF-8 refuses is passed over by the length its first byte
// gives; a refused CP932 lead byte takes the byte after it along.
std::string IconvUtf8ToCp932(const std::string& in) {
  static iconv_t cd = iconv_open("CP932", "UTF-8");
  return IconvReference(cd, in, [](unsigned char b, size_t) -> size_t {
    return b < 0x80 ? 1 : (b & 0xE0) == 0xC0 ? 2 : (b & 0xF0) == 0xE0 ? 3 : (b & 0xF8) == 0xF0 ? 4 : 1;
  });
}

std::string IconvCp932ToUtf8(const std::string& in) {
  static iconv_t cd = iconv_open("UTF-8", "CP932");
  return IconvReference(cd, in, [](unsigned char b, size_t left) -> size_t {
    return platform::IsCp932LeadByte(b) && left >= 2 ? 2 : 1;
  });
}

std::string Utf8(char32_t cp) {
  std::string s;
  if (cp < 0x80) {
    s += static_cast<char>(cp);
  } else if (cp < 0x800) {
    s += static_cast<char>(0xC0 | (cp >> 6));
    s += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    s += static_cast<char>(0xE0 | (cp >> 12));
    s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    s += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    s += static_cast<char>(0xF0 | (cp >> 18));
    s += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    s += static_cast<char>(0x80 | (cp & 0x3F));
  }
  return s;
}

// Every code point of the Basic Multilingual Plane and some beyond, each
// between ASCII, and random bytes (broken, cut, overlong and surrogate
// sequences among them) convert exactly as iconv converts them.
TEST(Codec, Utf8ToCp932IsIconvsConversion) {
  std::string text;
  for (char32_t cp = 0; cp < 0x10000; ++cp) text += Utf8(cp) + "a";
  for (char32_t cp = 0x10000; cp < 0x110000; cp += 0x1F1) text += Utf8(cp);
  EXPECT_TRUE(platform::Utf8ToCp932(text) == IconvUtf8ToCp932(text));
  uint32_t seed = 12345;
  const std::string pieces[] = {"\xC0\x80", "\xE0\x80\x80", "\xED\xA0\x80", "\xF4\x90\x80\x80", "\xE3\x81",
                                "\xE3\x81" "A", "\xF0\x9F\x98", "\xFE", "\x80", "\xC2", "\xE3\x81\x82", "~\\"};
  for (int round = 0; round < 20000; ++round) {
    std::string s;
    const int n = 1 + round % 9;
    for (int k = 0; k < n; ++k) {
      seed = seed * 1664525u + 1013904223u;
      if (seed >> 31) s += pieces[(seed >> 8) % std::size(pieces)];
      else s += static_cast<char>(seed >> 16);
    }
    ASSERT_TRUE(platform::Utf8ToCp932(s) == IconvUtf8ToCp932(s)) << "round " << round;
  }
}

// Every byte and every pair of bytes, each between ASCII, and random bytes
// convert to UTF-8 exactly as iconv converts them.
TEST(Codec, Cp932ToUtf8IsIconvsConversion) {
  std::string text;
  for (int lead = 0; lead < 256; ++lead)
    for (int trail = 0; trail < 256; ++trail) text += {static_cast<char>(lead), static_cast<char>(trail), 'a', 'b'};
  EXPECT_TRUE(platform::Cp932ToUtf8(text) == IconvCp932ToUtf8(text));
  uint32_t seed = 777;
  for (int round = 0; round < 20000; ++round) {
    std::string s;
    for (int k = 0; k < 1 + round % 7; ++k) {
      seed = seed * 1664525u + 1013904223u;
      s += static_cast<char>(seed >> 24);
    }
    ASSERT_TRUE(platform::Cp932ToUtf8(s) == IconvCp932ToUtf8(s)) << "round " << round;
  }
}

// The checked conversion says where the first character CP932 cannot hold
// stands, and stops there without a replacement.
TEST(Codec, TheCheckedConversionNamesTheFirstMisfit) {
  struct Case {
    std::string utf8;
    size_t first;
    std::string stopped;  // what was made up to it
  } cases[] = {
      {"abc\u3042", std::string::npos, "abc\x82\xA0"},
      {"ab\U0001F600c\xFF", 2, "ab"},
      {"\u3042\xFF", 3, "\x82\xA0"},
      {"x\xE3\x81", 1, "x"},
  };
  for (const Case& c : cases) {
    std::string out;
    EXPECT_EQ(platform::Utf8ToCp932Checked(c.utf8, &out), c.first) << c.utf8;
    EXPECT_EQ(out, c.stopped);
  }
  std::string out;
  EXPECT_EQ(platform::Utf8ToCp932Checked("a\U0001F600b\xFF", &out, "?"), 1u);
  EXPECT_EQ(out, "a?b?");
}

TEST(Codec, Cp932RoundTripsAndUsesTheWindowsMapping) {
  struct Case {
    std::string cp932, utf8;
  } cases[] = {
      {"abc", "abc"},
      {"\x82\xA0", "あ"},
      {"\x81\x5C", "\xE2\x80\x95"},  // U+2015, where SHIFT_JIS would give U+2014
      {"\x81\x60", "\xEF\xBD\x9E"},  // U+FF5E
      {"\x95\x5C", "表"},
      {"\xB1", "ｱ"},                 // half-width katakana
      {"\x87\x40", "①"},             // NEC special row
  };
  for (const auto& c : cases) {
    EXPECT_EQ(platform::Cp932ToUtf8(c.cp932), c.utf8);
    EXPECT_EQ(platform::Utf8ToCp932(c.utf8), c.cp932);
  }
}

TEST(Codec, BadInputBecomesQuestionMarksOrIsDropped) {
  EXPECT_EQ(platform::Cp932ToUtf8("a\x82"), "a?");          // cut double-byte character
  EXPECT_EQ(platform::Cp932ToUtf8("\xA0x"), "?x");          // undefined byte
  EXPECT_EQ(platform::Utf8ToCp932("a😀b"), "a?b");          // no CP932 form
  EXPECT_EQ(platform::Utf8ToCp932("a😀b", true), "ab");
  EXPECT_EQ(platform::Utf8ToCp932("\xFF" "a"), "?a");        // not UTF-8
  std::string big(100000, 'x');
  EXPECT_EQ(platform::Cp932ToUtf8(big).size(), big.size());
}

TEST(Codec, LeadBytes) {
  EXPECT_TRUE(platform::IsCp932LeadByte(0x81));
  EXPECT_TRUE(platform::IsCp932LeadByte(0x9F));
  EXPECT_TRUE(platform::IsCp932LeadByte(0xE0));
  EXPECT_TRUE(platform::IsCp932LeadByte(0xFC));
  EXPECT_FALSE(platform::IsCp932LeadByte(0x80));
  EXPECT_FALSE(platform::IsCp932LeadByte(0xA0));
  EXPECT_FALSE(platform::IsCp932LeadByte(0xDF));
  EXPECT_FALSE(platform::IsCp932LeadByte('\\'));
}

}  // namespace
