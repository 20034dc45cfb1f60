#!/usr/bin/env bash
# run_build_stale_locks.sh BIN_DIR WORK_DIR
# A lock file a crashed build left (empty, zero bytes, or its "PID TIME"
# cut short by a process that runs no more) is taken over with a line and
# the build goes on; a cut-short text of a process that runs, and any other
# text, are refused and left as they were.
set -euo pipefail
bin=$1 work=$2
rm -rf "$work" && mkdir -p "$work/src/init" "$work/src/spt"
source "$(dirname "$0")/../app/run_lib.sh"
: >"$work/src/init/game.txt"
printf 'sys\n' >"$work/src/spt/project.txt"
printf '  endgame\n' >"$work/src/spt/sys.spt.txt"
game=$work/game lock=$work/game.zor-build-lock
# A pid no process can have, and one that runs (this script's).
dead=$(($(cat /proc/sys/kernel/pid_max) + 1))
alive=$$

# NAME|how the lock is left (a shell command)|the line the build says, or "refused: LINE"
while IFS='|' read -r name make said; do
  rm -f "$lock"
  eval "$make"
  cp "$lock" "$work/before"
  status=0
  "$bin/zor-build" "$work/src" "$game" >"$work/out" 2>"$work/err" || status=$?
  if [ "${said#refused: }" != "$said" ]; then
    check "$name: refused, exit 1" test "$status" = 1
    check "$name: named" grep -qxF "zor-build: $lock${said#refused: }" "$work/err"
    check "$name: the lock left as it was" cmp -s "$work/before" "$lock"
  else
    check "$name: the build goes on, exit 0" test "$status" = 0
    check "$name: taken over with a line" grep -qxF "zor-build: $lock$said" "$work/err"
    check "$name: the lock removed at the end" test ! -e "$lock"
  fi
  [ "$failed" = 0 ] || cat "$work/err"
done <<EOF
an empty lock|: >"\$lock"; touch -d '1 minute ago' "\$lock"| was empty (left by a build that ended before it wrote its pid there); this build takes it over
a lock of 64 zero bytes|head -c 64 /dev/zero >"\$lock"| held only zero bytes (left by a build whose pid and time never reached the disk); this build takes it over
a pid cut short|printf '$dead' >"\$lock"| held "$dead", a build's pid and time cut short (left by a build that ended; process $dead runs no more); this build takes it over
a pid and time cut short, zeros behind|printf '$dead 17\\0\\0\\0' >"\$lock"| held "$dead 17", a build's pid and time cut short (left by a build that ended; process $dead runs no more); this build takes it over
a pid cut short of a process that runs|printf '$alive 1' >"\$lock"|refused: : holds "$alive 1", a build's pid and time cut short, but process $alive runs and zor-build takes over such a lock only from a build that has ended: move it away when no zor-build of this game runs
other text|printf '12345 is not a lock\\n' >"\$lock"|refused: : not a lock zor-build made (it holds something else than a build's pid and time); zor-build locks the game folder with a file of its own there and writes into no other: move it away
EOF

[ "$failed" = 0 ] && rm -rf "$work"
exit $failed
