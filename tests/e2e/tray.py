"""An XEMBED notification area on the test's display: trayer, as a Linux panel's tray,
into which Wine docks the icons of the programs it runs.

The panel keeps one size and place, as a desktop's panel does. One that grows as an
icon docks (trayer's --widthtype request) moves under the icon just docked, and Wine 8
can miss that: the window by which it follows the panel may keep the panel's place from
before the icon came, Wine then takes the icon to lie where the panel was (here beside
the screen's edge), and every click on the icon goes nowhere."""
from __future__ import annotations

import re
import subprocess

import pytest

import gatewright as gw

# A line of `xwininfo -root -tree`: indentation, the window's id, its name, its class
# (when it has one) and, last, its size and place on the screen.
_TREE_LINE = re.compile(r'^(?P<indent> *)0x[0-9a-f]+ (?P<name>"[^"]*"|\(has no name\)):'
                        r'(?: \((?P<class>[^)]*)\))?\s+(?P<w>\d+)x(?P<h>\d+)[+-]-?\d+[+-]-?\d+\s+'
                        r'\+(?P<x>-?\d+)\+(?P<y>-?\d+)')

# The panel's size in pixels, room for a few icons.
WIDTH, HEIGHT = 96, 32


def _rect(line: re.Match) -> tuple[int, int, int, int]:
    """A window's (x, y, width, height) on the screen, from its line of the tree."""
    return int(line["x"]), int(line["y"]), int(line["w"]), int(line["h"])


def _icons(inside: list[re.Match]) -> list[tuple[int, int, int, int]]:
    """The rectangles of the icons Wine docked, among the windows inside the panel."""
    return [_rect(m) for m in inside if m["class"] == '"explorer.exe" "explorer.exe"']


class Tray:
    """trayer at the bottom right of the display, started by start() and ended by
    stop(). icons() gives the screen rectangles of the windows Wine docked in it."""

    def __init__(self, log_folder):
        self.log = log_folder / "trayer.log"
        self.process: subprocess.Popen | None = None

    def start(self) -> "Tray":
        with open(self.log, "wb") as log:
            self.process = subprocess.Popen(
                ["trayer", "--edge", "bottom", "--align", "right", "--widthtype", "pixel", "--width", str(WIDTH),
                 "--height", str(HEIGHT), "--SetDockType", "false", "--SetPartialStrut", "false"],
                stdin=subprocess.DEVNULL, stdout=log, stderr=subprocess.STDOUT)
        # Wine docks an icon only in a tray that is there when the icon is added, and
        # follows the panel from where it is then.
        width, height = (int(v) for v in gw.xdotool("getdisplaygeometry").split())
        at_its_place = (width - WIDTH, height - HEIGHT, WIDTH, HEIGHT)
        gw.wait_for(lambda: (panel := self._panel()) is not None and panel[0] == at_its_place, timeout=10,
                    what="trayer's panel at the bottom right")
        return self

    def stop(self) -> None:
        if self.process is not None and self.process.poll() is None:
            self.process.kill()
            self.process.wait(timeout=10)

    @staticmethod
    def _tree() -> list[str]:
        """The display's window tree. xwininfo fails (BadWindow) when a window it is
        walking goes away meanwhile, as the windows of a launcher just ended do: the
        tree is then read again."""
        for _ in range(10):
            walk = subprocess.run(["xwininfo", "-root", "-tree"], capture_output=True, text=True, timeout=30)
            if walk.returncode == 0:
                return walk.stdout.splitlines()
        raise AssertionError(f"xwininfo could not read the window tree: {walk.stderr}")

    def _panel(self) -> tuple[tuple[int, int, int, int], list[re.Match]] | None:
        """trayer's panel: its rectangle on the screen and the lines of every window
        inside it; None while it has none."""
        lines = [m for line in self._tree() if (m := _TREE_LINE.match(line))]
        for i, match in enumerate(lines):
            if match["name"] == '"panel"' and match["class"] == '"panel" "trayer"':
                inside = []
                for below in lines[i + 1:]:
                    if len(below["indent"]) <= len(match["indent"]):
                        break
                    inside.append(below)
                return _rect(match), inside
        return None

    def icons(self) -> list[tuple[int, int, int, int]]:
        """The icons Wine docked: (x, y, width, height) on the screen of each."""
        panel = self._panel()
        return _icons(panel[1]) if panel else []

    def _laid_out_icons(self) -> list[tuple[int, int, int, int]]:
        """The docked icons once trayer has given each its place in the panel; none
        before. An icon just docked first lies at its holder's first place, partly
        outside the panel, where a click would miss it."""
        panel = self._panel()
        if panel is None:
            return []
        (left, top, width, height), inside_panel = panel
        icons = _icons(inside_panel)
        inside = [(x, y, w, h) for x, y, w, h in icons
                  if w > 1 and h > 1 and left <= x and x + w <= left + width and top <= y and y + h <= top + height]
        return icons if icons and inside == icons else []

    def wait_icon(self, timeout: float = 20) -> tuple[int, int]:
        """A point of the one docked icon, once it has its place in the panel: in its
        lower quarter, which a balloon Wine draws above the icon, its tip at the icon's
        middle, leaves free."""
        icons = gw.wait_for(self._laid_out_icons, timeout, what="an icon docked in the tray")
        assert len(icons) == 1, f"one icon: {icons}"
        x, y, width, height = icons[0]
        return x + width // 2, y + height * 3 // 4


@pytest.fixture
def tray(workdir):
    """trayer on the test's display for the test; gone after it."""
    started = Tray(workdir).start()
    yield started
    started.stop()
