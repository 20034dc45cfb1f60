// Mode 40, the mini-game host: its settings and their bounds, the check
// areas and the start check, a visit's pictures, pages and exit, and what a
// cleared game records and unlocks.
#include <algorithm>
#include <array>
#include <climits>
#include <string>
#include <type_traits>
#include <vector>

#include "graphics/loadobserver.h"
#include "modebase/minigamehost.h"
#include "minigame_fixture.h"
#include "support/fake_services.h"
#include "widget/buttongroup.h"
#include "widget/commonbutton.h"

namespace minigame_mode_test {
namespace {

using Lines = std::vector<std::string>;

// The fake with mode 40 made again over the stand-in game, after the lists
// are written, and the system pictures of its cache.
class MiniGameGame : public testsupport::FakeServices {
 public:
  // Every fixture game uses the fake's system pictures from the start, so pictures that a test
  // writes under sys are the ones the mode finds.
  explicit MiniGameGame(platform::HeadlessBackend& host) : FakeServices(host) { UseSystemPictures(); }
  CCommonMiniGame* Remake() { return MakeMode<CCommonMiniGame>(minigame_test::StandInTypes()); }
  // Passes n straight to SetMiniGameResult.
  void SetNumber(int n) { SetMiniGameResult(n); }
};

class MiniGameTest : public MiniGameFixture<MiniGameGame> {};

TEST_F(MiniGameTest, EntriesKeepTheirPlacesAndCountsAreBounded) {
  // Entry 1 absent, 2 the stand-in, 3 a type without a game yet, 4 type 11.
  auto* mode = Make({{"addMiniGame", "4"}, {"miniGame2", "1"}, {"miniGame3", "5"}, {"miniGame4", "11"},
                     {"miniGame5", "1"}});
  CAllMiniGame* holder = mode->GetHolder();
  ASSERT_EQ(holder->GetCount(), 4);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(holder->GetGame(i) != nullptr, i == 1) << i;
  EXPECT_EQ(mode->GetAreaCount(), 4) << "one area per game by default";

  // Each row is addMiniGame, miniGameCheckNumber and the expected game and area counts: 40 is
  // capped to 32 games and 32 areas, a check number of 99 is capped to 32 areas even with 3 games,
  // and negative values give 0 of each.
  for (const auto& [add, check, games, areas] :
       std::vector<std::array<const char*, 4>>{{"40", "", "32", "32"}, {"3", "99", "3", "32"}, {"-5", "-2", "0", "0"}}) {
    Pairs pairs = {{"addMiniGame", add}};
    if (*check) pairs.push_back({"miniGameCheckNumber", check});
    Make(pairs);
    EXPECT_EQ(mode_->GetHolder()->GetCount(), std::stoi(games)) << add;
    EXPECT_EQ(mode_->GetAreaCount(), std::stoi(areas)) << add << " " << check;
  }
}

// An area's missing fields come from the area before it: x continues after the previous area, and
// y, size and mode are copied.
TEST_F(MiniGameTest, AreasInheritFromTheOneBeforeAndUnlockListsAreBounded) {
  auto* mode = Make({{"addMiniGame", "3"}, {"miniGameCheckMode1", "title"}, {"miniGameCheckX1", "10"},
                     {"miniGameCheckY1", "20"}, {"miniGameCheckSizeX1", "30"}, {"miniGameCheckSizeY1", "40"},
                     {"miniGameCheckY3", "99"}, {"miniGameDescNumber1", "-4"}, {"setCGNumber2", "500"},
                     {"setCGPlayer1", "2"}, {"setCGParam1", "5"}, {"setCGNumber1", "2"},
                     {"setCGPlayer1_2", "3"}, {"setCGParam1_2", "4"}});
  const auto& a1 = mode->GetArea(0);
  const auto& a2 = mode->GetArea(1);
  const auto& a3 = mode->GetArea(2);
  EXPECT_EQ(a1.checkMode, 4);
  // Area 2 has no keys of its own: x = 10 + 30 = 40, and y 20, size 30 x 40 and mode 4 are copied
  // from area 1.
  EXPECT_EQ((std::vector<int>{a2.x, a2.y, a2.w, a2.h, a2.checkMode}), (std::vector<int>{40, 20, 30, 40, 4}));
  // Area 3 continues at 40 + 30 = 70 and keeps its own y of 99.
  EXPECT_EQ((std::vector<int>{a3.x, a3.y}), (std::vector<int>{70, 99}));
  // A negative page count of -4 is stored as 0.
  EXPECT_EQ(a1.pages, 0);
  // The 500 unlocks asked for are cut to 127, while area 1 keeps its two (player, param) pairs in
  // list order.
  EXPECT_EQ(a2.cgs.size(), 127u);
  EXPECT_EQ(a1.cgs, (std::vector<std::pair<int, int>>{{2, 5}, {3, 4}}));
  // Defaults without a list entry: area 1 of mode 15 at (0, 0), 16 x 16.
  auto* plain = Make({{"addMiniGame", "1"}});
  EXPECT_EQ((std::vector<int>{plain->GetArea(0).x, plain->GetArea(0).w, plain->GetArea(0).checkMode}),
            (std::vector<int>{0, 16, 15}));
}

// The sizes come with the mode; the sheets are read when it is first
// entered (a run that never plays a mini-game never reads them), before the
// game is dealt.
TEST_F(MiniGameTest, PictureSetsTakeTheirCellSizesAndTheNarrowSheetFlag) {
  // The cards sheet is twelve 96-wide cells across; the 13-cell sheet below is what clears the
  // narrow-sheet flag.
  Picture("sys/cards", 96 * 12, 144, 0x102030);
  Picture("sys/tiles", 64, 64, 0x203040);
  std::vector<std::string> asked;
  // The observer gets back the vector passed as data and records each picture name asked for, in
  // the backslash form that the counts check.
  SetPictureAskObserver(
      [](void* data, const char* name, const char*) { static_cast<std::vector<std::string>*>(data)->push_back(name); },
      &asked);
  auto* mode = Make({{"addMiniGame", "1"}, {"miniGame1", "1"}, {"trumpPicFileName", "cards"},
                     {"mahjongPicFileName", "tiles"}, {"mahjongPicSizeX", "0"}, {"mahjongPicSizeY", "24"},
                     {"panelPicSizeX", "40"}});
  CAllMiniGame* holder = mode->GetHolder();
  int w = 0, h = 0;
  holder->GetCellSize(1, &w, &h);
  // 16 * 1000 + 24: width 0 falls back to the default 16, and height 24 is taken.
  EXPECT_EQ(w * 1000 + h, 16024) << "a size below 1 keeps the default";
  holder->GetCellSize(2, &w, &h);
  EXPECT_EQ(w, 16) << "sizes are read only for a named picture";
  EXPECT_EQ(holder->GetSetPicture(0), nullptr);
  EXPECT_EQ(std::count(asked.begin(), asked.end(), "sys\\cards"), 0) << "not read while the mode is made";
  Visit(0);
  SetPictureAskObserver(nullptr, nullptr);
  ASSERT_NE(holder->GetSetPicture(0), nullptr);
  EXPECT_EQ(holder->GetSetPicture(0)->GetWidth(), 96 * 12);
  EXPECT_EQ(holder->GetSetPicture(1)->GetWidth(), 64);
  // With a 12-cell-wide sheet the flag is 1; the 13-cell sheet at the end of the test gives 0.
  EXPECT_EQ(holder->GetSetFlag(0), 1) << "12 cards a row";
  EXPECT_EQ(Log(), (Lines{"Init 0"})) << "the game is dealt after the sheets are read";
  Visit(0);
  EXPECT_EQ(std::count(asked.begin(), asked.end(), "sys\\cards"), 1) << "read once";
  Picture("sys/cards13", 96 * 13, 144, 0x102030);
  Make({{"trumpPicFileName", "cards13"}});
  Visit(0);
  EXPECT_EQ(mode_->GetHolder()->GetSetFlag(0), 0);
}

// Areas are 16 x 16 by default. Area 1 covers x and y 100 to 115. Area 2 continues at x 116 and
// counts only while variable 120 is nonzero. Area 3 has mode 15 at x 100 and inherits y 100.
TEST_F(MiniGameTest, AreasAreCheckedForTheirModeAndVariable) {
  Game().SetVarNumber("open", 120);
  Game().SetVar(120, 0);
  auto* mode = Make({{"addMiniGame", "3"}, {"miniGameCheckMode1", "4"}, {"miniGameCheckX1", "100"},
                     {"miniGameCheckY1", "100"}, {"checkVarName2", "open"}, {"miniGameCheckMode3", "15"},
                     {"miniGameCheckX3", "100"}});
  struct Case {
    int mode, x, y, open, area;
  };
  // Traced: (116, 105) with open 0 misses, because area 2 is off and area 1 ends at 115. (120,
  // 105) with open 1 hits area 2. In mode 15, x 120 lies outside area 3's 100 to 115.
  const Case cases[] = {
      {4, 105, 105, 0, 0},  {4, 115, 115, 0, 0}, {4, 116, 105, 0, -1}, {4, 99, 105, 0, -1},
      {4, 120, 105, 1, 1},  {15, 105, 105, 1, 2}, {15, 120, 105, 1, -1},
  };
  for (const Case& c : cases) {
    Game().SetVar(120, c.open);
    mode->SetCheckMode(c.mode);
    host_->InjectMouseMove(c.x, c.y);
    Game().Pump();
    EXPECT_EQ(mode->CheckArea(c.mode), c.area) << c.mode << " " << c.x;
  }
  // With check mode -1 no area matches, and the button calculation also reports -1.
  mode->SetCheckMode(-1);
  EXPECT_EQ(mode->CheckArea(4), -1);
  EXPECT_EQ(mode->CalcuMiniGameButtons(), -1);
  // An unknown variable: the table's box, and the area stays active.
  Game().SetVarNumber("open", -1);
  mode = Make({{"addMiniGame", "1"}, {"miniGameCheckMode1", "4"}, {"checkVarName1", "nothere"}});
  mode->SetCheckMode(4);
  host_->InjectMouseMove(3, 3);
  Game().Pump();
  EXPECT_EQ(mode->CheckArea(4), 0);
}

// CG flags 0 to 5 are set and 6 is left unseen. Index 2 never qualifies in any case here; 0 needs
// sabunOkFlag and 1 needs allOkFlag.
TEST_F(MiniGameTest, AVisitPicksTwoSeenPicturesByTheFilters) {
  // 0 @ev_var, 1 !ev_all, 2 ta_face, 3 ev_one, 4 bg_two, 5 pic_three, 6 ev_unseen
  WriteCGs("@ev_var !ev_all ta_face ev_one bg_two pic_three ev_unseen");
  for (const char* name : {"ev/ev_var", "ev/ev_all", "ev/ev_one", "bg/bg_two", "sys/pic_three"})
    Picture(name, 8, 8, 0x123456);
  auto* mode = Make({{"addMiniGame", "1"}, {"miniGame1", "1"}});
  CCommonSystemFile* sys = Game().GetSystemFile();
  for (int j = 0; j < 6; ++j) sys->SetCGFlag(0, j);
  Visit(0);
  // With the defaults, entry 1 qualifies and entry 0 does not. The two single-flag cases below
  // then show 0 coming in with sabun 1 and 1 dropping out with all 0.
  EXPECT_EQ(mode->GetEligibleCGs(), (std::vector<int>{1, 3, 4, 5}));
  struct Case {
    const char* sabun;
    const char* all;
    std::vector<int> eligible;
  };
  for (const Case& c : {Case{"1", "0", {0, 3, 4, 5}}, Case{"0", "0", {3, 4, 5}}}) {
    mode = Make({{"sabunOkFlag", c.sabun}, {"allOkFlag", c.all}});
    Visit(0);
    EXPECT_EQ(mode->GetEligibleCGs(), c.eligible) << c.sabun << c.all;
  }
  // The two picks differ and come from their folders.
  const std::string p0 = Game().GetEffectPicture(0)->GetName(), p1 = Game().GetEffectPicture(1)->GetName();
  EXPECT_NE(p0, p1);
  for (const std::string& p : {p0, p1})
    EXPECT_TRUE(p == "ev\\ev_one" || p == "bg\\bg_two" || p == "sys\\pic_three") << p;
}

// With one seen picture, channel 0 gets it and channel 1 gets an unnamed solid picture the width
// of the screen. With none seen, channel 0 gets the no-picture name.
TEST_F(MiniGameTest, FewerThanTwoSeenPicturesFallBackToTheSolidColour) {
  WriteCGs("ev_one ev_two");
  Picture("ev/ev_one", 8, 8, 0x123456);
  Picture("sys/nnnlogo", 8, 8, 0x654321);
  Make({{"addMiniGame", "1"}});
  Game().GetSystemFile()->SetCGFlag(0, 0);
  Visit(0);
  EXPECT_STREQ(Game().GetEffectPicture(0)->GetName(), "ev\\ev_one");
  CPicture* solid = Game().GetEffectPicture(1);
  EXPECT_EQ(solid->GetWidth(), CScreenBuffer::GetWidth());
  EXPECT_EQ(solid->GetPixelBuffer()[5] & 0xFFFFFF, 0x004080u);
  EXPECT_STREQ(solid->GetName(), "");
  // None seen: the no-picture name.
  Game().GetSystemFile()->ClearCGFlags();
  Visit(0);
  EXPECT_STREQ(Game().GetEffectPicture(0)->GetName(), "sys\\nnnlogo");
}

// Visit's second argument is the mode that the exit returns, 15 here. exitPrintX1 and exitPrintY1
// place entry 1's exit button, which takes precedence over the plain exitPrintX.
TEST_F(MiniGameTest, PagesTakeTheClicksThenTheGameRunsAndTheExitReturns) {
  Picture("sys/page_a", 800, 600, 0x0000AA);
  Picture("sys/page_b", 800, 600, 0x0000BB);
  Picture("sys/mgexit", 4 * 40, 20, 0xEE0000);
  Make({{"addMiniGame", "1"}, {"miniGame1", "1"}, {"miniGameDescNumber1", "2"},
        {"miniGameDescFileName1_1", "page_a"}, {"miniGameDescFileName1_2", "page_b"}, {"exitFilename", "mgexit"},
        {"exitSizeX", "40"}, {"exitSizeY", "20"}, {"exitClickTime", "0"}, {"exitPrintX", "700"},
        {"exitPrintX1", "600"}, {"exitPrintY1", "500"}});
  Visit(0, 15);
  EXPECT_EQ(Log(), (Lines{"Init 0"}));
  // The game was handed the effect channels' pictures and the mode's own.
  auto* game = static_cast<minigame_test::StandInGame*>(mode_->GetHolder()->GetGame(0));
  for (int k = 0; k < 3; ++k) EXPECT_EQ(game->Picture(k), Game().GetEffectPicture(k)) << k;
  EXPECT_EQ(game->Screen(), Game().GetScreenPicture());
  EXPECT_EQ(game->Work(), Game().GetWorkPicture());
  // The per-entry position 600 wins over the plain exitPrintX of 700.
  EXPECT_EQ(mode_->GetExitButton()->GetPrintX(), 600);
  Frame();
  EXPECT_EQ(Pixel(5, 5), 0x0000AAu);
  // During the pages a click even on the exit button only turns the page, so the frame returns -1
  // and page_b shows.
  Click(610, 505);
  EXPECT_EQ(Frame(), -1) << "the exit button is not live during the pages";
  EXPECT_EQ(Pixel(5, 5), 0x0000BBu);
  Click(5, 5);
  Frame();
  // Once both description pages are done the game is not run on that frame; its first Calcu comes
  // on the next frame.
  EXPECT_EQ(mode_->GetPage(), 2);
  EXPECT_EQ(Count("Calcu 0"), 0);
  Frame();
  EXPECT_EQ(Count("Calcu 0"), 1);
  EXPECT_EQ(Pixel(610, 505), 0xEE0000u) << "the exit button is drawn";
  host_->InjectMouseMove(610, 505);
  Frame();
  Click(610, 505);
  int result = -1;
  for (int i = 0; i < 3 && result == -1; ++i) result = Frame();
  EXPECT_EQ(result, 15);
}

// Entry 1 has no game, so nothing is logged; the exit button sits at its default place, which (5,
// 5) hits.
TEST_F(MiniGameTest, AnEmptyEntryRunsNothingButTheExitWorks) {
  Picture("sys/mgexit", 4 * 40, 20, 0xEE0000);
  Make({{"addMiniGame", "2"}, {"miniGame2", "1"}, {"exitFilename", "mgexit"}, {"exitSizeX", "40"},
        {"exitSizeY", "20"}, {"exitClickTime", "0"}});
  Visit(0);
  host_->InjectMouseMove(5, 5);
  Frame();
  Click(5, 5);
  int result = -1;
  for (int i = 0; i < 3 && result == -1; ++i) result = Frame();
  // Visit without a return mode ends here with 4.
  EXPECT_EQ(result, 4);
  EXPECT_TRUE(Log().empty());
}

// Type 1 stores 1, type 2 adds one per visit, and type 3 ORs in bit (game mod 32). The record is
// written once per visit even though the clear stays set across frames.
TEST_F(MiniGameTest, AClearIsRecordedOncePerVisitAndUnlocksEveryFrame) {
  WriteCGs("a b c d");
  struct Case {
    int game;
    const char* type;
    int before, once, twice;
  };
  // Traced: game 5 with type 3 gives 0x10 | (1 << 5) = 0x30, and game 31 gives 1 | INT_MIN =
  // INT_MIN + 1.
  const Case cases[] = {
      {0, "1", 5, 1, 1}, {0, "2", 5, 6, 7}, {0, "3", 0x10, 0x11, 0x11}, {5, "3", 0x10, 0x30, 0x30},
      // The count wraps at the end of an int; game 32 takes the top bit.
      {0, "2", INT_MAX, INT_MIN, INT_MIN + 1}, {31, "3", 1, INT_MIN + 1, INT_MIN + 1},
  };
  for (const Case& c : cases) {
    Game().SetVarNumber("cleared", 130);
    const std::string n = std::to_string(c.game + 1);
    Make({{"addMiniGame", "32"}, {"miniGame" + n, "1"}, {"setVarName" + n, "cleared"}, {"setVarType" + n, c.type},
          {"setCGNumber" + n, "3"}, {"setCGPlayer" + n, "1"}, {"setCGParam" + n, "2"},
          {"setCGPlayer" + n + "_2", "1"}, {"setCGParam" + n + "_2", "4"}, {"setCGPlayer" + n + "_3", "0"},
          {"setCGParam" + n + "_3", "1"}, {"miniGameclearSound", "5"}});
    Game().SetVar(130, c.before);
    Game().GetSystemFile()->ClearCGFlags();
    Visit(c.game);
    minigame_test::Control().clear = 1;
    minigame_test::Control().sounds = {CAllMiniGame::kClear};
    Game().ClearCalls();
    Frame();
    Frame();
    EXPECT_EQ(Game().GetVar(130), c.once) << c.type << " game " << c.game;
    // The pairs (1, 2) and (1, 4) set flags (0, 1) and (0, 3): player and param each land one
    // lower. The pair with player 0 sets nothing.
    EXPECT_EQ(Game().GetSystemFile()->GetCGFlag(0, 1), 1);
    EXPECT_EQ(Game().GetSystemFile()->GetCGFlag(0, 3), 1);
    EXPECT_EQ(Game().GetSystemFile()->GetCGFlag(0, 0), 0) << "character 0 is no entry";
    const auto& calls = Game().Calls();
    // miniGameclearSound 5 is played as system sound 4.
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "PlaySystemSe 4 0"), 2);
    Game().GetSystemFile()->ClearCGFlags();
    Frame();
    EXPECT_EQ(Game().GetSystemFile()->GetCGFlag(0, 1), 1) << "every cleared frame unlocks";
    Visit(c.game);
    Frame();
    EXPECT_EQ(Game().GetVar(130), c.twice) << c.type << " game " << c.game;
    minigame_test::ResetControl();
  }
}

// A constant evaluation refuses an int overflow where a run would wrap
// silently, so the records that wrap are worked out by the compiler too.
template <int Type, int Before, int Game>
constexpr bool kRecordFolds =
    requires { typename std::integral_constant<int, CCommonMiniGame::ClearedValue(Type, Before, Game)>; };

// ClearedValue must fold in constant evaluation for these wrapping inputs, which it can only do if
// it never overflows a signed int.
TEST(MiniGameRecord, CountsAndBitsWrapWithoutOverflow) {
  EXPECT_TRUE((kRecordFolds<2, INT_MAX, 0>)) << "the count past INT_MAX";
  EXPECT_TRUE((kRecordFolds<2, -1, 0>));
  EXPECT_TRUE((kRecordFolds<3, 1, 31>)) << "game 32's bit, the top one";
  EXPECT_TRUE((kRecordFolds<3, INT_MIN, 63>));
  EXPECT_EQ(CCommonMiniGame::ClearedValue(2, INT_MAX, 0), INT_MIN);
  EXPECT_EQ(CCommonMiniGame::ClearedValue(3, 1, 31), INT_MIN + 1);
  // 63 mod 32 = 31, so bit 31 set on 0 gives INT_MIN.
  EXPECT_EQ(CCommonMiniGame::ClearedValue(3, 0, 63), INT_MIN) << "the game number counts modulo 32";
  // Type 4 leaves the value unchanged.
  EXPECT_EQ(CCommonMiniGame::ClearedValue(4, 7, 0), 7);
}

// The picture is 128 x 32 on an 800 x 600 screen, so x is bounded by 672 and y by 568. The test
// compares the mode's step against the same arithmetic written out here.
TEST_F(MiniGameTest, TheCongratulationBouncesOffTheEdges) {
  auto* mode = Make({});
  // The blank picture: 128 x 32 on 800 x 600.
  ASSERT_EQ(mode->GetCongratulation()->GetWidth(), 128);
  struct Case {
    int x, y, vx, vy;
  };
  // Traced: (100, 567, 0, 3) falls to vy 5 and y 572, which clamps to 568; (70..99) * 5 / 100 is
  // below 10, so the bounce speed is redrawn as 20..69 and negated. (100, 1, 0, -8) reaches y -5,
  // which clamps to 0 with vy 1.
  const Case cases[] = {{2, 100, -5, 0}, {670, 100, 4, 0}, {100, 560, 0, 30}, {100, 567, 0, 3}, {100, 1, 0, -8}};
  for (const Case& c : cases) {
    // Seeding the same value before the mode's step and before the model makes both draw the same
    // random numbers in the same order.
    crt::srand(11);
    mode->SetCongratulationMove(c.x, c.y, c.vx, c.vy);
    mode->MoveCongratulation();
    crt::srand(11);
    // Gravity adds 2 to vy before y moves, while x moves by the old vx.
    int x = c.x + c.vx, y, vx = c.vx, vy = c.vy + 2;
    if (x < 0) x = 0, vx = crt::rand() % 10 + 3;
    if (x > 672) x = 672, vx = -(crt::rand() % 10 + 3);
    y = c.y + vy;
    if (y < 0) y = 0, vy = 1;
    // On the floor the speed keeps 70 to 99 percent of itself; below 10 it is redrawn, and it is
    // always sent back upward.
    if (y > 568) {
      y = 568;
      vy = (crt::rand() % 30 + 70) * vy / 100;
      if (vy < 10) vy = crt::rand() % 50 + 20;
      vy = -vy;
    }
    int gx, gy, gvx, gvy;
    mode->GetCongratulationMove(&gx, &gy, &gvx, &gvy);
    EXPECT_EQ((std::vector<int>{gx, gy, gvx, gvy}), (std::vector<int>{x, y, vx, vy})) << c.x << " " << c.y;
  }
}

}  // namespace
}  // namespace minigame_mode_test
