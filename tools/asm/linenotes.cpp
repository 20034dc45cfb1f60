#include "tools/asm/linenotes.h"

#include <algorithm>
#include <cstdint>
#include <queue>
#include <string>

#include "platform/bytes.h"

namespace zasm {

namespace {

// A note in the file: its line (4 bytes), 1 for an error, the text's
// length (4 bytes) and the text; integers little-endian.
void PutU32(std::string* out, uint32_t v) {
  uint8_t bytes[4];
  platform::SetLE32(bytes, v);
  out->append(reinterpret_cast<const char*>(bytes), sizeof bytes);
}

// Reads one run back a piece at a time.
class RunReader {
 public:
  RunReader(std::FILE* file, long long offset, size_t count) : file_(file), at_(offset), left_(count) {}

  // The next note of the run; false at its end or when the file fails
  // (*failed then says so).
  bool Next(Note* note, bool* failed) {
    if (left_ == 0) return false;
    unsigned char head[9];
    if (!Take(head, sizeof head)) {
      *failed = true;
      return false;
    }
    note->line = platform::GetLE32Signed(head);
    note->error = head[4] != 0;
    note->text.resize(platform::GetLE32(head + 5));
    if (!Take(note->text.data(), note->text.size())) {
      *failed = true;
      return false;
    }
    --left_;
    return true;
  }

 private:
  bool Take(void* to, size_t n) {
    auto* out = static_cast<char*>(to);
    while (n > 0) {
      if (used_ == buffer_.size()) {
        buffer_.resize(16384);
        if (std::fseek(file_, static_cast<long>(at_), SEEK_SET) != 0) return false;
        buffer_.resize(std::fread(buffer_.data(), 1, buffer_.size(), file_));
        at_ += static_cast<long long>(buffer_.size());
        used_ = 0;
        if (buffer_.empty()) return false;
      }
      const size_t k = std::min(n, buffer_.size() - used_);
      std::copy_n(buffer_.data() + used_, k, out);
      used_ += k;
      out += k;
      n -= k;
    }
    return true;
  }

  std::FILE* file_;
  long long at_;
  size_t left_;
  std::string buffer_;
  size_t used_ = 0;
};

}  // namespace

LineOrderedNotes::LineOrderedNotes(size_t runBytes) : runBytes_(runBytes) {}

LineOrderedNotes::~LineOrderedNotes() {
  if (spill_) std::fclose(spill_);
}

void LineOrderedNotes::Add(Note note) {
  pendingBytes_ += sizeof(Note) + note.text.size();
  pending_.push_back(std::move(note));
  if (pendingBytes_ >= runBytes_ && !Spill()) failed_ = true;
}

// The notes held, sorted by line, go to the end of the file as a run.
bool LineOrderedNotes::Spill() {
  std::stable_sort(pending_.begin(), pending_.end(), [](const Note& a, const Note& b) { return a.line < b.line; });
  if (!spill_) spill_ = std::tmpfile();
  const long long start = spillEnd_;
  bool ok = spill_ && std::fseek(spill_, static_cast<long>(spillEnd_), SEEK_SET) == 0;
  std::string bytes;
  for (const Note& note : pending_) {
    if (!ok) break;
    bytes.clear();
    PutU32(&bytes, static_cast<uint32_t>(note.line));
    bytes.push_back(note.error ? 1 : 0);
    PutU32(&bytes, static_cast<uint32_t>(note.text.size()));
    bytes += note.text;
    ok = std::fwrite(bytes.data(), 1, bytes.size(), spill_) == bytes.size();
    spillEnd_ += static_cast<long long>(bytes.size());
  }
  ok = ok && std::fflush(spill_) == 0;
  if (ok) runs_.push_back({start, pending_.size()});
  pending_.clear();
  pending_.shrink_to_fit();
  pendingBytes_ = 0;
  return ok;
}

bool LineOrderedNotes::Tell(const std::function<void(const Note&)>& tell) {
  std::stable_sort(pending_.begin(), pending_.end(), [](const Note& a, const Note& b) { return a.line < b.line; });
  std::vector<RunReader> readers;
  for (const Run& run : runs_) readers.emplace_back(spill_, run.start, run.count);
  // The merge: the smallest line first, ties to the earlier run; the notes
  // still held are the last run.
  const size_t held = readers.size();
  std::vector<Note> heads(held + 1);
  std::vector<bool> live(held + 1, false);
  bool failed = failed_;
  size_t next = 0;  // the next held note
  auto advance = [&](size_t r) {
    if (r < held) {
      live[r] = readers[r].Next(&heads[r], &failed);
    } else {
      live[r] = next < pending_.size();
      if (live[r]) heads[r] = std::move(pending_[next++]);
    }
  };
  using Entry = std::pair<int, size_t>;  // (line, run)
  std::priority_queue<Entry, std::vector<Entry>, std::greater<Entry>> order;
  for (size_t r = 0; r <= held; ++r) {
    advance(r);
    if (live[r]) order.push({heads[r].line, r});
  }
  while (!order.empty()) {
    const size_t r = order.top().second;
    order.pop();
    tell(heads[r]);
    advance(r);
    if (live[r]) order.push({heads[r].line, r});
  }
  pending_.clear();
  return !failed;
}

}  // namespace zasm
