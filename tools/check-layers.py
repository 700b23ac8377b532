#!/usr/bin/env python3
"""Holds the sources' includes to the layer table of CMakeLists.txt.

Every folder under src/ (and every test group under tests/) has a row in the
table: the folders it may use. A folder may include its own headers, those of
the folders in its row, and those of the folders they may use in turn (the
rule is transitive, as linking is). A private header is included only from its
own folder. The table itself must have a row for every source folder, name
only folders it has rows for, and have no cycle.

Prints the folder include graph (folder -> folders it includes, with the
number of include lines), then every include the table does not allow, as
file:line, and exits 1 if there is any.

  tools/check-layers.py --table build/release/layers.txt
  tools/check-layers.py            # only the graph, no table

The table file (CMake writes it) has one row a line: "folder: used used ...",
"private: folder/header.h ..." for private headers, and rows for test groups
as "tests/group: used ...".
"""

import argparse
import os
import re
import sys
from collections import Counter, defaultdict

INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')


def read_table(path):
    rows, private = {}, set()
    with open(path, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            line = line.strip()
            if not line or line.startswith("#"):
                continue
            folder, sep, used = line.partition(":")
            if not sep:
                sys.exit(f"{path}:{number}: not a row (folder: used ...): {line}")
            folder = folder.strip()
            if folder == "private":
                private.update(used.split())
            elif folder in rows:
                sys.exit(f"{path}:{number}: a second row for {folder}")
            else:
                rows[folder] = used.split()
    return rows, private


def sources(top):
    for root, dirs, files in os.walk(top):
        dirs.sort()
        for name in sorted(files):
            if name.endswith((".h", ".cpp")):
                yield os.path.join(root, name)


def includes(path):
    with open(path, encoding="utf-8", errors="replace") as f:
        for number, line in enumerate(f, 1):
            m = INCLUDE.match(line)
            if m:
                yield number, m.group(1)


def scan(repo):
    """(folder, file, line, included header, folder of the header) for every
    include of a game header; folders of tests are "tests/<group>"."""
    src, tests = os.path.join(repo, "src"), os.path.join(repo, "tests")
    found = []
    for top, prefix in ((src, ""), (tests, "tests/")):
        for path in sources(top):
            rel = os.path.relpath(path, top).replace(os.sep, "/")
            if prefix:
                folder = prefix + rel.split("/")[0] if "/" in rel else None
            else:
                folder = os.path.dirname(rel)
            if folder is None:
                continue
            here = os.path.dirname(path)
            for number, header in includes(path):
                # As the compiler looks: beside the file, then tests/ (test
                # targets only), then src/. Only headers under src/ count.
                if os.path.isfile(os.path.join(here, header)) and not os.path.isfile(os.path.join(src, header)):
                    continue
                if prefix and os.path.isfile(os.path.join(tests, header)):
                    continue
                if not os.path.isfile(os.path.join(src, header)):
                    continue
                target = os.path.dirname(header)
                found.append((folder, os.path.relpath(path, repo).replace(os.sep, "/"), number, header, target))
    return found


def closure(rows):
    reach = {}

    def visit(folder, path):
        if folder in reach:
            return reach[folder]
        if folder in path:
            cycle = path[path.index(folder):] + [folder]
            sys.exit("check-layers: the table has a cycle: " + " -> ".join(cycle))
        seen = set()
        for used in rows.get(folder, []):
            seen.add(used)
            seen |= visit(used, path + [folder])
        reach[folder] = seen
        return seen

    for folder in rows:
        visit(folder, [])
    return reach


def cycles(graph):
    """Folder cycles of the include graph, each as a list of folders."""
    found, state = [], {}

    def visit(folder, path):
        state[folder] = 1
        for target in sorted(graph.get(folder, {})):
            if state.get(target) == 1:
                found.append(path[path.index(target):] + [target])
            elif target not in state:
                visit(target, path + [target])
        state[folder] = 2

    for folder in sorted(graph):
        if folder not in state:
            visit(folder, [folder])
    return found


def knots(graph):
    """Sets of folders that reach each other (strongly connected, more than one)."""
    index, low, stack, on, out = {}, {}, [], set(), []

    def visit(v):
        index[v] = low[v] = len(index)
        stack.append(v)
        on.add(v)
        for w in graph.get(v, {}):
            if w not in index:
                visit(w)
                low[v] = min(low[v], low[w])
            elif w in on:
                low[v] = min(low[v], index[w])
        if low[v] == index[v]:
            part = []
            while True:
                w = stack.pop()
                on.discard(w)
                part.append(w)
                if w == v:
                    break
            if len(part) > 1:
                out.append(sorted(part))

    for v in sorted(graph):
        if v not in index:
            visit(v)
    return out


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--table", help="the layer table CMake writes (layers.txt)")
    parser.add_argument("--root", default=os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
    args = parser.parse_args()
    repo = os.path.abspath(args.root)

    found = scan(repo)
    graph = defaultdict(Counter)
    for folder, _, _, _, target in found:
        if target != folder:
            graph[folder][target] += 1

    print("Folder include graph (folder -> folders it includes: include lines):")
    for folder in sorted(graph):
        print(f"  {folder} -> " + ", ".join(f"{t} ({n})" for t, n in sorted(graph[folder].items())))
    source_graph = {f: g for f, g in graph.items() if not f.startswith("tests/")}
    loops = cycles(source_graph)
    for loop in loops:
        print("  cycle: " + " -> ".join(loop))
    for knot in knots(source_graph):
        print("  folders that include each other: " + ", ".join(knot))

    if not args.table:
        return 1 if loops else 0

    rows, private = read_table(args.table)
    problems = []
    for folder, used in rows.items():
        for u in used:
            if u not in rows:
                problems.append(f"{args.table}: {folder} uses {u}, which has no row")
    src_folders = {os.path.dirname(os.path.relpath(p, os.path.join(repo, "src")).replace(os.sep, "/"))
                   for p in sources(os.path.join(repo, "src"))}
    for folder in sorted(src_folders - set(rows)):
        problems.append(f"{args.table}: no row for the source folder src/{folder}")
    reach = closure(rows)

    for folder, path, number, header, target in found:
        if header in private and target != folder:
            problems.append(f"{path}:{number}: includes {header}, which is private to src/{target}")
        elif target != folder and folder in rows and target not in reach[folder]:
            problems.append(f"{path}:{number}: includes {header}, but {folder} may not use {target}")
        elif folder not in rows and folder.startswith("tests/"):
            problems.append(f"{path}:{number}: the test group {folder} has no row")
    problems = list(dict.fromkeys(problems))
    # Not a failure: a row may name a folder only to pass on what it brings.
    for folder, used in rows.items():
        unused = [u for u in used if u not in graph.get(folder, {})]
        if unused:
            print(f"  note: {folder} names {', '.join(unused)} but includes none of its headers directly")
    for p in problems:
        print(p)
    if problems or loops:
        print(f"check-layers: {len(problems)} includes or rows break the layers" +
              (f", {len(loops)} folder cycles" if loops else ""))
        return 1
    print(f"check-layers: {len(found)} includes follow the table of {len(rows)} folders")
    return 0


if __name__ == "__main__":
    sys.exit(main())
