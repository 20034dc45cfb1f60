#include "fit.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <new>
#include <vector>

extern "C" {
#include <libavutil/pixfmt.h>
#include <libswscale/swscale.h>
}

namespace dwqtool {

Crop CoverCrop(int width, int height, int targetWidth, int targetHeight) {
  Crop crop{0, 0, width, height};
  // Compare the shapes without rounding: width / height against the target's.
  const int64_t wide = int64_t{width} * targetHeight, tall = int64_t{height} * targetWidth;
  if (wide > tall) {
    crop.width = static_cast<int>((int64_t{height} * targetWidth + targetHeight / 2) / targetHeight);
    if (crop.width < 1) crop.width = 1;
    crop.x = (width - crop.width) / 2;
  } else if (tall > wide) {
    crop.height = static_cast<int>((int64_t{width} * targetHeight + targetWidth / 2) / targetWidth);
    if (crop.height < 1) crop.height = 1;
    crop.y = (height - crop.height) / 2;
  }
  return crop;
}

bool FitPicture(const Picture& in, int width, int height, Picture* out, std::string* error) {
  PictureRows rows(in);
  return FitRows(rows, width, height, out, error);
}

namespace {

// The scaler, freed however the fit ends.
struct Scaler {
  SwsContext* context = nullptr;
  ~Scaler() { sws_freeContext(context); }
};

// A block of fresh memory written once from end to end, asked for in huge
// pages where the system gives them on request: its first touch then
// faults a page in every 2 MiB instead of every 4 KiB, which for a
// photograph's planes is most of what making them costs. Empty (get() is
// null) when it cannot be had.
class FreshBlock {
 public:
  explicit FreshBlock(size_t bytes) {
    constexpr size_t kHuge = size_t{2} << 20;
    size_ = (bytes + 2 * kHuge - 1) / kHuge * kHuge;
    void* mapped = mmap(nullptr, size_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED) return;
    mapped_ = static_cast<uint8_t*>(mapped);
    // The huge pages lie on 2 MiB boundaries inside the mapping.
    const uintptr_t at = (reinterpret_cast<uintptr_t>(mapped_) + kHuge - 1) / kHuge * kHuge;
    block_ = reinterpret_cast<uint8_t*>(at);
    madvise(block_, size_ - (at - reinterpret_cast<uintptr_t>(mapped_)), MADV_HUGEPAGE);
  }
  ~FreshBlock() {
    if (mapped_) munmap(mapped_, size_);
  }
  FreshBlock(const FreshBlock&) = delete;
  FreshBlock& operator=(const FreshBlock&) = delete;
  uint8_t* get() const { return block_; }

 private:
  uint8_t* mapped_ = nullptr;
  uint8_t* block_ = nullptr;
  size_t size_ = 0;
};

}  // namespace

bool FitRows(RowSource& rows, int width, int height, Picture* out, std::string* error) {
  const int inWidth = rows.Width(), inHeight = rows.Height();
  if (inWidth <= 0 || inHeight <= 0 || width <= 0 || height <= 0) {
    *error = "an empty picture cannot be fitted";
    return false;
  }
  const Crop crop = CoverCrop(inWidth, inHeight, width, height);
  // Planar G, B, R, A in and out, so the scaler only filters each plane and
  // no colour conversion touches the values. The kept part goes to the
  // scaler in one call (in slices its rounding differs); its planes are
  // made straight from the input's rows, each byte written once.
  Scaler sws;
  sws.context = sws_getContext(crop.width, crop.height, AV_PIX_FMT_GBRAP, width, height, AV_PIX_FMT_GBRAP,
                               SWS_BICUBIC | SWS_ACCURATE_RND | SWS_BITEXACT, nullptr, nullptr, nullptr);
  if (!sws.context) {
    *error = "libswscale cannot scale " + std::to_string(crop.width) + "x" + std::to_string(crop.height) +
             " to " + std::to_string(width) + "x" + std::to_string(height);
    return false;
  }
  // The kept rows are held at the input's whole width, as the scaler reads
  // them from the whole picture (from crop.x on, a stride of the picture's
  // width): at some widths libswscale reads a few bytes past the last row
  // it scales, and they count. So the rows after the kept part follow it,
  // up to 4 KiB of them, and then zero bytes that are never written (past
  // the picture, memory as a large allocation leaves it).
  constexpr size_t kBeyond = 4096;
  const size_t rowBytes = static_cast<size_t>(inWidth);
  const int first = crop.y;
  const int last = std::min(inHeight, crop.y + crop.height + static_cast<int>((kBeyond + rowBytes - 1) / rowBytes));
  const size_t plane = rowBytes * static_cast<size_t>(last - first);
  const size_t step = plane + kBeyond;
  const FreshBlock held(step * 4);
  if (!held.get()) throw std::bad_alloc();
  const size_t outCount = static_cast<size_t>(width) * static_cast<size_t>(height);
  const std::unique_ptr<uint8_t[]> scaled(new uint8_t[outCount * 4]);
  const bool hasAlpha = rows.HasAlpha();
  std::vector<uint32_t> pixels(rowBytes);
  std::vector<uint8_t> alpha(hasAlpha ? rowBytes : 0);
  // Every row is read, also those cut off, so a damaged input is refused.
  for (int y = 0; y < inHeight; ++y) {
    if (!rows.Next(pixels.data(), alpha.data(), error)) return false;
    if (y < first || y >= last) continue;
    uint8_t* g = held.get() + rowBytes * static_cast<size_t>(y - first);
    uint8_t* b = g + step;
    uint8_t* r = b + step;
    uint8_t* a = r + step;
    for (size_t x = 0; x < rowBytes; ++x) {
      const uint32_t c = pixels[x];
      g[x] = static_cast<uint8_t>(c >> 8);
      b[x] = static_cast<uint8_t>(c);
      r[x] = static_cast<uint8_t>(c >> 16);
      a[x] = hasAlpha ? alpha[x] : 255;
    }
  }
  const uint8_t* src[4];
  int srcStride[4];
  uint8_t* dst[4];
  int dstStride[4];
  for (int k = 0; k < 4; ++k) {
    src[k] = held.get() + step * static_cast<size_t>(k) + static_cast<size_t>(crop.x);
    srcStride[k] = inWidth;
    dst[k] = scaled.get() + outCount * static_cast<size_t>(k);
    dstStride[k] = width;
  }
  if (sws_scale(sws.context, src, srcStride, 0, crop.height, dst, dstStride) != height) {
    *error = "libswscale failed to scale the picture";
    return false;
  }
  Picture result{width, height, {}, {}};
  result.pixels.reserve(outCount);
  const uint8_t* g = dst[0];
  const uint8_t* b = dst[1];
  const uint8_t* r = dst[2];
  for (size_t i = 0; i < outCount; ++i)
    result.pixels.push_back((uint32_t{r[i]} << 16) | (uint32_t{g[i]} << 8) | b[i]);
  if (hasAlpha) result.alpha.assign(dst[3], dst[3] + outCount);
  *out = std::move(result);
  return true;
}

}  // namespace dwqtool
