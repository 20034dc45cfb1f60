// A frame as an 8-bit RGB PNG file: the bytes alone, for a writer that puts
// them in place its own way (the tools' part files), or written to a host
// path (the game's screenshots).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/backend.h"

namespace platform {

// False when the frame is empty or libpng fails.
bool EncodePng(const FrameView& frame, std::vector<uint8_t>* out);
bool WritePngFile(const std::string& hostPath, const FrameView& frame);

}  // namespace platform
