"""SQLite-backed state of the stand-in: accounts, firms, projects, parameters
and the record tables. Identifiers in SQL come from the schema only; every
value is a bound parameter.
"""

import datetime
import json
import random
import sqlite3
import string
import threading
import uuid

import schema
import sqlfilter
import textcipher


class RowError(ValueError):
    pass


def new_guid():
    return str(uuid.uuid4()).upper()


def now_text():
    return datetime.datetime.now().strftime("%Y-%m-%d %H:%M:%S")


def _digits(count):
    return "".join(random.choice(string.digits) for _ in range(count))


def _code5():
    return "".join(random.choice(string.ascii_uppercase + string.digits) for _ in range(5))


_ACCOUNT_SQL = """
CREATE TABLE members (guid TEXT PRIMARY KEY COLLATE NOCASE, email TEXT UNIQUE COLLATE NOCASE,
    password_hash TEXT, display_name TEXT, user_name TEXT, status TEXT, activation_code TEXT,
    confirm_code TEXT, ref_code TEXT COLLATE NOCASE, device_token TEXT, birth_date TEXT, gender TEXT,
    inviter TEXT, created TEXT);
CREATE TABLE firms (guid TEXT PRIMARY KEY COLLATE NOCASE, name TEXT, code TEXT UNIQUE COLLATE NOCASE);
CREATE TABLE projects (seq INTEGER PRIMARY KEY AUTOINCREMENT, guid TEXT UNIQUE COLLATE NOCASE,
    firm_guid TEXT COLLATE NOCASE, name TEXT, code TEXT COLLATE NOCASE, logo_url TEXT, report_html TEXT,
    report_description TEXT);
CREATE TABLE params (seq INTEGER PRIMARY KEY AUTOINCREMENT, project_guid TEXT COLLATE NOCASE,
    Module_Name TEXT, Param_Name TEXT, Value_Str TEXT, Value_Text TEXT, Value_Date TEXT, Value_Float TEXT,
    Value_Integer TEXT);
CREATE TABLE user_data (project_guid TEXT COLLATE NOCASE, member_guid TEXT COLLATE NOCASE,
    data_key TEXT COLLATE NOCASE, value TEXT);
CREATE TABLE game_data (command TEXT COLLATE NOCASE, data TEXT COLLATE NOCASE, rows TEXT);
CREATE TABLE uploads (stored_id TEXT PRIMARY KEY, firm_guid TEXT COLLATE NOCASE,
    project_guid TEXT COLLATE NOCASE, member_guid TEXT, file_name TEXT, link TEXT, size INTEGER, created TEXT);
CREATE TABLE mails (seq INTEGER PRIMARY KEY AUTOINCREMENT, project_guid TEXT, from_member TEXT,
    to_member TEXT, title TEXT, body TEXT, created TEXT);
CREATE TABLE project_errors (seq INTEGER PRIMARY KEY AUTOINCREMENT, project_guid TEXT, member_guid TEXT,
    text TEXT, created TEXT);
"""

# Tables the control API may read back whole.
READABLE_TABLES = {"members", "firms", "projects", "params", "user_data", "game_data", "uploads", "mails",
                   "project_errors"} | {t.sql_name for t in schema.STORAGE_TABLES.values()}

PARAM_COLUMNS = ["Module_Name", "Param_Name", "Value_Str", "Value_Text", "Value_Date", "Value_Float",
                 "Value_Integer"]


def _coerce(table, column, value):
    kind = table.types[column]
    if isinstance(value, (dict, list)):
        raise RowError("column %s holds a nested value" % column)
    if value is None or (isinstance(value, str) and value.strip() == "" and kind != schema.TEXT):
        return None
    if kind == schema.TEXT:
        if isinstance(value, bool):
            return "1" if value else "0"
        if isinstance(value, float) and value.is_integer():
            return str(int(value))
        return str(value)
    try:
        number = float(value) if not isinstance(value, bool) else float(int(value))
    except (TypeError, ValueError):
        raise RowError("column %s needs a number, not %r" % (column, value))
    if kind == schema.INT:
        if not number.is_integer():
            raise RowError("column %s needs a whole number, not %r" % (column, value))
        return int(number)
    return number


def _is_deleted_flag(value):
    return str(value).strip() in ("1", "1.0", "True", "true")


def _display_sources(table):
    """The list's display columns and the record columns they show."""
    if "MAINVIEW_TEXT" not in table.types:
        return []
    return [("MAINVIEW_TEXT", table.prefix + "_Name"), ("MAINVIEW_SUBTEXT", table.prefix + "_Code")]


def _follow_display_columns(table, stored, values):
    """An edited name or code shows in the list: a display column that showed the stored value
    (or nothing) shows the new one, unless the post gives the display column a value of its own."""
    for view, source in _display_sources(table):
        if source not in values or values.get(view, stored[view]) != stored[view]:
            continue
        if stored[view] in (None, "", stored[source]):
            values[view] = values[source]


class Store:
    def __init__(self, path):
        self._lock = threading.RLock()
        self._db = sqlite3.connect(path, check_same_thread=False, isolation_level=None)
        self._db.row_factory = sqlite3.Row
        # A test store: speed over durability.
        self._db.execute("PRAGMA synchronous=OFF")
        self._db.execute("PRAGMA journal_mode=MEMORY")
        self.aux = {}
        self.reset()

    # ------------------------------------------------------------------ basics
    def reset(self):
        with self._lock:
            rows = self._db.execute("SELECT name FROM sqlite_master WHERE type='table' "
                                    "AND name NOT LIKE 'sqlite_%'").fetchall()
            for row in rows:
                self._db.execute('DROP TABLE "%s"' % row["name"])
            self._db.executescript(_ACCOUNT_SQL)
            for table in schema.STORAGE_TABLES.values():
                cols = ", ".join('"%s" %s%s' % (name, kind, " COLLATE NOCASE" if kind == schema.TEXT else "")
                                 for name, kind in table.columns)
                self._db.execute('CREATE TABLE "%s" (seq INTEGER PRIMARY KEY AUTOINCREMENT, '
                                 '"Firm_GUID" TEXT COLLATE NOCASE, "Project_GUID" TEXT COLLATE NOCASE, '
                                 '"Rec_Member_GUID" TEXT COLLATE NOCASE, "Rec_UpMember_GUID" TEXT COLLATE NOCASE, '
                                 '%s)' % (table.sql_name, cols))
            self.aux = {"books": [], "ipinfo": {"ip": "127.0.0.1", "city": "Loopback", "org": "Stand-in"},
                        "push_keys": []}

    def query(self, sql, params=()):
        with self._lock:
            return [dict(r) for r in self._db.execute(sql, params).fetchall()]

    def read_table(self, name):
        if name not in READABLE_TABLES:
            raise KeyError(name)
        return self.query('SELECT * FROM "%s" ORDER BY rowid' % name)

    def transaction(self):
        store = self

        class _Tx:
            def __enter__(self):
                store._lock.acquire()
                store._db.execute("BEGIN")
                return store._db

            def __exit__(self, kind, value, tb):
                try:
                    store._db.execute("COMMIT" if kind is None else "ROLLBACK")
                finally:
                    store._lock.release()
                return False
        return _Tx()

    # --------------------------------------------------------------- accounts
    def member(self, guid=None, email=None):
        if guid is not None:
            rows = self.query("SELECT * FROM members WHERE guid=?", (guid,))
        else:
            rows = self.query("SELECT * FROM members WHERE email=?", (email.strip().lower(),))
        return rows[0] if rows else None

    def add_member(self, email, password, display_name="", status="active", guid=None, password_hash=None,
                   user_name=None, ref_code=None, device_token=None, activation_code=None):
        guid = guid or new_guid()
        email = email.strip().lower()
        with self._lock:
            self._db.execute(
                "INSERT INTO members (guid, email, password_hash, display_name, user_name, status, "
                "activation_code, ref_code, device_token, created) VALUES (?,?,?,?,?,?,?,?,?,?)",
                (guid, email, password_hash or textcipher.sha256_hex(password or ""), display_name,
                 user_name or email, status, activation_code or (_digits(6) if status == "pending" else None),
                 ref_code or _code5() + _code5(), device_token, now_text()))
        return guid

    def update_member(self, guid, **fields):
        with self._lock:
            for name, value in fields.items():
                if name not in ("password_hash", "status", "activation_code", "confirm_code", "display_name",
                                "birth_date", "gender", "inviter", "device_token"):
                    raise KeyError(name)
                self._db.execute('UPDATE members SET "%s"=? WHERE guid=?' % name, (value, guid))

    def new_code(self):
        return _digits(6)

    # --------------------------------------------------------- firms/projects
    def add_firm(self, name="", guid=None, code=None):
        guid = guid or new_guid()
        with self._lock:
            self._db.execute("INSERT INTO firms (guid, name, code) VALUES (?,?,?)", (guid, name, code or _code5()))
        return guid

    def add_project(self, firm, name="", guid=None, code=None, logo_url=None, report_html=None,
                    report_description=None):
        guid = guid or new_guid()
        with self._lock:
            self._db.execute("INSERT INTO projects (guid, firm_guid, name, code, logo_url, report_html, "
                             "report_description) VALUES (?,?,?,?,?,?,?)",
                             (guid, firm, name, code or _code5(), logo_url, report_html, report_description))
        return guid

    def project(self, firm, project):
        rows = self.query("SELECT * FROM projects WHERE guid=? AND firm_guid=?", (project, firm))
        return rows[0] if rows else None

    def project_by_invitation(self, code):
        firm_code, _, project_code = code.partition("-")
        rows = self.query("SELECT p.* FROM projects p JOIN firms f ON f.guid=p.firm_guid "
                          "WHERE f.code=? AND p.code=?", (firm_code, project_code))
        return rows[0] if rows else None

    def membership(self, member, project):
        rows = self.query('SELECT * FROM rec_members WHERE "Member_GUID"=? AND "Project_GUID"=? '
                          'AND COALESCE("Rec_Deleted",0)=0', (member, project))
        return rows[0] if rows else None

    def add_membership(self, project_row, member_guid, profile=0, code=None, phone=None, group=None):
        member = self.member(guid=member_guid)
        if member is None:
            raise RowError("no member %s" % member_guid)
        with self._lock:
            old = self.query('SELECT seq FROM rec_members WHERE "Member_GUID"=? AND "Project_GUID"=?',
                             (member_guid, project_row["guid"]))
            if old:
                self._db.execute('UPDATE rec_members SET "Rec_Deleted"=0, "Rec_UpDate"=? WHERE seq=?',
                                 (now_text(), old[0]["seq"]))
                return
            self._db.execute(
                'INSERT INTO rec_members ("Firm_GUID","Project_GUID","Rec_Member_GUID","Member_GUID",'
                '"Member_Code","Member_Name","Member_EMail","Member_Phone","Member_Group_GUID","Member_Profile",'
                '"MAINVIEW_TEXT","MAINVIEW_SUBTEXT","Rec_Date","Rec_Deleted") VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,0)',
                (project_row["firm_guid"], project_row["guid"], member_guid, member_guid,
                 code or member["ref_code"], member["display_name"], member["email"], phone, group, profile,
                 member["display_name"], member["email"], now_text()))

    def remove_membership(self, member, project):
        with self._lock:
            self._db.execute('UPDATE rec_members SET "Rec_Deleted"=1, "Rec_UpDate"=? WHERE "Member_GUID"=? '
                             'AND "Project_GUID"=?', (now_text(), member, project))

    def member_projects(self, member):
        return self.query('SELECT p.guid AS Project_GUID, p.firm_guid AS Firm_GUID, p.name AS Project_Name, '
                          'p.logo_url AS ProjectMetaFile_LINK FROM projects p JOIN rec_members m '
                          'ON m."Project_GUID"=p.guid WHERE m."Member_GUID"=? AND COALESCE(m."Rec_Deleted",0)=0 '
                          'ORDER BY p.seq', (member,))

    def project_member_guids(self, project):
        rows = self.query('SELECT "Member_GUID" FROM rec_members WHERE "Project_GUID"=? '
                          'AND COALESCE("Rec_Deleted",0)=0 ORDER BY seq', (project,))
        return [r["Member_GUID"] for r in rows]

    # ---------------------------------------------------------------- params
    def add_param(self, project, values):
        missing = [c for c in ("Module_Name", "Param_Name") if not values.get(c)]
        if missing:
            raise RowError("a parameter needs %s" % " and ".join(missing))
        row = [None if values.get(c) is None else str(values.get(c)) for c in PARAM_COLUMNS]
        with self._lock:
            self._db.execute("INSERT INTO params (project_guid, %s) VALUES (?,?,?,?,?,?,?,?)"
                             % ", ".join(PARAM_COLUMNS), [project] + row)

    def params(self, project, module="", param=""):
        sql = "SELECT %s FROM params WHERE project_guid=?" % ", ".join(PARAM_COLUMNS)
        args = [project]
        if module:
            sql += " AND Module_Name=? COLLATE NOCASE AND Param_Name=? COLLATE NOCASE"
            args += [module, param]
        rows = self.query(sql + " ORDER BY seq", args)
        for row in rows:
            for column in PARAM_COLUMNS:
                row[column] = "" if row[column] is None else row[column]
        return rows

    # ------------------------------------------------------------- user data
    def set_user_data(self, project, key, value, member=""):
        with self._lock:
            self._db.execute("DELETE FROM user_data WHERE project_guid=? AND member_guid=? AND data_key=?",
                             (project, member, key))
            self._db.execute("INSERT INTO user_data VALUES (?,?,?,?)", (project, member, key, value))

    def user_data(self, project, member, key):
        rows = self.query("SELECT value FROM user_data WHERE project_guid=? AND data_key=? "
                          "AND member_guid IN (?, '') ORDER BY member_guid DESC", (project, key, member))
        return rows[0]["value"] if rows else None

    # ------------------------------------------------------------- game data
    def add_game_data(self, command, data, rows):
        with self._lock:
            self._db.execute("INSERT INTO game_data VALUES (?,?,?)", (command, data, json.dumps(rows)))

    def game_data(self, command, data):
        rows = self.query("SELECT rows FROM game_data WHERE command=? AND data=?", (command, data))
        return json.loads(rows[0]["rows"]) if rows else []

    # ---------------------------------------------------------------- uploads
    def add_upload(self, stored_id, firm, project, member, file_name, link, size):
        with self._lock:
            self._db.execute("INSERT INTO uploads VALUES (?,?,?,?,?,?,?,?)",
                             (stored_id, firm, project, member, file_name, link, size, now_text()))

    def log(self, table, values):
        if table not in ("mails", "project_errors"):
            raise KeyError(table)
        with self._lock:
            names = ", ".join(values)
            self._db.execute("INSERT INTO %s (%s, created) VALUES (%s, ?)"
                             % (table, names, ", ".join("?" * len(values))), list(values.values()) + [now_text()])

    # ---------------------------------------------------------------- records
    def _select_list(self, table):
        parts = []
        for name in table.output_columns():
            if name in ("Rec_IsRecordOwner", "Rec_IsRecordModifier"):
                source = "Rec_Member_GUID" if name == "Rec_IsRecordOwner" else "Rec_UpMember_GUID"
                parts.append('CASE WHEN "%s"=:caller THEN 1 ELSE 0 END AS "%s"' % (source, name))
            elif name in table.output_aliases:
                parts.append('"%s" AS "%s"' % (table.output_aliases[name], name))
            else:
                parts.append('"%s"' % name)
        return ", ".join(parts)

    def structure_row(self, table):
        empty = {schema.TEXT: "", schema.REAL: 0.0, schema.INT: 0}
        return {name: empty[table.column_type(name)] for name in table.output_columns()}

    def select(self, table, firm, project, caller, condition=None, extra="", extra_params=(), order=None,
               limit=None, columns=None):
        """Rows of one project, deleted rows left out, under a parsed filter."""
        condition = condition or sqlfilter.Filter()
        sql = 'SELECT %s FROM "%s" WHERE "Firm_GUID"=:firm AND "Project_GUID"=:project ' \
              'AND COALESCE("Rec_Deleted",0)=0' % (self._select_list(table), table.sql_name)
        params = {"firm": firm, "project": project, "caller": caller}
        # Positional parameters of the parsed filter become named ones.
        bound = list(extra_params) + list(condition.params)
        where = " AND ".join(p for p in (extra, condition.where) if p)
        counter = iter(range(len(bound)))
        where = "".join(("(:p%d)" % next(counter)) if ch == "?" else ch for ch in where)
        for index, value in enumerate(bound):
            params["p%d" % index] = value
        if where:
            sql += " AND (%s)" % where
        order_terms = order if order is not None else (condition.order or ['"%s"' % c if c != "seq" else "seq"
                                                                          for c in table.order_by])
        sql += " ORDER BY " + ", ".join(order_terms)
        if limit is not None:
            sql += " LIMIT %d" % int(limit)
        rows = self.query(sql, params)
        if columns is not None:
            rows = [{c: r[c] for c in columns} for r in rows]
        return rows

    def row_by_key(self, table, project, key):
        rows = self.query('SELECT * FROM "%s" WHERE "Project_GUID"=? AND "%s"=?' % (table.sql_name, table.key),
                          (project, key))
        return rows[0] if rows else None

    def upsert(self, table, firm, project, member, rows, seeding=False):
        """Insert, update or mark deleted each row; all or nothing. Returns the last key.

        A seed states what the cloud holds, so it may give the columns the cloud
        keeps itself (schema.SERVER_COLUMNS); a post never sets them."""
        if not isinstance(rows, list):
            rows = [rows]
        if not rows:
            raise RowError("no rows to post")
        table = schema.STORAGE_TABLES[table.storage]
        last_key = None
        with self.transaction() as db:
            for index, row in enumerate(rows):
                if not isinstance(row, dict):
                    raise RowError("row %d is not an object" % (index + 1))
                last_key = self._upsert_row(db, table, firm, project, member, row, seeding)
            self._after_upsert(db, table, project)
        return last_key

    def _upsert_row(self, db, table, firm, project, member, row, seeding):
        # Every posted value by stored column; a column may come under its own name and an alias.
        candidates = {}
        for name, value in sorted(row.items(), key=lambda item: item[0] not in table.types):
            real = table.resolve_input(name)
            if real is None or real == "Rec_Deleted" or (real in schema.SERVER_COLUMNS and not seeding):
                continue
            candidates.setdefault(real, []).append(_coerce(table, real, value))
        key = next((str(v).strip() for v in candidates.pop(table.key, []) if v and str(v).strip()), "")
        stored = None
        if key:
            stored = db.execute('SELECT * FROM "%s" WHERE "Project_GUID"=? AND "%s"=?'
                                % (table.sql_name, table.key), (project, key)).fetchone()
        existing = stored["seq"] if stored else None
        values = {}
        for real, posted in candidates.items():
            # A row read back carries both names; the one the client edited is the one that changed.
            changed = [v for v in posted if stored is None or v != stored[real]]
            values[real] = changed[0] if changed else posted[0]
        stamp = now_text()
        if _is_deleted_flag(row.get("Rec_Deleted", "")):
            if existing is None:
                raise RowError("no %s %r to delete" % (table.word, key))
            stamps = {"Rec_Deleted": 1, "Rec_UpDate": stamp} if "Rec_UpDate" in table.types else {"Rec_Deleted": 1}
            sets = ", ".join('"%s"=?' % c for c in stamps)
            db.execute('UPDATE "%s" SET %s, "Rec_UpMember_GUID"=? WHERE seq=?' % (table.sql_name, sets),
                       list(stamps.values()) + [member, existing])
            return key
        if table.word == "PollexAnswers":
            values["Member_GUID"] = member
        if existing is not None:
            if "Rec_UpDate" in table.types:
                values["Rec_UpDate"] = stamp
            _follow_display_columns(table, stored, values)
            sets = ", ".join('"%s"=?' % c for c in values) + ', "Rec_UpMember_GUID"=?'
            db.execute('UPDATE "%s" SET %s WHERE seq=?' % (table.sql_name, sets),
                       list(values.values()) + [member, existing])
        else:
            if table.update_only:
                raise RowError("%s %r does not exist" % (table.word, key))
            key = key or new_guid()
            values[table.key] = key
            if "Rec_Date" in table.types:
                values.setdefault("Rec_Date", stamp)
            values["Rec_Deleted"] = 0
            for view, source in _display_sources(table):
                values.setdefault(view, values.get(source))
            names = ["Firm_GUID", "Project_GUID", "Rec_Member_GUID"] + list(values)
            db.execute('INSERT INTO "%s" (%s) VALUES (%s)' % (table.sql_name, ", ".join('"%s"' % n for n in names),
                                                             ", ".join("?" * len(names))),
                       [firm, project, member] + list(values.values()))
        images = table.prefix + "_Images_List"
        if images in table.types and values.get(images):
            self._attach_images(db, table, firm, project, member, key, values[images])
        return key

    def _attach_images(self, db, table, firm, project, member, key, text):
        """Turn the posted picture list into the record's metafiles."""
        kept = []
        for entry in (e.strip() for e in text.split(",")):
            if not entry or entry == "000":
                continue
            upload = db.execute("SELECT * FROM uploads WHERE stored_id=? AND project_guid=?",
                                (entry, project)).fetchone()
            if upload is not None:
                guid = new_guid()
                db.execute('INSERT INTO rec_metafiles ("Firm_GUID","Project_GUID","Rec_Member_GUID",'
                           '"MetaFile_GUID","MetaFile_Module","MetaFile_Record_GUID","MetaFile_Name",'
                           '"MetaFile_LINK","MetaFile_Size","Upload_Date","Member_GUID","Rec_Deleted") '
                           'VALUES (?,?,?,?,?,?,?,?,?,?,?,0)',
                           (firm, project, member, guid, table.word.upper(), key, entry, upload["link"],
                            upload["size"], now_text(), member))
                kept.append(guid)
            else:
                kept.append(entry)
        db.execute('UPDATE rec_metafiles SET "MetaFile_ID"=seq WHERE "MetaFile_ID" IS NULL')
        metafiles = db.execute('SELECT seq, "MetaFile_GUID", "MetaFile_ID", "MetaFile_LINK" FROM rec_metafiles '
                               'WHERE "Project_GUID"=? AND "MetaFile_Record_GUID"=? AND COALESCE("Rec_Deleted",0)=0 '
                               'ORDER BY seq', (project, key)).fetchall()
        first_link = None
        for meta in metafiles:
            if meta["MetaFile_GUID"] in kept or str(meta["MetaFile_ID"]) in kept:
                first_link = first_link or meta["MetaFile_LINK"]
            else:
                db.execute('UPDATE rec_metafiles SET "Rec_Deleted"=1 WHERE seq=?', (meta["seq"],))
        db.execute('UPDATE "%s" SET "MetaFile_LINK"=? WHERE "Project_GUID"=? AND "%s"=?'
                   % (table.sql_name, table.key), (first_link, project, key))

    def _after_upsert(self, db, table, project):
        """Fill the numbers and links that the cloud keeps itself."""
        if table.word == "PollexQuestions":
            db.execute('UPDATE rec_pollexquestions SET "Question_ID"=seq WHERE "Question_ID" IS NULL')
            db.execute('UPDATE rec_pollexquestions SET "Question_Matrix_ID"=(SELECT p."Question_ID" FROM '
                       'rec_pollexquestions p WHERE p."Question_GUID"=rec_pollexquestions."Question_Matrix_GUID" '
                       'AND p."Project_GUID"=rec_pollexquestions."Project_GUID") WHERE "Project_GUID"=? '
                       'AND COALESCE("Question_Matrix_GUID",\'\')<>\'\'', (project,))
            db.execute('UPDATE rec_pollexquestions SET "Question_Matrix_GUID"=(SELECT p."Question_GUID" FROM '
                       'rec_pollexquestions p WHERE p."Question_ID"=rec_pollexquestions."Question_Matrix_ID" '
                       'AND p."Project_GUID"=rec_pollexquestions."Project_GUID") WHERE "Project_GUID"=? '
                       'AND COALESCE("Question_Matrix_GUID",\'\')=\'\' AND "Question_Matrix_ID" IS NOT NULL',
                       (project,))
        elif table.word in ("PollexChoices", "PollexAnswers"):
            question = "Choice_Question_GUID" if table.word == "PollexChoices" else "Answer_Question_GUID"
            db.execute('UPDATE "%s" SET "Pollex_GUID"=(SELECT q."Pollex_GUID" FROM rec_pollexquestions q '
                       'WHERE q."Question_GUID"="%s"."%s" AND q."Project_GUID"="%s"."Project_GUID") '
                       'WHERE "Project_GUID"=? AND COALESCE("Pollex_GUID",\'\')=\'\''
                       % (table.sql_name, table.sql_name, question, table.sql_name), (project,))
            if table.word == "PollexChoices":
                db.execute('UPDATE rec_pollexchoices SET "Choice_ID"=seq WHERE "Choice_ID" IS NULL')
        elif table.word == "MetaFiles":
            db.execute('UPDATE rec_metafiles SET "MetaFile_ID"=seq WHERE "MetaFile_ID" IS NULL')
