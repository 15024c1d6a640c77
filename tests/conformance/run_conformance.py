#!/usr/bin/env python3
"""Runs every conformance program with script-run and compares what it emits
with the expected output beside it.

usage: run_conformance.py [--single-instructions] SCRIPT_RUN [FOLDER]

Each <topic>/<name>.pas (base language), <topic>/<name>.kst (its Kestrel
twin) and <topic>/<name>.bas (its Basic twin) is run; script-run detects the
language from the text, and takes a .bas file as Basic. Its standard
output must equal <name>.out exactly, and it must end with status 0 -- unless
<name>.err exists: then the run must end with status 1 and every line of
<name>.err must appear in its standard error. A twin whose error positions
differ from the base program's has its own <name>.kst.err or <name>.bas.err.
A line "// script-run: OPTION..." (in Basic "' script-run: OPTION...") among
the leading comment lines passes those options to script-run (with
--memory-limit, the sanitizer's allocator is limited as well). Every program
runs in an empty folder of its own, so the files it writes (relative names)
are its own. Every base program must have a Kestrel and a Basic twin.

With --single-instructions every program runs with script-run's switch of
that name (every instruction alone, the reference run), against the same
expected output and errors.

Prints one line per failing program and a closing "N passed, N failed" line;
the exit status is 1 when any failed.
"""
import os
import pathlib
import subprocess
import sys
import tempfile

OPTIONS_MARK = "script-run:"
COMMENT = {".bas": "'"}


def options_of(program):
    comment = COMMENT.get(program.suffix, "//")
    for line in program.read_text(encoding="utf-8").splitlines():
        if not line.startswith(comment):
            break
        text = line[len(comment):].strip()
        if text.startswith(OPTIONS_MARK):
            return text[len(OPTIONS_MARK):].split()
    return []


def error_file_of(program):
    if program.suffix in (".kst", ".bas"):
        own = program.with_name(program.name + ".err")
        if own.exists():
            return own
    return program.with_suffix(".err")


def environment_for(options):
    """The environment of a run: a program limited to MB megabytes
    (--memory-limit MB) gets in a sanitizer build, which ignores the option,
    an allocator that fails allocations above a quarter of that instead."""
    env = dict(os.environ)
    if "--memory-limit" in options:
        megabytes = int(options[options.index("--memory-limit") + 1])
        extra = f"allocator_may_return_null=1:max_allocation_size_mb={megabytes // 4}"
        env["ASAN_OPTIONS"] = ":".join(filter(None, [env.get("ASAN_OPTIONS", ""), extra]))
    return env


def check(runner, program, extra_options):
    """None when the program behaves as expected, else the failure text."""
    expected = program.with_suffix(".out").read_text(encoding="utf-8")
    options = [*extra_options, *options_of(program)]
    try:
        with tempfile.TemporaryDirectory() as folder:
            run = subprocess.run([runner, *options, str(program.resolve())], env=environment_for(options),
                                 capture_output=True, text=True, timeout=60, cwd=folder)
    except subprocess.TimeoutExpired:
        return "no end within 60 s"
    error_file = error_file_of(program)
    expected_status = 1 if error_file.exists() else 0
    missing = [line for line in error_file.read_text(encoding="utf-8").splitlines()
               if line not in run.stderr] if error_file.exists() else []
    stderr = ("\n  " + run.stderr.strip().replace("\n", "\n  ")) if run.stderr else ""
    if missing:
        return f"standard error lacks {missing[0]!r}{stderr}"
    if run.returncode != expected_status or run.stdout != expected:
        text = f"status {run.returncode}"
        got, want = run.stdout.splitlines(), expected.splitlines()
        for i in range(max(len(got), len(want))):
            g = got[i] if i < len(got) else "<missing>"
            w = want[i] if i < len(want) else "<missing>"
            if g != w:
                text += f"\n  line {i + 1}: got {g!r}, expected {w!r}"
                break
        return text + stderr
    return None


def main():
    args = sys.argv[1:]
    extra_options = []
    if args and args[0] == "--single-instructions":
        extra_options.append(args.pop(0))
    if len(args) not in (1, 2):
        sys.exit(__doc__)
    runner = str(pathlib.Path(args[0]).resolve())
    root = pathlib.Path(args[1] if len(args) == 2 else pathlib.Path(__file__).parent)
    passed = failed = 0
    for program in sorted([*root.glob("*/*.pas"), *root.glob("*/*.kst"), *root.glob("*/*.bas")]):
        name = f"{program.parent.name}/{program.name}"
        failure = check(runner, program, extra_options)
        if failure is None and program.suffix == ".pas":
            for suffix, language in ((".kst", "Kestrel"), (".bas", "Basic")):
                if not program.with_suffix(suffix).exists():
                    failure = f"no {language} twin"
        if failure is None:
            passed += 1
        else:
            failed += 1
            print(f"FAIL {name}: {failure}")
    print(f"{passed} passed, {failed} failed")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
