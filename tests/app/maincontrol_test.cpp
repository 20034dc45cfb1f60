/*
 * Tests CMainControl's start-up on the headless host. Each test builds a controller over a fresh
 * game folder filled with settings lists, then checks the boxes it shows, its lines on stderr, the
 * window it creates and the files it leaves. Most tests walk a table of cases and call Fresh() for
 * each one, so the folder, save folder, system-file settings and random generator start over, and
 * SCOPED_TRACE names the failing case. The host takes the desktop and the box answers and reports
 * window state, so what the game shows can be read back without a display.
 */
#include <fcntl.h>
#include <sys/stat.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <cstdio>
#include <string>
#include <vector>

#include "app/maincontrol.h"
#include "app/wheelmessage.h"
#include "app_test.h"
#include "platform/system.h"

namespace app_test {
namespace {

using testsupport::Sjis;
using testsupport::Utf8;

// Adds nothing to AppTest; the fixture's SetUp and TearDown do the resetting.
class MainControlTest : public AppTest {};

// With no settings lists at all, the start passes with no boxes other than those of missing data,
// an 800x600 window and 32 bits per pixel.
TEST_F(MainControlTest, WithoutSettingsListsTheDefaultsHold) {
  CMainControl app(nullptr, nullptr);
  ASSERT_EQ(app.CheckStartUp(), 1);
  EXPECT_EQ(app.IsStarted(), 1);
  EXPECT_TRUE(CheckBoxes().empty());
  int size[2];
  app.GetWindowSize(size);
  EXPECT_EQ(size[0], 800);
  EXPECT_EQ(size[1], 600);
  EXPECT_EQ(app.GetBpp(), 32);

  // The save folder is locked.
  platform::InstanceLock other;
  // While the controller lives, a second lock on "sav" gives kHeld; after Release the same call
  // gives kTaken.
  EXPECT_EQ(other.Acquire("sav"), platform::InstanceLock::Result::kHeld);

  // Seeded from the clock's seconds.
  const int drawn = crt::rand();
  crt::srand(static_cast<uint32_t>(platform::EpochSeconds()));
  EXPECT_EQ(drawn, crt::rand());

  platform::Window* window = app.CreateMainWindow(nullptr);
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->GetClientSize(), (platform::Point{800, 600}));
  EXPECT_EQ(Utf8(window->GetTitle()), "zor標準プログラム");
  // Shown at once, with the start message (on by default).
  EXPECT_TRUE(window->IsVisible());
  // By the time the window exists, the system file has been written into the save folder.
  EXPECT_TRUE(Dir().Exists("sav/sysfile.sav"));

  app.Release();
  EXPECT_EQ(other.Acquire("sav"), platform::InstanceLock::Result::kTaken);
}

// The start clears what a save cut short by a crash left in the save folder.
TEST_F(MainControlTest, TheStartRemovesWhatCrashedSavesLeft) {
  // The slot file must survive while its ".tmp." companion is removed. The companion's access and
  // modification times are set to an old value before the start.
  Dir().Write("sav/data0.sav", "slot");
  Dir().Write("sav/data0.sav.tmp.Q1w2E3", "partial");
  const timespec old[2] = {{1000000000, 0}, {1000000000, 0}};
  ASSERT_EQ(::utimensat(AT_FDCWD, (Dir() / "sav/data0.sav.tmp.Q1w2E3").c_str(), old, 0), 0);
  CMainControl app(nullptr, nullptr);
  EXPECT_FALSE(Dir().Exists("sav/data0.sav.tmp.Q1w2E3"));
  EXPECT_EQ(Dir().Read("sav/data0.sav"), "slot");
}

// caption and text are compared after Utf8() converts the box's strings; style is compared as
// given.
struct ExpectedBox {
  const char* caption;
  const char* text;  // UTF-8
  int style;
};

// Each case gives the settings list, the desktop, the answer the box returns and whether the start
// passes. The message shows the required bits or size, unless a "MesAddNumFlag" of 0 keeps the
// text as written.
TEST_F(MainControlTest, StartUpChecksShowTheirBoxes) {
  const int warn = MB_ICONWARNING;
  const int ask = MB_ICONWARNING | MB_YESNO;
  struct Case {
    const char* name;
    Pairs settings;
    platform::DesktopInfo desktop;
    int answer;
    int pass;
    std::vector<ExpectedBox> boxes;
  };
  // The desktop is given as bits per pixel, then two zeros, then width and height; 1920x1080 at 32
  // bits passes every check that the settings leave at default.
  const platform::DesktopInfo normal{32, 0, 0, 1920, 1080};
  const std::vector<Case> cases = {
      {"needBpp 48", {{"needBpp", "48"}}, normal, IDNO, 0,
       {{"Error", "48bitカラー以上に設定してください", warn}}},
      {"an 8-bit desktop", {}, {8, 0, 0, 1920, 1080}, IDNO, 0,
       {{"Error", "16bitカラー以上に設定してください", warn}}},
      {"asks, No goes on", {{"needBpp", "48"}, {"bppErrorMustAbortFlag", "0"}}, normal, IDNO, 1,
       {{"Error", "48bitカラー以上に設定してください", ask}}},
      {"asks, Yes stops", {{"needBpp", "48"}, {"bppErrorMustAbortFlag", "0"}}, normal, IDYES, 0,
       {{"Error", "48bitカラー以上に設定してください", ask}}},
      {"message without the number", {{"needBpp", "48"}, {"bppErrorMesAddNumFlag", "0"}}, normal, IDNO, 0,
       {{"Error", "%dbitカラー以上に設定してください", warn}}},
      {"own message and caption",
       {{"needBpp", "48"}, {"bppErrorMessage", "%s%n%d%x%%d%5d"}, {"bppErrorTitle", "色"}}, normal, IDNO,
       0, {{"色", "%s%n48%x%d%5d", warn}}},
      {"the first failing check ends the checks", {{"needBpp", "48"}, {"windowSizeX", "4000"}}, normal,
       IDNO, 0, {{"Error", "48bitカラー以上に設定してください", warn}}},
      {"screen too small", {{"windowSizeX", "1024"}, {"windowSizeY", "768"}}, {32, 0, 0, 1280, 720},
       IDNO, 0, {{"Error", "画面サイズを1024x768以上に設定してください", warn}}},
      {"screen too small, asked",
       {{"windowSizeX", "1024"}, {"windowSizeY", "768"}, {"windowSizeErrorMustAbortFlag", "0"}},
       {32, 0, 0, 1280, 720}, IDNO, 1, {{"Error", "画面サイズを1024x768以上に設定してください", ask}}},
      {"screen message with a %d too many",
       {{"windowSizeX", "1024"}, {"windowSizeY", "768"}, {"windowSizeErrorMessage", "%d/%d/%d/%s"},
        {"windowSizeErrorTitle", "Size"}},
       {32, 0, 0, 1280, 720}, IDNO, 0, {{"Size", "1024/768/%d/%s", warn}}},
      {"screen message as written",
       {{"windowSizeX", "1024"}, {"windowSizeY", "768"}, {"windowSizeErrorMesAddNumFlag", "0"}},
       {32, 0, 0, 1280, 720}, IDNO, 0, {{"Error", "画面サイズを%dx%d以上に設定してください", warn}}},
      {"exactly the screen's size", {{"windowSizeX", "1024"}, {"windowSizeY", "768"}},
       {32, 0, 0, 1024, 768}, IDNO, 1, {}},
  };
  // The boxes are cleared after construction, so only those of CheckStartUp are compared;
  // IsStarted must agree with its result.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fresh();
    host_->SetDesktop(c.desktop);
    host_->SetBoxAnswer(c.answer);
    WriteList("mainControl", c.settings);
    CMainControl app(nullptr, nullptr);
    host_->ClearBoxes();
    EXPECT_EQ(app.CheckStartUp(), c.pass);
    EXPECT_EQ(app.IsStarted(), c.pass);
    const auto boxes = Boxes();
    ASSERT_EQ(boxes.size(), c.boxes.size());
    for (size_t i = 0; i < boxes.size(); ++i) {
      EXPECT_EQ(Utf8(boxes[i].caption), c.boxes[i].caption);
      EXPECT_EQ(Utf8(boxes[i].text), c.boxes[i].text);
      EXPECT_EQ(boxes[i].style, c.boxes[i].style);
    }
  }
}

TEST_F(MainControlTest, AWindowSizeOfNoSizeKeepsTheDefault) {
  struct Case {
    const char* x;
    const char* y;
    int width, height;
  };
  // Each coordinate is judged alone: "-640" with "480" keeps the default width of 800 but takes
  // the height of 480.
  const Case cases[] = {{"0", "0", 800, 600},      {"-640", "480", 800, 480},
                        {"wide", "-1", 800, 600},  {"1024", "abc", 1024, 600},
                        {"640", "480", 640, 480}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.x) + " " + c.y);
    Fresh();
    WriteList("mainControl", {{"windowSizeX", c.x}, {"windowSizeY", c.y}});
    CMainControl app(nullptr, nullptr);
    ASSERT_EQ(app.CheckStartUp(), 1);
    int size[2];
    app.GetWindowSize(size);
    EXPECT_EQ(size[0], c.width);
    EXPECT_EQ(size[1], c.height);
  }
  // Each refused value is named on stderr.
  const auto lines = host_->ErrorLines();
  // The six refused values are "0", "0", "-640", "wide", "-1" and "abc", in that order, so
  // lines[3] is the one for "wide".
  ASSERT_EQ(lines.size(), 6u);
  EXPECT_EQ(lines[3],
            "zorgame: \"windowSizeX\" is \"wide\" in the mainControl list, not a window size; "
            "800 is used");
}

// A second controller under the same mutexName fails with one warning box; with checkMutexFlag 0 a
// third one starts while the first is still alive.
TEST_F(MainControlTest, OnlyOneInstanceRunsUnlessTheCheckIsOff) {
  WriteList("mainControl", {{"mutexName", "OneOnly"}});
  CMainControl first(nullptr, nullptr);
  ASSERT_EQ(first.CheckStartUp(), 1);
  host_->ClearBoxes();
  // A stopped second start does not save the system file.
  const std::string saved = Dir().Read("sav/sysfile.sav");
  {
    CMainControl second(nullptr, nullptr);
    EXPECT_EQ(second.CheckStartUp(), 0);
    const auto boxes = CheckBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, "Error");
    EXPECT_EQ(boxes[0].text, Sjis("二重起動はできません"));
    EXPECT_EQ(boxes[0].style, MB_ICONWARNING);
  }
  EXPECT_EQ(Dir().Read("sav/sysfile.sav"), saved);

  WriteList("mainControl", {{"mutexName", "OneOnly"}, {"checkMutexFlag", "0"}});
  host_->ClearBoxes();
  CMainControl third(nullptr, nullptr);
  EXPECT_EQ(third.CheckStartUp(), 1);
  EXPECT_TRUE(CheckBoxes().empty());
}

// The lock of a save folder that cannot take one is named on stderr, and
// the game starts all the same.
TEST_F(MainControlTest, AnUnlockableSaveFolderIsSaidAndTheGameRuns) {
  // A directory in the place of the lock file makes locking fail without stopping the start.
  std::filesystem::create_directories(Dir() / "sav/zorgame.lock");
  CMainControl app(nullptr, nullptr);
  EXPECT_EQ(app.CheckStartUp(), 1);
  EXPECT_TRUE(CheckBoxes().empty());
  const auto lines = host_->ErrorLines();
  ASSERT_EQ(lines.size(), 1u);
  // Only the start of the line is fixed; the text after the path is the system's own reason.
  EXPECT_EQ(lines[0].find("zorgame: the save folder cannot be locked (" + Dir() / "sav/zorgame.lock: "),
            0u)
      << lines[0];
}

// Save-folder names that lead out of the user's folder are refused with a
// line, and the saves stay in the game's folder.
TEST_F(MainControlTest, SaveFolderNamesStayUnderTheirBase) {
  // XDG_DATA_HOME is pointed into each case's folder and set back at the end, since the
  // environment outlives this test.
  const char* oldData = std::getenv("XDG_DATA_HOME");
  const std::string keep = oldData ? oldData : "";
  struct Case {
    const char* key;
    const char* value;
    bool refused;
    const char* made;  // the first level made under the user's folder
  };
  // Names that climb above their base, or that start at a root or a drive, are refused. Inner "."
  // and ".." levels that stay inside are folded, so "a\..\b" makes only "b". A null made skips the
  // check of which folder was made.
  const Case cases[] = {
      {"saveCompanyFolder", "..\\..\\x", true, ""}, {"saveCompanyFolder", "/abs", true, ""},
      {"saveCompanyFolder", "\\abs", true, ""},      {"saveCompanyFolder", "C:\\x", true, ""},
      {"saveCompanyFolder", "a\\..\\..\\b", true, ""}, {"saveGameFolder", "../up", true, ""},
      {"saveCompanyFolder", "Company\\Game", false, "Company"},
      // The levels a name passes through are folded away, not made.
      {"saveCompanyFolder", "a\\..\\b", false, "b"}, {"saveCompanyFolder", ".\\c\\.", false, "c"},
      // A double-byte name whose second byte is a backslash: no separator.
      {"saveCompanyFolder", "表..\\\\..\\\\x", false, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    Fresh();
    ::setenv("XDG_DATA_HOME", (Dir() / "data").c_str(), 1);
    WriteList("game", {{"saveFolderType", "2"}, {c.key, c.value}});
    host_->ClearErrorLines();
    {
      CMainControl app(nullptr, nullptr);
      const auto lines = host_->ErrorLines();
      if (c.refused) {
        EXPECT_EQ(std::string(GetSaveFolder()), "sav");
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0], Sjis("zorgame: \"" + std::string(c.key) + "\" is \"" + c.value +
                                 "\" in the game list, which leads outside the user's folder; "
                                 "the saves stay in the game's own folder"));
      } else {
        // An accepted name puts the saves under the data folder followed by a backslash.
        EXPECT_EQ(Utf8(GetSaveFolder()).find(Dir() / "data\\"), 0u) << Utf8(GetSaveFolder());
        for (const std::string& line : lines) EXPECT_EQ(line.find("leads outside"), std::string::npos);
        if (c.made) {
          std::vector<std::string> made;
          for (const auto& entry : std::filesystem::directory_iterator(Dir() / "data"))
            made.push_back(entry.path().filename().string());
          EXPECT_EQ(made, std::vector<std::string>{c.made});
        }
      }
    }
    // The save folder is process-wide, so it is reset once the controller is gone, before the next
    // case sets the environment.
    ResetSaveFolder();
  }
  if (oldData)
    ::setenv("XDG_DATA_HOME", keep.c_str(), 1);
  else
    ::unsetenv("XDG_DATA_HOME");
}

// The expected draws are taken first: the first value after a reset, and the first after srand(7).
// The table then shows that "0" and "-5" leave the reset sequence, "7" seeds with 7 and "-1" seeds
// from the clock.
TEST_F(MainControlTest, TheSeedSettingDecidesTheSequence) {
  crt::ResetRandom();
  const int unseeded = crt::rand();
  crt::srand(7);
  const int seven = crt::rand();
  struct Case {
    const char* seed;
    int first;  // -1: from the clock
  };
  const Case cases[] = {{"-1", -1}, {"0", unseeded}, {"-5", unseeded}, {"7", seven}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.seed);
    Fresh();
    WriteList("mainControl", {{"initRandomSeed", c.seed}});
    CMainControl app(nullptr, nullptr);
    ASSERT_EQ(app.CheckStartUp(), 1);
    const int drawn = crt::rand();
    int expected = c.first;
    if (expected == -1) {
      crt::srand(static_cast<uint32_t>(platform::EpochSeconds()));
      expected = crt::rand();
    }
    EXPECT_EQ(drawn, expected);
  }
}

TEST_F(MainControlTest, TheTitleFollowsTheVersionKeys) {
  struct Case {
    const char* name;
    Pairs main, game;
    const char* title;
  };
  const Pairs ver = {{"windowTitle", "Game"}, {"versionTitleMessage", "Ver"}};
  // Returns base with more appended, so cases can add flags to the shared version keys.
  auto with = [](Pairs base, const Pairs& more) {
    base.insert(base.end(), more.begin(), more.end());
    return base;
  };
  const Pairs v025 = {{"highVersion", "0"}, {"middleVersion", "2"}, {"lowVersion", "5"}};
  // Per the expected titles, the shown high version is the key's value plus one (0 shows 1,
  // 2147483647 shows 2147483648), and the middle and low numbers are written one after the other,
  // so low 10 gives ".210". With the default flag, versions that are all 0 add nothing, while flag
  // 2 adds " 1.00" even then.
  const std::vector<Case> cases = {
      {"no lists", {}, {}, "zor標準プログラム"},
      {"all versions 0", ver, {}, "Game"},
      {"version 1.25", ver, v025, "Game Ver1.25"},
      {"low version 10", ver, {{"middleVersion", "2"}, {"lowVersion", "10"}}, "Game Ver1.210"},
      {"low version not shown", with(ver, {{"lowVersionNotPrintFlag", "1"}}), v025, "Game Ver1.2"},
      {"middle version not shown", with(ver, {{"middleVersionNotPrintFlag", "1"}, {"lowVersionNotPrintFlag", "1"}}),
       v025, "Game Ver1"},
      {"flag 2 with zeros", {{"windowTitle", "Game"}, {"addVersionToWindowTitleFlag", "2"}}, {}, "Game 1.00"},
      {"flag 0", with(ver, {{"addVersionToWindowTitleFlag", "0"}}), v025, "Game"},
      {"negative flag reads no versions", with(ver, {{"addVersionToWindowTitleFlag", "-1"}}), v025,
       "Game Ver1.00"},
      {"largest high version", ver, {{"highVersion", "2147483647"}}, "Game Ver2147483648.00"},
      {"japanese title", {{"windowTitle", "ゾルサンプル"}}, {}, "ゾルサンプル"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fresh();
    if (!c.main.empty()) WriteList("mainControl", c.main);
    if (!c.game.empty()) WriteList("game", c.game);
    CMainControl app(nullptr, nullptr);
    platform::Window* window = app.CreateMainWindow(nullptr);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(Utf8(window->GetTitle()), c.title);
  }
}

TEST_F(MainControlTest, TheWindowStandsWhereTheSystemFileSaysWithinTheScreen) {
  struct Case {
    const char* name;
    int x, y;
    int screenWidth, screenHeight;
    int expectX, expectY;
  };
  // The window is kept on the screen. 700,500 on 1024x768 becomes 1024 - 800 = 224 and 768 - 600 =
  // 168; INT_MAX on 1920x1080 becomes 1120,480. Negative positions, and screens smaller than the
  // window, give 0,0.
  const Case cases[] = {
      {"inside", 100, 50, 1920, 1080, 100, 50},
      {"past the right and bottom", 700, 500, 1024, 768, 224, 168},
      {"screen smaller than the window", 700, 500, 640, 480, 0, 0},
      {"negative", -30, -40, 1920, 1080, 0, 0},
      {"far away", INT_MAX, INT_MAX, 1920, 1080, 1120, 480},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fresh();
    host_->SetDesktop({32, 0, 0, c.screenWidth, c.screenHeight});
    CMainControl app(nullptr, nullptr);
    app.GetSystemFile()->SetPosition(c.x, c.y);
    platform::Window* window = app.CreateMainWindow(nullptr);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->GetClientOrigin(), (platform::Point{c.expectX, c.expectY}));
    EXPECT_FALSE(window->IsFullScreen());
  }
}

// Lets the base create the window, then makes that window refuse full screen, so the start's
// switch to full screen fails.
class RefusingHost : public platform::HeadlessBackend {
 public:
  platform::Window* CreateWindow(const platform::WindowDesc& desc) override {
    platform::Window* window = HeadlessBackend::CreateWindow(desc);
    GetWindow()->RefuseFullScreen(true);
    return window;
  }
};

TEST_F(MainControlTest, FullScreenAtStartAndItsFailure) {
  {
    CMainControl app(nullptr, nullptr);
    app.GetSystemFile()->SetPosition(300, 200);
    // With full screen set in the system data, the stored position of 300,200 is ignored and the
    // client starts at 0,0.
    app.GetSystemFile()->SetSystemData(CCommonSystemFile::kFullScreenOffset, 1);
    platform::Window* window = app.CreateMainWindow(nullptr);
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->IsFullScreen());
    EXPECT_TRUE(host_->GetWindow()->Borderless());
    EXPECT_EQ(window->GetClientOrigin(), (platform::Point{0, 0}));
    EXPECT_TRUE(CheckBoxes().empty());
  }

  // host_ is taken before the move, since Install takes ownership. Box echo is turned off again
  // because the new host starts with its own setting.
  auto refusing = std::make_unique<RefusingHost>();
  host_ = refusing.get();
  platform::Install(std::move(refusing));
  host_->SetBoxEcho(false);
  Fresh();
  CMainControl app(nullptr, nullptr);
  app.GetSystemFile()->SetSystemData(CCommonSystemFile::kFullScreenOffset, 1);
  platform::Window* window = app.CreateMainWindow(nullptr);
  ASSERT_NE(window, nullptr);
  EXPECT_FALSE(window->IsFullScreen());
  // When full screen is refused, the window is still borderless, keeps 800x600 and shows one
  // warning box.
  EXPECT_TRUE(host_->GetWindow()->Borderless());
  EXPECT_EQ(window->GetClientSize(), (platform::Point{800, 600}));
  const auto boxes = CheckBoxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].caption, "Error");
  EXPECT_EQ(boxes[0].text, Sjis("フルスクリーン処理に失敗しました"));
  EXPECT_EQ(boxes[0].style, MB_ICONWARNING);
}

// The window's first picture: with the game's start message (on unless
// "startMessageFlag,0") the window shows at once, the message at (0, 0)
// over the window colour; without it the window stays hidden, given the
// start fill of "fillStartWindowFlag" only.
TEST_F(MainControlTest, TheStartMessageTheStartFillAndTheIcon) {
  // presents counts the frames shown at the start, and color is checked at two corners. With a
  // message the fill stays 0xFFFFFF even when fillStartWindowFlag is 8; without one, flag 8 gives
  // 0xABABAB, and 0, 21 or the smallest int show no frame.
  const Pairs noMessage = {{"startMessageFlag", "0"}};
  struct Case {
    const char* name;
    Pairs settings;
    Pairs game;
    long long presents;
    uint32_t color;
    const char* icon;
    const char* message;  // the window's text; null: hidden, no text
  };
  const Case cases[] = {
      {"default: the start message", {}, {}, 1, 0xFFFFFF, "", "Initializing.."},
      {"the game's own message, over any fill",
       {{"fillStartWindowFlag", "8"}},
       {{"startMessage", "Starting"}},
       1,
       0xFFFFFF,
       "",
       "Starting"},
      {"no message: the window colour", {}, noMessage, 1, 0xFFFFFF, "", nullptr},
      {"no message, no fill", {{"fillStartWindowFlag", "0"}}, noMessage, 0, 0, "", nullptr},
      {"another system colour", {{"fillStartWindowFlag", "8"}}, noMessage, 1, 0xABABAB, "", nullptr},
      {"no such colour", {{"fillStartWindowFlag", "21"}}, noMessage, 0, 0, "", nullptr},
      {"far outside", {{"fillStartWindowFlag", "-2147483648"}}, noMessage, 0, 0, "", nullptr},
      {"icon file", {{"iconName", "sys\\game.ico"}}, {}, 1, 0xFFFFFF, "sys\\game.ico", "Initializing.."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fresh();
    WriteList("mainControl", c.settings);
    WriteList("game", c.game);
    CMainControl app(nullptr, nullptr);
    ASSERT_NE(app.CreateMainWindow(nullptr), nullptr);
    platform::HeadlessWindow* window = host_->GetWindow();
    EXPECT_EQ(window->PresentCount(), c.presents);
    if (c.presents) {
      EXPECT_EQ(window->PixelAt(0, 0), c.color);
      EXPECT_EQ(window->PixelAt(799, 599), c.color);
      ASSERT_EQ(window->LastRects().size(), 1u);
      EXPECT_EQ(window->LastRects()[0], (platform::Rect{0, 0, 800, 600}));
    }
    EXPECT_EQ(window->IsVisible(), c.message != nullptr);
    if (c.message) {
      ASSERT_EQ(window->Overlay().size(), 1u);
      EXPECT_EQ(window->Overlay()[0].text, c.message);
      EXPECT_EQ(window->Overlay()[0].x, 0);
      EXPECT_EQ(window->Overlay()[0].y, 0);
    } else {
      EXPECT_TRUE(window->Overlay().empty());
    }
    EXPECT_EQ(window->IconFile(), c.icon);
  }
}

TEST_F(MainControlTest, PictureListsAndScriptsSizeTheFlagTables) {
  // Writes lists 1 to count. Up to 99 they are "spt/cglistNN.xtx"; from 100 they are "CGLIST" with
  // a letter for the tens past 100 and the units digit, so 100 gives "CGLISTA0.XTX" and 101 gives
  // "CGLISTA1.XTX".
  auto lists = [this](int count) {
    for (int n = 1; n <= count; ++n) {
      char name[32];
      if (n <= 99)
        std::snprintf(name, sizeof name, "spt/cglist%02d.xtx", n);
      else
        std::snprintf(name, sizeof name, "spt/CGLIST%c%d.XTX", 'A' + (n - 100) / 10, n % 10);
      Dir().Write(name, "a");
    }
  };
  // The project list holds one line per token: "s0", "s1" and so on.
  auto project = [this](int tokens) {
    std::string text;
    for (int i = 0; i < tokens; ++i) {
      text += 's';
      text += std::to_string(i);
      text += "\r\n";
    }
    Dir().Write("spt/project.xtx", text);
  };
  struct Case {
    const char* name;
    int lists;
    int tokens;  // -1: no project list
    Pairs game;
    int listCount, charas, scripts;
  };
  // Per the table, with no lists the character rows default to 20, and with lists they follow the
  // list count. Scripts follow the token count, except that no project, or noScriptFlag 1, gives
  // 2, and an empty project gives 64.
  const Case cases[] = {
      {"nothing", 0, -1, {}, 0, 20, 2},
      {"three lists", 3, 64, {}, 3, 3, 64},
      {"twenty lists", 20, 30, {}, 20, 20, 30},
      {"a gap ends the count", 2, 0, {}, 2, 2, 64},
      {"lists past 99 take letters", 101, 64, {}, 101, 101, 64},
      {"no scripts", 0, 30, {{"noScriptFlag", "1"}}, 0, 20, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fresh();
    lists(c.lists);
    // The case with two lists also gets list 04, so the missing 03 ends the count at 2.
    if (c.lists == 2) Dir().Write("spt/cglist04.xtx", "a");
    if (c.tokens >= 0) project(c.tokens);
    if (!c.game.empty()) WriteList("game", c.game);
    CMainControl app(nullptr, nullptr);
    EXPECT_EQ(GetCGListCount(), c.listCount);
    EXPECT_EQ(GetCGCharaCount(), c.charas);
    EXPECT_EQ(GetScriptCount(), c.scripts);
    EXPECT_EQ(app.GetSystemFile()->GetCGRows(), c.charas);
    EXPECT_EQ(app.GetSystemFile()->GetScriptRows(), c.scripts);
  }

  // A system file handed in is not owned, and is re-sized when a count changed.
  Fresh();
  // The file is built with 20 rows. A controller given it resizes it to the single list's 1 row,
  // and it keeps that size after the controller is destroyed.
  CCommonSystemFile file;
  EXPECT_EQ(file.GetCGRows(), 20);
  lists(1);
  {
    CMainControl app(&file, nullptr);
    EXPECT_EQ(app.GetSystemFile(), &file);
    EXPECT_EQ(file.GetCGRows(), 1);
  }
  EXPECT_EQ(file.GetCGRows(), 1);
}

TEST_F(MainControlTest, TheWindowProcedureWithoutAGame) {
  CMainControl app(nullptr, nullptr);
  platform::Window* window = app.CreateMainWindow(nullptr);
  ASSERT_NE(window, nullptr);
  // An unhandled user message answers 0 and posts nothing to the queue.
  EXPECT_EQ(window->Call(WM_USER + 556, 0, 0), 0);
  platform::Message m;
  EXPECT_FALSE(platform::PeekMessage(&m, false));

  // No wheel message is registered here: nothing is mapped.
  EXPECT_EQ(GetWheelMessageNumber(), 0u);
  ASSERT_NE(GetWheelMessage(), nullptr);
  // With no wheel message registered, the map returns every message unchanged.
  EXPECT_EQ(GetWheelMessage()->MapMessage(WM_MOUSEWHEEL), WM_MOUSEWHEEL);
  EXPECT_EQ(GetWheelMessage()->MapMessage(0xC123), 0xC123u);

  // Closing destroys the window, which hides it and posts the quit.
  EXPECT_EQ(window->Call(WM_CLOSE, 0, 0), 0);
  EXPECT_FALSE(window->IsVisible());
  ASSERT_TRUE(platform::PeekMessage(&m, true));
  EXPECT_EQ(m.message, WM_QUIT);
  EXPECT_EQ(app.GetWindow(), nullptr);
}

}  // namespace
}  // namespace app_test
