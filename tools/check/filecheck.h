// Checks that read every picture, sound and music file of a game folder
// through the engine's own readers, and find folders where the game reads
// a file.
#pragma once

#include <cstdint>
#include <string>

#include "tools/check/finding.h"

namespace gamecheck {

void CheckFiles(const CheckInput& input, Findings& findings);

// The most pixels a picture may have that the lint decodes whole (8192 x
// 8192, 256 MiB of pixels). A larger one is read as the loader reads it, a
// row at a time without a place for its pixels; its pixels and mask are
// never made here.
constexpr int64_t kWholeDecodePixels = int64_t{8192} * 8192;
// The pixels the picture `name` (a path under dwq/ without ".dwq", found
// in a pack or loose as the loader finds it) declares in its header; -1
// when it cannot be opened or has no header. The picture loader must be
// started.
int64_t DeclaredPicturePixels(const std::string& name);

}  // namespace gamecheck
