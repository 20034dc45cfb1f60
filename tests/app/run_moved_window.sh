#!/usr/bin/env bash
# run_moved_window.sh ZORGAME XCURSOR_PROBE SCREENDIFF GAME_DIR WORK_DIR
# The game's own pointer after its window is moved under a pointer that
# stands still, in a real window under Xvfb with the openbox window manager,
# as a player meets it: on the title the pointer rests on NEW GAME (the
# button lit); the window manager moves the window 70 pixels up, so the
# still pointer now stands on LOAD.
# - The screen then is the screen the same window shows after a real move
#   of the pointer onto that place (the game's arrow on LOAD, LOAD lit, NEW
#   GAME no longer), within a tolerance, and it is not the screen before
#   the move.
# Every wait has a limit. Without Xvfb, xdotool or openbox the test
# reports itself skipped (77).
set -euo pipefail
program=$1 probe=$2 screendiff=$3 game=$4 work=$5

source "$(dirname "$0")/run_lib.sh"
in_xvfb ZOR_MOVED_INSIDE_XVFB Xvfb xdotool xprop openbox -- "$@"
window_game

start_window_manager
# The title stands at 125; the screenshot at 130 tells the driver so. The
# run ends by itself at its last frame (at 20 frames a second, 15 minutes).
printf '1 move -5 700\n130 screenshot %s\n' "$work/title.png" >"$work/input"
"$program" "$work/game" --frames 18000 --input "$work/input" >"$work/out.txt" 2>&1 &
pid=$!
trap 'kill "$pid" 2>/dev/null || true; kill "$wm" 2>/dev/null || true' EXIT

for ((i = 0; i < 600; i++)); do
  [ -s "$work/title.png" ] && break
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
[ -s "$work/title.png" ] || { echo "FAIL the title did not come up:"; cat "$work/out.txt"; exit 1; }
window=$(game_window 60) || true
[ -n "$window" ] || { echo "the game's window did not come up:"; cat "$work/out.txt"; exit 1; }
if grep -q "running headless" "$work/out.txt"; then
  echo "the program did not open a window under Xvfb"; exit 1
fi

# place: the client area's top-left on the screen, "X Y".
place() { xwininfo -id "$window" | awk '/Absolute upper-left X/ { x = $NF } /Absolute upper-left Y/ { y = $NF } END { print x, y }'; }
shot() { sleep 1; "$probe" --screen "$1" >/dev/null; }

# The window a little down the screen first, so it stays on it.
xdotool windowmove --sync "$window" 100 200 2>/dev/null || xdotool windowmove "$window" 100 200
xdotool windowactivate --sync "$window" >/dev/null 2>&1 || true
xdotool mousemove --window "$window" 400 300
sleep 0.3
xdotool mousemove --window "$window" 400 301
shot "$work/before.png"
read -r x y < <(place)
xdotool windowmove --sync "$window" "$x" $((y - 70)) 2>/dev/null || xdotool windowmove "$window" "$x" $((y - 70))
sleep 0.5
read -r x2 y2 < <(place)
check "the window manager moved the window up" test "$y2" -lt "$y"
shot "$work/moved.png"
# The same place reached by a real move of the pointer.
xdotool mousemove_relative 5 0
sleep 0.3
xdotool mousemove_relative -- -5 0
shot "$work/pointed.png"

kill "$pid" 2>/dev/null || true
wait "$pid" 2>/dev/null || true
no_box() { ! grep -q '^\[box\]' "$work/out.txt"; }
differs() { ! "$screendiff" "$1" "$2" 0 0 >/dev/null 2>&1; }
check "no message box came up" no_box
check "after the move the game's pointer stands where the still pointer is" \
  "$screendiff" "$work/pointed.png" "$work/moved.png" 8 200
check "the move changed the screen" differs "$work/before.png" "$work/moved.png"
exit $failed
