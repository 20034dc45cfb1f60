/*
 * Builds the game's picture files: a fixed header, then a body, then, for masked types, a grey
 * 8-bit mask section of zero-run-coded alpha rows. The body is 24-bit BMP rows, 8-bit palette rows
 * (plain or packed), a JPEG stream or a PNG stream. Pictures arrive through RowSource one row at a
 * time: PictureRows reads a held Picture and JpegRows decodes a JPEG stream, so the 24-bit and
 * JPEG paths never hold a second copy. Alpha rows are handed to AlphaRows as they pass, which
 * finds the non-zero alpha box and codes the mask. Assemble and FinishFile then fill the header
 * room kept at the front and append the section. libjpeg and libpng run inside setjmp wrappers
 * whose state lives in separate job structs.
 */
#include "dwqwriter.h"

#include <jpeglib.h>
#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>

#include "graphics/dwqformat.h"

namespace dwqtool {
namespace {

// Low byte first, as BMP headers store their fields.
void Put16(std::vector<uint8_t>* out, uint32_t v) {
  out->push_back(static_cast<uint8_t>(v));
  out->push_back(static_cast<uint8_t>(v >> 8));
}

// Little-endian 32-bit, low byte first.
void Put32(std::vector<uint8_t>* out, uint32_t v) {
  for (int i = 0; i < 32; i += 8) out->push_back(static_cast<uint8_t>(v >> i));
}

// Overwrites four bytes already present at `at`; used to fill header room reserved earlier, so the
// caller must have sized the vector.
void Set32(std::vector<uint8_t>* out, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) (*out)[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

// Rows are padded to a multiple of 4 bytes. For example, 24 bits at width 5 gives 15 bytes,
// rounded to 16; 8 bits at width 3 gives 4.
int Stride(int bits, int width) { return ((bits / 8) * width + 3) & ~3; }

// Holds every maker to 1..65535 each way and to exactly width x height pixels.
bool CheckSize(int width, int height, size_t pixels, std::string* error) {
  if (width <= 0 || height <= 0 || width > 65535 || height > 65535) {
    *error = "the picture size must be 1..65535 each way";
    return false;
  }
  if (pixels != static_cast<size_t>(width) * height) {
    *error = "the pixel count does not match the size";
    return false;
  }
  return true;
}

// A PNG body carries its own alpha; packed bodies always have a section.
bool HasMaskSection(const Options& options) {
  // A PNG body never gets a section, even with options.mask set; a packed body always gets one,
  // even with it unset.
  return options.body != BodyType::kPng && (options.mask || options.body == BodyType::kPacked);
}

// Zero-run coding of rows given one at a time (PackRows).
class RowPacker {
 public:
  // previous_ starts zeroed, so the first row is coded against a row of zeros, which leaves its
  // bytes as they are.
  explicit RowPacker(int width) : width_(width), previous_(static_cast<size_t>(width), 0) {}

  // Each byte is XORed with the byte above it. A non-zero difference is written as it is; a run of
  // zero differences becomes a 0 followed by its length, 1..255. For example, previous {5,5,5} and
  // row {5,5,7} give differences 0,0,2, written as 0,2,2. A run of 300 becomes 0,255 then 0,45.
  void Add(const uint8_t* row, std::vector<uint8_t>* out) {
    int x = 0;
    while (x < width_) {
      const uint8_t diff = row[x] ^ previous_[x];
      if (diff) {
        out->push_back(diff);
        ++x;
        continue;
      }
      int run = 0;
      while (x + run < width_ && run < 255 && (row[x + run] ^ previous_[x + run]) == 0) ++run;
      out->push_back(0);
      out->push_back(static_cast<uint8_t>(run));
      x += run;
    }
    // The row becomes the reference for the next one, so rows must be added top to bottom.
    previous_.assign(row, row + width_);
  }

 private:
  int width_;
  std::vector<uint8_t> previous_;
};

// What a file keeps of a picture's alpha, taken a row at a time: the tight
// box of its non-zero alpha (the whole picture when it has none) and, when
// the file has a mask section, the section's coded rows (an opaque row
// where a picture has no alpha).
class AlphaRows {
 public:
  // Without a section the packer gets width 0, so it holds no previous row. opaque_ is a row of
  // 255 that stands in for rows given without alpha.
  AlphaRows(int width, int height, bool section)
      : width_(width), height_(height), section_(section), packer_(section ? width : 0) {
    if (section_) opaque_.assign(static_cast<size_t>(width), 255);
  }

  // One row of alpha bytes, or null for an opaque row.
  void Add(const uint8_t* alpha) {
    // A null row leaves the box alone and only advances the row count.
    if (alpha) {
      seen_ = true;
      for (int x = 0; x < width_; ++x) {
        if (!alpha[x]) continue;
        box_.left = std::min(box_.left, x);
        box_.right = std::max(box_.right, x + 1);
        box_.top = std::min(box_.top, y_);
        // Rows come in order, so the latest row with non-zero alpha is the bottom; y_ + 1 makes it
        // exclusive.
        box_.bottom = y_ + 1;
      }
    }
    // The section codes every row, so the mask keeps one row per picture row even where there is
    // no alpha.
    if (section_) packer_.Add(alpha ? alpha : opaque_.data(), &coded_);
    ++y_;
  }

  // The box OpaqueBox finds, or the whole picture when no row had alpha.
  Box FoundBox() const {
    // If alpha rows were given but all were zero, right never moved from 0, and an empty Box{} is
    // returned.
    if (!seen_) return Box{0, 0, width_, height_};
    return box_.right == 0 ? Box{} : box_;
  }

  // The mask section (empty for a file without one).
  std::vector<uint8_t> Section() const {
    if (!section_) return {};
    std::vector<uint32_t> grey(256);
    // Entry i has i in each of blue, green and red, so 128 gives 0x808080.
    for (uint32_t i = 0; i < 256; ++i) grey[i] = i * 0x010101u;
    std::vector<uint8_t> out;
    out.reserve(dwq::kBmpHeadersSize + 256 * 4 + coded_.size());
    // An 8-bit BMP with clrUsed 0, a 1,024-byte palette and the coded rows as image bytes; its
    // height is always positive.
    AppendBmpHeaders(&out, 8, width_, height_, 0, 256 * 4, static_cast<uint32_t>(coded_.size()));
    AppendPalette(&out, grey, 256);
    out.insert(out.end(), coded_.begin(), coded_.end());
    return out;
  }

 private:
  int width_, height_;
  bool section_;
  RowPacker packer_;
  std::vector<uint8_t> opaque_, coded_;
  // Starting left and top at INT32_MAX, and right and bottom at 0, lets the first non-zero pixel
  // set all four edges.
  Box box_{INT32_MAX, INT32_MAX, 0, 0};
  bool seen_ = false;
  int y_ = 0;
};

// The alpha of a whole picture (empty: opaque) through AlphaRows.
AlphaRows AlphaOf(const Options& options, const std::vector<uint8_t>& alpha, int width, int height) {
  AlphaRows rows(width, height, HasMaskSection(options));
  // An empty alpha vector gives a null row every time, so the picture counts as opaque: the box is
  // the whole picture and the mask is all 255.
  for (int y = 0; y < height; ++y) rows.Add(alpha.empty() ? nullptr : alpha.data() + static_cast<size_t>(y) * width);
  return rows;
}

// The header written into the first bytes of `file`, whose body stands
// behind them, and the mask section appended after the body. The box is
// the options' own, or the one found in the alpha.
void FinishFile(const Options& options, int width, int height, const Box& found,
                const std::vector<uint8_t>& section, std::vector<uint8_t>* file) {
  // With autoBox the box found in the alpha replaces the options' box.
  const Box box = !options.autoBox ? options.box : found;
  std::vector<uint8_t> header;
  // The body size is everything behind the header so far, so this must run before the section is
  // appended.
  AppendHeader(&header, TypeFor(options.body, HasMaskSection(options)), options.headerBox, box,
               static_cast<int32_t>(file->size() - dwq::kHeaderSize), width,
               options.negativeHeight ? -height : height);
  // Overwrites the kHeaderSize bytes the caller reserved at the front of `file`.
  std::copy(header.begin(), header.end(), file->begin());
  file->insert(file->end(), section.begin(), section.end());
}

}  // namespace

namespace {

// Reserves header room, appends the body, then lets FinishFile write the header and append the
// section built from `alpha`.
std::vector<uint8_t> Assemble(const Options& options, int width, int height, const std::vector<uint8_t>& body,
                              const AlphaRows& alpha) {
  const std::vector<uint8_t> section = alpha.Section();
  std::vector<uint8_t> out;
  out.reserve(dwq::kHeaderSize + body.size() + section.size());
  out.resize(dwq::kHeaderSize);
  out.insert(out.end(), body.begin(), body.end());
  FinishFile(options, width, height, alpha.FoundBox(), section, &out);
  return out;
}

}  // namespace

// Same as Assemble, for a caller holding the whole alpha; the alpha must be empty or hold width x
// height bytes.
std::vector<uint8_t> AssembleFile(const Options& options, int width, int height,
                                  const std::vector<uint8_t>& body,
                                  const std::vector<uint8_t>& alpha) {
  return Assemble(options, width, height, body, AlphaOf(options, alpha, width, height));
}

// Pulls all rows only for their alpha: the body was made elsewhere, and the pixels are read and
// dropped. `rows` must not have been read yet. On failure `out` is left untouched.
bool AssembleFileFromRows(const Options& options, RowSource& rows, const std::vector<uint8_t>& body,
                          std::vector<uint8_t>* out, std::string* error) {
  const int w = rows.Width(), h = rows.Height();
  AlphaRows alpha(w, h, HasMaskSection(options));
  std::vector<uint32_t> pixels(static_cast<size_t>(w));
  std::vector<uint8_t> row(rows.HasAlpha() ? static_cast<size_t>(w) : 0);
  for (int y = 0; y < h; ++y) {
    if (!rows.Next(pixels.data(), row.data(), error)) return false;
    alpha.Add(rows.HasAlpha() ? row.data() : nullptr);
  }
  *out = Assemble(options, w, h, body, alpha);
  return true;
}

// Keeps a reference to the picture, which must outlive this source.
PictureRows::PictureRows(const Picture& picture) : picture_(picture) {
  width_ = picture.width;
  height_ = picture.height;
  alpha_ = !picture.alpha.empty();
}

// Copies row y_ and advances. Calls past the last row fail.
bool PictureRows::Next(uint32_t* pixels, uint8_t* alpha, std::string* error) {
  if (y_ >= height_) {
    *error = "the picture has no more rows";
    return false;
  }
  const size_t at = static_cast<size_t>(y_++) * static_cast<size_t>(width_);
  std::copy_n(picture_.pixels.begin() + static_cast<ptrdiff_t>(at), width_, pixels);
  if (alpha_) std::copy_n(picture_.alpha.begin() + static_cast<ptrdiff_t>(at), width_, alpha);
  return true;
}

// Collects every row into a Picture and sets `out` only once all rows were read. Without alpha the
// alpha rows are empty, so picture.alpha stays empty.
bool ReadAllRows(RowSource& rows, Picture* out, std::string* error) {
  const int w = rows.Width(), h = rows.Height();
  const size_t count = static_cast<size_t>(w) * static_cast<size_t>(h);
  Picture picture{w, h, {}, {}};
  picture.pixels.reserve(count);
  if (rows.HasAlpha()) picture.alpha.reserve(count);
  std::vector<uint32_t> pixels(static_cast<size_t>(w));
  std::vector<uint8_t> alpha(rows.HasAlpha() ? static_cast<size_t>(w) : 0);
  for (int y = 0; y < h; ++y) {
    if (!rows.Next(pixels.data(), alpha.data(), error)) return false;
    picture.pixels.insert(picture.pixels.end(), pixels.begin(), pixels.end());
    picture.alpha.insert(picture.alpha.end(), alpha.begin(), alpha.end());
  }
  *out = std::move(picture);
  return true;
}

// Any body other than packed, JPEG or PNG gets a BMP type. A packed body has one type whether or
// not a mask was asked for, since it always carries a section.
char TypeFor(BodyType body, bool mask) {
  switch (body) {
    case BodyType::kPacked:
      return dwq::kTypePacked;
    case BodyType::kJpeg:
      return mask ? dwq::kTypeJpegMask : dwq::kTypeJpeg;
    case BodyType::kPng:
      return dwq::kTypePng;
    default:
      return mask ? dwq::kTypeBmpMask : dwq::kTypeBmp;
  }
}

// Appends a zero-filled header. The box is stored as its top and left plus its margins from the
// right and bottom edges, measured on the height's magnitude. For example, width 100 and box right
// 90 give a right margin of 10. Without boxFlag the box fields stay zero.
void AppendHeader(std::vector<uint8_t>* out, char type, bool boxFlag, const Box& box,
                  int32_t bodySize, int32_t width, int32_t height) {
  const size_t at = out->size();
  out->resize(at + dwq::kHeaderSize, 0);
  const int32_t absHeight = height < 0 ? -height : height;
  if (boxFlag) {
    Set32(out, at + dwq::kBoxTop, static_cast<uint32_t>(box.top));
    Set32(out, at + dwq::kBoxLeft, static_cast<uint32_t>(box.left));
    Set32(out, at + dwq::kBoxRightMargin, static_cast<uint32_t>(width - box.right));
    Set32(out, at + dwq::kBoxBottomMargin, static_cast<uint32_t>(absHeight - box.bottom));
    (*out)[at + dwq::kBoxFlag] = static_cast<uint8_t>(dwq::kBoxFlagSet);
  }
  Set32(out, at + dwq::kBodySize, static_cast<uint32_t>(bodySize));
  Set32(out, at + dwq::kWidth, static_cast<uint32_t>(width));
  Set32(out, at + dwq::kHeight, static_cast<uint32_t>(height));
  (*out)[at + dwq::kType] = static_cast<uint8_t>(type);
}

void AppendBmpHeaders(std::vector<uint8_t>* out, int bits, int32_t width, int32_t height,
                      uint32_t clrUsed, uint32_t paletteBytes, uint32_t imageBytes) {
  // Pixel data starts after both headers and the palette. For an 8-bit body with 256 entries that
  // is kBmpHeadersSize + 1024, and the file size field adds the image bytes.
  const uint32_t offBits = dwq::kBmpHeadersSize + paletteBytes;
  Put16(out, 0x4D42);  // "BM"
  Put32(out, offBits + imageBytes);
  Put16(out, 0);
  Put16(out, 0);
  Put32(out, offBits);
  Put32(out, dwq::kInfoHeaderSize);
  Put32(out, static_cast<uint32_t>(width));
  Put32(out, static_cast<uint32_t>(height));
  Put16(out, 1);
  Put16(out, static_cast<uint32_t>(bits));
  Put32(out, 0);  // no compression
  Put32(out, imageBytes);
  Put32(out, 2835);  // 72 dpi
  Put32(out, 2835);
  // clrUsed 0 here means the full 2^bits palette, as BMP readers take it.
  Put32(out, clrUsed);
  Put32(out, 0);
}

// Writes `count` entries from 0xRRGGBB colours. Entries past the given colours are zero (black),
// which is how a full 256-entry palette is padded.
void AppendPalette(std::vector<uint8_t>* out, const std::vector<uint32_t>& colours, size_t count) {
  for (size_t i = 0; i < count; ++i) {
    const uint32_t c = i < colours.size() ? colours[i] : 0;
    out->push_back(static_cast<uint8_t>(c));        // blue
    out->push_back(static_cast<uint8_t>(c >> 8));   // green
    out->push_back(static_cast<uint8_t>(c >> 16));  // red
    out->push_back(0);
  }
}

// Rows are read unpadded, width bytes each, top row first.
std::vector<uint8_t> PackRows(const uint8_t* rows, int width, int height) {
  std::vector<uint8_t> out;
  RowPacker packer(width);
  for (int y = 0; y < height; ++y) packer.Add(rows + static_cast<size_t>(y) * width, &out);
  return out;
}

// The same section AlphaRows makes, from a whole alpha vector (empty: all opaque).
std::vector<uint8_t> MaskSection(const std::vector<uint8_t>& alpha, int width, int height) {
  Options withMask;
  withMask.mask = true;
  return AlphaOf(withMask, alpha, width, height).Section();
}

// The box starts with left and top at the far edges and right and bottom at 0, so the first
// non-zero pixel sets all four. All-zero alpha gives an empty Box{}. alpha must hold width x
// height bytes.
Box OpaqueBox(const std::vector<uint8_t>& alpha, int width, int height) {
  Box box{width, height, 0, 0};
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      if (!alpha[static_cast<size_t>(y) * width + x]) continue;
      box.left = std::min(box.left, x);
      box.top = std::min(box.top, y);
      box.right = std::max(box.right, x + 1);
      box.bottom = std::max(box.bottom, y + 1);
    }
  if (box.right == 0) box = Box{};
  return box;
}

// Checks the indexed picture, then builds a body of BMP headers, palette and rows (padded or
// packed) and hands it to AssembleFile with the alpha.
bool MakeDwqIndexed(const Indexed& picture, const std::vector<uint8_t>& alpha,
                    const Options& options, std::vector<uint8_t>* out, std::string* error) {
  const int w = picture.width, h = picture.height;
  if (!CheckSize(w, h, picture.indices.size(), error)) return false;
  if (!alpha.empty() && alpha.size() != picture.indices.size()) {
    *error = "the alpha count does not match the size";
    return false;
  }
  if (options.body != BodyType::kBmp8 && options.body != BodyType::kPacked) {
    *error = "an 8-bit picture needs an 8-bit body";
    return false;
  }
  if (picture.palette.empty() || picture.palette.size() > 256) {
    *error = "the palette must have 1..256 colours";
    return false;
  }
  // With fullPalette all 256 entries are written, so any index is valid and missing entries are
  // black.
  for (uint8_t index : picture.indices)
    if (index >= picture.palette.size() && !options.fullPalette) {
      *error = "an index lies beyond the stored palette";
      return false;
    }
  const size_t entries = options.fullPalette ? 256 : picture.palette.size();
  // clrUsed 0 marks the full 256-entry palette; otherwise it is the exact count written.
  const uint32_t clrUsed = options.fullPalette ? 0 : static_cast<uint32_t>(entries);
  const int32_t biHeight = options.negativeHeight ? -h : h;

  std::vector<uint8_t> data;
  if (options.body == BodyType::kPacked) {
    data = PackRows(picture.indices.data(), w, h);
  } else {
    // For width 5 the stride is 8, so each row ends in 3 zero bytes.
    const int stride = Stride(8, w);
    data.assign(static_cast<size_t>(stride) * h, 0);
    for (int y = 0; y < h; ++y)
      std::copy_n(picture.indices.begin() + static_cast<ptrdiff_t>(y) * w, w,
                  data.begin() + static_cast<ptrdiff_t>(y) * stride);
  }
  std::vector<uint8_t> body;
  AppendBmpHeaders(&body, 8, w, biHeight, clrUsed, static_cast<uint32_t>(entries * 4),
                   static_cast<uint32_t>(data.size()));
  AppendPalette(&body, picture.palette, entries);
  body.insert(body.end(), data.begin(), data.end());
  *out = AssembleFile(options, w, h, body, alpha);
  return true;
}

// Gives each new colour the next index, in order of first appearance. For example, pixels A,B,A
// give indices 0,1,0 and palette A,B. The map is keyed on the full 32-bit pixel while the palette
// keeps only the low 24 bits. A 257th distinct key fails; `out` and `alpha` then hold only part of
// the picture.
bool IndexRows(RowSource& rows, Indexed* out, std::vector<uint8_t>* alpha, std::string* error) {
  const int w = rows.Width(), h = rows.Height();
  const size_t count = static_cast<size_t>(w) * static_cast<size_t>(h);
  *out = Indexed{w, h, {}, {}};
  alpha->clear();
  std::map<uint32_t, uint8_t> seen;
  out->indices.reserve(count);
  if (rows.HasAlpha()) alpha->reserve(count);
  std::vector<uint32_t> pixels(static_cast<size_t>(w));
  std::vector<uint8_t> alphaRow(rows.HasAlpha() ? static_cast<size_t>(w) : 0);
  for (int y = 0; y < h; ++y) {
    if (!rows.Next(pixels.data(), alphaRow.data(), error)) return false;
    // Alpha rows are appended as read; with no alpha the row is empty and `alpha` stays empty.
    alpha->insert(alpha->end(), alphaRow.begin(), alphaRow.end());
    for (uint32_t p : pixels) {
      auto it = seen.find(p);
      if (it == seen.end()) {
        if (seen.size() == 256) {
          *error = "an 8-bit body holds at most 256 colours";
          return false;
        }
        it = seen.emplace(p, static_cast<uint8_t>(seen.size())).first;
        out->palette.push_back(p & 0xFFFFFF);
      }
      out->indices.push_back(it->second);
    }
  }
  return true;
}

// The alpha that IndexRows collects is discarded here.
bool IndexColours(const Picture& picture, Indexed* out, std::string* error) {
  PictureRows rows(picture);
  std::vector<uint8_t> alpha;
  return IndexRows(rows, out, &alpha, error);
}

// Writes a type '1' file: no box, no mask section, a positive height and the index rows unpadded,
// one byte per pixel. The picture's alpha is not used.
bool MakeAnimeFrame(const Picture& picture, std::vector<uint8_t>* out, std::string* error) {
  const int w = picture.width, h = picture.height;
  Indexed indexed;
  if (!CheckSize(w, h, picture.pixels.size(), error) || !IndexColours(picture, &indexed, error))
    return false;
  const size_t entries = indexed.palette.size();
  out->clear();
  const size_t body = dwq::kBmpHeadersSize + entries * 4 + indexed.indices.size();
  AppendHeader(out, '1', false, Box{}, static_cast<int32_t>(body), w, h);
  AppendBmpHeaders(out, 8, w, h, static_cast<uint32_t>(entries), static_cast<uint32_t>(entries * 4),
                   static_cast<uint32_t>(indexed.indices.size()));
  AppendPalette(out, indexed.palette, entries);
  out->insert(out->end(), indexed.indices.begin(), indexed.indices.end());
  return true;
}

// A PNG body is encoded from the whole picture here; every other body goes through MakeDwqFromRows
// with a PictureRows source.
bool MakeDwq(const Picture& picture, const Options& options, std::vector<uint8_t>* out,
             std::string* error) {
  const int w = picture.width, h = picture.height;
  if (!CheckSize(w, h, picture.pixels.size(), error)) return false;
  if (!picture.alpha.empty() && picture.alpha.size() != picture.pixels.size()) {
    *error = "the alpha count does not match the size";
    return false;
  }
  if (options.body == BodyType::kPng) {
    // 8-bit RGB, or RGBA when the picture has alpha.
    const bool alpha = !picture.alpha.empty();
    PngImage image;
    image.width = w;
    image.height = h;
    // PNG colour type 6 is RGBA and 2 is RGB. Samples go red, green, blue, then alpha when
    // present.
    image.colourType = alpha ? 6 : 2;
    for (size_t i = 0; i < picture.pixels.size(); ++i) {
      const uint32_t p = picture.pixels[i];
      image.samples.insert(image.samples.end(), {static_cast<uint16_t>((p >> 16) & 0xFF),
                                                 static_cast<uint16_t>((p >> 8) & 0xFF),
                                                 static_cast<uint16_t>(p & 0xFF)});
      if (alpha) image.samples.push_back(picture.alpha[i]);
    }
    std::vector<uint8_t> body;
    if (!EncodePng(image, &body, error)) return false;
    *out = AssembleFile(options, w, h, body, picture.alpha);
    return true;
  }
  PictureRows rows(picture);
  return MakeDwqFromRows(rows, options, out, error);
}

namespace {
bool EncodeJpegRows(RowSource& rows, const Options& options, AlphaRows* alpha, std::vector<uint8_t>* out,
                    std::string* error);
}  // namespace

// Chooses the path by body. JPEG is encoded while rows stream in, PNG reads the whole picture
// first, 8-bit bodies index the whole picture, and 24-bit rows are written straight into the file.
bool MakeDwqFromRows(RowSource& rows, const Options& options, std::vector<uint8_t>* out, std::string* error) {
  const int w = rows.Width(), h = rows.Height();
  // The count is derived from the size, so only the 1..65535 range is really checked here.
  if (!CheckSize(w, h, static_cast<size_t>(w) * static_cast<size_t>(h), error)) return false;
  if (options.body == BodyType::kJpeg) {
    AlphaRows alpha(w, h, HasMaskSection(options));
    std::vector<uint8_t> body;
    if (!EncodeJpegRows(rows, options, &alpha, &body, error)) return false;
    *out = Assemble(options, w, h, body, alpha);
    return true;
  }
  if (options.body == BodyType::kPng) {
    Picture picture;
    return ReadAllRows(rows, &picture, error) && MakeDwq(picture, options, out, error);
  }
  if (options.body != BodyType::kBmp24) {
    Indexed indexed;
    std::vector<uint8_t> alpha;
    return IndexRows(rows, &indexed, &alpha, error) && MakeDwqIndexed(indexed, alpha, options, out, error);
  }
  // 24-bit rows, top row first, each pixel red, green, blue, made a row at
  // a time in the file: a large picture is held once, as the file. Room is
  // kept behind the rows for a mask section the loader can read.
  const size_t stride = static_cast<size_t>(Stride(24, w));
  // The whole row block, padding included, is the BMP's image size.
  const size_t rowBytes = stride * static_cast<size_t>(h);
  const bool masked = HasMaskSection(options);
  std::vector<uint8_t> file;
  // kDecodeBufferBytes is the largest coded mask dwqlimits lets through, so a mask the loader
  // accepts fits without a reallocation.
  file.reserve(dwq::kHeaderSize + dwq::kBmpHeadersSize + rowBytes +
               (masked ? dwq::kBmpHeadersSize + 256 * 4 + dwq::kDecodeBufferBytes : 0));
  file.resize(dwq::kHeaderSize);
  AppendBmpHeaders(&file, 24, w, options.negativeHeight ? -h : h, 0, 0, static_cast<uint32_t>(rowBytes));
  AlphaRows alpha(w, h, masked);
  std::vector<uint32_t> pixels(static_cast<size_t>(w));
  std::vector<uint8_t> alphaRow(rows.HasAlpha() ? static_cast<size_t>(w) : 0);
  // Only the first 3 x w bytes of each row are overwritten, so the padding bytes stay zero in
  // every row.
  std::vector<uint8_t> row(stride, 0);
  for (int y = 0; y < h; ++y) {
    if (!rows.Next(pixels.data(), alphaRow.data(), error)) return false;
    for (int x = 0; x < w; ++x) {
      const uint32_t p = pixels[static_cast<size_t>(x)];
      uint8_t* at = &row[static_cast<size_t>(x) * 3];
      at[0] = static_cast<uint8_t>(p >> 16);
      at[1] = static_cast<uint8_t>(p >> 8);
      at[2] = static_cast<uint8_t>(p);
    }
    file.insert(file.end(), row.begin(), row.end());
    alpha.Add(rows.HasAlpha() ? alphaRow.data() : nullptr);
  }
  // The header and section are written once all rows are in, so the body size covers the BMP
  // headers and every row.
  FinishFile(options, w, h, alpha.FoundBox(), alpha.Section(), &file);
  *out = std::move(file);
  return true;
}

namespace {

// libjpeg and libpng report errors by jumping back to the caller's set-up;
// everything they touch lives in these jobs, not in locals of the function
// that set the jump.
struct JpegErrors {
  // libjpeg's standard error manager, with error_exit and emit_message replaced by SetJpegErrors.
  jpeg_error_mgr manager;
  jmp_buf jump;
  char message[JMSG_LENGTH_MAX] = {};
  // Only the first warning is kept; Open and Next treat any kept warning as a failure.
  char warning[JMSG_LENGTH_MAX] = {};  // the first warning (damaged data)
};

// Made with make_unique, so its fields live on the heap rather than in the frame that calls
// setjmp. jpeg_mem_dest fills memory and size; EncodeJpegRows frees memory with free.
struct JpegJob {
  jpeg_compress_struct cinfo;
  JpegErrors errors;
  unsigned char* memory = nullptr;
  unsigned long size = 0;
  RowSource* rows = nullptr;
  AlphaRows* alpha = nullptr;
  const Options* options = nullptr;
  std::vector<uint32_t> pixels;
  std::vector<uint8_t> alphaRow;
  std::vector<uint8_t> rgb;  // one row
  // Set by the row source when it fails; it is checked after RunJpeg and takes precedence over
  // libjpeg's message.
  std::string rowError;      // why the rows ended early
};

// Formats the message into the job's buffer, then jumps to the setjmp of the Run* wrapper that is
// running. It never returns to libjpeg.
void OnJpegError(j_common_ptr cinfo) {
  JpegErrors* errors = static_cast<JpegErrors*>(cinfo->client_data);
  cinfo->err->format_message(cinfo, errors->message);
  std::longjmp(errors->jump, 1);
}

// In libjpeg a negative level is a warning, while levels 0 and up are trace messages, which are
// dropped.
void OnJpegMessage(j_common_ptr cinfo, int level) {
  JpegErrors* errors = static_cast<JpegErrors*>(cinfo->client_data);
  if (level < 0 && errors->warning[0] == 0) cinfo->err->format_message(cinfo, errors->warning);
}

// The error manager of a libjpeg object: errors jump back with their text,
// warnings are dropped.
void SetJpegErrors(j_common_ptr cinfo, JpegErrors* errors) {
  // Must run before jpeg_create_compress or jpeg_create_decompress, which use cinfo->err.
  cinfo->err = jpeg_std_error(&errors->manager);
  errors->manager.error_exit = OnJpegError;
  errors->manager.emit_message = OnJpegMessage;
  cinfo->client_data = errors;
}

// Huffman-coded JPEG data spends at least one bit on every 8 x 8 block of
// every component (its DC code, in sequential and progressive streams):
// at most 512 pixels a byte of stream.
constexpr int64_t kHuffmanPixelsPerByte = 512;

}  // namespace

// created tells the destructor whether to destroy the libjpeg object. started is set only after
// jpeg_start_decompress. failed, once set, stops every later Next.
struct JpegRows::Job {
  jpeg_decompress_struct cinfo;
  JpegErrors errors;
  const std::vector<uint8_t>* stream = nullptr;
  bool created = false;
  bool started = false;
  bool failed = false;
  std::vector<uint8_t> row;
  // When set, Open fails with this text and decompression is never started.
  std::string refused;  // why the header's size is refused
};

namespace {

// Reads the header and refuses sizes the game cannot hold, arithmetic coding, or sizes the stream
// is too short for, all before jpeg_start_decompress allocates. For example, a 100-byte stream
// declaring 400 x 400 = 160,000 pixels exceeds 100 x 512 = 51,200 and is refused.
void JpegHeaderSteps(JpegRows::Job* job) {
  jpeg_decompress_struct& c = job->cinfo;
  jpeg_mem_src(&c, job->stream->data(), static_cast<unsigned long>(job->stream->size()));
  jpeg_read_header(&c, TRUE);
  // What the header declares is bounded before anything is allocated for
  // it: by the game's limit, and by what the stream can code.
  const int64_t width = c.image_width, height = c.image_height;
  const int64_t bytes = static_cast<int64_t>(job->stream->size());
  if (width * height > dwq::kMaxPixels) {
    job->refused = "the JPEG declares " + std::to_string(width) + " x " + std::to_string(height) + " pixels (" +
                   std::to_string(width * height) + "), more than the " + std::to_string(dwq::kMaxPixels) +
                   " the game holds in one picture";
  } else if (c.arith_code) {
    job->refused = "the JPEG is arithmetic-coded, which zor-picture does not read: save it as an ordinary "
                   "(Huffman-coded) JPEG";
  } else if (width * height > bytes * kHuffmanPixelsPerByte) {
    job->refused = "the JPEG declares " + std::to_string(width) + " x " + std::to_string(height) +
                   " pixels, more than its " + std::to_string(bytes) + " bytes can code (at most " +
                   std::to_string(kHuffmanPixelsPerByte) + " pixels a byte)";
  }
  if (!job->refused.empty()) return;
  // Asks for RGB output, three bytes a pixel, which matches the width x 3 row buffer Open sizes.
  c.out_color_space = JCS_RGB;
  jpeg_start_decompress(&c);
  job->started = true;
}

bool RunJpegHeader(JpegRows::Job* job) {
  // libjpeg errors raised inside JpegHeaderSteps jump back here and return false.
  if (setjmp(job->errors.jump)) return false;
  JpegHeaderSteps(job);
  return true;
}

// One row into job->row; the stream is finished after the last.
bool RunJpegRow(JpegRows::Job* job) {
  if (setjmp(job->errors.jump)) return false;
  JSAMPROW row = job->row.data();
  jpeg_read_scanlines(&job->cinfo, &row, 1);
  // Finishing right after the last row makes errors or warnings from the end of the stream show up
  // on that row's Next.
  if (job->cinfo.output_scanline == job->cinfo.output_height) jpeg_finish_decompress(&job->cinfo);
  return true;
}

// Sets up the compressor from the options and feeds rows until the image height is reached. If the
// source fails, it returns without finishing and leaves rowError for EncodeJpegRows.
void JpegSteps(JpegJob* job) {
  jpeg_compress_struct& c = job->cinfo;
  RowSource& rows = *job->rows;
  const Options& o = *job->options;
  jpeg_mem_dest(&c, &job->memory, &job->size);
  c.image_width = static_cast<JDIMENSION>(rows.Width());
  c.image_height = static_cast<JDIMENSION>(rows.Height());
  c.input_components = 3;
  c.in_color_space = JCS_RGB;
  jpeg_set_defaults(&c);
  jpeg_set_quality(&c, o.jpegQuality, TRUE);
  // Luminance is 1x1 for 444, 2x2 for 420, and 2x1 for any other setting; chroma is always 1x1.
  // These are the samplings EngineJpegProblem accepts.
  c.comp_info[0].h_samp_factor = o.jpegSampling == JpegSampling::k444 ? 1 : 2;
  c.comp_info[0].v_samp_factor = o.jpegSampling == JpegSampling::k420 ? 2 : 1;
  for (int i = 1; i < 3; ++i) c.comp_info[i].h_samp_factor = c.comp_info[i].v_samp_factor = 1;
  // 0 writes no restart markers.
  c.restart_interval = static_cast<unsigned int>(o.jpegRestart);
  if (o.jpegProgressive) jpeg_simple_progression(&c);
  // jpeg_suppress_tables marks every table as already written, so the stream carries none.
  if (!o.jpegTables) jpeg_suppress_tables(&c, TRUE);
  // Writing all tables would undo the suppression.
  jpeg_start_compress(&c, o.jpegTables ? TRUE : FALSE);
  while (c.next_scanline < c.image_height) {
    if (!rows.Next(job->pixels.data(), job->alphaRow.data(), &job->rowError)) return;
    // Alpha is handed to AlphaRows as each row passes, so the rows are read only once.
    if (job->alpha) job->alpha->Add(rows.HasAlpha() ? job->alphaRow.data() : nullptr);
    uint8_t* rgb = job->rgb.data();
    for (uint32_t p : job->pixels) {
      *rgb++ = static_cast<uint8_t>(p >> 16);
      *rgb++ = static_cast<uint8_t>(p >> 8);
      *rgb++ = static_cast<uint8_t>(p);
    }
    JSAMPROW row = job->rgb.data();
    jpeg_write_scanlines(&c, &row, 1);
  }
  jpeg_finish_compress(&c);
}

bool RunJpeg(JpegJob* job) {
  // A libjpeg error anywhere in JpegSteps jumps back here and returns false.
  if (setjmp(job->errors.jump)) return false;
  JpegSteps(job);
  return true;
}

// Holds everything libpng is given a pointer to (rows, row pointers, palette, alphas, trans), so
// it outlives every write call.
struct PngJob {
  png_structp png = nullptr;
  png_infop info = nullptr;
  const PngImage* image = nullptr;
  std::vector<uint8_t>* out = nullptr;
  std::vector<std::vector<uint8_t>> rows;
  std::vector<png_bytep> rowPointers;
  std::vector<png_color> palette;
  std::vector<png_byte> alphas;
  png_color_16 trans{};
};

// libpng's write callback: appends each chunk to the vector registered as the I/O pointer.
void OnPngWrite(png_structp png, png_bytep data, size_t n) {
  auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + n);
}
// Nothing is buffered outside the vector, so a flush has nothing to do.
void OnPngFlush(png_structp) {}

bool RunPng(PngJob* job) {
  // libpng errors jump back here and return false.
  if (setjmp(png_jmpbuf(job->png))) return false;
  const PngImage& im = *job->image;
  png_set_write_fn(job->png, job->out, OnPngWrite, OnPngFlush);
  // Palette indices past the palette are written as given: readers must
  // cope with them.
  png_set_check_for_invalid_index(job->png, 0);
  png_set_IHDR(job->png, job->info, static_cast<png_uint_32>(im.width),
               static_cast<png_uint_32>(im.height), im.bitDepth, im.colourType,
               im.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  if (!job->palette.empty())
    png_set_PLTE(job->png, job->info, job->palette.data(), static_cast<int>(job->palette.size()));
  // Palette images (type 3) take alpha per entry; other types can only name one transparent
  // colour.
  if (im.colourType == 3 && !job->alphas.empty())
    png_set_tRNS(job->png, job->info, job->alphas.data(), static_cast<int>(job->alphas.size()),
                 nullptr);
  else if (im.transColour)
    png_set_tRNS(job->png, job->info, nullptr, 0, &job->trans);
  // Writes the header chunks, all rows from the row pointers, then the end chunk.
  png_write_info(job->png, job->info);
  png_write_image(job->png, job->rowPointers.data());
  png_write_end(job->png, nullptr);
  return true;
}

}  // namespace

namespace {

// Checks quality and restart interval, sizes the job's row buffers from the width, and runs the
// compressor. It copies the stream out only on success and frees libjpeg's buffer in every case.
bool EncodeJpegRows(RowSource& rows, const Options& options, AlphaRows* alpha, std::vector<uint8_t>* out,
                    std::string* error) {
  if (options.jpegQuality < 1 || options.jpegQuality > 100) {
    *error = "the JPEG quality must be 1..100";
    return false;
  }
  if (options.jpegRestart < 0 || options.jpegRestart > 65535) {
    *error = "the restart interval must be 0..65535";
    return false;
  }
  auto job = std::make_unique<JpegJob>();
  job->rows = &rows;
  job->alpha = alpha;
  job->options = &options;
  job->pixels.resize(static_cast<size_t>(rows.Width()));
  job->alphaRow.resize(rows.HasAlpha() ? static_cast<size_t>(rows.Width()) : 0);
  job->rgb.resize(static_cast<size_t>(rows.Width()) * 3);
  SetJpegErrors(reinterpret_cast<j_common_ptr>(&job->cinfo), &job->errors);
  jpeg_create_compress(&job->cinfo);
  // A source that stopped early leaves RunJpeg returning true, so rowError is checked as well.
  const bool ok = RunJpeg(job.get()) && job->rowError.empty();
  // Runs after a normal return and after a jump alike, so the compressor is always released.
  jpeg_destroy_compress(&job->cinfo);
  if (ok)
    out->assign(job->memory, job->memory + job->size);
  else
    *error = job->rowError.empty() ? std::string("libjpeg: ") + job->errors.message : job->rowError;
  std::free(job->memory);
  return ok;
}

}  // namespace

// No AlphaRows is given, so the picture's alpha is ignored.
bool EncodeJpeg(const Picture& picture, const Options& options, std::vector<uint8_t>* out,
                std::string* error) {
  if (!CheckSize(picture.width, picture.height, picture.pixels.size(), error)) return false;
  PictureRows rows(picture);
  return EncodeJpegRows(rows, options, nullptr, out, error);
}

// Keeps only a pointer to the stream, which must outlive this object. Open must succeed before
// Next can return rows.
JpegRows::JpegRows(const std::vector<uint8_t>& stream) : job_(std::make_unique<Job>()) {
  job_->stream = &stream;
}

JpegRows::~JpegRows() {
  if (job_->created) jpeg_destroy_decompress(&job_->cinfo);
}

// Creates the decompressor and reads the header. A jump, a warning or a refused size each fail,
// set `failed` and put the reason in `error`.
bool JpegRows::Open(std::string* error) {
  Job& job = *job_;
  SetJpegErrors(reinterpret_cast<j_common_ptr>(&job.cinfo), &job.errors);
  jpeg_create_decompress(&job.cinfo);
  job.created = true;
  const bool ok = RunJpegHeader(&job);
  if (!ok || job.errors.warning[0]) {
    *error = std::string("libjpeg: ") + (ok ? job.errors.warning : job.errors.message);
    job.failed = true;
    return false;
  }
  if (!job.refused.empty()) {
    *error = job.refused;
    job.failed = true;
    return false;
  }
  // After jpeg_start_decompress these are the output sizes, the same as the declared ones since no
  // scaling is asked for.
  width_ = static_cast<int>(job.cinfo.output_width);
  height_ = static_cast<int>(job.cinfo.output_height);
  // Decoded JPEG rows never carry alpha, so Next ignores its alpha pointer.
  alpha_ = false;
  job.row.resize(static_cast<size_t>(width_) * 3);
  return true;
}

bool JpegRows::Next(uint32_t* pixels, uint8_t*, std::string* error) {
  Job& job = *job_;
  // Also refuses after a failed Open and after any earlier failure, so libjpeg is never called
  // again once a jump has left it part-way.
  if (job.failed || !job.started || job.cinfo.output_scanline >= job.cinfo.output_height) {
    *error = "libjpeg: the stream has no more rows";
    return false;
  }
  const bool ok = RunJpegRow(&job);
  if (!ok || job.errors.warning[0]) {
    *error = std::string("libjpeg: ") + (ok ? job.errors.warning : job.errors.message);
    job.failed = true;
    return false;
  }
  const uint8_t* rgb = job.row.data();
  for (int x = 0; x < width_; ++x, rgb += 3)
    pixels[x] = (uint32_t{rgb[0]} << 16) | (uint32_t{rgb[1]} << 8) | rgb[2];
  return true;
}

// Open must succeed before any row is read; `out` is set only when every row decodes.
bool DecodeJpeg(const std::vector<uint8_t>& stream, Picture* out, std::string* error) {
  JpegRows rows(stream);
  return rows.Open(error) && ReadAllRows(rows, out, error);
}

bool EncodePng(const PngImage& image, std::vector<uint8_t>* out, std::string* error) {
  // Channels per PNG colour type: grey 1, RGB 3, palette 1, grey with alpha 2, RGBA 4. Types 1 and
  // 5 do not exist and hold 0.
  static const int kChannels[7] = {1, 0, 3, 1, 2, 0, 4};
  const int type = image.colourType, depth = image.bitDepth;
  if (type < 0 || type > 6 || kChannels[type] == 0 ||
      (depth != 1 && depth != 2 && depth != 4 && depth != 8 && depth != 16)) {
    *error = "not a PNG colour type and bit depth";
    return false;
  }
  const int channels = kChannels[type];
  if (image.width <= 0 || image.height <= 0 ||
      image.samples.size() != static_cast<size_t>(image.width) * image.height * channels) {
    *error = "the sample count does not match the size";
    return false;
  }
  PngJob job;
  job.image = &image;
  job.out = out;
  out->clear();
  // Rows packed at the bit depth: high bits first, 16-bit samples high
  // byte first.
  const size_t perRow = static_cast<size_t>(image.width) * channels;
  for (int y = 0; y < image.height; ++y) {
    // Bytes per row are rounded up. For example, width 3, one channel, depth 4 gives 12 bits, so 2
    // bytes.
    std::vector<uint8_t> row((perRow * depth + 7) / 8, 0);
    for (size_t i = 0; i < perRow; ++i) {
      const uint16_t v = image.samples[y * perRow + i];
      if (depth == 16) {
        row[2 * i] = static_cast<uint8_t>(v >> 8);
        row[2 * i + 1] = static_cast<uint8_t>(v);
      } else if (depth == 8) {
        row[i] = static_cast<uint8_t>(v);
      } else {
        const size_t bit = i * depth;
        // Sample i starts i x depth bits into the row, high bits first. For example, depth 2 and i
        // = 1 give bit 2 and a shift of 8 - 2 - 2 = 4.
        row[bit / 8] |= static_cast<uint8_t>((v & ((1 << depth) - 1)) << (8 - depth - bit % 8));
      }
    }
    job.rows.push_back(std::move(row));
  }
  for (auto& row : job.rows) job.rowPointers.push_back(row.data());
  for (uint32_t c : image.palette)
    job.palette.push_back(
        {static_cast<png_byte>(c >> 16), static_cast<png_byte>(c >> 8), static_cast<png_byte>(c)});
  job.alphas.assign(image.paletteAlpha.begin(), image.paletteAlpha.end());
  job.trans.gray = image.transGrey;
  job.trans.red = image.transRed;
  job.trans.green = image.transGreen;
  job.trans.blue = image.transBlue;
  job.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  job.info = job.png ? png_create_info_struct(job.png) : nullptr;
  // Short-circuits, so RunPng only runs once both libpng structs exist.
  bool ok = job.png && job.info && RunPng(&job);
  png_destroy_write_struct(&job.png, &job.info);
  if (!ok) *error = "libpng cannot write this image";
  return ok;
}

// Creates or truncates the file; empty bytes give an empty file. fclose is checked because a
// buffered write can fail only at close, and the file is closed even when the write fell short.
bool WriteBytes(const std::string& hostPath, const std::vector<uint8_t>& bytes) {
  FILE* f = std::fopen(hostPath.c_str(), "wb");
  if (!f) return false;
  bool ok = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  ok = std::fclose(f) == 0 && ok;
  return ok;
}

}  // namespace dwqtool
