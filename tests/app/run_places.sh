#!/usr/bin/env bash
# run_places.sh ZORGAME ZORASM SCREENDIFF GAME_DIR EXPECTED_DIR WORK_DIR
# The sample game's place map, heroine circle and results end to end,
# headless, from one input script. The run's copy of the game starts a new
# game on the frame's story at once (its control script calls "frame"
# and ends the game), so the run does not depend on the first scene.
# New game; the map with the river hovered (its auto picture in the frame);
# the river chosen, its scene follows; the circle turned once to the left,
# mid-turn, then OK; the story ends on the title; Results; the two
# announcements acknowledged; the river's plate hovered until its line has
# scrolled; the back button: the title.
# - The map, the river scene, the circle mid-turn (with the river's "NEW
#   RESULT" notice at the top right), the first announcement on the results'
#   own page (with the walk's notice leaving) and the hovered plate under
#   the page's heading match their stored screenshots within a tolerance
#   (ZOR_WRITE_EXPECTED=1 stores them anew: places_*.png).
# - The result table (sav/result.sav, one 32-bit cell per row) holds the
#   two acknowledged results: row 2 (the river) and row 3 (a walk
#   together) at 2, row 1 (the hill) at 0.
# - A right click acknowledges an announcement as its OK does (the
#   sample's OK is a cancel button): with right clicks for the two OKs the
#   table holds the same and the hovered plate shows as before.
# - The back button returns to the title (tests/app/expected/title.png).
# - Two runs show the same frames.
# - A click on the option button while the scene's transition runs after
#   the circle's OK ends the transition and opens no menu; a click on it
#   once the page is complete opens the system menu.
set -euo pipefail
program=$1 asm=$2 screendiff=$3 game=$4 expected=$5 work=$6
rm -rf "$work" && mkdir -p "$work"
source "$(dirname "$0")/run_lib.sh"

frame_control

# Frames: the title stands at 125; the map from about 140, the river
# hovered at 150 and clicked at 160; the river's text by 230, passed at
# 240; the circle from about 260, turned at 292 (a turn lasts 10 frames),
# OK at 340; the last line passed at 400; the title again by 430; Results
# at 440; the announcements' OK at 480 and 500; the plate hovered from 520
# (the line scrolls from 540 and stops at 598); Back at 610, the title by
# 680.
{
  echo "1 move -5 700"
  click 125 400 300
  echo "150 move 390 420"
  printf '160 button 0 down\n161 button 0 up\n162 move -5 700\n'
  echo "240 button 0 down"
  echo "241 button 0 up"
  click 290 64 300
  click 340 400 568
  echo "400 button 0 down"
  echo "401 button 0 up"
  click 440 140 550
  click 480 400 346
  click 500 400 346
  echo "520 move 400 240"
  click 610 730 556
} >"$work/input"

matches() {  # matches NAME: the run's screenshot against places_NAME.png
  if [ "${ZOR_WRITE_EXPECTED:-0}" = 1 ]; then cp "$work/$1.png" "$expected/places_$1.png"; fi
  "$screendiff" "$expected/places_$1.png" "$work/$1.png" 8 480
}
cell() { od -An -t d4 -j $((4 * $2)) -N 4 "$1" | tr -d ' '; }

# One run to the title, with the screens on the way.
run_story back 680 --screenshot-at 160 "$work/map.png" --screenshot-at 232 "$work/scene.png" \
  --screenshot-at 299 "$work/circle.png" --screenshot-at 480 "$work/announce.png" \
  --screenshot-at 602 "$work/plate.png"
check "the map shows the hovered river and its picture" matches map
check "the river's scene follows" matches scene
check "the circle mid-turn" matches circle
check "the first announcement" matches announce
check "the hovered plate with its scrolled line" matches plate
table=$work/back/sav/result.sav
check "the result table was written" test -s "$table"
check "the river's result is acknowledged" test "$(cell "$table" 2)" -eq 2
check "the walk's result is acknowledged" test "$(cell "$table" 3)" -eq 2
check "the hill's result was not earned" test "$(cell "$table" 1)" -eq 0
check "the back button returns to the title" "$screendiff" "$expected/title.png" "$work/back.png" 8 480
run_story twice 680
check "two runs show the same frames" cmp -s "$work/back.txt" "$work/twice.txt"

# The two announcements acknowledged by right clicks away from the OK.
cp "$work/input" "$work/places.input"
right() { printf '%d move 600 500\n%d button 1 down\n%d button 1 up\n%d move -5 700\n' "$1" $(($1 + 2)) $(($1 + 3)) $(($1 + 4)); }
{
  awk '$1 < 480' "$work/places.input"
  right 480
  right 500
  awk '$1 >= 520' "$work/places.input"
} >"$work/input"
run_story right 604 --screenshot-at 602 "$work/right_plate.png"
table=$work/right/sav/result.sav
check "right clicks acknowledge the river's result" test "$(cell "$table" 2)" -eq 2
check "right clicks acknowledge the walk's result" test "$(cell "$table" 3)" -eq 2
check "after the right clicks the hovered plate shows" \
  "$screendiff" "$expected/places_plate.png" "$work/right_plate.png" 8 480
cp "$work/places.input" "$work/input"

# A click goes to what is under way first. The option button at the top
# right is clicked in the second after the circle's OK, at 357, while the
# scene's transition runs (the circle faded out from 347 to 352), and again
# at 402 on the complete page. Beside it a run whose pointer only passes
# there at 355. The first click ends the transition (the frames change at
# once) and opens nothing: the complete page at 398 is the other run's (but
# for the page-end cursor's step). The second click opens the system menu.
cp "$work/input" "$work/places.input"
{
  awk '$1 <= 344' "$work/places.input"
  click 355 776 20
  click 400 776 20
} >"$work/input"
run_story clicked 440 --screenshot-at 398 "$work/clicked_page.png" --screenshot-at 440 "$work/clicked_menu.png"
{
  awk '$1 <= 344' "$work/places.input"
  printf '355 move 776 20\n359 move -5 700\n'
  click 400 776 20
} >"$work/input"
run_story passed 440 --screenshot-at 398 "$work/passed_page.png"
hash_at() { awk -v f="$2" '$2 == f { print $3 }' "$work/$1.txt"; }
check "a click during the transition is taken by it" test "$(hash_at clicked 359)" != "$(hash_at passed 359)"
check "the click during the transition opens no menu" \
  "$screendiff" "$work/passed_page.png" "$work/clicked_page.png" 8 480
check "the option button on the complete page opens the menu" \
  test "$(hash_at clicked 440)" != "$(hash_at clicked 398)"
holds_menu() { ! "$screendiff" "$work/clicked_page.png" "$work/clicked_menu.png" 8 20000 >/dev/null 2>&1; }
check "the menu covers the page" holds_menu
exit $failed
