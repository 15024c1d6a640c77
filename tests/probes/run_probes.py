#!/usr/bin/env python3
"""Runs hostile offline projects through the program and checks that each
ends as a script error, a refused project file or a clean run -- never in a
crash, a hang or a sanitizer report.

usage: run_probes.py MORVANE [FOLDER]

Every <name>.json in FOLDER (this script's folder by default) is a project
file, run offline: a configuration line naming it is written to an empty
working folder, and the program starts there with --offline-config,
offscreen. Beside it, <name>.expect holds the exit status the run must end
with on its first line (0 a clean run, 1 a failed main script, 2 a refused
project file), optionally followed by the word "unsanitized" for a project
too slow to run under the sanitizers, which is then skipped when the
program is a sanitizer build, and by what the working folder holds besides
the configuration, which a project's scripts may name: "link:NAME=TARGET"
a symbolic link, "fifo:NAME" a FIFO nobody writes to; every further line
must appear in what the program writes to its standard error (the script
console's report, the refusal of a bad project file, the messages a script
showed).

A run fails when it does not end within the time limit, ends by a signal,
ends with another status, lacks an expected line, or its output carries a
report of the address, undefined-behaviour or leak sanitizer.

Prints one line per failing or skipped project and a closing
"N passed, N failed, N skipped" line; the exit status is 1 when any failed.
"""
import mmap
import os
import pathlib
import subprocess
import sys
import tempfile

TIME_LIMIT_S = 180
FIRM = "{5E0A1C2B-7D3F-4A61-9B28-3C4D5E6F7A8B}"
PROJECT = "{A7B8C9D0-1E2F-4A3B-8C4D-5E6F7A8B9C0D}"
SANITIZER_MARKS = ("ERROR: AddressSanitizer", "ERROR: LeakSanitizer", "runtime error:",
                   "SUMMARY: UndefinedBehaviorSanitizer")


UNSANITIZED_ONLY = "unsanitized"


class Expectation:
    def __init__(self, project):
        lines = project.with_suffix(".expect").read_text(encoding="utf-8").splitlines()
        status, *conditions = lines[0].split()
        self.links = dict(word[len("link:"):].split("=", 1) for word in conditions
                          if word.startswith("link:") and "=" in word)
        self.fifos = [word[len("fifo:"):] for word in conditions if word.startswith("fifo:")]
        unknown = [word for word in conditions if word != UNSANITIZED_ONLY and not word.startswith("fifo:")
                   and not (word.startswith("link:") and "=" in word)]
        if unknown:
            sys.exit(f"{project.with_suffix('.expect').name}: unknown condition {unknown[0]!r}")
        self.status = int(status)
        self.unsanitized_only = UNSANITIZED_ONLY in conditions
        self.lines = [line for line in lines[1:] if line.strip()]

    def furnish(self, folder):
        """Puts the links and FIFOs into the working folder."""
        for name, target in self.links.items():
            os.symlink(target, folder / name)
        for name in self.fifos:
            os.mkfifo(folder / name)


def is_sanitizer_build(program):
    with open(program, "rb") as file, mmap.mmap(file.fileno(), 0, access=mmap.ACCESS_READ) as image:
        return image.find(b"__asan_init") >= 0


def environment():
    env = dict(os.environ)
    env["QT_QPA_PLATFORM"] = "offscreen"
    env.pop("MORVANE_OFFLINE_CONFIG", None)
    return env


def indented(text):
    return ("\n  " + text.strip().replace("\n", "\n  ")) if text.strip() else ""


def check(program, project, expectation):
    """None when the project's run ends as expected, else the failure text."""
    status, lines = expectation.status, expectation.lines
    with tempfile.TemporaryDirectory() as folder:
        config = pathlib.Path(folder) / "probe.cfg"
        expectation.furnish(pathlib.Path(folder))
        config.write_text(f"PROBE={FIRM}\\{PROJECT};FILE={project.resolve()};\r\n", encoding="utf-8")
        try:
            run = subprocess.run([program, "--offline-config", str(config)], env=environment(),
                                 capture_output=True, text=True, errors="replace", timeout=TIME_LIMIT_S,
                                 cwd=folder)
        except subprocess.TimeoutExpired:
            return f"no end within {TIME_LIMIT_S} s"
    output = run.stdout + run.stderr
    if run.returncode < 0:
        return f"ended by signal {-run.returncode}{indented(output)}"
    marks = [mark for mark in SANITIZER_MARKS if mark in output]
    if marks:
        return f"sanitizer report ({marks[0]}){indented(output)}"
    if run.returncode != status:
        return f"exit status {run.returncode}, expected {status}{indented(output)}"
    missing = [line for line in lines if line not in run.stderr]
    if missing:
        return f"standard error lacks {missing[0]!r}{indented(output)}"
    return None


def main():
    if len(sys.argv) not in (2, 3):
        sys.exit(__doc__)
    program = str(pathlib.Path(sys.argv[1]).resolve())
    folder = pathlib.Path(sys.argv[2]) if len(sys.argv) == 3 else pathlib.Path(__file__).parent
    projects = sorted(folder.glob("*.json"))
    if not projects:
        sys.exit(f"no project files in {folder}")
    sanitized = is_sanitizer_build(program)
    failed = skipped = 0
    for project in projects:
        expectation = Expectation(project)
        if sanitized and expectation.unsanitized_only:
            skipped += 1
            print(f"SKIP {project.name}: too slow under the sanitizers")
            continue
        failure = check(program, project, expectation)
        if failure:
            failed += 1
            print(f"FAIL {project.name}: {failure}")
    print(f"{len(projects) - failed - skipped} passed, {failed} failed, {skipped} skipped")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
