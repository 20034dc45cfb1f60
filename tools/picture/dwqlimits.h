// The loader's limits on a picture file (".dwq"), read from its header:
// what zor-picture, zor-pack and zor-check hold every picture file to.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace dwqtool {

// Why a picture of width x height pixels is more than the game holds in one
// picture (its pixels and spare bytes must fit a signed 32-bit count), or
// "" when it is not.
std::string PictureSizeProblem(int64_t width, int64_t height);
// Empty when the game's loader can read the finished picture file, else
// which of its limits the file passes and what to change (the decode
// buffer, graphics/dwqformat.h, holds a JPEG body, the coded rows of a
// packed body or of the mask, and one row of BMP rows).
std::string LoaderLimitProblem(const std::vector<uint8_t>& file);
// The same from a file's first kHeadBytes (all of them, or the whole file
// when it is shorter) and its size, for a file not read whole.
constexpr int kHeadBytes = 64 + 54;
std::string HeaderLimitProblem(const uint8_t* head, size_t headBytes, uint64_t fileBytes);

}  // namespace dwqtool
