"""The programs the differential campaign writes: a small syntax tree that
both script languages render, the base language (Pascal syntax) and Kestrel
(braces), so that one generated program exists in each.

Expressions are tuples:
  ("lit", text)              a literal as written (number, 'text', True, Null...)
  ("var", name)              a variable
  ("idx", name, index)       an array element
  ("call", name, [args])     a routine called for its value
  ("bin", op, left, right)   op in PRECEDENCE
  ("un", op, operand)        op "-" or "not"
  ("array", [items])         an array value [a, b]
Statements are tuples too; their bodies are lists of statements:
  ("assign", target, value)  target a "var" or "idx" expression
  ("emit", value)            Emit(value): one line of output
  ("call", name, [args])     a routine called as a statement
  ("if", condition, then, else_or_None)
  ("for", counter, start, stop, downto, step_text_or_None, body)
  ("while", condition, body)
  ("repeat", body, condition)        repeat ... until / do ... while
  ("case", value, [(tests, body)], else_or_None)
  ("try", body, handler)             try ... except
  ("finally", body, final)           try ... finally
  ("word", text)                     Break, Continue, Exit
"""
import copy
from dataclasses import dataclass, field

BASE = "base"
KESTREL = "kestrel"
SUFFIX = {BASE: ".pas", KESTREL: ".kst"}

# Both languages share the operators' binding: a lower number binds tighter,
# equal numbers associate to the left, and every comparison shares the
# loosest level.
PRECEDENCE = {"=": 4, "<>": 4, "<": 4, "<=": 4, ">": 4, ">=": 4,
              "+": 3, "-": 3, "or": 3, "xor": 3,
              "*": 2, "/": 2, "div": 2, "mod": 2, "and": 2, "shl": 2, "shr": 2,
              "^": 1}
COMPARISONS = ("=", "<>", "<", "<=", ">", ">=")
KESTREL_OPERATORS = {"=": "==", "and": "&&", "or": "||"}


@dataclass
class Routine:
    name: str
    is_function: bool
    params: list            # (name, by_reference)
    locals: list            # names
    arrays: list            # (name, high bound)
    body: list


@dataclass
class Program:
    header: str             # the comment that opens the program
    uses_math: bool
    globals: list           # names
    arrays: list            # (name, high bound)
    routines: list = field(default_factory=list)
    main_locals: list = field(default_factory=list)
    main: list = field(default_factory=list)
    typed: bool = False     # every variable declared Int64 (the Free Pascal sample)


SIMPLE_STATEMENTS = ("assign", "emit", "call", "word")


class Renderer:
    """Writes a Program in one language; typed adds the declarations Free
    Pascal needs (the engine reads them and ignores the number types)."""

    def __init__(self, language, typed=False):
        self.language = language
        self.typed = typed

    # ---- expressions -------------------------------------------------------------------------
    def operator(self, op):
        return KESTREL_OPERATORS.get(op, op) if self.language == KESTREL else op

    @staticmethod
    def binding(e):
        if e[0] == "bin":
            return PRECEDENCE[e[1]]
        return -1

    def expression(self, e):
        kind = e[0]
        if kind == "lit":
            return f"({e[1]})" if e[1].startswith("-") else e[1]
        if kind == "var":
            return e[1]
        if kind == "idx":
            return f"{e[1]}[{self.expression(e[2])}]"
        if kind == "call":
            return f"{e[1]}({', '.join(self.expression(a) for a in e[2])})" if e[2] else e[1]
        if kind == "array":
            return "[" + ", ".join(self.expression(item) for item in e[1]) + "]"
        if kind == "un":
            operand = e[2]
            # A sign or not stands before a name or a parenthesised operand.
            text = self.expression(operand)
            if operand[0] not in ("var", "idx", "call"):
                text = f"({text})"
            return f"-{text}" if e[1] == "-" else f"not {text}"
        if kind == "bin":
            level = PRECEDENCE[e[1]]
            return f"{self.operand(e[2], level, False)} {self.operator(e[1])} {self.operand(e[3], level, True)}"
        raise ValueError(f"unknown expression {e!r}")

    def operand(self, e, level, right):
        text = self.expression(e)
        inner = self.binding(e)
        # Comparisons of comparisons and unary operands of binary operators
        # are parenthesised: the languages and Free Pascal then read them
        # alike.
        if inner > level or (right and inner == level) or (inner == 4 and level == 4) or e[0] == "un":
            return f"({text})"
        return text

    def condition(self, e):
        text = self.expression(e)
        return text

    # ---- statements --------------------------------------------------------------------------
    def statements(self, body, indent):
        lines = []
        for statement in body:
            lines += self.statement(statement, indent, True)
        return lines

    def simple(self, s):
        kind = s[0]
        if kind == "assign":
            sign = "=" if self.language == KESTREL else ":="
            return f"{self.expression(s[1])} {sign} {self.expression(s[2])}"
        if kind == "emit":
            return f"Emit({self.expression(s[1])})"
        if kind == "call":
            return self.expression(("call", s[1], s[2]))
        if kind == "word":
            return s[1]
        raise ValueError(kind)

    def body(self, body, indent, terminated):
        """The body of a compound statement: one simple statement alone, else
        a block."""
        if len(body) == 1 and body[0][0] in SIMPLE_STATEMENTS:
            return self.statement(body[0], indent + 2, terminated)
        pad = " " * indent
        if self.language == KESTREL:
            return [pad + "{", *self.statements(body, indent + 2), pad + "}"]
        return [pad + "begin", *self.statements(body, indent + 2), pad + ("end;" if terminated else "end")]

    def statement(self, s, indent, terminated):
        pad = " " * indent
        kind = s[0]
        kestrel = self.language == KESTREL
        end = ";" if terminated or kestrel else ""
        if kind in SIMPLE_STATEMENTS:
            return [pad + self.simple(s) + end]
        if kind == "if":
            condition = self.condition(s[1])
            head = f"if ({condition})" if kestrel else f"if {condition} then"
            lines = [pad + head]
            if s[3] is None:
                return lines + self.body(s[2], indent, terminated)
            lines += self.body(s[2], indent, False)
            lines.append(pad + "else")
            return lines + self.body(s[3], indent, terminated)
        if kind == "for":
            _, counter, start, stop, downto, step, body = s
            direction = "downto" if downto else "to"
            control = f"{counter} {'=' if kestrel else ':='} {self.expression(start)} {direction} {self.expression(stop)}"
            stepping = f" step {step}" if step else ""
            head = f"for ({control}){stepping}" if kestrel else f"for {control}{stepping} do"
            return [pad + head] + self.body(body, indent, terminated)
        if kind == "while":
            condition = self.condition(s[1])
            head = f"while ({condition})" if kestrel else f"while {condition} do"
            return [pad + head] + self.body(s[2], indent, terminated)
        if kind == "repeat":
            condition = self.condition(s[2])
            if kestrel:
                # The body as a block: a while loop inside it cannot then be
                # read as the loop's own test.
                return [pad + "do", pad + "{", *self.statements(s[1], indent + 2), pad + "}",
                        pad + f"while ({condition});"]
            return [pad + "repeat", *self.statements(s[1], indent + 2), pad + f"until {condition}{end}"]
        if kind == "case":
            _, value, branches, otherwise = s
            lines = [pad + (f"case {self.expression(value)} of {{" if kestrel else f"case {self.expression(value)} of")]
            for tests, body in branches:
                lines.append(pad + "  " + ", ".join(self.expression(t) for t in tests) + ":")
                lines += self.body(body, indent + 2, True)
            if otherwise is not None:
                lines.append(pad + "else")
                lines += self.body(otherwise, indent, True)
            lines.append(pad + ("}" if kestrel else "end" + end))
            return lines
        if kind in ("try", "finally"):
            middle = "except" if kind == "try" else "finally"
            return [pad + "try", *self.statements(s[1], indent + 2), pad + middle,
                    *self.statements(s[2], indent + 2), pad + ("}" if kestrel else "end" + end)]
        raise ValueError(f"unknown statement {s!r}")

    # ---- declarations ------------------------------------------------------------------------
    def declarations(self, names, arrays, indent):
        pad = " " * indent
        lines = []
        typed = ": Int64" if self.typed else ""
        if names:
            lines.append(f"{pad}{', '.join(names)}{typed};")
        for name, high in arrays:
            lines.append(f"{pad}{name}: array[0..{high}]{' of Int64' if self.typed else ''};")
        return ["var", *lines] if lines else []

    def parameters(self, params):
        typed = ": Int64" if self.typed else ""
        groups = []
        for name, by_reference in params:
            if groups and groups[-1][0] == by_reference:
                groups[-1][1].append(name)
            else:
                groups.append((by_reference, [name]))
        text = "; ".join(("var " if ref else "") + ", ".join(names) + typed for ref, names in groups)
        return f"({text})" if text else ""

    def routine(self, r):
        kestrel = self.language == KESTREL
        params = self.parameters(r.params)
        if r.is_function:
            result = ": Int64" if self.typed else ""
            head = f"function {r.name}{params}{result}" + ("" if kestrel else ";")
        else:
            head = f"void {r.name}{params}" if kestrel else f"procedure {r.name}{params};"
        lines = [head, *self.declarations(r.locals, r.arrays, 2)]
        if kestrel:
            lines += ["{", *self.statements(r.body, 2), "}"]
        else:
            lines += ["begin", *self.statements(r.body, 2), "end;"]
        return lines + [""]

    def program(self, p):
        kestrel = self.language == KESTREL
        lines = [f"// {p.header}"]
        if p.uses_math:
            lines.append("uses Math;")
        lines += self.declarations(p.globals, p.arrays, 2)
        lines.append("")
        for r in p.routines:
            lines += self.routine(r)
        lines += self.declarations(p.main_locals, [], 2)
        if kestrel:
            lines += ["{", *self.statements(p.main, 2), "}"]
        else:
            lines += ["begin", *self.statements(p.main, 2), "end."]
        return "\n".join(lines) + "\n"


def render(program, language):
    return Renderer(language, program.typed).program(program)


# ---- reduction helpers: every statement list of a program, in one fixed order ------------------
# Where each compound statement keeps its bodies.
BODY_FIELDS = {"if": (2, 3), "for": (6,), "while": (2,), "repeat": (1,), "try": (1, 2), "finally": (1, 2),
               "case": (3,)}


def bodies_of(statement):
    """The statement lists directly inside a statement."""
    found = [statement[i] for i in BODY_FIELDS.get(statement[0], ()) if statement[i] is not None]
    if statement[0] == "case":
        found = [body for _tests, body in statement[2]] + found
    return found


def statement_lists(program):
    """Every list of statements in the program (routine bodies, main, nested
    bodies), in an order that a deep copy of the program repeats."""
    found = []

    def walk(body):
        found.append(body)
        for statement in body:
            for inner in bodies_of(statement):
                walk(inner)

    for r in program.routines:
        walk(r.body)
    walk(program.main)
    return found


def reduce(program, still_fails):
    """A smaller program for which still_fails(program) holds, found by
    leaving out routines, statements and declarations and by replacing
    compound statements with their bodies, one at a time, until nothing more
    can go. Lists are walked from the last to the first and each list from
    its end, so that what is left out never moves what is still to try."""
    def attempt(change):
        candidate = copy.deepcopy(program)
        change(candidate)
        return candidate if still_fails(candidate) else None

    changed = True
    while changed:
        changed = False
        for i in reversed(range(len(program.routines))):
            smaller = attempt(lambda p, i=i: p.routines.pop(i))
            if smaller:
                program, changed = smaller, True
        for list_index in reversed(range(len(statement_lists(program)))):
            for at in reversed(range(len(statement_lists(program)[list_index]))):
                smaller = attempt(lambda p: statement_lists(p)[list_index].pop(at))
                if smaller:
                    program, changed = smaller, True
                    continue
                for which in range(len(bodies_of(statement_lists(program)[list_index][at]))):
                    def splice(p, which=which):
                        target = statement_lists(p)[list_index]
                        target[at:at + 1] = bodies_of(target[at])[which]
                    smaller = attempt(splice)
                    if smaller:
                        program, changed = smaller, True
                        break
        for names in ("globals", "main_locals"):
            for i in reversed(range(len(getattr(program, names)))):
                smaller = attempt(lambda p, i=i: getattr(p, names).pop(i))
                if smaller:
                    program, changed = smaller, True
        for r in range(len(program.routines)):
            for i in reversed(range(len(program.routines[r].locals))):
                smaller = attempt(lambda p, i=i: p.routines[r].locals.pop(i))
                if smaller:
                    program, changed = smaller, True
    return program
