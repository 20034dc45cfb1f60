// The host's glyph rasteriser. The engine asks for a font by face name,
// cell size, weight and italic, and draws one character cell at a time into
// a 32-bit surface, unantialiased: every inked pixel becomes exactly the
// given colour and nothing else is touched (the engine makes its own
// coverage from 2 x 2 blocks). A font of size s has cells 2s rows high
// (ascent plus descent), half-width cells s wide and full-width cells 2s.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace platform {

struct GlyphFontDesc {
  std::string face;  // CP932 face name; empty = the gothic face
  int size = 24;     // s, at least 1
  int weight = 400;  // 0..1000; 600 and more is bold
  bool italic = false;
  // CP932 face taken when `face` cannot be found (the engine's fallback
  // face of its font kind and text mode); empty = the gothic face.
  std::string fallback;
};

// Where a cell is drawn: 0x00RRGGBB pixels, rows top-down.
struct GlyphSurface {
  uint32_t* pixels = nullptr;
  int width = 0, height = 0;
  int pitch = 0;  // in pixels
};

// A cell's ink: the pixels its glyph sets, in a box placed from the cell's
// top-left (left and top never negative: no ink lies above or left of the
// cell, though it may reach past its right and bottom), one byte per pixel,
// 1 inked and 0 not, rows of `width` bytes.
struct GlyphInk {
  int left = 0, top = 0, width = 0, rows = 0;
  const uint8_t* ink = nullptr;  // null when nothing is inked
};

class GlyphFont {
 public:
  virtual ~GlyphFont() = default;
  virtual int Size() const = 0;
  // The family of the face that was opened (UTF-8), for diagnostics.
  virtual std::string Family() const = 0;
  // The ink of one cell of 1 byte (half width) or 2 bytes (a CP932
  // double-byte character); empty for a cell that has no Unicode form, or
  // that no face has. The bytes stay valid until the font's next call.
  virtual GlyphInk CellInk(const char* cell, int bytes) = 0;
  // Draws the cell's ink with its top-left at (x, y), clipped to the
  // surface.
  void DrawCell(const GlyphSurface& surface, int x, int y, const char* cell, int bytes,
                uint32_t color);
};

class GlyphService {
 public:
  virtual ~GlyphService() = default;
  // Never null: a face that cannot be found takes the fallback's face, and
  // without one the gothic face.
  virtual std::unique_ptr<GlyphFont> OpenFont(const GlyphFontDesc& desc) = 0;
  // Finds the faces `desc` will need ahead of its first OpenFont, where
  // finding them takes time (the work may run on a thread of its own);
  // nothing by default.
  virtual void Prepare(const GlyphFontDesc& desc) { (void)desc; }
};

// The synthetic font of headless runs and tests; needs no font file. A
// cell is a box inset by one DIB pixel (so its edges fall on odd pixels and
// reduce to exact partial coverages), with the character code punched into
// it as 2 x 2 holes; blanks (0x20, 0x8140) and cells that are not valid
// CP932 draw nothing.
std::shared_ptr<GlyphService> CreateSyntheticGlyphs();

// The installed host's rasteriser.
std::shared_ptr<GlyphService> Glyphs();

}  // namespace platform
