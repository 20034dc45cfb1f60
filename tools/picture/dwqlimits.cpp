// The loader's limits on a picture file as its header declares them: the
// one rule zor-picture (on the files it writes), zor-pack (on each picture
// it packs) and zor-check (on every picture of a game, loose or packed)
// hold a file to.
#include "dwqlimits.h"

#include <string>
#include <vector>

#include "graphics/dwqformat.h"

namespace dwqtool {

// Ties the literal in the header to the format's sizes, so a caller reading kHeadBytes gets every
// byte HeaderLimitProblem looks at.
static_assert(kHeadBytes == dwq::kHeaderSize + dwq::kBmpHeadersSize);

namespace {

// Puts a comma before each group of three digits counted from the right. For 1234567 there are
// seven digits, so commas go before indexes 1 and 4, giving "1,234,567".
std::string Grouped(int64_t n) {
  std::string digits = std::to_string(n), out;
  for (size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return out;
}

// "what takes N bytes; the engine's decode buffer holds M: advice"
std::string TooLarge(const char* what, int64_t bytes, const char* advice) {
  // Both byte counts are grouped, so a message reads, for example, "take 1,234,567 bytes".
  return std::string(what) + " take " + Grouped(bytes) + " bytes; the engine's decode buffer holds " +
         Grouped(dwq::kDecodeBufferBytes) + ": " + advice;
}

}  // namespace

std::string PictureSizeProblem(int64_t width, int64_t height) {
  // Non-positive sizes are refused first, so the pixel product below is only taken of positive
  // values.
  if (width <= 0 || height <= 0) return "the picture has no size";
  if (width * height <= dwq::kMaxPixels) return "";
  return "the picture is " + std::to_string(width) + " x " + std::to_string(height) + " pixels (" +
         std::to_string(width * height) + "), more than the " + std::to_string(dwq::kMaxPixels) +
         " the game holds in one picture";
}

// With the whole file in memory, the head read is the file itself, so headBytes equals fileBytes.
std::string LoaderLimitProblem(const std::vector<uint8_t>& file) {
  return HeaderLimitProblem(file.data(), file.size(), file.size());
}

// Reads type, body size and size from the fixed header. For BMP-style bodies it takes size and bit
// depth from the body's info header instead. It then checks the pixel count, the body kind's
// decode-buffer limit and the mask section's limit, in that order.
std::string HeaderLimitProblem(const uint8_t* head, size_t headBytes, uint64_t fileBytes) {
  if (fileBytes < static_cast<uint64_t>(dwq::kHeaderSize) || headBytes < static_cast<size_t>(dwq::kHeaderSize))
    return "the file has no header";
  const uint8_t* h = head;
  const char type = static_cast<char>(h[dwq::kType]);
  const int64_t bodySize = dwq::GetI32(h + dwq::kBodySize);
  int64_t width = dwq::GetI32(h + dwq::kWidth);
  int64_t height = dwq::GetI32(h + dwq::kHeight);
  // A negative height means rows stored top first; only its magnitude counts toward pixels.
  if (height < 0) height = -height;
  const bool jpeg = type == dwq::kTypeJpeg || type == dwq::kTypeJpegMask;
  const bool png = type == dwq::kTypePng;
  const bool mask = type == dwq::kTypeBmpMask || type == dwq::kTypePacked ||
                    type == dwq::kTypeJpegMask;
  // fileBytes is at least kHeaderSize here, so the subtraction cannot wrap.
  if (bodySize < 0 || static_cast<uint64_t>(bodySize) > fileBytes - dwq::kHeaderSize)
    return "the body size does not fit the file";
  const uint8_t* body = h + dwq::kHeaderSize;
  int paletteBytes = 0, bits = 24;
  if (!jpeg && !png) {
    if (bodySize < dwq::kBmpHeadersSize) return "the body has no BMP headers";
    // The info header lies inside the first kHeadBytes, so a short read cannot be trusted for it.
    if (headBytes < static_cast<size_t>(kHeadBytes)) return "the file's first bytes were not all read";
    const dwq::BitmapInfoHeader info = dwq::ParseInfoHeader(body + dwq::kFileHeaderSize);
    bits = info.biBitCount;
    // Only 8-bit bodies carry a palette, at 4 bytes an entry.
    paletteBytes = bits == 8 ? static_cast<int>(dwq::PaletteCount(info)) * 4 : 0;
    width = info.biWidth;
    height = info.biHeight < 0 ? -int64_t{info.biHeight} : info.biHeight;
  }
  if (width * height > dwq::kMaxPixels)
    return "the picture has " + Grouped(width * height) + " pixels; the engine holds at most " +
           Grouped(dwq::kMaxPixels) + " in one picture: use a smaller picture";
  if (jpeg) {
    if (bodySize > dwq::kDecodeBufferBytes)
      return TooLarge("the JPEG body would", bodySize,
                      "use a smaller picture, a lower --quality or --sampling 420");
    // Bounds the declared size by what the body can code; with too few bytes the declared size
    // cannot be real.
    if (width * height > bodySize * dwq::kJpegPixelsPerByte)
      return "the JPEG body is too short for its picture size";
  } else if (type == dwq::kTypePacked) {
    // The packed rows follow the BMP headers and the palette, to the end of the body.
    const int64_t coded = bodySize - dwq::kBmpHeadersSize - paletteBytes;
    if (coded > dwq::kDecodeBufferBytes)
      return TooLarge("the packed rows would", coded,
                      "use a smaller picture, fewer colours or larger even areas, or --body bmp8");
  } else if (!png) {
    // Rows are padded to 4 bytes. For example, 24 bits at width 10 gives 30 bytes, rounded up to
    // 32.
    const int64_t stride = ((bits / 8) * width + 3) & ~int64_t{3};
    if (stride > dwq::kDecodeBufferBytes)
      return TooLarge("one row of the body would", stride, "use a narrower picture");
  }
  if (mask) {
    // The coded rows of the mask run from behind its palette to the end.
    const int64_t section = static_cast<int64_t>(fileBytes) - dwq::kHeaderSize - bodySize;
    // The mask section holds BMP headers and a full 256-entry grey palette before its coded rows.
    const int64_t coded = section - dwq::kBmpHeadersSize - 256 * 4;
    if (coded > dwq::kDecodeBufferBytes)
      return TooLarge("the mask's coded rows would", coded,
                      "use a smaller picture or a simpler alpha (fewer levels, larger even areas)");
  }
  return "";
}

}  // namespace dwqtool
