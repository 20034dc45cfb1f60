#!/usr/bin/env bash
# run_build_one_at_a_time.sh BIN_DIR WORK_DIR SOURCE_DIR
# One build at a time on a game folder: two builds started together, or
# one soon after the other, both end well, the later one saying which build
# it waits for; the game folder is then one whole game with the player's
# files. A lock held from outside is named with its pid and waited for; a
# lock that is a symbolic link, a hard link to another file or a file that
# holds something else is refused and left as it was.
set -euo pipefail
bin=$(realpath "$1") work=$2 src=$(realpath "$3")
rm -rf "$work" && mkdir -p "$work"
work=$(realpath "$work")
source "$(dirname "$0")/../app/run_lib.sh"

game=$work/game
build() { "$bin/zor-build" -j3 "$src" "$game" >"$work/$1.out" 2>"$work/$1.err"; }
# The game's own files (all but the player's), with their bytes.
shipped() { (cd "$1" && find . -type f ! -path './sav/*' -o -type f -name '*.org' | sort | xargs md5sum); }
saves() { (cd "$game/sav" && find . -type f ! -name '*.org' | sort | xargs cksum); }
alone() { ! compgen -G "$game.zor-build-*" >/dev/null; }
waiting="^zor-build: $game is being built by another zor-build \(pid [0-9]+, since [0-9]{4}-[0-9]{2}-[0-9]{2} [0-9]{2}:[0-9]{2}:[0-9]{2}\); this one waits for it to end$"

build first || { cat "$work/first.err"; exit 1; }
shipped "$game" >"$work/shipped.txt"
mkdir -p "$game/sav/chart0"
printf 'slot 0\n' >"$game/sav/data0.sav"
printf 'chart slot\n' >"$game/sav/chart0/slot1.dat"
saves >"$work/saves.txt"

# together: both at once; after: the second once the first holds the lock,
# the first held still (SIGSTOP) until the second says it waits, so the
# second starts while the first builds however fast the first is.
for round in together after; do
  sa=0 sb=0
  build "$round.a" &
  a=$!
  holder=
  if [ "$round" = after ]; then
    for _ in $(seq 2000); do
      read -r holder _ <"$game.zor-build-lock" 2>/dev/null && [ -n "$holder" ] && break
      holder=
      sleep 0.002
    done
    check "after: the first took the lock" test -n "$holder"
    [ -n "$holder" ] && kill -STOP "$holder"
  fi
  build "$round.b" &
  b=$!
  if [ -n "$holder" ]; then
    for _ in $(seq 300); do grep -q "is being built" "$work/$round.b.err" 2>/dev/null && break; sleep 0.01; done
    kill -CONT "$holder"
  fi
  wait $a || sa=$?
  wait $b || sb=$?
  check "$round: both builds exit 0" test "$sa $sb" = "0 0"
  check "$round: both say what they built" \
    test "$(cat "$work/$round.a.out" "$work/$round.b.out" | grep -c "^zor-build: $game: [0-9]* files from $src$")" = 2
  check "$round: one waited, naming the build it waited for" \
    test "$(cat "$work/$round.a.err" "$work/$round.b.err" | grep -cE "$waiting")" = 1
  check "$round: nothing else said" \
    test -z "$(cat "$work/$round.a.err" "$work/$round.b.err" | grep -vE "$waiting")"
  [ "$round" = after ] && check "after: the later one waited" grep -qE "$waiting" "$work/$round.b.err"
  check "$round: one whole game" cmp -s "$work/shipped.txt" <(shipped "$game")
  check "$round: zor-check finds it clean" "$bin/zor-check" "$game"
  check "$round: the player's files kept" cmp -s "$work/saves.txt" <(saves)
  check "$round: nothing left beside the game" alone
done

# A lock held from outside: named with the pid and time written in it, and
# waited for.
exec 9>"$game.zor-build-lock"
printf '4242 %s\n' "$(date +%s)" >&9
flock 9
build held 9>&- &
held=$!
for _ in $(seq 300); do grep -q "is being built" "$work/held.err" 2>/dev/null && break; sleep 0.1; done
check "a lock held from outside: named" grep -qE \
  "^zor-build: $game is being built by another zor-build \(pid 4242, since [0-9]{4}-[0-9]{2}-[0-9]{2} [0-9:]{8}\); this one waits for it to end$" \
  "$work/held.err"
sleep 0.3
check "... and waited for" kill -0 $held
exec 9>&-
status=0
wait $held || status=$?
check "... then the build goes on: exit 0" test "$status" = 0
check "... the player's files kept" cmp -s "$work/saves.txt" <(saves)
check "... the lock gone" alone

# A lock that is a symbolic link, another name of a file elsewhere (a hard
# link), or a file of that name that no build made: refused, and the file
# neither followed nor written. The hard link also names an empty file,
# which the lock's content check takes as a build's fresh lock: only the
# link count refuses it.
own="zor-build locks the game folder with a file of its own there and"
while IFS='|' read -r name make content expected; do
  case $content in
    text) printf 'not a lock\n' >"$work/elsewhere" ;;
    empty) : >"$work/elsewhere" ;;
  esac
  before=$(cat "$work/elsewhere")
  case $make in
    symbolic) ln -s "$work/elsewhere" "$game.zor-build-lock" ;;
    hard) ln "$work/elsewhere" "$game.zor-build-lock" ;;
    own) cp "$work/elsewhere" "$game.zor-build-lock" ;;
  esac
  status=0
  build "$make" || status=$?
  check "$name: exit 1" test "$status" = 1
  check "$name: named" grep -qxF "zor-build: $game.zor-build-lock: $expected" "$work/$make.err"
  check "$name: the file neither followed nor written" \
    test "$(cat "$work/elsewhere")" = "$before" -a "$(cat "$game.zor-build-lock")" = "$before"
  check "$name: the game as it was" cmp -s "$work/shipped.txt" <(shipped "$game")
  rm -f "$game.zor-build-lock"
done <<EOF
a lock that is a symbolic link|symbolic|text|a symbolic link; $own follows no link: delete it
a lock that is a hard link|hard|text|a file that has another name too (a hard link); $own writes into no other: move it away
a lock that is a hard link to an empty file|hard|empty|a file that has another name too (a hard link); $own writes into no other: move it away
a file of the lock's name that no build made|own|text|not a lock zor-build made (it holds something else than a build's pid and time); $own writes into no other: move it away
EOF

[ "$failed" = 0 ] && rm -rf "$work"
exit $failed
