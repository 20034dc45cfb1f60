// The address space the system lets the program map (`ulimit -v`, the
// limit RLIMIT_AS sets). Every mapping counts against it: blocks of memory,
// each thread's stack and its allocator arena, the libraries and what
// drivers map for themselves. A program past it gets no memory, no thread
// and, inside some drivers, a crash; these let the start choose what it
// makes before that happens.
#pragma once

#include <cstddef>
#include <string>

namespace platform {

// The limit in bytes; 0 when there is none.
size_t AddressSpaceLimit();
// The bytes the program has mapped now, as the limit counts them.
size_t AddressSpaceMapped();
// The bytes the program may still map: the limit less what is mapped (0
// when nothing is left); SIZE_MAX without a limit.
size_t AddressSpaceLeft();
// For messages: "the address space is limited to 512 MB (ulimit -v)", or
// empty without a limit.
std::string AddressSpaceNote();

// Under a limit, true when a block of `bytes` can be had from the
// allocator now (one is taken and freed at once); true without a limit.
// Some libraries (libvorbis, fontconfig) do not check their allocations
// and crash where one fails: they are called only after this said yes for
// more than they take, and are not called otherwise.
bool RoomForUncheckedLibrary(size_t bytes);

// Under a limit, keeps `bytes` of addresses mapped (no memory, only
// addresses) until ReleaseSpareAddressSpace: when memory has run out, the
// box that says so needs room for its window and its font. Nothing without
// a limit, or when the system refuses.
void KeepSpareAddressSpace(size_t bytes);
void ReleaseSpareAddressSpace();

}  // namespace platform
