"""An XEMBED notification area on the test's display: trayer, as a Linux panel's tray,
into which Wine docks the icons of the programs it runs."""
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


class Tray:
    """trayer at the bottom right of the display, started by start() and ended by
    stop(). icons() gives the screen rectangles of the windows Wine docked in it."""

    def __init__(self, log_folder):
        self.log = log_folder / "trayer.log"
        self.process: subprocess.Popen | None = None

    def start(self) -> "Tray":
        with open(self.log, "wb") as log:
            self.process = subprocess.Popen(
                ["trayer", "--edge", "bottom", "--align", "right", "--widthtype", "request", "--height", "32",
                 "--SetDockType", "false", "--SetPartialStrut", "false"],
                stdin=subprocess.DEVNULL, stdout=log, stderr=subprocess.STDOUT)
        # Wine docks an icon only in a tray that is there when the icon is added.
        gw.wait_for(lambda: self._panel_lines() is not None, timeout=10, what="trayer's panel")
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

    def _panel_lines(self) -> list[re.Match] | None:
        """The lines of trayer's panel and of every window inside it; None while it has none."""
        lines = [m for line in self._tree() if (m := _TREE_LINE.match(line))]
        for i, match in enumerate(lines):
            if match["name"] == '"panel"' and match["class"] == '"panel" "trayer"':
                inside = []
                for below in lines[i + 1:]:
                    if len(below["indent"]) <= len(match["indent"]):
                        break
                    inside.append(below)
                return inside
        return None

    def icons(self) -> list[tuple[int, int, int, int]]:
        """The icons Wine docked: (x, y, width, height) on the screen of each."""
        return [(int(m["x"]), int(m["y"]), int(m["w"]), int(m["h"])) for m in self._panel_lines() or []
                if m["class"] == '"explorer.exe" "explorer.exe"']

    def wait_icon(self, timeout: float = 20) -> tuple[int, int]:
        """A point of the one docked icon, once there is one: in its lower quarter,
        which a balloon Wine draws above the icon, its tip at the icon's middle, leaves
        free."""
        icons = gw.wait_for(lambda: self.icons(), timeout, what="an icon docked in the tray")
        assert len(icons) == 1, f"one icon: {icons}"
        x, y, width, height = icons[0]
        return x + width // 2, y + height * 3 // 4


@pytest.fixture
def tray(workdir):
    """trayer on the test's display for the test; gone after it."""
    started = Tray(workdir).start()
    yield started
    started.stop()
