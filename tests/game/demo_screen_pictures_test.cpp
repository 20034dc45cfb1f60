// The sample game's save and configuration screens read one picture file
// for several buttons (sv_ok and sv_cancel twice each, sw_off and sw_on
// three times each): entering either screen decodes each file once, run
// headless from the built game folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "game/modeflowpart.h"
#include "graphics/loadobserver.h"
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

}  // namespace
