#!/usr/bin/env bash
# run_guide_examples.sh BIN_DIR WORK_DIR MINIMAL_SOURCE
# The authoring guide's examples on the minimal game, built by zor-build and
# played headless: the sound-effect list example (`door,Door`, `bell,Bell`,
# `se 1 0` rings the bell, and a missing bell is the guide's stderr line),
# a back log first line left empty by `firstMessage1,` (quiet), the
# input script's key and button codes (Esc, key 27, ends the run), and the
# fade the player cannot click past (`messageswitch 1`, `skipprohibit 1`).
set -euo pipefail
bin=$(realpath "$1") work=$2 minimal=$(realpath "$3")
rm -rf "$work" && mkdir -p "$work"
work=$(realpath "$work")
program=$bin/zorgame
source "$(dirname "$0")/../app/run_lib.sh"

le() {  # le VALUE BYTES: VALUE little-endian
  local v=$1 i
  for ((i = 0; i < $2; i++)); do printf "\\x$(printf %02x $(((v >> (8 * i)) & 255)))"; done
}
wav() {  # half a second of 16-bit mono silence at 22050 Hz
  local n=11025
  printf RIFF; le $((36 + 2 * n)) 4; printf 'WAVEfmt '; le 16 4; le 1 2; le 1 2; le 22050 4; le 44100 4
  le 2 2; le 16 2; printf data; le $((2 * n)) 4; head -c $((2 * n)) /dev/zero
}

src=$work/src
cp -rL "$minimal" "$src"
mkdir -p "$src/vaw/se"
wav >"$src/vaw/se/door.wav"
wav >"$src/vaw/se/bell.wav"
printf 'door,Door\nbell,Bell\n' >"$src/spt/selist.txt"
sed -i 's/^  wait 20$/  se 1 0\n  wait 20/' "$src/spt/scene.spt.txt"
printf 'firstMessageNumber,1\nfirstMessage1,\n' >>"$src/init/BackLog.txt"
status=0
(cd "$work" && "$bin/zor-build" src game) >"$work/build.out" 2>&1 || status=$?
check "zor-build takes the guide's examples" test "$status" = 0
cat "$work/build.out"
check "the examples build without a warning" bash -c "! grep -q 'warning' '$work/build.out'"

# Three clicks reach `se 1 0` (after the first pages and the choice).
for f in 40 60 80; do printf '%d button 0 down\n%d button 0 up\n' "$f" $((f + 1)); done >"$work/clicks.in"
run_headless bell "$work/game" 120 "$work/clicks.in"
check "the bell and an empty first back log line are quiet" test ! -s "$work/bell.err"
cat "$work/bell.err"
rm "$work/game/vaw/se/bell.vaw"
run_headless nobell "$work/game" 120 "$work/clicks.in"
check "a missing bell is the guide's line" grep -qxF \
  'sound effect 1 "bell" could not be loaded (looked in vaw\se\bell.vaw); nothing plays' "$work/nobell.err"

# The guide's fade that cannot be clicked past, in place of the wait before
# the question: clicks during it change no frame, while the same clicks end
# the plain fade and wait early.
fade_game() {  # fade_game NAME LOCK: the minimal game with the fade, locked when LOCK is 1
  rm -rf "$work/$1.src" && cp -rL "$minimal" "$work/$1.src"
  local lock=":" unlock=":"
  [ "$2" = 1 ] && lock="  messageswitch 1\n  skipprohibit 1" unlock="  skipprohibit 0\n  messageswitch 0"
  sed -i "s/^  wait 20\$/$lock\n  effect 5 11 40\n  wait 40\n$unlock/" "$work/$1.src/spt/scene.spt.txt"
  sed -i '/^:$/d' "$work/$1.src/spt/scene.spt.txt"
  (cd "$work" && "$bin/zor-build" "$1.src" "$1") >"$work/$1.build" 2>&1 ||
    { echo "the fade example does not build:"; cat "$work/$1.build"; exit 1; }
}
for f in 40 60; do printf '%d button 0 down\n%d button 0 up\n' "$f" $((f + 1)); done >"$work/pages.in"
{ cat "$work/pages.in"; for f in 70 76 82; do printf '%d button 0 down\n%d button 0 up\n' "$f" $((f + 1)); done
} >"$work/fadeclicks.in"
fade_game locked 1
fade_game plain 0
run_headless locked_still "$work/locked" 130 "$work/pages.in"
run_headless locked_clicked "$work/locked" 130 "$work/fadeclicks.in"
run_headless plain_still "$work/plain" 130 "$work/pages.in"
run_headless plain_clicked "$work/plain" 130 "$work/fadeclicks.in"
check "clicks during the locked fade change no frame" cmp -s "$work/locked_still.txt" "$work/locked_clicked.txt"
check "the same clicks end the plain fade early" bash -c "! cmp -s '$work/plain_still.txt' '$work/plain_clicked.txt'"
check "the fades print nothing on stderr" test -z "$(cat "$work"/{locked,plain}_{still,clicked}.err)"

printf '30 key 27 down\n31 key 27 up\n' >"$work/esc.in"
run_headless esc "$work/game" 400 "$work/esc.in"
check "Esc (key 27) ends the run at once" test "$(wc -l <"$work/esc.txt")" -le 34
exit $failed
