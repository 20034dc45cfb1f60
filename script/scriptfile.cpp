#include "script/scriptfile.h"

#include <algorithm>
#include <bit>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>

#include "platform/bytereader.h"
#include "platform/bytes.h"
#include "platform/codec.h"
#include "platform/files.h"
#include "platform/system.h"
#include "script/codes.h"
#include "script/fingerprint.h"
#include "script/scriptcheck.h"
#include "setup/text.h"

using namespace script;

// Texts are read straight out of the word buffer.
static_assert(std::endian::native == std::endian::little);

namespace {

// Zero words kept after the loaded ones, so a string that starts inside
// the file always ends inside the buffer.
constexpr int kPadWords = 16;

}  // namespace

void CScriptErrorRing::Add(const char* message) {
  setup::CopyCp932Cut(messages_[index_], message, kLength - 1);
  if (count_ < kSlots - 1) ++count_;
  index_ = (index_ + 1) % kSlots;
  flag_ = 1;
}

void CScriptErrorRing::Addf(const char* format, ...) {
  char text[kLength];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof(text), format, args);
  va_end(args);
  Add(text);
}

const char* CScriptErrorRing::Get(int back) const {
  if (back < 0 || back >= kSlots) return "";
  return messages_[(index_ - 1 - back + 2 * kSlots) % kSlots];
}

CScriptFile::CScriptFile(CScriptErrorRing* errors, int capacity) : errors_(errors) {
  if (capacity == -1) capacity = kDefaultCapacity;
  if (capacity < 0) capacity = 0;
  if (capacity > kMaxCapacity) capacity = kMaxCapacity;
  Allocate(capacity);
}

CScriptFile::~CScriptFile() { Free(); }

void CScriptFile::Free() {
  delete[] words_;
  words_ = nullptr;
  capacity_ = 0;
  Clear();
}

bool CScriptFile::Allocate(int capacity) {
  delete[] words_;
  // Left uncleared: nothing reads a word the last load did not write (every
  // read stops at the loaded count, and the load writes the zero words after
  // it), so a large buffer costs only the pages a script fills.
  words_ = new (std::nothrow) int32_t[static_cast<size_t>(capacity) + kPadWords];
  capacity_ = words_ ? capacity : 0;
  return words_ != nullptr;
}

void CScriptFile::Clear() {
  count_ = 0;
  loaded_ = false;
  name_[0] = '\0';
  messageTable_ = stringTable_ = constantTable_ = 0;
  labelCount_ = labelTable_ = labelBase_ = 0;
}

// Reads up to capacity words and undoes the XOR; -1 when the file cannot be
// opened or read.
int CScriptFile::ReadFile(const char* name) {
  FILE* file = platform::FileOpen(name, "rb");
  if (!file) return -1;
  if (!words_) {
    std::fclose(file);
    return 0;
  }
  platform::ByteReader in(file, int64_t{capacity_} * 4);
  size_t read = 0;
  uint32_t word = 0;
  while (read < static_cast<size_t>(capacity_) && in.U32(&word))
    words_[read++] = static_cast<int32_t>(word ^ kFileKey);
  const bool failed = std::ferror(file) != 0;
  std::fclose(file);
  if (failed) return -1;
  std::memset(words_ + read, 0, kPadWords * 4);
  return static_cast<int>(read);
}

bool CScriptFile::Holds(const char* name) const { return loaded_ && name && setup::EqualNoCase(name, name_); }

int CScriptFile::Load(const char* name) {
  refusalShown_ = false;
  if (!name) {
    Clear();
    return 0;
  }
  if (Holds(name)) return 1;

  Clear();
  const int read = ReadChecked(name);
  if (read <= 0) return 0;

  count_ = read;
  const ScriptWords words = Words();
  messageTable_ = words.At(kHeaderMessageTable);
  stringTable_ = words.At(kHeaderStringTable);
  labelCount_ = words.At(kHeaderLabelCount);
  labelTable_ = words.At(kHeaderLabelTable);
  labelBase_ = words.At(kHeaderLabelBase);
  constantTable_ = words.At(kHeaderConstantTable);
  // A longer name is cut; it then never equals the name asked for, so the
  // file is read again next time.
  setup::CopyCp932Cut(name_, name, kNameLength - 1);
  // The file's bytes again, as the fingerprint folds them.
  fingerprint_ = script::kFingerprintStart;
  for (int i = 0; i < read; ++i) {
    uint8_t bytes[4];
    platform::SetLE32(bytes, static_cast<uint32_t>(words_[i]) ^ kFileKey);
    fingerprint_ = script::FoldFingerprint(fingerprint_, bytes, 4);
  }
  loaded_ = true;
  return 1;
}

// The words of the file, read whole (the buffer grown for a large one) and
// checked as the assembler's dump checks them; their count, or 0.
int CScriptFile::ReadChecked(const char* name) {
  int read = ReadFile(name);
  if (read < 0) {
    errors_->Addf("Script File not found:%s", name);
    return 0;
  }
  const long long size = platform::FileSize(name);
  if (read >= capacity_) {
    // The file filled the buffer. What its size and its header say is
    // checked before room is made for all of it: a large file whose header
    // cannot be a script's is refused without being read whole.
    std::string early = script::CheckScriptSize(static_cast<uint64_t>(std::max(size, 0LL)));
    if (early.empty() && size > 0)
      early = script::CheckScriptHeader(reinterpret_cast<const uint32_t*>(words_), static_cast<size_t>(read),
                                        static_cast<uint64_t>(size) / 4);
    if (!early.empty()) {
      Refuse(name, early, size <= 0);
      return 0;
    }
    // Make room for all of it and read again.
    const long long capacity = size < 0 ? -1 : ((size + 3) / 4 + 2047) / 1024 * 1024;
    if (capacity < 0 || capacity > kMaxCapacity) {
      errors_->Addf("Script File too large:%s", name);
      return 0;
    }
    if (!Allocate(static_cast<int>(capacity))) {
      errors_->Addf("Script File out of memory:%s", name);
      return 0;
    }
    read = ReadFile(name);
    if (read < 0 || read >= capacity_) {
      errors_->Addf("Script File read error:%s", name);
      return 0;
    }
  }
  // Checked before anything of it runs.
  std::string why = script::CheckScriptSize(static_cast<uint64_t>(std::max(size, 0LL)));
  if (why.empty())
    why = script::CheckScriptWords(reinterpret_cast<const uint32_t*>(words_), static_cast<size_t>(read));
  if (!why.empty()) {
    Refuse(name, why, size <= 0);
    return 0;
  }
  return read;
}

// A file that is there but is no compiled script: nothing of it runs.
void CScriptFile::Refuse(const char* name, const std::string& why, bool empty) {
  const std::string head = std::string(empty ? "Script File empty:" : "Script File broken:") + name;
  errors_->Add(head.c_str());
  platform::ErrorOutput((head + ": " + why).c_str());
  platform::MessageBox(nullptr, (head + "\n" + why).c_str(), "ERROR", MB_OK | MB_ICONERROR);
  refusalShown_ = true;
}

void CScriptFile::ReportLoadFailure() const {
  if (loaded_ || refusalShown_) return;
  const char* why = errors_->Get(0);
  platform::ErrorOutput(why);
  platform::MessageBox(nullptr, why, "ERROR", MB_OK | MB_ICONERROR);
}

const char* CScriptFile::TextAt(int table, int i, const char* what) const {
  int32_t start = 0;
  if (!Words().TableEntry(table, i, &start) || start < 0 || start >= count_) {
    errors_->Addf("%s %d is out of range", what, i);
    return "";
  }
  // The zero words after the loaded ones end every string.
  return reinterpret_cast<const char*>(words_ + start);
}

int CScriptFile::GetIntConstant(int i) const {
  int32_t value = 0;
  if (!Words().TableEntry(constantTable_, i, &value)) {
    errors_->Addf("constant %d is out of range", i);
    return 0;
  }
  return value;
}

bool CScriptFile::LabelTarget(int index, int* out) const {
  int32_t target = 0;
  if (index < 0 || index >= labelCount_ || !Words().TableEntry(labelTable_, index, &target)) return false;
  if (target < 0 || target >= count_) return false;
  *out = target;
  return true;
}

bool CScriptFile::HasResumeEntry(ResumeTable table, int entry) const {
  int target = 0;
  return EntryTarget(table, entry, &target);
}
