/*
 * Decodes PNG streams pulled from a platform::ByteReader through libpng into 0xRRGGBB pixels and
 * an optional 8-bit alpha mask. Read keeps every decoded row in a reusable row buffer for later
 * ToPixels and ExtractAlpha calls. ReadInto instead hands rows straight to a caller's PixelTarget
 * and to a mask got from maskFor, keeping none. Both go through Start, which resets the result
 * fields, creates and destroys the libpng structs around ReadStream, and records the bytes used
 * and an error text. ReadStream checks the header, sizes the buffers, notes transparency and
 * palette, then reads the rows under setjmp guards.
 */
#include "graphics/pngreader.h"

#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <new>

namespace {

constexpr int64_t kMegabyte = int64_t{1} << 20;
// Spare bytes behind the row buffer.
constexpr int64_t kRowSlack = 4352;

// The reader libpng pulls from, and the count of bytes it has handed over, which Start copies into
// bytesRead_.
struct Source {
  platform::ByteReader* in;
  int64_t used;
};

// libpng's error callback must not return; it jumps back to the guard below.
[[noreturn]] void OnError(png_structp png, png_const_charp) { png_longjmp(png, 1); }
// Warnings are dropped; only errors stop a read.
void OnWarning(png_structp, png_const_charp) {}

// A short read raises png_error, which OnError turns into a jump to whichever guard is active;
// used grows only after a read succeeds.
void ReadData(png_structp png, png_bytep out, size_t n) {
  Source* source = static_cast<Source*>(png_get_io_ptr(png));
  if (!source->in->Read(out, n)) png_error(png, "the stream is cut short");
  source->used += static_cast<int64_t>(n);
}

// Each libpng call that may fail runs under its own jump target, so an error
// unwinds only libpng's frames and the read callback above, none of which
// holds anything to release.
bool GuardedReadInfo(png_structp png, png_infop info) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_read_info(png, info);
  return true;
}

bool GuardedReadImage(png_structp png, png_bytepp rows) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_read_image(png, rows);
  return true;
}

bool GuardedStartRows(png_structp png) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_start_read_image(png);
  return true;
}

bool GuardedReadRow(png_structp png, png_bytep row) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_read_row(png, row, nullptr);
  return true;
}

}  // namespace

// Per-call state: png and info exist only while Start runs. An expected width and height of 0 and
// 0 turn the size check off.
struct CPngReader::Stream {
  png_structp png;
  png_infop info;
  Source source;
  int expectWidth;
  int expectHeight;
  // ReadInto: where the rows go.
  const PixelTarget* target = nullptr;
  // Called with maskData only when the picture has alpha or tRNS. Rows are written width_ bytes
  // apart, so the block must hold the PNG's width times the rows written.
  unsigned char* (*maskFor)(void*) = nullptr;
  void* maskData = nullptr;
};

// megabytes is clamped to 0..1024, so 2 gives a capacity of 2097152 bytes plus kRowSlack spare. A
// failed allocation leaves capacity 0 for Grow to retry. Without colours_ every read is refused in
// Start.
CPngReader::CPngReader(int megabytes) {
  const int64_t bytes = std::clamp(megabytes, 0, 1024) * kMegabyte;
  rowBuffer_ = new (std::nothrow) unsigned char[static_cast<size_t>(bytes + kRowSlack)];
  rowBufferCapacity_ = rowBuffer_ ? static_cast<int>(bytes) : 0;
  rowPointers_ = new (std::nothrow) unsigned char*[2048];
  rowPointerCapacity_ = rowPointers_ ? 2048 : 0;
  colours_ = new (std::nothrow) uint32_t[256];
  if (colours_)
    for (uint32_t i = 0; i < 256; ++i) colours_[i] = i * 0x010101u;
}

CPngReader::~CPngReader() {
  delete[] rowBuffer_;
  delete[] rowPointers_;
  delete[] colours_;
}

// The limit keeps the rounded capacity plus slack within an int. The new block is allocated before
// the old one is freed, so a failure keeps the old buffer.
bool CPngReader::Grow(int64_t pitch, int height) {
  const int64_t need = pitch * height;
  if (need > INT32_MAX - kMegabyte - kRowSlack) return false;
  if (!rowBuffer_ || need > rowBufferCapacity_) {
    // Whole megabytes, so that a run of pictures settles on one block.
    const int64_t capacity = (need + kMegabyte - 1) / kMegabyte * kMegabyte;
    unsigned char* block =
        new (std::nothrow) unsigned char[static_cast<size_t>(capacity + kRowSlack)];
    if (!block) return false;
    delete[] rowBuffer_;
    rowBuffer_ = block;
    rowBufferCapacity_ = static_cast<int>(capacity);
  }
  if (!rowPointers_ || height > rowPointerCapacity_) {
    unsigned char** pointers = new (std::nothrow) unsigned char*[static_cast<size_t>(height)];
    if (!pointers) return false;
    delete[] rowPointers_;
    rowPointers_ = pointers;
    rowPointerCapacity_ = height;
  }
  // Rebuilt on every call, because the pitch may differ from the last picture's even when the
  // block is kept.
  for (int i = 0; i < height; ++i) rowPointers_[i] = rowBuffer_ + pitch * i;
  return true;
}

// Returns 1 with the rows kept for ToPixels and ExtractAlpha, or 0 with error_ set.
int CPngReader::Read(platform::ByteReader* in, int expectWidth, int expectHeight) {
  Stream stream{nullptr, nullptr, {in, 0}, expectWidth, expectHeight};
  return Start(&stream, in);
}

// The rows may have shared a single buffer row, so valid_ is cleared afterwards and ToPixels and
// ExtractAlpha then do nothing.
int CPngReader::ReadInto(platform::ByteReader* in, const PixelTarget& target, unsigned char* (*maskFor)(void*),
                         void* data, int expectWidth, int expectHeight) {
  Stream stream{nullptr, nullptr, {in, 0}, expectWidth, expectHeight};
  stream.target = &target;
  stream.maskFor = maskFor;
  stream.maskData = data;
  const int read = Start(&stream, in);
  valid_ = false;  // the rows went to the target; none are kept
  return read;
}

// Every result field is reset first, so a failed read never leaves an earlier picture marked
// valid.
int CPngReader::Start(Stream* stream, platform::ByteReader* in) {
  valid_ = false;
  outOfMemory_ = false;
  bytesRead_ = 0;
  error_ = nullptr;
  alphaFlag_ = 0;
  transFlag_ = 0;
  if (!in || !colours_) {
    error_ = "the PNG reader has nothing to read";
    return 0;
  }
  stream->png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, OnError, OnWarning);
  if (!stream->png) {
    error_ = "libpng cannot start";
    return 0;
  }
  stream->info = png_create_info_struct(stream->png);
  if (!stream->info) {
    png_destroy_read_struct(&stream->png, nullptr, nullptr);
    error_ = "libpng cannot start";
    return 0;
  }
  png_set_read_fn(stream->png, &stream->source, ReadData);
  const bool ok = ReadStream(stream);
  png_destroy_read_struct(&stream->png, &stream->info, nullptr);
  bytesRead_ = static_cast<int>(stream->source.used);
  // A guarded libpng failure or an unsupported colour type sets no message, so this generic one
  // fills in. The specific checks set error_ first.
  if (!ok && !error_) error_ = "the PNG stream is damaged or cut short";
  valid_ = ok;
  return ok ? 1 : 0;
}

bool CPngReader::ReadStream(Stream* s) {
  png_structp png = s->png;
  png_infop info = s->info;
  if (!GuardedReadInfo(png, info)) return false;
  png_uint_32 width = 0, height = 0;
  int depth = 0, type = 0;
  int interlace = PNG_INTERLACE_NONE;
  if (!png_get_IHDR(png, info, &width, &height, &depth, &type, &interlace, nullptr, nullptr))
    return false;
  // Runs when either expected value is nonzero. For example, expecting 640 by 0 fails on a 640 by
  // 480 PNG.
  if ((s->expectWidth || s->expectHeight) &&
      (width != static_cast<png_uint_32>(s->expectWidth) ||
       height != static_cast<png_uint_32>(s->expectHeight))) {
    error_ = "the PNG's size differs from the picture header's";
    return false;
  }
  int channels = 0, alpha = 0;
  switch (type) {
    case PNG_COLOR_TYPE_GRAY:
    case PNG_COLOR_TYPE_PALETTE:
      channels = 1;
      break;
    case PNG_COLOR_TYPE_RGB:
      channels = 3;
      break;
    case PNG_COLOR_TYPE_GRAY_ALPHA:
      channels = 2;
      alpha = 1;
      break;
    case PNG_COLOR_TYPE_RGB_ALPHA:
      channels = 4;
      alpha = 1;
      break;
    default:
      return false;
  }
  if (width == 0 || height == 0 || width > INT32_MAX || height > INT32_MAX) return false;
  // pitch pads each row to a multiple of 4 bytes. For example width 3, depth 8, RGB is 72 bits:
  // (72+31)/32*4 gives 12 bytes, while rowBytes is (72+7)/8, which is 9.
  const int64_t pitch = (int64_t{width} * depth * channels + 31) / 32 * 4;
  const int64_t rowBytes = (int64_t{width} * depth * channels + 7) / 8;
  // Refuses headers whose raw rows exceed what the remaining bytes could inflate to at
  // kMaxInflation, plus 4096 bytes of slack. A short stream therefore cannot make Grow allocate
  // for huge dimensions.
  if (rowBytes * height > s->source.in->Remaining() * kMaxInflation + 4096) {
    error_ = "the PNG is larger than its stream can hold";
    return false;
  }
  // Rows that go straight to a target need one row of room; the rows of
  // an interlaced PNG are whole only after its last pass.
  const bool rowByRow = s->target && interlace == PNG_INTERLACE_NONE;
  // Row by row, a height of 1 gives one buffer row, rowPointers_[0], which each row overwrites.
  if (!Grow(pitch, rowByRow ? 1 : static_cast<int>(height))) {
    outOfMemory_ = true;
    error_ = "no memory for the PNG's rows";
    return false;
  }
  width_ = static_cast<int>(width);
  height_ = static_cast<int>(height);
  bitDepth_ = depth;
  colourType_ = type;
  channels_ = channels;
  pitch_ = static_cast<int>(pitch);
  alphaFlag_ = alpha;

  if (type == PNG_COLOR_TYPE_GRAY || type == PNG_COLOR_TYPE_RGB || type == PNG_COLOR_TYPE_PALETTE) {
    png_bytep alphas = nullptr;
    int count = 0;
    png_color_16p colour = nullptr;
    // With palette tRNS, entries past the listed count stay at 255, that is opaque. For grey and
    // RGB the key colour is stored for matching in RowToAlpha. Either case sets alphaFlag_, so a
    // mask is produced.
    if (png_get_tRNS(png, info, &alphas, &count, &colour) & PNG_INFO_tRNS) {
      if (type == PNG_COLOR_TYPE_PALETTE) {
        count = alphas ? std::clamp(count, 0, 256) : 0;
        std::fill(transAlpha_, transAlpha_ + 256, 255);
        std::copy(alphas, alphas + count, transAlpha_);
      } else if (colour) {
        transGrey_ = colour->gray;
        transRed_ = colour->red;
        transGreen_ = colour->green;
        transBlue_ = colour->blue;
      }
      transFlag_ = 1;
      alphaFlag_ = 1;
    }
  }
  // Palette entries are packed as 0xRRGGBB. Indices past the palette's count map to 0.
  if (type == PNG_COLOR_TYPE_PALETTE) {
    png_colorp palette = nullptr;
    int count = 0;
    if (!(png_get_PLTE(png, info, &palette, &count) & PNG_INFO_PLTE)) count = 0;
    count = palette ? std::clamp(count, 0, 256) : 0;
    for (int i = 0; i < count; ++i)
      colours_[i] =
          uint32_t{palette[i].red} << 16 | uint32_t{palette[i].green} << 8 | palette[i].blue;
    std::fill(colours_ + count, colours_ + 256, 0u);
  }
  // png_read_image runs every interlace pass itself, so the kept rows are whole.
  if (!s->target) return GuardedReadImage(png, rowPointers_);
  const PixelTarget& target = *s->target;
  unsigned char* mask = nullptr;
  if (alphaFlag_ && s->maskFor) {
    mask = s->maskFor(s->maskData);
    if (!mask) {
      outOfMemory_ = true;
      error_ = "no memory for the mask";
      return false;
    }
  }
  // Pixels are clipped to the smaller of the PNG and the target. The mask keeps the PNG's full
  // width but stops at the same row count.
  const int w = std::min(width_, target.width), rows = std::min(height_, target.height);
  const auto put = [&](const unsigned char* row, int y) {
    // With no target pixels nothing is written, not even the mask row.
    if (y >= rows || !target.pixels) return;
    RowToPixels(row, target.pixels + static_cast<size_t>(y) * static_cast<size_t>(target.pitch), w);
    if (mask) RowToAlpha(row, mask + static_cast<size_t>(y) * static_cast<size_t>(width_), width_);
  };
  if (!rowByRow) {
    if (!GuardedReadImage(png, rowPointers_)) return false;
    for (int y = 0; y < height_; ++y) put(rowPointers_[y], y);
    return true;
  }
  // Each row is converted by put before the next png_read_row overwrites the single buffer row.
  if (!GuardedStartRows(png)) return false;
  for (int y = 0; y < height_; ++y) {
    if (!GuardedReadRow(png, rowPointers_[0])) return false;
    put(rowPointers_[0], y);
  }
  return true;
}

// Sub-byte samples are packed with the leftmost pixel in the high bits. For example depth 2, x=5:
// perByte is 4 and shift is 8-2*2, which is 4, so the result is (row[1]>>4)&3.
int CPngReader::Sample(const unsigned char* row, int x, int depth) {
  const int perByte = 8 / depth;
  const int shift = 8 - depth * (x % perByte + 1);
  return (row[x / perByte] >> shift) & ((1 << depth) - 1);
}

void CPngReader::RowToPixels(const unsigned char* row, uint32_t* out, int w) const {
  const int depth = bitDepth_;
  // 16-bit samples are big-endian, so offsets that are multiples of bytes pick each sample's high
  // byte.
  const int bytes = depth / 8;  // per sample, 0 below 8 bits
  switch (colourType_) {
    case PNG_COLOR_TYPE_PALETTE:
      for (int x = 0; x < w; ++x) out[x] = colours_[depth == 8 ? row[x] : Sample(row, x, depth)];
      break;
    case PNG_COLOR_TYPE_GRAY:
    case PNG_COLOR_TYPE_GRAY_ALPHA:
      if (bytes) {
        const int step = bytes * channels_;
        // step skips the alpha sample of grey-plus-alpha and the low byte at 16 bits.
        for (int x = 0; x < w; ++x) out[x] = row[x * step] * 0x010101u;
      } else {
        // Low depths widen by repeating their bits.
        const uint32_t widen = 0xFFFFFFu / ((1u << depth) - 1);
        for (int x = 0; x < w; ++x) out[x] = static_cast<uint32_t>(Sample(row, x, depth)) * widen;
      }
      break;
    default: {  // RGB and RGBA, high bytes at 16 bits
      const int step = bytes * channels_;
      for (int x = 0; x < w; ++x) {
        const unsigned char* p = row + x * step;
        out[x] = uint32_t{p[0]} << 16 | uint32_t{p[bytes]} << 8 | p[2 * bytes];
      }
      break;
    }
  }
}

// An alpha channel is the last sample; `at` points to its high byte, 6 of 8 bytes for RGBA at 16
// bits. Otherwise tRNS decides: palette entries through transAlpha_, and grey or RGB pixels equal
// to the full-depth key become 0 while all others become 255.
void CPngReader::RowToAlpha(const unsigned char* row, unsigned char* out, int w) const {
  const int depth = bitDepth_;
  const int bytes = depth / 8;
  const bool alphaChannel =
      colourType_ == PNG_COLOR_TYPE_GRAY_ALPHA || colourType_ == PNG_COLOR_TYPE_RGB_ALPHA;
  if (alphaChannel) {
    const int step = bytes * channels_, at = bytes * (channels_ - 1);
    for (int x = 0; x < w; ++x) out[x] = row[x * step + at];
    return;
  }
  switch (colourType_) {
    case PNG_COLOR_TYPE_PALETTE:
      for (int x = 0; x < w; ++x) out[x] = transAlpha_[depth == 8 ? row[x] : Sample(row, x, depth)];
      break;
    case PNG_COLOR_TYPE_GRAY:
      for (int x = 0; x < w; ++x) {
        const int v = depth == 16  ? row[2 * x] << 8 | row[2 * x + 1]
                      : depth == 8 ? row[x]
                                   : Sample(row, x, depth);
        out[x] = v == transGrey_ ? 0 : 255;
      }
      break;
    default: {  // RGB
      for (int x = 0; x < w; ++x) {
        const unsigned char* p = row + x * 3 * bytes;
        const int r = bytes == 2 ? p[0] << 8 | p[1] : p[0];
        const int g = bytes == 2 ? p[2] << 8 | p[3] : p[1];
        const int b = bytes == 2 ? p[4] << 8 | p[5] : p[2];
        out[x] = r == transRed_ && g == transGreen_ && b == transBlue_ ? 0 : 255;
      }
      break;
    }
  }
}

// Works only after a successful Read. It copies the kept rows, clipped to the target, and skips
// targets whose pitch is below their width.
void CPngReader::ToPixels(const PixelTarget& target) {
  if (!valid_ || !target.pixels || target.pitch < target.width) return;
  const int w = std::min(width_, target.width);
  const int rows = std::min(height_, target.height);
  for (int y = 0; y < rows; ++y)
    RowToPixels(rowPointers_[y], target.pixels + static_cast<size_t>(y) * static_cast<size_t>(target.pitch), w);
}

// mask must hold width_ times height_ bytes. Nothing is written when the picture has neither an
// alpha channel nor tRNS transparency.
void CPngReader::ExtractAlpha(unsigned char* mask) {
  if (!valid_ || !mask) return;
  const bool alphaChannel =
      colourType_ == PNG_COLOR_TYPE_GRAY_ALPHA || colourType_ == PNG_COLOR_TYPE_RGB_ALPHA;
  if (!alphaChannel && !(alphaFlag_ && transFlag_)) return;
  for (int y = 0; y < height_; ++y) RowToAlpha(rowPointers_[y], mask + static_cast<size_t>(y) * width_, width_);
}
