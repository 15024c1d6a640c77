#!/usr/bin/env python3
"""The differential campaign: random programs, each run by script-run once
with every instruction alone (--single-instructions, the reference) and once
as the machine runs them normally; their output, errors (texts and
positions) and exit status must agree. A sample of integer programs also
runs under Free Pascal (Delphi mode), whose output the engine must give too,
to catch what both of the engine's paths get wrong.

usage: run_differential.py SCRIPT_RUN [--cases N | --seconds S] [--seed N]
                           [--jobs N] [--findings DIR] [--fpc-every K]
                           [--reduce SECONDS] [--no-runaway-recursion]

Case n of seed s is made by the random generator seeded with (s, n), in the
base language for even n and in Kestrel for odd n, so a campaign is the same
on every run and a finding is made again from its seed and case number. A
seventh of the programs run with --full-evaluation (both operands of and/or
evaluated). Three in ten end in a runaway recursion, unless
--no-runaway-recursion leaves it out (the case is otherwise the same). With --fpc-every K, every K-th case also makes an integer
program for Free Pascal (fpc on the PATH); it is compiled with the
conformance suite's prelude and must print what the engine prints.

Findings: the two paths disagree; a program does not end (the generator
makes only programs that end, so either path hanging is a fault) or does not
compile (a fault of the generator); a crash or a sanitizer report; Free
Pascal prints something else. Each finding's program goes to DIR (default:
none kept) with what each run printed; with --reduce, the first finding of
each kind is also cut down, for at most SECONDS, to a smaller program that
fails in the same way (case_<n>.reduced<suffix>): routines, statements and
declarations are left out and compound statements replaced by their bodies
as long as the finding stays.

Prints each finding as it comes and a closing line with how many programs
were compared; the exit status is 1 when there were findings.
"""
import os
import pathlib
import random
import subprocess
import sys
import tempfile
import time

HERE = pathlib.Path(__file__).resolve().parent
ROOT = HERE.parent.parent
sys.path.insert(0, str(ROOT / "bench"))
sys.path.insert(0, str(HERE))

import script_fuzz  # noqa: E402  (the campaign runner and script-run's limits)
from program_generator import generate, generate_for_fpc  # noqa: E402
from program_model import BASE, KESTREL, SUFFIX, reduce, render  # noqa: E402

PRELUDE = ROOT / "tests" / "conformance" / "fpc_prelude.inc"
LANGUAGE_NAMES = {BASE: "base language", KESTREL: "Kestrel"}
RUN_SECONDS = 20
FULL_EVALUATION_SHARE = 1 / 7


class Run:
    """What one script-run printed: status, standard output, standard error."""

    def __init__(self, result):
        if result is None:
            self.status, self.stdout, self.stderr = None, "", ""
        else:
            self.status, self.stdout, self.stderr = result

    def text(self):
        status = "no end" if self.status is None else f"status {self.status}"
        return f"{status}\n--- standard output\n{self.stdout}--- standard error\n{self.stderr}"

    def compiled(self):
        # A run-time error's text opens with its own heading; anything else
        # with status 1 is the compiler's.
        return not (self.status == 1 and not self.stderr.startswith("RUNTIME ERROR"))


def run_both(runner, text, suffix, options):
    with tempfile.TemporaryDirectory() as folder:
        path = pathlib.Path(folder) / f"program{suffix}"
        path.write_text(text, encoding="utf-8")
        # Leaks are the mutation campaign's and the conformance suite's to
        # find; here the check would take a third of the time.
        reference = Run(script_fuzz.run_script(runner, path, ["--single-instructions", *options], RUN_SECONDS,
                                               leaks=False))
        fast = Run(script_fuzz.run_script(runner, path, options, RUN_SECONDS, leaks=False))
    return reference, fast


def first_difference(one, other):
    lines, others = one.splitlines(), other.splitlines()
    for i in range(max(len(lines), len(others))):
        a = lines[i] if i < len(lines) else "<missing>"
        b = others[i] if i < len(others) else "<missing>"
        if a != b:
            return f"line {i + 1}: {a!r} alone, {b!r} as the machine runs it"
    return ""


def judge(reference, fast):
    """None when both runs agree and ended in an ordinary way, else what is
    wrong."""
    for name, run in (("alone", reference), ("as the machine runs it", fast)):
        if run.status is None or run.status == 3:
            return f"no end ({name})"
        if run.status not in (0, 1):
            return f"status {run.status} ({name})"
        mark = script_fuzz.sanitizer_report(run.stderr)
        if mark:
            return f"sanitizer report {mark} ({name})"
    if not reference.compiled():
        return "does not compile: " + reference.stderr.strip().replace("\n", " ")
    if reference.status != fast.status:
        return f"disagreement: status {reference.status} alone, {fast.status} as the machine runs it"
    if reference.stdout != fast.stdout:
        return "disagreement in the output, " + first_difference(reference.stdout, fast.stdout)
    if reference.stderr != fast.stderr:
        return "disagreement in the error, " + first_difference(reference.stderr, fast.stderr)
    return None


# ---- Free Pascal --------------------------------------------------------------------------------
def fpc_output(text):
    """What Free Pascal's build of the program prints, or the text of what
    went wrong ("fpc: ..."), as the conformance suite's expectations are
    made."""
    with tempfile.TemporaryDirectory() as folder:
        folder = pathlib.Path(folder)
        (folder / "program.inc").write_text(text, encoding="utf-8")
        (folder / "differential.pas").write_text(
            "{$mode delphi}{$H+}{$codepage utf8}\nprogram differential;\n"
            "uses {$ifdef unix}cwstring,{$endif} SysUtils, Variants;\n"
            f"{{$I {PRELUDE}}}\n{{$I {folder / 'program.inc'}}}\n", encoding="utf-8")
        build = subprocess.run(["fpc", "-v0", f"-FE{folder}", str(folder / "differential.pas")],
                               capture_output=True, text=True)
        if build.returncode != 0:
            return None, "fpc cannot compile it: " + (build.stdout + build.stderr).strip().replace("\n", " ")
        run = subprocess.run([str(folder / "differential")], capture_output=True, text=True, cwd=folder,
                             env={**os.environ, "LANG": "C.UTF-8"}, timeout=60)
        if run.returncode != 0:
            return None, f"the Free Pascal build ended with status {run.returncode}"
        return run.stdout, None


def judge_with_fpc(runner, text):
    reference, fast = run_both(runner, text, SUFFIX[BASE], [])
    wrong = judge(reference, fast)
    if wrong:
        return wrong, reference, fast, ""
    if reference.status != 0:
        return "the engine fails where Free Pascal runs: " + reference.stderr.strip().replace("\n", " "), \
            reference, fast, ""
    expected, failure = fpc_output(text)
    if failure:
        return failure, reference, fast, ""
    if expected != reference.stdout:
        return "Free Pascal disagrees, " + first_difference(expected, reference.stdout).replace(
            "alone", "from Free Pascal").replace("as the machine runs it", "from the engine"), reference, fast, expected
    return None, reference, fast, expected


# ---- the campaign -------------------------------------------------------------------------------
class Case:
    def __init__(self, seed, number, runaway=True):
        self.number = number
        rng = random.Random(seed * 1_000_003 + number)
        self.language = BASE if number % 2 == 0 else KESTREL
        self.options = ["--full-evaluation"] if rng.random() < FULL_EVALUATION_SHARE else []
        note = " with --full-evaluation" if self.options else ""
        self.program = generate(rng, f"differential program: seed {seed}, case {number}"
                                     f" ({LANGUAGE_NAMES[self.language]}){note}", runaway)

    def text(self, program=None):
        return render(program or self.program, self.language)


def fpc_case(seed, number):
    rng = random.Random(seed * 1_000_003 + number + 500_000_000)
    return generate_for_fpc(rng, f"differential program for Free Pascal: seed {seed}, case {number}")


def reduced(program, language, still_fails, seconds):
    deadline = time.monotonic() + seconds

    def within_time(candidate):
        return time.monotonic() < deadline and still_fails(render(candidate, language))

    return render(reduce(program, within_time), language)


def kind_of(wrong):
    """What a finding is, without its places: "disagreement in the output"."""
    return wrong.split(",")[0].split(":")[0]


class Finding:
    def __init__(self, name, language, program, text, wrong, runs, options):
        self.name = name
        self.language = language
        self.program = program
        self.text = text
        self.wrong = wrong
        self.runs = runs                # what each run printed, by name
        self.options = options
        reference = runs.get("alone")
        if reference and "Stack overflow" in reference.stdout + reference.stderr:
            self.wrong += " (runaway recursion)"

    def kind(self):
        return kind_of(self.wrong) + (" (runaway recursion)" if self.wrong.endswith("(runaway recursion)") else "")

    def keep(self, folder):
        stem = self.name.replace(" ", "_")
        (folder / f"{stem}{SUFFIX[self.language]}").write_text(self.text, encoding="utf-8")
        for which, run in self.runs.items():
            shown = run if isinstance(run, str) else run.text()
            (folder / f"{stem}.{which}.txt").write_text(shown, encoding="utf-8")

    def cut_down(self, runner, folder, seconds):
        """Writes the smallest program found within `seconds` that still
        fails in the same way; returns its path."""
        kind = kind_of(self.wrong)
        suffix = SUFFIX[self.language]

        def still_fails(candidate):
            if "Free Pascal" in kind:
                wrong = judge_with_fpc(runner, candidate)[0]
            else:
                wrong = judge(*run_both(runner, candidate, suffix, self.options))
            return wrong is not None and kind_of(wrong) == kind

        path = folder / f"{self.name.replace(' ', '_')}.reduced{suffix}"
        path.write_text(reduced(self.program, self.language, still_fails, seconds), encoding="utf-8")
        return path


def main():
    parser = script_fuzz.campaign_parser(__doc__)
    parser.add_argument("--fpc-every", type=int, default=0)
    parser.add_argument("--reduce", type=float, default=0)
    parser.add_argument("--no-runaway-recursion", dest="runaway", action="store_false")
    options = parser.parse_args()
    if (options.cases is None) == (options.seconds is None):
        parser.error("give --cases or --seconds")
    runner = str(pathlib.Path(options.runner).resolve())
    findings_dir = pathlib.Path(options.findings) if options.findings else None
    if findings_dir:
        findings_dir.mkdir(parents=True, exist_ok=True)

    def work(number):
        case = Case(options.seed, number, options.runaway)
        text = case.text()
        reference, fast = run_both(runner, text, SUFFIX[case.language], case.options)
        found = []
        wrong = judge(reference, fast)
        if wrong:
            found.append(Finding(f"case {number}", case.language, case.program, text, wrong,
                                 {"alone": reference, "fast": fast}, case.options))
        fpc_compared = False
        if options.fpc_every and number % options.fpc_every == 0:
            program = fpc_case(options.seed, number)
            fpc_text = render(program, BASE)
            wrong, fpc_reference, fpc_fast, expected = judge_with_fpc(runner, fpc_text)
            fpc_compared = True
            if wrong:
                found.append(Finding(f"case {number} for Free Pascal", BASE, program, fpc_text, wrong,
                                     {"alone": fpc_reference, "fast": fpc_fast, "fpc": expected}, []))
        return number, case.language, reference.status, fpc_compared, found

    start = time.monotonic()
    counts = {BASE: 0, KESTREL: 0}
    ended_by_error = fpc_count = 0
    findings = []
    for number, language, status, fpc_compared, found in script_fuzz.campaign(
            work, options.jobs, options.cases, options.seconds):
        counts[language] += 1
        ended_by_error += status == 1
        fpc_count += fpc_compared
        for finding in found:
            print(f"FINDING {finding.name} (seed {options.seed}): {finding.wrong}", flush=True)
            if findings_dir:
                finding.keep(findings_dir)
            findings.append(finding)
    elapsed = time.monotonic() - start
    total = counts[BASE] + counts[KESTREL]
    print(f"{total} programs compared ({counts[BASE]} base language, {counts[KESTREL]} Kestrel; "
          f"{ended_by_error} ended with a run-time error), {fpc_count} more against Free Pascal, "
          f"seed {options.seed}, in {elapsed:.1f} s: {len(findings)} findings")
    if findings:
        kinds = {}
        for finding in findings:
            kinds.setdefault(finding.kind(), []).append(finding)
        for kind, group in kinds.items():
            print(f"  {len(group)} x {kind}: {', '.join(f.name for f in group[:8])}{' ...' if len(group) > 8 else ''}")
            # The first of each kind cut down: the others are most likely the same fault.
            if findings_dir and options.reduce > 0 and ("disagree" in kind or "Free Pascal" in kind):
                path = group[0].cut_down(runner, findings_dir, options.reduce)
                print(f"    {group[0].name} cut down to {len(path.read_text().splitlines())} lines: {path}",
                      flush=True)
    return 1 if findings else 0


if __name__ == "__main__":
    sys.exit(main())
