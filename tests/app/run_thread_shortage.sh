#!/usr/bin/env bash
# run_thread_shortage.sh ZORGAME MEMSHIM GAME_DIR WORK_DIR
# Memory that runs out on one of the program's threads, made to by the
# preloaded memshim (every allocation on threads of one name fails):
# - the music's thread: the music stops with a line, the game plays on;
# - the fonts' lookup thread, which has no ending of its own: the game ends
#   with the shortage's line, box and status (4), naming what it made;
# - the sound card's thread in a window (SDL's "SDLAudio..."), which mixes
#   without allocating: the game plays with its sound (skipped without Xvfb).
# And how a run spends its address space (memshim's report as it ends):
# under a limit one allocator arena serves every thread and the main
# thread's stack has been grown by a megabyte at the start; without a limit
# the music's thread has an arena of its own.
# Each run plays the story's start, where the music opens and loops.
set -euo pipefail
program=$1 shim=$2 game=$3 work=$4
rm -rf "$work" && mkdir -p "$work"
source "$(dirname "$0")/run_lib.sh"
clone_to_play
"$program" "$work/game" --headless --frames 1 >"$work/prepare.txt" 2>&1 || { cat "$work/prepare.txt"; exit 1; }

# play NAME LIMIT_MB THREAD [OPTIONS...]: the story's start headless, every
# allocation on THREAD failing (none: none fails), under LIMIT_MB (0: none).
play() {
  local name=$1 mb=$2 thread=$3 status=0
  shift 3
  (
    [ "$mb" = 0 ] || ulimit -v $((mb * 1024))
    MEM_PROGRAM=zorgame MEM_FAIL_THREAD=$([ "$thread" = none ] || echo "$thread") MEM_REPORT=1 \
      LD_PRELOAD=$shim exec timeout -k 10 120 "$program" "$work/game" --headless --frames 600 --input "$story" "$@"
  ) >"$work/$name.out" 2>&1 || status=$?
  echo "$status" >"$work/$name.status"
  grep -q 'terminate called\|Aborted\|Segmentation' "$work/$name.out" && cat "$work/$name.out"
  return 0
}

play music 0 zor-music
check "music thread short: the game plays on (status $(cat "$work/music.status"))" test "$(cat "$work/music.status")" = 0
check "music thread short: the music stops with a line" \
  grep -q '^the music stops: not enough memory is left to read and play it$' "$work/music.out"
check "music thread short: nothing aborts" test -z "$(grep -E 'terminate called|Aborted' "$work/music.out")"

play fonts 0 zor-fonts --real-fonts
check "fonts thread short: the game ends with the shortage's status (status $(cat "$work/fonts.status"))" \
  test "$(cat "$work/fonts.status")" = 4
check "fonts thread short: a line names what the thread made" \
  grep -q "^zorgame: Not enough memory is left for the fonts' lookup; the game ends$" "$work/fonts.out"
check "fonts thread short: a box says the same" \
  grep -q "^\[box\] Error: Not enough memory is left for the fonts' lookup\.$" "$work/fonts.out"

play limited 1200 none
play unlimited 0 none
arenas() { sed -n 's/^memshim: \([0-9]*\) allocator arenas, main stack \([0-9]*\) KB$/\1/p' "$work/$1.out"; }
stack() { sed -n 's/^memshim: \([0-9]*\) allocator arenas, main stack \([0-9]*\) KB$/\2/p' "$work/$1.out"; }
check "both runs play ($(cat "$work/limited.status") $(cat "$work/unlimited.status"))" \
  test "$(cat "$work/limited.status")$(cat "$work/unlimited.status")" = 00
check "under a limit one arena serves every thread ($(arenas limited))" test "$(arenas limited)" = 1
check "without a limit the threads have arenas of their own ($(arenas unlimited))" test "$(arenas unlimited)" -gt 1
check "under a limit the main stack was grown by a megabyte ($(stack limited) KB)" test "$(stack limited)" -ge 1024
check "without a limit it was not ($(stack unlimited) KB)" test "$(stack unlimited)" -lt 1024

if command -v Xvfb >/dev/null; then
  status=0
  MEM_PROGRAM=zorgame MEM_FAIL_THREAD=SDLAudio LD_PRELOAD=$shim timeout -k 10 120 bash "$xvfb_run" \
    "-screen 0 1024x768x24" "$program" "$work/game" --frames 300 --input "$story" >"$work/mix.out" 2>&1 || status=$?
  check "sound card's thread short: the game plays with its sound (status $status)" test "$status" = 0
  check "sound card's thread short: nothing aborts" test -z "$(grep -E 'terminate called|Aborted' "$work/mix.out")"
  check "sound card's thread short: the sound opened" test -z "$(grep 'no sound device opens' "$work/mix.out")"
  [ "$status" = 0 ] || cat "$work/mix.out"
else
  echo "skip the sound card's thread: Xvfb is not installed"
fi
for name in music fonts limited unlimited; do
  case $(cat "$work/$name.status") in 0|4) ;; *) cat "$work/$name.out" ;; esac
done
[ "$failed" = 0 ] && rm -rf "$work"
exit $failed
