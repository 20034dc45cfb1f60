#!/usr/bin/env bash
# Installs what is missing, builds the program and the sample game, and
# starts it: in a window when there is a display, otherwise headless for 150
# frames with a screenshot.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/deps.sh
zor_install_deps

# Playing needs neither the tests nor the benchmarks (./test.sh builds them).
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DZOR_TESTS=OFF -DZOR_BENCH=OFF
cmake --build build/release -j "$(nproc)" --target zorgame demo

# The player's own copy of the sample, apart from build/release/demo-game,
# which the tests copy: zor-build brings it up to date and keeps what the
# player saved in it; the movie is added as the sample's build adds it.
game=build/sample-game
build/release/bin/zor-build demo "$game"
if [ -f build/release/demo-game/movie/default.wmv ]; then
  mkdir -p "$game/movie"
  cp build/release/demo-game/movie/default.wmv "$game/movie/"
fi
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec build/release/bin/zorgame "$game" "$@"
fi
echo "No display: running headless for 150 frames."
build/release/bin/zorgame "$game" --headless --real-fonts --frames 150 --screenshot build/release/screenshot.png "$@"
