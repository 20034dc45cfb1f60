#!/usr/bin/env bash
# idle_title.sh [BUILD_DIR] [REPETITIONS] [SECONDS] [GAME_DIR] [POINTER]
# The whole program on the sample game's title, in a window under Xvfb,
# beside a bare SDL program (bench_bare_window) presenting whole 800 x 600
# frames at the same 50 ms pace in a window of the same size. The title
# draws its whole frame every frame; the program's window uploads and shows
# only what changed, so with the pointer outside (POINTER "outside", the
# default) the still title shows nothing new after its first frames. With
# POINTER "over" the pointer rests on the window, away from the buttons,
# where the game's animated pointer changes a small band every frame. The
# runs alternate, program and bare program, REPETITIONS times (5 by
# default).
# Each run is measured over SECONDS (3 by default) from a moment each
# program names itself, however long a loaded machine makes it take to get
# there: the program runs with ZOR_MARKS set and prints "mark title" on
# stderr when its title is first entered, then the title's fade-in and the
# logos' last pictures settle for 1.5 seconds; the bare program prints
# "mark drawn" when its first frame is shown, then settles as long. The
# figure is the CPU time of the process's threads over the seconds, per
# frame at the pace both keep: each thread's time on a processor
# (/proc/PID/task/TID/schedstat) at the end less its time at the start, a
# thread that began in between counted from nothing; a thread that ended in
# between is named (its time is lost to the per-thread sum) and the
# process's own total from /proc/PID/stat (every thread's, in clock ticks)
# is printed beside it. Prints every run with the load average read as it
# ran, the medians, and the program's ratio to the bare one.
# GAME_DIR is the sample game, BUILD_DIR/demo-game by default.
# Exits with 77 where Xvfb or xdotool (which places the pointer) is
# missing. With DISPLAY set and IDLE_TITLE_DISPLAY=1 it runs on that
# display instead of starting Xvfb.
set -euo pipefail
xvfb_run=$(cd "$(dirname "$0")/../../tests/support" && pwd)/xvfb.sh
inside=0
if [ "${1:-}" = --inside ]; then inside=1; shift; fi
build=${1:-build/release} reps=${2:-5} seconds=${3:-3}
program=$build/bin/zorgame bare=$build/bench/bench_bare_window game=${4:-$build/demo-game}
pointer=${5:-outside}
# Seconds after the mark before the measure: the title's fade-in is over.
settle=1.5
# Seconds a run may take to reach its mark.
patience=60
case $pointer in
  outside) at="1279 1023" ;;  # the screen's corner, off the window
  over) at="640 300" ;;       # on the window, right of the buttons
  *) echo "idle_title.sh: POINTER is outside or over, not \"$pointer\""; exit 1 ;;
esac
for f in "$program" "$bare"; do [ -x "$f" ] || { echo "idle_title.sh: $f is not built"; exit 1; }; done
[ -d "$game" ] || { echo "idle_title.sh: $game is not built"; exit 1; }
if [ "$inside" = 0 ]; then
  command -v xdotool >/dev/null || { echo "idle_title.sh: xdotool is not installed"; exit 77; }
  if [ -n "${IDLE_TITLE_DISPLAY:-}" ] && [ -n "${DISPLAY:-}" ]; then
    exec bash "$0" --inside "$build" "$reps" "$seconds" "$game" "$pointer"
  fi
  command -v Xvfb >/dev/null || { echo "idle_title.sh: Xvfb is not installed"; exit 77; }
  exec bash "$xvfb_run" "-screen 0 1280x1024x24" bash "$0" --inside "$build" "$reps" "$seconds" "$game" \
    "$pointer"
fi
work=$(mktemp -d)
pid=
trap '[ -n "$pid" ] && kill -KILL "$pid" 2>/dev/null; rm -rf "$work"' EXIT

# threads PID FILE: "TID NANOSECONDS" for each thread of the process.
threads() {
  local t run rest tid
  : >"$2"
  for t in /proc/"$1"/task/*; do
    tid=${t##*/}
    read -r run rest <"$t/schedstat" 2>/dev/null && echo "$tid $run" >>"$2"
  done
}
# ticks PID: the process's user and system time in clock ticks, its ended
# threads' included.
ticks() { awk '{ sub(/^.*\) /, ""); print $12 + $13 }' /proc/"$1"/stat; }
# wait_mark PID LOG WORD: until the process has printed "mark WORD".
wait_mark() {
  local i
  for ((i = 0; i < patience * 20; i++)); do
    grep -q "mark $3" "$2" 2>/dev/null && return 0
    kill -0 "$1" 2>/dev/null ||
      { echo "idle_title.sh: a run ended before its mark" >&2; cat "$2" >&2; exit 1; }
    sleep 0.05
  done
  echo "idle_title.sh: no \"mark $3\" within $patience s" >&2
  exit 1
}
# measure PID LOG WORD: waits for the mark and the settling, then prints
# "US_PER_FRAME LOAD1 ENDED_THREADS PROCESS_US_PER_FRAME" over $seconds.
measure() {
  local pid=$1 t0 t1 k0 k1
  wait_mark "$pid" "$2" "$3"
  sleep "$settle"
  threads "$pid" "$work/before"
  t0=$(date +%s%N) k0=$(ticks "$pid")
  sleep "$seconds"
  threads "$pid" "$work/after"
  t1=$(date +%s%N) k1=$(ticks "$pid")
  local hz
  hz=$(getconf CLK_TCK)
  # Frames shown in the window: its length over the 50 ms period.
  awk -v t="$((t1 - t0))" -v k="$((k1 - k0))" -v hz="$hz" -v load="$(cut -d' ' -f1 /proc/loadavg)" '
    NR == FNR { before[$1] = $2; next }
    { sum += $2 - (($1 in before) ? before[$1] : 0); seen[$1] = 1 }
    END {
      for (tid in before) if (!(tid in seen)) ended++
      frames = t / 50000000
      printf "%.1f %s %d %.1f\n", sum / 1000 / frames, load, ended, k * 1e6 / hz / frames
    }' "$work/before" "$work/after"
}

# Xvfb starts with its pointer at the screen's centre, over the window
# (at 0,0): the pointer is put in its place before each run. The game is
# told the same place; outside the window, the title is still
# from about its hundredth frame.
read -r px py <<<"$at"
xdotool mousemove "$px" "$py"
printf '1 move %d %d\n' "$px" "$py" >"$work/still.input"
engine=() plain=()
printf '%-8s %3s %12s %6s %7s %14s\n' run "#" "us a frame" load ended "process us"
for ((i = 0; i < reps; i++)); do
  xdotool mousemove "$px" "$py"
  run=$work/run$i
  mkdir -p -m 700 "$run/xdg" "$run/tmp"
  cp -r "$game" "$run/game"
  ZOR_MARKS=1 XDG_RUNTIME_DIR=$run/xdg TMPDIR=$run/tmp "$program" "$run/game" --input "$work/still.input" \
    >"$run/program.out" 2>&1 &
  pid=$!
  value=
  read -r value load ended total < <(measure "$pid" "$run/program.out" title) || true
  [ -n "${value:-}" ] || exit 1
  engine+=("$value")
  printf '%-8s %3d %12s %6s %7s %14s\n' program "$i" "$value" "$load" "$ended" "$total"
  kill -KILL "$pid" 2>/dev/null; wait "$pid" 2>/dev/null || true
  XDG_RUNTIME_DIR=$run/xdg TMPDIR=$run/tmp "$bare" 100000 full >"$run/bare.out" 2>&1 &
  pid=$!
  value=
  read -r value load ended total < <(measure "$pid" "$run/bare.out" drawn) || true
  [ -n "${value:-}" ] || exit 1
  plain+=("$value")
  printf '%-8s %3d %12s %6s %7s %14s\n' bare "$i" "$value" "$load" "$ended" "$total"
  kill -KILL "$pid" 2>/dev/null; wait "$pid" 2>/dev/null || true
  pid=
done
median() { printf '%s\n' "$@" | sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
e=$(median "${engine[@]}") b=$(median "${plain[@]}")
awk -v e="$e" -v b="$b" 'BEGIN {
  printf "%-26s %10s %10s %7s\n", "case", "program us", "bare us", "ratio"
  printf "%-26s %10.1f %10.1f %7.2f\n", "idle title, 800x600", e, b, (b > 0 ? e / b : 0) }'
echo "pointer: $pointer; load average now: $(cut -d' ' -f1-3 /proc/loadavg)"
