"""Strict reader of decrypted stored-procedure commands.

Accepted forms, and nothing else:

    EXEC <db>..[<procedure>] <args>     db is one of the known database names, any case
    EXEC <procedure> <args>
    args := literal {"," literal}       blanks around the commas are allowed
    literal := '<text>' | N'<text>'     a quote inside the text is written twice

The text is only read; it is never handed to a database.
"""

import re

import fixtures


class CommandError(ValueError):
    pass


class Argument:
    def __init__(self, text, national):
        self.text = text
        self.national = national

    def __repr__(self):
        return ("N" if self.national else "") + "'" + self.text.replace("'", "''") + "'"


class Call:
    def __init__(self, database, procedure, arguments):
        self.database = database
        self.procedure = procedure
        self.arguments = arguments

    @property
    def texts(self):
        return [a.text for a in self.arguments]


_HEAD = re.compile(r"EXEC\s+(?:(?P<db>[A-Za-z_][A-Za-z0-9_]*)\.\.\[(?P<bracketed>[A-Za-z0-9_]+)\]"
                   r"|(?P<plain>[A-Za-z_][A-Za-z0-9_]*))(?=\s|$)")
_LITERAL = re.compile(r"\s*(?P<n>N?)'(?P<body>(?:[^']|'')*)'\s*", re.DOTALL)


def parse_command(text):
    head = _HEAD.match(text)
    if not head:
        raise CommandError("command does not start with EXEC and a procedure name")
    database = head.group("db")
    if database is not None and database.lower() not in fixtures.DATABASE_NAMES:
        raise CommandError("unknown database %r" % database)
    procedure = head.group("bracketed") or head.group("plain")
    pos = head.end()
    arguments = []
    if text[pos:].strip():
        while True:
            literal = _LITERAL.match(text, pos)
            if not literal:
                raise CommandError("argument %d is not a quoted literal" % (len(arguments) + 1))
            arguments.append(Argument(literal.group("body").replace("''", "'"), bool(literal.group("n"))))
            pos = literal.end()
            if pos == len(text):
                break
            if text[pos] != ",":
                raise CommandError("unexpected %r after argument %d" % (text[pos], len(arguments)))
            pos += 1
    return Call(database, procedure, arguments)
