// CFontPrint: rendering a line. Cells are drawn as if at twice the screen
// resolution, first the outline or shadow and then the glyphs, each pass
// reduced 2 x 2 into the work picture: the colour is the average of the
// inked sub-pixels per channel (truncated), the coverage 0, 64, 128, 192
// or 255 for none to four of them. Each glyph is reduced once, when first
// drawn at its size, and the lines are composed from the reduced cells
// (message/glyphcells.h).
#include <algorithm>
#include <cstring>
#include <iterator>
#include <string>

#include "graphics/picture.h"
#include "message/fontprint.h"
#include "message/rendersettings.h"
#include "message/textcolour.h"
#include "message/userfont.h"
#include "platform/system.h"

namespace {

constexpr int kMaxCells = 256;

}  // namespace

int CFontPrint::GlyphsHeld(const CPicture* picture) {
  if (!picture || !picture->GetPixelBuffer() || picture->Get256Flag() ||
      picture->GetHeight() < kSpecialCellHeight)
    return 0;
  return picture->GetWidth() / kSpecialCellWidth;
}

platform::GlyphInk CFontPrint::SpecialInk(int glyph, int size) {
  CPicture* picture = nullptr;
  int column = 0;
  if (glyph >= 1 && glyph <= 20) {
    picture = special_.get();
    column = glyph - 1;
  } else if (glyph >= 21 && glyph <= 50) {
    picture = extra_.get();
    column = glyph - 20;
  }
  if (GlyphsHeld(picture) <= column) {
    if (picture && picture == special_.get()) TellMissingSpecialGlyph(glyph);
    return {};
  }
  // The picture's cell scaled to 2s + 2 x 2s sub-pixels: a pixel of any
  // colour but black inks.
  const int w = 2 * size + 2, h = 2 * size;
  const uint32_t* src = picture->GetPixelBuffer();
  const int pitch = picture->GetWidth();
  specialInk_.assign(static_cast<size_t>(w) * h, 0);
  for (int dy = 0; dy < h; ++dy) {
    const int sy = dy * kSpecialCellHeight / h;
    for (int dx = 0; dx < w; ++dx) {
      const int sx = column * kSpecialCellWidth + dx * kSpecialCellWidth / w;
      specialInk_[static_cast<size_t>(dy) * w + dx] =
          (src[static_cast<size_t>(sy) * pitch + sx] & 0x00FFFFFFu) != 0;
    }
  }
  return {0, 0, w, h, specialInk_.data()};
}

std::string CFontPrint::SpecialGlyphName(int glyph) {
  // The glyphs the layout draws from the picture: the ellipsis, the three
  // pieces of a dash run and the seven "#" codes.
  static constexpr const char* kNames[] = {
      "the ellipsis \"\x81\x63\"", "the dash \"\x81\x5C\"",  "the dash \"\x81\x5C\"",  "the dash \"\x81\x5C\"",
      "the code \"#\x90\x53\"",    "the code \"#\x8A\xBE\"", "the code \"#\x93\x7B\"", "the code \"#\x91\xAB\"",
      "the code \"#\x94\x4C\"",    "the code \"#\x91\xA7\"", "the code \"#\xE5\x4B\""};
  if (glyph >= 1 && glyph <= static_cast<int>(std::size(kNames))) return kNames[glyph - 1];
  return "special glyph " + std::to_string(glyph);
}

void CFontPrint::TellMissingSpecialGlyph(int glyph) {
  if (toldMissingSpecial_) return;
  toldMissingSpecial_ = true;
  std::string line = "dwq\\sys\\spfont24.dwq: a text draws " + SpecialGlyphName(glyph) + " from this picture";
  if (!special_->IsLoaded()) {
    line += ", which the game lacks";
  } else {
    const std::string width = std::to_string(kSpecialCellWidth);
    line += ", which holds no glyph " + std::to_string(glyph) + " (glyph N is the " + width + " x " +
            std::to_string(kSpecialCellHeight) + " cell at x " + width + " x (N - 1))";
  }
  line +=
      ", so it stays blank, as does every special glyph the picture lacks; make the picture with zor-spfont from "
      "tools/spfont/spfont24.txt";
  platform::ErrorOutput(line.c_str());
}

const ReducedCell& CFontPrint::Cell(platform::GlyphFont* font, int size, const char* cell,
                                    int bytes) {
  size = std::clamp(size, 1, kMaxSize);
  const auto lead = static_cast<unsigned char>(cell[0]);
  const bool special = bytes == 2 && lead == kSpecialMarker;
  const uint32_t key =
      special ? 3u << 16 | static_cast<unsigned char>(cell[1])
              : static_cast<uint32_t>(bytes) << 16 |
                    (bytes == 2 ? lead << 8 | static_cast<unsigned char>(cell[1]) : lead);
  auto& cells = cells_[size];
  auto found = cells.find(key);
  if (found != cells.end()) return found->second;
  platform::GlyphInk ink;
  if (special) {
    ink = SpecialInk(static_cast<unsigned char>(cell[1]), size);
  } else if (font) {
    ink = font->CellInk(cell, bytes);
  }
  return cells.emplace(key, ReduceInk(ink)).first->second;
}

void CFontPrint::PutUserGlyph(CPicture* to, const uint8_t* glyph, int size, int x, int y, int rows,
                              int columns, uint32_t colour, bool outline) {
  // The outline is the glyph one pixel right and down, one pixel smaller.
  const int n = outline ? size - 1 : size;
  const int ox = outline ? x + 1 : x, oy = outline ? y + 1 : y;
  rows = std::min(rows, to->GetHeight());
  columns = std::min(columns, to->GetWidth());
  for (int gy = 0; gy < n; ++gy) {
    const int py = oy + gy;
    if (py < 0 || py >= rows) continue;
    for (int gx = 0; gx < n; ++gx) {
      const int px = ox + gx;
      if (px < 0 || px >= columns) continue;
      const uint8_t coverage = glyph[static_cast<size_t>(gy) * size + gx];
      if (coverage == 0) continue;
      const size_t at = static_cast<size_t>(py) * to->GetWidth() + px;
      to->GetPixelBuffer()[at] = colour;
      to->GetMask()[at] = coverage;
    }
  }
}

void CFontPrint::RenderCells(const char* cells, int n, int advance, int s, int outline,
                             uint32_t baseColour, const uint32_t* cellColours, bool userMode,
                             int outWidth) {
  const CFontRenderSettings& settings = GetRenderSettings();
  const bool twoByte = settings.codeByte != 1;
  const int bytes = twoByte ? 2 : 1;
  platform::GlyphFont* font = Font(s);
  auto cellColour = [&](int i) { return cellColours ? FromColorRef(cellColours[i]) : baseColour; };

  if (userMode) {
    // User glyphs go straight into the work picture at screen resolution.
    for (int y = 0; y < s; ++y)
      std::memset(work_->GetMask() + static_cast<size_t>(y) * screenWidth_, 0,
                  static_cast<size_t>(outWidth));
    for (int pass = outline != -1 ? 0 : 1; pass < 2; ++pass) {
      for (int i = 0; i < n; ++i) {
        const char* cell = cells + 2 * i;
        if (static_cast<unsigned char>(cell[0]) == kSpecialMarker) continue;
        const uint8_t* glyph = userFont_->GetGlyph(cell);
        PutUserGlyph(work_.get(), glyph, s, i * advance / 2, 0, s, outWidth,
                     pass == 0 ? static_cast<uint32_t>(outline) & 0x00FFFFFFu : cellColour(i),
                     pass == 0);
      }
    }
    return;
  }

  // Each cell's glyph found once for both passes; cell i stands at
  // i * advance sub-pixels, its outline one pixel down and right of it (a
  // shape of offsets around that for double-byte text).
  lineCells_.resize(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i)
    lineCells_[static_cast<size_t>(i)] = &Cell(font, s, cells + bytes * i, bytes);
  const int step = advance / 2, rows = std::min(s, kWorkHeight);
  const bool outlined = outline != -1;
  if (outlined) {
    outlineCanvas_.Clear(screenWidth_, kWorkHeight, outWidth, rows, false);
    for (int i = 0; i < n; ++i) {
      const ReducedCell& cell = *lineCells_[static_cast<size_t>(i)];
      const int x = 1 + i * step, y = 1;
      if (!twoByte) {
        outlineCanvas_.Blend(cell, x, y);
        continue;
      }
      for (int m = 0; m < 3; ++m) {
        for (int k = 0; k < 3; ++k) {
          if (settings.fukuro[m][k]) outlineCanvas_.Blend(cell, x + k - 2, y + m - 2);
        }
      }
    }
  }
  // The face's cells share one colour unless each has its own.
  uint32_t faceColour = n > 0 ? cellColour(0) : baseColour;
  for (int i = 1; i < n && faceColour != kEmpty; ++i) {
    if (cellColour(i) != faceColour) faceColour = kEmpty;
  }
  faceCanvas_.Clear(screenWidth_, kWorkHeight, outWidth, rows, faceColour == kEmpty);
  if (faceColour != kEmpty) {
    for (int i = 0; i < n; ++i) faceCanvas_.Blend(*lineCells_[static_cast<size_t>(i)], i * step, 0);
  } else {
    for (int i = n - 1; i >= 0; --i)
      faceCanvas_.BlendColoured(*lineCells_[static_cast<size_t>(i)], i * step, 0, cellColour(i));
  }
  ComposeLine(outlined ? &outlineCanvas_ : nullptr, faceCanvas_, rows, outWidth,
              static_cast<uint32_t>(outline) & 0x00FFFFFFu, faceColour, work_->GetPixelBuffer(),
              work_->GetMask(), work_->GetWidth());
  work_->GetPixelBuffer()[0] = kFillColour;
}

int CFontPrint::RenderLine(const LineKey& key, const char* cells, int r, int g, int b, int spacing,
                           int outline, const uint32_t* cellColours, int annotationCount,
                           int cellCount, const AnnotationRecord* records,
                           const char* const* texts) {
  if (!layer_ || !work_) return 0;
  // Spacings beyond these draw the same line (nothing, or the first cell
  // alone on the screen); held here, no advance overflows.
  spacing = std::clamp(spacing, -2 * kMaxSize, screenWidth_);
  const CFontRenderSettings& settings = GetRenderSettings();
  const bool twoByte = settings.codeByte != 1;
  const int n = cells ? std::clamp(cellCount, 0, kMaxCells) : 0;
  if (cellColours && n > 0) {
    const uint32_t first = FromColorRef(cellColours[0]);
    r = static_cast<int>(first >> 16 & 0xFF);
    g = static_cast<int>(first >> 8 & 0xFF);
    b = static_cast<int>(first & 0xFF);
  }
  const int found = layer_->Find(key, currentSize_, r, g, b, spacing, outline);
  if (found >= 0) {
    current_ = found;
    int w = 0, h = 0;
    layer_->GetLineSize(found, &w, &h);
    return h << 16 | w;
  }
  if (!busy_) return 0;

  const int s = sizeIndex_;
  const int advance = twoByte ? 2 * (s + spacing) : 2 * (s / 2 + spacing);
  // A cell advance of 0 or less draws nothing: the line is empty.
  const int drawn = advance > 0 ? n : 0;
  const int outWidth = advance > 0 ? std::min(drawn * advance / 2, screenWidth_) : 0;
  const bool userMode = twoByte && userFont_ && userFontSize_ == s;
  ++renderCount_;
  RenderCells(cells, drawn, advance, s, outline, MakeColourWord(r, g, b), cellColours, userMode,
              outWidth);

  const bool annotations =
      settings.rubiFlag && annotationWork_ && annotationCount > 0 && records && texts && drawn > 0;
  if (annotations) {
    RenderAnnotations(drawn, s, spacing, outline, MakeColourWord(r, g, b), cellColours,
                      std::min(annotationCount, kMaxCells), records, texts, userMode);
  }
  current_ = layer_->Store(key, currentSize_, r, g, b, spacing, outline, outWidth, s, work_.get(),
                           annotations ? annotationWork_.get() : nullptr);
  return s << 16 | outWidth;
}
