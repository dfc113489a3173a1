"""Writes the skin's pictures as PNG files that the launcher's decoder takes exactly.

The PNGs are 8-bit RGB without gamma or colour chunks, so any decoder gives back the
very pixels drawn (the see-through colour key too); each is compressed the same on
every run, so the committed files can be checked against a fresh one. Only the
standard library and an image's RGB bytes: no encoder's choices in between.
"""

import struct
import zlib

from PIL import Image


def filtered(width: int, height: int, rgb: bytes) -> bytes:
    """The image's scanlines for the PNG stream, whichever of the filters None and Up
    (one for the whole image) compresses smaller: the skin is flat colours and
    vertical gradients, which Up turns into runs."""
    stride = width * 3
    plain = b"".join(b"\0" + rgb[y * stride:(y + 1) * stride] for y in range(height))
    up = [b"\0" + rgb[0:stride]]
    for y in range(1, height):
        above, row = rgb[(y - 1) * stride:y * stride], rgb[y * stride:(y + 1) * stride]
        up.append(b"\2" + bytes((a - b) & 0xFF for a, b in zip(row, above)))
    candidates = [zlib.compress(plain, 9), zlib.compress(b"".join(up), 9)]
    return min(candidates, key=len)


def png(width: int, height: int, rgb: bytes) -> bytes:
    """An 8-bit RGB PNG of `rgb`, the rows top to bottom."""
    def chunk(kind: bytes, body: bytes) -> bytes:
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))

    header = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)  # 8-bit RGB, no interlace
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", filtered(width, height, rgb)) + chunk(
        b"IEND", b"")


def png_of(image: Image.Image) -> bytes:
    """The PNG of an RGB picture."""
    if image.mode != "RGB":
        raise ValueError(f"a skin picture is RGB, not {image.mode}")
    return png(image.width, image.height, image.tobytes())
