#!/usr/bin/env python3
"""The links between the game's parts, as game/README.md writes them.

Reads each part's class in game/*.h and game/README.md (or the page given
after the tree's root). A part calls the parts its data members name: each
member, of whatever spelling (a `std::unique_ptr<CPart>&` slot, a raw
pointer or a reference, to a part or to a role of services/ a part plays;
`GameParts` names every part, `GameRoles` every role), in its `Links`
record or elsewhere in the class. Then it checks that:

- the part's calls are all in its `Links` record (a member of another
  record or of the class itself that names a part is named);
- the table of the parts gives, for every part, the role it plays (the
  services/ class it derives from), or none where it plays none;
- the table "What each part's `Links` names" gives, for every part, the
  parts it calls, no more and no fewer;
- every pair of parts that call each other has its line "- a-b: why" in the
  list of pairs (a pair of the list that no longer calls both ways is named
  too);
- no part calls more than four parts, but those of
  PARTS_OVER_THE_LIMIT, each with its line on the page (a part of that list
  back within the limit is named too).

It reads the modes too (the classes of mode/ over CCommonGeneral): a mode
names the roles its own code calls in its set (`using Roles =
RoleSet<role::Sound, ...>` in its class or its header), holds it as its
`game_` and calls one as `game_.sound`. A mode that
names a role none of its member functions calls (nor those of the modes
over it that name no set of their own) is named, and so is a mode that
holds the game's whole set (a `GameRoles` member).

It reads the roles' operations (the virtual functions of services/) and
the calls of them below the game: through a slot of a role set
(`game_.sound->PlaySystemSe(`) or a name declared as a role
(`CSoundServices* sound`), in mode/, modebase/, savedata/, minigame/ and
the headers of services/. A mode's calls are those of its files (the name
before the first '_'), of the modes over it and of the helpers only it
includes. An operation one mode alone calls stands in
services/one-mode-operations.md with that mode and its reason, or is
named; so is a line there for an operation that is no longer one mode's
alone or no operation at all, and an operation nothing calls.

Prints each fault with the file and exits 1; 0 otherwise.
"""
import glob
import os
import re
import sys

import cppscan

# The short names the README uses for the parts' slots.
NAMES = {
    "CScreenPart": "screen", "CFramePart": "frame", "CGameLists": "lists", "CVariablePart": "variables",
    "CSoundPart": "sound", "CTextPart": "text", "CSavePart": "saves", "CInputPart": "input",
    "CFloatingPart": "floating", "CMessageWindowPart": "message window", "CScriptPart": "scripts",
    "CDebugPart": "debug", "CModeFlowPart": "modes",
}
LIMIT = 4
PARTS_OVER_THE_LIMIT = {}
CLASS = re.compile(r"^class (C\w+)\b(?:\s+final)?\s*(?::([^;{]*))?\{", re.M)
ROW = re.compile(r"^\| `(C\w+)` \| ([^|]*) \|$")
ROLE_ROW = re.compile(r"^\| `(C\w+)` \|[^|]*\|[^|]*\| ([^|]*) \|$")
ROLE = re.compile(r"C\w+Services")


def read_parts(root):
    """For each part: the header, the roles it plays, its members that name
    parts or roles (record, declaration, short names) and whether it has a
    Links record."""
    found = {}
    for path in sorted(glob.glob(os.path.join(root, "game", "*.h"))):
        with open(path, encoding="utf-8") as f:
            text = f.read()
        for m in CLASS.finditer(cppscan.strip_cpp(text)):
            if m.group(1) in NAMES:
                found[NAMES[m.group(1)]] = (os.path.relpath(path, root), m.group(1),
                                             sorted(ROLE.findall(m.group(2) or "")),
                                             cppscan.data_members(text, m.group(1)))
    role_of = {role: part for part, info in found.items() for role in info[2]}
    parts = {}
    for part, (header, name, plays, members) in found.items():
        named = []
        for record, declaration in members:
            words = set(re.findall(r"\w+", declaration.split("=")[0]))
            linked = {NAMES[w] for w in words if w in NAMES}
            linked |= {role_of[w] for w in words if w in role_of}
            if "GameParts" in words:
                linked |= set(NAMES.values())
            if "GameRoles" in words:
                linked |= set(role_of.values())
            linked.discard(part)
            if linked:
                named.append((record, " ".join(declaration.split()), linked))
        has_links = any(record == ("Links",) for record, _ in members)
        parts[part] = (header, plays, named, has_links)
    return parts


MODE_BASE = "CCommonGeneral"
ROLE_SET = re.compile(r"\busing\s+(\w+)\s*=\s*RoleSet\s*<([^;]*)>\s*;")
ROLE_MEMBER = re.compile(r"^\s*(?:\w+\s*::\s*)*(\w+)\s+game_\s*;", re.M)
ROLE_USE = re.compile(r"\bgame_\s*\.\s*(\w+)")
QUALIFIED = re.compile(r"\b(C\w+)\s*::\s*~?\w+\s*\(")
CLASS_HEAD = re.compile(r"\b(?:class|struct)\s+(\w+)\b[^;(]*$")


def bodies(code):
    """The code of each function body in code (without comments), with the
    class whose member it is: a definition `C::f(...) {...}` is C's, a body
    written inside a class is that class's; other bodies belong to none."""
    found = []
    # Each frame: [owner class or None, 'scope' for a namespace or class body, else 'body', start]
    stack = [[None, "scope", 0]]
    last = 0
    for i, ch in enumerate(code):
        if ch == "{":
            frame = stack[-1]
            head = code[last:i]
            if frame[1] == "scope":
                if re.search(r"\bnamespace\b", head):
                    stack.append([frame[0], "scope", i])
                elif CLASS_HEAD.search(head) and "(" not in head.split(":")[0]:
                    stack.append([CLASS_HEAD.search(head).group(1), "scope", i])
                else:
                    q = QUALIFIED.search(head)
                    stack.append([q.group(1) if q else frame[0], "body", i])
            else:
                stack.append([frame[0], "inner", i])
            last = i + 1
        elif ch == "}":
            frame = stack.pop() if len(stack) > 1 else stack[0]
            if frame[1] == "body":
                found.append((frame[0], code[frame[2]:i + 1]))
            last = i + 1
        elif ch == ";":
            last = i + 1
    return found


def read_modes(root):
    """For each mode class: its header, its bases, the roles its set names
    (None without a set) and the data members that hold the whole set."""
    classes, uses = {}, {}
    for path in sorted(glob.glob(os.path.join(root, "mode", "*.h")) + glob.glob(os.path.join(root, "mode", "*.cpp"))):
        with open(path, encoding="utf-8") as f:
            text = f.read()
        code = cppscan.strip_cpp(text)
        if path.endswith(".h"):
            for m in CLASS.finditer(code):
                bases = re.findall(r"\b(C\w+)", m.group(2) or "")
                whole = [d for _, d in cppscan.data_members(text, m.group(1)) if re.search(r"\bGameRoles\b", d)]
                classes[m.group(1)] = [os.path.relpath(path, root), bases, None, whole]
        for owner, body in bodies(code):
            if owner:
                uses.setdefault(owner, set()).update(ROLE_USE.findall(body))
    for name, info in classes.items():
        with open(os.path.join(root, info[0]), encoding="utf-8") as f:
            code = cppscan.strip_cpp(f.read())
        head = re.search(r"\b(?:class|struct)\s+%s\b[^;{]*\{" % name, code)
        depth, i = 1, head.end()
        while depth and i < len(code):
            depth += {"{": 1, "}": -1}.get(code[i], 0)
            i += 1
        # The set the class holds as game_, named in the class or beside it.
        member = ROLE_MEMBER.search(code[head.end():i])
        sets = {m.group(1): m.group(2) for m in ROLE_SET.finditer(code)}
        sets.update({m.group(1): m.group(2) for m in ROLE_SET.finditer(code[head.end():i])})
        if member and member.group(1) in sets:
            info[2] = {r[0].lower() + r[1:] for r in re.findall(r"role\s*::\s*(\w+)", sets[member.group(1)])}

    def is_mode(name, seen=()):
        return name == MODE_BASE or (name in classes and name not in seen and
                                     any(is_mode(b, seen + (name,)) for b in classes[name][1]))

    def holder(name):
        """The class whose set a mode's calls go through: itself, or the
        nearest mode below it that names one."""
        while name in classes and classes[name][2] is None:
            below = [b for b in classes[name][1] if is_mode(b)]
            if not below:
                return None
            name = below[0]
        return name if name in classes else None

    modes = {n: info for n, info in classes.items() if n != MODE_BASE and is_mode(n)}
    called = {}
    for name in modes:
        h = holder(name)
        if h:
            called.setdefault(h, set()).update(uses.get(name, set()))
    return modes, called


def mode_faults(root):
    modes, called = read_modes(root)
    faults = []
    for name, (header, _, named, whole) in sorted(modes.items()):
        for declaration in whole:
            faults.append("%s: %s holds the game's whole set of roles (`%s`)" % (header, name, " ".join(declaration.split())))
        for role in sorted((named or set()) - called.get(name, set())):
            faults.append("%s: %s names the role %s and never calls it" % (header, name, role))
    return faults


ROLE_CLASS = re.compile(r"\bclass\s+(C\w+Services)\b[^;{]*\{")
ROLE_OPERATION = re.compile(r"\bvirtual\s[^;{}()]*?\b(\w+)\s*\(")
ROLE_SLOT = re.compile(r"\bZOR_ROLE_SLOT\(\s*\w+\s*,\s*(C\w+Services)\s*,\s*(\w+)\s*\)")
ROLE_NAME = re.compile(r"\b(C\w+Services)\s*(?:\*\s*(?:const\s+)?|&\s*)(\w+)")
CALL = re.compile(r"\b(\w+)\s*(->|\.)\s*(\w+)\s*\(")
INCLUDE = re.compile(r'^\s*#\s*include\s+"mode/(\w+)[^"]*"', re.M)
# The folders below the game whose code calls the roles, besides the modes
# (services/ for the inline helpers of its headers).
CALLER_FOLDERS = ("modebase", "savedata", "minigame", "services")
OPERATIONS_PAGE = os.path.join("services", "one-mode-operations.md")
LISTED = re.compile(r"^- `(C\w+Services)::(\w+)` \((\w+)\): (\S.*)$")


def class_body(code, start):
    """The text of the braces that open at code[start - 1]."""
    depth, i = 1, start
    while depth and i < len(code):
        depth += {"{": 1, "}": -1}.get(code[i], 0)
        i += 1
    return code[start:i]


def read_operations(root):
    """Each role's operations (its virtual member functions) with the
    header that declares them, and the role each slot of a role set names
    (`game_.sound` is a CSoundServices)."""
    operations, slots = {}, {}
    for path in sorted(glob.glob(os.path.join(root, "services", "*.h"))):
        with open(path, encoding="utf-8") as f:
            code = cppscan.strip_cpp(f.read())
        for m in ROLE_CLASS.finditer(code):
            for op in ROLE_OPERATION.findall(class_body(code, m.end())):
                operations[(m.group(1), op)] = os.path.relpath(path, root)
        slots.update({member: role for role, member in ROLE_SLOT.findall(code)})
    return operations, slots


def file_group(root, path):
    """The caller a file counts as: a mode's files by the name before the
    first '_' (mode/printmessage for printmessage_calcu.cpp), any other
    folder whole."""
    folder, name = os.path.relpath(path, root).split(os.sep, 1)
    if folder != "mode":
        return folder + "/"
    return "mode/" + os.path.basename(name).split(".")[0].split("_")[0]


def operation_callers(root, operations, slots):
    """For each operation, the callers (file groups) whose code calls it
    through a role: a slot of a role set (`game_.sound->PlaySystemSe(`) or
    a name the file or its group's headers declare as a role
    (`CSoundServices* sound` ... `sound->PlaySystemSe(`)."""
    files = {}
    for folder in ("mode",) + CALLER_FOLDERS:
        for path in sorted(glob.glob(os.path.join(root, folder, "*.h")) + glob.glob(os.path.join(root, folder, "*.cpp"))):
            with open(path, encoding="utf-8") as f:
                files[path] = cppscan.strip_cpp(f.read())
    names_of = {}
    for path, code in files.items():
        key = (os.path.dirname(path), file_group(root, path))
        names_of.setdefault(key, {}).update({n: r for r, n in ROLE_NAME.findall(code)})
    callers = {}
    for path, code in files.items():
        names = names_of[(os.path.dirname(path), file_group(root, path))]
        for target, arrow, op in CALL.findall(code):
            role = slots.get(target) if arrow == "->" and target in slots else names.get(target)
            if (role, op) in operations:
                callers.setdefault((role, op), set()).add(file_group(root, path))
    return callers


def mode_families(root):
    """The modes each group of mode/ serves: a mode's group itself and the
    groups of the modes over it (the load and save screens for loadsave);
    a helper's group the modes of the groups that include its headers."""
    classes = {}
    for path in sorted(glob.glob(os.path.join(root, "mode", "*.h"))):
        with open(path, encoding="utf-8") as f:
            for m in CLASS.finditer(cppscan.strip_cpp(f.read())):
                classes[m.group(1)] = (file_group(root, path), re.findall(r"\b(C\w+)", m.group(2) or ""))

    def is_mode(name, seen=()):
        return name == MODE_BASE or (name in classes and name not in seen and
                                     any(is_mode(b, seen + (name,)) for b in classes[name][1]))

    mode_groups = {group for name, (group, _) in classes.items() if is_mode(name)}
    over = {}
    for name, (group, bases) in classes.items():
        for base in bases:
            if base in classes and classes[base][0] != group and is_mode(name):
                over.setdefault(classes[base][0], set()).add(group)
    includers = {}
    for path in sorted(glob.glob(os.path.join(root, "mode", "*.h")) + glob.glob(os.path.join(root, "mode", "*.cpp"))):
        with open(path, encoding="utf-8") as f:
            for included in INCLUDE.findall(cppscan.strip_cpp(f.read(), comments_only=True)):
                stem = included.split("_")[0]
                if "mode/" + stem != file_group(root, path):
                    includers.setdefault("mode/" + stem, set()).add(file_group(root, path))

    def modes(group, seen=()):
        if group in mode_groups:
            found = {group}
            for higher in over.get(group, ()):
                found |= modes(higher, seen + (group,))
            return found
        found = set()
        for user in includers.get(group, ()):
            if user not in seen:
                found |= modes(user, seen + (group,))
        return found or {group}

    return modes


def operation_faults(root):
    """The role operations one mode alone calls: each must stand in
    services/one-mode-operations.md with that mode and its reason; a line
    there for an operation that is not (or no longer) one mode's alone is
    named too, and so is an operation no code below the game calls."""
    operations, slots = read_operations(root)
    if not operations:
        return []
    callers = operation_callers(root, operations, slots)
    modes = mode_families(root)
    page = os.path.join(root, OPERATIONS_PAGE)
    listed = {}
    if os.path.exists(page):
        with open(page, encoding="utf-8") as f:
            for number, line in enumerate(f, 1):
                m = LISTED.match(line.rstrip("\n"))
                if m:
                    listed[(m.group(1), m.group(2))] = ("mode/" + m.group(3), number, m.group(4).strip())
    faults = []
    for (role, op), header in sorted(operations.items(), key=lambda item: (item[1], item[0])):
        found = callers.get((role, op), set())
        served = set().union(*(modes(c) for c in found if c.startswith("mode/")))
        others = sorted(c for c in found if not c.startswith("mode/"))
        one = sorted(served)[0] if len(served) == 1 and not others else None
        entry = listed.get((role, op))
        if not found:
            faults.append("%s: `%s::%s` is called by no code below the game" % (header, role, op))
        elif one and not entry:
            faults.append("%s: `%s::%s` is called by %s alone, and %s gives no reason to keep it in the role" % (
                header, role, op, one, OPERATIONS_PAGE))
        elif entry and not one:
            faults.append("%s:%d: `%s::%s` is listed as %s's alone, but it is called by %s" % (
                OPERATIONS_PAGE, entry[1], role, op, entry[0], ", ".join(sorted(served) + others)))
        elif entry and entry[0] != one:
            faults.append("%s:%d: `%s::%s` is listed as %s's, but it is called by %s" % (
                OPERATIONS_PAGE, entry[1], role, op, entry[0], one))
    for (role, op), (_, number, _) in sorted(listed.items(), key=lambda item: item[1][1]):
        if (role, op) not in operations:
            faults.append("%s:%d: `%s::%s` is no operation of a role" % (OPERATIONS_PAGE, number, role, op))
    return faults


def main():
    root = sys.argv[1]
    page = sys.argv[2] if len(sys.argv) > 2 else os.path.join(root, "game", "README.md")
    parts = read_parts(root)
    calls = {part: set().union(*(linked for _, _, linked in info[2])) for part, info in parts.items()}
    headers = {part: info[0] for part, info in parts.items()}
    faults = []
    missing = sorted(p for p, info in parts.items() if not info[3])
    if len(parts) != len(NAMES) or missing:
        faults.append("game/*.h: Links records found for %d of %d parts" % (len(parts) - len(missing), len(NAMES)))
    for part, (header, _, named, _) in sorted(parts.items()):
        for record, declaration, linked in named:
            if record != ("Links",):
                faults.append("%s: %s holds `%s` outside its Links, a call to %s" % (
                    header, part, declaration, ", ".join(sorted(linked))))
    table, listed, lines, roles = {}, set(), set(), {}
    with open(page, encoding="utf-8") as f:
        for line in f:
            lines.add(line.rstrip("\n"))
            row = ROLE_ROW.match(line.rstrip("\n"))
            if row and row.group(1) in NAMES:
                roles[NAMES[row.group(1)]] = row.group(2).strip()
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
        if part not in table:
            faults.append("%s: no row gives what %s calls (%s)" % (page, part, ", ".join(sorted(names)) or "-"))
        elif table[part] != names:
            faults.append("%s: the row of %s gives %s, but it calls %s" % (
                page, part, ", ".join(sorted(table[part])) or "-", ", ".join(sorted(names)) or "-"))
    if not roles:
        faults.append("%s: no table gives the parts' roles" % page)
    for part, (header, plays, _, _) in sorted(parts.items()) if roles else ():
        given = sorted(re.findall(r"`(%s)`" % ROLE.pattern, roles.get(part, "")))
        if given != plays:
            faults.append("%s: the row of %s gives the role %s, but it plays %s" % (
                page, part, ", ".join(given) or "none", ", ".join(plays) or "none"))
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
    faults += mode_faults(root)
    faults += operation_faults(root)
    for fault in faults:
        print(fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
