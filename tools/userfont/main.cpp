// zor-userfont IN.txt OUT.mft
//   Writes a user bitmap font from a text of glyph grids (see mftwriter.h).
#include <cstdint>
#include <cstdio>
#include <string>

#include "mftwriter.h"
#include "tools/common/inputfile.h"
#include "tools/common/partfile.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: zor-userfont IN.txt OUT.mft\n");
    return 2;
  }
  std::string text, error;
  if (!toolsupport::ReadSourceFile(argv[1], &text, &error)) {
    std::fprintf(stderr, "zor-userfont: %s: %s\n", argv[1], error.c_str());
    return 1;
  }
  mfttool::Font font;
  if (!mfttool::ParseFontText(text, &font, &error)) {
    std::fprintf(stderr, "zor-userfont: %s: %s\n", argv[1], error.c_str());
    return 1;
  }
  // The records go out one at a time: glyph numbers run up to 9,000 and
  // more, a record to about a megabyte.
  toolsupport::PartFile out(argv[2]);
  const bool written =
      mfttool::WriteMft(font, [&out](const uint8_t* data, size_t size) { return out.Write(data, size); });
  if (!written || !out.Commit()) {
    std::fprintf(stderr, "zor-userfont: cannot write %s: %s\n", argv[2], out.Why().c_str());
    return 1;
  }
  return 0;
}
