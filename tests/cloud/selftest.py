#!/usr/bin/env python3
"""Self-test of the stand-in cloud: starts the real program and drives every
route with raw requests, the way the runtime will.

The cipher, scramble and wire message are built here from the contract with
python3-cryptography directly, not with the server's own modules, so the test
checks the server against an independent reading.
"""

import base64
import hashlib
import http.client
import json
import os
import signal
import ssl
import subprocess
import sys
import tempfile
import time
import unittest
import urllib.parse
import zlib
from xml.etree import ElementTree
from xml.sax.saxutils import escape as xml_escape

from cryptography.hazmat.primitives import padding
from cryptography.hazmat.primitives.ciphers import Cipher, algorithms, modes

HERE = os.path.dirname(os.path.abspath(__file__))
STANDIN = os.path.join(HERE, "standin.py")

IV = b"zlmkunbhgtrcvfxe"
AUTH = "/vadivudazeruzu/auth/LoginService/"
API = "/vadivudazeruzu/api/ApiService/btQuery"
STRUCTURE = "C20070707Y"

ALICE = "A11CE000-0000-4000-8000-000000000001"
BOB = "B0B00000-0000-4000-8000-000000000002"
PAT = "0A700000-0000-4000-8000-000000000003"
PAS = "0A500000-0000-4000-8000-000000000004"
FIRM = "F1000000-0000-4000-8000-00000000000F"
PROJ = "D1000000-0000-4000-8000-0000000000D1"
OTHER = "D2000000-0000-4000-8000-0000000000D2"
ITEM1 = "1E000000-0000-4000-8000-000000000001"
ITEM2 = "1E000000-0000-4000-8000-000000000002"
THREADS = ["7E000000-0000-4000-8000-00000000000%d" % i for i in range(1, 4)]
POLLEX = "90000000-0000-4000-8000-000000000001"
Q_PLAIN, Q_MATRIX, Q_ROW = ("9A000000-0000-4000-8000-00000000000%d" % i for i in range(1, 4))

SEED = {
    "members": [
        {"guid": ALICE, "email": "alice@example.com", "password": "Secret1", "display_name": "Alice",
         "ref_code": "ALICEREF01", "device_token": "device-alice"},
        {"guid": BOB, "email": "bob@example.com", "password": "Secret2", "display_name": "Bob"},
        {"guid": PAT, "email": "pat@example.com", "password": "Secret3", "status": "pending",
         "activation_code": "123456"},
        {"guid": PAS, "email": "pas@example.com", "password": "Secret4", "status": "passive"},
    ],
    "firms": [{"guid": FIRM, "name": "Firm", "code": "FIRMA"}],
    "projects": [
        {"guid": PROJ, "firm": FIRM, "name": "Main project", "code": "PROJA", "report_html": "<p>report</p>",
         "members": [{"member": ALICE, "profile": 1}, {"member": BOB}],
         "params": [{"Module_Name": "PROJECT.SCRIPT", "Param_Name": "MAIN", "Value_Str": "",
                     "Value_Text": "var a = [1, 2];", "Value_Integer": "3"}],
         "units": [{"name": "UnitOne", "text": "type TOne = class end;"}],
         "records": {
             "ITEMS": [{"Item_GUID": ITEM1, "Item_Code": "A1", "Item_Name": "Apple"},
                       {"Item_GUID": ITEM2, "Item_Code": "B2", "Item_Name": "Bob's pear",
                        "Rec_IsTopUserModified": 1}],
             "THREADS": [{"Thread_GUID": g, "Thread_Code": "T%d" % i, "Thread_Item_GUID": ITEM1,
                          "Rec_Reference_GUID": ITEM1, "Thread_Quantity": i} for i, g in enumerate(THREADS, 1)],
             "POLLEXS": [{"Pollex_GUID": POLLEX, "Pollex_Name": "Survey", "Pollex_Limit": 2}],
             "PollexQuestions": [
                 {"Question_GUID": Q_PLAIN, "Pollex_GUID": POLLEX, "Question_Type": 0, "Question_Order": 1},
                 {"Question_GUID": Q_MATRIX, "Pollex_GUID": POLLEX, "Question_Type": 3, "Question_Order": 2},
                 {"Question_GUID": Q_ROW, "Pollex_GUID": POLLEX, "Question_Type": 0, "Question_Order": 3,
                  "Question_Matrix_GUID": Q_MATRIX}],
             "PollexChoices": [
                 {"Choice_GUID": "C1", "Choice_Question_GUID": Q_PLAIN, "Choice_Name": "b", "Choice_ID": 2},
                 {"Choice_GUID": "C2", "Choice_Question_GUID": Q_PLAIN, "Choice_Name": "a", "Choice_ID": 1}]},
         "user_data": [{"key": "Colour", "value": "blue"}]},
        {"guid": OTHER, "firm": FIRM, "name": "Other project", "code": "PROJB",
         "members": [{"member": ALICE, "profile": 1}]},
    ],
    "books": [{"id": "bk1", "title": "Kestrel in practice", "subtitle": "Scripts", "authors": "A. Writer"}],
    "push_keys": ["push-key-1"],
    "files": {"file123": base64.b64encode(b"shared file").decode()},
    "game_data": [{"command": "WORD", "data": "cat", "rows": [{"Word": "cat", "MeanText": "kedi"}]}],
    "remote_services": [{"single_token": "SINGLE;TOKEN:1", "use_cryption": True, "use_zip": True},
                        {"single_token": "PLAIN-2", "use_zip": True, "active_token": "session-plain"}],
}


# ----------------------------------------------------------- independent crypto
def aes_key(key_text):
    # The contract: UTF-8 bytes of the key text, cut to 32 or filled up with zero bytes.
    return key_text.encode("utf-8")[:32].ljust(32, b"\0")


def aes_encrypt(plain, key_text):
    padder = padding.PKCS7(128).padder()
    data = padder.update(plain.encode("utf-16-le")) + padder.finalize()
    enc = Cipher(algorithms.AES(aes_key(key_text)), modes.CBC(IV)).encryptor()
    return base64.b64encode(enc.update(data) + enc.finalize()).decode()


def aes_decrypt(cipher_text, key_text):
    dec = Cipher(algorithms.AES(aes_key(key_text)), modes.CBC(IV)).decryptor()
    data = dec.update(base64.b64decode(cipher_text)) + dec.finalize()
    unpadder = padding.PKCS7(128).unpadder()
    return (unpadder.update(data) + unpadder.finalize()).decode("utf-16-le")


def remote_encode(text, token, use_zip):
    if use_zip:
        packed = base64.b64encode(zlib.compress(text.encode("utf-8"), 9)).decode()
        text = "\r\n".join(packed[i:i + 76] for i in range(0, len(packed), 76))
    return aes_encrypt(text, key_from_text(token))


def remote_decode(text, token, use_zip):
    plain = aes_decrypt(text, key_from_text(token))
    return zlib.decompress(base64.b64decode("".join(plain.split()))).decode("utf-8") if use_zip else plain


SOAP_ENV = "http://schemas.xmlsoap.org/soap/envelope/"
REMOTE_NS = "urn:umvRmServiceIntf-IMvRemoteService"
MEALS = "/EMarts/EMeals/EMealsTR.asmx"


def rpc_envelope(operation, token, command, data):
    parts = "".join('<%s xsi:type="xsd:string">%s</%s>' % (name, xml_escape(value).replace("\r", "&#13;"), name)
                    for name, value in (("mvToken", token), ("mvCommand", command), ("mvData", data)))
    return ('<?xml version="1.0"?><e:Envelope xmlns:e="%s" xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance" '
            'xmlns:xsd="http://www.w3.org/2001/XMLSchema"><e:Body><n:%s xmlns:n="%s">%s</n:%s></e:Body></e:Envelope>'
            % (SOAP_ENV, operation, REMOTE_NS, parts, operation))


def soap_answer(data):
    """(result text, None) or (None, fault string) of a SOAP answer."""
    root = ElementTree.fromstring(data)
    body = root.find("{%s}Body" % SOAP_ENV)[0]
    if body.tag == "{%s}Fault" % SOAP_ENV:
        return None, body.find("faultstring").text
    return body[0].text or "", None


def key_from_text(text):
    text = text.replace(";", "").replace(":", "")
    return (text * 3)[:32]


def password_hash(password):
    return hashlib.sha256(password.encode("utf-16-le")).hexdigest()


def claims_of(token):
    part = token.split(".")[1]
    return json.loads(base64.urlsafe_b64decode(part + "=" * (-len(part) % 4)))


def quoted(text):
    return "'" + text.replace("'", "''") + "'"


class StandIn:
    """A running stand-in process and a raw client for it."""

    def __init__(self, seed=None, extra=(), stdin=subprocess.DEVNULL, stderr=None):
        self.tmp = tempfile.TemporaryDirectory(prefix="standin-selftest-")
        command = [sys.executable, STANDIN, "--port", "0", "--https", "--state-dir", self.tmp.name] + list(extra)
        if seed is not None:
            seed_path = os.path.join(self.tmp.name, "seed.json")
            with open(seed_path, "w") as f:
                json.dump(seed, f)
            command += ["--seed", seed_path]
        self.process = subprocess.Popen(command, stdin=stdin, stdout=subprocess.PIPE, stderr=stderr, text=True)
        line = self.process.stdout.readline()
        if not line:
            self.process.kill()
            self.process.wait()
            self.process.stdout.close()
            self.tmp.cleanup()
            raise RuntimeError("the stand-in did not start")
        self.info = json.loads(line)
        self.tls = ssl.create_default_context(cafile=self.info["ca"])
        self.m, self.a = self.info["scramble"]

    def stop(self):
        if self.process.poll() is None:
            self.process.send_signal(signal.SIGTERM)
            self.process.wait(10)
        for stream in (self.process.stdin, self.process.stdout, self.process.stderr):
            if stream is not None:
                stream.close()
        self.tmp.cleanup()

    # ---- raw HTTP
    def request(self, method, path, body=b"", headers=None, https=True, host="localhost", control_token=True):
        headers = dict(headers or {})
        if control_token and path.startswith("/control/"):
            headers.setdefault("X-Control-Token", self.info["control_token"])
        if https:
            conn = http.client.HTTPSConnection(host, self.info["https_port"], context=self.tls, timeout=10)
        else:
            conn = http.client.HTTPConnection("127.0.0.1", self.info["http_port"], timeout=10)
        if isinstance(body, (dict, list)):
            body = json.dumps(body).encode()
        elif isinstance(body, str):
            body = body.encode()
        conn.request(method, path, body=body, headers=headers)
        response = conn.getresponse()
        data = response.read()
        conn.close()
        return response.status, data

    def control(self, method, route, body=None):
        status, data = self.request(method, "/control/" + route, body if body is not None else b"", https=False)
        if status != 200:
            raise AssertionError("control %s %s: %d %s" % (method, route, status, data))
        return json.loads(data)

    # ---- contract calls
    def scramble(self, text):
        units = [int.from_bytes(text.encode("utf-16-le")[i:i + 2], "little") for i in range(0, 2 * len(text), 2)]
        return b"".join(((u * self.m + self.a) % 65536).to_bytes(2, "little") for u in units).decode("utf-16-le")

    def login_call(self, method, scramble=True, **values):
        if scramble:
            values = {k: self.scramble(v) for k, v in values.items()}
        status, data = self.request("POST", AUTH + method, values)
        return status, json.loads(data)

    def sign_in(self, email, password):
        status, answer = self.login_call("cLogin", User=email, Password=password_hash(password),
                                         ABrowser="App:MorvaneLearn;Device;Client", ALong="", ALat="")
        assert status == 200 and len(answer["value"]) > 5, answer
        return answer["value"]

    def query(self, token, command, key=None, bearer=None):
        claims = claims_of(token)
        key = key or key_from_text(str(claims["User"]).replace("-", "")[:10] + ";" + str(claims["exp"])[-5:])
        message = aes_encrypt(command, key) + " | " + key + ";token:" + token
        headers = {"Authorization": "Bearer " + (bearer or token), "Content-Type": "application/json"}
        status, data = self.request("POST", API, {"pmQuery": message}, headers)
        if status == 200:
            return status, json.loads(json.loads(data)["value"])
        return status, json.loads(data)


def common(member, firm=FIRM, project=PROJ):
    return ",".join(["''", quoted(member), quoted(firm), quoted(project)])


def cloud(procedure, args):
    return "EXEC dvkcloud..[PrgProc_QD_Cloud_%s] %s" % (procedure, args)


class StandInTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.cloud = StandIn(SEED)

    @classmethod
    def tearDownClass(cls):
        cls.cloud.stop()

    def setUp(self):
        self.cloud.control("POST", "reset")
        self.alice = self.cloud.sign_in("alice@example.com", "Secret1")

    def rows(self, procedure, args, token=None, status=200):
        got_status, rows = self.cloud.query(token or self.alice, cloud(procedure, args))
        self.assertEqual(got_status, status, rows)
        return rows

    def list_items(self, first="", second=""):
        return self.rows("ListOfFirmProjectItems", common(ALICE) + "," + quoted(first) + "," + quoted(second))

    # ------------------------------------------------------------------ start
    def test_ready_line_names_ports_and_a_ca_that_verifies_the_loopback_host(self):
        info = self.cloud.info
        self.assertEqual(info["port"], info["https_port"])
        self.assertTrue(os.path.isfile(info["ca"]))
        for host in ("localhost", "127.0.0.1"):
            self.assertEqual(self.cloud.request("GET", "/control/health", host=host)[0], 200)
        self.assertEqual(self.cloud.request("GET", "/control/health", https=False)[0], 200)
        with self.assertRaises(ssl.SSLCertVerificationError):
            conn = http.client.HTTPSConnection("localhost", info["https_port"],
                                               context=ssl.create_default_context(), timeout=5)
            conn.request("GET", "/control/health")

    def test_certificates_for_refusal_rows(self):
        # The stranger CA vouches for no listener; the mismatch listener's
        # certificate is the CA's, for another name.
        info = self.cloud.info
        stranger = ssl.create_default_context(cafile=info["stranger_ca"])
        for port, context in ((info["https_port"], stranger), (info["mismatch_https_port"], self.cloud.tls)):
            with self.assertRaises(ssl.SSLCertVerificationError):
                conn = http.client.HTTPSConnection("127.0.0.1", port, context=context, timeout=5)
                conn.request("GET", "/control/health")
        unchecked = ssl.create_default_context(cafile=info["ca"])
        unchecked.check_hostname = False
        conn = http.client.HTTPSConnection("127.0.0.1", info["mismatch_https_port"], context=unchecked, timeout=5)
        conn.request("GET", "/control/health", headers={"X-Control-Token": info["control_token"]})
        self.assertEqual(conn.getresponse().status, 200)

    def test_control_api_answers_only_the_holder_of_the_ready_lines_token(self):
        # Any local user reaches the loopback ports; without the token nobody
        # plants a reply (a project's main script among them) or reads codes.
        token = self.cloud.info["control_token"]
        self.assertGreaterEqual(len(token), 24)
        planted = {"path": API, "procedure": "PrgProc_QD_Cloud_ListOfFirmProjectParams", "value": "[]"}
        calls = (("GET", "info", b""), ("GET", "members?email=ana%40example.com", b""), ("POST", "canned", planted),
                 ("POST", "seed", {"members": []}), ("POST", "reset", {}), ("POST", "token", {"member": ALICE}))
        for given in (None, "", token[:-1] + ("x" if token[-1] != "x" else "y"), token.upper() + "!"):
            headers = {} if given is None else {"X-Control-Token": given}
            for method, route, body in calls:
                for https in (False, True):
                    status, data = self.cloud.request(method, "/control/" + route, body, headers=headers,
                                                      https=https, control_token=False)
                    self.assertEqual(status, 403, (given, method, route, data))
                    self.assertNotIn(token.encode(), data)
        self.assertEqual(self.cloud.control("GET", "canned"), [])
        self.assertEqual(self.cloud.control("GET", "info")["control_token"], token)
        # Each start makes a token of its own.
        other = StandIn()
        try:
            self.assertNotEqual(other.info["control_token"], token)
        finally:
            other.stop()

    def test_stops_on_sigterm_and_on_closed_stdin_pipe(self):
        for how in ("sigterm", "stdin"):
            other = StandIn(stdin=subprocess.PIPE)
            try:
                if how == "sigterm":
                    other.process.send_signal(signal.SIGTERM)
                else:
                    other.process.stdin.close()
                self.assertEqual(other.process.wait(10), 0, how)
            finally:
                other.stop()

    # ----------------------------------------------------------------- cipher
    def test_cipher_and_key_derivation_match_the_contract(self):
        sys.path.insert(0, HERE)
        import textcipher
        cases = [("abcdefghij;klmno", "abcdefghijklmnoabcdefghijklmnoab"),
                 ("{0A1B2C3D-0000}", "{0A1B2C3D-0000}{0A1B2C3D-0000}{0"),
                 ("ab:c", "abcabcabc"), ("", "")]
        for text, key in cases:
            self.assertEqual(textcipher.key_from_text(text), key, text)
        key = key_from_text("0123456789;12345")
        for plain in ("EXEC x", "Çağrı ğüşıöç ✓", ""):
            self.assertEqual(textcipher.encrypt_text(plain, key), aes_encrypt(plain, key))
            self.assertEqual(textcipher.decrypt_text(aes_encrypt(plain, key), key), plain)
        scrambler = textcipher.Scrambler(self.cloud.m, self.cloud.a)
        for text in ("", "alice@example.com", "ğüş"):
            self.assertEqual(scrambler.scramble(text), self.cloud.scramble(text))
            self.assertEqual(scrambler.unscramble(scrambler.scramble(text)), text)
        self.assertEqual(len(scrambler.scramble("abc")), 3)

    # ---------------------------------------------------------------- sign-in
    def test_sign_in_answers_token_or_short_code(self):
        claims = claims_of(self.alice)
        self.assertEqual(claims["User"], ALICE)
        self.assertGreater(int(claims["exp"]), time.time())
        cases = [("alice@example.com", "wrong", "-1"), ("nobody@example.com", "x", "-1"),
                 ("pat@example.com", "Secret3", "-2"), ("pas@example.com", "Secret4", "-2"),
                 ("  ALICE@example.com ".strip(), "Secret1", None)]
        for email, password, expected in cases:
            _, answer = self.cloud.login_call("cLogin", User=email, Password=password_hash(password),
                                              ABrowser="b", ALong="", ALat="")
            if expected is None:
                self.assertEqual(len(answer["value"].split(".")), 3)
            else:
                self.assertEqual(answer["value"], expected, email)
        _, good = self.cloud.login_call("cLoginMobile", scramble=False, User=BOB, Password="Secret2")
        self.assertEqual(claims_of(good["value"])["User"], BOB)
        _, bad = self.cloud.login_call("cLoginMobile", scramble=False, User=BOB, Password="nope")
        self.assertEqual(bad["value"], "-1")
        recorded = self.cloud.control("GET", "requests?path=" + AUTH + "cLogin")[0]
        self.assertEqual(recorded["decoded"]["ABrowser"], "App:MorvaneLearn;Device;Client")

    def test_contract_calls_refuse_missing_or_extra_parameters(self):
        for body in ({"User": "x"}, {"User": "", "Password": "", "ABrowser": "", "ALong": "", "ALat": "",
                                     "More": ""}, [1], "not json"):
            status, _ = self.cloud.request("POST", AUTH + "cLogin", body)
            self.assertEqual(status, 400, body)
        self.assertEqual(self.cloud.request("POST", AUTH + "cKontrol", {"TK": ""})[0], 404)
        self.assertEqual(self.cloud.request("POST", "/vadivudazeruzu/api/ApiService/ExecSQLApi",
                                            {"StrSQL": "select 1"})[0], 404)

    # --------------------------------------------------------------- accounts
    def account(self, method, **values):
        status, answer = self.cloud.login_call(method, **values)
        self.assertEqual(status, 200)
        return answer["value"]

    def member_row(self, email):
        return self.cloud.control("GET", "members?email=" + urllib.parse.quote(email))[0]

    def register(self, name, email, password="Passw0rd", inviter="App:Morvane"):
        return self.account("cDoRegister", DisplayName=name, Email=email, Password=password_hash(password),
                            ABirthDate="", AGender="0", AInviter_GUID=inviter)

    def test_codes_sent_by_mail_are_printed_as_they_are_made_with_print_mails(self):
        other = StandIn(seed=SEED, extra=["--print-mails"], stderr=subprocess.PIPE)
        try:
            def mailed():
                line = other.process.stderr.readline()
                self.assertRegex(line, r"^stand-in cloud: mail to \S+: [a-z ]+ \d{6}$")
                return line.split(": ")[1][len("mail to "):], line.rsplit(" ", 1)[1].strip()
            code_of = lambda email, column: other.control(
                "GET", "members?email=" + urllib.parse.quote(email))[0][column]
            register = lambda: other.login_call("cDoRegister", DisplayName="Newton", Email="new@example.com",
                                                Password=password_hash("Passw0rd"), ABirthDate="", AGender="0",
                                                AInviter_GUID="App:Morvane")
            register()
            self.assertEqual(mailed(), ("new@example.com", code_of("new@example.com", "activation_code")))
            register()
            self.assertEqual(mailed(), ("new@example.com", code_of("new@example.com", "activation_code")))
            other.login_call("cValMemResendActCode", AEmail="new@example.com")
            self.assertEqual(mailed(), ("new@example.com", code_of("new@example.com", "activation_code")))
            other.login_call("cRecoverPassword", AEmail="alice@example.com")
            self.assertEqual(mailed(), ("alice@example.com", code_of("alice@example.com", "confirm_code")))
        finally:
            other.stop()

    def test_registration_and_activation_codes(self):
        empty_hash = password_hash("")
        cases = [
            (dict(DisplayName="A", Email="new@example.com"), "-2"),
            (dict(DisplayName="Newton", Email="not-a-mail"), "-4"),
            (dict(DisplayName="Newton", Email="new@example.com", Password=empty_hash), "-3"),
            (dict(DisplayName="Newton", Email="new@example.com", AInviter_GUID="App:Morvane;RefCode:NOPE"), "-6"),
            (dict(DisplayName="Alice", Email="alice@example.com"), "1"),
            (dict(DisplayName="Pas", Email="pas@example.com"), "-2"),
        ]
        for values, expected in cases:
            full = dict(Password=password_hash("Passw0rd"), ABirthDate="", AGender="0", AInviter_GUID="App:Morvane")
            full.update(values)
            self.assertEqual(self.account("cDoRegister", **full), expected, values)
        self.assertEqual(self.register("Newton", "New@Example.com", inviter="App:Morvane;RefCode:ALICEREF01"), "2")
        self.assertEqual(self.register("Newton", "new@example.com"), "-1")
        code = self.member_row("new@example.com")["activation_code"]
        activation = [(dict(AEmail="", AActivationCode=code), "-4"),
                      (dict(AEmail="new@example.com", AActivationCode=" "), "-3"),
                      (dict(AEmail="new@example.com", AActivationCode="000000" if code != "000000" else "1"), "2"),
                      (dict(AEmail="ghost@example.com", AActivationCode=code), "2"),
                      (dict(AEmail="new@example.com", AActivationCode=code), "1"),
                      (dict(AEmail="new@example.com", AActivationCode=code), "-1"),
                      (dict(AEmail="pas@example.com", AActivationCode="1"), "-2")]
        for values, expected in activation:
            self.assertEqual(self.account("cValMemActCode", **values), expected, values)
        self.assertEqual(len(self.cloud.sign_in("new@example.com", "Passw0rd").split(".")), 3)
        resend = [("", "-4"), ("ghost@example.com", "-5"), ("pat@example.com", "2"),
                  ("alice@example.com", "1"), ("pas@example.com", "-2")]
        for email, expected in resend:
            self.assertEqual(self.account("cValMemResendActCode", AEmail=email), expected, email)
        self.assertNotEqual(self.member_row("pat@example.com")["activation_code"], "123456")

    def test_password_recovery_and_change(self):
        for email, expected in [("", "-4"), ("ghost@example.com", "-5"), ("pat@example.com", "-1"),
                                ("pas@example.com", "-2"), ("bob@example.com", "2")]:
            self.assertEqual(self.account("cRecoverPassword", AEmail=email), expected, email)
        code = self.member_row("bob@example.com")["confirm_code"]
        new, other, empty = password_hash("N3wpass"), password_hash("Other1"), password_hash("")
        cases = [(("", code, new, new), "-7"), (("bob@example.com", "", new, new), "-9"),
                 (("bob@example.com", code, empty, new), "-8"), (("bob@example.com", code, new, ""), "-6"),
                 (("bob@example.com", code, new, other), "-2"), (("bob@example.com", "999", new, new), "-1"),
                 (("bob@example.com", code, new, new), "1"), (("bob@example.com", code, new, new), "-1")]
        for (email, confirm, password, repeat), expected in cases:
            self.assertEqual(self.account("cChangePassword", AEmail=email, AConfirmCode=confirm,
                                          ANewPassword=password, AReNewPassword=repeat), expected)
        self.cloud.sign_in("bob@example.com", "N3wpass")

    # ------------------------------------------------------- btQuery guards
    def test_query_guards_refuse_bad_tokens_keys_and_commands(self):
        good = cloud("ListOfFirmProjectItems", common(ALICE) + ",'',''")
        expired = self.cloud.control("POST", "token", {"member": ALICE, "exp": int(time.time()) - 10})["token"]
        bob = self.cloud.sign_in("bob@example.com", "Secret2")
        cases = [
            ("expired token", dict(token=expired, command=good), 401),
            ("key not derived", dict(token=self.alice, command=good, key="x" * 32), 403),
            ("message token not the bearer", dict(token=self.alice, command=good, bearer=bob), 403),
            ("forged token", dict(token=self.alice[:-2] + "xx", command=good), 401),
            ("not EXEC", dict(token=self.alice, command="SELECT * FROM members"), 400),
            ("two statements", dict(token=self.alice, command=good + "; DROP TABLE members"), 400),
            ("bare argument", dict(token=self.alice, command=cloud("ListOfFirmProjectItems", "'',1")), 400),
            ("unknown database", dict(token=self.alice, command=good.replace("dvkcloud", "master")), 400),
            ("unknown procedure", dict(token=self.alice, command=cloud("Nothing", "''")), 404),
            ("wrong arity", dict(token=self.alice, command=cloud("ListOfFirmProjectItems", "''")), 400),
            ("someone else's session", dict(token=bob, command=good), 403),
        ]
        for name, call, expected in cases:
            status, _ = self.cloud.query(**call)
            self.assertEqual(status, expected, name)
        headers = {"Content-Type": "application/json"}
        message = {"pmQuery": aes_encrypt(good, "k" * 32) + " | " + "k" * 32 + ";token:" + self.alice}
        self.assertEqual(self.cloud.request("POST", API, message, headers)[0], 401)
        self.assertEqual(len(self.cloud.control("GET", "tables/members")), 4)

    def test_database_part_and_member_procedures_without_brackets(self):
        for head in ("EXEC zevoduva..[PrgProc_QD_Cloud_ListOfMemberInfo] ",
                     "EXEC ZEVODUVA..[PrgProc_QD_Cloud_ListOfMemberInfo] "):
            status, rows = self.cloud.query(self.alice, head + "''," + quoted(ALICE))
            self.assertEqual((status, rows[0]["DisplayName"]), (200, "Alice"))
        status, rows = self.cloud.query(self.alice, "EXEC PrgProc_QD_GetMemberProfile " + quoted(ALICE) + ",''")
        self.assertEqual(rows, [{"Member_GUID": ALICE, "UserName": "alice@example.com", "DisplayName": "Alice",
                                 "EMail": "alice@example.com"}])
        recorded = self.cloud.control("GET", "requests?path=" + API)[-1]
        self.assertEqual(recorded["procedure"], "PrgProc_QD_GetMemberProfile")
        self.assertTrue(recorded["command"].startswith("EXEC PrgProc_QD_GetMemberProfile "))

    # ---------------------------------------------------------------- lists
    def test_list_filters_are_read_strictly(self):
        names = lambda rows: [r["Item_Name"] for r in rows]
        self.assertEqual(names(self.list_items()), ["Apple", "Bob's pear"])
        cases = [("1=1 ORDER BY Item_Name DESC", ["Bob's pear", "Apple"]),
                 ("Item_Name = 'Bob''s pear'", ["Bob's pear"]),
                 ("Items.Item_Code='A1' OR ISNULL(Items.Rec_Deleted,0)=1", ["Apple"]),
                 ("NOT Item_Code IS NULL AND (Item_Code LIKE 'b%' OR Item_Code = 'zz') ORDER BY Item_Code",
                  ["Bob's pear"])]
        for text, expected in cases:
            self.assertEqual(names(self.list_items(second=text)), expected, text)
        self.assertEqual(names(self.list_items(first=ITEM2)), ["Bob's pear"])
        for text in ("Item_Name = 'x'; DROP TABLE rec_items", "Secret_Column = 1", "Other.Item_Code = 'A1'",
                     "Item_Code = 'A1' --", "1=1 ORDER BY 1"):
            rows = self.list_items(second=text)
            self.assertEqual(rows[0]["Result_ID"], -1, text)
        self.assertEqual(len(self.list_items()), 2)

    def test_structure_answer_is_one_empty_row_with_every_column(self):
        threads = self.rows("ListOfFirmProjectThreads", common(ALICE) + "," + quoted(STRUCTURE) + ",''")
        self.assertEqual(len(threads), 1)
        row = threads[0]
        self.assertEqual(list(row)[:3], ["Thread_GUID", "Thread_Code", "Thread_Name"])
        for column in ("Thread_Item_GUID", "Rec_Reference_GUID", "Thread_Images_List", "Rec_Location"):
            self.assertEqual(row[column], "", column)
        self.assertEqual((row["Thread_Quantity"], row["Thread_Value_Integer"]), (0.0, 0))
        members = self.rows("ListOfFirmProjectMembers", common(ALICE) + "," + quoted(STRUCTURE) + ",''")[0]
        self.assertIn("Member_Name", members)
        self.assertIn("PMember_Name", members)

    def test_an_edited_name_or_code_shows_in_the_lists_display_columns(self):
        post = lambda rows: self.rows("InsertUpdatePItem", common(ALICE) + ",N" + quoted(json.dumps(rows)))
        guid = post([{"Item_Code": "K1", "Item_Name": "Kiwi"}])[0]["Result_GUID"]
        shown = lambda: {k: self.list_items(first=guid)[0][k] for k in ("MAINVIEW_TEXT", "MAINVIEW_SUBTEXT")}
        self.assertEqual(shown(), {"MAINVIEW_TEXT": "Kiwi", "MAINVIEW_SUBTEXT": "K1"})
        # The record form posts the row it read back, display columns and all.
        read_back = dict(self.list_items(first=guid)[0], Item_Name="Gold kiwi", Item_Code="K2")
        post([read_back])
        self.assertEqual(shown(), {"MAINVIEW_TEXT": "Gold kiwi", "MAINVIEW_SUBTEXT": "K2"})
        post([{"Item_GUID": guid, "Item_Name": "Kiwi fruit"}])
        self.assertEqual(shown(), {"MAINVIEW_TEXT": "Kiwi fruit", "MAINVIEW_SUBTEXT": "K2"})
        # A display text of its own stays until a post changes it.
        post([{"Item_GUID": guid, "MAINVIEW_TEXT": "Kiwi (NZ)"}])
        post([{"Item_GUID": guid, "Item_Name": "Kiwi"}])
        self.assertEqual(shown()["MAINVIEW_TEXT"], "Kiwi (NZ)")
        post([{"Item_GUID": guid, "Item_Name": "Green kiwi", "MAINVIEW_TEXT": "Green"}])
        self.assertEqual(shown()["MAINVIEW_TEXT"], "Green")

    def test_thread_navigation_and_linked_record_filter(self):
        def nav(first, second):
            rows = self.rows("ListOfFirmProjectThreads", common(ALICE) + "," + quoted(first) + "," + quoted(second))
            return [r["Thread_GUID"] for r in rows]
        by_item = "Threads.Rec_Reference_GUID=" + quoted(ITEM1)
        self.assertEqual(nav("FIRST_REC", by_item), [THREADS[0]])
        self.assertEqual(nav("LAST_REC", by_item), [THREADS[2]])
        self.assertEqual(nav("NEXT_REC", THREADS[0]), [THREADS[1]])
        self.assertEqual(nav("PRIOR_REC", THREADS[1]), [THREADS[0]])
        self.assertEqual(nav("PRIOR_REC", THREADS[0]), [])
        self.assertEqual(nav("NEXT_REC", ""), [])
        self.assertEqual(nav("", "Item_GUID = " + quoted(ITEM1)), THREADS)
        view = self.rows("ListOfFirmProjectThreadsView",
                         common(ALICE) + ",''," + quoted("Member_GUID=" + quoted(ALICE) + " AND Thread_Value_Integer=1"))
        self.assertEqual(view, [])

    # --------------------------------------------------------------- inserts
    def test_insert_update_and_delete_records(self):
        post = lambda rows, token=None: self.rows("InsertUpdatePItem",
                                                  common(ALICE) + ",N" + quoted(json.dumps(rows)), token)
        saved = post([{"Item_Code": "C3", "Item_Name": "Cherry's", "Rec_Location": "1|2"}])
        self.assertEqual(saved[0]["Result_ID"], 1)
        guid = saved[0]["Result_GUID"]
        row = self.list_items(first=guid)[0]
        self.assertEqual((row["Item_Name"], row["MAINVIEW_TEXT"], row["Rec_IsRecordOwner"]), ("Cherry's", "Cherry's", 1))
        self.assertRegex(row["Rec_Date"], r"^\d{4}-\d\d-\d\d \d\d:\d\d:\d\d$")
        self.assertEqual(post({"Item_GUID": guid, "Item_Name": "Cherry"})[0]["Result_GUID"], guid)
        bob = self.cloud.sign_in("bob@example.com", "Secret2")
        bob_row = self.rows("ListOfFirmProjectItems", common(BOB) + "," + quoted(guid) + ",''", bob)[0]
        self.assertEqual((bob_row["Item_Name"], bob_row["Rec_IsRecordOwner"]), ("Cherry", 0))
        self.assertEqual(post([{"Item_GUID": guid, "Item_Name": "Cherry", "Rec_Deleted": "1"}])[0]["Result_ID"], 1)
        self.assertEqual(self.list_items(first=guid), [])
        refusals = [("[{\"Item_Name\": ", -1), ("[]", 0), ("[{\"Item_GUID\": \"nope\", \"Rec_Deleted\": \"1\"}]", -1),
                    ("[{\"Item_Name\": [1]}]", -1)]
        for text, expected in refusals:
            rows = self.rows("InsertUpdatePItem", common(ALICE) + ",N" + quoted(text))
            self.assertEqual(rows[0]["Result_ID"], expected, text)
        stranger = self.rows("InsertUpdatePItem", common(BOB, project=OTHER) + ",N'[]'", bob)
        self.assertEqual(stranger[0]["Result_ID"], -3)

    def test_seeds_state_what_the_cloud_keeps_itself_and_posts_do_not(self):
        post = lambda rows: self.rows("InsertUpdatePItem", common(ALICE) + ",N" + quoted(json.dumps(rows)))
        self.assertEqual(self.list_items(first=ITEM2)[0]["Rec_IsTopUserModified"], 1)
        self.assertFalse(self.list_items(first=ITEM1)[0]["Rec_IsTopUserModified"])
        post([{"Item_GUID": ITEM2, "Item_Name": "Bob's pear", "Rec_IsTopUserModified": 0}])
        self.assertEqual(self.list_items(first=ITEM2)[0]["Rec_IsTopUserModified"], 1)
        added = post([{"Item_Code": "D4", "Item_Name": "Date", "Rec_IsTopUserModified": 1}])[0]["Result_GUID"]
        self.assertFalse(self.list_items(first=added)[0]["Rec_IsTopUserModified"])

    def test_member_profile_rows_and_rights(self):
        bob = self.cloud.sign_in("bob@example.com", "Secret2")
        post = lambda rows, token: self.rows("InsertUpdatePMember", common(claims_of(token)["User"]) + ",N"
                                             + quoted(json.dumps(rows)), token)
        # The profile page posts the whole row it read, both names of every column, one of them edited.
        row = self.rows("ListOfFirmProjectMembers", common(BOB) + "," + quoted(BOB) + ",''", bob)[0]
        row.update({"PMember_Phone": "555", "Member_Profile": 1})
        self.assertEqual(post([row], bob)[0]["Result_ID"], 1)
        self.assertEqual(post([{"PMember_GUID": ALICE, "PMember_Phone": "1"}], bob)[0]["Result_ID"], -1)
        self.assertEqual(post([{"Member_GUID": BOB, "Member_Name": "Robert"}], self.alice)[0]["Result_ID"], 1)
        rows = self.rows("ListOfFirmProjectMembers", common(ALICE) + "," + quoted(BOB) + ",''")
        self.assertEqual((rows[0]["PMember_Phone"], rows[0]["Member_Name"], rows[0]["Member_Profile"]),
                         ("555", "Robert", 0))

    # ------------------------------------------------------------ parameters
    def test_project_parameters_and_library_units(self):
        params = self.rows("ListOfFirmProjectParams", common(ALICE) + ",'',''")
        self.assertEqual([(p["Module_Name"], p["Param_Name"]) for p in params],
                         [("PROJECT.SCRIPT", "MAIN"), ("PROJECT.SCRIPT.UNIT", "UnitOne")])
        self.assertEqual(list(params[0]), ["Module_Name", "Param_Name", "Value_Str", "Value_Text", "Value_Date",
                                           "Value_Float", "Value_Integer"])
        self.assertEqual((params[0]["Value_Text"], params[0]["Value_Integer"], params[0]["Value_Date"]),
                         ("var a = [1, 2];", "3", ""))
        self.assertEqual(params[1]["Value_Str"], "KESTREL")
        one = self.rows("ListOfFirmProjectParams", common(ALICE) + ",'project.script','main'")
        self.assertEqual(len(one), 1)

    # ------------------------------------------------------- member/project
    def test_member_and_project_procedures(self):
        bob = self.cloud.sign_in("bob@example.com", "Secret2")
        member = lambda proc, args, token=None: self.cloud.query(
            token or self.alice, "EXEC ZEVODUVA..[PrgProc_QD_Cloud_%s] %s" % (proc, args))[1]
        projects = member("ListOfMemberProjects", "''," + quoted(ALICE))
        self.assertEqual([p["Project_Name"] for p in projects], ["Main project", "Other project"])
        self.assertEqual(list(projects[0]), ["Project_GUID", "Firm_GUID", "Project_Name", "ProjectMetaFile_LINK"])
        joins = [("bad", -1), ("ZZZZZ-ZZZZZ", 0), ("firma-projb", 1), ("FIRMA-PROJB", -2)]
        for code, expected in joins:
            rows = member("DoMemberActivationRequest", "''," + quoted(BOB) + "," + quoted(code) + ",'dev'", bob)
            self.assertEqual(rows[0]["Result_ID"], expected, code)
        self.assertEqual(len(member("ListOfMemberProjects", "''," + quoted(BOB), bob)), 2)
        self.assertEqual(member("DoMember_NotifyInfo", "''," + quoted(ALICE) + ",'',''"),
                         [{"Member_GUID": ALICE, "Notify_Device_Token": "device-alice"}])
        self.assertIn("Result_Description", member("DoMember_NotifyInfo", "''," + quoted(BOB) + ",'',''")[0])
        self.assertEqual(member("ListOfFirmProjectReports", common(ALICE)), [{"HTML": "<p>report</p>"}])
        data = lambda key, token=None, who=ALICE: self.rows("GetFirmProjectUserData",
                                                            common(who) + "," + quoted(key), token)
        self.assertEqual(data("UserGUID"), [{"RESULT_DATA": ALICE, "Member_Profile": 1}])
        self.assertEqual(data("AllUsersGUID")[0]["RESULT_DATA"], ALICE + ";" + BOB)
        self.assertEqual(data("Colour"), [{"RESULT_DATA": "blue"}])
        self.assertEqual(data("Missing"), [])
        self.assertEqual(self.rows("ServiceGameEngineGetData", common(ALICE) + ",'WORD','cat'"),
                         [{"Word": "cat", "MeanText": "kedi"}])
        outcome = [("DoMemberSendMailNoReplay", common(ALICE) + ",'Hi','Body'," + quoted(BOB), self.alice, 1),
                   ("AddedProjectErrorUpdate", common(ALICE) + ",'it failed'", self.alice, 1),
                   ("DoMemberIncludeToProjectInApp", common(BOB) + "," + quoted(PAT), bob, -1),
                   ("DoMemberIncludeToProjectInApp", common(ALICE) + "," + quoted(PAS), self.alice, 1),
                   ("DoMemberActivationRemovedSelf", common(BOB), bob, 1),
                   ("DoMemberActivationRemovedSelf", common(BOB), bob, -3)]
        for proc, args, token, expected in outcome:
            self.assertEqual(self.rows(proc, args, token)[0]["Result_ID"], expected, proc)
        self.assertEqual(self.cloud.control("GET", "tables/mails")[0]["title"], "Hi")
        self.assertEqual(self.cloud.control("GET", "tables/project_errors")[0]["text"], "it failed")
        selected = self.rows("ListOfFirmProjectSQLSelect",
                             common(ALICE) + "," + quoted("SELECT TOP 1 Item_Name FROM Items ORDER BY Item_Code DESC"))
        self.assertEqual(selected, [{"Item_Name": "Bob's pear"}])
        for sql in ("DELETE FROM Items", "SELECT * FROM sqlite_master", "SELECT * FROM Items; DROP TABLE x"):
            rows = self.rows("ListOfFirmProjectSQLSelect", common(ALICE) + "," + quoted(sql))
            self.assertEqual(rows[0]["Result_ID"], -1, sql)
        self.assertEqual(self.cloud.query(bob, "EXEC PrgProc_QD_DelMember ''," + quoted(BOB))[1][0]["Result_ID"], 1)
        self.assertEqual(self.cloud.query(bob, "EXEC PrgProc_QD_GetMemberProfile " + quoted(BOB) + ",''")[0], 401)

    # ---------------------------------------------------------------- pollex
    def test_pollex_lists_and_answers(self):
        pollex = lambda proc, text: self.rows(proc, common(ALICE) + ",''," + quoted(text))
        top = pollex("ListOfFirmProjectPollexQuestions", "Pollex_GUID=" + quoted(POLLEX)
                     + " AND ISNULL(PollexQuestions.Rec_Deleted,0)=0 AND ISNULL(PollexQuestions.Question_Matrix_ID,-1)=-1")
        self.assertEqual([q["Question_GUID"] for q in top], [Q_PLAIN, Q_MATRIX])
        rows = pollex("ListOfFirmProjectPollexQuestions", "Pollex_GUID=" + quoted(POLLEX)
                      + " AND ISNULL(PollexQuestions.Rec_Deleted,0)=0 AND ISNULL(PollexQuestions.Question_Matrix_ID,-1)<>-1")
        self.assertEqual([(q["Question_GUID"], q["Question_Matrix_GUID"]) for q in rows], [(Q_ROW, Q_MATRIX)])
        choices = pollex("ListOfFirmProjectPollexChoices", "Pollex_GUID=" + quoted(POLLEX)
                         + " AND ISNULL(PollexChoices.Rec_Deleted,0) = 0  ORDER BY Choice_Name")
        self.assertEqual([c["Choice_Name"] for c in choices], ["a", "b"])
        answer = [{"Rec_Deleted": 0, "Answer_GUID": "", "Answer_Question_GUID": Q_PLAIN, "Answer_Choice_GUID": "C2",
                   "Answer_Thread_GUID": THREADS[0], "Answer_Value_Text": "", "Answer_Value_Str": "",
                   "Answer_Value_Integer": "", "Answer_Value_Float": 1.5, "Answer_Value_Date": "2023-01-01"}]
        saved = self.rows("InsertUpdatePPollexAnswer", common(ALICE) + ",N" + quoted(json.dumps(answer)))
        self.assertEqual(saved[0]["Result_ID"], 1)
        found = pollex("ListOfFirmProjectPollexAnswers", "Thread_GUID=" + quoted(THREADS[0]) + " AND Pollex_GUID="
                       + quoted(POLLEX) + " AND ISNULL(PollexAnswers.Rec_Deleted,0)=0")
        self.assertEqual([(a["Answer_Choice_GUID"], a["Member_GUID"], a["Answer_Value_Float"]) for a in found],
                         [("C2", ALICE, 1.5)])
        limited = pollex("ListOfFirmProjectPollexs", "Pollexs.Pollex_GUID=" + quoted(POLLEX)
                         + " AND ISNULL(Pollexs.Rec_Deleted,0)=0")
        self.assertEqual(limited[0]["Pollex_Limit"], 2)
        # Marking the run completed: the thread post of an answering run, as the runtime writes it.
        completed = ('[{"Thread_GUID":"%s","Thread_Code":"T1","Thread_Name":"run","Thread_Type_GUID":"TY",'
                     '"Thread_Member_GUID":"","Thread_Pollex_GUID":"%s","Thread_Value_Integer":1 }]'
                     % (THREADS[0], POLLEX))
        self.assertEqual(self.rows("InsertUpdatePThread", common(ALICE) + ",N" + quoted(completed))[0]["Result_ID"], 1)
        for member_part in ("", " AND Member_GUID=" + quoted(ALICE)):
            runs = pollex("ListOfFirmProjectThreadsView", "Pollex_GUID=" + quoted(POLLEX) + member_part
                          + " AND  Thread_Value_Integer=1 AND ISNULL(Rec_Deleted,0)=0")
            self.assertEqual([(r["Thread_GUID"], r["Thread_TType_GUID"], r["Pollex_GUID"]) for r in runs],
                             [(THREADS[0], "TY", POLLEX)], member_part)

    # ---------------------------------------------------- upload, metafiles
    def upload(self, token, firm=FIRM, project=PROJ, data=b"\xff\xd8jpeg"):
        boundary = "----standinboundary"
        body = ("--%s\r\nContent-Disposition: form-data; name=\"upload\"; filename=\"abc1234.jpg\"\r\n"
                "Content-Type: image/jpeg\r\n\r\n" % boundary).encode() + data + ("\r\n--%s--\r\n" % boundary).encode()
        path = "/upload/%s;%s;P;;;MORVANE.TH:1.%s,2.%s,3." % (claims_of(token)["User"], token, firm, project)
        return self.cloud.request("POST", path, body, {"Content-Type": "multipart/form-data; boundary=" + boundary})

    def test_media_upload_becomes_the_threads_pictures(self):
        status, text = self.upload(self.alice)
        self.assertEqual(status, 200)
        stored = text.decode().split(";1")[0]
        thread = [{"Thread_GUID": THREADS[0], "Thread_Images_List": stored}]
        self.assertEqual(self.rows("InsertUpdatePThread", common(ALICE) + ",N" + quoted(json.dumps(thread)))[0]
                         ["Result_ID"], 1)
        files = self.rows("ListOfFirmProjectMetaFiles", common(ALICE) + ",'THREADS'," + quoted(THREADS[0])
                          + ",'1=1 ORDER BY Upload_Date DESC'")
        self.assertEqual(len(files), 1)
        link = urllib.parse.urlsplit(files[0]["MetaFile_LINK"])
        self.assertEqual(self.cloud.request("GET", link.path), (200, b"\xff\xd8jpeg"))
        keep_none = [{"Thread_GUID": THREADS[0], "Thread_Images_List": "000"}]
        self.rows("InsertUpdatePThread", common(ALICE) + ",N" + quoted(json.dumps(keep_none)))
        self.assertEqual(self.rows("ListOfFirmProjectMetaFiles", common(ALICE) + ",'THREADS'," + quoted(THREADS[0])
                                   + ",''"), [])
        expired = self.cloud.control("POST", "token", {"member": ALICE, "exp": 1})["token"]
        bob = self.cloud.sign_in("bob@example.com", "Secret2")
        for token, project, expected in [(expired, PROJ, 401), (bob, OTHER, 403)]:
            self.assertEqual(self.upload(token, project=project)[0], expected)
        self.assertEqual(self.cloud.request("POST", "/upload/x;y;z", b"")[0], 400)

    # ------------------------------------------------------------ web helpers
    def test_web_helper_routes(self):
        status, body = self.cloud.request("GET", "/json", https=False)
        self.assertEqual(json.loads(body)["ip"], "127.0.0.1")
        hits = json.loads(self.cloud.request("GET", "/books/v1/volumes?q=kestrel")[1])
        self.assertEqual((hits["totalItems"], hits["items"][0]["volumeInfo"]["title"]), (1, "Kestrel in practice"))
        self.assertEqual(json.loads(self.cloud.request("GET", "/books/v1/volumes?q=zzz")[1])["totalItems"], 0)
        self.assertEqual(self.cloud.request("GET", "/api/v1/pin?text=P&size=24&hoffset=1")[1][:4], b"\x89PNG")
        self.assertEqual(self.cloud.request("GET", "/media/project_default_icon.png")[1][:4], b"\x89PNG")
        self.assertEqual(self.cloud.request("GET", "/com/download?id=file123&export=download"), (200, b"shared file"))
        for path in ("/media/../cloud.sqlite", "/media/%2e%2e/cloud.sqlite", "/com/download?id=../ca.pem"):
            self.assertEqual(self.cloud.request("GET", path)[0], 404, path)
        message = {"registration_ids": ["device-alice"],
                   "notification": {"title": "T", "body": "B", "sound": "default"}}
        pushes = [("key=push-key-1", message, 200), ("key=", message, 401), ("key=wrong", message, 401),
                  ("key=push-key-1", "not json", 400), ("key=push-key-1", {"notification": {}}, 400)]
        for auth, body, expected in pushes:
            status, data = self.cloud.request("POST", "/fcm/send", body,
                                              {"Authorization": auth, "Content-Type": "application/json"})
            self.assertEqual(status, expected, (auth, body))
        self.assertEqual(json.loads(self.cloud.request("POST", "/fcm/send", message,
                                                       {"Authorization": "key=push-key-1"})[1])["success"], 1)

    def test_chat_completions_echo_and_refuse(self):
        ok = {"Authorization": "Bearer standin-chat-key", "Content-Type": "application/json"}
        request = {"messages": [{"role": "system", "content": "Be brief"}, {"role": "user", "content": "Merhaba ğ"}],
                   "max_tokens": 1024, "temperature": 0.2, "user": "u1", "n": 2}
        status, data = self.cloud.request("POST", "/v1/chat/completions", request, ok)
        self.assertEqual(status, 200, data)
        self.assertEqual([c["message"]["content"] for c in json.loads(data)["choices"]],
                         ["Echo: Merhaba ğ", "Echo: Merhaba ğ #1"])
        refusals = [({"Authorization": "Bearer wrong"}, request, 401),
                    (ok, "not json", 400), (ok, {"messages": []}, 400),
                    (ok, {"messages": [{"role": "robot", "content": "x"}]}, 400),
                    (ok, dict(request, temperature="hot"), 400)]
        for headers, body, expected in refusals:
            status, data = self.cloud.request("POST", "/v1/chat/completions", body, headers)
            self.assertEqual(status, expected, (headers, body))
            self.assertIn("message", json.loads(data)["error"])

    # --------------------------------------------------------------- control
    def test_canned_replies_count_down_and_are_recorded(self):
        self.cloud.control("POST", "canned", [
            {"path": API, "procedure": "PrgProc_QD_Cloud_ListOfFirmProjectItems", "count": 2,
             "value": "abc[{\"X\":\"abc\"},{\"X\":[1,2]}]"},
            {"path": AUTH + "cLogin", "value": "-22"},
            {"path": "/json", "status": 500, "body": "boom"}])
        command = cloud("ListOfFirmProjectItems", common(ALICE) + ",'',''")
        for _ in range(2):
            status, data = self.cloud.request("POST", API, {"pmQuery": "x"}, {})
            self.assertEqual(status, 400)
        claims = claims_of(self.alice)
        key = key_from_text(ALICE.replace("-", "")[:10] + ";" + str(claims["exp"])[-5:])
        wire = {"pmQuery": aes_encrypt(command, key) + " | " + key + ";token:" + self.alice}
        auth = {"Authorization": "Bearer " + self.alice}
        for _ in range(2):
            status, data = self.cloud.request("POST", API, wire, auth)
            self.assertEqual(json.loads(data), {"value": "abc[{\"X\":\"abc\"},{\"X\":[1,2]}]"})
        self.assertEqual(len(self.cloud.query(self.alice, command)[1]), 2)
        _, answer = self.cloud.login_call("cLogin", User="alice@example.com", Password=password_hash("Secret1"),
                                          ABrowser="", ALong="", ALat="")
        self.assertEqual(answer["value"], "-22")
        self.assertEqual(self.cloud.request("GET", "/json", https=False), (500, b"boom"))
        self.assertEqual(self.cloud.request("GET", "/json", https=False)[0], 200)
        records = self.cloud.control("GET", "requests?path=" + API)
        self.assertEqual([r.get("canned", False) for r in records], [False, False, True, True, False])
        self.assertEqual(records[-1]["command"], command)
        self.assertEqual(records[-1]["headers"]["Authorization"], "Bearer " + self.alice)

    def test_held_reply_waits_for_release(self):
        import threading
        self.cloud.control("POST", "canned", {"path": "/json", "hold": True, "json": {"ip": "10.0.0.1"}})
        answers = []
        worker = threading.Thread(target=lambda: answers.append(self.cloud.request("GET", "/json", https=False)))
        worker.start()
        deadline = time.monotonic() + 5
        while self.cloud.control("GET", "held")["waiting"] == 0 and time.monotonic() < deadline:
            time.sleep(0.01)
        self.assertEqual(answers, [])
        self.cloud.control("POST", "release", {"count": 1})
        worker.join(5)
        self.assertEqual(json.loads(answers[0][1]), {"ip": "10.0.0.1"})
        for spec in ({"route": "/json"}, {"path": "/json", "body": "a", "value": "b"}):
            self.assertEqual(self.cloud.request("POST", "/control/canned", spec, https=False)[0], 400)

    def test_a_post_stored_before_its_answer_is_held_or_dropped(self):
        import threading
        procedure = "PrgProc_QD_Cloud_InsertUpdatePItem"
        post = lambda name: cloud("InsertUpdatePItem", common(ALICE) + ",N" + quoted(json.dumps([{"Item_Name": name}])))
        names = lambda: sorted(r["Item_Name"] for r in self.list_items())
        before = names()
        self.cloud.control("POST", "canned", [{"path": API, "procedure": procedure, "drop": True},
                                              {"path": API, "procedure": procedure, "run": True, "drop": True},
                                              {"path": API, "procedure": procedure, "run": True, "hold": True}])
        for name, stored in (("Lost", False), ("Dropped", True)):
            with self.assertRaises((http.client.HTTPException, ConnectionError)):
                self.cloud.query(self.alice, post(name))
            self.assertEqual(name in names(), stored, name)
        answers = []
        worker = threading.Thread(target=lambda: answers.append(self.cloud.query(self.alice, post("Late"))))
        worker.start()
        deadline = time.monotonic() + 5
        while self.cloud.control("GET", "held")["waiting"] == 0 and time.monotonic() < deadline:
            time.sleep(0.01)
        self.assertIn("Late", names())
        self.assertEqual(answers, [])
        self.cloud.control("POST", "release", {"count": 1})
        worker.join(5)
        self.assertEqual(answers[0][1][0]["Result_ID"], 1)
        self.assertEqual(names(), sorted(before + ["Dropped", "Late"]))
        statuses = [r["status"] for r in self.cloud.control("GET", "requests?path=" + API) if r.get("canned")]
        self.assertEqual(statuses, ["dropped", "dropped", 200])
        self.assertEqual(self.cloud.request("POST", "/control/canned", {"path": API, "drop": True, "status": 500},
                                            https=False)[0], 400)

    # ------------------------------------------------------------------- SOAP
    def soap(self, path, envelope, action):
        headers = {"Content-Type": "text/xml; charset=utf-8", "SOAPAction": '"%s"' % action}
        status, data = self.cloud.request("POST", path, envelope.encode("utf-8"), headers)
        return (status,) + soap_answer(data)

    def remote(self, operation, token, command, data, action=None):
        return self.soap("/MvService/x.dll/soap/IMvRemoteService", rpc_envelope(operation, token, command, data),
                         action or REMOTE_NS + "#" + operation)

    def test_remote_service_logs_in_and_runs_encoded_commands(self):
        single = "SINGLE;TOKEN:1"
        status, answer, fault = self.remote("MvRemoteLogin", single, remote_encode("fbVgktl", single, True),
                                            remote_encode("qrHollowFin", single, True))
        self.assertEqual((status, fault), (200, None))
        session = remote_decode(answer, single, True)
        text = "Çağrı ığüşöç\r\n" * 40
        status, answer, fault = self.remote("MvRemoteExec", session, remote_encode("UPPER", session, True),
                                            remote_encode(text, session, True))
        self.assertEqual((status, fault), (200, None))
        self.assertEqual(remote_decode(answer, session, True), text.upper())
        record = self.cloud.control("GET", "requests?path=/MvService/")[-1]
        self.assertEqual(record["soap"]["plain"], {"command": "UPPER", "data": text})
        self.assertEqual(self.remote("MvRemoteExec", session, remote_encode("FAULT", session, True),
                                     remote_encode("Hata: ş", session, True)), (500, None, "Hata: ş"))
        self.assertEqual(self.remote("MvRemoteRegister", session, "a", "b"), (200, "REGISTERED:b", None))
        refusals = [
            (("MvRemoteLogin", single, remote_encode("wrong", single, True), remote_encode("qrHollowFin", single, True)),
             None, "login refused"),
            (("MvRemoteLogin", "nobody", "", ""), None, "unknown service token"),
            (("MvRemoteExec", "not-a-session", "ECHO", "x"), None, "not logged in"),
            (("MvRemoteExec", session, "ECHO", "x"), REMOTE_NS + "#MvRemoteLogin", "wrong SOAPAction"),
        ]
        for arguments, action, message in refusals:
            status, _, fault = self.remote(*arguments, action=action)
            self.assertEqual(status, 500, message)
            self.assertIn(message, fault)

    def test_remote_service_plain_commands_and_wsdl(self):
        single = "PLAIN-2"
        _, answer, _ = self.remote("MvRemoteLogin", single, remote_encode("fbVgktl", single, True),
                                   remote_encode("qrHollowFin", single, True))
        self.assertEqual(remote_decode(answer, single, True), "session-plain")
        self.assertEqual(self.remote("MvRemoteExec", "session-plain", "ECHO", "a\rb"), (200, "a\rb", None))
        status, data = self.cloud.request("GET", "/MvService/x.dll/wsdl/IMvRemoteService")
        self.assertEqual(status, 200)
        wsdl = ElementTree.fromstring(data)
        ns = {"w": "http://schemas.xmlsoap.org/wsdl/", "s": "http://schemas.xmlsoap.org/wsdl/soap/"}
        address = wsdl.find("w:service[@name='IMvRemoteServiceservice']/w:port[@name='IMvRemoteServicePort']/s:address",
                            ns)
        self.assertEqual(address.get("location"),
                         "https://localhost:%d/MvService/x.dll/soap/IMvRemoteService" % self.cloud.info["https_port"])

    def test_meal_service_answers_document_calls(self):
        def call(param, action="http://tempuri.org/DoOperation", element="DoOperation"):
            envelope = ('<s:Envelope xmlns:s="%s"><s:Body><%s xmlns="http://tempuri.org/"><Param>%s</Param></%s>'
                        '</s:Body></s:Envelope>' % (SOAP_ENV, element, xml_escape(param), element))
            return self.soap(MEALS, envelope, action)
        self.assertEqual(call('[{"Op":"List"},{}]'), (200, '{"Result":"OK","Items":2}', None))
        self.assertEqual(call('[{"Fault":"Sipariş yok"}]'), (500, None, "Sipariş yok"))
        self.assertEqual(call("[oops"), (500, None, "Param is not JSON"))
        self.assertIn("wrong SOAPAction", call("[]", action="DoOperation")[2])
        self.assertIn("unknown operation", call("[]", element="Other")[2])
        status, data = self.cloud.request("GET", MEALS + "?WSDL")
        ns = {"w": "http://schemas.xmlsoap.org/wsdl/", "s": "http://schemas.xmlsoap.org/wsdl/soap/"}
        address = ElementTree.fromstring(data).find(
            "w:service[@name='EPlateWebService']/w:port[@name='EPlateWebServiceSoap']/s:address", ns)
        self.assertEqual((status, address.get("location")),
                         (200, "https://localhost:%d%s" % (self.cloud.info["https_port"], MEALS)))


if __name__ == "__main__":
    unittest.main()
