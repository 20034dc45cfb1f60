#!/usr/bin/env bash
# run_quickslot.sh ZORGAME SCREENDIFF GAME_DIR EXPECTED_DIR WORK_DIR
# The sample game's quick slot from the title, end to end, headless:
# - a first run starts a new game and saves the greeting with F2 into the
#   quick slot (NO.12 QUICK on the load screen);
# - a second run on that folder clicks Load on the title, then NO.12 QUICK
#   once: the greeting comes back, as NO.1 does after a click; the wheel
#   then opens the back log, which holds the loaded page (the speaker's
#   name in her colour, the greeting's lines) under the log's first
#   message (backlog_loaded.png, drawn with the real fonts so its lines are
#   read); two such runs show the same frames;
# - F3 on the title (the quick-load key) does nothing there, as the load
#   screen's quick slot is the title's way to it: the frames are those of a
#   run without the key.
# Nothing is written on stderr. ZOR_WRITE_EXPECTED=1 stores the screenshot
# anew.
set -euo pipefail
program=$1 screendiff=$2 game=$3 expected=$4 work=$5
rm -rf "$work" && mkdir -p "$work"
source "$(dirname "$0")/run_lib.sh"

quiet() { [ ! -s "$work/$1.err" ] || { cat "$work/$1.err"; false; }; }

# Frames: the title stands at 125, New Game at 140; the name entry's OK at
# 218 and 248; the greeting is typed by 395; F2 at 400; the notice gone by
# 540.
{
  echo "1 move -5 700"
  click 140 400 300
  click 218 320 356
  click 248 320 356
  printf '400 key 113 down\n401 key 113 up\n'
} >"$work/save.input"
rm -rf "$work/a" && clone_game "$work/a"
run_headless save "$work/a" 560 "$work/save.input" --real-fonts --screenshot-at 397 "$work/greeting.png"
check "F2 wrote the quick slot" test -s "$work/a/sav/data11.sav"

# Load on the title at 140, NO.12 QUICK (the last slot of the page) at
# 200: the greeting by 290; the wheel at 300 opens the back log.
{
  echo "1 move -5 700"
  click 140 400 350
  click 200 658 464
  echo "300 wheel 120"
} >"$work/load.input"
for run in loaded loaded2; do
  rm -rf "$work/$run" && cp -r "$work/a" "$work/$run"
  run_headless "$run" "$work/$run" 340 "$work/load.input" --real-fonts \
    --screenshot-at 292 "$work/$run-page.png"
done
check "one click on NO.12 QUICK brings the greeting back" \
  "$screendiff" "$work/greeting.png" "$work/loaded-page.png" 8 480
check "the back log holds the loaded page" \
  "$screendiff" "$expected/backlog_loaded.png" "$work/loaded.png" 8 480
check "two loading runs show the same frames" cmp -s "$work/loaded.txt" "$work/loaded2.txt"
check "nothing on stderr while saving" quiet save
check "nothing on stderr while loading" quiet loaded

# F3 at 130 on the title, against the same run without it.
printf '1 move -5 700\n130 key 114 down\n131 key 114 up\n' >"$work/f3.input"
printf '1 move -5 700\n' >"$work/still.input"
for run in f3 still; do
  rm -rf "$work/$run" && cp -r "$work/a" "$work/$run"
  run_headless "$run" "$work/$run" 180 "$work/$run.input"
done
check "F3 on the title leaves the title as it is" cmp -s "$work/f3.txt" "$work/still.txt"
exit $failed
