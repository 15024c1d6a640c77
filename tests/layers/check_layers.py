#!/usr/bin/env python3
"""Checks that the top-level folders build on each other in one direction.

usage: check_layers.py [--graph] [--widgets-headers DIR[,DIR...]] [SOURCE_DIR]

Each folder is one library and may include only the folders it builds on,
directly or through another:

    rtl <- engine <- languages          rtl <- platform <- services
    platform <- languages               platform <- toolkit
    languages, services, toolkit <- host <- shell

(The languages reach the platform for the dialog service: the General
library's ShowMessage and InputBox go through it, also in the script-run
tool, which has no host.) The script engine, the languages, the services and
the layers under them never include Qt Widgets: they run without a screen.

The check reads every `#include "folder/..."` of the library code (tests and
their support code are left out: they may borrow fixtures from anywhere) and
fails on an include that goes against the layers. With --widgets-headers
(Qt's include folders, the one ending in QtWidgets is used) it also fails on
a Widgets header included below the toolkit. With --graph it prints the
folder graph with the number of includes per edge.
"""
import pathlib
import re
import sys

BUILDS_ON = {
    "rtl": [],
    "engine": ["rtl"],
    "platform": ["rtl"],
    "languages": ["engine", "platform"],
    "services": ["platform"],
    "toolkit": ["platform"],
    "host": ["languages", "services", "toolkit"],
    "shell": ["host"],
}
WITHOUT_WIDGETS = ["rtl", "engine", "platform", "languages", "services"]
PROJECT_INCLUDE = re.compile(r'^\s*#\s*include\s+"([A-Za-z_]+)/[^"]+"', re.MULTILINE)
SYSTEM_INCLUDE = re.compile(r"^\s*#\s*include\s+<([^>]+)>", re.MULTILINE)


def reachable(folder):
    """The folders `folder` may include: those it builds on, at any depth."""
    seen, todo = set(), list(BUILDS_ON[folder])
    while todo:
        below = todo.pop()
        if below not in seen:
            seen.add(below)
            todo.extend(BUILDS_ON[below])
    return seen


def is_test_code(path):
    return path.name.endswith(("_test.cpp", "_test.h")) or "testsupport" in path.parts


def library_sources(root):
    for folder in BUILDS_ON:
        for path in sorted((root / folder).rglob("*")):
            if path.suffix in (".h", ".cpp") and not is_test_code(path):
                yield folder, path


def widgets_header_names(include_dirs):
    """The names a Widgets header is included by: <QWidget>, <QtWidgets/QWidget>."""
    names = set()
    for directory in include_dirs:
        path = pathlib.Path(directory)
        if path.name != "QtWidgets" or not path.is_dir():
            continue
        for header in path.iterdir():
            if header.is_file():
                names.add(header.name)
                names.add("QtWidgets/" + header.name)
        names.add("QtWidgets")
    return names


def main(argv):
    show_graph = "--graph" in argv
    widgets_dirs = []
    paths = []
    arguments = iter(argv)
    for argument in arguments:
        if argument == "--widgets-headers":
            widgets_dirs.extend(d for d in re.split("[;,]", next(arguments, "")) if d)
        elif not argument.startswith("--"):
            paths.append(argument)
    root = pathlib.Path(paths[0] if paths else pathlib.Path(__file__).resolve().parents[2])
    widgets = widgets_header_names(widgets_dirs)
    if widgets_dirs and not widgets:
        print("no QtWidgets folder among " + ";".join(widgets_dirs))
        return 2

    edges = {}
    problems = []
    for folder, path in library_sources(root):
        text = path.read_text(encoding="utf-8")
        relative = path.relative_to(root).as_posix()
        allowed = reachable(folder)
        for target in PROJECT_INCLUDE.findall(text):
            if target == folder or target not in BUILDS_ON:
                continue
            edges[(folder, target)] = edges.get((folder, target), 0) + 1
            if target not in allowed:
                problems.append(f"{relative} includes {target}/: {folder} may not build on {target}")
        if folder in WITHOUT_WIDGETS:
            for header in SYSTEM_INCLUDE.findall(text):
                if header in widgets:
                    problems.append(f"{relative} includes <{header}>: {folder} runs without Qt Widgets")

    if show_graph:
        for (source, target), count in sorted(edges.items()):
            print(f"{source} -> {target}: {count}")
    for problem in problems:
        print(problem)
    if problems:
        return 1
    print("top-level layers hold: no folder includes one it does not build on"
          + ("; no Widgets below the toolkit" if widgets else ""))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
