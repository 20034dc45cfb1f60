/*
 * ByteReader reads bounded byte ranges and little-endian integers from a FILE, starting where the
 * FILE stands. The stream constructor keeps the FILE and records that start as base_; the buffered
 * one reads the whole range into caller memory at once and falls back to the stream form when it
 * cannot. pos_ is an offset from that start, bounded by size_. Read, Skip and Seek keep the FILE
 * position at base_ + pos_ in stream mode, and every typed reader goes through Read.
 */
#include "platform/bytereader.h"

#include <errno.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>

#include "platform/bytes.h"

namespace platform {

// size_ is the bytes from here to the end, capped by a non-negative limit: here 100, end 1100 and
// limit 300 give 300. Any ftell or fseek failure leaves file_ null.
ByteReader::ByteReader(FILE* file, int64_t limit) : file_(file) {
  if (!file) return;
  const long here = std::ftell(file);
  if (here < 0) {
    file_ = nullptr;
    return;
  }
  base_ = here;
  int64_t toEnd = -1;
  if (std::fseek(file, 0, SEEK_END) == 0) {
    const long end = std::ftell(file);
    if (end >= here) toEnd = end - here;
  }
  if (std::fseek(file, here, SEEK_SET) != 0 || toEnd < 0) {
    file_ = nullptr;
    return;
  }
  size_ = limit >= 0 && limit < toEnd ? limit : toEnd;
}

// Only a regular file has a meaningful fstat size; pread also leaves the FILE position where it
// was.
ByteReader::ByteReader(FILE* file, int64_t limit, void* buffer, size_t capacity) {
  struct stat info {};
  const int fd = file ? ::fileno(file) : -1;
  const off_t here = fd >= 0 ? ::ftello(file) : -1;
  if (here >= 0 && ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) {
    int64_t length = info.st_size > here ? static_cast<int64_t>(info.st_size - here) : 0;
    if (limit >= 0 && limit < length) length = limit;
    if (static_cast<uint64_t>(length) <= capacity) {
      // A file made shorter meanwhile gives what it still holds.
      auto* out = static_cast<uint8_t*>(buffer);
      size_t got = 0;
      while (got < static_cast<size_t>(length)) {
        const ssize_t n = ::pread(fd, out + got, static_cast<size_t>(length) - got,
                                  here + static_cast<off_t>(got));
        // A signal interruption is retried, and end of file or an error stops with what was read.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        got += static_cast<size_t>(n);
      }
      data_ = out;
      size_ = static_cast<int64_t>(got);
      return;
    }
  }
  *this = ByteReader(file, limit);
}

bool ByteReader::Read(void* out, size_t n) {
  if (!Fits(n)) return false;
  if (n == 0) return true;
  if (file_) {
    if (std::fread(out, 1, n, file_) != n) {
      // The file held less than it claimed: nothing more is read from it.
      size_ = pos_;
      std::fseek(file_, base_ + pos_, SEEK_SET);
      return false;
    }
  } else {
    std::memcpy(out, data_ + pos_, n);
  }
  pos_ += static_cast<int64_t>(n);
  return true;
}

bool ByteReader::Skip(size_t n) {
  if (!Fits(n)) return false;
  return Seek(pos_ + static_cast<int64_t>(n));
}

bool ByteReader::Seek(int64_t offset) {
  if (offset < 0 || offset > size_) return false;
  // An offset equal to size_ is allowed and means the end.
  if (file_ && std::fseek(file_, static_cast<long>(base_ + offset), SEEK_SET) != 0) return false;
  pos_ = offset;
  return true;
}

bool ByteReader::U8(uint8_t* v) { return Read(v, 1); }

bool ByteReader::U16(uint16_t* v) {
  uint8_t b[2];
  if (!Read(b, 2)) return false;
  *v = GetLE16(b);
  return true;
}

bool ByteReader::U16BE(uint16_t* v) {
  uint8_t b[2];
  if (!Read(b, 2)) return false;
  *v = static_cast<uint16_t>(b[0] << 8 | b[1]);
  return true;
}

bool ByteReader::U32(uint32_t* v) {
  uint8_t b[4];
  if (!Read(b, 4)) return false;
  *v = GetLE32(b);
  return true;
}

bool ByteReader::I32(int32_t* v) {
  uint32_t u;
  if (!U32(&u)) return false;
  *v = static_cast<int32_t>(u);
  return true;
}

const uint8_t* ByteReader::Take(size_t n) {
  if (!Fits(n)) return nullptr;
  if (!file_) {
    const uint8_t* p = data_ + pos_;
    pos_ += static_cast<int64_t>(n);
    return p;
  }
  // In stream mode the pointer is into taken_, so it stays valid only until the next Take.
  taken_.resize(n ? n : 1);  // never null, even for nothing
  if (!Read(taken_.data(), n)) return nullptr;
  return taken_.data();
}

bool ByteReader::ReadRest(std::vector<uint8_t>* out) {
  // On failure out is cleared rather than left half filled.
  out->resize(static_cast<size_t>(Remaining()));
  if (Read(out->data(), out->size())) return true;
  out->clear();
  return false;
}

bool ByteReader::U32At(const void* data, size_t size, size_t offset, uint32_t* v) {
  // Written so that offset + 4 cannot wrap around.
  if (offset > size || size - offset < 4) return false;
  *v = GetLE32(static_cast<const uint8_t*>(data) + offset);
  return true;
}

bool ByteReader::I32At(const void* data, size_t size, size_t offset, int32_t* v) {
  uint32_t u;
  if (!U32At(data, size, offset, &u)) return false;
  *v = static_cast<int32_t>(u);
  return true;
}

}  // namespace platform
