#!/usr/bin/python3
"""The skin's layout, read from res/layout.toml, the one place it is written: the
main window's client size, controls and see-through outline, every picture with its
size, the bitmap sets and the settings dialog's size.

The skin script, its preview and the tests import this module. The build runs it to
make the launcher's C++ view of the same data:

    python3 scripts/layout.py --cpp DIR   # writes DIR/SkinLayout.h and DIR/MainControls.inc

Every coordinate and size is in pixels at 100%; a rectangle is (left, top, width,
height) in client coordinates.
"""

from __future__ import annotations

import argparse
import sys
import tomllib
from dataclasses import dataclass
from pathlib import Path

DATA = Path(__file__).resolve().parents[1] / "res" / "layout.toml"

Rect = tuple[int, int, int, int]


@dataclass(frozen=True)
class Control:
    name: str
    rect: Rect
    role: str
    button: str | None = None  # which skin button a Button is
    index: int = 0             # a row's or a description line's number, from 0
    picture: str | None = None
    hover: str | None = None   # what a Button or a Row shows while the pointer is over it

    @property
    def pictures(self) -> tuple[str, ...]:
        return tuple(p for p in (self.picture, self.hover) if p)


class LayoutError(ValueError):
    """The layout file is not what this module and the build expect."""


def _require(condition: bool, message: str) -> None:
    if not condition:
        raise LayoutError(f"{DATA}: {message}")


def _numbers(value, count: int, what: str) -> tuple[int, ...]:
    _require(isinstance(value, list) and len(value) == count and all(isinstance(v, int) for v in value),
             f"{what} must be {count} whole numbers, not {value!r}")
    return tuple(value)


def _pair(value, what: str) -> tuple[int, int]:
    return _numbers(value, 2, what)


def _rect(value, what: str) -> Rect:
    return _numbers(value, 4, what)


def _load(path: Path = DATA):
    data = tomllib.loads(path.read_text())
    main = data["main"]
    controls = tuple(Control(c["name"], _rect(c["rect"], c["name"]), c["role"], c.get("button"), c.get("index", 0),
                             c.get("picture"), c.get("hover")) for c in main["controls"])
    _require(len({c.name for c in controls}) == len(controls), "a control's name is given twice")
    for c in controls:
        hovers = c.role in ("Button", "Row")
        _require(hovers == (c.hover is not None), f"{c.name}: a hover picture belongs to a Button or a Row alone")
        _require(not hovers or c.picture is not None, f"{c.name}: a Button or a Row shows a picture")
    pictures: dict[str, tuple[int, int]] = {}
    for entry in data["pictures"]:
        name = entry["name"]
        shown = {c.rect[2:] for c in controls if name in c.pictures}
        if "size" in entry:
            size = _pair(entry["size"], f"the size of {name}")
        else:
            _require(len(shown) == 1, f"{name}: give its size, its controls have {sorted(shown) or 'none'}")
            size = shown.pop()
        pictures[name] = size
    missing = {p for c in controls for p in c.pictures} - set(pictures)
    _require(not missing, f"pictures that no entry of the picture list names: {sorted(missing)}")
    outline = tuple(_rect(area, "an area of the outline") for area in main["outline"])
    sets = tuple(data["bitmap_sets"])
    _require(len(sets) > 0 and list(sets) == sorted(set(sets)), f"bitmap_sets must rise, not {sets!r}")
    return (sets, _pair(main["client"], "the main window's client"), outline,
            _rect(main["line_wrapper"], "line_wrapper"), controls, pictures,
            _pair(data["dialog"]["client"], "the dialog's client"))


# The scales in percent that the pictures are drawn for; the first is the layout's own.
BITMAP_SETS: tuple[int, ...]
# The main window's client size and the settings dialog's: (width, height).
CLIENT: tuple[int, int]
DIALOG_CLIENT: tuple[int, int]
# Where the main window is see-through: (first row, last row, first column, last
# column), both ends included.
OUTLINE: tuple[Rect, ...]
# The never shown memo that breaks descriptions into the panel's lines.
LINE_WRAPPER: Rect
# The main window's controls, bottom to top.
CONTROLS: tuple[Control, ...]
# Every picture's size at 100%, in the order of the resource script.
PICTURES: dict[str, tuple[int, int]]
BITMAP_SETS, CLIENT, OUTLINE, LINE_WRAPPER, CONTROLS, PICTURES, DIALOG_CLIENT = _load()


def control(name: str) -> Control:
    found = next((c for c in CONTROLS if c.name == name), None)
    if found is None:
        raise KeyError(f"no control {name!r} in the layout")
    return found


def rect(name: str) -> Rect:
    """A control's rectangle."""
    return control(name).rect


def picture_place(name: str) -> Rect:
    """Where a main-window picture lies: at its first control, at its own size."""
    left, top, _, _ = next(c.rect for c in CONTROLS if name in c.pictures)
    return (left, top, *PICTURES[name])


def see_through(x: int, y: int) -> bool:
    """Whether the main window is see-through at client pixel (x, y)."""
    return any(first <= y <= last and left <= x <= right for first, last, left, right in OUTLINE)


def set_name(name: str, percent: int) -> str:
    """The resource and file name of a picture in the set drawn at `percent`."""
    return name if percent == BITMAP_SETS[0] else f"{name}_{percent}"


# ---------------------------------------------------------------- the C++ view

GENERATED = "// Made by scripts/layout.py from res/layout.toml at build time; change that file, not this one."


def cpp_header() -> str:
    def areas(rows):
        return "\n".join(f"    {{{', '.join(str(v) for v in row)}}}," for row in rows)

    return f"""#pragma once

#include <string_view>

{GENERATED}
// The layout in pixels at 100% (96 dpi); the main window's controls are in
// MainControls.inc, a table the ui reads.

namespace gw::ui::layout {{

struct Size {{
    int Width;
    int Height;
}};

// Client sizes of the main window and of the settings dialog.
inline constexpr Size MainClient{{{CLIENT[0]}, {CLIENT[1]}}};
inline constexpr Size DialogClient{{{DIALOG_CLIENT[0]}, {DIALOG_CLIENT[1]}}};

// The scales, in percent, that the skin's bitmaps are drawn for: NAME for {BITMAP_SETS[0]}
// and NAME_<percent> for the others.
inline constexpr int BitmapSets[] = {{{', '.join(str(s) for s in BITMAP_SETS)}}};

// Where the main window is see-through: client rows and columns, both ends included.
struct Area {{
    int Top;
    int Bottom;
    int Left;
    int Right;
}};
inline constexpr Area Outline[] = {{
{areas(OUTLINE)}
}};

struct Place {{
    const char* Name;
    int Left;
    int Top;
    int Width;
    int Height;
}};

// The never shown memo that breaks descriptions into the panel's lines.
inline constexpr Place LineWrapper{{"eLineWrapper", {', '.join(str(v) for v in LINE_WRAPPER)}}};

// Where each control of the main window lies, bottom to top.
inline constexpr Place Controls[] = {{
{chr(10).join(f'    {{"{c.name}", {", ".join(str(v) for v in c.rect)}}},' for c in CONTROLS)}
}};

// The place of the control of that name; a name the table lacks does not compile
// where the place is a constant.
constexpr const Place& ControlAt(std::string_view name) {{
    for (const Place& place : Controls) {{
        if (name == place.Name) return place;
    }}
    throw "no control of that name in the layout";
}}

// Every picture of the skin with its size, in the order of the resource script.
inline constexpr Place Pictures[] = {{
{chr(10).join(f'    {{"{name}", 0, 0, {w}, {h}}},' for name, (w, h) in PICTURES.items())}
}};

constexpr const Place& PictureAt(std::string_view name) {{
    for (const Place& place : Pictures) {{
        if (name == place.Name) return place;
    }}
    throw "no picture of that name in the layout";
}}

}}  // namespace gw::ui::layout
"""


def cpp_controls() -> str:
    lines = [GENERATED,
             "// Rows of the main window's control table: name, left, top, width, height, role,",
             "// index (the skin button, the row or the line), the picture's bitmap and the",
             "// one it shows while the pointer is over it."]
    for c in CONTROLS:
        index = f"B(SkinButton::{c.button})" if c.button else str(c.index)
        picture, hover = (f'"{p}"' if p else "nullptr" for p in (c.picture, c.hover))
        lines.append(f'{{"{c.name}", {", ".join(str(v) for v in c.rect)}, Role::{c.role}, {index}, {picture}, '
                     f'{hover}}},')
    return "\n".join(lines) + "\n"


def write_if_changed(path: Path, text: str) -> None:
    # An unchanged file keeps its time, so that nothing that includes it is rebuilt.
    if not path.exists() or path.read_text() != text:
        path.write_text(text, newline="\n")


def main(argv: list[str]) -> int:
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--cpp", type=Path, required=True, help="folder that receives the C++ header and table")
    args = parser.parse_args(argv)
    args.cpp.mkdir(parents=True, exist_ok=True)
    write_if_changed(args.cpp / "SkinLayout.h", cpp_header())
    write_if_changed(args.cpp / "MainControls.inc", cpp_controls())
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
