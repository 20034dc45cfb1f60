// The particles, the row effects and the shatter effect drawing one 800 x
// 600 frame, read against the memcpy of one screen that effect_bench.cpp
// registers in the same binary: snow, petals, rain and the grass plane
// against the 50 ms frame (a whole frame under 5 %); the water, the breeze
// and the shatter along the built-in mesh (opaque and blended) within 3x
// of the memcpy. Also the time to make the densest generated mesh a
// screen of this size allows, and every frame of the shatter along the
// densest grids against a quarter of the game's frame period.
#include <benchmark/benchmark.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/support/screen_twins.h"
#include "bench/support/channel_frames.h"
#include "bench/support/game_folder.h"
#include "dwqwriter.h"
#include "effect/commoneffect.h"
#include "effect/effectmanager.h"
#include "effect/shattermesh.h"
#include "effectrunner.h"
#include "game/framepart.h"
#include "graphics/allgraphics.h"
#include "graphics/pictureloader.h"
#include "graphics/screenbuffer.h"
#include "platform/headless/headless.h"
#include "platform/memory_reserve.h"
#include "tools/common/hostfile.h"

namespace nature_bench {
namespace {


// A masked sheet of w x h in the game folder's "dwq/sys".
bool WriteSheet(const std::string& folder, const char* name, int w, int h, std::string* error) {
  dwqtool::Picture sheet{w, h, {}, {}};
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      sheet.pixels.push_back(0xF0F0FFu);
      sheet.alpha.push_back(static_cast<uint8_t>((x * 7 + y * 3) % 256));
    }
  dwqtool::Options options;
  options.mask = true;
  std::vector<uint8_t> bytes;
  if (!dwqtool::MakeDwq(sheet, options, &bytes, error)) return false;
  std::filesystem::create_directories(folder + "/dwq/sys");
  return toolsupport::WriteHostFile(folder + "/dwq/sys/" + name + ".dwq", bytes.data(),
                                    bytes.size());
}

// One effect on channel 5 over a screen-sized picture (opaque mask, or with
// `soft` every pixel half transparent), at `counter`; each iteration is the
// effect's frame: Tick, Calcu, the draw.
void Frame(benchmark::State& state, int number, std::vector<int> values, int counter = 0,
           bool soft = false) {
  benchsupport::GameFolder work(state);
  if (!work.Ok()) return;
  const std::string& folder = work.Path();
  std::string error;
  InitPictureLoader(dwq::kDecodeMegabytes);
  if (!WriteSheet(folder, "ta_eff_snow", 256, 192, &error) ||
      !WriteSheet(folder, "ta_eff_saku", 160, 56, &error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  {
    CScreenBuffer screen(benchsupport::ScreenW(), benchsupport::ScreenH(), 0);
    CAllGraphics::FillScreen(0x40, 0x80, 0xC0);
    CEffectManager manager;
    manager.Tick();
    if (!benchsupport::LoadScreenPicture(state, manager, 5, benchsupport::ScreenW(), benchsupport::ScreenH(), soft, folder)) return;
    benchsupport::RunChannelFrames(state, manager, number, values, counter, benchsupport::ScreenBytes());
  }
}

void Snow14(benchmark::State& state) { Frame(state, 14, {20, -1, -1}); }
ZOR_SCREEN_BENCHMARK(Snow14);

void Petals12(benchmark::State& state) { Frame(state, 12, {20, 0, 2, 200}); }
ZOR_SCREEN_BENCHMARK(Petals12);

void Rain13(benchmark::State& state) { Frame(state, 13, {20, 30, 150, 60, 80}); }
ZOR_SCREEN_BENCHMARK(Rain13);

void GrassPlane93(benchmark::State& state) {
  Frame(state, 93, {20, 0, benchsupport::ScreenH(), 500, 100, 0, 100, 20}, 7);
}
ZOR_SCREEN_BENCHMARK(GrassPlane93);

void Water24(benchmark::State& state) { Frame(state, 24, {20, benchsupport::ScreenH() / 3}); }
ZOR_SCREEN_BENCHMARK(Water24);

void Breeze92(benchmark::State& state) { Frame(state, 92, {20, 20, 10, 10, 50, 2, 1, -1, 0, 3, 40}, 3); }
ZOR_SCREEN_BENCHMARK(Breeze92);

void Breeze92SoftMask(benchmark::State& state) {
  Frame(state, 92, {20, 20, 10, 10, 50, 2, 1, -1, 0, 3, 40}, 3, true);
}
ZOR_SCREEN_BENCHMARK(Breeze92SoftMask);

// The shatter along the built-in mesh at its first frame (every piece on
// the screen), opaque and at half opacity.
void ShatterMesh0Opaque81(benchmark::State& state) { Frame(state, 81, {20}); }
ZOR_SCREEN_BENCHMARK(ShatterMesh0Opaque81);

void ShatterMesh0Blended81(benchmark::State& state) { Frame(state, 81, {20, 100, 100, 400, 300, 0, 100, 0, 0, 50}); }
ZOR_SCREEN_BENCHMARK(ShatterMesh0Blended81);

// The densest mesh allowed at 800 x 600: density 299 (600 rows of 800
// one-pixel cells), jittered triangles, quads and bricks, read against
// filling reserved arrays with the same vertices and pieces.
void DensestMesh(benchmark::State& state) {
  for (auto _ : state) {
    ShatterMesh mesh;
    benchmark::DoNotOptimize(GenerateShatterMesh(static_cast<int>(state.range(0)), 299, 4, benchsupport::ScreenW(), benchsupport::ScreenH(), &mesh));
    benchmark::DoNotOptimize(mesh.pieces.data());
  }
  state.SetLabel("vs:DensestMeshReservedFill/" + std::to_string(state.range(0)));
}
BENCHMARK(DensestMesh)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

void DensestMeshReservedFill(benchmark::State& state) {
  ShatterMesh made;
  if (!GenerateShatterMesh(static_cast<int>(state.range(0)), 299, 4, benchsupport::ScreenW(), benchsupport::ScreenH(), &made)) {
    state.SkipWithError("no mesh");
    return;
  }
  for (auto _ : state) {
    ShatterMesh mesh;
    mesh.xy.reserve(made.xy.size());
    mesh.pieces.reserve(made.pieces.size());
    for (int v : made.xy) mesh.xy.push_back(v);
    for (int v : made.pieces) mesh.pieces.push_back(v);
    benchmark::DoNotOptimize(mesh.pieces.data());
    benchmark::DoNotOptimize(mesh.xy.data());
  }
  state.SetLabel("reference");
}
BENCHMARK(DensestMeshReservedFill)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// The shatter along the densest grids at 800 x 600, each frame of a run
// as the game draws it, read against a quarter of the game's frame period
// (ShatterQuarterFrame, 12.5 ms at the default 50 ms; the ratio table reads
// each row's mean against it). The grids: density
// 299 (600 rows of 800 one-pixel cells, which no jitter moves; triangles
// about 960,000 pieces) and density 99 with jitter 4 (cells of three
// pixels, the densest grid the jitter moves), each of the three shapes.
// Each iteration makes a new effect manager with the screen-sized picture
// on channel 5 and clears the screen before each frame (not timed), then
// times the start and frame 0 (frame:1, the first frame), frame 1 (frame:2,
// the second: the first that moves the pieces) or the slowest of frames 2
// to 20 (frame:3, every later frame up to the one the effect ends on);
// each frame is the channel's Tick, Calcu and draw. The benchmark's time
// is the mean of the iterations (wall clock), "median_ms" their median and
// "quarter_frames" the median over the quarter frame; "process_first_ms"
// is the first iteration of the process alone (memory the process never
// touched; run one row alone in a process for the player's first run).
// Beside them the processor time of the same frames (the thread's own, so
// other processes on a busy machine do not count): "cpu_median_ms" the
// median of the iterations, "cpu_most_ms" the most any timed frame took,
// "process_first_cpu_ms" the first iteration's.
constexpr double kQuarterFrameSeconds = CFramePart::kDefaultFrameTime * 1e-3 / 4;

// The processor time this thread has used: a frame's own work, without the
// time other processes on a busy machine take from it.
double ThreadCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  const size_t n = v.size();
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

void ShatterQuarterFrame(benchmark::State& state) {
  for (auto _ : state) state.SetIterationTime(kQuarterFrameSeconds);
  state.SetLabel("reference");
}
BENCHMARK(ShatterQuarterFrame)->UseManualTime()->Unit(benchmark::kMillisecond);

void DensestFrames(benchmark::State& state, int startOpacity) {
  benchsupport::GameFolder work(state);
  if (!work.Ok()) return;
  using Clock = std::chrono::steady_clock;
  const int shape = static_cast<int>(state.range(0)), density = static_cast<int>(state.range(1));
  const int timed = static_cast<int>(state.range(2));
  InitPictureLoader(dwq::kDecodeMegabytes);
  CScreenBuffer screen(800, 600, 0);
  // The defaults of the first thirteen values, then the generated mesh.
  const std::vector<int> values = {20, 100, 100, 400, 300, 0, 20, 0, 0, 100, startOpacity, 0, 0,
                                   1, shape, density, 4, 0};
  std::vector<double> times, cpuTimes;
  double cpuMost = 0;
  for (auto _ : state) {
    CAllGraphics::FillScreen(0x40, 0x80, 0xC0);
    CEffectManager manager;
    manager.Tick();
    if (!benchsupport::LoadScreenPicture(state, manager, 5, 800, 600, false, work.Path())) return;
    double slowest = 0, slowestCpu = 0;
    for (int frame = 0; frame < (timed == 1 ? 1 : timed == 2 ? 2 : values[0] + 1); ++frame) {
      CAllGraphics::FillScreen(0x40, 0x80, 0xC0);
      benchmark::ClobberMemory();
      const double cpuStart = ThreadCpuSeconds();
      const Clock::time_point start = Clock::now();
      if (frame == 0) manager.StartEffect(5, 81, static_cast<int>(values.size()), values.data());
      manager.Tick();
      manager.Calcu();
      manager.PrintRange(5, 5, 0, 1);
      benchmark::ClobberMemory();
      const double took = std::chrono::duration<double>(Clock::now() - start).count();
      const double cpu = ThreadCpuSeconds() - cpuStart;
      manager.AddFrame(1);
      if (frame + 1 >= std::min(timed, 3)) {
        slowest = std::max(slowest, took);
        slowestCpu = std::max(slowestCpu, cpu);
      }
    }
    times.push_back(slowest);
    cpuTimes.push_back(slowestCpu);
    cpuMost = std::max(cpuMost, slowestCpu);
    state.SetIterationTime(slowest);
  }
  if (times.empty()) return;
  state.counters["process_first_ms"] = times.front() * 1e3;
  state.counters["process_first_cpu_ms"] = cpuTimes.front() * 1e3;
  const double median = Median(times);
  state.counters["median_ms"] = median * 1e3;
  state.counters["quarter_frames"] = median / kQuarterFrameSeconds;
  state.counters["cpu_median_ms"] = Median(cpuTimes) * 1e3;
  state.counters["cpu_most_ms"] = cpuMost * 1e3;
  state.SetLabel("vs:ShatterQuarterFrame/manual_time");
}

// Shape 0..2, density 299 or 99, frame 1..3.
void DensestFrameArgs(benchmark::internal::Benchmark* b) {
  b->ArgNames({"shape", "density", "frame"});
  for (int density : {299, 99})
    for (int shape = 0; shape < 3; ++shape)
      for (int frame = 1; frame <= 3; ++frame) b->Args({shape, density, frame});
}

void ShatterDensestFrames(benchmark::State& state) { DensestFrames(state, 100); }
BENCHMARK(ShatterDensestFrames)
    ->Apply(DensestFrameArgs)
    ->Iterations(7)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// The same starting at half opacity, reaching full opacity by the end: the
// unmoved frame blends each pixel once for each piece over it (shared edges
// twice), from the cover counts the first such frame makes for the mesh;
// the moving ones blend each piece's spans in turn.
void ShatterDensestFramesHalfOpacity(benchmark::State& state) { DensestFrames(state, 50); }
BENCHMARK(ShatterDensestFramesHalfOpacity)
    ->Apply(DensestFrameArgs)
    ->Iterations(7)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// The parts of that first blended frame on the densest mesh at 800 x 600
// (density 299, jitter 4): counting how many pieces cover each pixel on a
// freshly started grid ("count", each iteration a new grid whose pieces
// wait, as the effect starts it, started untimed) and blending the counted
// cover at half opacity ("blend", warm).
void ShatterDensestCoverCount(benchmark::State& state) {
  using Clock = std::chrono::steady_clock;
  CScreenBuffer screen(800, 600, 0);
  for (auto _ : state) {
    ShatterMesh mesh;
    if (!GenerateShatterMesh(static_cast<int>(state.range(0)), 299, 4, 800, 600, &mesh, true)) {
      state.SkipWithError("no mesh");
      return;
    }
    const Clock::time_point start = Clock::now();
    benchmark::DoNotOptimize(CountStillCover(&mesh));
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
  }
}
BENCHMARK(ShatterDensestCoverCount)
    ->ArgName("shape")
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

void ShatterDensestCoverBlend(benchmark::State& state) {
  CScreenBuffer screen(800, 600, 0);
  ShatterMesh mesh;
  if (!GenerateShatterMesh(static_cast<int>(state.range(0)), 299, 4, 800, 600, &mesh) ||
      !CountStillCover(&mesh)) {
    state.SkipWithError("no counted cover");
    return;
  }
  std::vector<uint32_t> picture(size_t{800} * 600, 0xF0F0FFu);
  CAllGraphics::FillScreen(0x40, 0x80, 0xC0);
  for (auto _ : state) {
    DrawStillCover(mesh, picture.data(), 800, 600, 128);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(ShatterDensestCoverBlend)
    ->ArgName("shape")
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Unit(benchmark::kMillisecond);

// The same after a reserve of 32 screen pictures at 800 x 600, written and
// then handed to the allocator whole (platform::MemoryReserve; the game
// hands each screen its share when first entered, game/gamememory.h), for
// every frame of the densest triangles and the first frames of the densest
// jittered grids, which make their spans. Run one row alone in a process (for example
// --benchmark_filter='ShatterDensestFramesReserved/shape:0/density:299/frame:2/')
// for "process_first_ms".
void DensestFramesReserved(benchmark::State& state, int startOpacity) {
  // The reserve reports through the platform: installed first, also when
  // these rows run alone.
  platform::InstallHeadless().SetBoxEcho(false);
  static platform::MemoryReserve reserve(size_t{800} * 600 * 4 * 32);
  reserve.Wait();
  reserve.HandOver(0);
  DensestFrames(state, startOpacity);
}
void ReservedFrameArgs(benchmark::internal::Benchmark* b) {
  b->ArgNames({"shape", "density", "frame"});
  for (int frame = 1; frame <= 3; ++frame) b->Args({0, 299, frame});
  for (int shape = 0; shape < 3; ++shape) b->Args({shape, 99, 1});
}
void ShatterDensestFramesReserved(benchmark::State& state) { DensestFramesReserved(state, 100); }
BENCHMARK(ShatterDensestFramesReserved)
    ->Apply(ReservedFrameArgs)
    ->Iterations(7)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

void ShatterDensestFramesReservedHalfOpacity(benchmark::State& state) {
  DensestFramesReserved(state, 50);
}
BENCHMARK(ShatterDensestFramesReservedHalfOpacity)
    ->Apply(ReservedFrameArgs)
    ->Iterations(7)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace nature_bench
