#!/usr/bin/env bash
# run_fullscreen_window.sh ZORGAME GAME_DIR WORK_DIR
# The window's place through full screen and back and through a restart,
# in a real window under Xvfb with the openbox window manager (whose frame
# has a title bar), as a player meets it. The window is moved down the
# screen on the title; then:
# - F12 makes it full screen (it covers the screen) and F12 again a window
#   where it stood, twice;
# - closed while full screen, the next start is full screen, and F12 gives
#   the window where it stood, not a title bar's height lower;
# - closed as a window, the next start puts it where it stood.
# Every wait has a limit. Without Xvfb, xdotool, xwininfo or openbox
# the test reports itself skipped (77).
set -euo pipefail
program=$1 game=$2 work=$3

source "$(dirname "$0")/run_lib.sh"
in_xvfb ZOR_FULLSCREEN_INSIDE_XVFB Xvfb xdotool xwininfo xprop openbox -- "$@"
window_game

start_window_manager
pid=
trap 'kill "$pid" 2>/dev/null || true; kill "$wm" 2>/dev/null || true' EXIT
printf '1 move -5 700\n' >"$work/input"

# start N: the game in a window (its output in $work/outN.txt); sets
# `window`. The run would end by itself at its last frame (at 20 frames a
# second, 15 minutes).
start() {
  "$program" "$work/game" --frames 18000 --input "$work/input" >"$work/out$1.txt" 2>&1 &
  pid=$!
  window=$(game_window 60) || true
  [ -n "$window" ] || { echo "the game's window did not come up:"; cat "$work/out$1.txt"; exit 1; }
  if grep -q "running headless" "$work/out$1.txt"; then
    echo "the program did not open a window under Xvfb"; exit 1
  fi
}
# close: ends the game as its close box does (the system file keeps the
# window's place and whether it is full screen) and waits for its end.
close() {
  kill -TERM "$pid"
  for ((i = 0; i < 300; i++)); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
  wait "$pid" 2>/dev/null || true
}
# place: the client area's top-left on the screen and its size, "X Y W H".
place() {
  xwininfo -id "$window" |
    awk '/Absolute upper-left X/ { x = $NF } /Absolute upper-left Y/ { y = $NF }
         /^  Width:/ { w = $NF } /^  Height:/ { h = $NF } END { print x, y, w, h }'
}
# settle: waits until the place has stood still for a second (at most 15
# seconds), then prints it.
settle() {
  local last="" now i
  for ((i = 0; i < 60; i++)); do
    sleep 0.25
    now=$(place)
    if [ "$now" = "$last" ] && [ "$i" -ge 4 ]; then break; fi
    last=$now
  done
  echo "$now"
}
f12() {
  xdotool windowactivate --sync "$window" >/dev/null 2>&1 || true
  xdotool key --window "$window" F12
}
full_screen() { test "$1" = "0 0 1280 1024"; }

start 1
# The window a little down the screen first, well inside it, once it
# stands where the game placed it.
settle >/dev/null
xdotool windowmove --sync "$window" 100 200 2>/dev/null || xdotool windowmove "$window" 100 200
read -r x0 y0 w0 h0 < <(settle)
echo "windowed at $x0 $y0, $w0 x $h0"
check "the window manager moved the window" test "$x0 $y0" != "0 0"
for round in 1 2; do
  f12
  now=$(settle)
  echo "round $round: full screen: $now"
  check "round $round: F12 makes the window cover the screen" full_screen "$now"
  f12
  read -r x y w h < <(settle)
  echo "round $round: back at $x $y, $w x $h"
  check "round $round: back from full screen the window stands where it stood" test "$x $y" = "$x0 $y0"
  check "round $round: back from full screen the window keeps its size" test "$w $h" = "$w0 $h0"
done
f12
settle >/dev/null
close

start 2
now=$(settle)
echo "started again: $now"
check "closed full screen, the game starts full screen" full_screen "$now"
f12
read -r x y w h < <(settle)
echo "back at $x $y, $w x $h"
check "from a full-screen start the window comes back where it stood" test "$x $y $w $h" = "$x0 $y0 $w0 $h0"
close

start 3
read -r x y w h < <(settle)
echo "started again at $x $y, $w x $h"
check "closed as a window, the game starts where it stood" test "$x $y $w $h" = "$x0 $y0 $w0 $h0"
close

no_box() { ! grep -q '^\[box\]' "$work"/out*.txt; }
check "no message box came up" no_box
exit $failed
