#!/usr/bin/env bash
# run_build_keeps_saves.sh BIN_DIR FAULT_LIBRARY WORK_DIR renames|played
# No build deletes what the player saved. renames: a build ended at each
# of its renames, or one whose move of a save fails, leaves the player's
# files where the next build finds them and puts them back in the game
# folder; files of one name on both sides are both kept; a source folder
# that ships a file the game writes for the player is refused. played: a
# build ended at each of its renames, then the game started and played
# before the next build.
set -euo pipefail
bin=$1 fault=$2 work=$3 part=$4
case $part in renames|played) ;; *) echo "the part to run: renames or played, not \"$part\""; exit 2 ;; esac
rm -rf "$work" && mkdir -p "$work"
source "$(dirname "$0")/../app/run_lib.sh"
# The fault library is not built with the sanitizers; it comes first.
export ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0

src=$work/src game=$work/game
mkdir -p "$src/init" "$src/spt" "$src/sav"
: >"$src/init/game.txt"
printf 'sys\n' >"$src/spt/project.txt"
printf '  endgame\n' >"$src/spt/sys.spt.txt"
printf 'shipped results\n' >"$src/sav/result.org"

# The player's files, as a played game has them.
play() {
  mkdir -p "$game/sav/chart0"
  printf 'slot 0\n' >"$game/sav/data0.sav"
  printf 'slot 3\n' >"$game/sav/data3.sav"
  printf 'system\n' >"$game/sav/sysfile.sav"
  printf 'marks\n' >"$game/sav/tsuka.dat"
  printf 'chart slot\n' >"$game/sav/chart0/slot1.dat"
  printf 'kept aside\n' >"$game/sav/result.sav.bad.2"
}
saves() { (cd "$game/sav" && find . -type f ! -name '*.org' | sort | xargs cksum); }
# Nothing of a build's beside the game: no old folder, no staging folder, no lock.
alone() { ! compgen -G "$game.zor-build-*" >/dev/null; }
no() { ! "$@"; }

build() { "$bin/zor-build" "$src" "$game" >"$work/$1.out" 2>"$work/$1.err"; }

build first || { cat "$work/first.err"; exit 1; }
play
saves >"$work/saves.txt"

if [ "$part" = renames ]; then
# Ended before or after each of its renames, for every rename the build
# makes (FAULT_AT counts both points of each): two more
# builds end well and the player's files are all there, byte for byte.
k=1
while :; do
  status=0
  LD_PRELOAD=$fault FAULT_PROGRAM=zor-build FAULT_AT=$k build "killed$k" || status=$?
  [ "$status" = 0 ] && break
  check "ended at point $k: killed" test "$status" = 137
  for again in 1 2; do
    status=0
    build "after$k.$again" || status=$?
    check "ended at point $k, build $again after it: exit 0" test "$status" = 0
    [ "$status" = 0 ] || cat "$work/after$k.$again.err"
  done
  check "ended at point $k: the player's files are kept" cmp -s "$work/saves.txt" <(saves)
  check "ended at point $k: nothing is left beside the game" alone
  check "ended at point $k: the game ships its files" test -s "$game/sav/result.org" -a -s "$game/sav/sysfile.org"
  k=$((k + 1))
  [ "$k" -le 40 ] || { check "the build ends within 40 points" false; break; }
done
check "the swap was ended at six points or more" test "$k" -gt 6
check "... and says where the player's files were" \
  grep -q "an earlier build was interrupted" "$work/after1.1.err" "$work/after2.1.err"

# A save that cannot be moved: the build fails and names it and where the
# rest are; the next build keeps them all.
status=0
LD_PRELOAD=$fault FAULT_PROGRAM=zor-build FAULT_RENAME_FAIL=data3.sav build unmovable || status=$?
check "a save that cannot be moved: exit 1" test "$status" = 1
check "... named, with where the rest stay" \
  grep -q "cannot keep $game.zor-build-old/sav/data3.sav (to $game/sav/data3.sav): .*stay in $game.zor-build-old/sav, and the next zor-build moves them" \
  "$work/unmovable.err"
status=0
build unmovable.after || status=$?
check "... the next build: exit 0" test "$status" = 0
check "... and every file of the player's is kept" cmp -s "$work/saves.txt" <(saves)

# Player's files an older zor-build left in its staging folder go back.
mkdir -p "$game.zor-build-new/sav"
mv "$game/sav/data3.sav" "$game.zor-build-new/sav/"
build staged || { cat "$work/staged.err"; check "a staging folder with a save: exit 0" false; }
check "a save left in the staging folder is kept" cmp -s "$work/saves.txt" <(saves)

# The same name on both sides (the game ran and was played between a swap
# and the next build): a folder is merged, the same bytes kept once, and
# of two different files the newer stays in place and the other beside
# it, named; nothing printed tells the author to delete anything.
old=$game.zor-build-old/sav
mkdir -p "$old/chart0"
printf 'older slot 0\n' >"$old/data0.sav" && touch -d '2001-01-01' "$old/data0.sav"
printf 'newer slot 3\n' >"$old/data3.sav"
cp -p "$game/sav/tsuka.dat" "$old/tsuka.dat"
printf 'slot 7\n' >"$old/data7.sav"
printf 'older chart slot\n' >"$old/chart0/slot1.dat" && touch -d '2001-01-01' "$old/chart0/slot1.dat"
status=0
build twice || status=$?
check "a save in both folders: exit 0" test "$status" = 0
check "... the newer in place, the older beside it" \
  test "$(cat "$game/sav/data0.sav" "$game/sav/data0.older.sav")" = "$(printf 'slot 0\nolder slot 0')"
check "... also when the newer was the one set aside" \
  test "$(cat "$game/sav/data3.sav" "$game/sav/data3.older.sav")" = "$(printf 'newer slot 3\nslot 3')"
check "... named" grep -qxF "zor-build: the player's data0.sav (save slot 1) was both in $game/sav and in $old, two different files: the newer is $game/sav/data0.sav, the other is kept beside it as $game/sav/data0.older.sav (give it the name of the first to play with it instead)" "$work/twice.err"
check "... a folder on both sides merged" \
  test "$(cat "$game/sav/chart0/slot1.older.dat")" = "older chart slot"
check "... a file of the old side alone moved" test "$(cat "$game/sav/data7.sav")" = "slot 7"
check "... the same bytes kept once" test ! -e "$game/sav/tsuka.older.dat"
check "... nothing left beside the game" alone
check "... no word of deleting" no grep -qi delet "$work/twice.err"
mv "$game/sav/data3.older.sav" "$game/sav/data3.sav"
rm "$game/sav/data0.older.sav" "$game/sav/data7.sav" "$game/sav/chart0/slot1.older.dat"
check "... the rest as it was" cmp -s "$work/saves.txt" <(saves)

# Names beside the game folder that no build made: the last game's or a
# staging folder's name as a symbolic link (to a folder with a save
# folder of its own), or the last game's name on a folder that is no game,
# is refused and not followed: nothing is moved from or into it.
mkdir -p "$work/elsewhere/sav" && printf 'theirs\n' >"$work/elsewhere/sav/data5.sav"
mkdir -p "$work/photos" && printf 'keep\n' >"$work/photos/holiday.jpg"
while IFS='|' read -r name folder expected; do
  if [ "$folder" = photos ]; then mv "$work/photos" "$game.$name"; else ln -s "$work/elsewhere" "$game.$name"; fi
  status=0
  build "$name" || status=$?
  check "$name beside the game: exit 1" test "$status" = 1
  check "$name beside the game: named" grep -qxF "zor-build: $game.$name: $expected" "$work/$name.err"
  grep -qxF "zor-build: $game.$name: $expected" "$work/$name.err" || cat "$work/$name.err"
  check "$name beside the game: nothing moved" \
    test "$(cat "$work/elsewhere/sav/data5.sav" "$game.$name/"*.jpg 2>/dev/null)" = "theirs$([ "$folder" = photos ] && printf '\nkeep')"
  check "$name beside the game: the player's files as they were" cmp -s "$work/saves.txt" <(saves)
  if [ "$folder" = photos ]; then mv "$game.$name" "$work/photos"; else rm "$game.$name"; fi
done <<EOF
zor-build-old|elsewhere|a symbolic link; zor-build moves the last game there while it builds, in a folder of its own, and follows no link: move the link away
zor-build-new.4242|elsewhere|a symbolic link; zor-build makes the new game there, in a folder of its own, and follows no link: move the link away
zor-build-old|photos|not a game folder (no init or spt); zor-build moves the last game there while it builds, in a folder of its own, and takes the player's files back from there before it removes it: move it away
EOF

# A source folder that ships a file the game writes for the player.
for file in sav/data0.sav sav/mita.dat sav/chart1/slot0.dat; do
  mkdir -p "$(dirname "$src/$file")" && printf 'shipped\n' >"$src/$file"
  status=0
  build shipped || status=$?
  check "$file shipped: exit 1" test "$status" = 1
  check "$file shipped: named" grep -q "^$src/$file: " "$work/shipped.err"
  check "$file shipped: the player's files stay" cmp -s "$work/saves.txt" <(saves)
  rm -r "${src:?}/$file"
done
check "a shipped save says why" grep -q "the game writes this file for the player" <(
  printf 'x\n' >"$src/sav/data0.sav"; build why || true; cat "$work/why.err")

fi

if [ "$part" = played ]; then
# Ended at each point of its swap, then the game started and played before
# the next build: the game names the player's files a build left beside
# it (a line and a box), and the next build keeps every file of both sides
# and prints nothing that leads to a loss.
# The saves of three kinds (a slot, the system file, a chart slot in its
# folder) each take one move, so every kind of step is ended at.
rm "$game/sav/data3.sav" "$game/sav/tsuka.dat" "$game/sav/result.sav.bad.2"
cp -a "$game" "$work/played"
mkdir -p -m 700 "$work/run"
everything() {
  { find "$game/sav" "$game".zor-build-*/sav -type f ! -name '*.org' -print0 2>/dev/null || true; } |
    xargs -0 -r md5sum | cut -d' ' -f1 | sort -u
}
k=1 named=0 absent=0
while :; do
  rm -rf "$game" "$game".zor-build-* && cp -a "$work/played" "$game"
  status=0
  LD_PRELOAD=$fault FAULT_PROGRAM=zor-build FAULT_AT=$k build "cut$k" || status=$?
  [ "$status" = 0 ] && break
  if [ -d "$game/spt" ]; then
    XDG_RUNTIME_DIR=$work/run "$bin/zorgame" "$game" --headless --frames 2 >"$work/start$k.out" 2>&1 || true
    if ls "$game.zor-build-old/sav" 2>/dev/null | grep -qv '\.org$'; then
      named=$((named + 1))
      check "cut at point $k: the game names the files left beside it" grep -qF \
        "zorgame: $game.zor-build-old/sav holds the player's files from before the last zor-build, which did not finish: this run starts without them; zor-build run again puts them back in $game/sav" \
        "$work/start$k.out"
      check "cut at point $k: ... in a box" grep -qF "[box] Error: The saves from before the game was last built are in" "$work/start$k.out"
    else
      check "cut at point $k: the game names nothing" no grep -q "zor-build-old" "$work/start$k.out"
    fi
    mkdir -p "$game/sav/chart0"
    printf 'played after the cut\n' >"$game/sav/data0.sav"
    printf 'a chart slot after the cut\n' >"$game/sav/chart0/slot1.dat"
  elif [ ! -e "$game" ]; then
    # Cut between its two renames: the game folder is not there.
    status=0
    XDG_RUNTIME_DIR=$work/run "$bin/zorgame" "$game" --headless --frames 2 >"$work/start$k.out" 2>&1 || status=$?
    absent=$((absent + 1))
    check "cut at point $k, no game folder: the game says where the last one is" grep -qxF \
      "zorgame: cannot enter the game folder $game: it is not there, and the last game with the player's files is in $game.zor-build-old, where a zor-build that did not finish left it; zor-build run again puts it back" \
      "$work/start$k.out"
    check "cut at point $k, no game folder: exit 2" test "$status" = 2
  fi
  everything >"$work/before$k.txt"
  status=0
  build "next$k" || status=$?
  check "cut at point $k, played, built again: exit 0" test "$status" = 0
  check "cut at point $k, played, built again: every file kept" \
    test -z "$(comm -23 "$work/before$k.txt" <(everything))"
  check "cut at point $k, played, built again: nothing left beside the game" alone
  check "cut at point $k, played, built again: no word of deleting" no grep -qi delet "$work/next$k.err"
  k=$((k + 1))
  [ "$k" -le 60 ] || { check "the build ends within 60 points" false; break; }
done
check "the game named the files left beside it after some cut" test "$named" -gt 0
check "the game folder was not there after some cut" test "$absent" -gt 0
fi

[ "$failed" = 0 ] && rm -rf "$work"
exit $failed
