// ByteReader: the bounded little-endian reader of every binary parser.
#include "platform/bytereader.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

const std::vector<uint8_t> kBytes = {0x01, 0x02, 0x03, 0x04, 0xFE, 0xFF, 0xFF, 0xFF, 0x10, 0x20};

// The same checks over a span and over a file region holding the same bytes.
void ReadsFieldsAndStopsAtTheEnd(platform::ByteReader& r) {
  ASSERT_EQ(r.Size(), 10);
  uint32_t u = 0;
  int32_t i = 0;
  uint16_t s = 0;
  ASSERT_TRUE(r.U32(&u));
  EXPECT_EQ(u, 0x04030201u);
  ASSERT_TRUE(r.I32(&i));
  EXPECT_EQ(i, -2);
  // Four bytes are asked, two remain: false, nothing consumed.
  EXPECT_FALSE(r.U32(&u));
  EXPECT_EQ(r.Remaining(), 2);
  EXPECT_FALSE(r.Skip(3));
  EXPECT_EQ(r.Position(), 8);
  ASSERT_TRUE(r.U16(&s));
  EXPECT_EQ(s, 0x2010);
  EXPECT_TRUE(r.AtEnd());
  uint8_t b = 0;
  EXPECT_FALSE(r.U8(&b));
  EXPECT_EQ(r.Take(1), nullptr);
  EXPECT_NE(r.Take(0), nullptr);
  // Seeking stays inside; big-endian words for JPEG.
  EXPECT_FALSE(r.Seek(11));
  EXPECT_FALSE(r.Seek(-1));
  ASSERT_TRUE(r.Seek(8));
  ASSERT_TRUE(r.U16BE(&s));
  EXPECT_EQ(s, 0x1020);
  ASSERT_TRUE(r.Seek(2));
  const uint8_t* view = r.Take(3);
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view[0], 0x03);
  EXPECT_EQ(view[2], 0xFE);
  std::vector<uint8_t> rest;
  ASSERT_TRUE(r.ReadRest(&rest));
  EXPECT_EQ(rest, std::vector<uint8_t>(kBytes.begin() + 5, kBytes.end()));
}

TEST(ByteReader, SpanFieldsStopAtTheEnd) {
  platform::ByteReader r(kBytes);
  ReadsFieldsAndStopsAtTheEnd(r);
  uint32_t v = 0;
  EXPECT_TRUE(platform::ByteReader::U32At(kBytes.data(), kBytes.size(), 6, &v));
  EXPECT_EQ(v, 0x2010FFFFu);
  EXPECT_FALSE(platform::ByteReader::U32At(kBytes.data(), kBytes.size(), 7, &v));
  EXPECT_FALSE(platform::ByteReader::U32At(kBytes.data(), kBytes.size(), 100, &v));
  platform::ByteReader empty;
  EXPECT_FALSE(empty.U8(reinterpret_cast<uint8_t*>(&v)));
}

// A temporary file holding kBytes with three bytes before them and three
// after: a pack entry. Null when none can be made.
FILE* EntryFile() {
  FILE* f = std::tmpfile();
  if (!f) return nullptr;
  std::fwrite("abc", 1, 3, f);
  std::fwrite(kBytes.data(), 1, kBytes.size(), f);
  std::fwrite("xyz", 1, 3, f);
  std::fflush(f);
  return f;
}

TEST(ByteReader, FileRegionsEndAtTheirLimitOrTheFileEnd) {
  FILE* f = EntryFile();
  ASSERT_NE(f, nullptr);
  ASSERT_EQ(std::fseek(f, 3, SEEK_SET), 0);
  platform::ByteReader entry(f, 10);
  ReadsFieldsAndStopsAtTheEnd(entry);

  // Without a limit the region runs to the end of the file; a limit past
  // the end is cut to it.
  ASSERT_EQ(std::fseek(f, 3, SEEK_SET), 0);
  EXPECT_EQ(platform::ByteReader(f, -1).Size(), 13);
  ASSERT_EQ(std::fseek(f, 3, SEEK_SET), 0);
  EXPECT_EQ(platform::ByteReader(f, 1000).Size(), 13);

  // A file that shrinks under the reader gives false, not old bytes.
  ASSERT_EQ(std::fseek(f, 0, SEEK_SET), 0);
  platform::ByteReader whole(f, -1);
  ASSERT_EQ(whole.Size(), 16);
  std::fflush(f);
  ASSERT_EQ(::ftruncate(fileno(f), 4), 0);
  uint8_t buffer[8];
  EXPECT_FALSE(whole.Read(buffer, 8));
  EXPECT_FALSE(whole.Read(buffer, 1));
  std::fclose(f);
}

// A region that fits the caller's buffer is read into it in one call and
// the reader works over memory (Take hands out the buffer's bytes); a larger
// one, or a stream that is not a regular file, is read through the file.
TEST(ByteReader, ARegionThatFitsTheBufferIsReadIntoItWhole) {
  FILE* f = EntryFile();
  ASSERT_NE(f, nullptr);
  struct Case {
    int64_t limit;
    size_t capacity;
    bool inMemory;
  } cases[] = {
      {10, 10, true},    // a pack entry that just fits
      {10, 64, true},
      {-1, 13, true},    // to the end of the file
      {10, 9, false},    // one byte too many: through the file
      {1000, 12, false},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(std::fseek(f, 3, SEEK_SET), 0);
    std::vector<uint8_t> buffer(64, 0xAA);
    platform::ByteReader r(f, c.limit, buffer.data(), c.capacity);
    EXPECT_EQ(r.InMemory(), c.inMemory) << c.capacity;
    EXPECT_EQ(r.Size(), c.limit == 10 ? 10 : 13) << c.capacity;
    const uint8_t* taken = r.TakeOrRead(10, buffer.data());
    ASSERT_NE(taken, nullptr) << c.capacity;
    EXPECT_EQ(taken, buffer.data()) << "the bytes are the buffer's";
    EXPECT_EQ(std::vector<uint8_t>(taken, taken + 10), kBytes) << c.capacity;
  }
  // What is read is what the file still holds.
  ASSERT_EQ(std::fseek(f, 3, SEEK_SET), 0);
  ASSERT_EQ(::ftruncate(fileno(f), 8), 0);
  uint8_t buffer[32];
  platform::ByteReader cut(f, 10, buffer, sizeof buffer);
  EXPECT_EQ(cut.Size(), 5);
  EXPECT_EQ(cut.TakeOrRead(6, buffer), nullptr);
  std::fclose(f);

  int ends[2];
  ASSERT_EQ(::pipe(ends), 0);
  ASSERT_EQ(::write(ends[1], kBytes.data(), kBytes.size()), static_cast<ssize_t>(kBytes.size()));
  ::close(ends[1]);
  FILE* pipe = ::fdopen(ends[0], "rb");
  ASSERT_NE(pipe, nullptr);
  // A stream without positions is not read ahead; as through the file, it
  // gives nothing.
  platform::ByteReader stream(pipe, -1, buffer, sizeof buffer);
  EXPECT_EQ(stream.Size(), 0);
  std::fclose(pipe);
}

}  // namespace
