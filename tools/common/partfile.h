// An output file written under a temporary name, "OUT.part", which takes
// its own name only when the whole file was written: a tool that fails, or
// is stopped by SIGINT, SIGTERM or SIGHUP, leaves neither a part file nor a
// cut-short OUT behind. The part file is always a new file: whatever has
// that name already (a part file a killed tool left, a symbolic link, a
// second name of another file) loses the name and is neither followed nor
// written.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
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
  // Makes OUT.part anew and opens it for writing ("w+b" reads back what
  // was written too).
  explicit PartFile(const std::string& path, const char* mode = "wb")
      : path_(path), part_(path + ".part") {
    slot_ = partfiles::Hold(part_);
    const int fd = CreateNew(part_);
    made_ = fd >= 0;
    file_ = made_ ? fdopen(fd, mode) : nullptr;
    if (!file_) {
      error_ = errno;
      stage_ = Stage::kMake;
      if (made_) close(fd);
      Drop();
    }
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
  // Why the file could not be written, for the line that says so: the
  // part file could not be made ("its part file OUT.part cannot be made
  // (Is a directory)"), a write or the close failed ("No space left on
  // device", "File too large", ...), or the part file could not take the
  // name.
  std::string Why() const {
    const std::string text = std::strerror(error_ ? error_ : EIO);
    if (stage_ == Stage::kMake) return "its part file " + part_ + " cannot be made (" + text + ")";
    if (stage_ == Stage::kName) return part_ + " cannot take the name " + path_ + " (" + text + ")";
    return text;
  }
  // Closes the part file and gives it its own name; false (and nothing
  // left behind) when anything of it could not be written.
  bool Commit() {
    if (!file_) return false;
    const bool closed = std::fclose(file_) == 0;
    if (!closed && !error_) error_ = errno;
    file_ = nullptr;
    if (failed_ || !closed) {
      Drop();
      return false;
    }
    if (std::rename(part_.c_str(), path_.c_str()) != 0) {
      error_ = errno;
      stage_ = Stage::kName;
      Drop();
      return false;
    }
    partfiles::Release(slot_);
    slot_ = -1;
    committed_ = true;
    return true;
  }
  // True once Commit gave the file its name.
  bool Committed() const { return committed_; }
  // Removes the part file.
  void Drop() {
    if (file_) std::fclose(file_);
    file_ = nullptr;
    // Only the file made here is removed, never what stood at its name.
    if (made_ && !committed_) unlink(part_.c_str());
    made_ = false;
    partfiles::Release(slot_);
    slot_ = -1;
  }

 private:
  // A new file at `part`, made with exclusive creation, so that no link
  // there is followed and no file of another name is truncated: a name
  // already there is removed first (a folder is not). -1 with errno.
  static int CreateNew(const std::string& part) {
    for (int tries = 0; tries < 8; ++tries) {
      const int fd = open(part.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
      if (fd >= 0 || errno != EEXIST) return fd;
      struct stat there;
      if (lstat(part.c_str(), &there) == 0 && S_ISDIR(there.st_mode)) {
        errno = EISDIR;
        return -1;
      }
      if (unlink(part.c_str()) != 0 && errno != ENOENT) return -1;
    }
    errno = EEXIST;
    return -1;
  }

  // Where a failure came: making the part file, writing it, naming it.
  enum class Stage { kWrite, kMake, kName };

  std::string path_, part_;
  std::FILE* file_ = nullptr;
  Stage stage_ = Stage::kWrite;
  int slot_ = -1;
  bool failed_ = false;
  int error_ = 0;
  bool made_ = false;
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

// A whole file written through a part file; false with why (PartFile::Why)
// when it could not be.
inline bool WritePartFile(const std::string& path, const void* data, size_t size, std::string* why = nullptr) {
  PartFile out(path);
  if (out.Write(data, size) && out.Commit()) return true;
  if (why) *why = out.Why();
  return false;
}

}  // namespace toolsupport
