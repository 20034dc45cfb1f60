#!/usr/bin/env bash
# quit_title.sh [BUILD_DIR] [REPETITIONS] [GAME_DIR]
# How long the program lingers after the player quits from the sample
# game's title, in a window under Xvfb: each run starts the program with
# ZOR_MARKS set, waits for its "mark title" and 2 s more (the title stands
# still), then presses and releases the mouse on the title's QUIT button
# (400, 500 in the window) and times, from the release:
#   window gone     the program's "mark gone" (its window destroyed; the
#                   button plays its click for a fifth of a second first);
#   process ended   the program has ended (waitpid), its system file and
#                   flow-chart files written on the way;
# and the part of it after the window went (ended less gone). Prints each
# run with the load average read as it ended, then the medians and the
# slowest. Exits with 77 where Xvfb, xdotool or python3 is missing.
# With DISPLAY set and QUIT_TITLE_DISPLAY=1 it runs on that display; with
# QUIT_TITLE_MARKS=1 each run's later marks (close, released, end) are
# printed too, from the window's going.
set -euo pipefail
xvfb_run=$(cd "$(dirname "$0")/../../tests/support" && pwd)/xvfb.sh
inside=0
if [ "${1:-}" = --inside ]; then inside=1; shift; fi
build=${1:-build/release} reps=${2:-5} game=${3:-$build/demo-game}
program=$build/bin/zorgame
[ -x "$program" ] || { echo "quit_title.sh: $program is not built"; exit 1; }
[ -d "$game" ] || { echo "quit_title.sh: $game is not built"; exit 1; }
for tool in xdotool python3; do
  command -v "$tool" >/dev/null || { echo "quit_title.sh: $tool is not installed"; exit 77; }
done
if [ "$inside" = 0 ]; then
  if [ -n "${QUIT_TITLE_DISPLAY:-}" ] && [ -n "${DISPLAY:-}" ]; then
    exec bash "$0" --inside "$build" "$reps" "$game"
  fi
  command -v Xvfb >/dev/null || { echo "quit_title.sh: Xvfb is not installed"; exit 77; }
  exec bash "$xvfb_run" "-screen 0 1024x768x24" bash "$0" --inside "$build" "$reps" "$game"
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for ((i = 0; i < reps; i++)); do
  run=$work/run$i
  mkdir -p -m 700 "$run/xdg"
  cp -r "$game" "$run/game"
  # The first start writes the system file; its "not found" box would wait.
  XDG_RUNTIME_DIR=$run/xdg "$program" "$run/game" --headless --frames 1 >/dev/null 2>&1
done
WORK=$work PROGRAM=$program REPS=$reps python3 - <<'EOF'
import os, statistics, subprocess, sys, threading, time
work, program, reps = os.environ['WORK'], os.environ['PROGRAM'], int(os.environ['REPS'])
gone, ended, after = [], [], []
print('%-4s %10s %14s %12s %6s' % ('run', 'gone ms', 'ended ms', 'after ms', 'load'))
for i in range(reps):
    run = '%s/run%d' % (work, i)
    env = dict(os.environ, ZOR_MARKS='1', XDG_RUNTIME_DIR=run + '/xdg')
    p = subprocess.Popen([program, run + '/game'], env=env, stdout=subprocess.DEVNULL,
                         stderr=subprocess.PIPE, text=True)
    marks = {}
    def read():
        for line in p.stderr:
            f = line.split()
            if len(f) >= 5 and f[:2] == ['zorgame:', 'mark']:
                marks[f[2]] = float(f[3]) / 1000
    reader = threading.Thread(target=read)
    reader.start()
    deadline = time.time() + 120
    while 'title' not in marks and p.poll() is None and time.time() < deadline:
        time.sleep(0.05)
    if 'title' not in marks:
        p.kill()
        sys.exit('quit_title.sh: run %d never reached the title' % i)
    time.sleep(2)
    window = subprocess.run(['xdotool', 'search', '--pid', str(p.pid)], capture_output=True,
                            text=True).stdout.split()
    if not window:
        p.kill()
        sys.exit('quit_title.sh: run %d has no window' % i)
    subprocess.run(['xdotool', 'mousemove', '--window', window[0], '400', '500'], check=True)
    time.sleep(0.3)
    subprocess.run(['xdotool', 'mousedown', '1'], check=True)
    time.sleep(0.1)
    subprocess.run(['xdotool', 'mouseup', '1'], check=True)
    released = time.time()
    status = p.wait(timeout=60)
    end = time.time()
    reader.join()
    if status != 0 or 'gone' not in marks:
        why = '' if 'gone' in marks else ', its window never gone'
        sys.exit('quit_title.sh: run %d ended with %d%s' % (i, status, why))
    load = open('/proc/loadavg').read().split()[0]
    gone.append((marks['gone'] - released) * 1e3)
    ended.append((end - released) * 1e3)
    after.append((end - marks['gone']) * 1e3)
    print('%-4d %10.0f %14.0f %12.0f %6s' % (i, gone[-1], ended[-1], after[-1], load))
    if os.environ.get('QUIT_TITLE_MARKS'):
        print('     marks after the window: ' + ', '.join(
            '%s %.0f' % (m, (marks[m] - marks['gone']) * 1e3) for m in ('close', 'released', 'end') if m in marks))
print('%-16s %10s %10s' % ('figure', 'median ms', 'max ms'))
for name, values in (('window gone', gone), ('process ended', ended), ('after the window', after)):
    print('%-16s %10.0f %10.0f' % (name, statistics.median(values), max(values)))
print('load average: ' + ' '.join(open('/proc/loadavg').read().split()[:3]))
EOF
