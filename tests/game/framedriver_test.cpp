// The frame driver's order of steps and its guards, and the game window's
// messages and keys, seen through a game that notes every hook and service
// the frame and the window handler call.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "effect/alleffect.h"
#include "game/debugpart.h"
#include "game/floatingpart.h"
#include "game/framepart.h"
#include "game/frameskip.h"
#include "game/game.h"
#include "game/gameparts.h"
#include "game/inputpart.h"
#include "game/messagewindowpart.h"
#include "game/modeflowpart.h"
#include "game/savepart.h"
#include "game/screenpart.h"
#include "game/scriptpart.h"
#include "game/soundpart.h"
#include "game/variablepart.h"
#include "game_test.h"
#include "graphics/screenbuffer.h"
#include "input/inputstatus.h"
#include "modebase/commongeneral.h"
#include "platform/sync.h"
#include "platform/system.h"
#include "savedata/systemfile.h"

namespace game_test {
namespace {

using Log = std::vector<std::string>;

// A mode that notes its steps in the game's calls as "<number> <step>".
class NotingMode : public CCommonGeneral {
 public:
  // The mode number is set here so every note this mode writes carries it, as in "12 Calcu"; the
  // log is not owned, and AddMode passes the game itself.
  NotingMode(const GameRoles& roles, testsupport::CallLog* log, int number)
      : CCommonGeneral(roles), log_(log) {
    SetModeNumber(number);
  }
  // Notes first, then runs the test's hook if one was set, then returns result; a mode number such
  // as 12 is taken by the frame as the mode to change to at the end of that same frame, as the
  // first frame test checks.
  int Calcu() override {
    log_->Note(std::to_string(GetModeNumber()) + " Calcu");
    if (calcu) calcu();
    return result;
  }
  // Only its place in the frame's order matters to these tests, so it draws nothing.
  int Print() override {
    log_->Note(std::to_string(GetModeNumber()) + " Print");
    return -1;
  }
  int Init() override { return 1; }
  // Leave is noted so the frame test can see the old mode leave right after OnBeforeChangeMode.
  int Leave() override {
    log_->Note(std::to_string(GetModeNumber()) + " Leave");
    return -1;
  }

  // Tests set this after AddMode to ask for a mode change; -1 is what every other frame here
  // returns.
  int result = -1;
  // Optional; when set, it runs during the mode's step, where tests make button requests or touch
  // the frame-skip controller.
  std::function<void()> calcu;

 private:
  // Not owned; it must outlive the mode, which holds because the log is the game that owns the
  // mode.
  testsupport::CallLog* log_;
};

// What the tracing parts share: whether the frame's steps are noted and the
// full-screen option the screen switches keep.
struct FrameTrace {
  // Only steps that pass through here obey the on switch; AddUpdateRect, the screen switches,
  // SetMessageReadFlag and the window hooks call Note directly, so they are noted with tracing
  // off, which is what the window rows rely on.
  void Step(const std::string& text) {
    if (on) log->Note(text);
  }
  // Set by TraceGame's part factory before any tracing part is made.
  testsupport::CallLog* log = nullptr;  // the double's
  // Off by default, so construction and earlier frames leave no steps; tests turn it on just
  // before the frame they check.
  bool on = false;
  // 0 is a window, 1 full screen; the switches write it and TracingVariables reads it back, so a
  // second Alt+Enter after ToFullScreenMode switches back to the window.
  int fullScreenOption = 0;
};

// The parts whose steps the frame and the window handler call, each noting
// them. The parts the double records (screen, scripts, floating layers,
// variables) go on recording the same calls here.
class TracingInput : public CInputPart {
 public:
  // The trace lives in TraceHolder inside the game, so this reference stays valid for the part's
  // whole life.
  TracingInput(GameParts& parts, FrameTrace& trace) : CInputPart(LinksOf<CInputPart>(parts)), trace_(trace) {}
  // Notes and then runs the real update, so the mouse position and wheel still reach the modes and
  // the frame callbacks.
  void UpdateMouse() override {
    trace_.Step("UpdateMouse");
    CInputPart::UpdateMouse();
  }
  // Notes and then runs the real clear, so key state is still reset each frame.
  void ClearKeyStatus() override {
    trace_.Step("ClearKeyStatus");
    CInputPart::ClearKeyStatus();
  }

 private:
  FrameTrace& trace_;
};

class TracingFrame : public CFramePart {
 public:
  TracingFrame(GameParts& parts, FrameTrace& trace) : CFramePart(LinksOf<CFramePart>(parts)), trace_(trace) {}
  // The base version is not called; the note carries the elapsed value the driver passes, 50 in
  // the first frame test.
  void CalcuFrameSkip(int elapsed) override {
    trace_.Step("CalcuFrameSkip " + std::to_string(elapsed));
  }

 private:
  FrameTrace& trace_;
};

class TracingScreen : public testsupport::RecordingScreen {
 public:
  TracingScreen(GameParts& parts, FrameTrace& trace)
      : RecordingScreen(parts, *trace.log), parts_(parts), trace_(trace) {}
  // FlushUpdateRects, PrintScreen and PrintBossComing only note; FlipScreen is the one screen step
  // here that also runs its base.
  void FlushUpdateRects() override { trace_.Step("FlushUpdateRects"); }
  void PrintScreen() override { trace_.Step("PrintScreen"); }
  void FlipScreen() override {
    trace_.Step("FlipScreen");
    CScreenPart::FlipScreen();
  }
  void PrintBossComing() override { trace_.Step("PrintBossComing"); }
  // The screen switches note their calls and, as the switches do, make the
  // window handler ignore the wheel for two frames.
  void ToWindowMode(int quiet) override { Switch("ToWindowMode", quiet, 0); }
  // The quiet argument goes into the note, so key switches show as "ToFullScreenMode 1" and the
  // full-screen fall-back as "ToWindowMode 0".
  void ToFullScreenMode(int quiet) override { Switch("ToFullScreenMode", quiet, 1); }
  // Noted as left, top, right, bottom whether or not tracing is on, so a paint of the 800 by 600
  // game shows as "AddUpdateRect 0 0 800 600".
  void AddUpdateRect(const platform::Rect& r) override {
    trace_.log->Note("AddUpdateRect " + std::to_string(r.left) + " " + std::to_string(r.top) + " " +
                     std::to_string(r.right) + " " + std::to_string(r.bottom));
  }

 private:
  // Order inside: note the call, store the new option for later key presses and setting reads,
  // then pause the wheel on the input part; parts_.input is read at call time, so it only has to
  // exist by the first switch.
  void Switch(const char* name, int quiet, int option) {
    trace_.log->Note(std::string(name) + " " + std::to_string(quiet));
    trace_.fullScreenOption = option;
    parts_.input->PauseWheel(2);
  }
  // The game's part set, kept to reach the input part when a switch happens.
  GameParts& parts_;
  FrameTrace& trace_;
};

class TracingFloating : public testsupport::RecordingFloating {
 public:
  TracingFloating(GameParts& parts, FrameTrace& trace, const bool& frameStep)
      : RecordingFloating(parts, *trace.log, frameStep), trace_(trace) {}
  // Noted, then the recording base still runs; ResetFloatingLayers and the three Show steps below
  // are only noted.
  void RestoreFloatingLayers() override {
    trace_.Step("RestoreFloatingLayers");
    RecordingFloating::RestoreFloatingLayers();
  }
  void ResetFloatingLayers() override { trace_.Step("ResetFloatingLayers"); }
  void ShowSceneButton() override { trace_.Step("ShowSceneButton"); }
  void ShowFloatingButtons() override { trace_.Step("ShowFloatingButtons"); }
  void ShowSkipFilmButton() override { trace_.Step("ShowSkipFilmButton"); }

 private:
  FrameTrace& trace_;
};

// Both debug prints only note; the first frame test expects PrintDebugParamBack before the screen
// print and PrintDebugParam after the mode change.
class TracingDebug : public CDebugPart {
 public:
  TracingDebug(GameParts& parts, FrameTrace& trace) : CDebugPart(LinksOf<CDebugPart>(parts)), trace_(trace) {}
  void PrintDebugParam() override { trace_.Step("PrintDebugParam"); }
  void PrintDebugParamBack() override { trace_.Step("PrintDebugParamBack"); }

 private:
  FrameTrace& trace_;
};

class TracingSaves : public CSavePart {
 public:
  TracingSaves(GameParts& parts, FrameTrace& trace) : CSavePart(LinksOf<CSavePart>(parts)), trace_(trace) {}
  // Only noted; the first frame test reaches it by setting the return flag, and the next frame no
  // longer calls it.
  void RestoreGameState() override { trace_.Step("RestoreGameState"); }

 private:
  FrameTrace& trace_;
};

class TracingScripts : public testsupport::RecordingScripts {
 public:
  TracingScripts(GameParts& parts, FrameTrace& trace)
      : RecordingScripts(parts, *trace.log), trace_(trace) {}
  // No script runs; the start argument is noted, -1 in the first frame test, and 0 is returned.
  int CallControlScript(int start) override {
    trace_.Step("CallControlScript " + std::to_string(start));
    return 0;
  }

 private:
  FrameTrace& trace_;
};

// Only the full-screen option is on (while the switches made it so).
class TracingVariables : public testsupport::RecordingVariables {
 public:
  TracingVariables(GameParts& parts, FrameTrace& trace)
      : RecordingVariables(parts, *trace.log), trace_(trace) {}
  // Every other setting reads 0, so options such as the message cursor kind stay at their defaults
  // here.
  int GetSystemSetting(int id) override { return id == 4 ? trace_.fullScreenOption : 0; }

 private:
  FrameTrace& trace_;
};

class TracingMessageWindow : public CMessageWindowPart {
 public:
  TracingMessageWindow(GameParts& parts, FrameTrace& trace)
      : CMessageWindowPart(LinksOf<CMessageWindowPart>(parts)), trace_(trace) {}
  // The base is not called; with the message key 7 each window row sets, F4 and F5 in the text
  // mode note "SetMessageReadFlag 7 -1".
  void SetMessageReadFlag(int message, int script) override {
    trace_.log->Note("SetMessageReadFlag " + std::to_string(message) + " " + std::to_string(script));
  }

 private:
  FrameTrace& trace_;
};

// The trace, made before the double whose parts note into it.
struct TraceHolder {
  // Being a private base listed before FakeGame, TraceHolder is built first, so trace exists when
  // FakeGame's constructor runs the part factory below.
  FrameTrace trace;
};

// The test double with every frame hook and frame step noted in order.
class TraceGame : private TraceHolder, public testsupport::FakeGame {
 public:
  // The factory runs inside FakeGame's constructor and replaces the default parts; every tracing
  // part shares the one trace and notes into the game's own call list.
  explicit TraceGame(platform::HeadlessBackend& host)
      : FakeGame(host, 800, 600, [this](GameParts& p) {
          FrameTrace& trace = static_cast<TraceHolder&>(*this).trace;
          // The cast from the game to CallLog gives the log that Calls and ClearCalls read, so
          // parts' notes and the hooks' notes land in one ordered list.
          trace.log = static_cast<testsupport::CallLog*>(this);
          p.input = std::make_unique<TracingInput>(p, trace);
          p.frame = std::make_unique<TracingFrame>(p, trace);
          p.screen = std::make_unique<TracingScreen>(p, trace);
          // The double's own step flag is passed by reference, so the recording part sees later
          // changes to it.
          p.floating = std::make_unique<TracingFloating>(p, trace, FrameLayerStep());
          p.debug = std::make_unique<TracingDebug>(p, trace);
          p.saves = std::make_unique<TracingSaves>(p, trace);
          p.scripts = std::make_unique<TracingScripts>(p, trace);
          p.vars = std::make_unique<TracingVariables>(p, trace);
          p.messageWindow = std::make_unique<TracingMessageWindow>(p, trace);
        }) {}

  // The game takes ownership through PutMode; the returned pointer stays usable while the game
  // keeps the mode, so tests set result and calcu after adding it.
  NotingMode* AddMode(int n) {
    auto mode = std::make_unique<NotingMode>(Roles(), this, n);
    NotingMode* made = mode.get();
    Modes().PutMode(n, std::move(mode));
    return made;
  }
  void Trace(bool on) { trace.on = on; }
  // Returns the notes so far and empties the log, so each check sees only what came after.
  Log TakeCalls() {
    Log out = Calls();
    ClearCalls();
    return out;
  }

  // State the tests set or read.
  void SetFullScreenOption(int option) { trace.fullScreenOption = option; }
  // A pending return is the mode part's return flag; the next frame then calls RestoreGameState.
  void SetRestorePending() { Modes().SetReturnFlag(); }
  void SetDebug() { Debug().SetDebugFlags(1); }
  void EnableSkipFilmButton() { Floating().SetSkipFilmButtonEnable(1); }
  // The handshake's game event, which a stopped frame leaves signalled.
  platform::Event* GameEvent() { return Handshake().GetEvent(CThreadHandshake::kGameEvent); }
  int BackLogCountdown() const { return Input().GetBackLogCountdown(); }
  CFrameSkip* FrameSkip() const { return Frames().GetFrameSkip(); }
  int SkipFilmStarted() const { return MessageWindow().GetSkipFilmFlag(); }
  // The message key is what F4 and F5 hand to SetMessageReadFlag as the message.
  void SetMessageKey(int key) { MessageWindow().Words().messageKey = key; }
  // Reads the position remembered in the screen part's state, not the window's own place.
  void WindowPosition(int* x, int* y) const {
    *x = Screen().State().windowX;
    *y = Screen().State().windowY;
  }

  // Noted hooks.
  void OnFrameStart(int elapsed) override { trace.Step("OnFrameStart " + std::to_string(elapsed)); }
  // Hooks that FakeGame also overrides call it after noting, so the double keeps recording what it
  // records; the other hooks only note.
  void OnBeforeCalcu() override {
    trace.Step("OnBeforeCalcu");
    FakeGame::OnBeforeCalcu();
  }
  void OnAfterCalcu() override { trace.Step("OnAfterCalcu"); }
  void OnAfterCalcuLate() override { trace.Step("OnAfterCalcuLate"); }
  void OnBeforeInput() override {
    trace.Step("OnBeforeInput");
    FakeGame::OnBeforeInput();
  }
  void OnBeforePrint() override {
    trace.Step("OnBeforePrint");
    FakeGame::OnBeforePrint();
  }
  int OnAfterPrint() override {
    trace.Step("OnAfterPrint");
    return FakeGame::OnAfterPrint();
  }
  void OnAfterPrintLate() override { trace.Step("OnAfterPrintLate"); }
  void OnBeforeFloatingButtons() override { trace.Step("OnBeforeFloatingButtons"); }
  void OnBeforePrintScreen() override { trace.Step("OnBeforePrintScreen"); }
  void OnBeforeFlipScreen() override { trace.Step("OnBeforeFlipScreen"); }
  void OnAfterFlipScreen() override { trace.Step("OnAfterFlipScreen"); }
  void OnBeforeChangeMode() override {
    trace.Step("OnBeforeChangeMode");
    FakeGame::OnBeforeChangeMode();
  }
  void OnAfterChangeMode() override { trace.Step("OnAfterChangeMode"); }
  void OnFrameEnd() override { trace.Step("OnFrameEnd"); }
  // The window hooks use Note, not Step, so the window rows see them with tracing off.
  void OnWindowProc() override { Note("OnWindowProc"); }
  void OnWindowProcArg(int arg) override { Note("OnWindowProcArg " + std::to_string(arg)); }
};

class FrameDriverTest : public GameTest {
 protected:
  // A game in a fresh folder with the list "game" made of `list`.
  void MakeGame(const Pairs& list = {}) {
    // The old game is destroyed before the folder it read is replaced and the list is written for
    // the new one.
    game_.reset();
    dir_ = std::make_unique<testsupport::TempDir>();
    WriteList("game", list);
    // Each game starts on a whole second of the virtual clock (the pauses
    // of the previous game's destroy step moved it), so a clock jump
    // crosses a known number of seconds.
    host_->SetTicks(0);
    game_ = std::make_unique<TraceGame>(*host_);
    // Construction's notes are dropped so every case starts from an empty log.
    game_->ClearCalls();
  }
  void TearDown() override {
    // The game goes before the base tear-down runs, while the host it uses still exists.
    game_.reset();
    GameTest::TearDown();
  }
  platform::HeadlessWindow* Window() const { return host_->GetWindow(); }

  std::unique_ptr<TraceGame> game_;
};

// --- The frame ---

TEST_F(FrameDriverTest, OneFrameRunsEveryStepInItsOrderWithTheModeChangeLast) {
  // Mode 1 asks for mode 12 and, within the same Calcu, requests the three button kinds so their
  // Show steps appear in the order checked.
  MakeGame();
  NotingMode* mode = game_->AddMode(1);
  game_->AddMode(12);
  mode->result = 12;
  mode->calcu = [&] {
    game_->Floating().RequestSceneButton();
    game_->Floating().RequestFloatingButtons();
    game_->Floating().RequestSkipFilmButton();
  };
  // Each of these switches on one optional step: the skip-film button, the debug prints, the boss
  // screen and the game-state restore.
  game_->EnableSkipFilmButton();
  game_->SetDebug();
  game_->Screen().SetBossComingFlag(1);
  game_->SetRestorePending();
  // Tracing starts only now, so the expected list begins with the frame's first step.
  game_->Trace(true);
  game_->RunFrame();
  const Log expected = {
      "OnFrameStart 50", "CalcuFrameSkip 50", "UpdateMouse", "FlushUpdateRects",
      "OnBeforeCalcu", "1 Calcu", "OnAfterCalcu", "OnAfterCalcuLate", "OnBeforeInput",
      "ClearKeyStatus", "RestoreFloatingLayers", "OnBeforePrint", "1 Print", "OnAfterPrint",
      "OnAfterPrintLate", "OnBeforeFloatingButtons", "ShowSceneButton", "ShowFloatingButtons",
      "ShowSkipFilmButton", "PrintBossComing", "PrintDebugParamBack", "OnBeforePrintScreen",
      "PrintScreen", "OnBeforeFlipScreen", "FlipScreen", "OnAfterFlipScreen", "RestoreGameState",
      "CallControlScript -1", "OnBeforeChangeMode", "1 Leave"};
  // The mode change enters mode 12 (its enter sequence's calls), then the
  // frame ends.
  const Log tail = {"OnAfterChangeMode", "PrintDebugParam", "OnFrameEnd"};
  const Log calls = game_->TakeCalls();
  // Only the head and the tail are compared; what entering mode 12 notes in between is left free.
  ASSERT_GE(calls.size(), expected.size() + tail.size());
  EXPECT_EQ(Log(calls.begin(), calls.begin() + static_cast<long>(expected.size())), expected);
  EXPECT_EQ(Log(calls.end() - static_cast<long>(tail.size()), calls.end()), tail);
  EXPECT_EQ(game_->Modes().GetCurrentMode(), 12);

  // The new mode is first calculated in the next frame; the requests, the
  // restore and the mode change were this frame's only.
  game_->RunFrame();
  const Log next = game_->TakeCalls();
  // "12 Calcu" appears only in this second frame: the frame that changed mode does not also
  // calculate the new one.
  EXPECT_NE(std::find(next.begin(), next.end(), "12 Calcu"), next.end());
  for (const char* gone : {"ShowSceneButton", "RestoreGameState", "OnBeforeChangeMode"})
    EXPECT_EQ(std::find(next.begin(), next.end(), gone), next.end()) << gone;
}

TEST_F(FrameDriverTest, FramesWithoutAModeOfTheMovieModeOrWithALayerFlash) {
  struct Case {
    const char* name;
    Pairs list;
    int mode;
    bool fullRedraw;
    std::vector<std::string> present, absent;
  };
  // Mode 150 has no mode object added; mode 27 is the movie mode; the layer flash flag chooses
  // reset or restore only on whole frames.
  const std::vector<Case> cases = {
      {"no mode object", {}, 150, false, {"PrintScreen", "FlipScreen"}, {}},
      {"the movie mode's frames present like any other", {}, 27, false,
       {"OnBeforePrintScreen", "PrintScreen", "FlipScreen"}, {}},
      {"a whole frame with the layer flash", {{"floatingLayerFlashFlag", "1"}}, 150, true,
       {"ResetFloatingLayers"}, {"RestoreFloatingLayers"}},
      {"a whole frame without it", {}, 150, true, {"RestoreFloatingLayers"},
       {"ResetFloatingLayers"}},
      {"a frame of changes with it", {{"floatingLayerFlashFlag", "1"}}, 150, false,
       {"RestoreFloatingLayers"}, {"ResetFloatingLayers"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MakeGame(c.list);
    game_->Modes().SetCurrentMode(c.mode);
    game_->RunFrame();  // the first frame is whole anyway
    if (c.fullRedraw) CScreenBuffer::SetFullRedraw(0);
    // Every case, whatever its layer step, must present exactly once.
    const long long presents = Window()->PresentCount();
    game_->Trace(true);
    game_->ClearCalls();
    game_->RunFrame();
    const Log calls = game_->TakeCalls();
    for (const std::string& s : c.present)
      EXPECT_NE(std::find(calls.begin(), calls.end(), s), calls.end()) << s;
    for (const std::string& s : c.absent)
      EXPECT_EQ(std::find(calls.begin(), calls.end(), s), calls.end()) << s;
    EXPECT_EQ(Window()->PresentCount(), presents + 1);
  }
}

TEST_F(FrameDriverTest, AStopRequestDrawsNothingAndDoesNotWait) {
  MakeGame();
  game_->AddMode(1);
  game_->RequestStop();
  const long long presents = Window()->PresentCount();
  const uint32_t before = platform::GetTicks();
  game_->Trace(true);
  // A stopped frame returns 0 and notes nothing, not even OnFrameStart.
  EXPECT_EQ(game_->Frame(50), 0);
  EXPECT_EQ(platform::GetTicks(), before);  // no wait on the virtual clock
  EXPECT_TRUE(game_->TakeCalls().empty());
  EXPECT_EQ(Window()->PresentCount(), presents);
  ASSERT_NE(game_->GameEvent(), nullptr);
  // Wait(0) only tests the event without blocking; it must already be signalled.
  EXPECT_TRUE(game_->GameEvent()->Wait(0));
}

TEST_F(FrameDriverTest, AClockJumpBlocksTheBackLogAndDropsTheWheel) {
  struct Case {
    const char* name;
    Pairs list;
    uint32_t jump;
    int blocked;  // the count-down the jump frame leaves
  };
  // A 3000-tick jump sets a count-down of 100 frames and 2000 sets none; backLogDisableCheckFlag 0
  // turns the guard off, and backLogDisableTime 7 makes the count-down 7.
  const std::vector<Case> cases = {
      {"a jump of 3 s", {}, 3000, 100},
      {"a jump of 2 s", {}, 2000, 0},
      {"the guard off", {{"backLogDisableCheckFlag", "0"}}, 3000, 0},
      {"a shorter block", {{"backLogDisableTime", "7"}}, 5000, 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MakeGame(c.list);
    // Three ordinary frames first, so the jump frame is not the game's first.
    game_->RunFrames(3);
    host_->InjectWheel(120);
    host_->AdvanceClock(c.jump);
    int wheel = -5;
    game_->RunFrame([&] {
      wheel = game_->Input().GetMouseStatus()->GetWheel();
      return -1;
    });
    EXPECT_EQ(game_->BackLogCountdown(), c.blocked);
    // The +120 turn before the jump frame reads as 1 when nothing blocks it, and as 0 while the
    // count-down runs.
    EXPECT_EQ(wheel, c.blocked ? 0 : 1);
  }

  // A wheel turn counts again only once the count-down has run out: the
  // jump frame and the following 100 frames ignore it.
  MakeGame();
  game_->RunFrames(3);
  host_->AdvanceClock(3000);
  game_->RunFrame();
  std::vector<int> seen;
  // 101 frames each after a -120 turn: the first 100 read 0 while the count-down runs from 100,
  // the last reads -1.
  for (int i = 1; i <= 101; ++i) {
    host_->InjectWheel(-120);
    game_->RunFrame([&] {
      seen.push_back(game_->Input().GetMouseStatus()->GetWheel());
      return -1;
    });
  }
  EXPECT_EQ(std::count(seen.begin(), seen.end(), 0), 100);
  EXPECT_EQ(seen.back(), -1);
}

TEST_F(FrameDriverTest, ARequestOfTheTextModeKeepsTheLagAndOthersForgetIt) {
  // With request 10, the text mode, the 170 left by the first frame is kept and the next frame's
  // 170 added, 340; requests 12 and 4 reset the lag to 0.
  for (int request : {10, 12, 4}) {
    SCOPED_TRACE(request);
    MakeGame();
    NotingMode* mode = game_->AddMode(1);
    // A wait that consumed nothing keeps the controller touched.
    mode->calcu = [&] { game_->FrameSkip()->Consume(0); };
    // One frame at this step leaves a lag of 170, checked just below.
    game_->SetStep(170);
    game_->RunFrame();
    ASSERT_EQ(game_->FrameSkip()->GetLag(), 170);
    mode->result = request;
    game_->RunFrame();
    EXPECT_EQ(game_->FrameSkip()->GetLag(), request == 10 ? 340 : 0);
  }
}

TEST_F(FrameDriverTest, AFullScreenThatLostTheGamesSizeFallsBackAfterFiveFrames) {
  struct Case {
    const char* name;
    Pairs list;
    int option;
    int displayWidth;  // the window's size while full screen
    int fallBackFrame;  // 0: none in 10 frames
  };
  // Only the first case falls back: option 1, adjustFullScreenLost on and a width of 1024 instead
  // of the game's 800; five frames pass, and the switch comes on the sixth.
  const std::vector<Case> cases = {
      {"the display left the game's size", {{"adjustFullScreenLost", "1"}}, 1, 1024, 6},
      {"a healthy full screen", {{"adjustFullScreenLost", "1"}}, 1, 800, 0},
      {"supervision off", {}, 1, 1024, 0},
      {"a window", {{"adjustFullScreenLost", "1"}}, 0, 1024, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MakeGame(c.list);
    game_->SetFullScreenOption(c.option);
    Window()->SetFullScreen(true);
    Window()->Move(0, 0, c.displayWidth, 600);
    int fellBack = 0;
    // The loop stops at the first fall-back, so fellBack holds its frame number; 0 means none in
    // ten frames.
    for (int frame = 1; frame <= 10 && !fellBack; ++frame) {
      game_->RunFrame();
      for (const std::string& call : game_->TakeCalls())
        if (call == "ToWindowMode 0") fellBack = frame;
    }
    EXPECT_EQ(fellBack, c.fallBackFrame);
  }
}

TEST_F(FrameDriverTest, TheStartMessageGoesAfterTheFirstPresentedFrame) {
  MakeGame();
  // Construction leaves one overlay, the start message, which the first presented frame removes.
  ASSERT_EQ(Window()->Overlay().size(), 1u);
  game_->RunFrame();
  EXPECT_TRUE(Window()->Overlay().empty());
  EXPECT_EQ(Window()->PresentCount(), 2);  // the start message and the frame
  // The processed-frame count is read through the class, not the game, so only its rise above 0 is
  // checked.
  EXPECT_GT(CGameCallBack::GetProcessFrameCount(), 0);
}

// --- The window's messages and keys ---

struct Message {
  // One window message as the handler takes it.
  uint32_t message;
  uintptr_t wParam;
  intptr_t lParam;
};

// A fresh press: lParam 0 carries no repeat bit, unlike Repeat below.
Message Key(int vk) { return {WM_KEYDOWN, static_cast<uintptr_t>(vk), 0}; }
Message KeyUp(int vk) { return {WM_KEYUP, static_cast<uintptr_t>(vk), 0}; }
// An auto-repeat of a held key.
Message Repeat(int vk) { return {WM_KEYDOWN, static_cast<uintptr_t>(vk), KEY_REPEAT_LPARAM}; }

TEST_F(FrameDriverTest, TheWindowsMessagesAndKeys) {
  // Each row: a fresh game with the list "game", a set-up, the messages
  // handed to the window handler, then a check. "closed" rows look for the
  // music stop of WM_CLOSE and the window gone.
  struct Row {
    const char* name;
    Pairs list;
    std::function<void(TraceGame&)> setup;
    std::vector<Message> messages;
    std::function<void(TraceGame&)> check;
  };
  // Read after Pump: WM_CLOSE shows as a "StopBgm -1" sound and a hidden window, and its absence
  // as neither.
  const auto closed = [&](bool expected) {
    return [this, expected](TraceGame& g) {
      const Log& sounds = g.Sounds();
      EXPECT_EQ(std::find(sounds.begin(), sounds.end(), "StopBgm -1") != sounds.end(), expected);
      EXPECT_EQ(Window()->IsVisible(), !expected);
    };
  };
  const auto mode = [](int n) { return [n](TraceGame& g) { g.Modes().SetCurrentMode(n); }; };
  // Sound calls, whose names start with "Play", are left out so only the switches and hooks are
  // compared.
  const auto calls = [](Log expected) {
    return [expected](TraceGame& g) {
      Log seen;
      for (const std::string& c : g.Calls())
        if (c.rfind("Play", 0) != 0) seen.push_back(c);
      EXPECT_EQ(seen, expected);
    };
  };
  // Skip kinds 0 and 1 are what F4 and F5 set; started is the skip-film flag, and noted must match
  // the whole call list.
  const auto skip = [](int f4, int f5, int started, Log noted) {
    return [=](TraceGame& g) {
      EXPECT_EQ(g.MessageWindow().GetSkipKind(0), f4);
      EXPECT_EQ(g.MessageWindow().GetSkipKind(1), f5);
      EXPECT_EQ(g.SkipFilmStarted(), started);
      EXPECT_EQ(g.Calls(), noted);
    };
  };
  const auto shiftSkip = [](int expected) {
    return [expected](TraceGame& g) { EXPECT_EQ(g.MessageWindow().GetShiftSkipState(), expected); };
  };
  const auto position = [](int x, int y) {
    return [x, y](TraceGame& g) {
      int sx = -1, sy = -1;
      g.WindowPosition(&sx, &sy);
      int saved[2] = {-1, -1};
      g.Saves().GetSystemFile()->GetPosition(saved);
      EXPECT_EQ(sx, x);
      EXPECT_EQ(sy, y);
      EXPECT_EQ(saved[0], x);
      EXPECT_EQ(saved[1], y);
    };
  };
  const auto none = [](TraceGame&) {};
  // A move to 120, 45 packed into lParam, used by the position rows.
  const Message move = {WM_MOVE, 0, MakeLParam(120, 45)};

  // Mode 29 is name input, 10 the text mode, 12 another mode and 27 the movie mode; codes past 255
  // check that the handler does not read them as the key in their low byte.
  const std::vector<Row> rows = {
      {"Esc closes", {}, none, {Key(VK_ESCAPE)}, closed(true)},
      {"Esc during name input", {}, mode(29), {Key(VK_ESCAPE)}, closed(false)},
      {"Esc with its off flag", {{"escKeyExitOffFlag", "1"}}, none, {Key(VK_ESCAPE)},
       closed(false)},
      {"F9 closes", {}, none, {Key(VK_F9)}, closed(true)},
      {"F9 during name input", {}, mode(29), {Key(VK_F9)}, closed(false)},
      {"F9 with its off flag", {{"f9KeyExitOffFlag", "1"}}, none, {Key(VK_F9)}, closed(false)},
      {"F9's off flag leaves Esc", {{"f9KeyExitOffFlag", "1"}}, none, {Key(VK_ESCAPE)},
       closed(true)},
      {"F12 to full screen", {}, none, {Key(VK_F12)}, calls({"ToFullScreenMode 1"})},
      {"Alt+Enter to full screen and back", {}, none,
       {{WM_SYSKEYDOWN, VK_RETURN, 0}, {WM_SYSKEYDOWN, VK_RETURN, 0}},
       calls({"ToFullScreenMode 1", "ToWindowMode 1"})},
      {"F12 from full screen", {}, [](TraceGame& g) { g.SetFullScreenOption(1); }, {Key(VK_F12)},
       calls({"ToWindowMode 1"})},
      {"other system keys and a plain Enter switch nothing", {}, none,
       {{WM_SYSKEYDOWN, 'X', 0}, {WM_SYSKEYDOWN, VK_RETURN + 256, 0}, Key(VK_RETURN)},
       calls({})},
      {"a maximised window goes full screen", {}, none, {{WM_SIZE, SIZE_MAXIMIZED, 0}},
       calls({"ToFullScreenMode 1"})},
      {"F4 in the text mode", {}, mode(10), {Key(VK_F4)},
       skip(1, 0, 1, {"SetMessageReadFlag 7 -1"})},
      {"F5 in the text mode", {}, mode(10), {Key(VK_F5)},
       skip(0, 1, 1, {"SetMessageReadFlag 7 -1"})},
      {"F5 resets the effects; F4 leaves them", {},
       [](TraceGame& g) {
         // Channel 3 is active before F4, so the check can tell F5's reset from F4 leaving it.
         g.Modes().SetCurrentMode(10);
         g.Screen().Effects().GetEffect()->GetChannel(3)->Active() = 1;
       },
       {Key(VK_F4)},
       [](TraceGame& g) {
         EXPECT_EQ(g.Screen().Effects().GetEffect()->GetChannel(3)->Active(), 1);
         // F5 goes straight to the handler inside the check, after F4's no change has been seen.
         g.WindowProc(g.Screen().GetWindowHandle(), WM_KEYDOWN, VK_F5, 0);
         EXPECT_EQ(g.Screen().Effects().GetEffect()->GetChannel(3)->Active(), 0);
       }},
      {"F4 outside the text mode", {}, mode(12), {Key(VK_F4)}, skip(0, 0, 0, {})},
      {"F4 with the message-mode flag", {},
       [](TraceGame& g) {
         g.Modes().SetCurrentMode(10);
         g.MessageWindow().SetMessageModeFlag(1);
       },
       {Key(VK_F4)}, skip(0, 0, 0, {})},
      {"F5 switched off", {{"F5Ok", "0"}}, mode(10), {Key(VK_F5)}, skip(0, 0, 0, {})},
      {"F4 and F5 leave the script's automatic mode and its locks", {},
       [](TraceGame& g) {
         g.Modes().SetCurrentMode(10);
         // These come back as the auto-message flag 2, message switch 0 and cannot-skip flag 1,
         // which F4 and F5 must leave as they were while still starting the skip.
         g.MessageWindow().SetProhibitWords(2, 0, 1);
       },
       {Key(VK_F4), Key(VK_F5)},
       [](TraceGame& g) {
         CMessageWindowPart& story = g.MessageWindow();
         EXPECT_EQ(g.SkipFilmStarted(), 1);
         EXPECT_EQ(story.GetAutoMessageCheckFlag(), 2);
         EXPECT_EQ(story.GetMessageSwitch(), 0);
         EXPECT_EQ(story.GetCannotSkipFlag(), 1);
       }},
      {"Shift switches the skip on; its release leaves it", {}, none, {Key(VK_SHIFT), KeyUp(VK_SHIFT)},
       shiftSkip(1)},
      {"Shift pressed twice", {}, none, {Key(VK_SHIFT), KeyUp(VK_SHIFT), Key(VK_SHIFT)},
       shiftSkip(0)},
      {"a held Shift's repeats switch nothing more", {}, none,
       {Key(VK_SHIFT), Repeat(VK_SHIFT), Repeat(VK_SHIFT), Repeat(VK_SHIFT)}, shiftSkip(1)},
      {"held F12, Alt+Enter and numeric minus switch once", {}, none,
       {Key(VK_F12), Repeat(VK_F12), {WM_SYSKEYDOWN, VK_RETURN, 0},
        {WM_SYSKEYDOWN, VK_RETURN, KEY_REPEAT_LPARAM}, Key(VK_SUBTRACT), Repeat(VK_SUBTRACT)},
       calls({"ToFullScreenMode 1", "ToWindowMode 1", "OnWindowProc"})},
      {"Shift outside the text mode with shiftSkipMessageOnly", {{"shiftSkipMessageOnly", "1"}},
       mode(12), {Key(VK_SHIFT)}, shiftSkip(0)},
      {"Shift in the text mode with shiftSkipMessageOnly", {{"shiftSkipMessageOnly", "1"}},
       mode(10), {Key(VK_SHIFT)}, shiftSkip(1)},
      {"Ctrl skips while held, even with shiftSkipMessageOnly", {{"shiftSkipMessageOnly", "1"}},
       mode(12), {Key(VK_CONTROL)}, shiftSkip(1)},
      {"Ctrl's release ends the skip", {}, none, {Key(VK_CONTROL), KeyUp(VK_CONTROL)},
       shiftSkip(0)},
      {"numeric minus: the boss comes in any mode", {}, mode(12), {Key(VK_SUBTRACT)},
       [](TraceGame& g) {
         EXPECT_EQ(g.Screen().GetBossComingFlag(), 1);
         EXPECT_EQ(g.Calls(), Log{"OnWindowProc"});
       }},
      {"numeric minus twice: the boss goes", {}, none, {Key(VK_SUBTRACT), Key(VK_SUBTRACT)},
       [](TraceGame& g) { EXPECT_EQ(g.Screen().GetBossComingFlag(), 0); }},
      {"the arrow keys and their numeric twins reach the hook", {}, none,
       {Key(VK_UP), Key(VK_DOWN), Key(VK_LEFT), Key(VK_RIGHT), Key(VK_NUMPAD0 + 8),
        Key(VK_NUMPAD0 + 2), Key(VK_NUMPAD0 + 4), Key(VK_NUMPAD0 + 6), Key('A')},
       calls({"OnWindowProcArg 0", "OnWindowProcArg 1", "OnWindowProcArg 2", "OnWindowProcArg 3",
              "OnWindowProcArg 0", "OnWindowProcArg 1", "OnWindowProcArg 2",
              "OnWindowProcArg 3"})},
      {"a move is remembered", {}, none, {move}, position(120, 45)},
      {"a move while maximised is not", {},
       [this](TraceGame&) { Window()->SetZoomState(true, false); }, {move}, position(0, 0)},
      {"nor while minimised", {}, [this](TraceGame&) { Window()->SetZoomState(false, true); },
       {move}, position(0, 0)},
      {"nor in full screen", {}, [](TraceGame& g) { g.SetFullScreenOption(1); }, {move},
       position(0, 0)},
      {"nor while the window is full screen", {},
       [this](TraceGame&) { Window()->SetFullScreen(true); }, {move}, position(0, 0)},
      {"a paint draws the whole screen again", {}, none, {{WM_PAINT, 0, 0}},
       calls({"AddUpdateRect 0 0 800 600"})},
      {"the movie mode paints itself", {}, mode(27), {{WM_PAINT, 0, 0}}, calls({})},
      {"the system cursor is hidden", {}, none, {{WM_SETCURSOR, 0, 0}},
       [this](TraceGame&) { EXPECT_FALSE(Window()->SystemCursorShown()); }},
      {"key codes past 255 name no key", {}, mode(10),
       {Key(VK_ESCAPE + 256), Key(VK_F4 + 256), Key(VK_SUBTRACT + 0x10000), KeyUp(VK_SHIFT + 256)},
       [this](TraceGame& g) {
         EXPECT_TRUE(Window()->IsVisible());
         EXPECT_EQ(g.MessageWindow().GetSkipKind(0), 0);
         EXPECT_EQ(g.Screen().GetBossComingFlag(), 0);
       }},
      {"the worker driver's start starts nothing", {}, none, {{WM_USER + 555, 0, 0}}, calls({})},
  };
  // Every row gets a new game; the message key 7 is set before the row's own set-up, so set-ups
  // may change it.
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    MakeGame(row.list);
    game_->SetMessageKey(7);
    row.setup(*game_);
    game_->ClearCalls();
    game_->ClearSounds();
    for (const Message& m : row.messages)
      game_->WindowProc(game_->Screen().GetWindowHandle(), m.message, m.wParam, m.lParam);
    game_->Pump();  // what the handler posted (WM_CLOSE)
    row.check(*game_);
  }
}

// With the pointer over the client area the system cursor is hidden in every mode except a movie
// with the option on; off the client area it stays as it was.
TEST_F(FrameDriverTest, APointerOverTheWindowHidesTheSystemCursorAndAMovieShowsItByItsOption) {
  // The system data's word of the movie cursor option.
  constexpr int kMovieCursorWord = 172;
  struct Row {
    const char* name;
    int mode;
    int option;
    bool shown;
  } rows[] = {
      {"the title", 1, 0, false},
      {"the story, the option on", 10, 1, false},
      {"a movie", 27, 0, false},
      {"a movie, the option on", 27, 1, true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    MakeGame();
    game_->Modes().SetCurrentMode(row.mode);
    game_->Saves().GetSystemFile()->SetSystemData(kMovieCursorWord, row.option);
    // Each row starts in the opposite state, so the check shows the handler changed it.
    Window()->ShowSystemCursor(!row.shown);
    host_->InjectMouseMove(400, 300);
    game_->Pump();
    EXPECT_EQ(Window()->SystemCursorShown(), row.shown);
    // Off the client area the window is not asked: the cursor stays.
    Window()->ShowSystemCursor(!row.shown);
    host_->InjectMouseMove(-5, 700);
    game_->Pump();
    EXPECT_EQ(Window()->SystemCursorShown(), !row.shown);
  }
}

TEST_F(FrameDriverTest, ThePointerIsHiddenBeforeTheGameTakesItsMove) {
  // The host's messages for a pointer that comes over the window, handed to
  // the game one at a time: the cursor question comes first, so the system
  // cursor is already hidden when the game's pointer moves there.
  MakeGame();
  game_->Modes().SetCurrentMode(1);
  Window()->ShowSystemCursor(true);
  host_->InjectMouseMove(400, 300);
  struct Seen {
    uint32_t message;
    bool cursorShown;
    int x, y;
  };
  std::vector<Seen> seen;
  platform::Message m;
  // The true argument removes each message as it is read; messages without a window go to the
  // game's handle.
  while (platform::PeekMessage(&m, true)) {
    game_->WindowProc(m.window ? m.window : game_->Screen().GetWindowHandle(), m.message, m.wParam,
                      m.lParam);
    platform::Point pos;
    game_->Input().GetMouseStatus()->GetPos(&pos);
    seen.push_back({m.message, Window()->SystemCursorShown(), pos.x, pos.y});
  }
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].message, WM_SETCURSOR);
  EXPECT_FALSE(seen[0].cursorShown);
  // At WM_SETCURSOR the game's pointer has not yet moved to 400, 300; only WM_MOUSEMOVE brings it
  // there.
  EXPECT_NE(std::make_pair(seen[0].x, seen[0].y), std::make_pair(400, 300));
  EXPECT_EQ(seen[1].message, WM_MOUSEMOVE);
  EXPECT_EQ(std::make_pair(seen[1].x, seen[1].y), std::make_pair(400, 300));
}

TEST_F(FrameDriverTest, TheMciNotificationIsAnsweredWithoutTheHost) {
  MakeGame();
  // The handler itself answers: 1 for the MCI notification and 0 for WM_USER + 555, whatever the
  // parameters.
  EXPECT_EQ(game_->WindowProc(game_->Screen().GetWindowHandle(), MM_MCINOTIFY, 0, 0), 1);
  EXPECT_EQ(game_->WindowProc(game_->Screen().GetWindowHandle(), WM_USER + 555, 1, 2), 0);
}

TEST_F(FrameDriverTest, TheWheelWaitsTwoFramesAfterAScreenSwitch) {
  MakeGame();
  // F12 is injected before the first frame, so the switch and its wheel pause come before frame
  // 1's input.
  host_->InjectKey(VK_F12, true);
  std::vector<int> seen;
  for (int i = 0; i < 4; ++i) {
    host_->InjectWheel(120);
    game_->RunFrame([&] {
      seen.push_back(game_->Input().GetMouseStatus()->GetWheel());
      return -1;
    });
  }
  // The switch came before frame 1: turns before frames 1 and 2 fall in
  // the two frames after it.
  EXPECT_EQ(seen, (std::vector<int>{0, 0, 1, 1}));
}

TEST_F(FrameDriverTest, WildPointerAndWheelValuesStayInTheirRange) {
  MakeGame();
  // Extremes on each pointer path: a move to -32768, 32767 with every wParam bit set, a wheel
  // delta with only the top bit set, a window move to -32768 on both axes and a click with lParam
  // -1.
  const std::vector<Message> wild = {
      {WM_MOUSEMOVE, ~uintptr_t{0}, MakeLParam(-32768, 32767)},
      {WM_MOUSEWHEEL, static_cast<uintptr_t>(0x80000000u), 0},
      {WM_MOVE, 0, MakeLParam(-32768, -32768)},
      {WM_LBUTTONDOWN, 0, -1},
  };
  for (const Message& m : wild)
    game_->WindowProc(game_->Screen().GetWindowHandle(), m.message, m.wParam, m.lParam);
  platform::Point pos;
  int wheel = 0;
  game_->RunFrame([&] {
    game_->Input().GetMouseStatus()->GetPos(&pos);
    wheel = game_->Input().GetMouseStatus()->GetWheel();
    return -1;
  });
  // The move's coordinates come through as given, the wheel reads -1 step, and the saved window x
  // is -32768.
  EXPECT_EQ(pos, (platform::Point{-32768, 32767}));
  EXPECT_EQ(wheel, -1);
  int saved[2] = {0, 0};
  game_->Saves().GetSystemFile()->GetPosition(saved);
  EXPECT_EQ(saved[0], -32768);
}

}  // namespace
}  // namespace game_test
