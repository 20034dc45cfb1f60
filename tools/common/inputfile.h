// The inputs of the tools: a file's size and kind are known before
// anything else of it is read, and no file is read whole past a limit.
#pragma once

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "tools/common/hostfile.h"

namespace toolsupport {

// A text written by hand (a picture drawn as text, glyph grids, a sheet's
// description, a scene table, a note list) is read whole: at most this
// much of one, many times what any of them needs.
constexpr long long kMaxSourceBytes = 64ll << 20;

// The size of the regular file at `path`; false with the reason otherwise.
inline bool InputSize(const std::string& path, long long* size, std::string* why) {
  struct stat st;
  if (stat(path.c_str(), &st) != 0) {
    *why = errno == ENOENT ? "there is no such file" : std::string("it cannot be read: ") + std::strerror(errno);
    return false;
  }
  if (S_ISDIR(st.st_mode)) {
    *why = "it is a folder, not a file";
    return false;
  }
  *size = S_ISREG(st.st_mode) ? static_cast<long long>(st.st_size) : -1;
  return true;
}

// Up to `n` first bytes of the file ("" when it cannot be read).
inline std::string FileStart(const std::string& path, size_t n) {
  std::string head(n, '\0');
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) return "";
  head.resize(std::fread(head.data(), 1, n, file));
  std::fclose(file);
  return head;
}

inline bool IsPngStart(std::string_view head) { return head.substr(0, 8) == "\x89PNG\r\n\x1A\n"; }
inline bool IsJpegStart(std::string_view head) { return head.substr(0, 3) == "\xFF\xD8\xFF"; }

// What the first bytes of a file show it to be ("a PNG picture", "a WAV
// sound", ...), or "" when they show nothing this knows.
inline std::string KindOf(std::string_view head) {
  auto starts = [&](std::string_view magic, size_t at = 0) {
    return head.size() >= at + magic.size() && head.compare(at, magic.size(), magic) == 0;
  };
  const auto byte = [&](size_t i) { return i < head.size() ? static_cast<unsigned char>(head[i]) : 0; };
  if (IsPngStart(head)) return "a PNG picture";
  if (IsJpegStart(head)) return "a JPEG picture";
  if (starts("GIF87a") || starts("GIF89a")) return "a GIF picture";
  if (starts("RIFF") && starts("WEBP", 8)) return "a WebP picture";
  if (starts("RIFF") && starts("WAVE", 8)) return "a WAV sound";
  if (starts("BM") && head.size() >= 26 && byte(14) >= 12 && byte(15) == 0 && byte(16) == 0) return "a BMP picture";
  if (starts(std::string_view("II*\0", 4)) || starts(std::string_view("MM\0*", 4))) return "a TIFF picture";
  if (starts("OggS")) return "an Ogg file";
  if (starts("fLaC")) return "a FLAC sound";
  if (starts("ID3") || (byte(0) == 0xFF && (byte(1) & 0xE0) == 0xE0 && (byte(1) & 0x06) != 0)) return "an MP3 sound";
  if (starts("PK\x03\x04")) return "a ZIP archive";
  if (starts("%PDF")) return "a PDF document";
  return "";
}

// "it is a JPEG picture", "it is empty", or the first bytes as they are:
// "it begins with the bytes 00 00 00 00 00 00 00 00".
inline std::string WhatItIs(std::string_view head) {
  const std::string kind = KindOf(head);
  if (!kind.empty()) return "it is " + kind;
  if (head.empty()) return "it is empty";
  std::string text = "it begins with the bytes";
  for (size_t i = 0; i < head.size() && i < 8; ++i) {
    char hex[4];
    std::snprintf(hex, sizeof hex, " %02X", static_cast<unsigned char>(head[i]));
    text += hex;
  }
  return text;
}

// The whole file, when it holds at most `limit` bytes; false otherwise
// with *error "N bytes, over the LIMIT bytes WHY", before anything of it
// is read, or why it cannot be read.
template <typename Bytes>  // std::string, std::vector<uint8_t>
inline bool ReadInputFile(const std::string& path, long long limit, const std::string& why, Bytes* out,
                          std::string* error) {
  long long size = 0;
  if (!InputSize(path, &size, error)) return false;
  if (size > limit) {
    *error = OverLimit(size, limit, why);
    return false;
  }
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) {
    *error = std::string("it cannot be read: ") + std::strerror(errno);
    return false;
  }
  out->clear();
  if (size > 0) out->reserve(static_cast<size_t>(size));
  char piece[65536];
  size_t got = 0;
  // A file that grows while it is read (or a pipe) stops at the limit too.
  while ((got = std::fread(piece, 1, sizeof piece, file)) > 0) {
    if (static_cast<long long>(out->size() + got) > limit) {
      std::fclose(file);
      *error = "more than " + std::to_string(limit) + " bytes " + why;
      return false;
    }
    out->insert(out->end(), piece, piece + got);
  }
  const bool failed = std::ferror(file) != 0;
  std::fclose(file);
  if (failed) *error = "it cannot be read";
  return !failed;
}

// The same for a text written by hand: at most kMaxSourceBytes.
inline bool ReadSourceFile(const std::string& path, std::string* out, std::string* error) {
  return ReadInputFile(path, kMaxSourceBytes, "a source text written by hand may have", out, error);
}

}  // namespace toolsupport
