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
# Each tree is a preset of CMakePresets.json (README.md, "Trees"): a
# developer configures, builds and tests any of them with
# `cmake --preset T && cmake --build --preset T && ctest --preset T`.
# Every tree links with lld and is a unity build (sixteen sources a unit:
# the headers they share are read once per unit, and a file-local name two
# sources of one target share fails in every tree); the sanitized trees keep
# line tables alone as debug information (-g1), which still name each file,
# line and function in a report and compile a fifth faster.

# The benchmarks are built and run by the optimised tree alone. The
# sanitized tree is built with clang, which compiles it in about a third
# less time than GCC; GCC builds the ThreadSanitizer and optimised trees.
stage "sanitized tree: build"
cmake --preset test
cmake --build --preset test -j "$jobs"
stage "sanitized tree: tests"
ctest --preset test -j "$jobs"

# The music streams run worker threads, the game's handshake waits across
# two threads, the memory reserve faults pages in on a worker, and the
# FreeType glyphs find their faces on one: their tests, and the program on
# the sample game, also run under ThreadSanitizer.
# The sample game is the one the sanitized tree built (a build of it
# makes the same bytes with any build of the tools).
stage "ThreadSanitizer tree: build and tests"
cmake --preset tsan
cmake --build --preset tsan -j "$jobs"
rm -rf build/tsan/demo-game && cp -a build/test/demo-game build/tsan/demo-game
ctest --preset tsan -j "$jobs"

# The optimised build must compile cleanly too, tests and benchmarks with it
# (it is what ./run.sh and the benchmarks use, and some warnings appear only
# with optimisation). Its test binaries pass whole (optimised code reads
# memory that nobody wrote differently), and every entry the sanitized tree
# left runs here: each test case alone and the scripted end-to-end runs,
# which the optimised programs run many times faster.
stage "optimised tree: build"
cmake --preset release
cmake --build --preset release -j "$jobs"
stage "optimised tree: tests"
ctest --preset release -j "$jobs"
stage "optimised tree: benchmarks"
# Every benchmark binary once, each benchmark for the shortest time: one
# whose set-up fails exits non-zero and fails here.
ctest --preset bench -j "$jobs"

stage "fuzz tree: build"
cmake --preset fuzz
cmake --build --preset fuzz -j "$jobs"
# The fuzz runs share a fixed time (ZOR_FUZZ_TOTAL seconds, 120 without
# it) over the machine's cores, each after its seeds.
fuzzers=$(ctest --preset fuzz -N | grep -c 'Test *#')
ZOR_FUZZ_SECONDS=$(( ${ZOR_FUZZ_TOTAL:-120} * jobs / fuzzers ))
[ "$ZOR_FUZZ_SECONDS" -ge 1 ] || ZOR_FUZZ_SECONDS=1
export ZOR_FUZZ_SECONDS
stage "fuzz runs"
ctest --preset fuzz -j "$jobs"
stage "done"
