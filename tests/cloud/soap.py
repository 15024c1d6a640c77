"""The SOAP services that project scripts reach through the script host.

The product's remote service (remote procedure calls with SOAP encoding):

- `MvRemoteLogin(mvToken, mvCommand, mvData)`: mvToken is a seeded service's
  fixed token, the command and data are the login words encoded with it; the
  answer is a new session token, encoded with the fixed token.
- `MvRemoteExec(mvToken, mvCommand, mvData)`: mvToken is a session token;
  with the service's `use_cryption` the command, the data and the answer are
  encoded with it. Commands: ECHO (the data), UPPER (the data in capitals),
  EMPTY (nothing), FAULT (a fault whose string is the data).
- `MvRemoteRegister`: a session token; answers "REGISTERED:" + the data.

Encoding with a token K: [with `use_zip`: zlib at level 9, Base64 in lines of
76 characters joined by CR LF], then the text cipher with the key made from K.

The meal-ordering service (document/literal) has one operation, DoOperation
(Param): Param must be a JSON array; when its first element has a member
"Fault", the answer is a fault with that text, otherwise
{"Result":"OK","Items":<number of elements>}.

A request that breaks the contract (wrong SOAPAction, namespace, parts or
types) gets a Client fault, so the client's envelopes are checked strictly.
"""

import base64
import binascii
import json
import secrets
import xml.etree.ElementTree as ET
import zlib
from xml.sax.saxutils import escape

import fixtures
import textcipher
from services import Reply

XSI = "http://www.w3.org/2001/XMLSchema-instance"
ENC = "http://schemas.xmlsoap.org/soap/encoding/"


class Fault(Exception):
    def __init__(self, text, code="Server"):
        super().__init__(text)
        self.text = text
        self.code = code


# ------------------------------------------------------------------- texts
def zip_lines(text):
    encoded = base64.b64encode(zlib.compress(text.encode("utf-8", "surrogatepass"), 9)).decode("ascii")
    return "\r\n".join(encoded[i:i + 76] for i in range(0, len(encoded), 76))


def unzip_lines(text):
    try:
        return zlib.decompress(base64.b64decode("".join(text.split()), validate=True)).decode("utf-8")
    except (binascii.Error, ValueError, zlib.error) as error:
        raise Fault("the compressed text is damaged: %s" % error) from error


def encode(value, token, use_zip):
    if not value:
        return ""
    return textcipher.encrypt_text(zip_lines(value) if use_zip else value, textcipher.key_from_text(token))


def decode(value, token, use_zip):
    if not value:
        return ""
    try:
        plain = textcipher.decrypt_text(value, textcipher.key_from_text(token))
    except textcipher.CipherError as error:
        raise Fault("the text cannot be decrypted: %s" % error) from error
    return unzip_lines(plain) if use_zip else plain


def xml_text(value):
    # A raw CR would reach the reader as a line feed.
    return escape(value).replace("\r", "&#13;")


# --------------------------------------------------------------- envelopes
def _envelope(body, extra_ns=""):
    return ('<?xml version="1.0" encoding="utf-8"?>'
            '<SOAP-ENV:Envelope xmlns:SOAP-ENV="%s" xmlns:xsd="http://www.w3.org/2001/XMLSchema" '
            'xmlns:xsi="%s"%s><SOAP-ENV:Body>%s</SOAP-ENV:Body></SOAP-ENV:Envelope>'
            % (fixtures.SOAP_ENVELOPE_NS, XSI, extra_ns, body))


def fault_reply(fault):
    body = ("<SOAP-ENV:Fault><faultcode>SOAP-ENV:%s</faultcode><faultstring>%s</faultstring>"
            "</SOAP-ENV:Fault>" % (fault.code, xml_text(fault.text)))
    return Reply(500, _envelope(body), "text/xml; charset=utf-8")


def rpc_reply(operation, value):
    body = ('<NS1:%sResponse xmlns:NS1="%s" SOAP-ENV:encodingStyle="%s">'
            '<return xsi:type="xsd:string">%s</return></NS1:%sResponse>'
            % (operation, fixtures.REMOTE_NS, ENC, xml_text(value), operation))
    return Reply(200, _envelope(body), "text/xml; charset=utf-8")


def document_reply(value):
    body = ('<DoOperationResponse xmlns="%s"><DoOperationResult>%s</DoOperationResult></DoOperationResponse>'
            % (fixtures.EPLATE_NS, xml_text(value)))
    return Reply(200, _envelope(body), "text/xml; charset=utf-8")


def _wsdl(target_ns, service, port, ports):
    port_xml = "".join(
        '<wsdl:port name="%s" binding="tns:%s"><%s:address location="%s"/></wsdl:port>'
        % (name, name, kind, xml_text(location)) for name, kind, location in ports)
    return Reply(200, '<?xml version="1.0" encoding="utf-8"?>'
                      '<wsdl:definitions xmlns:wsdl="http://schemas.xmlsoap.org/wsdl/" '
                      'xmlns:soap="http://schemas.xmlsoap.org/wsdl/soap/" '
                      'xmlns:soap12="http://schemas.xmlsoap.org/wsdl/soap12/" '
                      'xmlns:tns="%s" targetNamespace="%s">'
                      '<wsdl:service name="Decoy"><wsdl:port name="%s" binding="tns:x">'
                      '<soap:address location="http://decoy.invalid/"/></wsdl:port></wsdl:service>'
                      '<wsdl:service name="%s">%s</wsdl:service></wsdl:definitions>'
                 % (target_ns, target_ns, port, service, port_xml), "text/xml; charset=utf-8")


class SoapCall:
    """One request as read: operation, arguments; `record` goes to the request record."""

    def __init__(self, service, operation=None, arguments=None, fault=None):
        self.service = service
        self.operation = operation
        self.arguments = arguments or {}
        self.fault = fault
        self.record = {"service": service, "operation": operation, "arguments": self.arguments,
                       "fault": fault.text if fault else None}


def read_call(service, headers, body, expected_ns, operations, expected_action):
    """The call in an envelope, or a SoapCall carrying a Client fault."""
    try:
        root = ET.fromstring(body)
    except ET.ParseError as error:
        return SoapCall(service, fault=Fault("the request is not XML: %s" % error, "Client"))
    env = "{%s}" % fixtures.SOAP_ENVELOPE_NS
    body_element = root.find(env + "Body") if root.tag == env + "Envelope" else None
    if body_element is None or len(body_element) != 1:
        return SoapCall(service, fault=Fault("the request is not a SOAP envelope with one call", "Client"))
    call = body_element[0]
    namespace, _, operation = call.tag[1:].partition("}") if call.tag.startswith("{") else ("", "", call.tag)
    if namespace != expected_ns or operation not in operations:
        return SoapCall(service, fault=Fault("unknown operation {%s}%s" % (namespace, operation), "Client"))
    action = headers.get("SOAPAction", "")
    if action != '"%s"' % expected_action(operation):
        return SoapCall(service, operation, fault=Fault("wrong SOAPAction %s" % action, "Client"))
    return SoapCall(service, operation, {child.tag: child for child in call})


class SoapServices:
    def __init__(self, store):
        self.store = store

    # The seeded services live in the store's auxiliary data, so resets drop them.
    def _services(self):
        return self.store.aux.setdefault("remote_services", [])

    def _sessions(self):
        return self.store.aux.setdefault("remote_sessions", {})

    # ------------------------------------------------------------- remote
    def read_remote(self, headers, body):
        call = read_call("remote", headers, body, fixtures.REMOTE_NS, fixtures.REMOTE_OPERATIONS,
                         lambda operation: fixtures.REMOTE_ACTION % operation)
        if call.fault:
            return call
        elements = call.arguments
        if sorted(elements) != sorted(fixtures.REMOTE_PARTS):
            return SoapCall("remote", call.operation,
                            fault=Fault("expected the unqualified parts %s" % ", ".join(fixtures.REMOTE_PARTS),
                                        "Client"))
        for name, element in elements.items():
            if element.get("{%s}type" % XSI) != "xsd:string":
                return SoapCall("remote", call.operation, fault=Fault("part %s is not typed xsd:string" % name,
                                                                      "Client"))
        return SoapCall("remote", call.operation, {name: element.text or "" for name, element in elements.items()})

    def remote(self, call):
        if call.fault:
            return fault_reply(call.fault)
        token, command, data = (call.arguments[name] for name in fixtures.REMOTE_PARTS)
        try:
            if call.operation == "MvRemoteLogin":
                return rpc_reply(call.operation, self._login(call, token, command, data))
            service = self._session_service(token)
            if call.operation == "MvRemoteRegister":
                return rpc_reply(call.operation, "REGISTERED:" + data)
            return rpc_reply(call.operation, self._exec(call, service, token, command, data))
        except Fault as fault:
            call.record["fault"] = fault.text
            return fault_reply(fault)

    def _login(self, call, token, command, data):
        service = next((s for s in self._services() if s["single_token"] == token), None)
        if service is None:
            raise Fault("unknown service token")
        use_zip = service.get("use_zip", False)
        plain = (decode(command, token, use_zip), decode(data, token, use_zip))
        call.record["plain"] = {"command": plain[0], "data": plain[1]}
        if plain != (fixtures.REMOTE_LOGIN_COMMAND, fixtures.REMOTE_LOGIN_DATA):
            raise Fault("login refused")
        session = service.get("active_token") or secrets.token_hex(16)
        self._sessions()[session] = service["single_token"]
        return encode(session, token, use_zip)

    def _session_service(self, token):
        single = self._sessions().get(token)
        service = next((s for s in self._services() if s["single_token"] == single), None)
        if service is None:
            raise Fault("not logged in")
        return service

    def _exec(self, call, service, token, command, data):
        encrypted, use_zip = service.get("use_cryption", False), service.get("use_zip", False)
        if encrypted:
            command, data = decode(command, token, use_zip), decode(data, token, use_zip)
        call.record["plain"] = {"command": command, "data": data}
        if command == "ECHO":
            answer = data
        elif command == "UPPER":
            answer = data.upper()
        elif command == "EMPTY":
            answer = ""
        elif command == "FAULT":
            raise Fault(data)
        else:
            raise Fault("unknown command %s" % command)
        return encode(answer, token, use_zip) if encrypted else answer

    def remote_wsdl(self, base_url, path):
        location = base_url + path[:-len(fixtures.REMOTE_WSDL_SUFFIX)] + fixtures.REMOTE_SOAP_SUFFIX
        return _wsdl(fixtures.REMOTE_NS, fixtures.REMOTE_WSDL_SERVICE, fixtures.REMOTE_WSDL_PORT,
                     [(fixtures.REMOTE_WSDL_PORT, "soap", location)])

    # ------------------------------------------------------------- eplate
    def read_eplate(self, headers, body):
        call = read_call("eplate", headers, body, fixtures.EPLATE_NS, ("DoOperation",),
                         lambda operation: fixtures.EPLATE_ACTION)
        if call.fault:
            return call
        param = call.arguments.get("{%s}Param" % fixtures.EPLATE_NS)
        if param is None or len(call.arguments) != 1:
            return SoapCall("eplate", call.operation, fault=Fault("expected one qualified Param", "Client"))
        return SoapCall("eplate", call.operation, {"Param": param.text or ""})

    def eplate(self, call):
        if call.fault:
            return fault_reply(call.fault)
        try:
            items = json.loads(call.arguments["Param"])
        except ValueError:
            return fault_reply(Fault("Param is not JSON"))
        if not isinstance(items, list):
            return fault_reply(Fault("Param is not a JSON array"))
        if items and isinstance(items[0], dict) and "Fault" in items[0]:
            return fault_reply(Fault(str(items[0]["Fault"])))
        return document_reply(json.dumps({"Result": "OK", "Items": len(items)}, separators=(",", ":")))

    def eplate_wsdl(self, base_url, path):
        # A SOAP 1.2 port first, which the client must pass over.
        return _wsdl(fixtures.EPLATE_NS, fixtures.EPLATE_WSDL_SERVICE, fixtures.EPLATE_WSDL_PORT,
                     [(fixtures.EPLATE_WSDL_PORT + "12", "soap12", "http://soap12.invalid" + path),
                      (fixtures.EPLATE_WSDL_PORT, "soap", base_url + path)])
