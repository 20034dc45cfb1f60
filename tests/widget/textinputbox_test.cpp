// The text input box: typed bytes, styles, positions, drawing and the
// window's text input.
#include "widget/textinputbox.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/system.h"
#include "widget/textlineprinter.h"
#include "widget_fixture.h"

namespace widget_test {
namespace textinputbox_test {
namespace {

constexpr uint32_t kBack = 0x00000000;

// One PrintLine call, with every argument it was given.
struct PrintCall {
  int x, y;
  std::string text;
  int size, r, g, b, spacing, pitch, outline, last;
};

// Records what Print passes to the line printer and draws nothing, so the screen shows only what
// the box draws itself (the cursor).
class RecordingPrinter : public ITextLinePrinter {
 public:
  int PrintLine(int x, int y, const char* text, int size, int r, int g, int b, int spacing,
                int pitch, int outline, int last) override {
    calls.push_back({x, y, text, size, r, g, b, spacing, pitch, outline, last});
    return 0;
  }
  std::vector<PrintCall> calls;
};

// CP932 of the characters used here.
const std::string kA = "\x82\x81", kB = "\x82\x82", kC = "\x82\x83", kD = "\x82\x84";
const std::string kHiraA = "\x82\xA0", kKanaA = "\x83\x41";

class TextInputBoxTest : public WidgetTest {
 protected:
  void SetUp() override {
    WidgetTest::SetUp();
    window_ = platform::CreateWindow({});
    Clear(kBack);
  }
  void Type(CTextInputBox& box, const std::string& bytes) {
    // Each byte is passed as 0 to 255, so bytes from 0x80 up do not arrive as negative values.
    for (unsigned char b : bytes) box.PutChar(b);
  }
  // Hands every waiting WM_CHAR to the box, as the game's window handler does.
  void Pump(CTextInputBox& box) {
    // Peeking with true takes each message off the queue, so the loop drains it.
    platform::Message m;
    while (platform::PeekMessage(&m, true))
      if (m.message == WM_CHAR) box.PutChar(static_cast<int>(m.wParam));
  }
  platform::Window* window_ = nullptr;
  RecordingPrinter printer_;
};

TEST_F(TextInputBoxTest, TypedBytes) {
  struct Case {
    const char* name;
    std::string typed;
    std::string text;
    int entered;
  } cases[] = {
      {"letters become full-width, cut at 8 bytes", "abcde", kA + kB + kC + kD, 0},
      {"backspace on empty", "\x08", "", 0},
      {"backspace removes a character", "ab\x08", kA, 0},
      {"delete byte too", "ab\x7F", kA, 0},
      {"lead and trail byte", "\x82\xA0", kHiraA, 0},
      {"half-width kana", "\xB1\xA0", kKanaA + kKanaA, 0},
      {"return", "a\r", kA, 1},
      {"control bytes ignored", "\x01\x1B\ta", kA, 0},
      {"not a lead byte", "\x80\xFD\xFF" "a", kA, 0},
      {"lead byte without a trail byte", std::string("\x82") + "\x20", "\x81\x40", 0},
      {"lead byte waits over control bytes", "\x82\x01\xA0", kHiraA, 0},
      {"space and tilde", " ~", "\x81\x40\x81\x60", 0},
      {"backslash is the yen sign", "\\", "\x81\x8F", 0},
  };
  for (const Case& c : cases) {
    CTextInputBox box(window_, &printer_);
    box.Start();
    Type(box, c.typed);
    EXPECT_EQ(std::string(box.GetText()), c.text) << c.name;
    EXPECT_EQ(box.GetEnteredFlag(), c.entered) << c.name;
    // Any byte handled while the box is active sets the changed flag, even one that changes
    // nothing.
    EXPECT_EQ(box.GetChangedFlag(), 1) << c.name;
  }
}

TEST_F(TextInputBoxTest, OnlyWhileActive) {
  CTextInputBox box(window_, &printer_);
  // Before Start, and again after Stop, typed bytes are ignored.
  box.PutChar('a');
  EXPECT_STREQ(box.GetText(), "");
  EXPECT_EQ(box.GetChangedFlag(), 0);
  box.Start();
  box.PutChar('a');
  box.Stop();
  box.PutChar('b');
  EXPECT_EQ(std::string(box.GetText()), kA);
  // Clear empties the text and also resets the changed flag.
  box.Clear();
  EXPECT_STREQ(box.GetText(), "");
  EXPECT_EQ(box.GetChangedFlag(), 0);
}

TEST_F(TextInputBoxTest, SetTextKeepsWholeCharacters) {
  CTextInputBox box(window_, &printer_);
  box.SetText(("abc" + kA + kB).c_str());  // 7 bytes of 8
  EXPECT_EQ(std::string(box.GetText()), "abc" + kA + kB);
  // 5 + 2 bytes fit; the second two-byte character would make 9 of 8, so it is left out whole.
  box.SetText(("abcde" + kA + kB).c_str());  // the second kanji would be cut
  EXPECT_EQ(std::string(box.GetText()), "abcde" + kA);
  box.SetText(nullptr);
  EXPECT_STREQ(box.GetText(), "");
  // Backspace steps back over a single-byte character by one byte.
  box.SetText(("ab" + kA + "c").c_str());
  box.Start();
  box.PutChar(8);
  EXPECT_EQ(std::string(box.GetText()), "ab" + kA);
  box.PutChar(8);
  EXPECT_EQ(std::string(box.GetText()), "ab");
  box.PutChar(8);
  EXPECT_EQ(std::string(box.GetText()), "a");
}

TEST_F(TextInputBoxTest, MaximumSetter) {
  CTextInputBox box(window_, &printer_);
  auto list = List({{"nMax", "10"}, {"sMax", "200"}});
  box.SetSetupList(list.get());
  box.SetText("x");
  // The list's nMax of 10 gives a maximum of 20 bytes for style 1; the buffer of 256 is large
  // enough and keeps the text.
  box.LoadStyle("n", 1);
  EXPECT_EQ(box.GetCapacity(), 256);  // kept
  EXPECT_EQ(box.GetMaxBytes(1), 20);
  EXPECT_STREQ(box.GetText(), "x");
  // sMax of 200 gives 400 bytes, more than the buffer holds, so a larger, empty buffer replaces it
  // and style 2 becomes the current style.
  box.LoadStyle("s", 2);
  EXPECT_EQ(box.GetCapacity(), 400);  // a new buffer of 401 bytes, empty
  EXPECT_EQ(box.GetMaxBytes(2), 400);
  EXPECT_STREQ(box.GetText(), "");
  EXPECT_EQ(box.GetStyle(), 2);

  // A negative maximum is clamped to 0 and still reports success; style 0 then takes no bytes at
  // all.
  EXPECT_EQ(box.SetMaxBytes(-5, 0), 1);
  EXPECT_EQ(box.GetMaxBytes(0), 0);
  box.SetStyle(0);
  box.Start();
  box.PutChar('a');
  EXPECT_STREQ(box.GetText(), "");
  // A maximum whose buffer cannot be made changes nothing.
  EXPECT_EQ(box.SetMaxBytes(0x7FFFFFFF, -1), 0);
  EXPECT_EQ(box.GetCapacity(), 400);
  EXPECT_EQ(box.GetMaxBytes(2), 400);
}

TEST_F(TextInputBoxTest, AlignmentsAndCursor) {
  CTextInputBox box(window_, &printer_);
  // Font size 20 plus spacing 5 gives a pitch of 25; 16 bytes make a field of 8 characters, 200
  // pixels wide, and the text is two characters, 50 pixels wide.
  box.SetFontSize(20, -1);
  box.SetSpacing(5, -1);
  box.SetMaxBytes(16, -1);
  box.SetPrintXY(10, 20, -1);
  box.SetCursorOffset(1, 2, -1);
  box.SetText((kA + kB).c_str());
  struct Case {
    int align, textX;
  } cases[] = {{0, 10}, {1, 10 + 100 - 25}, {2, 10 + 25 * 6}, {7, 10}};
  for (const Case& c : cases) {
    box.SetAlignMode(c.align, -1);
    printer_.calls.clear();
    box.Print();
    ASSERT_EQ(printer_.calls.size(), 1u);
    EXPECT_EQ(printer_.calls[0].x, c.textX) << c.align;
    // The cursor stands after the two characters (2 * 25) plus the cursor offset: x + 1 and 20 +
    // 2.
    EXPECT_EQ(box.GetCursorXY(), (platform::Point{c.textX + 2 * 25 + 1, 22})) << c.align;
  }
  EXPECT_EQ(box.GetAlignedPrintXY(0, 3, "abcd", 8, 1), (platform::Point{75, 3}));
}

TEST_F(TextInputBoxTest, PrinterArgumentsAndBlink) {
  CTextInputBox box(window_, &printer_);
  box.SetPrintXY(4, 6, 1);
  box.SetStyle(1);
  // A -1 component takes the one before it: blue copies green's 20, and the cursor colour 200, -1,
  // -1 becomes 200, 200, 200.
  box.SetTextColor(10, 20, -1, 1);
  box.SetFontSize(16, 1);
  box.SetSpacing(2, 1);
  box.SetBlink(2, 3, 1);
  box.SetCursorSize(2, 5, 1);
  box.SetCursorColor(200, -1, -1, 9, 1);
  // An empty box calls no line printer, but the frame still counts toward the blink.
  box.Print();  // empty: no text, only the cursor
  EXPECT_TRUE(printer_.calls.empty());
  box.SetText(kA.c_str());
  std::vector<int> shown;
  for (int frame = 0; frame < 6; ++frame) {
    Clear(kBack);
    box.Print();
    // The cursor pixel stands after one character: x 4 plus font size 16 plus spacing 2.
    shown.push_back(At(4 + 18, 6) == 0x00C8C8C8 ? 1 : 0);
  }
  // The empty box's frame counted 1; then 2, 3, 4, 0, 1, 2: on below 2.
  EXPECT_EQ(shown, (std::vector<int>{0, 0, 0, 1, 1, 0}));
  const PrintCall& call = printer_.calls.back();
  EXPECT_EQ(std::make_tuple(call.x, call.y, call.text, call.size, call.r, call.g, call.b),
            std::make_tuple(4, 6, kA, 16, 10, 20, 20));
  // The spacing and the style's pitch, outline and last argument reach the printer as they stand:
  // 2, -1, -1 and 1.
  EXPECT_EQ(std::make_tuple(call.spacing, call.pitch, call.outline, call.last),
            std::make_tuple(2, -1, -1, 1));

  // Cursor mode 0 draws no cursor, and the recording printer draws nothing, so the screen stays
  // clear.
  box.SetCursorMode(0, 1);
  Clear(kBack);
  for (int frame = 0; frame < 5; ++frame) box.Print();
  EXPECT_EQ(CountChanged(kBack), 0);
}

TEST_F(TextInputBoxTest, TypedTextThroughTheWindow) {
  auto& host = *host_;
  CTextInputBox box(window_, &printer_);
  box.SetMaxBytes(40, -1);
  box.SetImeFlags(1, 1);
  // Text injected while text input is off must not reach the box.
  host.InjectText("before");  // text input is off: nobody sees it
  Pump(box);
  EXPECT_FALSE(window_->IsTextInputOn());
  box.Start();
  EXPECT_TRUE(window_->IsTextInputOn());
  std::vector<platform::Point> points;
  // Each piece is pumped on its own; the composition point is read after each one.
  for (const char* utf8 : {"かな", "漢字", "Ab", "\xF0\x9F\x98\x80", "ｶ"}) {
    host.InjectText(utf8);
    Pump(box);
    points.push_back(window_->GetCompositionPoint());
  }
  EXPECT_EQ(std::string(box.GetText()),
            "\x82\xA9\x82\xC8\x8A\xBF\x8E\x9A\x82\x60\x82\x82\x83\x4A");
  // The point follows the cursor (pitch 25) after each change.
  EXPECT_EQ(points, (std::vector<platform::Point>{{50, 0}, {100, 0}, {150, 0}, {150, 0}, {175, 0}}));
  EXPECT_EQ(window_->GetCompositionHeight(), 24);
  box.Stop();
  EXPECT_FALSE(window_->IsTextInputOn());
}

// The close flag governs CloseIme alone: the end of the entry (Stop) ends
// text input whatever the flags say.
TEST_F(TextInputBoxTest, ImeFlags) {
  struct Case {
    int open, close;
    bool onAfterCloseIme;
  } cases[] = {{1, 1, false}, {0, 1, false}, {1, 0, true}, {0, 0, true}};
  for (const Case& c : cases) {
    // Each case starts with text input off.
    window_->StopTextInput();
    CTextInputBox box(window_, &printer_);
    box.SetImeFlags(c.open, c.close);
    box.Start();  // on even without the open flag: nothing is typed otherwise
    EXPECT_TRUE(window_->IsTextInputOn()) << c.open << c.close;
    box.CloseIme();
    EXPECT_EQ(window_->IsTextInputOn(), c.onAfterCloseIme) << c.open << c.close;
    box.Start();
    box.Stop();
    EXPECT_FALSE(window_->IsTextInputOn()) << c.open << c.close;
  }
}

}  // namespace
}  // namespace textinputbox_test
}  // namespace widget_test
