"""The drawing of the skin's pictures: the main window's canvas (its plate, wells,
markings and the frame along its outline), every picture cut from it and decorated,
the About page's pictures and the application icon.

Every function draws for the Device it is given, one bitmap set; all coordinates
are in pixels at 100% and the Device scales them (see skin_geometry.py).
"""

from __future__ import annotations

import struct
from pathlib import Path

from PIL import Image, ImageChops, ImageDraw, ImageFilter, ImageFont

import layout
from skin_geometry import (FUCHSIA, FUCHSIA_AREAS, HEIGHT, PLACES, ROW_HEIGHT, ROW_LEFT, ROW_TOP, ROW_WIDTH, TITLE_X,
                           VERSION_X, WIDTH, Device)

FONT_DIR = Path("/usr/share/wine/fonts")
TAHOMA = FONT_DIR / "tahoma.ttf"
TAHOMA_BOLD = FONT_DIR / "tahomabd.ttf"
# Captions painted into the pictures; Tahoma's bold is too thin for them at these sizes.
HEADING = Path("/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf")

ICON_SIZES = (16, 32, 48)

# Palette: dark gunmetal plates with an amber signal colour.
INK = (7, 9, 10)
PLATE_TOP = (40, 47, 52)
PLATE_BOTTOM = (25, 30, 34)
STEEL = (96, 108, 116)
STEEL_LIGHT = (150, 162, 168)
AMBER = (232, 160, 48)
AMBER_DIM = (128, 88, 28)
TEXT_LIGHT = (226, 230, 222)
WHITE = (255, 255, 255)
BLACK = (0, 0, 0)


# ---------------------------------------------------------------- drawing helpers

def font(dev: Device, size: int, bold: bool = False) -> ImageFont.FreeTypeFont:
    return ImageFont.truetype(str(TAHOMA_BOLD if bold else TAHOMA), size * dev.k)


def heading(dev: Device, size: int) -> ImageFont.FreeTypeFont:
    return ImageFont.truetype(str(HEADING), size * dev.k)


def mix(a, b, t: float):
    return tuple(round(x + (y - x) * t) for x, y in zip(a, b))


def lighten(colour, amount: float):
    return mix(colour, WHITE, amount)


def vertical_gradient(dev: Device, size, top, bottom) -> Image.Image:
    width, height = size
    image = dev.new_image(size)
    draw = ImageDraw.Draw(image)
    for y in range(height * dev.k):
        t = min(1.0, max(0.0, dev.row_centre(y) / max(1, height - 1)))
        draw.line([(0, y), (width * dev.k - 1, y)], fill=mix(top, bottom, t))
    return image


SCALE = 4  # supersampling factor for smooth edges of shapes


def shape_mask(dev: Device, size, paint) -> Image.Image:
    """An antialiased mask of a size at 100%: `paint(draw, scale)` draws white shapes
    at `scale` times that size (SCALE times the set's)."""
    big = Image.new("L", (size[0] * SCALE * dev.k, size[1] * SCALE * dev.k), 0)
    paint(ImageDraw.Draw(big), SCALE * dev.k)
    return big.resize((size[0] * dev.k, size[1] * dev.k), Image.BOX)


def polygon_mask(dev: Device, size, points) -> Image.Image:
    def paint(draw, s):
        draw.polygon([(x * s, y * s) for x, y in points], fill=255)
    return shape_mask(dev, size, paint)


def chamfer_points(box, cut: float):
    """A rectangle with its corners cut off at 45 degrees, as a closed outline."""
    left, top, right, bottom = box
    return [(left + cut, top), (right - cut, top), (right, top + cut), (right, bottom - cut),
            (right - cut, bottom), (left + cut, bottom), (left, bottom - cut), (left, top + cut)]


def fill_masked(dev: Device, image: Image.Image, fill, mask: Image.Image, at=(0, 0)) -> None:
    """Paints a colour or a picture through a mask onto the image."""
    if isinstance(fill, tuple):
        fill = Image.new("RGB", mask.size, fill)
    dev.paste(image, fill, at, mask)


def chamfered_plate(dev: Device, image, box, cut, border, top, bottom, inner=None) -> None:
    """A bevelled plate with cut corners: 1 px border, optional 1 px inner line, gradient body."""
    left, t, right, b = box
    size = dev.size(image)
    fill_masked(dev, image, border, polygon_mask(dev, size, chamfer_points((left, t, right, b), cut)))
    body_box = (left + 1, t + 1, right - 1, b - 1)
    if inner is not None:
        fill_masked(dev, image, inner, polygon_mask(dev, size, chamfer_points(body_box, cut - 0.4)))
        body_box = (left + 2, t + 2, right - 2, b - 2)
    gradient = vertical_gradient(dev, size, top, bottom)
    # Align the gradient with the plate rather than with the picture.
    span = (body_box[1], body_box[3])
    gradient = dev.new_image(size)
    draw = ImageDraw.Draw(gradient)
    for y in range(size[1] * dev.k):
        k = min(1.0, max(0.0, (dev.row_centre(y) - span[0]) / max(1, span[1] - span[0])))
        draw.line([(0, y), (size[0] * dev.k - 1, y)], fill=mix(top, bottom, k))
    fill_masked(dev, image, gradient, polygon_mask(dev, size, chamfer_points(body_box, cut - 0.8)))


def triangle(dev: Device, image, centre, width, height, pointing_up: bool, colour) -> None:
    cx, cy = centre
    if pointing_up:
        points = [(cx - width / 2, cy + height / 2), (cx + width / 2, cy + height / 2), (cx, cy - height / 2)]
    else:
        points = [(cx - width / 2, cy - height / 2), (cx + width / 2, cy - height / 2), (cx, cy + height / 2)]
    fill_masked(dev, image, colour, polygon_mask(dev, dev.size(image), points))


def text_size(text: str, typeface) -> tuple[int, int]:
    left, top, right, bottom = typeface.getbbox(text)
    return right - left, bottom - top


def draw_text(dev: Device, image, position, text, typeface, colour, shadow=None, spacing: int = 0) -> None:
    """Text at a position; with spacing, letter by letter (tracked capitals). The
    typeface is one of the set's (font, heading): its measures are in device pixels."""
    draw = ImageDraw.Draw(image)
    if shadow is not None:
        draw_text(dev, image, (position[0] + 1, position[1] + 1), text, typeface, shadow, None, spacing)
    x, y = round(position[0] * dev.k), round(position[1] * dev.k)
    if spacing == 0:
        draw.text((x, y), text, font=typeface, fill=colour)
        return
    for letter in text:
        draw.text((round(x), y), letter, font=typeface, fill=colour)
        x += typeface.getlength(letter) + spacing * dev.k


def tracked_width(dev: Device, text, typeface, spacing: int) -> float:
    """The width of tracked text, in pixels at 100%."""
    return (sum(typeface.getlength(c) for c in text) + spacing * dev.k * (len(text) - 1)) / dev.k


def centred_text(dev: Device, image, box, text, typeface, colour, shadow=None, spacing: int = 0, nudge: int = 0) -> None:
    left, top, right, bottom = box
    width = tracked_width(dev, text, typeface, spacing)
    ascent, descent = typeface.getmetrics()
    cap_top, cap_bottom = typeface.getbbox("H")[1] / dev.k, typeface.getbbox("H")[3] / dev.k
    x = left + (right - left - width) / 2
    y = top + (bottom - top - (cap_bottom - cap_top)) / 2 - cap_top + nudge
    draw_text(dev, image, (round(x * dev.k) / dev.k, round(y * dev.k) / dev.k), text, typeface, colour, shadow, spacing)


# ---------------------------------------------------------------- the window canvas

def window_mask(dev: Device) -> Image.Image:
    """255 where the window is drawn, 0 where it is see-through."""
    mask = dev.new_image((WIDTH, HEIGHT), 255, "L")
    draw = ImageDraw.Draw(mask)
    for top, bottom, left, right in FUCHSIA_AREAS:
        draw.rectangle(dev.box((left, top, right, bottom)), fill=0)
    return mask


def edge_distance(dev: Device, mask: Image.Image, depth: int) -> list[Image.Image]:
    """rings[k] is 255 on the pixels exactly k + 1 steps (of the device's k pixels) inside the outline."""
    width, height = WIDTH * dev.k, HEIGHT * dev.k
    padded = Image.new("L", (width + 2, height + 2), 0)
    padded.paste(mask, (1, 1))
    layers = [padded]
    for _ in range(depth * dev.k):
        layers.append(layers[-1].filter(ImageFilter.MinFilter(3)))
    rings = []
    for k in range(depth):
        ring = ImageChops.subtract(layers[k * dev.k], layers[(k + 1) * dev.k])
        rings.append(ring.crop((1, 1, width + 1, height + 1)))
    return rings


FRAME_COLOURS = [INK, STEEL, (18, 21, 24), (30, 36, 40)]


def frame_overlay(dev: Device) -> tuple[Image.Image, Image.Image]:
    """The frame that follows the window's outline, as a picture and its mask."""
    rings = edge_distance(dev, window_mask(dev), len(FRAME_COLOURS))
    picture = dev.new_image((WIDTH, HEIGHT), INK)
    mask = dev.new_image((WIDTH, HEIGHT), 0, "L")
    for colour, ring in zip(FRAME_COLOURS, rings):
        picture.paste(colour, (0, 0), ring)
        mask.paste(255, (0, 0), ring)
    return picture, mask


def plate_texture(dev: Device, size, top, bottom) -> Image.Image:
    """Gunmetal plate: a vertical gradient with fine diagonal tread lines."""
    image = vertical_gradient(dev, size, top, bottom)
    pixels = image.load()
    width, height = size
    for y in range(height * dev.k):
        for x in range(width * dev.k):
            if (x + y) // dev.k % 5 == 0:
                r, g, b = pixels[x, y]
                pixels[x, y] = (r + 4, g + 5, b + 5)
    return image


def recess(dev: Device, image, box, fill=(14, 17, 19)) -> None:
    """A sunken well: dark on its upper and left edge, lit on its lower and right edge."""
    left, top, right, bottom = box
    draw = dev.pen(image)
    draw.rectangle([left, top, right, bottom], fill=fill)
    draw.line([(left, top), (right, top)], fill=INK)
    draw.line([(left, top), (left, bottom)], fill=INK)
    draw.line([(left, bottom), (right, bottom)], fill=(70, 80, 87))
    draw.line([(right, top), (right, bottom)], fill=(70, 80, 87))


def hud_corners(dev: Device, image, box, colour, length: int = 6) -> None:
    """Bracket marks on the four corners of a box, like a targeting frame."""
    left, top, right, bottom = box
    draw = dev.pen(image)
    for x, y, dx, dy in ((left, top, 1, 1), (right, top, -1, 1), (left, bottom, 1, -1), (right, bottom, -1, -1)):
        draw.line([(x, y), (x + dx * length, y)], fill=colour)
        draw.line([(x, y), (x, y + dy * length)], fill=colour)


def hazard_stripes(dev: Device, image, box, colour_a, colour_b, period: int = 8) -> None:
    left, top, right, bottom = box
    pixels = image.load()
    for y in range(top * dev.k, (bottom + 1) * dev.k):
        for x in range(left * dev.k, (right + 1) * dev.k):
            pixels[x, y] = colour_a if ((x + y) // (dev.k * period // 2)) % 2 == 0 else colour_b


def socket(dev: Device, image, box, cut) -> None:
    """The cut-cornered hole a button sits in: a dark rim with a lit lower edge."""
    left, top, right, bottom = box
    fill_masked(dev, image, (64, 74, 80), polygon_mask(dev, dev.size(image), chamfer_points(box, cut)))
    fill_masked(dev, image, INK, polygon_mask(dev, dev.size(image), chamfer_points((left, top, right, bottom - 1), cut)))
    fill_masked(dev, image, (12, 14, 16), polygon_mask(dev, dev.size(image), chamfer_points((left + 1, top + 1, right - 1, bottom - 2), cut - 0.4)))


def base_canvas(dev: Device) -> Image.Image:
    """The window's plate with its wells and markings, before any control is drawn."""
    canvas = plate_texture(dev, (WIDTH, HEIGHT), PLATE_TOP, PLATE_BOTTOM)
    draw = dev.pen(canvas)
    small = heading(dev, 8)

    # Strip under the header.
    draw_text(dev, canvas, (14, 38), "BATTLEFIELD 2  MOD LAUNCHER", small, STEEL_LIGHT, spacing=1)
    label = "SELECT // DEPLOY"
    draw_text(dev, canvas, (round(WIDTH - 14 - tracked_width(dev, label, small, 1)), 38), label, small, AMBER_DIM, spacing=1)

    # The list well and its column captions.
    draw_text(dev, canvas, (TITLE_X, 56), "MOD", small, AMBER, spacing=1)
    draw_text(dev, canvas, (VERSION_X - 4, 56), "VER", small, AMBER, spacing=1)
    recess(dev, canvas, (72, 67, 359, 216))
    hud_corners(dev, canvas, (68, 63, 363, 220), STEEL)
    # Tick marks on the left of the list, one per row.
    for k in range(6):
        y = ROW_TOP + ROW_HEIGHT * k + ROW_HEIGHT // 2
        draw.line([(50, y), (62, y)], fill=STEEL if k % 2 else AMBER_DIM)
    draw.line([(50, ROW_TOP + 4), (50, ROW_TOP + ROW_HEIGHT * 6 - 5)], fill=(52, 60, 66))

    # The description well.
    draw_text(dev, canvas, (57, 238), "DESCRIPTION", small, AMBER, spacing=1)
    draw.line([(130, 243), (376, 243)], fill=(60, 70, 76))
    recess(dev, canvas, (52, 250, 378, 340))
    hud_corners(dev, canvas, (48, 246, 382, 344), STEEL)

    # Button bar: a darker console below the body with signal lines to the Start button.
    bar_top = 373
    console = plate_texture(dev, (WIDTH, HEIGHT - bar_top), (30, 35, 39), (16, 19, 22))
    dev.paste(canvas, console, (0, bar_top))
    draw.line([(0, bar_top), (WIDTH - 1, bar_top)], fill=INK)
    draw.line([(0, bar_top + 1), (WIDTH - 1, bar_top + 1)], fill=(58, 66, 72))
    hazard_stripes(dev, canvas, (20, 382, 150, 387), AMBER_DIM, (24, 28, 31))
    hazard_stripes(dev, canvas, (282, 382, 412, 387), AMBER_DIM, (24, 28, 31))
    # Sockets the side buttons sit in.
    for name, cut in (("IMGSETTINGS", 6), ("IMGMODHP", 6), ("IMGSTART", 10)):
        left, top, width, height = PLACES[name]
        socket(dev, canvas, (left - 2, top - 2, left + width + 1, top + height + 1), cut + 1)
    draw_text(dev, canvas, (22, 435), "GATEWRIGHT  V4", heading(dev, 7), (84, 94, 100), spacing=1)
    return canvas


# ---------------------------------------------------------------- the pictures

def header(dev: Device, canvas: Image.Image, close: bool, hover: bool = False) -> Image.Image:
    name = "IMGCLOSE" if close else "IMGHEADER"
    image = dev.crop(canvas, name)
    width, height = dev.size(image)
    draw = dev.pen(image)
    if close:
        top, bottom = ((150, 40, 30), (104, 24, 18)) if hover else ((54, 62, 68), (34, 40, 44))
        image.paste(vertical_gradient(dev, (width, height - 2), top, bottom), (0, 0))
        draw.line([(0, 0), (0, height - 3)], fill=(20, 24, 26))
        cross = WHITE if hover else STEEL_LIGHT
        cx, cy, arm = width / 2 - 0.5, (height - 2) / 2, 6

        def paint(d, s):
            d.line([((cx - arm) * s, (cy - arm) * s), ((cx + arm) * s, (cy + arm) * s)], fill=255, width=int(2.2 * s))
            d.line([((cx - arm) * s, (cy + arm) * s), ((cx + arm) * s, (cy - arm) * s)], fill=255, width=int(2.2 * s))
        fill_masked(dev, image, cross, shape_mask(dev, dev.size(image), paint))
    else:
        image.paste(vertical_gradient(dev, (width, height - 2), (58, 67, 73), (32, 38, 42)), (0, 0))
        emblem(dev, image, (9, 7, 28, 26), AMBER)
        title = heading(dev, 14)
        draw_text(dev, image, (36, 8), "PELLWORTH", title, AMBER, shadow=INK, spacing=1)
        x = 36 + tracked_width(dev, "PELLWORTH", title, 1) + 7
        draw_text(dev, image, (round(x), 8), "GATEWRIGHT", title, TEXT_LIGHT, shadow=INK, spacing=1)
        x += tracked_width(dev, "GATEWRIGHT", title, 1) + 7
        version = heading(dev, 8)
        draw.rectangle([round(x), 11, round(x) + 17, 23], outline=AMBER_DIM)
        draw_text(dev, image, (round(x) + 3, 12), "v4", version, AMBER)
        # Grip lines: the header is the handle that moves the window.
        for k in range(5):
            gx = width - 52 + k * 8
            fill_masked(dev, image, (84, 96, 104), polygon_mask(dev, dev.size(image), [(gx, 24), (gx + 4, 24), (gx + 10, 9), (gx + 6, 9)]))
    # Amber rule under the header and the close button, one line.
    draw.line([(0, height - 2), (width - 1, height - 2)], fill=AMBER_DIM)
    draw.line([(0, height - 1), (width - 1, height - 1)], fill=INK)
    return image


def side_button(dev: Device, canvas, name, caption, hover: bool) -> Image.Image:
    image = dev.crop(canvas, name)
    width, height = dev.size(image)
    box = (0, 0, width - 1, height - 1)
    if hover:
        chamfered_plate(dev, image, box, 6, AMBER, (92, 104, 112), (62, 72, 78), inner=(140, 110, 60))
        colour = (255, 220, 150)
    else:
        chamfered_plate(dev, image, box, 6, (104, 116, 124), (64, 74, 80), (40, 47, 52), inner=(24, 28, 31))
        colour = TEXT_LIGHT
    centred_text(dev, image, (0, 0, width, height), caption, heading(dev, 10), colour, shadow=INK, spacing=1)
    return image


def start_button(dev: Device, canvas, hover: bool) -> Image.Image:
    image = dev.crop(canvas, "IMGSTART")
    width, height = dev.size(image)
    box = (0, 0, width - 1, height - 1)
    if hover:
        chamfered_plate(dev, image, box, 10, (255, 226, 150), (255, 196, 88), (214, 140, 34), inner=(255, 210, 120))
        colour = (28, 18, 6)
    else:
        chamfered_plate(dev, image, box, 10, (240, 180, 80), (222, 152, 46), (166, 106, 22), inner=(120, 78, 16))
        colour = (24, 16, 6)
    centred_text(dev, image, (0, 0, width, height), "START", heading(dev, 17), colour, spacing=2,
                 shadow=(255, 214, 140) if not hover else (255, 236, 190))
    return image


def arrow_button(dev: Device, canvas, name, pointing_up: bool, hover: bool) -> Image.Image:
    image = dev.crop(canvas, name)
    width, height = dev.size(image)
    box = (0, 0, width - 1, height - 1)
    if hover:
        chamfered_plate(dev, image, box, 4, AMBER, (86, 98, 106), (58, 68, 74), inner=(130, 104, 60))
        colour = (255, 196, 90)
    else:
        chamfered_plate(dev, image, box, 4, (88, 100, 108), (56, 65, 71), (36, 43, 47), inner=(22, 26, 29))
        colour = STEEL_LIGHT
    cx, cy = (width - 1) / 2 + 0.5, height / 2
    triangle(dev, image, (cx, cy - (3 if pointing_up else -3)), 12, 7, pointing_up, colour)
    triangle(dev, image, (cx, cy + (5 if pointing_up else -5)), 12, 7, pointing_up,
             mix(colour, (56, 65, 71), 0.55))
    return image


def servers_button(dev: Device, canvas, hover: bool) -> Image.Image:
    """The Find servers button, drawn in the side buttons' style. Its socket is part of
    its own picture, drawn on a copy of the plate, so the background stays as it was."""
    plate = canvas.copy()
    left, top, width, height = PLACES["IMGSERVERS"]
    socket(dev, plate, (left, top, left + width - 1, top + height - 1), 5)
    image = dev.crop(plate, "IMGSERVERS")
    box = (2, 2, width - 3, height - 3)
    if hover:
        chamfered_plate(dev, image, box, 4, AMBER, (92, 104, 112), (62, 72, 78), inner=(140, 110, 60))
        colour = (255, 220, 150)
    else:
        chamfered_plate(dev, image, box, 4, (104, 116, 124), (64, 74, 80), (40, 47, 52), inner=(24, 28, 31))
        colour = TEXT_LIGHT
    centred_text(dev, image, (2, 2, width - 2, height - 2), "FIND SERVERS", heading(dev, 8), colour, shadow=INK,
                 spacing=1)
    return image


def description_panel(dev: Device, canvas) -> Image.Image:
    image = dev.crop(canvas, "IMGDESC")
    width, height = dev.size(image)
    image.paste(vertical_gradient(dev, (width, height), (226, 230, 218), (206, 211, 197)), (0, 0))
    draw = dev.pen(image)
    draw.rectangle([0, 0, width - 1, height - 1], outline=INK)
    draw.line([(1, 1), (width - 2, 1)], fill=(244, 246, 238))
    draw.line([(1, 1), (1, height - 2)], fill=(244, 246, 238))
    draw.line([(1, height - 2), (width - 2, height - 2)], fill=(170, 176, 162))
    hud_corners(dev, image, (3, 3, width - 4, height - 4), (150, 120, 70), length=5)
    return image


def row(dev: Device, kind: str) -> Image.Image:
    """A list row: DARK (white text), LIGHT (black text), their hover twins, or SEL."""
    size = (ROW_WIDTH, ROW_HEIGHT)
    styles = {
        "DARK": ((48, 56, 62), (34, 40, 45), (66, 76, 83), (18, 21, 24), (70, 80, 86)),
        "DARK_MO": ((84, 98, 108), (62, 74, 82), (110, 124, 134), (26, 30, 34), AMBER),
        "LIGHT": ((200, 205, 192), (180, 186, 172), (222, 226, 214), (128, 134, 122), (150, 156, 144)),
        "LIGHT_MO": ((240, 243, 230), (222, 228, 210), (255, 255, 248), (150, 156, 140), AMBER),
        "SEL": ((182, 114, 30), (150, 92, 18), (236, 176, 84), (70, 44, 8), (255, 224, 150)),
    }
    top, bottom, light, dark, marker = styles[kind]
    image = vertical_gradient(dev, size, top, bottom)
    draw = dev.pen(image)
    draw.line([(0, 0), (ROW_WIDTH - 1, 0)], fill=light)
    draw.line([(0, ROW_HEIGHT - 1), (ROW_WIDTH - 1, ROW_HEIGHT - 1)], fill=dark)
    # Divider between the title and the version column.
    divider = VERSION_X - ROW_LEFT - 8
    draw.line([(divider, 4), (divider, ROW_HEIGHT - 5)], fill=mix(top, dark, 0.6))
    draw.line([(divider + 1, 4), (divider + 1, ROW_HEIGHT - 5)], fill=mix(top, light, 0.6))
    if kind in ("DARK", "LIGHT"):
        draw.rectangle([4, 10, 6, 13], fill=marker)
    else:
        # Hovered and selected rows point at their title.
        draw.rectangle([0, 1, 2, ROW_HEIGHT - 2], fill=marker)
        fill_masked(dev, image, marker, polygon_mask(dev, size, [(5, 7), (9, 12), (5, 17)]))
    return image


def live_lamp(dev: Device) -> Image.Image:
    """The lamp that lies on a row's tick while the row's mod has players online: a lit
    amber bar in a dark rim, the tick's length. It covers its place whole, so one
    picture sits on every tick whatever the plate's tread there."""
    width, height = layout.PICTURES["IMGLIVE"]
    image = dev.new_image((width, height), INK)
    draw = dev.pen(image)
    draw.rectangle([1, 1, width - 2, height - 2], fill=(255, 186, 72))
    draw.line([(1, 1), (width - 2, 1)], fill=(255, 236, 180))
    draw.line([(1, height - 2), (width - 2, height - 2)], fill=(214, 136, 32))
    return image


def background(dev: Device, canvas) -> Image.Image:
    image = dev.crop(canvas, "IMGBACKGROUND")
    _, top, _, _ = PLACES["IMGBACKGROUND"]
    for first, last, left, right in FUCHSIA_AREAS:
        image.paste(FUCHSIA, (left * dev.k, (first - top) * dev.k, (right + 1) * dev.k, (last - top + 1) * dev.k))
    return image


def main_window_pictures(dev: Device) -> dict[str, Image.Image]:
    canvas = base_canvas(dev)
    frame, frame_mask = frame_overlay(dev)
    canvas.paste(frame, (0, 0), frame_mask)

    def framed(name: str, image: Image.Image) -> Image.Image:
        # Pictures on the window's edge keep the outline's frame over their own drawing.
        left, top, width, height = PLACES[name]
        box = (left * dev.k, top * dev.k, (left + width) * dev.k, (top + height) * dev.k)
        image.paste(frame.crop(box), (0, 0), frame_mask.crop(box))
        return image

    pictures = {
        "IMGBACKGROUND": background(dev, canvas),
        "IMGHEADER": framed("IMGHEADER", header(dev, canvas, close=False)),
        "IMGCLOSE": framed("IMGCLOSE", header(dev, canvas, close=True)),
        "IMGCLOSE_MO": framed("IMGCLOSE", header(dev, canvas, close=True, hover=True)),
        "IMGDESC": description_panel(dev, canvas),
        "ROWDARK": row(dev, "DARK"),
        "ROWDARK_MO": row(dev, "DARK_MO"),
        "ROWLIGHT": row(dev, "LIGHT"),
        "ROWLIGHT_MO": row(dev, "LIGHT_MO"),
        "ROWSEL": row(dev, "SEL"),
        "IMGLIVE": live_lamp(dev),
    }
    for hover in (False, True):
        suffix = "_MO" if hover else ""
        pictures["IMGSETTINGS" + suffix] = side_button(dev, canvas, "IMGSETTINGS", "SETTINGS", hover)
        pictures["IMGMODHP" + suffix] = side_button(dev, canvas, "IMGMODHP", "HOMEPAGE", hover)
        pictures["IMGSTART" + suffix] = start_button(dev, canvas, hover)
        pictures["IMGSERVERS" + suffix] = servers_button(dev, canvas, hover)
        pictures["IMGMODLISTUP" + suffix] = arrow_button(dev, canvas, "IMGMODLISTUP", True, hover)
        pictures["IMGMODLISTDOWN" + suffix] = arrow_button(dev, canvas, "IMGMODLISTDOWN", False, hover)
        pictures["IMGDESCSCROLLUP" + suffix] = arrow_button(dev, canvas, "IMGDESCSCROLLUP", True, hover)
        pictures["IMGDESCSCROLLDOWN" + suffix] = arrow_button(dev, canvas, "IMGDESCSCROLLDOWN", False, hover)
    return pictures


# ---------------------------------------------------------------- About page and icon

def emblem(dev: Device, image, box, colour) -> None:
    """The product's mark, a fortified gate: battlements over a wall with an arched gateway."""
    left, top, right, bottom = box
    w, h = right - left, bottom - top

    def paint(draw, s):
        def at(px, py):
            return ((left + px * w) * s, (top + py * h) * s)
        draw.rectangle([at(0, 0.28), at(1, 1)], fill=255)
        for start in (0, 0.39, 0.78):
            draw.rectangle([at(start, 0), at(start + 0.22, 0.3)], fill=255)
        draw.rectangle([at(0.3, 0.64), at(0.7, 1)], fill=0)
        draw.ellipse([at(0.3, 0.44), at(0.7, 0.84)], fill=0)
    fill_masked(dev, image, colour, shape_mask(dev, dev.size(image), paint))


def about_logo(dev: Device) -> Image.Image:
    width, height = layout.PICTURES["IMGABOUT"]
    image = vertical_gradient(dev, (width, height), (54, 62, 68), (26, 31, 35))
    draw = dev.pen(image)
    draw.rectangle([0, 0, width - 1, height - 1], outline=INK)
    draw.rectangle([1, 1, width - 2, height - 2], outline=(84, 96, 104))
    draw.line([(2, height - 3), (width - 3, height - 3)], fill=AMBER_DIM)
    emblem(dev, image, (8, 9, 32, 33), AMBER)
    draw_text(dev, image, (40, 7), "PELLWORTH", heading(dev, 8), AMBER, spacing=1)
    draw_text(dev, image, (39, 17), "GATEWRIGHT", heading(dev, 13), TEXT_LIGHT, shadow=INK)
    return image


def donate_button(dev: Device) -> Image.Image:
    # Square-cornered, so it sits cleanly on whatever grey the dialog has.
    width, height = layout.PICTURES["IMGPAYPAL"]
    image = vertical_gradient(dev, (width, height), (252, 196, 96), (204, 134, 30))
    draw = dev.pen(image)
    draw.rectangle([0, 0, width - 1, height - 1], outline=(96, 62, 12))
    draw.line([(1, 1), (width - 2, 1)], fill=(255, 232, 170))
    draw.line([(1, height - 2), (width - 2, height - 2)], fill=(170, 108, 20))
    centred_text(dev, image, (0, 0, width, height), "Donate", heading(dev, 11), (36, 22, 4),
                 shadow=(255, 226, 160))
    return image


def licence_badge(dev: Device) -> Image.Image:
    width, height = layout.PICTURES["IMAGE1"]
    image = dev.new_image((width, height), INK)
    draw = dev.pen(image)
    draw.rectangle([1, 1, width - 2, height - 2], fill=(228, 232, 220))
    draw.rectangle([1, 1, 28, height - 2], fill=(46, 54, 60))
    draw.line([(29, 1), (29, height - 2)], fill=AMBER)
    emblem(dev, image, (6, 7, 24, 25), AMBER)
    dark = (20, 24, 26)
    draw_text(dev, image, (34, 2), "FREE", heading(dev, 10), dark, spacing=1)
    draw_text(dev, image, (34, 13), "SOFTWARE", heading(dev, 8), dark)
    draw_text(dev, image, (34, 22), "LICENCE", heading(dev, 7), (150, 96, 16), spacing=1)
    return image


def icon_picture(dev: Device, size: int) -> Image.Image:
    """One icon frame as RGBA: the amber gate on a dark rounded tile."""
    image = Image.new("RGB", (size, size), (30, 36, 40))
    tile = shape_mask(dev, (size, size), lambda d, s: d.rounded_rectangle(
        [0, 0, size * s - 1, size * s - 1], radius=size * s // 6, fill=255))
    inner = vertical_gradient(dev, (size, size), (64, 74, 80), (26, 31, 35))
    inset = max(1, size // 16)
    inner_mask = shape_mask(dev, (size, size), lambda d, s: d.rounded_rectangle(
        [inset * s, inset * s, (size - inset) * s - 1, (size - inset) * s - 1], radius=size * s // 7, fill=255))
    image.paste(inner, (0, 0), inner_mask)
    margin = size * 0.2
    emblem(dev, image, (margin, margin, size - margin, size - margin * 0.9), AMBER)
    rgba = image.convert("RGBA")
    rgba.putalpha(tile)
    return rgba


def icon_file(dev: Device, sizes=ICON_SIZES) -> bytes:
    """An .ico with one 32-bit DIB per size (no PNG frames, which older loaders refuse)."""
    frames = []
    for size in sizes:
        picture = icon_picture(dev, size)
        header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 32, 0, 0, 0, 0, 0, 0)
        rows = []
        for y in range(size - 1, -1, -1):  # bottom-up
            rows.append(b"".join(bytes((b, g, r, a)) for r, g, b, a in
                                 (picture.getpixel((x, y)) for x in range(size))))
        mask_stride = ((size + 31) // 32) * 4
        and_mask = bytearray()
        for y in range(size - 1, -1, -1):
            line = bytearray(mask_stride)
            for x in range(size):
                if picture.getpixel((x, y))[3] == 0:
                    line[x // 8] |= 0x80 >> (x % 8)
            and_mask += line
        frames.append(header + b"".join(rows) + bytes(and_mask))
    directory = struct.pack("<HHH", 0, 1, len(frames))
    offset = 6 + 16 * len(frames)
    entries = b""
    for size, data in zip(sizes, frames):
        entries += struct.pack("<BBBBHHII", size % 256, size % 256, 0, 0, 1, 32, len(data), offset)
        offset += len(data)
    return directory + entries + b"".join(frames)


# ---------------------------------------------------------------- checks and output

