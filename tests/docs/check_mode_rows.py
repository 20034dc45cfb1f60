#!/usr/bin/env python3
"""Every mode class has its row, and every row with a screen its class.

Reads the mode rows of modebase/moderows.h (`kModeRows`: number, name,
maker, ...; a number written as a figure or as a name of
modebase/modenumbers.h) and those names (`kTitle = 4`, ...), then every class of mode/*.h that gives a mode
number (`static constexpr int kModeNumber = ...;`, or a further
`k...ModeNumber` of a class that serves two numbers) and checks:

- the number has a row (a number written as a figure, or a name without a
  row, has none: a screen added without its row is never made);
- that row has a screen (`Maker::kFactory`): a row without one gets no
  factory line, so its class would never be made;
- every row with a screen is the number of some class.

The rows' own consistency and the factory's lines against the rows are
held when the code compiles. Exit 1 naming each file and what is missing;
0 otherwise.
"""
import glob
import os
import re
import sys

from cppscan import strip_cpp

ROWS = "modebase/moderows.h"
NUMBERS = "modebase/modenumbers.h"
ROW = re.compile(r'\{\s*(\d+|k\w+)\s*,\s*"([^"]*)"\s*,\s*Maker::(\w+)\s*,')
ENUMERATOR = re.compile(r'\b(k\w+)\s*=\s*(\d+)\s*[,}]')
CLASS = re.compile(r"\b(?:class|struct)\s+(\w+)\b[^;{]*\{")
GIVEN = re.compile(r"static\s+constexpr\s+int\s+(k\w*ModeNumber)\s*=\s*([^;]+);")


def read_text(root, rel):
    with open(os.path.join(root, rel), encoding="utf-8") as f:
        return strip_cpp(f.read(), comments_only=True)


def read_rows(root):
    """The rows by number, the numbers by row name, and the code's names
    for the numbers (the enumerators of modenumbers.h) with their numbers."""
    numbers = read_text(root, NUMBERS)
    start = numbers.find("enum ModeNumber")
    enum = numbers[start:numbers.find("};", start)] if start >= 0 else ""
    names = {m.group(1): int(m.group(2)) for m in ENUMERATOR.finditer(enum)}
    text = read_text(root, ROWS)
    start = text.find("kModeRows[]")
    body = text[start:text.find("};", start)] if start >= 0 else ""
    rows = {}
    for m in ROW.finditer(body):
        number = int(m.group(1)) if m.group(1).isdigit() else names.get(m.group(1))
        if number is not None:
            rows[number] = (m.group(2), m.group(3))
    by_name = {name: number for number, (name, _) in rows.items()}
    return rows, by_name, names


def resolve(expr, by_name, names):
    """The number an expression gives, or None when it is no row's."""
    expr = expr.strip()
    if re.fullmatch(r"\d+", expr):
        return int(expr)
    m = re.fullmatch(r'(?:modenumber::)?NumberOf\("([^"]*)"\)', expr)
    if m:
        return by_name.get(m.group(1))
    m = re.fullmatch(r"(?:modenumber::)?(k\w+)", expr)
    if m and m.group(1) in names:
        return names[m.group(1)]
    return None


def main():
    root = sys.argv[1]
    rows, by_name, names = read_rows(root)
    faults = []
    given = set()
    for path in sorted(glob.glob(os.path.join(root, "mode", "*.h"))):
        rel = os.path.relpath(path, root)
        with open(path, encoding="utf-8") as f:
            text = strip_cpp(f.read(), comments_only=True)
        classes = [(m.start(), m.group(1)) for m in CLASS.finditer(text)]
        for m in GIVEN.finditer(text):
            owner = [name for start, name in classes if start < m.start()]
            cls = owner[-1] if owner else "?"
            number = resolve(m.group(2), by_name, names)
            expr = m.group(2).strip()
            if number is None or number not in rows:
                faults.append(f"{rel}: {cls}::{m.group(1)} is {expr}, which has no row in {ROWS}")
                continue
            given.add(number)
            name, maker = rows[number]
            if maker != "kFactory":
                faults.append(f"{rel}: {cls}::{m.group(1)} is {number}, whose row ({name}) has no screen "
                              f"(Maker::{maker}), so the factory never makes it")
    for number, (name, maker) in sorted(rows.items()):
        if maker == "kFactory" and number not in given:
            faults.append(f"{ROWS}: the row of {number} ({name}) has a screen, but no class of mode/ "
                          f"gives its number")
    if not rows:
        faults.append(f"{ROWS}: no mode rows found")
    for fault in faults:
        print(fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
