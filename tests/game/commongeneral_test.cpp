// The mode base class on the test double: the drivers, the fades, key
// movement, button results, the settings loaders and the mode-name table.
#include "modebase/commongeneral.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "modebase/modebackground.h"
#include "modebase/modelayers.h"
#include "game/inputpart.h"
#include "game/modeflowpart.h"
#include "game/screenpart.h"
#include "game/scriptpart.h"
#include "game/soundpart.h"
#include "input/inputstatus.h"
#include "modebase/modenames.h"
#include "game_test.h"
#include "graphics/allgraphics.h"
#include "graphics/blendrows.h"
#include "graphics/picture.h"
#include "graphics/screenbuffer.h"
#include "graphics/systempicture.h"
#include "platform/types.h"
#include "support/dwq_picture.h"
#include "support/fake_game.h"
#include "widget/animepart.h"
#include "widget/backbutton.h"
#include "widget/buttoncode.h"
#include "widget/commonbutton.h"
#include "widget/updownbutton.h"

namespace game_test {
namespace {

using Calls = std::vector<std::string>;

// A mode that notes its steps in the game's call trace.
class TestMode : public CCommonGeneral {
 public:
  // The mode number is set before the list is read, so any loader that later looks at the number
  // sees it. A null list reads no settings file, and the loaders then keep their defaults, as the
  // no-list exit test shows.
  TestMode(testsupport::FakeGame* game, int number, const char* list = nullptr)
      : CCommonGeneral(game->Roles()), fake_(game) {
    SetModeNumber(number);
    if (list) LoadSetupFile(list, 64);
  }

  // Calcu counts its calls and returns calcuResult's answer, or -1 when none is set. A calcuResult
  // that calls ExitToMode hands the exit's answer back to GeneralCalcu within the same frame.
  int Calcu() override {
    fake_->Note("Calcu");
    ++calcus;
    return calcuResult ? calcuResult() : -1;
  }
  // Print fills every pixel with printColor. The cross-fade tests can then read the mode's own
  // picture from the first screen pixel alone.
  int Print() override {
    fake_->Note("Print");
    // The mode's picture: one colour over the whole screen.
    std::fill_n(CScreenBuffer::GetBuffer(), CScreenBuffer::GetWidth() * CScreenBuffer::GetHeight(),
                printColor);
    return -1;
  }
  // Init returns 7 so the tests can see that Enter passes Init's answer back to its caller.
  int Init() override {
    fake_->Note("Init");
    return 7;
  }
  void BeforeInit() override { fake_->Note("BeforeInit"); }
  void AfterInit() override { fake_->Note("AfterInit"); }
  void BeforeExit() override { fake_->Note("BeforeExit"); }
  void AtExit() override { fake_->Note("AtExit"); }
  // Leave returns -1, which CallLeave is expected to pass back unchanged.
  int Leave() override {
    fake_->Note("Leave");
    return -1;
  }
  // BackButton comes from the base's page buttons. It is null when the back-button loader made no
  // button, as it does for types 1 and 2.
  CCommonBackButton* BackButton() const { return pageButtons_.Back(); }
  // HitTestItem reports hitItem as the item under the mouse. The key test sets it to 3 and then
  // expects GetCurrentItem to read 3 after the frame.
  int HitTestItem(int, int) override { return hitItem; }
  void MoveMouseToItem(int item) override { fake_->Note("MoveMouseToItem " + std::to_string(item)); }
  // KeyMoveItem records its three arguments and returns keyMoveResult. The key test can then tell
  // combined keys from split ones by the recorded text alone.
  int KeyMoveItem(int combined, int leftRight, int upDown) override {
    fake_->Note("KeyMoveItem " + std::to_string(combined) + " " + std::to_string(leftRight) + " " +
                std::to_string(upDown));
    return keyMoveResult;
  }

  // One frame of the game: this mode is current.
  void Frame(testsupport::FakeGame& game) {
    // The calculation runs first, then the print, then ExitStep. This order is why the exit test
    // sees the leave hooks after the last wipe rather than before it.
    game.RunFrame([this] { return GeneralCalcu(); },
                  [this] {
                    GeneralPrint();
                    ExitStep();
                  });
  }

  // These accessors expose the base's fade state so the tests can inspect the normal and special
  // exits, the countdown and the two pictures. From and To are the pictures the fade blends
  // between.
  const CModeFade::Exit& Normal() const { return fade_.normal; }
  const CModeFade::Exit& Special() const { return fade_.special; }
  int SpecialMode() const { return fade_.specialMode; }
  int EnterCountdown() const { return fade_.EnterCountdown(); }
  CPicture* From() const { return fade_.From(); }
  CPicture* To() const { return fade_.To(); }
  // The optional helpers the mode owns, by concern.
  std::string Owned() const {
    std::string out;
    if (voices_) out += " voices";
    if (backScript_) out += " backScript";
    if (layers_) out += " layers";
    if (music_) out += " music";
    if (quickButtons_) out += " quickButtons";
    return out;
  }

  // A null calcuResult makes Calcu return -1. printColor starts at 0x102030 unless a test sets
  // another colour.
  std::function<int()> calcuResult;
  uint32_t printColor = 0x102030;
  int calcus = 0;
  int hitItem = -1;
  int keyMoveResult = -1;

 private:
  // fake_ is the fake game that receives every Note, so all the mode's steps land in the same call
  // trace the fixture reads.
  testsupport::FakeGame* fake_;
};

class CommonGeneralTest : public FakeGameTest {
 protected:
  // The calls recorded since the last look, without the given operations.
  Calls Take(const std::vector<std::string>& skip = {}) {
    Calls out;
    for (const std::string& c : game_->Calls()) {
      const std::string op = c.substr(0, c.find(' '));
      if (std::find(skip.begin(), skip.end(), op) == skip.end()) out.push_back(c);
    }
    // The trace is cleared after every look, so each Take returns only the calls made since the
    // previous one.
    game_->ClearCalls();
    return out;
  }
  static int Count(const Calls& calls, const std::string& text) {
    return static_cast<int>(std::count(calls.begin(), calls.end(), text));
  }
  // The pictures in these tests are filled with a single colour, so their first pixel stands for
  // the whole picture.
  static uint32_t Pixel(const CPicture* p) { return p->GetPixelBuffer()[0]; }
  static uint32_t ScreenPixel() { return CScreenBuffer::GetBuffer()[0]; }
};

// --- Mode names ---

TEST(ModeNames, NumbersAndNames) {
  // Names match without regard to case, so "TITLE" and "title" both give 4. Digit strings parse as
  // numbers, including " 7" and "-1". An empty name, an unknown name and a null name all give 0.
  const struct {
    const char* name;
    int number;
  } numbers[] = {{"TITLE", 4},  {"title", 4},        {"12", 12},       {"", 0},
                 {"unknown", 0}, {nullptr, 0},       {"selectplace2", 35}, {"CardSystem", 45},
                 {" 7", 7},      {"-1", -1}};
  for (const auto& c : numbers)
    EXPECT_EQ(modenames::GetModeNumber(c.name), c.number) << (c.name ? c.name : "(null)");
  // Numbers with no entry in the table, here 19, 0, 100, 150 and -1, give the empty name rather
  // than a null pointer.
  const struct {
    int number;
    const char* name;
  } names[] = {{4, "title"}, {40, "minigame"}, {19, ""}, {0, ""}, {100, ""}, {150, ""}, {-1, ""}};
  for (const auto& c : names) EXPECT_STREQ(modenames::GetModeName(c.number), c.name) << c.number;
  // The quick-button table gives "config" at 2 and the empty name at 4.
  EXPECT_STREQ(modenames::GetQuickButtonName(2), "config");
  EXPECT_STREQ(modenames::GetQuickButtonName(4), "");
}

// --- Drivers ---

TEST_F(CommonGeneralTest, EnterRunsItsSequenceInOrder) {
  // bgmNumber 3 reaches the sound part as PlayBgmNumber 2, one less. The loop flag, volume and
  // fade-in time pass through unchanged as 1, 80 and 30.
  WriteList("m", {{"backScriptFlag", "1"}, {"backScriptName", "bs01"}, {"enterFadeInType", "2"},
                  {"enterFadeInTime", "5"}, {"bgmNumber", "3"}, {"bgmLoop", "1"},
                  {"bgmVolume", "80"}, {"bgmFadeInTime", "30"}});
  TestMode mode(game_.get(), 12, "m");
  mode.LoadBackScriptSetup();
  mode.LoadFadeSetup();
  mode.LoadBgmSetup();
  game_->ClearCalls();
  EXPECT_EQ(mode.Enter(), 7);
  // With an enter fade, Enter prints the mode once after AfterInit. The plain entry below has no
  // fade and no Print.
  EXPECT_EQ(Take(), (Calls{"OnModeEnter 12", "BeforeInit", "SetBackScriptMode 1",
                           "LoadBackScript bs01", "SetMiniGameAreaMode -1", "Init", "AfterInit",
                           "Print", "PlayBgmNumber 2 1 80 30 -1"}));
  // The enter countdown starts at enterFadeInTime, here 5.
  EXPECT_EQ(mode.EnterCountdown(), 5);
  EXPECT_EQ(game_->Scripts().GetBackScriptMode(), 1);

  // Without a back script the game's back-script mode is switched off.
  TestMode plain(game_.get(), 13);
  plain.Enter();
  EXPECT_EQ(Take(), (Calls{"OnModeEnter 13", "BeforeInit", "SetBackScriptMode 0",
                           "SetMiniGameAreaMode -1", "Init", "AfterInit"}));
}

// A wipe of type 3 lasting 10 frames draws PrintWipeType with the frame number, the time and 2,
// which is the type less one. Calcu does not run while the fade lasts.
TEST_F(CommonGeneralTest, EnterFadeDrawsItsFramesAndAClickEndsIt) {
  WriteList("m", {{"enterFadeInType", "3"}, {"enterFadeInTime", "10"}});
  TestMode mode(game_.get(), 12, "m");
  mode.LoadFadeSetup();
  mode.Enter();
  game_->ClearCalls();
  for (int frame = 1; frame <= 10; ++frame) {
    mode.Frame(*game_);
    EXPECT_EQ(mode.GetFadePhase(), 1) << frame;
    EXPECT_EQ(Take(), (Calls{"PrintWipeType " + std::to_string(frame) + " 10 2"})) << frame;
  }
  // The eleventh frame is the first one after the fade, so it calculates and prints exactly once.
  mode.Frame(*game_);
  EXPECT_EQ(mode.calcus, 1);
  EXPECT_EQ(Take(), (Calls{"Calcu", "Print"}));

  // A right click in the fourth fade frame ends the fade in that frame.
  mode.Enter();
  mode.calcus = 0;
  for (int frame = 1; frame <= 3; ++frame) mode.Frame(*game_);
  // The press and release of button 1 are injected before the fourth frame. That frame then jumps
  // straight to the wipe's last step, 10 of 10.
  host_->InjectButton(1, true);
  host_->InjectButton(1, false);
  game_->ClearCalls();
  mode.Frame(*game_);
  EXPECT_EQ(Take(), (Calls{"PrintWipeType 10 10 2"}));
  mode.Frame(*game_);
  EXPECT_EQ(mode.calcus, 1);
}

// Type -1 is a cross-fade from a solid colour, here white, to the mode's own picture, here black.
TEST_F(CommonGeneralTest, EnterCrossFadeBlendsFromTheColourToTheModesPicture) {
  WriteList("m", {{"enterFadeInType", "-1"}, {"enterFadeInTime", "4"},
                  {"enterFadeInColorR", "255"}, {"enterFadeInColorG", "255"},
                  {"enterFadeInColorB", "255"}});
  TestMode mode(game_.get(), 12, "m");
  mode.LoadFadeSetup();
  mode.printColor = 0x000000;
  // The colour comes from the settings, not from buffer picture 0: a
  // picture of another colour put there after the entry does not change
  // the fade.
  mode.Enter();
  // To holds the mode's picture, which Print filled with printColor 0x000000 during Enter.
  EXPECT_EQ(Pixel(mode.To()), 0x000000u);
  // A plain entry leaves buffer picture 0 alone: only a load fills it
  // with the colour, for the frame it puts (the test below).
  EXPECT_NE(Pixel(mode.From()), 0xFFFFFFu);
  // Painting From after the entry tests that the fade does not blend from buffer picture 0.
  CModeFade::FillPictureColor(mode.From(), 0x12, 0x34, 0x56);
  std::vector<uint32_t> seen;
  for (int frame = 1; frame <= 4; ++frame) {
    mode.Frame(*game_);
    seen.push_back(ScreenPixel());
  }
  // The first frame is a quarter of the way: the colour at 75 %.
  const uint32_t first = (255u * static_cast<uint32_t>(blendrows::Weight(75)) >> 8) * 0x010101u;
  EXPECT_EQ(seen[0], first);
  // Lighter to darker, ending on the mode's own picture.
  for (size_t i = 1; i < seen.size(); ++i) EXPECT_LT(seen[i] & 0xFF, seen[i - 1] & 0xFF) << i;
  EXPECT_EQ(seen.back(), 0x000000u);
  // The fade leaves From as it was painted, so 0x123456 is still there after four frames.
  EXPECT_EQ(Pixel(mode.From()), 0x123456u);
}

// A load captures the load screen into buffer picture 0, re-enters the
// loaded mode and puts buffer picture 0 on the screen. With a colour enter
// fade that frame is the colour the fade starts from, not the load screen.
TEST_F(CommonGeneralTest, TheFrameALoadPutsIsTheColourTheEnterFadeStartsFrom) {
  // The colour here is black and the mode prints white. A frame that still shows black is the fade
  // colour, and one showing 0x306090 would be the load screen.
  WriteList("m", {{"enterFadeInType", "-1"}, {"enterFadeInTime", "4"},
                  {"enterFadeInColorR", "0"}, {"enterFadeInColorG", "0"},
                  {"enterFadeInColorB", "0"}});
  auto owned = std::make_unique<TestMode>(game_.get(), 12, "m");
  TestMode& mode = *owned;
  mode.LoadFadeSetup();
  mode.printColor = 0xFFFFFF;
  // The game takes ownership of the mode. The mode reference stays usable because the object
  // itself does not move.
  game_->Modes().PutMode(12, std::move(owned));
  game_->Modes().SetCurrentMode(12);
  // The load screen as its exit capture keeps it.
  CAllGraphics::FillScreen(0x30, 0x60, 0x90);
  mode.From()->GetScreen();
  // The reload re-enters the current mode, 12. The Put that follows shows what From now holds.
  game_->Modes().RestartFromLoad();
  mode.From()->Put(0, 0, 0);
  EXPECT_EQ(ScreenPixel(), 0x000000u);
  // The fade's first frame, the game driving its current mode, goes on
  // from there.
  game_->RunFrame();
  // The game's first frame of the fade is a quarter of the way from black to white: 255 scaled by
  // Weight(25) in each channel.
  EXPECT_EQ(ScreenPixel(), (255u * static_cast<uint32_t>(blendrows::Weight(25)) >> 8) * 0x010101u);
}

// An exit time of 5 gives 4 wipe steps, each drawn as step, 4 and the type 3 less one. The next
// frame then returns the target.
TEST_F(CommonGeneralTest, ExitWipeRunsTimeMinusOneStepsThenReturnsTheTarget) {
  WriteList("m", {{"exitFadeOutType", "3"}, {"exitFadeOutTime", "5"}});
  TestMode mode(game_.get(), 10, "m");
  mode.LoadFadeSetup();
  mode.Enter();
  // A mode the game does not make, so the frame enters nothing.
  mode.calcuResult = [&mode] { return mode.ExitToMode(14); };
  game_->ClearCalls();
  mode.Frame(*game_);
  // In the frame the exit starts, the hooks for target 14 run before Print, and no wipe is drawn
  // yet.
  EXPECT_EQ(Take(), (Calls{"Calcu", "OnModeHook 14", "RestoreFloatingLayers", "Print"}));
  mode.calcuResult = nullptr;
  for (int step = 1; step <= 4; ++step) {
    mode.Frame(*game_);
    EXPECT_EQ(Take(), (Calls{"PrintWipeType " + std::to_string(step) + " 4 2"})) << step;
    EXPECT_TRUE(game_->ModeRequests().empty());
    EXPECT_EQ(mode.IsExitFaded(), 0);
  }
  // The countdown ends: the target in this frame, the leave hooks once;
  // the mode is marked as faded out until it is entered again.
  mode.Frame(*game_);
  // The fifth frame draws the last step, 4 of 4, then switches the back script off and runs
  // BeforeExit and AtExit once each.
  EXPECT_EQ(Take(),
            (Calls{"PrintWipeType 4 4 2", "SetBackScriptMode 0", "BeforeExit", "AtExit"}));
  EXPECT_EQ(game_->ModeRequests(), (std::vector<int>{14}));
  EXPECT_EQ(mode.calcus, 1);
  EXPECT_EQ(mode.IsExitFaded(), 1);
  // Because the game makes no mode 14, the same mode keeps running and calculates again.
  mode.Frame(*game_);
  EXPECT_EQ(Take(), (Calls{"Calcu", "Print"}));
  mode.Enter();
  EXPECT_EQ(mode.IsExitFaded(), 0);
}

// With no fade, ExitToMode returns the target at once and captures the screen into From. ExitStep
// returns 0 and runs the leave hooks on its first call, and returns -1 on its second.
TEST_F(CommonGeneralTest, ExitWithoutFadeCapturesTheScreenAndReturnsAtOnce) {
  TestMode mode(game_.get(), 10);
  mode.LoadFadeSetup();  // no list: type 0, "createExitScreenFlag" 1
  mode.Enter();
  // Only the first four pixels are painted, which is enough because Pixel reads only pixel 0.
  std::fill_n(CScreenBuffer::GetBuffer(), 4, 0xABCDEFu);
  game_->ClearCalls();
  EXPECT_EQ(mode.ExitToMode(12), 12);
  EXPECT_EQ(Take(), (Calls{"OnModeHook 12", "RestoreFloatingLayers"}));
  EXPECT_EQ(Pixel(mode.From()), 0xABCDEFu);
  EXPECT_EQ(mode.IsExitFaded(), 0);
  EXPECT_EQ(mode.ExitStep(), 0);
  EXPECT_EQ(mode.ExitStep(), -1);
  EXPECT_EQ(Take(), (Calls{"SetBackScriptMode 0", "BeforeExit", "AtExit"}));

  // -1 ends the mode with no next mode; the leave hooks still run.
  WriteList("nocapture", {{"createExitScreenFlag", "0"}});
  TestMode other(game_.get(), 9, "nocapture");
  other.LoadFadeSetup();
  // Target -1 is returned unchanged, and the first ExitStep still runs the leave hooks.
  EXPECT_EQ(other.ExitToMode(-1), -1);
  EXPECT_EQ(other.ExitStep(), 0);
  EXPECT_EQ(Take(), (Calls{"OnModeHook -1", "SetBackScriptMode 0", "BeforeExit", "AtExit"}));
}

// The special fade applies only when the target equals exitFadeOutSpecialMode, given by name
// ("title" is 4) or by number. A negative special mode or an unknown name falls back to the normal
// fade.
TEST_F(CommonGeneralTest, SpecialExitOnlyForItsTarget) {
  const struct {
    const char* special;
    int target;
    const char* firstWipe;  // the first exit frame's wipe
  } cases[] = {
      {"title", 4, "PrintWipeType 1 2 1"},   // special: type 2, time 3
      {"title", 12, "PrintWipeType 1 5 0"},  // normal: type 1, time 6
      {"4", 4, "PrintWipeType 1 2 1"},
      {"-1", -1, "PrintWipeType 1 5 0"},  // below 0 never selects the special fade
      {"nomode", 0, "PrintWipeType 1 5 0"},
  };
  for (const auto& c : cases) {
    WriteList("m", {{"exitFadeOutType", "1"}, {"exitFadeOutTime", "6"},
                    {"exitFadeOutSpecialMode", c.special}, {"exitFadeOutTypeSpecial", "2"},
                    {"exitFadeOutTimeSpecial", "3"}});
    TestMode mode(game_.get(), 10, "m");
    mode.LoadFadeSetup();
    // ExitToMode answers -1 because a fade follows. The wipe line shows which fade was chosen:
    // type 2 and time 3 give 1 2 1, and type 1 and time 6 give 1 5 0.
    EXPECT_EQ(mode.ExitToMode(c.target), -1) << c.special;
    game_->ClearCalls();
    mode.Frame(*game_);
    EXPECT_EQ(Take(), (Calls{c.firstWipe})) << c.special << " " << c.target;
  }
}

// The skipped operations are hooks the mini-game flow also calls. Dropping them keeps the expected
// lists to the steps under test.
TEST_F(CommonGeneralTest, MiniGameCheckLeavesForTheMiniGameAndDrawsItsButtons) {
  // Without "miniGameFlag" the mode has no mini-game buttons.
  TestMode plain(game_.get(), 5);
  EXPECT_EQ(plain.LoadMiniGameSetup(), 0);
  plain.Enter();
  game_->ClearCalls();
  plain.Frame(*game_);
  // Without the flag the loader returns 0, and a frame has no CheckMiniGameStart and no button
  // drawing.
  EXPECT_EQ(Take({"RestoreFloatingLayers", "OnModeHook", "SetBackScriptMode"}), (Calls{"Calcu", "Print"}));

  WriteList("mg", {{"miniGameFlag", "1"}});
  TestMode mode(game_.get(), 4, "mg");
  EXPECT_EQ(mode.LoadMiniGameSetup(), 1);
  mode.Enter();
  game_->ClearCalls();
  mode.Frame(*game_);
  EXPECT_EQ(Take({"RestoreFloatingLayers", "OnModeHook", "SetBackScriptMode"}),
            (Calls{"CheckMiniGameStart 4", "Calcu", "Print", "PrintMiniGameButtons"}));
  // CheckMiniGame follows the fake game's mini-game start value: 0 before it is set and 1 after.
  EXPECT_EQ(mode.CheckMiniGame(), 0);
  game_->SetMiniGameStart(1);
  EXPECT_EQ(mode.CheckMiniGame(), 1);
  game_->ClearCalls();
  mode.Frame(*game_);
  // Once the start is set, the frame notifies mode 40 (the "minigame" name in the table) in place
  // of Calcu. It still prints and draws the buttons, then leaves and enters 40.
  EXPECT_EQ(Take({"RestoreFloatingLayers", "OnModeHook", "SetBackScriptMode"}),
            (Calls{"CheckMiniGameStart 4", "NotifyMode 40 4", "Print", "PrintMiniGameButtons",
                   "BeforeExit", "AtExit", "OnModeEnter 40", "SetMiniGameAreaMode -1"}));
  EXPECT_EQ(game_->ModeRequests(), (std::vector<int>{40}));
}

// The back script's calculation runs before Calcu in every frame. The enter voice plays in the
// second frame, ahead of it.
TEST_F(CommonGeneralTest, VoicesAndBackScriptRunInTheCalculation) {
  WriteList("m", {{"enterExitVoiceFlag", "1"}, {"enterVoiceFileName", "hello"},
                  {"enterVoiceWaitTime", "2"}, {"backScriptFlag", "1"},
                  {"backScriptName", "bs"}, {"backScriptLoopFlag", "0"}});
  TestMode mode(game_.get(), 15, "m");
  mode.LoadEnterExitVoiceSetup();
  mode.LoadBackScriptSetup();
  mode.Enter();
  game_->ClearCalls();
  mode.Frame(*game_);
  EXPECT_EQ(Take(), (Calls{"CalcuBackScript 0", "Calcu", "Print"}));
  EXPECT_EQ(mode.IsBackScriptEnded(), 0);
  game_->SetBackScriptResult(1);
  mode.Frame(*game_);
  // IsBackScriptEnded follows the back script's result, which the fake game now reports as 1.
  EXPECT_EQ(Take(), (Calls{"PlaySystemVoiceFile hello 1 0", "CalcuBackScript 0", "Calcu", "Print"}));
  EXPECT_EQ(mode.IsBackScriptEnded(), 1);
}

// The enter fade lasts 3 frames and the mode has just run its first one, so it is still fading
// when the calls below are made.
TEST_F(CommonGeneralTest, CompanionDriversSkipOnlyWhileFading) {
  WriteList("m", {{"enterFadeInType", "1"}, {"enterFadeInTime", "3"}});
  TestMode mode(game_.get(), 7, "m");
  mode.LoadFadeSetup();
  mode.Enter();
  mode.Frame(*game_);
  game_->ClearCalls();
  // Passing 0 skips the mode's Calcu and Print during the fade and returns -1 with nothing
  // recorded.
  EXPECT_EQ(mode.CalcuUnlessFading(0), -1);
  EXPECT_EQ(mode.PrintUnlessFading(0), -1);
  EXPECT_TRUE(Take().empty());
  // Passing 1 runs them even during the fade. CallInit and CallLeave run regardless and pass back
  // 7 and -1.
  EXPECT_EQ(mode.CalcuUnlessFading(1), -1);
  EXPECT_EQ(mode.PrintUnlessFading(1), -1);
  EXPECT_EQ(mode.CallInit(), 7);
  EXPECT_EQ(mode.CallLeave(), -1);
  EXPECT_EQ(Take(), (Calls{"Calcu", "Print", "Init", "Leave"}));
  // After three more frames the fade is over, and passing 0 runs Calcu and Print again.
  for (int i = 0; i < 3; ++i) mode.Frame(*game_);
  game_->ClearCalls();
  mode.CalcuUnlessFading(0);
  mode.PrintUnlessFading(0);
  EXPECT_EQ(Take(), (Calls{"Calcu", "Print"}));
}

// A mode with a back script prints the script in place of the screen picture, and marks the frame
// for a full redraw.
TEST_F(CommonGeneralTest, BackgroundPrintsTheBackScriptOrTheScreenPicture) {
  WriteList("bs", {{"backScriptFlag", "1"}});
  TestMode scripted(game_.get(), 10, "bs");
  scripted.LoadBackScriptSetup();
  // Two StartFrame calls in a row give a frame that CheckFullRedraw reports as 0.
  CScreenBuffer::StartFrame();
  CScreenBuffer::StartFrame();  // a frame that is not presented whole
  ASSERT_EQ(CScreenBuffer::CheckFullRedraw(), 0);
  game_->ClearCalls();
  const CModeBackground background(&game_->Screen());
  // The background draws through the game's screen part, which holds the screen picture used for
  // the plain mode.
  background.Print(scripted);
  EXPECT_EQ(Take(), (Calls{"PrintBackScript"}));
  EXPECT_EQ(CScreenBuffer::CheckFullRedraw(), 1);

  TestMode plain(game_.get(), 12);
  CPicture* back = game_->Screen().GetScreenPicture();
  CModeFade::FillPictureColor(back, 1, 2, 3);
  CScreenBuffer::StartFrame();
  CScreenBuffer::StartFrame();
  CScreenBuffer::GetBuffer()[0] = 0;
  // Pixel 0 stays 0 until SetFullRedraw(0) has been called. After that the screen picture's
  // 0x010203 shows.
  background.Print(plain);  // drawn only on a frame presented whole
  EXPECT_EQ(ScreenPixel(), 0u);
  CScreenBuffer::SetFullRedraw(0);
  background.Print(plain);
  EXPECT_EQ(ScreenPixel(), 0x010203u);
  EXPECT_TRUE(Take().empty());
}

// --- Key movement ---

TEST_F(CommonGeneralTest, KeyMovementCombinesOrSplitsTheKeys) {
  // Up and Right are held. With keyMoveTateYoko 0 they reach KeyMoveItem as one combined move, 1 0
  // 0. With 1 they are split into left-right 1 for Right and up-down -1 for Up.
  const struct {
    const char* tateYoko;
    const char* expected;
  } cases[] = {{"0", "KeyMoveItem 1 0 0"}, {"1", "KeyMoveItem 0 1 -1"}};
  for (const auto& c : cases) {
    WriteList("m", {{"keyMoveTateYoko", c.tateYoko}});
    TestMode mode(game_.get(), 12, "m");
    mode.LoadKeyMoveSetup(0, 1, 1);
    mode.Enter();
    mode.hitItem = 3;
    mode.keyMoveResult = 0;
    host_->InjectKey(VK_UP, true);
    host_->InjectKey(VK_RIGHT, true);
    game_->ClearCalls();
    mode.Frame(*game_);
    // The mouse goes to the item current before this frame's hit test.
    EXPECT_EQ(Take(), (Calls{c.expected, "MoveMouseToItem -1", "Calcu", "Print"})) << c.tateYoko;
    EXPECT_EQ(mode.IsKeyMoved(), 1);
    EXPECT_EQ(mode.GetCurrentItem(), 3);
  }
  // No key, or the move disabled: nothing is asked.
  TestMode off(game_.get(), 12);
  off.LoadKeyMoveSetup(0, 0, 0);
  host_->InjectKey(VK_DOWN, true);
  game_->ClearCalls();
  off.Frame(*game_);
  EXPECT_EQ(Take(), (Calls{"Calcu", "Print"}));
}

// --- Button results ---

TEST_F(CommonGeneralTest, ButtonResultsPlayTheirSoundAndAnswerTheButton) {
  // The kind goes in the top byte and the volume type in bits 21 to 23. A sound sets 0x8000 with
  // its number from bit 8, and a button sets 0x80 with its number in the low bits. For example,
  // code(0xF0, 3, 2, -1) is 0xF0408300.
  auto code = [](uint32_t kind, int sound, int volumeType, int button) {
    uint32_t c = kind << 24 | static_cast<uint32_t>(volumeType) << 21;
    if (sound) c |= 0x8000 | static_cast<uint32_t>(sound) << 8;
    if (button >= 0) c |= 0x80 | static_cast<uint32_t>(button);
    return static_cast<int>(c);
  };
  // The sound plays as its number less one with the volume type, so sound 3 at volume type 2 gives
  // PlaySystemSe 2 2. A code without the 0x80 flag answers -1, as does kind 0xF8 even when it has
  // a button.
  const struct {
    int code;
    int result;
    const char* sound;  // null: none
  } cases[] = {
      {-1, -1, nullptr},
      {code(0xF0, 3, 2, -1), -1, "PlaySystemSe 2 2"},  // decided, no button number
      {code(0xF0, 0, 0, 5), 5, nullptr},
      {code(0xF0, 1, 0, 0), 0, "PlaySystemSe 0 0"},
      {code(0xF8, 4, 1, 5), -1, "PlaySystemSe 3 1"},
  };
  TestMode mode(game_.get(), 12);
  for (const auto& c : cases) {
    // All three result checkers must give the same answer and the same sound for each code.
    for (int slot = 0; slot < 3; ++slot) {
      const int r = slot == 0   ? mode.CheckButtonResult(c.code)
                    : slot == 1 ? mode.CheckButtonResult2(c.code)
                                : mode.CheckButtonResult3(c.code);
      EXPECT_EQ(r, c.result) << std::hex << c.code;
      EXPECT_EQ(game_->Sounds(), c.sound ? Calls{c.sound} : Calls{}) << std::hex << c.code;
      game_->ClearSounds();
    }
  }
}

// Kinds 0xF8, 0xFA, 0xFB and 0xFC play the click, bad, enter and exit sounds less one, at volume
// type 5. Kind 0xFD plays its low byte less one, so 7 gives 6, and a low byte of 0 plays nothing.
TEST_F(CommonGeneralTest, PlayButtonSoundByKind) {
  ButtonSounds button;
  button.click = 1;
  button.bad = 2;
  button.enter = 3;
  button.exit = 4;
  button.volumeType = 5;
  ButtonSounds waiting = button;
  // Setting an enter and exit wait silences the 0xFB and 0xFC kinds. The other kinds are
  // unaffected.
  waiting.enterWait = waiting.exitWait = 2;
  const struct {
    const ButtonSounds* button;
    uint32_t code;
    const char* sound;
  } cases[] = {
      {&button, 0xF8000000, "PlaySystemSe 0 5"},  {&button, 0xFA000000, "PlaySystemSe 1 5"},
      {&button, 0xFB000000, "PlaySystemSe 2 5"},  {&button, 0xFC000000, "PlaySystemSe 3 5"},
      {&waiting, 0xFB000000, nullptr},            {&waiting, 0xFC000000, nullptr},
      {&button, 0xFD000007, "PlaySystemSe 6 5"},  {&button, 0xFD000000, nullptr},
      {&button, 0xF0000085, nullptr},             {&button, 0xFFFFFFFF, nullptr},
  };
  TestMode mode(game_.get(), 12);
  for (const auto& c : cases) {
    mode.PlayButtonSound(*c.button, static_cast<int>(c.code));
    EXPECT_EQ(game_->Sounds(), c.sound ? Calls{c.sound} : Calls{}) << std::hex << c.code;
    game_->ClearSounds();
  }
}

// --- Settings loaders ---

TEST_F(CommonGeneralTest, LoaderEdgeCases) {
  // Each case writes its own list, stops the music and clears the trace. It then builds a mode
  // that runs the same five loaders, so a check sees everything they did.
  const struct {
    const char* what;
    Pairs list;
    int mode;
    std::function<void(TestMode&, testsupport::FakeGame&)> check;
  } cases[] = {
      {"colour fade without colour keys goes to black",
       {{"exitFadeOutType", "-1"}},
       10,
       [](TestMode& m, testsupport::FakeGame&) {
         // The picture is painted white first, so the black afterwards can only come from the
         // exit's fill.
         CModeFade::FillPictureColor(m.To(), 255, 255, 255);
         m.ExitToMode(12);
         EXPECT_EQ(Pixel(m.To()), 0u);
       }},
      {"a wipe fills the exit screen unless told otherwise",
       {{"exitFadeOutType", "2"}},
       10,
       [](TestMode& m, testsupport::FakeGame&) { EXPECT_EQ(m.Normal().fillScreen, 1); }},
      {"the fill flag can be switched off",
       {{"exitFadeOutType", "2"}, {"fillExitScreenFlag", "0"}},
       10,
       [](TestMode& m, testsupport::FakeGame&) { EXPECT_EQ(m.Normal().fillScreen, 0); }},
      {"a special mode by name",
       {{"exitFadeOutSpecialMode", "title"}, {"exitFadeOutTypeSpecial", "1"}},
       10,
       [](TestMode& m, testsupport::FakeGame&) {
         EXPECT_EQ(m.SpecialMode(), 4);
         EXPECT_EQ(m.Special().createScreen, 1);
       }},
      {"a special mode below 0 stays off",
       {{"exitFadeOutSpecialMode", "-1"}, {"exitFadeOutTypeSpecial", "1"}},
       10,
       [](TestMode& m, testsupport::FakeGame&) {
         // A negative special mode leaves the sentinel in place, and the special fade's type stays
         // 0 even though a type was given.
         EXPECT_EQ(m.SpecialMode(), CModeFade::kNoSpecialMode);
         EXPECT_EQ(m.Special().type, 0);
       }},
      {"a quick button disabled in the table",
       {{"disableQuickconfigButton", "1"}},
       10,
       [](TestMode& m, testsupport::FakeGame&) {
         m.LoadQuickButtonSetup();
         // The disable key sets only the entry that IsQuickButtonDisabled(12, 0, 0) reads.
         // Changing the second argument to 1, or the mode to 6, gives 0.
         EXPECT_EQ(m.IsQuickButtonDisabled(12, 0, 0), 1);
         EXPECT_EQ(m.IsQuickButtonDisabled(12, 1, 0), 0);
         EXPECT_EQ(m.IsQuickButtonDisabled(6, 0, 0), 0);
       }},
      {"the music playing is not started again",
       {{"bgmNumber", "3"}},
       10,
       [](TestMode& m, testsupport::FakeGame& g) {
         // Music 2 is already playing, which is bgmNumber 3 less one, so entering the mode plays
         // nothing.
         g.Sound().PlayBgmNumber(2, 0, 0, 0, -1);
         g.ClearSounds();
         m.Enter();
         EXPECT_TRUE(g.Sounds().empty());
       }},
      {"the music is started again when asked",
       {{"bgmNumber", "3"}, {"bgmRestartFlag", "1"}},
       10,
       [](TestMode& m, testsupport::FakeGame& g) {
         // With bgmRestartFlag the same music is stopped and started again with the same
         // arguments.
         g.Sound().PlayBgmNumber(2, 0, 0, 0, -1);
         g.ClearSounds();
         m.Enter();
         EXPECT_EQ(g.Sounds(), (Calls{"StopBgm -1", "PlayBgmNumber 2 0 0 0 -1"}));
       }},
      {"animation layers make the message mode redraw everything",
       {{"animeLayerNumber", "2"}},
       10,
       [](TestMode& m, testsupport::FakeGame&) { EXPECT_EQ(m.GetMustAllPrintFlag(), 1); }},
      {"other modes keep their own drawing",
       {{"animeLayerNumber", "2"}},
       12,
       [](TestMode& m, testsupport::FakeGame&) { EXPECT_EQ(m.GetMustAllPrintFlag(), 0); }},
      {"the date layer finds its variables",
       {{"gameDateLayerPrintFlag", "1"}},
       12,
       [](TestMode&, testsupport::FakeGame& g) {
         // The date layer looks up "year" and "date" once each. The sum checks both lookups
         // together.
         EXPECT_EQ(Count(g.Calls(), "GetVarNumber year") + Count(g.Calls(), "GetVarNumber date"), 2);
       }},
  };
  // The music is stopped before each case, so a case that expects silence does not depend on the
  // music an earlier case started.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    WriteList("m", c.list);
    game_->Sound().StopBgm(-1);
    game_->ClearCalls();
    TestMode mode(game_.get(), c.mode, "m");
    mode.LoadFadeSetup();
    mode.LoadMustAllPrintFlag();
    mode.LoadBgmSetup();
    mode.LoadAnimeLayerSetup();
    mode.LoadGameDateLayerSetup();
    c.check(mode, *game_);
  }
}

// A mode owns a concern's helper only when its settings turn the concern on:
// loading keys that are off or missing makes none.
TEST_F(CommonGeneralTest, AModeOwnsOnlyTheHelpersItsSettingsTurnOn) {
  // A key that is present but 0, such as bgmNumber 0, makes no helper. bgmRestartFlag alone makes
  // the music helper even with no music number.
  const struct {
    const char* what;
    std::vector<std::pair<std::string, std::string>> list;
    const char* owned;
  } cases[] = {
      {"everything off", {{"enterExitVoiceFlag", "0"}, {"backScriptFlag", "0"}}, ""},
      {"voices, back script and layers on",
       {{"enterExitVoiceFlag", "1"}, {"backScriptFlag", "1"}, {"animeLayerNumber", "1"}},
       " voices backScript layers"},
      {"a dialog voice alone", {{"dialogVoiceFlag", "1"}}, " voices"},
      {"the date layer alone", {{"gameDateLayerPrintFlag", "1"}}, " layers"},
      {"no music and no quick button disabled", {{"bgmNumber", "0"}, {"disableQuicksaveButton", "0"}}, ""},
      {"a music to start", {{"bgmNumber", "2"}}, " music"},
      {"the music stopped", {{"bgmRestartFlag", "1"}}, " music"},
      {"a quick button disabled", {{"disableQuickloadButton", "1"}}, " quickButtons"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    WriteList("m", c.list);
    TestMode mode(game_.get(), 12, "m");
    mode.LoadEnterExitVoiceSetup();
    mode.LoadDialogVoiceSetup();
    mode.LoadBackScriptSetup();
    mode.LoadAnimeLayerSetup();
    mode.LoadGameDateLayerSetup();
    mode.LoadBgmSetup();
    mode.LoadQuickButtonSetup();
    EXPECT_EQ(mode.Owned(), c.owned);
    // A mode without them enters, runs and draws as one with them off.
    mode.Enter();
    // Enter and Frame are run so that a mode missing some helpers still goes through entry and a
    // frame; there is no expectation.
    mode.Frame(*game_);
  }
}

TEST_F(CommonGeneralTest, GameDateLayerDrawsTheDateOfTheVariables) {
  // "sys\\ta_font": glyph g is a 16 x 16 cell of colour (g + 1) << 8.
  dwqtool::Picture font{256, 16, {}, {}};
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 256; ++x) font.pixels.push_back(static_cast<uint32_t>((x / 16 + 1) << 8));
  testsupport::WriteDwq(*dir_, "sys/ta_font", font);
  WriteList("m", {{"gameDateLayerPrintFlag", "1"}, {"mustAllPrintFlag", "1"}});
  // Literal variable numbers read as their value: 2011, 2/7 (a Monday).
  game_->SetVarNumber("year", 0x8000 | 2011);
  game_->SetVarNumber("date", 0x8000 | 207);
  // The year 2011 and the date 207, meaning month 2 and day 7, are read through the 0x8000 literal
  // form.
  TestMode mode(game_.get(), 12, "m");
  mode.LoadMustAllPrintFlag();
  mode.LoadGameDateLayerSetup();
  mode.UpdateGameDateLayer();
  std::vector<int> glyphs;
  // Each glyph cell is 16 pixels wide. Reading one pixel inside cell i and taking its second byte
  // less one recovers the glyph index, since glyph g was painted (g + 1) << 8.
  for (int place = 0; place < 8; ++place)
    glyphs.push_back(static_cast<int>((CScreenBuffer::GetBuffer()[place * 16 + 1] >> 8) & 0xFF) - 1);
  // 02 / 07, Monday, then the glyphs 10 and 11.
  EXPECT_EQ(glyphs, (std::vector<int>{0, 2, 11, 0, 7, 1, 10, 11}));
}

// The list named "absent" has no file. The loaders must leave every default in place and nothing
// may fail.
TEST_F(CommonGeneralTest, MissingListKeepsTheDefaults) {
  TestMode mode(game_.get(), 12, "absent");
  mode.LoadFadeSetup();
  mode.LoadBgmSetup();
  mode.LoadKeyMoveSetup(1, 0, 1);
  mode.LoadQuickButtonSetup();
  // The mode still has a settings list object, only an empty one.
  EXPECT_EQ(mode.GetSetupList() != nullptr, true);
  EXPECT_EQ(mode.Normal().type, 0);
  EXPECT_EQ(mode.Normal().createScreen, 1);
  EXPECT_EQ(mode.SpecialMode(), CModeFade::kNoSpecialMode);
  EXPECT_EQ(mode.IsQuickButtonDisabled(12, 0, 0), 0);
  int value = 5;
  // A missing key returns 0 from both getters and leaves the caller's value at 5.
  EXPECT_EQ(mode.GetSetupInt(&value, "anything"), 0);
  EXPECT_EQ(value, 5);
  EXPECT_EQ(mode.GetSetupMode("anything", &value), 0);
  game_->ClearSounds();
  mode.Enter();
  EXPECT_TRUE(game_->Sounds().empty());
}

// --- Settings out of range: fade times, the exit in use, quick-button
// rows, colour components ---

TEST_F(CommonGeneralTest, ExitFadeWithoutTimeLeavesAtOnce) {
  // A wipe time of 0 or below returns the target at once, and the first ExitStep ends the mode.
  for (const char* time : {"0", "-5"}) {
    WriteList("m", {{"exitFadeOutType", "2"}, {"exitFadeOutTime", time}});
    TestMode mode(game_.get(), 10, "m");
    mode.LoadFadeSetup();
    EXPECT_EQ(mode.ExitToMode(12), 12) << time;
    EXPECT_EQ(mode.ExitStep(), 0) << time;
  }
  // A huge time fades without overflow; a click ends it.
  WriteList("m", {{"exitFadeOutType", "-1"}, {"exitFadeOutTime", "2147483647"},
                  {"enterFadeInType", "1"}, {"enterFadeInTime", "-3"}});
  // The exit time is the largest int, and the enter time is negative, so entry needs no fade.
  TestMode mode(game_.get(), 10, "m");
  mode.LoadFadeSetup();
  mode.Enter();
  mode.Frame(*game_);
  EXPECT_EQ(mode.calcus, 1);  // a negative enter time runs no fade
  mode.calcuResult = [&mode] { return mode.ExitToMode(12); };
  mode.Frame(*game_);
  mode.calcuResult = nullptr;
  mode.Frame(*game_);
  EXPECT_EQ(mode.GetFadePhase(), 2);
  // One press of button 0 during the long exit fade ends it. The target 12 is requested in that
  // same frame.
  host_->InjectButton(0, true);
  mode.Frame(*game_);
  EXPECT_EQ(game_->ModeRequests(), (std::vector<int>{12}));
}

// Both exits use colour fades with their own colours. The normal exit sets red 16 and the special
// exit for "config" sets blue 32, and the components left out are 0.
TEST_F(CommonGeneralTest, ExitScreenTakesTheColourOfTheExitInUse) {
  WriteList("m", {{"exitFadeOutType", "-1"}, {"exitFadeOutColorR", "16"},
                  {"exitFadeOutSpecialMode", "config"}, {"exitFadeOutTypeSpecial", "-1"},
                  {"exitFadeOutColorSpecialB", "32"}, {"fillExitScreenFlagSpecial", "1"}});
  TestMode mode(game_.get(), 10, "m");
  mode.LoadFadeSetup();
  // Mode 12 matches the special mode here, so the exit screen takes the special colour 0x000020.
  // FillExitScreen repaints it after the test clears it.
  mode.ExitToMode(12);  // the special exit
  EXPECT_EQ(Pixel(mode.To()), 0x000020u);
  CModeFade::FillPictureColor(mode.To(), 0, 0, 0);
  mode.FillExitScreen();
  EXPECT_EQ(Pixel(mode.To()), 0x000020u);
  // Target 4 is not the special mode, so the normal colour 0x100000 applies.
  mode.ExitToMode(4);  // the normal one
  EXPECT_EQ(Pixel(mode.To()), 0x100000u);
}

// Mode 6's quicksave entry reads 0 before the table is loaded and 1 after.
TEST_F(CommonGeneralTest, QuickButtonTableOutsideItsRange) {
  WriteList("m", {{"disableQuicksaveButton", "1"}});
  TestMode mode(game_.get(), 10, "m");
  EXPECT_EQ(mode.IsQuickButtonDisabled(6, 0, 0), 0);  // no table yet
  mode.LoadQuickButtonSetup();
  EXPECT_EQ(mode.IsQuickButtonDisabled(6, 0, 0), 1);
  // Modes outside the table, whether negative, at 256 or far above it, read as not disabled.
  for (int m : {-1, 256, 100000, INT32_MIN}) EXPECT_EQ(mode.IsQuickButtonDisabled(m, 0, 0), 0) << m;
}

// 300 is held to 0xFF and -5 to 0, while 16 stays 0x10, so the exit screen is 0xFF0010.
TEST_F(CommonGeneralTest, ColourComponentsAreHeldToAByte) {
  WriteList("m", {{"exitFadeOutType", "1"}, {"exitFadeOutColorR", "300"},
                  {"exitFadeOutColorG", "-5"}, {"exitFadeOutColorB", "16"}});
  TestMode mode(game_.get(), 10, "m");
  mode.LoadFadeSetup();
  mode.ExitToMode(12);
  EXPECT_EQ(Pixel(mode.To()), 0xFF0010u);
}

// Type 0 makes the mode's own back button over its list, or over the game's
// list with "useCommonBackSetup" (the mode's position keys winning); it
// draws into work picture 0 of the pool, answers the right button as a
// cancel button and takes its position from the loader. Type 1 has no
// shared button yet, other types none.
TEST_F(CommonGeneralTest, BackButtonOverTheModesOrTheGamesList) {
  // The buttons below are checked against CPicturePool's pictures while this pool exists.
  CPicturePool pool;
  WriteList("own", {{"backPrintX", "30"}, {"backPrintY", "40"}, {"backSizeX", "24"}});
  TestMode own(game_.get(), 12, "own");
  own.LoadBackButtonSetup();
  own.PageButtons().SetBackPos();
  ASSERT_NE(own.BackButton(), nullptr);
  EXPECT_EQ(own.BackButton()->IsCancelButton(), 1);
  EXPECT_EQ(own.BackButton()->GetPicture(), CPicturePool::GetPicture(0));
  EXPECT_EQ(own.BackButton()->GetPrintX(), 30);
  EXPECT_EQ(own.BackButton()->GetPrintY(), 40);
  EXPECT_EQ(own.BackButton()->GetSizeX(), 24);

  // The game's own list supplies X 5 and size 48. The mode's list, which turns on the common
  // setup, overrides only Y with 70.
  WriteList("game", {{"backPrintX", "5"}, {"backPrintY", "6"}, {"backSizeX", "48"}});
  game_->LoadSetupFile("game", 64);
  WriteList("common", {{"useCommonBackSetup", "1"}, {"backPrintY", "70"}});
  TestMode common(game_.get(), 13, "common");
  common.LoadBackButtonSetup();
  common.PageButtons().SetBackPos();
  ASSERT_NE(common.BackButton(), nullptr);
  EXPECT_EQ(common.BackButton()->GetSizeX(), 48);
  EXPECT_EQ(common.BackButton()->GetPrintX(), 5);
  EXPECT_EQ(common.BackButton()->GetPrintY(), 70);

  // Back-button types 1 and 2 make no button for the mode.
  for (const char* type : {"1", "2"}) {
    WriteList("other", {{"backButtonType", type}});
    TestMode other(game_.get(), 14, "other");
    other.LoadBackButtonSetup();
    EXPECT_EQ(other.BackButton(), nullptr) << type;
  }
}

// Type 0 makes the mode's own pair over its list (pool pictures 1 and 2,
// the screen picture behind) or over the game's list with
// "useCommonUpDownSetup" (the mode's positions winning); the combined
// control joins it with the back button and turns its pages.
TEST_F(CommonGeneralTest, UpDownPairAndCombinedControl) {
  // The up button is at (30, 40) and the down button at (50, 60). Only the up button has a size
  // key, which the down button also takes.
  CPicturePool pool;
  WriteList("own", {{"upPrintX", "30"}, {"upPrintY", "40"}, {"downPrintX", "50"},
                    {"downPrintY", "60"}, {"upSizeX", "24"}, {"backPrintX", "7"}});
  TestMode own(game_.get(), 5, "own");
  own.LoadBackButtonSetup();
  own.LoadUpDownButtonSetup();
  own.PageButtons().MakeControl();
  own.PageButtons().SetUpDownPos();
  CUpDownButton* pair = own.PageButtons().UpDown();
  ASSERT_NE(pair, nullptr);
  EXPECT_EQ(pair->GetPicture(0), CPicturePool::GetPicture(1));
  EXPECT_EQ(pair->GetPicture(1), CPicturePool::GetPicture(2));
  EXPECT_EQ(pair->GetButton(0)->State().backPicture, game_->Screen().GetScreenPicture());
  EXPECT_EQ(pair->GetButton(0)->GetPrintXY(), (platform::Point{30, 40}));
  EXPECT_EQ(pair->GetButton(1)->GetPrintXY(), (platform::Point{50, 60}));
  EXPECT_EQ(pair->GetButton(1)->GetSizeX(), 24) << "down inherits from up";
  // Without file-name keys the buttons reload "UpFileName" and "DownFileName".
  testsupport::WriteDwq(*dir_, "sys/ta_upButton", 8, 4, 0x123456);
  testsupport::WriteDwq(*dir_, "sys/ta_downButton", 6, 4, 0x654321);
  // The reload uses the default file names, so the freshly written 8- and 6-pixel-wide pictures
  // replace pool pictures 1 and 2.
  own.PageButtons().ReloadUpDownPicture();
  EXPECT_EQ(CPicturePool::GetPicture(1)->GetWidth(), 8);
  EXPECT_EQ(CPicturePool::GetPicture(2)->GetWidth(), 6);
  CCommonUpdownBack* control = own.PageButtons().Control();
  ASSERT_NE(control, nullptr);
  control->SetPageMax(3);
  control->Init();
  // The mouse is at (500, 500), away from the buttons, and the wheel is turned by -1. With 3 pages
  // the control still answers with a pressed code.
  game_->Input().GetMouseStatus()->SetPos(500, 500);
  game_->Input().GetMouseStatus()->SetWheel(-1);
  EXPECT_EQ(control->Calcu(game_->Input().GetInputStatus()),
            MakeButtonCode(buttoncode::kPressed, 0, -1, 1, -1));

  WriteList("game", {{"upPrintX", "5"}, {"upPrintY", "6"}, {"upFileName", "ta_commonUp"}});
  game_->LoadSetupFile("game", 64);
  WriteList("common", {{"useCommonUpDownSetup", "1"}, {"upPrintY", "70"}, {"backScriptFlag", "1"}});
  TestMode common(game_.get(), 6, "common");
  common.LoadBackScriptSetup();
  common.LoadUpDownButtonSetup();
  common.PageButtons().SetUpDownPos();
  ASSERT_NE(common.PageButtons().UpDown(), nullptr);
  EXPECT_EQ(common.PageButtons().UpDown()->GetButton(0)->GetPrintXY(), (platform::Point{5, 70}));
  // Because this mode has a back script, the pair gets no back picture. Its up file name comes
  // from the game's list.
  EXPECT_EQ(common.PageButtons().UpDown()->GetButton(0)->State().backPicture, nullptr)
      << "a back script draws behind";
  EXPECT_STREQ(common.PageButtons().UpDown()->GetFilename(0), "ta_commonUp");

  // For types 1 and 2 there is no pair. A combined control is still made, and it answers kNothing.
  for (const char* type : {"1", "2"}) {
    WriteList("other", {{"updownButtonType", type}, {"backButtonType", type}});
    TestMode other(game_.get(), 14, "other");
    other.LoadBackButtonSetup();
    other.LoadUpDownButtonSetup();
    other.PageButtons().MakeControl();
    other.PageButtons().SetUpDownPos();
    other.PageButtons().ReloadUpDownPicture();
    EXPECT_EQ(other.PageButtons().UpDown(), nullptr) << type;
    ASSERT_NE(other.PageButtons().Control(), nullptr);
    EXPECT_EQ(other.PageButtons().Control()->Calcu(game_->Input().GetInputStatus()), buttoncode::kNothing);
  }
}

// Each layer binds the variable it names (none for a name starting with
// '@'), takes the system picture of its file name and is drawn with its
// variable's value, 1 without a variable.
TEST_F(CommonGeneralTest, AnimationLayersDrawTheirVariables) {
  // "cells": four 4 x 4 frames in a row, frame i of colour 0x100 * (i + 1).
  dwqtool::Picture cells{16, 4, {}, {}};
  // Frame i covers columns 4i to 4i+3 and is painted (i + 1) << 8, so a pixel's colour names the
  // frame drawn there.
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 16; ++x) cells.pixels.push_back(static_cast<uint32_t>((x / 4 + 1) << 8));
  testsupport::WriteDwq(*dir_, "sys/cells", cells);
  CPicture picture;
  ASSERT_EQ(picture.LoadDWQ("sys\\cells"), 1);
  WriteList("m", {{"animeLayerNumber", "2"}, {"animeLayer1VarName", "count"},
                  {"animeLayer1Pattern", "2"}, {"animeLayer1SizeX", "4"}, {"animeLayer1SizeY", "4"},
                  {"filenameanimeLayer1", "cells"}, {"animeLayer2VarName", "@free"},
                  {"animeLayer2SizeX", "4"}, {"animeLayer2SizeY", "4"}, {"animeLayer2PrintX", "8"},
                  {"animeLayerFirst", "0"}});
  // The count variable is the literal 2 in the 0x8000 form, which the layer then holds as its
  // variable number.
  game_->SetVarNumber("count", 0x8000 | 2);
  game_->ClearCalls();
  TestMode mode(game_.get(), 12, "m");
  mode.LoadAnimeLayerSetup();
  ASSERT_NE(mode.GetLayers(), nullptr);
  ASSERT_EQ(mode.GetLayers()->AnimeCount(), 2);
  // Building the layers loads "cells" once and looks up "count" once. The '@' name looks up
  // nothing, and that layer's variable stays -1.
  const Calls calls = Take();
  EXPECT_EQ(Count(calls, "LoadSystemPicture cells 0"), 1);
  EXPECT_EQ(Count(calls, "GetVarNumber count"), 1);
  EXPECT_EQ(Count(calls, "GetVarNumber @free"), 0);
  EXPECT_EQ(mode.GetLayers()->Anime(0)->GetVarNumber(), 0x8000 | 2);
  EXPECT_EQ(mode.GetLayers()->Anime(1)->GetVarNumber(), -1);
  // In mode 12 the first layer's restore flag is 1. The message mode below gives 0.
  EXPECT_EQ(mode.GetLayers()->Anime(0)->GetRestoreFlag(), 1);
  EXPECT_EQ(mode.GetLayers()->Anime(2), nullptr);
  // Both layers are given the same cell picture, so each draws the frame its value selects.
  for (int i = 0; i < 2; ++i) mode.GetLayers()->Anime(i)->SetPicture(&picture);
  mode.UpdateAnimeLayers();
  uint32_t* screen = CScreenBuffer::GetBuffer();
  EXPECT_EQ(screen[1], 0x300u) << "value 2 plays the second block: frame 2";
  EXPECT_EQ(screen[9], 0x100u) << "no variable: value 1";
  // The second update moves the first layer one frame on, from frame 2 (0x300) to frame 3 (0x400).
  // That is the second frame of its block.
  mode.UpdateAnimeLayers();
  EXPECT_EQ(screen[1], 0x400u);

  // In the message mode the layers have no background.
  TestMode message(game_.get(), 10, "m");
  // Mode 10 with the same list turns on the redraw-all flag and clears the restore flag.
  message.LoadAnimeLayerSetup();
  EXPECT_EQ(message.GetMustAllPrintFlag(), 1);
  EXPECT_EQ(message.GetLayers()->Anime(0)->GetRestoreFlag(), 0);

  // A layer count of two billion is held to kMaxAnimeLayers rather than used as given.
  WriteList("huge", {{"animeLayerNumber", "2000000000"}});
  TestMode huge(game_.get(), 12, "huge");
  huge.LoadAnimeLayerSetup();
  EXPECT_EQ(huge.GetLayers()->AnimeCount(), CModeLayers::kMaxAnimeLayers);
}

}  // namespace
}  // namespace game_test
