#!/usr/bin/env bash
# run_build_tells_changed_scripts.sh BIN_DIR WORK_DIR MINIMAL_SOURCE SCREENDIFF
# The minimal game built from its source, a save on the scene's second page
# (slot 1), then rebuilds that edit the scene under its name:
# - three pages put before the saved one: zor-build names the save and says
#   it goes on where it stood; loaded in a new run, the saved page shows and
#   the story goes on to the question, as in the run that saved;
# - the saved page's text changed: zor-build says the game refuses the save,
#   naming the script; loaded, the box names the slot as the player counts
#   it, its file and the script;
# - spt/project reordered: zor-build names the read marks the new list
#   gives to another script; a list with an empty entry is counted as the
#   game counts it.
set -euo pipefail
bin=$1 work=$2 minimal=$3 screendiff=$4
rm -rf "$work" && mkdir -p "$work"
program=$bin/zorgame
source "$(dirname "$0")/../app/run_lib.sh"

src=$work/src game=$work/game
cp -rL "$minimal" "$src"
build() {  # build NAME: zor-build, its stderr in $work/NAME.err
  local status=0
  "$bin/zor-build" "$src" "$game" >"$work/$1.out" 2>"$work/$1.err" || status=$?
  check "$1: built" test "$status" = 0
  [ "$status" = 0 ] || cat "$work/$1.err"
}
# play NAME FRAMES INPUT: the game run headless; boxes allowed (they are
# on stderr, "[box] ...").
play() {
  mkdir -p -m 700 "$work/$1.run"
  XDG_RUNTIME_DIR=$work/$1.run timeout 180 "$program" "$game" --headless --frames "$2" --input "$3" \
    >"$work/$1.out" 2>"$work/$1.err" || { echo "run $1 failed:"; cat "$work/$1.err"; exit 1; }
}
build first

# One click to the second page, S, slot 1, the right button back; the page
# and, after a click, the question.
cat >"$work/save.input" <<INPUT
1 move -5 700
40 button 0 down
41 button 0 up
80 key 83 down
81 key 83 up
120 move 151 163
125 button 0 down
126 button 0 up
127 move -5 700
160 button 1 down
161 button 1 up
195 screenshot $work/saved-page.png
200 button 0 down
201 button 0 up
260 screenshot $work/question.png
INPUT
play save 270 "$work/save.input"
check "the save is written in the slot file's own layout" test "$(stat -c %s "$game/sav/data0.sav")" = 101120
check "... with the record of its scripts beside it" test -s "$game/sav/data0.scripts"

# L on the first page, slot 1; the loaded page, then a click and the
# question.
{ load_input; printf '140 screenshot %s\n150 button 0 down\n151 button 0 up\n210 screenshot %s\n' \
  "$work/loaded.png" "$work/after.png"; } >"$work/load.input"

scene=$src/spt/scene.spt.txt
cp "$scene" "$work/scene.txt"
sed 's/^\(  wipe 0 20 .*\)$/\1\n  text "One."\n  text "Two."\n  text "Three."/' "$work/scene.txt" >"$scene"
build inserted
check "zor-build names the save and says it goes on where it stood" grep -qxF \
  "zor-build: $game/sav/data0.sav (save slot 1) was saved in scene, whose words this build changes: the save goes on where it stood, found again in the changed script (the page of key 2)" \
  "$work/inserted.err"
play inserted 220 "$work/load.input"
check "the load shows the saved page" "$screendiff" "$work/saved-page.png" "$work/loaded.png" 8 480
check "... and the story goes on to the question" "$screendiff" "$work/question.png" "$work/after.png" 8 480
check "... without a box" test -z "$(grep '^\[box\]' "$work/inserted.err" || true)"

sed 's/「今の声、聞こえた？」/「今の声、聞こえたかな？」/' "$work/scene.txt" >"$scene"
build changed
check "zor-build says the game refuses the save whose page changed" grep -qxF \
  "zor-build: $game/sav/data0.sav (save slot 1) was saved in scene, whose words this build changes, and the page the save was made on (key 2) is no longer there: the game refuses that save, naming the script" \
  "$work/changed.err"
play changed 120 "$work/load.input"
check "the load is refused in a box naming the slot, its file and the script" grep -qzF \
  "$(printf '[box] ERROR: sav\\data0.sav\nThe save in slot 1 cannot be loaded: spt\\scene.spt changed since the save, and the page the save was made on (key 2) is no longer there')" \
  "$work/changed.err"

cp "$work/scene.txt" "$scene"
printf 'sys\nask\nscene\nletter\n' >"$src/spt/project.txt"
build reordered
check "zor-build names the read marks the new list gives to another script" grep -qxF \
  "zor-build: $game/sav/sysfile.sav holds read marks of scene on line 2 of spt/project, which this build gives to ask: the game shows them on the pages of ask (skipping read pages then passes pages never read); keep scene on line 2 of spt/project while players keep their read marks" \
  "$work/reordered.err"

# An empty entry between two commas is a line of spt/project to the game:
# five lines, so the room of each script's marks changes.
printf 'sys,,ask\nscene\nletter\n' >"$src/spt/project.txt"
"$bin/zor-build" "$src" "$game" >"$work/empty-entry.out" 2>"$work/empty-entry.err" || true
check "zor-build counts the lines of spt/project as the game does" grep -qF \
  "zor-build: $game/sav/sysfile.sav holds read marks kept by the 4 lines of spt/project, which this build makes 5: that changes the room of each script's marks" \
  "$work/empty-entry.err"
exit $failed
