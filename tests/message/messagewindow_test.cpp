/*
 * Tests the message window's setup and drawing. It checks which picture name each
 * init/messageWindow.xtx key gives for a config, script and font-size number, and how counts and
 * numbers are held in range. It checks how a damaged or missing picture is reported, and how
 * drawing and hit testing follow the positions read from the file. Each test writes the settings
 * through the fixture's directory before it builds a CCommonMessageWindow, and builds a new window
 * whenever it rewrites the file. Drawn pixels are read back with Screen after FillScreen.
 */
#include "message/messagewindow.h"

#include <gtest/gtest.h>

#include <string>

#include "message_fixture.h"
#include "setup/namelist.h"

namespace message_test {
namespace {

// Solid colours of the window picture, the name-window picture and the background: a pixel still
// grey after Print was not drawn, and one equal to kRed or kBlue was drawn at full strength.
constexpr uint32_t kRed = 0xFF0000, kBlue = 0x0000FF, kGrey = 0x404040;

class MessageWindowTest : public MessageTest {
 protected:
  void SetUp() override {
    MessageTest::SetUp();
    // Reset before each test so that nothing CNameList kept from an earlier test can change this
    // test's results.
    CNameList::ResetInit2Check();
  }
  void Settings(const std::string& text) { dir_.Write("init/messageWindow.xtx", text); }
  // A window at (10, 60) 100 x 40, a name window at (10, 20) 50 x 30.
  void Placed(const std::string& more = "") {
    // The window pictures are named win and name, and any extra keys passed in more are appended
    // after the fixed ones.
    Settings(
        "printX 10\nprintY 60\nsizeX 100\nsizeY 40\nnameWindowFlag 1\nnamePrintX 10\n"
        "namePrintY 20\nnameSizeX 50\nnameSizeY 30\nfilenameWindow1 win\n"
        "filenameNameWindow1 name\n" +
        more);
    // Each picture is exactly its window's size and a single colour, so any pixel inside a fully
    // drawn window shows that colour.
    WritePicture("win", 100, 40, kRed);
    WritePicture("name", 50, 30, kBlue);
  }
};

TEST_F(MessageWindowTest, NameTableKeys) {
  // The arguments are config, script and font-size type. With two font-size types, type 1 is
  // looked up under the _Font1 suffix and type 0 under the bare key. Any combination with no key
  // falls back to ta_meswin.
  Settings(
      "windowNumberConfig 2\nwindowNumberScript 1\nwindowNumberFontSizeType 2\n"
      "filenameWindow1 w1\nfilenameWindow2_Font1 w2f1\n");
  CCommonMessageWindow w;
  EXPECT_EQ(w.GetWindowName(0, 0, 0), "w1");
  EXPECT_EQ(w.GetWindowName(1, 0, 0), "ta_meswin");
  EXPECT_EQ(w.GetWindowName(0, 0, 1), "ta_meswin");
  EXPECT_EQ(w.GetWindowName(1, 0, 1), "w2f1");

  // With two scripts, script 1 and config 0 read filenameWindow2_1. The unnumbered filenameWindow
  // then covers the combinations that have no key of their own, such as config 1.
  Settings(
      "windowNumberConfig 2\nwindowNumberScript 2\nfilenameWindow2_1 s2c1\n"
      "filenameWindow oneForAll\n");
  CCommonMessageWindow both;
  EXPECT_EQ(both.GetWindowName(0, 1, 0), "s2c1");
  EXPECT_EQ(both.GetWindowName(1, 1, 0), "oneForAll");

  // When only scripts are numbered, the single number belongs to the script: script index 2 reads
  // filenameWindow3.
  Settings("windowNumberScript 3\nfilenameWindow3 s3\n");
  CCommonMessageWindow script;
  EXPECT_EQ(script.GetWindowName(0, 2, 0), "s3");
}

// The window's picture is needed: damaged or missing, it is shown in a box
// naming the file, once, beside its line; the name window's is not.
TEST_F(MessageWindowTest, ADamagedWindowPictureIsBoxedOnce) {
  Placed();
  dir_.Write("dwq/sys/win.dwq", "not a picture");
  dir_.Write("dwq/sys/name.dwq", "not a picture");
  CCommonMessageWindow first;
  CCommonMessageWindow second;
  auto boxes = host_->Boxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].caption, "Error");
  // The box text starts with the picture's path under sys, written with a backslash.
  EXPECT_EQ(boxes[0].text.rfind("sys\\win: ", 0), 0u) << boxes[0].text;
  EXPECT_NE(boxes[0].text.find("\nthe message window is not shown without this picture"),
            std::string::npos);

  host_->ClearBoxes();
  // Unnumbered keys naming pictures found nowhere: only the window picture's absence is boxed, and
  // again only once for two windows.
  Settings("filenameWindow gone\nnameWindowFlag 1\nfilenameNameWindow goneToo\n");
  CCommonMessageWindow missing;
  CCommonMessageWindow again;
  boxes = host_->Boxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text,
            "sys\\gone: no dwq\\sys\\gone.dwq and no pack lists it\nthe message window is not shown without this picture");
}

TEST_F(MessageWindowTest, TheOneCountKeyAndItsFallbacks) {
  // With one of each count, filenameWindow1 is read, otherwise the unnumbered filenameWindow, and
  // filenameWindow2 is never read.
  Settings("filenameWindow1 first\nfilenameWindow2 second\n");
  EXPECT_EQ(CCommonMessageWindow().GetWindowName(0, 0, 0), "first");
  Settings("filenameWindow plain\nfilenameWindow2 second\n");
  EXPECT_EQ(CCommonMessageWindow().GetWindowName(0, 0, 0), "plain");
  Settings("filenameWindow2 second\n");
  EXPECT_EQ(CCommonMessageWindow().GetWindowName(0, 0, 0), "ta_meswin");
}

TEST_F(MessageWindowTest, NumbersStayWithinTheirCounts) {
  // Three configs, a negative script count and two font-size types; argument 1 of GetCount is the
  // script count here.
  Settings("windowNumberConfig 3\nwindowNumberScript -4\nwindowNumberFontSizeType 2\n");
  CCommonMessageWindow w;
  EXPECT_EQ(w.GetCount(1), 1);  // a count below 1 counts as 1
  // Each setter clamps to 0..count-1: font type 5 becomes 1 of two types, -2 becomes 0, config 7
  // becomes 2 of three, and script 1 becomes 0 because there is only one script.
  w.SetFontSizeType(5);
  EXPECT_EQ(w.GetFontSizeType(), 1);
  w.SetFontSizeType(-2);
  EXPECT_EQ(w.GetFontSizeType(), 0);
  w.SetWindowNumberConfig(7);
  EXPECT_EQ(w.GetWindowNumberConfig(), 2);
  w.SetWindowNumberScript(1);
  EXPECT_EQ(w.GetWindowNumberScript(), 0);

  // Counts whose table would not fit count as 1 each.
  Settings("windowNumberConfig 100000\nwindowNumberScript 100000\nwindowNumberFontSizeType 9\n");
  CCommonMessageWindow huge;
  EXPECT_EQ(huge.GetCount(0) * huge.GetCount(1) * huge.GetCount(2), 1);
}

TEST_F(MessageWindowTest, PercentAndShow) {
  Placed();
  CCommonMessageWindow w;
  // Percent 0 hides both windows, values in between blend them with the grey, and 100 or more
  // draws them in full. The name window is shown only when the window itself is shown.
  struct Case {
    int show, showName, percent;
    bool window, name, full;
  } cases[] = {
      {1, 1, 0, false, false, false}, {1, 1, 50, true, true, false},
      {1, 1, 120, true, true, true},  {0, 1, 100, false, false, false},
      {1, 0, 100, true, false, true},
  };
  for (const auto& c : cases) {
    FillScreen(kGrey);
    w.SetPercent(c.percent);
    w.Print(c.show, c.showName, nullptr);
    // (20, 70) lies inside the window at (10, 60), 100 x 40, and (20, 30) lies inside the name
    // window at (10, 20), 50 x 30.
    const uint32_t win = Screen(20, 70), name = Screen(20, 30);
    EXPECT_EQ(win != kGrey, c.window) << c.percent;
    EXPECT_EQ(name != kGrey, c.name) << c.percent;
    EXPECT_EQ(win == kRed, c.window && c.full) << c.percent;
    EXPECT_EQ(name == kBlue, c.name && c.full) << c.percent;
    EXPECT_EQ(Screen(5, 70), kGrey);  // outside both
  }
}

TEST_F(MessageWindowTest, PrintAtTheWindowPositionDrawsWherePrintDraws) {
  Placed();
  CCommonMessageWindow w;
  FillScreen(kGrey);
  w.Print(1, 1, nullptr);
  // Snapshot of the whole kW x kH screen after a plain Print.
  const std::vector<uint32_t> printed(CScreenBuffer::GetBuffer(),
                                      CScreenBuffer::GetBuffer() + kW * kH);
  FillScreen(kGrey);
  // PrintAt at the window's own position, (10, 60), must give exactly the same pixels as Print.
  w.PrintAt(1, 1, {10, 60});
  EXPECT_TRUE(std::equal(printed.begin(), printed.end(), CScreenBuffer::GetBuffer()));
  // Another position moves both windows together.
  FillScreen(kGrey);
  w.PrintAt(1, 1, {110, 70});
  // (110, 70) moves the window by (100, 10). The window then covers (120, 80), and the name
  // window, moved from (10, 20) to (110, 30), covers (120, 40).
  EXPECT_EQ(Screen(120, 80), kRed);
  EXPECT_EQ(Screen(120, 40), kBlue);
}

TEST_F(MessageWindowTest, HitTest) {
  Placed();
  CCommonMessageWindow w;
  // The window covers x 10..109 and y 60..99 inclusive, so both corners hit and x 110 misses.
  EXPECT_EQ(w.CheckHit(10, 60, 0), 1);
  EXPECT_EQ(w.CheckHit(109, 99, 0), 1);
  EXPECT_EQ(w.CheckHit(110, 60, 0), 0);
  EXPECT_EQ(w.CheckHit(20, 30, 0), 0);  // the name window needs withName
  EXPECT_EQ(w.CheckHit(20, 30, 1), 1);
  // CheckHitLocal takes coordinates relative to the window's top-left corner, so (0, 0) is that
  // corner and x -1 lies outside.
  EXPECT_EQ(w.CheckHitLocal(0, 0, 0), 1);
  EXPECT_EQ(w.CheckHitLocal(-1, 0, 0), 0);
  // The largest int coordinates must miss, even with the name window included.
  EXPECT_EQ(w.CheckHitLocal(2147483647, 2147483647, 1), 0);

  // There is no nameWindowFlag key, so name positions are given but withName cannot reach a name
  // window.
  Settings("printX 10\nprintY 60\nnamePrintX 10\nnamePrintY 20\n");
  CCommonMessageWindow noName;
  EXPECT_EQ(noName.CheckHit(20, 30, 1), 0);  // the name window is off
}

}  // namespace
}  // namespace message_test
