#!/usr/bin/env bash
# run_build_tells_moved_saves.sh BIN_DIR WORK_DIR PYTHON
# A rebuild whose spt/project gives a line a save points into to another
# script, or no longer makes a script a save was made in, says so for each
# such save; the build still succeeds. Saves that name their scripts go on
# in them wherever they moved (told as a note), also renamed as they were,
# older ones go where their line leads (told as a warning with the way to
# keep them); a list that only grows says nothing. A script whose words
# change under its name is told for the saves in it.
set -euo pipefail
bin=$1 work=$2 python=$3
rm -rf "$work" && mkdir -p "$work"
source "$(dirname "$0")/../app/run_lib.sh"

src=$work/src game=$work/game
mkdir -p "$src/init" "$src/spt"
: >"$src/init/game.txt"
n=0
for name in sys scene1 effects letter ending; do
  n=$((n + 1))
  printf '  wait %d\n  endgame\n' "$n" >"$src/spt/$name.spt.txt"
done
build() {  # build NAME LINE...: spt/project of the lines, then zor-build
  local name=$1; shift
  printf '%s\n' "$@" >"$src/spt/project.txt"
  local status=0
  "$bin/zor-build" "$src" "$game" >"$work/$name.out" 2>"$work/$name.err" || status=$?
  check "$name: built" test "$status" = 0
  [ "$status" = 0 ] || cat "$work/$name.err"
}
build first sys scene1 effects letter
# Later builds ship the first one's system file instead of starting the game.
mkdir -p "$src/sav" && cp "$game/sav/sysfile.org" "$src/sav/"

# The saves' first chunks as the game wrote them: the header name, INFO
# and GAMESTATUS (7088 bytes; the version before added each level's script
# behind it, each with the length and fingerprint of the file FILE names).
# save FILE LEVEL LEVEL0_WORD LEVEL1_NUMBER [NAME0[=FILE] NAME1[=FILE]]
save() {
  "$python" - "$@" <<'PY'
import struct, sys
path, level, zero, one = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), int(sys.argv[4])
names = sys.argv[5:]
def chunk(size, kind, name):
    return struct.pack('<iiii', size, kind, 0, 0) + name.ljust(16, b'\0')
status = bytearray(7088 + (1024 if names else 0))
status[:32] = chunk(len(status), 2, b'GAMESTATUS')
for word, value in ((23, zero), (24, level), (26, one)):
    struct.pack_into('<i', status, 4 * word, value)
for k, name in enumerate(names):
    name, _, script = name.partition('=')
    status[7088 + 256 * k:7088 + 256 * k + len(name)] = name.encode()
    if script:
        words = open(script, 'rb').read()
        h = 2166136261
        for b in words:
            h = ((h ^ b) * 16777619) & 0xFFFFFFFF
        struct.pack_into('<II', status, 7088 + 256 * k + 248, len(words) // 4, h)
info = bytearray(chunk(64, 1, b'INFO') + bytes(32))
with open(path, 'wb') as f:
    f.write(chunk(32, 0, b'SAVEDATA') + info + status)
PY
}
save "$game/sav/data0.sav" 1 0 1                                  # older: line 2 (scene1) at level 1
save "$game/sav/data1.sav" 1 0 1 'spt\sys.spt' 'spt\scene1.spt'   # named: scene1 at level 1
save "$game/sav/data2.sav" 0 4 0 'spt\letter.spt'                 # named: letter at level 0
save "$game/sav/data3.sav" 0 0 0                                  # older: the control script only
printf 'not a save\n' >"$game/sav/data4.sav"
save "$game/sav/data5.sav" 1 0 2 'spt\sys.spt' "spt\\effects.spt=$game/spt/effects.spt"  # named: effects

build grown sys scene1 effects letter ending
check "a list that only grows says nothing" test ! -s "$work/grown.err"

build swapped sys effects scene1 letter ending
check "an older save whose line now holds another script: told, with the way to keep it" grep -qxF \
  "zor-build: $game/sav/data0.sav (save slot 1) points into line 2 of spt/project, which held scene1 and now holds effects: loaded, that save goes on in effects (it is older than saves that name their scripts); keep scene1 on line 2 of spt/project and add new scripts at the end while players keep such saves" \
  "$work/swapped.err"
check "a save that names its script: told that it goes on there" grep -qxF \
  "zor-build: $game/sav/data1.sav (save slot 2) was saved in scene1, which this build moves from line 2 of spt/project to line 3; the save names its scripts, so it goes on in scene1" \
  "$work/swapped.err"
check "... and nothing on the saves the new order does not touch" test "$(wc -l <"$work/swapped.err")" = 3

rm "$src/spt/letter.spt.txt"
mv "$src/spt/effects.spt.txt" "$src/spt/fx.spt.txt"
build dropped sys fx scene1 ending
check "a named save in a script the build no longer makes: told that the game refuses it" grep -qxF \
  "zor-build: $game/sav/data2.sav (save slot 3) was saved in letter, which this build does not make (spt/letter.spt): the game refuses that save, naming the script" \
  "$work/dropped.err"
check "a named save in a script renamed as it was: told that it goes on in it" grep -qxF \
  "zor-build: $game/sav/data5.sav (save slot 6) was saved in effects, which this build makes as fx (the same script, renamed): the save goes on in fx" \
  "$work/dropped.err"
check "... and nothing on an older save whose script was renamed in its place" \
  test "$(wc -l <"$work/dropped.err")" = 2
check "the saves are all kept" test -s "$game/sav/data0.sav" -a -s "$game/sav/data4.sav"

# A script whose words change under its name: a save of the version before
# that names it has no place to find again, and one older still goes on at
# its old word; both are told.
save "$game/sav/data6.sav" 1 0 3 'spt\sys.spt' "spt\\ending.spt=$game/spt/ending.spt"  # named: ending, line 4
save "$game/sav/data7.sav" 1 0 3                                                      # older: line 4 (ending)
printf '  wait 9\n  wait 9\n  endgame\n' >"$src/spt/ending.spt.txt"
build changed sys fx scene1 ending
check "a named save in a script whose words changed: told that the game refuses it" grep -qxF \
  "zor-build: $game/sav/data6.sav (save slot 7) was saved in ending, whose words this build changes; the save (of an earlier version) does not record where it stands in ending: the game refuses it, naming the script" \
  "$work/changed.err"
check "an older save in a script whose words changed: told that it goes on at its old word" grep -qxF \
  "zor-build: $game/sav/data7.sav (save slot 8) points into line 4 of spt/project, ending, whose words this build changes: loaded, that save goes on at its old place in the words, which may now be another page (it is older than saves that record their places)" \
  "$work/changed.err"
check "... and nothing else but the two saves told before again" test "$(wc -l <"$work/changed.err")" = 4
exit $failed
