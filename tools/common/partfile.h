// An output file written under a temporary name, "OUT.part", which takes
// its own name only when the whole file was written: a tool that fails, or
// is stopped by SIGINT, SIGTERM or SIGHUP, leaves neither a part file nor a
// cut-short OUT behind.
#pragma once

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

namespace toolsupport {

namespace partfiles {

// The part files open now, removed by the signal handler: fixed buffers,
// since a handler may only call what is safe in one (unlink, raise).
constexpr int kSlots = 4;
constexpr size_t kPathBytes = 4096;
inline char g_paths[kSlots][kPathBytes];
inline volatile std::sig_atomic_t g_used[kSlots];

inline void OnStopSignal(int sig) {
  for (int i = 0; i < kSlots; ++i)
    if (g_used[i]) unlink(g_paths[i]);
  // The default action ends the process as the signal would have.
  signal(sig, SIG_DFL);
  raise(sig);
}

// A signal the tool was started ignoring (nohup's SIGHUP, SIGINT in a
// shell's background job) stays ignored.
inline void InstallHandlers() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  struct sigaction action {};
  action.sa_handler = OnStopSignal;
  sigemptyset(&action.sa_mask);
  for (int sig : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&action.sa_mask, sig);
  for (int sig : {SIGINT, SIGTERM, SIGHUP}) {
    struct sigaction before {};
    if (sigaction(sig, nullptr, &before) == 0 && before.sa_handler == SIG_IGN) continue;
    sigaction(sig, &action, nullptr);
  }
  // A write past the file-size limit (ulimit -f) fails with EFBIG and is
  // told like any other instead of ending the tool without a word.
  signal(SIGXFSZ, SIG_IGN);
}

// The slot now holding path, or -1 when all are taken or the path is too
// long to keep (the file is then not removed on a signal).
inline int Hold(const std::string& path) {
  InstallHandlers();
  if (path.size() >= kPathBytes) return -1;
  for (int i = 0; i < kSlots; ++i)
    if (!g_used[i]) {
      std::memcpy(g_paths[i], path.c_str(), path.size() + 1);
      g_used[i] = 1;
      return i;
    }
  return -1;
}

inline void Release(int slot) {
  if (slot >= 0) g_used[slot] = 0;
}

}  // namespace partfiles

class PartFile {
 public:
  // Opens OUT.part for writing ("w+b" reads back what was written too).
  explicit PartFile(const std::string& path, const char* mode = "wb")
      : path_(path), part_(path + ".part") {
    slot_ = partfiles::Hold(part_);
    file_ = std::fopen(part_.c_str(), mode);
    if (!file_) Drop();
  }
  ~PartFile() { Drop(); }
  PartFile(const PartFile&) = delete;
  PartFile& operator=(const PartFile&) = delete;

  std::FILE* get() const { return file_; }
  bool Write(const void* data, size_t size) {
    if (!file_) return false;
    if (!failed_ && size > 0 && std::fwrite(data, 1, size, file_) != size) {
      failed_ = true;
      error_ = errno;
    }
    return !failed_;
  }
  // Why a write or the close failed ("File too large", "No space left on
  // device", ...).
  const char* Why() const { return std::strerror(error_ ? error_ : EIO); }
  // Closes the part file and gives it its own name; false (and nothing
  // left behind) when anything of it could not be written.
  bool Commit() {
    if (!file_) return false;
    const bool closed = std::fclose(file_) == 0;
    if (!closed && !error_) error_ = errno;
    file_ = nullptr;
    if (failed_ || !closed || std::rename(part_.c_str(), path_.c_str()) != 0) {
      Drop();
      return false;
    }
    partfiles::Release(slot_);
    slot_ = -1;
    committed_ = true;
    return true;
  }
  // Removes the part file.
  void Drop() {
    if (file_) std::fclose(file_);
    file_ = nullptr;
    if (!committed_) std::remove(part_.c_str());
    partfiles::Release(slot_);
    slot_ = -1;
  }

 private:
  std::string path_, part_;
  std::FILE* file_ = nullptr;
  int slot_ = -1;
  bool failed_ = false;
  int error_ = 0;
  bool committed_ = false;
};

// What AppendFile did: the bytes it copied, whether the input could not be
// opened or a read of it failed, and whether the part file refused a write
// (the copy stops there).
struct Appended {
  unsigned long long bytes = 0;
  bool readFailed = false;
  bool writeFailed = false;
};

// Appends the file at `path` to `out` a megabyte at a time.
inline Appended AppendFile(PartFile& out, const char* path) {
  Appended result;
  std::FILE* in = std::fopen(path, "rb");
  if (!in) {
    result.readFailed = true;
    return result;
  }
  constexpr size_t kPiece = size_t{1} << 20;
  const std::unique_ptr<char[]> piece(new char[kPiece]);
  for (size_t got = 0; (got = std::fread(piece.get(), 1, kPiece, in)) > 0; result.bytes += got) {
    if (!out.Write(piece.get(), got)) {
      result.writeFailed = true;
      break;
    }
  }
  result.readFailed = std::ferror(in) != 0;
  std::fclose(in);
  return result;
}

// A whole file written through a part file.
inline bool WritePartFile(const std::string& path, const void* data, size_t size) {
  PartFile out(path);
  return out.Write(data, size) && out.Commit();
}

}  // namespace toolsupport
