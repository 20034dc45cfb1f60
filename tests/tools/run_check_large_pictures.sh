#!/usr/bin/env bash
# run_check_large_pictures.sh BIN_DIR GAME_DIR WORK_DIR PYTHON SANITIZED
# zor-check reads a picture's header and bounds before it decodes it: a
# PNG body of 12000 x 12000 pixels (a few hundred KB) is read a row at a
# time, never made into its 576 MB of pixels, so the lint passes it with
# its one warning within a small memory; a smaller picture whose pixels
# the lint cannot get is named as the lint's own want of memory (a
# warning), not as a picture the game cannot load. The memory is held
# small by an address-space limit, or (SANITIZED=1, whose runtimes map
# terabytes up front) by the sanitizer's largest allocation.
set -uo pipefail
bin=$1 game=$2 work=$3 python=$4 sanitized=$5
rm -rf "$work" && mkdir -p "$work"
failed=0

# PNG bodies of one colour, made into picture files whose body is the PNG.
"$python" - "$work" "$(dirname "$0")" <<'PY' || exit 1
import struct, sys, zlib
work = sys.argv[1]
sys.path.insert(0, sys.argv[2])
from bounds_fixtures import png_chunk, packed_picture

def picture(path, side, alpha):
    kind, channels = (6, 4) if alpha else (2, 3)
    z = zlib.compressobj(6)
    row = b'\0' + bytes([0x40, 0x80, 0xc0, 0xff][:channels]) * side
    idat = b''.join(z.compress(row) for _ in range(side)) + z.flush()
    png = (b'\x89PNG\r\n\x1a\n' + png_chunk(b'IHDR', struct.pack('>IIBBBBB', side, side, 8, kind, 0, 0, 0)) +
           png_chunk(b'IDAT', idat) + png_chunk(b'IEND', b''))
    header = bytearray(64)
    struct.pack_into('<iii', header, 32, len(png), side, side)
    header[57] = ord('8')
    with open(path, 'wb') as out:
        out.write(bytes(header) + png)

picture(work + '/huge.dwq', 12000, True)
picture(work + '/large.dwq', 8000, False)
# The huge picture's PNG cut short, its header saying so.
whole = open(work + '/huge.dwq', 'rb').read()
cut = bytearray(whole[:300000])
struct.pack_into('<i', cut, 32, len(cut) - 64)
open(work + '/cut.dwq', 'wb').write(bytes(cut))
# Packed rows of 9000 x 9000 with a mask, whole, with the mask's last
# bytes cut off, and with the body's last row not coded.
packed_picture(work + '/packed.dwq', 9000)
packed_picture(work + '/masscut.dwq', 9000, cut=1000)
packed_picture(work + '/rowcut.dwq', 9000, coded_rows=8999)
PY

# lint NAME PICTURE MEGABYTES: zor-check on a copy of the game with the
# picture as dwq/bg/NAME.dwq, its memory held to about MEGABYTES more than
# a clean run takes (the allocation limit when sanitized).
lint() {
  local name=$1 picture=$2 mb=$3
  rm -rf "$work/game" && cp -al "$game" "$work/game" && cp "$picture" "$work/game/dwq/bg/$name.dwq"
  if [ "$sanitized" = 1 ]; then
    ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}max_allocation_size_mb=$mb:allocator_may_return_null=1 \
      timeout 120 "$bin/zor-check" "$work/game" >"$work/out" 2>&1
  else
    timeout 120 bash -c 'ulimit -v "$0"; exec "$@"' $(((base + mb) * 1024)) "$bin/zor-check" "$work/game" \
      >"$work/out" 2>&1
  fi
}

# What a clean run of the lint maps at most (its VmPeak, read until it
# ends), with room for its own reading.
base=0
if [ "$sanitized" != 1 ]; then
  "$bin/zor-check" "$game" >/dev/null 2>&1 &
  pid=$! peak=0
  # A process that has ended (a zombie) has no VmPeak line.
  while kb=$(awk '/^VmPeak:/ {print $2}' "/proc/$pid/status" 2>/dev/null) && [ -n "$kb" ]; do
    peak=$kb
    sleep 0.01
  done
  wait $pid
  base=$((peak / 1024 + 32))
fi

expect() {  # expect NAME STATUS LINE...: the last run's exit status and lines (whole lines, in order)
  local name=$1 want=$2 status=$3
  shift 3
  local ok=1 line
  [ "$status" = "$want" ] || ok=0
  for line in "$@"; do grep -qxF -- "$line" "$work/out" || ok=0; done
  # Nothing else, but for the sanitizer's own note of an allocation it refused.
  [ "$(grep -vc '^==[0-9]*==WARNING: AddressSanitizer failed to allocate' "$work/out")" = $# ] || ok=0
  if [ "$ok" = 1 ]; then
    echo "ok   $name"
  else
    echo "FAIL $name (exit $status, expected $want)"
    head -5 "$work/out"
    failed=1
  fi
}

screen='screen; pictures are drawn pixel for pixel, so the part beyond the screen shows only where the game moves the picture (gallery scrolling, effects); "zor-picture --fit 800x600" makes it fit'
status=0
lint huge "$work/huge.dwq" 200 || status=$?
expect "a PNG body of 12000 x 12000 is read a row at a time" 0 "$status" \
  "$work/game/dwq/bg/huge.dwq: warning: the picture is 12000 x 12000, larger than the 800 x 600 $screen"

status=0
lint large "$work/large.dwq" 60 || status=$?
expect "a picture the lint has no memory for is the lint's want, not the game's fault" 0 "$status" \
  "$work/game/dwq/bg/large.dwq: warning: the picture is 8000 x 8000, larger than the 800 x 600 $screen" \
  "$work/game/dwq/bg/large.dwq: warning: zor-check could not decode this picture for want of memory of its own (no memory for its 256000064-byte pixels), so it is not checked; the game needs as much memory to show it"

# A PNG body cut short is still found, row by row.
status=0
lint cut "$work/cut.dwq" 200 || status=$?
if [ "$status" = 1 ] && grep -q "^$work/game/dwq/bg/cut.dwq: error: the game cannot load this picture: " "$work/out"; then
  echo "ok   a large PNG body cut short is an error"
else
  echo "FAIL a large PNG body cut short: exit $status"; head -5 "$work/out"; failed=1
fi

# Other bodies too large to decode whole are read as the loader reads
# them, a row at a time without their pixels: packed rows and the mask's
# rows, whole or cut short.
status=0
lint packed "$work/packed.dwq" 200 || status=$?
expect "packed rows and a mask of 9000 x 9000 are read a row at a time" 0 "$status" \
  "$work/game/dwq/bg/packed.dwq: warning: the picture is 9000 x 9000, larger than the 800 x 600 $screen"
for cut in "masscut:the mask's rows are cut short" "rowcut:the body is broken or cut short"; do
  name=${cut%%:*} why=${cut#*:}
  status=0
  lint "$name" "$work/$name.dwq" 200 || status=$?
  expect "a large picture with $why is an error" 1 "$status" \
    "$work/game/dwq/bg/$name.dwq: warning: the picture is 9000 x 9000, larger than the 800 x 600 $screen" \
    "$work/game/dwq/bg/$name.dwq: error: the game cannot load this picture: $why; the game names it on stderr (in a box too for the message window's picture, in debug mode or with \"startupLoadErrorPrintFlag\") and draws nothing in its place"
done

# A picture a script loads on a channel drawn without its mask is looked
# at for transparent parts only where the lint decodes it whole: the
# packed picture with a mask as the minimal game's first background
# (channel 0) costs the lint no more memory than a clean run and 100 MB
# (decoded it would take 405 MB). Run without a limit, its peak resident
# memory read.
peak() {  # peak COMMAND...: runs it, output into $work/out, and prints its peak resident KB
  "$python" -c 'import resource, subprocess, sys
with open(sys.argv[1], "w") as out:
    status = subprocess.call(sys.argv[2:], stdout=out, stderr=subprocess.STDOUT)
print(resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss, status)' "$work/out" "$@"
}
rm -rf "$work/game" && cp -al "$game" "$work/game"
read -r clean _ < <(peak "$bin/zor-check" "$work/game")
rm "$work/game/dwq/bg/bg01.dwq" && cp "$work/packed.dwq" "$work/game/dwq/bg/bg01.dwq"
read -r used status < <(peak "$bin/zor-check" "$work/game")
expect "a large picture on an opaque channel is not decoded whole" 0 "$status" \
  "$work/game/dwq/bg/bg01.dwq: warning: the picture is 9000 x 9000, larger than the 800 x 600 $screen"
if [ "$used" -gt $((clean + 100 * 1024)) ]; then
  echo "FAIL the lint took $((used / 1024)) MB with the large background, $((clean / 1024)) MB without"
  failed=1
fi

[ "$failed" = 0 ] && rm -rf "$work"
exit $failed
