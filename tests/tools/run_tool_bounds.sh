#!/usr/bin/env bash
# run_tool_bounds.sh BIN_DIR WORK_DIR PYTHON SANITIZED
# The tools look at a file's size and kind before they read it or allocate
# for it, bound what a header declares by what the game takes and by what
# the file can hold, and stream what they copy: each input below is refused
# within seconds under a 1 GiB address-space limit (ulimit -v), naming the
# file and the limit, or handled within a small one. A part file left by a
# tool stopped by a signal is removed. The large inputs are sparse
# (bounds_fixtures.py): they take no disk. With SANITIZED=1 (the
# sanitizers' runtimes map terabytes up front) no limit is set: a single
# allocation over 1 GiB fails instead, and the runs that only show small
# memory are left out.
set -uo pipefail
bin=$1 work=$2 python=$3 sanitized=$4
rm -rf "$work" && mkdir -p "$work"
"$python" "$(dirname "$0")/bounds_fixtures.py" "$work" || exit 1
failed=0
export ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}max_allocation_size_mb=1024:allocator_may_return_null=0

# limited KB COMMAND...: the command under an address-space limit of KB
# kilobytes (none when sanitized), stopped after 60 seconds.
limited() {
  local kb=$1
  shift
  if [ "$sanitized" = 1 ]; then
    timeout 60 "$@"
  else
    timeout 60 bash -c 'ulimit -v "$0"; exec "$@"' "$kb" "$@"
  fi
}

# expect NAME STATUS LINE KB COMMAND...: the command exits with STATUS and
# prints LINE among its lines (nothing at all for an empty LINE), under a
# limit of KB.
expect() {
  local name=$1 want=$2 line=$3 kb=$4 status=0
  shift 4
  limited "$kb" "$@" >"$work/out" 2>&1 || status=$?
  if [ "$status" = "$want" ] && { [ -z "$line" ] && [ ! -s "$work/out" ] || grep -qxF -- "$line" "$work/out"; }; then
    echo "ok   $name"
  else
    echo "FAIL $name (exit $status, expected $want; wanted: $line)"
    head -5 "$work/out"
    failed=1
  fi
}

gib=1048576
truncate -s 1G "$work/zeros.png"
truncate -s 3G "$work/huge.png" "$work/huge.wav"
expect "zor-picture: a PNG declaring 60000 x 60000 pixels" 1 \
  "zor-picture: $work/giant.png: the picture is 60000 x 60000 pixels (3600000000), more than the 536870895 the game holds in one picture" \
  $gib "$bin/zor-picture" "$work/giant.png" "$work/out.dwq"
expect "zor-picture: a PNG declaring more than its stream can hold" 1 \
  "zor-picture: $work/tall.png: the PNG declares 20000 x 20000 pixels, more than its 3568 bytes can hold (deflate gives at most 1032 bytes a byte)" \
  $gib "$bin/zor-picture" "$work/tall.png" "$work/out.dwq"
expect "zor-picture: 1 GiB of zeros named .png" 1 \
  "zor-picture: $work/zeros.png: not a PNG or JPEG picture: it begins with the bytes 00 00 00 00 00 00 00 00" \
  $gib "$bin/zor-picture" "$work/zeros.png" "$work/out.dwq"
expect "zor-picture: 3 GiB named .png" 1 \
  "zor-picture: $work/huge.png: 3221225472 bytes, over the 2147483583 bytes a picture file's body may have" \
  $gib "$bin/zor-picture" "$work/huge.png" "$work/out.dwq"
expect "zor-picture --anime-frame: 1 GiB of zeros named .png" 1 \
  "zor-picture: $work/zeros.png: not a PNG: it begins with the bytes 00 00 00 00 00 00 00 00" \
  $gib "$bin/zor-picture" --anime-frame "$work/zeros.png" "$work/out.dwq"
test ! -e "$work/out.dwq" || { echo "FAIL a refused picture was written"; failed=1; }

mkdir -p "$work/zeros" "$work/pictures"
truncate -s 1G "$work/zeros/big.dwq"
cp "$work/bmp24.dwq" "$work/pictures/big.dwq"
expect "zor-pack: a 1 GiB member of zeros" 1 \
  "zor-pack: $work/zeros/big.dwq is not a picture file the game can load: the body has no BMP headers" \
  $gib "$bin/zor-pack" "$work/zeros" "$work/bg0.gtb"
test ! -e "$work/bg0.gtb" -a ! -e "$work/bg0.gpk" || { echo "FAIL a refused volume was written"; failed=1; }

expect "zor-sound: 3 GiB named .wav" 1 \
  "zor-sound: $work/huge.wav: not a RIFF WAVE file (it begins with the bytes 00 00 00 00 00 00 00 00)" \
  $gib "$bin/zor-sound" voice "$work/huge.wav" "$work/out.vaw"
expect "zor-sound: a voice longer than the sound buffer, told from its header" 1 \
  "zor-sound: $work/long.wav: the sound is too long for a voice file: 314572800 bytes, over the 268435455 bytes of samples the game's sound buffer holds" \
  102400 "$bin/zor-sound" voice "$work/long.wav" "$work/out.vaw"
test ! -e "$work/out.vaw" || { echo "FAIL a refused voice was written"; failed=1; }

if [ "$sanitized" != 1 ]; then
  # What is copied or made a piece at a time takes little memory whatever
  # the input's size.
  expect "zor-pack: a 96 MiB member copied within 40 MB" 0 \
    "zor-pack: 1 pictures, 100663414 bytes: $work/bg1.gtb, $work/bg1.gpk" \
    40000 "$bin/zor-pack" "$work/pictures" "$work/bg1.gtb"
  cmp -s "$work/pictures/big.dwq" "$work/bg1.gpk" || { echo "FAIL the volume's data is not the picture"; failed=1; }
  rm -f "$work/bg1.gpk"
  expect "zor-sound: 8 MiB of mono music encoded within 24 MB" 0 "" \
    24000 "$bin/zor-sound" music "$work/music.wav" "$work/music.wgq"
  expect "zor-asm: a million mistakes told within 40 MB" 1 \
    "$work/broken.txt:1000000: error: unexpected text near 'nop'" \
    40000 "$bin/zor-asm" "$work/broken.txt" "$work/broken.spt"
  lines=$(grep -c ': error: ' "$work/out")
  [ "$lines" = 1000000 ] || { echo "FAIL zor-asm told $lines of the million mistakes"; failed=1; }
fi

# A file-size limit (ulimit -f, 1 MiB) under the volume's 96 MiB: the
# write fails, the tool names the file and why, and leaves no part file.
status=0
bash -c 'ulimit -f 1024; exec "$@"' limit "$bin/zor-pack" "$work/pictures" "$work/bg2.gtb" >"$work/out" 2>&1 || status=$?
if [ "$status" = 1 ] && grep -qxF "zor-pack: cannot write $work/bg2.gpk: File too large" "$work/out" &&
   [ ! -e "$work/bg2.gpk.part" ] && [ ! -e "$work/bg2.gpk" ]; then
  echo "ok   zor-pack over a file-size limit names the cause"
else
  echo "FAIL zor-pack over a file-size limit: exit $status"; head -3 "$work/out"; failed=1
fi

# stopped TOOL SIGNAL ARGS...: the tool reads its text from a pipe that
# stays open, so it is still writing OUT.part when the signal comes; it
# ends by the signal within seconds and leaves neither OUT.part nor OUT.
# (Job control keeps SIGINT from being ignored in the background job.)
stopped() {
  local tool=$1 sig=$2
  shift 2
  rm -f "$work/in.pipe" "$work/out.part" "$work/out"
  mkfifo "$work/in.pipe"
  exec 3<>"$work/in.pipe"
  echo "a b" >&3
  set -m
  "$bin/$tool" "$@" "$work/in.pipe" "$work/out" 2>/dev/null &
  local pid=$! waited=0 status=0
  set +m
  while [ ! -e "$work/out.part" ] && [ $waited -lt 100 ]; do sleep 0.1; waited=$((waited + 1)); done
  kill -s "$sig" "$pid"
  local ended=0
  while kill -0 "$pid" 2>/dev/null && [ $ended -lt 100 ]; do sleep 0.1; ended=$((ended + 1)); done
  kill -s KILL "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null || status=$?
  exec 3>&-
  local want=$((128 + $(kill -l "$sig")))
  if [ $waited -lt 100 ] && [ "$status" = "$want" ] && [ ! -e "$work/out.part" ] && [ ! -e "$work/out" ]; then
    echo "ok   $tool stopped by SIG$sig leaves no part file"
  else
    echo "FAIL $tool stopped by SIG$sig: exit $status (expected $want), part file $(ls "$work/out.part" 2>&1)"
    failed=1
  fi
}
for sig in INT TERM HUP; do stopped zor-list "$sig"; done
stopped zor-asm TERM

rm -rf "$work"
exit $failed
