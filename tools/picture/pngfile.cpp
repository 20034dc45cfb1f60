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

struct PngRows::Job {
  std::FILE* file = nullptr;
  png_structp png = nullptr;
  png_infop info = nullptr;
  bool interlaced = false;
  bool failed = false;
  int y = 0;
  std::vector<uint8_t> row;           // one row of RGBA bytes
  std::unique_ptr<uint8_t[]> whole;  // an interlaced PNG's rows, read at once
};

namespace {

// Each libpng call that may fail runs under its own jump target, so an
// error unwinds only libpng's frames.
bool GuardedReadInfo(PngRows::Job* job) {
  if (setjmp(png_jmpbuf(job->png))) return false;
  png_init_io(job->png, job->file);
  png_set_sig_bytes(job->png, static_cast<int>(kSignatureBytes));
  // The sizes are this tool's to bound, against the game's limit below.
  png_set_user_limits(job->png, 0x7FFFFFFF, 0x7FFFFFFF);
  png_read_info(job->png, job->info);
  return true;
}

// Every row as 8-bit RGBA, whatever the PNG stores.
bool GuardedTransforms(PngRows::Job* job) {
  if (setjmp(png_jmpbuf(job->png))) return false;
  const int colourType = png_get_color_type(job->png, job->info);
  png_set_expand(job->png);
  png_set_strip_16(job->png);
  png_set_gray_to_rgb(job->png);
  if (!(colourType & PNG_COLOR_MASK_ALPHA)) png_set_add_alpha(job->png, 0xFF, PNG_FILLER_AFTER);
  png_set_interlace_handling(job->png);
  png_read_update_info(job->png, job->info);
  return true;
}

bool GuardedReadRow(PngRows::Job* job) {
  if (setjmp(png_jmpbuf(job->png))) return false;
  png_read_row(job->png, job->row.data(), nullptr);
  return true;
}

bool GuardedReadImage(PngRows::Job* job, png_bytepp rows) {
  if (setjmp(png_jmpbuf(job->png))) return false;
  png_read_image(job->png, rows);
  return true;
}

}  // namespace

PngRows::PngRows() : job_(std::make_unique<Job>()) {}

PngRows::~PngRows() {
  if (job_->png) png_destroy_read_struct(&job_->png, job_->info ? &job_->info : nullptr, nullptr);
  if (job_->file) std::fclose(job_->file);
}

bool PngRows::Open(const std::string& path, std::string* error) {
  Job& job = *job_;
  job.failed = true;
  job.file = std::fopen(path.c_str(), "rb");
  if (!job.file) {
    *error = "cannot open the file";
    return false;
  }
  // What the file is, before libpng reads anything of it.
  unsigned char head[kSignatureBytes] = {};
  const size_t got = std::fread(head, 1, sizeof head, job.file);
  if (got < sizeof head || png_sig_cmp(head, 0, sizeof head) != 0) {
    *error = "not a PNG: " + toolsupport::WhatItIs(std::string_view(reinterpret_cast<char*>(head), got));
    return false;
  }
  struct stat st;
  const int64_t fileBytes = fstat(fileno(job.file), &st) == 0 ? static_cast<int64_t>(st.st_size) : 0;
  job.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, IgnorePngWarning);
  job.info = job.png ? png_create_info_struct(job.png) : nullptr;
  if (!job.png || !job.info) {
    *error = "out of memory";
    return false;
  }
  if (!GuardedReadInfo(&job)) {
    *error = "a damaged PNG";
    return false;
  }
  const png_uint_32 width = png_get_image_width(job.png, job.info);
  const png_uint_32 height = png_get_image_height(job.png, job.info);
  const int colourType = png_get_color_type(job.png, job.info);
  // What the header declares is bounded before anything is allocated for
  // it: by the game's limit, and by what the file's stream can inflate to.
  std::string why = PictureSizeProblem(width, height);
  const int64_t rowBytes =
      (int64_t{width} * png_get_bit_depth(job.png, job.info) * png_get_channels(job.png, job.info) + 7) / 8 + 1;
  if (why.empty() && rowBytes * height > fileBytes * CPngReader::kMaxInflation)
    why = "the PNG declares " + std::to_string(width) + " x " + std::to_string(height) +
          " pixels, more than its " + std::to_string(fileBytes) + " bytes can hold (deflate gives at most " +
          std::to_string(CPngReader::kMaxInflation) + " bytes a byte)";
  if (!why.empty()) {
    *error = why;
    return false;
  }
  alpha_ = (colourType & PNG_COLOR_MASK_ALPHA) != 0 || png_get_valid(job.png, job.info, PNG_INFO_tRNS) != 0;
  job.interlaced = png_get_interlace_type(job.png, job.info) != PNG_INTERLACE_NONE;
  if (!GuardedTransforms(&job)) {
    *error = "a damaged PNG";
    return false;
  }
  if (png_get_rowbytes(job.png, job.info) != width * 4) {
    *error = "a PNG of a kind this tool does not read";
    return false;
  }
  width_ = static_cast<int>(width);
  height_ = static_cast<int>(height);
  job.row.resize(static_cast<size_t>(width) * 4);
  job.failed = false;
  return true;
}

bool PngRows::Next(uint32_t* pixels, uint8_t* alpha, std::string* error) {
  Job& job = *job_;
  if (job.failed || job.y >= height_) {
    *error = job.failed ? "a damaged PNG" : "the PNG has no more rows";
    return false;
  }
  const size_t pitch = static_cast<size_t>(width_) * 4;
  const uint8_t* row = job.row.data();
  if (job.interlaced) {
    // The passes fill every row in turn: the picture is read at once.
    if (!job.whole) {
      job.whole.reset(new uint8_t[pitch * static_cast<size_t>(height_)]);
      std::vector<png_bytep> rows(static_cast<size_t>(height_));
      for (int y = 0; y < height_; ++y) rows[static_cast<size_t>(y)] = job.whole.get() + pitch * static_cast<size_t>(y);
      if (!GuardedReadImage(&job, rows.data())) {
        job.failed = true;
        *error = "a damaged PNG";
        return false;
      }
    }
    row = job.whole.get() + pitch * static_cast<size_t>(job.y);
  } else if (!GuardedReadRow(&job)) {
    job.failed = true;
    *error = "a damaged PNG";
    return false;
  }
  ++job.y;
  for (int x = 0; x < width_; ++x, row += 4) {
    pixels[x] = (uint32_t{row[0]} << 16) | (uint32_t{row[1]} << 8) | row[2];
    if (alpha_) alpha[x] = row[3];
  }
  return true;
}

bool ReadPngFile(const std::string& path, Picture* out, std::string* error) {
  PngRows rows;
  return rows.Open(path, error) && ReadAllRows(rows, out, error);
}

}  // namespace dwqtool
