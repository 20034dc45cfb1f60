#include "pngfile.h"

#include <png.h>
#include <sys/stat.h>

#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "graphics/dwqformat.h"
#include "graphics/pngreader.h"
#include "tools/common/inputfile.h"

namespace dwqtool {

namespace {
// Colour-profile and other warnings of libpng say nothing about the
// picture the game gets.
void IgnorePngWarning(png_structp, png_const_charp) {}

constexpr size_t kSignatureBytes = 8;
}  // namespace

bool ReadPngFile(const std::string& path, Picture* out, std::string* error) {
  FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) {
    *error = "cannot open the file";
    return false;
  }
  // What the file is, before libpng reads anything of it.
  unsigned char head[kSignatureBytes] = {};
  const size_t got = std::fread(head, 1, sizeof head, file);
  if (got < sizeof head || png_sig_cmp(head, 0, sizeof head) != 0) {
    std::fclose(file);
    *error = "not a PNG: " + toolsupport::WhatItIs(std::string_view(reinterpret_cast<char*>(head), got));
    return false;
  }
  struct stat st;
  const int64_t fileBytes = fstat(fileno(file), &st) == 0 ? static_cast<int64_t>(st.st_size) : 0;
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, IgnorePngWarning);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!png || !info) {
    png_destroy_read_struct(&png, nullptr, nullptr);
    std::fclose(file);
    *error = "out of memory";
    return false;
  }
  // The pixels are read straight into the picture, each as its four RGBA
  // bytes, and made 0x00RRGGBB and alpha in place afterwards.
  std::vector<png_bytep> rows;
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(file);
    *error = "a damaged PNG";
    return false;
  }
  png_init_io(png, file);
  png_set_sig_bytes(png, static_cast<int>(kSignatureBytes));
  // The sizes are this tool's to bound, against the game's limit below.
  png_set_user_limits(png, 0x7FFFFFFF, 0x7FFFFFFF);
  png_read_info(png, info);
  const png_uint_32 width = png_get_image_width(png, info);
  const png_uint_32 height = png_get_image_height(png, info);
  const int colourType = png_get_color_type(png, info);
  // What the header declares is bounded before anything is allocated for
  // it: by the game's limit, and by what the file's stream can inflate to.
  std::string why = PictureSizeProblem(width, height);
  const int64_t rowBytes =
      (int64_t{width} * png_get_bit_depth(png, info) * png_get_channels(png, info) + 7) / 8 + 1;
  if (why.empty() && rowBytes * height > fileBytes * CPngReader::kMaxInflation)
    why = "the PNG declares " + std::to_string(width) + " x " + std::to_string(height) +
          " pixels, more than its " + std::to_string(fileBytes) + " bytes can hold (deflate gives at most " +
          std::to_string(CPngReader::kMaxInflation) + " bytes a byte)";
  if (!why.empty()) {
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(file);
    *error = why;
    return false;
  }
  const bool hasAlpha =
      (colourType & PNG_COLOR_MASK_ALPHA) != 0 || png_get_valid(png, info, PNG_INFO_tRNS) != 0;
  png_set_expand(png);
  png_set_strip_16(png);
  png_set_gray_to_rgb(png);
  if (!(colourType & PNG_COLOR_MASK_ALPHA)) png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
  png_set_interlace_handling(png);
  png_read_update_info(png, info);
  if (png_get_rowbytes(png, info) != width * 4) {
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(file);
    *error = "a PNG of a kind this tool does not read";
    return false;
  }
  const size_t count = static_cast<size_t>(width) * height;
  out->width = static_cast<int>(width);
  out->height = static_cast<int>(height);
  out->pixels.assign(count, 0);
  out->alpha.clear();
  rows.resize(height);
  auto* bytes = reinterpret_cast<uint8_t*>(out->pixels.data());
  for (png_uint_32 y = 0; y < height; ++y) rows[y] = bytes + static_cast<size_t>(y) * width * 4;
  png_read_image(png, rows.data());
  png_destroy_read_struct(&png, &info, nullptr);
  std::fclose(file);

  if (hasAlpha) out->alpha.resize(count);
  for (size_t i = 0; i < count; ++i) {
    const uint8_t* p = bytes + i * 4;
    const uint8_t a = p[3];
    out->pixels[i] = (uint32_t{p[0]} << 16) | (uint32_t{p[1]} << 8) | p[2];
    if (hasAlpha) out->alpha[i] = a;
  }
  return true;
}

}  // namespace dwqtool
