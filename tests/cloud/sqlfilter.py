"""Strict reader of the filter texts that list calls carry.

The runtime sends T-SQL fragments as filters ("1=1 ORDER BY Item_Name DESC",
"Pollex_GUID='..' AND ISNULL(PollexQuestions.Rec_Deleted,0)=0"). They are never
run: this module reads a small grammar into a tree and writes a new SQLite
condition from it, with every literal bound as a parameter and every column
checked against the table. Anything outside the grammar is refused.

    filter    := [condition] [ORDER BY order {, order}]
    condition := conj {OR conj}
    conj      := neg {AND neg}
    neg       := NOT neg | "(" condition ")" | predicate
    predicate := operand (cmp operand | IS [NOT] NULL | [NOT] LIKE operand)
    operand   := ISNULL "(" column "," literal ")" | column | literal
    column    := name ["." name]
    literal   := 'text' | N'text' | [-]number | NULL
    order     := column [ASC | DESC]
    select    := SELECT [TOP n] (* | column {, column}) FROM name [WHERE condition] [ORDER BY ...]
"""

import re


class FilterError(ValueError):
    pass


_TOKEN = re.compile(r"""
    (?P<space>\s+)
  | (?P<string>[Nn]?'(?:[^']|'')*')
  | (?P<number>\d+(?:\.\d+)?)
  | (?P<name>[A-Za-z_][A-Za-z0-9_]*)
  | (?P<op><>|!=|<=|>=|[=<>(),.*-])
""", re.VERBOSE)

KEYWORDS = {"AND", "OR", "NOT", "IS", "NULL", "LIKE", "ORDER", "BY", "ASC", "DESC", "ISNULL",
            "SELECT", "TOP", "FROM", "WHERE"}


def tokenize(text):
    tokens, pos = [], 0
    while pos < len(text):
        match = _TOKEN.match(text, pos)
        if not match:
            raise FilterError("unexpected character %r at %d" % (text[pos], pos))
        kind, value = match.lastgroup, match.group()
        pos = match.end()
        if kind == "space":
            continue
        if kind == "string":
            value = value[value.index("'") + 1:-1].replace("''", "'")
        elif kind == "name" and value.upper() in KEYWORDS:
            kind, value = "kw", value.upper()
        tokens.append((kind, value))
    return tokens


class Filter:
    """A condition and an order as SQLite text over quoted stored columns."""

    def __init__(self, where="", params=(), order=()):
        self.where = where
        self.params = list(params)
        self.order = list(order)


class _Parser:
    def __init__(self, text, table):
        self.tokens = tokenize(text)
        self.pos = 0
        self.table = table
        self.params = []

    # -- token helpers
    def peek(self, offset=0):
        index = self.pos + offset
        return self.tokens[index] if index < len(self.tokens) else (None, None)

    def take(self):
        token = self.peek()
        self.pos += 1
        return token

    def accept(self, kind, value=None):
        token = self.peek()
        if token[0] == kind and (value is None or token[1] == value):
            self.pos += 1
            return True
        return False

    def expect(self, kind, value=None):
        if not self.accept(kind, value):
            raise FilterError("expected %s at token %d, found %r" % (value or kind, self.pos, self.peek()[1]))

    def at_end(self):
        return self.pos >= len(self.tokens)

    # -- grammar
    def column(self):
        kind, first = self.take()
        if kind != "name":
            raise FilterError("expected a column name, found %r" % first)
        name = first
        if self.accept("op", "."):
            kind, second = self.take()
            if kind != "name":
                raise FilterError("expected a column name after %r." % first)
            if first.lower() not in self.table.words:
                raise FilterError("unknown table %r" % first)
            name = second
        real = self.table.resolve(name)
        if real is None:
            raise FilterError("unknown column %r" % name)
        return '"%s"' % real

    def literal(self):
        kind, value = self.peek()
        if kind == "string":
            self.pos += 1
            self.params.append(value)
            return "?"
        negative = self.accept("op", "-")
        kind, value = self.peek()
        if kind == "number":
            self.pos += 1
            number = float(value) if "." in value else int(value)
            self.params.append(-number if negative else number)
            return "?"
        if not negative and self.accept("kw", "NULL"):
            return "NULL"
        raise FilterError("expected a literal, found %r" % value)

    def operand(self):
        if self.accept("kw", "ISNULL"):
            self.expect("op", "(")
            column = self.column()
            self.expect("op", ",")
            fallback = self.literal()
            self.expect("op", ")")
            return "COALESCE(%s, %s)" % (column, fallback)
        if self.peek()[0] == "name":
            return self.column()
        return self.literal()

    def predicate(self):
        left = self.operand()
        if self.accept("kw", "IS"):
            negated = self.accept("kw", "NOT")
            self.expect("kw", "NULL")
            return "%s IS %sNULL" % (left, "NOT " if negated else "")
        negated = self.accept("kw", "NOT")
        if self.accept("kw", "LIKE"):
            return "%s %sLIKE %s" % (left, "NOT " if negated else "", self.operand())
        if negated:
            raise FilterError("NOT must come before a predicate or LIKE")
        kind, op = self.take()
        if kind != "op" or op not in ("=", "<>", "!=", "<", ">", "<=", ">="):
            raise FilterError("expected a comparison, found %r" % op)
        return "%s %s %s" % (left, "<>" if op == "!=" else op, self.operand())

    def negation(self):
        if self.accept("kw", "NOT"):
            return "NOT (%s)" % self.negation()
        if self.peek() == ("op", "("):
            self.pos += 1
            inner = self.condition()
            self.expect("op", ")")
            return "(%s)" % inner
        return self.predicate()

    def conjunction(self):
        parts = [self.negation()]
        while self.accept("kw", "AND"):
            parts.append(self.negation())
        return " AND ".join(parts)

    def condition(self):
        parts = [self.conjunction()]
        while self.accept("kw", "OR"):
            parts.append(self.conjunction())
        return " OR ".join(parts) if len(parts) == 1 else "(" + ") OR (".join(parts) + ")"

    def order(self):
        terms = []
        while True:
            column = self.column()
            if self.accept("kw", "DESC"):
                direction = "DESC"
            else:
                self.accept("kw", "ASC")
                direction = "ASC"
            terms.append("%s %s" % (column, direction))
            if not self.accept("op", ","):
                return terms

    def filter_tail(self):
        where = ""
        if not self.at_end() and self.peek() != ("kw", "ORDER"):
            where = self.condition()
        order = []
        if self.accept("kw", "ORDER"):
            self.expect("kw", "BY")
            order = self.order()
        if not self.at_end():
            raise FilterError("unexpected %r after the filter" % self.peek()[1])
        return Filter(where, self.params, order)


def parse_filter(text, table):
    return _Parser(text, table).filter_tail()


class Select:
    def __init__(self, table, columns, top, condition):
        self.table = table
        self.columns = columns      # None for all output columns
        self.top = top
        self.filter = condition


def parse_select(text, tables_by_word):
    """Read "SELECT [TOP n] cols FROM word [WHERE ..] [ORDER BY ..]"."""
    tokens = tokenize(text)
    parser = _Parser("", None)
    parser.tokens = tokens
    parser.expect("kw", "SELECT")
    top = None
    if parser.accept("kw", "TOP"):
        kind, value = parser.take()
        if kind != "number" or "." in value:
            raise FilterError("TOP needs a whole number")
        top = int(value)
    names = None
    if not parser.accept("op", "*"):
        names = []
        while True:
            kind, value = parser.take()
            if kind != "name":
                raise FilterError("expected a column name in the select list")
            names.append(value)
            if not parser.accept("op", ","):
                break
    parser.expect("kw", "FROM")
    kind, word = parser.take()
    if kind != "name" or word.lower() not in tables_by_word:
        raise FilterError("unknown table %r" % word)
    parser.table = tables_by_word[word.lower()]
    columns = None
    if names is not None:
        columns = []
        outputs = {c.lower(): c for c in parser.table.output_columns()}
        for name in names:
            if name.lower() not in outputs:
                raise FilterError("unknown column %r" % name)
            columns.append(outputs[name.lower()])
    if parser.accept("kw", "WHERE"):
        if parser.at_end() or parser.peek() == ("kw", "ORDER"):
            raise FilterError("WHERE needs a condition")
    elif not parser.at_end() and parser.peek() != ("kw", "ORDER"):
        raise FilterError("unexpected %r after the table name" % parser.peek()[1])
    return Select(parser.table, columns, top, parser.filter_tail())
