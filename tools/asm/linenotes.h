// The notes of a text told in the order of their lines (the notes of one
// line in the order they were found), whatever order they come in, with
// little of them held in memory: they are sorted a run at a time, the runs
// wait in a temporary file, and the telling merges them.
#pragma once

#include <cstddef>
#include <cstdio>
#include <functional>
#include <vector>

#include "tools/asm/assembler.h"

namespace zasm {

class LineOrderedNotes {
 public:
  // At most about runBytes of notes are held before a run goes to the file.
  explicit LineOrderedNotes(size_t runBytes = size_t{8} << 20);
  ~LineOrderedNotes();
  LineOrderedNotes(const LineOrderedNotes&) = delete;
  LineOrderedNotes& operator=(const LineOrderedNotes&) = delete;

  void Add(Note note);
  // Hands every note to `tell` in line order. False when the temporary
  // file could not be written or read back (the notes told then are
  // those of the runs still whole, in order).
  bool Tell(const std::function<void(const Note&)>& tell);

 private:
  struct Run {
    long long start = 0;  // in the file
    size_t count = 0;
  };
  bool Spill();

  std::vector<Note> pending_;
  size_t pendingBytes_ = 0;
  size_t runBytes_;
  std::FILE* spill_ = nullptr;
  long long spillEnd_ = 0;
  std::vector<Run> runs_;
  bool failed_ = false;
};

}  // namespace zasm
