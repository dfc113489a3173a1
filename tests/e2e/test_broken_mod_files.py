"""Mods folders as players have them: a Mod.desc that is binary garbage, one of
several megabytes on a single line, a mod folder named outside ASCII. The window
appears and the good mods start."""
import random
import sys
import time

import gatewright as gw
import launching as ln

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
