#!/usr/bin/env bash
# start_end.sh [BUILD_DIR] [REPETITIONS] [GAME_DIR]
# How long the player waits at the start and at the end of the whole
# program on the sample game, in a window under Xvfb. bench_start_end_watch
# starts the program and reads its window every millisecond; each run is
# timed from the moment the program is started:
#   window shown     the game's window is on the screen;
#   first drawn      the window shows what the game drew (not the white
#                    start frame, "Initializing..", nor the screen's
#                    pattern a window not yet drawn lets through; the
#                    sample's first frame is black, which a window the
#                    display fills black before the game draws shows too);
#   white shown      how long the white start frame was on the screen;
# and, 2 s later, from the moment the window is closed as with its close
# button (the window manager's WM_DELETE_WINDOW, which the title's QUIT
# leads to as well):
#   window gone      the window has left the screen;
#   process ended    the program has ended (the system file written and
#                    synced on the way).
# Prints each figure's median over REPETITIONS runs (5 by default), the
# slowest, every run, and the load average. Exits with 77 where Xvfb is
# missing.
set -euo pipefail
xvfb_run=$(cd "$(dirname "$0")/../../tests/support" && pwd)/xvfb.sh
inside=0
if [ "${1:-}" = --inside ]; then inside=1; shift; fi
build=${1:-build/release} reps=${2:-5} game=${3:-$build/demo-game}
program=$build/bin/zorgame watch=$build/bench/bench_start_end_watch
for f in "$program" "$watch"; do [ -x "$f" ] || { echo "start_end.sh: $f is not built"; exit 1; }; done
[ -d "$game" ] || { echo "start_end.sh: $game is not built"; exit 1; }
if [ "$inside" = 0 ]; then
  command -v Xvfb >/dev/null || { echo "start_end.sh: Xvfb is not installed"; exit 77; }
  exec bash "$xvfb_run" "-screen 0 1024x768x24" bash "$0" --inside "$build" "$reps" "$game"
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
printf '1 move -5 700\n' >"$work/still.input"
names=(shown drawn white gone ended)
declare -A runs
for ((i = 0; i < reps; i++)); do
  run=$work/run$i
  mkdir -p -m 700 "$run/xdg"
  cp -r "$game" "$run/game"
  # The first start writes the system file; its "not found" box would wait.
  XDG_RUNTIME_DIR=$run/xdg "$program" "$run/game" --headless --frames 1 >/dev/null 2>&1
  XDG_RUNTIME_DIR=$run/xdg SDL_AUDIODRIVER=dummy "$watch" 2 "$program" "$run/game" \
    --input "$work/still.input" >"$run/times" 2>"$run/out" ||
    { echo "start_end.sh: run $i failed"; cat "$run/out"; exit 1; }
  [ "$(awk '$1 == "status" { print $2 }' "$run/times")" = 0 ] ||
    { echo "start_end.sh: run $i ended with a failure"; cat "$run/out"; exit 1; }
  for n in "${names[@]}"; do runs[$n]+="$(awk -v n="$n" '$1 == n { print $2 }' "$run/times") "; done
done
stat() { printf '%s\n' $1 | sort -n | awk '{ v[NR] = $1 } END { printf "%10s %10s", (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2, v[NR] }'; }
printf '%-16s %10s %10s   %s\n' figure "median ms" "max ms" runs
labels=("window shown" "first drawn" "white shown" "window gone" "process ended")
for k in "${!names[@]}"; do
  printf '%-16s %s   %s\n' "${labels[$k]}" "$(stat "${runs[${names[$k]}]}")" "${runs[${names[$k]}]}"
done
echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)"
