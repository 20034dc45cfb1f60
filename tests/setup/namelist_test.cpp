/*
 * Checks CNameList, a list of name slots that loads whitespace- and comma-separated tokens from
 * plain or byte-inverted files. The tests cover the tokenizer's comma rule, the 127-byte token
 * limit, the boxes and stderr lines shown on failure, and growth of the slots in steps of 100.
 * They also cover the key, column and step searches, and edits to the list. Most tests write a
 * file into the fixture's folder, load it, and compare the list's tokens, count and capacity,
 * along with the boxes shown so far. Two tests run the zor-list tool and the incremental
 * CNameListTokens splitter, and check that they split and stop exactly where Load does.
 */
#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "game_folder.h"
#include "setup/namelist.h"
#include "platform/codec.h"
#include "support/text.h"

namespace setup_test {
namespace {

using namespace std::string_literals;
using Strings = std::vector<std::string>;

std::string Repeat(const std::string& text, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += text;
  return out;
}

// Adds nothing to SetupTest; the tests rely on its helpers for writing files, inverting bytes,
// reading tokens back and collecting boxes.
class NameListTest : public SetupTest {};

TEST_F(NameListTest, TokenizerFollowsTheCommaRule) {
  struct Case {
    const char* name;
    std::string bytes;
    Strings tokens;
  };
  // Each expected vector encodes the comma rule. One comma, with any blanks, tabs, line breaks or
  // NULs around it, is a single separator. Every further comma, or a blank before a comma, yields
  // one empty token. A lone comma at the very start is swallowed, and a comma at the end adds
  // nothing.
  const Case cases[] = {
      {"blank and comma lines", "key 10\r\nname,word\r\n", {"key", "10", "name", "word"}},
      {"comma then blank", "a, b", {"a", "b"}},
      {"comma at line end", "a,\r\nb,\r\n", {"a", "b"}},
      {"two commas", "a,,b", {"a", "", "b"}},
      {"three commas", "a,,,b", {"a", "", "", "b"}},
      {"blank before comma", "a ,b", {"a", "", "b"}},
      {"blanks around comma", "a , b", {"a", "", "b"}},
      {"trailing double comma", "a,,", {"a", ""}},
      {"one leading comma is swallowed", ",a", {"a"}},
      {"two leading commas", ",,a", {"", "a"}},
      {"comma alone", ",", {}},
      {"tabs and blank lines", "a\tb\r\n\r\n\tc\n", {"a", "b", "c"}},
      {"only separators", "  \r\n\t ", {}},
      {"NUL separates", "a\0b"s, {"a", "b"}},
      {"NULs around", "\0\0a\0\0"s, {"a"}},
      {"NUL counts as a blank before a comma", "a\0,b"s, {"a", "", "b"}},
      // 0x5C and 0x41 as second bytes stay inside their characters.
      {"double-byte text", "\x83\x41,\x83\x5C \x95\x5C", {"\x83\x41", "\x83\x5C", "\x95\x5C"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Write("list.xtx", c.bytes);
    // The same bytes are also written inverted, so the second load, with its second argument true,
    // must undo the inversion and yield identical tokens.
    Write("list.fxf", Invert(c.bytes));
    CNameList plain;
    EXPECT_EQ(plain.Load("list.xtx", false, false), 1);
    EXPECT_EQ(Tokens(plain), c.tokens);
    CNameList inverted;
    EXPECT_EQ(inverted.Load("list.fxf", true, false), 1);
    EXPECT_EQ(Tokens(inverted), c.tokens);
    // One spare, empty slot follows the last token.
    EXPECT_LT(plain.GetCount(), plain.GetCapacity());
  }
  // No case may raise a box, since none of these tokens is too long.
  EXPECT_TRUE(Boxes().empty());
}

TEST_F(NameListTest, EmptyFileLoadsAndLoadsAppend) {
  Write("a.xtx", "key first\r\n");
  Write("b.xtx", "KEY second\r\nother x\r\n");
  Write("empty.xtx", "");
  CNameList list;
  // Set beforehand so the check after the next load shows that a successful load clears the
  // changed flag.
  list.SetChangedFlag(1);
  // An empty file is not an error: the load succeeds with zero tokens.
  EXPECT_EQ(list.Load("empty.xtx", false, false), 1);
  EXPECT_EQ(list.GetCount(), 0);
  ASSERT_EQ(list.Load("a.xtx", false, false), 1);
  EXPECT_EQ(list.GetChangedFlag(), 0);
  // A second load appends to the tokens already held instead of replacing them.
  ASSERT_EQ(list.Load("b.xtx", false, false), 1);
  EXPECT_EQ(Tokens(list), (Strings{"key", "first", "KEY", "second", "other", "x"}));
  // SearchKey is case-insensitive by default and returns the first key slot that matches, so "key"
  // at slot 0 wins over "KEY" at slot 2.
  EXPECT_EQ(list.SearchKey("Key"), 0);
  EXPECT_EQ(list.Load("empty.xtx", false, false), 1);
  EXPECT_EQ(list.GetCount(), 6);
}

TEST_F(NameListTest, MissingFileShowsItsPathUnlessQuiet) {
  std::filesystem::create_directories(std::filesystem::path(dir_) / "folder");
  CNameList list;
  // The third argument makes the load quiet: it still fails with 0, but shows no box.
  EXPECT_EQ(list.Load("spt\\none.xtx", false, true), 0);
  EXPECT_TRUE(Boxes().empty());
  EXPECT_EQ(list.Load("spt\\none.xtx", false, false), 0);
  // A directory counts as a missing file too, and gets the same box.
  EXPECT_EQ(list.Load("folder", false, false), 0);
  const auto boxes = Boxes();
  // Only the two non-quiet failures produced boxes. Each box's text is the path exactly as it was
  // passed, backslashes included.
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0].caption, "file not found");
  EXPECT_EQ(boxes[0].text, "spt\\none.xtx");
  EXPECT_EQ(boxes[1].text, "folder");
  EXPECT_EQ(list.GetCount(), 0);
}

TEST_F(NameListTest, TokenLengthLimit) {
  const std::string ok(127, 'x');
  const std::string tooLong(128, 'y');
  Write("ok.xtx", "a " + ok + " b");
  // Offsets are 'a'=0, ' '=1, 'b'=2, ','=3, so the 128-byte token starts at byte 4, the offset
  // expected in the stderr line below.
  Write("long.xtx", "a b," + tooLong + " c d");
  CNameList list;
  EXPECT_EQ(list.Load("ok.xtx", false, false), 1);
  EXPECT_EQ(Tokens(list), (Strings{"a", ok, "b"}));
  EXPECT_TRUE(Boxes().empty());

  CNameList cut;
  EXPECT_EQ(cut.Load("long.xtx", false, false), 1);
  // The list ends before the too-long token, so "c" and "d" after it are dropped, yet the load
  // still returns 1.
  EXPECT_EQ(Tokens(cut), (Strings{"a", "b"}));
  EXPECT_EQ(cut.SearchKey("a"), 0);
  const auto boxes = Boxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].caption, "ERROR");
  EXPECT_EQ(boxes[0].text, kTokenTooLong + "\nlong.xtx");

  // stderr names the list also for a quiet inverted list (its byte offsets are those of the file).
  std::string inverted = "k " + tooLong;
  // Inverts by hand, giving "k " + 128 bytes, so the bad token starts at byte 2 of the file.
  for (char& c : inverted) c = static_cast<char>(~static_cast<unsigned char>(c));
  Write("init2/long.fxf", inverted);
  CNameList quiet;
  EXPECT_EQ(quiet.Load("init2\\long.fxf", true, true), 1);
  EXPECT_EQ(Tokens(quiet), Strings{"k"});
  // The stderr lines accumulate over the test: the earlier non-quiet plain load and the quiet
  // inverted one each add a line, even though the quiet one showed no box.
  EXPECT_EQ(host_->ErrorLines(),
            (Strings{"long.xtx: the token at byte 4 is longer than 127 bytes; the list ends before it",
                     "init2\\long.fxf: the token at byte 2 is longer than 127 bytes; the list ends "
                     "before it"}));
}

// zor-list refuses, by its line, a token the game would end the list at;
// the length is counted in the CP932 bytes the game reads.
TEST_F(NameListTest, TheListToolRefusesATokenTheGameCannotRead) {
  std::string kana43, kana64;
  // Each "あ" is 3 bytes in UTF-8 and 2 in CP932, so 43 of them pass the limit and 64 reach 128
  // CP932 bytes.
  for (int i = 0; i < 43; ++i) kana43 += "あ";  // 129 UTF-8 bytes, 86 in CP932
  for (int i = 0; i < 64; ++i) kana64 += "あ";  // 128 in CP932
  struct Case {
    std::string text;
    const char* said;  // empty: written
  };
  const Case cases[] = {
      {"a b\nkey," + std::string(127, 'x') + "\n", ""},
      {"a\nname " + kana43 + ",b\n", ""},
      {"a b\nkey," + std::string(128, 'y') + "\n", "in.txt:2: a token of 128 bytes; the game reads at most 127"},
      {"a\n\n" + kana64, "in.txt:3: a token of 128 bytes"},
      // The source is read in pieces of 64 KiB: a long line of short tokens
      // and of two-byte characters crosses them whole, a long token is
      // counted across them.
      {"a\n" + Repeat("ab ", 30000) + "\n", ""},
      {"a\n" + Repeat("\u3042\u3042 ", 20000) + "\nlast", ""},
      {"\xEF\xBB\xBF" + Repeat("\u3042", 40) + "\n", ""},
      {"a\n" + std::string(70000, 'x') + "\nb\n", "in.txt:2: a token of 70000 bytes"},
      {Repeat("ab\n", 30000) + "x\xFF\n",
       "in.txt:30001: the byte FF is not UTF-8 (the line reads \"x\\xFF\"): save the file as UTF-8 and make it again"},
      // A list saved in Shift_JIS: the line, as it reads in Shift_JIS.
      {"a\n" + platform::Utf8ToCp932("ユイ,255,170,120") + "\r\n",
       "in.txt:2: this line is not UTF-8 (the byte 83); it reads as Shift_JIS (CP932) text, \"ユイ,255,170,120\", so "
       "the file looks saved as Shift_JIS: save it as UTF-8 (in the editor, or with iconv -f CP932 -t UTF-8 FILE > "
       "NEW) and make it again"},
      {"a\nb \xF0\x9F\x98\x80\n", "in.txt:2: U+1F600 \"\xF0\x9F\x98\x80\", a character CP932 cannot hold"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.said);
    Write("in.txt", c.text);
    // stderr is redirected to said.txt so each case can check the tool's message. out.xtx is read
    // back and then removed, so cases don't see each other's output.
    const std::string command = std::string(ZOR_BINARY_DIR) + "/bin/zor-list " + dir_ + "/in.txt " + dir_ +
                                "/out.xtx 2>" + dir_ + "/said.txt";
    const int status = std::system(command.c_str());
    std::ifstream in(dir_ + "/said.txt");
    const std::string said((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::ifstream made(dir_ + "/out.xtx", std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(made)), std::istreambuf_iterator<char>());
    made.close();
    std::error_code ignored;
    // remove reports whether the file existed, so written records whether the tool produced
    // out.xtx.
    const bool written = std::filesystem::remove(dir_ + "/out.xtx", ignored);
    // Whether or not it succeeds, the tool must leave no out.xtx.part behind.
    EXPECT_FALSE(std::filesystem::exists(dir_ + "/out.xtx.part"));
    if (*c.said == 0) {
      EXPECT_EQ(status, 0) << said;
      EXPECT_TRUE(written);
      // A leading UTF-8 byte-order mark is not part of the written list, so it is stripped before
      // the expected CP932 bytes are made.
      const std::string text = c.text.starts_with("\xEF\xBB\xBF") ? c.text.substr(3) : c.text;
      EXPECT_TRUE(bytes == platform::Utf8ToCp932(text)) << "the list written differs from the text in CP932";
    } else {
      EXPECT_NE(status, 0);
      EXPECT_FALSE(written);
      // Only a substring is required, so a case may give just the start of a longer message.
      EXPECT_NE(said.find(c.said), std::string::npos) << said;
    }
  }
}

// The split fed in small pieces, and zor-list --dump (which reads the file
// in pieces of 64 KiB), give the tokens a load gives, and stop where it
// stops: separators of one comma and blanks, a second comma's empty token,
// NULs, a token at the very end, a token too long.
TEST_F(NameListTest, TheSplitInPiecesIsTheLoadsSplit) {
  struct Case {
    const char* name;
    std::string text;
    // Byte offset where the load stops at a too-long token, or -1 when every token fits.
    long long tooLongAt;
  };
  const Case cases[] = {
      {"pairs", "key,value\r\nother, 12\r\n", -1},
      {"commas", ",a,,b ,c, ,d,", -1},
      {"blanks and NULs", std::string(" a\t\0b \n\n c", 11), -1},
      {"a token at the end", "a b " + std::string(127, 'z'), -1},
      {"a token too long", "a " + std::string(128, 'y') + " c", 2},
      {"tokens across the dump's pieces", Repeat(std::string(99, 'a') + ",b ", 700) + "tail", -1},
      {"too long across the pieces", std::string(65530, ' ') + std::string(200, 'x'), 65530},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Write("split.xtx", c.text);
    CNameList list;
    // Loaded quietly so the too-long cases show no boxes; the loaded tokens are the reference that
    // the other two splits must match.
    EXPECT_EQ(list.Load("split.xtx", false, true), 1);
    const Strings loaded = Tokens(list);

    Strings split;
    // The callback collects each token by pointer and length and returns true to keep the splitter
    // going.
    CNameListTokens tokens([&split](const char* token, size_t length, long long, int) {
      split.emplace_back(token, length);
      return true;
    });
    // A byte at a time, or pieces of an odd size for the long texts.
    const size_t piece = c.text.size() < 1000 ? 1 : 4093;
    bool going = true;
    for (size_t i = 0; i < c.text.size() && going; i += piece)
      going = tokens.Feed(&c.text[i], std::min(piece, c.text.size() - i));
    // Finish flushes a token that runs to the end of the input; it is skipped when Feed has
    // already returned false at a too-long token.
    if (going) tokens.Finish();
    EXPECT_EQ(split, loaded);
    EXPECT_EQ(tokens.TooLongAt(), c.tooLongAt);

    const std::string command = std::string(ZOR_BINARY_DIR) + "/bin/zor-list --dump " + dir_ + "/split.xtx >" +
                                dir_ + "/dump.txt 2>" + dir_ + "/said.txt";
    const int status = std::system(command.c_str());
    std::ifstream in(dir_ + "/dump.txt");
    Strings dumped;
    // Each dump line holds a tab-separated prefix before the token, so only the text after the
    // first tab is compared.
    for (std::string line; std::getline(in, line);) dumped.push_back(line.substr(line.find('\t') + 1));
    EXPECT_EQ(dumped, loaded);
    std::ifstream saidFile(dir_ + "/said.txt");
    const std::string said((std::istreambuf_iterator<char>(saidFile)), std::istreambuf_iterator<char>());
    if (c.tooLongAt < 0) {
      EXPECT_EQ(status, 0) << said;
      EXPECT_EQ(said, "");
    } else {
      EXPECT_NE(status, 0);
      // The tool reports the same byte offset as the splitter and exits non-zero, while its dump
      // still lists the tokens before the bad one.
      EXPECT_EQ(said, "zor-list: " + dir_ + "/split.xtx: the token at byte " + std::to_string(c.tooLongAt) +
                          " is longer than 127 bytes; the game's list ends before it\n");
    }
  }
}

TEST_F(NameListTest, GrowsByHundredsWhileLoading) {
  std::string text;
  // The trailing comma before each line break is one separator with the break, so the file holds
  // exactly 250 tokens.
  for (int i = 0; i < 250; ++i) text += testsupport::Numbered("t", i) + ",\r\n";
  Write("many.xtx", text);
  CNameList list(1);
  ASSERT_EQ(list.Load("many.xtx", false, false), 1);
  EXPECT_EQ(list.GetCount(), 250);
  // Starting from capacity 1, loading grows by 100 at a time: 101 and 201 are too small for 250
  // tokens plus the spare slot, so the capacity stops at 301.
  EXPECT_EQ(list.GetCapacity(), 301);
  EXPECT_STREQ(list.GetName(249), "t249");
  // Raising the count to the capacity exposes the unused slots, which read as empty strings, not
  // null.
  list.SetCountFull();
  EXPECT_STREQ(list.GetName(250), "");
  EXPECT_STREQ(list.GetName(300), "");

  // A list made with zero capacity still grows while loading.
  CNameList none(0);
  ASSERT_EQ(none.Load("many.xtx", false, false), 1);
  EXPECT_EQ(none.GetCount(), 250);
}

TEST_F(NameListTest, LargeAndBinaryFilesLoadWithoutHarm) {
  std::string binary(1 << 20, '\0');
  uint32_t state = 7;
  for (char& c : binary) {
    // A fixed-seed linear congruential generator taking the top byte gives 1 MiB of repeatable
    // random bytes.
    state = state * 1103515245u + 12345u;
    c = static_cast<char>(state >> 24);
  }
  Write("binary.xtx", binary);
  std::string big;
  for (int i = 0; i < 20000; ++i) big += "ab,";
  Write("big.xtx", big);

  CNameList list;
  EXPECT_EQ(list.Load("binary.xtx", false, false), 1);
  // Loading the same file inverted appends a second set of tokens to the same list; every token
  // from either pass must respect the 127-byte limit.
  EXPECT_EQ(list.Load("binary.xtx", true, false), 1);
  for (int i = 0; i < list.GetCount(); ++i) ASSERT_LE(std::string(list.GetName(i)).size(), 127u);
  CNameList many;
  EXPECT_EQ(many.Load("big.xtx", false, false), 1);
  // 20000 "ab," pieces give 20000 tokens: the final comma at the end of the file adds no empty
  // token.
  EXPECT_EQ(many.GetCount(), 20000);
  EXPECT_STREQ(many.GetName(19999), "ab");
}

TEST_F(NameListTest, OutOfMemoryIsReported) {
  Write("list.xtx", "a b c d e");
  CNameList list;
  // The next allocation fails, so the load returns 0 and keeps no tokens.
  CNameList::FailAllocations(1);
  EXPECT_EQ(list.Load("list.xtx", false, false), 0);
  EXPECT_EQ(list.GetCount(), 0);

  // The text fits but the slots cannot grow: what was read stays.
  CNameList small(2);
  // As the comment above says, reading the text succeeds and growing the slots fails; the load
  // still returns 0, but the two slots already filled keep "a" and "b".
  CNameList::FailAllocations(1, 1);
  EXPECT_EQ(small.Load("list.xtx", false, false), 0);
  EXPECT_EQ(Tokens(small), (Strings{"a", "b"}));

  // Both failures showed the same out-of-memory box, each naming the list's path.
  const auto boxes = Boxes();
  ASSERT_EQ(boxes.size(), 2u);
  for (const auto& box : boxes) {
    EXPECT_EQ(box.caption, "ERROR");
    EXPECT_EQ(box.text, kNoMemory + "\nlist.xtx");
  }
}

// A file past the reader's limit is refused as too large, not as memory
// running out (a sparse file: nothing is read).
TEST_F(NameListTest, AListPastTheLimitIsTooLarge) {
  Write("huge.xtx", "a b");
  // Growing the file leaves a sparse file of INT_MAX bytes, past the limit quoted in the message,
  // so no bytes are read and nothing needs to be allocated.
  std::filesystem::resize_file(std::filesystem::path(dir_) / "huge.xtx", std::uintmax_t{INT_MAX});
  CNameList list;
  EXPECT_EQ(list.Load("huge.xtx", false, false), 0);
  EXPECT_EQ(list.GetCount(), 0);
  const auto boxes = Boxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "the list is too large\nhuge.xtx");
  EXPECT_EQ(host_->ErrorLines(),
            std::vector<std::string>{"huge.xtx: the list is too large: 2147483647 bytes, over the "
                                     "134217728 a list may have; nothing is read"});
}

// A list whose bytes are mostly blanks or NULs (a sparse or damaged copy)
// is read, and told; one of the same words and a normal size is not.
TEST_F(NameListTest, APaddedListIsToldAndItsWordsRead) {
  Write("padded.xtx", "a b\r\nc\r\n");
  // Resizing pads the 8 bytes of text with zeros up to 3 MiB. The list is read, but it is reported
  // on stderr as padded, with its byte count and word count.
  std::filesystem::resize_file(std::filesystem::path(dir_) / "padded.xtx", std::uintmax_t{3} << 20);
  // The same words followed by 1000 blanks stay below whatever makes a list count as padded, so it
  // adds no stderr line.
  Write("plain.xtx", "a b\r\nc\r\n" + std::string(1000, ' '));
  CNameList padded, plain;
  EXPECT_EQ(padded.Load("padded.xtx", false, false), 1);
  EXPECT_EQ(plain.Load("plain.xtx", false, false), 1);
  EXPECT_EQ(Tokens(padded), (Strings{"a", "b", "c"}));
  EXPECT_EQ(Tokens(plain), (Strings{"a", "b", "c"}));
  EXPECT_EQ(host_->ErrorLines(),
            std::vector<std::string>{"padded.xtx: the list is padded: its 3145728 bytes hold 3 words (the rest is "
                                     "blanks, NULs or commas); its words are read"});
  EXPECT_TRUE(Boxes().empty());
}

TEST_F(NameListTest, LoadInitChoosesTheFolder) {
  Write("init/game.xtx", "frameTime 50\r\n");
  Write("init/other.xtx", "name plain\r\n");
  Write("init2/game.fxf", Invert("frameTime 33\r\n"));

  // No "init2" yet: the plain lists.
  std::filesystem::rename(std::filesystem::path(dir_) / "init2", std::filesystem::path(dir_) / "hidden");
  CNameList plain;
  ASSERT_EQ(plain.LoadInit("game"), 1);
  EXPECT_STREQ(plain.GetName(1), "50");

  // The answer holds for the run until it is reset.
  std::filesystem::rename(std::filesystem::path(dir_) / "hidden", std::filesystem::path(dir_) / "init2");
  // init2 is back, but the earlier answer is kept, so this load still reads the plain list.
  CNameList still;
  ASSERT_EQ(still.LoadInit("game"), 1);
  EXPECT_STREQ(still.GetName(1), "50");

  // After the reset, the next LoadInit checks again, finds init2, and reads the inverted game.fxf.
  CNameList::ResetInit2Check();
  CNameList inverted;
  ASSERT_EQ(inverted.LoadInit("game"), 1);
  EXPECT_STREQ(inverted.GetName(1), "33");
  // No .fxf for this one: its .xtx, without a box.
  CNameList fallback;
  ASSERT_EQ(fallback.LoadInit("other"), 1);
  EXPECT_STREQ(fallback.GetName(1), "plain");
  EXPECT_TRUE(Boxes().empty());

  CNameList missing;
  EXPECT_EQ(missing.LoadInit("missing"), 0);
  const auto boxes = Boxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].caption, "file not found");
  // For a list found in neither folder, the box names the init path with a backslash.
  EXPECT_EQ(boxes[0].text, "init\\missing.xtx");
}

// Keys sit at even slots, with values at the odd slots after them. The expected results show a
// search that starts after the start slot, tests only even slots, and wraps around once. For
// example, with start 3 and count 5, slot 4 is checked, then slot 0.
TEST_F(NameListTest, SearchKeyTestsKeySlotsOnly) {
  struct Case {
    const char* name;
    Strings tokens;
    const char* key;
    bool caseInsensitive;
    int start;
    int expected;
  };
  const Case cases[] = {
      {"empty list", {}, "a", true, -1, -1},
      {"any case", {"FrameTime", "50"}, "frameTIME", true, -1, 0},
      {"exact case", {"FrameTime", "50"}, "frameTIME", false, -1, -1},
      {"first match wins", {"k", "1", "K", "2"}, "k", true, -1, 0},
      {"a value is no key", {"a", "key", "key", "v"}, "key", true, -1, 2},
      {"odd start moves to the next key", {"k0", "target", "k1", "v1"}, "target", true, 1, -1},
      {"odd start finds the next key", {"k0", "v0", "k1", "v1"}, "k1", true, 1, 2},
      {"wrap with an odd count", {"k0", "target", "k1", "v1", "k2"}, "target", true, 4, -1},
      {"wrap reaches slot 0", {"k0", "v0", "k1", "v1", "k2"}, "k0", true, 3, 0},
      {"start past the count", {"k0", "v0", "k1", "v1"}, "k1", true, 7, 2},
      {"last key without value", {"k0", "v0", "k1"}, "k1", true, -1, 2},
      {"empty key never matches", {"", "v"}, "", true, -1, -1},
      {"second byte of a kanji keeps its case", {"\x83\x61", "v"}, "\x83\x41", true, -1, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Filled directly, this list is searched by walking its slots; the loaded copy below is
    // searched through its key index, and both must agree.
    CNameList list(10);
    Fill(&list, c.tokens);
    EXPECT_EQ(list.SearchKey(c.key, c.caseInsensitive, c.start), c.expected);
    // The same list loaded as a settings list, found through its key index.
    std::string text;
    // Putting a comma before every token makes the tokenizer rebuild the same vector: the first
    // comma is swallowed, and a comma straight after another yields an empty token. For example,
    // {"", "v"} becomes ",,v".
    for (const std::string& token : c.tokens) text += "," + token;
    Write("init/keys.xtx", text);
    CNameList loaded(10);
    ASSERT_EQ(loaded.LoadInit("keys"), 1);
    ASSERT_EQ(Tokens(loaded), c.tokens);
    EXPECT_EQ(loaded.SearchKey(c.key, c.caseInsensitive, c.start), c.expected);
  }
}

// Many keys, repeated in other cases and beside kanji whose second bytes
// are letters: a settings list's index finds, from every start, what a
// walk over the same tokens finds.
TEST_F(NameListTest, AnIndexedSettingsListFindsWhatAWalkFinds) {
  Strings tokens;
  const char* const forms[] = {"key%d", "KEY%d", "Key%d", "\x83\x41%d", "\x83\x61%d"};
  for (int i = 0; i < 600; ++i) {
    char key[32];
    std::snprintf(key, sizeof key, forms[i % 5], i % 97);
    // Keys repeat every 97 values and come in three letter cases and two kanji forms whose second
    // bytes differ only in case. Slot 600 holds an empty key, which must never match.
    tokens.push_back(i == 300 ? "" : key);
    tokens.push_back("v" + std::to_string(i));
  }
  tokens.push_back("lastKey");
  std::string text;
  for (const std::string& token : tokens) text += "," + token;
  Write("init/many.xtx", text);
  CNameList indexed;
  ASSERT_EQ(indexed.LoadInit("many"), 1);
  ASSERT_EQ(Tokens(indexed), tokens);
  // Capacity is set one above the token count so Fill can place all 1201 tokens.
  CNameList walked(static_cast<int>(tokens.size()) + 1);
  Fill(&walked, tokens);
  const int starts[] = {-1, 0, 1, 2, 3, 198, 599, 600, 601, 1199, 1200, 1201, 5000};
  // n runs to 98, so keys 97 and 98, which never occur, are searched too and must give -1.
  for (int n = 0; n < 99; ++n) {
    for (const char* form : forms) {
      char key[32];
      std::snprintf(key, sizeof key, form, n);
      for (int start : starts) {
        for (bool caseInsensitive : {true, false}) {
          SCOPED_TRACE(std::string(key) + " from " + std::to_string(start));
          EXPECT_EQ(indexed.SearchKey(key, caseInsensitive, start),
                    walked.SearchKey(key, caseInsensitive, start));
        }
      }
    }
  }
  // lastKey is slot 1200, an even slot with no value after it, and is found case-insensitively.
  EXPECT_EQ(indexed.SearchKey("LASTKEY"), 1200);
  // "v1" occurs only at slot 1, a value slot, so it is never found as a key.
  EXPECT_EQ(indexed.SearchKey("v1"), -1);
}

// A settings list changed after its load is searched as it now stands.
TEST_F(NameListTest, AChangedSettingsListFindsItsKeysAsTheyNowStand) {
  Write("init/game.xtx", "first,1\r\nsecond,2\r\nthird,3\r\n");
  CNameList list(10);
  ASSERT_EQ(list.LoadInit("game"), 1);
  ASSERT_EQ(list.SearchKey("second"), 2);
  list.SetName(3, "two");  // a value: the keys stay
  EXPECT_EQ(list.SearchKey("second"), 2);
  list.SetName(2, "renamed");
  EXPECT_EQ(list.SearchKey("second"), -1);
  EXPECT_EQ(list.SearchKey("Renamed"), 2);
  // Deleting the first pair shifts everything down by two: "renamed" moves to 0 and "third" to 2.
  list.Delete(0, 2);
  EXPECT_EQ(list.SearchKey("renamed"), 0);
  EXPECT_EQ(list.SearchKey("third"), 2);
  // Two empty slots are inserted in front, moving "third" to slot 4.
  list.InsertEmpty(0, 2);
  EXPECT_EQ(list.SearchKey("third"), 4);
  list.SetName(0, "third");
  EXPECT_EQ(list.SearchKey("third"), 0);
  list.Add("fourth", true);
  list.Add("4", true);
  EXPECT_EQ(list.SearchKey("FOURTH"), 6);
  // Copies slots 6 and 7 over slots 2 and 3, so "fourth" becomes key slot 2 while slot 6 still
  // holds it.
  list.CopyNames(6, 2, 2);
  EXPECT_EQ(list.SearchKey("fourth"), 2);
  list.SetCount(2);
  EXPECT_EQ(list.SearchKey("fourth"), -1);
  // Shrinking the count hid slot 2 without clearing it, so raising the count again brings "fourth"
  // back.
  list.SetCount(4);
  EXPECT_EQ(list.SearchKey("fourth"), 2);
  list.Free();
  EXPECT_EQ(list.SearchKey("third"), -1);
}

TEST_F(NameListTest, OtherSearches) {
  CNameList list(10);
  Fill(&list, {"k0", "v0", "k1", "v1", "", "k0"});
  // Search is case-sensitive, tests every slot, starts after the start slot and wraps, and never
  // matches the empty name.
  EXPECT_EQ(list.Search("k0", -1), 0);
  EXPECT_EQ(list.Search("k0", 1), 5);
  EXPECT_EQ(list.Search("v0", 3), 1);  // wraps
  EXPECT_EQ(list.Search("K0", -1), -1);
  EXPECT_EQ(list.Search("", -1), -1);

  // Results count rows of the given width, so slot 3 is row 1 and slot 5 is row 2. A width of 0
  // finds nothing.
  EXPECT_EQ(list.SearchColumn("v1", 2, false, 1), 1);
  EXPECT_EQ(list.SearchColumn("V1", 2, true, 1), 1);
  EXPECT_EQ(list.SearchColumn("k1", 2, false, 1), -1);
  EXPECT_EQ(list.SearchColumn("k0", 2, false, 1), 2);   // slot 5
  EXPECT_EQ(list.SearchColumn("k0", 2, false, 2), -1);  // no wrap back to slot 0
  EXPECT_EQ(list.SearchColumn("v1", 0, false, 1), -1);

  // Slots offset, offset+2 and so on are tested, and the slot itself is returned. Offset 1 reaches
  // slot 5, while offset 2 tests only 2 and 4; a step of 0 finds nothing.
  EXPECT_EQ(list.SearchStep("k0", 2, 0), 0);
  EXPECT_EQ(list.SearchStep("k0", 2, 1), 5);
  EXPECT_EQ(list.SearchStep("k0", 2, 2), -1);
  EXPECT_EQ(list.SearchStep("k1", 0, 0), -1);

  EXPECT_STREQ(list.FindDuplicate(), "k0");
  CNameList unique(10);
  // Empty names are not counted as duplicates of each other.
  Fill(&unique, {"a", "", "b", ""});
  EXPECT_EQ(unique.FindDuplicate(), nullptr);

  CNameList empty;
  EXPECT_EQ(empty.Search("a", -1), -1);
  EXPECT_EQ(empty.SearchStep("", 1, 0), -1);
  // GetName returns null for any index outside the count, including -1 and the count itself.
  EXPECT_EQ(empty.GetName(0), nullptr);
  EXPECT_EQ(list.GetName(list.GetCount()), nullptr);
  EXPECT_EQ(list.GetName(-1), nullptr);
}

TEST_F(NameListTest, SetNameAndAdd) {
  CNameList list(4);
  // Setting slot 2 of an empty list raises the count to 3 and stores only the first 126 bytes of
  // the name. It also marks the list as changed.
  list.SetName(2, std::string(200, 'n').c_str());
  EXPECT_EQ(list.GetCount(), 3);
  EXPECT_EQ(std::string(list.GetName(2)), std::string(126, 'n'));
  EXPECT_EQ(list.GetChangedFlag(), 1);
  // Index 4 equals the capacity and -1 is negative; neither is written. A null name is ignored as
  // well, so the count stays 3.
  list.SetName(4, "out");
  list.SetName(-1, "out");
  list.SetName(0, nullptr);
  EXPECT_EQ(list.GetCount(), 3);

  struct Case {
    size_t length;
    bool added;
  };
  // An empty name and a 128-byte name are refused; lengths 1 and 127 are added.
  const Case cases[] = {{0, false}, {1, true}, {127, true}, {128, false}};
  CNameList added(1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.length);
    const int before = added.GetCount();
    added.Add(std::string(c.length, 'a').c_str(), false);
    EXPECT_EQ(added.GetCount(), before + (c.added ? 1 : 0));
  }
  // Starting from capacity 1, adding the second name grows the list once by 100.
  EXPECT_EQ(added.GetCapacity(), 101);
  const auto boxes = Boxes();
  // Two boxes have been shown by this point in the test, and the last one is the token-too-long
  // box.
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[1].text, kTokenTooLong);
  // With true as its second argument, adding an empty name shows no further box.
  added.Add("", true);
  EXPECT_EQ(Boxes().size(), 2u);
}

TEST_F(NameListTest, CopyNames) {
  struct Case {
    int from, to, n, result;
    Strings tokens;
  };
  const Case cases[] = {
      {0, 1, 3, 1, {"a", "a", "b", "c"}},
      {1, 0, 3, 1, {"b", "c", "d", "d"}},
      {0, 0, 0, 1, {"a", "b", "c", "d"}},
      {-1, 0, 1, 0, {"a", "b", "c", "d"}},
      {0, 2, -1, 0, {"a", "b", "c", "d"}},
      {0, 7, 3, 1, {"a", "b", "c", "d"}},  // to the end of the capacity
      {0, 8, 3, 0, {"a", "b", "c", "d"}},
      {8, 0, 3, 0, {"a", "b", "c", "d"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.from << "->" << c.to << " n " << c.n);
    CNameList list(10);
    Fill(&list, {"a", "b", "c", "d"});
    EXPECT_EQ(list.CopyNames(c.from, c.to, c.n), c.result);
    EXPECT_EQ(Tokens(list), c.tokens);
  }
}

TEST_F(NameListTest, InsertDeleteResizeSetCount) {
  struct Case {
    const char* name;
    void (*edit)(CNameList*);
    Strings tokens;
  };
  const Case cases[] = {
      {"insert in the middle", [](CNameList* l) { l->InsertEmpty(1, 2); }, {"a", "", "", "b", "c"}},
      {"insert past the end", [](CNameList* l) { l->InsertEmpty(9, 1); }, {"a", "b", "c", ""}},
      {"insert nothing", [](CNameList* l) { l->InsertEmpty(0, 0); }, {"a", "b", "c"}},
      {"insert at negative", [](CNameList* l) { l->InsertEmpty(-1, 1); }, {"a", "b", "c"}},
      {"delete one", [](CNameList* l) { l->Delete(1, 1); }, {"a", "c"}},
      {"delete past the end", [](CNameList* l) { l->Delete(1, 10); }, {"a"}},
      {"delete at count", [](CNameList* l) { l->Delete(3, 1); }, {"a", "b", "c"}},
      {"delete negative", [](CNameList* l) { l->Delete(-1, 1); }, {"a", "b", "c"}},
      {"delete none", [](CNameList* l) { l->Delete(0, 0); }, {"a", "b", "c"}},
      {"resize up", [](CNameList* l) { l->Resize(5); }, {"a", "b", "c", "", ""}},
      {"resize down", [](CNameList* l) { l->Resize(1); }, {"a"}},
      {"resize to zero", [](CNameList* l) { l->Resize(0); }, {"a", "b", "c"}},
      {"count negative", [](CNameList* l) { l->SetCount(-1); }, {"a", "b", "c"}},
      {"count past capacity", [](CNameList* l) { l->SetCount(5); }, {"a", "b", "c"}},
      {"count to capacity", [](CNameList* l) { l->SetCount(4); }, {"a", "b", "c", ""}},
      {"count full", [](CNameList* l) { l->SetCountFull(); }, {"a", "b", "c", ""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CNameList list(4);
    Fill(&list, {"a", "b", "c"});
    c.edit(&list);
    EXPECT_EQ(Tokens(list), c.tokens);
    EXPECT_LE(list.GetCount(), list.GetCapacity());
  }

  // A delete leaves no stale tokens behind the count.
  CNameList list(4);
  Fill(&list, {"a", "b", "c", "d"});
  list.Delete(0, 2);
  // Exposing all four slots shows that the two slots freed by the delete were cleared.
  list.SetCountFull();
  EXPECT_EQ(Tokens(list), (Strings{"c", "d", "", ""}));

  CNameList grown(2);
  // Resizing past capacity grows the slots and sets the count, and inserting 300 empty slots then
  // grows them again.
  grown.Resize(250);
  EXPECT_EQ(grown.GetCount(), 250);
  EXPECT_GE(grown.GetCapacity(), 250);
  grown.InsertEmpty(0, 300);
  EXPECT_EQ(grown.GetCount(), 550);
}

TEST_F(NameListTest, NegativeGrowthIsRefused) {
  CNameList list(3);
  // A negative growth is refused with an "expand error" box, and the capacity stays 3.
  EXPECT_EQ(list.Expand(-1), 0);
  EXPECT_EQ(list.GetCapacity(), 3);
  const auto boxes = Boxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].caption, "error");
  EXPECT_EQ(boxes[0].text, "expand error");
  // Expand adds to the current capacity: 3 plus 2 gives 5.
  EXPECT_EQ(list.Expand(2), 1);
  EXPECT_EQ(list.GetCapacity(), 5);

  list.Free();
  EXPECT_EQ(list.GetCapacity(), 0);
  // After Free drops the capacity to 0, the list grows again on the next Add.
  list.Add("again", false);
  EXPECT_EQ(Tokens(list), (Strings{"again"}));
}

}  // namespace
}  // namespace setup_test
