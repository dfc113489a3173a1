"""Helpers for driving the skinned main window: client coordinates, screenshots of
its regions, the X window Wine made for it, and a demo-like set of mods."""
from __future__ import annotations

import re
import subprocess
import time
from pathlib import Path

from PIL import Image, ImageChops

import gatewright as gw
import layout

# Client rectangles (left, top, width, height) of the window's controls.
CLOSE = layout.rect("imgClose")
HEADER = layout.rect("imgHeader")
SETTINGS = layout.rect("imgSettings")
START = layout.rect("imgStart")
MOD_HP = layout.rect("imgModHP")
LIST_UP = layout.rect("imgModListUp")
LIST_DOWN = layout.rect("imgModListDown")
ROWS = [layout.rect(f"imgModList{k}") for k in range(1, 7)]
LIST = (ROWS[0][0], ROWS[0][1], ROWS[0][2], ROWS[-1][1] + ROWS[-1][3] - ROWS[0][1])
PANEL = layout.rect("imgDesc")
BACKGROUND_SPOT = (200, 235)  # background between the list and the panel


def _scroll_buttons() -> tuple[tuple[int, int, int, int], tuple[int, int, int, int]]:
    # The scroll-up pictures are shorter than their control, which overlaps the
    # scroll-down control below by the rows they lack; the rows each button draws
    # alone are the up picture's and the down control's below the up control.
    up = layout.picture_place("IMGDESCSCROLLUP")
    left, top, width, height = layout.rect("imgDescScrollDown")
    up_end = sum(layout.rect("imgDescScrollUp")[1::2])
    return up, (left, up_end, width, top + height - up_end)


DESC_UP, DESC_DOWN = _scroll_buttons()

DEMO_MODS = [
    ("Desert Conflict", "1.5", "Fight across the dunes of a desert campaign with new vehicles and weapons. "
     "Twelve maps, night battles and a reworked artillery system."),
    ("Project Reality", "1.7", "Tactical realism: squads, logistics and long-range engagements."),
    ("Forgotten Hope", "2.6", "The Second World War in detail, from Normandy to North Africa."),
    ("Eve of Destruction", "2.51", "Vietnam, with helicopters and river patrol boats."),
    ("Point of Existence", "2.0", "Modern warfare with new factions and maps."),
    ("Arctic Warfare", "0.9", "Winter battles on frozen lakes and mountain passes."),
    ("Sands & Steel", "1.1", "Armoured warfare in the desert; tanks first."),
    ("Battlefield 2", "1.5", "The original game."),
]


def centre(rect: tuple[int, int, int, int]) -> tuple[int, int]:
    return rect[0] + rect[2] // 2, rect[1] + rect[3] // 2


def install_mods(game: Path, mods: list[tuple[str, str, str]]) -> None:
    for index, (title, version, desc) in enumerate(mods):
        gw.add_mod(game, f"mod{index:02}", gw.mod_desc(title, version, desc))


def numbered_mods(count: int) -> list[tuple[str, str, str]]:
    return [(f"Mod number {i}", f"1.{i}", f"Description of mod {i}.") for i in range(count)]


class MainWindow:
    """The running launcher's main window, addressed in client coordinates."""

    def __init__(self, launcher: gw.Launcher, shots: Path):
        self.launcher = launcher
        self.shots = shots
        self.info = launcher.main_window()
        self.count = 0

    def refresh(self) -> dict:
        self.info = next(w for w in gw.find_windows(gw.TITLE) if w["client_size"] == gw.MAIN_CLIENT)
        return self.info

    def screen(self, x: int, y: int) -> tuple[int, int]:
        ox, oy = self.info["client_origin"]
        return ox + x, oy + y

    def move(self, x: int, y: int, settle: float = 0.4) -> None:
        gw.move_to(*self.screen(x, y))
        time.sleep(settle)

    def click(self, x: int, y: int, settle: float = 0.5) -> None:
        # Reaching a button first swaps in its twin, which takes the click.
        self.move(x, y, 0.3)
        gw.xdotool("click", "1")
        # Apart far enough that the next click is no double click.
        time.sleep(settle)

    def shot(self, name: str) -> Image.Image:
        self.count += 1
        path = gw.screenshot(self.shots / f"{self.count:02}-{name}.png")
        return Image.open(path).convert("RGB")

    def region(self, image: Image.Image, rect: tuple[int, int, int, int]) -> Image.Image:
        x, y = self.screen(rect[0], rect[1])
        return image.crop((x, y, x + rect[2], y + rect[3]))


def same(a: Image.Image, b: Image.Image) -> bool:
    return ImageChops.difference(a, b).getbbox() is None


def x_windows(title: str = gw.TITLE) -> list[str]:
    out = subprocess.run(["xdotool", "search", "--name", f"^{re.escape(title)}$"], capture_output=True,
                         timeout=30).stdout.decode()
    return out.split()


def shown_x_windows(title: str = gw.TITLE) -> int:
    """How many X windows of that title are on the screen (mapped) right now."""
    out = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", f"^{re.escape(title)}$"],
                         capture_output=True, timeout=30).stdout.decode()
    return len(out.split())


def on_screen_timeline(seconds: float, title: str = gw.TITLE) -> list[tuple[float, int]]:
    """For `seconds` from now, how many windows of that title are on the screen, looked
    at as often as xdotool answers: (time since the start, count) at each look."""
    start = time.monotonic()
    timeline = []
    while (now := time.monotonic() - start) < seconds:
        timeline.append((now, shown_x_windows(title)))
    return timeline


def x_opacity(title: str = gw.TITLE) -> int | None:
    """_NET_WM_WINDOW_OPACITY of the window's X window, None when not set."""
    for xid in x_windows(title):
        out = subprocess.run(["xprop", "-id", xid, "_NET_WM_WINDOW_OPACITY"], capture_output=True,
                             timeout=30).stdout.decode()
        match = re.search(r"=\s*(\d+)", out)
        if match:
            return int(match.group(1))
    return None


class Backdrop:
    """A striped picture in an X window of its own, behind where the launcher opens,
    so that see-through pixels show something other than the black root."""

    def __init__(self, folder: Path, size: int = 640):
        self.path = folder / "backdrop.png"
        image = Image.new("RGB", (size, size))
        for x in range(size):
            for y in range(0, size, 8):
                image.putpixel((x, y), (40 + x % 200, 120, 200 - y % 160))
        image.save(self.path)
        self.size = size
        self.process: subprocess.Popen | None = None

    def show(self, screen_width: int = 1280, screen_height: int = 1024) -> "Backdrop":
        left, top = (screen_width - self.size) // 2, (screen_height - self.size) // 2
        self.process = subprocess.Popen(["display", "-geometry", f"+{left}+{top}", str(self.path)],
                                        stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                        stderr=subprocess.DEVNULL)
        shot = self.path.with_name("backdrop-shown.png")

        def on_screen() -> bool:
            # The viewer frames the picture, so look inside the frame: stripes, not the black root.
            screen = Image.open(gw.screenshot(shot)).convert("RGB")
            inner = screen.crop((left + 16, top + 16, left + self.size - 16, top + self.size - 16))
            return len(inner.getcolors(1 << 16) or []) > 16

        gw.wait_for(on_screen, timeout=20, interval=0.3, what="the backdrop on the screen")
        return self

    def close(self) -> None:
        if self.process is not None and self.process.poll() is None:
            self.process.kill()
            self.process.wait(timeout=10)
