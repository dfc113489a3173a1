"""The committed skin: the pictures the launcher loads by name, in the set drawn at
100% and the one drawn at 200%, their format, the see-through pixels that shape the
window, and that they are what the script draws."""

import struct
import subprocess
import sys
import zlib
from pathlib import Path

import pytest
from PIL import Image

import layout

REPO = Path(__file__).resolve().parents[2]
RES = REPO / "res"
SKIN = RES / "skin"
FUCHSIA = (255, 0, 255)

# The sets: percent -> scale to the layout; each picture's size at 100% is the layout's.
SETS = {percent: percent // layout.BITMAP_SETS[0] for percent in layout.BITMAP_SETS}
PICTURES = [(layout.set_name(name, percent), scale, size) for percent, scale in SETS.items()
            for name, size in sorted(layout.PICTURES.items())]
BACKGROUND_TOP = layout.rect("imgBackground")[1]


def png_chunks(path: Path) -> list[tuple[bytes, bytes]]:
    """The kinds and bodies of a PNG's chunks, each checked against its CRC."""
    data = path.read_bytes()
    assert data[:8] == b"\x89PNG\r\n\x1a\n"
    chunks, at = [], 8
    while at < len(data):
        (length,) = struct.unpack_from(">I", data, at)
        kind, body = data[at + 4:at + 8], data[at + 8:at + 8 + length]
        assert len(body) == length, f"{path.name}: {kind} cut short"
        (crc,) = struct.unpack_from(">I", data, at + 8 + length)
        assert crc == zlib.crc32(kind + body), f"{path.name}: {kind} damaged"
        chunks.append((kind, body))
        at += 12 + length
    return chunks


@pytest.mark.parametrize("name, scale, size", PICTURES, ids=[p[0] for p in PICTURES])
def test_picture_is_an_8_bit_rgb_png_at_its_size(name, scale, size):
    # The launcher's decoder takes 8-bit RGB alone, and a gamma or colour chunk could
    # make a viewer (or a converter) change the see-through colour.
    chunks = png_chunks(SKIN / f"{name}.png")
    assert [kind for kind, _ in chunks][0] == b"IHDR" and chunks[-1] == (b"IEND", b"")
    assert {kind for kind, _ in chunks} == {b"IHDR", b"IDAT", b"IEND"}
    width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", chunks[0][1])
    assert (width, height) == (size[0] * scale, size[1] * scale)
    assert (depth, colour, interlace) == (8, 2, 0)  # 8 bits a channel, RGB, not interlaced


@pytest.mark.parametrize("percent, scale", SETS.items(), ids=[str(p) for p in SETS])
def test_fuchsia_shapes_the_window_and_appears_nowhere_else(percent, scale):
    for name in layout.PICTURES:
        image = Image.open(SKIN / f"{layout.set_name(name, percent)}.png").convert("RGB")
        pixels = image.load()
        wrong = []
        for y in range(image.height):
            for x in range(image.width):
                # At 200% each pixel of the outline is a 2 x 2 block.
                wanted = name == "IMGBACKGROUND" and layout.see_through(x // scale, y // scale + BACKGROUND_TOP)
                if (pixels[x, y] == FUCHSIA) != wanted:
                    wrong.append((x, y))
        assert not wrong, f"{name} at {percent}%: {len(wrong)} pixels wrong, first {wrong[:5]}"


def test_the_200_percent_set_is_drawn_anew_not_enlarged():
    # An enlarged picture is made of 2 x 2 blocks; a drawn one has edges and text
    # strokes that fall inside them.
    for name in ("IMGHEADER", "IMGSTART", "IMGABOUT"):
        image = Image.open(SKIN / f"{name}_200.png").convert("RGB")
        pixels = image.load()
        split = sum(1 for y in range(0, image.height, 2) for x in range(0, image.width, 2)
                    if len({pixels[x, y], pixels[x + 1, y], pixels[x, y + 1], pixels[x + 1, y + 1]}) > 1)
        assert split > image.width * image.height // 4 // 20, name


def test_resource_script_names_every_picture_and_the_icon():
    lines = [line for line in (RES / "skin.rc").read_text().splitlines()
             if line.strip() and not line.startswith("//")]
    expected = {f'{name} PNG "skin/{name}.png"' for name, _, _ in PICTURES}
    expected.add('MAINICON ICON "skin/gatewright.ico"')
    assert set(lines) == expected and len(lines) == len(expected)


def test_icon_holds_16_32_and_48_pixel_frames():
    data = (SKIN / "gatewright.ico").read_bytes()
    reserved, kind, count = struct.unpack_from("<HHH", data)
    assert (reserved, kind) == (0, 1)
    sizes = set()
    for k in range(count):
        width, height, _, _, planes, bpp, length, offset = struct.unpack_from("<BBBBHHII", data, 6 + 16 * k)
        assert offset + length <= len(data)
        assert bpp == 32
        sizes.add((width, height))
    assert sizes == {(16, 16), (32, 32), (48, 48)}


def test_committed_files_are_what_the_script_draws(tmp_path):
    subprocess.run([sys.executable, str(REPO / "scripts" / "make_skin.py"), "--out", str(tmp_path)], check=True)
    generated = sorted(p.relative_to(tmp_path) for p in tmp_path.rglob("*") if p.is_file())
    committed = sorted(p.relative_to(RES) for p in [RES / "skin.rc", *SKIN.iterdir()])
    assert generated == committed
    for relative in generated:
        if relative.suffix == ".png":
            # The pixels are what counts: another zlib may pack the same ones otherwise.
            fresh, kept = Image.open(tmp_path / relative), Image.open(RES / relative)
            assert (fresh.mode, fresh.size) == (kept.mode, kept.size), relative
            assert fresh.tobytes() == kept.tobytes(), relative
        else:
            assert (tmp_path / relative).read_bytes() == (RES / relative).read_bytes(), relative
