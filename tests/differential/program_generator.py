"""Random programs for the differential campaign: valid in both script
languages, always ending, and dense in what the machine's faster forms
translate (loops of every kind, arithmetic over Integer, Int64, Double,
Variant and text operands at their edges, arrays, calls with several
arguments, case statements, protected blocks, runaway recursion).

Every program ends by construction: a loop's counter and limit are set just
before it to numbers the generator chose, and inside the loop nothing moves
them except the changes made on purpose, which either go towards the limit
or spend the program's fuel (a global set once, so a bounded number of
setbacks); routines called from loops never assign globals. Errors are
welcome (division by 0, conversions of text, overflow into Double, Double
overflow, indexes out of bounds, stack overflow): the main block runs each
section inside a try/except that emits the error's class, text, line and
column, and may leave the last one unprotected.

generate(rng) gives a Program for the two engine paths; generate_for_fpc(rng)
one that Free Pascal (Delphi mode) runs the same: Int64 variables kept below
a million in magnitude, no run-time errors, no kinds but integers and
Booleans, and for counters read only inside their loops.
"""
from program_model import Program, Routine, COMPARISONS

# ---- literals ------------------------------------------------------------------------------------
SMALL = ["0", "1", "2", "3", "5", "7", "10", "-1", "-3", "100"]
EDGE32 = ["2147483647", "2147483646", "2147483600", "-2147483648", "-2147483647", "2147483648",
          "4294967295", "65536", "46341", "-2147483649"]
EDGE64 = ["9223372036854775807", "9223372036854775806", "9223372036854775800", "-9223372036854775807",
          "-9223372036854775808", "4611686018427387904", "3037000500", "4294967296"]
DOUBLES = ["0.5", "1.5", "-2.5", "0.1", "3.0", "2.5e-3", "2147483647.5", "-0.5", "1e16", "1e300", "-1e300",
           "1e-300", "9.2e18", "4.5e15"]
TEXTS = ["'abc'", "'12'", "'-7'", "'2.5'", "''", "'x'", "'1e3'"]
NUMBER_TEXTS = ["'12'", "'-7'", "'2.5'", "'1e3'", "'0'"]
DIVISORS = ["0", "1", "-1", "2", "3", "7", "-5", "0.5", "1.5", "2147483648"]
SHIFTS = ["0", "1", "3", "31", "32", "63", "64", "-1"]
MATH_CONSTANTS = ["Infinity", "NegInfinity", "NaN"]


def lit(text):
    return ("lit", text)


def var(name):
    return ("var", name)


def bin_(op, left, right):
    return ("bin", op, left, right)


def assign(name, value):
    return ("assign", var(name), value)


def plus(name, amount):
    return assign(name, bin_("+", var(name), amount))


# The routines every generated program has.
REPORT = "Report"      # emits the exception being handled
KIND_OF = "KindOf"     # the value's text when it is an integer, else its kind of failure
BUMP = "Bump"          # Bump(var x, d): x := x + d
FUEL = "fuel"          # setbacks the program may still make
DEPTH = "depth"        # how deep the runaway recursion went
COUNTER = "g0"         # the global that Adv and Back move
LIMIT = "g1"           # the global that Grow and Shrink move


def report_routine():
    text = bin_("+", bin_("+", bin_("+", bin_("+", bin_("+", bin_("+", lit("'E '"), ("call", "LastExceptionClassName", [])),
                                                           lit("': '")), ("call", "LastExceptionMessage", [])),
                                      lit("' @'")), ("call", "IntToStr", [("call", "LastExceptionLine", [])])),
                 lit("','"))
    text = bin_("+", text, ("call", "IntToStr", [("call", "LastExceptionCol", [])]))
    return Routine(REPORT, False, [], [], [], [("emit", text)])


def kind_routine():
    # Format's %d takes every integer kind and refuses the rest, which shows
    # a value's kind where its text alone would not (5 and 5.0).
    body = [("try", [assign("Result", ("call", "Format", [lit("'%d'"), ("array", [var("v")])]))],
             [assign("Result", lit("'not an integer'"))])]
    return Routine(KIND_OF, True, [("v", False)], [], [], body)


class Loop:
    def __init__(self, kind, counter, direction, continue_ok, big=False, limit=None, span=None):
        self.kind = kind
        self.counter = counter          # None when the loop has none
        self.direction = direction      # +1 counts up, -1 down
        self.continue_ok = continue_ok  # a continue cannot skip the counter's step
        self.big = big                  # counts at the 64-bit edge: only whole steps
        self.limit = limit              # the variable a while loop tests against, or None
        self.span = span                # (lowest, highest) value of a for counter, when known


class Scope:
    """What a statement may read, assign and call where it stands."""

    def __init__(self, scalars, arrays, writable, functions, is_function, in_main=False):
        self.scalars = list(scalars)
        self.arrays = list(arrays)              # (name, high bound)
        self.writable = set(writable)           # names statements may assign
        self.functions = list(functions)        # (name, params) callable in expressions
        self.is_function = is_function
        self.in_main = in_main
        self.loops = []
        self.protected = {FUEL}

    def assignable(self):
        return [v for v in self.scalars if v in self.writable and v not in self.protected]


class Generator:
    def __init__(self, rng, runaway=True):
        self.rng = rng
        self.runaway_allowed = runaway
        self.uses_math = rng.random() < 0.35
        self.budget = 0

    # ---- choices -------------------------------------------------------------------------------
    def chance(self, p):
        return self.rng.random() < p

    def pick(self, items):
        return self.rng.choice(items)

    def weighted(self, table):
        names = list(table)
        return self.rng.choices(names, weights=[table[n] for n in names])[0]

    def literal(self):
        kind = self.weighted({"small": 45, "edge32": 12, "edge64": 8, "double": 16, "text": 3, "bool": 3,
                              "empty": 1, "math": 3 if self.uses_math else 0})
        pool = {"small": SMALL, "edge32": EDGE32, "edge64": EDGE64, "double": DOUBLES,
                "text": NUMBER_TEXTS if self.chance(0.6) else TEXTS,
                "bool": ["True", "False"], "empty": ["Null", "Unassigned"], "math": MATH_CONSTANTS}[kind]
        return lit(self.pick(pool))

    # ---- expressions ---------------------------------------------------------------------------
    def leaf(self, scope):
        roll = self.rng.random()
        if roll < 0.5 and scope.scalars:
            return var(self.pick(scope.scalars))
        if roll < 0.62 and scope.arrays:
            return self.element(scope)
        return self.literal()

    def element(self, scope):
        name, high = self.pick(scope.arrays)
        counters = [loop.counter for loop in scope.loops
                    if loop.kind == "for" and loop.span and 0 <= loop.span[0] and loop.span[1] <= high]
        roll = self.rng.random()
        if roll < 0.5 and counters:
            index = var(self.pick(counters))
        elif roll < 0.95:
            index = lit(str(self.rng.randint(0, high)))
        else:
            index = self.number(scope, 1)
        return ("idx", name, index)

    def number(self, scope, depth):
        if depth <= 0 or self.chance(0.3):
            return self.leaf(scope)
        roll = self.rng.random()
        if roll < 0.72:
            op = self.weighted({"+": 30, "-": 18, "*": 15, "/": 5, "div": 8, "mod": 8, "and": 2, "or": 2,
                                "xor": 2, "shl": 2, "shr": 2, "^": 1})
            left = self.number(scope, depth - 1)
            if op in ("div", "mod", "/") and self.chance(0.5):
                right = lit(self.pick(DIVISORS))
            elif op in ("shl", "shr"):
                right = lit(self.pick(SHIFTS))
            else:
                right = self.number(scope, depth - 1)
            return bin_(op, left, right)
        if roll < 0.8:
            return ("un", "-", self.number(scope, depth - 1))
        if roll < 0.9 and scope.functions:
            name, params = self.pick(scope.functions)
            args = self.arguments(scope, params)
            if args is not None:
                return ("call", name, args)
        function = self.pick(["Abs", "Trunc", "Round", "Length"])
        return ("call", function, [self.number(scope, depth - 1)])

    def arguments(self, scope, params, avoid=()):
        """Arguments for a call; a variable passed by reference is passed
        once, so that no routine changes one of its own variables through
        another's name. None when there are too few variables."""
        references = [v for v in scope.assignable() if v not in avoid]
        self.rng.shuffle(references)
        args = []
        for _, by_reference in params:
            if by_reference:
                if not references:
                    return None
                args.append(var(references.pop()))
            else:
                args.append(self.number(scope, 1))
        return args

    def condition(self, scope, depth=2):
        roll = self.rng.random()
        if roll < 0.62 or depth <= 0:
            return bin_(self.pick(COMPARISONS), self.number(scope, 1), self.number(scope, 1))
        if roll < 0.8:
            return bin_(self.pick(["and", "or"]), self.condition(scope, depth - 1), self.condition(scope, depth - 1))
        if roll < 0.88:
            return ("un", "not", self.condition(scope, depth - 1))
        if roll < 0.92:
            return self.leaf(scope)
        return ("call", "Odd", [self.number(scope, 1)])

    # ---- statements ----------------------------------------------------------------------------
    def block(self, scope, depth, low, high):
        body = []
        for _ in range(self.rng.randint(low, high)):
            if self.budget <= 0 and body:
                break
            made = self.statement(scope, depth)
            body += made if isinstance(made, list) else [made]
        return body

    def statement(self, scope, depth):
        self.budget -= 1
        in_loop = bool(scope.loops)
        table = {"assign": 30, "accumulate": 18, "if": 10, "emit": 4 if in_loop else 8,
                 "for": 9 if depth < 3 else 0, "while": 5 if depth < 3 else 0, "repeat": 3 if depth < 3 else 0,
                 "case": 4, "try": 3, "finally": 1, "call": 3 if scope.functions else 0,
                 "break": 3 if in_loop else 0, "continue": 3 if in_loop and scope.loops[-1].continue_ok else 0,
                 "exit": 0 if scope.in_main else 1, "move": 6 if self.movable(scope) else 0,
                 "raise": 0.5, "shape": 10 if depth < 2 else 0}
        if self.budget < 0:
            for compound in ("for", "while", "repeat", "case", "try", "finally", "shape", "if"):
                table[compound] = 0
        if not scope.assignable():
            table["assign"] = table["accumulate"] = 0
        kind = self.weighted(table)
        return getattr(self, "statement_" + kind)(scope, depth)

    def target(self, scope):
        if scope.arrays and self.chance(0.2):
            return self.element(scope)
        return var(self.pick(scope.assignable()))

    def statement_assign(self, scope, depth):
        roll = self.rng.random()
        if roll < 0.12:
            value = self.condition(scope, 1)
        elif roll < 0.2:
            value = self.literal()
        else:
            value = self.number(scope, self.rng.randint(1, 3))
        return ("assign", self.target(scope), value)

    def statement_accumulate(self, scope, depth):
        # The shapes loops are made of: s := s + i, s := s + a[i] * 2, t := t + 'x'.
        target = self.target(scope)
        op = self.weighted({"+": 50, "-": 15, "*": 10, "/": 3, "div": 3, "mod": 3, "or": 2, "xor": 2})
        roll = self.rng.random()
        if roll < 0.4:
            amount = self.leaf(scope)
        elif roll < 0.43:
            amount = lit(self.pick(TEXTS))
        else:
            amount = self.number(scope, 1)
        return ("assign", target, bin_(op, target, amount))

    def statement_emit(self, scope, depth):
        if self.chance(0.15):
            return ("emit", ("call", KIND_OF, [self.leaf(scope)]))
        return ("emit", self.number(scope, 1) if self.chance(0.3) else self.leaf(scope))

    def statement_if(self, scope, depth):
        condition = self.condition(scope)
        then = self.block(scope, depth + 1, 1, 3)
        otherwise = self.block(scope, depth + 1, 1, 2) if self.chance(0.4) else None
        return ("if", condition, then, otherwise)

    def statement_case(self, scope, depth):
        value = self.number(scope, 1) if self.chance(0.5) else bin_("mod", self.leaf(scope), lit("4"))
        branches = []
        for _ in range(self.rng.randint(1, 4)):
            tests = [lit(str(self.rng.randint(-1, 4))) if self.chance(0.8) else self.leaf(scope)
                     for _ in range(self.rng.randint(1, 2))]
            branches.append((tests, self.block(scope, depth + 1, 1, 2)))
        otherwise = self.block(scope, depth + 1, 1, 2) if self.chance(0.5) else None
        return ("case", value, branches, otherwise)

    def statement_try(self, scope, depth):
        body = self.block(scope, depth + 1, 1, 3)
        handler = [("call", REPORT, [])] + (self.block(scope, depth + 1, 1, 1) if self.chance(0.3) else [])
        return ("try", body, handler)

    def statement_finally(self, scope, depth):
        body = self.block(scope, depth + 1, 1, 3)
        return ("finally", body, [("emit", lit("'finally'"))] + self.block(scope, depth + 1, 0, 1))

    def statement_call(self, scope, depth):
        name, params = self.pick(scope.functions)
        args = self.arguments(scope, params)
        if args is None:
            return self.statement_emit(scope, depth)
        if self.chance(0.5) and scope.assignable():
            return ("assign", var(self.pick(scope.assignable())), ("call", name, args))
        return ("call", name, args)

    def statement_break(self, scope, depth):
        return ("word", "Break")

    def statement_continue(self, scope, depth):
        return ("word", "Continue")

    def statement_exit(self, scope, depth):
        return ("word", "Exit")

    def statement_raise(self, scope, depth):
        return ("call", "Raise", [lit("'raised'")])

    # ---- loops ---------------------------------------------------------------------------------
    def counter_for(self, scope):
        candidates = scope.assignable()
        if COUNTER in candidates and self.chance(0.15):
            return COUNTER           # the global that Adv and Back move
        locals_first = [v for v in candidates if not v.startswith("g")]
        return self.pick(locals_first if locals_first and self.chance(0.75) else candidates)

    def start_value(self):
        """A loop's first value and whether it counts at the 64-bit edge."""
        kind = self.weighted({"small": 60, "edge32": 15, "edge64": 8, "double": 12, "big": 5})
        if kind == "small":
            return self.rng.randint(-3, 3), False
        if kind == "edge32":
            return self.pick([2147483640, 2147483645, -2147483650, -2147483645, 4294967290]), False
        if kind == "edge64":
            return self.pick([9223372036854775800, -9223372036854775805]), True
        if kind == "double":
            return self.pick([0.5, -1.5, 2.5, 1.25]), False
        return 1e16, True

    @staticmethod
    def number_text(value):
        if isinstance(value, float):
            return "1e16" if value == 1e16 else repr(value)
        return str(value)

    def stop_value(self, start, direction, turns):
        stop = start + direction * turns
        if isinstance(start, int):
            stop = max(min(stop, 2 ** 63 - 1), -2 ** 63)
        if isinstance(start, float) and start == 1e16:
            return bin_("+" if direction > 0 else "-", lit("1e16"), lit(str(turns)))
        return lit(self.number_text(stop))

    def statement_for(self, scope, depth):
        counter = self.counter_for(scope)
        start, big = self.start_value()
        turns = self.rng.randint(0, 12 if depth == 0 else 6)
        downto = self.chance(0.25)
        step = None
        direction = -1 if downto else 1
        if not downto and not big and self.chance(0.2):
            step = self.pick(["2", "3", "-1", "-2", "0.5", "1.5"])
            direction = -1 if step.startswith("-") else 1
        prologue = []
        stop = self.stop_value(start, direction, turns)
        if self.chance(0.3) and scope.assignable():
            # The limit in a variable that the body may change: the loop has
            # taken its value already.
            limit = self.pick([v for v in scope.assignable() if v != counter] or [counter])
            if limit != counter:
                prologue.append(("assign", var(limit), stop))
                stop = var(limit)
        if not big and self.chance(0.15):
            outer = [loop.counter for loop in scope.loops if loop.kind == "for" and not loop.big]
            if outer:
                start_expr = var(self.pick(outer))
                stop = bin_("+" if direction > 0 else "-", start_expr, lit(str(turns)))
            else:
                start_expr = lit(self.number_text(start))
        else:
            start_expr = lit(self.number_text(start))
        span = None
        if start_expr[0] == "lit" and stop[0] == "lit" and isinstance(start, int) and step in (None, "2", "3", "-1", "-2"):
            low, high = sorted((start, int(stop[1])))
            span = (low, high)
        loop = Loop("for", counter, direction, True, big, span=span)
        scope.loops.append(loop)
        # The limit in a variable is changed only by the assignment made
        # below: a loop inside would otherwise take it as its own counter or
        # limit, and that assignment, put anywhere in the body, could then
        # stand between the inner loop's setting and its start.
        limit_name = stop[1] if stop[0] == "var" else None
        guarded = {counter, limit_name} - scope.protected - {None}
        scope.protected |= guarded
        body = self.block(scope, depth + 1, 1, 4)
        if limit_name and self.chance(0.5):
            body.insert(self.rng.randint(0, len(body)), ("assign", stop, self.number(scope, 1)))
        scope.loops.pop()
        scope.protected -= guarded
        return self.wrap(prologue, ("for", counter, start_expr, stop, downto, step, body))

    @staticmethod
    def wrap(prologue, statement):
        return prologue + [statement]

    def loop_bounds(self, scope, counter):
        start, big = self.start_value()
        if big and start == 1e16:
            start = 9223372036854775800
        direction = 1 if self.chance(0.75) else -1
        turns = self.rng.randint(0, 10)
        stop = start + direction * turns
        if isinstance(start, int):
            stop = max(min(stop, 2 ** 63 - 1), -2 ** 63)
        return start, stop, direction, big

    def statement_while(self, scope, depth):
        return self.conditional_loop(scope, depth, "while")

    def statement_repeat(self, scope, depth):
        return self.conditional_loop(scope, depth, "repeat")

    def conditional_loop(self, scope, depth, kind):
        counter = self.counter_for(scope)
        start, stop, direction, big = self.loop_bounds(scope, counter)
        prologue = [assign(counter, lit(self.number_text(start)))]
        limit_name = None
        limit = lit(self.number_text(stop))
        others = [v for v in scope.assignable() if v != counter]
        if direction > 0 and LIMIT in others and self.chance(0.2):
            limit_name = LIMIT
        elif others and self.chance(0.35):
            limit_name = self.pick(others)
        if limit_name:
            prologue.append(assign(limit_name, limit))
            limit = var(limit_name)
        step = lit("1" if big or self.chance(0.7) else self.pick(["2", "0.5", "3"]))
        stepping = assign(counter, bin_("+" if direction > 0 else "-", var(counter), step))
        step_first = self.chance(0.4)
        # Strict tests where a step can overflow into a Double equal to the limit.
        if direction > 0:
            test = bin_("<" if big or self.chance(0.5) else "<=", var(counter), limit)
        else:
            test = bin_(">" if big or self.chance(0.5) else ">=", var(counter), limit)
        if self.chance(0.3):
            # while (i <= n) and (t = 0): a second condition that only ends it sooner.
            flag = [v for v in others if v != limit_name]
            if flag and self.chance(0.5):
                name = self.pick(flag)
                prologue.append(assign(name, lit("0")))
                extra = bin_("=", var(name), lit("0"))
            else:
                extra = self.condition(scope, 1)
            test = bin_("and", test, extra)
        loop = Loop(kind, counter, direction, step_first, big, limit_name)
        scope.loops.append(loop)
        scope.protected.add(counter)
        if limit_name:
            scope.protected.add(limit_name)
        body = self.block(scope, depth + 1, 1, 4)
        scope.loops.pop()
        scope.protected.discard(counter)
        if limit_name:
            scope.protected.discard(limit_name)
        body = [stepping] + body if step_first else body + [stepping]
        if kind == "while":
            return self.wrap(prologue, ("while", test, body))
        # repeat ... until: ends when its test is true.
        until = bin_(">=" if direction > 0 else "<=", var(counter), limit)
        if self.chance(0.3):
            until = bin_("or", until, self.condition(scope, 1))
        return self.wrap(prologue, ("repeat", body, until))

    def movable(self, scope):
        return any(loop.counter for loop in scope.loops)

    def statement_move(self, scope, depth):
        """A loop's counter or limit changed in its body or by a called
        routine, in a direction that still lets the loop end."""
        loop = self.pick([loop for loop in scope.loops if loop.counter])
        counter, direction = loop.counter, loop.direction
        if loop.limit and self.chance(0.35):
            if loop.limit == LIMIT and self.chance(0.5):
                return ("call", self.pick(["Grow", "Shrink"]), [])
            if self.chance(0.5):
                return assign(loop.limit, bin_("-" if direction > 0 else "+", var(loop.limit), lit("1")))
            return self.with_fuel([assign(loop.limit, bin_("+" if direction > 0 else "-", var(loop.limit), lit("2")))])
        roll = self.rng.random()
        amounts = ["0", "1", "2", "100"] if loop.big else ["0", "1", "2", "0.5", "100"]
        amount = self.pick(amounts)
        signed = amount if direction > 0 else "-" + amount
        if roll < 0.3:
            return assign(counter, bin_("+" if direction > 0 else "-", var(counter), lit(amount)))
        if roll < 0.5:
            return ("call", BUMP, [var(counter), lit(signed)])
        if roll < 0.65 and counter == COUNTER:
            return ("call", "Adv" if direction > 0 else "Back", [])
        if loop.big:
            return assign(counter, bin_("+" if direction > 0 else "-", var(counter), lit("1")))
        return self.with_fuel([assign(counter, bin_("-" if direction > 0 else "+", var(counter), lit("2")))])

    @staticmethod
    def with_fuel(statements):
        return ("if", bin_(">", var(FUEL), lit("0")), [plus(FUEL, lit("-1"))] + statements, None)

    # ---- shapes of ordinary programs -------------------------------------------------------------
    def statement_shape(self, scope, depth):
        shape = self.weighted({"crossing": 12, "comparisons": 6, "array_fill": 2, "bubble": 2, "search": 2, "calls": 3,
                               "case_loop": 2, "double_sum": 2, "text_grow": 2, "divisions": 3, "nested": 2})
        return getattr(self, "shape_" + shape)(scope, depth)

    def two_names(self, scope):
        names = scope.assignable()
        if len(names) < 3:
            return None
        return self.rng.sample(names, 3)

    def accumulator_start(self):
        return lit(self.pick(["0", "0", "2147483600", "-2147483600", "9223372036854775000", "0.5", "'s'",
                              "1e308", "4611686018427387904"]))

    def shape_crossing(self, scope, depth):
        """A loop whose accumulator crosses an edge partway: 2^31 or 2^63
        either way (Integer into Int64 into Double), zero, or the largest
        Double (an overflow error on some turn), in the loop shapes people
        write, with operands of every kind."""
        names = self.two_names(scope)
        if not names:
            return self.statement_assign(scope, depth)
        s, i, t = names
        turns = self.rng.randint(0, 60)
        edge = self.pick(["2^31", "-2^31", "2^63", "-2^63", "zero", "double", "product", "product64"])
        step = self.rng.randint(1, 3)
        margin = step * self.rng.randint(0, turns + 2)
        if edge == "2^31":
            start, op, amount = 2 ** 31 - margin, "+", step
        elif edge == "-2^31":
            start, op, amount = -2 ** 31 + margin, "-", step
        elif edge == "2^63":
            start, op, amount = 2 ** 63 - 1 - margin, "+", step
        elif edge == "-2^63":
            start, op, amount = -2 ** 63 + margin, self.pick(["-", "+"]), step
            amount = -step if op == "+" else step
        elif edge == "zero":
            start, op, amount = margin, "-", step
        elif edge == "double":
            start, op, amount = "1.7e308", "*", self.pick(["1.5", "2", "1.01"])
        elif edge == "product":
            start, op, amount = self.pick([2, 3, -3, 7]), "*", self.pick([2, 3, -2, 5])
        else:
            start, op, amount = self.pick([3037000499, -3037000499, 4294967296]), "*", self.pick([2, -1, 3])
        start_text = str(start)
        # The amount as written, as a variable, or as another kind of the same number.
        form = self.weighted({"literal": 30, "variable": 25, "counter": 15, "double": 8, "int64": 6,
                              "text": 4, "boolean": 2})
        amount_text = str(amount)
        prologue = [assign(s, lit(start_text))]
        if form == "variable":
            prologue.append(assign(t, lit(amount_text)))
            value = var(t)
        elif form == "counter" and op in ("+", "-"):
            value = var(i)
        elif form == "double" and "." not in amount_text:
            value = lit(amount_text + ".0")
        elif form == "int64":
            prologue.append(assign(t, bin_("-", bin_("+", lit(amount_text), lit("4294967296")), lit("4294967296"))))
            value = var(t)
        elif form == "text":
            value = lit(f"'{amount_text}'")
        elif form == "boolean" and op in ("+", "-"):
            value = lit("True")      # -1
        else:
            value = lit(amount_text)
        body_form = self.weighted({"plain": 40, "swapped": 10, "three": 12, "guarded": 12, "two": 14, "twice": 6})
        step_statement = assign(s, bin_(op, var(s), value))
        if body_form == "swapped" and op in ("+", "*"):
            step_statement = assign(s, bin_(op, value, var(s)))
        elif body_form == "three" and value != var(t):
            prologue.append(assign(t, self.pick([lit("0"), lit("1"), lit("0.5"), lit("2147483647")])))
            step_statement = assign(s, bin_("+", bin_(op, var(s), value), var(t)))
        body = [step_statement]
        if body_form == "guarded":
            body = [("if", bin_(self.pick([">", "<>", ">="]), var(i), lit("0")), body, None)]
        elif body_form == "two" and value != var(t):
            prologue.append(assign(t, lit("0")))
            body = [step_statement, plus(t, lit("1"))]
        elif body_form == "twice":
            body = [step_statement, step_statement]
        loop = self.weighted({"for": 50, "downto": 10, "while": 20, "while_and": 10, "repeat": 10})
        if loop == "for":
            low = self.rng.randint(-2, 2)
            statement = ("for", i, lit(str(low)), lit(str(low + turns)), False, None, body)
        elif loop == "downto":
            statement = ("for", i, lit(str(turns)), lit("1"), True, None, body)
        elif loop == "repeat":
            prologue.append(assign(i, lit("1")))
            statement = ("repeat", body + [plus(i, lit("1"))], bin_(">", var(i), lit(str(turns))))
        else:
            prologue.append(assign(i, lit("1")))
            test = bin_("<=", var(i), lit(str(turns)))
            if loop == "while_and":
                test = bin_("and", test, bin_("<>", var(s), lit("0")))
            statement = ("while", test, body + [plus(i, lit("1"))])
        return prologue + [statement, ("emit", var(s)), ("emit", ("call", KIND_OF, [var(s)])), ("emit", var(i))]

    def array_of(self, scope):
        return self.pick(scope.arrays) if scope.arrays else None

    def shape_array_fill(self, scope, depth):
        array = self.array_of(scope)
        names = self.two_names(scope)
        if not array or not names:
            return self.statement_assign(scope, depth)
        a, high = array
        i, j, s = names
        value = self.pick([bin_("*", var(i), var(i)), bin_("-", lit(str(high)), var(i)), bin_("*", var(i), lit("0.5")),
                           bin_("+", var(i), lit("2147483640")), bin_("mod", bin_("*", var(i), lit("7")), lit("5"))])
        product = bin_("+", var(s), bin_("*", ("idx", a, var(i)), ("idx", a, var(j))))
        statements = [("for", i, lit("0"), lit(str(high)), False, None, [("assign", ("idx", a, var(i)), value)]),
                      assign(s, lit("0")),
                      ("for", i, lit("0"), lit(str(high)), False, None,
                       [("for", j, lit("0"), lit(str(high)), False, None, [assign(s, product)])]),
                      ("emit", var(s))]
        return statements

    def shape_bubble(self, scope, depth):
        array = self.array_of(scope)
        names = self.two_names(scope)
        if not array or not names:
            return self.statement_assign(scope, depth)
        a, high = array
        i, j, t = names
        fill = self.pick([bin_("mod", bin_("*", var(i), lit("37")), lit("11")), bin_("-", lit("5"), var(i)),
                          bin_("/", var(i), lit("3")), bin_("*", var(i), lit("-1.5"))])
        swap = [assign(t, ("idx", a, var(j))), ("assign", ("idx", a, var(j)), ("idx", a, bin_("+", var(j), lit("1")))),
                ("assign", ("idx", a, bin_("+", var(j), lit("1"))), var(t))]
        inner = ("for", j, lit("0"), bin_("-", lit(str(high - 1)), var(i)), False, None,
                 [("if", bin_(">", ("idx", a, var(j)), ("idx", a, bin_("+", var(j), lit("1")))), swap, None)])
        statements = [("for", i, lit("0"), lit(str(high)), False, None, [("assign", ("idx", a, var(i)), fill)]),
                      ("for", i, lit("0"), lit(str(high - 1)), False, None, [inner]),
                      ("for", i, lit("0"), lit(str(high)), False, None, [("emit", ("idx", a, var(i)))])]
        return statements

    def shape_search(self, scope, depth):
        array = self.array_of(scope)
        names = self.two_names(scope)
        if not array or not names:
            return self.statement_assign(scope, depth)
        a, high = array
        i, key, _ = names
        statements = [("for", i, lit("0"), lit(str(high)), False, None,
                       [("assign", ("idx", a, var(i)), bin_("*", var(i), lit("3")))]),
                      assign(key, lit(self.pick(["0", "9", "12", "1000", "'x'", "4.5"]))),
                      assign(i, lit("0")),
                      ("while", bin_("and", bin_("<=", var(i), lit(str(high))), bin_("<>", ("idx", a, var(i)), var(key))),
                       [plus(i, lit("1"))]),
                      ("emit", var(i))]
        return statements

    def shape_calls(self, scope, depth):
        if not scope.functions:
            return self.statement_assign(scope, depth)
        names = self.two_names(scope)
        if not names:
            return self.statement_assign(scope, depth)
        i, s, _ = names
        name, params = self.pick(scope.functions)
        args = self.arguments(scope, params, avoid=(i, s))
        if args is None:
            return self.statement_assign(scope, depth)
        args = [a if a[0] == "var" and by_reference else self.pick([var(i), var(s), bin_("+", var(i), lit("1")),
                                                                     self.literal()])
                for a, (_, by_reference) in zip(args, params)]
        statements = [assign(s, self.accumulator_start()),
                      ("for", i, lit("1"), lit(str(self.rng.randint(0, 8))), False, None,
                       [assign(s, bin_("+", var(s), ("call", name, args)))]),
                      ("emit", var(s))]
        return statements

    def shape_case_loop(self, scope, depth):
        names = self.two_names(scope)
        if not names:
            return self.statement_assign(scope, depth)
        i, s, _ = names
        branches = [([lit("0")], [plus(s, var(i))]), ([lit("1"), lit("2")], [assign(s, bin_("-", var(s), lit("1")))]),
                    ([lit("3")], [assign(s, bin_("*", var(s), lit("2")))])]
        case = ("case", bin_("mod", var(i), lit("5")), branches, [plus(s, lit("0.5"))] if self.chance(0.5) else None)
        statements = [assign(s, self.accumulator_start()),
                      ("for", i, lit(str(self.rng.randint(-3, 0))), lit(str(self.rng.randint(0, 20))), False, None, [case]),
                      ("emit", var(s))]
        return statements

    def shape_double_sum(self, scope, depth):
        names = self.two_names(scope)
        if not names:
            return self.statement_assign(scope, depth)
        d, i, x = names
        term = self.pick([bin_("*", var(i), lit("0.5")), bin_("/", var(x), var(i)), bin_("*", var(x), lit("1e300")),
                          bin_("+", var(x), lit("0.1"))])
        statements = [assign(d, lit(self.pick(["0.0", "0", "1e308", "-1e308", "0.5"]))), assign(x, self.literal()),
                      ("for", i, lit(str(self.rng.randint(-2, 1))), lit(str(self.rng.randint(0, 20))), False, None,
                       [assign(d, bin_("+", var(d), term))]),
                      ("emit", var(d))]
        return statements

    def shape_text_grow(self, scope, depth):
        names = self.two_names(scope)
        if not names:
            return self.statement_assign(scope, depth)
        t, i, _ = names
        piece = self.pick([lit("'ab'"), var(i), ("call", "IntToStr", [var(i)]), lit("1")])
        grow = assign(t, bin_("+", var(t), piece) if self.chance(0.7) else bin_("+", piece, var(t)))
        statements = [assign(t, lit(self.pick(["''", "'x'", "0", "'7'"]))),
                      ("for", i, lit("1"), lit(str(self.rng.randint(0, 15))), False, None, [grow]),
                      ("emit", var(t)), ("emit", ("call", "Length", [var(t)]))]
        return statements

    def shape_divisions(self, scope, depth):
        names = self.two_names(scope)
        if not names:
            return self.statement_assign(scope, depth)
        x, i, r = names
        divisor = self.pick([var(i), lit("0"), lit("1"), lit("-1"), lit("7"), bin_("-", var(i), lit("2"))])
        op = self.pick(["div", "mod", "/"])
        statements = [assign(x, lit(self.pick(SMALL + EDGE32 + EDGE64 + ["-9223372036854775808", "7.5"]))),
                      assign(r, lit("0")),
                      ("for", i, lit(str(self.rng.randint(-2, 1))), lit(str(self.rng.randint(1, 4))), False, None,
                       [assign(r, bin_("+", var(r), bin_(op, var(x), divisor)))]),
                      ("emit", var(r))]
        return statements

    def shape_comparisons(self, scope, depth):
        """Comparisons inside loops between values of unlike kinds and at
        their edges: NaN, the infinities, an Int64 beside the Double next to
        it, text, Booleans, Null."""
        names = self.two_names(scope)
        if not names:
            return self.statement_assign(scope, depth)
        s, i, x = names
        values = ["9223372036854775807", "9.223372036854775807e18", "-9223372036854775808", "2147483647",
                  "2147483648.0", "0.1", "-0.0", "'12'", "'abc'", "True", "False", "Null", "Unassigned", "3"]
        if self.uses_math:
            values += ["NaN", "Infinity", "NegInfinity", "NaN", "Infinity"]
        compared = var(x)
        other = self.pick([var(i), lit(self.pick(values)), bin_("*", var(i), lit("0.5")), var(s)])
        test = bin_(self.pick(COMPARISONS), compared, other) if self.chance(0.7) else \
            bin_(self.pick(COMPARISONS), other, compared)
        body = [("if", test, [plus(s, lit("1"))], [plus(s, lit("100"))] if self.chance(0.3) else None)]
        if self.chance(0.3):
            body.append(assign(x, bin_(self.pick(["+", "-", "*", "/"]), var(x), lit(self.pick(["1", "0.5", "2"])))))
        prologue = [assign(s, lit("0")), assign(x, lit(self.pick(values)))]
        if self.chance(0.6):
            loop = ("for", i, lit(str(self.rng.randint(-2, 1))), lit(str(self.rng.randint(0, 8))), False, None, body)
        else:
            prologue.append(assign(i, lit("0")))
            loop = ("while", bin_("and", bin_("<", var(i), lit(str(self.rng.randint(0, 8)))), test),
                    [plus(i, lit("1"))] + body)
        return prologue + [loop, ("emit", var(s)), ("emit", var(x))]

    def shape_nested(self, scope, depth):
        names = self.two_names(scope)
        if not names:
            return self.statement_assign(scope, depth)
        i, j, s = names
        inner_body = self.pick([[plus(s, bin_("*", var(i), var(j)))],
                                [("if", bin_("=", var(j), var(i)), [("word", "Break")], None), plus(s, var(j))],
                                [("if", bin_("=", bin_("mod", var(j), lit("2")), lit("0")), [("word", "Continue")], None),
                                 plus(s, lit("1"))]])
        high = lit(str(self.rng.randint(0, 6)))
        inner = ("for", j, high, lit("1"), True, None, inner_body) if self.chance(0.3) else \
            ("for", j, lit("1"), high, False, None, inner_body)
        statements = [assign(s, self.accumulator_start()),
                      ("for", i, lit("1"), lit(str(self.rng.randint(0, 6))), False, None, [inner]),
                      ("emit", var(s))]
        return statements

    # ---- routines ------------------------------------------------------------------------------
    def parameters(self, count, by_reference_share):
        return [(f"p{i}", self.chance(by_reference_share)) for i in range(count)]

    def function(self, index, globals_, arrays, functions):
        params = self.parameters(self.rng.randint(1, 4), 0.25)
        local_names = [f"l{i}" for i in range(self.rng.randint(1, 3))]
        names = [p for p, _ in params] + local_names
        scope = Scope(names + ["Result"] + globals_, arrays, names + ["Result"], functions, True)
        self.budget = self.rng.randint(3, 8)
        body = [assign("Result", var(params[0][0]))]
        body += [assign(name, self.literal()) for name in local_names]
        body += self.block(scope, 1, 1, 4)
        if self.chance(0.3):
            body.insert(self.rng.randint(1, len(body)), ("if", self.condition(scope, 1), [("word", "Exit")], None))
        body.append(assign("Result", bin_(self.pick(["+", "-", "*"]), var("Result"), self.number(scope, 1))))
        return Routine(f"F{index}", True, params, local_names, [], body)

    def section(self, index, globals_, arrays, functions):
        params = self.parameters(self.rng.randint(0, 3), 0.3)
        local_names = [f"l{i}" for i in range(self.rng.randint(2, 5))]
        local_arrays = [(f"la{index}", self.rng.randint(3, 9))] if self.chance(0.4) else []
        names = [p for p, _ in params] + local_names
        writable = names + [g for g in globals_ if g not in (FUEL, DEPTH)]
        scope = Scope(names + globals_, arrays + local_arrays, writable, functions, False)
        self.budget = self.rng.randint(6, 16)
        body = [assign(name, self.literal() if self.chance(0.5) else lit(self.pick(SMALL))) for name in local_names]
        for name, high in local_arrays:
            body.append(("for", local_names[0], lit("0"), lit(str(high)), False, None,
                         [("assign", ("idx", name, var(local_names[0])), bin_("*", var(local_names[0]), lit("2")))]))
        body += self.block(scope, 0, 2, 6)
        body += [("emit", var(name)) for name in names if self.chance(0.5)]
        return Routine(f"Sec{index}", False, params, local_names, local_arrays, body)

    def runaway(self, globals_, arrays):
        """A routine that calls itself without end: the stack runs out, at a
        position that must not depend on how the machine runs."""
        is_function = self.chance(0.8)
        params = self.parameters(self.rng.randint(1, 3), 0.25)
        local_names = [f"l{i}" for i in range(self.rng.randint(0, 3))]
        names = [p for p, _ in params] + local_names
        writable = names + (["Result"] if is_function else [])
        scope = Scope(names + writable + [g for g in globals_ if g != FUEL], arrays, writable, [], is_function)
        body = [plus(DEPTH, lit("1"))]
        self.budget = 3
        for _ in range(self.rng.randint(0, 3)):
            body.append(self.pick([self.statement_assign, self.statement_accumulate])(scope, 2) if writable
                        else ("emit", lit("1")))
        if self.chance(0.2):
            counter = self.pick(local_names) if local_names else None
            if counter:
                body.append(("for", counter, lit("1"), lit("3"), False, None, [plus(DEPTH, lit("0"))]))
        args = [var(p) if by_reference else self.pick([bin_("+", var(p), lit("1")), var(p), self.number(scope, 1),
                                                        lit("'t'"), bin_("<", var(p), lit("2"))])
                for p, by_reference in params]
        call = ("call", "Deep", args)
        first = params[0][0]
        shapes = ["statement"]
        if is_function:
            shapes += ["result", "result_plus", "plus_result", "if", "while", "for", "emit", "element", "case",
                       "assign_local"]
        shape = self.pick(shapes)
        if shape == "statement":
            body.append(call)
        elif shape == "result":
            body.append(assign("Result", call))
        elif shape == "result_plus":
            body.append(assign("Result", bin_("+", call, lit("1"))))
        elif shape == "plus_result":
            body.append(assign("Result", bin_("*", var(first), call)))
        elif shape == "if":
            body.append(("if", bin_(">", call, lit("0")), [assign("Result", lit("1"))], None))
        elif shape == "while":
            body.append(("while", bin_("<", call, lit("0")), [assign("Result", lit("1"))]))
        elif shape == "for":
            loop_counter = local_names[0] if local_names else "Result"
            body.append(("for", loop_counter, lit("1"), call, False, None, [assign("Result", lit("1"))]))
        elif shape == "emit":
            body.append(("emit", call))
        elif shape == "element" and arrays:
            body.append(("assign", ("idx", arrays[0][0], lit("1")), call))
        elif shape == "case":
            body.append(("case", call, [([lit("1")], [assign("Result", lit("2"))])], None))
        else:
            target = local_names[0] if local_names else "Result"
            body.append(assign(target, bin_("-", call, var(first))))
            body.append(assign("Result", var(target)))
        return Routine("Deep", is_function, params, local_names, [], body)

    # ---- the program ---------------------------------------------------------------------------
    def program(self, header):
        globals_ = [COUNTER, LIMIT] + [f"g{i}" for i in range(2, 2 + self.rng.randint(1, 4))] + [FUEL, DEPTH]
        arrays = [(f"ga{i}", self.rng.randint(3, 12)) for i in range(self.rng.randint(0, 2))]
        routines = [report_routine(), kind_routine(),
                    Routine(BUMP, False, [("x", True), ("d", False)], [], [], [plus("x", var("d"))]),
                    Routine("Adv", False, [], [], [], [plus(COUNTER, lit("1"))]),
                    Routine("Back", False, [], [], [], [plus(COUNTER, lit("-1"))]),
                    Routine("Grow", False, [], [], [], [self.with_fuel([plus(LIMIT, lit("2"))])]),
                    Routine("Shrink", False, [], [], [], [plus(LIMIT, lit("-1"))])]
        functions = []
        for index in range(self.rng.randint(0, 3)):
            routine = self.function(index, globals_, arrays, list(functions))
            routines.append(routine)
            functions.append((routine.name, routine.params))
        sections = [self.section(index, globals_, arrays, functions) for index in range(self.rng.randint(1, 4))]
        routines += sections
        # The chance is drawn either way: without runaway recursion the rest
        # of a case stays the program it is with it.
        runaway = self.runaway(globals_, arrays) if self.chance(0.3) else None
        if not self.runaway_allowed:
            runaway = None
        if runaway:
            routines.append(runaway)

        main_locals = [f"m{i}" for i in range(4)]
        main = [assign(FUEL, lit(str(self.rng.randint(0, 6)))), assign(DEPTH, lit("0"))]
        main += [assign(g, self.literal()) for g in globals_ if g not in (FUEL, DEPTH)]
        for name, high in arrays:
            if self.chance(0.8):
                counter = main_locals[0]
                main.append(("for", counter, lit("0"), lit(str(high)), False, None,
                             [("assign", ("idx", name, var(counter)), self.pick(
                                 [var(counter), bin_("*", var(counter), lit("1.5")), var(counter),
                                  bin_("-", lit("2147483647"), var(counter)), lit("'7'")]))]))
        scope = Scope(main_locals + globals_, arrays, main_locals + [g for g in globals_ if g not in (FUEL, DEPTH)],
                      functions, False, in_main=True)
        protected_last = self.chance(0.7)
        for index, routine in enumerate(sections):
            # Main's own variables by reference, each once: a section's loop
            # over one of them then meets no other name for it.
            references = self.rng.sample(main_locals, len(main_locals))
            args = [var(references.pop()) if by_reference else self.number(scope, 1)
                    for _, by_reference in routine.params]
            call = ("call", routine.name, args)
            last = index == len(sections) - 1 and not runaway
            if last and not protected_last:
                main.append(call)
            else:
                main.append(("try", [call], [("call", REPORT, [])]))
            main += [("emit", var(g)) for g in globals_[:-2] if self.chance(0.3)]
        if self.chance(0.3):
            self.budget = 6
            main += self.block(scope, 0, 1, 3)
        if runaway:
            args = [var(self.pick(main_locals)) if by_reference else lit(self.pick(["1", "0.5", "'1'", "2147483647"]))
                    for _, by_reference in runaway.params]
            call = ("call", "Deep", args)
            if runaway.is_function and self.chance(0.5):
                call = ("emit", call)
            if protected_last:
                main.append(("try", [call], [("call", REPORT, [])]))
            else:
                main.append(call)
            main.append(("emit", var(DEPTH)))
        main += [("emit", var(g)) for g in globals_[:-2]]
        for name, _ in arrays:
            main.append(("emit", ("idx", name, lit("1"))))
        return Program(header, self.uses_math, globals_, arrays, routines, main_locals, main)


def generate(rng, header, runaway=True):
    return Generator(rng, runaway).program(header)


# ---- programs that Free Pascal runs the same -----------------------------------------------------
MODULUS = "1000003"   # every stored value stays below it in magnitude


class FpcScope:
    def __init__(self, scalars, writable, arrays, functions, can_exit):
        self.scalars = list(scalars)
        self.writable = list(writable)
        self.arrays = list(arrays)
        self.functions = list(functions)
        self.can_exit = can_exit
        self.loops = []           # (counter, continue_ok)

    def readable(self):
        return self.scalars + [counter for counter, _ in self.loops]


class FpcGenerator(Generator):
    """Integer programs on which the engine and Free Pascal agree: values
    stay far from overflow (each store is taken modulo MODULUS and no sum of
    products can pass 2^62), divisors are constants other than 0, indexes
    stay inside their arrays, for counters are neither changed nor read
    after their loop, routines with by-reference arguments are called only
    as statements (Free Pascal may evaluate operands in another order), and
    functions emit nothing."""

    def term(self, scope, products):
        roll = self.rng.random()
        if roll < 0.45 and scope.readable():
            return var(self.pick(scope.readable()))
        if roll < 0.6 and scope.arrays:
            return self.fpc_element(scope)
        if roll < 0.72 and products:
            left = var(self.pick(scope.readable())) if scope.readable() else lit("3")
            right = var(self.pick(scope.readable())) if scope.readable() and self.chance(0.5) else \
                lit(str(self.rng.randint(-99, 99)))
            return bin_("*", left, right)
        if roll < 0.8 and scope.functions:
            pure = [(name, params) for name, params in scope.functions if not any(ref for _, ref in params)]
            if pure:
                name, params = self.pick(pure)
                return ("call", name, [self.argument_leaf(scope) for _ in params])
        if roll < 0.88 and scope.readable():
            op = self.pick(["div", "mod"])
            return bin_(op, var(self.pick(scope.readable())), lit(self.pick(["1", "-1", "2", "3", "7", "-5", "10"])))
        return lit(str(self.rng.randint(-20, 99)))

    def argument_leaf(self, scope):
        """A value below MODULUS, as every argument is."""
        if scope.readable() and self.chance(0.7):
            return var(self.pick(scope.readable()))
        return lit(str(self.rng.randint(-20, 99)))

    def small(self, scope):
        """An expression below 4 * 10^12 in magnitude."""
        value = self.term(scope, True)
        for _ in range(self.rng.randint(0, 2)):
            value = bin_(self.pick(["+", "-"]), value, self.term(scope, False))
        if self.chance(0.1):
            value = ("un", "-", value)
        return value

    def stored(self, scope):
        value = self.small(scope)
        if value[0] in ("var", "lit"):
            return value
        return bin_("mod", value, lit(MODULUS))

    def fpc_element(self, scope):
        name, high = self.pick(scope.arrays)
        inside = [counter for counter, _ in scope.loops if counter.startswith(f"c{name}")]
        if inside:
            return ("idx", name, var(inside[-1]))
        if self.chance(0.6):
            return ("idx", name, lit(str(self.rng.randint(0, high))))
        size = lit(str(high + 1))
        index = bin_("mod", bin_("+", bin_("mod", self.term(scope, False), size), size), size)
        return ("idx", name, index)

    def fpc_condition(self, scope, depth=2):
        roll = self.rng.random()
        if roll < 0.7 or depth <= 0:
            return bin_(self.pick(COMPARISONS), self.small(scope), self.small(scope))
        if roll < 0.9:
            return bin_(self.pick(["and", "or"]), self.fpc_condition(scope, depth - 1),
                        self.fpc_condition(scope, depth - 1))
        return ("un", "not", self.fpc_condition(scope, depth - 1))

    def fpc_block(self, scope, depth, low, high):
        body = []
        for _ in range(self.rng.randint(low, high)):
            if self.budget <= 0 and body:
                break
            made = self.fpc_statement(scope, depth)
            body += made if isinstance(made, list) else [made]
        return body

    def fpc_statement(self, scope, depth):
        self.budget -= 1
        loops = scope.loops
        table = {"assign": 35, "element": 8 if scope.arrays else 0, "if": 12, "emit": 6, "for": 10 if depth < 3 else 0,
                 "while": 5 if depth < 3 else 0, "repeat": 3 if depth < 3 else 0, "case": 5,
                 "call": 5 if scope.functions else 0, "break": 3 if loops else 0,
                 "continue": 3 if loops and loops[-1][1] else 0, "exit": 1 if scope.can_exit else 0,
                 "array_loop": 4 if scope.arrays and depth < 3 else 0}
        if self.budget < 0:
            for compound in ("if", "for", "while", "repeat", "case", "array_loop"):
                table[compound] = 0
        kind = self.weighted(table)
        if kind == "assign":
            return assign(self.pick(scope.writable), self.stored(scope))
        if kind == "element":
            return ("assign", self.fpc_element(scope), self.stored(scope))
        if kind == "if":
            otherwise = self.fpc_block(scope, depth + 1, 1, 2) if self.chance(0.4) else None
            return ("if", self.fpc_condition(scope), self.fpc_block(scope, depth + 1, 1, 3), otherwise)
        if kind == "emit":
            if self.chance(0.25):
                return ("emit", bin_(self.pick(COMPARISONS), self.small(scope), self.small(scope)))
            return ("emit", var(self.pick(scope.readable())))
        if kind == "for":
            counter = f"c{depth}"
            low = self.rng.randint(-3, 4)
            high = low + self.rng.randint(-1, 10)
            downto = self.chance(0.3)
            scope.loops.append((counter, True))
            body = self.fpc_block(scope, depth + 1, 1, 4)
            scope.loops.pop()
            if downto:
                return ("for", counter, lit(str(high)), lit(str(low)), True, None, body)
            return ("for", counter, lit(str(low)), lit(str(high)), False, None, body)
        if kind == "array_loop":
            name, high = self.pick(scope.arrays)
            counter = f"c{name}{depth}"
            scope.loops.append((counter, True))
            body = self.fpc_block(scope, depth + 1, 1, 3)
            scope.loops.pop()
            return ("for", counter, lit("0"), lit(str(high)), False, None, body)
        if kind in ("while", "repeat"):
            counter = f"w{depth}"
            low = self.rng.randint(-3, 4)
            high = low + self.rng.randint(0, 10)
            step_first = self.chance(0.4)
            step = assign(counter, bin_("+", var(counter), lit(self.pick(["1", "1", "2"]))))
            scope.loops.append((counter, step_first))
            body = self.fpc_block(scope, depth + 1, 1, 4)
            extra = self.fpc_condition(scope, 1) if self.chance(0.3) else None
            scope.loops.pop()
            body = [step] + body if step_first else body + [step]
            start = assign(counter, lit(str(low)))
            if kind == "while":
                test = bin_("<", var(counter), lit(str(high)))
                return [start, ("while", bin_("and", test, extra) if extra else test, body)]
            until = bin_(">=", var(counter), lit(str(high)))
            return [start, ("repeat", body, bin_("or", until, extra) if extra else until)]
        if kind == "case":
            labels = self.rng.sample(range(-4, 5), self.rng.randint(1, 5))
            branches = []
            while labels:
                take = min(len(labels), self.rng.randint(1, 2))
                tests, labels = labels[:take], labels[take:]
                branches.append(([lit(str(t)) for t in tests], self.fpc_block(scope, depth + 1, 1, 2)))
            otherwise = self.fpc_block(scope, depth + 1, 1, 2) if self.chance(0.5) else None
            return ("case", bin_("mod", self.small(scope), lit("5")), branches, otherwise)
        if kind == "call":
            name, params = self.pick(scope.functions)
            references = self.rng.sample(scope.writable, len(scope.writable))
            args = []
            for _, by_reference in params:
                if by_reference:
                    if not references:
                        return assign(self.pick(scope.writable), self.stored(scope))
                    args.append(var(references.pop()))
                else:
                    args.append(self.stored(scope))
            if self.chance(0.5):
                return ("call", name, args)
            return assign(self.pick(scope.writable), ("call", name, args))
        if kind == "break":
            return ("word", "Break")
        if kind == "continue":
            return ("word", "Continue")
        return ("word", "Exit")

    def counters(self, arrays):
        return [f"c{d}" for d in range(3)] + [f"w{d}" for d in range(3)] + \
            [f"c{name}{d}" for name, _ in arrays for d in range(3)]

    def fpc_routine(self, name, is_function, globals_, arrays, functions):
        params = [(f"p{i}", self.chance(0.3)) for i in range(self.rng.randint(0 if not is_function else 1, 3))]
        local_names = [f"l{i}" for i in range(self.rng.randint(1, 3))]
        names = [p for p, _ in params] + local_names + (["Result"] if is_function else [])
        writable = names if is_function else names + globals_
        scope = FpcScope(names + globals_, writable, arrays, functions, True)
        self.budget = self.rng.randint(4, 12)
        body = [assign(n, lit(str(self.rng.randint(-9, 99)))) for n in local_names]
        if is_function:
            body.insert(0, assign("Result", var(params[0][0])))
            scope.arrays = []          # a function leaves the globals alone
        body += self.fpc_block(scope, 0, 2, 6)
        if is_function:
            body = [s for s in body if s[0] != "emit"]
            body.append(assign("Result", self.stored(scope)))
        else:
            body += [("emit", var(n)) for n in local_names]
        return Routine(name, is_function, params, local_names + self.counters(arrays), [], body)

    def fpc_program(self, header):
        globals_ = [f"g{i}" for i in range(self.rng.randint(2, 4))]
        arrays = [(f"ga{i}", self.rng.randint(3, 9)) for i in range(self.rng.randint(0, 2))]
        routines, functions = [], []
        for index in range(self.rng.randint(0, 2)):
            routine = self.fpc_routine(f"F{index}", True, globals_, arrays, functions)
            routines.append(routine)
            functions.append((routine.name, routine.params))
        sections = [self.fpc_routine(f"Sec{index}", False, globals_, arrays, functions)
                    for index in range(self.rng.randint(1, 3))]
        routines += sections
        main_locals = ["m0", "m1", "m2"] + self.counters(arrays)
        main = [assign(g, lit(str(self.rng.randint(-50, 500)))) for g in globals_]
        for name, high in arrays:
            main.append(("for", "c0", lit("0"), lit(str(high)), False, None,
                         [("assign", ("idx", name, var("c0")), bin_("-", bin_("*", var("c0"), var("c0")), lit("3")))]))
        main += [assign(m, lit("0")) for m in ("m0", "m1", "m2")]
        for routine in sections:
            references = ["m0", "m1", "m2"]
            self.rng.shuffle(references)
            args = [var(references.pop()) if ref else lit(str(self.rng.randint(-9, 99))) for _, ref in routine.params]
            main.append(("call", routine.name, args))
            main += [("emit", var(g)) for g in globals_]
        main += [("emit", var(m)) for m in ("m0", "m1", "m2")]
        return Program(header, False, globals_, arrays, routines, main_locals, main, typed=True)


def generate_for_fpc(rng, header):
    return FpcGenerator(rng).fpc_program(header)
