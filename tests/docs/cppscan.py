"""A light reading of the C++ sources for the checks of this folder: the
code without comments, the names each class, struct, enum and namespace
declares, and the data members of a class.

It reads declarations, not meaning: a name a scope declares is an
identifier at the scope's own level (outside parentheses, template
arguments and what follows an '='), followed by one of ( ; = { [ , : }; a
name the code writes as A::b is held by A too (the code compiles, so A holds
it, or a base of A does).
"""
import re

KEYWORDS = {
    "public", "private", "protected", "operator", "override", "final", "const", "constexpr", "noexcept",
    "default", "delete", "return", "if", "while", "for", "switch", "sizeof", "decltype", "static_assert",
    "alignas", "alignof", "explicit", "virtual", "static", "inline", "mutable", "volatile", "friend",
    "typename", "template", "using", "typedef", "new", "throw", "case", "do", "else", "auto", "void",
    "int", "char", "bool", "short", "long", "unsigned", "signed", "float", "double", "extern", "this",
    "consteval", "constinit", "thread_local", "register", "goto", "break", "continue", "try", "catch",
}
STRIP = re.compile(
    r'//[^\n]*|/\*.*?\*/|R"(?P<d>[^(\s]*)\(.*?\)(?P=d)"|"(?:\\.|[^"\\\n])*"|\'(?:\\.|[^\'\\\n])*\'', re.S)
TOKEN = re.compile(r"[A-Za-z_]\w*|::|\d[\w.']*|\S")
DECLARED_BEFORE = {"(", ";", "=", "{", "[", ",", ":", "}"}


def strip_cpp(text, comments_only=False):
    """The code of a C++ file without comments, strings and preprocessor
    lines (or without its comments only); lines stay where they were."""
    def blank(m):
        if comments_only and not m.group(0).startswith("/"):
            return m.group(0)
        return " " + "\n" * m.group(0).count("\n")
    text = STRIP.sub(blank, text)
    if comments_only:
        return text
    return re.sub(r"^[ \t]*#(?:[^\n]*\\\n)*[^\n]*", "", text, flags=re.M)


class Index:
    """The classes, structs, enums and namespaces of C++ sources, each with the
    names it declares and its bases (an alias's is what it stands for)."""

    def __init__(self):
        self.members = {}  # path tuple -> set of names
        self.bases = {}  # path tuple -> list of name tuples

    def scope(self, path):
        return self.members.setdefault(path, set())

    def add(self, text):
        tokens = TOKEN.findall(strip_cpp(text))
        # A frame: [path, kind, paren depth, angle depth, after '=', enum path or None]
        stack = [[(), "scope", 0, 0, False, None]]
        i, n = 0, len(tokens)

        def chain_before(j):
            """The qualifier names before the '::' at tokens[j - 1]."""
            names = []
            while j >= 2 and tokens[j - 1] == "::" and re.match(r"[A-Za-z_]", tokens[j - 2]):
                names.insert(0, tokens[j - 2])
                j -= 2
            return tuple(names)

        def read_chain(j):
            names = []
            while j < n and re.match(r"[A-Za-z_]", tokens[j]):
                names.append(tokens[j])
                if j + 1 < n and tokens[j + 1] == "::":
                    j += 2
                else:
                    return tuple(names), j + 1
            return tuple(names), j

        while i < n:
            t = tokens[i]
            frame = stack[-1]
            path, kind = frame[0], frame[1]
            if t in ("class", "struct", "union", "enum", "namespace") and not (i and tokens[i - 1] == "enum"):
                j = i + 1
                scoped = False
                if t == "enum" and j < n and tokens[j] in ("class", "struct"):
                    scoped = True
                    j += 1
                while j < n and tokens[j] == "[":  # attributes
                    while j < n and tokens[j] != "]":
                        j += 1
                    j += 1
                if j < n and tokens[j] == "alignas":
                    depth = 0
                    j += 1
                    while j < n:
                        depth += {"(": 1, ")": -1}.get(tokens[j], 0)
                        j += 1
                        if depth == 0:
                            break
                name, j = read_chain(j)
                if j < n and tokens[j] == "final":
                    j += 1
                bases = []
                if t == "namespace" and j < n and tokens[j] == "=" and name:
                    target, _ = read_chain(j + 1)
                    self.bases.setdefault(path + name, []).append(target)
                    self.scope(path).add(name[-1])
                    self.scope(path + name)
                    i = j
                    continue
                if j < n and tokens[j] == ":" and t != "namespace":
                    j += 1
                    while j < n and tokens[j] not in ("{", ";", "(", ")"):
                        if re.match(r"[A-Za-z_]", tokens[j]) and tokens[j] not in KEYWORDS:
                            base, j = read_chain(j)
                            if t != "enum":
                                bases.append(base)
                            if j < n and tokens[j] == "<":  # template arguments
                                depth = 0
                                while j < n:
                                    depth += {"<": 1, ">": -1}.get(tokens[j], 0)
                                    j += 1
                                    if depth == 0:
                                        break
                        else:
                            j += 1
                if j < n and tokens[j] == "{":
                    inner = path + name
                    if name:
                        self.scope(path).add(name[-1])
                        if len(name) > 1:
                            self.scope(path + name[:-1]).add(name[-1])
                    self.scope(inner)
                    if bases:
                        self.bases.setdefault(inner, []).extend(bases)
                    enum_into = path if (t == "enum" and not scoped) else None
                    stack.append([inner, "enum" if t == "enum" else "scope", 0, 0, False, enum_into])
                    i = j + 1
                    continue
                if name and j < n and tokens[j] == ";":
                    self.scope(path).add(name[-1])  # a declaration of the name alone
                i += 1
                continue
            if t == "using" and i + 2 < n and re.match(r"[A-Za-z_]", tokens[i + 1]) and tokens[i + 2] == "=":
                j = i + 3
                while j < n and tokens[j] in KEYWORDS:
                    j += 1
                target, _ = read_chain(j)
                self.scope(path).add(tokens[i + 1])
                self.scope(path + (tokens[i + 1],))
                if target:
                    self.bases.setdefault(path + (tokens[i + 1],), []).append(target)
                i += 2
                continue
            if t == "{":
                if i and tokens[i - 1] == "extern":
                    stack.append([path, "scope", 0, 0, False, None])
                else:
                    stack.append([path, "block", 0, 0, False, None])
                i += 1
                continue
            if t == "}":
                if len(stack) > 1:
                    stack.pop()
                i += 1
                continue
            if re.match(r"[A-Za-z_]", t):
                qualifier = chain_before(i)
                if qualifier:
                    # Code that names A::b holds b in A.
                    self.scope(path + qualifier).add(t)
                    self.scope(qualifier).add(t)
                nxt = tokens[i + 1] if i + 1 < n else ""
                if (kind in ("scope", "enum") and frame[2] == 0 and frame[3] == 0 and not frame[4]
                        and t not in KEYWORDS and nxt in DECLARED_BEFORE):
                    self.scope(path).add(t)
                    if kind == "enum" and frame[5] is not None:
                        self.scope(frame[5]).add(t)
                i += 1
                continue
            if kind in ("scope", "enum"):
                if t == "(":
                    frame[2] += 1
                elif t == ")":
                    frame[2] = max(0, frame[2] - 1)
                elif t == "<" and frame[2] == 0 and i and (re.match(r"[A-Za-z_]", tokens[i - 1])):
                    frame[3] += 1
                elif t == ">" and frame[2] == 0 and frame[3] > 0:
                    frame[3] -= 1
                elif t == "=" and frame[2] == 0 and frame[3] == 0:
                    frame[4] = True
                elif t in (";", ",") and frame[2] == 0 and frame[3] == 0:
                    frame[4] = False
                if t == ";":
                    frame[2] = frame[3] = 0
                    frame[4] = False
            i += 1

    def scopes_named(self, names):
        k = len(names)
        return [p for p in self.members if len(p) >= k and p[-k:] == names]

    def holds(self, names, member):
        """Whether a class or namespace named by names (its last parts) or
        one of its bases declares member."""
        seen = set()
        todo = list(self.scopes_named(names))
        while todo:
            p = todo.pop()
            if p in seen:
                continue
            seen.add(p)
            if member in self.members.get(p, ()):
                return True
            for base in self.bases.get(p, ()):
                todo.extend(self.scopes_named(base))
        return False


ACCESS = re.compile(r"\b(?:public|private|protected)\s*:(?!:)")
STRUCT_HEAD = re.compile(r"^\s*(?:template\s*<.*>\s*)?(?:class|struct|union)\b\s*(\w*)[^()]*$", re.S)


def without_template_arguments(text):
    out, depth = [], 0
    for ch in text:
        if ch == "<":
            depth += 1
        elif ch == ">" and depth:
            depth -= 1
        elif not depth:
            out.append(ch)
    return "".join(out)


def data_members(text, class_name):
    """The data members of each definition of class class_name in text (its
    nested classes' too): a list of (the nested class names from
    class_name's body in, the declaration's text). Function bodies,
    initialisers in braces and member functions are left out."""
    code = strip_cpp(text)
    found = []
    for head in re.finditer(r"\b(?:class|struct)\s+%s\b[^;{()]*\{" % re.escape(class_name), code):
        # Each frame: [nested class names or None for a body that is not a class's, statement so far]
        stack = [[(), ""]]
        i = head.end()
        while i < len(code) and stack:
            ch = code[i]
            frame = stack[-1]
            if ch == "{":
                m = STRUCT_HEAD.match(ACCESS.sub(" ", frame[1])) if frame[0] is not None else None
                if m:
                    stack.append([frame[0] + (m.group(1),), ""])
                    frame[1] = ""
                else:
                    stack.append([None, ""])
            elif ch == "}":
                stack.pop()
                if stack and stack[-1][0] is not None:
                    parent = stack[-1]
                    # A function's body ends its declaration; a brace initialiser does not.
                    if "(" in without_template_arguments(parent[1]).split("=")[0]:
                        parent[1] = ""
                    else:
                        parent[1] += " {} "
            elif frame[0] is not None:
                if ch == ";":
                    statement = ACCESS.sub(" ", frame[1]).strip()
                    frame[1] = ""
                    if statement.strip("{} ") and not re.match(
                            r"(?:using|typedef|friend|static_assert|template|enum)\b", statement):
                        declarator = without_template_arguments(statement).split("=")[0]
                        if "operator" not in declarator and (
                                "(" not in declarator or re.search(r"\(\s*[*&]", declarator)):
                            found.append((frame[0], statement))
                else:
                    frame[1] += ch
            i += 1
    return found
