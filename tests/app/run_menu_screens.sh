#!/usr/bin/env bash
# run_menu_screens.sh ZORGAME ZORASM SCREENDIFF GAME_DIR EXPECTED_DIR WORK_DIR
# The system menu over the place map and the heroine circle, end to end,
# headless. The run's copy of the sample game starts a new game on the
# frame's story at once (its control script calls "frame" and ends the
# game). On the map: the option button opens the menu, BACK closes it; the
# M key opens it (the map fades out on its way), a right click closes it;
# the river. On the circle: the option button and a right click, the
# option button and BACK, the M key (the circle fades out on its way) and
# SAVE into slot 1, the save screen's back button. A second run loads slot
# 1 from the title, opens the menu with the option button and closes it
# with BACK.
# - Each menu shows the screen it was opened from behind it, greyed (not a
#   black screen): the menus over the map and over the circle match their
#   stored screenshots (sysmenu_map.png, sysmenu_circle.png;
#   ZOR_WRITE_EXPECTED=1 stores them anew), the M key's menus match the
#   option button's.
# - Every way out of the menu returns to the screen it was opened from, and
#   that screen stays: the circle after a right click, after BACK and after
#   the save screen is the circle as it stood before the menu opened.
# - The save made from the circle's menu loads back into the circle, not
#   into the menu, and the menu opened there closes again.
set -euo pipefail
program=$1 asm=$2 screendiff=$3 game=$4 expected=$5 work=$6
rm -rf "$work" && mkdir -p "$work"
source "$(dirname "$0")/run_lib.sh"

frame_control

key() {  # key FRAME VK
  printf '%d key %d down\n%d key %d up\n' "$1" "$2" $(($1 + 1)) "$2"
}
right_click() {  # right_click FRAME
  printf '%d button 1 down\n%d button 1 up\n' "$1" $(($1 + 1))
}
option() { click "$1" 776 20; }   # the floating option button
back() { click "$1" 624 376; }    # the menu's BACK

# Frames: the title stands at 125; the map from about 142 (still by 165).
# The option button at 170, the menu drawn whole by 205, BACK at 220: the
# map again by 255. M at 280, the menu (after the map's fade) by 320, the
# right click at 330: the map by 360. The river at 380, its text passed at
# 460; the circle from about 470, its result notice gone by 600. The
# option button at 620, the menu by 650, the right click at 660: the
# circle by 690. The option button at 710, BACK at 745: the circle by 780.
# M at 800, the menu by 840, SAVE at 850, slot 1 at 900, the comment's OK
# at 950, the save screen's back button at 980: the circle by 1030.
{
  echo "1 move -5 700"
  click 125 400 300
  option 170
  back 220
  key 280 77
  right_click 330
  click 380 390 420
  printf '460 button 0 down\n461 button 0 up\n'
  option 620
  right_click 660
  option 710
  back 745
  key 800 77
  click 850 624 68
  click 900 151 163
  click 950 300 357
  click 980 730 572
} >"$work/input"

run_story walk 1060 \
  --screenshot-at 165 "$work/map.png" --screenshot-at 215 "$work/map_menu.png" \
  --screenshot-at 265 "$work/map_back.png" --screenshot-at 325 "$work/map_menu_key.png" \
  --screenshot-at 370 "$work/map_right.png" --screenshot-at 615 "$work/circle.png" \
  --screenshot-at 655 "$work/circle_menu.png" --screenshot-at 700 "$work/circle_right.png" \
  --screenshot-at 790 "$work/circle_back.png" --screenshot-at 845 "$work/circle_menu_key.png"

stored() {  # stored NAME: the run's NAME.png against sysmenu_NAME.png
  if [ "${ZOR_WRITE_EXPECTED:-0}" = 1 ]; then cp "$work/$1_menu.png" "$expected/sysmenu_$1.png"; fi
  "$screendiff" "$expected/sysmenu_$1.png" "$work/$1_menu.png" 8 480
}
# Fewer than a tenth of the pixels black: a screen is drawn behind.
not_black() { ! holds_colour "$1" 000000 48000; }
# The same picture; the map's walking figure may have taken another step.
same() { "$screendiff" "$1" "$2" 0 0; }
near() { "$screendiff" "$1" "$2" 8 2000; }

check "the map's menu shows the map behind it" not_black "$work/map_menu.png"
check "the map's menu matches its stored screenshot" stored map
check "BACK returns to the map" near "$work/map.png" "$work/map_back.png"
check "the menu opened by M over the faded map shows the map" near "$work/map_menu.png" "$work/map_menu_key.png"
check "a right click returns to the map" near "$work/map.png" "$work/map_right.png"
check "the circle's menu shows the circle behind it" not_black "$work/circle_menu.png"
check "the circle's menu matches its stored screenshot" stored circle
check "a right click returns to the circle, which stays" same "$work/circle.png" "$work/circle_right.png"
check "BACK returns to the circle, which stays" same "$work/circle.png" "$work/circle_back.png"
check "the menu opened by M over the faded circle shows the circle" \
  near "$work/circle_menu.png" "$work/circle_menu_key.png"
check "the save screen returns to the circle, which stays" same "$work/circle.png" "$work/walk.png"
check "the slot file was written" test -s "$work/walk/sav/data0.sav"

# The second run on the walk's folder: LOAD on the title, slot 1; the
# option button at 260, BACK at 300: the circle by 340.
{
  echo "1 move -5 700"
  click 130 400 350
  click 180 151 163
  option 260
  back 300
} >"$work/load.input"
run_headless loaded "$work/walk" 360 "$work/load.input" \
  --screenshot-at 250 "$work/loaded_circle.png" --screenshot-at 290 "$work/loaded_menu.png"
check "the save loads back into the circle" same "$work/circle.png" "$work/loaded_circle.png"
check "the loaded circle's menu shows the circle" near "$work/circle_menu.png" "$work/loaded_menu.png"
check "BACK returns to the loaded circle, which stays" same "$work/circle.png" "$work/loaded.png"
exit $failed
