/*
 * Builds the game's voice, music and pack files and reads Ogg Vorbis streams. Each voice or music
 * image starts with a 64-byte block whose byte 57 is the type, followed by a RIFF/WAVE header. PCM
 * voices then carry their samples. Ogg voices carry a Vorbis stream whose data length is that of
 * the decoded 16-bit PCM. ToSoundFilePcm turns WAV samples into 8- or 16-bit PCM, and
 * VorbisEncoder takes Start, then any number of Feed calls, then Finish, passing pages to a sink.
 * ReadOggVorbisFrom checks a stream and counts its frames, and MakeVoicePackIndex lays out a
 * pack's index of names and offsets.
 */
#include "soundwriter.h"

#include "platform/bytes.h"
#include "platform/codec.h"
#include "tools/common/hostfile.h"

#include <vorbis/vorbisenc.h>

#include <strings.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <utility>

namespace soundtool {
namespace {

// The RIFF part behind the 64-byte header: "RIFF", its length for a body of
// bodyLength bytes, "WAVE" and the fmt chunk (with its empty extra size).
void PutRiffAndFormat(std::vector<uint8_t>* out, const platform::AudioFormat& format,
                      uint32_t bodyLength) {
  platform::PutTag(out, "RIFF");
  // The 20 is "WAVE" (4) plus the fmt chunk's tag and length (8) plus the data chunk's tag and
  // length (8).
  platform::PutLE32(out, 20 + kFmtLength + bodyLength);
  platform::PutTag(out, "WAVE");
  platform::PutTag(out, "fmt ");
  platform::PutLE32(out, kFmtLength);
  // Format tag 1 is written in every image, the Ogg forms included.
  platform::PutLE16(out, 1);
  platform::PutLE16(out, static_cast<uint16_t>(format.channels));
  platform::PutLE32(out, static_cast<uint32_t>(format.samplesPerSec));
  // Byte rate is rate times block align: 44100 Hz stereo 16-bit gives 176400.
  platform::PutLE32(out, static_cast<uint32_t>(format.samplesPerSec * format.BlockAlign()));
  platform::PutLE16(out, static_cast<uint16_t>(format.BlockAlign()));
  platform::PutLE16(out, static_cast<uint16_t>(format.bitsPerSample));
  platform::PutLE16(out, 0);
}


// One sample scaled to -1..1: 8-bit samples are unsigned around 128 (byte 0 gives -1.0), 16-bit
// ones signed little-endian.
float SampleAt(const platform::WavData& wav, size_t frame, int channel) {
  const size_t index = frame * static_cast<size_t>(wav.format.channels) + static_cast<size_t>(channel);
  // index counts samples; for 16-bit data the byte offset is twice it.
  if (wav.format.bitsPerSample == 8) return (static_cast<int>(wav.pcm[index]) - 128) / 128.0f;
  const uint8_t* p = &wav.pcm[index * 2];
  return static_cast<int16_t>(static_cast<uint16_t>(p[0] | (p[1] << 8))) / 32768.0f;
}

// error may be null; false is returned either way.
bool Fail(std::string* error, const std::string& why) {
  if (error) *error = why;
  return false;
}

// A sample of `bytes` bytes (little-endian) as the nearest 16-bit value.
int16_t RoundedSample(const uint8_t* p, int bytes, bool isFloat) {
  double value = 0;  // on the 16-bit scale
  if (isFloat && bytes == 4) {
    float f;
    std::memcpy(&f, p, 4);
    // Float 1.0 scales to 32768 and is clamped to 32767.
    value = static_cast<double>(f) * 32768.0;
  } else if (isFloat) {
    double d;
    std::memcpy(&d, p, 8);
    value = d * 32768.0;
  } else {
    // The sample in the top bytes of a 32-bit word keeps its sign.
    uint32_t word = 0;
    // A 24-bit sample goes to shifts 8, 16 and 24, so 0x7FFFFF becomes 0x7FFFFF00; dividing by
    // 65536 gives 32767.996, which rounds to 32768 and is clamped to 32767.
    for (int i = 0; i < bytes; ++i) word |= static_cast<uint32_t>(p[i]) << (8 * (4 - bytes + i));
    value = static_cast<int32_t>(word) / 65536.0;
  }
  // NaN becomes silence; infinities are clamped like any value out of range.
  if (std::isnan(value)) return 0;
  return static_cast<int16_t>(std::clamp(std::round(value), -32768.0, 32767.0));
}

}  // namespace

bool ToSoundFilePcm(const platform::WavSource& source, platform::WavData* out, std::string* note,
                    std::string* error) {
  using platform::WavSource;
  // Cleared on each call, so a call on one piece reports only its own rounding.
  note->clear();
  if (source.channels > 2)
    return Fail(error, "the sound has " + std::to_string(source.channels) +
                           " channels; voice and music files hold 1 or 2 (mix it down first)");
  const int bits = source.bitsPerSample;
  const bool isFloat = source.formatTag == WavSource::kTagFloat;
  const bool asIs = source.formatTag == WavSource::kTagPcm && (bits == 8 || bits == 16);
  const bool rounded = (source.formatTag == WavSource::kTagPcm && (bits == 24 || bits == 32)) ||
                       (isFloat && (bits == 32 || bits == 64));
  if (!asIs && !rounded) {
    char tag[8];
    std::snprintf(tag, sizeof tag, "0x%04X", source.formatTag);
    return Fail(error, "not PCM: " + std::to_string(bits) + "-bit samples of format tag " + tag +
                           " (PCM of 8, 16, 24 or 32 bits or float samples are read)");
  }
  platform::WavData wav;
  // 8- and 16-bit PCM keep their width; everything rounded becomes 16-bit.
  wav.format = {source.channels, source.samplesPerSec, asIs ? bits : 16};
  // Any invalid format is reported as a rate outside the range.
  if (!wav.format.Valid())
    return Fail(error, "the rate of " + std::to_string(source.samplesPerSec) +
                           " Hz is outside 100..200000 Hz");
  if (asIs) {
    wav.pcm = source.data;
  } else {
    const size_t bytes = static_cast<size_t>(bits / 8);
    // 300 bytes of 24-bit samples are 100 samples, and so 200 bytes out.
    wav.pcm.reserve(source.data.size() / bytes * 2);
    // Bytes left after the last whole sample are dropped.
    for (size_t at = 0; at + bytes <= source.data.size(); at += bytes)
      platform::PutLE16(&wav.pcm, static_cast<uint16_t>(RoundedSample(
                                      &source.data[at], static_cast<int>(bytes), isFloat)));
    *note = std::to_string(bits) + "-bit " + (isFloat ? "float" : "PCM") +
            " samples rounded to 16 bits";
  }
  *out = std::move(wav);
  return true;
}

// dataLength is written as given and need not equal body's size: the Ogg forms give the decoded
// PCM length.
std::vector<uint8_t> MakeVoiceImage(char type, const platform::AudioFormat& format,
                                    uint32_t dataLength, const std::vector<uint8_t>& body) {
  std::vector<uint8_t> out(64, 0);
  out[57] = static_cast<uint8_t>(type);
  PutRiffAndFormat(&out, format, dataLength);
  platform::PutTag(&out, "data");
  platform::PutLE32(&out, dataLength);
  out.insert(out.end(), body.begin(), body.end());
  return out;
}

std::vector<uint8_t> MakePcmVoice(const platform::WavData& wav) {
  return MakeVoiceImage(kTypePcm, wav.format, static_cast<uint32_t>(wav.pcm.size()), wav.pcm);
}

// started is set only once every libvorbis and libogg structure is set up, so the destructor
// clears only then. failed is sticky from the first page the sink refuses.
struct VorbisEncoder::State {
  vorbis_info vi;
  vorbis_comment vc;
  vorbis_dsp_state vd;
  vorbis_block vb;
  ogg_stream_state os;
  bool started = false;
  bool failed = false;
  platform::AudioFormat format;
  PageSink sink;

  // After a failure, later pages are dropped unwritten.
  void WritePage(const ogg_page& page) {
    if (!failed && (!sink(page.header, static_cast<size_t>(page.header_len)) ||
                    !sink(page.body, static_cast<size_t>(page.body_len))))
      failed = true;
  }
  // Takes every block the analysis has ready, turns it into packets through the bitrate manager
  // and writes each full page. Partial pages stay in os until a flush.
  void Drain() {
    ogg_packet packet;
    ogg_page page;
    while (vorbis_analysis_blockout(&vd, &vb) == 1) {
      vorbis_analysis(&vb, nullptr);
      vorbis_bitrate_addblock(&vb);
      while (vorbis_bitrate_flushpacket(&vd, &packet)) {
        ogg_stream_packetin(&os, &packet);
        while (ogg_stream_pageout(&os, &page) != 0) WritePage(page);
      }
    }
  }
  ~State() {
    if (!started) return;
    ogg_stream_clear(&os);
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
    vorbis_info_clear(&vi);
  }
};

VorbisEncoder::VorbisEncoder() : s_(std::make_unique<State>()) {}
VorbisEncoder::~VorbisEncoder() = default;

bool VorbisEncoder::Start(const platform::AudioFormat& format, float quality, PageSink sink, std::string* error) {
  if (!format.Valid() || format.BlockAlign() == 0) return Fail(error, "unsupported format");
  State& s = *s_;
  vorbis_info_init(&s.vi);
  if (vorbis_encode_init_vbr(&s.vi, format.channels, format.samplesPerSec, quality) != 0) {
    // Only vi was set up, and started stays false, so the destructor clears nothing more.
    vorbis_info_clear(&s.vi);
    return Fail(error, "the Vorbis encoder refuses this format or quality");
  }
  s.format = format;
  s.sink = std::move(sink);
  vorbis_comment_init(&s.vc);
  vorbis_comment_add_tag(&s.vc, "ENCODER", "zor-sound");
  vorbis_analysis_init(&s.vd, &s.vi);
  vorbis_block_init(&s.vd, &s.vb);
  // A fixed serial number: the same input always gives the same file.
  ogg_stream_init(&s.os, 0x7A6F7201);
  s.started = true;
  ogg_packet header, comment, code;
  // The three Vorbis header packets are flushed onto their own pages before any audio goes in.
  vorbis_analysis_headerout(&s.vd, &s.vc, &header, &comment, &code);
  ogg_stream_packetin(&s.os, &header);
  ogg_stream_packetin(&s.os, &comment);
  ogg_stream_packetin(&s.os, &code);
  ogg_page page;
  while (ogg_stream_flush(&s.os, &page) != 0) s.WritePage(page);
  return !s.failed;
}

bool VorbisEncoder::Feed(const platform::WavData& piece) {
  State& s = *s_;
  if (!s.started || s.failed) return false;
  // Bytes past the last whole frame are ignored.
  const size_t frames = piece.pcm.size() / static_cast<size_t>(s.format.BlockAlign());
  constexpr size_t kBatch = 1024;
  // Frames go in batches of 1024, de-interleaved into one float buffer per channel; 3000 frames go
  // as 1024, 1024 and 952, each drained before the next.
  for (size_t at = 0; at < frames; at += kBatch) {
    const size_t n = frames - at < kBatch ? frames - at : kBatch;
    float** buffer = vorbis_analysis_buffer(&s.vd, static_cast<int>(n));
    for (size_t i = 0; i < n; ++i)
      for (int c = 0; c < s.format.channels; ++c) buffer[c][i] = SampleAt(piece, at + i, c);
    vorbis_analysis_wrote(&s.vd, static_cast<int>(n));
    s.Drain();
  }
  return !s.failed;
}

bool VorbisEncoder::Finish() {
  State& s = *s_;
  if (!s.started) return false;
  // Writing 0 frames marks the end of the stream; Drain takes the last blocks and the flush writes
  // the final partial page.
  vorbis_analysis_wrote(&s.vd, 0);
  s.Drain();
  ogg_page page;
  while (ogg_stream_flush(&s.os, &page) != 0) s.WritePage(page);
  return !s.failed;
}

bool EncodeVorbis(const platform::WavData& wav, float quality, std::vector<uint8_t>* ogg,
                  std::string* error) {
  ogg->clear();
  VorbisEncoder encoder;
  // Pages are gathered in ogg; this sink never refuses.
  const auto collect = [ogg](const uint8_t* data, size_t size) {
    ogg->insert(ogg->end(), data, data + size);
    return true;
  };
  if (!encoder.Start(wav.format, quality, collect, error)) return false;
  encoder.Feed(wav);
  encoder.Finish();
  return true;
}

namespace {

// The Ogg form of a voice of `frames` frames of `channels` x `rate`: its
// data length is that of the decoded 16-bit PCM.
bool OggVoiceImage(int channels, int rate, uint64_t frames, const std::vector<uint8_t>& ogg,
                   std::vector<uint8_t>* out, std::string* error) {
  const platform::AudioFormat decoded{channels, rate, 16};
  // 44100 frames of stereo decode to 44100 * 4 = 176400 bytes.
  const uint64_t length = frames * static_cast<uint64_t>(decoded.BlockAlign());
  if (length > 0x0FFFFFFFu) return Fail(error, "the sound is too long for a voice file");
  *out = MakeVoiceImage(kTypeOgg, decoded, static_cast<uint32_t>(length), ogg);
  return true;
}

// The libogg/libvorbis state of ReadOggVorbis, cleared whatever was set up.
struct VorbisReader {
  ogg_sync_state sync;
  ogg_stream_state stream;
  vorbis_info info;
  vorbis_comment comment;
  vorbis_dsp_state dsp;
  vorbis_block block;
  bool streamInit = false, dspInit = false;
  VorbisReader() {
    ogg_sync_init(&sync);
    vorbis_info_init(&info);
    vorbis_comment_init(&comment);
  }
  ~VorbisReader() {
    if (streamInit) ogg_stream_clear(&stream);
    if (dspInit) {
      vorbis_block_clear(&block);
      vorbis_dsp_clear(&dsp);
    }
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    ogg_sync_clear(&sync);
  }
  VorbisReader(const VorbisReader&) = delete;
  VorbisReader& operator=(const VorbisReader&) = delete;
};

// Why a first packet is not a Vorbis identification header, naming the
// codecs an author is likely to meet.
std::string NotVorbis(const ogg_packet& packet) {
  // True when the packet begins with every byte of tag.
  const auto starts = [&](const char* tag) {
    const size_t n = std::strlen(tag);
    return static_cast<size_t>(packet.bytes) >= n && std::memcmp(packet.packet, tag, n) == 0;
  };
  std::string codec = "another codec";
  if (starts("OpusHead")) codec = "Opus";
  else if (starts("\x7F" "FLAC")) codec = "FLAC";
  else if (starts("Speex")) codec = "Speex";
  else if (starts("\x80theora")) codec = "Theora video";
  return "the Ogg stream is " + codec + ", not Vorbis (the game decodes Ogg Vorbis only)";
}

}  // namespace

bool MakeOggVoice(const platform::WavData& wav, float quality, std::vector<uint8_t>* out,
                  std::string* error) {
  std::vector<uint8_t> ogg;
  if (!EncodeVorbis(wav, quality, &ogg, error)) return false;
  const size_t frames = wav.pcm.size() / static_cast<size_t>(wav.format.BlockAlign());
  return OggVoiceImage(wav.format.channels, wav.format.samplesPerSec, frames, ogg, out, error);
}

bool LooksLikeOgg(const std::vector<uint8_t>& bytes) {
  return bytes.size() >= 4 && std::memcmp(bytes.data(), "OggS", 4) == 0;
}

namespace {

// Reads an Ogg file from `read` (which fills up to n bytes and says how
// many, 0 at the end) a piece at a time, as ReadOggVorbis describes.
bool ReadOggVorbisFrom(const std::function<size_t(char* to, size_t n)>& read, OggVorbisInfo* out,
                       std::string* error) {
  VorbisReader r;
  int serial = 0, headers = 0;
  bool ended = false;
  uint64_t frames = 0;
  ogg_page page;
  constexpr size_t kPiece = 65536;
  for (;;) {
    char* buffer = ogg_sync_buffer(&r.sync, static_cast<long>(kPiece));
    if (!buffer) return Fail(error, "no memory for the file");
    const size_t got = read(buffer, kPiece);
    ogg_sync_wrote(&r.sync, static_cast<long>(got));
    // The 0 bytes are reported to sync before leaving the loop.
    if (got == 0) break;
    for (int pages; (pages = ogg_sync_pageout(&r.sync, &page)) != 0;) {
      // A negative count means bytes that are not part of a page, so junk anywhere, at the start
      // included, is refused.
      if (pages < 0) return Fail(error, "the Ogg stream is damaged (bytes that are not a whole page)");
      if (!r.streamInit) {
        serial = ogg_page_serialno(&page);
        ogg_stream_init(&r.stream, serial);
        r.streamInit = true;
      } else if (ogg_page_bos(&page) || ogg_page_serialno(&page) != serial || ended) {
        return Fail(error, "the file holds more than one Ogg stream (chained or multiplexed); "
                           "the game plays one Vorbis stream a file");
      }
      if (ogg_stream_pagein(&r.stream, &page) != 0)
        return Fail(error, "the Ogg stream is damaged (a page does not fit the stream)");
      ended = ogg_page_eos(&page) != 0;
      ogg_packet packet;
      for (int p; (p = ogg_stream_packetout(&r.stream, &packet)) != 0;) {
        if (p < 0) return Fail(error, "the Ogg stream is damaged (a page is missing)");
        if (headers < 3) {
          if (vorbis_synthesis_headerin(&r.info, &r.comment, &packet) != 0)
            return Fail(error, headers == 0 ? NotVorbis(packet) : "the Vorbis headers are damaged");
          if (++headers == 3) {
            if (vorbis_synthesis_init(&r.dsp, &r.info) != 0) return Fail(error, "the Vorbis headers are damaged");
            vorbis_block_init(&r.dsp, &r.block);
            r.dspInit = true;
          }
          continue;
        }
        // Packets that do not decode are passed over, as the game's decoders do.
        if (vorbis_synthesis(&r.block, &packet) == 0) vorbis_synthesis_blockin(&r.dsp, &r.block);
        float** pcm = nullptr;
        // Decoded frames are counted and then released.
        for (int n; (n = vorbis_synthesis_pcmout(&r.dsp, &pcm)) > 0;) {
          frames += static_cast<uint64_t>(n);
          vorbis_synthesis_read(&r.dsp, n);
        }
      }
    }
  }
  // Bytes left in sync that never formed a page mean the file was cut inside one.
  if (r.sync.returned < r.sync.fill) return Fail(error, "the file ends inside an Ogg page (is it cut short?)");
  if (headers < 3) return Fail(error, "the file ends before the Vorbis headers do");
  if (frames == 0) return Fail(error, "the Vorbis stream holds no samples");
  out->channels = r.info.channels;
  out->samplesPerSec = static_cast<int>(std::min<long>(r.info.rate, 0x7FFFFFFF));
  out->frames = frames;
  return true;
}

}  // namespace

bool ReadOggVorbis(const std::vector<uint8_t>& bytes, OggVorbisInfo* out, std::string* error) {
  if (!LooksLikeOgg(bytes)) return Fail(error, "not an Ogg file (it does not begin with \"OggS\")");
  // Under 2 GB, so each piece's size fits the long that ogg_sync_wrote takes.
  if (bytes.size() > 0x7FFFFFFFu) return Fail(error, "the file is larger than 2 GB");
  size_t at = 0;
  return ReadOggVorbisFrom(
      [&](char* to, size_t n) {
        n = std::min(n, bytes.size() - at);
        std::memcpy(to, bytes.data() + at, n);
        at += n;
        return n;
      },
      out, error);
}

bool ReadOggVorbisFile(const std::string& hostPath, OggVorbisInfo* out, std::string* error) {
  std::FILE* file = std::fopen(hostPath.c_str(), "rb");
  if (!file) return Fail(error, "cannot read the file");
  bool failed = false;
  // A read error is recorded in failed and reported even when parsing ended well; the file is
  // closed in every case.
  const bool ok = ReadOggVorbisFrom(
      [&](char* to, size_t n) {
        const size_t got = std::fread(to, 1, n, file);
        failed = failed || std::ferror(file) != 0;
        return got;
      },
      out, error);
  std::fclose(file);
  if (failed) return Fail(error, "cannot read the file");
  return ok;
}

bool WrapOggVoice(const std::vector<uint8_t>& ogg, std::vector<uint8_t>* out, std::string* error) {
  OggVorbisInfo info;
  if (!ReadOggVorbis(ogg, &info, error)) return false;
  if (info.channels < 1 || info.channels > 2)
    return Fail(error, "the sound has " + std::to_string(info.channels) +
                           " channels; voice files hold 1 or 2 (mix it down first)");
  const platform::AudioFormat format{info.channels, info.samplesPerSec, 16};
  if (!format.Valid())
    return Fail(error, "the rate of " + std::to_string(info.samplesPerSec) +
                           " Hz is outside 100..200000 Hz");
  // The Ogg bytes become the body unchanged; the data length is that of their decoded PCM.
  return OggVoiceImage(info.channels, info.samplesPerSec, info.frames, ogg, out, error);
}

std::vector<uint8_t> MusicImageHeader(char type, uint32_t oggBytes) {
  std::vector<uint8_t> out(64, 0);
  out[57] = static_cast<uint8_t>(type);
  // Only the Ogg type gets a RIFF part, always stereo 16-bit at kMusicRate; any other type is the
  // 64 bytes alone. A caller may write 0 for oggBytes first and write the header again once the
  // stream's length is known.
  if (type == kTypeOgg) {
    const platform::AudioFormat format{2, kMusicRate, 16};
    PutRiffAndFormat(&out, format, oggBytes);
  }
  return out;
}

std::vector<uint8_t> MakeMusicImage(char type, const std::vector<uint8_t>& ogg) {
  // The stream's length is cut to 32 bits without a check.
  std::vector<uint8_t> out = MusicImageHeader(type, static_cast<uint32_t>(ogg.size()));
  out.insert(out.end(), ogg.begin(), ogg.end());
  return out;
}

// An empty string means the format is valid and at kMusicRate.
std::string MusicRateProblem(const platform::AudioFormat& format) {
  if (!format.Valid()) return "unsupported format";
  if (format.samplesPerSec != kMusicRate)
    return "music must be 44100 Hz (this sound is " + std::to_string(format.samplesPerSec) + " Hz); resample it first";
  return "";
}

platform::WavData StereoForMusic(const platform::WavData& wav) {
  // Any format that is not mono is returned as a copy, unchanged.
  if (wav.format.channels != 1) return wav;
  // The music buffer is stereo: both sides get the one channel.
  platform::WavData stereo;
  stereo.format = {2, wav.format.samplesPerSec, wav.format.bitsPerSample};
  const size_t bytes = static_cast<size_t>(wav.format.bitsPerSample / 8);
  stereo.pcm.reserve(wav.pcm.size() * 2);
  // Each mono sample is written twice, left then right: 16-bit samples AB CD become AB AB CD CD.
  for (size_t at = 0; at + bytes <= wav.pcm.size(); at += bytes) {
    stereo.pcm.insert(stereo.pcm.end(), wav.pcm.begin() + static_cast<std::ptrdiff_t>(at),
                      wav.pcm.begin() + static_cast<std::ptrdiff_t>(at + bytes));
    stereo.pcm.insert(stereo.pcm.end(), wav.pcm.begin() + static_cast<std::ptrdiff_t>(at),
                      wav.pcm.begin() + static_cast<std::ptrdiff_t>(at + bytes));
  }
  return stereo;
}

bool MakeMusicFile(const platform::WavData& wav, float quality, std::vector<uint8_t>* out,
                   std::string* error) {
  const std::string why = MusicRateProblem(wav.format);
  if (!why.empty()) return Fail(error, why);
  std::vector<uint8_t> ogg;
  if (!EncodeVorbis(StereoForMusic(wav), quality, &ogg, error)) return false;
  *out = MakeMusicImage(kTypeOgg, ogg);
  return true;
}

std::string MusicOggProblem(const OggVorbisInfo& info) {
  if (info.channels == 2 && info.samplesPerSec == kMusicRate) return "";
  return "music plays 44100 Hz stereo only (this stream is " + std::to_string(info.samplesPerSec) + " Hz, " +
         std::to_string(info.channels) + (info.channels == 1 ? " channel" : " channels") +
         "); an Ogg input is not re-encoded: decode it to a 44100 Hz WAV "
         "(mono is made stereo) and give the tool that";
}

// Each entry is 12 bytes: the name padded with zero bytes to 8, then the little-endian offset of
// its file in the pack. An entry with an empty name holds the pack's total length and ends the
// index. Sizes 100 and 250 give offsets 0 and 100 and an end of 350. sizes must have an entry for
// every name.
bool MakeVoicePackIndex(const std::vector<std::string>& names, const std::vector<uint64_t>& sizes,
                        std::vector<uint8_t>* index, std::string* error) {
  index->clear();
  uint64_t at = 0;
  for (size_t i = 0; i < names.size(); ++i) {
    const std::string& name = names[i];
    if (name.empty() || name.size() > 8)
      return Fail(error, "entry name \"" + name + "\" must have 1 to 8 characters");
    for (size_t j = 0; j < i; ++j) {
      // Names are compared with platform::EqualNoCase against every earlier entry.
      if (platform::EqualNoCase(names[j], name)) return Fail(error, "entry name \"" + name + "\" appears twice");
    }
    // Written so the sum cannot overflow: the pack's total stays at most 0x7FFFFFFF.
    if (sizes[i] > 0x7FFFFFFFu - at) return Fail(error, "the pack grows past 2 GB");
    char bytes[8] = {};
    std::memcpy(bytes, name.data(), name.size());
    index->insert(index->end(), bytes, bytes + 8);
    platform::PutLE32(index, static_cast<uint32_t>(at));
    at += sizes[i];
  }
  const char end[8] = {};
  index->insert(index->end(), end, end + 8);
  platform::PutLE32(index, static_cast<uint32_t>(at));
  return true;
}

bool MakeVoicePack(const std::vector<PackEntry>& entries, std::vector<uint8_t>* pack,
                   std::vector<uint8_t>* index, std::string* error) {
  std::vector<std::string> names;
  std::vector<uint64_t> sizes;
  for (const PackEntry& e : entries) {
    names.push_back(e.name);
    sizes.push_back(e.image.size());
  }
  if (!MakeVoicePackIndex(names, sizes, index, error)) return false;
  pack->clear();
  // Images go in entry order, matching the offsets in the index.
  for (const PackEntry& e : entries) pack->insert(pack->end(), e.image.begin(), e.image.end());
  return true;
}

bool WriteBytes(const std::string& hostPath, const std::vector<uint8_t>& bytes) {
  return toolsupport::WriteHostFile(hostPath, bytes.data(), bytes.size());
}

}  // namespace soundtool
