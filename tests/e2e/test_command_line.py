"""Gatewright.exe --mod <folder>: a start from a shortcut or script, without the window."""
import time

import pytest

import gatewright as gw
import gwsettings as gs
import launching as ln

MODS = [("alpha", "Alpha Assault"), ("bravo-mod", "Bravo Mod"), ("charlie", "Charlie"), ("my mod", "My Mod"),
        ("x+y", "X and Y")]
# What the game cannot take on its command line: the folder is listed, but not started.
CANNOT_TAKE = ('The mod folder "{folder}" cannot be used: the game cannot take a folder name with a blank or a "+" '
               'on its command line. Rename the folder to play it.')


@pytest.fixture
def game(workdir):
    return ln.game_with_mods(workdir / "game", MODS)


def main_windows() -> list[dict]:
    return [w for w in gw.find_windows(gw.TITLE, visible=None) if w["client_size"] == gw.MAIN_CLIENT]


def error_box() -> dict:
    return gw.wait_any_message_box(gw.TITLE)


def close_box_and_exit(launcher: gw.Launcher, box: dict) -> int:
    gs.click_child(next(c for c in box["children"] if c["text"] == "OK"))
    return launcher.wait_exit()


def test_mod_option_starts_the_mod_as_start_would_and_ends(workdir, launchers, game):
    settings = gw.settings_ini(auto_update=1, Fullscreen=0, Resolution=2, SkipMovies=1)
    # A newer version on offer: an update check would show a box and keep the process.
    with ln.UpdateServer(ln.UpdateServer.response("200 OK", b"99")) as server:
        launcher = ln.update_launcher(launchers, workdir / "launcher", settings)
        launcher.start(args=("--mod", "BRAVO-MOD"))
        seen_windows = []
        while launcher.running():
            seen_windows += main_windows()
            time.sleep(0.1)
        assert launcher.wait_exit() == 0
        assert server.requests == [], "no update check on this path"
    assert seen_windows == [], "the main window is never made"
    [launch] = ln.wait_launches(game, 1)
    exe = gw.win_path(game / "bf2.exe")
    assert launch == ln.Launch(f'"{exe}" +menu 1 +modPath mods/bravo-mod +fullscreen 0 +szx 1024 +szy 768 +restart 1',
                               gw.win_path(game))


# The error box adds a full stop only after a character above "." (not after a quote).
REFUSALS = {
    "unknown-folder": (True, ("--mod", "delta"), 1,
                       'The mod "delta" was not found in "{game}\\mods"'),
    # A folder with init.con but no Mod.desc is no mod of the list either.
    "folder-that-is-no-mod": (True, ("--mod", "echo"), 1,
                              'The mod "echo" was not found in "{game}\\mods"'),
    "no-game": (False, ("--mod", "alpha"), 1,
                # A registry folder counts only with bf2.exe, a GameDir only with bf2.exe and mods.
                'The mod "alpha" cannot be started: Battlefield 2 was not found. The registry names no folder with '
                'bf2.exe, the GameDir setting in "{launcher}\\settings.ini" names none with bf2.exe and a mods '
                'folder, and "{launcher}" holds no bf2.exe and mods folder. Start Gatewright.exe without arguments '
                'to choose the game\'s folder.'),
    "folder-with-a-blank": (True, ("--mod", "MY MOD"), 1, CANNOT_TAKE.replace("{folder}", "my mod")),
    "folder-with-a-plus": (True, ("--mod", "x+y"), 1, CANNOT_TAKE.replace("{folder}", "x+y")),
    "unknown-option": (True, ("--start", "alpha"), 2, 'Unknown option "--start".'),
    "missing-folder": (True, ("--mod",), 2, "--mod needs the name of a mod's folder."),
    "two-folders": (True, ("--mod", "alpha", "charlie"), 2, 'Unexpected "charlie" after the mod\'s folder.'),
}


@pytest.mark.parametrize("registered,args,code,message", REFUSALS.values(), ids=REFUSALS.keys())
def test_a_start_that_cannot_be_made_is_told_and_ends_with_its_code(workdir, launchers, game, registered, args,
                                                                    code, message):
    gw.add_mod(game, "echo")
    if not registered:
        gw.set_game_key(None)
    launcher = launchers(workdir / "launcher", gw.settings_ini()).start(args=args)
    box = error_box()
    gw.screenshot(workdir / "box.png")
    text = gw.message_box_text(box)
    expected = message.format(game=gw.win_path(game), launcher=gw.win_path(workdir / "launcher"))
    if code == 2:
        assert text.startswith(expected + "\n\n") and "Gatewright.exe --mod <folder>" in text, text
    else:
        assert text == expected
    assert main_windows() == []
    assert close_box_and_exit(launcher, box) == code
    assert ln.launches(game) == []


def test_help_shows_the_usage_and_ends_well(workdir, launchers):
    launcher = launchers(workdir / "launcher", gw.settings_ini()).start(args=("/?",))
    box = error_box()
    text = gw.message_box_text(box)
    assert text.startswith("Gatewright.exe\n") and "--mod <folder>" in text, text
    assert close_box_and_exit(launcher, box) == 0
