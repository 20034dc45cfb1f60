"""bounds_fixtures.py WORK_DIR

Writes the inputs of run_tool_bounds.sh into WORK_DIR. The large ones are
sparse: their headers are written and the rest is a hole, so they take
next to no disk.

  giant.png   65 KB, a PNG whose header declares 60000 x 60000 pixels
  tall.png    a PNG of a few KB whose header declares 20000 x 20000
  bmp24.dwq   a picture file of 4096 x 8192 24-bit rows (96 MiB, a hole)
  long.wav    a WAV whose data chunk holds 300 MiB of 16-bit samples (a hole)
  music.wav   a 44,100 Hz mono WAV of 8 MiB of silence (a hole)
  broken.txt  a script text of a million lines, each a mistake

The writers serve bench/tools/tools_memory.sh too.
"""
import struct
import sys
import zlib


def png_chunk(kind, data):
    return struct.pack('>I', len(data)) + kind + data + struct.pack('>I', zlib.crc32(kind + data) & 0xFFFFFFFF)


def png_header(width, height):
    """The signature and the header of an 8-bit RGB PNG."""
    return b'\x89PNG\r\n\x1a\n' + png_chunk(b'IHDR', struct.pack('>IIBBBBB', width, height, 8, 2, 0, 0, 0))


def picture_file(path, width, height):
    """A picture file of 24-bit rows, the rows a hole."""
    pixels = width * 3 * height
    header = bytearray(64)
    struct.pack_into('<iii', header, 32, 54 + pixels, width, height)
    header[57] = ord('1')
    bmp = (b'BM' + struct.pack('<IHHI', 54 + pixels, 0, 0, 54) +
           struct.pack('<IiiHHIIiiII', 40, width, height, 1, 24, 0, pixels, 0, 0, 0, 0))
    with open(path, 'wb') as out:
        out.write(bytes(header) + bmp)
        out.truncate(64 + 54 + pixels)


def packed_picture(path, side, coded_rows=None, cut=0):
    """A picture file of packed 8-bit rows of one colour with a mask
    section (opaque), side x side pixels: each row of the body and of the
    mask is zero runs over the row above. coded_rows rows of the body are
    coded (all by default); cut bytes are taken off the end of the mask."""
    runs = b''.join(b'\0' + bytes([min(255, side - x)]) for x in range(0, side, 255))
    coded = runs * (side if coded_rows is None else coded_rows)
    bmp = lambda colours, size: (b'BM' + struct.pack('<IHHI', 54 + colours * 4 + size, 0, 0, 54 + colours * 4) +
                                 struct.pack('<IiiHHIIiiII', 40, side, side, 1, 8, 0, size, 0, 0, colours, 0))
    body = bmp(1, len(coded)) + b'\x40\x80\xc0\0' + coded
    mask = bmp(256, len(runs) * side) + b'\xff\xff\xff\0' + b'\0' * 255 * 4 + runs * side
    header = bytearray(64)
    struct.pack_into('<iii', header, 32, len(body), side, side)
    header[57] = ord('3')
    data = bytes(header) + body + mask
    with open(path, 'wb') as out:
        out.write(data[:len(data) - cut])


def wav(path, channels, rate, data_bytes, tag=1, bits=16):
    """A WAV whose data chunk holds data_bytes bytes, a hole."""
    fmt = struct.pack('<HHIIHH', tag, channels, rate, rate * channels * bits // 8, channels * bits // 8, bits)
    with open(path, 'wb') as out:
        out.write(b'RIFF' + struct.pack('<I', min(4 + 8 + len(fmt) + 8 + data_bytes, 0xFFFFFFFF)) + b'WAVE' +
                  b'fmt ' + struct.pack('<I', len(fmt)) + fmt + b'data' + struct.pack('<I', min(data_bytes, 0xFFFFFFFF)))
        out.truncate(44 + data_bytes)


def broken_script(path, target_bytes):
    """A script text of target_bytes at most, every line a mistake."""
    with open(path, 'w') as out:
        n = i = 0
        while True:
            line = '  nop nop %d\n' % i
            if n + len(line) > target_bytes:
                break
            out.write(line)
            n += len(line)
            i += 1


if __name__ == '__main__':
    work = sys.argv[1]
    rows = zlib.compress(b'\0' * (60000 * 3 + 1) * 20, 9)
    with open(work + '/giant.png', 'wb') as out:
        out.write(png_header(60000, 60000) + png_chunk(b'IDAT', rows + b'\0' * (65000 - len(rows))) +
                  png_chunk(b'IEND', b''))
    with open(work + '/tall.png', 'wb') as out:
        out.write(png_header(20000, 20000) + png_chunk(b'IDAT', rows) + png_chunk(b'IEND', b''))
    picture_file(work + '/bmp24.dwq', 4096, 8192)
    wav(work + '/long.wav', 2, 22050, 300 << 20)
    wav(work + '/music.wav', 1, 44100, 8 << 20)
    broken_script(work + '/broken.txt', 16888890)
