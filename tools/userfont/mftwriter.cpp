/*
 * Builds a user bitmap font in two steps. ParseFontText reads a text of "size", "depth" and
 * "glyph" lines into a Font: a size, a depth and a map from glyph number to size*size coverage
 * bytes. WriteMft then streams that Font out as a fixed header followed by one packed record per
 * glyph number, from 0 up to the highest one given. MakeMft collects the same stream in memory.
 * The size must be set before any glyph, because each glyph's grid is sized and read by it.
 */
#include "mftwriter.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <sstream>

#include "message/userfont.h"
#include "platform/codec.h"
#include "tools/common/printable.h"

namespace mfttool {

int GlyphNumber(unsigned char lead, unsigned char trail) {
  return CUserFont::GlyphNumber(lead, trail);
}

namespace {

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The glyph number named after "glyph": one UTF-8 character or 4 hex digits.
int ParseGlyphName(const std::string& name) {
  // Four hex digits name the two bytes directly, for example "889F" gives lead 0x88 and trail
  // 0x9F. Four characters that are not all hex fall through to the character path.
  if (name.size() == 4) {
    int code = 0;
    bool hex = true;
    for (char c : name) {
      const int v = HexValue(c);
      if (v < 0) hex = false;
      code = code * 16 + v;
    }
    if (hex) return GlyphNumber(static_cast<unsigned char>(code >> 8), code & 0xFF);
  }
  // Otherwise the name must convert to exactly two CP932 bytes, and a '?' in the result is taken
  // as a character that did not convert.
  const std::string cp = platform::Utf8ToCp932(name);
  if (cp.size() != 2 || cp.find('?') != std::string::npos) return -1;
  return GlyphNumber(static_cast<unsigned char>(cp[0]), static_cast<unsigned char>(cp[1]));
}

}  // namespace

bool ParseFontText(const std::string& text, Font* out, std::string* error) {
  // The text is parsed into a local Font, and *out is replaced only on success, so a failed parse
  // leaves it untouched.
  Font font;
  std::istringstream in(text);
  std::string line;
  int lineNo = 0;
  int current = -1;       // glyph being read
  int rowsLeft = 0;
  auto fail = [&](const std::string& why) {
    *error = "line " + std::to_string(lineNo) + ": " + why;
    return false;
  };
  while (std::getline(in, line)) {
    ++lineNo;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // Rows are taken before the comment check, so a row that begins with '#' is full coverage. y
    // counts up from 0, because rowsLeft starts at size.
    if (rowsLeft > 0) {
      if (static_cast<int>(line.size()) != font.size)
        return fail("a glyph row needs " + std::to_string(font.size) + " columns");
      std::vector<uint8_t>& g = font.glyphs[current];
      const int y = font.size - rowsLeft;
      for (int x = 0; x < font.size; ++x) {
        const char c = line[static_cast<size_t>(x)];
        // A hex digit scales to 0..255: 'F' gives 255 and '8' gives 136. Any other character gives
        // -17 and is refused.
        const int v = c == '.' ? 0 : c == '#' ? 255 : HexValue(c) * 17;
        if (v < 0) return fail("not a coverage: " + toolsupport::Printable(std::string(1, c)));
        g[static_cast<size_t>(y) * font.size + x] = static_cast<uint8_t>(v);
      }
      --rowsLeft;
      continue;
    }
    if (line.empty() || line[0] == '#') continue;
    std::istringstream words(line);
    std::string word, value;
    words >> word >> value;
    if (word == "size") {
      // Text that is not a number gives 0 from atoi and fails the range check.
      font.size = std::atoi(value.c_str());
      if (font.size < 1 || font.size > 999) return fail("size must be 1..999");
    } else if (word == "depth") {
      font.depth = std::atoi(value.c_str());
      if (font.depth != 2 && font.depth != 4 && font.depth != 8) return fail("depth must be 2, 4 or 8");
    } else if (word == "glyph") {
      if (font.size < 1) return fail("size must come before the glyphs");
      current = ParseGlyphName(value);
      if (current < 0) return fail("no glyph number for \"" + toolsupport::Printable(value) + "\"");
      // Naming a glyph again clears its grid, so the later grid replaces the earlier one.
      font.glyphs[current].assign(static_cast<size_t>(font.size) * font.size, 0);
      rowsLeft = font.size;
    } else {
      return fail("unknown line \"" + toolsupport::Printable(line) + "\"");
    }
  }
  if (rowsLeft > 0) return fail("the last glyph is cut short");
  if (font.size < 1) return fail("no size");
  *out = std::move(font);
  return true;
}

bool WriteMft(const Font& font, const std::function<bool(const uint8_t* data, size_t size)>& write) {
  if (font.size < 1 || font.size > 999 ||
      (font.depth != 2 && font.depth != 4 && font.depth != 8))
    return false;
  // Records are square with a side rounded up to a multiple of 8: a size of 20 gives 24.
  const int stride = (font.size + 7) / 8 * 8;
  // For example, 24 * 24 pixels at depth 4 make a 288-byte record.
  const size_t record = static_cast<size_t>(stride) * stride * font.depth / 8;
  // Every number below the highest given glyph gets a record, so the record count is the highest
  // number plus one.
  const int count = font.glyphs.empty() ? 0 : font.glyphs.rbegin()->first + 1;
  std::vector<uint8_t> header(CUserFont::kHeaderSize, 0);
  std::memcpy(header.data(), "zor user font", 13);
  // The size is written as three decimal digits at bytes 41..43, so 24 becomes "024"; the depth is
  // a single digit at byte 57.
  header[41] = static_cast<uint8_t>('0' + font.size / 100);
  header[42] = static_cast<uint8_t>('0' + font.size / 10 % 10);
  header[43] = static_cast<uint8_t>('0' + font.size % 10);
  header[57] = static_cast<uint8_t>('0' + font.depth);
  if (!write(header.data(), header.size())) return false;
  // One record at a time: glyph numbers not given are empty records.
  std::vector<uint8_t> p(record);
  auto next = font.glyphs.begin();
  for (int number = 0; number < count; ++number) {
    // The buffer is cleared for each record because depths 4 and 2 OR their bits in, and numbers
    // with no glyph go out as all zeros.
    std::fill(p.begin(), p.end(), 0);
    if (next != font.glyphs.end() && next->first == number) {
      const std::vector<uint8_t>& coverage = next->second;
      ++next;
      auto at = [&](int x, int y) -> int {
        // Pixels past the glyph's size, in the padding up to stride, read as 0.
        return x < font.size && y < font.size ? coverage[static_cast<size_t>(y) * font.size + x] : 0;
      };
      for (int x = 0; x < stride; ++x) {
        for (int y = 0; y < stride; ++y) {
          switch (font.depth) {
            case 8: p[static_cast<size_t>(y) * stride + x] = static_cast<uint8_t>(at(x, y)); break;
            case 4:
              // At depth 4 two vertically adjacent pixels share a byte, with the even row in the
              // low nibble; 255 keeps its top 4 bits as 15.
              p[static_cast<size_t>(y / 2) * stride + x] |=
                  static_cast<uint8_t>((at(x, y) >> 4) << (4 * (y % 2)));
              break;
            default:
              // At depth 2 four vertically adjacent pixels share a byte, with row y % 4 at bit 2 *
              // (y % 4), and each keeps the top 2 bits of its coverage.
              p[static_cast<size_t>(y / 4) * stride + x] |=
                  static_cast<uint8_t>((at(x, y) >> 6) << (2 * (y % 4)));
              break;
          }
        }
      }
    }
    // A refused write stops the stream at once, leaving only the bytes already written.
    if (!write(p.data(), p.size())) return false;
  }
  return true;
}

// With a size or depth out of range WriteMft writes nothing, so the result is empty.
std::vector<uint8_t> MakeMft(const Font& font) {
  std::vector<uint8_t> out;
  WriteMft(font, [&out](const uint8_t* data, size_t size) {
    out.insert(out.end(), data, data + size);
    return true;
  });
  return out;
}

}  // namespace mfttool
