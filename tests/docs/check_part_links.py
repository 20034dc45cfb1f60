#!/usr/bin/env python3
"""The links between the game's parts, as game/README.md writes them.

Reads each part's `Links` record in game/*.h (the `std::unique_ptr<CPart>&`
members name the parts it calls) and game/README.md (or the page given
after the tree's root), then checks that:

- the table "What each part's `Links` names" gives, for every part, the
  parts its record names, no more and no fewer;
- every pair of parts that call each other has its line "- a-b: why" in the
  list of pairs (a pair of the list that no longer calls both ways is named
  too);
- no part's record names more than four parts, but those of
  PARTS_OVER_THE_LIMIT, each with its line on the page (a part of that list
  back within the limit is named too).

Prints each fault with the file and exits 1; 0 otherwise.
"""
import glob
import os
import re
import sys

# The short names the README uses for the parts' slots.
NAMES = {
    "CScreenPart": "screen", "CFramePart": "frame", "CGameLists": "lists", "CVariablePart": "variables",
    "CSoundPart": "sound", "CTextPart": "text", "CSavePart": "saves", "CInputPart": "input",
    "CFloatingPart": "floating", "CMessageWindowPart": "message window", "CScriptPart": "scripts",
    "CDebugPart": "debug", "CModeFlowPart": "modes",
}
LIMIT = 4
PARTS_OVER_THE_LIMIT = {}
CLASS = re.compile(r"^class (C\w+)\b[^;]*$", re.M)
LINKS = re.compile(r"struct Links \{(.*?)\};", re.S)
SLOT = re.compile(r"std::unique_ptr<(C\w+)>&")
ROW = re.compile(r"^\| `(C\w+)` \| ([^|]*) \|$")


def main():
    root = sys.argv[1]
    page = sys.argv[2] if len(sys.argv) > 2 else os.path.join(root, "game", "README.md")
    calls, headers = {}, {}
    for path in sorted(glob.glob(os.path.join(root, "game", "*.h"))):
        with open(path, encoding="utf-8") as f:
            text = f.read()
        for m in LINKS.finditer(text):
            owner = [c for c in CLASS.findall(text[:m.start()]) if c in NAMES]
            if owner:
                calls[NAMES[owner[-1]]] = {NAMES[c] for c in SLOT.findall(m.group(1)) if c in NAMES}
                headers[NAMES[owner[-1]]] = os.path.relpath(path, root)
    faults = []
    if len(calls) != len(NAMES):
        faults.append("game/*.h: Links records found for %d of %d parts" % (len(calls), len(NAMES)))
    table, listed, lines = {}, set(), set()
    with open(page, encoding="utf-8") as f:
        for line in f:
            lines.add(line.rstrip("\n"))
            row = ROW.match(line.rstrip("\n"))
            if row and row.group(1) in NAMES and "." not in row.group(2):
                cell = row.group(2).strip()
                table[NAMES[row.group(1)]] = set() if cell == "-" else {n.strip() for n in cell.split(",")}
            for names in re.findall(r"^- ([a-z, -]+): ", line):
                for pair in names.split(", "):
                    if "-" in pair:
                        a, b = pair.split("-", 1)
                        listed.add(frozenset((a.strip(), b.strip())))
    for part, names in sorted(calls.items()):
        if table.get(part) != names:
            faults.append("%s: the row of %s gives %s; its Links name %s" % (
                page, part, ", ".join(sorted(table.get(part, []))) or "nothing", ", ".join(sorted(names)) or "-"))
    mutual = {frozenset((a, b)) for a in calls for b in calls[a] if a in calls.get(b, set())}
    for pair in sorted(mutual - listed, key=sorted):
        faults.append("%s: %s call each other and no line gives the reason" % (page, " and ".join(sorted(pair))))
    for pair in sorted(listed - mutual, key=sorted):
        faults.append("%s: %s is listed as a pair but no longer calls both ways" % (page, "-".join(sorted(pair))))
    for part, names in sorted(calls.items()):
        if len(names) > LIMIT and part not in PARTS_OVER_THE_LIMIT:
            faults.append("%s: the Links of %s name %d parts, more than %d" % (headers[part], part, len(names), LIMIT))
    for part, line in sorted(PARTS_OVER_THE_LIMIT.items()):
        if part in calls and len(calls[part]) <= LIMIT:
            faults.append("%s: %s is listed over the limit but its Links name %d parts" % (
                headers[part], part, len(calls[part])))
        elif line not in lines:
            faults.append("%s: %s is over the limit and the page lacks its line \"%s\"" % (page, part, line))
    for fault in faults:
        print(fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
