"""Handlers of the stored procedures, chosen by procedure name.

Each handler receives the caller's context and the argument texts of the
command and returns a list of row objects (the reply is their JSON array).
Refusals that a stored procedure itself would give come back as a row with a
non-positive Result_ID; malformed calls raise ProcedureError.
"""

import json
import re

import fixtures
import schema
import sqlfilter
import store as store_module

CLOUD_PREFIX = "PrgProc_QD_Cloud_"


class ProcedureError(ValueError):
    def __init__(self, status, message):
        super().__init__(message)
        self.status = status


def result(result_id, description, guid=None):
    row = {"Result_ID": result_id}
    if guid is not None:
        row["Result_GUID"] = guid
    row["Result_Description"] = description
    return [row]


class Context:
    def __init__(self, store, member, base_url):
        self.store = store
        self.member = member          # the token's "User" claim
        self.base_url = base_url
        self.project = None           # set by the common block check

    # ---- argument blocks
    def check_session(self, text):
        if text != self.member:
            raise ProcedureError(403, "the session argument is not the signed-in member")

    def member_block(self, args):
        if args[0] != "":
            raise ProcedureError(400, "the first argument must be the empty text")
        self.check_session(args[1])

    def common_block(self, args):
        """'' , session , firm , project: the caller must be a member of the project."""
        self.member_block(args)
        self.project = self.store.project(args[2], args[3])
        if self.project is None:
            return result(-3, "Project not found")
        if self.store.membership(self.member, self.project["guid"]) is None:
            return result(-3, "Not a member of this project")
        return None

    def profile(self):
        row = self.store.membership(self.member, self.project["guid"])
        return row["Member_Profile"] or 0 if row else 0


HANDLERS = {}


def procedure(name, arity):
    def register(function):
        HANDLERS[name] = (arity, function)
        return function
    return register


def run(ctx, call):
    name = call.procedure
    if name not in HANDLERS:
        raise ProcedureError(404, "unknown procedure %s" % name)
    arity, function = HANDLERS[name]
    if len(call.arguments) != arity:
        raise ProcedureError(400, "%s takes %d arguments, not %d" % (name, arity, len(call.arguments)))
    return function(ctx, call.texts)


def with_project(function):
    def guarded(ctx, args):
        refusal = ctx.common_block(args)
        return refusal if refusal is not None else function(ctx, args)
    return guarded


# --------------------------------------------------------------- member calls
@procedure(CLOUD_PREFIX + "ListOfMemberProjects", 2)
def list_member_projects(ctx, args):
    ctx.member_block(args)
    return ctx.store.member_projects(ctx.member)


@procedure(CLOUD_PREFIX + "ListOfMemberInfo", 2)
def list_member_info(ctx, args):
    ctx.member_block(args)
    member = ctx.store.member(guid=ctx.member)
    return [{"Member_GUID": member["guid"], "DisplayName": member["display_name"],
             "UserName": member["user_name"], "EMail": member["email"]}]


@procedure("PrgProc_QD_GetMemberProfile", 2)
def get_member_profile(ctx, args):
    ctx.check_session(args[0])
    if args[1] != "":
        raise ProcedureError(400, "the second argument must be the empty text")
    member = ctx.store.member(guid=ctx.member)
    return [{"Member_GUID": member["guid"], "UserName": member["user_name"],
             "DisplayName": member["display_name"], "EMail": member["email"]}]


@procedure("PrgProc_QD_DelMember", 2)
def delete_member(ctx, args):
    ctx.member_block(args)
    ctx.store.update_member(ctx.member, status="deleted")
    for row in ctx.store.member_projects(ctx.member):
        ctx.store.remove_membership(ctx.member, row["Project_GUID"])
    return result(1, "Account deleted")


_INVITATION = re.compile(r"^[A-Z0-9]{5}-[A-Z0-9]{5}$")


@procedure(CLOUD_PREFIX + "DoMemberActivationRequest", 4)
def join_project(ctx, args):
    ctx.member_block(args)
    code = args[2].strip().upper()
    if not _INVITATION.match(code):
        return result(-1, "Invitation code must be XXXXX-YYYYY")
    project = ctx.store.project_by_invitation(code)
    if project is None:
        return result(0, "No project with this invitation code")
    if ctx.store.membership(ctx.member, project["guid"]) is not None:
        return result(-2, "Already a member of this project", project["guid"])
    ctx.store.add_membership(project, ctx.member)
    return result(1, "Joined", project["guid"])


@procedure(CLOUD_PREFIX + "DoMember_NotifyInfo", 4)
def notify_info(ctx, args):
    if args[0] != "":
        raise ProcedureError(400, "the first argument must be the empty text")
    member = ctx.store.member(guid=args[1].strip())
    if member is None:
        return result(0, "Member not found")
    if not member["device_token"]:
        return result(0, "No device token for this member")
    return [{"Member_GUID": member["guid"], "Notify_Device_Token": member["device_token"]}]


# -------------------------------------------------------------- project calls
@procedure(CLOUD_PREFIX + "ListOfFirmProjectReports", 4)
@with_project
def project_reports(ctx, args):
    if ctx.project["report_html"]:
        return [{"HTML": ctx.project["report_html"]}]
    return [{"Description": ctx.project["report_description"] or "No report for this project"}]


@procedure(CLOUD_PREFIX + "ListOfFirmProjectParams", 6)
@with_project
def project_params(ctx, args):
    return ctx.store.params(ctx.project["guid"], args[4].strip(), args[5].strip())


@procedure(CLOUD_PREFIX + "GetFirmProjectUserData", 5)
@with_project
def project_user_data(ctx, args):
    key = args[4].strip()
    stored = ctx.store.user_data(ctx.project["guid"], ctx.member, key)
    if stored is not None:
        return [{"RESULT_DATA": stored}]
    if key.lower() == "userguid":
        return [{"RESULT_DATA": ctx.member, "Member_Profile": ctx.profile()}]
    if key.lower() == "allusersguid":
        return [{"RESULT_DATA": ";".join(ctx.store.project_member_guids(ctx.project["guid"]))}]
    return []


@procedure(CLOUD_PREFIX + "ServiceGameEngineGetData", 6)
@with_project
def game_engine_data(ctx, args):
    return ctx.store.game_data(args[4], args[5])


@procedure(CLOUD_PREFIX + "DoMemberActivationRemovedSelf", 4)
@with_project
def leave_project(ctx, args):
    ctx.store.remove_membership(ctx.member, ctx.project["guid"])
    return result(1, "Left the project", ctx.project["guid"])


@procedure(CLOUD_PREFIX + "DoMemberSendMailNoReplay", 7)
@with_project
def send_mail(ctx, args):
    target = args[6].strip()
    if ctx.store.membership(target, ctx.project["guid"]) is None:
        return result(0, "The addressee is not a member of this project")
    ctx.store.log("mails", {"project_guid": ctx.project["guid"], "from_member": ctx.member,
                            "to_member": target, "title": args[4], "body": args[5]})
    return result(1, "Mail queued")


@procedure(CLOUD_PREFIX + "DoMemberIncludeToProjectInApp", 5)
@with_project
def include_member(ctx, args):
    if ctx.profile() != 1:
        return result(-1, "Only a project manager can include members")
    target = args[4].strip()
    if ctx.store.member(guid=target) is None:
        return result(0, "Member not found")
    ctx.store.add_membership(ctx.project, target)
    return result(1, "Member included", target)


@procedure(CLOUD_PREFIX + "AddedProjectErrorUpdate", 5)
@with_project
def project_error(ctx, args):
    ctx.store.log("project_errors", {"project_guid": ctx.project["guid"], "member_guid": ctx.member,
                                     "text": args[4]})
    return result(1, "Error stored")


@procedure(CLOUD_PREFIX + "ListOfFirmProjectSQLSelect", 5)
@with_project
def sql_select(ctx, args):
    tables = {}
    for table in schema.TABLES:
        for word in table.words:
            tables.setdefault(word, table)
    try:
        select = sqlfilter.parse_select(args[4].strip(), tables)
    except sqlfilter.FilterError as error:
        return result(-1, "Select refused: %s" % error)
    return ctx.store.select(select.table, ctx.project["firm_guid"], ctx.project["guid"], ctx.member,
                            select.filter, limit=select.top, columns=select.columns)


# ----------------------------------------------------------- list procedures
def _list(table, ctx, first, text):
    store, firm, project = ctx.store, ctx.project["firm_guid"], ctx.project["guid"]
    first = first.strip()
    if first == fixtures.STRUCTURE_FILTER:
        return [store.structure_row(table)]
    ascending = ['"%s" ASC' % c if c != "seq" else "seq ASC" for c in table.order_by]
    descending = [t.replace(" ASC", " DESC") for t in ascending]
    try:
        if first in ("PRIOR_REC", "NEXT_REC"):
            current = store.row_by_key(table, project, text.strip()) if text.strip() else None
            if current is None:
                return []
            before = first == "PRIOR_REC"
            return store.select(table, firm, project, ctx.member, None,
                                extra='seq %s ? AND COALESCE("Rec_Reference_GUID",\'\')=?' % ("<" if before else ">"),
                                extra_params=[current["seq"], current["Rec_Reference_GUID"] or ""],
                                order=["seq DESC" if before else "seq ASC"], limit=1)
        condition = sqlfilter.parse_filter(text, table)
        if first in ("FIRST_REC", "LAST_REC"):
            return store.select(table, firm, project, ctx.member, condition,
                                order=ascending if first == "FIRST_REC" else descending, limit=1)
        if first:
            return store.select(table, firm, project, ctx.member, condition,
                                extra='"%s"=?' % table.key, extra_params=[first])
        return store.select(table, firm, project, ctx.member, condition)
    except sqlfilter.FilterError as error:
        return result(-1, "Filter refused: %s" % error)


def _register_list(table):
    @with_project
    def handler(ctx, args):
        return _list(table, ctx, args[4], args[5])
    HANDLERS[CLOUD_PREFIX + table.list_procedure] = (6, handler)


for _table in schema.TABLES:
    if _table.list_procedure and _table.word != "MetaFiles":
        _register_list(_table)


@procedure(CLOUD_PREFIX + "ListOfFirmProjectMetaFiles", 7)
@with_project
def list_metafiles(ctx, args):
    table = schema.BY_WORD["metafiles"]
    module, record, text = args[4].strip(), args[5].strip(), args[6]
    conditions, params = [], []
    if module:
        conditions.append('"MetaFile_Module"=?')
        params.append(module)
    if record:
        conditions.append('"MetaFile_Record_GUID"=?')
        params.append(record)
    try:
        condition = sqlfilter.parse_filter(text, table)
    except sqlfilter.FilterError as error:
        return result(-1, "Filter refused: %s" % error)
    return ctx.store.select(table, ctx.project["firm_guid"], ctx.project["guid"], ctx.member, condition,
                            extra=" AND ".join(conditions), extra_params=params)


# --------------------------------------------------------- insert procedures
def _member_rows_allowed(ctx, rows):
    """A member edits his own project profile; a manager edits anyone's and the profiles."""
    if ctx.profile() == 1:
        return None
    for row in rows if isinstance(rows, list) else [rows]:
        if not isinstance(row, dict):
            continue
        for key in ("Member_Profile", "PMember_Profile"):
            row.pop(key, None)
        target = row.get("PMember_GUID", row.get("Member_GUID", ""))
        if str(target).strip().lower() != ctx.member.lower():
            return result(-1, "Only a project manager can change other members")
    return None


def _register_insert(table):
    @with_project
    def handler(ctx, args):
        try:
            rows = json.loads(args[4])
        except ValueError as error:
            return result(-1, "The record is not JSON: %s" % error)
        if table.word == "Members":
            refusal = _member_rows_allowed(ctx, rows)
            if refusal is not None:
                return refusal
        try:
            key = ctx.store.upsert(table, ctx.project["firm_guid"], ctx.project["guid"], ctx.member, rows)
        except store_module.RowError as error:
            return result(-1 if "no rows" not in str(error) else 0, str(error))
        return result(1, "Saved", key)
    HANDLERS[CLOUD_PREFIX + table.insert_procedure] = (5, handler)


for _table in schema.TABLES:
    if _table.insert_procedure:
        _register_insert(_table)
