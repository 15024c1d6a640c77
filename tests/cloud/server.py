"""The HTTP(S) front of the stand-in: routing, recording, canned replies and
the control API."""

import base64
import hmac
import http.server
import json
import os
import shutil
import socket
import ssl
import sys
import threading
import traceback
import urllib.parse

import accounts
import auxiliary
import chat
import control
import fixtures
import seed as seed_module
import services
import soap
import store as store_module
import textcipher
import tokens
from services import Reply, error_reply, json_reply


class StandIn:
    """Everything the two listeners share."""

    def __init__(self, state_dir, seed_data, scrambler, verbose=False, control_token="", mail_out=None):
        self.state_dir = state_dir
        self.media_dir = os.path.join(state_dir, "media")
        self.files_dir = os.path.join(state_dir, "files")
        self.store = store_module.Store(os.path.join(state_dir, "cloud.sqlite"))
        self.issuer = tokens.TokenIssuer()
        self.scrambler = scrambler
        self.login = services.LoginService(accounts.Accounts(self.store, self.issuer, mail_out), scrambler)
        self.api = services.ApiService(self.store, self.issuer)
        self.aux = auxiliary.Auxiliary(self.store, self.issuer, self.media_dir, self.files_dir)
        self.soap = soap.SoapServices(self.store)
        self.chat = chat.ChatService()
        self.recorder = control.Recorder()
        self.canned = control.CannedReplies()
        self.holds = control.Holds()
        self.initial_seed = seed_data or {}
        self.verbose = verbose
        # Whoever holds it steers the stand-in: plants replies, reads codes
        # and tokens. Only the process that started it learns it.
        self.control_token = control_token
        self.info = {}
        self.reset(with_seed=True)

    def reset(self, with_seed):
        for folder in (self.media_dir, self.files_dir):
            shutil.rmtree(folder, ignore_errors=True)
            os.makedirs(folder)
        self.store.reset()
        self.recorder.clear()
        self.canned.clear()
        seed_module.apply_seed(self.store, {"images": {fixtures.DEFAULT_PROJECT_ICON: None}},
                               self.media_dir, self.files_dir)
        if with_seed:
            return seed_module.apply_seed(self.store, self.initial_seed, self.media_dir, self.files_dir)
        return {}


def _redacted(path):
    # Upload paths carry the token; never show them.
    return fixtures.UPLOAD_PATH + "..." if path.startswith(fixtures.UPLOAD_PATH) else path


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    server_version = "MorvaneStandIn/1"
    timeout = 30

    @property
    def app(self):
        return self.server.app

    def log_message(self, fmt, *args):
        pass

    def do_GET(self):
        try:
            self.dispatch()
        except (ConnectionError, socket.timeout, ssl.SSLError):
            self.close_connection = True
        except Exception as error:  # a fault of the stand-in itself: answer it, keep serving
            traceback.print_exc()
            self.send(error_reply(500, "stand-in fault: %s: %s" % (type(error).__name__, error)))

    do_POST = do_PUT = do_DELETE = do_GET

    # ---------------------------------------------------------------- basics
    def read_body(self):
        if self.headers.get("Transfer-Encoding", "").lower() == "chunked":
            chunks = []
            while True:
                size = int(self.rfile.readline().split(b";")[0].strip() or b"0", 16)
                if size == 0:
                    self.rfile.readline()
                    return b"".join(chunks)
                chunks.append(self.rfile.read(size))
                self.rfile.readline()
        return self.rfile.read(int(self.headers.get("Content-Length") or 0))

    def send(self, reply):
        self.send_response(reply.status)
        self.send_header("Content-Type", reply.content_type)
        self.send_header("Content-Length", str(len(reply.body)))
        for name, value in reply.headers.items():
            self.send_header(name, value)
        self.end_headers()
        if self.command != "HEAD":
            self.wfile.write(reply.body)
        if self.app.verbose:
            sys.stderr.write("%s %s -> %d\n" % (self.command, _redacted(self.path), reply.status))

    def base_url(self):
        scheme = "https" if self.server.is_https else "http"
        return "%s://%s" % (scheme, self.headers.get("Host") or "127.0.0.1:%d" % self.server.server_port)

    # -------------------------------------------------------------- dispatch
    def dispatch(self):
        parts = urllib.parse.urlsplit(self.path)
        path, query = parts.path, parts.query
        body = self.read_body()
        if path.startswith(fixtures.CONTROL_PREFIX):
            if not self.control_allowed():
                self.send(error_reply(403, "the control API needs the header %s with the stand-in's control token"
                                      % fixtures.CONTROL_TOKEN_HEADER))
                return
            self.send(self.control(path[len(fixtures.CONTROL_PREFIX):], query, body))
            return
        record = self.app.recorder.add(self.command, path, query, self.headers, body)
        procedure, decoded = None, None
        if self.command == "POST" and path == fixtures.API_BASE_PATH + fixtures.API_CONTRACT + "/" \
                + fixtures.API_QUERY_METHOD:
            decoded = self.app.api.decode(self.headers, body)
            record.update(decoded.as_record())
            procedure = decoded.call.procedure if decoded.call else None
        elif self.command == "POST" and path.startswith(fixtures.AUTH_BASE_PATH + fixtures.LOGIN_CONTRACT + "/"):
            method = path.rsplit("/", 1)[1]
            values, error = self.app.login.decode(method, body)
            decoded = (method, values, error)
            record["decoded"] = values
        elif self.command == "POST" and path.endswith(fixtures.REMOTE_SOAP_SUFFIX):
            decoded = self.app.soap.read_remote(self.headers, body)
            record["soap"] = decoded.record
        elif self.command == "POST" and path == fixtures.EPLATE_PATH:
            decoded = self.app.soap.read_eplate(self.headers, body)
            record["soap"] = decoded.record
        canned = self.app.canned.take(self.command, path, procedure)
        if canned is not None:
            record["canned"] = True
            # With "run" the call does its work (a post is stored) and only its answer goes wrong.
            done = self.route(path, query, body, decoded) if canned.get("run") else None
            reply = self.canned_reply(canned, done)
        else:
            reply = self.route(path, query, body, decoded)
        if reply is None:
            # The connection breaks off without a byte of the answer.
            record["status"] = "dropped"
            self.close_connection = True
            return
        record["status"] = reply.status
        self.send(reply)

    def canned_reply(self, spec, done=None):
        if not control.apply_delay(spec, self.app.holds):
            return error_reply(504, "the held request was never released")
        if spec.get("drop"):
            return None
        if done is not None and not any(k in spec for k in ("value", "json", "body", "body_base64")):
            return done
        status = int(spec.get("status", 200))
        if "value" in spec:
            reply = services.json_reply(status, {"value": spec["value"]})
        elif "json" in spec:
            reply = services.json_reply(status, spec["json"])
        elif "body_base64" in spec:
            reply = Reply(status, base64.b64decode(spec["body_base64"]), "application/octet-stream")
        else:
            reply = Reply(status, spec.get("body", ""), "text/plain; charset=utf-8")
        if "content_type" in spec:
            reply.content_type = spec["content_type"]
        reply.headers.update(spec.get("headers", {}))
        return reply

    def route(self, path, query, body, decoded):
        app, method = self.app, self.command
        if method == "POST" and path == fixtures.API_BASE_PATH + fixtures.API_CONTRACT + "/" \
                + fixtures.API_QUERY_METHOD:
            return app.api.handle(decoded, self.base_url())
        if method == "POST" and path.endswith(fixtures.REMOTE_SOAP_SUFFIX):
            return app.soap.remote(decoded)
        if method == "GET" and path.endswith(fixtures.REMOTE_WSDL_SUFFIX):
            return app.soap.remote_wsdl(self.base_url(), path)
        if method == "POST" and path == fixtures.EPLATE_PATH:
            return app.soap.eplate(decoded)
        if method == "GET" and path == fixtures.EPLATE_PATH and query.upper() == "WSDL":
            return app.soap.eplate_wsdl(self.base_url(), path)
        if method == "POST" and path == fixtures.CHAT_PATH:
            return app.chat.completions(self.headers, body)
        if method == "POST" and decoded is not None:
            return app.login.handle(*decoded)
        if method == "GET" and path == fixtures.IPINFO_PATH:
            return app.aux.ipinfo()
        if method == "GET" and path == fixtures.BOOKS_PATH:
            return app.aux.books(query)
        if method == "POST" and path == fixtures.PUSH_PATH:
            return app.aux.push(self.headers, body)
        if method == "GET" and path.startswith(fixtures.MEDIA_PATH):
            return app.aux.media(path[len(fixtures.MEDIA_PATH):])
        if method == "GET" and path == fixtures.PIN_PATH:
            return app.aux.pin()
        if method == "GET" and path in fixtures.FILESHARE_PATHS:
            return app.aux.fileshare(query)
        if method == "POST" and path.startswith(fixtures.UPLOAD_PATH):
            return app.aux.upload(path[len(fixtures.UPLOAD_PATH):], self.headers, body, self.base_url())
        return error_reply(404, "no route for %s %s" % (method, path))

    # ----------------------------------------------------------- control API
    def control_allowed(self):
        expected = self.app.control_token
        given = self.headers.get(fixtures.CONTROL_TOKEN_HEADER, "")
        return bool(expected) and hmac.compare_digest(given.encode("utf-8"), expected.encode("utf-8"))

    def control(self, route, query, body):
        app = self.app
        params = {k: v[0] for k, v in urllib.parse.parse_qs(query).items()}
        try:
            data = json.loads(body.decode("utf-8")) if body.strip() else {}
        except ValueError:
            return error_reply(400, "the control body is not JSON")
        method = self.command
        try:
            if route == "health":
                return json_reply(200, {"ok": True})
            if route == "info":
                return json_reply(200, app.info)
            if route == "requests" and method == "GET":
                return json_reply(200, app.recorder.list(int(params.get("since", 0)), params.get("path", "")))
            if route == "requests" and method == "DELETE":
                app.recorder.clear()
                return json_reply(200, {"ok": True})
            if route == "canned" and method == "POST":
                specs = data if isinstance(data, list) else [data]
                for spec in specs:
                    app.canned.add(spec)
                return json_reply(200, {"queued": len(specs)})
            if route == "canned" and method == "GET":
                return json_reply(200, app.canned.list())
            if route == "canned" and method == "DELETE":
                app.canned.clear()
                return json_reply(200, {"ok": True})
            if route == "held" and method == "GET":
                return json_reply(200, {"waiting": app.holds.waiting})
            if route == "release" and method == "POST":
                app.holds.release(int(data.get("count", 1)))
                return json_reply(200, {"ok": True})
            if route == "seed" and method == "POST":
                return json_reply(200, seed_module.apply_seed(app.store, data, app.media_dir, app.files_dir))
            if route == "reset" and method == "POST":
                return json_reply(200, app.reset(with_seed=data.get("seed", True)))
            if route == "members" and method == "GET":
                if "email" in params:
                    rows = app.store.query("SELECT * FROM members WHERE email=?", (params["email"].lower(),))
                elif "guid" in params:
                    rows = app.store.query("SELECT * FROM members WHERE guid=?", (params["guid"],))
                else:
                    rows = app.store.read_table("members")
                return json_reply(200, rows)
            if route.startswith("tables/") and method == "GET":
                return json_reply(200, app.store.read_table(route[len("tables/"):]))
            if route == "token" and method == "POST":
                token = app.issuer.issue(data["member"], data.get("exp"))
                claims = json.loads(tokens.b64url_decode(token.split(".")[1]))
                return json_reply(200, {"token": token,
                                        "key": textcipher.session_key(claims["User"], claims["exp"])})
        except (KeyError, ValueError, TypeError) as error:
            return error_reply(400, "%s: %s" % (type(error).__name__, error))
        return error_reply(404, "no control route %s %s" % (method, route))


class Listener(http.server.ThreadingHTTPServer):
    daemon_threads = True
    allow_reuse_address = True

    def __init__(self, app, port, tls_context=None):
        self.app = app
        self.is_https = tls_context is not None
        self.tls_context = tls_context
        super().__init__(("127.0.0.1", port), Handler)

    def get_request(self):
        request, address = super().get_request()
        # Headers and body go out as separate small writes; do not let them wait for an ACK.
        request.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)
        return request, address

    def finish_request(self, request, client_address):
        # The TLS handshake runs on the request's own thread, never on the accept loop.
        if self.tls_context is None:
            super().finish_request(request, client_address)
            return
        try:
            request.settimeout(Handler.timeout)
            secured = self.tls_context.wrap_socket(request, server_side=True)
        except (ssl.SSLError, OSError):
            return
        try:
            super().finish_request(secured, client_address)
        finally:
            try:
                secured.shutdown(socket.SHUT_RDWR)
            except OSError:
                pass
            secured.close()


def tls_context(cert_file, key_file):
    context = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
    context.load_cert_chain(cert_file, key_file)
    return context


def serve(listener):
    thread = threading.Thread(target=listener.serve_forever, kwargs={"poll_interval": 0.05},
                              name="listener-%d" % listener.server_port, daemon=True)
    thread.start()
    return thread
