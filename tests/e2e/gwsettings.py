"""Helpers for the end-to-end tests of the settings dialog and the restart."""
from __future__ import annotations

import subprocess
from pathlib import Path

import gatewright as gw

DIALOG_TITLE = "Settings"
DIALOG_CLIENT = [428, 242]
# The main window's settings button, in its client coordinates (left, top, width, height).
SETTINGS_BUTTON = (21, 397, 84, 30)


def start_hidden(exe: Path, log: Path) -> int:
    """Starts `exe` with the show command SW_HIDE, as the shell restart does; returns
    its Windows process id."""
    with open(log, "wb") as out:
        subprocess.run(["wine", str(gw.TOOLS / "startHidden.exe"), gw.win_path(exe)], stdout=out,
                       stderr=subprocess.DEVNULL, stdin=subprocess.DEVNULL, timeout=60, check=True)
    return int(log.read_text().split()[0])


def launcher_windows() -> list[dict]:
    """Every main window of a launcher, visible or not."""
    return [w for w in gw.find_windows(gw.TITLE, visible=None) if w["client_size"] == [432, 449]]


def end_process(pid: int) -> None:
    gw.wine("taskkill", "/f", "/pid", str(pid), check=False)
