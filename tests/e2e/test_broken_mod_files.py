"""Mods folders as players have them: a Mod.desc that is binary garbage, one of
several megabytes on a single line, a mod folder named outside ASCII. The window
appears and the good mods start; a mod whose files cannot be read costs only
itself, and the player is told which."""
import random
import subprocess
import sys
import time
from pathlib import Path

import pytest

import gatewright as gw
import launching as ln
import mainwindow as mw

# Wine carries non-ASCII file names only under a UTF-8 Unix locale; the ANSI code
# page stays 1252 with it.
UTF8_LOCALE = {"LANG": "C.UTF-8", "LC_ALL": "C.UTF-8"}


def garbage(size: int) -> bytes:
    """Bytes of no format, the same in every run; NUL bytes come only late."""
    rng = random.Random(13)
    head = bytes(rng.randrange(1, 256) for _ in range(size // 2))
    return head + bytes(rng.randrange(0, 256) for _ in range(size - size // 2))


def test_garbage_huge_and_non_ascii_mods_leave_the_good_ones_startable(workdir, launchers):
    assert sys.getfilesystemencoding() == "utf-8"
    game = gw.install_game(workdir / "game")
    gw.add_mod(game, "alpha", gw.mod_desc("Alpha Assault"))
    gw.add_mod(game, "bravo", garbage(64 * 1024))
    huge = ("<title>Endless</title><desc>" + "all on one line " * (4 * 1024 * 1024 // 16) + "</desc>").encode()
    gw.add_mod(game, "charlie", huge)
    gw.add_mod(game, "Über", gw.mod_desc("Überall", desc="Größer"))
    gw.add_mod(game, "zulu", gw.mod_desc("Zulu Zone"))
    ln.place_game(game)

    started = time.monotonic()
    launcher = launchers(workdir / "launcher", gw.settings_ini()).start(env=UTF8_LOCALE)
    window = launcher.main_window(timeout=30)
    gw.screenshot(workdir / "window.png")
    assert [b for b in gw.find_windows(cls="#32770")] == [], "no error box"
    assert time.monotonic() - started < 20

    # Listed ignoring case: alpha, bravo, charlie, Über, zulu. Selecting the broken
    # ones shows what they hold; every mod starts.
    exe = gw.win_path(game / "bf2.exe")
    for row, folder in enumerate(["alpha", "bravo", "charlie", "Über", "zulu"], start=1):
        before = len(ln.launches(game))
        ln.click_row(window, row)
        gw.screenshot(workdir / f"row-{row}.png")
        ln.click_start(window)
        launch = ln.wait_launches(game, before + 1)[-1]
        assert launch == ln.Launch(f'"{exe}" +menu 1 +modPath mods/{folder}', gw.win_path(game))
    assert launcher.running()


@pytest.mark.parametrize("blank", [b"", garbage(4096), b"<title> \t </title>\r\n<desc>No title</desc>\r\n"],
                         ids=["empty", "binary", "blank-title"])
def test_a_mod_without_a_title_shows_its_folders_name(workdir, launchers, blank):
    """Rows 2 and 4 share their shading: the untitled mod in row 2 reads as a mod
    titled by its folder's name in row 4."""
    game = gw.install_game(workdir / "game")
    gw.add_mod(game, "a_first", gw.mod_desc("First"))
    gw.add_mod(game, "b_untitled", blank)
    gw.add_mod(game, "c_third", gw.mod_desc("Third"))
    gw.add_mod(game, "d_titled", "<title>b_untitled</title>\r\n")
    window = mw.MainWindow(launchers(workdir / "launcher", gw.settings_ini()).start(), workdir)
    window.move(*mw.BACKGROUND_SPOT, settle=0.6)
    listed = window.shot("listed")
    untitled, titled, other = (window.region(listed, mw.ROWS[k]) for k in (1, 3, 5))
    assert mw.same(untitled, titled), "the folder's name as the title"
    assert not mw.same(untitled, other), "a row with a title differs from an empty one"


def large_mod_desc(path: Path, head: bytes, size: int) -> None:
    """A Mod.desc of `size` bytes, written a megabyte at a time: `head`, lines of text
    (no NUL, which would end the text early), and a last title line."""
    tail = b"\r\n<title>Beyond</title>\r\n"
    line = b"more of the description, line after line " * 3 + b"\r\n"
    chunk = line * (1024 * 1024 // len(line))
    with open(path, "wb") as file:
        file.write(head)
        left = size - len(head) - len(tail)
        while left > 0:
            file.write(chunk[:left])
            left -= min(left, len(chunk))
        file.write(tail)


def seconds_to_window(launcher: gw.Launcher) -> float:
    started = time.monotonic()
    launcher.start()
    launcher.main_window(timeout=60)
    seconds = time.monotonic() - started
    launcher.stop()
    return seconds


def test_a_mod_desc_of_200_mb_does_not_hold_the_window_back(workdir, launchers):
    game = gw.install_game(workdir / "game")
    for folder in ("alpha", "bravo", "charlie"):
        gw.add_mod(game, folder, gw.mod_desc(folder.title()))
    ln.place_game(game)
    launcher = launchers(workdir / "launcher", gw.settings_ini())
    huge = game / "mods" / "bravo" / "Mod.desc"
    usual, with_huge = [], []
    # In turns, so that what else the machine does weighs on both alike.
    for _ in range(2):
        huge.write_bytes(gw.mod_desc("Bravo").encode())
        usual.append(seconds_to_window(launcher))
        large_mod_desc(huge, gw.mod_desc("Bravo").encode(), 200 * 1024 * 1024)
        with_huge.append(seconds_to_window(launcher))
    assert huge.stat().st_size == 200 * 1024 * 1024
    # Read whole, the file took about 5 s more than the usual start.
    assert min(with_huge) < min(usual) + 2, f"usual {usual}, with 200 MB {with_huge}"

    # The mod reads as its first part says, and starts.
    window = launcher.start().main_window()
    ln.click_row(window, 2)
    ln.click_start(window)
    [launch] = ln.wait_launches(game, 1)
    assert launch == ln.Launch(f'"{gw.win_path(game / "bf2.exe")}" +menu 1 +modPath mods/bravo', gw.win_path(game))


class HeldFile:
    """A file held open without sharing by a Windows process, as another program may
    hold it, until the block ends."""

    def __init__(self, path: Path, marker: Path):
        self.path, self.marker = path, marker

    def __enter__(self) -> "HeldFile":
        self.process = subprocess.Popen(
            ["wine", str(gw.TOOLS / "holdFile.exe"), gw.win_path(self.path), gw.win_path(self.marker)],
            env=gw.wine_env(), stdin=subprocess.PIPE, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        gw.wait_for(self.marker.exists, 30, what=f"{self.path.name} to be held")
        return self

    def __exit__(self, *exc) -> None:
        self.process.stdin.close()
        try:
            self.process.wait(timeout=30)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait(timeout=30)


def utxt(*entries: tuple[str, str]) -> bytes:
    """A UTF-16 localization file: the byte-order mark, then one line per key."""
    text = "\ufeff" + "".join(f"{key:<31}\x1b\x1b{value}\x1b\x1b\r\n" for key, value in [("HEADER", "x"), *entries])
    return text.encode("utf-16-le")


def test_a_locked_or_odd_localization_folder_costs_only_its_own_texts(workdir, launchers):
    game = gw.install_game(workdir / "game")
    gw.add_mod(game, "alpha", gw.mod_desc("Alpha Assault"))
    # bravo's localization folder holds only a folder; charlie's only file is held
    # open by another program.
    bravo = gw.add_mod(game, "bravo", gw.mod_desc("MODDESC_BRAVO_TITLE"))
    (bravo / "localization" / "english" / "old").mkdir(parents=True)
    charlie = gw.add_mod(game, "charlie", gw.mod_desc("MODDESC_CHARLIE_TITLE"))
    text = charlie / "localization" / "english" / "charlie.utxt"
    text.parent.mkdir(parents=True)
    text.write_bytes(utxt(("MODDESC_CHARLIE_TITLE", "Charlie Company")))
    gw.add_mod(game, "delta", gw.mod_desc("Delta Dawn"))
    ln.place_game(game)

    with HeldFile(text, workdir / "held"):
        launcher = launchers(workdir / "launcher", gw.settings_ini()).start()
        # The warning comes once the window is there, and names the held file's mod alone.
        window = launcher.main_window(timeout=30)
        box = gw.wait_any_message_box(gw.TITLE, what="the warning")
        gw.screenshot(workdir / "warning.png")
        lines = gw.message_box_text(box).split("\n")
        assert lines[0] == "Some mods could not be read:"
        assert len(lines) == 2, lines
        assert lines[1].startswith(f'charlie: Cannot open file "{gw.win_path(text)}". '), lines[1]
        assert lines[1].endswith(" (shown without its localized texts)"), lines[1]
        gw.click_button(box, "OK")
        gw.wait_for(lambda: not gw.find_windows(cls="#32770"), 10, what="the warning to close")

        exe = gw.win_path(game / "bf2.exe")
        for row, folder in enumerate(["alpha", "bravo", "charlie", "delta"], start=1):
            before = len(ln.launches(game))
            ln.click_row(window, row)
            ln.click_start(window)
            launch = ln.wait_launches(game, before + 1)[-1]
            assert launch == ln.Launch(f'"{exe}" +menu 1 +modPath mods/{folder}', gw.win_path(game))
        gw.screenshot(workdir / "window.png")
        assert not gw.find_windows(cls="#32770")

        # From a shortcut, a mod beside the broken ones starts and the launcher ends well.
        before = len(ln.launches(game))
        started = launchers(workdir / "shortcut", gw.settings_ini()).start(args=("--mod", "delta"))
        assert started.wait_exit(timeout=60) == 0
        launch = ln.wait_launches(game, before + 1)[-1]
        assert launch == ln.Launch(f'"{exe}" +menu 1 +modPath mods/delta', gw.win_path(game))
    assert launcher.running()
