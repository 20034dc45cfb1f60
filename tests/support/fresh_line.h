// A line of glyph cells rendered from scratch, the way the renderer's kept
// cells must reproduce: each pass (the outline or shadow, then the glyphs)
// drawn through the font at twice the size into a surface of sub-pixels,
// then every 2 x 2 block reduced to a pixel whose colour is the average of
// its inked sub-pixels (truncated) and whose coverage is 0, 64, 128, 192 or
// 255 for none to four of them. Tests compare CFontPrint's work picture
// with it.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "graphics/picture.h"
#include "message/fontprint.h"
#include "message/rendersettings.h"
#include "platform/glyphs.h"

namespace testsupport {

struct FreshLine {
  int width = 0, rows = 0;
  std::vector<uint32_t> pixels;  // rows x width
  std::vector<uint8_t> mask;
};

// n cells of `bytes` bytes (no special glyphs) at size s, as RenderLine
// draws them: colours 0x00RRGGBB, one per cell; outline -1 for none; the
// line clipped to screenWidth.
inline FreshLine RenderFreshLine(platform::GlyphFont& font, const CFontRenderSettings& settings,
                                 const char* cells, int n, int s, int spacing, int outline,
                                 const std::vector<uint32_t>& colours, int screenWidth) {
  const bool twoByte = settings.codeByte != 1;
  const int bytes = twoByte ? 2 : 1;
  const int advance = twoByte ? 2 * (s + spacing) : 2 * (s / 2 + spacing);
  FreshLine out;
  if (advance <= 0) return out;
  out.width = std::min(n * advance / 2, screenWidth);
  out.rows = s;
  out.pixels.assign(static_cast<size_t>(out.width) * s, 0);
  out.mask.assign(static_cast<size_t>(out.width) * s, 0);
  const int dibWidth = 2 * screenWidth, dibRows = 2 * CFontPrint::kMaxSize;
  std::vector<uint32_t> dib;
  const platform::GlyphSurface surface{nullptr, dibWidth, dibRows, dibWidth};
  auto clear = [&] { dib.assign(static_cast<size_t>(dibWidth) * dibRows, CFontPrint::kEmpty); };
  auto draw = [&](int i, int x, int y, uint32_t colour) {
    platform::GlyphSurface to = surface;
    to.pixels = dib.data();
    font.DrawCell(to, x, y, cells + bytes * i, bytes, colour);
  };
  auto reduce = [&](bool fill) {
    for (int y = 0; y < s; ++y) {
      for (int x = 0; x < out.width; ++x) {
        const uint32_t* top = &dib[static_cast<size_t>(2 * y) * dibWidth + 2 * x];
        const uint32_t sub[4] = {top[0], top[1], top[dibWidth], top[dibWidth + 1]};
        uint32_t inked = 0, r = 0, g = 0, b = 0;
        for (uint32_t p : sub) {
          if (p == CFontPrint::kEmpty) continue;
          ++inked;
          r += p >> 16 & 0xFF;
          g += p >> 8 & 0xFF;
          b += p & 0xFF;
        }
        const size_t at = static_cast<size_t>(y) * out.width + x;
        if (inked > 0) {
          out.pixels[at] = (r / inked) << 16 | (g / inked) << 8 | (b / inked);
          out.mask[at] = static_cast<uint8_t>(inked == 4 ? 255 : 64 * inked);
        } else if (fill) {
          out.pixels[at] = CFontPrint::kFillColour;
          out.mask[at] = 0;
        }
      }
    }
  };
  clear();
  if (outline != -1) {
    const uint32_t colour = static_cast<uint32_t>(outline) & 0x00FFFFFFu;
    for (int i = 0; i < n; ++i) {
      const int x = 2 + i * advance, y = 2;
      if (!twoByte) {
        draw(i, x, y, colour);
        continue;
      }
      for (int m = 0; m < 3; ++m)
        for (int k = 0; k < 3; ++k)
          if (settings.fukuro[m][k]) draw(i, x + 2 * k - 4, y + 2 * m - 4, colour);
    }
  }
  reduce(true);
  clear();
  for (int i = 0; i < n; ++i) draw(i, i * advance, 0, colours[static_cast<size_t>(i)]);
  reduce(false);
  if (!out.pixels.empty()) out.pixels[0] = CFontPrint::kFillColour;
  return out;
}

// A colour (0x00RRGGBB) for each of n cells: `one` for all, or with
// `each`, one of their own; `refs` gets them as RenderLine takes them
// (R | G << 8 | B << 16).
inline std::vector<uint32_t> LineColours(int n, bool each, uint32_t one,
                                         std::vector<uint32_t>* refs) {
  std::vector<uint32_t> colours;
  refs->clear();
  for (int i = 0; i < n; ++i) {
    const uint32_t c = each ? 0x3C1E0Fu * static_cast<uint32_t>(i + 1) & 0xFFFFFFu : one;
    colours.push_back(c);
    refs->push_back((c >> 16 & 0xFF) | (c & 0xFF00) | (c & 0xFF) << 16);
  }
  return colours;
}

// CFontPrint's work picture over the line's rows x width.
inline FreshLine WorkLine(const CFontPrint& font, int width, int rows) {
  FreshLine out;
  const CPicture* work = font.GetWorkPicture();
  out.width = width;
  out.rows = rows;
  for (int y = 0; y < rows; ++y) {
    const size_t at = static_cast<size_t>(y) * work->GetWidth();
    out.pixels.insert(out.pixels.end(), work->GetPixelBuffer() + at,
                      work->GetPixelBuffer() + at + width);
    out.mask.insert(out.mask.end(), work->GetMask() + at, work->GetMask() + at + width);
  }
  return out;
}

}  // namespace testsupport
