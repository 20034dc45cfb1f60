#include "app/winmain.h"

#include <cstdio>
#include <memory>
#include <new>
#include <string>
#include <system_error>

#include "app/maincontrol.h"
#include "game/game.h"
#include "game/gamememory.h"
#include "platform/address_space.h"
#include "platform/files.h"
#include "platform/sync.h"
#include "platform/system.h"
#include "platform/types.h"
#include "setup/namelist.h"

namespace {
CGameCallBack* g_game = nullptr;
bool g_folderEntered = false;
}  // namespace

bool SwitchToProgramFolder(const std::string& folder) {
  g_folderEntered = platform::EnterGameFolder(folder);
  return g_folderEntered;
}

void RestoreStartFolder() {
  if (g_folderEntered) platform::LeaveGameFolder();
  g_folderEntered = false;
}

CGameCallBack* RunningGame() { return g_game; }

bool HoldsGame() {
  return platform::FileExists("init") || platform::FileExists("init2") ||
         platform::FileExists("spt");
}

namespace {

// Addresses kept for the box that says memory ran out.
constexpr size_t kSpareAddressSpace = size_t{24} << 20;
// The main thread's stack grown at the start under a limit.
constexpr size_t kGrownStack = size_t{1} << 20;

// What the program was making when memory or a thread ran out, for the
// message that ends it.
const char* g_making = "";

// The line and the box of a run that ran out of memory or threads while
// making g_making: `why` says which ("Not enough memory is left for").
void ReportShortage(const std::string& why) {
  std::string text = why + " " + g_making;
  const std::string note = platform::AddressSpaceNote();
  if (!note.empty()) text += " (" + note + ")";
  std::fprintf(stderr, "zorgame: %s; the game ends\n", text.c_str());
  std::fflush(stderr);
  platform::MessageBox(nullptr, (text + ".\nThe game ends.").c_str(), "Error", MB_OK | MB_ICONERROR);
}

// Deletes what the game made so far, so the box has memory to show in.
void ReleaseAfterShortage() {
  delete g_game;
  g_game = nullptr;
  platform::GiveBackFreeMemory();
  platform::ReleaseSpareAddressSpace();
}

}  // namespace

int WinMain(const StartOptions& options) {
  platform::SetShortageStatus(kExitOutOfMemory);
  const std::string folder =
      options.gameFolder.empty() ? platform::ExecutableFolder() : options.gameFolder;
  SwitchToProgramFolder(folder);
  if (!HoldsGame()) {
    std::fprintf(stderr,
                 "zorgame: %s is not a game folder (it holds neither init nor spt); "
                 "give the game's folder: zorgame GAME_DIR\n",
                 folder.c_str());
    RestoreStartFolder();
    return kExitUsage;
  }
  g_game = nullptr;
  CNameList::ForgetSettingsKeys();
  platform::ForgetThreadShortage();
  int status = kExitStartRefused;
  CMainControl* app = nullptr;
  // Under an address-space limit, the stack grown now for the deepest calls
  // a shortage makes, one allocator arena for every thread (the room a run
  // has left does not hang on how many threads allocated first), and room
  // for the box of a start that runs out: its window, its texture and its
  // font (a 6 MB file mapped whole).
  if (platform::AddressSpaceLimit() != 0) {
    platform::GrowStack(kGrownStack);
    platform::OneAllocatorArena();
  }
  platform::KeepSpareAddressSpace(kSpareAddressSpace);
  // Memory or a thread that runs out anywhere in the start or the run ends
  // the program here, with a line and a box, instead of aborting it: what
  // was made is released as far as it goes.
  try {
    g_making = "the game's settings";
    app = new CMainControl(nullptr, nullptr);
    g_making = "the start-up checks";
    if (app->CheckStartUp()) {
      app->SetRunLimits(options.frames, options.screenshot);
      // The host may have no window to give; then there is nothing to run.
      g_making = "the main window";
      if (platform::Window* window = app->CreateMainWindow(nullptr)) {
        int size[2];
        app->GetWindowSize(size);
        // Made before the game; where a first touch of memory costs
        // enough, its pages are written while the logos play, before the
        // player's first input, and the screens' pictures are taken from it
        // after; its free pages go back once the screens it serves have
        // been entered, and its worker is joined by then or when the run
        // ends (at once if the run ends early).
        g_making = "the memory reserve";
        const std::unique_ptr<gamememory::Reserve> reserve = gamememory::Start(size[0], size[1]);
        g_making = "the game object";
        g_game = new CGame(window, app->GetSystemFile(), size[0], size[1], app->GetBpp());
        g_making = "the game";
        app->MainLoop(g_game);
        status = kExitDone;
      } else {
        platform::ReleaseSpareAddressSpace();
        std::string why = "The game's window cannot be made";
        const std::string note = platform::AddressSpaceNote();
        if (!note.empty()) why += " (" + note + ")";
        std::fprintf(stderr, "zorgame: the host could not make the main window%s%s%s\n",
                     note.empty() ? "" : " (", note.c_str(), note.empty() ? "" : ")");
        platform::MessageBox(nullptr, (why + ".\nThe game ends.").c_str(), "Error",
                             MB_OK | MB_ICONERROR);
      }
    }
  } catch (const std::bad_alloc& e) {
    status = kExitOutOfMemory;
    if (const auto* thread = dynamic_cast<const ThreadRanShort*>(&e)) g_making = thread->making;
    // The game's memory goes first, so the box has some.
    ReleaseAfterShortage();
    ReportShortage("Not enough memory is left for");
  } catch (const std::system_error& e) {
    status = kExitOutOfMemory;
    ReleaseAfterShortage();
    ReportShortage(std::string("No thread (") + e.what() + ") can be made for");
  }
  // A thread that ran out after the loop's last turn, while the game
  // ended, still ends the run as a shortage.
  if (const char* making = platform::ThreadShortage(); making && status == kExitDone) {
    status = kExitOutOfMemory;
    g_making = making;
    ReleaseAfterShortage();
    ReportShortage("Not enough memory is left for");
  }
  platform::ReleaseSpareAddressSpace();
  delete g_game;
  g_game = nullptr;
  platform::Mark("released");
  bool screenshotFailed = false;
  if (app) {
    app->Release();
    screenshotFailed = app->ScreenshotFailed();
    delete app;
  }
  // Keys of the settings lists that nothing read in this run, for the
  // author: a misspelt key is ignored otherwise.
  CNameList::ReportUnaskedKeys();
  CNameList::ForgetSettingsKeys();
  RestoreStartFolder();
  return screenshotFailed ? kExitScreenshotFailed : status;
}
