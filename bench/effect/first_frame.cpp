// The first frame of one effect or one wipe in a process of its own, the
// way a player meets it: the screen, the effect holder and the pictures are
// made and drawn as the game has them by the time a script starts an
// effect, then the effect's first frame is timed, then the same effect is
// started again and its first frame timed once more (warm: its memory and
// tables in place), and its later frames.
//
//   bench_effect_first WxH effect N [GAME_DIR]
//   bench_effect_first WxH wipe N [GAME_DIR]
//   bench_effect_first WxH shatter SHAPE [GAME_DIR]
//   bench_effect_first list
//
// An effect runs on channel 5 over a screen-sized picture, with its
// defaults and a duration of 20 frames; channels 12, 13 and 14 hold
// screen-sized pictures the wipes and masks read, and the saved screen is
// filled. A wipe is the game's transition step between two screen-sized
// pictures (the screen's buffer pictures), halfway through. GAME_DIR, when
// given, is where the effects find the game's own files (particle sheets,
// animation frames, mesh files); it is not written.
//
// Prints one line:
//   first CPU_MS WALL_MS FAULTS warm CPU_MS WALL_MS FAULTS later CPU_MS WALL_MS
// CPU is the thread's processor time (other processes' turns on a busy
// machine are not in it), WALL the steady clock, FAULTS the thread's page
// faults (first touches of memory); warm is the median of 5 restarts,
// later the slowest of the next 19 frames of the first run. As in the game,
// the pages registered to be written in the frames' spare time
// (platform::WarmPagesLater) are written before the effect starts, and
// 320 more between two frames. "list" prints
// the numbers of the effects that exist, one a line. bench/effect/
// first_frames.sh runs it for every effect and wipe at each screen size.
#include <stdlib.h>
#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "dwqwriter.h"
#include "effect/effectmanager.h"
#include "effect/wipetableaccess.h"
#include "effectrunner.h"
#include "graphics/picture.h"
#include "graphics/screenbuffer.h"
#include "platform/headless/headless.h"
#include "platform/memory_reserve.h"

namespace {

double ThreadCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

double WallMs() {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

long ThreadFaults() {
  rusage use{};
  getrusage(RUSAGE_THREAD, &use);
  return use.ru_minflt + use.ru_majflt;
}

struct Timed {
  double cpu = 0, wall = 0;
  long faults = 0;
};

template <typename Step>
Timed Time(Step step) {
  const long faults = ThreadFaults();
  const double cpu = ThreadCpuMs(), wall = WallMs();
  step();
  return {ThreadCpuMs() - cpu, WallMs() - wall, ThreadFaults() - faults};
}

dwqtool::Picture Pattern(int w, int h, int salt) {
  dwqtool::Picture p{w, h, {}, {}};
  p.pixels.reserve(static_cast<size_t>(w) * h);
  p.alpha.reserve(static_cast<size_t>(w) * h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      p.pixels.push_back(static_cast<uint32_t>((x * 0x010203 + y * 0x030201) ^ salt) & 0xFFFFFF);
      p.alpha.push_back(static_cast<uint8_t>(x + y == 0 ? 0 : 255));
    }
  return p;
}

// The work folder: the picture files go into its dwq folder; the game's
// own folders are linked into it, read only.
std::string MakeWorkFolder(const std::string& game) {
  const char* base = std::getenv("TMPDIR");
  std::string pattern = std::string(base && *base ? base : "/tmp") + "/zor-first-frame-XXXXXX";
  if (!::mkdtemp(pattern.data())) return "";
  namespace fs = std::filesystem;
  std::error_code ec;
  fs::create_directories(fs::path(pattern) / "dwq", ec);
  if (!game.empty()) {
    for (const fs::directory_entry& entry : fs::directory_iterator(game, ec)) {
      const std::string name = entry.path().filename().string();
      if (name == "dwq" || name == "sav") continue;
      fs::create_directory_symlink(fs::absolute(entry.path()), fs::path(pattern) / name, ec);
    }
    for (const fs::directory_entry& entry : fs::directory_iterator(fs::path(game) / "dwq", ec))
      fs::create_directory_symlink(fs::absolute(entry.path()),
                                   fs::path(pattern) / "dwq" / entry.path().filename(), ec);
  }
  return pattern;
}

// Pages the frame loop writes between two frames in this bench.
constexpr size_t kWarmPagesAfterFrame = 320;

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

int Run(int w, int h, bool wipe, bool shatter, int number, const std::string& game) {
  platform::InstallHeadless().SetBoxEcho(false);
  const std::string folder = MakeWorkFolder(game);
  if (folder.empty()) {
    std::fprintf(stderr, "bench_effect_first: no work folder\n");
    return 1;
  }
  int status = 0;
  {
    effecttool::EffectRunner runner(w, h, folder);
    CEffectManager& manager = runner.Manager();
    std::string error;
    for (int channel : {5, 12, 13, 14})
      if (!effecttool::LoadPictureThroughFile(manager.GetPicture(channel), Pattern(w, h, channel * 0x10101),
                                              folder, &error)) {
        std::fprintf(stderr, "bench_effect_first: %s\n", error.c_str());
        return 1;
      }
    manager.SetPicture(5, 5);
    // The screen's two buffer pictures, which the wipes draw between, are
    // written before the game's first frames; the saved screen is first
    // written by the first capture.
    CPicture from(w, h, 0), to(w, h, 0);
    std::fill_n(from.GetPixelBuffer(), static_cast<size_t>(w) * h, 0x102030u);
    std::fill_n(to.GetPixelBuffer(), static_cast<size_t>(w) * h, 0x706050u);
    // The game has drawn many frames before a script starts an effect, and
    // has written the pages waiting for it in the time they left.
    for (int i = 0; i < 3; ++i) effecttool::GameFrame(manager);
    platform::WarmPages(SIZE_MAX);

    std::vector<int> values = {20};
    if (number == 59) values = {20, 0, 13};
    if (shatter) {
      values = {20, 100, 100, 400, 300, 0, 20, 0, 0, 100, 100, 0, 0, 1, number, 99, 4, 0};
      number = 81;
    }
    auto start = [&] {
      if (!wipe) manager.StartEffect(5, number, static_cast<int>(values.size()), values.data());
    };
    auto frame = [&] {
      if (wipe) {
        CScreenBuffer::StartFrame();
        manager.PrintWipe(number, &from, &to, 5, 10);
      } else {
        effecttool::GameFrame(manager);
      }
    };
    const Timed first = Time([&] {
      start();
      frame();
    });
    Timed later;
    for (int i = 0; i < 19; ++i) {
      // The time a frame leaves: the frame loop writes waiting pages in
      // batches while at least 8 ms remain, about ten batches on the
      // machines measured.
      platform::WarmPages(kWarmPagesAfterFrame);
      const Timed t = Time(frame);
      later.cpu = std::max(later.cpu, t.cpu);
      later.wall = std::max(later.wall, t.wall);
    }
    std::vector<double> cpu, wall, faults;
    for (int r = 0; r < 5; ++r) {
      if (!wipe) manager.ResetChannel(5);
      manager.SetPicture(5, 5);
      const Timed t = Time([&] {
        start();
        frame();
      });
      cpu.push_back(t.cpu);
      wall.push_back(t.wall);
      faults.push_back(static_cast<double>(t.faults));
    }
    std::printf("first %.3f %.3f %ld warm %.3f %.3f %.0f later %.3f %.3f\n", first.cpu, first.wall,
                first.faults, Median(cpu), Median(wall), Median(faults), later.cpu, later.wall);
  }
  std::error_code ec;
  std::filesystem::remove_all(folder, ec);
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && std::strcmp(argv[1], "list") == 0) {
    platform::InstallHeadless().SetBoxEcho(false);
    CScreenBuffer screen(8, 8, 0);
    CEffectManager manager;
    for (int n = 0; n < CEffectManager::kTableSize; ++n)
      if (manager.GetEffect(n)) std::printf("%d\n", n);
    return 0;
  }
  int w = 0, h = 0, number = -1;
  if ((argc != 4 && argc != 5) || std::sscanf(argv[1], "%dx%d", &w, &h) != 2 || w <= 0 || h <= 0 ||
      (std::strcmp(argv[2], "effect") != 0 && std::strcmp(argv[2], "wipe") != 0 &&
       std::strcmp(argv[2], "shatter") != 0) ||
      std::sscanf(argv[3], "%d", &number) != 1) {
    std::fprintf(stderr, "usage: bench_effect_first WxH effect|wipe N [GAME_DIR] | WxH shatter 0..2 [GAME_DIR] | list\n");
    return 2;
  }
  const bool shatter = std::strcmp(argv[2], "shatter") == 0;
  if (shatter && (number < 0 || number > 2)) {
    std::fprintf(stderr, "bench_effect_first: shatter shapes are 0, 1 and 2, not %d\n", number);
    return 2;
  }
  return Run(w, h, std::strcmp(argv[2], "wipe") == 0, shatter, number, argc == 5 ? argv[4] : "");
}
