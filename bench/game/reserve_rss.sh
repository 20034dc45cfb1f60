#!/usr/bin/env bash
# reserve_rss.sh [BUILD_DIR] [REPETITIONS]
# The memory the reserve costs the player: bench_screen_entry's row
# ServedScreensPath walks the program's path (the logos, the title, then
# each screen the reserve serves, entered once) in five new processes with
# the reserve made whatever a page costs and in five without it, and this
# prints, for each of REPETITIONS runs of the row (1 by default), the peak
# resident memory from the start to the title and after the first entries
# with and without the reserve (MB, medians of the processes), what the
# reserve adds to each, the resident memory at the end, the reserve's size,
# and the slowest first entry and the page faults of all first entries
# with and without it.
set -euo pipefail
build=${1:-build/release} reps=${2:-1}
bench=$build/bench/bench_screen_entry
[ -x "$bench" ] || { echo "reserve_rss.sh: $bench is not built"; exit 1; }
fields="title_peak_on_mb title_peak_off_mb title_addition_mb peak_rss_on_mb peak_rss_off_mb
  reserve_addition_mb end_rss_on_mb end_rss_off_mb reserve_mb slowest_first_on_ms
  slowest_first_off_ms first_faults_on first_faults_off"
for ((i = 0; i < reps; i++)); do
  out=$("$bench" --benchmark_filter='^ServedScreensPath/' 2>/dev/null) ||
    { echo "reserve_rss.sh: the row failed"; echo "$out"; exit 1; }
  line=$(grep '^ServedScreensPath' <<<"$out") ||
    { echo "reserve_rss.sh: the row printed nothing"; exit 1; }
  echo "run $((i + 1)):"
  for f in $fields; do
    value=$(grep -o "$f=[^ ]*" <<<"$line" | cut -d= -f2) ||
      { echo "reserve_rss.sh: no $f in: $line"; exit 1; }
    printf '  %-22s %s\n' "$f" "$value"
  done
done
