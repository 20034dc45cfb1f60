#!/usr/bin/env python3
"""Every code name, path and source file name the documents write exists.

Reads every .md file of the tree (each README.md and the pages of docs/),
but the samples of this folder, or the files given after the tree's root.
Outside fenced code blocks it checks:

- a backquoted path of the tree: it holds a '/', its first part is a top
  folder of the tree (`game/gameparts.h`, `tools/check/`) and it has no
  placeholder (capitals-only parts such as NAME, '*', '<', '%', '...'); it
  must exist, from the root or from the document's folder. The same for
  such a path in the text outside backquotes (tests/support/fake_services.h).
  In docs/authoring.md, a page for a game's authors, `game/` is the
  author's game folder;
- a source file's name alone, backquoted or not (`commandtable.h`,
  gamecallback.cpp, scriptcommands*.cpp, screenpart.h/.cpp): a file of the
  tree has it, or a CMakeLists.txt makes it (a file the build writes, as
  `enginekeys.inc`); on a folder's README.md, the file is the folder's or
  a test's (under tests/). Names beginning with '_' or '.' (commongeneral.h,
  .cpp, _fade.cpp) shorten the name before them and are left alone;
- a backquoted code name: an identifier, '::'-qualified or not, with "()"
  or an argument list after it or not (a space before it or not), that
  is a class or constant name (C or k, then a capital: `CGameParts`,
  `kTable`), a CamelCase name with two or more capitals (`MakeParts`) or a
  qualified name
  (`CGameCallBack::Frame`). Each of its parts must be a word of the sources
  (.h, .cpp, .c, .inc outside their comments; .py, .sh, .cmake,
  CMakeLists.txt); a qualified name's last part must be declared by the
  class, enum or namespace its qualifier names, or by one of that class's
  bases (`CScreenPart::Shutdown` fails where only `CSoundPart` has one).

The pages and sources of this folder are not read (but as a tree of their
own): its samples name stale code on purpose. Everything else is not code and is left alone: keys of settings
lists (`windowTitle`, lower-case first), script commands (`callscript`), a
game's files (`spt/project.xtx`: `spt` is no folder of the tree), command
lines and values; so is a key with the placeholder NAME in front
(`NAMEBarFileName`). A name that is not of this tree (a caller's name the code
serves under another) is written in italics, not backquotes. Exit 1 naming
each document, line and span that names nothing; 0 otherwise.
"""
import fnmatch
import os
import re
import sys

import cppscan

SKIP_DIRS = {".git", "node_modules"}
CPP_SUFFIXES = (".h", ".cpp", ".c", ".inc")
SOURCE_SUFFIXES = CPP_SUFFIXES + (".py", ".sh", ".cmake")
FILE_SUFFIXES = SOURCE_SUFFIXES + (".md",)
IDENT = r"[A-Za-z_][A-Za-z0-9_]*"
CODE = re.compile(r"^((?:%s::)*%s)( ?\(.*\))?$" % (IDENT, IDENT))
# A source file's name, with its other suffixes after it ("screenpart.h/.cpp").
FILE_NAME = re.compile(r"^([\w*+-][\w.*+-]*\.(?:%s))((?:/\.\w+)*)$" % "|".join(
    s.lstrip(".") for s in FILE_SUFFIXES) + r"|^(CMakeLists\.txt)()$")
# The same in the text: not part of a path or of a longer word.
PROSE_FILE = re.compile(r"(?<![\w./\\<>-])([\w*+-][\w.*+-]*\.(?:%s))((?:/\.\w+)*)(?![\w/\\<>-])" % "|".join(
    s.lstrip(".") for s in FILE_SUFFIXES))
PROSE_PATH = re.compile(r"(?<![\w./\\<>-])(\w[\w.-]*(?:/[\w.*<>-]*)+)")
# Pages written for a game's authors, where a path under these folders is in
# the author's game folder (the one zor-build makes), not in this tree.
GAME_FOLDERS_OF_PAGE = {os.path.join("docs", "authoring.md"): ("game",)}


def walk(root):
    """The files of the tree, but the build trees (build* at the root)."""
    for folder, dirs, files in os.walk(root):
        dirs[:] = sorted(d for d in dirs if d not in SKIP_DIRS and not (folder == root and d.startswith("build")))
        for name in sorted(files):
            yield os.path.join(folder, name)


def is_code_name(name):
    parts = name.split("::")
    last = parts[-1]
    # A settings key with a placeholder in front (NAMEBarFileName: the key of
    # any bar) is a key, not code.
    if len(parts) == 1 and re.match(r"^NAME(?:k?[A-Z][a-z]|k?\d)", last):
        return False
    if len(parts) > 1:
        return any(c.isupper() for c in name)
    if re.match(r"^[Ck][A-Z]", last) and any(c.islower() for c in last):
        return True
    return bool(re.match(r"^[A-Z]", last)) and sum(c.isupper() for c in last) >= 2 and any(
        c.islower() for c in last)


def is_tree_path(span, tops):
    if "/" not in span or " " in span or any(c in span for c in "*<>%{}$,;=") or "..." in span:
        return False
    parts = [p for p in span.strip("/").split("/") if p]
    if not parts or parts[0] not in tops:
        return False
    # A placeholder part (NAME, XY, NAME.txt) stands for any file.
    return not any(re.match(r"^[A-Z][A-Z0-9_]*(\.[A-Za-z0-9]+)?$", p) for p in parts[1:])


class Tree:
    """What the tree's sources hold: their words, their declarations and the
    names of their files."""

    def __init__(self, root):
        self.root = root
        self.tops = {d for d in os.listdir(root) if os.path.isdir(os.path.join(root, d))
                     and d not in SKIP_DIRS and not d.startswith("build")}
        own = os.path.dirname(os.path.abspath(__file__))
        # This folder's files name stale code on purpose, unless the tree is one of its samples.
        skip = own if not os.path.abspath(root).startswith(own + os.sep) else None
        self.words, self.built = set(), set()
        self.files = {}  # a file's name -> the folders that hold one, from the root
        self.index = cppscan.Index()
        self.paths = []
        for path in walk(root):
            if skip and path.startswith(skip + os.sep):
                # Its scripts are files of the tree, its sample trees are not.
                if os.path.dirname(path) == skip:
                    self.files.setdefault(os.path.basename(path), []).append(os.path.relpath(skip, root))
                continue
            self.files.setdefault(os.path.basename(path), []).append(os.path.relpath(os.path.dirname(path), root))
            self.paths.append(path)
            if path.endswith(CPP_SUFFIXES):
                with open(path, encoding="utf-8", errors="replace") as f:
                    text = f.read()
                self.words.update(re.findall(IDENT, cppscan.strip_cpp(text, comments_only=True)))
                self.index.add(text)
            elif path.endswith(SOURCE_SUFFIXES) or os.path.basename(path) == "CMakeLists.txt":
                with open(path, encoding="utf-8", errors="replace") as f:
                    text = f.read()
                self.words.update(re.findall(IDENT, text))
                if path.endswith((".cmake", "CMakeLists.txt")):
                    self.built.update(re.findall(r"[\w.+-]+\.\w+", text))

    def path_exists(self, span, doc):
        here = os.path.join(os.path.dirname(doc), span)
        return os.path.exists(os.path.join(self.root, span)) or os.path.exists(here)

    def file_fault(self, name, doc):
        """Why a source file's name alone names no file a reader of doc
        finds, or None. A folder's README names the folder's files and the
        tests' (or a file the build writes); other pages any file of the
        tree."""
        folder = os.path.relpath(os.path.dirname(doc), self.root)
        if os.path.basename(doc) != "README.md" or folder == ".":
            folder = None
        if "*" in name:
            holders = [d for f, ds in self.files.items() if fnmatch.fnmatch(f, name) for d in ds]
        else:
            holders = self.files.get(name, [])
        if not holders and name not in self.built:
            return "which no file of the tree has for its name"
        if folder and holders and not any(d == folder or d.startswith(folder + os.sep) or d == "tests" or
                                          d.startswith("tests" + os.sep) for d in holders):
            return "which is not in %s/ but in %s/" % (folder, holders[0])
        return None

    def name_fault(self, name):
        """What a code name names that the sources do not hold, or None."""
        parts = name.split("::")
        missing = [p for p in parts if p not in self.words]
        if missing:
            return "names %s, which no source holds" % ", ".join(missing)
        if len(parts) == 1:
            return None
        qualifier = tuple(parts[:-1])
        if not self.index.scopes_named(qualifier):
            return "names %s, which is no class, enum or namespace of the sources" % "::".join(qualifier)
        if not self.index.holds(qualifier, parts[-1]):
            return "names %s, which %s does not declare (nor a base of it)" % (parts[-1], "::".join(qualifier))
        return None


def file_names(match):
    """The file names a match of FILE_NAME or PROSE_FILE gives: "a.h/.cpp"
    gives a.h and a.cpp."""
    name = match.group(1) or match.group(3)
    names = [name]
    others = match.group(2) or ""
    for suffix in others.split("/.")[1:]:
        names.append(name.rsplit(".", 1)[0] + "." + suffix)
    return names


def check(doc, tree, problems):
    shown = os.path.relpath(doc, tree.root)
    tops = tree.tops - set(GAME_FOLDERS_OF_PAGE.get(shown, ()))
    fenced = False
    with open(doc, encoding="utf-8", errors="replace") as f:
        for number, line in enumerate(f, 1):
            if line.lstrip().startswith("```"):
                fenced = not fenced
                continue
            if fenced:
                continue
            for span in re.findall(r"`([^`]+)`", line):
                span = span.strip()
                if is_tree_path(span, tops):
                    if not tree.path_exists(span, doc):
                        problems.append("%s:%d: `%s` is no file or folder of the tree" % (shown, number, span))
                    continue
                m = FILE_NAME.match(span)
                if m:
                    for name in file_names(m):
                        fault = tree.file_fault(name, doc)
                        if fault:
                            problems.append("%s:%d: `%s` names %s, %s" % (shown, number, span, name, fault))
                    continue
                m = CODE.match(span)
                if not m or not is_code_name(m.group(1)):
                    continue
                fault = tree.name_fault(m.group(1))
                if fault:
                    problems.append("%s:%d: `%s` %s" % (shown, number, span, fault))
            prose = re.sub(r"`[^`]*`", " ", line)
            for m in PROSE_PATH.finditer(prose):
                span = m.group(1).rstrip(".")
                if is_tree_path(span, tops) and not tree.path_exists(span, doc):
                    problems.append("%s:%d: %s is no file or folder of the tree" % (shown, number, span))
            for m in PROSE_FILE.finditer(prose):
                for name in file_names(m):
                    fault = None if name.startswith((".", "_")) else tree.file_fault(name, doc)
                    if fault:
                        problems.append("%s:%d: %s names %s, %s" % (shown, number, m.group(0), name, fault))


def main():
    root = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else ".")
    tree = Tree(root)
    docs = sys.argv[2:]
    if not docs:
        docs = [p for p in tree.paths if p.endswith(".md")]
    problems = []
    for doc in docs:
        check(doc, tree, problems)
    for p in problems:
        print(p, file=sys.stderr)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
