#!/usr/bin/env bash
# text_first.sh [BUILD_DIR] [RUNS] [LINES]
# The first page of a run: TextPageFirst/LINES (the game's renderer, its
# faces found while the game starts) and its peer FreeTypePageAA/first/LINES
# (FreeType opening the face and rendering the page), each timed once in a
# fresh process, RUNS times in turn (5 by default), LINES 15 by default.
# Prints each side's median in milliseconds (thread CPU time) and their
# ratio, with the load average before the runs.
set -euo pipefail
build=${1:-build/release} runs=${2:-5} lines=${3:-15}
bench=$build/bench/bench_text
[ -x "$bench" ] || { echo "text_first.sh: $bench is not built"; exit 1; }
once() {
  # One iteration: the benchmark's own first, in a process of its own.
  "$bench" --benchmark_filter="^$1/" --benchmark_min_time=0.000001 --benchmark_format=json \
    2>/dev/null | python3 -c 'import json, sys
for b in json.load(sys.stdin)["benchmarks"]:
    print(b["real_time"])'
}
median() { sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)"
engine=() peer=()
for ((i = 0; i < runs; ++i)); do
  engine+=("$(once "TextPageFirst/$lines")")
  peer+=("$(once "FreeTypePageAA/first/$lines")")
done
for t in "${engine[@]}" "${peer[@]}"; do
  [ -n "$t" ] || { echo "text_first.sh: a run gave no time (see $bench's own output)"; exit 1; }
done
e=$(printf '%s\n' "${engine[@]}" | median) p=$(printf '%s\n' "${peer[@]}" | median)
echo "TextPageFirst/$lines fresh: ${engine[*]} ms; median $e ms"
echo "FreeTypePageAA/first/$lines fresh: ${peer[*]} ms; median $p ms"
awk -v e="$e" -v p="$p" 'BEGIN { printf "ratio %.2fx\n", e / p }'
