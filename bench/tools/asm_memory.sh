#!/usr/bin/env bash
# asm_memory.sh [BUILD_DIR] [MEGABYTES...]
# zor-asm's memory on large generated sources: for each size (300 and 1000
# megabytes by default) a script text of about that size is written to
# BUILD_DIR/bench/asm-MB.txt (once, by asm_text.py), assembled, and the
# wall time and the peak resident memory (GNU time's "Maximum resident set
# size") printed. Not run by CTest: the files are large.
set -euo pipefail
build=$(realpath "${1:-build/release}")
shift || true
sizes=("$@")
[ ${#sizes[@]} -gt 0 ] || sizes=(300 1000)
[ -x "$build/bin/zor-asm" ] || { echo "asm_memory.sh: $build/bin/zor-asm is not built"; exit 1; }
[ -x /usr/bin/time ] || { echo "asm_memory.sh: GNU time (/usr/bin/time) is not installed"; exit 77; }
mkdir -p "$build/bench"
for mb in "${sizes[@]}"; do
  src=$build/bench/asm-$mb.txt
  if [ ! -f "$src" ]; then
    python3 "$(dirname "$0")/asm_text.py" "$src" "$mb"
  fi
  bytes=$(stat -c %s "$src")
  out=$build/bench/asm-$mb.spt
  /usr/bin/time -v "$build/bin/zor-asm" "$src" "$out" 2> "$build/bench/asm-$mb.time" >/dev/null || true
  rss=$(awk -F': ' '/Maximum resident set size/ {print $2}' "$build/bench/asm-$mb.time")
  wall=$(awk -F': ' '/Elapsed \(wall clock\)/ {print $2}' "$build/bench/asm-$mb.time")
  status=$(awk -F': ' '/Exit status/ {print $2}' "$build/bench/asm-$mb.time")
  outBytes=$(stat -c %s "$out" 2>/dev/null || echo 0)
  echo "source $bytes bytes: exit $status, wall $wall, peak RSS $rss KiB, script $outBytes bytes"
  grep -v '^\s' "$build/bench/asm-$mb.time" | head -3 || true
  rm -f "$out"
done
