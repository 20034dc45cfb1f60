// The address space the system lets the program map (`ulimit -v`, the
// limit RLIMIT_AS sets). Every mapping counts against it: blocks of memory,
// each thread's stack and its allocator arena, the libraries and what
// drivers map for themselves. A program past it gets no memory, no thread
// and, inside some drivers, a crash; these let the start choose what it
// makes before that happens.
#pragma once

#include <cstddef>
#include <mutex>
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

// Room for a library that does not check its allocations and crashes
// where one fails (libvorbis, fontconfig): it is called only while a room
// that said yes for more than it takes is held, and not called otherwise.
// One room is held at a time in the program: a second one (the music's
// decoder opened again as it loops, while a voice's decoder is being set
// up on the game's thread) waits until the first is released, so that two
// libraries never take one room. Under a limit a holder finds whether a
// block of `bytes` can be had (one is taken and freed at once); without a
// limit it always says yes.
class UncheckedLibraryRoom {
 public:
  explicit UncheckedLibraryRoom(size_t bytes);
  ~UncheckedLibraryRoom() { Release(); }
  UncheckedLibraryRoom(UncheckedLibraryRoom&&) = default;
  UncheckedLibraryRoom& operator=(UncheckedLibraryRoom&&) = delete;

  // True when the library may be called.
  explicit operator bool() const { return ok_; }
  // The library has made what it needs: the room goes to the next holder.
  void Release();

 private:
  std::unique_lock<std::mutex> hold_;
  bool ok_ = false;
};

// Under a limit, keeps `bytes` of addresses mapped (no memory, only
// addresses) until ReleaseSpareAddressSpace: when memory has run out, the
// box that says so needs room for its window and its font. Nothing without
// a limit, or when the system refuses.
void KeepSpareAddressSpace(size_t bytes);
void ReleaseSpareAddressSpace();

// Grows the calling thread's stack `bytes` below the caller now (at most
// half the stack limit, `ulimit -s`), for the main thread under a limit:
// the system grows the main thread's stack only while the limit leaves
// room, so a call deeper than any before, made after the memory has run
// out (unwinding the shortage's exception, drawing the box that says so),
// would end the program with SIGSEGV. Other threads' stacks are mapped
// whole when they start.
void GrowStack(size_t bytes);

// For a program under a limit: every thread allocates from one arena. The
// allocator otherwise gives each thread that allocates an arena of its own,
// up to eight for each core, and each reserves 64 MB of addresses when it
// is made; how many are made depends on which threads run when, so the
// room left would differ from run to run on a busy machine.
void OneAllocatorArena();

}  // namespace platform
