#!/usr/bin/env bash
# asm_memory.sh [BUILD_DIR] [MEGABYTES...]
# zor-asm's memory on large generated sources: for each size (300 and 1000
# megabytes by default) a script text of about that size is written to
# BUILD_DIR/bench/asm-MB.txt (once), assembled, and the wall time and the
# peak resident memory (GNU time's "Maximum resident set size") printed.
# The text is pages of a thousand different texts, sums, conditions and a
# label every hundred lines, as a long scenario is; its compiled script stays
# under the size the game takes. Not run by CTest: the files are large.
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
    python3 - "$src" "$mb" <<'PY'
import sys
path, mb = sys.argv[1], int(sys.argv[2])
texts = ['ユイ\\r\\n「今日は%d番目の手紙を読んだ。窓の外では雨が静かに降っている。」' % i for i in range(1000)]
with open(path, 'w', encoding='utf-8') as out:
    out.write('var day 150\nvar met 151\nstart:\n')
    written, block, t = 0, 0, 0
    limit = mb * 1000 * 1000
    while written < limit:
        lines = ['b%d:\n' % block]
        for k in range(20):
            lines.append('  # the letter of day %d, page %d\n' % (block, k))
            lines.append('  text "%s"\n' % texts[t % 1000])
            t += 1
            lines.append('  day += 1\n')
            lines.append('  if day > 3 && met == 0 {\n    met = 1\n  }\n')
        lines.append('  if day > 100000\n    goto b%d\n' % block)
        chunk = ''.join(lines)
        out.write(chunk)
        written += len(chunk.encode('utf-8'))
        block += 1
    out.write('  exitscript\n')
PY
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
