// Benchmarks for checking the ratio tables bench_main.cpp prints after the
// runs (ratio_tables_check.py reads them back): one that times itself and
// leaves three times as much work untimed, at both screen sizes, and one
// read by its CPU time, beside light stand-ins that carry the names of the
// screen copies the tables are read against.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <string>
#include <vector>

#include "bench/support/screen_twins.h"

namespace {

// Keeps the processor busy for `seconds` of the steady clock.
void Spin(double seconds) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  unsigned long spins = 0;
  while (std::chrono::steady_clock::now() < end) benchmark::DoNotOptimize(++spins);
}

// A copy of 256 KiB under the name of a screen copy: the tables need only
// the names and the times.
void StandIn(benchmark::State& state) {
  std::vector<unsigned char> from(size_t{256} << 10, 1), to(from.size());
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), from.size());
    benchmark::DoNotOptimize(to.data());
    benchmark::ClobberMemory();
  }
}

// Gives 1 ms a frame at 800 x 600 and 3 ms at 1920 x 1080 as its own time,
// after untimed work three times as long.
void SelfTimed(benchmark::State& state) {
  const double given = benchsupport::ScreenW() == 800 ? 1e-3 : 3e-3;
  for (auto _ : state) {
    Spin(3 * given);
    state.SetIterationTime(given);
  }
}

// Read by its CPU time.
void Spun(benchmark::State& state) {
  for (auto _ : state) Spin(2e-4);
}

const bool registered = [] {
  benchmark::RegisterBenchmark("benchsupport::Memcpy", StandIn)->Arg(1920000);
  benchmark::RegisterBenchmark("benchsupport::ColdMemcpy", StandIn)->Arg(1920000)->Arg(8294400);
  benchmark::RegisterBenchmark("SelfTimed", SelfTimed)->UseManualTime()->Iterations(2);
  benchmark::RegisterBenchmark((std::string(benchsupport::kLargeScreenPrefix) + "SelfTimed").c_str(),
                               [](benchmark::State& state) {
                                 benchsupport::CurrentScreen() = {1920, 1080};
                                 SelfTimed(state);
                                 benchsupport::CurrentScreen() = {};
                               })
      ->UseManualTime()
      ->Iterations(2);
  benchmark::RegisterBenchmark("Spun", Spun);
  return true;
}();

}  // namespace
