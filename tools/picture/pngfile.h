// Reads a PNG file (host path) into a 32-bit picture for the tools.
#pragma once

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

}  // namespace dwqtool
