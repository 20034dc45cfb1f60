// One frame of the game object at 800 x 600, as the main loop runs it: the
// frame's own work without a mode (nothing changed, nothing uploaded), and
// a frame that presents the whole screen buffer headless. "frame_percent"
// is the share of a 50 ms frame it takes; memcpy of one screen is the
// reference beside it.
//
// StillTitle: a frame of the sample game's title once nothing on it moves
// (the pointer is off the window), with the game's default of presenting
// every frame whole. "kept:1" is the frame as the game runs it; "kept:0"
// asks for a whole new frame every time, so the title draws its background
// and buttons and the window takes every pixel, as a frame in which
// something moved. "drawn_share" is the share of the timed frames in which
// anything was drawn into the screen buffer, "first_us" the first still
// frame of the run (the first after the title settled), "first_fresh_us"
// the median of that first still frame in kFreshRuns new processes of this
// binary.
//
// StoryFrame: a frame of the sample game's first scene once its page stands
// typed and waits for the player (the message mode reads the window's
// state and draws its window and cursor every frame). "first_us" is the
// first frame timed in the run.
#include <benchmark/benchmark.h>

#include <time.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

#include "bench/support/game_folder.h"
#include "bench/support/headless_window.h"
#include "bench/support/memcpy_reference.h"
#include "game/game.h"
#include "graphics/screenbuffer.h"
#include "platform/system.h"
#include "modebase/modenumbers.h"
#include "savedata/systemfile.h"
#include "game/modeflowpart.h"

namespace {

constexpr int kWidth = 800, kHeight = 600;

BENCHMARK(benchsupport::Memcpy)->Arg(kWidth * kHeight * 4);

void GameFrame(benchmark::State& state) {
  const bool whole = state.range(0) != 0;
  benchsupport::GameFolder folder(state);
  if (!folder.Ok()) return;
  // Only what changed is presented (the default presents every frame whole).
  std::filesystem::create_directories(folder.Path() + "/init");
  std::ofstream(folder.Path() + "/init/game.xtx") << "vistaCheck,0\r\n";
  platform::Window* window = benchsupport::HeadlessWindow(kWidth, kHeight);
  CGame game(window, nullptr, kWidth, kHeight, 32);
  game.Init();
  game.CreateModes();
  game.Frame(50);  // the start message goes
  for (auto _ : state) {
    if (whole) CScreenBuffer::SetFullRedraw(0);
    game.Frame(50);
    benchmark::ClobberMemory();
  }
  // Seconds per frame * 2000 is the share of a 50 ms frame in percent (an
  // inverted rate, so the benchmark library prints it with an "s").
  state.counters["frame_percent"] = benchmark::Counter(
      static_cast<double>(state.iterations()) / 2000.0,
      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  if (whole) state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kWidth * kHeight * 4);
}
BENCHMARK(GameFrame)->ArgName("whole")->Arg(0)->Arg(1);

double ThreadSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

double Median(std::vector<double> v) {
  std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2), v.end());
  return v[v.size() / 2];
}

// Set in a process StillTitle started for one first still frame.
constexpr const char* kFreshEnv = "ZOR_STILL_TITLE_FRESH";
constexpr const char* kFreshTag = "fresh_still_seconds ";
constexpr int kFreshRuns = 5;

// The first still frame in kFreshRuns new processes; empty when they
// cannot be run.
std::vector<double> FreshStillFrames() {
  std::vector<double> out;
  std::error_code error;
  const std::string self = std::filesystem::read_symlink("/proc/self/exe", error).string();
  if (error) return {};
  for (int run = 0; run < kFreshRuns; ++run) {
    const std::string command = std::string(kFreshEnv) + "=1 '" + self +
                                "' --benchmark_filter='^StillTitle/kept:1$' 2>/dev/null";
    FILE* child = ::popen(command.c_str(), "r");
    if (!child) return {};
    char line[256];
    double seconds = -1;
    while (std::fgets(line, sizeof line, child))
      if (std::strncmp(line, kFreshTag, std::strlen(kFreshTag)) == 0)
        seconds = std::atof(line + std::strlen(kFreshTag));
    if (::pclose(child) != 0 || seconds < 0) return {};
    out.push_back(seconds);
  }
  return out;
}

void StillTitle(benchmark::State& state) {
  const bool kept = state.range(0) != 0;
  const bool fresh = std::getenv(kFreshEnv) != nullptr;
  {
    benchsupport::GameFolder folder(state);
    if (!folder.Ok()) return;
    if (!folder.CopyGame(state, ZOR_DEMO_GAME)) return;
    platform::Window* window = benchsupport::HeadlessWindow(kWidth, kHeight);
    CGame game(window, nullptr, kWidth, kHeight, 32);
    game.Init();
    game.CreateModes();
    game.Modes().SetNextMode(modenumber::kTitle);
    game.Modes().ChangeMode();
    // The enter fade and the menu's appearance end well within 100 frames.
    for (int i = 0; i < 100; ++i) game.Frame(50);
    if (game.Modes().GetCurrentMode() != modenumber::kTitle) {
      state.SkipWithError("the title did not stay");
      return;
    }
    const double a = ThreadSeconds();
    game.Frame(50);
    const double first = ThreadSeconds() - a;
    if (fresh) {
      std::printf("%s%.9f\n", kFreshTag, first);
      std::fflush(stdout);
    } else {
      int64_t drawn = 0;
      for (auto _ : state) {
        if (!kept) CScreenBuffer::SetFullRedraw(0);
        game.Frame(50);
        if (CScreenBuffer::WrittenThisFrame()) ++drawn;
        benchmark::ClobberMemory();
      }
      state.counters["frame_percent"] = benchmark::Counter(
          static_cast<double>(state.iterations()) / 2000.0,
          benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
      state.counters["drawn_share"] =
          static_cast<double>(drawn) / static_cast<double>(std::max<int64_t>(state.iterations(), 1));
      state.counters["first_us"] = first * 1e6;
      if (kept) {
        const std::vector<double> firsts = FreshStillFrames();
        if (firsts.empty()) {
          state.SkipWithError("the first still frames in new processes could not be run");
          return;
        }
        state.counters["first_fresh_us"] = Median(firsts) * 1e6;
      }
    }
  }
  if (fresh) std::_Exit(0);
}
BENCHMARK(StillTitle)->ArgName("kept")->Arg(1)->Arg(0);

// The name entry's OK button in the sample game, which the first scene
// opens before its first page.
constexpr int kNameOkX = 320, kNameOkY = 356;

void StoryFrame(benchmark::State& state) {
  benchsupport::GameFolder folder(state);
  if (!folder.Ok()) return;
  if (!folder.CopyGame(state, ZOR_DEMO_GAME)) return;
  // The host that takes the clicks is the one the window is made on.
  platform::HeadlessBackend& host = platform::InstallHeadless();
  platform::WindowDesc desc;
  desc.clientWidth = kWidth;
  desc.clientHeight = kHeight;
  platform::Window* window = platform::CreateWindow(desc);
  // The name entry keeps the names in the system data.
  CCommonSystemFile systemFile;
  CGame game(window, &systemFile, kWidth, kHeight, 32);
  game.Init();
  game.CreateModes();
  // What the start-up mode does for "New game"; OK on the name entry while
  // it stands (family, then given name), then the page types itself out.
  game.Modes().StartNewGame(0, 0, -1, 0);
  for (int i = 0; i < 200; ++i) {
    if (i % 10 == 9 && game.Modes().GetCurrentMode() == modenumber::kNameInput) {
      host.InjectMouseMove(kNameOkX, kNameOkY);
      host.InjectButton(0, true);
      host.InjectButton(0, false);
    }
    host.AdvanceClock(50);
    platform::Message m;
    while (platform::PeekMessage(&m, true))
      if (m.message != WM_QUIT) game.WindowProc(m.window ? m.window : window, m.message, m.wParam, m.lParam);
    game.Frame(50);
  }
  if (game.Modes().GetCurrentMode() != modenumber::kPrintMessage) {
    state.SkipWithError("the first scene did not reach its page");
    return;
  }
  const double a = ThreadSeconds();
  game.Frame(50);
  state.counters["first_us"] = (ThreadSeconds() - a) * 1e6;
  for (auto _ : state) {
    game.Frame(50);
    benchmark::ClobberMemory();
  }
  if (game.Modes().GetCurrentMode() != modenumber::kPrintMessage) {
    state.SkipWithError("the page did not stay");
    return;
  }
  state.counters["frame_percent"] = benchmark::Counter(
      static_cast<double>(state.iterations()) / 2000.0,
      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(StoryFrame);

}  // namespace
