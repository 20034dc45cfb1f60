/*
 * Tests CTextPrint, which lays message text out into cells and draws it. It covers the '#' codes
 * (names, colours, line breaks, readings, emphasis marks and special glyphs), one- and two-byte
 * modes, where lines and cells land and how they are clipped, and the bounded slots and the debug
 * list. Layout results are read back from the shared text state: LastCells copies the last line's
 * cells from GetTextState().line. The fixture resets that state before and after each test, so
 * render settings and names set by one test do not reach the next.
 */
#include "message/textprint.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "message/fontprint.h"
#include "message/rendersettings.h"
#include "message/textdebuglist.h"
#include "message/textstate.h"
#include "message_fixture.h"

namespace message_test {
namespace {

// CP932 spellings used below.
#define A_ "\x82\xA0"            // あ
#define I_ "\x82\xA2"            // い
#define U_ "\x82\xA4"            // う
#define E_ "\x82\xA6"            // え
#define O_ "\x82\xA8"            // お
#define KA_ "\x82\xA9"           // か
#define KI_ "\x82\xAB"           // き
#define DASH_ "\x81\x5C"         // ―
#define DOTS_ "\x81\x63"         // …
#define RED_ "\x90\xD4"          // 赤
#define BLACK_ "\x8D\x95"        // 黒
#define SEI_ "\x90\xA9"          // 姓
#define MEI_ "\x96\xBC"          // 名
#define KAI_ "\x89\xFC"          // 改
#define OPEN_ "\x81\x6D"         // ［
#define CLOSE_ "\x81\x6E"        // ］
#define TSUYO_ "\x8B\xAD"        // 強
#define KAN_ "\x8A\xBF"          // 漢
#define YAMA "\x8E\x52\x93\x63"  // 山田
#define TARO "\x91\xBE\x98\x59"  // 太郎

// A special-glyph cell as it is laid out: the marker byte 0x80 followed by the glyph number.
std::string Special(int glyph) { return std::string("\x80") + static_cast<char>(glyph); }

class TextPrintTest : public MessageTest {
 protected:
  void SetUp() override {
    MessageTest::SetUp();
    ResetTextState();
  }
  void TearDown() override {
    ResetTextState();
    MessageTest::TearDown();
  }
  // The cells of the last line, as bytes.
  std::string LastCells(const CTextPrint& t) const {
    // codeByte 1 lays out one byte per cell and any other value two, so the byte count is the cell
    // count times that width.
    const int bytes = GetRenderSettings().codeByte == 1 ? 1 : 2;
    return std::string(GetTextState().line, static_cast<size_t>(t.GetLastLineCells() * bytes));
  }
};

TEST(TextColours, TheTwoOrders) {
  // MakeCellColour packs red into the low byte and MakeColourWord packs it into the high byte;
  // FromColorRef turns the first order into the second.
  EXPECT_EQ(MakeCellColour(0x11, 0x22, 0x33), 0x332211u);
  EXPECT_EQ(MakeColourWord(0x11, 0x22, 0x33), 0x112233u);
  // 300 is 0x12C and is kept as 0x2C; -1 is kept as 0xFF.
  EXPECT_EQ(MakeColourWord(300, -1, 0), 0x2CFF00u);  // low 8 bits of each
  EXPECT_EQ(CFontPrint::FromColorRef(MakeCellColour(1, 2, 3)), MakeColourWord(1, 2, 3));
}

TEST_F(TextPrintTest, LayoutCases) {
  struct Case {
    const char* what;
    int codeByte, rubi;
    std::string text;
    std::string cells;
  };
  // 255 cells of あ, one short of the 256 cells a line holds, so the cases can test the last cell.
  std::string fill;
  for (int i = 0; i < 255; ++i) fill += A_;
  // Each case compares only the last line. A line break code or LF starts a new line, so only the
  // text after it is expected.
  const Case cases[] = {
      {"ABC in two-byte mode", 2, 0, "ABC", "\x82\x60\x82\x61\x82\x62"},
      {"ABC in one-byte mode", 1, 0, "ABC", "ABC"},
      {"half-width kana and 0x7F", 2, 0, "\xB1\x7F", "\x83\x41\x81\xA1"},
      {"straight quotes become closing marks, a sound mark a cell of its own", 2, 0, "\"'\xCA\xDF",
       "\x81\x68\x81\x66\x83\x6E\x81\x4B"},
      {"names", 2, 0, "#" SEI_ "#" MEI_, YAMA TARO},
      {"one-byte names", 1, 0, "#L", "ab"},
      {"a name past 256 cells is left out whole", 2, 0, fill + "#" SEI_ A_, fill + A_},
      {"the 257th cell is dropped", 2, 0, fill + A_ I_, fill + A_},
      {"three dashes", 2, 0, DASH_ DASH_ DASH_, Special(2) + Special(3) + Special(4)},
      {"one dash", 2, 0, A_ DASH_ A_, A_ + Special(2) + A_},
      {"ellipsis", 2, 0, DOTS_, Special(1)},
      {"special-glyph code", 2, 0, "#\x90\x53", Special(5)},
      {"an unknown code is dropped with its character", 2, 0, A_ "#" KAN_ I_, A_ I_},
      {"reading consumed without rubiFlag", 2, 0, A_ I_ "#" OPEN_ "2" KA_ KI_ U_ CLOSE_, A_ I_},
      {"a reading without a count is ordinary text", 2, 1, A_ "#" OPEN_ KA_, A_ KA_},
      {"CR and TAB are skipped", 2, 0, A_ "\r\t" I_, A_ I_},
      {"line break code", 2, 0, A_ "#" KAI_ I_, I_},
      {"LF", 2, 0, A_ "\n" I_ U_, I_ U_},
      {"one-byte mode keeps lead bytes as cells", 1, 0, A_, A_},
  };
  CFontPrint font;
  for (const Case& c : cases) {
    GetRenderSettings().codeByte = c.codeByte;
    GetRenderSettings().rubiFlag = c.rubi;
    // Two-character names in two-byte mode and two-letter names in one-byte mode, where #L reads
    // as the family name and gives ab.
    SetTextNames(c.codeByte == 1 ? "ab" : YAMA, c.codeByte == 1 ? "cd" : TARO);
    CTextPrint t(&font);
    t.Print(0, 0, c.text.c_str(), 24);
    EXPECT_EQ(LastCells(t), c.cells) << c.what;
  }
}

TEST_F(TextPrintTest, ColourCodesColourTheCellsAfterThem) {
  CFontPrint font;
  CTextPrint t(&font);
  // Base colour 10, 20, 30. Each colour code colours the cells after it and lays out no cell of
  // its own, so nine characters give 7 cells.
  t.Print(0, 0, A_ I_ U_ "#" RED_ E_ O_ "#" BLACK_ KA_ KI_, 24, 10, 20, 30);
  ASSERT_EQ(t.GetLastLineCells(), 7);
  const uint32_t base = MakeCellColour(10, 20, 30), red = MakeCellColour(255, 0, 0),
                 black = MakeCellColour(0, 0, 0);
  const uint32_t expected[7] = {base, base, base, red, red, black, black};
  for (int i = 0; i < 7; ++i) EXPECT_EQ(GetTextState().cellColours[i], expected[i]) << i;
  // The colour carries over into the next line of the same call.
  t.Print(0, 0, "#" RED_ A_ "\n" I_ "#" BLACK_ U_, 24, 10, 20, 30);
  EXPECT_EQ(GetTextState().cellColours[0], red);
  EXPECT_EQ(GetTextState().cellColours[1], black);
}

TEST_F(TextPrintTest, OneByteColourLettersAndAdvancesOfZeroOrLess) {
  GetRenderSettings().codeByte = 1;
  CFontPrint font;
  CTextPrint t(&font);
  // #R makes b red, and d, which follows #W and #Z, is white. Every code is consumed, so the cells
  // are abcd.
  t.Print(0, 0, "a#Rb#Wc#Zd", 16, 0, 0, 0);
  EXPECT_EQ(LastCells(t), "abcd");
  EXPECT_EQ(GetTextState().cellColours[1], MakeCellColour(255, 0, 0));
  EXPECT_EQ(GetTextState().cellColours[3], MakeCellColour(255, 255, 255));
  // A spacing that leaves no advance draws nothing and divides by nothing.
  for (int codeByte : {1, 2}) {
    GetRenderSettings().codeByte = codeByte;
    // Size 16 with spacing -16 leaves an advance of 0, and size 0 with spacing -9 leaves -9.
    // Either way the result is -2: no cells counted, minus the 2 asked for.
    EXPECT_EQ(t.PrintMessage(0, 2, 0, 0, "abc", 16, 255, 255, 255, -16), -2) << codeByte;
    EXPECT_EQ(t.PrintMessage(0, 2, 0, 0, "abc", 0, 255, 255, 255, -9), -2) << codeByte;
  }
  // Huge sizes, spacings and pitches stay within 32 bits.
  t.Print(2147483600, 2147483600, "a\nb\nc", 2147483647, 255, 255, 255, 2147483647, 2147483647);
  t.Print(0, 0, "a\nb\nc", 2147483647, 255, 255, 255, -2147483647 - 1, -1);
  t.PrintMessage(1, 2, 2147483640, -2147483647 - 1, "abc", 16, 255, 255, 255, 100, -2147483647);
}

TEST_F(TextPrintTest, AnnotationRecords) {
  GetRenderSettings().rubiFlag = 1;
  CFontPrint font;
  CTextPrint t(&font);
  struct Case {
    const char* what;
    std::string text;
    int count;
    AnnotationRecord record;
  } cases[] = {
      {"reading over two cells", A_ I_ "#" OPEN_ "2" KA_ KI_ U_ CLOSE_ E_, 1, {2, 3, 0}},
      {"full-width count", A_ I_ "#" OPEN_ "\x82\x50" KA_ CLOSE_, 1, {1, 1, 1}},
      {"emphasis marks", A_ I_ U_ "#" TSUYO_ KA_ KA_ CLOSE_, 1, {2, -1, 1}},
      {"a count above the cells starts at cell 0", A_ "#" OPEN_ "3" KA_ CLOSE_, 1, {3, 1, 0}},
      {"no characters: nothing stored", A_ "#" OPEN_ "1" CLOSE_, 0, {}},
      {"CR LF ends the scan unstored", A_ "#" OPEN_ "1" KA_ "\r\n" CLOSE_ I_, 0, {}},
  };
  // A reading counts back over the cells before it. Count 2 over あい gives baseCount 2 from cell 0,
  // count 1 starts at cell 1, and the reading's characters give its length. Emphasis marks record
  // length -1, and a count larger than the cells laid out starts at cell 0.
  for (const auto& c : cases) {
    t.Print(0, 0, c.text.c_str(), 24);
    ASSERT_EQ(t.GetLastAnnotationCount(), c.count) << c.what;
    if (c.count == 0) continue;
    const AnnotationRecord& r = t.GetAnnotationRecords()[0];
    EXPECT_EQ(r.baseCount, c.record.baseCount) << c.what;
    EXPECT_EQ(r.length, c.record.length) << c.what;
    EXPECT_EQ(r.firstCell, c.record.firstCell) << c.what;
  }
  // Emphasis runs are stored even without rubiFlag; readings are not.
  GetRenderSettings().rubiFlag = 0;
  t.Print(0, 0, A_ "#" OPEN_ "1" KA_ CLOSE_ "#" TSUYO_ KA_ CLOSE_, 24);
  ASSERT_EQ(t.GetLastAnnotationCount(), 1);
  EXPECT_EQ(t.GetAnnotationRecords()[0].length, -1);
  // A thousand annotations on one line keep 256.
  GetRenderSettings().rubiFlag = 1;
  std::string lots = A_;
  for (int i = 0; i < 1000; ++i) lots += "#" OPEN_ "1" KA_ CLOSE_;
  t.Print(0, 0, lots.c_str(), 24);
  EXPECT_EQ(t.GetLastAnnotationCount(), CTextPrint::kMaxAnnotations);
}

// Texts whose bytes go on after their NUL: the walk must stop there.
TEST_F(TextPrintTest, CodesAndCutCharactersStopAtTheNul) {
  CFontPrint font;
  CTextPrint t(&font);
  struct Case {
    const char* what;
    std::vector<char> bytes;  // the text, its NUL, then more text
    std::string cells;
    int length;
  };
  // Builds the text, a NUL, the trailing bytes and a final NUL, so any read past the first NUL
  // would find more characters and change the results.
  auto bytes = [](std::string a, const std::string& after) {
    std::vector<char> v(a.begin(), a.end());
    v.push_back(0);
    v.insert(v.end(), after.begin(), after.end());
    v.push_back(0);
    return v;
  };
  // In every case only あ is laid out and GetTextLength counts 1. A '#', a lone lead byte, or a
  // reading or emphasis run cut by the NUL adds nothing.
  const Case cases[] = {
      {"'#' last", bytes(A_ "#", I_ U_), A_, 1},
      {"'#' and a lead byte last", bytes(A_ "#\x82", I_ U_), A_, 1},
      {"reading count at the NUL", bytes(A_ "#" OPEN_, I_ U_), A_, 1},
      {"reading text cut by the NUL", bytes(A_ "#" OPEN_ "1" KA_ "\x82", I_ U_), A_, 1},
      {"emphasis text cut by the NUL", bytes(A_ "#" TSUYO_ KA_, I_ U_ CLOSE_), A_, 1},
      {"a lead byte before the NUL", bytes(A_ "\x82", I_ U_), A_, 1},
  };
  for (const Case& c : cases) {
    t.Print(0, 0, c.bytes.data(), 24);
    EXPECT_EQ(LastCells(t), c.cells) << c.what;
    EXPECT_EQ(CTextPrint::GetTextLength(c.bytes.data()), c.length) << c.what;
  }
}

// The first glyph a text draws from "sys\spfont24", as the lint asks for
// it, is the first special cell the layout makes of the text.
TEST_F(TextPrintTest, FirstSpecialGlyphIsTheLayoutsFirstSpecialCell) {
  struct Case {
    const char* what;
    std::string text;
    int glyph;
    // Two-byte text with the ellipsis flag on, unless a case sets otherwise.
    int codeByte = 2, dots = 1;
  };
  const Case cases[] = {
      {"plain text", A_ I_ "AB", 0},
      {"an ellipsis after text", A_ DOTS_, 1},
      {"a dash run's first piece", A_ DASH_ DASH_, 2},
      {"a code", A_ "#\x90\x53" DOTS_, 5},
      {"an ellipsis in a reading is drawn by the font", A_ "#" OPEN_ "1" DOTS_ CLOSE_ DASH_, 2},
      {"an ellipsis in emphasis marks too", A_ "#" TSUYO_ DOTS_ CLOSE_, 0},
      {"the ellipsis flag off", DOTS_ DASH_, 2, 2, 0},
      {"a one-byte game", DOTS_, 0, 1},
  };
  CFontPrint font;
  for (const Case& c : cases) {
    GetRenderSettings().codeByte = c.codeByte;
    GetRenderSettings().rubiFlag = 1;
    // With santenUseFlag 0, DOTS_ DASH_ lays out the dash's glyph 2 as its first special cell.
    GetTextState().santenUseFlag = c.dots;
    EXPECT_EQ(CTextPrint::FirstSpecialGlyph(c.text.c_str()), c.glyph) << c.what;
    CTextPrint t(&font);
    t.Print(0, 0, c.text.c_str(), 24);
    const std::string cells = LastCells(t);
    int laid = 0;
    // Scans the two-byte cells for the first marker byte and takes the glyph number after it.
    // One-byte mode leaves laid at 0.
    for (size_t k = 0; c.codeByte == 2 && k + 1 < cells.size() && !laid; k += 2)
      if (static_cast<unsigned char>(cells[k]) == CFontPrint::kSpecialMarker) laid = cells[k + 1];
    EXPECT_EQ(laid, c.glyph) << c.what;
  }
}

TEST_F(TextPrintTest, DashesFarIntoALongText) {
  std::string text;
  for (int i = 0; i < 130; ++i) text += A_;
  text += DASH_ DASH_ DASH_;
  CFontPrint font;
  CTextPrint t(&font);
  // 130 characters and three dashes make 133 cells, and the dashes' special cells start at byte
  // 260, which is 130 cells x 2 bytes.
  t.Print(0, 0, text.c_str(), 10);
  ASSERT_EQ(t.GetLastLineCells(), 133);
  EXPECT_EQ(LastCells(t).substr(260), Special(2) + Special(3) + Special(4));
}

TEST_F(TextPrintTest, TextLength) {
  SetTextNames(YAMA, TARO);
  struct Case {
    std::string text;
    int length;
  } cases[] = {
      {A_ I_ U_ "\n" E_ O_, 3},
      {A_ "#" KAI_ I_ U_, 1},
      {"#" SEI_ "#" MEI_ A_, 5},
      {A_ "#" OPEN_ "2" KA_ KI_ CLOSE_ I_ "#" CLOSE_ U_, 2},
      {A_ "#" TSUYO_ "#" SEI_ "#\x90\x53"
          "#" CLOSE_,
       4},
      {"#" RED_ "AB\t", 2},
  };
  // Length is counted in cells up to the first line break. A name counts its characters, so #姓#名あ
  // is 2 + 2 + 1 = 5, and colour codes, CR and TAB count nothing.
  for (const auto& c : cases)
    EXPECT_EQ(CTextPrint::GetTextLength(c.text.c_str()), c.length) << c.text;
}

TEST_F(TextPrintTest, PrintMessageResultsAndLinePitch) {
  CFontPrint font;
  CTextPrint t(&font);
  const char* five = A_ I_ U_ E_ O_;
  // The second argument is a cell count, and the result is the text's cells minus it: 5 - 3 = 2, 5
  // - 5 = 0, 5 - 9 = -4.
  EXPECT_EQ(t.PrintMessage(0, 3, 0, 0, five, 24, 255, 255, 255), 2);
  EXPECT_EQ(t.PrintMessage(0, 5, 0, 0, five, 24, 255, 255, 255), 0);
  EXPECT_EQ(t.PrintMessage(0, 9, 0, 0, five, 24, 255, 255, 255), -4);
  // Text asked for above 72 is drawn at 72, and its cells are counted at the
  // size drawn: three cells, two shown, one left.
  EXPECT_EQ(t.PrintMessage(0, 2, 0, 0, A_ I_ U_, 100, 255, 255, 255), 1);

  // Only cells 0..2 reach the screen.
  FillScreen(0);
  // With 3 cells 24 pixels wide, x 53 lies in cell 2 and x 77 lies in cell 3.
  t.PrintMessage(0, 3, 0, 0, five, 24, 255, 255, 255);
  EXPECT_EQ(Screen(2 * 24 + 5, 5), 0xFFFFFFu);
  EXPECT_EQ(Screen(3 * 24 + 5, 5), 0u);

  // Pitch -1: the second line at y + size + 4.
  FillScreen(0);
  t.Print(10, 10, A_ I_ "\n" A_ I_, 24, 255, 255, 255);
  EXPECT_EQ(Screen(15, 15), 0xFFFFFFu);
  // The second line starts at 10 + 28 = 38, so row 36 falls in the gap between the first line's
  // end at 34 and row 38.
  EXPECT_EQ(Screen(15, 10 + 28 + 5), 0xFFFFFFu);
  EXPECT_EQ(Screen(15, 10 + 24 + 2), 0u);  // the gap between the lines
}

TEST_F(TextPrintTest, ClipAndSoftClipKeepToTheirWindows) {
  CFontPrint font;
  CTextPrint t(&font);
  FillScreen(0);
  // Rows outside 10 through 13 must stay uninked, so the clip here covers rows 10 to 13.
  t.PrintClip(10, 4, 0, 0, A_ I_ U_, 24, 255, 255, 255);
  for (int y = 0; y < 24; ++y) {
    const bool inked = Screen(5, y) != 0u || Screen(6, y) != 0u || Screen(7, y) != 0u;
    if (y < 10 || y >= 14) {
      EXPECT_FALSE(inked) << y;
    }
  }
  EXPECT_EQ(Screen(5, 11), 0xFFFFFFu);

  FillScreen(0);
  // On row 45, columns outside 30..59 stay black while x 48, inside them, is inked.
  t.PrintSoftClip(30, 60, 0, 40, A_ I_ U_ E_, 24, 255, 255, 255);
  for (int x = 0; x < kW; ++x) {
    if (x < 30 || x >= 60) {
      EXPECT_EQ(Screen(x, 45), 0u) << x;
    }
  }
  EXPECT_NE(Screen(48, 45), 0u);
}

TEST_F(TextPrintTest, SlotsAreBounded) {
  const std::string longText(100, 'x');
  CTextPrint::SetReplaceText(3, longText.c_str());
  // A 100-byte text keeps only 32 bytes of it.
  EXPECT_EQ(std::strlen(GetTextState().replace[3]), 32u);
  EXPECT_EQ(GetTextState().replace[3][33], 0);  // the second NUL, inside the slot
  CTextPrint::SetReplaceText(10, "x");          // no such slot
  CTextPrint::SetExtraName(longText.c_str());
  // The extra name keeps 18 bytes.
  EXPECT_EQ(std::strlen(GetTextState().extraName), 18u);
  // Eight two-byte characters are cut to 14 bytes, seven whole characters, while 18 one-byte
  // digits keep 15.
  SetTextNames(A_ A_ A_ A_ A_ A_ A_ A_, "0123456789ABCDEFGH");
  EXPECT_EQ(std::strlen(GetTextState().familyName), 14u);  // a character is never split
  EXPECT_EQ(std::strlen(GetTextState().givenName), 15u);
  // The code list: two-byte codes, then special glyphs 25 + k.
  CTextPrint::SetCodeList(KAN_ KA_);
  EXPECT_EQ(CTextPrint::GetCodeNumber(KA_), 71);
  CFontPrint font;
  CTextPrint t(&font);
  t.Print(0, 0,
          "#" KAN_
          "#"
          "\x82\x51",
          24);
  // #KAN_, the list's first code, becomes special glyph 25 + 0.
  EXPECT_EQ(LastCells(t), Special(25) + "\x92\x75\x82\xAB\x8A\xB7\x82\xA6\x82\x51");
}

TEST_F(TextPrintTest, ADebugListIsDrawnIntoTheDrawingSurfaceAndTracedWhenAPrintEnds) {
  CFontPrint font;
  CTextDebugList list;
  CTextPrint t(&font, &list);
  // Added before the print: "AB" and あ in red at (10, 4), and a text whose
  // trace shows its first 16 bytes of whole characters.
  ASSERT_EQ(list.Add(0xFF0000, 10, 4, "AB" A_ "tail", 4), 1);
  ASSERT_EQ(list.Add(0x0000FF, 0, 100, "abcdefghijklmno" A_, 100), 1);
  host_->ClearDebugLines();
  t.Print(0, 0, KA_, 16);
  // A print empties the list once its entries are drawn, and traces each entry as [text x= y=
  // ln=].
  EXPECT_EQ(list.GetCount(), 0);
  const std::vector<std::string> traces = host_->DebugLines();
  ASSERT_EQ(traces.size(), 2u);
  EXPECT_EQ(traces[0], "[AB" A_ " x=10 y=4 ln=4]");
  // The second text has 17 bytes, so ln is 17 though 100 was asked for. Its trace stops at 15
  // bytes, because あ would end at byte 17, past 16.
  EXPECT_EQ(traces[1], "[abcdefghijklmno x=0 y=100 ln=17]");

  // In the surface: size 16, so "A" and "B" 16 apart and あ 32 wide, the
  // cut-off "tail" not drawn.
  const platform::GlyphSurface surface = font.GetDrawSurface();
  // Counts the pure red pixels of the font's draw surface in [x0, x1) x [y0, y1).
  auto red = [&](int x0, int x1, int y0, int y1) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) n += surface.pixels[size_t(y) * surface.pitch + x] == 0xFF0000u;
    return n;
  };
  // A covers x 10..25, B covers 26..41 and あ covers 42..73, in rows from y 4 to 35.
  EXPECT_GT(red(10, 26, 4, 36), 0);
  EXPECT_GT(red(26, 42, 4, 36), 0);
  EXPECT_GT(red(42, 74, 4, 36), 0);
  EXPECT_EQ(red(74, 200, 0, 40), 0);
  EXPECT_EQ(red(0, 10, 0, 40), 0);
  EXPECT_EQ(red(10, 74, 0, 4), 0);

  // Drawn once: the next print traces nothing.
  host_->ClearDebugLines();
  t.Print(0, 0, KA_, 16);
  EXPECT_TRUE(host_->DebugLines().empty());

  // Full at 100 entries; a null text or a negative length is refused.
  for (int i = 0; i < CTextDebugList::kMaxEntries; ++i) ASSERT_EQ(list.Add(0, 0, 0, "x", 1), 1);
  // The Add after kMaxEntries is refused with 0.
  EXPECT_EQ(list.Add(0, 0, 0, "x", 1), 0);
  list.Clear();
  EXPECT_EQ(list.Add(0, 0, 0, nullptr, 1), 0);
  EXPECT_EQ(list.Add(0, 0, 0, "x", -1), 0);
}

}  // namespace
}  // namespace message_test
