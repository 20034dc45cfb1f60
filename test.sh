#!/usr/bin/env bash
# Installs what is missing, builds with AddressSanitizer and
# UndefinedBehaviorSanitizer, and runs every test through CTest: each case
# alone, and each test binary whole in one process (label "whole"). Then the
# threaded tests under ThreadSanitizer; the optimised build with its tests,
# each test binary run whole, and each benchmark binary run once briefly
# (label "bench"); and the fuzz targets built with clang, each run briefly,
# also through CTest. What each stage takes on two cores, and what keeps it
# short: README.md, "CI time" (the sanitized tree's build and its tests
# are the longest stages).
set -euo pipefail
cd "$(dirname "$0")"
source scripts/deps.sh
zor_install_deps test

scripts/check_fence.sh

jobs=$(nproc)
# Every tree links with lld, and the sanitized trees keep line tables
# alone as debug information (-g1): their reports still name each file,
# line and function, and their objects compile a fifth faster.
link=(-DCMAKE_EXE_LINKER_FLAGS=-fuse-ld=lld -DCMAKE_SHARED_LINKER_FLAGS=-fuse-ld=lld
      -DCMAKE_MODULE_LINKER_FLAGS=-fuse-ld=lld)
lines=(-DCMAKE_C_FLAGS_DEBUG=-g1 -DCMAKE_CXX_FLAGS_DEBUG=-g1)

# The benchmarks are built and run by the optimised tree alone.
cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DZOR_SANITIZE=ON -DZOR_BENCH=OFF \
  "${link[@]}" "${lines[@]}"
cmake --build build/test -j "$jobs"
ctest --test-dir build/test -j "$jobs" --output-on-failure --timeout 600

# The music streams run worker threads, the game's handshake waits across
# two threads, the memory reserve faults pages in on a worker, and the
# FreeType glyphs find their faces on one: their tests, and the program on
# the sample game, also run under ThreadSanitizer.
# The sample game is the one the sanitized tree built (a build of it
# makes the same bytes with any build of the tools).
cmake -S . -B build/tsan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DZOR_TSAN=ON -DZOR_BENCH=OFF \
  "${link[@]}" "${lines[@]}"
cmake --build build/tsan -j "$jobs" --target test_music test_gamethread test_platform test_platform_freetype zorgame
rm -rf build/tsan/demo-game && cp -a build/test/demo-game build/tsan/demo-game
TSAN_OPTIONS=halt_on_error=1 ctest --test-dir build/tsan -j "$jobs" --output-on-failure \
  -R '^(Bgm|Music|SpectrumPrint|FastFourierTransform|GameThread|MemoryReserve\.FaultsIn|FreeType|app\.(headless_run_writes_screenshot|demo_debug_mode)$)'

# The optimised build must compile cleanly too, tests and benchmarks with it
# (it is what ./run.sh and the benchmarks use, and some warnings appear only
# with optimisation), and its test binaries pass whole: optimised code reads
# memory that nobody wrote differently.
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DZOR_TESTS=ON -DZOR_BENCH=ON "${link[@]}"
cmake --build build/release -j "$jobs"
ctest --test-dir build/release -j "$jobs" --output-on-failure --timeout 600 -L whole
# Every benchmark binary once, each benchmark for the shortest time: one
# whose set-up fails exits non-zero and fails here.
ctest --test-dir build/release -j "$jobs" --output-on-failure --timeout 600 -L bench

cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=Debug \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DZOR_SANITIZE=ON -DZOR_FUZZ=ON -DZOR_TESTS=OFF -DZOR_BENCH=OFF "${link[@]}" "${lines[@]}"
cmake --build build/fuzz -j "$jobs" --target fuzzers
# The fuzz runs share a fixed time (ZOR_FUZZ_TOTAL seconds, 120 without
# it) over the machine's cores, each after its seeds.
fuzzers=$(ctest --test-dir build/fuzz -N -R '^fuzz\.' | grep -c 'Test *#')
ZOR_FUZZ_SECONDS=$(( ${ZOR_FUZZ_TOTAL:-120} * jobs / fuzzers ))
[ "$ZOR_FUZZ_SECONDS" -ge 1 ] || ZOR_FUZZ_SECONDS=1
export ZOR_FUZZ_SECONDS
ctest --test-dir build/fuzz -j "$jobs" --output-on-failure -R '^fuzz\.'
