import time

import pytest

import gatewright as gw
import gwsettings as gs
import launching as ln

# Catalogue order is the folder listing's: names sorted ignoring case.
MODS = [
    ("alpha", "Alpha Assault", "http://www.alpha.invalid/home"),
    ("bravo-mod", "Bravo Mod", "www.bravo.invalid/news"),
    ("charlie", "Charlie", "HTTPS://charlie.invalid/?x=1&y=2"),
    ("delta", "Delta", None),  # set per test: a program path
    ("echo mod", "Echo Mod", ""),  # listed, but the game cannot take its folder
]


@pytest.fixture
def game(workdir):
    game = gw.install_game(workdir / "game")
    for folder, title, url in MODS:
        gw.add_mod(game, folder, gw.mod_desc(title, url=url or ""))
    ln.place_game(game)
    return game


SETTINGS = {
    "worked-example": (
        dict(Fullscreen=0, Resolution=2, SkipMovies=1),
        1, "{exe} +menu 1 +modPath mods/alpha +fullscreen 0 +szx 1024 +szy 768 +restart 1"),
    "full-screen-custom": (
        dict(Fullscreen=1, Resolution=6, UseCustomCmd=1, CustomCmd="+wx 1 +ranked 0"),
        2, "{exe} +menu 1 +modPath mods/bravo-mod +wx 1 +ranked 0"),
    "unknown-size-custom-off": (
        dict(Fullscreen=0, Resolution=9, UseCustomCmd=0, CustomCmd="+wx 1"),
        3, "{exe} +menu 1 +modPath mods/charlie +fullscreen 0"),
}


@pytest.mark.parametrize("values,row,expected", SETTINGS.values(), ids=SETTINGS.keys())
def test_start_runs_the_game_with_the_mod_and_settings(workdir, launchers, game, values, row, expected):
    window = launchers(workdir / "launcher", gw.settings_ini(**values)).start().main_window()
    ln.click_row(window, row)
    ln.click_start(window)
    [launch] = ln.wait_launches(game, 1)
    exe = gw.win_path(game / "bf2.exe")
    assert launch == ln.Launch(expected.format(exe=f'"{exe}"'), gw.win_path(game))
    # The launcher stays as it was.
    assert gw.find_windows(gw.TITLE)


def test_start_refuses_a_folder_the_game_cannot_take(workdir, launchers, game):
    window = launchers(workdir / "launcher", gw.settings_ini()).start().main_window()
    ln.click_row(window, 5)
    ln.click_start(window)
    box = gw.wait_any_message_box(gw.TITLE)
    gw.screenshot(workdir / "box.png")
    assert gw.message_box_text(box) == ('The mod folder "echo mod" cannot be used: the game cannot take a folder '
                                        'name with a blank or a "+" on its command line. Rename the folder to play '
                                        'it.')
    gs.click_child(next(c for c in box["children"] if c["text"] == "OK"))
    time.sleep(2)
    assert ln.launches(game) == []


def test_own_path_starts_that_program_in_the_game_folder(workdir, launchers, game):
    own = ln.place_game(workdir / "elsewhere")
    settings = gw.settings_ini(UseOwnPath=1, OwnPath=gw.win_path(own), SkipMovies=1)
    window = launchers(workdir / "launcher", settings).start().main_window()
    ln.click_row(window, 1)
    ln.click_start(window)
    [launch] = ln.wait_launches(own.parent, 1)
    assert launch == ln.Launch(f'"{gw.win_path(own)}" +menu 1 +modPath mods/alpha +restart 1', gw.win_path(game))
    assert ln.launches(game) == []


def test_each_click_starts_the_game_again(workdir, launchers, game):
    window = launchers(workdir / "launcher", gw.settings_ini()).start().main_window()
    ln.click_row(window, 1)
    ln.click_start(window)
    ln.click_start(window)
    assert len(ln.wait_launches(game, 2)) == 2


def test_start_without_a_selection_starts_nothing(workdir, launchers, game):
    window = launchers(workdir / "launcher", gw.settings_ini()).start().main_window()
    ln.click_start(window)
    time.sleep(3)
    assert ln.launches(game) == []


def test_homepage_opens_web_addresses_and_refuses_a_program(workdir, launchers, game):
    # A Mod.desc naming a program: opened by the shell, it would start the stand-in.
    program = ln.place_game(workdir / "program")
    gw.add_mod(game, "delta", gw.mod_desc("Delta", url=gw.win_path(program)))
    with gw.BrowserRecorder(workdir / "browser") as browser:
        window = launchers(workdir / "launcher", gw.settings_ini()).start().main_window()
        ln.click_homepage(window)  # nothing selected
        expected = ["http://www.alpha.invalid/home", "http://www.bravo.invalid/news", "HTTPS://charlie.invalid/?x=1&y=2"]
        for row, address in enumerate(expected, start=1):
            ln.click_row(window, row)
            ln.click_homepage(window)
            gw.wait_for(lambda: len(browser.addresses()) >= row, 20, what=f"the address of row {row}")
        ln.click_row(window, 4)
        ln.click_homepage(window)
        time.sleep(3)
        # Wine's URL handling writes the scheme in lower case on its way to the browser.
        assert [a.lower() for a in browser.addresses()] == [a.lower() for a in expected]
    assert ln.launches(program.parent) == []


def test_a_start_that_fails_is_told_by_the_program_and_the_reason(workdir, launchers, game):
    # A game folder without bf2.exe no longer counts as the game (the window would ask
    # for its folder, --mod would end with 1), so the program that cannot be started is
    # an own executable in the settings that has gone.
    program = gw.win_path(game / "bf2_moved.exe")
    launcher = launchers(workdir / "launcher", gw.settings_ini(UseOwnPath=1, OwnPath=program))

    def refusal() -> str:
        box = gw.wait_any_message_box(gw.TITLE, what="the error box")
        text = gw.message_box_text(box)
        gs.click_child(next(c for c in box["children"] if c["text"] == "OK"))
        return text

    window = launcher.start().main_window()
    ln.click_row(window, 1)
    ln.click_start(window)
    gw.screenshot(workdir / "start-failed.png")
    from_window = refusal()
    # The system's reason follows the program's name ("File not found." under Wine).
    assert from_window.startswith(f'Cannot start "{program}". ') and len(from_window) > len(program) + 20, from_window
    time.sleep(1)
    assert launcher.running() and launcher.main_window(), "the launcher stays"
    launcher.stop()

    launcher.start(args=("--mod", "alpha"))
    assert refusal() == from_window
    assert launcher.wait_exit() == 3


VK_RETURN = 0x0D


def post_key(window: dict, vk: int, count: int = 1, repeat: bool = False) -> None:
    """Key-downs posted where the keyboard would send them (see tools/postkey.cpp)."""
    gw.wine(str(gw.TOOLS / "postkey.exe"), str(window["hwnd"]), str(vk), str(count), *(["repeat"] if repeat else []))


def test_enter_held_after_a_failed_start_leaves_the_error_box_open(workdir, launchers, game):
    # Whether a key held through xdotool auto-repeats under Xvfb is uncertain: the
    # press and its repeats are posted as the keyboard sends them. The start fails on
    # an own executable that has gone (a game folder without bf2.exe is no game).
    program = game / "bf2_moved.exe"
    launcher = launchers(workdir / "launcher", gw.settings_ini(UseOwnPath=1, OwnPath=gw.win_path(program)))
    window = launcher.start().main_window()
    ln.click_row(window, 1)
    post_key(window, VK_RETURN)
    box = gw.wait_any_message_box(what="the error box")
    assert gw.message_box_text(box).startswith(f'Cannot start "{gw.win_path(program)}". ')
    # The key stays down: its repeats reach the box's button, which must not take them.
    post_key(box, VK_RETURN, count=20, repeat=True)
    time.sleep(1)
    assert [b["hwnd"] for b in gw.message_boxes()] == [box["hwnd"]], "one box, still open"
    # A fresh press is the player's answer: it closes the box, and nothing starts again.
    post_key(box, VK_RETURN)
    gw.wait_for(lambda: not gw.message_boxes(), 10, what="the error box to close")
    time.sleep(1)
    assert not gw.message_boxes()
    assert launcher.running()
