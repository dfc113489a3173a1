"""The geometry of the skin's drawing: where the main window's pictures lie (from the
layout, scripts/layout.py) and the device scale of one bitmap set, which turns
coordinates in pixels at 100% into the pixels of the set being drawn.

Coordinates are in pixels at 100% throughout; only a Device knows the set's scale.
"""

from __future__ import annotations

from dataclasses import dataclass

from PIL import Image, ImageDraw

import layout

WIDTH, HEIGHT = layout.CLIENT
FUCHSIA = (255, 0, 255)

# Where the window is see-through: (first row, last row, first column, last column)
# in client coordinates, both ends included. The window's outline follows them.
FUCHSIA_AREAS = layout.OUTLINE

# The main-window pictures cut from the canvas: name -> (left, top, width, height) in
# client coordinates.
PLACES = {name: layout.picture_place(name) for name in
          ("IMGBACKGROUND", "IMGHEADER", "IMGCLOSE", "IMGSETTINGS", "IMGSTART", "IMGMODHP", "IMGDESCSCROLLDOWN",
           "IMGDESCSCROLLUP", "IMGMODLISTUP", "IMGMODLISTDOWN", "IMGDESC", "IMGSERVERS")}
ROW_LEFT, ROW_TOP, ROW_WIDTH, ROW_HEIGHT = layout.rect("imgModList1")
TITLE_X, VERSION_X = layout.rect("eMod1")[0], layout.rect("eModV1")[0]


@dataclass(frozen=True)
class Device:
    """The pixels of one bitmap set: k device pixels to a pixel at 100% (1 for the
    100% set, 2 for the 200% one)."""

    k: int

    @staticmethod
    def of_set(percent: int) -> "Device":
        return Device(percent // layout.BITMAP_SETS[0])

    def box(self, box):
        """A box given by its first and last pixel at 100%, as the pixels that cover it."""
        left, top, right, bottom = box
        k = self.k
        return [left * k, top * k, (right + 1) * k - 1, (bottom + 1) * k - 1]

    def size(self, image: Image.Image) -> tuple[int, int]:
        """An image's size in pixels at 100%."""
        return image.width // self.k, image.height // self.k

    def new_image(self, size, colour=(0, 0, 0), mode="RGB") -> Image.Image:
        return Image.new(mode, (size[0] * self.k, size[1] * self.k), colour)

    def paste(self, image: Image.Image, picture, at, mask=None) -> None:
        image.paste(picture, (at[0] * self.k, at[1] * self.k), mask)

    def row_centre(self, device_row: int) -> float:
        """Where the centre of a row of device pixels lies, in rows at 100%."""
        return (device_row - (self.k - 1) / 2) / self.k

    def crop(self, canvas: Image.Image, name: str) -> Image.Image:
        """The part of the window's canvas that a picture of PLACES covers."""
        left, top, width, height = PLACES[name]
        k = self.k
        return canvas.crop((left * k, top * k, (left + width) * k, (top + height) * k))

    def pen(self, image: Image.Image) -> "Pen":
        return Pen(self, image)


class Pen:
    """ImageDraw for lines and boxes given in pixels at 100%: a one-pixel line or
    outline becomes k pixels wide."""

    def __init__(self, device: Device, image: Image.Image):
        self.device = device
        self.draw = ImageDraw.Draw(image)

    def line(self, points, fill) -> None:
        (x0, y0), (x1, y1) = points
        assert x0 == x1 or y0 == y1, "only straight lines along the axes"
        self.draw.rectangle(self.device.box((min(x0, x1), min(y0, y1), max(x0, x1), max(y0, y1))), fill=fill)

    def rectangle(self, box, fill=None, outline=None) -> None:
        self.draw.rectangle(self.device.box(box), fill=fill, outline=outline, width=self.device.k)
