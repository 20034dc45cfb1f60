// zor-sheet DESCRIPTION.txt OUT.dwq: draws a sheet of cells from its
// description (tools/sheet/README.md) into a picture file with a mask.
#include <cstdio>
#include <string>
#include <vector>

#include "sheet.h"
#include "tools/common/inputfile.h"
#include "tools/common/partfile.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: zor-sheet DESCRIPTION.txt OUT.dwq\n");
    return 2;
  }
  std::string text, error;
  if (!toolsupport::ReadSourceFile(argv[1], &text, &error)) {
    std::fprintf(stderr, "zor-sheet: %s: %s\n", argv[1], error.c_str());
    return 1;
  }
  dwqtool::Picture picture;
  if (!sheettool::DrawSheet(text, &picture, &error)) {
    std::fprintf(stderr, "zor-sheet: %s: %s\n", argv[1], error.c_str());
    return 1;
  }
  dwqtool::Options options;
  options.mask = true;
  std::vector<uint8_t> file;
  if (!dwqtool::MakeDwq(picture, options, &file, &error)) {
    std::fprintf(stderr, "zor-sheet: %s: %s\n", argv[1], error.c_str());
    return 1;
  }
  // What the game cannot load is not written.
  const std::string limit = dwqtool::LoaderLimitProblem(file);
  if (!limit.empty()) {
    std::fprintf(stderr, "zor-sheet: %s: %s\n", argv[1], limit.c_str());
    return 1;
  }
  std::string why;
  if (!toolsupport::WritePartFile(argv[2], file.data(), file.size(), &why)) {
    std::fprintf(stderr, "zor-sheet: cannot write %s: %s\n", argv[2], why.c_str());
    return 1;
  }
  return 0;
}
