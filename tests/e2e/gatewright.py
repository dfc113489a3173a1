"""Drives the real Gatewright.exe under Wine for the end-to-end tests.

The test script exports WINEPREFIX, DISPLAY (a private Xvfb) and GW_BUILD_DIR and
keeps one wineserver running. Windows are found with the test tool winprobe.exe,
the mouse is moved with xdotool, and screenshots are taken with ImageMagick.
"""
from __future__ import annotations

import functools
import json
import os
import shlex
import shutil
import subprocess
import tempfile
import time
from pathlib import Path

import layout

BUILD_DIR = Path(os.environ.get("GW_BUILD_DIR", Path(__file__).resolve().parents[2] / "build"))


def _worker_place() -> int | None:
    """The place of this pytest-xdist worker (gwN takes place N), when the test script
    made places (scripts/wine-env.sh, gw_wine_slots); None when the tests run in one
    process. The place's display and prefix become this process's, so every program a
    test starts runs there."""
    worker, slots = os.environ.get("PYTEST_XDIST_WORKER", ""), os.environ.get("GW_WINE_SLOTS_DIR")
    if not (worker.startswith("gw") and worker[2:].isdigit()):
        return None
    if not slots:
        raise RuntimeError("the end-to-end tests run side by side only in the places scripts/test.sh makes "
                           "(gw_wine_slots in scripts/wine-env.sh): without them the workers would share one "
                           "display and prefix")
    place = int(worker[2:]) % int(os.environ["GW_WINE_SLOT_COUNT"])
    for line in (Path(slots) / f"slot{place}" / "env").read_text().splitlines():
        name, _, value = line.removeprefix("export ").partition("=")
        os.environ[name] = shlex.split(value)[0]
    return place


# Tests run side by side each have their own place, Unix home and local ports.
PLACE = _worker_place()
EXE = BUILD_DIR / "Gatewright.exe"
TOOLS = BUILD_DIR / "tools"
TITLE = "Pellworth Gatewright v4"
# The main window's client size at 96 dpi, as winprobe gives it.
MAIN_CLIENT = list(layout.CLIENT)
GAME_KEY = r"HKLM\SOFTWARE\Electronic Arts\EA Games\Battlefield 2"


def win_path(path: Path | str) -> str:
    """The Windows path of a host path, through Wine's Z: drive."""
    return "Z:" + str(Path(path).resolve()).replace("/", "\\")


# Now and then Wine cannot start a process at all: the address where its loader maps
# the shared user data is already taken in the new (randomized) address space, and the
# process ends with status 1 before any of its code has run. Such a start is simply
# made again; a program that ran and failed is not. Wine reports the failure on its
# "virtual" channel, the only one let through.
WINE_START_FAILURE = b"failed to map the shared user data"
WINE_START_ATTEMPTS = 5


# Wine gives each program it starts its Unix home from HOME, and the launcher writes
# its Linux desktop files there: the tests give it a home of their own, emptied before
# each test (conftest.py), so that nothing reaches the home of whoever runs them and no
# test finds what another left. The XDG folders then lie inside it too.
TEST_HOME = BUILD_DIR / ("e2e-home" if PLACE is None else f"e2e-home-{PLACE}")


def wine_env() -> dict[str, str]:
    env = {k: v for k, v in os.environ.items() if k not in ("XDG_DATA_HOME", "XDG_CONFIG_HOME")}
    return dict(env, HOME=str(TEST_HOME), WINEDEBUG="-all,err+virtual")


def failed_to_start(returncode: int | None, report: bytes) -> bool:
    return returncode == 1 and WINE_START_FAILURE in report


def wine(*args: str, check: bool = True, timeout: float = 60, cwd: Path | None = None,
         stdout_file: Path | None = None) -> subprocess.CompletedProcess:
    """Runs a Windows program to its end. Its output comes back in stdout, or goes to
    stdout_file for a program that leaves others running with its handles."""
    for _ in range(WINE_START_ATTEMPTS):
        # Files, not pipes: Wine's background processes would hold a pipe open.
        with tempfile.TemporaryFile() as report, \
                open(stdout_file, "wb") if stdout_file else tempfile.TemporaryFile() as out:
            result = subprocess.run(["wine", *args], timeout=timeout, cwd=cwd, env=wine_env(),
                                    stdout=out, stderr=report, stdin=subprocess.DEVNULL)
            out.seek(0)
            report.seek(0)
            result.stdout = b"" if stdout_file else out.read()
            result.stderr = report.read()
        if not failed_to_start(result.returncode, result.stderr):
            break
    if check:
        result.check_returncode()
    return result


def windows_folder(name: str) -> str:
    """A folder of the prefix by its environment variable, as Windows names it."""
    return wine("cmd", "/c", f"echo %{name}%").stdout.decode("latin-1").strip()


def host_path(windows_path: str) -> Path:
    """The host path of a Windows path."""
    return Path(wine("winepath", "-u", windows_path).stdout.decode().strip())


@functools.cache
def per_user_settings_folder() -> tuple[str, Path]:
    """Where the launcher keeps the settings when its own folder takes no new file:
    %APPDATA%\\Pellworth\\Gatewright of the private prefix, as (Windows path, host path)."""
    folder = windows_folder("APPDATA") + "\\Pellworth\\Gatewright"
    return folder, host_path(folder)


# ---- registry -------------------------------------------------------------

def set_game_key(values: dict[str, tuple[str, str]] | None) -> None:
    """Replaces the game's key in the 32-bit view. values: name -> (REG_ type, data);
    None removes the key."""
    wine("reg", "delete", GAME_KEY, "/f", "/reg:32", check=False)
    if values is None:
        return
    wine("reg", "add", GAME_KEY, "/f", "/reg:32")
    for name, (kind, data) in values.items():
        wine("reg", "add", GAME_KEY, "/v", name, "/t", kind, "/d", data, "/f", "/reg:32")


def install_game(root: Path, language: str = "english") -> Path:
    """A game folder with an empty mods folder and a stand-in bf2.exe (the registry's
    folder counts only with one; tests that start the game copy a working one over
    it), registered as the installed game."""
    (root / "mods").mkdir(parents=True, exist_ok=True)
    if not (root / "bf2.exe").exists():
        (root / "bf2.exe").write_bytes(b"")
    set_game_key({"InstallDir": ("REG_SZ", win_path(root)), "Language": ("REG_SZ", language)})
    return root


def add_mod(game: Path, folder: str, desc: str | bytes | None = None, init_con: bool = True) -> Path:
    mod = game / "mods" / folder
    mod.mkdir(parents=True, exist_ok=True)
    if init_con:
        (mod / "init.con").write_text("rem init\r\n")
    if desc is not None:
        data = desc.encode("cp1252") if isinstance(desc, str) else desc
        (mod / "Mod.desc").write_bytes(data)
    return mod


def mod_desc(title: str, version: str = "1.0", desc: str = "", url: str = "") -> str:
    return ("<?xml version=\"1.0\"?>\r\n<mod>\r\n"
            f"  <title>{title}</title>\r\n  <version>{version}</version>\r\n"
            f"  <url>{url}</url>\r\n  <desc>{desc}</desc>\r\n</mod>\r\n")


# ---- windows --------------------------------------------------------------

def windows() -> list[dict]:
    out = wine(str(TOOLS / "winprobe.exe")).stdout.decode("latin-1")
    return json.loads(out)


def find_windows(title: str | None = None, cls: str | None = None, visible: bool | None = True) -> list[dict]:
    found = []
    for w in windows():
        if title is not None and w["title"] != title:
            continue
        if cls is not None and w["class"] != cls:
            continue
        if visible is not None and w["visible"] != visible:
            continue
        found.append(w)
    return found


def wait_for(predicate, timeout: float = 20, interval: float = 0.2, what: str = "condition"):
    deadline = time.monotonic() + timeout
    while True:
        Launcher.restart_those_wine_failed_to_start()
        result = predicate()
        if result:
            return result
        if time.monotonic() > deadline:
            raise AssertionError(f"timed out waiting for {what}")
        time.sleep(interval)


def wait_window(title: str = TITLE, cls: str | None = None, timeout: float = 20) -> dict:
    return wait_for(lambda: next(iter(find_windows(title, cls)), None), timeout, what=f"window {title!r} ({cls})")


def message_box_text(box: dict) -> str:
    """The message of a message box: its static text that is not the icon, without the
    line breaks the launcher puts into long runs (see unbroken)."""
    texts = [c["text"] for c in box["children"] if c["class"].lower() == "static" and c["text"]]
    return unbroken(texts[-1]) if texts else ""


# The longest run of characters without a blank that a box of the launcher shows.
BOX_RUN = 64


def unbroken(text: str) -> str:
    """A box's text as the launcher wrote it: a long unbroken run (a path, an address)
    is shown in lines of BOX_RUN characters, or shorter ones that end with a slash or
    backslash past half of that, so that the box fits the screen. Those breaks go."""
    out = []
    run = 0
    for i, c in enumerate(text):
        goes_on = i + 1 < len(text) and text[i + 1] not in " \t\r\n"
        if c == "\n" and goes_on and (run == BOX_RUN or (run * 2 > BOX_RUN and out[-1] in "\\/")):
            run = 0
            continue
        out.append(c)
        run = 0 if c in " \t\r\n" else run + 1
    return "".join(out)


def message_boxes(title: str | None = None) -> list[dict]:
    """The visible message boxes, whatever their caption (the launcher's title, the
    update check's "Updatecheck" ...), or those of the caption given."""
    return find_windows(title, cls="#32770")


def settled(find):
    """`find` (which gives a window or None) for wait_for, giving the window only once
    two looks in a row see it the same. Under load a box is seen while the system is
    still showing it, before its text is there or before it takes a click: a click on
    its button then is lost, and the box stays."""
    last = [None]

    def look():
        window = find()
        seen, last[0] = last[0], window
        return window if window is not None and window == seen else None

    return look


def wait_any_message_box(title: str | None = None, timeout: float = 20, what: str = "a message box") -> dict:
    """The first message box (of the caption given), once it has its message and is
    settled."""
    return wait_for(settled(lambda: next((b for b in message_boxes(title) if message_box_text(b)), None)), timeout,
                    what=what)


def wait_message_box(text: str, timeout: float = 20) -> dict:
    return wait_for(settled(lambda: next((b for b in message_boxes() if message_box_text(b) == text), None)),
                    timeout, what=f"the box {text[:40]!r}")


def click_button(window: dict, caption: str) -> None:
    """Clicks a dialog's button by its caption ("&No", "OK")."""
    button = next(c for c in window["children"] if c["class"].lower() == "button" and c["text"] == caption)
    left, top, right, bottom = button["rect"]
    click_at((left + right) // 2, (top + bottom) // 2)
    time.sleep(0.2)


def click_client(window: dict, x: int, y: int) -> None:
    """Clicks a point of a window's client area, entering it first: a skin button
    lights up before it takes the click, as under a player's hand. The click itself
    moves one pixel on (a synced move to where the pointer is would wait)."""
    ox, oy = window["client_origin"]
    move_to(ox + x - 1, oy + y - 1)
    time.sleep(0.3)
    click_at(ox + x, oy + y)
    time.sleep(0.3)


class BrowserRecorder:
    """Makes Wine's browser launcher run a script that records each web address the
    launcher opens, instead of a real browser. Undone on exit."""

    KEY = r"HKCU\Software\Wine\WineBrowser"

    def __init__(self, folder: Path):
        folder.mkdir(parents=True, exist_ok=True)
        self.record = folder / "browser-addresses.txt"
        self.script = folder / "record-browser.sh"
        self.script.write_text(f'#!/bin/sh\nprintf "%s\\n" "$1" >> "{self.record}"\n')
        self.script.chmod(0o755)

    def __enter__(self) -> "BrowserRecorder":
        wine("reg", "add", self.KEY, "/v", "Browsers", "/t", "REG_SZ", "/d", str(self.script), "/f")
        return self

    def __exit__(self, *exc) -> None:
        wine("reg", "delete", self.KEY, "/v", "Browsers", "/f", check=False)

    def addresses(self) -> list[str]:
        return self.record.read_text().splitlines() if self.record.exists() else []


# Asked before the window appears when no rule finds the game.
GAME_QUESTION = ("Battlefield 2 was not found: the registry names no game folder, and none is set in the settings or "
                 "lies beside Gatewright.exe.\n\nDo you want to choose the folder Battlefield 2 is installed in?")


# ---- input and screenshots -----------------------------------------------

def xdotool(*args: str) -> str:
    return subprocess.run(["xdotool", *args], check=True, capture_output=True, timeout=30).stdout.decode()


def click_at(x: int, y: int, button: int = 1) -> None:
    xdotool("mousemove", "--sync", str(x), str(y))
    time.sleep(0.1)
    xdotool("click", str(button))


def move_to(x: int, y: int) -> None:
    xdotool("mousemove", "--sync", str(x), str(y))


def press_key(key: str) -> None:
    xdotool("key", key)


def screenshot(path: Path) -> Path:
    path.parent.mkdir(parents=True, exist_ok=True)
    subprocess.run(["import", "-window", "root", str(path)], check=True, timeout=30)
    return path


# ---- the launcher -----------------------------------------------------------

class Launcher:
    """One Gatewright.exe copied into its own folder (so settings.ini is its own)."""

    # Launchers started and not yet seen to have got past Wine's loader.
    unconfirmed: list["Launcher"] = []

    def __init__(self, folder: Path, settings: str | None = None):
        self.folder = folder
        folder.mkdir(parents=True, exist_ok=True)
        self.exe = folder / "Gatewright.exe"
        shutil.copy2(EXE, self.exe)
        if settings is not None:
            (folder / "settings.ini").write_bytes(settings.encode("cp1252"))
        self.process: subprocess.Popen | None = None
        self.cwd: Path | None = None
        self.env: dict[str, str] | None = None
        self.args: tuple[str, ...] = ()
        self.starts = 0

    @property
    def log(self) -> Path:
        return self.folder / "wine-output.log"

    def start(self, cwd: Path | None = None, env: dict[str, str] | None = None,
              args: tuple[str, ...] = ()) -> "Launcher":
        """Starts the exe with the command-line arguments `args`; `env` adds to or
        replaces variables of the test's environment (the processes it starts inherit
        them)."""
        self.cwd = cwd or self.folder
        self.env = env
        self.args = args
        with open(self.log, "wb") as log:
            self.process = subprocess.Popen(["wine", str(self.exe), *args], cwd=self.cwd,
                                            env={**wine_env(), **(env or {})},
                                            stdin=subprocess.DEVNULL, stdout=log, stderr=subprocess.STDOUT)
        self.starts += 1
        if self not in Launcher.unconfirmed:
            Launcher.unconfirmed.append(self)
        return self

    @classmethod
    def restart_those_wine_failed_to_start(cls) -> None:
        """Starts again each launcher whose process Wine could not start; every wait
        for a visible state calls this, so a test sees the launcher it asked for."""
        for launcher in list(cls.unconfirmed):
            returncode = launcher.process.poll()
            if returncode is None:
                continue
            cls.unconfirmed.remove(launcher)
            if failed_to_start(returncode, launcher.log.read_bytes()) and launcher.starts < WINE_START_ATTEMPTS:
                launcher.start(launcher.cwd, launcher.env, launcher.args)

    def main_window(self, timeout: float = 20, client_size: tuple[int, int] = layout.CLIENT) -> dict:
        """The main window, once shown at the given size (its layout's at 96 dpi)."""
        return wait_for(lambda: next((w for w in find_windows(TITLE) if w["client_size"] == list(client_size)), None),
                        timeout, what="the launcher's main window")

    def wait_exit(self, timeout: float = 30) -> int:
        """The exit code, once the launcher has ended by itself."""
        return self.process.wait(timeout=timeout)

    def running(self) -> bool:
        return self.process is not None and self.process.poll() is None

    def stop(self) -> None:
        if self in Launcher.unconfirmed:
            Launcher.unconfirmed.remove(self)
        if self.running():
            self.process.kill()
            self.process.wait(timeout=30)


def settings_ini(auto_update: int = 0, list_url: str | None = None, show_players: int = 0, **battlefield) -> str:
    """A settings.ini with the update check off unless asked for, and the players'
    line off unless asked for: by default the launcher reads the public server list at
    start, and no test reaches outside the machine. `list_url` points the list at a
    local one."""
    values = {"Fullscreen": 1, "Resolution": 0, "SkipMovies": 0, "UseOwnPath": 0, "OwnPath": "",
              "UseCustomCmd": 0, "CustomCmd": ""}
    values.update(battlefield)
    lines = ["[Battlefield]"] + [f"{k}={v}" for k, v in values.items()]
    lines += ["[User]", "UserName=", "UserPW=", "[Launcher]", f"AutoUpdate={auto_update}", "SearchInsideUTXT=1"]
    lines += ["[Servers]"] + ([f"ListUrl={list_url}"] if list_url is not None else []) + [f"ShowPlayers={show_players}"]
    return "\r\n".join(lines) + "\r\n"
