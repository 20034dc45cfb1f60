// zor-list [--invert] IN.txt OUT
//   Writes the UTF-8 text IN.txt as a CP932 list file; with --invert every
//   byte is complemented (the .fxf form). A token longer than the game reads
//   is refused with its line.
// zor-list --dump [--invert] FILE
//   Prints the tokens the engine reads from FILE, one a line, as
//   "slot<TAB>token" in UTF-8.
#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/codec.h"
#include "setup/namelist.h"
#include "tools/common/cp932text.h"
#include "tools/common/hostfile.h"
#include "tools/common/partfile.h"

namespace {

int Usage() {
  std::fprintf(stderr,
               "usage: zor-list [--invert] IN.txt OUT\n"
               "       zor-list --dump [--invert] FILE\n");
  return 2;
}

// True (after saying so) when the file at `path` is larger than the game
// takes a list: neither a list nor its source text may be.
bool TooLarge(const std::string& path) {
  const std::string over = toolsupport::OverGameLimit(path, CNameList::kMaxFileBytes, "a list");
  if (over.empty()) return false;
  std::fprintf(stderr, "zor-list: %s; nothing is read\n", over.c_str());
  return true;
}

// The bytes that end a token (at most eight of them, as the list reader
// has: blanks, TABs, CRs, LFs, NULs and commas).
using Separators = std::array<unsigned char, 8>;

// True when every whole 64-byte block of the bytes holds a byte that ends a
// token: no token that starts and ends inside them is then longer than 126
// bytes. Written so that the compiler compares many bytes at once.
bool EveryBlockEndsAToken(std::string_view bytes, const Separators& separators) {
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  for (size_t at = 0; at + 64 <= bytes.size(); at += 64) {
    unsigned char any = 0;
    for (int k = 0; k < 64; ++k)
      for (const unsigned char s : separators) any |= p[at + k] == s;
    if (!any) return false;
  }
  // Too short for a whole block: counted byte by byte.
  return bytes.size() >= 64;
}

// The bytes before the first that ends a token (all of them when none
// does), and after the last.
size_t FirstTokenEnd(std::string_view bytes, const size_t (&keep)[256]) {
  size_t n = 0;
  while (n < bytes.size() && keep[static_cast<unsigned char>(bytes[n])]) ++n;
  return n;
}
size_t LastTokenEnd(std::string_view bytes, const size_t (&keep)[256]) {
  size_t n = bytes.size();
  while (n > 0 && keep[static_cast<unsigned char>(bytes[n - 1])]) --n;
  return n;
}

// The source is read and the list written a piece at a time (a line, or a
// part of a long line ending at a whole character), so memory stays small
// whatever the file's size. The list is written under a temporary name and
// takes its own name only when the whole source was good.
int Write(const std::string& inPath, const std::string& outPath, bool invert) {
  if (TooLarge(inPath)) return 1;
  std::FILE* in = std::fopen(inPath.c_str(), "rb");
  if (!in) {
    std::fprintf(stderr, "zor-list: cannot read %s\n", inPath.c_str());
    return 1;
  }
  toolsupport::PartFile out(outPath);
  if (!out.get()) {
    std::fclose(in);
    std::fprintf(stderr, "zor-list: cannot write %s: %s\n", outPath.c_str(), out.Why().c_str());
    return 1;
  }
  const auto fail = [&]() {
    std::fclose(in);
    out.Drop();
    return 1;
  };
  constexpr size_t kPiece = 65536;
  std::vector<char> buffer(kPiece);
  std::string pending;  // bytes read and not yet converted
  std::string converted;
  size_t start = 0;  // where the bytes not yet converted begin in pending
  bool first = true, atEnd = false;
  int number = 1;
  size_t token = 0;  // bytes of the token running on from the last piece
  long long written = 0;
  // All ones for a byte of a token, 0 for one that ends it; and the bytes
  // that end one.
  size_t keep[256];
  Separators separators{};
  size_t count = 0;
  for (int c = 0; c < 256; ++c) {
    const bool ends = CNameList::EndsToken(static_cast<unsigned char>(c));
    keep[c] = ends ? 0 : ~size_t{0};
    if (ends && count < separators.size()) separators[count++] = static_cast<unsigned char>(c);
  }
  // Unused places repeat the first (a byte that ends a token).
  for (size_t i = count; i < separators.size(); ++i) separators[i] = separators[0];
  while (!atEnd || start < pending.size()) {
    // More than a piece is kept ahead, so that a cut is made where the
    // next byte is known.
    if (!atEnd && pending.size() - start <= kPiece) {
      pending.erase(0, start);
      start = 0;
      const size_t got = std::fread(buffer.data(), 1, buffer.size(), in);
      if (got < buffer.size()) {
        if (std::ferror(in)) {
          std::fprintf(stderr, "zor-list: cannot read %s\n", inPath.c_str());
          return fail();
        }
        atEnd = true;
      }
      pending.append(buffer.data(), got);
      if (first && pending.size() >= 3) {
        if (pending.compare(0, 3, "\xEF\xBB\xBF") == 0) pending.erase(0, 3);
        first = false;
      }
      if (!atEnd && pending.size() <= kPiece) continue;
    }
    // A piece: whole lines up to a piece's size, else up to the first line
    // end, else up to a whole character.
    const std::string_view rest = std::string_view(pending).substr(start);
    size_t end = rest.rfind('\n', kPiece - 1);
    if (end == std::string_view::npos) end = rest.find('\n');
    const bool lineEnds = end != std::string_view::npos;
    if (lineEnds) {
      ++end;
    } else if (atEnd) {
      end = rest.size();
    } else {
      end = kPiece;
      // Back to the start of a UTF-8 character (at most three bytes).
      for (int k = 0; k < 3 && end > 0 && (static_cast<unsigned char>(rest[end]) & 0xC0) == 0x80; ++k) --end;
    }
    const std::string_view piece = rest.substr(0, end);
    std::string misfit;
    size_t at = 0;
    if (!toolsupport::ToCp932(piece, &converted, &misfit, &at)) {
      const int line = number + static_cast<int>(std::count(piece.begin(), piece.begin() + static_cast<long>(at), '\n'));
      if (toolsupport::Utf8CharLength(piece, at) == 0) {
        // Bytes that are not UTF-8: what the line they stand on looks like.
        size_t begin = 0;
        const std::string_view text = toolsupport::LineOf(piece, at, &begin);
        misfit = toolsupport::NotUtf8Line(text, at - begin);
      }
      std::fprintf(stderr, "zor-list: %s:%d: %s\n", inPath.c_str(), line, misfit.c_str());
      return fail();
    }
    // The game reads tokens of at most 127 bytes and ends the list before a
    // longer one. A line end in CP932 is the byte 0x0A, which is never the
    // second byte of a character. The longest token that ends in the
    // piece is counted without a branch a byte (a token at the end of the
    // piece runs on into the next one, unless the piece ended a line or the
    // text); only a piece with one too long is gone through again for its
    // line.
    const size_t tokenBefore = token;
    size_t longest = 0;
    if (EveryBlockEndsAToken(converted, separators)) {
      // No token inside the piece is longer than 126 bytes: only the one
      // that runs on into it and the one that runs on out of it are
      // counted.
      const size_t firstEnd = FirstTokenEnd(converted, keep);
      longest = tokenBefore + firstEnd;
      const size_t lastEnd = converted.size() - LastTokenEnd(converted, keep);
      token = lastEnd;
    } else {
      for (const char c : converted) {
        const size_t mask = keep[static_cast<unsigned char>(c)];
        longest = std::max(longest, token & ~mask);
        token = (token + 1) & mask;
      }
    }
    if (atEnd && end == rest.size()) longest = std::max(longest, token);
    if (longest > static_cast<size_t>(CNameList::kMaxToken)) {
      token = tokenBefore;
      for (const char c : converted) {
        if (keep[static_cast<unsigned char>(c)]) {
          ++token;
        } else if (token > static_cast<size_t>(CNameList::kMaxToken)) {
          break;
        } else {
          token = 0;
          if (c == '\n') ++number;
        }
      }
      std::fprintf(stderr, "zor-list: %s:%d: a token of %zu bytes; the game reads at most %d\n", inPath.c_str(),
                   number, token, CNameList::kMaxToken);
      return fail();
    }
    number += static_cast<int>(std::count(converted.begin(), converted.end(), '\n'));
    written += static_cast<long long>(converted.size());
    if (written > CNameList::kMaxFileBytes) {
      std::fprintf(stderr, "zor-list: %s: the list would be over the %lld bytes the game takes for a list\n",
                   inPath.c_str(), CNameList::kMaxFileBytes);
      return fail();
    }
    if (invert) {
      for (char& c : converted) c = static_cast<char>(~static_cast<unsigned char>(c));
    }
    if (!out.Write(converted.data(), converted.size())) {
      std::fprintf(stderr, "zor-list: cannot write %s: %s\n", outPath.c_str(), out.Why().c_str());
      return fail();
    }
    start += end;
  }
  std::fclose(in);
  if (!out.Commit()) {
    std::fprintf(stderr, "zor-list: cannot write %s: %s\n", outPath.c_str(), out.Why().c_str());
    return 1;
  }
  return 0;
}

// The tokens are split as the game's list reader splits them, from pieces
// of 64 KiB, so memory stays small whatever the list's size.
int Dump(const std::string& path, bool invert) {
  if (TooLarge(path)) return 1;
  std::error_code error;
  std::FILE* in = std::filesystem::is_directory(path, error) ? nullptr : std::fopen(path.c_str(), "rb");
  if (!in) {
    std::fprintf(stderr, "zor-list: cannot read %s\n", path.c_str());
    return 1;
  }
  // Lines are gathered and written a piece at a time.
  long long slot = 0;
  std::string lines;
  const auto flush = [&lines]() {
    std::fwrite(lines.data(), 1, lines.size(), stdout);
    lines.clear();
  };
  CNameListTokens split([&](const char* token, size_t length, long long, int) {
    char number[24];
    char* digit = number + sizeof number;
    for (long long n = slot++; digit == number + sizeof number || n > 0; n /= 10) *--digit = static_cast<char>('0' + n % 10);
    lines.append(digit, static_cast<size_t>(number + sizeof number - digit));
    lines += '\t';
    lines += platform::Cp932ToUtf8(std::string_view(token, length));
    lines += '\n';
    if (lines.size() >= 65536) flush();
    return true;
  });
  std::vector<char> piece(65536);
  bool going = true;
  for (;;) {
    const size_t got = std::fread(piece.data(), 1, piece.size(), in);
    if (invert) {
      for (size_t i = 0; i < got; ++i) piece[i] = static_cast<char>(~static_cast<unsigned char>(piece[i]));
    }
    if (!split.Feed(piece.data(), got)) {
      going = false;
      break;
    }
    if (got < piece.size()) break;
  }
  const bool failed = std::ferror(in) != 0;
  std::fclose(in);
  if (failed) {
    flush();
    std::fprintf(stderr, "zor-list: cannot read %s\n", path.c_str());
    return 1;
  }
  if (going) split.Finish();
  flush();
  if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
    std::fprintf(stderr, "zor-list: %s: cannot write its tokens to the standard output\n", path.c_str());
    return 1;
  }
  if (split.TooLongAt() >= 0) {
    std::fprintf(stderr, "zor-list: %s: the token at byte %lld is longer than %d bytes; the game's list ends before it\n",
                 path.c_str(), split.TooLongAt(), CNameList::kMaxToken);
    return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  bool dump = false;
  bool invert = false;
  std::vector<std::string> files;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--dump") {
      dump = true;
    } else if (arg == "--invert") {
      invert = true;
    } else if (arg.size() > 1 && arg[0] == '-') {
      return Usage();
    } else {
      files.push_back(arg);
    }
  }
  if (dump) return files.size() == 1 ? Dump(files[0], invert) : Usage();
  return files.size() == 2 ? Write(files[0], files[1], invert) : Usage();
}
