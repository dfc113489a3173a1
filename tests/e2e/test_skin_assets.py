"""The committed skin: the pictures the launcher loads by name, in the set drawn at
100% and the one drawn at 200%, their format, the see-through pixels that shape the
window, and that they are what the script draws."""

import struct
import subprocess
import sys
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


def bmp_header(path: Path) -> dict:
    data = path.read_bytes()
    assert data[:2] == b"BM"
    size, offset = struct.unpack_from("<I4xI", data, 2)
    header_size, width, height, planes, bpp, compression = struct.unpack_from("<IiiHHI", data, 14)
    return {"file_size": size, "real_size": len(data), "offset": offset, "width": width,
            "height": height, "planes": planes, "bpp": bpp, "compression": compression,
            "header_size": header_size}


@pytest.mark.parametrize("name, scale, size", PICTURES, ids=[p[0] for p in PICTURES])
def test_picture_is_24_bit_uncompressed_at_its_size(name, scale, size):
    header = bmp_header(SKIN / f"{name}.bmp")
    width, height = size[0] * scale, size[1] * scale
    assert (header["width"], abs(header["height"])) == (width, height)
    assert header["bpp"] == 24
    assert header["compression"] == 0  # BI_RGB
    assert header["planes"] == 1
    assert header["file_size"] == header["real_size"]
    row_bytes = (width * 3 + 3) // 4 * 4
    assert header["real_size"] == header["offset"] + row_bytes * height


@pytest.mark.parametrize("percent, scale", SETS.items(), ids=[str(p) for p in SETS])
def test_fuchsia_shapes_the_window_and_appears_nowhere_else(percent, scale):
    for name in layout.PICTURES:
        image = Image.open(SKIN / f"{layout.set_name(name, percent)}.bmp").convert("RGB")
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
        image = Image.open(SKIN / f"{name}_200.bmp").convert("RGB")
        pixels = image.load()
        split = sum(1 for y in range(0, image.height, 2) for x in range(0, image.width, 2)
                    if len({pixels[x, y], pixels[x + 1, y], pixels[x, y + 1], pixels[x + 1, y + 1]}) > 1)
        assert split > image.width * image.height // 4 // 20, name


def test_resource_script_names_every_picture_and_the_icon():
    lines = [line for line in (RES / "skin.rc").read_text().splitlines()
             if line.strip() and not line.startswith("//")]
    expected = {f'{name} BITMAP "skin/{name}.bmp"' for name, _, _ in PICTURES}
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
        assert (tmp_path / relative).read_bytes() == (RES / relative).read_bytes(), relative
