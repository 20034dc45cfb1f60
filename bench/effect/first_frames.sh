#!/usr/bin/env bash
# first_frames.sh [BUILD_DIR] [SIZES] [GAME_DIR] [KINDS]
# The first frame of every effect and every wipe in a process of its own
# (bench_effect_first), at each screen size of SIZES ("800x600 1280x720
# 1920x1080" by default), held against a quarter of the game's 50 ms frame
# (12.5 ms). KINDS is "effect wipe" by default, "shatter" adds the shatter
# along the densest jittered grid of each shape (density 99, shapes 0..2);
# a single number ("effect 81", "wipe 34", "shatter 2") runs that one alone. Prints the load average before and
# after, then a row per size: how many first frames ran, the slowest first
# frame by the thread's processor time (CPU) and by the clock (wall), the
# one that took it, the median first frame, the most page faults of a first
# frame, the slowest warm restart and the slowest later frame (CPU, then
# wall), and how many first frames passed the quarter frame by CPU. With
# FIRST_FRAMES_ALL set every run's line is printed too. With
# FIRST_FRAMES_RUNS=N each effect and wipe runs N times, each in a process
# of its own, and every figure of its line is the least of its N runs: on
# a busy machine, what it costs near quiet.
# GAME_DIR (BUILD_DIR/demo-game by default) lends the effects the game's
# particle sheets and mesh files.
set -euo pipefail
build=${1:-build/release}
sizes=${2:-800x600 1280x720 1920x1080}
game=${3:-$build/demo-game}
kinds=${4:-effect wipe}
bench=$build/bench/bench_effect_first
[ -x "$bench" ] || { echo "first_frames.sh: $bench is not built"; exit 1; }
[ -d "$game" ] || { echo "first_frames.sh: $game is not built"; exit 1; }
read -r -a words <<<"$kinds"
runs=()
if [ "${#words[@]}" = 2 ] && [[ ${words[1]} =~ ^[0-9]+$ ]]; then
  runs=("${words[0]} ${words[1]}")
else
  for kind in "${words[@]}"; do
    case $kind in
      effect) while read -r n; do runs+=("effect $n"); done < <("$bench" list) ;;
      wipe) for ((n = 0; n < 96; ++n)); do runs+=("wipe $n"); done ;;
      shatter) for n in 0 1 2; do runs+=("shatter $n"); done ;;
      *) echo "first_frames.sh: KINDS are effect, wipe and shatter, not \"$kind\""; exit 1 ;;
    esac
  done
fi
echo "load average before: $(cut -d' ' -f1-3 /proc/loadavg)"
printf '%-10s %5s %9s %9s %-10s %9s %7s %9s %9s %10s %5s\n' size runs "cpu max" "wall max" slowest \
  "cpu med" faults "warm max" "later max" "later wall" over
for size in $sizes; do
  repeats=${FIRST_FRAMES_RUNS:-1}
  out=$(for run in "${runs[@]}"; do
    lines=$(for ((r = 0; r < repeats; ++r)); do
      # shellcheck disable=SC2086
      "$bench" "$size" $run "$game" || { echo "first_frames.sh: $size $run failed" >&2; exit 1; }
    done) || exit 1
    # Each figure the least of the runs (the words stay as they are).
    line=$(echo "$lines" | awk '{ for (i = 1; i <= NF; ++i) if ($i ~ /^[0-9.]+$/ && (NR == 1 || $i + 0 < v[i])) v[i] = $i + 0; else if (NR == 1) v[i] = $i }
      END { for (i = 1; i <= NF; ++i) printf "%s%s", v[i], (i < NF ? " " : "\n") }')
    echo "$run $line"
  done)
  [ -n "${FIRST_FRAMES_ALL:-}" ] && echo "$out" | sed "s/^/$size /"
  # Fields: kind n first cpu wall faults warm cpu wall faults later cpu wall
  med=$(echo "$out" | awk '{ print $4 }' | sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }')
  echo "$out" | awk -v size="$size" -v med="$med" '
    { if ($4 > cmax) { cmax = $4; who = substr($1, 1, 1) $2 }
      if ($5 > wmax) wmax = $5; if ($6 > fmax) fmax = $6
      if ($8 > warm) warm = $8; if ($12 > later) later = $12; if ($13 > laterWall) laterWall = $13
      if ($4 > 12.5) over++ }
    END { printf "%-10s %5d %9.2f %9.2f %-10s %9.2f %7d %9.2f %9.2f %10.2f %5d\n", size, NR, cmax, wmax, who,
        med, fmax, warm, later, laterWall, over }'
done
echo "load average after: $(cut -d' ' -f1-3 /proc/loadavg)"
