// FreeType glyphs in mono mode: cells 2s high with the face's ascent and
// descent scaled into them, half-width cells s wide.
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SIZES_H
#include FT_SYNTHESIS_H

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <tuple>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/address_space.h"
#include "platform/backend.h"
#include "platform/codec.h"
#include "platform/freetype/freetype_glyphs.h"
#include "platform/sync.h"
#include "platform/system.h"

namespace platform {

namespace {

// Each byte's eight bits, first (most significant) to last, as eight bytes
// of 0 or 1 in memory order.
constexpr auto kSpreadBits = [] {
  std::array<uint64_t, 256> table{};
  for (unsigned v = 0; v < 256; ++v)
    for (unsigned k = 0; k < 8; ++k) table[v] |= uint64_t{v >> (7 - k) & 1u} << (8 * k);
  return table;
}();
static_assert(std::endian::native == std::endian::little, "the spread bytes are laid out little-endian");

}  // namespace

void SpreadMonoBits(const unsigned char* row, int rowBytes, int first, int count, uint8_t* out) {
  // Eight pixels at a time: a byte of the row, or the ends of two when
  // `first` does not fall on a byte's first bit.
  row += first / 8;
  rowBytes -= first / 8;
  const int shift = first & 7;
  for (int at = 0; at < count; at += 8) {
    const int b = at / 8;
    unsigned bits = row[b];
    if (shift) bits = (bits << shift | (b + 1 < rowBytes ? row[b + 1] : 0u) >> (8 - shift)) & 0xFFu;
    uint8_t eight[8];
    std::memcpy(eight, &kSpreadBits[bits], sizeof eight);
    std::memcpy(out + at, eight, static_cast<size_t>(std::min(8, count - at)));
  }
}

namespace {

class FreeTypeGlyphs;

// One face at one size, with how it is made bold or slanted.
struct Source {
  FT_Face face = nullptr;
  FT_Size size = nullptr;
  int baseline = 0;
  bool embolden = false;
  bool oblique = false;
};

// A glyph's ink box within its cell: left and top from the cell's top-left,
// one byte per pixel, 0 or 1.
struct Glyph {
  int left = 0, top = 0, width = 0, rows = 0;
  std::vector<uint8_t> ink;
};

class FreeTypeFont : public GlyphFont {
 public:
  FreeTypeFont(std::shared_ptr<FreeTypeGlyphs> owner, int size, std::string family)
      : owner_(std::move(owner)), size_(size), family_(std::move(family)) {}
  ~FreeTypeFont() override {
    if (primary_.size) FT_Done_Size(primary_.size);
    if (gothic_.size) FT_Done_Size(gothic_.size);
    if (straight_.size) FT_Done_Size(straight_.size);
  }
  bool Setup(FT_Face face, int weight, bool italic) {
    weight_ = weight;
    italic_ = italic;
    return Prepare(face, weight, italic, &primary_);
  }

  int Size() const override { return size_; }
  std::string Family() const override { return family_; }

  GlyphInk CellInk(const char* cell, int bytes) override {
    if (!cell || bytes < 1 || bytes > 2) return {};
    const unsigned key =
        bytes == 2
            ? (static_cast<unsigned char>(cell[0]) << 8 | static_cast<unsigned char>(cell[1]))
            : static_cast<unsigned char>(cell[0]);
    auto it = cache_.find(key);
    if (it == cache_.end()) it = cache_.emplace(key, Rasterise(cell, bytes)).first;
    const Glyph& g = it->second;
    if (g.ink.empty()) return {};
    return {g.left, g.top, g.width, g.rows, g.ink.data()};
  }

 private:
  bool Prepare(FT_Face face, int weight, bool italic, Source* s) {
    if (FT_New_Size(face, &s->size) != 0) {
      s->size = nullptr;
      return false;
    }
    FT_Activate_Size(s->size);
    s->face = face;
    const FT_Long upem = face->units_per_EM > 0 ? face->units_per_EM : 1000;
    FT_Long cell = face->ascender - face->descender;
    if (cell <= 0) cell = upem;
    // The em that puts ascent plus descent into 2s rows, and the width that
    // makes a half-width digit s wide, as a Windows font of height 2s and
    // width s is made.
    const FT_F26Dot6 emY = static_cast<FT_F26Dot6>(int64_t{2} * size_ * 64 * upem / cell);
    FT_F26Dot6 emX = emY;
    FT_UInt zero = FT_Get_Char_Index(face, U'0');
    if (zero != 0 && FT_Load_Glyph(face, zero, FT_LOAD_NO_SCALE) == 0 &&
        face->glyph->metrics.horiAdvance > 0) {
      emX = static_cast<FT_F26Dot6>(int64_t{size_} * 64 * upem / face->glyph->metrics.horiAdvance);
      emX = std::clamp<FT_F26Dot6>(emX, std::max<FT_F26Dot6>(emY / 4, 1), emY * 4);
    }
    if (FT_Set_Char_Size(face, std::max<FT_F26Dot6>(emX, 1), std::max<FT_F26Dot6>(emY, 1), 72,
                         72) != 0)
      return false;
    s->baseline = static_cast<int>((int64_t{face->ascender} * emY / upem + 32) >> 6);
    s->embolden = weight >= 600 && !(face->style_flags & FT_STYLE_FLAG_BOLD);
    s->oblique = italic && !(face->style_flags & FT_STYLE_FLAG_ITALIC);
    return true;
  }

  Glyph Rasterise(const char* cell, int bytes) {
    Glyph g;
    const char32_t cp = Cp932CellToCodePoint(cell, static_cast<size_t>(bytes));
    if (cp < 0x20) return g;  // unconvertible or a control
    Source* s = &primary_;
    FT_UInt index = FT_Get_Char_Index(s->face, cp);
    // A one-byte quote as the author typed it: straight, where the face
    // draws it as its closing curly quote.
    if (bytes == 1 && index != 0 && (cp == U'"' || cp == U'\'')) {
      if (Source* straight = StraightQuotes(cp)) {
        s = straight;
        index = FT_Get_Char_Index(s->face, cp);
      }
    }
    if (index == 0) OpenGothic();
    if (index == 0 && gothic_.face) {
      s = &gothic_;
      index = FT_Get_Char_Index(s->face, cp);
    }
    if (index == 0) return g;  // never the missing-glyph box
    FT_Activate_Size(s->size);
    if (FT_Load_Glyph(s->face, index, FT_LOAD_NO_BITMAP | FT_LOAD_TARGET_MONO) != 0) return g;
    FT_GlyphSlot slot = s->face->glyph;
    if (s->embolden) FT_GlyphSlot_Embolden(slot);
    if (s->oblique) FT_GlyphSlot_Oblique(slot);
    if (FT_Render_Glyph(slot, FT_RENDER_MODE_MONO) != 0) return g;
    const FT_Bitmap& bm = slot->bitmap;
    if (bm.pixel_mode != FT_PIXEL_MODE_MONO || !bm.buffer) return g;
    // Placed in the cell: rows from the cell's top, columns from its left;
    // ink above or left of the cell is not drawn.
    const int left = slot->bitmap_left, top = s->baseline - slot->bitmap_top;
    const int skipCols = std::max(0, -left), skipRows = std::max(0, -top);
    const int width = static_cast<int>(bm.width) - skipCols;
    const int rows = static_cast<int>(bm.rows) - skipRows;
    if (width <= 0 || rows <= 0) return g;
    g.left = left + skipCols;
    g.top = top + skipRows;
    g.width = width;
    g.rows = rows;
    g.ink.assign(static_cast<size_t>(width) * rows, 0);
    const int rowBytes = (static_cast<int>(bm.width) + 7) / 8;
    for (int row = 0; row < rows; ++row)
      SpreadMonoBits(bm.buffer + static_cast<ptrdiff_t>(row + skipRows) * bm.pitch, rowBytes, skipCols, width,
                     g.ink.data() + static_cast<size_t>(row) * width);
    return g;
  }

  // The gothic face at this size, for the characters the face lacks: opened
  // when the first of them is drawn.
  void OpenGothic();
  // The face that draws the one-byte quote `cp` straight, when the font's
  // own face draws it as its closing curly quote (the Japanese faces follow
  // the JIS letters, whose " and ' are the closing marks: an English line
  // would then show no opening quote); null when the face's own will do or
  // no other face draws it straight.
  Source* StraightQuotes(char32_t cp);

  std::shared_ptr<FreeTypeGlyphs> owner_;
  int size_;
  std::string family_;
  int weight_ = 400;
  bool italic_ = false;
  Source primary_, gothic_, straight_;
  bool gothicTried_ = false, straightTried_ = false;
  std::unordered_map<unsigned, Glyph> cache_;
};

class FreeTypeGlyphs : public GlyphService, public std::enable_shared_from_this<FreeTypeGlyphs> {
 public:
  FreeTypeGlyphs() {
    if (FT_Init_FreeType(&library_) != 0) library_ = nullptr;
  }
  ~FreeTypeGlyphs() override {
    preparer_.Join();
    for (auto& [key, face] : faces_) FT_Done_Face(face);
    if (library_) FT_Done_FreeType(library_);
  }

  // fontconfig's first match loads its list of every font on the machine,
  // and each match and face opened takes a fraction of a millisecond: done
  // on a thread of its own while the game starts, they are ready when the
  // first text is drawn.
  // Under an address-space limit the lookup is done here, on the caller's
  // thread, while the start still has memory: beside the game's own start
  // on a thread of its own it ran fontconfig out of memory, which crashes
  // in it rather than fails (at 150 MB in a window).
  void Prepare(const GlyphFontDesc& desc) override {
    preparer_.Join();
    if (AddressSpaceLimit() != 0) {
      FontFile file;
      Lookup(desc.face, desc.fallback, desc.weight, &file);
      return;
    }
    // Without a thread to be had the faces are found when first opened.
    preparer_.Start(
        [this, face = desc.face, fallback = desc.fallback, weight = desc.weight] {
          FontFile file;
          Lookup(face, fallback, weight, &file);
        },
        nullptr, "zor-fonts", "the fonts' lookup");
  }

  std::unique_ptr<GlyphFont> OpenFont(const GlyphFontDesc& desc) override {
    preparer_.Join();
    const int size = std::clamp(desc.size, 1, 1024);
    FontFile file;
    FT_Face face = Lookup(desc.face, desc.fallback, desc.weight, &file);
    if (face) {
      auto font = std::make_unique<FreeTypeFont>(shared_from_this(), size, file.family);
      if (font->Setup(face, desc.weight, desc.italic)) return font;
    }
    // No font at all on this machine: blank cells rather than no text system,
    // said once.
    if (!blankReported_) {
      blankReported_ = true;
      const std::string reason = !library_           ? "FreeType did not start"
                                 : file.noRoom       ? "not enough memory is left to look it up (" +
                                                           AddressSpaceNote() + ")"
                                 : file.path.empty() ? "fontconfig finds no font"
                                                     : "FreeType cannot open " + file.path;
      const std::string line =
          "No font for \"" + Cp932ToUtf8(desc.face) + "\": " + reason + "; text is drawn blank";
      if (IsInstalled()) {
        ErrorOutput(Utf8ToCp932(line).c_str());
      } else {
        std::fprintf(stderr, "%s\n", line.c_str());
      }
    }
    return MakeBlank(size);
  }

  // The gothic face, which serves the characters other faces lack.
  FT_Face Gothic(int weight) {
    preparer_.Join();
    FontFile file;
    return Lookup("IPAGothic", std::string(), weight, &file);
  }

  // The monospace face (DejaVu Sans Mono, as "Courier New" stands for),
  // whose ASCII quotes are straight.
  FT_Face Monospace(int weight) {
    preparer_.Join();
    FontFile file;
    return Lookup("Courier New", std::string(), weight, &file);
  }

 private:
  // A font that draws nothing, for a machine without fonts.
  class Blank : public GlyphFont {
   public:
    explicit Blank(int size) : size_(size) {}
    int Size() const override { return size_; }
    std::string Family() const override { return std::string(); }
    GlyphInk CellInk(const char*, int) override { return {}; }

   private:
    int size_;
  };
  static std::unique_ptr<GlyphFont> MakeBlank(int size) { return std::make_unique<Blank>(size); }

  FT_Face Lookup(const std::string& name, const std::string& fallback, int weight, FontFile* file) {
    if (!library_) return nullptr;
    const bool bold = weight >= 600;
    const LookupKey asked{name, fallback, bold};
    auto found = lookups_.find(asked);
    if (found == lookups_.end()) {
      FontFile f;
      if (!FindFontFile(name, weight, &f, fallback)) f.path.clear();
      found = lookups_.emplace(asked, f).first;
    }
    *file = found->second;
    if (file->path.empty()) return nullptr;
    auto key = std::make_pair(file->path, file->index);
    auto it = faces_.find(key);
    if (it != faces_.end()) return it->second;
    FT_Face face = nullptr;
    if (FT_New_Face(library_, file->path.c_str(), file->index, &face) != 0) return nullptr;
    faces_.emplace(key, face);
    return face;
  }

  FT_Library library_ = nullptr;
  // Finds the faces Prepare was asked for; joined before the library or
  // the lookups below are used again.
  Thread preparer_;
  bool blankReported_ = false;
  std::map<std::pair<std::string, int>, FT_Face> faces_;
  // A face name, its fallback and boldness.
  using LookupKey = std::tuple<std::string, std::string, bool>;
  std::map<LookupKey, FontFile> lookups_;
};

// Whether the face draws `a` and `b` with one outline.
bool SameOutline(FT_Face face, char32_t a, char32_t b) {
  const FT_UInt first = FT_Get_Char_Index(face, a), second = FT_Get_Char_Index(face, b);
  if (first == 0 || second == 0) return false;
  if (first == second) return true;
  struct Shape {
    std::vector<FT_Vector> points;
    std::vector<char> tags;
    std::vector<short> contours;
  };
  const auto load = [face](FT_UInt index, Shape* shape) {
    if (FT_Load_Glyph(face, index, FT_LOAD_NO_SCALE) != 0 || face->glyph->format != FT_GLYPH_FORMAT_OUTLINE)
      return false;
    const FT_Outline& o = face->glyph->outline;
    shape->points.assign(o.points, o.points + std::max<int>(o.n_points, 0));
    shape->tags.assign(o.tags, o.tags + std::max<int>(o.n_points, 0));
    shape->contours.assign(o.contours, o.contours + std::max<int>(o.n_contours, 0));
    return true;
  };
  Shape one, other;
  if (!load(first, &one) || !load(second, &other)) return false;
  const auto samePoint = [](const FT_Vector& p, const FT_Vector& q) { return p.x == q.x && p.y == q.y; };
  return one.tags == other.tags && one.contours == other.contours &&
         std::equal(one.points.begin(), one.points.end(), other.points.begin(), other.points.end(), samePoint);
}

Source* FreeTypeFont::StraightQuotes(char32_t cp) {
  const char32_t closing = cp == U'"' ? U'\u201D' : U'\u2019';
  if (!SameOutline(primary_.face, cp, closing)) return nullptr;
  if (!straightTried_) {
    straightTried_ = true;
    FT_Face face = owner_->Monospace(weight_);
    if (face && face != primary_.face && !Prepare(face, weight_, italic_, &straight_)) straight_.face = nullptr;
  }
  if (!straight_.face || FT_Get_Char_Index(straight_.face, cp) == 0 || SameOutline(straight_.face, cp, closing))
    return nullptr;
  return &straight_;
}

void FreeTypeFont::OpenGothic() {
  if (gothicTried_) return;
  gothicTried_ = true;
  FT_Face gothic = owner_->Gothic(weight_);
  if (gothic && gothic != primary_.face) Prepare(gothic, weight_, italic_, &gothic_);
}

}  // namespace

std::shared_ptr<GlyphService> CreateFreeTypeGlyphs() { return std::make_shared<FreeTypeGlyphs>(); }

}  // namespace platform
