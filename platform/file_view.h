// FileView: a read-only view of a range of an open file, mapped into memory
// instead of copied, for readers that go through a file's bytes once (the
// picture loader). A file that cannot be mapped (not a regular file, an
// empty range, a refused mapping) gives no view, and the caller reads it
// through stdio as before.
//
// A file made shorter by another program while it is mapped would end the
// process with SIGBUS when a page beyond its new end is read. Instead, a
// handler installed with the first view fills such a page of a live view
// with zeros and marks the view cut; the reader finishes on those zeros and
// asks Cut() afterwards, so the damage becomes a message about the file. A
// SIGBUS anywhere else goes on to the handler that was there before (by
// default the end of the process, as without views).
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <functional>

namespace platform {

class FileView {
 public:
  FileView() = default;
  ~FileView();
  FileView(const FileView&) = delete;
  FileView& operator=(const FileView&) = delete;

  // Maps the file from its current position: at most limit bytes, or up to
  // its end when limit < 0 (its size now, read before mapping). False, and
  // no view, when it cannot be mapped; the file's position is unchanged
  // either way.
  bool Map(FILE* file, int64_t limit);
  // Unmaps; Data() is null afterwards.
  void Release();

  const uint8_t* Data() const { return data_; }
  size_t Size() const { return size_; }
  // True once a page of the view lay beyond the end of a file that became
  // shorter after Map: the view read zeros there.
  bool Cut() const;

 private:
  void* base_ = nullptr;  // the mapping, from a page boundary
  size_t mapped_ = 0;
  const uint8_t* data_ = nullptr;
  size_t size_ = 0;
  int slot_ = -1;  // the view's entry in the table the SIGBUS handler reads
};

// Test aid: while set (empty stops), called with the file's descriptor
// right after each view is mapped, as if another program acted then.
void OnFileViewMapped(std::function<void(int fd)> hook);

}  // namespace platform
