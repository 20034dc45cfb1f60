// Pages of a block not in memory yet: the ones whose first touch would
// fault (whole pages inside the block only).
#pragma once

#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace testsupport {

inline size_t PagesNotInMemory(const void* at, size_t bytes) {
  const auto page = static_cast<uintptr_t>(::sysconf(_SC_PAGESIZE));
  const uintptr_t first = (reinterpret_cast<uintptr_t>(at) + page - 1) & ~(page - 1);
  const uintptr_t end = (reinterpret_cast<uintptr_t>(at) + bytes) & ~(page - 1);
  if (end <= first) return 0;
  std::vector<unsigned char> in((end - first) / page);
  if (::mincore(reinterpret_cast<void*>(first), end - first, in.data()) != 0) return in.size();
  size_t missing = 0;
  for (unsigned char c : in) missing += (c & 1) ? 0 : 1;
  return missing;
}

}  // namespace testsupport
