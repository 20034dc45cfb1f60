#!/usr/bin/env python3
"""The command reference of docs/authoring.md is the command table's.

check_command_reference.py ZOR_ASM DOC [--write]

Runs `ZOR_ASM --commands` (the reference made from script/commandtable.h)
and compares its output with the text between the two reference marks of
DOC. Exit 1 naming DOC and the first row that differs (a command added to
the table without its row in the guide, a row changed on one side only);
with --write, puts the made reference between the marks instead.
"""
import subprocess
import sys

BEGIN = "<!-- command reference: made by `zor-asm --commands` from script/commandtable.h -->\n"
END = "<!-- end of the command reference -->\n"


def main():
    if len(sys.argv) not in (3, 4) or (len(sys.argv) == 4 and sys.argv[3] != "--write"):
        print("usage: check_command_reference.py ZOR_ASM DOC [--write]", file=sys.stderr)
        return 2
    tool, doc = sys.argv[1], sys.argv[2]
    made = subprocess.run([tool, "--commands"], check=True, capture_output=True, text=True).stdout
    with open(doc, encoding="utf-8") as f:
        text = f.read()
    if text.count(BEGIN) != 1 or text.count(END) != 1 or text.index(BEGIN) > text.index(END):
        print("%s: the command reference's marks are missing or out of order" % doc)
        return 1
    start = text.index(BEGIN) + len(BEGIN)
    end = text.index(END)
    if len(sys.argv) == 4:
        with open(doc, "w", encoding="utf-8") as f:
            f.write(text[:start] + made + text[end:])
        return 0
    have = text[start:end].splitlines()
    want = made.splitlines()
    if have == want:
        return 0
    first_line = text[:start].count("\n") + 1
    for i in range(max(len(have), len(want))):
        a = have[i] if i < len(have) else None
        b = want[i] if i < len(want) else None
        if a != b:
            if a is None:
                print("%s: the command reference lacks the row %s (run %s --write)" % (doc, b, sys.argv[0]))
            elif b is None:
                print("%s:%d: the command table has no such row: %s" % (doc, first_line + i, a))
            else:
                print("%s:%d: the row differs from the command table's\n  guide: %s\n  table: %s" %
                      (doc, first_line + i, a, b))
            break
    return 1


if __name__ == "__main__":
    sys.exit(main())
