/*
 * Copies a w x h window of a source image into the screen buffer at (dstX, dstY). Each Blt finds
 * the destination with blt::ScreenAt and the window's corner with blt::SourceAt. It returns early
 * on an empty size or a null pointer, then steps the source by the image width and the destination
 * by the screen width, row by row. The variants differ per pixel: keyed or plain 32-bit copies,
 * keyed or plain 8-bit palette lookups, and a masked copy. The trailing int parameter is ignored.
 */
#include "graphics/basicblt.h"

#include <cstddef>

#include "graphics/bltrows.h"
#include "graphics/bltaddress.h"
#include "graphics/screenbuffer.h"

void CBlt::Blt(int dstX, int dstY, int srcX, int srcY, int w, int h, const uint32_t* pixels,
               int width, int) {
  uint32_t* dst = blt::ScreenAt(dstX, dstY);
  if (w <= 0 || h <= 0 || !pixels || !dst) return;
  // The key is the image's first pixel, not the first pixel of the srcX, srcY window, and the same
  // key goes to every row.
  const uint32_t key = pixels[0];
  const uint32_t* src = blt::SourceAt(pixels, width, srcX, srcY);
  const int pitch = CScreenBuffer::GetWidth();
  for (int y = 0; y < h; ++y, src += width, dst += pitch)
    bltrows::Keyed(dst, src, static_cast<size_t>(w), key);
}

void CBltBeta::Blt(int dstX, int dstY, int srcX, int srcY, int w, int h, const uint32_t* pixels,
                   int width, int) {
  uint32_t* dst = blt::ScreenAt(dstX, dstY);
  if (w <= 0 || h <= 0 || !pixels || !dst) return;
  const uint32_t* src = blt::SourceAt(pixels, width, srcX, srcY);
  bltrows::CopyRows(dst, static_cast<size_t>(CScreenBuffer::GetWidth()), src,
                    static_cast<size_t>(width), static_cast<size_t>(w), static_cast<size_t>(h));
}

void CBlt256::Blt(int dstX, int dstY, int srcX, int srcY, int w, int h, const uint8_t* indices,
                  const uint32_t* palette, int width, int) {
  uint32_t* dst = blt::ScreenAt(dstX, dstY);
  if (w <= 0 || h <= 0 || !indices || !palette || !dst) return;
  // Screen pixels under an index equal to indices[0] keep their value, and every other index is
  // looked up in the palette.
  const uint8_t key = indices[0];
  const uint8_t* src = blt::SourceAt(indices, width, srcX, srcY);
  const int pitch = CScreenBuffer::GetWidth();
  for (int y = 0; y < h; ++y, src += width, dst += pitch)
    for (int x = 0; x < w; ++x)
      if (src[x] != key) dst[x] = palette[src[x]];
}

void CBlt256Beta::Blt(int dstX, int dstY, int srcX, int srcY, int w, int h, const uint8_t* indices,
                      const uint32_t* palette, int width, int) {
  uint32_t* dst = blt::ScreenAt(dstX, dstY);
  if (w <= 0 || h <= 0 || !indices || !palette || !dst) return;
  const uint8_t* src = blt::SourceAt(indices, width, srcX, srcY);
  const int pitch = CScreenBuffer::GetWidth();
  for (int y = 0; y < h; ++y, src += width, dst += pitch)
    for (int x = 0; x < w; ++x) dst[x] = palette[src[x]];
}

void CMaskBlt::Blt(int dstX, int dstY, int srcX, int srcY, int w, int h, const uint32_t* pixels,
                   const uint8_t* mask, int width, int) {
  uint32_t* dst = blt::ScreenAt(dstX, dstY);
  if (w <= 0 || h <= 0 || !pixels || !mask || !dst) return;
  const uint32_t* src = blt::SourceAt(pixels, width, srcX, srcY);
  // The mask shares the image's width and origin, so mask byte x of a row lines up with source
  // pixel x.
  const uint8_t* m = blt::SourceAt(mask, width, srcX, srcY);
  const int pitch = CScreenBuffer::GetWidth();
  for (int y = 0; y < h; ++y, src += width, m += width, dst += pitch)
    bltrows::Mask(dst, src, m, static_cast<size_t>(w));
}
