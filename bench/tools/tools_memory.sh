#!/usr/bin/env bash
# tools_memory.sh [BUILD_DIR] [quick]
# The peak resident memory (GNU time's "Maximum resident set size") and the
# wall time of every tool on the largest input it accepts, one line each:
# the inputs are written to BUILD_DIR/bench/tools-memory (their bulk as
# holes where the tool reads it as such, so they take little disk) and
# removed afterwards, with what the tools wrote. "quick" runs the same on
# small inputs, to see that the script works (CTest runs it so).
# The largest inputs: a PNG of the most pixels the game holds in one
# picture (536,848,900, 23170 x 23170) made a 24-bit picture file; a list
# source of the most the game reads of a list (128 MiB); a pack volume (two
# pictures of 1 GiB) of the most the game reads (2 GiB); a script
# text of the most the game reads of a script (1 GiB) of distinct pages,
# and one of the same size where every line is a mistake; the compiled
# script listed by --dump; a voice of the game's whole sound buffer (256 MiB
# of 16-bit samples) from 64-bit float samples; music from a WAV of 4 GiB
# (the most a RIFF size counts); the hand-written sources at their 64 MiB
# (a sheet of 16384 x 16384 pixels; a user font of 999-pixel glyphs at the highest glyph numbers, packed at
# 2 bits: a 2.3 GB file; at 8 bits it is four times larger, the memory the
# same, as it is written a record at a time).
# Disk: the picture file written is 1.6 GB, the volume 2 GB, the list 128 MiB;
# each is removed as soon as it is measured.
set -euo pipefail
build=$(realpath "${1:-build/release}")
quick=${2:-}
bin=$build/bin
for tool in zor-picture zor-pack zor-list zor-asm zor-sound zor-scene zor-sheet zor-spfont zor-userfont; do
  [ -x "$bin/$tool" ] || { echo "tools_memory.sh: $bin/$tool is not built"; exit 1; }
done
[ -x /usr/bin/time ] || { echo "tools_memory.sh: GNU time (/usr/bin/time) is not installed"; exit 77; }
work=$build/bench/tools-memory
rm -rf "$work" && mkdir -p "$work"
trap 'rm -rf "$work"' EXIT

python3 - "$work" "$quick" "$(dirname "$0")/../../tests/tools" <<'PY'
import os, sys, zlib
work, quick = sys.argv[1], sys.argv[2] == 'quick'
sys.path.insert(0, sys.argv[3])
from bounds_fixtures import png_chunk, png_header, picture_file, wav
scale = 1 / 256 if quick else 1

# An RGB PNG of one colour: its rows compress a thousandfold.
side = 1448 if quick else 23170
with open(work + '/largest.png', 'wb') as out:
    out.write(png_header(side, side))
    z = zlib.compressobj(9)
    row = b'\0' + b'\x40\x80\xc0' * side
    idat = b''
    for y in range(side):
        idat += z.compress(row)
        if len(idat) > 1 << 20:
            out.write(png_chunk(b'IDAT', idat))
            idat = b''
    idat += z.flush()
    out.write(png_chunk(b'IDAT', idat) + png_chunk(b'IEND', b''))

# Two picture files of 24-bit rows, each of fewer pixels than the game
# holds in one picture, together as large as a volume's data holds.
os.makedirs(work + '/pictures')
width = 8192
height = (((1 << 30) - 64 if not quick else 4 << 20) - 64 - 54) // (width * 3)
for name in ('a', 'b'):
    picture_file(work + '/pictures/%s.dwq' % name, width, height)

# 64-bit float samples that round to the whole sound buffer: four times it.
wav(work + '/voice.wav', 2, 44100, int(0x0FFFFFFF // 4 * 4 * 4 * scale) // 16 * 16, tag=3, bits=64)
# Music: the most a RIFF size counts, less the headers.
wav(work + '/music.wav', 2, 44100, int((0xFFFFFFFF - 44) * scale) // 4 * 4)

def text(path, target, line):
    target = int(target * scale)
    with open(path, 'w', encoding='utf-8') as out:
        n = 0
        block = ''.join(line(i) for i in range(4096))
        size = len(block.encode('utf-8'))
        while n + size <= target:
            out.write(block)
            n += size

# The list: pairs of a key and a Japanese value, as a settings list has.
text(work + '/list.txt', 134217728, lambda i: 'key%d,値の%d番目のテキスト\n' % (i, i))
# The hand-written sources at their limit.
source = 64 << 20
text(work + '/scene.txt', source,
     lambda i: ('chara c%d\n' % i if i % 64 == 0 else '') + 'scene s1 %d %d %d\n' % (i + 1, i + 2, i + 3))
with open(work + '/project.txt', 'w') as out:
    out.write('start s1\n')
with open(work + '/grid.txt', 'w') as out:
    out.write('x = 4080C0\n')
    w = 8192
    line = 'x' * w + '\n'
    for _ in range((int(source * scale) - 16) // (w + 1)):
        out.write(line)
# The sheet: 16384 x 16384 pixels (268,435,456, half the most the game
# holds; a larger one's mask passes the decode buffer) of 16 cells, a box
# in each drawn again and again.
with open(work + '/sheet.txt', 'w') as out:
    cell, cells = (256, 4) if quick else (4096, 4)
    out.write('size %d %d\ngrid %d %d\ncolour c 336699\n' % (cell, cell, cells, cells))
    n = 0
    line = 'box 0-%d,0-%d 1 1 8 8 c\n' % (cells - 1, cells - 1)
    while n < int(source * scale) - 64:
        out.write(line)
        n += len(line)
with open(work + '/spfont.txt', 'w') as out:
    for g in range(1, 21):
        out.write('glyph %d\n' % g + ('#.' * 25 + '\n') * 48)
    n = 20 * (len('glyph 20\n') + 48 * 51)
    line = '# a comment line of the glyph grids, written by hand\n'
    while n + len(line) <= int(source * scale):
        out.write(line)
        n += len(line)
with open(work + '/font.txt', 'w') as out:
    size = 999
    out.write('size %d\ndepth 2\n' % size)
    # The highest glyph numbers, so the font holds every record before them.
    for k in range(max(1, int(source * scale) // ((size + 1) * size + 12))):
        out.write('glyph %04X\n' % (0xEFFC - k) + ('#' * size + '\n') * size)
PY
# The script text of asm_memory.sh, at the most the game reads of a script.
python3 "$(dirname "$0")/asm_text.py" "$work/script.txt" "$([ -z "$quick" ] && echo 1073 || echo 4)"
bytes=$(stat -c %s "$work/script.txt")
python3 -c 'import sys; sys.path.insert(0, sys.argv[1]); from bounds_fixtures import broken_script; broken_script(sys.argv[2], int(sys.argv[3]))' \
  "$(dirname "$0")/../../tests/tools" "$work/broken.txt" "$bytes"

# measure NAME COMMAND...: one line with the command's exit status, wall
# time and peak resident memory.
measure() {
  local name=$1
  shift
  /usr/bin/time -f '%e %M %x' -o "$work/time" "$@" >/dev/null 2>"$work/said" || true
  # (GNU time puts "Command exited with non-zero status N" first.)
  read -r wall kb status < <(tail -n 1 "$work/time")
  printf '%-46s exit %s  %8.1f MB  %7.1f s\n' "$name" "$status" "$(awk "BEGIN { print $kb / 1024 }")" "$wall"
  [ "$status" = 0 ] || [ "$name" = "zor-asm: every line a mistake" ] || { head -3 "$work/said"; }
}

measure "zor-picture: $(stat -c %s "$work/largest.png") B PNG -> bmp24" "$bin/zor-picture" --screen 8192x8192 \
  "$work/largest.png" "$work/largest.dwq"
rm -f "$work/largest.dwq"
measure "zor-pack: two members, $(du -cb "$work"/pictures/*.dwq | tail -1 | cut -f1) B" "$bin/zor-pack" \
  "$work/pictures" "$work/bg0.gtb"
rm -f "$work/bg0.gpk"
measure "zor-list: a $(stat -c %s "$work/list.txt") B source" "$bin/zor-list" "$work/list.txt" "$work/list.xtx"
rm -f "$work/list.txt"
measure "zor-list --dump: that list" "$bin/zor-list" --dump "$work/list.xtx"
rm -f "$work/list.xtx"
measure "zor-asm: a $bytes B text" "$bin/zor-asm" "$work/script.txt" "$work/script.spt"
rm -f "$work/script.txt"
measure "zor-asm --dump: its script" "$bin/zor-asm" --dump "$work/script.spt"
rm -f "$work/script.spt"
measure "zor-asm: every line a mistake" "$bin/zor-asm" "$work/broken.txt" "$work/broken.spt"
rm -f "$work/broken.txt"
measure "zor-sound voice: $(stat -c %s "$work/voice.wav") B of float64" "$bin/zor-sound" voice "$work/voice.wav" \
  "$work/voice.vaw"
rm -f "$work/voice.vaw"
measure "zor-sound music: a $(stat -c %s "$work/music.wav") B WAV" "$bin/zor-sound" music "$work/music.wav" \
  "$work/music.wgq"
measure "zor-scene: a $(stat -c %s "$work/scene.txt") B text" "$bin/zor-scene" "$work/project.txt" \
  "$work/scene.txt" "$work/scene.dat"
measure "zor-picture: a $(stat -c %s "$work/grid.txt") B text grid" "$bin/zor-picture" --screen 8192x8192 \
  "$work/grid.txt" "$work/grid.dwq"
measure "zor-sheet: a $(stat -c %s "$work/sheet.txt") B description" "$bin/zor-sheet" "$work/sheet.txt" \
  "$work/sheet.dwq"
measure "zor-spfont: a $(stat -c %s "$work/spfont.txt") B text" "$bin/zor-spfont" "$work/spfont.txt" \
  "$work/spfont.dwq"
measure "zor-userfont: a $(stat -c %s "$work/font.txt") B text" "$bin/zor-userfont" "$work/font.txt" \
  "$work/font.mft"
