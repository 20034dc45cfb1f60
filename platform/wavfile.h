// A WAV file read a piece at a time, for tools: the format of its fmt
// chunk first, then the samples of its data chunk, so no more of the file
// is held than a piece (host paths, not the game's data).
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "platform/audio.h"

namespace platform {

class WavFileReader {
 public:
  WavFileReader() = default;
  ~WavFileReader();
  WavFileReader(const WavFileReader&) = delete;
  WavFileReader& operator=(const WavFileReader&) = delete;

  // Reads the chunks up to the data chunk (the fmt chunk's body, the
  // others' headers); false with the reason ParseWavSource would give.
  bool Open(const std::string& hostPath, std::string* error);
  // The fmt chunk's format; no samples.
  const WavSource& Format() const { return format_; }
  // The samples the data chunk holds in the file, in whole frames.
  uint64_t DataBytes() const { return dataBytes_; }
  // The bytes the data chunk declares when the file holds fewer (a file
  // cut short: a copy or a download that did not finish); 0 otherwise.
  uint64_t CutDeclaredBytes() const { return cutDeclared_; }
  // The next (up to) `frames` frames in piece->data, with the format;
  // false once they are all read, or when the file cannot be read
  // (Failed then says so).
  bool Read(size_t frames, WavSource* piece);
  bool Failed() const { return failed_; }

 private:
  std::FILE* file_ = nullptr;
  WavSource format_;
  uint64_t dataBytes_ = 0;
  uint64_t cutDeclared_ = 0;
  uint64_t left_ = 0;
  bool failed_ = false;
};

}  // namespace platform
