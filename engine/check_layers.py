#!/usr/bin/env python3
"""Checks that the engine's folders include each other in one direction only.

usage: check_layers.py [--graph] [ENGINE_DIR]

The engine's code is layered, each folder building only on the ones before it:

    parser <- registry <- compiler <- vm <- libraries <- events <- scripter

A lower layer that must call a higher one does so through an interface of its
own (the compiler's IScripter, the registry's IRegistryOwner, IScriptMachine).
The check reads every `#include "engine/..."` of the library code (tests and
their support code are left out: they drive a layer through the ones above
it) and fails when a folder includes a later layer, when a folder outside the
list includes itself into a circle, or when code sits directly in engine/.
With --graph it prints the folder graph with the number of includes per edge.
"""
import pathlib
import re
import sys

LAYERS = ["parser", "registry", "compiler", "vm", "libraries", "events", "scripter"]
INCLUDE = re.compile(r'^\s*#\s*include\s+"engine/([^"]+)"', re.MULTILINE)
TOP = "(engine)"


def is_test_code(path):
    return path.name.endswith(("_test.cpp", "_test.h")) or "testsupport" in path.parts


def folder_of(relative):
    parts = pathlib.PurePosixPath(relative).parts
    return parts[0] if len(parts) > 1 else TOP


def include_graph(engine):
    """{(from folder, to folder): [(file, included header)]} over the library code."""
    edges = {}
    for path in sorted(engine.rglob("*")):
        if path.suffix not in (".h", ".cpp") or is_test_code(path):
            continue
        relative = path.relative_to(engine).as_posix()
        source = folder_of(relative)
        for header in INCLUDE.findall(path.read_text(encoding="utf-8")):
            target = folder_of(header)
            if target != source:
                edges.setdefault((source, target), []).append((relative, header))
    return edges


def circles(nodes, edges):
    """The strongly connected components of more than one folder (Tarjan)."""
    successors = {node: sorted({b for (a, b) in edges if a == node}) for node in nodes}
    index, low, on_stack, stack, found = {}, {}, set(), [], []

    def visit(node):
        index[node] = low[node] = len(index)
        stack.append(node)
        on_stack.add(node)
        for nxt in successors[node]:
            if nxt not in index:
                visit(nxt)
                low[node] = min(low[node], low[nxt])
            elif nxt in on_stack:
                low[node] = min(low[node], index[nxt])
        if low[node] == index[node]:
            component = []
            while True:
                member = stack.pop()
                on_stack.discard(member)
                component.append(member)
                if member == node:
                    break
            if len(component) > 1:
                found.append(sorted(component))

    for node in sorted(nodes):
        if node not in index:
            visit(node)
    return found


def main(argv):
    show_graph = "--graph" in argv
    paths = [a for a in argv if not a.startswith("--")]
    engine = pathlib.Path(paths[0] if paths else pathlib.Path(__file__).resolve().parent)
    edges = include_graph(engine)
    nodes = {n for edge in edges for n in edge}
    problems = []

    for (source, target), uses in sorted(edges.items()):
        if source in LAYERS and target in LAYERS and LAYERS.index(target) > LAYERS.index(source):
            for file, header in uses:
                problems.append(f"{file} includes {header}: {source} may not build on {target}")
    for component in circles(nodes, edges):
        problems.append("include circle between " + ", ".join(component))
    for (source, target), uses in sorted(edges.items()):
        if TOP in (source, target):
            for file, header in uses:
                problems.append(f"{file} includes {header}: code belongs in a layer's folder, not in engine/")

    if show_graph:
        for (source, target), uses in sorted(edges.items()):
            print(f"{source} -> {target}: {len(uses)}")
    for problem in problems:
        print(problem)
    if problems:
        return 1
    print("engine layers: " + " <- ".join(LAYERS) + "; no folder includes a later one, no circle")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
