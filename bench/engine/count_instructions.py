#!/usr/bin/env python3
"""Counts the instructions each engine benchmark program takes under
callgrind: a figure that does not move with the load of a shared machine, so
that a change can be judged by it where processor times move by a third.

usage: count_instructions.py [--only NAME[,NAME...]] [SCRIPT_RUN]

SCRIPT_RUN defaults to build/release/tests/tools/script_run/script-run. The
programs and their options are run_engine_bench.py's; the count of an empty
program (start-up) is subtracted. Needs valgrind.
"""
import pathlib
import re
import subprocess
import sys
import tempfile

HERE = pathlib.Path(__file__).resolve().parent
sys.path.insert(0, str(HERE))
import run_engine_bench as bench  # noqa: E402

COLLECTED = re.compile(r"Collected\s*:\s*(\d+)")


def count(script_run, program, options):
    with tempfile.NamedTemporaryFile(suffix=".out") as out:
        run = subprocess.run(["valgrind", "--tool=callgrind", f"--callgrind-out-file={out.name}",
                              script_run, *options, str(program)], capture_output=True, text=True)
    if run.returncode != 0:
        raise RuntimeError(f"{program.name}: status {run.returncode}: {run.stderr.strip()[-400:]}")
    return int(COLLECTED.search(run.stderr).group(1)), run.stdout


def main():
    args = sys.argv[1:]
    only = None
    if len(args) >= 2 and args[0] == "--only":
        only = set(args[1].split(","))
        args = args[2:]
    script_run = args[0] if args else str(HERE.parents[1] / "build/release/tests/tools/script_run/script-run")
    failures = 0
    with tempfile.TemporaryDirectory() as work_dir:
        work = pathlib.Path(work_dir)
        empty = work / "empty.pas"
        empty.write_text(bench.EMPTY["pas"])
        startup, _ = count(script_run, empty, [])
        print(f"instructions under callgrind, start-up ({startup:,}) left out")
        for name, options, expected, _, _ in bench.BENCHMARKS:
            if only and name not in only:
                continue
            instructions, output = count(script_run, bench.source_of(work, name, "pas"), options)
            if output != expected:
                print(f"!! {name} printed {output!r}, expected {expected!r}")
                failures += 1
            print(f"{name:<20}{instructions - startup:>16,}")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
