#!/usr/bin/env bash
# run_build_cut_linked_saves.sh BIN_DIR FAULT_LIBRARY WORK_DIR
# A save folder that is a symbolic link (to a folder elsewhere, or to
# "savedata" inside the game folder), the build ended after each of its
# renames: whenever the game folder is there, the game it holds starts
# without a box, says nothing of saves left behind (it has them: its save
# folder leads to the player's files) and can save there; the next build
# keeps every file.
set -euo pipefail
bin=$(realpath "$1") fault=$2 work=$3
rm -rf "$work" && mkdir -p "$work/src/init" "$work/src/spt" "$work/run"
work=$(realpath "$work")
chmod 700 "$work/run"
source "$(dirname "$0")/../app/run_lib.sh"
# The fault library is not built with the sanitizers; it comes first.
export ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0

src=$work/src game=$work/game
: >"$src/init/game.txt"
printf 'sys\n' >"$src/spt/project.txt"
printf '  endgame\n' >"$src/spt/sys.spt.txt"
build() { "$bin/zor-build" "$src" "$game" >"$work/$1.out" 2>"$work/$1.err"; }
alone() { ! compgen -G "$game.zor-build-*" >/dev/null; }
no() { ! "$@"; }
players() { (cd "$1" && find . -name 'data*.sav' -type f | sort | xargs -r md5sum | sort); }
# The boxes a start of the game in GAME_DIR shows, into FILE.
boxes() {
  XDG_RUNTIME_DIR=$work/run "$bin/zorgame" "$1" --headless --frames 2 >"$2.out" 2>&1
  local status=$?
  grep '^\[box\]' "$2.out" | sort >"$2"
  return $status
}

build first || { cat "$work/first.err"; exit 1; }

# NAME|the folder the link leads to|the link's text
while IFS='|' read -r name target text; do
  rm -rf "$target" && mkdir -p "$(dirname "$target")"
  mv "$game/sav" "$target" && ln -s "$text" "$game/sav"
  printf 'slot 0\n' >"$target/data0.sav"
  players "$target" >"$work/players"
  cp -a "$game" "$work/before"
  [ "$target" = "$game/savedata" ] || cp -a "$target" "$work/before.target"
  # The boxes of this small game's own start (it has no title and the like).
  boxes "$game" "$work/$name.boxes" || { cat "$work/$name.boxes.out"; exit 1; }
  # Each rename has a point before it and one after; the one after a rename
  # is the one before the next, so the build is ended after each.
  k=2
  while :; do
    rm -rf "$game" "$game".zor-build-* && cp -a "$work/before" "$game"
    [ "$target" = "$game/savedata" ] || { rm -rf "$target" && cp -a "$work/before.target" "$target"; }
    status=0
    LD_PRELOAD=$fault FAULT_PROGRAM=zor-build FAULT_AT=$k build "$name.cut$k" || status=$?
    [ "$status" = 0 ] && break
    if [ -d "$game/spt" ]; then
      status=0
      boxes "$game" "$work/$name.start$k" || status=$?
      check "$name, cut at $k: the game starts, exit 0" test "$status" = 0
      check "$name, cut at $k: ... without a box of its own start's" cmp -s "$work/$name.boxes" "$work/$name.start$k"
      check "$name, cut at $k: ... and says nothing of saves left behind" \
        no grep -q "zor-build-old" "$work/$name.start$k.out"
      check "$name, cut at $k: ... its save folder holds the player's files" cmp -s "$work/players" <(players "$game/sav/")
      check "$name, cut at $k: ... and takes a save" sh -c "printf 'slot 1\n' >'$game/sav/data1.sav'"
      [ "$failed" = 0 ] || diff "$work/$name.boxes" "$work/$name.start$k" || true
    fi
    status=0
    build "$name.next$k" || status=$?
    check "$name, cut at $k, built again: exit 0" test "$status" = 0
    check "$name, cut at $k, built again: the link stays" test "$(readlink "$game/sav")" = "$text"
    check "$name, cut at $k, built again: the player's files kept" \
      test -z "$(comm -23 "$work/players" <(players "$game/sav/"))"
    check "$name, cut at $k, built again: nothing left beside the game" alone
    rm -f "$game/sav/data1.sav"
    k=$((k + 2))
    [ "$k" -le 30 ] || { check "$name: the build ends within 30 points" false; break; }
  done
  check "$name: cut after each of its $((k / 2 - 1)) renames" test "$k" -gt 4
  rm "$game/sav" && mv "$target" "$game/sav" && rm "$game/sav/data0.sav"
  rm -rf "$work/before" "$work/before.target"
done <<EOF
a link to a folder elsewhere|$work/saves/here|../saves/here
a link to savedata in the game folder|$game/savedata|savedata
EOF

[ "$failed" = 0 ] && rm -rf "$work"
exit $failed
