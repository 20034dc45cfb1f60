// Huge pages for memory a frame fills whole the first time. A fresh page
// costs a fault on its first write, tens of microseconds on a loaded
// machine; a huge page (2 MB) costs about the same for 512 of them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>

namespace platform {

// The size of a huge page of the system's memory.
inline constexpr size_t kHugePageBytes = size_t{2} << 20;

// Asks the system to back the whole huge pages inside [begin, begin + bytes)
// with huge pages (one fault and one address-cache entry where small pages
// take 512). A system that has them only on request is asked; one without
// them, or set never to use them, keeps the pages small (a refusal is one
// debug-output line).
void AskForHugePages(void* begin, size_t bytes);

// An allocator for arrays that a frame fills whole the first time (an
// effect's tables of half a million entries): a block of half a huge page
// or more is aligned to huge pages, rounded up to them and asked to be
// backed by them, so that its first writes cost a fault for each 2 MB
// instead of each 4 kB; smaller blocks come as std::allocator gives them.
template <typename T>
struct HugePageAllocator {
  using value_type = T;
  HugePageAllocator() = default;
  template <typename U>
  HugePageAllocator(const HugePageAllocator<U>&) {}
  T* allocate(size_t n) {
    if (!Large(n)) return std::allocator<T>().allocate(n);
    const size_t bytes = Whole(n);
    void* block = ::operator new(bytes, std::align_val_t{kHugePageBytes});
    AskForHugePages(block, bytes);
    return static_cast<T*>(block);
  }
  void deallocate(T* block, size_t n) {
    if (!Large(n)) return std::allocator<T>().deallocate(block, n);
    ::operator delete(block, std::align_val_t{kHugePageBytes});
  }
  friend bool operator==(const HugePageAllocator&, const HugePageAllocator&) { return true; }

 private:
  // Half a huge page or more (sizes past half the address space go to
  // std::allocator, which refuses them).
  static bool Large(size_t n) {
    return n >= (kHugePageBytes / 2 + sizeof(T) - 1) / sizeof(T) && n <= SIZE_MAX / 2 / sizeof(T);
  }
  static size_t Whole(size_t n) {
    return (n * sizeof(T) + kHugePageBytes - 1) / kHugePageBytes * kHugePageBytes;
  }
};

}  // namespace platform
