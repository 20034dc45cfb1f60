// CMessagePageStore: the message page's lines, their typed and measured
// cells and their cut-in marks.
#include "mode/messagepagestore.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "message/textprint.h"
#include "setup/text.h"

CMessagePageStore::CMessagePageStore() {
  for (int i = 0; i < kLines; ++i) ClearLine(i);
}

std::string CMessagePageStore::Cut(const char* bytes, size_t length) {
  // At most 255 bytes are copied; CopyCp932Cut then cuts to 254 without splitting a character, and
  // the result runs up to the first NUL.
  std::string s(bytes, std::min<size_t>(length, static_cast<size_t>(kLineMax) + 1));
  std::vector<char> out(s.size() + 1);
  setup::CopyCp932Cut(out.data(), s.c_str(), kLineMax);
  return out.data();
}

void CMessagePageStore::ClearLine(int i) {
  typed_[i] = 0;
  // -1 marks a line as not measured yet, which IsComplete treats as incomplete.
  total_[i] = -1;
  marks_[2 * i] = marks_[2 * i + 1] = 0;
}

void CMessagePageStore::SetLine(int i, const char* bytes, size_t size) {
  if (!Valid(i)) return;
  std::memset(lines_[i], 0, kLineSize);
  if (!bytes) return;
  // strnlen stops at size, so a saved line without a NUL is not read past its buffer.
  const std::string line = Cut(bytes, strnlen(bytes, size));
  std::memcpy(lines_[i], line.data(), line.size());
}

void CMessagePageStore::SetSavedCount(int n) {
  count_ = std::clamp(n, 0, kLines);
  // A group that reaches past the held lines would draw lines that are not
  // there.
  for (int i = 0; i < kLines; ++i)
    if (marks_[2 * i + 1] > 0 && i + marks_[2 * i + 1] > count_) marks_[2 * i] = marks_[2 * i + 1] = 0;
}

void CMessagePageStore::NewPage() {
  count_ = 0;
  for (int i = 0; i < kLines; ++i) ClearLine(i);
}

const char* CMessagePageStore::Append(const std::string& line) {
  char* slot = lines_[count_];
  std::memset(slot, 0, kLineSize);
  std::memcpy(slot, line.data(), line.size());
  ClearLine(count_);
  ++count_;
  return slot;
}

const char* CMessagePageStore::JoinLast(const std::string& line) {
  // Needs at least one line held; the joined line's typed count is kept and it is measured again
  // at once.
  char* last = lines_[count_ - 1];
  const std::string whole = Cut((std::string(last) + line).c_str(), std::strlen(last) + line.size());
  std::memset(last, 0, kLineSize);
  std::memcpy(last, whole.data(), whole.size());
  total_[count_ - 1] = CTextPrint::GetTextLength(last);
  return last;
}

void CMessagePageStore::DropFirst() {
  for (int i = 0; i < kLines - 1; ++i) {
    typed_[i] = typed_[i + 1];
    total_[i] = total_[i + 1];
    // Marks move up by two words, one line's pair at a time.
    marks_[2 * i] = marks_[2 * i + 2];
    marks_[2 * i + 1] = marks_[2 * i + 3];
    std::memcpy(lines_[i], lines_[i + 1], kLineSize);
  }
  ClearLine(kLines - 1);
  std::memset(lines_[kLines - 1], 0, kLineSize);
  --count_;
}

void CMessagePageStore::Limit(int n) { count_ = std::min(count_, n); }

void CMessagePageStore::MarkLast(int lines, int chara) {
  for (int k = 1; k <= lines && count_ - k >= 0; ++k) {
    marks_[2 * (count_ - k)] = chara;
    marks_[2 * (count_ - k) + 1] = k;
  }
}

void CMessagePageStore::ResumeTyping() {
  // A line never measured (-1) counts as typed from 0.
  for (int i = 0; i < count_; ++i) typed_[i] = std::max(total_[i], 0);
  if (count_ > 0) total_[count_ - 1] = -1;
}

void CMessagePageStore::RestartTyping() {
  for (int i = 0; i < kLines; ++i) {
    typed_[i] = 0;
    total_[i] = -1;
  }
}

void CMessagePageStore::SaveMarks(int* out) const {
  if (out) std::memcpy(out, marks_, sizeof(marks_));
}

void CMessagePageStore::LoadMarks(const int* in) {
  if (!in) return;
  for (int i = 0; i < kLines; ++i) {
    const int c = in[2 * i], k = in[2 * i + 1];
    const bool sound = c > 0 && k > 0 && k <= kLines - i;
    marks_[2 * i] = sound ? c : 0;
    marks_[2 * i + 1] = sound ? k : 0;
  }
}
