"""The text cipher, key derivation, value scramble and password hash.

Written from the contract alone: AES-256-CBC with PKCS7 padding over the UTF-16
code units of the text (little endian), a fixed initialisation vector, Base64
cipher text. Key bytes are the UTF-8 bytes of the key text, cut to 32 or filled
up to 32 with zero bytes, as the runtime takes them (a session key is 32 ASCII
characters, so it is used as it stands); an empty key is refused.
"""

import base64
import binascii
import hashlib

from cryptography.hazmat.primitives import padding
from cryptography.hazmat.primitives.ciphers import Cipher, algorithms, modes

import fixtures


class CipherError(ValueError):
    pass


def _key_bytes(key_text):
    if not key_text:
        raise CipherError("the key text is empty")
    return key_text.encode("utf-8", "surrogatepass")[:32].ljust(32, b"\0")


def _iv_bytes():
    return fixtures.CIPHER_IV_TEXT.encode("latin-1")


def utf16_units(text):
    data = text.encode("utf-16-le", "surrogatepass")
    return [int.from_bytes(data[i:i + 2], "little") for i in range(0, len(data), 2)]


def text_from_units(units):
    data = b"".join(u.to_bytes(2, "little") for u in units)
    return data.decode("utf-16-le", "surrogatepass")


def encrypt_text(plain, key_text):
    padder = padding.PKCS7(128).padder()
    data = padder.update(plain.encode("utf-16-le", "surrogatepass")) + padder.finalize()
    encryptor = Cipher(algorithms.AES(_key_bytes(key_text)), modes.CBC(_iv_bytes())).encryptor()
    return base64.b64encode(encryptor.update(data) + encryptor.finalize()).decode("ascii")


def decrypt_text(cipher_text, key_text):
    try:
        # Line breaks may sit inside Base64 written by other encoders.
        raw = base64.b64decode("".join(cipher_text.split()), validate=True)
    except (binascii.Error, ValueError) as error:
        raise CipherError("cipher text is not Base64") from error
    if not raw or len(raw) % 16:
        raise CipherError("cipher text is not a whole number of blocks")
    decryptor = Cipher(algorithms.AES(_key_bytes(key_text)), modes.CBC(_iv_bytes())).decryptor()
    data = decryptor.update(raw) + decryptor.finalize()
    unpadder = padding.PKCS7(128).unpadder()
    try:
        data = unpadder.update(data) + unpadder.finalize()
    except ValueError as error:
        raise CipherError("bad padding (wrong key?)") from error
    if len(data) % 2:
        raise CipherError("plain text is not UTF-16")
    return data.decode("utf-16-le", "surrogatepass")


def key_from_text(text):
    """Drop every ";" and ":", repeat three times, keep 32 characters."""
    cleaned = text.replace(";", "").replace(":", "")
    return (cleaned * 3)[:32]


def session_key(user_claim, exp_claim):
    user_part = str(user_claim).replace("-", "")[:10]
    exp_part = str(exp_claim)[-5:]
    return key_from_text(user_part + ";" + exp_part)


class Scrambler:
    def __init__(self, multiplier=fixtures.SCRAMBLE_MULTIPLIER, addend=fixtures.SCRAMBLE_ADDEND):
        if multiplier % 2 == 0:
            raise ValueError("the scramble multiplier must be odd")
        self.multiplier = multiplier
        self.addend = addend
        self._inverse = pow(multiplier, -1, 65536)

    def scramble(self, text):
        return text_from_units([(u * self.multiplier + self.addend) % 65536 for u in utf16_units(text)])

    def unscramble(self, text):
        return text_from_units([((u - self.addend) * self._inverse) % 65536 for u in utf16_units(text)])


def sha256_hex(text):
    """Lower-case hex SHA-256 of the UTF-16LE code units of the text."""
    return hashlib.sha256(text.encode("utf-16-le", "surrogatepass")).hexdigest()


EMPTY_PASSWORD_HASH = sha256_hex("")
