"""Helpers for the end-to-end tests of the game start, the update check and the
mod homepage: the stand-in game's records, clicks on the main window, a local
update server and the launcher built to ask it.
"""
from __future__ import annotations

import os
import shutil
import socket
import threading
from dataclasses import dataclass
from pathlib import Path

import gatewright as gw
import mainwindow as mw

STAND_IN_GAME = gw.TOOLS / "bf2.exe"
# Each worker of tests run side by side has the launcher that asks ports of its own.
LOCAL_UPDATE_EXE = gw.TOOLS / ("Gatewright_localupdate.exe" if not gw.PLACE else
                               f"Gatewright_localupdate_{gw.PLACE}.exe")
UPDATE_PATH = "/hosted/modmanager/getversion.php?mod=launcher"

# Client coordinates of the main window's controls: the middle of each.
(ROW_X, ROW_Y), ROW_STEP = mw.centre(mw.ROWS[0]), mw.ROWS[1][1] - mw.ROWS[0][1]
START = mw.centre(mw.START)
HOMEPAGE = mw.centre(mw.MOD_HP)


# ---- the stand-in game ------------------------------------------------------

@dataclass(frozen=True)
class Launch:
    command_line: str
    working_folder: str


def place_game(folder: Path) -> Path:
    """Copies the stand-in game into a folder as bf2.exe."""
    folder.mkdir(parents=True, exist_ok=True)
    exe = folder / "bf2.exe"
    shutil.copy2(STAND_IN_GAME, exe)
    return exe


def game_with_mods(folder: Path, mods: list[tuple[str, str]]) -> Path:
    """A game installed in `folder` with the stand-in game and a mod for each (folder,
    title), ready to be started."""
    game = gw.install_game(folder)
    for mod_folder, title in mods:
        gw.add_mod(game, mod_folder, gw.mod_desc(title))
    place_game(game)
    return game


def launches(folder: Path) -> list[Launch]:
    """Every start of the stand-in game in a folder, oldest first."""
    record_file = folder / "bf2-launches.txt"
    if not record_file.exists():
        return []
    records = []
    for block in record_file.read_bytes().decode("cp1252").split("\r\n\r\n"):
        if not block:
            continue
        command, folder_line = block.split("\r\n")
        assert command.startswith("command line: ") and folder_line.startswith("working folder: "), block
        records.append(Launch(command[len("command line: "):], folder_line[len("working folder: "):]))
    return records


def wait_launches(folder: Path, count: int, timeout: float = 15) -> list[Launch]:
    return gw.wait_for(lambda: len(launches(folder)) >= count and launches(folder), timeout,
                       what=f"{count} start(s) of the stand-in game in {folder}")


# ---- clicking in the main window ---------------------------------------------

def click_row(window: dict, row: int) -> None:
    """Clicks list row 1 to 6."""
    gw.click_client(window, ROW_X, ROW_Y + (row - 1) * ROW_STEP)


def click_start(window: dict) -> None:
    gw.click_client(window, *START)


def click_homepage(window: dict) -> None:
    gw.click_client(window, *HOMEPAGE)


# ---- the local update server --------------------------------------------------

def local_update_port() -> int:
    return int(LOCAL_UPDATE_EXE.with_suffix(".port").read_text().strip())


class Drip:
    """An answer sent slowly: `first`, then `piece` every `every` seconds, for as long
    as the client listens and the server runs."""

    def __init__(self, first: bytes, piece: bytes, every: float):
        self.first, self.piece, self.every = first, piece, every

    def send(self, conn: socket.socket, stopping: threading.Event) -> None:
        conn.sendall(self.first)
        while not stopping.wait(self.every):
            conn.sendall(self.piece)


class UpdateServer:
    """A plain HTTP server on 127.0.0.1 that records each raw request and sends
    one fixed raw answer, a slow one (a Drip), or none at all (answer None) while
    holding the line."""

    def __init__(self, answer: bytes | Drip | None, port: int | None = None):
        self.answer = answer
        self.requests: list[bytes] = []
        self.sock = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
        self.sock.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
        self.sock.bind(("127.0.0.1", port if port is not None else local_update_port()))
        self.sock.listen(8)
        self.sock.settimeout(0.2)
        self.stopping = threading.Event()
        self.held: list[socket.socket] = []
        self.thread = threading.Thread(target=self._serve, daemon=True)

    @staticmethod
    def response(status: str, body: bytes = b"", headers: dict[str, str] | None = None) -> bytes:
        lines = [f"HTTP/1.1 {status}", f"Content-Length: {len(body)}", "Content-Type: text/html",
                 "Connection: close"]
        lines += [f"{k}: {v}" for k, v in (headers or {}).items()]
        return ("\r\n".join(lines) + "\r\n\r\n").encode("latin-1") + body

    def _serve(self) -> None:
        while not self.stopping.is_set():
            try:
                conn, _ = self.sock.accept()
            except socket.timeout:
                continue
            conn.settimeout(5)
            data = b""
            try:
                while b"\r\n\r\n" not in data:
                    chunk = conn.recv(4096)
                    if not chunk:
                        break
                    data += chunk
            except OSError:
                pass
            self.requests.append(data)
            if self.answer is None:
                self.held.append(conn)
                continue
            try:
                if isinstance(self.answer, Drip):
                    self.answer.send(conn, self.stopping)
                else:
                    conn.sendall(self.answer)
            except OSError:
                pass
            conn.close()

    def __enter__(self) -> "UpdateServer":
        self.thread.start()
        return self

    def __exit__(self, *exc) -> None:
        self.stopping.set()
        self.thread.join(timeout=5)
        for conn in self.held:
            conn.close()
        self.sock.close()


def update_launcher(make_launcher, folder: Path, settings: str | None) -> gw.Launcher:
    """A launcher built to ask the local update server (and, when its settings name no
    server list, a local address for that too), with its own settings; None: none yet."""
    launcher = make_launcher(folder, settings)
    shutil.copy2(LOCAL_UPDATE_EXE, launcher.exe)
    return launcher
