// Writer of the engine's picture files (".dwq"): the 64-byte header, a body
// of 24-bit rows, 8-bit rows, packed 8-bit rows, baseline JPEG (libjpeg) or
// PNG (libpng), and the mask section.
// The zor-picture tool, the tests and the fuzz seeds use it, so every
// fixture is made from pixel arrays kept in the repository.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "dwqlimits.h"

namespace dwqtool {

// Body codings the writer makes.
enum class BodyType { kBmp24, kBmp8, kPacked, kJpeg, kPng };

// Chroma sampling of a JPEG body: full, halved across, halved both ways.
enum class JpegSampling { k444, k422, k420 };

// A 32-bit picture: 0x00RRGGBB pixels, top row first; alpha (one byte a
// pixel) empty when the picture is opaque.
struct Picture {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> pixels;
  std::vector<uint8_t> alpha;
};

// An 8-bit picture: indices into a palette of at most 256 colours.
struct Indexed {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> indices;
  std::vector<uint32_t> palette;
};

// Bounding box in picture coordinates, right and bottom exclusive.
struct Box {
  int left = 0, top = 0, right = 0, bottom = 0;
};

struct Options {
  BodyType body = BodyType::kBmp24;
  // A mask section from the alpha (all 255 without alpha). Packed bodies
  // always have one.
  bool mask = false;
  // The header box and its 'A' flag: the tight box of the non-zero alpha,
  // or `box` when autoBox is off.
  bool headerBox = false;
  bool autoBox = true;
  Box box;
  // The height stored negative; rows are stored top row first either way.
  bool negativeHeight = false;
  // 8-bit bodies: 256 stored palette entries (biClrUsed 0), or only the
  // colours the palette has.
  bool fullPalette = true;
  // JPEG bodies (type '5', or '7' with a mask section): quality 1..100,
  // chroma sampling, restart interval in MCUs (0 none), and whether the
  // quantisation and Huffman tables are written (without them the game
  // uses those of the JPEG picture it loaded before).
  int jpegQuality = 90;
  JpegSampling jpegSampling = JpegSampling::k420;
  int jpegRestart = 0;
  bool jpegTables = true;
  // A progressive stream instead (one the game's decoder refuses; for tests).
  bool jpegProgressive = false;
};

// A PNG of any colour type and bit depth, for PNG bodies (type '8'; its
// alpha channel or transparency chunk is the picture's mask).
struct PngImage {
  int width = 0;
  int height = 0;
  int colourType = 2;  // 0 grey, 2 RGB, 3 palette, 4 grey + alpha, 6 RGBA
  int bitDepth = 8;    // 1, 2, 4, 8 or 16 as the colour type allows
  bool interlaced = false;
  // Row by row, the colour type's samples per pixel (palette: the index),
  // each at the bit depth.
  std::vector<uint16_t> samples;
  std::vector<uint32_t> palette;      // 0x00RRGGBB, palette pictures
  std::vector<uint8_t> paletteAlpha;  // transparency chunk of a palette picture
  bool transColour = false;           // transparency chunk of grey and RGB
  uint16_t transGrey = 0, transRed = 0, transGreen = 0, transBlue = 0;
};

// A picture read a row at a time, top row first: from a Picture in memory
// (PictureRows), a PNG file (PngRows, pngfile.h) or a JPEG stream
// (JpegRows), so that what takes rows one by one never holds a large
// input whole.
class RowSource {
 public:
  virtual ~RowSource() = default;
  int Width() const { return width_; }
  int Height() const { return height_; }
  bool HasAlpha() const { return alpha_; }
  // The next row: Width() pixels (0x00RRGGBB) into pixels and, when
  // HasAlpha(), Width() alpha bytes into alpha. False with the reason when
  // the input turns out damaged (a later call fails too).
  virtual bool Next(uint32_t* pixels, uint8_t* alpha, std::string* error) = 0;

 protected:
  int width_ = 0;
  int height_ = 0;
  bool alpha_ = false;
};

class PictureRows final : public RowSource {
 public:
  explicit PictureRows(const Picture& picture);
  bool Next(uint32_t* pixels, uint8_t* alpha, std::string* error) override;

 private:
  const Picture& picture_;
  int y_ = 0;
};

// Every row left in `rows` into a Picture, each pixel written once.
bool ReadAllRows(RowSource& rows, Picture* out, std::string* error);

// A picture file for a 32-bit picture; 8-bit bodies take their palette from
// the colours in order of first appearance (at most 256).
bool MakeDwq(const Picture& picture, const Options& options, std::vector<uint8_t>* out,
             std::string* error);
// The same from rows: 24-bit rows and JPEG bodies are made a row at a time
// (the picture is never held whole, only the file), 8-bit bodies from the
// picture's palette indices (a byte a pixel).
bool MakeDwqFromRows(RowSource& rows, const Options& options, std::vector<uint8_t>* out,
                     std::string* error);
// The picture file around a finished body (a PNG or JPEG stream stored as
// it is) whose pixels `rows` reads: every row is read, so a damaged body is
// refused, and only the box and the mask section (where the type has one)
// are kept of them.
bool AssembleFileFromRows(const Options& options, RowSource& rows, const std::vector<uint8_t>& body,
                          std::vector<uint8_t>* out, std::string* error);
// A picture file for an 8-bit picture (body kBmp8 or kPacked); alpha as in
// Picture.
bool MakeDwqIndexed(const Indexed& picture, const std::vector<uint8_t>& alpha,
                    const Options& options, std::vector<uint8_t>* out, std::string* error);

// A frame file of the full-screen animation effect: the 64-byte header, the
// bitmap headers of an 8-bit picture, the palette of the colours in order
// of first appearance (at most 256, all stored as used) and the rows top
// row first, unpadded.
bool MakeAnimeFrame(const Picture& picture, std::vector<uint8_t>* out, std::string* error);
// The picture's colours as indices into a palette of first appearances;
// false beyond 256 colours.
bool IndexColours(const Picture& picture, Indexed* out, std::string* error);
// The same from rows, with the alpha (empty for rows without) into *alpha.
bool IndexRows(RowSource& rows, Indexed* out, std::vector<uint8_t>* alpha, std::string* error);

// --- Bodies and pieces, for hand-made and deliberately broken files ---

// A baseline JPEG stream of the picture (alpha not used), as options say.
bool EncodeJpeg(const Picture& picture, const Options& options, std::vector<uint8_t>* out,
                std::string* error);
// A PNG stream exactly as the image describes it (palette indices past the
// palette included).
bool EncodePng(const PngImage& image, std::vector<uint8_t>* out, std::string* error);
// The picture file around a finished body of options.body: the header
// (type, box from alpha or options, body size) and, where the type has one,
// the mask section from alpha (opaque when alpha is empty).
std::vector<uint8_t> AssembleFile(const Options& options, int width, int height,
                                  const std::vector<uint8_t>& body,
                                  const std::vector<uint8_t>& alpha);

// Type characters the writer uses.
char TypeFor(BodyType body, bool mask);
// The 64-byte header. Box margins are stored as the format has them.
void AppendHeader(std::vector<uint8_t>* out, char type, bool boxFlag, const Box& box,
                  int32_t bodySize, int32_t width, int32_t height);
// BITMAPFILEHEADER and BITMAPINFOHEADER (54 bytes).
void AppendBmpHeaders(std::vector<uint8_t>* out, int bits, int32_t width, int32_t height,
                      uint32_t clrUsed, uint32_t paletteBytes, uint32_t imageBytes);
// count palette entries (blue, green, red, 0); colours beyond the list are 0.
void AppendPalette(std::vector<uint8_t>* out, const std::vector<uint32_t>& colours, size_t count);
// Zero-run coding of rows, each XORed with the row above (zeros above the
// first): a non-zero byte stands for itself, a zero and a count n for n zeros.
std::vector<uint8_t> PackRows(const uint8_t* rows, int width, int height);
// The mask section: headers, a 256-entry grey palette and the packed alpha.
std::vector<uint8_t> MaskSection(const std::vector<uint8_t>& alpha, int width, int height);
// Tight box of the non-zero alpha ((0, 0, 0, 0) when there is none).
Box OpaqueBox(const std::vector<uint8_t>& alpha, int width, int height);

bool WriteBytes(const std::string& hostPath, const std::vector<uint8_t>& bytes);

// --- Input and what the engine reads (dwqcheck.cpp) ---

// A JPEG stream decoded by libjpeg into a 32-bit picture without alpha;
// false with libjpeg's reason also when it finds the data damaged.
bool DecodeJpeg(const std::vector<uint8_t>& stream, Picture* out, std::string* error);
// The same a row at a time. Open reads the frame header and refuses a
// picture larger than the game holds, one larger than the stream can code
// (Huffman-coded data spends a bit at least on every 8 x 8 block) and an
// arithmetic-coded stream, before anything is allocated for the rows; a
// warning of libjpeg (damaged data) fails the row it comes with. The
// stream must outlive the reader.
class JpegRows final : public RowSource {
 public:
  explicit JpegRows(const std::vector<uint8_t>& stream);
  ~JpegRows() override;
  JpegRows(const JpegRows&) = delete;
  JpegRows& operator=(const JpegRows&) = delete;
  bool Open(std::string* error);
  bool Next(uint32_t* pixels, uint8_t* alpha, std::string* error) override;

  struct Job;

 private:
  std::unique_ptr<Job> job_;
};

// Empty when the game's decoder takes the JPEG stream as it is: baseline,
// 8-bit samples, three components of YCbCr, the luminance sampled 1 or 2
// each way and the chroma once per MCU, the first scan holding all three.
// Otherwise what it is instead. The frame's size goes to *width and *height.
std::string EngineJpegProblem(const std::vector<uint8_t>& stream, int* width, int* height);

}  // namespace dwqtool
