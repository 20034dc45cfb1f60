// The MESSAGE chunk of a save slot (kSize bytes, its 32-byte header
// first): the lines of the page the print-message mode shows, or the
// choices the choice mode offers, as kEntries entries of kEntrySize bytes
// behind the header, each text at most kTextMax bytes and closed by two
// NULs. The game's save part fills it from the modes and
// hands the entries back to them on a load.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "savedata/savechunk.h"

namespace messagechunk {

constexpr int kEntries = 64;
constexpr size_t kEntrySize = 256;
constexpr size_t kTextMax = kEntrySize - 2;
constexpr size_t kBodySize = kEntries * kEntrySize;
constexpr size_t kSize = savechunk::kHeaderSize + kBodySize;

// Where entry i starts in a chunk of `size` bytes (header included), or 0
// when the chunk does not hold it whole.
inline size_t EntryAt(size_t size, int i) {
  if (i < 0 || i >= kEntries) return 0;
  const size_t at = savechunk::kHeaderSize + static_cast<size_t>(i) * kEntrySize;
  return at + kEntrySize <= size ? at : 0;
}

// Writes up to kEntries texts into the entries of a chunk of `size` bytes,
// the header untouched: each text cut to kTextMax bytes and closed by two
// NULs; a null text is empty; entries past the texts, or past the chunk's
// end, are left as they are.
inline void FillEntries(uint8_t* chunk, size_t size, const std::vector<const char*>& texts) {
  if (!chunk) return;
  const int count = std::min<int>(static_cast<int>(texts.size()), kEntries);
  for (int i = 0; i < count; ++i) {
    const size_t at = EntryAt(size, i);
    if (at == 0) return;
    uint8_t* entry = chunk + at;
    const char* text = texts[i] ? texts[i] : "";
    const size_t n = std::min(std::strlen(text), kTextMax);
    std::memcpy(entry, text, n);
    entry[n] = 0;
    entry[n + 1] = 0;
  }
}

}  // namespace messagechunk
