// zor-sound voice [--ogg] [--quality Q] IN.wav|IN.txt OUT.vaw
//   Writes a voice file (".vaw") from a WAV file, or from a sound written as
//   text (IN.txt, tones.h) (1 or 2 channels; 8- or
//   16-bit PCM as it is, 24- or 32-bit PCM and float rounded to 16 bits,
//   also behind the extensible header): the PCM form, or with --ogg the Ogg Vorbis form (quality
//   -0.1..1.0, default 0.4).
// zor-sound voice --ogg IN.ogg OUT.vaw
//   Wraps an Ogg Vorbis file as it is (1 or 2 channels, 100..200000 Hz).
// zor-sound music [--quality Q] IN.wav OUT.wgq
//   Writes a music file (".wgq", Ogg Vorbis) from a 44,100 Hz PCM WAV file
//   (a mono one is made stereo; other rates are refused).
// zor-sound music IN.ogg OUT.wgq
//   Wraps a 44,100 Hz stereo Ogg Vorbis file as it is.
// zor-sound tune IN.txt OUT.wgq
//   Writes a music file from a tune written as text: one note a line,
//   "NOTE MS" (C4, F#3, Bb5 ...; R a rest), played as soft sine tones at
//   44,100 Hz; "#" starts a comment.
// zor-sound pack OUT.vpk IN.vaw...
//   Writes a voice pack and its index (OUT.vtb beside it). Each entry is
//   named after its file without ".vaw" (at most 8 characters); the game
//   finds "ab0012" in the pack "cdvaw/ab.vpk".
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <sstream>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/wavfile.h"
#include "soundwriter.h"
#include "tones.h"
#include "tools/common/inputfile.h"
#include "tools/common/names.h"
#include "tools/common/partfile.h"

namespace {

// An input's problem as every tool names a place in a file: a problem of
// one line ("line N: TEXT") as "FILE:N: error: TEXT", the form zor-check
// uses; any other as "zor-sound: FILE: TEXT".
void SayProblem(const std::string& file, const std::string& problem) {
  int line = 0, used = 0;
  if (std::sscanf(problem.c_str(), "line %d: %n", &line, &used) == 1 && used > 0) {
    std::fprintf(stderr, "%s:%d: error: %s\n", file.c_str(), line, problem.c_str() + used);
  } else {
    std::fprintf(stderr, "zor-sound: %s: %s\n", file.c_str(), problem.c_str());
  }
}

// What a file that is no WAV is, by its first bytes: " (it is an MP3
// file, ...)", " (it is a PNG picture)", " (it begins with the bytes ...)".
std::string WhatItIs(const std::string& path) {
  const std::string head = toolsupport::FileStart(path, 16);
  const std::string kind = toolsupport::KindOf(head);
  if (kind == "an MP3 sound")
    return " (it is an MP3 file; zor-sound reads WAV (PCM) and Ogg Vorbis: convert it to one of those first)";
  if (kind == "a WAV sound") return "";
  return " (" + toolsupport::WhatItIs(head) + ")";
}

int Usage() {
  std::fprintf(stderr,
               "usage: zor-sound voice [--ogg] [--quality Q] IN.wav|IN.txt OUT.vaw\n"
               "       zor-sound voice --ogg IN.ogg OUT.vaw\n"
               "       zor-sound music [--quality Q] IN.wav OUT.wgq\n"
               "       zor-sound music IN.ogg OUT.wgq\n"
               "       zor-sound tune IN.txt OUT.wgq\n"
               "       zor-sound pack OUT.vpk IN.vaw...\n");
  return 2;
}

// An Ogg voice decodes to at most the game's sound buffer of 16-bit
// samples, which no Vorbis stream is larger than.
constexpr long long kMaxOggVoiceBytes = platform::kMaxBufferBytes;
// An Ogg stream of music is counted in 32 bits by the music file; the tool
// takes up to 2 GiB of one.
constexpr long long kMaxOggMusicBytes = 0x7FFFFFFF;

// Writes `out` whole through a part file; false after saying why.
bool WriteOut(const std::string& path, const std::vector<uint8_t>& out) {
  std::string why;
  if (toolsupport::WritePartFile(path, out.data(), out.size(), &why)) return true;
  std::fprintf(stderr, "zor-sound: cannot write %s: %s\n", path.c_str(), why.c_str());
  return false;
}

// An Ogg Vorbis input, wrapped as it is: a voice in the Ogg form, read
// whole, or music, checked and then copied a piece at a time.
int Wrap(const std::string& in, const std::string& outPath, bool music, bool ogg, bool qualityGiven) {
  if (!music && !ogg) {
    std::fprintf(stderr,
                 "zor-sound: %s: an Ogg Vorbis input makes the Ogg form of a voice only; add --ogg\n",
                 in.c_str());
    return 2;
  }
  if (qualityGiven) {
    std::fprintf(stderr, "zor-sound: %s: --quality has no use for an Ogg input, which is not re-encoded\n",
                 in.c_str());
    return 2;
  }
  std::string error;
  if (!music) {
    std::string bytes;
    std::vector<uint8_t> out;
    if (!toolsupport::ReadInputFile(in, kMaxOggVoiceBytes, "an Ogg voice may have (the game's sound buffer)",
                                    &bytes, &error) ||
        !soundtool::WrapOggVoice(std::vector<uint8_t>(bytes.begin(), bytes.end()), &out, &error)) {
      std::fprintf(stderr, "zor-sound: %s: %s\n", in.c_str(), error.c_str());
      return 1;
    }
    return WriteOut(outPath, out) ? 0 : 1;
  }
  long long size = 0;
  soundtool::OggVorbisInfo info;
  if (!toolsupport::InputSize(in, &size, &error)) {
  } else if (size > kMaxOggMusicBytes) {
    error = toolsupport::OverLimit(size, kMaxOggMusicBytes, "zor-sound takes of an Ogg stream of music");
  } else if (soundtool::ReadOggVorbisFile(in, &info, &error)) {
    error = soundtool::MusicOggProblem(info);
  }
  if (!error.empty()) {
    std::fprintf(stderr, "zor-sound: %s: %s\n", in.c_str(), error.c_str());
    return 1;
  }
  toolsupport::PartFile out(outPath);
  const std::vector<uint8_t> header = soundtool::MusicImageHeader(soundtool::kTypeOgg, static_cast<uint32_t>(size));
  bool ok = out.Write(header.data(), header.size());
  const toolsupport::Appended copied = ok ? toolsupport::AppendFile(out, in.c_str()) : toolsupport::Appended{};
  ok = ok && !copied.writeFailed;
  if (copied.readFailed || copied.bytes != static_cast<unsigned long long>(size)) {
    std::fprintf(stderr, "zor-sound: cannot read %s\n", in.c_str());
    return 1;
  }
  if (!ok || !out.Commit()) {
    std::fprintf(stderr, "zor-sound: cannot write %s: %s\n", outPath.c_str(), out.Why().c_str());
    return 1;
  }
  return 0;
}

bool IsOggName(const std::string& path) {
  const std::string ext = toolsupport::AsciiLower(std::filesystem::path(path).extension().string());
  return ext == ".ogg" || ext == ".oga";
}

// A WAV whose data chunk declares more than the file holds is cut short,
// as a cut Ogg file is refused: "" for a whole one.
std::string CutProblem(const platform::WavFileReader& reader) {
  if (reader.CutDeclaredBytes() == 0) return "";
  return "the WAV file is cut short: its data chunk declares " + std::to_string(reader.CutDeclaredBytes()) +
         " bytes of sound, but the file holds " + std::to_string(reader.DataBytes()) +
         " (a copy or a download that did not finish?); make it again whole";
}

// Music from a WAV file, read and encoded a piece at a time: the music file
// is written behind a header whose stream length is set at the end.
int EncodeMusic(const std::string& in, const std::string& outPath, float quality) {
  platform::WavFileReader reader;
  std::string error, note;
  platform::WavSource piece;
  platform::WavData pcm;
  // The format is checked on no samples at all.
  if (!reader.Open(in, &error) || !soundtool::ToSoundFilePcm(reader.Format(), &pcm, &note, &error) ||
      !(error = soundtool::MusicRateProblem(pcm.format)).empty()) {
    SayProblem(in, error + (error == "not a RIFF WAVE file" ? WhatItIs(in) : ""));
    return 1;
  }
  if (!CutProblem(reader).empty()) {
    SayProblem(in, CutProblem(reader));
    return 1;
  }
  if (reader.DataBytes() == 0) {
    std::fprintf(stderr, "zor-sound: %s: the sound is empty\n", in.c_str());
    return 1;
  }
  if (!note.empty()) std::fprintf(stderr, "zor-sound: note: %s: %s\n", in.c_str(), note.c_str());
  toolsupport::PartFile out(outPath, "w+b");
  std::vector<uint8_t> header = soundtool::MusicImageHeader(soundtool::kTypeOgg, 0);
  uint64_t oggBytes = 0;
  bool written = out.Write(header.data(), header.size());
  soundtool::VorbisEncoder encoder;
  const auto sink = [&](const uint8_t* data, size_t size) {
    oggBytes += size;
    return out.Write(data, size);
  };
  const platform::AudioFormat stereo{2, pcm.format.samplesPerSec, pcm.format.bitsPerSample};
  if (!written || !encoder.Start(stereo, quality, sink, &error)) {
    if (error.empty())
      std::fprintf(stderr, "zor-sound: cannot write %s: %s\n", outPath.c_str(), out.Why().c_str());
    else
      std::fprintf(stderr, "zor-sound: %s: %s\n", in.c_str(), error.c_str());
    return 1;
  }
  // Pieces of whole batches of the encoder's, so the stream is the one a
  // whole sound gives.
  constexpr size_t kFrames = 1024 * 64;
  while (written && reader.Read(kFrames, &piece))
    written = soundtool::ToSoundFilePcm(piece, &pcm, &note, &error) && encoder.Feed(soundtool::StereoForMusic(pcm));
  written = written && encoder.Finish();
  if (reader.Failed()) {
    std::fprintf(stderr, "zor-sound: cannot read %s\n", in.c_str());
    return 1;
  }
  if (oggBytes > 0xFFFFFFFFu - 64) {
    std::fprintf(stderr, "zor-sound: %s: the music's stream would be %llu bytes, more than a music file counts\n",
                 in.c_str(), static_cast<unsigned long long>(oggBytes));
    return 1;
  }
  header = soundtool::MusicImageHeader(soundtool::kTypeOgg, static_cast<uint32_t>(oggBytes));
  if (!written || std::fseek(out.get(), 0, SEEK_SET) != 0 || !out.Write(header.data(), header.size()) ||
      !out.Commit()) {
    std::fprintf(stderr, "zor-sound: cannot write %s: %s\n", outPath.c_str(), out.Why().c_str());
    return 1;
  }
  return 0;
}

// A voice's samples from a WAV file: refused from its data chunk's size
// when the game's sound buffer cannot hold them, else read a piece at a
// time.
bool ReadVoiceWav(const std::string& in, platform::WavData* wav, std::string* note, std::string* error) {
  platform::WavFileReader reader;
  platform::WavSource piece;
  if (!reader.Open(in, error) || !soundtool::ToSoundFilePcm(reader.Format(), wav, note, error)) return false;
  if (!(*error = CutProblem(reader)).empty()) return false;
  const uint64_t bytes = reader.DataBytes() / static_cast<uint64_t>(reader.Format().bitsPerSample / 8) *
                         static_cast<uint64_t>(wav->format.bitsPerSample / 8);
  if (bytes > platform::kMaxBufferBytes) {
    *error = "the sound is too long for a voice file: " +
             toolsupport::OverLimit(static_cast<long long>(bytes), platform::kMaxBufferBytes,
                                    "of samples the game's sound buffer holds");
    return false;
  }
  wav->pcm.reserve(static_cast<size_t>(bytes));
  platform::WavData converted;
  while (reader.Read(65536, &piece)) {
    if (!soundtool::ToSoundFilePcm(piece, &converted, note, error)) return false;
    wav->pcm.insert(wav->pcm.end(), converted.pcm.begin(), converted.pcm.end());
  }
  if (reader.Failed()) *error = "cannot read the file";
  return !reader.Failed();
}

int Encode(const std::vector<std::string>& args, bool music) {
  bool ogg = music;
  bool qualityGiven = false;
  float quality = 0.4f;
  std::vector<std::string> files;
  for (size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--ogg" && !music) {
      ogg = true;
    } else if (args[i] == "--quality" && i + 1 < args.size()) {
      char* end = nullptr;
      quality = std::strtof(args[++i].c_str(), &end);
      qualityGiven = true;
      if (*end != 0 || quality < -0.1f || quality > 1.0f) {
        std::fprintf(stderr, "zor-sound: quality must be a number from -0.1 to 1.0\n");
        return 2;
      }
    } else if (!args[i].empty() && args[i][0] == '-') {
      return Usage();
    } else {
      files.push_back(args[i]);
    }
  }
  if (files.size() != 2) return Usage();
  std::string error, note;
  long long size = 0;
  if (!toolsupport::InputSize(files[0], &size, &error)) {
    std::fprintf(stderr, "zor-sound: %s: %s\n", files[0].c_str(), error.c_str());
    return 1;
  }
  // An Ogg file (by its first bytes) is wrapped, not decoded; a file named
  // as one that is not is told what it is.
  const std::string head = toolsupport::FileStart(files[0], 16);
  if (head.compare(0, 4, "OggS") == 0) return Wrap(files[0], files[1], music, ogg, qualityGiven);
  if (IsOggName(files[0])) {
    const bool wav = toolsupport::KindOf(head) == "a WAV sound";
    std::fprintf(stderr, "zor-sound: %s: not an Ogg file: %s%s\n", files[0].c_str(),
                 toolsupport::WhatItIs(head).c_str(), wav ? "; name it .wav to have it read as one" : "");
    return 1;
  }
  const bool text = std::filesystem::path(files[0]).extension() == ".txt";
  if (music && !text) return EncodeMusic(files[0], files[1], quality);
  platform::WavData wav;
  // A ".txt" input is a sound written as text (tones.h).
  std::string textBytes;
  if (text ? !toolsupport::ReadSourceFile(files[0], &textBytes, &error) ||
                 !soundtool::ReadToneText(textBytes, &wav, &error)
           : !ReadVoiceWav(files[0], &wav, &note, &error)) {
    SayProblem(files[0], error + (!text && error == "not a RIFF WAVE file" ? WhatItIs(files[0]) : ""));
    return 1;
  }
  if (!note.empty()) std::fprintf(stderr, "zor-sound: note: %s: %s\n", files[0].c_str(), note.c_str());
  if (wav.pcm.empty()) {
    std::fprintf(stderr, "zor-sound: %s: the sound is empty\n", files[0].c_str());
    return 1;
  }
  std::vector<uint8_t> out;
  if (music) {
    if (!soundtool::MakeMusicFile(wav, quality, &out, &error)) {
      std::fprintf(stderr, "zor-sound: %s: %s\n", files[0].c_str(), error.c_str());
      return 1;
    }
  } else if (ogg) {
    if (!soundtool::MakeOggVoice(wav, quality, &out, &error)) {
      std::fprintf(stderr, "zor-sound: %s: %s\n", files[0].c_str(), error.c_str());
      return 1;
    }
  } else {
    if (wav.pcm.size() > platform::kMaxBufferBytes) {
      std::fprintf(stderr, "zor-sound: %s: the sound is too long for a voice file\n",
                   files[0].c_str());
      return 1;
    }
    out = soundtool::MakePcmVoice(wav);
  }
  return WriteOut(files[1], out) ? 0 : 1;
}

// The frequency of a note name ("A4" 440 Hz, "C#5", "Eb3"); 0 for a rest,
// -1 for a name that is not a note.
double NoteHz(const std::string& name) {
  if (name == "R") return 0;
  static const char kLetters[] = "CDEFGAB";
  static const int kSemis[] = {0, 2, 4, 5, 7, 9, 11};
  if (name.size() < 2) return -1;
  const char* letter = std::strchr(kLetters, name[0]);
  if (!letter || !name[0]) return -1;
  int semi = kSemis[letter - kLetters];
  size_t at = 1;
  if (name[at] == '#') ++semi, ++at;
  else if (name[at] == 'b') --semi, ++at;
  if (at + 1 != name.size() || name[at] < '0' || name[at] > '8') return -1;
  const int midi = 12 * (name[at] - '0' + 1) + semi;
  return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

int Tune(const std::vector<std::string>& args) {
  if (args.size() != 2) return Usage();
  std::string text, error;
  if (!toolsupport::ReadSourceFile(args[0], &text, &error)) {
    std::fprintf(stderr, "zor-sound: %s: %s\n", args[0].c_str(), error.c_str());
    return 1;
  }
  std::istringstream in(text);
  constexpr int kRate = 44100;
  platform::WavData wav;
  wav.format.channels = 1;
  wav.format.samplesPerSec = kRate;
  wav.format.bitsPerSample = 16;
  std::string line;
  int lineNumber = 0;
  while (std::getline(in, line)) {
    ++lineNumber;
    const size_t hash = line.find('#');
    if (hash != std::string::npos) line.erase(hash);
    std::istringstream words(line);
    std::string note;
    int ms = 0;
    if (!(words >> note)) continue;
    const double hz = NoteHz(note);
    if (hz < 0 || !(words >> ms) || ms <= 0 || ms > 60000) {
      SayProblem(args[0], "line " + std::to_string(lineNumber) + ": \"NOTE MS\" expected");
      return 1;
    }
    const int frames = static_cast<int>(static_cast<long long>(ms) * kRate / 1000);
    const int edge = std::min(frames / 4, kRate / 100);
    for (int i = 0; i < frames; ++i) {
      // A short rise and fall keeps the notes from clicking.
      double level = 1.0;
      if (edge > 0 && i < edge) level = static_cast<double>(i) / edge;
      if (edge > 0 && frames - i < edge) level = static_cast<double>(frames - i) / edge;
      const double v = hz > 0 ? 0.3 * level * std::sin(2.0 * M_PI * hz * i / kRate) : 0.0;
      const int16_t sample = static_cast<int16_t>(std::lround(v * 32767.0));
      wav.pcm.push_back(static_cast<uint8_t>(sample & 0xFF));
      wav.pcm.push_back(static_cast<uint8_t>((sample >> 8) & 0xFF));
    }
  }
  if (wav.pcm.empty()) {
    std::fprintf(stderr, "zor-sound: %s: the tune is empty\n", args[0].c_str());
    return 1;
  }
  std::vector<uint8_t> out;
  if (!soundtool::MakeMusicFile(wav, 0.3f, &out, &error)) {
    std::fprintf(stderr, "zor-sound: %s: %s\n", args[0].c_str(), error.c_str());
    return 1;
  }
  return WriteOut(args[1], out) ? 0 : 1;
}

// The voice files are measured and looked at before any is copied, and
// copied into the pack a piece at a time.
int Pack(const std::vector<std::string>& args) {
  if (args.size() < 2) return Usage();
  const std::filesystem::path packPath = args[0];
  if (packPath.extension() != ".vpk") {
    std::fprintf(stderr, "zor-sound: the pack must be named *.vpk\n");
    return 2;
  }
  const std::vector<std::string> files(args.begin() + 1, args.end());
  std::vector<std::string> names;
  std::vector<uint64_t> sizes;
  for (const std::string& file : files) {
    long long size = 0;
    std::string why;
    if (!toolsupport::InputSize(file, &size, &why)) {
      std::fprintf(stderr, "zor-sound: %s: %s\n", file.c_str(), why.c_str());
      return 1;
    }
    // A voice file: the 64-byte header, then the RIFF part.
    const std::string head = toolsupport::FileStart(file, 68);
    if (head.size() < 68 || head.compare(64, 4, "RIFF") != 0) {
      std::fprintf(stderr, "zor-sound: %s is not a voice file (no RIFF part behind a 64-byte header): %s\n",
                   file.c_str(), toolsupport::WhatItIs(head).c_str());
      return 1;
    }
    names.push_back(std::filesystem::path(file).stem().string());
    sizes.push_back(static_cast<uint64_t>(size));
  }
  std::vector<uint8_t> index;
  std::string error;
  if (!soundtool::MakeVoicePackIndex(names, sizes, &index, &error)) {
    std::fprintf(stderr, "zor-sound: %s\n", error.c_str());
    return 1;
  }
  std::filesystem::path indexPath = packPath;
  indexPath.replace_extension(".vtb");
  toolsupport::PartFile pack(packPath.string());
  bool written = pack.get() != nullptr;
  for (size_t i = 0; written && i < files.size(); ++i) {
    const toolsupport::Appended copied = toolsupport::AppendFile(pack, files[i].c_str());
    written = !copied.writeFailed;
    if (copied.readFailed || (written && copied.bytes != sizes[i])) {
      std::fprintf(stderr, "zor-sound: cannot read %s%s\n", files[i].c_str(),
                   copied.readFailed ? "" : " (it changed while it was packed)");
      return 1;
    }
  }
  // Both files are whole before either takes its name.
  toolsupport::PartFile indexFile(indexPath.string());
  const bool indexWritten = indexFile.Write(index.data(), index.size());
  if (!written || !indexWritten || !pack.Commit() || !indexFile.Commit()) {
    const bool packFailed = !written || (indexWritten && !pack.Committed());
    std::fprintf(stderr, "zor-sound: cannot write %s: %s\n", packFailed ? packPath.c_str() : indexPath.c_str(),
                 (packFailed ? pack : indexFile).Why().c_str());
    return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return Usage();
  const std::string command = argv[1];
  const std::vector<std::string> args(argv + 2, argv + argc);
  if (command == "voice") return Encode(args, false);
  if (command == "music") return Encode(args, true);
  if (command == "tune") return Tune(args);
  if (command == "pack") return Pack(args);
  return Usage();
}
