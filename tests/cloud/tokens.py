"""Session tokens: three-part JSON web tokens signed with HS256.

The claims that matter to the runtime are "User" (the member GUID) and "exp"
(Unix seconds); the session key is derived from those two.
"""

import base64
import hashlib
import hmac
import json
import os
import time

import fixtures


class TokenError(ValueError):
    pass


def b64url_encode(data):
    return base64.urlsafe_b64encode(data).rstrip(b"=").decode("ascii")


def b64url_decode(text):
    text += "=" * (-len(text) % 4)
    return base64.urlsafe_b64decode(text.encode("ascii"))


class TokenIssuer:
    def __init__(self, secret=None, lifetime=fixtures.TOKEN_LIFETIME_SECONDS):
        self._secret = secret or os.urandom(32)
        self.lifetime = lifetime

    def _sign(self, signing_input):
        return hmac.new(self._secret, signing_input.encode("ascii"), hashlib.sha256).digest()

    def issue(self, member_guid, exp=None, extra_claims=None):
        now = int(time.time())
        claims = {"User": member_guid, "iat": now, "exp": int(exp if exp is not None else now + self.lifetime)}
        claims.update(extra_claims or {})
        header = b64url_encode(json.dumps({"alg": "HS256", "typ": "JWT"}, separators=(",", ":")).encode())
        payload = b64url_encode(json.dumps(claims, separators=(",", ":")).encode())
        signing_input = header + "." + payload
        return signing_input + "." + b64url_encode(self._sign(signing_input))

    def verify(self, token, now=None):
        """Return the claims of a token this issuer made and that has not expired."""
        parts = token.split(".")
        if len(parts) != 3:
            raise TokenError("token is not three parts")
        try:
            signature = b64url_decode(parts[2])
            claims = json.loads(b64url_decode(parts[1]))
        except (ValueError, UnicodeDecodeError) as error:
            raise TokenError("token is not readable") from error
        if not hmac.compare_digest(signature, self._sign(parts[0] + "." + parts[1])):
            raise TokenError("token signature does not match")
        if not isinstance(claims, dict) or "User" not in claims or "exp" not in claims:
            raise TokenError("token lacks User or exp")
        try:
            exp = int(claims["exp"])
        except (TypeError, ValueError) as error:
            raise TokenError("token exp is not a number") from error
        if exp <= (now if now is not None else time.time()):
            raise TokenError("token has expired")
        return claims
