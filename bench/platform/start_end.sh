#!/usr/bin/env bash
# start_end.sh [BUILD_DIR] [REPETITIONS] [GAME_DIR]
# How long the player waits at the start and at the end of the whole
# program on the sample game, in a window under Xvfb with openbox. Each run
# is timed from the moment the program is started:
#   window shown     the game's window is on the screen;
#   first drawn      the window shows the first frame the game drew (after
#                    the white start frame, "Initializing..", if one shows);
#   white shown      how long the white start frame was on the screen.
# Once the logos play (2 s), the window is closed as a player does with
# its close button (Alt+F4: the window manager's close, a WM_DELETE_WINDOW
# to the game, the way the title's QUIT ends the game too), and from that
# moment:
#   window gone      the window has left the screen;
#   process ended    the program has ended.
# The screen is read from Xvfb's own framebuffer file (-fbdir), a few
# pixels of the window's middle row every few milliseconds. Prints each
# figure's median over REPETITIONS runs (5 by default) and the slowest.
# Exits with 77 where xvfb-run, xdotool or openbox is missing.
set -euo pipefail
inside=0
if [ "${1:-}" = --inside ]; then inside=1; shift; fi
build=${1:-build/release} reps=${2:-5} game=${3:-$build/demo-game}
program=$build/bin/zorgame
[ -x "$program" ] || { echo "start_end.sh: $program is not built"; exit 1; }
[ -d "$game" ] || { echo "start_end.sh: $game is not built"; exit 1; }
if [ "$inside" = 0 ]; then
  for tool in xvfb-run xdotool openbox; do
    command -v "$tool" >/dev/null || { echo "start_end.sh: $tool is not installed"; exit 77; }
  done
  fb=$(mktemp -d)
  trap 'rm -rf "$fb"' EXIT
  status=0
  xvfb-run -a -s "-screen 0 1024x768x24 -noreset -fbdir $fb" \
    bash "$0" --inside "$build" "$reps" "$game" "$fb/Xvfb_screen0" || status=$?
  exit $status
fi
screen=$4
work=$(mktemp -d)
pid= wm=
trap '[ -n "$pid" ] && kill -KILL "$pid" 2>/dev/null; [ -n "$wm" ] && kill "$wm" 2>/dev/null; rm -rf "$work"' EXIT
openbox >/dev/null 2>&1 &
wm=$!
sleep 1

# The framebuffer file is an XWD picture: a header of big-endian words,
# the colour table, then the pixels (32 bits each at depth 24).
word() { od -An -tu1 -j"$1" -N4 "$screen" | awk '{ print (($1 * 256 + $2) * 256 + $3) * 256 + $4 }'; }
header=$(word 0) line=$(word 48) colours=$(word 76)
pixels=$((header + colours * 12))
now_ms() { echo $(($(date +%s%N) / 1000000)); }
# shade X Y W: what W pixels of row Y from X show: "white" (the start
# frame), "weave" (the screen's own black and white pattern, which a window
# not yet drawn lets through) or "drawn".
shade() {
  od -An -tx4 -v -w4 -j$((pixels + $2 * line + $1 * 4)) -N$(($3 * 4)) "$screen" |
    awk '{ v = substr($1, 3) } v == "ffffff" { w++ } v == "000000" { b++ }
         v != last { changes++ } { last = v }
         END { print (w == NR ? "white" : w + b == NR && changes > NR / 2 ? "weave" : "drawn") }'
}
# has_ended PID: the process has ended (gone, or a zombie not yet waited for).
has_ended() { [ ! -e "/proc/$1/stat" ] || [ "$(awk '{ print $3 }' "/proc/$1/stat" 2>/dev/null)" = Z ]; }

printf '1 move 1020 760\n' >"$work/still.input"
starts=() drawns=() whites=() gones=() endeds=()
for ((i = 0; i < reps; i++)); do
  run=$work/run$i
  mkdir -p -m 700 "$run/xdg"
  cp -r "$game" "$run/game"
  # The first start writes the system file; its "not found" box would wait.
  XDG_RUNTIME_DIR=$run/xdg "$program" "$run/game" --headless --frames 1 >/dev/null 2>&1
  xdotool mousemove 1020 760
  t0=$(now_ms)
  XDG_RUNTIME_DIR=$run/xdg SDL_AUDIODRIVER=dummy "$program" "$run/game" --input "$work/still.input" \
    >"$run/out" 2>&1 &
  pid=$!
  window= shown= white= drawn=
  while [ -z "$drawn" ] && [ $(($(now_ms) - t0)) -lt 20000 ]; do
    if [ -z "$window" ]; then
      window=$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null | head -1) || true
      [ -n "$window" ] || continue
      shown=$(($(now_ms) - t0))
      eval "$(xdotool getwindowgeometry --shell "$window")"
      wx=$X wy=$Y ww=$WIDTH wh=$HEIGHT
    fi
    case $(shade "$wx" $((wy + wh / 2)) "$ww") in
      white) [ -n "$white" ] || white=$(($(now_ms) - t0)) ;;
      drawn) drawn=$(($(now_ms) - t0)) ;;
    esac
  done
  [ -n "$drawn" ] || { echo "start_end.sh: run $i drew nothing"; cat "$run/out"; exit 1; }
  sleep 2
  xdotool windowactivate --sync "$window" 2>/dev/null || true
  t1=$(now_ms)
  xdotool key alt+F4 2>/dev/null || true
  gone= ended=
  while [ -z "$ended" ] && [ $(($(now_ms) - t1)) -lt 20000 ]; do
    if [ -z "$gone" ] && ! xdotool search --onlyvisible --pid "$pid" >/dev/null 2>&1; then
      gone=$(($(now_ms) - t1))
    fi
    has_ended "$pid" && ended=$(($(now_ms) - t1))
  done
  [ -n "$gone" ] || gone=$ended
  wait "$pid" || { echo "start_end.sh: run $i ended with a failure"; cat "$run/out"; exit 1; }
  pid=
  starts+=("$shown") drawns+=("$drawn") whites+=($((white ? drawn - white : 0))) gones+=("$gone") endeds+=("$ended")
done
median() { printf '%s\n' "$@" | sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
most() { printf '%s\n' "$@" | sort -n | tail -1; }
printf '%-16s %10s %10s   %s\n' figure "median ms" "max ms" runs
for f in "window shown:starts" "first drawn:drawns" "white shown:whites" "window gone:gones" "process ended:endeds"; do
  name=${f%%:*} array=${f#*:}
  eval "values=(\"\${$array[@]}\")"
  printf '%-16s %10s %10s   %s\n' "$name" "$(median "${values[@]}")" "$(most "${values[@]}")" "${values[*]}"
done
