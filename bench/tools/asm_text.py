"""asm_text.py OUT MEGABYTES

A script text of about MEGABYTES million bytes, as a long scenario is:
pages of a thousand different texts, sums, conditions and a label every
hundred lines; its compiled script stays under the size the game takes.
Used by asm_memory.sh and tools_memory.sh.
"""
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
