#!/usr/bin/env python3
"""Runs every conformance program with script-run and compares what it emits
with the expected output beside it.

usage: run_conformance.py SCRIPT_RUN [FOLDER]

Each <topic>/<name>.pas is run; its standard output must equal <name>.out
exactly, and it must end with status 0 -- unless <name>.err exists: then the
run must end with status 1 and every line of <name>.err must appear in its
standard error. Prints one line per failing program and a closing
"N passed, N failed" line; the exit status is 1 when any failed.
"""
import pathlib
import subprocess
import sys


def main():
    if len(sys.argv) not in (2, 3):
        sys.exit(__doc__)
    runner = sys.argv[1]
    root = pathlib.Path(sys.argv[2] if len(sys.argv) == 3 else pathlib.Path(__file__).parent)
    passed = failed = 0
    for program in sorted(root.glob("*/*.pas")):
        expected = program.with_suffix(".out").read_text(encoding="utf-8")
        name = f"{program.parent.name}/{program.stem}"
        try:
            run = subprocess.run([runner, str(program)], capture_output=True, text=True, timeout=60)
        except subprocess.TimeoutExpired:
            print(f"FAIL {name}: no end within 60 s")
            failed += 1
            continue
        error_file = program.with_suffix(".err")
        expected_status = 1 if error_file.exists() else 0
        missing = [line for line in error_file.read_text(encoding="utf-8").splitlines()
                   if line not in run.stderr] if error_file.exists() else []
        if missing:
            failed += 1
            print(f"FAIL {name}: standard error lacks {missing[0]!r}")
            print("  " + run.stderr.strip().replace("\n", "\n  "))
        elif run.returncode != expected_status or run.stdout != expected:
            failed += 1
            print(f"FAIL {name} (status {run.returncode})")
            got, want = run.stdout.splitlines(), expected.splitlines()
            for i in range(max(len(got), len(want))):
                g = got[i] if i < len(got) else "<missing>"
                w = want[i] if i < len(want) else "<missing>"
                if g != w:
                    print(f"  line {i + 1}: got {g!r}, expected {w!r}")
                    break
            if run.stderr:
                print("  " + run.stderr.strip().replace("\n", "\n  "))
        else:
            passed += 1
    print(f"{passed} passed, {failed} failed")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
