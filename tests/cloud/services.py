"""The cloud's two service contracts: sign-in and account calls, and btQuery."""

import json

import command
import fixtures
import procedures
import textcipher
import tokens


class Reply:
    def __init__(self, status, payload, content_type="application/json; charset=utf-8", headers=None):
        self.status = status
        self.body = payload if isinstance(payload, bytes) else payload.encode("utf-8", "surrogatepass")
        self.content_type = content_type
        self.headers = headers or {}


def json_reply(status, value):
    return Reply(status, json.dumps(value, ensure_ascii=False))


def value_reply(value):
    """The contract answer: {"value": <result>}."""
    return json_reply(200, {"value": value})


def error_reply(status, message):
    return json_reply(status, {"error": message})


def read_parameters(body, names):
    """The named string parameters of a contract call, all of them and no others."""
    try:
        values = json.loads(body.decode("utf-8", "surrogatepass"))
    except ValueError:
        return None, "the body is not a JSON object"
    if not isinstance(values, dict):
        return None, "the body is not a JSON object"
    if set(values) != set(names):
        return None, "expected the parameters %s" % ", ".join(names)
    if not all(isinstance(v, str) for v in values.values()):
        return None, "every parameter is a string"
    return values, None


class LoginService:
    def __init__(self, accounts, scrambler):
        self.accounts = accounts
        self.scrambler = scrambler

    def decode(self, method, body):
        """(decoded values, error text) for a call of method."""
        if method not in fixtures.LOGIN_METHODS:
            return None, None
        values, error = read_parameters(body, fixtures.LOGIN_METHODS[method])
        if error:
            return None, error
        if method not in fixtures.PLAIN_LOGIN_METHODS:
            values = {k: self.scrambler.unscramble(v) for k, v in values.items()}
        return values, None

    def handle(self, method, decoded, error):
        if method not in fixtures.LOGIN_METHODS:
            return error_reply(404, "no method %s" % method)
        if error:
            return error_reply(400, error)
        return value_reply(self.accounts.call(method, decoded))


class QueryDecoding:
    """What the server made of one btQuery call, recorded for the tests."""

    def __init__(self):
        self.command = None
        self.call = None
        self.claims = None
        self.status = 0
        self.error = None

    def fail(self, status, error):
        self.status, self.error = status, error
        return self

    def as_record(self):
        record = {"command": self.command, "procedure": self.call.procedure if self.call else None}
        if self.error:
            record["error"] = self.error
        return record


class ApiService:
    def __init__(self, store, issuer):
        self.store = store
        self.issuer = issuer

    def decode(self, headers, body):
        """Check the bearer token, the key and the message; decrypt and parse the command."""
        out = QueryDecoding()
        values, error = read_parameters(body, (fixtures.API_QUERY_PARAM,))
        if error:
            return out.fail(400, error)
        message = values[fixtures.API_QUERY_PARAM]
        cipher, sep, rest = message.partition(fixtures.WIRE_KEY_SEPARATOR)
        key, sep2, token = rest.partition(fixtures.WIRE_TOKEN_SEPARATOR)
        if not sep or not sep2:
            return out.fail(400, "the message is not cipher | key;token:token")
        authorization = headers.get("Authorization", "")
        if not authorization.startswith("Bearer "):
            return out.fail(401, "no bearer token")
        bearer = authorization[len("Bearer "):]
        try:
            out.claims = self.issuer.verify(bearer)
        except tokens.TokenError as error:
            return out.fail(401, str(error))
        if token != bearer:
            return out.fail(403, "the message token is not the bearer token")
        member = self.store.member(guid=str(out.claims["User"]))
        if member is None or member["status"] != "active":
            return out.fail(401, "the token's member is not an active member")
        if key != textcipher.session_key(out.claims["User"], out.claims["exp"]):
            return out.fail(403, "the session key does not derive from the token")
        try:
            out.command = textcipher.decrypt_text(cipher, key)
        except textcipher.CipherError as error:
            return out.fail(400, "cannot decrypt: %s" % error)
        try:
            out.call = command.parse_command(out.command)
        except command.CommandError as error:
            return out.fail(400, "command refused: %s" % error)
        return out

    def handle(self, decoding, base_url):
        if decoding.error:
            return error_reply(decoding.status, decoding.error)
        ctx = procedures.Context(self.store, str(decoding.claims["User"]), base_url)
        try:
            rows = procedures.run(ctx, decoding.call)
        except procedures.ProcedureError as error:
            return error_reply(error.status, str(error))
        return value_reply(json.dumps(rows, ensure_ascii=False, separators=(",", ":")))
