#!/usr/bin/env bash
# start_cpu.sh [BUILD_DIR] [RUNS] [GAME_DIR]
# The CPU a start costs: the program headless on the sample game for one
# frame (it makes the game and every screen, draws the first frame and
# ends), against a start the desktop check refuses at once (the same
# program and libraries loaded, no game made). Each is timed RUNS times in
# turn (9 by default), each run a fresh process, in user plus system CPU of
# the whole process (all its threads) as the system counts it. Prints each
# side's runs, minimum and median in milliseconds, the ratio of the
# medians and of the minimums, and the load average before the runs.
set -euo pipefail
build=${1:-build/release} runs=${2:-9} game=${3:-$build/demo-game}
program=$build/bin/zorgame
[ -x "$program" ] || { echo "start_cpu.sh: $program is not built"; exit 1; }
[ -d "$game" ] || { echo "start_cpu.sh: $game is not built"; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -r "$game" "$work/game"
cp -r "$game" "$work/refused"
# A colour depth no desktop has: the start ends at the check, with its box.
printf 'needBpp,64\r\n' >"$work/refused/init/mainControl.xtx"
# The first start writes the system file; every timed start then reads it.
"$program" "$work/game" --headless --frames 1 >/dev/null 2>&1 ||
  { echo "start_cpu.sh: the program did not start on $game"; exit 1; }
echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)"
python3 - "$program" "$work" "$runs" <<'EOF'
import os, statistics, subprocess, sys

program, work, runs = sys.argv[1], sys.argv[2], int(sys.argv[3])

def cpu_ms(folder, status):
    # One fresh process: its user and system CPU, its threads included.
    child = subprocess.Popen([program, os.path.join(work, folder), "--headless", "--frames", "1"],
                             stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    _, code, usage = os.wait4(child.pid, 0)
    code = os.waitstatus_to_exitcode(code)
    if code != status:
        sys.exit("start_cpu.sh: %s ended with %d, not %d" % (folder, code, status))
    return 1000 * (usage.ru_utime + usage.ru_stime)

start, refused = [], []
for _ in range(runs):
    start.append(cpu_ms("game", 0))
    refused.append(cpu_ms("refused", 3))
for name, times in (("start", start), ("refused start", refused)):
    print("%-14s %s ms; min %.2f median %.2f" % (
        name, " ".join("%.2f" % t for t in times), min(times), statistics.median(times)))
print("ratio %.2fx (medians), %.2fx (minimums)" % (
    statistics.median(start) / statistics.median(refused), min(start) / min(refused)))
EOF
