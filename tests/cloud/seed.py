"""Loading a seed (a JSON object) into the store and the served folders.

    {
      "members":  [{"email", "password", "display_name", "status", "guid", "ref_code",
                    "device_token", "user_name", "activation_code"}],
      "firms":    [{"guid", "name", "code"}],
      "projects": [{"guid", "firm", "name", "code", "logo_url", "report_html", "report_description",
                    "members":   [{"member", "profile", "code", "phone", "group"}],
                    "params":    [{"Module_Name", "Param_Name", "Value_Str", "Value_Text", "Value_Date",
                                   "Value_Float", "Value_Integer"}],
                    "units":     [{"name", "text"}],
                    "records":   {"<table word>": [row, ...]},
                    "user_data": [{"key", "value", "member"}]}],
      "books":     [{"id", "title", "subtitle", "authors"}],
      "ipinfo":    {"ip", "city", "org"},
      "push_keys": ["<server key>", ...],
      "game_data": [{"command", "data", "rows": [...]}],
      "images":    {"<file name>": "<base64>" | null},       null: a small generated PNG
      "files":     {"<file-share id>": "<base64>" | null},
      "remote_services": [{"single_token", "use_cryption", "use_zip", "active_token"}]
    }

`remote_services` are the product's remote services that soap.py plays; an
`active_token` fixes the session token its login answers (else a random one).

Unknown keys are refused so that a misspelt seed fails loudly.
"""

import base64
import os

import fixtures
import pictures
import schema

_TOP_KEYS = {"members", "firms", "projects", "books", "ipinfo", "push_keys", "game_data", "images", "files",
             "remote_services"}
_REMOTE_SERVICE_KEYS = {"single_token", "use_cryption", "use_zip", "active_token"}
_PROJECT_KEYS = {"guid", "firm", "name", "code", "logo_url", "report_html", "report_description", "members",
                 "params", "units", "records", "user_data"}


class SeedError(ValueError):
    pass


def _check_keys(what, given, allowed):
    unknown = set(given) - allowed
    if unknown:
        raise SeedError("unknown %s keys: %s" % (what, ", ".join(sorted(unknown))))


def _safe_name(name):
    if not name or name.startswith(".") or "/" in name or "\\" in name:
        raise SeedError("bad file name %r" % name)
    return name


def apply_seed(store, seed, media_dir, files_dir):
    """Add everything in seed; return the GUIDs that were made, by kind."""
    if not isinstance(seed, dict):
        raise SeedError("a seed is a JSON object")
    _check_keys("seed", seed, _TOP_KEYS)
    made = {"members": [], "firms": [], "projects": []}
    try:
        for member in seed.get("members", []):
            made["members"].append(store.add_member(**member))
        for firm in seed.get("firms", []):
            made["firms"].append(store.add_firm(**firm))
        for project in seed.get("projects", []):
            made["projects"].append(_add_project(store, project))
    except TypeError as error:
        raise SeedError(str(error)) from error
    for name in ("books", "push_keys"):
        store.aux[name] = store.aux.get(name, []) + list(seed.get(name, []))
    if "ipinfo" in seed:
        store.aux["ipinfo"] = dict(seed["ipinfo"])
    for entry in seed.get("game_data", []):
        store.add_game_data(entry["command"], entry.get("data", ""), entry.get("rows", []))
    for service in seed.get("remote_services", []):
        _check_keys("remote service", service, _REMOTE_SERVICE_KEYS)
        if not service.get("single_token"):
            raise SeedError("a remote service needs a single_token")
        store.aux.setdefault("remote_services", []).append(dict(service))
    for folder, entries in ((media_dir, seed.get("images", {})), (files_dir, seed.get("files", {}))):
        for name, data in entries.items():
            content = base64.b64decode(data) if data else _generated_picture(name)
            with open(os.path.join(folder, _safe_name(name)), "wb") as out:
                out.write(content)
    return made


def _add_project(store, spec):
    _check_keys("project", spec, _PROJECT_KEYS)
    fields = {k: v for k, v in spec.items() if k not in ("members", "params", "units", "records", "user_data")}
    guid = store.add_project(**fields)
    project = store.project(spec["firm"], guid)
    if project is None:
        raise SeedError("project %r names an unknown firm" % spec.get("name"))
    owner = ""
    for membership in spec.get("members", []):
        membership = dict(membership)
        member = membership.pop("member")
        store.add_membership(project, member, **membership)
        owner = owner or member
    for param in spec.get("params", []):
        store.add_param(guid, param)
    for unit in spec.get("units", []):
        store.add_param(guid, {"Module_Name": "PROJECT.SCRIPT.UNIT", "Param_Name": unit["name"],
                               "Value_Str": "KESTREL", "Value_Text": unit["text"]})
    for word, rows in spec.get("records", {}).items():
        try:
            table = schema.table_for_seed(word)
        except KeyError as error:
            raise SeedError(str(error)) from error
        if rows:
            store.upsert(table, project["firm_guid"], guid, owner, rows, seeding=True)
    for data in spec.get("user_data", []):
        store.set_user_data(guid, data["key"], data["value"], data.get("member", ""))
    return guid


def _generated_picture(name):
    if name == fixtures.DEFAULT_PROJECT_ICON:
        return pictures.project_icon()
    return pictures.png(16, 16, (30, 120, 200))
