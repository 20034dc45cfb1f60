#include "platform/file_view.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/files.h"
#include "support/temp_dir.h"

namespace {

using testsupport::TempDir;
using File = std::unique_ptr<FILE, int (*)(FILE*)>;

// Bytes that differ from page to page, none of them zero.
std::string Pattern(size_t bytes) {
  std::string s(bytes, '\0');
  for (size_t i = 0; i < bytes; ++i) s[i] = static_cast<char>(1 + (i * 7 + i / 4096) % 250);
  return s;
}

File Open(const std::string& rel) { return File(platform::FileOpen(rel, "rb"), std::fclose); }

TEST(FileView, MapsTheRangeFromThePositionToTheLimitOrTheEnd) {
  TempDir dir;
  const std::string bytes = Pattern(3 * 4096 + 123);
  dir.Write("f.bin", bytes);
  struct Case {
    long at;
    int64_t limit;
    size_t size;
  } cases[] = {
      {0, -1, bytes.size()},           // the whole file
      {5000, -1, bytes.size() - 5000},  // from inside a page to the end
      {4096, 100, 100},                 // a pack member on a page boundary
      {4097, 8192, 8192},               // one across pages
      {10, int64_t{1} << 40, bytes.size() - 10},  // a limit past the end ends at the end
  };
  for (const Case& c : cases) {
    File f = Open("f.bin");
    ASSERT_TRUE(f);
    ASSERT_EQ(std::fseek(f.get(), c.at, SEEK_SET), 0);
    platform::FileView view;
    ASSERT_TRUE(view.Map(f.get(), c.limit)) << c.at;
    ASSERT_EQ(view.Size(), c.size) << c.at;
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(view.Data()), view.Size()),
              bytes.substr(static_cast<size_t>(c.at), c.size))
        << c.at;
    EXPECT_EQ(std::ftell(f.get()), c.at) << "the position stays";
    EXPECT_FALSE(view.Cut());
  }
}

TEST(FileView, WhatCannotBeMappedIsRefusedForTheCallerToRead) {
  TempDir dir;
  dir.Write("empty.bin", "");
  dir.Write("short.bin", "abc");
  platform::FileView view;
  File empty = Open("empty.bin");
  EXPECT_FALSE(view.Map(empty.get(), -1)) << "an empty file";
  File shorter = Open("short.bin");
  ASSERT_EQ(std::fseek(shorter.get(), 3, SEEK_SET), 0);
  EXPECT_FALSE(view.Map(shorter.get(), -1)) << "nothing left after the position";
  EXPECT_FALSE(view.Map(shorter.get(), 0)) << "an empty member";
  EXPECT_FALSE(view.Map(nullptr, -1));
  int ends[2];
  ASSERT_EQ(::pipe(ends), 0);
  FILE* pipe = ::fdopen(ends[0], "rb");
  ASSERT_NE(pipe, nullptr);
  ::write(ends[1], "xyz", 3);
  EXPECT_FALSE(view.Map(pipe, -1)) << "a pipe";
  std::fclose(pipe);
  ::close(ends[1]);
  EXPECT_EQ(view.Data(), nullptr);
}

// Another program cuts the file right after it is mapped: the pages beyond
// its new end read as zeros and the view says it was cut, where reading
// them would otherwise end the process with SIGBUS.
TEST(FileView, AFileCutWhileMappedReadsZerosAndSaysSo) {
  TempDir dir;
  const std::string bytes = Pattern(6 * 4096);
  dir.Write("f.bin", bytes);
  const std::string host = dir / "f.bin";
  platform::OnFileViewMapped([&](int) { std::filesystem::resize_file(host, 4096 + 10); });
  File f = Open("f.bin");
  platform::FileView view;
  const bool mapped = view.Map(f.get(), -1);
  platform::OnFileViewMapped({});
  ASSERT_TRUE(mapped);
  ASSERT_EQ(view.Size(), bytes.size());
  unsigned sum = 0;
  for (size_t i = 0; i < view.Size(); ++i) sum += view.Data()[i];
  EXPECT_TRUE(view.Cut());
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(view.Data()), 4096 + 10),
            bytes.substr(0, 4096 + 10));
  for (size_t page = 2; page < 6; ++page) EXPECT_EQ(view.Data()[page * 4096 + 17], 0) << page;
  EXPECT_GT(sum, 0u);
  // A later view of the same file is whole again.
  platform::FileView next;
  std::rewind(f.get());
  ASSERT_TRUE(next.Map(f.get(), -1));
  EXPECT_EQ(next.Size(), size_t{4096 + 10});
  EXPECT_FALSE(next.Cut());
}

// A SIGBUS that is not a view's still ends the process as it did.
TEST(FileView, AnotherBusErrorStillEndsTheProcess) {
  TempDir dir;
  dir.Write("f.bin", Pattern(4096));
  File f = Open("f.bin");
  platform::FileView view;
  ASSERT_TRUE(view.Map(f.get(), -1));  // the handler is in place
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // A mapping of the program's own, read beyond the file's new end.
    void* own = ::mmap(nullptr, 4096, PROT_READ, MAP_SHARED, ::fileno(f.get()), 0);
    if (own == MAP_FAILED) ::_exit(2);
    std::filesystem::resize_file(dir / "f.bin", 0);
    const volatile unsigned char* byte = static_cast<const unsigned char*>(own);
    ::_exit(byte[10] == 0 ? 3 : 4);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status));
  EXPECT_EQ(WTERMSIG(status), SIGBUS);
}

}  // namespace
