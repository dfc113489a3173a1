"""A game folder the registry does not name: the GameDir setting, the launcher's own
folder, or one the player chooses when asked."""
import re
import time
from pathlib import Path

import pytest

import gatewright as gw
import gwsettings as gs
import launching as ln

QUESTION = ("Battlefield 2 was not found: the registry names no game folder, and none is set in the settings or lies "
            "beside Gatewright.exe.\n\nDo you want to choose the folder Battlefield 2 is installed in?")


def unregistered_game(folder: Path) -> Path:
    """A game folder with bf2.exe and two mods, and no registry key."""
    gw.set_game_key(None)
    (folder / "mods").mkdir(parents=True)
    for mod, title in [("alpha", "Alpha"), ("bravo", "Bravo")]:
        gw.add_mod(folder, mod, gw.mod_desc(title))
    ln.place_game(folder)
    return folder


def boxes() -> list[dict]:
    return gw.find_windows(gw.TITLE, cls="#32770")


def wait_box(text: str) -> dict:
    return gw.wait_for(lambda: next((b for b in boxes() if gw.message_box_text(b) == text), None),
                       what=f"the box {text[:40]!r}")


def click_button(box: dict, caption: str) -> None:
    gs.click_child(next(c for c in box["children"] if c["class"].lower() == "button" and c["text"] == caption))


def start_first_mod(window: dict, game: Path) -> ln.Launch:
    ln.click_row(window, 1)
    ln.click_start(window)
    [launch] = ln.wait_launches(game, 1)
    return launch


def test_game_dir_setting_names_the_game(workdir, launchers):
    game = unregistered_game(workdir / "Battlefield 2")
    settings = gw.settings_ini(GameDir=gw.win_path(game))
    launcher = launchers(workdir / "launcher", settings).start()
    window = launcher.main_window()
    assert not boxes()
    launch = start_first_mod(window, game)
    assert launch == ln.Launch(f'"{gw.win_path(game / "bf2.exe")}" +menu 1 +modPath mods/alpha', gw.win_path(game))


def test_launcher_beside_the_game_uses_its_own_folder(workdir, launchers):
    game = unregistered_game(workdir / "Battlefield 2")
    launcher = launchers(game, gw.settings_ini()).start(args=("--mod", "bravo"))
    assert launcher.wait_exit() == 0
    [launch] = ln.wait_launches(game, 1)
    assert launch == ln.Launch(f'"{gw.win_path(game / "bf2.exe")}" +menu 1 +modPath mods/bravo', gw.win_path(game))


def test_without_a_game_no_opens_the_empty_window(workdir, launchers):
    gw.set_game_key(None)
    launcher = launchers(workdir / "launcher", gw.settings_ini()).start()
    question = wait_box(QUESTION)
    assert not [w for w in gw.find_windows(gw.TITLE) if w["client_size"] == [432, 449]], \
        "the question comes before the window"
    gw.screenshot(workdir / "question.png")
    click_button(question, "&No")
    launcher.main_window()
    time.sleep(1.5)
    assert not boxes(), "asked once"
    gw.screenshot(workdir / "empty-window.png")
    assert b"GameDir" not in (workdir / "launcher" / "settings.ini").read_bytes()


CHOOSER = "Browse for Folder"
WRONG_FOLDER = re.compile(r'"(.+)" holds no bf2\.exe\. Choose the folder Battlefield 2 is installed in: the one with '
                          r'bf2\.exe and the mods folder\.')


def test_yes_opens_the_chooser_and_a_folder_without_the_game_is_told(workdir, launchers):
    # Wine's chooser neither takes a typed path nor reliably opens at a given folder,
    # so the folder it returns here is whatever it selected, never one with bf2.exe.
    # The storing of a folder with the game is a unit test of AcceptChosenGameFolder.
    gw.set_game_key(None)
    launcher = launchers(workdir / "launcher", gw.settings_ini()).start()
    click_button(wait_box(QUESTION), "&Yes")
    chooser = gw.wait_window(CHOOSER, cls="#32770")
    assert not [w for w in gw.find_windows(gw.TITLE) if w["client_size"] == [432, 449]]
    time.sleep(1)
    gw.screenshot(workdir / "chooser.png")
    click_button(chooser, "OK")
    warning = gw.wait_for(lambda: next((b for b in boxes() if WRONG_FOLDER.fullmatch(gw.message_box_text(b))), None),
                          what="the box about a folder without bf2.exe")
    assert not (gw.host_path(WRONG_FOLDER.fullmatch(gw.message_box_text(warning))[1]) / "bf2.exe").exists()
    click_button(warning, "OK")
    # The question again; a cancelled chooser asks once more.
    click_button(wait_box(QUESTION), "&Yes")
    click_button(gw.wait_window(CHOOSER, cls="#32770"), "Cancel")
    click_button(wait_box(QUESTION), "&No")
    launcher.main_window()
    assert b"GameDir" not in (workdir / "launcher" / "settings.ini").read_bytes()
