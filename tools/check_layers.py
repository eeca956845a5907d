#!/usr/bin/env python3
"""Checks that the source folders form a downward graph.

The layers, bottom to top:
    platform/                          the one interface to the system and its two backends
    model/                             the slot table, the controls' names, the texts
    hotkeys/ options/ packs/ overlay/ restart/  the subsystems
    app/                               the wiring
No folder includes one above it, no two folders include each other (directly
or round a loop), the backends platform/win32 and platform/sim are included by
neither the rest of the platform nor each other, and only the Win32 backend,
the benchmarks and the end-to-end tests include the system's headers.
tests/, bench/ and tools/ stand outside the layers: they may include anything
and nothing includes them.

Usage: check_layers.py [ROOT] [--graph]   (--graph prints the folder graph)
"""
import os
import re
import sys

LAYERS = [["platform"], ["model"], ["hotkeys", "options", "packs", "overlay", "restart"], ["app"]]
OUTSIDE = {"tests", "bench", "tools"}
BACKENDS = {"platform/win32", "platform/sim"}
SYSTEM_HEADERS = {"windows.h", "mmsystem.h", "mmreg.h", "msacm.h", "commdlg.h", "avrt.h", "psapi.h", "tlhelp32.h"}
SYSTEM_ALLOWED = ("platform/win32/", "bench/", "tests/e2e/")
SOURCE = re.compile(r"\.(h|hpp|cpp|cc)$")
LOCAL_INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')
SYSTEM_INCLUDE = re.compile(r"^\s*#\s*include\s+<([^>]+)>")

RANK = {folder: rank for rank, layer in enumerate(LAYERS) for folder in layer}


def sources(root):
    for top in sorted(os.listdir(root)):
        if top.startswith(".") or top in ("build", "dist") or not os.path.isdir(os.path.join(root, top)):
            continue
        for folder, _, files in os.walk(os.path.join(root, top)):
            for name in sorted(files):
                if SOURCE.search(name):
                    path = os.path.join(folder, name)
                    yield os.path.relpath(path, root).replace(os.sep, "/")


def backend_of(path):
    return next((b for b in BACKENDS if path.startswith(b + "/")), None)


def strongly_connected(nodes, edges):
    """Tarjan's algorithm: the groups of nodes that reach each other."""
    index, low, stack, on_stack, groups = {}, {}, [], set(), []

    def visit(node):
        index[node] = low[node] = len(index)
        stack.append(node)
        on_stack.add(node)
        for target in sorted(edges.get(node, ())):
            if target not in index:
                visit(target)
                low[node] = min(low[node], low[target])
            elif target in on_stack:
                low[node] = min(low[node], index[target])
        if low[node] == index[node]:
            group = []
            while True:
                member = stack.pop()
                on_stack.discard(member)
                group.append(member)
                if member == node:
                    break
            groups.append(sorted(group))

    for node in sorted(nodes):
        if node not in index:
            visit(node)
    return groups


def main(argv):
    root = next((a for a in argv if not a.startswith("--")), ".")
    faults, edges, examples = [], {}, {}
    folders = set()
    for path in sources(root):
        top = path.split("/")[0]
        folders.add(top)
        with open(os.path.join(root, path), encoding="utf-8", errors="replace") as source:
            for number, line in enumerate(source, 1):
                where = f"{path}:{number}"
                system = SYSTEM_INCLUDE.match(line)
                if system and system.group(1).lower() in SYSTEM_HEADERS and not path.startswith(SYSTEM_ALLOWED):
                    faults.append(f"{where}: includes <{system.group(1)}>, which only platform/win32 may")
                local = LOCAL_INCLUDE.match(line)
                if not local or "/" not in local.group(1):
                    continue  # a header beside the file
                included = local.group(1)
                target = included.split("/")[0]
                if target != top:
                    edges.setdefault(top, set()).add(target)
                    examples.setdefault((top, target), f"{where} includes {included}")
                if target in OUTSIDE and top not in OUTSIDE:
                    faults.append(f"{where}: includes {included}, which stands outside the layers")
                if top in RANK and target in RANK and RANK[target] > RANK[top]:
                    faults.append(f"{where}: {top}/ includes {included}, a layer above it")
                backend = backend_of(included)
                if backend and top == "platform" and backend_of(path) != backend:
                    faults.append(f"{where}: includes {included}, a backend")
    for folder in folders - RANK.keys() - OUTSIDE:
        faults.append(f"{folder}/ holds sources but stands in no layer")
    for group in strongly_connected(folders, edges):
        if len(group) > 1:
            loop = [examples[(a, b)] for a in group for b in group if (a, b) in examples]
            faults.append("folders include each other: " + " <-> ".join(group) + "\n    " + "\n    ".join(loop))
    if "--graph" in argv:
        for folder in sorted(edges):
            print(f"{folder} -> {' '.join(sorted(edges[folder]))}")
    for fault in faults:
        print(fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
