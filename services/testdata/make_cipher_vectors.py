#!/usr/bin/env python3
"""Known-answer vectors for the text cipher, the key derivation and the
scramble, computed apart from the C++ code with python3-cryptography.

Rules (the same as the runtime's):
  cipher  AES-256-CBC, PKCS7, IV = 16 Latin-1 characters, plain text as
          UTF-16LE, key = UTF-8 of the key text cut or zero-filled to 32
          bytes, output Base64 without line breaks.
  key     remove ";" and ":", repeat three times, keep 32 characters.
  scramble each UTF-16 unit c -> (c * m + a) mod 65536.

Run: python3 make_cipher_vectors.py > cipher_vectors.json
"""
import base64
import json
import sys

from cryptography.hazmat.primitives import padding
from cryptography.hazmat.primitives.ciphers import Cipher, algorithms, modes

IV = "zlmkunbhgtrcvfxe"
MULTIPLIER = 7
ADDEND = 13


def key_from_text(text):
    cleaned = text.replace(";", "").replace(":", "")
    return (cleaned * 3)[:32]


def key_bytes(key_text):
    raw = key_text.encode("utf-8")[:32]
    return raw + b"\0" * (32 - len(raw))


def encrypt(plain, key_text):
    padder = padding.PKCS7(128).padder()
    data = padder.update(plain.encode("utf-16-le")) + padder.finalize()
    encryptor = Cipher(algorithms.AES(key_bytes(key_text)), modes.CBC(IV.encode("latin-1"))).encryptor()
    return base64.b64encode(encryptor.update(data) + encryptor.finalize()).decode("ascii")


def utf16_units(text):
    raw = text.encode("utf-16-le", "surrogatepass")
    return [int.from_bytes(raw[i:i + 2], "little") for i in range(0, len(raw), 2)]


def scramble(units):
    return [(unit * MULTIPLIER + ADDEND) % 65536 for unit in units]


GUID = "{6F9619FF-8B86-D011-B42D-00C04FC964FF}"
cipher_cases = [
    ("EXEC dvkcloud..[PrgProc_QD_Cloud_ListOfFirmProjectItems] '','s','f','p','',''", key_from_text(GUID)),
    ("İnternet Bağlantınızı Kontrol Ediniz", key_from_text("session;key:text")),
    ("", key_from_text(GUID)),
    ("8 chars!", "0123456789abcdef0123456789abcdef"),
    ("emoji \U0001F600 and ğüşıöç", "short"),
    ("long key", "0123456789abcdef0123456789abcdef-and-more"),
    ("non-ASCII key", "şifre-anahtarı"),
]
key_cases = [
    GUID,
    "abcdefghij;klmno",
    "a:b;c",
    "",
    "exactly-eleven",
]
scramble_cases = ["", "Password1", "Şifre ğüı", "\U0001F600", "\uffff\u0000"]

json.dump({
    "iv": IV,
    "scramble": {"multiplier": MULTIPLIER, "addend": ADDEND},
    "cipher": [{"plain": p, "key": k, "base64": encrypt(p, k)} for p, k in cipher_cases],
    "keys": [{"text": t, "key": key_from_text(t)} for t in key_cases],
    "scrambles": [{"units": utf16_units(t), "scrambled": scramble(utf16_units(t))} for t in scramble_cases],
}, sys.stdout, ensure_ascii=False, indent=2)
sys.stdout.write("\n")
