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

import layout  # noqa: E402
import skin_drawing as skin  # noqa: E402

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
# The skin buttons' normal pictures.
BUTTONS = [c.picture for c in layout.CONTROLS if c.role == "Button"]
DIALOG_GREY = (240, 240, 240)


def load(folder: Path, name: str) -> Image.Image:
    return Image.open(folder / f"{name}.png").convert("RGB")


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
    window = Image.new("RGB", layout.CLIENT, (212, 208, 200))

    # Each control as the launcher shows it, bottom to top: a button's hover picture
    # when it is hovered, a row's hover or selection picture in place of its own.
    for control in layout.CONTROLS:
        name = control.picture
        if control.role not in ("Background", "Header", "Panel", "Button", "Row"):
            continue
        if control.role == "Button" and name in hovered:
            name = control.hover
        if control.role == "Row":
            k = control.index + 1
            name = "ROWSEL" if k == selected_row else control.hover if k == hovered_row else name
        window.paste(load(folder, name), control.rect[:2])

    title_font = ImageFont.truetype(str(skin.TAHOMA_BOLD), 13)
    version_font = ImageFont.truetype(str(skin.TAHOMA), 13)
    desc_font = ImageFont.truetype(str(skin.TAHOMA), 11)
    draw = ImageDraw.Draw(window)
    for k, (title, version) in enumerate(MODS, start=1):
        colour = skin.WHITE if k % 2 else skin.BLACK
        for text, label, typeface in ((title, f"eMod{k}", title_font), (version, f"eModV{k}", version_font)):
            left, top, width, _ = layout.rect(label)
            draw.text((left, top), ellipsis(text, typeface, width), font=typeface, fill=colour)
    for k, line in enumerate(DESCRIPTION, start=1):
        draw.text(layout.rect(f"eDesc{k}")[:2], line, font=desc_font, fill=skin.BLACK)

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
    busy = compose(args.skin, hovered=set(BUTTONS), hovered_row=4, selected_row=5)
    gap = 16
    width, height = layout.CLIENT
    sheet = Image.new("RGB", (width * 2 + gap * 3, height + gap * 3 + 60), (90, 90, 90))
    sheet.paste(rest, (gap, gap))
    sheet.paste(busy, (width + gap * 2, gap))
    sheet.paste(about_strip(args.skin, sheet.width - gap * 2), (gap, height + gap * 2))
    args.out.parent.mkdir(parents=True, exist_ok=True)
    sheet.save(args.out)
    print(args.out)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
