// zor-picture [options] IN.png|IN.jpg|IN.txt OUT.dwq
//   Writes a picture file (".dwq") from a PNG or a JPEG, refusing what the
//   game could not load; --fit WxH scales a photograph to the screen first.
//   See README.md.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "dwqwriter.h"
#include "fit.h"
#include "graphics/dwqformat.h"
#include "pngfile.h"
#include "textgrid.h"
#include "tools/common/inputfile.h"
#include "tools/common/partfile.h"

namespace {

// Body types the tool offers.
struct BodyOption {
  const char* name;
  dwqtool::BodyType type;
  const char* help;
};

constexpr BodyOption kBodies[] = {
    {"bmp24", dwqtool::BodyType::kBmp24, "24-bit rows (red, green, blue)"},
    {"bmp8", dwqtool::BodyType::kBmp8, "8-bit rows with a palette (at most 256 colours)"},
    {"packed", dwqtool::BodyType::kPacked, "packed 8-bit rows; always with a mask section"},
    {"jpeg", dwqtool::BodyType::kJpeg, "baseline JPEG (a mask section with --mask)"},
    {"png", dwqtool::BodyType::kPng, "the input PNG unchanged; its alpha is the mask"},
};

int Usage() {
  std::fprintf(stderr,
               "usage: zor-picture [options] IN.png|IN.jpg|IN.txt OUT.dwq\n"
               "  --body TYPE          body coding (default bmp24):\n");
  for (const BodyOption& body : kBodies)
    std::fprintf(stderr, "      %-8s %s\n", body.name, body.help);
  std::fprintf(stderr,
               "  --mask               a mask section from the PNG's alpha\n"
               "  --box auto|L,T,R,B   the header box: the opaque part of the alpha, or\n"
               "                       these edges (right and bottom exclusive)\n"
               "  --negative-height    store the height negative (rows stay top first)\n"
               "  --palette full|used  8-bit bodies: 256 stored entries (default) or only\n"
               "                       the colours used\n"
               "  --quality Q          JPEG bodies: quality 1..100 (default 90)\n"
               "  --sampling S         JPEG bodies: chroma sampling 444, 422 or 420\n"
               "                       (default 420)\n"
               "  --restart N          JPEG bodies: a restart marker every N MCUs\n"
               "                       (default 0, none)\n"
               "  --scale N            a .txt input: every character becomes N x N pixels\n"
               "                       (1..64, default 1)\n"
               "  --anime-frame        a frame file of the full-screen animation instead\n"
               "                       (a PNG of at most 256 colours, the screen's size)\n"
               "  --fit WxH            a PNG or JPEG scaled to cover W x H (1..8192 each),\n"
               "                       the overflow cut off evenly on both sides\n"
               "  --screen WxH         the game's screen (default 800x600): a larger\n"
               "                       picture gets a warning\n"
               "A baseline JPEG input is stored as it is with --body jpeg.\n"
               "Exit status: 0 written, 1 refused (the reason on stderr), 2 a wrong command line.\n");
  return 2;
}

// A whole number in lo..hi, nothing else.
bool ParseNumber(const char* text, int lo, int hi, int* out) {
  char* end = nullptr;
  const long v = std::strtol(text, &end, 10);
  if (end == text || *end || v < lo || v > hi) return false;
  *out = static_cast<int>(v);
  return true;
}

// A PNG or JPEG input is stored whole in a picture file (--body png or
// jpeg), whose header counts its body in 32 bits: no input is larger.
constexpr long long kMaxInputBytes = 0x7FFFFFFF - dwq::kHeaderSize;

bool ReadFileBytes(const std::string& path, std::vector<uint8_t>* out, std::string* error) {
  return toolsupport::ReadInputFile(path, kMaxInputBytes, "a picture file's body may have", out, error);
}

bool ParseBox(const std::string& text, dwqtool::Options* options) {
  if (text == "auto") {
    options->autoBox = true;
    return true;
  }
  dwqtool::Box box;
  char tail = 0;
  if (std::sscanf(text.c_str(), "%d,%d,%d,%d%c", &box.left, &box.top, &box.right, &box.bottom,
                  &tail) != 4)
    return false;
  options->autoBox = false;
  options->box = box;
  return true;
}

// The picture file from the input: a PNG, or a JPEG (stored as it is for a
// JPEG body when the game's decoder takes it, else decoded by libjpeg).
// Every pixel of the picture becomes a scale x scale block.
dwqtool::Picture Enlarged(const dwqtool::Picture& in, int scale) {
  dwqtool::Picture out{in.width * scale, in.height * scale, {}, {}};
  out.pixels.reserve(static_cast<size_t>(out.width) * out.height);
  if (!in.alpha.empty()) out.alpha.reserve(out.pixels.capacity());
  for (int y = 0; y < out.height; ++y)
    for (int x = 0; x < out.width; ++x) {
      const size_t i = static_cast<size_t>(y / scale) * in.width + x / scale;
      out.pixels.push_back(in.pixels[i]);
      if (!in.alpha.empty()) out.alpha.push_back(in.alpha[i]);
    }
  return out;
}

// The --fit size, or 0 x 0 when none is asked for.
struct FitSize {
  int width = 0, height = 0;
};

bool ParseFit(const std::string& text, FitSize* fit) {
  const size_t x = text.find('x');
  return x != std::string::npos && ParseNumber(text.substr(0, x).c_str(), 1, 8192, &fit->width) &&
         ParseNumber(text.substr(x + 1).c_str(), 1, 8192, &fit->height);
}

// How large a picture the tool is working on, for the message when memory
// runs out.
struct Working {
  int width = 0, height = 0;
  long long need = 0;  // bytes it holds for the picture, about
};
Working g_working;

// What converting a picture of width x height holds, about: the file it
// makes (24-bit rows 3 bytes a pixel, 8-bit rows and their indices 2), the
// alpha where it is kept whole, the planes --fit scales (4), and the input
// where it is read whole.
void NoteWorking(int width, int height, bool alpha, const dwqtool::Options& options, long long inputBytes,
                 bool fitting) {
  const long long pixels = static_cast<long long>(width) * height;
  long long perPixel = 0;
  if (fitting) perPixel = 4;  // the planes of the part kept
  else if (options.body == dwqtool::BodyType::kBmp24) perPixel = 3;
  else if (options.body == dwqtool::BodyType::kBmp8 || options.body == dwqtool::BodyType::kPacked)
    perPixel = alpha ? 3 : 2;
  g_working = {width, height, pixels * perPixel + inputBytes};
}

// Writes the picture's size into *size as well.
bool MakeFile(const std::string& path, const dwqtool::Options& options, int scale, FitSize fit,
              std::vector<uint8_t>* out, FitSize* size, std::string* error) {
  const bool fitting = fit.width > 0;
  if (path.size() > 4 && path.compare(path.size() - 4, 4, ".txt") == 0) {
    if (fitting) {
      *error = "--fit scales a photograph (PNG or JPEG), not a picture drawn as text";
      return false;
    }
    dwqtool::Picture picture;
    std::string text;
    if (!toolsupport::ReadSourceFile(path, &text, error) || !dwqtool::ReadTextGrid(text, &picture, error))
      return false;
    if (scale > 1) {
      *error = dwqtool::PictureSizeProblem(int64_t{picture.width} * scale, int64_t{picture.height} * scale);
      if (!error->empty()) {
        *error = "--scale " + std::to_string(scale) + ": " + *error;
        return false;
      }
      picture = Enlarged(picture, scale);
    }
    *size = {picture.width, picture.height};
    return dwqtool::MakeDwq(picture, options, out, error);
  }
  // The input's size and kind are known before anything else of it is
  // read. Its rows are read one at a time, a PNG by libpng from the file,
  // a JPEG by libjpeg from its bytes, and go straight into what the file
  // needs of them: the picture is not held whole.
  long long bytes = 0;
  if (!toolsupport::InputSize(path, &bytes, error)) return false;
  if (bytes > kMaxInputBytes) {
    *error = toolsupport::OverLimit(bytes, kMaxInputBytes, "a picture file's body may have");
    return false;
  }
  const std::string head = toolsupport::FileStart(path, 16);
  std::vector<uint8_t> input;
  dwqtool::PngRows png;
  std::unique_ptr<dwqtool::JpegRows> jpeg;
  dwqtool::RowSource* rows = nullptr;
  if (toolsupport::IsJpegStart(head)) {
    if (!ReadFileBytes(path, &input, error)) return false;
    jpeg = std::make_unique<dwqtool::JpegRows>(input);
    if (!jpeg->Open(error)) return false;
    rows = jpeg.get();
    NoteWorking(rows->Width(), rows->Height(), false, options, bytes, fitting);
    int width = 0, height = 0;
    const std::string why = dwqtool::EngineJpegProblem(input, &width, &height);
    if (options.body == dwqtool::BodyType::kJpeg && why.empty() && !fitting) {
      // Stored as it is, after every row is decoded: a damaged stream is
      // refused.
      *size = {width, height};
      return dwqtool::AssembleFileFromRows(options, *rows, input, out, error);
    }
    if (options.body == dwqtool::BodyType::kJpeg && !fitting)
      std::fprintf(stderr,
                   "zor-picture: note: %s: %s, which the game does not decode; "
                   "it is written again as baseline JPEG\n",
                   path.c_str(), why.c_str());
  } else if (!toolsupport::IsPngStart(head)) {
    *error = "not a PNG or JPEG picture: " + toolsupport::WhatItIs(head);
    return false;
  } else {
    if (!png.Open(path, error)) return false;
    rows = &png;
    NoteWorking(rows->Width(), rows->Height(), rows->HasAlpha(), options,
                options.body == dwqtool::BodyType::kPng ? bytes : 0, fitting);
    if (options.body == dwqtool::BodyType::kPng) {
      // The stream goes in as it is, so every colour type and depth the
      // game reads can be used; its rows are read first, so it is a whole
      // PNG.
      if (!ReadFileBytes(path, &input, error)) return false;
      *size = {rows->Width(), rows->Height()};
      return dwqtool::AssembleFileFromRows(options, *rows, input, out, error);
    }
  }
  if (fitting) {
    const dwqtool::Crop kept = dwqtool::CoverCrop(rows->Width(), rows->Height(), fit.width, fit.height);
    if (kept.width < fit.width)
      std::fprintf(stderr, "zor-picture: note: %s: the kept %dx%d is enlarged to %dx%d and will look soft\n",
                   path.c_str(), kept.width, kept.height, fit.width, fit.height);
    dwqtool::Picture fitted;
    if (!dwqtool::FitRows(*rows, fit.width, fit.height, &fitted, error)) return false;
    *size = {fitted.width, fitted.height};
    return dwqtool::MakeDwq(fitted, options, out, error);
  }
  *size = {rows->Width(), rows->Height()};
  return dwqtool::MakeDwqFromRows(*rows, options, out, error);
}

// "1,234": a number with its thousands marked.
std::string Grouped(long long n) {
  const std::string digits = std::to_string(n);
  std::string text;
  for (size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) text += ',';
    text += digits[i];
  }
  return text;
}

int Run(int argc, char** argv, std::string* input) {
  dwqtool::Options options;
  std::vector<std::string> files;
  bool animeFrame = false;
  int scale = 1;
  FitSize fit, screen{800, 600};
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    const bool hasValue = i + 1 < argc;
    if (arg == "--body" && hasValue) {
      const std::string name = argv[++i];
      bool found = false;
      for (const BodyOption& body : kBodies)
        if (name == body.name) {
          options.body = body.type;
          found = true;
        }
      if (!found) {
        std::fprintf(stderr, "zor-picture: unknown body type '%s'\n", name.c_str());
        return Usage();
      }
    } else if (arg == "--scale" && hasValue) {
      if (!ParseNumber(argv[++i], 1, 64, &scale)) {
        std::fprintf(stderr, "zor-picture: --scale takes 1..64\n");
        return 2;
      }
    } else if (arg == "--fit" && hasValue) {
      if (!ParseFit(argv[++i], &fit)) {
        std::fprintf(stderr, "zor-picture: --fit takes WIDTHxHEIGHT, each 1..8192 (800x600)\n");
        return 2;
      }
    } else if (arg == "--screen" && hasValue) {
      if (!ParseFit(argv[++i], &screen)) {
        std::fprintf(stderr, "zor-picture: --screen takes WIDTHxHEIGHT, each 1..8192 (800x600)\n");
        return 2;
      }
    } else if (arg == "--anime-frame") {
      animeFrame = true;
    } else if (arg == "--mask") {
      options.mask = true;
    } else if (arg == "--box" && hasValue) {
      options.headerBox = true;
      if (!ParseBox(argv[++i], &options)) {
        std::fprintf(stderr, "zor-picture: --box takes auto or LEFT,TOP,RIGHT,BOTTOM\n");
        return 2;
      }
    } else if (arg == "--negative-height") {
      options.negativeHeight = true;
    } else if (arg == "--palette" && hasValue) {
      const std::string value = argv[++i];
      if (value != "full" && value != "used") return Usage();
      options.fullPalette = value == "full";
    } else if (arg == "--quality" && hasValue) {
      if (!ParseNumber(argv[++i], 1, 100, &options.jpegQuality)) {
        std::fprintf(stderr, "zor-picture: --quality takes 1..100\n");
        return 2;
      }
    } else if (arg == "--sampling" && hasValue) {
      const std::string value = argv[++i];
      if (value == "444") {
        options.jpegSampling = dwqtool::JpegSampling::k444;
      } else if (value == "422") {
        options.jpegSampling = dwqtool::JpegSampling::k422;
      } else if (value == "420") {
        options.jpegSampling = dwqtool::JpegSampling::k420;
      } else {
        std::fprintf(stderr, "zor-picture: --sampling takes 444, 422 or 420\n");
        return 2;
      }
    } else if (arg == "--restart" && hasValue) {
      if (!ParseNumber(argv[++i], 0, 65535, &options.jpegRestart)) {
        std::fprintf(stderr, "zor-picture: --restart takes 0..65535\n");
        return 2;
      }
    } else if (!arg.empty() && arg[0] == '-') {
      return Usage();
    } else {
      files.push_back(arg);
    }
  }
  if (files.size() != 2) return Usage();
  *input = files[0];
  if (fit.width > 0 && (animeFrame || options.body == dwqtool::BodyType::kPng || scale > 1)) {
    std::fprintf(stderr, "zor-picture: --fit cannot go with %s\n",
                 animeFrame ? "--anime-frame" : scale > 1 ? "--scale" : "--body png (the input stored unchanged)");
    return 2;
  }
  if (options.headerBox && !options.mask && options.body != dwqtool::BodyType::kPacked &&
      options.body != dwqtool::BodyType::kPng)
    std::fprintf(stderr, "zor-picture: note: the game uses the header box only with a mask\n");

  std::vector<uint8_t> out;
  std::string error;
  FitSize size;
  if (animeFrame) {
    dwqtool::Picture picture;
    if (!dwqtool::ReadPngFile(files[0], &picture, &error) ||
        !dwqtool::MakeAnimeFrame(picture, &out, &error)) {
      std::fprintf(stderr, "zor-picture: %s: %s\n", files[0].c_str(), error.c_str());
      return 1;
    }
    size = {picture.width, picture.height};
  } else if (!MakeFile(files[0], options, scale, fit, &out, &size, &error)) {
    std::fprintf(stderr, "zor-picture: %s: %s\n", files[0].c_str(), error.c_str());
    return 1;
  }
  // What the game cannot load is not written.
  const std::string limit = animeFrame ? std::string() : dwqtool::LoaderLimitProblem(out);
  if (!limit.empty()) {
    std::fprintf(stderr, "zor-picture: %s: %s\n", files[0].c_str(), limit.c_str());
    return 1;
  }
  std::string why;
  if (!toolsupport::WritePartFile(files[1], out.data(), out.size(), &why)) {
    std::fprintf(stderr, "zor-picture: cannot write %s: %s\n", files[1].c_str(), why.c_str());
    return 1;
  }
  // The game draws a picture 1:1: what lies past the screen is never seen.
  if (size.width > screen.width || size.height > screen.height)
    std::fprintf(stderr,
                 "zor-picture: warning: %s: the picture is %dx%d, larger than the %dx%d screen, and the game "
                 "draws it unscaled; scale it with --fit %dx%d (--screen WxH names another screen size)\n",
                 files[0].c_str(), size.width, size.height, screen.width, screen.height, screen.width,
                 screen.height);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::string input;
  try {
    return Run(argc, argv, &input);
  } catch (const std::bad_alloc&) {
    // The picture is read a row at a time and held once, as the file; a
    // process that cannot get that much memory says what it would need.
    if (g_working.width > 0)
      std::fprintf(stderr,
                   "zor-picture: %s: not enough memory for the picture of %d x %d pixels: converting it "
                   "takes about %s MB\n",
                   input.c_str(), g_working.width, g_working.height,
                   Grouped((g_working.need + (1 << 20) - 1) >> 20).c_str());
    else
      std::fprintf(stderr, "zor-picture: %s: not enough memory\n", input.c_str());
    return 1;
  }
}
