// zor-sound as the sample game and scripts use it: WAV or Ogg Vorbis in, voice files and
// packs out, read back by the engine's loader.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include <ogg/ogg.h>

#include "music_fixtures.h"
#include "platform/bytes.h"
#include "platform/headless/headless.h"
#include "sound/wavebuffer.h"
#include "sound_fixtures.h"
#include "soundwriter.h"
#include "support/temp_dir.h"

namespace {

// Runs the built zor-sound binary through the shell with stderr thrown away. It returns the exit
// status, or -1 when the process did not exit normally, for example when it was killed by a
// signal.
int Tool(const std::string& args) {
  const std::string command = std::string(ZOR_BINARY_DIR) + "/bin/zor-sound " + args + " 2>/dev/null";
  const int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Writes one PCM voice and one Ogg voice, packs them, and reads every result back through
// CWaveBuffer. It then checks that each kind of mistake gets its own exit status: 2 for a bad
// command line and 1 for an input that cannot be used.
TEST(SoundTool, WritesVoiceFilesAndPacksTheEngineReads) {
  // CWaveBuffer below loads through the platform layer, so the headless platform is installed
  // first, with its box echo turned off.
  platform::InstallHeadless().SetBoxEcho(false);
  testsupport::TempDir dir;
  // 4410 stereo 16-bit frames at 22050 Hz is 0.2 s of sound and 17640 bytes of PCM.
  const platform::WavData wav = soundtest::Sine(22050, 2, 16, 4410);
  ASSERT_TRUE(platform::WriteWavFile(dir / "in.wav", wav.format, wav.pcm.data(), wav.pcm.size()));
  // Writing the empty .keep files makes the vaw/se and cdvaw directories exist, so the tool has
  // somewhere to write and the loader has somewhere to look.
  dir.Write("vaw/se/.keep", "");
  dir.Write("cdvaw/.keep", "");
  ASSERT_EQ(Tool("voice " + dir / "in.wav" + " " + dir / "vaw/se/pcm.vaw"), 0);
  ASSERT_EQ(Tool("voice --ogg --quality 0.2 " + dir / "in.wav" + " " + dir / "vaw/se/ogg.vaw"), 0);
  // Packs both voices into ab.vpk. The check on the next line shows the tool also writes ab.vtb
  // beside it.
  ASSERT_EQ(Tool("pack " + dir / "cdvaw/ab.vpk" + " " + dir / "vaw/se/pcm.vaw" + " " +
                dir / "vaw/se/ogg.vaw"),
            0);
  EXPECT_TRUE(dir.Exists("cdvaw/ab.vtb"));
  {
    CWaveBuffer w;
    // LoadFile returns 1 on success. The PCM voice must come back byte for byte.
    ASSERT_EQ(w.LoadFile("se", "pcm"), 1);
    EXPECT_EQ(std::vector<uint8_t>(w.GetData(), w.GetData() + w.GetDataSize()), wav.pcm);
    // Ogg Vorbis is lossy, so only the decoded size and the channel count are compared, not the
    // samples.
    ASSERT_EQ(w.LoadFile("se", "ogg"), 1);
    EXPECT_EQ(w.GetDataSize(), static_cast<int>(wav.pcm.size()));
    EXPECT_EQ(w.GetChannels(), 2);
    // A status of 0 means the name was not found: the entries are still called pcm and ogg.
    ASSERT_EQ(w.LoadVoicePack("OGG"), 0);  // the pack is named after its prefix, "ab"
  }
  // Entries are named after their files: rename them to the pack's prefix.
  std::filesystem::rename(dir / "vaw/se/pcm.vaw", dir / "ab0001.vaw");
  std::filesystem::rename(dir / "vaw/se/ogg.vaw", dir / "ab0002.vaw");
  // Packing again into the same ab.vpk, this time with entries named ab0001 and ab0002.
  ASSERT_EQ(Tool("pack " + dir / "cdvaw/ab.vpk" + " " + dir / "ab0001.vaw" + " " + dir / "ab0002.vaw"), 0);
  {
    CWaveBuffer w;
    ASSERT_EQ(w.LoadVoicePack("ab0002"), 1);
    // ab0002 is the Ogg voice. 4410 frames at 22050 Hz is 200 ms.
    EXPECT_EQ(w.GetLength(), 200);
    ASSERT_EQ(w.LoadVoicePack("ab0001"), 1);
    EXPECT_EQ(w.GetDataSize(), static_cast<int>(wav.pcm.size()));
  }

  // Mistakes are refused with a non-zero status.
  dir.Write("bad.wav", "RIFF....WAVEjunk");
  // An entry name this long makes pack fail with status 1.
  dir.Write("toolongname.vaw", "x");
  // Status 2 covers the command line: no command, a missing output, quality 3 out of range, or a
  // .pak output name. Status 1 covers a bad or missing input.
  EXPECT_EQ(Tool(""), 2);
  EXPECT_EQ(Tool("voice " + dir / "in.wav"), 2);
  EXPECT_EQ(Tool("voice --quality 3 " + dir / "in.wav" + " " + dir / "x.vaw"), 2);
  EXPECT_EQ(Tool("voice " + dir / "bad.wav" + " " + dir / "x.vaw"), 1);
  EXPECT_EQ(Tool("voice " + dir / "missing.wav" + " " + dir / "x.vaw"), 1);
  EXPECT_EQ(Tool("pack " + dir / "x.vpk" + " " + dir / "toolongname.vaw"), 1);
  EXPECT_EQ(Tool("pack " + dir / "x.pak" + " " + dir / "ab0001.vaw"), 2);
  // None of the failed runs may leave an x.vaw behind.
  EXPECT_FALSE(dir.Exists("x.vaw"));
}

// A WAV file of any coding; with `extensible` the fmt chunk is the 40-byte
// extensible header whose sub-format carries the tag (what sox and ffmpeg
// write for 24-bit, above 48 kHz or more than 2 channels).
std::vector<uint8_t> AnyWav(uint16_t tag, int channels, int rate, int bits, bool extensible,
                            const std::vector<uint8_t>& data) {
  // The fmt body is built first so that its size is known when the chunk header is written.
  std::vector<uint8_t> fmt;
  // 0xFFFE marks the extensible header. The real tag then travels in the sub-format GUID.
  platform::PutLE16(&fmt, extensible ? 0xFFFE : tag);
  platform::PutLE16(&fmt, static_cast<uint16_t>(channels));
  platform::PutLE32(&fmt, static_cast<uint32_t>(rate));
  // Byte rate. For example, 96000 Hz × 2 channels × 24 bits / 8 gives 576000.
  platform::PutLE32(&fmt, static_cast<uint32_t>(rate * channels * bits / 8));
  // Block align, the bytes in one frame. For 2 channels of 24 bits that is 6.
  platform::PutLE16(&fmt, static_cast<uint16_t>(channels * bits / 8));
  platform::PutLE16(&fmt, static_cast<uint16_t>(bits));
  if (extensible) {
    // The 22 extra bytes are 2 of valid bits, 4 of channel mask and 16 of GUID. They bring the fmt
    // body from 16 to 40 bytes.
    platform::PutLE16(&fmt, 22);
    platform::PutLE16(&fmt, static_cast<uint16_t>(bits));  // valid bits
    platform::PutLE32(&fmt, channels == 1 ? 4u : 3u);       // channel mask
    // The sub-format GUID: the tag, then the fixed tail of the base GUID.
    const uint8_t guid[16] = {0, 0, 0x00, 0x00, 0x00, 0x00, 0x10, 0x00,
                              0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
    // The tag, written little-endian, takes the place of the GUID's first two bytes. The other 14
    // bytes are copied unchanged.
    platform::PutLE16(&fmt, tag);
    fmt.insert(fmt.end(), guid + 2, guid + 16);
  }
  std::vector<uint8_t> out;
  platform::PutTag(&out, "RIFF");
  // The RIFF size counts "WAVE" (4 bytes), the fmt chunk (8-byte header plus its body) and the
  // data chunk (8-byte header plus the data). With a 16-byte fmt body and 24 bytes of data that is
  // 60.
  platform::PutLE32(&out, static_cast<uint32_t>(4 + 8 + fmt.size() + 8 + data.size()));
  platform::PutTag(&out, "WAVE");
  platform::PutTag(&out, "fmt ");
  platform::PutLE32(&out, static_cast<uint32_t>(fmt.size()));
  out.insert(out.end(), fmt.begin(), fmt.end());
  platform::PutTag(&out, "data");
  platform::PutLE32(&out, static_cast<uint32_t>(data.size()));
  out.insert(out.end(), data.begin(), data.end());
  return out;
}

// Keeps only the first bytesEach bytes of each value. On a little-endian host those are the low
// bytes, so -0x180 as int32 (0xFFFFFE80) with bytesEach 3 becomes 80 FE FF.
template <typename T>
std::vector<uint8_t> Bytes(const std::vector<T>& values, int bytesEach = sizeof(T)) {
  std::vector<uint8_t> out;
  for (const T& v : values) {
    uint8_t raw[sizeof(T)];
    std::memcpy(raw, &v, sizeof(T));
    out.insert(out.end(), raw, raw + bytesEach);  // little-endian host
  }
  return out;
}

// Reads the 16-bit PCM back as samples. An odd trailing byte would be dropped.
std::vector<int16_t> Samples(const platform::WavData& wav) {
  std::vector<int16_t> out(wav.pcm.size() / 2);
  std::memcpy(out.data(), wav.pcm.data(), out.size() * 2);
  return out;
}

// Each coding against the 16-bit values worked out by hand: rounded to the
// nearest, halves away from zero, the ends clamped.
TEST(SoundToolInput, WideAndFloatSamplesAreRoundedTo16Bits) {
  // 24-bit samples (kept in int32, written as their low three bytes).
  const std::vector<int32_t> in24 = {0x7FFFFF, -0x800000, 0x80, -0x80, 0x7F, 0x17F, -0x180, 0x12345};
  // 24-bit to 16-bit is a division by 256: 0x80 is 0.5 and rounds to 1, 0x7F is about 0.496 and
  // rounds to 0, -0x180 is -1.5 and rounds to -2, and 0x12345 is about 291.27 and rounds to 0x123.
  const std::vector<int16_t> want24 = {32767, -32768, 1, -1, 0, 1, -2, 0x123};
  const std::vector<int32_t> in32 = {0x7FFFFFFF, INT32_MIN, 0x8000, -0x8000, 0x7FFF, 0x12348000};
  // 32-bit to 16-bit is a division by 65536: 0x8000 is 0.5 and rounds to 1, and 0x12348000 is
  // 0x1234.5 and rounds to 0x1235.
  const std::vector<int16_t> want32 = {32767, -32768, 1, -1, 0, 0x1235};
  const std::vector<float> inFloat = {1.0f, -1.0f, 0.5f, -0.25f, 1.5f, 0.000015259f, 0.0f, -2.0f};
  // Floats are scaled by 32768: 0.5 gives 16384, and 0.000015259 gives about 0.50001, which rounds
  // to 1. Scaling 1.0 gives 32768, which is clamped to 32767 as 1.5 is, and -2.0 is clamped to
  // -32768.
  const std::vector<int16_t> wantFloat = {32767, -32768, 16384, -8192, 32767, 1, 0, -32768};
  const std::vector<double> inDouble = {0.999969482421875, -1.0, 1.0 / 65536, -3.0 / 65536};
  // 0.999969482421875 is 32767/32768, so it gives exactly 32767. 1/65536 scales to 0.5 and rounds
  // to 1, and -3/65536 scales to -1.5 and rounds to -2.
  const std::vector<int16_t> wantDouble = {32767, -32768, 1, -2};
  struct Case {
    const char* name;
    uint16_t tag;
    int bits;
    std::vector<uint8_t> data;
    std::vector<int16_t> want;
  };
  // Tag 1 is integer PCM and tag 3 is IEEE float.
  const Case cases[] = {
      {"24-bit", 1, 24, Bytes(in24, 3), want24},
      {"32-bit", 1, 32, Bytes(in32), want32},
      {"32-bit float", 3, 32, Bytes(inFloat), wantFloat},
      {"64-bit float", 3, 64, Bytes(inDouble), wantDouble},
  };
  for (const Case& c : cases) {
    // Each coding is tried behind both the plain and the extensible header. The rate and the
    // channel count must pass through unchanged.
    for (bool extensible : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (extensible ? " extensible" : ""));
      const auto file = AnyWav(c.tag, 2, 96000, c.bits, extensible, c.data);
      platform::WavSource source;
      std::string error, note;
      ASSERT_TRUE(platform::ParseWavSource(file.data(), file.size(), &source, &error)) << error;
      platform::WavData wav;
      ASSERT_TRUE(soundtool::ToSoundFilePcm(source, &wav, &note, &error)) << error;
      EXPECT_EQ(wav.format.bitsPerSample, 16);
      EXPECT_EQ(wav.format.channels, 2);
      EXPECT_EQ(wav.format.samplesPerSec, 96000);
      EXPECT_EQ(Samples(wav), c.want);
      EXPECT_NE(note.find("rounded to 16 bits"), std::string::npos) << note;
    }
  }
  // 16-bit PCM behind the extensible header is taken as it is, quietly; the
  // engine's own reader takes it too.
  const std::vector<int16_t> plain = {1, -2, 300, -32768};
  // Samples that are already 16-bit need no rounding, so no note is expected.
  const auto file = AnyWav(1, 2, 48000, 16, true, Bytes(plain));
  platform::WavSource source;
  platform::WavData wav;
  std::string error, note;
  ASSERT_TRUE(platform::ParseWavSource(file.data(), file.size(), &source, &error));
  ASSERT_TRUE(soundtool::ToSoundFilePcm(source, &wav, &note, &error)) << error;
  EXPECT_EQ(Samples(wav), plain);
  EXPECT_TRUE(note.empty());
  // ParseWav is the engine's reader, as opposed to the tool's ParseWavSource.
  ASSERT_TRUE(platform::ParseWav(file.data(), file.size(), &wav, &error)) << error;
  EXPECT_EQ(Samples(wav), plain);
}

TEST(SoundToolInput, WhatCannotBeHeldIsRefusedWithTheReason) {
  struct Case {
    const char* name;
    std::vector<uint8_t> file;
    const char* reason;
  };
  // 72 zero bytes, the size of 4 frames of 6 channels at 24 bits. Only the headers matter in these
  // cases.
  const std::vector<uint8_t> six(6 * 3 * 4, 0);
  const Case cases[] = {
      {"six channels", AnyWav(1, 6, 48000, 24, true, six), "6 channels"},
      {"three channels", AnyWav(1, 3, 48000, 16, false, six), "3 channels"},
      {"ADPCM", AnyWav(2, 2, 22050, 8, false, six), "not PCM"},
      {"16-bit float", AnyWav(3, 2, 22050, 16, true, six), "not PCM"},
      {"rate", AnyWav(1, 1, 50, 24, false, six), "50 Hz"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    platform::WavSource source;
    platform::WavData wav;
    std::string error, note;
    // The parse itself succeeds. It is ToSoundFilePcm that refuses, and its error must name the
    // reason.
    ASSERT_TRUE(platform::ParseWavSource(c.file.data(), c.file.size(), &source, &error)) << error;
    EXPECT_FALSE(soundtool::ToSoundFilePcm(source, &wav, &note, &error));
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
  }
  // A cut extensible header is damage.
  auto cut = AnyWav(1, 2, 48000, 24, true, six);
  // Offset 16 is the fmt size field, after the 12-byte RIFF header and the "fmt " tag. Its low
  // byte changes from 40 to 18, which is too short to hold the extensible fields.
  cut[16] = 18;  // the fmt chunk says 18 bytes
  platform::WavSource source;
  std::string error;
  EXPECT_FALSE(platform::ParseWavSource(cut.data(), cut.size(), &source, &error));
}

// The tool itself: the note on stderr, the status, and a file the engine
// plays with the rounded samples.
TEST(SoundToolInput, TheToolWritesA16BitVoiceFromA24BitFile) {
  platform::InstallHeadless().SetBoxEcho(false);
  testsupport::TempDir dir;
  // Mono 24-bit input whose 16-bit results, by the same rounding rules, are 32767, -2, 1 and 0.
  const std::vector<int32_t> in24 = {0x7FFFFF, -0x180, 0x80, 0};
  auto write = [&](const std::string& name, const std::vector<uint8_t>& bytes) {
    dir.Write(name, std::string(bytes.begin(), bytes.end()));
  };
  write("in.wav", AnyWav(1, 1, 22050, 24, true, Bytes(in24, 3)));
  // Six channels of 16-bit PCM: 24 bytes, which is 2 frames.
  write("six.wav", AnyWav(1, 6, 22050, 16, true, std::vector<uint8_t>(24, 0)));
  dir.Write("vaw/se/.keep", "");
  const std::string tool = std::string(ZOR_BINARY_DIR) + "/bin/zor-sound voice ";
  const std::string log = dir / "log.txt";
  // stderr goes to log.txt, so the note the tool prints can be checked.
  int status = std::system((tool + dir / "in.wav" + " " + dir / "vaw/se/deep.vaw 2>" + log).c_str());
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_NE(dir.Read("log.txt").find("note: "), std::string::npos) << dir.Read("log.txt");
  CWaveBuffer w;
  ASSERT_EQ(w.LoadFile("se", "deep"), 1);
  // 4 mono samples × 2 bytes.
  ASSERT_EQ(w.GetDataSize(), 8);
  std::vector<int16_t> got(4);
  std::memcpy(got.data(), w.GetData(), 8);
  EXPECT_EQ(got, (std::vector<int16_t>{32767, -2, 1, 0}));

  // The six-channel input is refused with status 1 and a message naming the channel count, and no
  // output file may appear.
  status = std::system((tool + dir / "six.wav" + " " + dir / "six.vaw 2>" + log).c_str());
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 1);
  EXPECT_NE(dir.Read("log.txt").find("6 channels"), std::string::npos) << dir.Read("log.txt");
  EXPECT_FALSE(dir.Exists("six.vaw"));
}

}  // namespace

// --- Ogg Vorbis inputs, wrapped as they are ---

std::string OggOf(const platform::WavData& wav) {
  std::vector<uint8_t> ogg;
  std::string error;
  // EXPECT rather than ASSERT, because this helper returns a value. If encoding fails, whatever is
  // in ogg is still returned.
  EXPECT_TRUE(soundtool::EncodeVorbis(wav, 0.1f, &ogg, &error)) << error;
  return std::string(ogg.begin(), ogg.end());
}

// One Ogg page holding an Opus identification packet.
std::string OpusPage() {
  ogg_stream_state os;
  ogg_stream_init(&os, 5);
  // The 19-byte OpusHead identification packet: the magic, version 1 and 2 channels, with every
  // other field left zero.
  unsigned char head[19] = {'O', 'p', 'u', 's', 'H', 'e', 'a', 'd', 1, 2};
  ogg_packet packet{};
  packet.packet = head;
  packet.bytes = sizeof head;
  // Marks the packet as the beginning of the stream, as an identification packet must be.
  packet.b_o_s = 1;
  ogg_stream_packetin(&os, &packet);
  ogg_page page;
  std::string out;
  // Flushing forces the short packet out onto a page. The loop ends when no page is left.
  while (ogg_stream_flush(&os, &page) != 0) {
    out.append(reinterpret_cast<const char*>(page.header), static_cast<size_t>(page.header_len));
    out.append(reinterpret_cast<const char*>(page.body), static_cast<size_t>(page.body_len));
  }
  ogg_stream_clear(&os);
  return out;
}

// Runs the tool; its status, and what it said on stderr in *said.
int ToolSaying(testsupport::TempDir& dir, const std::string& args, std::string* said) {
  // stderr is saved to said.txt in the temp dir and read back into *said. The status is returned
  // as Tool does.
  const std::string command = std::string(ZOR_BINARY_DIR) + "/bin/zor-sound " + args + " 2>" + dir / "said.txt";
  const int status = std::system(command.c_str());
  *said = dir.Read("said.txt");
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A WAV is read a piece at a time: a voice of 32-bit samples and a mono
// piece of music longer than several pieces come out as the whole sound
// made in memory gives them.
TEST(SoundTool, SoundReadAPieceAtATimeIsTheWholeSound) {
  platform::InstallHeadless().SetBoxEcho(false);
  testsupport::TempDir dir;
  // 4 s of mono sound at 44100 Hz is 176400 frames.
  const platform::WavData mono = soundtest::Sine(44100, 1, 16, 44100 * 4);
  ASSERT_TRUE(platform::WriteWavFile(dir / "mono.wav", mono.format, mono.pcm.data(), mono.pcm.size()));
  std::vector<int32_t> wide;
  // i × 40503 wraps modulo 2^32, spreading the 200000 samples across the whole 32-bit range.
  for (size_t i = 0; i < 200000; ++i) wide.push_back(static_cast<int32_t>(i * 40503u));
  const std::vector<uint8_t> wideWav = AnyWav(1, 2, 22050, 32, false, Bytes(wide));
  dir.Write("wide.wav", std::string(wideWav.begin(), wideWav.end()));

  // The tool's music file must equal, byte for byte, the one MakeMusicFile builds in memory at
  // quality 0.4.
  ASSERT_EQ(Tool("music " + dir / "mono.wav" + " " + dir / "m.wgq"), 0);
  std::vector<uint8_t> music;
  std::string error;
  ASSERT_TRUE(soundtool::MakeMusicFile(mono, 0.4f, &music, &error)) << error;
  EXPECT_TRUE(dir.Read("m.wgq") == std::string(music.begin(), music.end()));

  // Likewise, the voice must equal ToSoundFilePcm followed by MakePcmVoice on the whole file.
  ASSERT_EQ(Tool("voice " + dir / "wide.wav" + " " + dir / "w.vaw"), 0);
  platform::WavSource source;
  ASSERT_TRUE(platform::ParseWavSource(wideWav.data(), wideWav.size(), &source, &error)) << error;
  platform::WavData wav;
  std::string note;
  ASSERT_TRUE(soundtool::ToSoundFilePcm(source, &wav, &note, &error)) << error;
  const std::vector<uint8_t> voice = soundtool::MakePcmVoice(wav);
  EXPECT_TRUE(dir.Read("w.vaw") == std::string(voice.begin(), voice.end()));
}

TEST(SoundToolOgg, AnOggVorbisFileBecomesAVoiceOrMusicUnchanged) {
  platform::InstallHeadless().SetBoxEcho(false);
  testsupport::TempDir dir;
  dir.Write("vaw/se/.keep", "");
  dir.Write("wgq/.keep", "");
  // The voice is 4410 mono frames at 22050 Hz. The music is 22050 stereo frames at 44100 Hz, half
  // a second.
  const std::string voice = OggOf(soundtest::Sine(22050, 1, 16, 4410));
  const std::string music = OggOf(soundtest::Sine(44100, 2, 16, 22050));
  dir.Write("voice.ogg", voice);
  dir.Write("music.OGG", music);
  dir.Write("music.data", music);  // found by its first bytes, whatever its name
  std::string said;
  ASSERT_EQ(ToolSaying(dir, "voice --ogg " + dir / "voice.ogg" + " " + dir / "vaw/se/v.vaw", &said), 0) << said;
  ASSERT_EQ(ToolSaying(dir, "music " + dir / "music.OGG" + " " + dir / "wgq/m.wgq", &said), 0) << said;
  ASSERT_EQ(ToolSaying(dir, "music " + dir / "music.data" + " " + dir / "wgq/n.wgq", &said), 0) << said;

  // The streams are the input's bytes, behind the header the game reads.
  const std::string v = dir.Read("vaw/se/v.vaw");
  // The voice header takes 110 bytes, and the byte at offset 57 must be '2'. The Ogg stream
  // follows the header unchanged.
  ASSERT_GT(v.size(), 110u);
  EXPECT_EQ(v[57], '2');
  EXPECT_EQ(v.substr(110), voice);
  CWaveBuffer w;
  ASSERT_EQ(w.LoadFile("se", "v"), 1);
  EXPECT_EQ(w.GetChannels(), 1);
  EXPECT_EQ(w.GetSamplesPerSec(), 22050);
  // 4410 mono frames × 2 bytes once decoded, lasting 200 ms.
  EXPECT_EQ(w.GetDataSize(), 4410 * 2);
  EXPECT_EQ(w.GetLength(), 200);

  const std::string m = dir.Read("wgq/m.wgq");
  // Music files have a 102-byte header before the unchanged stream.
  EXPECT_EQ(m.substr(102), music);
  // The .data input gives the same bytes as the .OGG one.
  EXPECT_EQ(dir.Read("wgq/n.wgq"), m);
  // 22050 frames times the two channels.
  EXPECT_EQ(musictest::DecodeMusic("m").size(), 22050u * 2);
}

TEST(SoundToolOgg, WhatTheGameCannotPlayIsRefusedWithTheReason) {
  platform::InstallHeadless().SetBoxEcho(false);
  testsupport::TempDir dir;
  const std::string stereo = OggOf(soundtest::Sine(44100, 2, 16, 4410));
  dir.Write("stereo.ogg", stereo);
  dir.Write("mono.ogg", OggOf(soundtest::Sine(44100, 1, 16, 4410)));
  dir.Write("fast.ogg", OggOf(soundtest::Sine(48000, 2, 16, 4800)));
  dir.Write("opus.ogg", OpusPage());
  // Two complete streams back to back make a chained file.
  dir.Write("chained.ogg", stereo + stereo);
  dir.Write("cut.ogg", stereo.substr(0, stereo.size() - 10));
  const platform::WavData wav = soundtest::Sine(44100, 2, 16, 441);
  ASSERT_TRUE(platform::WriteWavFile(dir / "wav.ogg", wav.format, wav.pcm.data(), wav.pcm.size()));
  // A WAV cut short, its data chunk declaring more than the file holds, is
  // refused as a cut Ogg file is.
  ASSERT_TRUE(platform::WriteWavFile(dir / "whole.wav", wav.format, wav.pcm.data(), wav.pcm.size()));
  const std::string whole = dir.Read("whole.wav");
  // The data chunk holds 441 frames × 4 bytes = 1764 bytes. Cutting 400 bytes leaves the 1364 the
  // message reports.
  dir.Write("cut.wav", whole.substr(0, whole.size() - 400));
  struct Case {
    const char* args;
    int status;
    const char* reason;
  };
  // Status 2 is for wrong use of the command (an Ogg voice without --ogg, a quality given for
  // music that is not re-encoded). Status 1 is for an input the game cannot play.
  const Case cases[] = {
      {"music mono.ogg", 1, "44100 Hz stereo only (this stream is 44100 Hz, 1 channel)"},
      {"music fast.ogg", 1, "48000 Hz, 2 channels"},
      {"voice --ogg opus.ogg", 1, "Opus, not Vorbis"},
      {"music chained.ogg", 1, "more than one Ogg stream"},
      {"voice --ogg cut.ogg", 1, "cut short"},
      {"voice cut.wav", 1, "the WAV file is cut short: its data chunk declares 1764 bytes of sound, but the file "
                           "holds 1364"},
      {"music cut.wav", 1, "the WAV file is cut short"},
      {"music wav.ogg", 1, "not an Ogg file"},
      {"voice stereo.ogg", 2, "add --ogg"},
      {"music --quality 0.5 stereo.ogg", 2, "not re-encoded"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    std::string args = c.args;
    // Puts the temp directory in front of the last word of args, the input name, so the tool is
    // given the full path.
    const size_t in = args.rfind(' ') + 1;
    args.insert(in, dir / "");
    std::string said;
    EXPECT_EQ(ToolSaying(dir, args + " " + dir / "out", &said), c.status);
    EXPECT_NE(said.find(c.reason), std::string::npos) << said;
    // The message must name the input file.
    EXPECT_NE(said.find(args.substr(in)), std::string::npos) << said;  // the file is named
    EXPECT_FALSE(dir.Exists("out"));
  }
}

namespace {

// MP3 bytes: an ID3 tag or frame headers, as a player's MP3 file starts.
std::string Mp3(bool tag) {
  // The 10-byte ID3 header: "ID3", version 3, then zero flags and size.
  std::string bytes = tag ? std::string("ID3\x03\0\0\0\0\0\0", 10) : std::string();
  // Eight repeats of a 4-byte frame header followed by 413 zero bytes, 417 bytes each.
  for (int i = 0; i < 8; ++i) bytes += std::string("\xff\xfb\x90\x64", 4) + std::string(413, '\0');
  return bytes;
}

// What the tool says of an input it cannot take, each the whole line: a
// problem of a line of a text as "FILE:N: error: TEXT" (the form zor-check
// uses), MP3 bytes named as MP3.
TEST(SoundToolInput, ProblemsAreToldInOneFormWithWhatTheFileIs) {
  testsupport::TempDir dir;
  dir.Write("song.mp3", Mp3(true));
  // MP3 bytes under a .wav name must still be called an MP3.
  dir.Write("frames.wav", Mp3(false));
  dir.Write("tune.txt", "A4 100\nbad\n");
  dir.Write("tone.txt", "rate 22050\nnonsense here\n");
  const platform::WavData wav = soundtest::Sine(22050, 1, 16, 100);
  ASSERT_TRUE(platform::WriteWavFile(dir / "wav.ogg", wav.format, wav.pcm.data(), wav.pcm.size()));
  // The PNG signature followed by other bytes.
  dir.Write("picture.wav", "\x89PNG\r\n\x1A\n and the rest");
  const std::string mp3 =
      ": not a RIFF WAVE file (it is an MP3 file; zor-sound reads WAV (PCM) and Ogg Vorbis: convert it to one of "
      "those first)\n";
  struct Case {
    std::string args;
    std::string said;
  };
  // The whole stderr output must match exactly. Problems in a line of a text use the FILE:N: form
  // without the zor-sound prefix, while other problems start with "zor-sound: " and the path.
  const Case cases[] = {
      {"voice " + dir / "song.mp3", "zor-sound: " + dir / "song.mp3" + mp3},
      {"music " + dir / "frames.wav", "zor-sound: " + dir / "frames.wav" + mp3},
      {"tune " + dir / "tune.txt", dir / "tune.txt" + ":2: error: \"NOTE MS\" expected\n"},
      {"voice " + dir / "tone.txt", dir / "tone.txt" + ":2: error: unknown word \"nonsense\"\n"},
      {"voice --ogg " + dir / "wav.ogg",
       "zor-sound: " + dir / "wav.ogg" + ": not an Ogg file: it is a WAV sound; name it .wav to have it read as one\n"},
      {"music " + dir / "picture.wav",
       "zor-sound: " + dir / "picture.wav" + ": not a RIFF WAVE file (it is a PNG picture)\n"},
      {"voice " + dir / "nowhere.wav", "zor-sound: " + dir / "nowhere.wav" + ": there is no such file\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    std::string said;
    // Every case is an input problem, so each must give status 1 and write no output.
    EXPECT_EQ(ToolSaying(dir, c.args + " " + dir / "out", &said), 1);
    EXPECT_EQ(said, c.said);
    EXPECT_FALSE(dir.Exists("out"));
  }
}

}  // namespace
