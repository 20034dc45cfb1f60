"""Usage: count_members.py LIMIT [CLASS=CEILING...] FOLDER...

Counts each class's member declarations in the headers and sources of
the folders given: every declaration at the class body's own level (data
members, member functions, constructors, operators, static constants,
nested types and aliases), one per declared name; access labels, friends
and static_asserts are not members.
Prints each class over LIMIT (or the SHOW largest) and fails if any is.
A class given as CLASS=CEILING is one still over LIMIT, to be split: it
fails only above its ceiling, and fails too once it fits LIMIT (so that
its line is removed). A folder that does not exist fails."""
import os, re, sys
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from cppscan import strip_cpp, without_template_arguments, ACCESS

HEAD = re.compile(r"\b(class|struct)\s+(\w+)\s*(?:final\s*)?(?::[^;{()]*)?\{")

def declarations(body):
    """Statements at the body's own level."""
    out, depth, cur = [], 0, ""
    for ch in body:
        if ch == "{":
            if depth == 0:
                cur += "{"
            depth += 1
        elif ch == "}":
            depth -= 1
            if depth == 0:
                cur += "}"
                # a function body or a nested type's body ends a declaration
                # unless a ';' follows (nested type, brace initialiser)
                stmt = ACCESS.sub(" ", cur).strip()
                if "(" in without_template_arguments(stmt.split("{")[0]).split("=")[0] and not re.match(r"(?:class|struct|union|enum)\b", stmt):
                    out.append(stmt); cur = ""
        elif depth == 0:
            if ch == ";":
                out.append(ACCESS.sub(" ", cur).strip()); cur = ""
            else:
                cur += ch
        else:
            pass
    return [s for s in out if s and not re.match(r"(?:friend|static_assert)\b", s)]

def count(stmt):
    # a data declaration of several names ("int a, b;") counts each name
    decl = without_template_arguments(stmt.split("=")[0].split("{")[0])
    if "(" in decl or re.match(r"(?:using|typedef|class|struct|union|enum|template)\b", stmt):
        return 1
    depth = 0; n = 1
    for ch in without_template_arguments(stmt):
        if ch in "({[": depth += 1
        elif ch in ")}]": depth -= 1
        elif ch == "," and depth == 0: n += 1
    return n

def classes(code):
    for m in HEAD.finditer(code):
        i, depth = m.end(), 1
        while i < len(code) and depth:
            depth += {"{": 1, "}": -1}.get(code[i], 0)
            i += 1
        yield m.group(2), code[m.end():i - 1]

if __name__ == "__main__":
    limit = int(sys.argv[1])
    ceilings = dict((a.split("=")[0], int(a.split("=")[1])) for a in sys.argv[2:] if "=" in a)
    folders = [a for a in sys.argv[2:] if "=" not in a]
    missing = [f for f in folders if not os.path.isdir(f)]
    for f in missing:
        print("%s: no such folder" % f)
    rows = []
    for folder in folders:
        for root, _, files in os.walk(folder):
            for f in sorted(files):
                if f.endswith((".h", ".cpp")):
                    p = os.path.join(root, f)
                    code = strip_cpp(open(p, encoding="utf-8", errors="replace").read())
                    for name, body in classes(code):
                        n = sum(count(s) for s in declarations(body))
                        rows.append((n, name, p))
    over = [r for r in rows if r[0] > ceilings.get(r[1], limit)]
    for n, name, p in sorted(rows, reverse=True)[:int(os.environ.get("SHOW", "0"))] or sorted(over, reverse=True):
        print("%s: %s has %d member declarations (at most %d)" % (p, name, n, ceilings.get(name, limit))
              if n > ceilings.get(name, limit) else "%d %s %s" % (n, name, p))
    fitting = sorted(name for name in ceilings if not any(r[1] == name and r[0] > limit for r in rows))
    for name in fitting:
        print("%s has no more than %d member declarations: its ceiling can go" % (name, limit))
    sys.exit(1 if over or missing or fitting else 0)
