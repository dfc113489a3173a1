#!/usr/bin/python3
"""Composes the main window from the skin's pictures, the way the launcher stacks them,
with sample mods in the list and a sample description, into build/skin-preview.png.

    /usr/bin/python3 scripts/preview_skin.py [--skin res/skin] [--out build/skin-preview.png]

Two copies of the window side by side: on the left at rest with one row hovered and
one selected; on the right with every button hovered and the other kinds of row
hovered and selected. See-through pixels show as a checker, and the About page's
pictures sit underneath on a dialog-grey strip.
"""

from __future__ import annotations

import argparse
import sys
from pathlib import Path

from PIL import Image, ImageDraw, ImageFont

REPO = Path(__file__).resolve().parents[1]
sys.path.insert(0, str(Path(__file__).resolve().parent))

import make_skin as skin  # noqa: E402

MODS = [
    ("Desert Combat Reloaded", "0.9"),
    ("Project Reality: Northern Front", "1.7.4"),
    ("Forgotten Hope Redux", "2.5"),
    ("Point of Existence & Co", "3.0"),
    ("Eve of Destruction Classic", "1.2"),
    ("AIX Frontline", "2.0"),
]
DESCRIPTION = [
    "A total conversion set in the deserts of the early nineties.",
    "Twelve new maps, reworked vehicles and full bot support",
    "for every map size. Needs the latest game patch.",
    "Homepage, manual and server list on the mod's site.",
    "Thanks to everyone who tested the public betas.",
]
TITLE_TOPS = [72, 98, 121, 146, 169, 194]
DESC_TOPS = [263, 275, 288, 300, 312]
DIALOG_GREY = (240, 240, 240)


def load(folder: Path, name: str) -> Image.Image:
    return Image.open(folder / f"{name}.bmp").convert("RGB")


def ellipsis(text: str, typeface, width: int) -> str:
    if typeface.getlength(text) <= width:
        return text
    while text and typeface.getlength(text + "...") > width:
        text = text[:-1]
    return text + "..."


def checker(size) -> Image.Image:
    image = Image.new("RGB", size, (200, 200, 200))
    draw = ImageDraw.Draw(image)
    for y in range(0, size[1], 8):
        for x in range(0, size[0], 8):
            if (x // 8 + y // 8) % 2:
                draw.rectangle([x, y, x + 7, y + 7], fill=(150, 150, 150))
    return image


def compose(folder: Path, hovered: set[str], hovered_row: int, selected_row: int) -> Image.Image:
    window = Image.new("RGB", (skin.WIDTH, skin.HEIGHT), (212, 208, 200))

    def put(name: str, control: str | None = None) -> None:
        left, top, _, _ = skin.PLACES[control or name]
        window.paste(load(folder, name), (left, top))

    def button(name: str) -> None:
        put(name + "_MO" if name in hovered else name, name)

    put("IMGBACKGROUND")
    put("IMGHEADER")
    for name in ("IMGCLOSE", "IMGSETTINGS", "IMGSTART", "IMGMODHP", "IMGDESCSCROLLDOWN", "IMGDESCSCROLLUP"):
        button(name)
    for k in range(1, 7):
        kind = "ROWDARK" if k % 2 else "ROWLIGHT"
        if k == selected_row:
            name = "ROWSEL"
        elif k == hovered_row:
            name = kind + "_MO"
        else:
            name = kind
        window.paste(load(folder, name), (skin.ROW_LEFT, skin.ROW_TOP + skin.ROW_HEIGHT * (k - 1)))
    button("IMGMODLISTUP")
    button("IMGMODLISTDOWN")
    put("IMGDESC")

    title_font = ImageFont.truetype(str(skin.TAHOMA_BOLD), 13)
    version_font = ImageFont.truetype(str(skin.TAHOMA), 13)
    desc_font = ImageFont.truetype(str(skin.TAHOMA), 11)
    draw = ImageDraw.Draw(window)
    for k, ((title, version), top) in enumerate(zip(MODS, TITLE_TOPS), start=1):
        colour = skin.WHITE if k % 2 else skin.BLACK
        draw.text((skin.TITLE_X, top), ellipsis(title, title_font, 193), font=title_font, fill=colour)
        draw.text((skin.VERSION_X, top), ellipsis(version, version_font, 29), font=version_font, fill=colour)
    for line, top in zip(DESCRIPTION, DESC_TOPS):
        draw.text((64, top), line, font=desc_font, fill=skin.BLACK)

    # See-through pixels as a checker, as the desktop would show through them.
    behind = checker(window.size)
    mask = Image.new("L", window.size, 0)
    pixels, mask_pixels = window.load(), mask.load()
    for y in range(window.height):
        for x in range(window.width):
            if pixels[x, y] == skin.FUCHSIA:
                mask_pixels[x, y] = 255
    window.paste(behind, (0, 0), mask)
    return window


def about_strip(folder: Path, width: int) -> Image.Image:
    strip = Image.new("RGB", (width, 60), DIALOG_GREY)
    x = 10
    for name in ("IMGABOUT", "IMAGE1", "IMGPAYPAL"):
        picture = load(folder, name)
        strip.paste(picture, (x, (60 - picture.height) // 2))
        x += picture.width + 20
    icon = Image.open(folder / "gatewright.ico")
    for size in skin.ICON_SIZES:
        icon.size = (size, size)
        frame = icon.copy().convert("RGBA")
        strip.paste(frame, (x, (60 - size) // 2), frame)
        x += size + 12
    return strip


def main(argv: list[str]) -> int:
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--skin", type=Path, default=REPO / "res" / "skin")
    parser.add_argument("--out", type=Path, default=REPO / "build" / "skin-preview.png")
    args = parser.parse_args(argv)

    rest = compose(args.skin, hovered=set(), hovered_row=3, selected_row=2)
    buttons = {"IMGCLOSE", "IMGSETTINGS", "IMGSTART", "IMGMODHP", "IMGDESCSCROLLDOWN",
               "IMGDESCSCROLLUP", "IMGMODLISTUP", "IMGMODLISTDOWN"}
    busy = compose(args.skin, hovered=buttons, hovered_row=4, selected_row=5)
    gap = 16
    sheet = Image.new("RGB", (skin.WIDTH * 2 + gap * 3, skin.HEIGHT + gap * 3 + 60), (90, 90, 90))
    sheet.paste(rest, (gap, gap))
    sheet.paste(busy, (skin.WIDTH + gap * 2, gap))
    sheet.paste(about_strip(args.skin, sheet.width - gap * 2), (gap, skin.HEIGHT + gap * 2))
    args.out.parent.mkdir(parents=True, exist_ok=True)
    sheet.save(args.out)
    print(args.out)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
