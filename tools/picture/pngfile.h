// Reads a PNG file (host path) into a 32-bit picture for the tools, whole
// or a row at a time.
#pragma once

#include <cstdio>
#include <memory>
#include <string>

#include "dwqwriter.h"

namespace dwqtool {

// Any PNG as 8-bit RGBA: palettes and low bit depths expanded, 16-bit
// samples cut to their high byte, no gamma change. alpha stays empty for a
// PNG without alpha or transparency chunk. A file that is no PNG is named
// by what it is; a size beyond PictureSizeProblem's, or beyond what the
// file's stream can inflate to, is refused before anything is allocated
// for it.
bool ReadPngFile(const std::string& path, Picture* out, std::string* error);

// The same a row at a time: Open reads the header (and refuses as above),
// Next the rows. An interlaced PNG, whose rows are complete only after the
// last pass, is read whole at the first row.
class PngRows final : public RowSource {
 public:
  PngRows();
  ~PngRows() override;
  PngRows(const PngRows&) = delete;
  PngRows& operator=(const PngRows&) = delete;
  bool Open(const std::string& path, std::string* error);
  bool Next(uint32_t* pixels, uint8_t* alpha, std::string* error) override;

  struct Job;

 private:
  std::unique_ptr<Job> job_;
};

}  // namespace dwqtool
