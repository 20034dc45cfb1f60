#include "game/gamememory.h"

namespace gamememory {

size_t ReserveBytes(int width, int height) {
  if (width <= 0 || height <= 0) return 0;
  return static_cast<size_t>(width) * static_cast<size_t>(height) * 4 * kScreenPictures;
}

std::unique_ptr<platform::MemoryReserve> Start(int width, int height) {
  return std::make_unique<platform::MemoryReserve>(ReserveBytes(width, height));
}

}  // namespace gamememory
