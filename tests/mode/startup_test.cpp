// Modes 1, 2, 3 and 32, the start-up chain's modes, each on its own.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "mode/codecerror.h"
#include "mode/logo.h"
#include "mode/nothing.h"
#include "mode/opening.h"
#include "platform/types.h"
#include "startup_fixture.h"
#include "widget/buttongroup.h"

namespace startup_test {
namespace {

// Each looping test below calls game_.reset() after writing its list, so the following Game() call
// gives every case its own game, and no play count or codec state carries over from the case
// before.
class ChainTest : public ChainFixture<StartupGame> {};

TEST_F(ChainTest, LastLogoLeavesThroughTheExitFade) {
  WriteLogos();
  WriteList("logo", {{"logoNumber", "1"}, {"defaultFadeInTime", "2"}, {"defaultKeepTime", "2"},
                     {"defaultFadeOutTime", "2"}, {"exitFadeOutType", "-1"}, {"exitFadeOutTime", "4"}});
  StartupGame& game = Game();
  game.EnterMode(CCommonLogo::kModeNumber);
  // 6 frames of the logo, then 4 of the exit fade.
  EXPECT_EQ(RunUntilRequests(1, 20), 10);
  // Logo 1 adds fade-in, keep and fade-out for 2 + 2 + 2 frames, and RunUntilRequests must report
  // 10 frames before the first request, so mode 4 is asked for only once the exit fade has run.
  EXPECT_EQ(game.ModeRequests(), (std::vector<int>{4}));
}

TEST_F(ChainTest, ClickSkipsALogoAsItsLevelAllowsForThePlayCount) {
  struct Case {
    int skip;
    bool titleSeen;  // the play count is 1
    bool skips;
  };
  // Skip level 1 skipped on a first play, level 2 only once the play count is 1, and level 0 not
  // even then; the expected logo index is 1 after a skip and 0 otherwise.
  const Case cases[] = {{1, false, true}, {2, false, false}, {2, true, true}, {0, true, false}};
  WriteLogos();
  for (const Case& c : cases) {
    WriteList("logo", {{"useCustomSkipFlag", "1"}, {"skipOK1", std::to_string(c.skip)}});
    game_.reset();
    StartupGame& game = Game();
    if (c.titleSeen) game.AddPlayCount();
    game.EnterMode(CCommonLogo::kModeNumber);
    // Three frames come first so the click lands while the first logo is already up, not on entry.
    game.RunFrames(3);
    Click(10, 10);
    game.RunFrame();
    auto* logo = game.Mode<CCommonLogo>();
    EXPECT_EQ(logo->GetCurrentLogo(), c.skips ? 1 : 0) << "skip level " << c.skip;
    if (c.skips) {
      EXPECT_EQ(Pixel(0, 0), kWhite) << "the next logo starts from its fill";
    }
  }
}

TEST_F(ChainTest, SoundsPlayOnceAtTheirLogosFrame) {
  WriteLogos();
  WriteList("logo", {{"soundNumber", "3"},
                     {"soundLogo1", "1"}, {"soundTime1", "5"}, {"soundFilename1", "chime"},
                     {"soundLogo2", "2"}, {"soundType2", "1"}, {"soundFilename2", "hello"},
                     {"soundLogo3", "1"}, {"soundTime3", "2"}});
  StartupGame& game = Game();
  game.EnterMode(CCommonLogo::kModeNumber);
  game.RunFrames(4);
  // Sound 3 is due at frame 2 of logo 1 but names no file, so by frame 4 nothing has been played.
  EXPECT_TRUE(game.Sounds().empty());
  game.RunFrame();
  EXPECT_EQ(game.Sounds(), (std::vector<std::string>{"PlaySeFile chime 0"}));
  // Frames 6 to 40 are the rest of logo 1, and chime must not play a second time in them.
  game.RunFrames(35);
  EXPECT_EQ(game.Sounds().size(), 1u);
  game.RunFrame();  // logo 2, frame 1
  // soundType2 of 1 sends hello to the voice call rather than the sound-effect call, and with no
  // soundTime2 it plays on logo 2's first frame.
  EXPECT_EQ(game.Sounds(), (std::vector<std::string>{"PlaySeFile chime 0", "PlayVoice hello"}));
}

TEST_F(ChainTest, ColoursFromTheListOrFromThePicturesFirstPixel) {
  dwqtool::Picture p{800, 600, std::vector<uint32_t>(800 * 600, kRed), {}};
  // Only the first pixel differs from red, so 0x102030 in the fade-out can only have been taken
  // from it.
  p.pixels[0] = 0x102030;
  testsupport::WriteDwq(*dir_, "sys/logo1", std::move(p));
  WriteList("logo", {{"logoNumber", "1"}, {"useCustomColorFlag", "1"}, {"fadeInColorR1", "0"},
                     {"fadeInColorG1", "255"}, {"fadeInColorB1", "0"}, {"useCustomBGColorFlag", "1"},
                     {"fadeOutBGColorFlag1", "1"}});
  StartupGame& game = Game();
  game.EnterMode(CCommonLogo::kModeNumber);
  game.RunFrame();
  EXPECT_EQ(Pixel(5, 5), Blended(0x00FF00, "sys\\logo1", 10, 5, 5));
  game.RunFrames(30);  // fade-out frame 1
  // After one frame and thirty more, this is fade-out frame 1, where the fade colour read from the
  // picture's first pixel is blended in.
  EXPECT_EQ(Pixel(5, 5), Blended(0x102030, "sys\\logo1", 90, 5, 5));
}

TEST_F(ChainTest, LogoFileNamesWithAndWithoutTheirOwnFolder) {
  // A name of two characters must not be looked at past its end.
  testsupport::WriteDwq(*dir_, "sys/ab", 800, 600, kRed);
  testsupport::WriteDwq(*dir_, "ev/x1", 800, 600, kBlue);
  testsupport::WriteDwq(*dir_, "sys/a", 800, 600, 0x00FF00);
  WriteList("logo", {{"logoNumber", "3"}, {"useCustomFileFlag", "1"}, {"filename1", "ab"},
                     {"filename2", "ev\\x1"}, {"filename3", "a"}, {"defaultFadeInTime", "0"},
                     {"defaultKeepTime", "1"}, {"defaultFadeOutTime", "0"}});
  StartupGame& game = Game();
  game.EnterMode(CCommonLogo::kModeNumber);
  const uint32_t expected[] = {kRed, kBlue, 0x00FF00};
  for (uint32_t colour : expected) {
    game.RunFrame();  // shown whole
    EXPECT_EQ(Pixel(400, 300), colour);
    game.RunFrames(2);
  }
  // No message box may name a dwq file, so all three pictures must have been found under their
  // folders.
  for (const auto& box : game.Boxes()) EXPECT_EQ(box.text.find("dwq"), std::string::npos) << box.text;
}

TEST_F(ChainTest, CountsBelowZeroAreNoneAndHugeOnesAreBounded) {
  struct Case {
    const char* logos;
    const char* sounds;
    int logoCount, soundCount;
  };
  // Counts below zero are read as none, and both counts are held to 256, for 100000 logos and
  // 99999999 sounds alike.
  const Case cases[] = {{"0", "0", 0, 0}, {"-3", "-1", 0, 0}, {"100000", "99999999", 256, 256}};
  for (const Case& c : cases) {
    WriteList("logo", {{"logoNumber", c.logos}, {"soundNumber", c.sounds}});
    game_.reset();
    // The mode is checked without EnterMode, so the counts must already be set once the game has
    // made it.
    auto* logo = Game().Mode<CCommonLogo>();
    EXPECT_EQ(logo->GetLogoCount(), c.logoCount) << c.logos;
    EXPECT_EQ(logo->GetSoundCount(), c.soundCount) << c.sounds;
  }
}

TEST_F(ChainTest, WithoutALogoOnlyTheFillIsDrawnAndTheModeLeavesAtOnce) {
  WriteList("logo", {{"logoNumber", "0"}, {"nextMode", "title"}});
  StartupGame& game = Game();
  // The screen is blackened first so the white found afterwards can only be the mode's own fill.
  CAllGraphics::FillScreen(0, 0, 0);
  game.EnterMode(CCommonLogo::kModeNumber);
  game.RunFrame();
  EXPECT_EQ(Pixel(400, 300), kWhite);
  EXPECT_EQ(game.ModeRequests(), (std::vector<int>{4}));
}

// --- Mode 1 ---

TEST_F(ChainTest, FirstModeFillsWithItsColourAndNamesItsNextMode) {
  WriteList("nothing", {{"fillColorR", "10"}, {"fillColorG", "20"}, {"fillColorB", "300"},
                        {"nextMode", "opening"}});
  StartupGame& game = Game();
  game.EnterMode(CCommonNothing::kModeNumber);
  game.RunFrame();
  // Blue 300 is held to 255, so the colour is 0x0A, 0x14 and 0xFF.
  EXPECT_EQ(Pixel(0, 0), 0x0A14FFu);
  // The name opening is asked for as mode 3.
  EXPECT_EQ(game.ModeRequests(), (std::vector<int>{3}));
}

TEST_F(ChainTest, CodecCheckOncePerRunAndShiftCtrl) {
  struct Case {
    const char* name;
    const char* limit;
    int state;  // the game's cached level; -1 not asked yet (answers 0)
    bool shiftCtrl;
    int request;
  };
  // A level below codecLimit leads to the codec dialog, mode 32, and one at or above it to mode 2;
  // state -1 reads as level 0, so even limit 1 fails, while Shift and Ctrl give level 3, enough
  // only where the limit is 3.
  const Case cases[] = {
      {"level 3 under the default limit", "4", 3, false, 32},
      {"level 4", "4", 4, false, 2},
      {"no movie mode", "1", -1, false, 32},
      {"Shift and Ctrl give 3", "3", -1, true, 2},
      {"Shift and Ctrl under the default limit", "4", -1, true, 32},
  };
  for (const Case& c : cases) {
    WriteList("nothing", {{"codecCheckFlag", "1"}, {"codecLimit", c.limit}});
    game_.reset();
    StartupGame& game = Game();
    game.SetCodecCheckState(c.state);
    // The keys are held through entry and the first frame, where the check is made, and let go
    // only afterwards.
    if (c.shiftCtrl) {
      host_->InjectKey(VK_SHIFT, true);
      host_->InjectKey(VK_CONTROL, true);
    }
    game.EnterMode(CCommonNothing::kModeNumber);
    game.RunFrame();
    if (c.shiftCtrl) {
      host_->InjectKey(VK_SHIFT, false);
      host_->InjectKey(VK_CONTROL, false);
    }
    EXPECT_EQ(game.ModeRequests(), (std::vector<int>{c.request})) << c.name;
  }
}

TEST_F(ChainTest, SecondEntryOfTheFirstModeChecksNoMore) {
  WriteList("nothing", {{"codecCheckFlag", "1"}});
  StartupGame& game = Game();
  game.SetCodecCheckState(3);
  game.EnterMode(CCommonNothing::kModeNumber);
  game.RunFrame();
  game.EnterMode(CCommonNothing::kModeNumber);
  game.RunFrame();
  // The first entry finds level 3 below the default limit and asks for the dialog; the second asks
  // for mode 2 at once, while the mode keeps the level 3 it read.
  EXPECT_EQ(game.ModeRequests(), (std::vector<int>{32, 2}));
  EXPECT_EQ(game.Mode<CCommonNothing>()->GetCodecLevel(), 3);
}

TEST_F(ChainTest, JumpIntoTheGameStartsItOncePerEntry) {
  WriteList("nothing", {{"startupJumpScriptFlag", "1"}});
  StartupGame& game = Game();
  game.EnterMode(CCommonNothing::kModeNumber);
  // Five frames start the game once, with the pair -1, 0, and the mode neither asks for another
  // mode nor is left.
  game.RunFrames(5);
  EXPECT_EQ(game.newGames, (std::vector<std::pair<int, int>>{{-1, 0}}));
  EXPECT_TRUE(game.ModeRequests().empty());
  EXPECT_EQ(game.GetCurrentMode(), CCommonNothing::kModeNumber);
  // Entering again starts the game anew, so a second start is recorded.
  game.EnterMode(CCommonNothing::kModeNumber);
  game.RunFrame();
  EXPECT_EQ(game.newGames.size(), 2u);
}

// --- Mode 3 ---

TEST_F(ChainTest, OpeningRunsItsScriptOnceAndEndsOnAClickOrTheScriptsEnd) {
  WriteList("opening", {{"backScriptFlag", "1"}, {"backScriptName", "op"}});
  StartupGame& game = Game();
  game.EnterMode(CCommonOpening::kModeNumber);
  game.RunFrames(3);
  EXPECT_TRUE(game.ModeRequests().empty());
  const auto& calls = game.Calls();
  EXPECT_NE(std::find(calls.begin(), calls.end(), "LoadBackScript op"), calls.end());
  EXPECT_NE(std::find(calls.begin(), calls.end(), "CalcuBackScript 0"), calls.end());
  // A back-script result of 1 marks the script's end, and the next frame asks for mode 4.
  game.SetBackScriptResult(1);
  game.RunFrame();
  EXPECT_EQ(game.ModeRequests(), (std::vector<int>{4}));

  // The result goes back to 0 so the second ending can come only from mouse button 1 on re-entry.
  game.SetBackScriptResult(0);
  game.EnterMode(CCommonOpening::kModeNumber);
  game.RunFrame();
  host_->InjectButton(1, true);
  host_->InjectButton(1, false);
  game.RunFrame();
  EXPECT_EQ(game.ModeRequests(), (std::vector<int>{4, 4}));
}

// --- Mode 32 ---

class CodecDialogTest : public StartupTest {
 protected:
  void SetUp() override {
    StartupTest::SetUp();
    testsupport::WriteDwq(*dir_, "sys/CodecError", 800, 600, 0x101010);
    testsupport::WriteDwq(*dir_, "sys/ta_dialog5", 200, 100, 0x808080);
    // Each button picture is four button widths across at the 80 x 20 button size.
    for (const char* name : {"bnot", "bcan", "bexit"})
      testsupport::WriteDwq(*dir_, std::string("sys/") + name, 4 * 80, 20, 0x30A030);
  }
  void WriteDialogList(const Pairs& extra) const {
    Pairs pairs = {{"notButtonFilename", "bnot"},  {"notButtonSizeX", "80"},  {"notButtonSizeY", "20"},
                   {"notButtonPrintX", "100"},     {"notButtonPrintY", "500"}, {"notButtonClickTime", "0"},
                   {"canButtonFilename", "bcan"},  {"canButtonPrintX", "300"}, {"canButtonPrintY", "500"},
                   {"exitButtonFilename", "bexit"}, {"exitButtonPrintX", "500"},
                   {"exitButtonPrintY", "500"}};
    // The first of a key wins: the extra keys go first.
    pairs.insert(pairs.begin(), extra.begin(), extra.end());
    WriteList("CodecError", pairs);
  }
  // Clicks the button at x and runs frames until something happens.
  void Press(int x) {
    // The pointer moves onto the button a frame before the click; afterwards at most four frames
    // run, stopping at the first mode request.
    MoveTo(x + 10, 510);
    Game().RunFrame();
    Click(x + 10, 510);
    for (int i = 0; i < 4 && Game().ModeRequests().empty(); ++i) Game().RunFrame();
  }
};

TEST_F(CodecDialogTest, CentredDialogOverTheBackground) {
  WriteDialogList({{"dialogPrintY", "7"}});
  StartupGame& game = Game();
  game.EnterMode(CCommonCodecError::kModeNumber);
  auto* mode = game.Mode<CCommonCodecError>();
  // Centring 200 x 100 in the 800 x 600 background gives (800 - 200) / 2 = 300 and (600 - 100) / 2
  // = 250; dialogPrintY 7 from the list does not move it.
  EXPECT_EQ(mode->GetDialogX(), 300);
  EXPECT_EQ(mode->GetDialogY(), 250);
  game.RunFrame();
  // A pixel just outside each edge shows the background and the corners show the dialog, so it
  // covers exactly 300 to 499 across and 250 to 349 down.
  EXPECT_EQ(Pixel(299, 300), 0x101010u);
  EXPECT_EQ(Pixel(300, 250), 0x808080u);
  EXPECT_EQ(Pixel(499, 349), 0x808080u);
  EXPECT_EQ(Pixel(500, 349), 0x101010u);
}

TEST_F(CodecDialogTest, NoMoviesTurnsMoviesOffAndGoesOn) {
  WriteDialogList({});
  StartupGame& game = Game();
  game.SetCodecCheckState(2);
  game.EnterMode(CCommonCodecError::kModeNumber);
  Press(100);
  // The no-movies button at x 100 asks for mode 2, turns movies off and records choice 0.
  EXPECT_EQ(game.ModeRequests(), (std::vector<int>{2}));
  EXPECT_EQ(game.IsMovieOff(), 1);
  EXPECT_EQ(game.Mode<CCommonCodecError>()->GetCodecChoice(), 0);
}

TEST_F(CodecDialogTest, GoOnAnywayKeepsMoviesButNotAtLevelZero) {
  for (int level : {2, 0}) {
    // canButtonClickTime goes in the extra pairs, which come first in the list and so win over any
    // later key of the same name.
    WriteDialogList({{"canButtonClickTime", "0"}});
    game_.reset();
    StartupGame& game = Game();
    game.SetCodecCheckState(level);
    game.EnterMode(CCommonCodecError::kModeNumber);
    EXPECT_EQ(game.Mode<CCommonCodecError>()->GetCodecLevel(), level);
    Press(300);
    if (level == 0) {
      EXPECT_TRUE(game.ModeRequests().empty()) << "the button cannot be pressed at level 0";
    } else {
      EXPECT_EQ(game.ModeRequests(), (std::vector<int>{2}));
      EXPECT_EQ(game.Mode<CCommonCodecError>()->GetCodecChoice(), 1);
      EXPECT_EQ(game.IsMovieOff(), 0);
    }
  }
}

// A dialog whose pictures are missing cannot be read or answered: one box
// names the missing pictures and asks; Yes goes on without movies, No quits.
TEST_F(CodecDialogTest, MissingPicturesAskByBox) {
  for (const int answer : {IDYES, IDNO}) {
    SCOPED_TRACE(answer == IDYES ? "yes" : "no");
    WriteDialogList({{"filenameDialog", "nodialog"}, {"canButtonFilename", "nocan"}});
    game_.reset();
    host_->SetBoxAnswer(answer);
    StartupGame& game = Game();
    game.SetCodecCheckState(2);
    // Boxes and error lines from making the game are cleared, so only those raised on entering the
    // mode are counted.
    host_->ClearBoxes();
    host_->ClearErrorLines();
    game.EnterMode(CCommonCodecError::kModeNumber);
    const std::vector<platform::BoxRecord> boxes = host_->Boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, "CodecError");
    for (const char* name : {"sys\\nodialog", "sys\\nocan", "Go on without movies?"})
      EXPECT_NE(boxes[0].text.find(name), std::string::npos) << boxes[0].text;
    // bnot exists, so the box must not name it among the missing pictures.
    EXPECT_EQ(boxes[0].text.find("sys\\bnot"), std::string::npos) << "it loaded";
    // The loader names each missing file once; the screen's own line sums up.
    ASSERT_FALSE(host_->ErrorLines().empty());
    EXPECT_NE(host_->ErrorLines().back().find("sys\\nocan"), std::string::npos);
    // Frames run until the mode asks for another or the game is closed, at most four.
    for (int i = 0; i < 4 && game.ModeRequests().empty() && !game.closes; ++i) game.RunFrame();
    if (answer == IDYES) {
      EXPECT_EQ(game.ModeRequests(), (std::vector<int>{2}));
      EXPECT_EQ(game.IsMovieOff(), 1);
    } else {
      EXPECT_EQ(game.closes, 1);
      EXPECT_TRUE(game.ModeRequests().empty());
    }
  }
  host_->SetBoxAnswer(IDNO);
}

TEST_F(CodecDialogTest, QuitPostsTheCloseRequest) {
  WriteDialogList({{"exitButtonClickTime", "0"}});
  StartupGame& game = Game();
  game.SetCodecCheckState(3);
  game.EnterMode(CCommonCodecError::kModeNumber);
  Press(500);
  // The quit button closes the game once and asks for no next mode.
  EXPECT_EQ(game.closes, 1);
  EXPECT_TRUE(game.ModeRequests().empty());
}

}  // namespace
}  // namespace startup_test
