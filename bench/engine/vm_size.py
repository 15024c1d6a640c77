#!/usr/bin/env python3
"""Prints the size of the virtual machine (engine/vm): its lines of code,
tests and test support left out, and its machine code.

usage: vm_size.py [BUILD]

BUILD is the optimised build tree (default build/release). The build
compiles the engine in batches (unity builds), so the machine code of the
folder alone is measured by compiling each of its source files again with
the flags that tree compiles the engine with (its compile_commands.json),
one object each, and adding up the .text sections of those objects (the
`size` program's section list): the code of the handlers, the register
form and everything the folder's files instantiate and keep out of line.
"""
import json
import os
import pathlib
import shlex
import subprocess
import sys
import tempfile
from concurrent.futures import ThreadPoolExecutor

ROOT = pathlib.Path(__file__).resolve().parents[2]
VM = ROOT / "engine" / "vm"


def sources():
    return sorted(p for p in VM.rglob("*") if p.suffix in (".cpp", ".h") and "testsupport" not in p.parts
                  and not p.stem.endswith("_test"))


def engine_command(build):
    """The compiler and flags the tree compiles the engine library with."""
    for entry in json.loads((build / "compile_commands.json").read_text()):
        if "/engine/CMakeFiles/engine.dir/" in entry.get("output", entry["command"]):
            return shlex.split(entry["command"]), entry["directory"]
    raise RuntimeError(f"no command of the engine library in {build}/compile_commands.json")


def text_bytes(obj):
    out = subprocess.run(["size", "-A", str(obj)], capture_output=True, text=True, check=True).stdout
    return sum(int(line.split()[1]) for line in out.splitlines() if line.startswith(".text"))


def main():
    build = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else ROOT / "build/release").resolve()
    lines = sum(len(p.read_text().splitlines()) for p in sources())
    print(f"engine/vm: {lines} lines without tests (goal under 6,000)")
    command, directory = engine_command(build)
    # Everything but the batch's source and object: -o X and -c X go.
    flags, skip = [], False
    for i, word in enumerate(command):
        if skip:
            skip = False
            continue
        if word in ("-o", "-c"):
            skip = True
            continue
        if word.endswith((".cxx", ".cpp")) or word.startswith("-MF") or word in ("-MD", "-MT", "-MQ"):
            continue
        flags.append(word)
    cpps = [p for p in sources() if p.suffix == ".cpp"]
    with tempfile.TemporaryDirectory() as work:
        def compile_one(source):
            obj = pathlib.Path(work) / (source.stem + ".o")
            subprocess.run([*flags, "-c", str(source), "-o", str(obj)], cwd=directory, check=True)
            return source.name, text_bytes(obj)
        with ThreadPoolExecutor(max_workers=min(3, os.cpu_count() or 1)) as pool:
            sizes = sorted(pool.map(compile_one, cpps), key=lambda item: -item[1])
    total = sum(size for _, size in sizes)
    print(f"engine/vm machine code: {total / 1024:.0f} KB of .text (goal under 300 KB); largest: "
          + ", ".join(f"{name} {size / 1024:.0f} KB" for name, size in sizes[:4]))
    return 0


if __name__ == "__main__":
    sys.exit(main())
