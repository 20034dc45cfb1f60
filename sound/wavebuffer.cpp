/*
 * Loads a sound file whole into memory as one RIFF WAVE image, either from a loose file or from an
 * entry of a voice pack found through its index table. Every loader goes through Load, which calls
 * ReadWave. ReadWave checks the header and fmt chunk against their own limits and against the
 * bytes really there. It then reads PCM samples straight into the image, or reads an Ogg Vorbis
 * stream into the shared decode buffer and decodes it into the image. All instances share one
 * decode buffer, one decoder and the cached pack indexes through S(). The first construction sets
 * these up, and the Release run by the last destructor frees them.
 */
#include "sound/wavebuffer.h"

#include <cstring>
#include <new>
#include <vector>

#include "platform/bytereader.h"
#include "platform/bytes.h"
#include "platform/files.h"
#include "setup/text.h"
#include "platform/system.h"
#include "platform/types.h"
#include "sound/oggdecoder.h"
#include "sound/vorbisstate.h"

namespace {

// Byte offsets inside a .vaw file (or pack entry).
constexpr int kRiffPart = SoundFileHeader::kSize;  // 'RIFF', length, 'WAVE', 'fmt ', F
// The fmt body starts 20 bytes into the RIFF part: 'RIFF', its length, 'WAVE', 'fmt ' and the fmt
// length. With the 64-byte header that makes 84, the fewest bytes a file can hold.
constexpr int kFmtBody = kRiffPart + 20;
constexpr int kMinFmt = 16;
constexpr int kMaxFmt = 104;
constexpr int kSlack = 8192;  // room for decoded samples beyond the data length

// A file that lacks the tags of the RIFF part behind the header was not
// written by the sound tool; what it is instead, when its first bytes say.
std::string NotAVoiceFile(const uint8_t* head) {
  std::string what;
  // Only the leading signature bytes are compared, so a file that merely starts with one of these
  // tags is named as that kind.
  if (std::memcmp(head, "OggS", 4) == 0) {
    what = " (it is an Ogg file)";
  } else if (std::memcmp(head, "RIFF", 4) == 0 && std::memcmp(head + 8, "WAVE", 4) == 0) {
    what = " (it is a plain WAV file)";
  } else if (std::memcmp(head, "ID3", 3) == 0 || (head[0] == 0xFF && (head[1] & 0xE0) == 0xE0)) {
    what = " (it is an MP3 file)";
  } else if (std::memcmp(head, "fLaC", 4) == 0) {
    what = " (it is a FLAC file)";
  }
  return "it is not a voice file made by the sound tool" + what + ": make it with `zor-sound voice`";
}

// Only the three tags are checked here; the RIFF length between them is judged by ReadWave.
bool HasRiffPart(const uint8_t* head) {
  return std::memcmp(head + kRiffPart, "RIFF", 4) == 0 && std::memcmp(head + kRiffPart + 8, "WAVE", 4) == 0 &&
         std::memcmp(head + kRiffPart + 12, "fmt ", 4) == 0;
}

// prefix holds up to two name bytes plus a terminating NUL; table holds the raw bytes of the
// ".vtb" file, read as 12-byte records.
struct PackIndex {
  char prefix[3] = {};
  std::vector<uint8_t> table;
};

// Shared by every loader, from the first construction to the last release.
struct Shared {
  // instances counts live CWaveBuffer objects; Release frees the shared members only when this
  // count is 0.
  int instances = 0;
  std::unique_ptr<uint8_t[]> decode;
  int decodeSize = 0;
  std::unique_ptr<COggDecoder> decoder;
  std::vector<PackIndex> indexes;
};

// A function-local static, built on the first call, so every loader sees the same buffers whatever
// order construction runs in.
Shared& S() {
  static Shared shared;
  return shared;
}

// Writes little-endian: 0x12345678 becomes the bytes 78 56 34 12.
void Put32(uint8_t* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}

// Lets a File close itself on every early return of the loaders below.
struct FileCloser {
  void operator()(FILE* f) const {
    if (f) std::fclose(f);
  }
};
using File = std::unique_ptr<FILE, FileCloser>;

std::string Prefix(const char* name) { return CWaveBuffer::VoicePrefix(name); }

}  // namespace

// Only the first live instance sets up the shared state. If the decode buffer cannot be allocated,
// decodeSize stays 0 and ReserveDecodeBuffer allocates it later at the size a stream needs.
CWaveBuffer::CWaveBuffer(int capacity) {
  Shared& s = S();
  if (s.instances == 0) {
    if (!s.decode) {
      s.decode.reset(new (std::nothrow) uint8_t[kDecodeBufferSize]);
      s.decodeSize = s.decode ? kDecodeBufferSize : 0;
    }
    s.decoder = std::make_unique<COggDecoder>();
    s.indexes.clear();
  }
  ++s.instances;
  // No image exists yet, so the capacity counts as 0 whatever was asked.
  capacity_ = capacity;
}

// The count drops before Release runs, so the last destructor's Release sees 0 and frees the
// shared state. In the other order the shared state would outlive every loader.
CWaveBuffer::~CWaveBuffer() {
  --S().instances;
  Release();
}

// On a live object this frees only the object's own image. The shared decoder, indexes and decode
// buffer go only when no instance is left.
void CWaveBuffer::Release() {
  image_.reset();
  capacity_ = 0;
  Forget();
  Shared& s = S();
  if (s.instances == 0) {
    s.decoder.reset();
    s.indexes.clear();
    s.indexes.shrink_to_fit();
    s.decode.reset();
    s.decodeSize = 0;
  }
}

void CWaveBuffer::Forget() {
  data_ = nullptr;
  dataLength_ = 0;
  imageLength_ = 0;
  format_ = WaveFormat{};
  name_.clear();
  kind_ = Kind::kNone;
  scaled_ = 0;
}

// The image is kept only when one exists and size is strictly smaller than its capacity; an equal
// size reallocates. Otherwise the old image is dropped first, so the old and new images are never
// held at once. On failure image_ is null and capacity_ is 0.
int CWaveBuffer::CreateBuffer(int size) {
  if (image_ && size < capacity_) return 1;
  image_.reset();
  capacity_ = 0;
  if (size <= 0) return 0;
  image_.reset(new (std::nothrow) uint8_t[static_cast<size_t>(size)]);
  if (!image_) {
    // メモリー不足\nCWaveBuffer::CreateBuffer
    platform::MessageBox(nullptr, "\x83\x81\x83\x82\x83\x8a\x81\x5b\x95\x73\x91\xab\nCWaveBuffer::CreateBuffer",
                         "ERROR", MB_OK | MB_ICONERROR);
    return 0;
  }
  capacity_ = size;
  return 1;
}

// The buffer only grows. It keeps the current one when that is big enough, and otherwise frees it
// and allocates exactly size bytes. A failed allocation leaves no buffer and a size of 0.
int CWaveBuffer::ReserveDecodeBuffer(int size) {
  Shared& s = S();
  if (s.decode && size <= s.decodeSize) return 1;
  s.decode.reset();
  s.decodeSize = 0;
  if (size <= 0) return 0;
  s.decode.reset(new (std::nothrow) uint8_t[static_cast<size_t>(size)]);
  if (!s.decode) return 0;
  s.decodeSize = size;
  return 1;
}

int CWaveBuffer::LoadFile(const char* dir, const char* name) {
  if (!name || !*name) {
    Forget();
    return 0;
  }
  const std::string path = SoundFilePath(dir, name);
  File file(platform::FileOpen(path, "rb"));
  if (!file) {
    Forget();
    return 0;
  }
  return Load(file.get(), 0, name, Kind::kSound, path);
}

// For example, dir "se" and name "ok" give "vaw\se\ok.vaw", while a null or empty dir gives
// "vaw\ok.vaw".
std::string CWaveBuffer::SoundFilePath(const char* dir, const char* name) {
  std::string path = "vaw\\";
  if (dir && *dir) path += std::string(dir) + "\\";
  return path + name + ".vaw";
}

// Takes at most the first two bytes: "ab01" gives "ab" and "a" gives "a". strnlen keeps the copy
// from reading past a shorter name.
std::string CWaveBuffer::VoicePrefix(const char* name) { return std::string(name, strnlen(name, 2)); }

int CWaveBuffer::LoadVoiceFile(const char* name) {
  if (!name || !*name) {
    Forget();
    return 0;
  }
  const std::string path = VoiceFilePath(name);
  File file(platform::FileOpen(path, "rb"));
  if (!file) {
    Forget();
    return 0;
  }
  return Load(file.get(), 0, name, Kind::kVoice, path);
}

// Finds the pack's index, opens the pack, looks up the entry and checks it against the pack's size
// before reading. Every failure calls Forget, so no earlier sound stays loaded.
int CWaveBuffer::LoadVoicePack(const char* name) {
  if (!name || !*name) {
    Forget();
    return 0;
  }
  // The same voice already loaded (names compared ignoring case) returns 1 without reading; the
  // image and any volume scaling stay as they are.
  if (kind_ == Kind::kVoice && setup::EqualNoCase(name, name_.c_str())) return 1;
  const std::string prefix = Prefix(name);
  const int slot = FindPackIndex(prefix.c_str());
  if (slot < 0) {
    Forget();
    return 0;
  }
  const std::string pack = VoicePackPath(name);
  File file(platform::FileOpen(pack, "rb"));
  if (!file) {
    Forget();
    return 0;
  }
  int length = 0;
  const int offset = FindPackEntry(slot, name, &length);
  // The entry must lie inside the pack as it is on disk.
  const long long packSize = offset >= 0 ? platform::ByteReader(file.get(), -1).Size() : -1;
  // The entry's end must lie within the pack. For example, offset 1000 with length 500 in a
  // 1200-byte pack ends at 1500, which is more than 1200, so it is named on stderr.
  if (offset >= 0 && (packSize < 0 || static_cast<long long>(offset) + length > packSize)) {
    platform::ErrorOutput((pack + ": the entry " + name + " (bytes " + std::to_string(offset) + ".." +
                           std::to_string(static_cast<long long>(offset) + length) +
                           ") lies outside the pack of " + std::to_string(packSize) + " bytes")
                              .c_str());
  }
  if (offset < 0 || packSize < 0 || static_cast<long long>(offset) + length > packSize ||
      std::fseek(file.get(), offset, SEEK_SET) != 0) {
    Forget();
    return 0;
  }
  // Passing the entry's length limits the reader to this entry, not to the rest of the pack.
  return Load(file.get(), length, name, Kind::kVoice, pack + " (entry " + name + ")");
}

void CWaveBuffer::ReportMissingVoice(const char* name) {
  // A null name is reported as an empty one, so the paths can still be built.
  if (!name) name = "";
  const std::string line = std::string("voice \"") + name + "\" could not be loaded (looked in " + VoicePackPath(name) +
                           " and " + VoiceFilePath(name) + "); nothing plays";
  platform::ErrorOutput(line.c_str());
}

// Stores the reason and returns 0, so callers can write `return Fail(...)`.
int CWaveBuffer::Fail(std::string why) {
  problem_ = std::move(why);
  return 0;
}

int CWaveBuffer::Load(FILE* file, int size, const char* name, Kind kind, const std::string& where) {
  if (!ReadWave(file, size)) {
    platform::ErrorOutput((where + ": " + problem_ + "; the sound is not played").c_str());
    Forget();
    return 0;
  }
  // The name is cut to kMaxNameLength bytes. Together with kind_, it decides the "same voice
  // again" shortcut in LoadVoicePack.
  name_.assign(name, strnlen(name, kMaxNameLength));
  kind_ = kind;
  return 1;
}

int CWaveBuffer::ReadWave(FILE* file, int size) {
  // Forgets first, so a failed read never leaves data_ pointing into an image that is about to be
  // replaced.
  Forget();
  problem_.clear();
  if (!file) return Fail("no file");
  // A positive size limits reading to a pack entry; -1 reads to the end of the file.
  platform::ByteReader reader(file, size > 0 ? size : -1);
  const long long available = reader.Remaining();
  if (available < kFmtBody) return Fail("shorter than its " + std::to_string(kFmtBody) + "-byte header");

  uint8_t head[kFmtBody];
  if (!reader.Read(head, sizeof head)) return Fail("its header cannot be read");
  SoundFileHeader header;
  std::memcpy(header.bytes, head, SoundFileHeader::kSize);
  const char type = header.Type();
  // The RIFF length sits 4 bytes into the RIFF part (offset 68 of the file), and the fmt length 16
  // bytes into it (offset 80).
  const int32_t riffLength = platform::GetLE32Signed(head + kRiffPart + 4);
  const int32_t fmtLength = platform::GetLE32Signed(head + kRiffPart + 16);

  // The lengths decide every later read and the image's size: check them
  // against the format's limits and the bytes that are really there.
  // Lengths that make no sense in a file without the tags: another kind of
  // file under a voice's name.
  const bool fmtOutside = fmtLength < kMinFmt || fmtLength > kMaxFmt;
  // A file without the tags is named as another kind of file only when its lengths make no sense
  // too; one without tags but with plausible lengths is read on.
  if (!HasRiffPart(head) && (fmtOutside || riffLength < 20 + fmtLength)) return Fail(NotAVoiceFile(head));
  if (fmtOutside)
    return Fail("its fmt chunk of " + std::to_string(fmtLength) + " bytes is outside " +
                std::to_string(kMinFmt) + ".." + std::to_string(kMaxFmt));
  const int f = fmtLength;
  // The file must also hold the 8 bytes of the 'data' tag and length that follow the fmt body.
  if (available < kFmtBody + f + 8) return Fail("it ends inside its fmt chunk");
  // The smallest RIFF length is 20 + f: 'WAVE', 'fmt ', the fmt length, the fmt body, 'data' and
  // its length. The cap keeps riffLength + 8 + kSlack within kMaxImageSize, so the image size
  // cannot overflow an int.
  if (riffLength < 20 + f || riffLength > kMaxImageSize - 8 - kSlack)
    return Fail("its RIFF length " + std::to_string(riffLength) + " does not fit its chunks");
  // A raw body ('1') yields no samples; it cannot be played.
  if (type == '1') return Fail("its body is raw (type 1), which holds no playable samples");
  const bool pcm = type == '0';
  // Only PCM needs the whole RIFF length on disk; an Ogg body's size is taken from what follows
  // the header.
  if (pcm && kRiffPart + 8 + static_cast<long long>(riffLength) > available)
    return Fail("it is shorter than its RIFF length " + std::to_string(riffLength) + " says");

  uint8_t fmt[kMaxFmt + 8];
  if (!reader.Read(fmt, static_cast<size_t>(f) + 8)) return Fail("it ends inside its fmt chunk");
  // The data length follows the 'data' tag that sits right after the fmt body.
  const int32_t dataLength = platform::GetLE32Signed(fmt + f + 4);
  // For example, f = 16 and a RIFF length of 1036 allow at most 1000 data bytes.
  if (dataLength < 0 || dataLength > riffLength - 20 - f)
    return Fail("its data length " + std::to_string(dataLength) + " does not fit its RIFF length");
  if (pcm && kFmtBody + f + 8 + static_cast<long long>(dataLength) > available)
    return Fail("it ends inside its samples");

  WaveFormat format;
  uint8_t wfx[18] = {};
  // A 16-byte fmt chunk is copied into the zero-filled 18 bytes, so extraSize reads as 0.
  std::memcpy(wfx, fmt, static_cast<size_t>(f < 18 ? f : 18));
  format.formatTag = platform::GetLE16(wfx);
  format.channels = platform::GetLE16(wfx + 2);
  format.samplesPerSec = static_cast<uint32_t>(platform::GetLE32Signed(wfx + 4));
  format.avgBytesPerSec = static_cast<uint32_t>(platform::GetLE32Signed(wfx + 8));
  format.blockAlign = platform::GetLE16(wfx + 12);
  format.bitsPerSample = platform::GetLE16(wfx + 14);
  format.extraSize = platform::GetLE16(wfx + 16);

  // For example, a RIFF length of 1036 gives an image of 1044 + 8192 = 9236 bytes.
  const int imageSize = riffLength + 8 + kSlack;
  int length = dataLength;
  if (pcm) {
    if (!CreateBuffer(imageSize)) return Fail("no memory for its samples");
    // The samples go behind the header that is rebuilt below: 20 bytes, then the fmt body, then 8
    // bytes for 'data' and its length. With f = 16 they start at byte 44.
    if (!reader.Read(image_.get() + 28 + f, static_cast<size_t>(dataLength)))
      return Fail("it ends inside its samples");
  } else {
    // The stream is everything in the reader's range after the 'data' length.
    const long long stream = available - (kFmtBody + f + 8);
    if (stream <= 0 || stream > kMaxImageSize) return Fail("it holds no Ogg Vorbis stream");
    if (!ReserveDecodeBuffer(static_cast<int>(stream))) return Fail("no memory for its stream");
    Shared& s = S();
    const size_t got = static_cast<size_t>(stream);
    if (!reader.Read(s.decode.get(), got)) return Fail("its stream cannot be read");
    if (!CreateBuffer(imageSize)) return Fail("no memory for its samples");
    if (!s.decoder) s.decoder = std::make_unique<COggDecoder>();
    // Decodes into the image behind the space kept for the header, up to the image's end.
    const int decoded = s.decoder->Decode(s.decode.get(), static_cast<int>(got),
                                          image_.get() + 28 + f, imageSize - 28 - f);
    // Nothing decoded is a failed load: the image still holds the last sound.
    if (decoded <= 0)
      return Fail(s.decoder->NoRoom() ? sound::kNoRoomToDecode : "its Ogg Vorbis stream does not decode");
    // A stream that ends early is as long as what it gave.
    if (decoded < length) length = decoded;
    // The samples are what the stream says they are.
    const int channels = s.decoder->GetChannels();
    const int rate = s.decoder->GetSamplesPerSec();
    // The format is overwritten only when the decoder reports a sane channel count and rate. For
    // example, 2 channels at 44100 give blockAlign 4 and avgBytesPerSec 176400.
    if (channels > 0 && channels <= 0xFFFF && rate > 0) {
      format.formatTag = 1;
      format.channels = static_cast<uint16_t>(channels);
      format.samplesPerSec = static_cast<uint32_t>(rate);
      format.bitsPerSample = 16;
      format.blockAlign = static_cast<uint16_t>(channels * 2);
      format.avgBytesPerSec = static_cast<uint32_t>(rate) * static_cast<uint32_t>(channels * 2);
    }
  }

  // The image is a WAVE file of what was loaded.
  uint8_t* image = image_.get();
  // The first 20 bytes of the RIFF part come from the file; the RIFF length is then rewritten for
  // the length actually loaded.
  std::memcpy(image, head + kRiffPart, 20);
  Put32(image + 4, static_cast<uint32_t>(20 + f + length));
  std::memcpy(image + 20, fmt, static_cast<size_t>(f));
  // Copies the 'data' tag, and then writes the data length actually loaded after it.
  std::memcpy(image + 20 + f, fmt + f, 4);
  Put32(image + 24 + f, static_cast<uint32_t>(length));
  format_ = format;
  data_ = image + 28 + f;
  dataLength_ = length;
  // For example, f = 16 and 1000 data bytes give an image of 44 + 1000 = 1044 bytes.
  imageLength_ = 28 + f + length;
  scaled_ = 0;
  return 1;
}

// Searches the cache first, comparing prefixes without case. On a miss it reads
// "cdvaw\<prefix>.vtb" and caches it, unless the cache already holds kMaxPackIndexes. A missing
// index file is not cached, so it is tried again on the next call.
int CWaveBuffer::FindPackIndex(const char* prefix) {
  if (!prefix) return -1;
  Shared& s = S();
  for (size_t i = 0; i < s.indexes.size(); ++i)
    if (setup::EqualNoCase(s.indexes[i].prefix, prefix)) return static_cast<int>(i);
  if (static_cast<int>(s.indexes.size()) >= kMaxPackIndexes) return -1;
  // The key is cut to two bytes, so it always fits prefix[3] together with its NUL.
  const std::string key = Prefix(prefix);
  std::string bytes;
  const std::string path = "cdvaw\\" + key + ".vtb";
  if (!platform::ReadWholeFile(path, &bytes)) return -1;
  // An index of a wrong size is still cached after the message; FindPackEntry reads only its whole
  // records.
  if (bytes.empty() || bytes.size() % VoicePackIndexEntry::kSize != 0)
    platform::ErrorOutput((path + ": " + std::to_string(bytes.size()) + " bytes is not a whole number of " +
                           std::to_string(VoicePackIndexEntry::kSize) + "-byte records; the index is broken")
                              .c_str());
  PackIndex index;
  std::memcpy(index.prefix, key.data(), key.size());
  index.table.assign(bytes.begin(), bytes.end());
  s.indexes.push_back(std::move(index));
  return static_cast<int>(s.indexes.size()) - 1;
}

void CWaveBuffer::ForgetPackIndexes() { S().indexes.clear(); }

// A linear search of the records. An entry's offset comes from its own record and its end from the
// next record's offset. For example, offsets 0 and 4096 give offset 0 and length 4096. A name
// longer than 8 bytes cannot match any record.
int CWaveBuffer::FindPackEntry(int slot, const char* name, int* outLength) {
  if (outLength) *outLength = 0;
  Shared& s = S();
  if (!name || slot < 0 || slot >= static_cast<int>(s.indexes.size())) return -1;
  if (std::strlen(name) > VoicePackIndexEntry::kNameSize) return -1;
  const std::vector<uint8_t>& table = s.indexes[slot].table;
  const size_t records = table.size() / VoicePackIndexEntry::kSize;
  const std::string path = "cdvaw\\" + std::string(s.indexes[slot].prefix) + ".vtb";
  for (size_t i = 0; i < records; ++i) {
    const uint8_t* record = table.data() + i * VoicePackIndexEntry::kSize;
    // The buffer is one byte longer and zeroed, so a name that fills all 8 bytes still ends in a
    // NUL.
    char entry[VoicePackIndexEntry::kNameSize + 1] = {};
    std::memcpy(entry, record, VoicePackIndexEntry::kNameSize);
    if (!setup::EqualNoCase(entry, name)) continue;
    // The last record only marks where the last entry ends (its name is
    // usually empty).
    if (i + 1 == records) {
      // An empty name matching the empty closing record is not an entry; it fails without a
      // message.
      if (!*name) return -1;
      platform::ErrorOutput((path + ": the entry " + name + " has no record after it to end it; the index is broken").c_str());
      return -1;
    }
    int32_t offset = -1, next = -1;
    // Each offset sits after the 8 name bytes, at record index × 12 + 8.
    platform::ByteReader::I32At(table.data(), table.size(),
                                i * VoicePackIndexEntry::kSize + VoicePackIndexEntry::kNameSize, &offset);
    platform::ByteReader::I32At(table.data(), table.size(),
                                (i + 1) * VoicePackIndexEntry::kSize + VoicePackIndexEntry::kNameSize,
                                &next);
    // An entry that starts before the pack or does not end after it starts
    // is damage, not a sound.
    if (offset < 0 || next <= offset) {
      platform::ErrorOutput((path + ": the entry " + name + " runs from " + std::to_string(offset) + " to " +
                             std::to_string(next) + "; the index is broken")
                                .c_str());
      return -1;
    }
    if (outLength) *outLength = next - offset;
    return offset;
  }
  return -1;
}

int CWaveBuffer::GetLength() const {
  // For example, 176400 data bytes at 176400 bytes per second give 1000 ms. A format with no byte
  // rate has no playing time.
  if (format_.avgBytesPerSec == 0) return 0;
  // In 64 bits: a long voice's bytes times 1000 do not fit in 32.
  const long long ms = static_cast<long long>(dataLength_) * 1000 / format_.avgBytesPerSec;
  return ms > 0x7FFFFFFF ? 0x7FFFFFFF : static_cast<int>(ms);
}

// Runs at most once per load. percent becomes a factor in 256ths: 50 gives 128, and a sample of
// 1000 becomes 1000 × 128 >> 8 = 500. At 200 the factor is 512, and 20000 would become 40000,
// which clamps to 32767.
int CWaveBuffer::ScaleVolume(int percent) {
  if (scaled_ || !data_) return 1;
  // Only 16-bit samples can be scaled as such.
  if (format_.bitsPerSample == 16) {
    const long long factor = static_cast<long long>(percent) * 256 / 100;
    const int count = (dataLength_ - 8) / 2;
    for (int i = 0; i < count; ++i) {
      uint8_t* p = data_ + 2 * i;
      const int16_t sample = static_cast<int16_t>(platform::GetLE16(p));
      long long v = (static_cast<long long>(sample) * factor) >> 8;
      if (v > 32767) v = 32767;
      if (v < -32768) v = -32768;
      const uint16_t u = static_cast<uint16_t>(static_cast<int16_t>(v));
      p[0] = static_cast<uint8_t>(u & 0xFF);
      p[1] = static_cast<uint8_t>(u >> 8);
    }
  }
  // Set even when the samples are not 16-bit, so a second call does nothing until the next load.
  scaled_ = 1;
  scalePercent_ = percent;
  return 1;
}
