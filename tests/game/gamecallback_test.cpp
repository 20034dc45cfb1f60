/*
 * Checks the game callback object through its parts. The tests cover a fresh object's defaults and
 * empty pointers, and what Init builds and reads from the "game" settings and the music list. They
 * also cover version packing, frame-time resets, variables before and after Init, kept script-call
 * parameters and the debug switch files. Further tests check that one-line services reach
 * overridable leaves and what services answer when their objects were never made. OpenGame exposes
 * the frame skip and debug flag. RoutingGame swaps recording parts in after the base constructor
 * has run. Every test uses the GameTest fixture's window_, host_ and dir_.
 */
#include "game/gamecallback.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/floatingpart.h"
#include "game/framepart.h"
#include "game/frameskip.h"
#include "game/game.h"
#include "game/gamelists.h"
#include "game/inputpart.h"
#include "game/keyflagtable.h"
#include "game/messagewindowpart.h"
#include "game/modeflowpart.h"
#include "game/savepart.h"
#include "game/screenpart.h"
#include "game/scriptpart.h"
#include "game/soundpart.h"
#include "game/textpart.h"
#include "game/variablepart.h"
#include "game/debugpart.h"
#include "input/inputstatus.h"
#include "graphics/pictureloader.h"
#include "game_test.h"
#include "platform/system.h"
#include "savedata/savechunk.h"
#include "savedata/systemfile.h"
#include "setup/namelist.h"

namespace game_test {
namespace {

// Opens what the tests read back.
class OpenGame : public CGame {
 public:
  // Screen size and depth are fixed at 800x600x32; a system file is passed only where a test reads
  // values from it at construction.
  explicit OpenGame(platform::Window* window, CCommonSystemFile* systemFile = nullptr)
      : CGame(window, systemFile, 800, 600, 32) {}

  // Reads through the frame part, so the tests check the frame-skip object the part really holds.
  CFrameSkip* FrameSkip() const { return Frames().GetFrameSkip(); }
  int DebugFlag() const { return Debug().GetDebugFlag(); }
};

TEST_F(GameTest, AFreshGameObjectHasTheDefaults) {
  OpenGame game(window_);
  // Each value is widened to long long so that int, flag and bool getters share one table.
  struct Case {
    const char* name;
    long long value, expected;
  };
  const std::vector<Case> words = {
      {"return mode", game.Modes().GetReturnMode(), 10},
      {"mode level", game.Modes().GetModeLevel(), 0},
      {"current mode", game.Modes().GetCurrentMode(), 1},
      {"pending request", game.Modes().GetNextMode(), -1},
      {"surface-restore flag", game.Screen().State().surfaceRestoreFlag, 1},
      {"voice wait time", game.Sound().GetVoiceWaitTime(), 7000},
      {"voice flag", game.Sound().GetVoiceFlag(), 0},
      {"frame time", game.GetFrameTime(), 50},
      {"configured frame time", game.Frames().GetDefaultFrameTime(), 50},
      {"version", game.Saves().GetVersion(), 0},
      {"music entries", game.Sound().GetBgmCount(), 0},
      {"ext-data value", game.Saves().GetExtDataValue(), 0},
      {"shift skip", game.MessageWindow().GetShiftSkipState(), 0},
      {"message mode flag", game.MessageWindow().GetMessageModeFlag(), 0},
      {"back-script mode", game.Scripts().GetBackScriptMode(), 0},
      {"boss-coming flag", game.Screen().GetBossComingFlag(), 0},
      {"initialised", game.IsInitialised(), 0},
  };
  // The case name is streamed so that a failing row says which default was wrong.
  for (const Case& c : words) EXPECT_EQ(c.value, c.expected) << c.name;

  // None of these objects exists on a fresh game, and asking for a system picture also answers
  // null.
  const std::vector<std::pair<const char*, const void*>> owned = {
      {"screen picture", game.Screen().GetScreenPicture()},
      {"work picture", game.Screen().GetWorkPicture()},
      {"buffer picture 0", game.Screen().GetBufferPicture(0)},
      {"buffer picture 1", game.Screen().GetBufferPicture(1)},
      {"mouse status", game.Input().GetMouseStatus()},
      {"input status", game.Input().GetInputStatus()},
      {"key status", game.Input().GetKeyStatus()},
      {"font", game.Text().GetFont()},
      {"text buffer", game.Text().GetTextBuffer()},
      {"pixel buffer", game.Screen().GetPixelBuffer()},
      {"sound device", game.Sound().GetSoundDevice()},
      {"movie player", game.Sound().GetMoviePlayer()},
      {"music player", game.Sound().GetBgmPlayer()},
      {"save-slot layout", game.Saves().GetSaveSlotLayout()},
      {"common back setup", game.Modes().State().commonBackSetup},
      {"common up/down setup", game.Modes().State().commonUpDownSetup},
      {"character names", game.Lists().GetCharaNameList()},
      {"project list", game.Lists().GetProjectList()},
      {"keyed flag table", game.Modes().Companions().GetKeyFlagTable()},
      {"scene data", game.Saves().GetSceneDataFile()},
      {"scene list", game.Saves().GetSceneList()},
      {"picture list", game.Saves().GetCGList()},
      {"system picture", game.Screen().LoadSystemPicture("x", 0)},
  };
  for (const auto& [name, p] : owned) EXPECT_EQ(p, nullptr) << name;
  // Every real mode slot is empty before any mode is made; -1 and 100 probe indices outside the
  // slots.
  for (int n = 0; n < CGameCallBack::kModeCount; ++n)
    ASSERT_EQ(game.Modes().GetMode(n), nullptr) << n;
  EXPECT_EQ(game.Modes().GetMode(-1), nullptr);
  EXPECT_EQ(game.Modes().GetMode(100), nullptr);
  // Only buffer pictures 0 and 1 appear in the table above; index 2 lies past them.
  EXPECT_EQ(game.Screen().GetBufferPicture(2), nullptr);
  EXPECT_STREQ(game.Saves().GetSaveHeaderName(), "SAVEDATA");
  EXPECT_EQ(game.Screen().GetWindowHandle(), window_);
}

TEST_F(GameTest, DestroyingBeforeInitialisationReleasesNothing) {
  // What the game is given and does not own (the window, the system file)
  // outlives it; a destroy step that ran would have paused 300 ms after
  // letting the sound players go.
  CCommonSystemFile systemFile;
  // Slot 208 is what the game reads as its play count at construction, as the check below shows.
  systemFile.SetSystemData(208, 3);
  const uint32_t before = platform::GetTicks();
  {
    OpenGame game(window_, &systemFile);
    EXPECT_EQ(game.Modes().GetPlayCount(), 3);
  }
  // The tick count has not moved, so the 300 ms pause never ran.
  EXPECT_EQ(platform::GetTicks(), before);
  EXPECT_EQ(systemFile.GetSystemData(208), 3);
  // A write after the game is gone still lands, so the game did not release the system file.
  systemFile.SetSystemData(208, 4);
  EXPECT_EQ(systemFile.GetSystemData(208), 4);
  // Destroying the game raised no message boxes.
  EXPECT_TRUE(host_->Boxes().empty());
  EXPECT_TRUE(window_->IsVisible());
}

TEST_F(GameTest, InitialisationMakesTheInputStateAndTheTables) {
  // Version parts 1, 2 and 3 pack to (1<<16) | (2<<8) | 3 = 66051. A maxSkipFrame of 0 is raised
  // to 1, and useExtClass shows up as the ext-data value.
  WriteList("game", {{"useExtClass", "1"},
                     {"highVersion", "1"},
                     {"middleVersion", "2"},
                     {"lowVersion", "3"},
                     {"frameTime", "40"},
                     {"maxSkipFrame", "0"},
                     {"skipAdjustFrame", "7"}});
  OpenGame game(window_);
  game.Init();
  EXPECT_EQ(game.IsInitialised(), 1);
  ASSERT_NE(game.Input().GetMouseStatus(), nullptr);
  ASSERT_NE(game.Input().GetInputStatus(), nullptr);
  ASSERT_NE(game.Input().GetKeyStatus(), nullptr);
  // The input status holds the very objects the input part hands out, not separate ones.
  EXPECT_EQ(game.Input().GetInputStatus()->GetMouseStatus(), game.Input().GetMouseStatus());
  EXPECT_EQ(game.Input().GetInputStatus()->GetKeyStatus(), game.Input().GetKeyStatus());
  ASSERT_NE(game.Modes().Companions().GetKeyFlagTable(), nullptr);
  EXPECT_EQ(game.Modes().Companions().GetKeyFlagTable()->GetModeWord(), 1);
  EXPECT_EQ(game.Saves().GetExtDataValue(), 1);
  EXPECT_EQ(game.Saves().GetVersion(), 66051);
  EXPECT_EQ(game.GetFrameTime(), 40);
  ASSERT_NE(game.FrameSkip(), nullptr);
  EXPECT_EQ(game.FrameSkip()->GetPeriod(), 40);
  EXPECT_EQ(game.FrameSkip()->GetMaxSkip(), 1);  // 0 is taken as 1
  EXPECT_EQ(game.FrameSkip()->GetAdjust(), 7);
  // A second call makes nothing twice.
  CMouseStatus* mouse = game.Input().GetMouseStatus();
  game.Init();
  // The same pointer after a second Init shows the mouse status was not made again.
  EXPECT_EQ(game.Input().GetMouseStatus(), mouse);
}

TEST_F(GameTest, TheGameObjectStartsAndStopsThePictureLoader) {
  // Releasing first makes the buffer size start at zero whatever earlier tests left behind.
  ReleasePictureLoader();
  {
    OpenGame game(window_);
    EXPECT_EQ(GetPictureDecodeBufferSize(), 0);
    game.Init();
    // Init allocates the decode buffer, and destroying the game releases it again.
    EXPECT_GT(GetPictureDecodeBufferSize(), 0);
  }
  EXPECT_EQ(GetPictureDecodeBufferSize(), 0);
}

TEST_F(GameTest, VersionWord) {
  OpenGame game(window_);
  struct Case {
    int high, middle, low, expected;
  };
  // Packing is high<<16 | middle<<8 | low: {0,1,0} gives 256, and 255s give 0xFFFFFF. High 0x8000
  // shifts into bit 31, so 0x80000001 reads back negative as an int.
  for (const Case& c : std::vector<Case>{{1, 2, 3, 66051},
                                         {0, 0, 0, 0},
                                         {0, 1, 0, 256},
                                         {255, 255, 255, 0xFFFFFF},
                                         {0x8000, 0, 1, static_cast<int>(0x80000001u)}}) {
    EXPECT_EQ(game.Saves().SetVersion(c.high, c.middle, c.low), c.expected);
    EXPECT_EQ(game.Saves().GetVersion(), c.expected);
  }
}

// Tokens pair a file with a title, and only whole pairs are counted. A trailing lone file still
// answers as a file name with no title, and an index past the list or below 0 answers null.
TEST_F(GameTest, MusicListCountsWholePairs) {
  struct Case {
    const char* tokens;
    int count;
    int n;  // the entry looked at
    const char* file;
    const char* title;
  };
  const std::vector<Case> cases = {
      {"", 0, 0, nullptr, nullptr},
      {"a01", 0, 0, "a01", nullptr},
      {"a01 One a02 Two a03 Three", 3, 2, "a03", "Three"},
      {"a01 One a02 Two a03 Three", 3, 3, nullptr, nullptr},
      {"a01 One a02 Two a03 Three a04", 3, 3, "a04", nullptr},
  };
  // Maps null to a marker so that null and text results compare through one string check.
  auto text = [](const char* s) { return std::string(s ? s : "(null)"); };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.tokens) + " / entry " + std::to_string(c.n));
    dir_->Write("spt/bgmlist.xtx", c.tokens);
    // Each case builds a new game so that the list is read from this case's file.
    OpenGame game(window_);
    EXPECT_EQ(game.Sound().GetBgmFileName(0), nullptr);  // no list yet
    game.Init();
    EXPECT_EQ(game.Sound().GetBgmCount(), c.count);
    EXPECT_EQ(text(game.Sound().GetBgmFileName(c.n)), text(c.file));
    EXPECT_EQ(text(game.Sound().GetBgmTitle(c.n)), text(c.title));
    EXPECT_EQ(game.Sound().GetBgmFileName(-1), nullptr);
    EXPECT_EQ(game.Sound().GetBgmTitle(2000000000), nullptr);
  }
}

TEST_F(GameTest, ResetFrameTimeGoesBackToTheConfiguredPeriod) {
  // Configures 40 so a later reset has a period to return to that differs from the 33 set below.
  WriteList("game", {{"frameTime", "40"}});
  OpenGame game(window_);
  game.Init();
  // SetFrameTime moves both the game's frame time and the skip period, but the configured default
  // stays at 40.
  game.Frames().SetFrameTime(33);
  EXPECT_EQ(game.GetFrameTime(), 33);
  EXPECT_EQ(game.FrameSkip()->GetPeriod(), 33);
  EXPECT_EQ(game.Frames().GetDefaultFrameTime(), 40);
  game.Frames().ResetFrameTime();
  EXPECT_EQ(game.GetFrameTime(), 40);
  EXPECT_EQ(game.FrameSkip()->GetPeriod(), 40);
}

TEST_F(GameTest, VariablesBeforeAndAfterInitialisation) {
  OpenGame game(window_);
  // Before Init the write is lost and variable 5 reads 0. A number with bit 0x8000 set answers its
  // low bits, before and after Init.
  game.SetVar(5, 9);
  EXPECT_EQ(game.GetVar(5), 0);
  EXPECT_EQ(game.GetVar(0x8000 | 1234), 1234);
  game.Init();
  game.SetVar(5, 9);
  EXPECT_EQ(game.GetVar(5), 9);
  // After Init, ordinary variable 5 and system variable 5 read the same stored value.
  EXPECT_EQ(game.GetSystemVar(5), 9);
  EXPECT_EQ(game.GetVar(0x8000 | 1234), 1234);
  EXPECT_EQ(game.GetVar(1000), 0);
}

TEST_F(GameTest, TheTitlesScriptCallHooksKeepWhatTheyGet) {
  OpenGame game(window_);
  std::vector<int> values(300);
  for (int i = 0; i < 300; ++i) values[static_cast<size_t>(i)] = i + 1;
  // Of 300 values only the first 256 are kept, so the last kept one is 256.
  game.OnSystemCall(17, 300, values.data());
  EXPECT_EQ(game.GetSystemCallKey(), 17);
  const std::vector<int> kept = game.Scripts().State().callParams;
  ASSERT_EQ(kept.size(), 256u);
  EXPECT_EQ(kept[255], 256);

  // OnSystemFunction answers its own number and keeps exactly the count it is given, here values 1
  // and 2.
  EXPECT_EQ(game.OnSystemFunction(23, 2, values.data()), 23);
  EXPECT_EQ(game.GetSystemFunctionNumber(), 23);
  EXPECT_EQ(game.Scripts().State().callParams, (std::vector<int>{1, 2}));
  // A negative count or a null array leaves the kept list empty.
  game.Scripts().SetCallParam(-5, values.data());
  EXPECT_TRUE(game.Scripts().State().callParams.empty());
  game.Scripts().SetCallParam(3, nullptr);
  EXPECT_TRUE(game.Scripts().State().callParams.empty());
}

TEST_F(GameTest, DebugSwitchFiles) {
  struct Case {
    const char* file;
    int base, title;
  };
  // The base class reacts to debug.txt and the game class to debug666.txt. After CreateModes, the
  // game's debug mode appears as the debug part's flag.
  for (const Case& c : std::vector<Case>{{nullptr, 0, 0},
                                         {"debug.txt", 1, 0},
                                         {"debug666.txt", 0, 1}}) {
    SCOPED_TRACE(c.file ? c.file : "no file");
    // A new directory per case keeps the previous case's file from leaking into this one.
    dir_ = std::make_unique<testsupport::TempDir>();
    if (c.file) dir_->Write(c.file, "");
    CGameCallBack base(window_, nullptr, 800, 600, 32);
    OpenGame title(window_);
    EXPECT_EQ(base.IsDebugMode(), c.base);
    EXPECT_EQ(title.IsDebugMode(), c.title);
    title.Init();
    title.CreateModes();
    EXPECT_EQ(title.DebugFlag(), c.title);
  }
}

// Records which leaf a one-line service passes to: the option reads, the
// screen switches and the system sounds are the parts' operations.
struct Routes {
  // Answer for setting 4, read as "is full screen" by the toggle.
  int fullScreen = 0;
  // Answer for setting 2, read by IsSystemSettingOn.
  int skipOption = 0;
  // Every override appends here, in the order the calls reached it.
  std::vector<std::string> calls;
};

class RoutingVariables : public CVariablePart {
 public:
  RoutingVariables(GameParts& parts, Routes& routes) : CVariablePart(LinksOf<CVariablePart>(parts)), routes_(routes) {}
  int GetSystemSetting(int id) override {
    routes_.calls.push_back("GetSystemSetting " + std::to_string(id));
    // Setting 4 answers fullScreen, setting 2 answers skipOption, and every other id answers 0.
    return id == 4 ? routes_.fullScreen : id == 2 ? routes_.skipOption : 0;
  }

 private:
  Routes& routes_;
};

class RoutingScreen : public CScreenPart {
 public:
  RoutingScreen(GameParts& parts, Routes& routes) : CScreenPart(LinksOf<CScreenPart>(parts)), routes_(routes) {}
  // Records the quiet argument in place of changing the display.
  void ToFullScreenMode(int quiet) override {
    routes_.calls.push_back("ToFullScreenMode " + std::to_string(quiet));
  }
  void ToWindowMode(int quiet) override {
    routes_.calls.push_back("ToWindowMode " + std::to_string(quiet));
  }

 private:
  Routes& routes_;
};

class RoutingSound : public CSoundPart {
 public:
  RoutingSound(GameParts& parts, Routes& routes) : CSoundPart(LinksOf<CSoundPart>(parts)), routes_(routes) {}
  // Records the sound number and voice flag in place of playing.
  void PlaySystemSe(int n, int asVoice) override {
    routes_.calls.push_back("PlaySystemSe " + std::to_string(n) + " " + std::to_string(asVoice));
  }

 private:
  Routes& routes_;
};

class RoutingGame : public CGameCallBack {
 public:
  // The parts are replaced after the base constructor, so the base's services reach these
  // recording overrides.
  explicit RoutingGame(platform::Window* window) : CGameCallBack(window, nullptr, 800, 600, 32) {
    GameParts& p = Parts();
    p.vars = std::make_unique<RoutingVariables>(p, routes);
    p.screen = std::make_unique<RoutingScreen>(p, routes);
    p.sound = std::make_unique<RoutingSound>(p, routes);
  }
  // ReleaseAll runs in the body, while the routes member the parts write to is still alive.
  ~RoutingGame() override { ReleaseAll(); }
  void OnScreenChangeBegin() override { routes.calls.push_back("OnScreenChangeBegin"); }
  void OnScreenChangeEnd() override { routes.calls.push_back("OnScreenChangeEnd"); }
  Routes routes;
};

TEST_F(GameTest, OneLineServicesPassToTheirLeaves) {
  RoutingGame game(window_);
  // Setting 4 reads 0 (windowed), so the toggle goes full screen. After fullScreen becomes 1 it
  // goes to a window, each call passing its quiet value on.
  game.Screen().ToggleScreenMode(1);
  game.routes.fullScreen = 1;
  game.Screen().ToggleScreenMode(0);
  // PlaySystemSeAlt(4) plays system sound 2 and PlaySystemSeAlt(3) plays 3, both not as voice.
  game.Sound().PlaySystemSeAlt(4);
  game.Sound().PlaySystemSeAlt(3);
  // IsSystemSettingOn reads setting 2: 0 gives 0, and 5 gives 1.
  EXPECT_EQ(game.Vars().IsSystemSettingOn(), 0);
  game.routes.skipOption = 5;
  EXPECT_EQ(game.Vars().IsSystemSettingOn(), 1);
  game.Vars().GetFirstSystemSetting(9);
  game.CallScreenChangeBegin();
  game.CallScreenChangeEnd();
  EXPECT_EQ(game.routes.calls, (std::vector<std::string>{
                            "GetSystemSetting 4", "ToFullScreenMode 1", "GetSystemSetting 4",
                            "ToWindowMode 0", "PlaySystemSe 2 0", "PlaySystemSe 3 0",
                            "GetSystemSetting 2", "GetSystemSetting 2", "GetSystemSetting 0",
                            "OnScreenChangeBegin", "OnScreenChangeEnd"}));
}

TEST_F(GameTest, ServicesWithoutTheirObjectsAnswerNothing) {
  CGame game(window_, nullptr, 800, 600, 32);
  game.Init();
  // Clears any boxes Init raised, so only those from the calls below are counted.
  host_->ClearBoxes();
  std::vector<uint8_t> chunk(64, 0xAB);
  game.Saves().PutSaveData(savechunk::kGameStatus, chunk.data(), chunk.size());
  game.Saves().GetSaveData(savechunk::kGameStatus, chunk.data(), chunk.size());
  game.Saves().PutExtSaveData(chunk.data(), chunk.size(), 0);
  // No save service touched the buffer, because none has an object to read or write through.
  EXPECT_EQ(chunk, std::vector<uint8_t>(64, 0xAB));
  struct Case {
    const char* name;
    int value, expected;
  };
  // Each row is the answer a service gives without its object; StartNewGame's -1 comes with the
  // one box checked below.
  for (const Case& c : std::vector<Case>{
           {"CallScriptLabel", game.Modes().CallScriptLabel(3), -1},
           {"CheckShortCut", game.Floating().CheckShortCut(10, CFloatingServices::EnabledModes(&game.Vars())), -1},
           {"CheckFloatingButtons", game.Floating().CheckFloatingButtons(), -1},
           {"CheckSceneButton", game.Floating().CheckSceneButton(), -1},
           {"CheckSkipFilmButton", game.Floating().CheckSkipFilmButton(), 0},
           {"StartNewGame", game.Modes().StartNewGame(0, 0, -1, 0), -1},
           {"GetAutoSaveType", game.GetAutoSaveType(5), -1},
           {"QueryCommonBackSetup", game.QueryCommonBackSetup(), -1},
           {"QueryCommonUpDownSetup", game.QueryCommonUpDownSetup(), -1},
           {"GetExtSaveDataSize", game.Saves().GetExtSaveDataSize(0), 0},
           {"GetExtSaveDataCount", game.Saves().GetExtSaveDataCount(), 0},
           {"PrepareSystemMode", game.Modes().PrepareSystemMode(12, 10), 12},
           {"SpareCheck", game.SpareCheck(), 0},
           {"SpareCheckTrue", game.SpareCheckTrue(), 1},
           {"SpareCheckTrueB", game.SpareCheckTrueB(), 1},
           {"CheckReady", game.CheckReady(), 1},
           {"FrameOnMainThread", game.FrameOnMainThread(50), 0},
           {"GetCharaVoiceFlag", game.Sound().GetCharaVoiceFlag(3), 1},
           {"CheckVoiceOff", game.Sound().CheckVoiceOff("ab0001"), 0},
       }) {
    EXPECT_EQ(c.value, c.expected) << c.name;
  }
  EXPECT_EQ(game.GetStatusExtra(), nullptr);
  EXPECT_STREQ(game.Vars().GetFamilyName(), "");
  // The one box: the new game cannot start without the system script.
  ASSERT_EQ(host_->Boxes().size(), 1u);
  EXPECT_TRUE(host_->Boxes()[0].text.starts_with("spt\\sys.spt: the game cannot start"));
}

}  // namespace
}  // namespace game_test
