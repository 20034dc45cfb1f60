#!/usr/bin/env bash
# run_address_limit.sh headless|window ZORGAME GAME_DIR WORK_DIR
# The program under a low address-space limit (ulimit -v), from too little
# for the window up to enough for the game, and through the band where the
# start just fits a megabyte at a time (two in a window). Headless, each run
# in that band plays the story's start (story.input), where the music opens
# and loops on its own thread; the others and the window's runs the first 40
# frames. Every run either plays
# its frames (status 0; where the memory reserve would take more than an
# eighth of what is left or leave less than 256 MB a line says that none is
# made, and in a window, below 4 GB left,
# that it draws with SDL's software renderer) or ends with a line on stderr
# and a box that name what was being made when memory ran out (status 4);
# none aborts, crashes or hangs. More room never ends a run that less room
# played: from 20 MB above the lowest limit that plays, every run plays
# (in a window, through the limits where the reserve is first made).
# Under Xvfb (window; skipped without Xvfb and xdotool) each box is a
# window named "Error" on the screen, answered with Return (below the first
# limit that plays, a line may say instead why no box could be drawn); a
# run whose X connection Xlib lost for want of memory ends with status 4
# and a line saying so, and no box can be drawn there.
# The sanitizers' runtimes map terabytes up front, so their builds do not
# run this.
set -euo pipefail
mode=$1 program=$2 game=$3 work=$4
rm -rf "$work" && mkdir -p "$work"
source "$(dirname "$0")/run_lib.sh"
clone_to_play

case $mode in
  headless) limits="30 40 50 60 70 80 90 $(seq 100 140) 150 200 300 1200" ;;
  window)
    command -v Xvfb >/dev/null && command -v xdotool >/dev/null ||
      { echo "Xvfb or xdotool is not installed"; exit 77; }
    limits="40 60 80 90 $(seq 100 2 140) 150 $(seq 160 10 200) 300 1200 2000" ;;
esac
# The first start writes the system file; its "not found" box would wait
# in a window.
"$program" "$work/game" --headless --frames 1 >"$work/prepare.txt" 2>&1 ||
  { cat "$work/prepare.txt"; exit 1; }

# One display for the window's runs: each run starts under its limit; a
# box on the screen is noted and answered with Return; so are the game's
# own boxes ("ERROR") of a run that plays on short of memory.
cat >"$work/runs.sh" <<'RUNS'
set -u
program=$1 work=$2 limits=$3
for mb in $limits; do
  out=$work/$mb.out
  # A group of its own: SDL's own box, where the game's cannot be drawn,
  # is a child process.
  setsid bash -c 'ulimit -v $1; shift; exec "$@"' limit $((mb * 1024)) \
    "$program" "$work/game" --frames 40 >"$out" 2>&1 &
  pid=$!
  waited=0
  while kill -0 "$pid" 2>/dev/null && ! grep -q '^\[box\] ' "$out" && [ $waited -lt 600 ]; do
    sleep 0.1; waited=$((waited + 1))
  done
  # Return answers the box, given the keys. (SDL's own box carries its
  # name only as UTF-8, which xdotool's search by name does not read.)
  waited=0
  while kill -0 "$pid" 2>/dev/null && [ $waited -lt 30 ]; do
    for window in $(xdotool search --class '.*' 2>/dev/null); do
      name=$(xdotool getwindowname "$window" 2>/dev/null)
      if [ "$name" = Error ] || [ "$name" = ERROR ]; then
        [ "$name" = Error ] && echo shown >"$work/$mb.box"
        xdotool windowfocus "$window" 2>/dev/null; xdotool key --window "$window" Return 2>/dev/null
      fi
    done
    sleep 1; waited=$((waited + 1))
  done
  kill -KILL -- "-$pid" 2>/dev/null || true
  status=0
  wait "$pid" || status=$?
  echo "$status" >"$work/$mb.status"
  # An xdotool that met a box closing under it may leave Return down.
  xdotool keyup Return 2>/dev/null || true
done
RUNS

if [ "$mode" = headless ]; then
  for mb in $limits; do
    status=0
    # Through the band the story's start, where the music opens and loops;
    # elsewhere the first 40 frames.
    play=(--frames 40)
    [ "$mb" -ge 100 ] && [ "$mb" -le 140 ] && play=(--frames 600 --input "$story")
    (ulimit -v $((mb * 1024)); exec timeout -k 10 120 "$program" "$work/game" --headless "${play[@]}") \
      >"$work/$mb.out" 2>&1 || status=$?
    echo "$status" >"$work/$mb.status"
  done
else
  timeout 600 bash "$xvfb_run" "-screen 0 1024x768x24" bash "$work/runs.sh" "$program" "$work" "$limits"
fi

ran=0 ended=0 no_reserve=0 software=0 lowest=
for mb in $limits; do
  out=$work/$mb.out status=$(cat "$work/$mb.status")
  [ -n "$lowest" ] && [ "$mb" -ge $((lowest + 20)) ] &&
    check "$mb MB: plays, as $lowest MB did" test "$status" = 0
  if [ "$status" = 0 ]; then
    [ -n "$lowest" ] || lowest=$mb
    ran=$((ran + 1))
    grep -q '^memory reserve: the address space is limited to '"$mb"' MB (ulimit -v); none is made$' "$out" &&
      no_reserve=$((no_reserve + 1))
    grep -q "^zor: the address space is limited to $mb MB (ulimit -v); the window draws with SDL's software renderer$" \
      "$out" && software=$((software + 1))
    check "$mb MB: the game plays without a box of its own" \
      test -z "$(grep -E '^\[box\] Error: (Not enough memory|No thread)' "$out")"
  elif [ "$status" = 4 ] && [ "$mode" = window ] &&
      grep -q '^zor: the connection to the X server was lost (Cannot allocate memory): not enough memory is left for the window; the game ends$' "$out"; then
    # Xlib found no memory to read the server's answer: the connection is
    # gone with it, so no box can be drawn; the line and the status say why.
    ended=$((ended + 1))
    check "$mb MB: the X connection lost for want of memory ends with the shortage's status and its line" true
  elif [ "$status" = 4 ]; then
    ended=$((ended + 1))
    check "$mb MB: a line names what was being made" \
      grep -Eq "^zorgame: (Not enough memory is left for|No thread \(.*\) can be made for) .* \(the address space is limited to $mb MB \(ulimit -v\)\); the game ends$" "$out"
    check "$mb MB: a box says the same" \
      grep -Eq "^\[box\] Error: (Not enough memory is left for|No thread \(.*\) can be made for) .* \(the address space is limited to $mb MB \(ulimit -v\)\)\.$" "$out"
    # Below the first limit that plays there may be no room to draw any box
    # (neither the game's, which needs a face, nor SDL's own): a line then
    # says why. From there on the box is on the screen.
    if [ "$mode" = window ] && [ -z "$lowest" ] && grep -q '^zor: the box could not be shown (' "$out"; then
      check "$mb MB: a line says why the box could not be shown" true
    elif [ "$mode" = window ]; then
      check "$mb MB: the box was on the screen" test -f "$work/$mb.box"
    fi
  else
    check "$mb MB: the program ends with status 0 or 4, not $status" false
  fi
  check "$mb MB: nothing aborts" test -z "$(grep -E 'terminate called|Segmentation|Aborted' "$out")"
  [ "$status" = 0 ] || [ "$status" = 4 ] || cat "$out"
done
check "some limits leave enough to play ($ran)" test "$ran" -gt 0
check "some limits end with a box ($ended)" test "$ended" -gt 0
check "a limit that plays made no reserve ($no_reserve)" test "$no_reserve" -gt 0
[ "$mode" = window ] && check "the window drew with the software renderer under a limit ($software)" \
  test "$software" -gt 0
[ "$failed" = 0 ] && rm -rf "$work"
exit $failed
