"""Small generated pictures for the image routes."""

import struct
import zlib


def _chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


def png(width, height, rgb):
    """An opaque single-colour PNG."""
    row = b"\x00" + bytes(rgb) * width
    header = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + _chunk(b"IHDR", header)
            + _chunk(b"IDAT", zlib.compress(row * height)) + _chunk(b"IEND", b""))


def project_icon(side=64):
    """The maker's default project picture: a light disc on a blue shade, so
    a tile showing it is told apart from an empty or flat one."""
    rows = []
    centre, radius = side / 2, side / 3
    for y in range(side):
        row = bytearray(b"\x00")
        for x in range(side):
            if (x - centre) ** 2 + (y - centre) ** 2 <= radius ** 2:
                row += bytes((240, 244, 250))
            else:
                row += bytes((30, 90 + y, 160 + x // 2))
        rows.append(bytes(row))
    header = struct.pack(">IIBBBBB", side, side, 8, 2, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + _chunk(b"IHDR", header)
            + _chunk(b"IDAT", zlib.compress(b"".join(rows))) + _chunk(b"IEND", b""))
