#!/usr/bin/env python3
"""A mutation campaign against script-run: hostile scripts for the compilers
and the machine, each run in a process of its own so that a crash, a
sanitizer report, a leak or a hang is caught and its program kept.

usage: script_fuzz.py SCRIPT_RUN [--cases N | --seconds S] [--seed N]
                      [--jobs N] [--findings DIR]

The seeds are the conformance programs (base language, Kestrel and Basic)
and a few generated programs at the engine's limits. Case n of a campaign
is made from seed number n modulo the seed count by the random generator
seeded with (seed, n), so a campaign of N cases is the same on every run and
a finding is made again from its seed and case number. Every run has a
time limit (--timeout) and a memory limit (--memory-limit, and in a
sanitizer build the allocator's limit), so a script that loops or allocates
without end is an ordinary outcome. Findings: an exit status other than 0
(ran), 1 (compile or run-time error) or 3 (halted after the time limit), a
sanitizer report, or no end within the process time limit. Each finding's
program goes to DIR (default: none kept) with what the run wrote to standard
error.

The unit-test build runs a short campaign (--cases) in `make test`; run it
long by hand (--seconds 600) on the sanitizer build.
"""
import argparse
import concurrent.futures
import os
import pathlib
import random
import subprocess
import sys
import tempfile
import time

CONFORMANCE = pathlib.Path(__file__).resolve().parent.parent / "tests" / "conformance"
SUFFIXES = (".pas", ".kst", ".bas")
RUN_SECONDS = 2
MEMORY_MB = 1024
PROCESS_SECONDS = 60
SANITIZER_MARKS = ("runtime error:", "AddressSanitizer", "LeakSanitizer", "UndefinedBehaviorSanitizer")
# Programs that take their seconds or their memory on purpose: mutated, they
# would spend the campaign's time on the limits rather than on the engine.
SKIPPED_SEEDS = {"out_of_memory", "nesting_limit"}

EDGE_NUMBERS = ["0", "-1", "1", "255", "256", "65536", "2147483647", "2147483648", "-2147483648",
                "4294967296", "9223372036854775807", "-9223372036854775807 - 1", "1e16", "1e308", "-1e308",
                "0.5", "$FFFFFFFF", "1e-320"]
TOKENS = {
    ".pas": ["begin", "end;", "(", ")", "[", "]", ",", ";", ":=", "+", "-", "*", "/", "div", "mod", "shl 63",
             "shr 64", "not", "and", "or", "xor", "=", "<>", "if True then", "else", "while False do",
             "for i := 1 to 3 do", "repeat", "until True;", "try", "finally", "except", "end", "break;",
             "continue;", "Exit;", "'", "{", "}", "nil", "TTestPoint.Create(1, 2)", "[1, [2, 3]]", "x[0]",
             "Emit(", "case 1 of", "raise Exception.Create('x');", "with", "do", "is", "as", "var"],
    ".kst": ["{", "}", "(", ")", "[", "]", ",", ";", "=", "==", "+", "-", "*", "/", "div", "mod", "shl 63",
             "!", "&&", "||", "if (true)", "else", "while (false)", "for (i = 1 to 3)", "do", "try", "finally",
             "except", "break;", "continue;", "return;", "'", "nil", "TTestPoint.Create(1, 2)", "[1, [2, 3]]",
             "x[0]", "Emit(", "case 1 of", "var", "function F()", "void P()"],
    ".bas": ["If True Then", "Else", "End If", "(", ")", "[", "]", ",", "=", "+", "-", "*", "/", "\\", "Mod",
             "Not", "And", "Or", "While False", "End While", "For i = 1 To 3", "Next", "Do", "Loop Until True",
             "Exit For", "Exit Do", "Exit Sub", "\"", "Nothing", "TTestPoint.Create(1, 2)", "[1, [2, 3]]",
             "x[0]", "Emit(", "Select Case 1", "Case Else", "End Select", "Dim", "Sub P()", "End Sub",
             "Function F()", "End Function", "\n"],
}


def generated_seeds():
    """Programs at the engine's limits, in the base language."""
    args = ", ".join(f"a{i}" for i in range(254))
    yield "many_arguments.pas", (f"procedure P({args});\nbegin\n  Emit(a253);\nend;\n\nbegin\n"
                                 f"  P({', '.join(str(i) for i in range(254))});\nend.\n")
    yield "deep_parentheses.pas", "var x;\nbegin\n  x := " + "(" * 400 + "1" + ")" * 400 + ";\n  Emit(x);\nend.\n"
    yield "long_expression.pas", "var x;\nbegin\n  x := 1" + " + 1" * 3000 + ";\n  Emit(x);\nend.\n"
    yield "many_globals.pas", ("var " + ", ".join(f"g{i}" for i in range(2000)) + ";\nbegin\n  g1999 := 5;\n"
                               "  Emit(g1999);\nend.\n")
    yield "bounds.pas", ("var i, n, s, a;\nbegin\n  n := 0;\n  for i := 2147483646 to 2147483647 do n := n + 1;\n"
                         "  a := [1, [2, [3]]];\n  a[1] := a;\n  s := 'ab';\n  s := s + s;\n  Emit(n);\n"
                         "  Emit(a[1][1][0]);\n  Emit(Length(s));\nend.\n")


def load_seeds():
    seeds = []
    for path in sorted(p for suffix in SUFFIXES for p in CONFORMANCE.glob(f"*/*{suffix}")):
        if path.stem not in SKIPPED_SEEDS:
            seeds.append((path.name, path.read_text(encoding="utf-8")))
    seeds.extend(generated_seeds())
    return seeds


def mutate(text, suffix, rng, seeds):
    """One to four random edits of a program's text."""
    for _ in range(rng.randint(1, 4)):
        kind = rng.randrange(8)
        n = len(text)
        at = rng.randrange(n + 1)
        if kind == 0 and n:  # delete a span
            text = text[:at] + text[at + rng.randint(1, 20):]
        elif kind == 1:  # insert a token
            text = text[:at] + " " + rng.choice(TOKENS[suffix]) + " " + text[at:]
        elif kind == 2:  # a number at an edge
            digits = [i for i, c in enumerate(text) if c.isdigit() and (i == 0 or not text[i - 1].isalnum())]
            if digits:
                start = rng.choice(digits)
                end = start
                while end < n and (text[end].isalnum() or text[end] == "."):
                    end += 1
                text = text[:start] + rng.choice(EDGE_NUMBERS) + text[end:]
        elif kind == 3:  # repeat a line
            lines = text.split("\n")
            i = rng.randrange(len(lines))
            lines[i:i + 1] = [lines[i]] * rng.choice((2, 3, 50, 300))
            text = "\n".join(lines)
        elif kind == 4:  # swap two lines
            lines = text.split("\n")
            i, j = rng.randrange(len(lines)), rng.randrange(len(lines))
            lines[i], lines[j] = lines[j], lines[i]
            text = "\n".join(lines)
        elif kind == 5:  # a span of another program of the same language
            others = [t for name, t in seeds if name.endswith(suffix) and t]
            other = rng.choice(others)
            start = rng.randrange(len(other))
            text = text[:at] + other[start:start + rng.randint(1, 200)] + text[at:]
        elif kind == 6 and n:  # a span repeated
            start = rng.randrange(n)
            piece = text[start:start + rng.randint(1, 30)]
            text = text[:at] + piece * rng.choice((2, 10, 300)) + text[at:]
        elif kind == 7 and n:  # a byte flipped
            text = text[:at] + chr(rng.randrange(32, 127)) + text[at + 1:]
    return text


def make_case(seeds, seed, number):
    rng = random.Random(seed * 1_000_003 + number)
    name, text = seeds[number % len(seeds)]
    suffix = pathlib.Path(name).suffix
    return name, suffix, mutate(text, suffix, rng, seeds)


def environment(leaks=True):
    """The environment of a run; leaks=False spares the leak check at the
    end of each run, a third of a short run's time in a sanitizer build."""
    env = dict(os.environ)
    extra = f"allocator_may_return_null=1:max_allocation_size_mb={MEMORY_MB // 4}:detect_leaks={int(leaks)}"
    env["ASAN_OPTIONS"] = ":".join(filter(None, [env.get("ASAN_OPTIONS", ""), extra]))
    env["UBSAN_OPTIONS"] = "print_stacktrace=1:halt_on_error=1"
    env.setdefault("QT_QPA_PLATFORM", "offscreen")
    return env


def run_script(runner, path, options=(), seconds=RUN_SECONDS, leaks=True):
    """Runs one script file with script-run in the file's folder, limited to
    `seconds` of run time (script-run halts it, status 3) and MEMORY_MB of
    memory: (status, standard output, standard error), or None when the
    process did not end within PROCESS_SECONDS."""
    try:
        run = subprocess.run([runner, "--timeout", str(seconds), "--memory-limit", str(MEMORY_MB), *options, str(path)],
                             capture_output=True, timeout=PROCESS_SECONDS, cwd=pathlib.Path(path).parent,
                             env=environment(leaks))
    except subprocess.TimeoutExpired:
        return None
    return run.returncode, run.stdout.decode("utf-8", "replace"), run.stderr.decode("utf-8", "replace")


def sanitizer_report(stderr):
    """The sanitizer's mark when standard error holds one of its reports."""
    return next((mark for mark in SANITIZER_MARKS if mark in stderr), None)


def run_case(runner, suffix, program):
    """None when the run ended in an ordinary way, else what went wrong."""
    with tempfile.TemporaryDirectory() as folder:
        path = pathlib.Path(folder) / f"case{suffix}"
        path.write_text(program, encoding="utf-8")
        run = run_script(runner, path)
    if run is None:
        return f"no end within {PROCESS_SECONDS} s", ""
    status, _, stderr = run
    if status not in (0, 1, 3):
        return f"status {status}", stderr
    mark = sanitizer_report(stderr)
    if mark:
        return f"sanitizer report ({mark})", stderr
    return None


def campaign(work, jobs, cases=None, seconds=None):
    """Runs work(number) for the case numbers 0, 1, ... on `jobs` threads
    until `cases` cases or `seconds` have passed, and yields the results in
    the order they are done."""
    start = time.monotonic()

    def numbers():
        number = 0
        while (cases is None or number < cases) and (seconds is None or time.monotonic() - start < seconds):
            yield number
            number += 1

    with concurrent.futures.ThreadPoolExecutor(max_workers=jobs) as pool:
        pending = set()
        source = numbers()
        while True:
            for number in source:
                pending.add(pool.submit(work, number))
                if len(pending) >= jobs * 2:
                    break
            if not pending:
                break
            done, pending = concurrent.futures.wait(pending, return_when=concurrent.futures.FIRST_COMPLETED)
            for future in done:
                yield future.result()


def campaign_parser(description):
    """The options every campaign takes: script-run, how many cases or how
    long, the seed, the jobs and the folder for findings."""
    parser = argparse.ArgumentParser(description=description, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("runner")
    parser.add_argument("--cases", type=int)
    parser.add_argument("--seconds", type=float)
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--jobs", type=int, default=2)
    parser.add_argument("--findings")
    return parser


def main():
    parser = campaign_parser(__doc__)
    options = parser.parse_args()
    if (options.cases is None) == (options.seconds is None):
        parser.error("give --cases or --seconds")
    runner = str(pathlib.Path(options.runner).resolve())
    seeds = load_seeds()
    findings_dir = pathlib.Path(options.findings) if options.findings else None
    if findings_dir:
        findings_dir.mkdir(parents=True, exist_ok=True)

    start = time.monotonic()
    count = 0
    findings = []

    def work(number):
        name, suffix, program = make_case(seeds, options.seed, number)
        return number, name, suffix, program, run_case(runner, suffix, program)

    for number, name, suffix, program, outcome in campaign(work, options.jobs, options.cases, options.seconds):
        count += 1
        if outcome is None:
            continue
        what, stderr = outcome
        findings.append(f"case {number} (from {name}): {what}")
        print(f"FINDING case {number} (from {name}, seed {options.seed}): {what}")
        print("  " + "\n  ".join(stderr.strip().splitlines()[-12:]))
        if findings_dir:
            (findings_dir / f"case{number}{suffix}").write_text(program, encoding="utf-8")
            (findings_dir / f"case{number}.stderr").write_text(stderr, encoding="utf-8")
    elapsed = time.monotonic() - start
    print(f"{count} cases from {len(seeds)} seeds (seed {options.seed}) in {elapsed:.1f} s, "
          f"{len(findings)} findings")
    return 1 if findings else 0


if __name__ == "__main__":
    sys.exit(main())
