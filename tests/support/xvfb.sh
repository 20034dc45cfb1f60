#!/usr/bin/env bash
# xvfb.sh "SERVER OPTIONS" COMMAND [ARG...]: runs the command with DISPLAY
# set to a virtual display of its own, ends the server after it and exits
# with the command's status. The server picks a free display number itself
# and writes it once it accepts clients (-displayfd): entries that a
# parallel run starts at the same moment never try the same number, and
# none meets a server that another entry started or lost. The server
# keeps running when its last client leaves (-noreset): programs that open
# and close their connections one after another, or at the moment another
# leaves, would otherwise meet it resetting and lose their connection.
# Exits 77 (a skipped entry) where Xvfb is not installed.
set -u
options=$1
shift
command -v Xvfb >/dev/null || { echo "Xvfb is not installed"; exit 77; }
dir=$(mktemp -d "${TMPDIR:-/tmp}/zor-xvfb.XXXXXX") || exit 1
server=
finish() {
  if [ -n "$server" ]; then
    kill "$server" 2>/dev/null
    wait "$server" 2>/dev/null
  fi
  rm -rf "$dir"
}
trap finish EXIT
trap 'exit 143' TERM
trap 'exit 130' INT
mkfifo "$dir/ready" || exit 1
# shellcheck disable=SC2086 # the options are words on purpose
Xvfb -displayfd 3 -nolisten tcp -noreset $options 3>"$dir/ready" 2>"$dir/log" &
server=$!
number=
read -r -t 60 number <"$dir/ready" || true
if [ -z "$number" ]; then
  echo "the virtual display did not start (Xvfb $options):"
  tail -n 8 "$dir/log"
  exit 1
fi
DISPLAY=:$number "$@"
