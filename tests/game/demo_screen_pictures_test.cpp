// The sample game's save and configuration screens read one picture file
// for several buttons (sv_ok and sv_cancel twice each, sw_off and sw_on
// three times each): entering either screen decodes each file once, run
// headless from the built game folder. The tile games' sheet draws the
// cells the game takes for a suit's fourth 3 and 5 as the other three.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>

#include "game/modeflowpart.h"
#include "graphics/dwqformat.h"
#include "graphics/loadobserver.h"
#include "graphics/picture.h"
#include "graphics/pictureloader.h"
#include "modebase/modenumbers.h"
#include "platform/headless/headless.h"
#include "setup/namelist.h"
#include "support/fake_game.h"
#include "support/temp_dir.h"

namespace {

TEST(DemoScreenPicturesTest, EnteringTheSaveAndConfigurationScreensDecodesEachFileOnce) {
  platform::HeadlessBackend& host = platform::InstallHeadless();
  host.SetBoxEcho(false);
  testsupport::TempDir dir;
  std::filesystem::copy(ZOR_BINARY_DIR "/demo-game", dir.path(),
                        std::filesystem::copy_options::recursive);
  CNameList::ResetInit2Check();
  testsupport::FakeGame game(host);
  for (const int mode : {modenumber::kSave, modenumber::kConfig}) {
    SCOPED_TRACE(mode);
    std::map<std::string, int> decodes;
    SetPictureLoadObserver(
        [](void* data, const char* name, const char*, int) {
          ++(*static_cast<std::map<std::string, int>*>(data))[name];
        },
        &decodes);
    game.Modes().SetNextMode(mode);
    game.Modes().ChangeMode();
    SetPictureLoadObserver(nullptr, nullptr);
    ASSERT_EQ(game.Modes().GetCurrentMode(), mode);
    const char* shared = mode == modenumber::kSave ? "sys\\sv_ok" : "sys\\sw_off";
    EXPECT_EQ(decodes[shared], 1);
    for (const auto& [name, count] : decodes) EXPECT_EQ(count, 1) << name;
  }
}

// A tile pairs with any tile of its kind: the sheet's row 5, the game's
// cells for the fourth 3 and 5 of each suit (two a suit), shows the same
// face as the suit's own row, pixel for pixel and in its mask.
TEST(DemoScreenPicturesTest, TheTileSheetDrawsTheFourthThreeAndFiveAsTheOthers) {
  platform::HeadlessBackend& host = platform::InstallHeadless();
  host.SetBoxEcho(false);
  if (GetPictureDecodeBufferSize() == 0) InitPictureLoader(dwq::kDecodeMegabytes);
  CPicture sheet;
  ASSERT_TRUE(sheet.LoadDWQ("sys\\mg_tile", 0, ZOR_BINARY_DIR "/demo-game/dwq"));
  constexpr int kW = 40, kH = 52;  // "mahjongPicSizeX", "mahjongPicSizeY" of init/miniGame
  ASSERT_GE(sheet.GetWidth(), 9 * kW);
  ASSERT_GE(sheet.GetHeight(), 7 * kH);
  const int width = sheet.GetWidth();
  const auto differing = [&](int column, int row, int otherColumn, int otherRow) {
    int n = 0;
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) {
        const int64_t a = int64_t{row * kH + y} * width + column * kW + x;
        const int64_t b = int64_t{otherRow * kH + y} * width + otherColumn * kW + x;
        n += sheet.GetPixelBuffer()[a] != sheet.GetPixelBuffer()[b] ||
             (sheet.GetMask() && sheet.GetMask()[a] != sheet.GetMask()[b]);
      }
    return n;
  };
  for (int suit = 0; suit < 3; ++suit) {
    SCOPED_TRACE(suit);
    EXPECT_EQ(differing(2 * suit, 5, 2, suit), 0) << "the fourth 3";
    EXPECT_EQ(differing(2 * suit + 1, 5, 4, suit), 0) << "the fourth 5";
  }
}

}  // namespace
