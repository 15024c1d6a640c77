"""Fixed values the runtime and the cloud share.

Every built-in text, key and constant of the wire contract lives here and
nowhere else in the stand-in, so a change on the client side is matched in one
place.
"""

# Text cipher: AES-256-CBC, PKCS7, UTF-16LE plain text, Base64 cipher text.
# The initialisation vector is the same for every message.
CIPHER_IV_TEXT = "zlmkunbhgtrcvfxe"

# Per-code-unit scramble of account values: unit -> (unit * M + A) mod 65536.
# The runtime must use the same pair; both are overridable from the command line.
SCRAMBLE_MULTIPLIER = 7
SCRAMBLE_ADDEND = 13

# Service paths and contract names (the leading "I" of the contract is dropped
# on the wire: POST <base><Contract>/<method>, JSON object of named
# parameters, answer {"value": <result>}).
AUTH_BASE_PATH = "/vadivudazeruzu/auth/"
API_BASE_PATH = "/vadivudazeruzu/api/"
LOGIN_CONTRACT = "LoginService"
API_CONTRACT = "ApiService"

LOGIN_METHODS = {
    "cLogin": ("User", "Password", "ABrowser", "ALong", "ALat"),
    "cLoginMobile": ("User", "Password"),
    "cDoRegister": ("DisplayName", "Email", "Password", "ABirthDate", "AGender", "AInviter_GUID"),
    "cValMemActCode": ("AEmail", "AActivationCode"),
    "cValMemResendActCode": ("AEmail",),
    "cRecoverPassword": ("AEmail",),
    "cChangePassword": ("AEmail", "AConfirmCode", "ANewPassword", "AReNewPassword"),
}
# Values of these methods arrive unscrambled.
PLAIN_LOGIN_METHODS = {"cLoginMobile"}

API_QUERY_METHOD = "btQuery"
API_QUERY_PARAM = "pmQuery"

# Wire message of btQuery: cipher + " | " + session key + ";token:" + token.
WIRE_KEY_SEPARATOR = " | "
WIRE_TOKEN_SEPARATOR = ";token:"

# Database parts accepted before a bracketed procedure name (either case).
DATABASE_NAMES = {"zevoduva", "dvkcloud"}

# First filter that matches no record: the answer carries only the columns.
STRUCTURE_FILTER = "C20070707Y"
NAVIGATION_FILTERS = {"FIRST_REC", "LAST_REC", "PRIOR_REC", "NEXT_REC"}

# Tokens
TOKEN_LIFETIME_SECONDS = 3600

# Sign-in answers: anything shorter than 6 characters is a failure.
LOGIN_BAD_CREDENTIALS = "-1"
LOGIN_NOT_ACTIVE = "-2"
LOGIN_MOBILE_FAILED = "-1"

# Account-call result codes, per call, as the account forms read them.
REGISTER_SENT = "2"
REGISTER_PENDING_RESENT = "-1"
REGISTER_MAIL_USED = "1"
REGISTER_BAD_NAME_OR_PASSIVE = "-2"
REGISTER_BAD_PASSWORD = "-3"
REGISTER_BAD_MAIL = "-4"
REGISTER_BAD_REFERENCE = "-6"

ACTIVATE_DONE = "1"
ACTIVATE_ALREADY = "-1"
ACTIVATE_PASSIVE = "-2"
ACTIVATE_NO_CODE = "-3"
ACTIVATE_NO_MAIL = "-4"
ACTIVATE_NOT_FOUND = "2"

RESEND_PENDING = "2"
RESEND_ACTIVE = "1"
RESEND_PASSIVE = "-2"
RESEND_NO_MAIL = "-4"
RESEND_NOT_FOUND = "-5"

RECOVER_SENT = "2"
RECOVER_PENDING = "-1"
RECOVER_PASSIVE = "-2"
RECOVER_NO_MAIL = "-4"
RECOVER_NOT_FOUND = "-5"

CHANGE_DONE = "1"
CHANGE_WRONG_CODE = "-1"
CHANGE_NOT_EQUAL = "-2"
CHANGE_NO_REPEAT = "-6"
CHANGE_NO_MAIL = "-7"
CHANGE_NO_NEW = "-8"
CHANGE_NO_CODE = "-9"

# Inviter text of a registration: "App:Morvane" optionally followed by this and a code.
REFERENCE_MARKER = ";RefCode:"

# Media upload path: /upload/<session>;<token>;P;;;MORVANE.TH:1.<firm>,2.<project>,3.[tag]
UPLOAD_PATH = "/upload/"
UPLOAD_TAG = "P;;;MORVANE.TH:1."
UPLOAD_FIELD = "upload"

# Auxiliary services
IPINFO_PATH = "/json"
BOOKS_PATH = "/books/v1/volumes"
PUSH_PATH = "/fcm/send"
MEDIA_PATH = "/media/"
PIN_PATH = "/api/v1/pin"
# A file-share link must hold "com/download?id=" for the runtime to name the
# cached file by its id, so the route carries that text in its path.
FILESHARE_PATHS = ("/com/download", "/download")
DEFAULT_PROJECT_ICON = "project_default_icon.png"

CONTROL_PREFIX = "/control/"
# Every control call carries the token the ready line gives.
CONTROL_TOKEN_HEADER = "X-Control-Token"

# SOAP services of the script host (soap.py). The product's remote service is
# reached at <service address>/soap/IMvRemoteService (remote procedure calls,
# SOAP encoding) with its WSDL at .../wsdl/IMvRemoteService; the meal-ordering
# service is document/literal at one path, its WSDL at that path + "?WSDL".
SOAP_ENVELOPE_NS = "http://schemas.xmlsoap.org/soap/envelope/"
REMOTE_SOAP_SUFFIX = "/soap/IMvRemoteService"
REMOTE_WSDL_SUFFIX = "/wsdl/IMvRemoteService"
REMOTE_NS = "urn:umvRmServiceIntf-IMvRemoteService"
REMOTE_ACTION = REMOTE_NS + "#%s"
REMOTE_OPERATIONS = ("MvRemoteLogin", "MvRemoteExec", "MvRemoteRegister")
REMOTE_PARTS = ("mvToken", "mvCommand", "mvData")
REMOTE_WSDL_SERVICE = "IMvRemoteServiceservice"
REMOTE_WSDL_PORT = "IMvRemoteServicePort"
# The words a client's login sends, encoded with the project's fixed token.
REMOTE_LOGIN_COMMAND = "fbVgktl"
REMOTE_LOGIN_DATA = "qrHollowFin"

EPLATE_PATH = "/EMarts/EMeals/EMealsTR.asmx"
EPLATE_NS = "http://tempuri.org/"
EPLATE_ACTION = EPLATE_NS + "DoOperation"
EPLATE_WSDL_SERVICE = "EPlateWebService"
EPLATE_WSDL_PORT = "EPlateWebServiceSoap"

# The chat-completions endpoint of the AI chat client (chat.py): the key it
# accepts, the message of a wrong key and the model it names when none is
# asked for.
CHAT_PATH = "/v1/chat/completions"
CHAT_API_KEY = "standin-chat-key"
CHAT_BAD_KEY_MESSAGE = "Incorrect API key provided."
CHAT_MODEL = "standin-chat"
