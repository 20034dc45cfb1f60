// zor-pack IN_DIR OUT.gtb
//   Packs the picture files (*.dwq) of a folder into one pack volume: the
//   index OUT.gtb and the data file OUT.gpk beside it. See README.md.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <cstdint>
#include <string>
#include <vector>

#include "dwqwriter.h"
#include "graphics/dwqformat.h"
#include "graphics/packformat.h"
#include "packwriter.h"
#include "tools/common/cp932text.h"
#include "tools/common/inputfile.h"
#include "tools/common/names.h"
#include "tools/common/partfile.h"

namespace fs = std::filesystem;

namespace {

int Usage() {
  std::fprintf(stderr,
               "usage: zor-pack IN_DIR OUT.gtb\n"
               "  Packs every picture file (*.dwq) of IN_DIR into the index OUT.gtb and\n"
               "  the data file OUT.gpk. The game reads dwq/<prefix><n>.gtb, with the\n"
               "  prefix ta, bg, ev, sc, sm or sys and n the volume number.\n");
  return 2;
}


// The game only opens volumes named after a prefix and a number.
bool GameVolumeName(const std::string& stem) {
  for (const char* prefix : dwqpack::kPrefixes) {
    const std::string p = prefix;
    if (p.empty() || stem.size() <= p.size() || toolsupport::AsciiLower(stem.substr(0, p.size())) != p) continue;
    // What follows the prefix must be all decimal digits: "bg12" passes, while "bgx" and "bg1a" do
    // not.
    const std::string number = stem.substr(p.size());
    if (std::all_of(number.begin(), number.end(), [](char c) { return c >= '0' && c <= '9'; }))
      return true;
  }
  return false;
}

}  // namespace

// The exit status is 2 for a wrong command line or index name, and 1 for any other failure.
int main(int argc, char** argv) {
  if (argc != 3) return Usage();
  const fs::path in = argv[1];
  const fs::path out = argv[2];
  // The error_code forms keep a missing or unreadable path from throwing, so each case ends in a
  // message of its own.
  std::error_code ec;
  if (!fs::is_directory(in, ec)) {
    std::fprintf(stderr, "zor-pack: %s is not a folder\n", in.c_str());
    return 1;
  }
  if (toolsupport::AsciiLower(out.extension().string()) != ".gtb") {
    std::fprintf(stderr, "zor-pack: the index must be named *.gtb\n");
    return 2;
  }
  // This is only a warning: the volume is still packed under the name given.
  if (!GameVolumeName(out.stem().string()))
    std::fprintf(stderr,
                 "zor-pack: warning: the game does not read %s; volumes are named after a prefix "
                 "(ta, bg, ev, sc, sm, sys) and a volume number\n",
                 out.filename().c_str());

  std::vector<fs::path> files;
  // Errors while listing end the loop quietly into ec, which is checked just below. Only regular
  // files whose extension is ".dwq" in any case are taken.
  for (const fs::directory_entry& item : fs::directory_iterator(in, ec))
    if (item.is_regular_file() && toolsupport::AsciiLower(item.path().extension().string()) == ".dwq")
      files.push_back(item.path());
  if (ec) {
    std::fprintf(stderr, "zor-pack: cannot read the folder %s\n", in.c_str());
    return 1;
  }
  if (files.empty()) {
    std::fprintf(stderr, "zor-pack: no picture files (*.dwq) in %s\n", in.c_str());
    return 1;
  }
  // The listing order is unspecified, so sorting makes the member numbers, and so which of two
  // clashing names is reported first, the same on every run.
  std::sort(files.begin(), files.end());

  // Each picture file's name, size and header are checked before any of
  // it is copied; the files are then copied into the data file a piece at
  // a time, so memory stays small whatever their size.
  std::vector<packtool::Member> members;
  for (const fs::path& file : files) {
    const std::string stem = file.stem().string();
    packtool::Member member;
    std::string misfit;
    // The CP932 form of the stem is the name the index is built from.
    if (!toolsupport::ToCp932(stem, &member.name, &misfit)) {
      std::fprintf(stderr, "zor-pack: %s: the name has %s, so the game cannot spell it\n", file.c_str(),
                   misfit.c_str());
      return 1;
    }
    long long size = 0;
    std::string why;
    if (!toolsupport::InputSize(file.string(), &size, &why)) {
      std::fprintf(stderr, "zor-pack: %s: %s\n", file.c_str(), why.c_str());
      return 1;
    }
    if (size < dwq::kHeaderSize) {
      std::fprintf(stderr, "zor-pack: %s is not a picture file (shorter than its header)\n", file.c_str());
      return 1;
    }
    // Only the first dwqtool::kHeadBytes are read. They are checked against the whole file's size,
    // and an empty answer means the header passes.
    const std::string head = toolsupport::FileStart(file.string(), dwqtool::kHeadBytes);
    why = dwqtool::HeaderLimitProblem(reinterpret_cast<const uint8_t*>(head.data()), head.size(),
                                      static_cast<uint64_t>(size));
    if (!why.empty()) {
      std::fprintf(stderr, "zor-pack: %s is not a picture file the game can load: %s\n", file.c_str(),
                   why.c_str());
      return 1;
    }
    member.size = static_cast<uint64_t>(size);
    members.push_back(std::move(member));
  }

  std::vector<uint8_t> index;
  std::vector<size_t> order;
  std::string error;
  // order lists member numbers in index order. The data file is filled in that order, so each
  // index offset lands on its member.
  if (!packtool::MakeIndexFor(members, &order, &index, &error)) {
    std::fprintf(stderr, "zor-pack: %s\n", error.c_str());
    return 1;
  }
  fs::path dataPath = out;
  // The data file takes the index's name with ".gpk", so "bg1.gtb" gets "bg1.gpk" beside it.
  dataPath.replace_extension(".gpk");
  toolsupport::PartFile data(dataPath.string());
  if (!data.get()) {
    std::fprintf(stderr, "zor-pack: cannot write %s: %s\n", dataPath.c_str(), data.Why().c_str());
    return 1;
  }
  uint64_t total = 0;
  // members was built in the same order as files, so i picks both the path and its measured size.
  for (size_t i : order) {
    const fs::path& file = files[i];
    const toolsupport::Appended copied = toolsupport::AppendFile(data, file.c_str());
    if (copied.writeFailed) {
      std::fprintf(stderr, "zor-pack: cannot write %s: %s\n", dataPath.c_str(), data.Why().c_str());
      return 1;
    }
    // A file that changed size since it was measured would put every
    // entry after it in the wrong place.
    if (copied.readFailed || copied.bytes != members[i].size) {
      std::fprintf(stderr, "zor-pack: cannot read %s%s\n", file.c_str(),
                   copied.readFailed ? "" : " (it changed while it was packed)");
      return 1;
    }
    total += copied.bytes;
  }
  // Both files are whole before either takes its name.
  toolsupport::PartFile indexFile(out.string());
  const bool indexWritten = indexFile.Write(index.data(), index.size());
  // The data file is committed before the index, so the index never takes its name without its
  // data. dataFailed is true only when the index was written but the data's Commit failed;
  // otherwise the index's Write or Commit is reported.
  if (!indexWritten || !data.Commit() || !indexFile.Commit()) {
    const bool dataFailed = indexWritten && !data.Committed();
    std::fprintf(stderr, "zor-pack: cannot write %s: %s\n", dataFailed ? dataPath.c_str() : out.c_str(),
                 (dataFailed ? data : indexFile).Why().c_str());
    return 1;
  }
  std::printf("zor-pack: %zu pictures, %llu bytes: %s, %s\n", members.size(),
              static_cast<unsigned long long>(total), out.c_str(), dataPath.c_str());
  return 0;
}
