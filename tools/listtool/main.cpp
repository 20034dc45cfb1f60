// zor-list [--invert] IN.txt OUT
//   Writes the UTF-8 text IN.txt as a CP932 list file; with --invert every
//   byte is complemented (the .fxf form). A token longer than the game reads
//   is refused with its line.
// zor-list --dump [--invert] FILE
//   Prints the tokens the engine reads from FILE, one a line, as
//   "slot<TAB>token" in UTF-8.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/codec.h"
#include "setup/namelist.h"
#include "tools/common/hostfile.h"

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
  const std::string partPath = outPath + ".part";
  std::FILE* out = std::fopen(partPath.c_str(), "wb");
  if (!out) {
    std::fclose(in);
    std::fprintf(stderr, "zor-list: cannot write %s\n", outPath.c_str());
    return 1;
  }
  const auto fail = [&]() {
    std::fclose(in);
    std::fclose(out);
    std::remove(partPath.c_str());
    return 1;
  };
  constexpr size_t kPiece = 65536;
  std::vector<char> buffer(kPiece);
  std::string pending;  // bytes read and not yet converted
  bool first = true, atEnd = false;
  int number = 1;
  size_t token = 0;  // bytes of the token running on from the last piece
  long long written = 0;
  while (!atEnd || !pending.empty()) {
    // More than a piece is kept ahead, so that a cut is made where the
    // next byte is known.
    if (!atEnd && pending.size() <= kPiece) {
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
    size_t end = pending.rfind('\n', kPiece - 1);
    if (end == std::string::npos) end = pending.find('\n');
    const bool lineEnds = end != std::string::npos;
    if (lineEnds) {
      ++end;
    } else if (atEnd) {
      end = pending.size();
    } else {
      end = kPiece;
      // Back to the start of a UTF-8 character (at most three bytes).
      for (int k = 0; k < 3 && end > 0 && (static_cast<unsigned char>(pending[end]) & 0xC0) == 0x80; ++k) --end;
    }
    const std::string_view piece(pending.data(), end);
    std::string converted = platform::Utf8ToCp932(piece);
    if (converted.size() != platform::Utf8ToCp932(piece, true).size()) {
      // The line that holds it.
      int line = number;
      for (size_t at = 0; at < piece.size(); ++line) {
        size_t next = piece.find('\n', at);
        next = next == std::string_view::npos ? piece.size() : next + 1;
        const std::string_view text = piece.substr(at, next - at);
        if (platform::Utf8ToCp932(text).size() != platform::Utf8ToCp932(text, true).size()) break;
        at = next;
      }
      std::fprintf(stderr, "zor-list: %s:%d: text that CP932 cannot hold (or is not UTF-8)\n", inPath.c_str(), line);
      return fail();
    }
    // The game reads tokens of at most 127 bytes and ends the list before a
    // longer one. A line end in CP932 is the byte 0x0A, which is never the
    // second byte of a character.
    for (size_t i = 0; i <= converted.size(); ++i) {
      if (i < converted.size() && !CNameList::EndsToken(static_cast<unsigned char>(converted[i]))) {
        ++token;
        continue;
      }
      if (i == converted.size() && !lineEnds && !(atEnd && end == pending.size())) break;  // runs on
      if (token > static_cast<size_t>(CNameList::kMaxToken)) {
        std::fprintf(stderr, "zor-list: %s:%d: a token of %zu bytes; the game reads at most %d\n", inPath.c_str(),
                     number, token, CNameList::kMaxToken);
        return fail();
      }
      token = 0;
      if (i < converted.size() && converted[i] == '\n') ++number;
    }
    written += static_cast<long long>(converted.size());
    if (written > CNameList::kMaxFileBytes) {
      std::fprintf(stderr, "zor-list: %s: the list would be over the %lld bytes the game takes for a list\n",
                   inPath.c_str(), CNameList::kMaxFileBytes);
      return fail();
    }
    if (invert) {
      for (char& c : converted) c = static_cast<char>(~static_cast<unsigned char>(c));
    }
    if (std::fwrite(converted.data(), 1, converted.size(), out) != converted.size()) {
      std::fprintf(stderr, "zor-list: cannot write %s\n", outPath.c_str());
      return fail();
    }
    pending.erase(0, end);
  }
  std::fclose(in);
  if (std::fclose(out) != 0 || std::rename(partPath.c_str(), outPath.c_str()) != 0) {
    std::remove(partPath.c_str());
    std::fprintf(stderr, "zor-list: cannot write %s\n", outPath.c_str());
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
  long long slot = 0;
  CNameListTokens split([&slot](const char* token, size_t length, long long, int) {
    std::printf("%lld\t%s\n", slot++, platform::Cp932ToUtf8(std::string(token, length)).c_str());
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
    std::fprintf(stderr, "zor-list: cannot read %s\n", path.c_str());
    return 1;
  }
  if (going) split.Finish();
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
