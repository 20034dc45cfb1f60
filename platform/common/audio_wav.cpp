// WAV files: read chunk by chunk (any coding, or PCM in 8 or 16 bits) and
// written whole (PCM).
// Host paths: these serve tools and tests, not the game's data.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <utility>

#include "platform/audio.h"
#include "platform/bytes.h"
#include "platform/wavfile.h"

namespace platform {
namespace {

// Assembles a little-endian 32-bit value from four bytes; p must point at four readable bytes, and
// Le16 below does the same for two.
uint32_t Le32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
         (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
uint16_t Le16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }


// Always returns false, so callers can write `return Fail(...)` or `ok || Fail(...)`; a null error
// pointer just drops the message.
bool Fail(std::string* error, const char* why) {
  if (error) *error = why;
  return false;
}

}  // namespace

namespace {

// Where a WAV's data chunk lies and what its fmt chunk says, found by
// walking the chunks of a source of `size` bytes: read(offset, n, out)
// copies n bytes from there (the caller keeps within the size).
using ReadAt = std::function<bool(uint64_t offset, size_t n, uint8_t* out)>;
// Walks chunks from offset 12 and stops at the first data chunk, so chunks after it are never
// read. On success it gives the data's start and its length rounded down to whole frames, and
// optionally the length the chunk header declared.
bool WalkWav(uint64_t size, const ReadAt& read, WavSource* format, uint64_t* dataOffset, uint64_t* dataBytes,
             std::string* error, uint64_t* declaredBytes = nullptr) {
  uint8_t head[12];
  if (size < 12 || !read(0, 12, head) || std::memcmp(head, "RIFF", 4) != 0 || std::memcmp(head + 8, "WAVE", 4) != 0)
    return Fail(error, "not a RIFF WAVE file");
  bool haveFormat = false;
  WavSource source;
  uint64_t at = 12;
  // A trailing fragment shorter than a chunk header ends the walk.
  while (at + 8 <= size) {
    uint8_t chunk[8];
    if (!read(at, 8, chunk)) return Fail(error, "cannot read the file");
    const uint32_t length = Le32(chunk + 4);
    const uint64_t body = at + 8;
    // Written as size - body so the sum cannot wrap; body never exceeds size because of the loop
    // test.
    if (length > size - body) {
      // A data chunk cut short still holds what is there; anything else is damage.
      if (std::memcmp(chunk, "data", 4) != 0) return Fail(error, "a chunk runs past the end");
    }
    // The part of the chunk actually present in the source; only a data chunk can reach here with
    // less than its declared length.
    const uint64_t available = std::min<uint64_t>(length, size - body);
    if (std::memcmp(chunk, "fmt ", 4) == 0) {
      if (available < 16) return Fail(error, "fmt chunk too short");
      uint8_t fmt[40];
      // At most 40 bytes are read, enough for the extensible layout; the rest of a longer fmt
      // chunk is ignored.
      const size_t taken = static_cast<size_t>(std::min<uint64_t>(available, sizeof fmt));
      if (!read(body, taken, fmt)) return Fail(error, "cannot read the file");
      source.formatTag = Le16(fmt);
      source.channels = Le16(fmt + 2);
      // Offsets 4 and 14; the byte rate and block align at 8 and 12 are not read, and the frame
      // size is rebuilt from channels and bits instead.
      source.samplesPerSec = static_cast<int>(Le32(fmt + 4));
      source.bitsPerSample = Le16(fmt + 14);
      if (source.formatTag == WavSource::kTagExtensible) {
        // The extra size (22), valid bits, channel mask and the sub-format
        // GUID, whose first two bytes are the format tag it stands for.
        if (available < 40 || Le16(fmt + 16) < 22) return Fail(error, "the extensible fmt chunk is too short");
        // Offset 24 is 16 bytes of base fmt, plus 2 of extra size, 2 of valid bits and 4 of
        // channel mask.
        source.formatTag = Le16(fmt + 24);
      }
      // This keeps the frame size nonzero, which the division below and WavFileReader::Read rely
      // on; widths such as 24 or 32 bits still pass here.
      if (source.channels == 0 || source.bitsPerSample == 0 || source.bitsPerSample % 8 != 0)
        return Fail(error, "the fmt chunk gives no whole-byte samples");
      haveFormat = true;
    } else if (std::memcmp(chunk, "data", 4) == 0) {
      // The fmt chunk must come first, since the frame size is needed to trim the data.
      if (!haveFormat) return Fail(error, "data chunk before the fmt chunk");
      const uint64_t block = static_cast<uint64_t>(source.channels) * (source.bitsPerSample / 8);
      *format = std::move(source);
      *dataOffset = body;
      *dataBytes = available / block * block;
      if (declaredBytes) *declaredBytes = length;
      return true;
    }
    // Chunks are padded to an even length.
    const uint64_t next = body + length + (length & 1);
    if (next <= at) break;
    at = next;
  }
  // The message names whichever of the two chunks was never found.
  return Fail(error, haveFormat ? "no data chunk" : "no fmt chunk");
}

}  // namespace

// The reader copies straight from memory and never fails, because WalkWav only asks for ranges
// inside size. On success the whole-frame data is copied into out; on failure out is left
// untouched.
bool ParseWavSource(const void* bytes, size_t size, WavSource* out, std::string* error) {
  const auto* p = static_cast<const uint8_t*>(bytes);
  const ReadAt read = [p](uint64_t offset, size_t n, uint8_t* to) {
    std::memcpy(to, p + offset, n);
    return true;
  };
  WavSource source;
  uint64_t offset = 0, length = 0;
  if (!WalkWav(size, read, &source, &offset, &length, error)) return false;
  source.data.assign(p + offset, p + offset + length);
  *out = std::move(source);
  return true;
}

// Streams the data in pieces of about 1 MiB: with a 4-byte frame, each Read asks for 262144
// frames.
bool ReadWavSourceFile(const std::string& hostPath, WavSource* out, std::string* error) {
  WavFileReader reader;
  if (!reader.Open(hostPath, error)) return false;
  *out = reader.Format();
  const int block = out->channels * (out->bitsPerSample / 8);
  out->data.reserve(static_cast<size_t>(reader.DataBytes()));
  WavSource piece;
  while (reader.Read(static_cast<size_t>(1 << 20) / static_cast<size_t>(block), &piece))
    out->data.insert(out->data.end(), piece.data.begin(), piece.data.end());
  // The loop ends either at the data's end or on a read error; Failed tells the two apart.
  return !reader.Failed() || Fail(error, "cannot read the file");
}

WavFileReader::~WavFileReader() {
  if (file_) std::fclose(file_);
}

// If seeking to the end fails, size stays 0 and WalkWav reports "not a RIFF WAVE file". The reader
// seeks before every read because WalkWav jumps between offsets.
bool WavFileReader::Open(const std::string& hostPath, std::string* error) {
  file_ = std::fopen(hostPath.c_str(), "rb");
  if (!file_) return Fail(error, "cannot open the file");
  uint64_t size = 0;
  if (std::fseek(file_, 0, SEEK_END) == 0) {
    const long end = std::ftell(file_);
    if (end > 0) size = static_cast<uint64_t>(end);
  }
  const ReadAt read = [this](uint64_t offset, size_t n, uint8_t* to) {
    return std::fseek(file_, static_cast<long>(offset), SEEK_SET) == 0 && std::fread(to, 1, n, file_) == n;
  };
  uint64_t offset = 0;
  uint64_t declared = 0;
  if (!WalkWav(size, read, &format_, &offset, &dataBytes_, error, &declared)) return false;
  // A writer that could not go back to the header (a pipe) leaves the
  // length unknown as 0xFFFFFFFF: the data runs to the file's end.
  if (declared != 0xFFFFFFFFu && declared > dataBytes_ + static_cast<uint64_t>(format_.channels) *
                                                            (format_.bitsPerSample / 8))
    cutDeclared_ = declared;
  // left_ counts the data bytes still to be delivered by Read.
  left_ = dataBytes_;
  // Leaves the file at the start of the data, where the sequential reads in Read begin.
  return std::fseek(file_, static_cast<long>(offset), SEEK_SET) == 0 || Fail(error, "cannot read the file");
}

// Sets piece's format fields on every call. It reads up to frames × frame-size bytes, fewer at the
// end, and returns false once nothing is left. A short read sets failed_, after which every call
// returns false.
bool WavFileReader::Read(size_t frames, WavSource* piece) {
  const uint64_t block = static_cast<uint64_t>(format_.channels) * (format_.bitsPerSample / 8);
  const uint64_t want = std::min<uint64_t>(left_, frames * block);
  piece->formatTag = format_.formatTag;
  piece->channels = format_.channels;
  piece->samplesPerSec = format_.samplesPerSec;
  piece->bitsPerSample = format_.bitsPerSample;
  piece->data.resize(static_cast<size_t>(want));
  if (want == 0 || failed_) return false;
  if (std::fread(piece->data.data(), 1, piece->data.size(), file_) != piece->data.size()) {
    failed_ = true;
    return false;
  }
  left_ -= want;
  return true;
}

namespace {

// Takes the source by value so its samples move into out without a copy; only tag 1 and formats
// AudioFormat::Valid accepts get through.
bool FromSource(WavSource source, WavData* out, std::string* error) {
  if (source.formatTag != WavSource::kTagPcm)
    return Fail(error, "only PCM WAV files are read (format tag 1)");
  AudioFormat format;
  format.channels = source.channels;
  format.samplesPerSec = source.samplesPerSec;
  format.bitsPerSample = source.bitsPerSample;
  if (!format.Valid())
    return Fail(error, "format not supported (1 or 2 channels, 8 or 16 bits, 100..200000 Hz)");
  out->format = format;
  out->pcm = std::move(source.data);
  return true;
}

}  // namespace

// The error message comes from whichever step fails first.
bool ParseWav(const void* bytes, size_t size, WavData* out, std::string* error) {
  WavSource source;
  return ParseWavSource(bytes, size, &source, error) && FromSource(std::move(source), out, error);
}

bool ReadWavFile(const std::string& hostPath, WavData* out, std::string* error) {
  WavSource source;
  return ReadWavSourceFile(hostPath, &source, error) && FromSource(std::move(source), out, error);
}

// Builds the 44-byte header with a 16-byte PCM fmt chunk. The RIFF length is 36 plus the padded
// data length: 5 bytes of samples give 42, a data length of 5 and a pad byte, 50 bytes in all.
std::vector<uint8_t> MakeWav(const AudioFormat& format, const void* pcm, size_t size) {
  std::vector<uint8_t> out;
  const uint32_t length = static_cast<uint32_t>(size);
  out.reserve(44 + size);
  platform::PutTag(&out, "RIFF");
  platform::PutLE32(&out, 36 + length + (length & 1));
  platform::PutTag(&out, "WAVE");
  platform::PutTag(&out, "fmt ");
  platform::PutLE32(&out, 16);
  platform::PutLE16(&out, 1);
  platform::PutLE16(&out, static_cast<uint16_t>(format.channels));
  platform::PutLE32(&out, static_cast<uint32_t>(format.samplesPerSec));
  // The byte rate is the rate times the frame size: 44100 Hz × 4 gives 176400.
  platform::PutLE32(&out, static_cast<uint32_t>(format.samplesPerSec * format.BlockAlign()));
  platform::PutLE16(&out, static_cast<uint16_t>(format.BlockAlign()));
  platform::PutLE16(&out, static_cast<uint16_t>(format.bitsPerSample));
  platform::PutTag(&out, "data");
  platform::PutLE32(&out, length);
  const auto* bytes = static_cast<const uint8_t*>(pcm);
  if (size) out.insert(out.end(), bytes, bytes + size);
  if (size & 1) out.push_back(0);
  return out;
}

bool WriteWavFile(const std::string& hostPath, const AudioFormat& format, const void* pcm,
                  size_t size) {
  // The header's length fields are 32 bits, so larger data cannot be described.
  if (size > 0xFFFFFFFFu - 44) return false;
  const std::vector<uint8_t> bytes = MakeWav(format, pcm, size);
  std::ofstream out(hostPath, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  out.close();
  // The stream state after close reflects a failed open, write or close.
  return static_cast<bool>(out);
}

}  // namespace platform
