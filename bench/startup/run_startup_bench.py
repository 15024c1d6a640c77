#!/usr/bin/env python3
"""Start-up of the two programs against the floor of their stack, both built
in the same build tree:

(a) morvane on `make run`'s road (the contacts sample, offline) from exec to
    its first painted frame, and the resident memory at that moment, against
    a window with a line edit and a button on Qt Widgets (g++ -O2);
(b) script-run on an empty script, exec to exit, against a program that
    only links Qt Core.

usage: run_startup_bench.py [--runs N] [--cpus LIST] [--before DIR] [BUILD]

BUILD defaults to build/release under the repository. The first frame is
caught by a probe preloaded into both window programs (first_frame_probe.so):
at the first flush of a window's backing store it writes the moment and the
resident memory and ends the process, so what each program does after its
first frame does not count. Every program runs with the offscreen platform
unless QT_QPA_PLATFORM says otherwise.

Each figure is given as wall time and as processor time (all threads of the
process, user and system): on a busy machine the second moves far less.
The programs are started straight from here (posix_spawn, no shell, output
to /dev/null), so the harness adds little to either side.

The programs run in turn, pair by pair (program, floor, program, floor…),
with this process and so its children pinned to the processors of --cpus
(default: the first three this process may use), so that a busy machine
slows both sides of a pair alike. The first run of each program in a fresh
process tree is printed on its own line (it pays for what the page cache
does not hold yet); then medians and minima of the runs after it, and the
ratio of each pair, whose median and minimum are the figures to quote.

--before DIR adds the programs of another build (DIR/shell/morvane and
DIR/tests/tools/script_run/script-run) to each turn, so that an earlier
version is measured in the same run; its ratios against the same floor runs
are printed too.
"""
import argparse
import os
import pathlib
import shutil
import statistics
import sys
import tempfile
import time

ROOT = pathlib.Path(__file__).resolve().parents[2]
SAMPLE_CONFIG = ROOT / "examples" / "contacts" / "contacts.cfg"

GOAL_WINDOW_TIME = 1.3
GOAL_WINDOW_MEMORY = 1.5
GOAL_CORE_TIME = 1.2


class Failure(Exception):
    pass


def environment():
    env = dict(os.environ)
    env.setdefault("QT_QPA_PLATFORM", "offscreen")
    # Fixed surroundings, as the tests have them.
    env.update({"LC_ALL": "C.UTF-8", "LANG": "C.UTF-8", "TZ": "UTC"})
    env.pop("LD_PRELOAD", None)
    return env


def spawn(command, cwd, env):
    """Starts a program with no input and its output thrown away; answers
    its pid and the moment it was started."""
    actions = [(os.POSIX_SPAWN_OPEN, 0, os.devnull, os.O_RDONLY, 0),
               (os.POSIX_SPAWN_OPEN, 1, os.devnull, os.O_WRONLY, 0),
               (os.POSIX_SPAWN_OPEN, 2, os.devnull, os.O_WRONLY, 0)]
    here = os.getcwd()
    os.chdir(cwd)
    try:
        start = time.monotonic_ns()
        pid = os.posix_spawn(command[0], command, env, file_actions=actions)
    finally:
        os.chdir(here)
    return pid, start


def first_frame(command, probe, work, env):
    """Runs a window program until its first painted frame: (wall seconds,
    resident bytes, processor seconds)."""
    out = work / "first_frame.txt"
    if out.exists():
        out.unlink()
    run_env = dict(env, LD_PRELOAD=str(probe), MORVANE_FIRST_FRAME_OUT=str(out))
    pid, start = spawn(command, work, run_env)
    _, status, _ = os.wait4(pid, 0)
    if os.waitstatus_to_exitcode(status) != 0 or not out.exists():
        raise Failure(f"{command[0]} painted no frame (exit {os.waitstatus_to_exitcode(status)})")
    at, rss, processor = (int(field) for field in out.read_text().split())
    return (at - start) / 1e9, rss, processor / 1e9


def whole_run(command, work, env):
    """Runs a program to its end: (wall seconds, processor seconds)."""
    pid, start = spawn(command, work, env)
    _, status, usage = os.wait4(pid, 0)
    elapsed = (time.monotonic_ns() - start) / 1e9
    if os.waitstatus_to_exitcode(status) != 0:
        raise Failure(f"{command[0]} failed (exit {os.waitstatus_to_exitcode(status)})")
    return elapsed, usage.ru_utime + usage.ru_stime


def ms(seconds):
    return f"{seconds * 1000:.1f} ms"


def mb(size):
    return f"{size / (1024 * 1024):.1f} MB"


def summary(values, show):
    return f"median {show(statistics.median(values))}, min {show(min(values))}"


def ratio_line(label, ratios, goal):
    median = statistics.median(ratios)
    verdict = "met" if median <= goal else "missed"
    return (f"{label}: median {median:.2f}x, min {min(ratios):.2f}x "
            f"(goal <= {goal}x: {verdict})")


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("build", nargs="?", default=str(ROOT / "build" / "release"))
    parser.add_argument("--runs", type=int, default=15)
    parser.add_argument("--cpus", default=None)
    parser.add_argument("--before", default=None)
    args = parser.parse_args()

    build = pathlib.Path(args.build).resolve()
    probe = build / "bench" / "startup" / "first_frame_probe.so"
    minimal_widgets = build / "bench" / "startup" / "startup_minimal_widgets"
    minimal_core = build / "bench" / "startup" / "startup_minimal_core"
    programs = {"after": (build / "shell" / "morvane",
                          build / "tests" / "tools" / "script_run" / "script-run")}
    if args.before:
        before = pathlib.Path(args.before).resolve()
        programs["before"] = (before / "shell" / "morvane",
                              before / "tests" / "tools" / "script_run" / "script-run")
    for path in [probe, minimal_widgets, minimal_core] + [p for pair in programs.values() for p in pair]:
        if not path.exists():
            print(f"startup bench: {path} is not built", file=sys.stderr)
            return 1

    cpus = ([int(c) for c in args.cpus.split(",")] if args.cpus
            else sorted(os.sched_getaffinity(0))[:3])
    os.sched_setaffinity(0, cpus)
    print(f"pinned to processors {','.join(map(str, cpus))}; {args.runs} runs each after the first")

    env = environment()
    work = pathlib.Path(tempfile.mkdtemp(prefix="startup-bench-"))
    try:
        empty_script = work / "empty.pas"
        empty_script.write_text("begin end.\n")
        sample_work = {name: work / f"sample-{name}" for name in programs}
        for folder in sample_work.values():
            folder.mkdir()

        def window_commands():
            commands = {"floor": [str(minimal_widgets)]}
            for name, (morvane, _) in programs.items():
                commands[name] = [str(morvane), "--offline-config", str(SAMPLE_CONFIG)]
            return commands

        def core_commands():
            commands = {"floor": [str(minimal_core), str(empty_script)]}
            for name, (_, script_run) in programs.items():
                commands[name] = [str(script_run), str(empty_script)]
            return commands

        def folder_of(name):
            return sample_work.get(name, work)

        # (a) the first painted frame.
        frames = {name: [] for name in window_commands()}
        for turn in range(args.runs + 1):
            for name, command in window_commands().items():
                frames[name].append(first_frame(command, probe, folder_of(name), env))
        # (b) exec to exit.
        runs = {name: [] for name in core_commands()}
        for turn in range(args.runs + 1):
            for name, command in core_commands().items():
                runs[name].append(whole_run(command, work, env))
    except Failure as failure:
        print(f"startup bench: {failure}", file=sys.stderr)
        return 1
    finally:
        shutil.rmtree(work, ignore_errors=True)

    print("(a) morvane, contacts sample offline, exec to the first painted frame")
    for name, samples in frames.items():
        label = "Qt Widgets floor" if name == "floor" else f"morvane ({name})"
        wall, rss, processor = samples[0]
        print(f"  {label} first run: {ms(wall)} wall, {ms(processor)} processor, {mb(rss)} resident")
    for name, samples in frames.items():
        label = "Qt Widgets floor" if name == "floor" else f"morvane ({name})"
        rest = samples[1:]
        print(f"  {label}: wall {summary([s[0] for s in rest], ms)}; "
              f"processor {summary([s[2] for s in rest], ms)}; "
              f"resident {summary([s[1] for s in rest], mb)}")
    for name in programs:
        pairs = list(zip(frames[name][1:], frames["floor"][1:]))
        print("  " + ratio_line(f"morvane ({name}) / floor, wall time to first frame",
                                [a[0] / b[0] for a, b in pairs], GOAL_WINDOW_TIME))
        print("  " + ratio_line(f"morvane ({name}) / floor, processor time to first frame",
                                [a[2] / b[2] for a, b in pairs], GOAL_WINDOW_TIME))
        print("  " + ratio_line(f"morvane ({name}) / floor, resident memory at first frame",
                                [a[1] / b[1] for a, b in pairs], GOAL_WINDOW_MEMORY))

    print("(b) script-run on an empty script, exec to exit")
    for name, samples in runs.items():
        label = "Qt Core floor" if name == "floor" else f"script-run ({name})"
        wall, processor = samples[0]
        print(f"  {label} first run: {ms(wall)} wall, {ms(processor)} processor")
    for name, samples in runs.items():
        label = "Qt Core floor" if name == "floor" else f"script-run ({name})"
        rest = samples[1:]
        print(f"  {label}: wall {summary([s[0] for s in rest], ms)}; "
              f"processor {summary([s[1] for s in rest], ms)}")
    for name in programs:
        pairs = list(zip(runs[name][1:], runs["floor"][1:]))
        print("  " + ratio_line(f"script-run ({name}) / floor, wall time to exit",
                                [a[0] / b[0] for a, b in pairs], GOAL_CORE_TIME))
        print("  " + ratio_line(f"script-run ({name}) / floor, processor time to exit",
                                [a[1] / b[1] for a, b in pairs], GOAL_CORE_TIME))
    return 0


if __name__ == "__main__":
    sys.exit(main())
