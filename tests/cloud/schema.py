"""Record tables of the stand-in: names, columns and their JSON types.

Column order is data: the runtime builds its dataset fields in the order of the
first row's members, so rows are always written in the order given here.
"""

TEXT, REAL, INT = "TEXT", "REAL", "INTEGER"

# Columns every template record carries after its own ones.
VIEW_COLUMNS = ["MAINVIEW_TEXT", "MAINVIEW_SUBTEXT", "MAINVIEW_TOPTEXT", "MAINVIEW_CENTERTEXT",
                "MAINVIEW_BOTTOMTEXT", "MAINVIEW_IMAGE", "MAINVIEW_FOOTERTEXT"]

# Columns the stand-in fills itself; values posted for them are ignored (a seed may state them).
SERVER_COLUMNS = {"Rec_Date", "Rec_UpDate", "MetaFile_LINK", "Rec_IsTopUserModified"}


class Table:
    def __init__(self, word, prefix, columns, kind=None, list_procedure=None, insert_procedure=None,
                 storage=None, words=(), filter_aliases=None, output_aliases=None, input_aliases=None,
                 order_by=None, with_rights=False, update_only=False):
        self.word = word
        self.prefix = prefix
        self.key = prefix + "_GUID"
        self.columns = columns                      # [(name, type)] stored and shown
        self.kind = kind
        self.list_procedure = list_procedure
        self.insert_procedure = insert_procedure
        self.storage = storage or word              # tables sharing rows (views) share storage
        self.words = {w.lower() for w in (word,) + tuple(words)}
        self.filter_aliases = filter_aliases or {}
        self.output_aliases = output_aliases or {}
        self.input_aliases = input_aliases or {}
        self.order_by = order_by or ["seq"]
        self.with_rights = with_rights              # rows tell the caller whether he owns them
        self.update_only = update_only
        self.types = dict(columns)

    @property
    def sql_name(self):
        return "rec_" + self.storage.lower()

    def output_columns(self):
        names = [name for name, _ in self.columns] + list(self.output_aliases)
        if self.with_rights:
            names += ["Rec_IsRecordOwner", "Rec_IsRecordModifier"]
        return names

    def column_type(self, name):
        real = self.output_aliases.get(name, self.filter_aliases.get(name, name))
        if name in ("Rec_IsRecordOwner", "Rec_IsRecordModifier"):
            return INT
        return self.types.get(real, TEXT)

    def resolve(self, name):
        """Map a column name of a filter (any case) to its stored column, or None."""
        lowered = name.lower()
        for real, _ in self.columns:
            if real.lower() == lowered:
                return real
        for alias, real in {**self.output_aliases, **self.filter_aliases}.items():
            if alias.lower() == lowered:
                return real
        return None

    def resolve_input(self, name):
        if name in self.types:
            return name
        return self.input_aliases.get(name)


def _record(prefix, own, images=True):
    cols = [(prefix + "_GUID", TEXT), (prefix + "_Code", TEXT), (prefix + "_Name", TEXT)] + own
    cols += [("Rec_Reference_GUID", TEXT), ("Rec_Date", TEXT), ("Rec_UpDate", TEXT),
             ("Rec_Location", TEXT), ("Rec_UpLocation", TEXT)]
    if images:
        cols += [(prefix + "_Images_List", TEXT)]
    cols += [("MetaFile_LINK", TEXT)] + [(c, TEXT) for c in VIEW_COLUMNS]
    cols += [("Rec_IsTopUserModified", INT), ("Rec_Deleted", INT)]
    return cols


def _texts(*names):
    return [(n, TEXT) for n in names]


_THREAD_LINKS = ["TType", "Item", "Group", "Product", "Task", "Customer", "Employee", "Master", "Activity",
                 "Pollex", "Member"]
_THREAD_OWN = ([("Thread_%s_GUID" % k, TEXT) for k in _THREAD_LINKS]
               + [("Thread_Date", TEXT), ("Thread_Quantity", REAL), ("Thread_Piece", REAL), ("Thread_Price", REAL),
                  ("Thread_Discount", REAL), ("Thread_Amount", REAL), ("Thread_Total_Factor", REAL),
                  ("Thread_Value_Str", TEXT), ("Thread_Value_Text", TEXT), ("Thread_Value_Float", REAL),
                  ("Thread_Value_Integer", INT), ("Thread_Value_Date", TEXT), ("Thread_Value_Start_Date", TEXT),
                  ("Thread_Value_End_Date", TEXT), ("Thread_Img_GUID", TEXT)])
# Thread lists are filtered by the linked record's own GUID column ("Item_GUID = '..'").
_THREAD_FILTER_ALIASES = {"%s_GUID" % k: "Thread_%s_GUID" % k for k in _THREAD_LINKS}
# Member_GUID of a thread list is the thread's author, not the linked member.
_THREAD_FILTER_ALIASES["Member_GUID"] = "Rec_Member_GUID"
# The selected-records part of a thread post names the type link Thread_Type_GUID.
_THREAD_INPUT_ALIASES = {"Thread_Type_GUID": "Thread_TType_GUID"}

_MEMBER_OWN = _texts("Member_EMail", "Member_Phone", "Member_Group_GUID") + [("Member_Profile", INT)]
# The member list reads Member_* columns, the profile page PMember_* ones: rows carry both.
_MEMBER_ALIASES = {"P" + name: name for name, _ in
                   [("Member_GUID", TEXT), ("Member_Code", TEXT), ("Member_Name", TEXT)] + _MEMBER_OWN
                   if name != "Member_Profile"}


TABLES = [
    Table("Items", "Item", _record("Item", _texts("Item_Group_GUID")), 1,
          "ListOfFirmProjectItems", "InsertUpdatePItem", with_rights=True),
    Table("Products", "Product", _record("Product", [
        ("Product_Price", REAL), ("Product_Price1", REAL), ("Product_Price2", REAL), ("Product_Price3", REAL),
        ("Product_Price4", REAL), ("Product_Balance_Quantity", REAL), ("Product_Balance_Piece", REAL),
        ("Product_Group_GUID", TEXT), ("Product_Description", TEXT)]), 2,
        "ListOfFirmProjectProducts", "InsertUpdatePProduct", with_rights=True),
    Table("Customers", "Customer", _record("Customer", _texts(
        "Customer_FirstName", "Customer_LastName", "Customer_Group_GUID", "Customer_Address",
        "Customer_Gender")), 3, "ListOfFirmProjectCustomers", "InsertUpdatePCustomer", with_rights=True),
    Table("Tasks", "Task", _record("Task", _texts(
        "Task_SubName", "Task_Category_ID", "Task_SubCategory_ID", "Task_Description", "Task_Group_GUID",
        "Task_Priorty", "Task_Assigned_Employee_GUID", "Task_Status", "Task_SubStatus", "Task_SendEmail",
        "Task_DateCreated", "Task_DateDue", "Task_DateCompleted")), 4,
        "ListOfFirmProjectTasks", "InsertUpdatePTask", with_rights=True),
    Table("Employees", "Employee", _record("Employee", _texts(
        "Employee_FirstName", "Employee_LastName", "Employee_Adress", "Employee_Gender",
        "Employee_Group_GUID")), 5, "ListOfFirmProjectEmployees", "InsertUpdatePEmployee", with_rights=True),
    Table("Threads", "Thread", _record("Thread", _THREAD_OWN), 6,
          "ListOfFirmProjectThreads", "InsertUpdatePThread", filter_aliases=_THREAD_FILTER_ALIASES,
          input_aliases=_THREAD_INPUT_ALIASES, with_rights=True),
    Table("TTypes", "TType", _record("TType", _texts("TType_Group_GUID")), 7,
          "ListOfFirmProjectTTypes", "InsertUpdatePTType", words=("Types",), with_rights=True),
    Table("Members", "Member", _record("Member", _MEMBER_OWN, images=False), 8,
          "ListOfFirmProjectMembers", "InsertUpdatePMember", output_aliases=_MEMBER_ALIASES,
          input_aliases=_MEMBER_ALIASES, update_only=True),
    Table("Groups", "Group", _record("Group", []), 9,
          "ListOfFirmProjectGroups", "InsertUpdatePGroup", with_rights=True),
    Table("Masters", "Master", _record("Master", _texts(
        "Master_EMail", "Master_Group_GUID", "Master_Adress", "Master_Mobile_Phone", "Master_Description",
        "Master_DocumentNote")), 10, "ListOfFirmProjectMasters", "InsertUpdatePMaster", with_rights=True),
    Table("Activities", "Activity", _record("Activity", _texts(
        "Activity_SubName", "Activity_Group_GUID", "Activity_Description", "Activity_Priorty")), 11,
        "ListOfFirmProjectActivities", "InsertUpdatePActivity", with_rights=True),
    Table("ThreadDetails", "Detail", _record("Detail", _texts(
        "Detail_Value_Str", "Detail_Group_ID", "Detail_Value_Text", "Detail_Status", "Detail_Thread_GUID")), 12,
        "ListOfFirmProjectThreadDetails", "InsertUpdatePThreadDetail", with_rights=True),
    Table("ThreadsView", "Thread", _record("Thread", _THREAD_OWN), 14,
          "ListOfFirmProjectThreadsView", None, storage="Threads", words=("Threads",),
          filter_aliases=_THREAD_FILTER_ALIASES,
          output_aliases={"Pollex_GUID": "Thread_Pollex_GUID", "Member_GUID": "Rec_Member_GUID"},
          with_rights=True),
    Table("Pollexs", "Pollex", _record("Pollex", [
        ("Pollex_Limit", INT), ("Pollex_Limit_Type", INT), ("Pollex_QuestionLock_Type", INT)]), 15,
        "ListOfFirmProjectPollexs", "InsertUpdatePPollex", with_rights=True),
    Table("PollexQuestions", "Question", [
        ("Question_GUID", TEXT), ("Question_ID", INT), ("Pollex_GUID", TEXT), ("Question_Order", INT),
        ("Question_Type", INT), ("Question_Matrix_GUID", TEXT), ("Question_Matrix_ID", INT),
        ("Question_Description", TEXT), ("Question_SyntaxStyleID", INT), ("Question_Image", TEXT),
        ("Question_Required", INT), ("Question_RightChoice_ID", INT), ("Rec_Deleted", INT)],
        list_procedure="ListOfFirmProjectPollexQuestions", order_by=["Question_Order", "seq"]),
    Table("PollexChoices", "Choice", [
        ("Choice_GUID", TEXT), ("Choice_ID", INT), ("Pollex_GUID", TEXT), ("Choice_Question_GUID", TEXT),
        ("Choice_Name", TEXT), ("Choice_Description", TEXT), ("Choice_Type", INT), ("Rec_Deleted", INT)],
        list_procedure="ListOfFirmProjectPollexChoices"),
    Table("PollexAnswers", "Answer", [
        ("Answer_GUID", TEXT), ("Pollex_GUID", TEXT), ("Answer_Question_GUID", TEXT),
        ("Answer_Choice_GUID", TEXT), ("Answer_Thread_GUID", TEXT), ("Answer_Value_Text", TEXT),
        ("Answer_Value_Str", TEXT), ("Answer_Value_Integer", TEXT), ("Answer_Value_Float", REAL),
        ("Answer_Value_Date", TEXT), ("Member_GUID", TEXT), ("Rec_Date", TEXT), ("Rec_Deleted", INT)],
        list_procedure="ListOfFirmProjectPollexAnswers", insert_procedure="InsertUpdatePPollexAnswer",
        filter_aliases={"Thread_GUID": "Answer_Thread_GUID"}),
    Table("MetaFiles", "MetaFile", [
        ("MetaFile_GUID", TEXT), ("MetaFile_ID", INT), ("MetaFile_Module", TEXT),
        ("MetaFile_Record_GUID", TEXT), ("MetaFile_Name", TEXT), ("MetaFile_LINK", TEXT),
        ("MetaFile_Size", INT), ("Upload_Date", TEXT), ("Member_GUID", TEXT), ("Rec_Deleted", INT)],
        list_procedure="ListOfFirmProjectMetaFiles", order_by=["seq"]),
]

BY_WORD = {t.word.lower(): t for t in TABLES}
BY_LIST_PROCEDURE = {t.list_procedure: t for t in TABLES if t.list_procedure}
BY_INSERT_PROCEDURE = {t.insert_procedure: t for t in TABLES if t.insert_procedure}
STORAGE_TABLES = {t.storage: t for t in TABLES if t.storage == t.word}


def table_for_seed(name):
    """Seed files name tables by word ("Items", "THREADS", "PollexQuestions")."""
    for table in TABLES:
        if name.lower() in table.words:
            return STORAGE_TABLES[table.storage]
    raise KeyError("unknown record table %r" % name)
