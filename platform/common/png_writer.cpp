/*
 * Encodes a frame as an 8-bit RGB PNG in memory with libpng, and can also write those bytes to a
 * host file. Append gathers libpng's output into a vector. Any libpng failure longjmps back to the
 * setjmp in EncodePng, which frees libpng's structures, empties the output and returns false. Each
 * pixel is read as a 32-bit word, rows being pitch bytes apart, with red in bits 16-23, green in
 * 8-15 and blue in 0-7; the top byte is dropped.
 */
#include "platform/common/png_writer.h"

#include <png.h>

#include <cstdio>
#include <new>
#include <vector>

namespace platform {

namespace {

// libpng's write callback: nothing may be thrown through libpng, so a
// shortage is its error.
void Append(png_structp png, png_bytep data, png_size_t size) {
  auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
  // The shortage is only recorded inside the handler. png_error, which jumps away, is called after
  // the catch block has finished.
  bool shortage = false;
  try {
    out->insert(out->end(), data, data + size);
  } catch (const std::bad_alloc&) {
    shortage = true;
  }
  if (shortage) png_error(png, "not enough memory");
}

void NoFlush(png_structp) {}

}  // namespace

bool EncodePng(const FrameView& frame, std::vector<uint8_t>* out) {
  out->clear();
  if (!frame.pixels || frame.width <= 0 || frame.height <= 0) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!png || !info) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  // One row of three bytes per pixel, filled again for each line of the frame; width 640 gives
  // 1920 bytes.
  std::vector<unsigned char> row(static_cast<size_t>(frame.width) * 3);
  // libpng reports errors by longjmp; nothing here owns resources that the
  // jump would skip besides what the cleanup below releases.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    out->clear();
    return false;
  }
  png_set_write_fn(png, out, &Append, &NoFlush);
  png_set_IHDR(png, info, frame.width, frame.height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  const unsigned char* base = reinterpret_cast<const unsigned char*>(frame.pixels);
  for (int y = 0; y < frame.height; ++y) {
    // pitch counts bytes, so each row is found from a byte pointer; with pitch 2560, row 1 starts
    // 2560 bytes past base.
    const uint32_t* src = reinterpret_cast<const uint32_t*>(base + static_cast<size_t>(y) * frame.pitch);
    for (int x = 0; x < frame.width; ++x) {
      // For example, 0x00336699 gives the bytes 0x33, 0x66 and 0x99.
      row[x * 3 + 0] = static_cast<unsigned char>(src[x] >> 16);
      row[x * 3 + 1] = static_cast<unsigned char>(src[x] >> 8);
      row[x * 3 + 2] = static_cast<unsigned char>(src[x]);
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

bool WritePngFile(const std::string& hostPath, const FrameView& frame) {
  std::vector<uint8_t> bytes;
  if (!EncodePng(frame, &bytes)) return false;
  FILE* f = std::fopen(hostPath.c_str(), "wb");
  if (!f) return false;
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  // fclose runs even after a short write. The file counts as written only if both succeed, since
  // fclose can fail while flushing buffered bytes.
  return std::fclose(f) == 0 && written;
}

}  // namespace platform
