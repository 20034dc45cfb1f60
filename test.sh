#!/usr/bin/env bash
# Installs what is missing, builds with AddressSanitizer and
# UndefinedBehaviorSanitizer, and runs there each test binary whole in one
# process (label "whole") and the end-to-end runs that end the program by a
# fault, a signal or a failed save (labels "sanitized" and "both"). Then the
# threaded tests under ThreadSanitizer; then the optimised build with its
# tests and benchmarks, where every other entry runs: each test case alone,
# each test binary whole again, the scripted end-to-end runs, and each
# benchmark binary once briefly (label "bench"); and the fuzz targets built
# with clang, each run briefly, also through CTest. Every CTest entry runs
# in one tree at least. Each stage prints the time it starts. What each
# stage takes on two cores, and what keeps it short: README.md, "CI time".
set -euo pipefail
cd "$(dirname "$0")"
start=$SECONDS
stage() { echo "== $(date -u +%H:%M:%S) +$(( (SECONDS - start) / 60 )) min: $*"; }
stage "packages and fence check"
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
# Every tree is a unity build: each target's sources are compiled sixteen to
# a unit, so the headers they share are read once per unit instead of once
# per source (the sources that define the same file-local names as another
# are listed apart in their folder's CMakeLists.txt).
unity=(-DCMAKE_UNITY_BUILD=ON -DCMAKE_UNITY_BUILD_BATCH_SIZE=16)

# The benchmarks are built and run by the optimised tree alone. The
# sanitized tree is built with clang, which compiles it in about a third
# less time than GCC; GCC builds the ThreadSanitizer and optimised trees.
stage "sanitized tree: build"
cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DZOR_SANITIZE=ON -DZOR_BENCH=OFF \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ "${link[@]}" "${lines[@]}" "${unity[@]}"
cmake --build build/test -j "$jobs"
stage "sanitized tree: tests"
ctest --test-dir build/test -j "$jobs" --output-on-failure --timeout 600 -L '^(whole|sanitized|both)$'

# The music streams run worker threads, the game's handshake waits across
# two threads, the memory reserve faults pages in on a worker, and the
# FreeType glyphs find their faces on one: their tests, and the program on
# the sample game, also run under ThreadSanitizer.
# The sample game is the one the sanitized tree built (a build of it
# makes the same bytes with any build of the tools).
stage "ThreadSanitizer tree: build and tests"
cmake -S . -B build/tsan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DZOR_TSAN=ON -DZOR_BENCH=OFF \
  "${link[@]}" "${lines[@]}" "${unity[@]}"
cmake --build build/tsan -j "$jobs" --target test_music test_gamethread test_platform test_platform_freetype zorgame
rm -rf build/tsan/demo-game && cp -a build/test/demo-game build/tsan/demo-game
TSAN_OPTIONS=halt_on_error=1 ctest --test-dir build/tsan -j "$jobs" --output-on-failure \
  -R '^(Bgm|Music|SpectrumPrint|FastFourierTransform|GameThread|MemoryReserve\.FaultsIn|FreeType|app\.(headless_run_writes_screenshot|demo_debug_mode)$)'

# The optimised build must compile cleanly too, tests and benchmarks with it
# (it is what ./run.sh and the benchmarks use, and some warnings appear only
# with optimisation). Its test binaries pass whole (optimised code reads
# memory that nobody wrote differently), and every entry the sanitized tree
# left runs here: each test case alone and the scripted end-to-end runs,
# which the optimised programs run many times faster.
stage "optimised tree: build"
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DZOR_TESTS=ON -DZOR_BENCH=ON "${link[@]}" "${unity[@]}"
cmake --build build/release -j "$jobs"
stage "optimised tree: tests"
ctest --test-dir build/release -j "$jobs" --output-on-failure --timeout 600 -LE '^(sanitized|bench)$'
stage "optimised tree: benchmarks"
# Every benchmark binary once, each benchmark for the shortest time: one
# whose set-up fails exits non-zero and fails here.
ctest --test-dir build/release -j "$jobs" --output-on-failure --timeout 600 -L bench

stage "fuzz tree: build"
cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=Debug \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DZOR_SANITIZE=ON -DZOR_FUZZ=ON -DZOR_TESTS=OFF -DZOR_BENCH=OFF "${link[@]}" "${lines[@]}" "${unity[@]}"
cmake --build build/fuzz -j "$jobs" --target fuzzers
# The fuzz runs share a fixed time (ZOR_FUZZ_TOTAL seconds, 120 without
# it) over the machine's cores, each after its seeds.
fuzzers=$(ctest --test-dir build/fuzz -N -R '^fuzz\.' | grep -c 'Test *#')
ZOR_FUZZ_SECONDS=$(( ${ZOR_FUZZ_TOTAL:-120} * jobs / fuzzers ))
[ "$ZOR_FUZZ_SECONDS" -ge 1 ] || ZOR_FUZZ_SECONDS=1
export ZOR_FUZZ_SECONDS
stage "fuzz runs"
ctest --test-dir build/fuzz -j "$jobs" --output-on-failure -R '^fuzz\.'
stage "done"
