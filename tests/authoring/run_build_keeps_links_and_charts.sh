#!/usr/bin/env bash
# run_build_keeps_links_and_charts.sh BIN_DIR FAULT_LIBRARY WORK_DIR links|charts
# What a build leaves alone or keeps besides the saves. links: a save
# folder that is a symbolic link (relative or absolute, to a folder on the
# same file system, on another, or inside the game folder) stays that
# link, and every file behind it stays as it was and reachable through it,
# also through a build ended at each of its renames; a link the build
# cannot keep (a loop, one into a folder the build makes, ...) and a save
# folder that is another file system mounted there are refused before
# anything is built or moved.
# charts: flow charts the game's edit mode saved are kept in chart/bak and
# named, also through a build ended at each of its renames, and the edit
# mode's backups stay.
set -euo pipefail
bin=$(realpath "$1") fault=$2 work=$3 part=$4
case $part in links|charts) ;; *) echo "the part to run: links or charts, not \"$part\""; exit 2 ;; esac
rm -rf "$work" && mkdir -p "$work"
work=$(realpath "$work")
source "$(dirname "$0")/../app/run_lib.sh"
export ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0

src=$work/src game=$work/game
mkdir -p "$src/init" "$src/spt" "$src/sav" "$src/chart"
: >"$src/init/game.txt"
printf 'sys\n' >"$src/spt/project.txt"
printf '  endgame\n' >"$src/spt/sys.spt.txt"
printf 'shipped results\n' >"$src/sav/result.org"
printf '1800\n@1 1 300 120 2 start\n@2 1 300 320 end\n' >"$src/chart/chart1.txt"
printf '1800\n@11 1 100 100 other\n' >"$src/chart/chart2.txt"

build() { "$bin/zor-build" "$src" "$game" >"$work/$1.out" 2>"$work/$1.err"; }
built() {
  local status=0
  build "$1" || status=$?
  check "$1: exit 0" test "$status" = 0
  [ "$status" = 0 ] || cat "$work/$1.err"
}
alone() { ! compgen -G "$game.zor-build-*" >/dev/null; }
# Every file behind a folder: its path, bytes and time.
behind() { (cd "$1" && find . -printf '%p %y %s %T@\n' | sort && find . -type f | sort | xargs -r md5sum); }

build first || { cat "$work/first.err"; exit 1; }

# linked NAME TARGET LINK_TEXT [once]: the save folder moved to TARGET and
# GAME/sav made a link (LINK_TEXT) to it, with the player's files and one
# of their own there; builds leave the link and every file behind it
# (with "once", no build is ended at its renames).
linked() {
  local name=$1 target=$2 text=$3 once=${4:-}
  rm -rf "$target" && mkdir -p "$(dirname "$target")"
  cp -a "$game/sav" "$target" && rm -rf "$game/sav" && ln -s "$text" "$game/sav"
  mkdir -p "$target/chart0"
  printf 'slot 0\n' >"$target/data0.sav"
  printf 'chart slot\n' >"$target/chart0/slot1.dat"
  printf 'my own notes\n' >"$target/notes.txt"
  behind "$target" >"$work/$name.behind"
  built "$name: a build"
  check "$name: the link stays" test "$(readlink "$game/sav")" = "$text"
  check "$name: every file behind it as it was" cmp -s "$work/$name.behind" <(behind "$target")
  check "$name: nothing said of it while its files are the build's" \
    test -z "$(grep "symbolic link" "$work/$name: a build.err" || true)"
  # The source ships another result.org: named, not written behind the link.
  printf 'new results\n' >"$src/sav/result.org"
  built "$name: a build shipping another result.org"
  check "$name: ... named" grep -qxF \
    "zor-build: $game/sav is a symbolic link (to $text), kept as it is with every file behind it: the result.org this build makes is left out, and the one there differs (a build into a folder without the link ships it in its sav/)" \
    "$work/$name: a build shipping another result.org.err"
  check "$name: ... every file behind the link as it was" cmp -s "$work/$name.behind" <(behind "$target")
  printf 'shipped results\n' >"$src/sav/result.org"
  # Ended at each of its renames, and built again.
  local k=1 status
  while [ -z "$once" ]; do
    status=0
    LD_PRELOAD=$fault FAULT_PROGRAM=zor-build FAULT_AT=$k build "$name.killed$k" || status=$?
    [ "$status" = 0 ] && break
    build "$name.after$k" || true
    k=$((k + 1))
    [ "$k" -le 40 ] || { check "$name: the build ends within 40 points" false; break; }
  done
  if [ -z "$once" ]; then
    check "$name: ended at each of $((k - 1)) points and built again: the link stays" test "$(readlink "$game/sav")" = "$text"
    check "$name: ... every file behind it as it was" cmp -s "$work/$name.behind" <(behind "$target")
    check "$name: ... nothing left beside the game" alone
  fi
  # The save folder back in the game folder for what follows.
  rm "$game/sav" && cp -a "$target" "$game/sav" && rm -rf "$target"
  rm -r "$game/sav/chart0" "$game/sav/data0.sav" "$game/sav/notes.txt"
}

if [ "$part" = links ]; then
linked "same file system" "$work/saves/here" ../saves/here
linked "same file system, absolute" "$work/saves/here" "$work/saves/here" once
# Inside the game folder: the folder the link leads to moves into each new
# game folder, to the same place.
linked "inside the game folder" "$game/savedata" savedata
linked "inside the game folder, deeper" "$game/player/saves" player/saves
linked "inside the game folder, absolute" "$game/savedata" "$game/savedata" once
linked "inside the game folder, by way of its parent" "$game/savedata" ../game/savedata once
other=""
for place in /dev/shm "${TMPDIR:-/tmp}"; do
  if [ -d "$place" ] && [ -w "$place" ] && [ "$(stat -c %d "$place")" != "$(stat -c %d "$work")" ]; then
    other=$(mktemp -d "$place/zor-saves.XXXXXX")
    break
  fi
done
if [ -n "$other" ]; then
  linked "another file system" "$other/sav" "$other/sav"
  rm -rf "$other"
else
  echo "skip a save folder linked to another file system: no writable file system other than $work's"
fi

# A link to a folder that is not there: kept, and named.
ln -s "$work/unplugged" "$game/sav.link" && mv "$game/sav" "$work/sav.away" && mv "$game/sav.link" "$game/sav"
built "a dangling link"
check "a dangling link: kept" test "$(readlink "$game/sav")" = "$work/unplugged"
check "a dangling link: named" grep -qxF "zor-build: $game/sav is a symbolic link to $work/unplugged, which is not a folder: the game cannot save there until it is; the build keeps the link as it is" "$work/a dangling link.err"
rm "$game/sav" && mv "$work/sav.away" "$game/sav"

# Links the build cannot keep with the player's files behind them:
# refused before anything is built or moved, with why.
mv "$game/sav" "$work/sav.away"
mkdir -p "$game/savedata" "$game/spt/saves"
printf 'slot 0\n' >"$game/savedata/data0.sav"
printf 'slot 1\n' >"$game/spt/saves/data1.sav"
printf 'my own notes\n' >"$game/notes.txt"
ln -s "$game/savedata" "$work/outer"
ln -s sav "$game/loop"
ln -s savedata "$game/lnk"
everything() { (cd "$game" && find . -mindepth 1 -printf '%p %y %l %s %T@\n' | sort && find . -type f | sort | xargs md5sum); }
everything >"$work/unkept.before"
while IFS='|' read -r name text why; do
  ln -s "$text" "$game/sav"
  status=0
  build "$name" || status=$?
  check "a link $name: exit 1" test "$status" = 1
  check "a link $name: says why" grep -qxF "zor-build: $game/sav is a symbolic link to $text that zor-build cannot keep with the player's files behind it: $why; nothing was built: make it a link to a folder elsewhere, or to a folder of $game that the build does not make (such as $game/savedata)" "$work/$name.err"
  grep -qF "cannot keep with" "$work/$name.err" || cat "$work/$name.err"
  rm "$game/sav"
  check "a link $name: nothing moved" cmp -s "$work/unkept.before" <(everything)
  check "a link $name: nothing left beside the game" alone
done <<EOF
that is a loop|loop|it is a loop of symbolic links, which leads to no folder
to the game folder itself|.|it leads to the game folder itself, which a build replaces
to a folder of it that is not there|saves|it leads to $game/saves, which is not there
into a folder the build makes|spt/saves|it leads into $game/spt, which the build makes anew
to a file|notes.txt|it leads to $game/notes.txt, which is not a folder
by way of another link in the game folder|lnk|it leads to $game/lnk by way of another symbolic link in the game folder, which the new game folder does not have (it ends at $game/savedata)
into the game folder by way of a link outside it|$work/outer|it leads into the game folder (to $game/savedata) by way of another symbolic link, which zor-build does not follow when it moves the player's files into the new game folder
into the build's own folder beside the game|../game.zor-build-old/sav|it leads into $game.zor-build-old, a folder zor-build makes beside the game folder and removes
EOF
rm -r "$game/savedata" "$game/spt/saves" "$game/notes.txt" "$game/loop" "$game/lnk" "$work/outer"
mv "$work/sav.away" "$game/sav"

# Another file system mounted at GAME/sav (in a mount namespace of its own,
# where this runs with the right to mount): refused, nothing built.
if unshare -m true 2>/dev/null; then
  for kind in tmpfs bind; do
    mkdir -p "$work/mounted"
    printf 'slot 0\n' >"$work/mounted/data0.sav"
    status=0
    unshare -m bash -c '
      set -e
      if [ "$1" = tmpfs ]; then mount -t tmpfs none "$2/sav" && cp "$3/data0.sav" "$2/sav/"; else mount --bind "$3" "$2/sav"; fi
      "$4/zor-build" "$5" "$2" >"$6.out" 2>"$6.err"' \
      _ "$kind" "$game" "$work/mounted" "$bin" "$src" "$work/mounted-$kind" || status=$?
    check "a $kind mount at sav: exit 1" test "$status" = 1
    check "a $kind mount at sav: named" grep -qxF "zor-build: $game/sav: a file system is mounted there, and zor-build moves the player's files into a new game folder by renaming them, which cannot take them off it; nothing was built: make $game/sav a symbolic link to that place instead (a build keeps a link and every file behind it as they are)" "$work/mounted-$kind.err"
    check "a $kind mount at sav: nothing left beside the game" alone
  done
  check "a bind mount at sav: its files as they were" test "$(cat "$work/mounted/data0.sav")" = "slot 0"
else
  echo "skip a file system mounted at sav: no right to mount here"
fi

fi

if [ "$part" = charts ]; then
# Flow charts. chart1 saved by the edit mode (a new file of other bytes),
# with the edit mode's backup of it in chart/bak: the next build keeps the
# saved chart in chart/bak, named after the time it was saved, and says
# where; the backup stays; chart2, as built, is replaced without a word.
built "charts built"
printf '1800\r\n@1 1 250 140 2 start\r\n@2 1 300 320 end\r\n' >"$work/edit1"
cp "$work/edit1" "$game/chart/chart1.xtx" && touch -d '2030-01-02 03:04:05' "$game/chart/chart1.xtx"
mkdir -p "$game/chart/bak" && cp "$game/chart/chart2.xtx" "$game/chart/bak/chart2_20300102_030000.bak"
cp -p "$game/chart/bak/chart2_20300102_030000.bak" "$work/backup"
printf '1800\n@11 1 120 100 other\n' >"$src/chart/chart2.txt"
built "an edited chart"
kept=$game/chart/bak/chart1_20300102_030405.bak
check "an edited chart: kept" cmp -s "$work/edit1" "$kept"
check "an edited chart: named" grep -qxF "zor-build: the flow chart $game/chart/chart1.xtx was saved after it was built (the chart's edit mode saves there) and is not what $src/chart/chart1.txt makes: it is kept as $kept; copy what you want of it (CP932 text) into $src/chart/chart1.txt" "$work/an edited chart.err"
check "an edited chart: the game has the source's chart" \
  test "$(tr -d '\r' <"$game/chart/chart1.xtx")" = "$(cat "$src/chart/chart1.txt")"
check "an edited chart: the edit mode's backup stays" cmp -s "$work/backup" "$game/chart/bak/chart2_20300102_030000.bak"
check "a chart changed in the source alone: built, without a word" \
  test "$(tr -d '\r' <"$game/chart/chart2.xtx")" = "$(cat "$src/chart/chart2.txt")" -a \
  "$(grep -c "flow chart" "$work/an edited chart.err")" = 1

# Saved again with the bytes the source makes: nothing to keep.
cp "$game/chart/chart2.xtx" "$work/same" && cat "$work/same" >"$game/chart/chart2.xtx" && touch "$game/chart/chart2.xtx"
built "a chart saved as built"
check "a chart saved as built: nothing said, nothing kept" \
  test -z "$(grep "flow chart" "$work/a chart saved as built.err" || true)" -a "$(ls "$game/chart/bak" | wc -l)" = 2

# Saved, and no source makes it any more.
cp "$work/edit1" "$game/chart/chart3.xtx" && touch -d '2030-01-02 03:04:06' "$game/chart/chart3.xtx"
built "a chart no source makes"
check "a chart no source makes: kept and named" grep -qxF "zor-build: the flow chart $game/chart/chart3.xtx was saved after it was built (the chart's edit mode saves there) and no file of $src makes it now: it is kept as $game/chart/bak/chart3_20300102_030406.bak" "$work/a chart no source makes.err"

# A build ended at each of its renames: the saved chart is kept all the same.
cp -a "$game" "$work/charts"
k=1
while :; do
  rm -rf "$game" "$game".zor-build-* && cp -a "$work/charts" "$game"
  printf '1800\r\n@1 1 %d 140 2 start\r\n' "$k" >"$game/chart/chart1.xtx"
  status=0
  LD_PRELOAD=$fault FAULT_PROGRAM=zor-build FAULT_AT=$k build "charts.killed$k" || status=$?
  [ "$status" = 0 ] && break
  build "charts.after$k" || true
  check "a chart saved, the build ended at point $k and run again: the chart kept" \
    grep -rlq "@1 1 $k 140" "$game/chart/bak"
  check "... the edit mode's backups stay" cmp -s "$work/backup" "$game/chart/bak/chart2_20300102_030000.bak"
  k=$((k + 1))
  [ "$k" -le 40 ] || { check "the build ends within 40 points" false; break; }
done
fi

[ "$failed" = 0 ] && rm -rf "$work"
exit $failed
