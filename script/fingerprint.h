// The fingerprint of a compiled script: FNV-1a (32 bits) over the bytes of
// its file as stored. A save keeps it beside the name of each script it
// was made in, so that a script the author renamed is found again by its
// words; zor-build reads script files through the same fold.
#pragma once

#include <cstddef>
#include <cstdint>

namespace script {

constexpr uint32_t kFingerprintStart = 2166136261u;

inline uint32_t FoldFingerprint(uint32_t fingerprint, const uint8_t* bytes, size_t size) {
  for (size_t i = 0; i < size; ++i) fingerprint = (fingerprint ^ bytes[i]) * 16777619u;
  return fingerprint;
}

}  // namespace script
