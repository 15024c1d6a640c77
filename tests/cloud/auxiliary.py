"""The web helpers around the cloud: address lookup, book search, push
gateway, pictures, file-share downloads and the media upload."""

import email.parser
import email.policy
import json
import mimetypes
import os
import urllib.parse
import uuid

import fixtures
import pictures
import tokens
from services import Reply, error_reply, json_reply


def _inside(folder, relative):
    """The path of relative under folder, or None when it would leave it."""
    root = os.path.realpath(folder)
    path = os.path.realpath(os.path.join(root, relative))
    return path if path.startswith(root + os.sep) and os.path.isfile(path) else None


def _file_reply(path):
    with open(path, "rb") as f:
        data = f.read()
    return Reply(200, data, mimetypes.guess_type(path)[0] or "application/octet-stream")


class Auxiliary:
    def __init__(self, store, issuer, media_dir, files_dir):
        self.store = store
        self.issuer = issuer
        self.media_dir = media_dir
        self.files_dir = files_dir

    # ------------------------------------------------------------ plain GETs
    def ipinfo(self):
        return json_reply(200, self.store.aux["ipinfo"])

    def books(self, query):
        wanted = urllib.parse.parse_qs(query).get("q", [""])[0].strip().lower()
        found = [b for b in self.store.aux["books"] if wanted and any(
            wanted in str(b.get(k, "")).lower() for k in ("title", "subtitle", "authors"))]
        items = [{"kind": "books#volume", "id": b.get("id", ""),
                  "volumeInfo": {k: b[k] for k in ("title", "subtitle", "authors") if k in b}} for b in found]
        answer = {"kind": "books#volumes", "totalItems": len(items)}
        if items:
            answer["items"] = items
        return json_reply(200, answer)

    def media(self, relative):
        path = _inside(self.media_dir, urllib.parse.unquote(relative))
        return _file_reply(path) if path else error_reply(404, "no such picture")

    def pin(self):
        return Reply(200, pictures.png(24, 24, (220, 40, 40)), "image/png")

    def fileshare(self, query):
        params = urllib.parse.parse_qs(query)
        file_id = params.get("id", [""])[0]
        path = _inside(self.files_dir, file_id) if file_id else None
        return _file_reply(path) if path else error_reply(404, "no such file")

    # ----------------------------------------------------------- push gateway
    def push(self, headers, body):
        authorization = headers.get("Authorization", "")
        if not authorization.startswith("key="):
            return Reply(401, "Unauthorized: missing key", "text/plain")
        if authorization[len("key="):] not in self.store.aux["push_keys"]:
            return Reply(401, "Unauthorized: unknown key", "text/plain")
        try:
            message = json.loads(body.decode("utf-8"))
        except ValueError:
            return Reply(400, "JSON_PARSING_ERROR", "text/plain")
        targets = message.get("registration_ids") if isinstance(message, dict) else None
        if not isinstance(targets, list) or not targets or not isinstance(message.get("notification"), dict):
            return Reply(400, "registration_ids and notification are required", "text/plain")
        known = {m["device_token"] for m in self.store.query(
            "SELECT device_token FROM members WHERE device_token IS NOT NULL")}
        results = [{"message_id": "0:%s" % uuid.uuid4().hex} if t in known else {"error": "NotRegistered"}
                   for t in targets]
        success = sum(1 for r in results if "message_id" in r)
        return json_reply(200, {"multicast_id": uuid.uuid4().int % 10 ** 18, "success": success,
                                "failure": len(results) - success, "canonical_ids": 0, "results": results})

    # ------------------------------------------------------------ media upload
    def parse_upload_path(self, rest):
        """<session>;<token>;P;;;MORVANE.TH:1.<firm>,2.<project>,3.[tag] -> dict, or None."""
        text = urllib.parse.unquote(rest)
        session, sep, remainder = text.partition(";")
        token, sep2, tag = remainder.partition(";")
        if not sep or not sep2 or not tag.startswith(fixtures.UPLOAD_TAG):
            return None
        parts = tag[len(fixtures.UPLOAD_TAG):].split(",")
        if len(parts) != 3 or not parts[1].startswith("2.") or not parts[2].startswith("3."):
            return None
        return {"session": session, "token": token, "firm": parts[0], "project": parts[1][2:],
                "tag": parts[2][2:]}

    def upload(self, rest, headers, body, base_url):
        target = self.parse_upload_path(rest)
        if target is None:
            return error_reply(400, "the upload path is not session;token;P;;;MORVANE.TH:1.firm,2.project,3.")
        try:
            claims = self.issuer.verify(target["token"])
        except tokens.TokenError as error:
            return error_reply(401, str(error))
        if target["session"] != str(claims["User"]):
            return error_reply(403, "the session is not the token's member")
        project = self.store.project(target["firm"], target["project"])
        if project is None or self.store.membership(target["session"], project["guid"]) is None:
            return error_reply(403, "not a member of this project")
        content = _multipart_file(headers.get("Content-Type", ""), body, fixtures.UPLOAD_FIELD)
        if content is None:
            return error_reply(400, "no file in the multipart field %r" % fixtures.UPLOAD_FIELD)
        file_name, data = content
        stored_id = "%s/%s/%s%s" % (project["firm_guid"], project["guid"], uuid.uuid4().hex,
                                    os.path.splitext(file_name or "")[1].lower() or ".jpg")
        path = os.path.join(self.media_dir, stored_id)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as f:
            f.write(data)
        link = base_url + fixtures.MEDIA_PATH + stored_id
        self.store.add_upload(stored_id, project["firm_guid"], project["guid"], target["session"], file_name,
                              link, len(data))
        # The runtime keeps the text before the first ";1".
        return Reply(200, stored_id + ";1;" + link, "text/plain; charset=utf-8")


def _multipart_file(content_type, body, field):
    if not content_type.lower().startswith("multipart/form-data"):
        return None
    message = email.parser.BytesParser(policy=email.policy.HTTP).parsebytes(
        b"Content-Type: " + content_type.encode("latin-1") + b"\r\n\r\n" + body)
    if not message.is_multipart():
        return None
    for part in message.iter_parts():
        if part.get_param("name", header="content-disposition") == field:
            return part.get_filename(), part.get_payload(decode=True) or b""
    return None
