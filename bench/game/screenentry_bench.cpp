// Entering each screen of the sample game (copied from the build tree's
// demo-game) beside decoding the pictures that entry read. Each iteration
// makes a new game and writes its frame once (not timed), enters the
// screen and runs the mode's step and drawing of the frame that follows, as
// the frame loop does after a change of mode (timed: the benchmark's time),
// then decodes each picture file the entry read once more, every file
// counted once, into pictures that hold blocks of their size already
// (timed: "reference_us"), both in CPU time of the thread. "ratio" is the
// median entry over the median decode of the same run; "frame_share" is the
// median entry over the game's frame period (the part of one frame the
// entry takes); "pictures" counts the files the entry decoded and
// "decodes" the decodes it made (more when a file is decoded twice).
//
// The first entry into a screen in a run costs what no repeat does (fresh
// memory, files never read): kFreshRuns new processes of this binary each
// enter the screen once, and "first_ratio" is their median entry over the
// median of the warm entries here (every iteration but the first),
// "first_frame_share" their median entry over the frame period;
// "first_faults" and "faults" count the page faults the first and the warm
// entries took (medians), "first_heap_growth_mb" how much the heap of the
// first entry's process grew during it (0: the entry fit in memory the
// process held before). Each process first does what the program does at
// start before it makes the game (gamememory::Start: the allocator's
// settings and the reserve of memory whose pages are written ahead where a
// first touch costs enough; ZOR_BENCH_RESERVE=on or off makes it or not
// whatever a page costs here), makes the game, and waits for the reserve,
// as the logos give it time to finish. The row MemoryReserveDecision says
// whether the program makes the reserve on this machine, and why.
// With ZOR_BENCH_TRACE set each iteration's times and file names go to stderr.
// With ZOR_BENCH_PERF set to "CONTROL,ACK", the paths of perf record's
// control and acknowledgement fifos (perf record -D -1 --control
// fifo:CONTROL,ACK), perf counts only the entries: the first entry of a
// process started for one, or the warm entries of the benchmark's own.
#include <benchmark/benchmark.h>

#include <malloc.h>
#include <stdio.h>
#include <sys/resource.h>
#include <time.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <system_error>
#include <tuple>
#include <utility>
#include <vector>

#include "bench/support/game_folder.h"
#include "bench/support/headless_window.h"
#include "game/game.h"
#include "game/gamememory.h"
#include "game/modeflowpart.h"
#include "graphics/allgeo.h"
#include "graphics/loadobserver.h"
#include "graphics/picture.h"
#include "modebase/commongeneral.h"
#include "modebase/modenumbers.h"
#include "savedata/systemfile.h"

namespace {

constexpr int kW = 800, kH = 600;

struct Load {
  std::string name, folder;
  bool hasFolder = false;
  int keep256 = 0;
};

void Note(void* data, const char* name, const char* folder, int keep256) {
  auto* loads = static_cast<std::vector<Load>*>(data);
  loads->push_back({name, folder ? folder : "", folder != nullptr, keep256});
}

// CPU seconds of the calling thread: a machine busy with other work slows
// the wall clock of both sides unevenly, not the work they do.
double ThreadSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Page faults of the process so far (first touches of new memory).
double Faults() {
  rusage use{};
  getrusage(RUSAGE_SELF, &use);
  return static_cast<double>(use.ru_minflt + use.ru_majflt);
}

double Median(std::vector<double> v) {
  std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2), v.end());
  return v[v.size() / 2];
}

// Bytes the allocator holds from the system: its heap and its own mappings.
double HeapBytes() {
  const struct mallinfo2 info = ::mallinfo2();
  return static_cast<double>(info.arena + info.hblkhd);
}

// The reserve the program makes at start, before the game (once a
// process).
std::unique_ptr<gamememory::Reserve>& Reserve() {
  static std::unique_ptr<gamememory::Reserve> reserve;
  return reserve;
}

// ZOR_BENCH_RESERVE "on" makes the reserve whatever a page costs, "off"
// never (as where a page costs nothing); otherwise it decides as the
// program does.
void StartAsTheProgramDoes() {
  if (Reserve()) return;
  platform::ReservePlan plan = gamememory::PlanFor(kW, kH);
  const char* force = std::getenv("ZOR_BENCH_RESERVE");
  if (force && std::strcmp(force, "on") == 0) plan.worthMs = 0;
  if (force && std::strcmp(force, "off") == 0) plan.pageCostNs = 0;
  Reserve() = std::make_unique<gamememory::Reserve>(plan, plan.largestEntry);
}

// What one entry into a screen took and read.
struct Entry {
  double seconds = 0, decodeSeconds = 0, framePeriod = 0, faults = 0, heap = 0;
  size_t pictures = 0, decodes = 0;
  bool ok = false;
};

// Makes a new game, enters the screen once and, with decode set, times
// decoding each picture file the entry read once more.
// Sends perf a command through the fifos of ZOR_BENCH_PERF and waits for
// its answer; nothing when the variable is not set.
void TellPerf(const char* command) {
  const char* fifos = std::getenv("ZOR_BENCH_PERF");
  const char* comma = fifos ? std::strchr(fifos, ',') : nullptr;
  if (!comma) return;
  const std::string control(fifos, comma), ack(comma + 1);
  if (FILE* out = std::fopen(control.c_str(), "w")) {
    std::fputs(command, out);
    std::fclose(out);
  }
  if (FILE* in = std::fopen(ack.c_str(), "r")) {
    char line[16];
    std::fgets(line, sizeof line, in);
    std::fclose(in);
  }
}

// Enters the screen and runs the next frame, as the frame loop does after
// a change of mode: the mode's step, then its drawing (during an enter
// fade, the fade's first blend).
void EnterAndDraw(CGame& game, CCommonGeneral* screen, int mode) {
  game.Modes().SetNextMode(mode);
  game.Modes().ChangeMode();
  screen->GeneralCalcu();
  screen->GeneralPrint();
  benchmark::ClobberMemory();
}

Entry EnterOnce(platform::Window* window, int mode, bool decode) {
  Entry out;
  CCommonSystemFile systemFile;
  auto game = std::make_unique<CGame>(window, &systemFile, kW, kH, 32);
  game->Init();
  game->CreateModes();
  out.framePeriod = game->GetFrameTime() * 1e-3;
  // The three heroines the sample's story puts on the circle before it
  // opens it (variables 125 to 127).
  for (int v = 125; v <= 127; ++v) game->SetVar(v, 1);
  // The logos play while the reserve's pages are written.
  Reserve()->Wait();
  // In the game the frame has been drawn many times before a screen is
  // entered (the logos come first); a new game's frame is fresh memory.
  // Writing it once here, untimed and with the zeros it holds, keeps the
  // first touch of its pages out of the entry's time.
  CAllGeo::BoxFill(0, 0, kW, kH, 0, 0, 0);
  CCommonGeneral* screen = game->Modes().GetMode(mode);
  if (!screen) return out;
  std::vector<Load> loads;
  SetPictureLoadObserver(Note, &loads);
  const double faults = Faults();
  const double heapBefore = HeapBytes();
  // perf counts the first entry of a fresh process, or the warm entries
  // (all but the first) of the benchmark's own.
  static int entered = 0;
  const bool profiled = entered++ > 0 || !decode;
  if (profiled) TellPerf("enable\n");
  const double a = ThreadSeconds();
  EnterAndDraw(*game, screen, mode);
  const double b = ThreadSeconds();
  if (profiled) TellPerf("disable\n");
  out.faults = Faults() - faults;
  out.heap = HeapBytes() - heapBefore;
  SetPictureLoadObserver(nullptr, nullptr);
  out.seconds = b - a;
  out.decodes = loads.size();
  // Each file once, in the order the entry first read it.
  std::vector<Load> files;
  std::set<std::tuple<std::string, std::string, bool, int>> seen;
  for (const Load& l : loads)
    if (seen.insert({l.name, l.folder, l.hasFolder, l.keep256}).second) files.push_back(l);
  out.pictures = files.size();
  if (decode) {
    // The decode alone: each file read again into a picture that already
    // holds a block of its size (read once before, not timed).
    std::vector<std::unique_ptr<CPicture>> decoded;
    auto decodeAll = [&] {
      for (size_t i = 0; i < files.size(); ++i) {
        const Load& l = files[i];
        decoded[i]->ClearName();
        decoded[i]->LoadDWQ(l.name.c_str(), l.keep256, l.hasFolder ? l.folder.c_str() : nullptr);
      }
      benchmark::ClobberMemory();
    };
    for (size_t i = 0; i < files.size(); ++i) decoded.push_back(std::make_unique<CPicture>());
    decodeAll();
    const double c = ThreadSeconds();
    decodeAll();
    out.decodeSeconds = ThreadSeconds() - c;
  }
  if (std::getenv("ZOR_BENCH_TRACE")) {
    std::fprintf(stderr, "mode %d entry %.2f ms decode %.2f ms:", mode, out.seconds * 1e3,
                 out.decodeSeconds * 1e3);
    for (const Load& l : loads) std::fprintf(stderr, " %s", l.name.c_str());
    std::fprintf(stderr, "\n");
  }
  game.reset();
  out.ok = true;
  return out;
}

// Set in a process this benchmark started to time one first entry.
constexpr const char* kFreshEnv = "ZOR_SCREEN_ENTRY_FRESH";
constexpr int kFreshRuns = 5;
constexpr const char* kFreshTag = "fresh_entry_seconds ";

// One first entry in a new process.
struct FreshEntry {
  double seconds = 0, faults = 0, heap = 0;
};

// The first entry into the screen in kFreshRuns new processes of this
// binary; empty when they cannot be run.
std::vector<FreshEntry> FreshEntries(int mode) {
  std::vector<FreshEntry> out;
  std::error_code error;
  // The path of this binary (in the shell popen starts, /proc/self/exe
  // names the shell).
  const std::string self = std::filesystem::read_symlink("/proc/self/exe", error).string();
  if (error) return {};
  for (int run = 0; run < kFreshRuns; ++run) {
    const std::string command = std::string(kFreshEnv) + "=" + std::to_string(mode) +
                                " '" + self + "' --benchmark_filter='^ScreenEntry/mode:" +
                                std::to_string(mode) + "/' 2>/dev/null";
    FILE* child = ::popen(command.c_str(), "r");
    if (!child) return {};
    char line[256];
    FreshEntry e{-1, 0, 0};
    while (std::fgets(line, sizeof line, child))
      if (std::strncmp(line, kFreshTag, std::strlen(kFreshTag)) == 0 &&
          std::sscanf(line + std::strlen(kFreshTag), "%lf %lf %lf", &e.seconds, &e.faults,
                      &e.heap) != 3)
        e.seconds = -1;
    if (::pclose(child) != 0 || e.seconds < 0) return {};
    out.push_back(e);
  }
  return out;
}

void ScreenEntry(benchmark::State& state) {
  const int mode = static_cast<int>(state.range(0));
  const char* fresh = std::getenv(kFreshEnv);
  {
    benchsupport::GameFolder folder(state);
    if (!folder.Ok()) return;
    if (!folder.CopyGame(state, ZOR_DEMO_GAME)) return;
    platform::Window* window = benchsupport::HeadlessWindow(kW, kH);
    // After the host, as in the program: the reserve's worker writes its
    // verdict to the host's debug output.
    StartAsTheProgramDoes();
    if (fresh) {
      // A process started by FreshEntries: one entry, its time on stdout.
      const Entry e = EnterOnce(window, mode, false);
      if (e.ok) std::printf("%s%.9f %.0f %.0f\n", kFreshTag, e.seconds, e.faults, e.heap);
      std::fflush(stdout);
    } else {
      std::vector<double> entries, decodes, faults;
      Entry last;
      for (auto _ : state) {
        last = EnterOnce(window, mode, true);
        if (!last.ok) {
          state.SkipWithError("the sample has no such screen");
          return;
        }
        entries.push_back(last.seconds);
        decodes.push_back(last.decodeSeconds);
        faults.push_back(last.faults);
        state.SetIterationTime(last.seconds);
      }
      if (entries.empty()) return;
      const double entry = Median(entries), decode = Median(decodes);
      const double warm =
          entries.size() > 1 ? Median({entries.begin() + 1, entries.end()}) : entry;
      state.counters["reference_us"] = decode * 1e6;
      state.counters["ratio"] = decode > 0 ? entry / decode : 0;
      state.counters["frame_share"] = last.framePeriod > 0 ? entry / last.framePeriod : 0;
      state.counters["pictures"] = static_cast<double>(last.pictures);
      state.counters["decodes"] = static_cast<double>(last.decodes);
      // perf profiles the warm entries of this process, not the new ones.
      ::unsetenv("ZOR_BENCH_PERF");
      std::vector<double> first, firstFaults, firstHeap;
      for (const FreshEntry& e : FreshEntries(mode)) {
        first.push_back(e.seconds);
        firstFaults.push_back(e.faults);
        firstHeap.push_back(e.heap);
      }
      if (first.empty()) {
        state.SkipWithError("the first entries in new processes could not be run");
        return;
      }
      state.counters["first_us"] = Median(first) * 1e6;
      state.counters["faults"] =
          faults.size() > 1 ? Median({faults.begin() + 1, faults.end()}) : faults.front();
      state.counters["first_faults"] = Median(firstFaults);
      state.counters["first_heap_growth_mb"] = Median(firstHeap) / double(1 << 20);
      state.counters["first_ratio"] = warm > 0 ? Median(first) / warm : 0;
      state.counters["first_frame_share"] =
          last.framePeriod > 0 ? Median(first) / last.framePeriod : 0;
    }
  }
  // The process started for one first entry ends here, its folder removed.
  if (fresh) std::_Exit(0);
}
BENCHMARK(ScreenEntry)
    ->ArgName("mode")
    ->Arg(modenumber::kTitle)
    ->Arg(modenumber::kSelectHeroin)
    ->Arg(modenumber::kSelectChart)
    ->Arg(modenumber::kSelectCG)
    ->Arg(modenumber::kSave)
    ->Arg(modenumber::kLoad)
    ->Arg(modenumber::kConfig)
    ->Arg(modenumber::kSelectPlace)
    ->UseManualTime()
    ->Iterations(15);

// The program's path through its screens in one process: the logos, the
// title, then each screen the reserve serves in the order of its table
// (gamememory::kServedScreens), each entered once as the frame loop does
// (the mode's step and drawing of the next frame, as in ScreenEntry) and
// drawn for a few frames more. kFreshRuns new processes run it with the
// reserve (ZOR_BENCH_RESERVE=on) and as many without it (off: its shares
// freed untouched, the allocator's settings kept), the reference.
// "title_peak_on_mb" and "title_peak_off_mb" are the processes' peak
// resident memory from the start to the title (VmHWM once the title has
// been drawn, the medians), "title_addition_mb" their difference;
// "peak_rss_on_mb" and "peak_rss_off_mb" the peak after the first entries
// (VmHWM at the end), "reserve_addition_mb" their difference: what the
// reserve adds to the program's peak;
// "end_rss_on_mb" and "end_rss_off_mb" the resident memory after the path
// (the reserve's pages given back by then); "reserve_mb" the shares'
// size. "slowest_first_on_ms" and "slowest_first_off_ms" are the slowest
// first entry of the path (medians over the processes),
// "first_faults_on" and "first_faults_off" the page faults of all its
// first entries (medians).
constexpr const char* kPathEnv = "ZOR_SERVED_PATH";
constexpr const char* kPathTag = "served_path ";

// A field of /proc/self/status in kB ("VmHWM:", "VmRSS:"); 0 when missing.
double StatusKb(const char* key) {
  FILE* status = std::fopen("/proc/self/status", "r");
  if (!status) return 0;
  char line[256];
  double kb = 0;
  const size_t length = std::strlen(key);
  while (std::fgets(line, sizeof line, status))
    if (std::strncmp(line, key, length) == 0) kb = std::atof(line + length);
  std::fclose(status);
  return kb;
}

// One process's path: the slowest entry (s), the faults of all entries,
// the peak and the final resident memory (kB).
struct PathRun {
  double slowest = 0, faults = 0, titlePeakKb = 0, peakKb = 0, endKb = 0;
};

// Walks the path in this process (started by ServedScreensPath) and prints
// what it measured on stdout.
void WalkServedPath(platform::Window* window) {
  CCommonSystemFile systemFile;
  auto game = std::make_unique<CGame>(window, &systemFile, kW, kH, 32);
  game->Init();
  game->CreateModes();
  for (int v = 125; v <= 127; ++v) game->SetVar(v, 1);
  Reserve()->Wait();
  CAllGeo::BoxFill(0, 0, kW, kH, 0, 0, 0);
  std::vector<int> path = {modenumber::kLogo};
  for (const gamememory::ServedScreen& served : gamememory::kServedScreens) path.push_back(served.mode);
  PathRun run;
  for (int mode : path) {
    CCommonGeneral* screen = game->Modes().GetMode(mode);
    if (!screen) return;
    const double faults = Faults();
    const double a = ThreadSeconds();
    EnterAndDraw(*game, screen, mode);
    run.slowest = std::max(run.slowest, ThreadSeconds() - a);
    run.faults += Faults() - faults;
    if (std::getenv("ZOR_BENCH_TRACE"))
      std::fprintf(stderr, "path mode %d entry %.2f ms faults %.0f rss %.0f kB\n", mode,
                   (ThreadSeconds() - a) * 1e3, Faults() - faults, StatusKb("VmRSS:"));
    for (int frame = 0; frame < 5; ++frame) {
      screen->GeneralCalcu();
      screen->GeneralPrint();
    }
    if (mode == modenumber::kTitle) run.titlePeakKb = StatusKb("VmHWM:");
  }
  std::printf("%s%.9f %.0f %.0f %.0f %.0f\n", kPathTag, run.slowest, run.faults, run.titlePeakKb,
              StatusKb("VmHWM:"), StatusKb("VmRSS:"));
  std::fflush(stdout);
}

// The path in kFreshRuns new processes with the reserve on or off; empty
// when they cannot be run.
std::vector<PathRun> PathRuns(const char* reserve) {
  std::vector<PathRun> out;
  std::error_code error;
  const std::string self = std::filesystem::read_symlink("/proc/self/exe", error).string();
  if (error) return {};
  for (int run = 0; run < kFreshRuns; ++run) {
    const std::string command = std::string(kPathEnv) + "=1 ZOR_BENCH_RESERVE=" + reserve + " '" +
                                self + "' --benchmark_filter='^ServedScreensPath' 2>/dev/null";
    FILE* child = ::popen(command.c_str(), "r");
    if (!child) return {};
    char line[256];
    PathRun r{-1, 0, 0, 0, 0};
    while (std::fgets(line, sizeof line, child))
      if (std::strncmp(line, kPathTag, std::strlen(kPathTag)) == 0 &&
          std::sscanf(line + std::strlen(kPathTag), "%lf %lf %lf %lf %lf", &r.slowest, &r.faults,
                      &r.titlePeakKb, &r.peakKb, &r.endKb) != 5)
        r.slowest = -1;
    if (::pclose(child) != 0 || r.slowest < 0) return {};
    out.push_back(r);
  }
  return out;
}

void ServedScreensPath(benchmark::State& state) {
  const bool walk = std::getenv(kPathEnv) != nullptr;
  {
    benchsupport::GameFolder folder(state);
    if (!folder.Ok()) return;
    if (!folder.CopyGame(state, ZOR_DEMO_GAME)) return;
    platform::Window* window = benchsupport::HeadlessWindow(kW, kH);
    if (walk) {
      StartAsTheProgramDoes();
      WalkServedPath(window);
    } else {
      std::vector<PathRun> on, off;
      for (auto _ : state) {
        on = PathRuns("on");
        off = PathRuns("off");
        if (on.empty() || off.empty()) {
          state.SkipWithError("the paths in new processes could not be run");
          return;
        }
        std::vector<double> slowest;
        for (const PathRun& r : on) slowest.push_back(r.slowest);
        state.SetIterationTime(Median(slowest));
      }
      auto median = [](const std::vector<PathRun>& runs, double PathRun::*field) {
        std::vector<double> v;
        for (const PathRun& r : runs) v.push_back(r.*field);
        return Median(v);
      };
      const double mb = 1.0 / 1024;
      state.counters["title_peak_on_mb"] = median(on, &PathRun::titlePeakKb) * mb;
      state.counters["title_peak_off_mb"] = median(off, &PathRun::titlePeakKb) * mb;
      state.counters["title_addition_mb"] =
          (median(on, &PathRun::titlePeakKb) - median(off, &PathRun::titlePeakKb)) * mb;
      state.counters["peak_rss_on_mb"] = median(on, &PathRun::peakKb) * mb;
      state.counters["peak_rss_off_mb"] = median(off, &PathRun::peakKb) * mb;
      state.counters["reserve_addition_mb"] =
          (median(on, &PathRun::peakKb) - median(off, &PathRun::peakKb)) * mb;
      state.counters["end_rss_on_mb"] = median(on, &PathRun::endKb) * mb;
      state.counters["end_rss_off_mb"] = median(off, &PathRun::endKb) * mb;
      state.counters["slowest_first_on_ms"] = median(on, &PathRun::slowest) * 1e3;
      state.counters["slowest_first_off_ms"] = median(off, &PathRun::slowest) * 1e3;
      state.counters["first_faults_on"] = median(on, &PathRun::faults);
      state.counters["first_faults_off"] = median(off, &PathRun::faults);
      state.counters["reserve_mb"] = static_cast<double>(gamememory::PlanFor(kW, kH).Bytes()) / double(1 << 20);
    }
  }
  if (walk) std::_Exit(0);
}
BENCHMARK(ServedScreensPath)->UseManualTime()->Iterations(1);

// The reserve's decision as the program makes it at start, at the sample's
// screen size: its label is the verdict (on or off, and why);
// "page_cost_us" what a page's first touches cost here (the worker's
// measure), "largest_entry_ms" what they cost the largest first entry,
// "worth_ms" the least that makes the reserve, "reserve_on" 1 or 0,
// "worker_cpu_ms" the CPU the worker took (measure and writes) and
// "reserve_mb" the memory it holds written.
void MemoryReserveDecision(benchmark::State& state) {
  benchsupport::HeadlessWindow(kW, kH);
  const platform::ReservePlan plan = gamememory::PlanFor(kW, kH);
  double cost = 0, cpu = 0;
  bool on = false;
  std::string verdict;
  for (auto _ : state) {
    rusage before{}, after{};
    getrusage(RUSAGE_SELF, &before);
    platform::MemoryReserve reserve(plan);
    reserve.Wait();
    getrusage(RUSAGE_SELF, &after);
    auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec * 1e-6; };
    cpu = seconds(after.ru_utime) + seconds(after.ru_stime) - seconds(before.ru_utime) -
          seconds(before.ru_stime);
    cost = reserve.PageCostNs();
    on = reserve.GetState() == platform::MemoryReserve::State::kOn;
    verdict = reserve.Verdict();
    state.SetIterationTime(cpu);
    // Its pages go back, as once the screens it serves are entered, so
    // the next iteration's reserve is new memory again.
    reserve.GiveBack(0);
  }
  state.SetLabel(verdict);
  state.counters["page_cost_us"] = cost * 1e-3;
  state.counters["largest_entry_ms"] = platform::FirstTouchMs(cost, plan.largestEntry);
  state.counters["worth_ms"] = plan.worthMs;
  state.counters["reserve_on"] = on ? 1 : 0;
  state.counters["worker_cpu_ms"] = cpu * 1e3;
  state.counters["reserve_mb"] = on ? static_cast<double>(plan.Bytes()) / double(1 << 20) : 0;
}
BENCHMARK(MemoryReserveDecision)->UseManualTime()->Iterations(3);

}  // namespace
