// The types of a save slot's chunks, as each chunk's header stores them,
// in the order a slot file holds them. The slot file writes and checks
// them; the game's save part hands each chunk to the code that fills or
// reads it by the same names.
#pragma once

#include <cstddef>

namespace savechunk {

// Each chunk starts with a header of this many bytes: its size (header
// included), its type, two zero words and a 16-byte name from kNameOffset
// (at most kNameRoom bytes and a NUL).
constexpr int kHeaderSize = 32;
constexpr size_t kNameOffset = 16;
constexpr size_t kNameRoom = 15;
// The INFO chunk's size, its header included.
constexpr int kInfoSize = 64;

enum Type : int {
  kHeader = 0,  // the game's header name
  kInfo = 1,
  kGameStatus = 2,
  kMiniCG = 3,
  kGameVar = 4,
  kEffect = 5,
  kEffectFileName = 6,
  kMessage = 7,
  kOmakeClass = 8,  // only with the keyed flag table
  kCutin = 9,       // only when the game uses cut-ins
  kExt = 100,       // EXT chunk i is kExt + i
};

// Where the INFO chunk keeps its words, in bytes from the chunk start: the
// count of chunks in the file, the version word, the count of EXT chunks
// and the OMAKECLASS and CUTIN switches (0 or 1).
namespace info {
constexpr size_t kChunkCount = 32;
constexpr size_t kVersion = 36;
constexpr size_t kExtCount = 40;
constexpr size_t kOmakeClass = 44;
constexpr size_t kCutin = 48;
}  // namespace info

// The thumbnail's width and height in the MINICG chunk, its pixels from
// byte CCommonDataFile::kMiniCGBody on.
namespace minicg {
constexpr size_t kWidth = 32;
constexpr size_t kHeight = 36;
}  // namespace minicg

}  // namespace savechunk
