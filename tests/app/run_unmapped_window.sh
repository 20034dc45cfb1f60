#!/usr/bin/env bash
# run_unmapped_window.sh ZORGAME SLOW_WINDOW_MANAGER GAME_DIR WORK_DIR
# Under Xvfb with a window manager that keeps the game's window unmapped
# (slow_window_manager): after 5 s a line says that the window has not been
# shown and that the game waits for it; SIGTERM, SIGINT and SIGHUP then end
# the game at once, as its close box does (status 0, the system file
# written). With a manager that maps the window 7 s late the game waits,
# says when it was shown, and plays. Skipped without Xvfb.
set -euo pipefail
program=$1 manager=$2 game=$3 work=$4
command -v Xvfb >/dev/null || { echo "Xvfb is not installed"; exit 77; }
rm -rf "$work" && mkdir -p "$work"
source "$(dirname "$0")/run_lib.sh"

cat >"$work/runs.sh" <<'RUNS'
set -u
program=$1 manager=$2 work=$3
# run NAME DELAY [SIGNAL]: the game under a manager that maps after DELAY
# seconds (never when "never"); with SIGNAL, the signal once the wait is
# told, and the time from the signal to the end in NAME.took (tenths).
run() {
  local name=$1 delay=$2 signal=${3:-} dir=$work/$1
  if [ "$delay" = never ]; then "$manager" >"$dir.wm" 2>&1 & else "$manager" "$delay" >"$dir.wm" 2>&1 & fi
  local wm=$! tries=0
  until grep -q '^ready$' "$dir.wm" 2>/dev/null || [ $tries -gt 100 ]; do sleep 0.1; tries=$((tries + 1)); done
  touch "$dir.before"
  local play=()
  [ -z "$signal" ] && play=(--frames 40)
  XDG_RUNTIME_DIR=$dir.run SDL_AUDIODRIVER=dummy "$program" "$dir" "${play[@]}" >"$dir.out" 2>&1 &
  local pid=$!
  if [ -n "$signal" ]; then
    tries=0
    until grep -q "has not shown the game's window" "$dir.out" || [ $tries -gt 200 ] || ! kill -0 "$pid" 2>/dev/null; do
      sleep 0.1; tries=$((tries + 1))
    done
    kill "-$signal" "$pid" 2>/dev/null
    tries=0
    while kill -0 "$pid" 2>/dev/null && [ $tries -lt 100 ]; do sleep 0.1; tries=$((tries + 1)); done
    echo "$tries" >"$dir.took"
    kill -KILL "$pid" 2>/dev/null || true
  else
    tries=0
    while kill -0 "$pid" 2>/dev/null && [ $tries -lt 600 ]; do sleep 0.1; tries=$((tries + 1)); done
    kill -KILL "$pid" 2>/dev/null || true
  fi
  local status=0
  wait "$pid" || status=$?
  echo "$status" >"$dir.status"
  kill "$wm" 2>/dev/null; wait "$wm" 2>/dev/null || true
}
for signal in TERM INT HUP; do run "$signal" never "$signal"; done
run late 7
RUNS
for name in TERM INT HUP late; do
  copy_game "$work/$name"
  # The first start writes the system file; its "not found" box would wait
  # for a window of its own.
  "$program" "$work/$name" --headless --frames 1 >"$work/$name.prepare" 2>&1
done
timeout 300 bash "$xvfb_run" "-screen 0 1024x768x24" bash "$work/runs.sh" "$program" "$manager" "$work"

for signal in TERM INT HUP; do
  out=$work/$signal.out
  check "SIG$signal: the wait for the unmapped window is told" \
    grep -q "^zor: the window manager has not shown the game's window after 5 s; the game waits for it (SIGINT, SIGTERM or SIGHUP end the game)$" "$out"
  check "SIG$signal ends the waiting game within a second ($(cat "$work/$signal.took") tenths)" \
    test "$(cat "$work/$signal.took")" -le 10
  check "SIG$signal: the game ends as its close box ends it (status $(cat "$work/$signal.status"))" \
    test "$(cat "$work/$signal.status")" = 0
  check "SIG$signal: the system file is written" test "$work/$signal/sav/sysfile.sav" -nt "$work/$signal.before"
  check "SIG$signal: the window was never shown" grep -q "^zor: the game's window was never shown" "$out"
  [ "$(cat "$work/$signal.status")" = 0 ] || cat "$out"
done
check "a window mapped 7 s late: the game waits and says so" \
  grep -q "^zor: the window manager has not shown the game's window after 5 s" "$work/late.out"
check "a window mapped 7 s late: its showing is told" grep -Eq "^zor: the game's window was shown after [78] s$" "$work/late.out"
check "a window mapped 7 s late: the game plays its frames (status $(cat "$work/late.status"))" \
  test "$(cat "$work/late.status")" = 0
check "a window mapped 7 s late: the manager mapped it" grep -q '^mapped ' "$work/late.wm"
[ "$(cat "$work/late.status")" = 0 ] || cat "$work/late.out"
[ "$failed" = 0 ] && rm -rf "$work"
exit $failed
