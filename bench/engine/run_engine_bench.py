#!/usr/bin/env python3
"""Runs the engine benchmarks: each program in the base language with
script-run and, in the same run, the same algorithm in Lua 5.4 and CPython
3.11, and prints the times, the ratios and the project's goals.

usage: run_engine_bench.py [--repeat N] [--goals-only] [SCRIPT_RUN]

SCRIPT_RUN defaults to build/release/tests/tools/script_run/script-run under
the repository. Each program runs N times (default 5) in each engine; a time
is the least processor time (user + system) of those runs, less the least
processor time of the same engine running an empty program, so that process
start-up (loading Qt, the interpreters' own initialisation) is left out.
The start-up figures themselves are the least processor time of at least 15
runs of the empty program started straight from here: the time program that
reads peak memory is a process of its own whose start would count too.
Processor time rather than wall time: it moves far less when the machine is
busy. Peak memory is the largest resident set of the runs. A ratio is the
script engine's time divided by the other engine's: below 1 means faster.
The growth of string appends (400,000 against 200,000) takes the least of at
least 15 runs of each size, as both are short.

Then the goals of the machine's register form, each ratio on its own line,
each program run against its Lua 5.4 twin in turns (ours, Lua, ours,
Lua...), quoting the least and the median processor time: the five engine
programs as whole processes, start-up included; the loop shapes of
shapes/ (20 million turns each) with start-up left out, against Lua and per
turn against the plain `for ... s := s + i` loop (for_sum); and the
ordinary programs of ordinary/, start-up left out.

With --goals-only only those goals are measured.

The exit status is 1 when a program fails or prints something else than
expected; a missed goal is a result, reported but not a failure.
"""
import math
import os
import pathlib
import re
import subprocess
import sys
import tempfile

HERE = pathlib.Path(__file__).resolve().parent
PROGRAMS = HERE / "programs"
LUA = "lua5.4"
# Debian's interpreter, not whatever python3 comes first on PATH.
PYTHON = "/usr/bin/python3"
# GNU time (Debian package "time"), for peak memory.
TIME = "/usr/bin/time"

# name, script-run options, expected output of the script engine, of Lua and
# of Python (None: the same as the script engine's).
BENCHMARKS = [
    ("fib", [], "832040\n", None, None),
    ("integer_loop", [], "200000010000000\n", None, None),
    ("integer_mod_loop", [], "12390\n", None, None),
    ("string_appends", [], "200000\n38462\n", None, None),
    ("string_routines", [], "468559\n6888893\n", None, None),
    ("sieve", [], "148933\n", None, None),
    ("mandelbrot", [], "6911\n", None, None),
    # Each engine calls a host function of its own; the sums differ.
    ("host_method", [], "3000000\n", "500000500003\n", "500000500003\n"),
    ("call_by_name", ["--call", "Work", "1000000"], "2999998\n", None, None),
    ("compile_5000_lines", [], "1\n", None, None),
]
EMPTY = {"pas": "begin end.\n", "lua": "", "py": ""}
SHAPES = HERE / "shapes"
ORDINARY = HERE / "ordinary"
# The engine programs of the goals, whole process against Lua 5.4.
WHOLE_PROCESS_GOALS = [("fib", 1.3), ("integer_loop", 1.5), ("integer_mod_loop", 1.5), ("mandelbrot", 1.5),
                       ("sieve", 1.0)]
SHAPE_TURNS = 20000000
# Goals of the loop shapes and the ordinary programs: against Lua, and per
# turn against the plain loop.
SHAPE_LIMIT, ORDINARY_LIMIT, PER_TURN_LIMIT = 1.5, 1.5, 2.0
ROUTINES = 500  # ten lines each: a 5,000-line script
# Runs of each size for the growth of string appends.
GROWTH_REPEAT = 15
# Runs of the empty program for the start-up figures.
STARTUP_REPEAT = 15


def compile_program(extension):
    """A script of 500 ten-line routines and a main part that calls one."""
    parts = []
    for n in range(1, ROUTINES + 1):
        if extension == "pas":
            parts.append(f"function F{n}(a, b: Integer): Integer;\nvar\n  t: Integer;\nbegin\n"
                         f"  t := a * {n} + b;\n  if t > 100 then t := t - 100\n  else t := t + 1;\n"
                         f"  while t > 50 do t := t div 2;\n  Result := t;\nend;\n")
        elif extension == "lua":
            parts.append(f"function F{n}(a, b)\n  local t\n\n\n  t = a * {n} + b\n"
                         f"  if t > 100 then t = t - 100\n  else t = t + 1 end\n"
                         f"  while t > 50 do t = t // 2 end\n  return t\nend\n")
        else:
            parts.append(f"def F{n}(a, b):\n    t = 0\n\n\n    t = a * {n} + b\n"
                         f"    if t > 100:\n        t = t - 100\n    else:\n        t = t + 1\n"
                         f"    while t > 50:\n        t = t // 2\n    return t\n")
    main = {"pas": "begin\n  Emit(F1(0, 0));\nend.\n", "lua": "print(F1(0, 0))\n", "py": "print(F1(0, 0))\n"}
    return "".join(parts) + main[extension]


def source_of(work, name, engine, count=None):
    """The program's file, written into `work` when it is generated or scaled."""
    if name == "compile_5000_lines":
        path = work / f"{name}.{engine}"
        path.write_text(compile_program(engine))
        return path
    path = PROGRAMS / f"{name}.{engine}"
    if count is None:
        return path
    # The same program with another count (the first 200000 in it).
    scaled = work / f"{name}_{count}.{engine}"
    scaled.write_text(re.sub(r"\b200000\b", str(count), path.read_text(), count=1))
    return scaled


def command(engine, path, options, script_run):
    if engine == "pas":
        return [script_run, *options, str(path)]
    return [LUA if engine == "lua" else PYTHON, str(path)]


def measure(cmd, repeat):
    """(least processor seconds, largest peak resident KB, output of the last run)."""
    best, peak, output = math.inf, 0, ""
    for _ in range(repeat):
        with tempfile.TemporaryFile() as out, tempfile.NamedTemporaryFile("r") as peak_file:
            # GNU time reports the peak of the program alone; the resource
            # usage of a child forked from this interpreter would count the
            # interpreter's own pages from before the exec.
            process = subprocess.Popen([TIME, "-f", "%M", "-o", peak_file.name, *cmd], stdout=out,
                                       stderr=subprocess.PIPE)
            _, status, usage = os.wait4(process.pid, 0)
            process.returncode = os.waitstatus_to_exitcode(status)
            error = process.stderr.read().decode()
            process.stderr.close()
            if process.returncode != 0:
                raise RuntimeError(f"{' '.join(cmd)} ended with status {process.returncode}: {error.strip()}")
            out.seek(0)
            output = out.read().decode()
            peak = max(peak, int(peak_file.read().split()[-1]))
        # The time program's own start counts here (about as much as a
        # small program's); a program's time less the empty program's,
        # measured the same way, leaves it out.
        best = min(best, usage.ru_utime + usage.ru_stime)
    return best, peak, output


def startup_time(cmd, repeat):
    """Least processor seconds of the program alone, with no time program
    around it (whose own start would be counted with the program's)."""
    best = math.inf
    for _ in range(repeat):
        process = subprocess.Popen(cmd, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
        _, status, usage = os.wait4(process.pid, 0)
        process.returncode = os.waitstatus_to_exitcode(status)
        error = process.stderr.read().decode()
        process.stderr.close()
        if process.returncode != 0:
            raise RuntimeError(f"{' '.join(cmd)} ended with status {process.returncode}: {error.strip()}")
        best = min(best, usage.ru_utime + usage.ru_stime)
    return best


def run_pair(ours, lua, repeat):
    """Runs the two in turns `repeat` times: (our times, Lua's times, our
    output, Lua's output), each time a whole process's processor seconds."""
    times = ([], [])
    outputs = ["", ""]
    for _ in range(repeat):
        for i, cmd in enumerate((ours, lua)):
            process = subprocess.Popen(cmd, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
            _, status, usage = os.wait4(process.pid, 0)
            output, error = process.stdout.read().decode(), process.stderr.read().decode()
            process.stdout.close()
            process.stderr.close()
            if os.waitstatus_to_exitcode(status) != 0:
                raise RuntimeError(f"{' '.join(map(str, cmd))} ended with status "
                                   f"{os.waitstatus_to_exitcode(status)}: {error.strip()}")
            times[i].append(usage.ru_utime + usage.ru_stime)
            outputs[i] = output
    return times[0], times[1], outputs[0], outputs[1]


def median(values):
    ordered = sorted(values)
    middle = len(ordered) // 2
    return ordered[middle] if len(ordered) % 2 else (ordered[middle - 1] + ordered[middle]) / 2


def goal_line(text, ratio, limit):
    return f"  {text}: {ratio:.2f}x (at most {limit:.1f}x: {'met' if ratio <= limit else 'missed'})"


def register_form_goals(script_run, repeat, work):
    """The goals of the register form; returns the number of failures."""
    failures = 0
    empty_pas, empty_lua = work / "goals_empty.pas", work / "goals_empty.lua"
    empty_pas.write_text(EMPTY["pas"])
    empty_lua.write_text(EMPTY["lua"])
    ours_empty, lua_empty, _, _ = run_pair([script_run, str(empty_pas)], [LUA, str(empty_lua)],
                                           max(repeat, STARTUP_REPEAT))
    start_ours, start_lua = min(ours_empty), min(lua_empty)
    print(f"register form goals: {repeat} runs each in turns with Lua 5.4; least (median) processor time; "
          f"start-up {start_ours * 1000:.0f} ms here, {start_lua * 1000:.0f} ms Lua")

    def pair(pas, lua):
        nonlocal failures
        ours, theirs, out_ours, out_lua = run_pair([script_run, str(pas)], [LUA, str(lua)], repeat)
        if out_ours != out_lua:
            print(f"!! {pas.name} printed {out_ours!r}, Lua {out_lua!r}")
            failures += 1
        return ours, theirs

    print("engine programs, whole process with start-up:")
    for name, limit in WHOLE_PROCESS_GOALS:
        ours, theirs = pair(PROGRAMS / f"{name}.pas", PROGRAMS / f"{name}.lua")
        print(goal_line(f"{name}: {min(ours):.3f} s ({median(ours):.3f}) against {min(theirs):.3f} s "
                        f"({median(theirs):.3f}), least", min(ours) / min(theirs), limit))
        print(f"    median: {median(ours) / median(theirs):.2f}x")

    def net(times, start):
        return max(min(times) - start, 1e-4), max(median(times) - start, 1e-4)

    print(f"loop shapes, {SHAPE_TURNS:,} turns, start-up left out:")
    shapes = {}
    for pas in sorted(SHAPES.glob("*.pas")):
        ours, theirs = pair(pas, pas.with_suffix(".lua"))
        shapes[pas.stem] = (net(ours, start_ours), net(theirs, start_lua), min(ours) / min(theirs))
    plain = shapes["for_sum"][0][0] / SHAPE_TURNS
    for name, ((least, middle), (lua_least, lua_middle), whole) in shapes.items():
        per_turn = least / SHAPE_TURNS
        print(goal_line(f"{name}: {least:.3f} s ({middle:.3f}), {per_turn * 1e9:.1f} ns a turn, "
                        f"Lua {lua_least:.3f} s ({lua_middle:.3f})", least / lua_least, SHAPE_LIMIT))
        print(goal_line(f"{name} a turn against for_sum's", per_turn / plain, PER_TURN_LIMIT))
        print(f"    median: {middle / lua_middle:.2f}x Lua; whole process: {whole:.2f}x Lua")

    print("ordinary programs, start-up left out:")
    for pas in sorted(ORDINARY.glob("*.pas")):
        ours, theirs = pair(pas, pas.with_suffix(".lua"))
        (least, middle), (lua_least, lua_middle) = net(ours, start_ours), net(theirs, start_lua)
        print(goal_line(f"{pas.stem}: {least:.3f} s ({middle:.3f}), Lua {lua_least:.3f} s ({lua_middle:.3f})",
                        least / lua_least, ORDINARY_LIMIT))
        print(f"    median: {middle / lua_middle:.2f}x Lua; whole process: {min(ours) / min(theirs):.2f}x Lua")
    return failures


class Runner:
    def __init__(self, script_run, repeat, work):
        self.script_run, self.repeat, self.work = script_run, repeat, work
        # startup: what a program's time leaves out, measured the same way
        # as the programs (so the time program's own share cancels);
        # startup_alone: the start-up of the engine by itself.
        self.startup, self.startup_peak, self.startup_alone = {}, {}, {}
        for engine, text in EMPTY.items():
            path = work / f"empty.{engine}"
            path.write_text(text)
            cmd = command(engine, path, [], script_run)
            self.startup[engine], self.startup_peak[engine], _ = measure(cmd, repeat)
            self.startup_alone[engine] = startup_time(cmd, max(repeat, STARTUP_REPEAT))

    def source(self, name, engine, count=None):
        return source_of(self.work, name, engine, count)

    def run(self, name, engine, options, count=None, repeat=None):
        seconds, peak, output = measure(command(engine, self.source(name, engine, count), options, self.script_run),
                                        repeat or self.repeat)
        return max(seconds - self.startup[engine], 1e-4), peak, output


def main():
    args = sys.argv[1:]
    repeat = 5
    if len(args) >= 2 and args[0] == "--repeat":
        repeat = int(args[1])
        args = args[2:]
    goals_only = bool(args) and args[0] == "--goals-only"
    if goals_only:
        args = args[1:]
    script_run = args[0] if args else str(HERE.parents[1] / "build/release/tests/tools/script_run/script-run")
    if goals_only:
        with tempfile.TemporaryDirectory() as work_dir:
            return 1 if register_form_goals(script_run, repeat, pathlib.Path(work_dir)) else 0
    failures = 0
    results = {}
    with tempfile.TemporaryDirectory() as work_dir:
        runner = Runner(script_run, repeat, pathlib.Path(work_dir))
        print(f"engine benchmarks: least processor time of {repeat} runs, start-up left out "
              f"(script-run {runner.startup['pas'] * 1000:.0f} ms, Lua {runner.startup['lua'] * 1000:.0f} ms, "
              f"Python {runner.startup['py'] * 1000:.0f} ms)")
        startup = runner.startup_alone
        print(f"start-up (empty program): script-run {startup['pas'] * 1000:.1f} ms, "
              f"{startup['pas'] / startup['lua']:.2f}x Lua 5.4, {startup['pas'] / startup['py']:.2f}x CPython")
        print(f"{'program':<20}{'script s':>10}{'Lua s':>9}{'Python s':>10}{'/Lua':>8}{'/Python':>9}"
              f"{'script MB':>11}{'Lua MB':>8}{'Python MB':>11}")
        for name, options, expected, lua_expected, py_expected in BENCHMARKS:
            row = {}
            for engine, want in (("pas", expected), ("lua", lua_expected or expected),
                                 ("py", py_expected or expected)):
                try:
                    row[engine] = runner.run(name, engine, options)
                except RuntimeError as error:
                    print(f"!! {name}: {error}")
                    failures += 1
                    break
                if row[engine][2] != want:
                    print(f"!! {name} ({engine}) printed {row[engine][2]!r}, expected {want!r}")
                    failures += 1
            if len(row) < 3:
                continue
            results[name] = row
            (s, sm, _), (l, lm, _), (p, pm, _) = row["pas"], row["lua"], row["py"]
            print(f"{name:<20}{s:>10.3f}{l:>9.3f}{p:>10.3f}{s / l:>8.2f}{s / p:>9.2f}"
                  f"{sm / 1024:>11.1f}{lm / 1024:>8.1f}{pm / 1024:>11.1f}")

        if len(results) == len(BENCHMARKS):
            print("goals:")
            ratios = {n: results[n]["pas"][0] / results[n]["lua"][0] for n in results}
            for name, limit in (("integer_loop", 1.5), ("integer_mod_loop", 1.5), ("mandelbrot", 1.5), ("fib", 1.3),
                                ("sieve", 1.0)):
                print(f"  {name} within {limit:.1f}x of Lua 5.4: {ratios[name]:.2f}x, "
                      f"{'met' if ratios[name] <= limit else 'missed'}")
            four = [ratios[n] for n in ("fib", "integer_loop", "sieve", "mandelbrot")]
            four_mean = math.exp(sum(math.log(r) for r in four) / len(four))
            print(f"  geometric mean of fib, integer_loop, sieve and mandelbrot at or below Lua 5.4: "
                  f"{four_mean:.2f}x, {'met' if four_mean <= 1 else 'missed'}")
            startup_ms = runner.startup_alone["pas"] * 1000
            print(f"  start-up of an empty program within 10 ms: {startup_ms:.1f} ms, "
                  f"{'met' if startup_ms <= 10 else 'missed'}")
            slower = [n for n in results if results[n]["pas"][0] > results[n]["py"][0]]
            print(f"  every program at least as fast as CPython: {'met' if not slower else 'missed'}"
                  + (f" (slower: {', '.join(slower)})" if slower else ""))
            routines = results["string_routines"]["pas"][0] / results["string_routines"]["py"][0]
            print(f"  string routines no slower than CPython: {routines:.2f}x, {'met' if routines <= 1 else 'missed'}")
            ratios = {n: results[n]["pas"][0] / results[n]["lua"][0] for n in results}
            mean = math.exp(sum(math.log(r) for r in ratios.values()) / len(ratios))
            others = [r for n, r in ratios.items() if n != "string_appends"]
            mean_without = math.exp(sum(math.log(r) for r in others) / len(others))
            print(f"  geometric mean within 2x of Lua 5.4: {mean:.2f}x, {'met' if mean <= 2 else 'missed'} "
                  f"({mean_without:.2f}x without string_appends, where Lua copies the whole string at "
                  f"every append)")
            # Tens of milliseconds each, where a busy machine's noise is a good
            # part of the time: the least of more runs.
            growth_repeat = max(repeat, GROWTH_REPEAT)
            single = runner.run("string_appends", "pas", [], 200000, growth_repeat)[0]
            double = runner.run("string_appends", "pas", [], 400000, growth_repeat)[0]
            growth = double / single
            print(f"  string appends amortised constant: 400,000 take {growth:.2f}x the time of 200,000 "
                  f"(at most 2.40): {'met' if growth <= 2.4 else 'missed'}")
            ours, lua = results["sieve"]["pas"][1], results["sieve"]["lua"][1]
            ours_growth = ours - runner.startup_peak["pas"]
            lua_growth = lua - runner.startup_peak["lua"]
            print(f"  sieve peak memory no more than Lua's: {ours / 1024:.1f} MB against {lua / 1024:.1f} MB: "
                  f"{'met' if ours <= lua else 'missed'} (above an empty program's: {ours_growth / 1024:.1f} MB "
                  f"against {lua_growth / 1024:.1f} MB)")
        failures += register_form_goals(script_run, repeat, pathlib.Path(work_dir))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
