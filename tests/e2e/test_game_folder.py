"""A game folder the registry does not name: the GameDir setting, the launcher's own
folder, or one the player chooses when asked."""
import re
import time
from pathlib import Path

import pytest

import gatewright as gw
import launching as ln
import mainwindow as mw


def unregistered_game(folder: Path) -> Path:
    """A game folder with bf2.exe and two mods, and no registry key."""
    gw.set_game_key(None)
    (folder / "mods").mkdir(parents=True)
    for mod, title in [("alpha", "Alpha"), ("bravo", "Bravo")]:
        gw.add_mod(folder, mod, gw.mod_desc(title))
    ln.place_game(folder)
    return folder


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
    assert not gw.message_boxes()
    launch = start_first_mod(window, game)
    assert launch == ln.Launch(f'"{gw.win_path(game / "bf2.exe")}" +menu 1 +modPath mods/alpha', gw.win_path(game))


@pytest.mark.parametrize("relative", [False, True], ids=["full-path", "relative-to-the-launcher"])
def test_a_registry_key_left_behind_gives_way_to_the_game_dir_setting(workdir, launchers, relative):
    game = unregistered_game(workdir / "Battlefield 2")
    # The game was moved away from the folder its key still names.
    gw.set_game_key({"InstallDir": ("REG_SZ", gw.win_path(workdir / "Old Games" / "BF2")),
                     "Language": ("REG_SZ", "english")})
    game_dir = "..\\Battlefield 2" if relative else gw.win_path(game)
    launcher = launchers(workdir / "launcher", gw.settings_ini(GameDir=game_dir))
    # Started from another folder: a relative GameDir is read against the launcher's.
    elsewhere = workdir / "elsewhere" / "deeper"
    elsewhere.mkdir(parents=True)
    window = launcher.start(cwd=elsewhere).main_window()
    assert not gw.message_boxes()
    launch = start_first_mod(window, game)
    assert launch == ln.Launch(f'"{gw.win_path(game / "bf2.exe")}" +menu 1 +modPath mods/alpha', gw.win_path(game))
    launcher.stop()

    # --mod follows the same rules.
    assert launcher.start(cwd=elsewhere, args=("--mod", "bravo")).wait_exit() == 0
    [_, launch] = ln.wait_launches(game, 2)
    assert launch == ln.Launch(f'"{gw.win_path(game / "bf2.exe")}" +menu 1 +modPath mods/bravo', gw.win_path(game))


NOT_FOUND = "Battlefield 2 was not found. Choose its folder in the settings."


def test_a_game_that_has_gone_from_its_folder_is_named_in_the_question(workdir, launchers):
    gone = workdir / "Battlefield 2"
    gone.mkdir()  # the folder is still there, its game is not
    gw.set_game_key({"InstallDir": ("REG_SZ", gw.win_path(gone)), "Language": ("REG_SZ", "english")})
    launcher = launchers(workdir / "launcher", gw.settings_ini()).start()
    # One reason, the folder that lost its game, then the question.
    question = gw.wait_message_box(f'Battlefield 2 is no longer in "{gw.win_path(gone)}" (no bf2.exe there).\n\n'
                                   'Do you want to choose the folder Battlefield 2 is installed in?')
    gw.click_button(question, "&No")
    window = mw.MainWindow(launcher, workdir / "shots")
    assert not gw.message_boxes(), "no box about its mods folder"

    # The empty list says why, in the panel: as a mod's description of those words reads.
    window.move(*mw.BACKGROUND_SPOT, settle=0.6)
    told = window.region(window.shot("not-found"), mw.PANEL)
    launcher.stop()
    game = gw.install_game(workdir / "game")
    gw.add_mod(game, "alpha", gw.mod_desc("Alpha", desc=NOT_FOUND))
    window = mw.MainWindow(launchers(workdir / "other", gw.settings_ini()).start(), workdir / "shots")
    window.move(*mw.BACKGROUND_SPOT, settle=0.6)
    empty = window.region(window.shot("no-description"), mw.PANEL)
    window.click(*mw.centre(mw.ROWS[0]))
    window.move(*mw.BACKGROUND_SPOT)
    described = window.region(window.shot("described"), mw.PANEL)
    assert mw.same(told, described), "the reason in the panel"
    assert not mw.same(told, empty)


def test_launcher_beside_the_game_uses_its_own_folder(workdir, launchers):
    game = unregistered_game(workdir / "Battlefield 2")
    launcher = launchers(game, gw.settings_ini()).start(args=("--mod", "bravo"))
    assert launcher.wait_exit() == 0
    [launch] = ln.wait_launches(game, 1)
    assert launch == ln.Launch(f'"{gw.win_path(game / "bf2.exe")}" +menu 1 +modPath mods/bravo', gw.win_path(game))


CHOOSER = "Browse for Folder"
WRONG_FOLDER = re.compile(r'"(.+)" holds no bf2\.exe\. Choose the folder Battlefield 2 is installed in: the one with '
                          r'bf2\.exe and the mods folder\.')


def test_yes_opens_the_chooser_and_a_folder_without_the_game_is_told(workdir, launchers):
    # Wine's chooser neither takes a typed path nor reliably opens at a given folder,
    # so the folder it returns here is whatever it selected, never one with bf2.exe.
    # The storing of a folder with the game is a unit test of AcceptChosenGameFolder.
    gw.set_game_key(None)
    launcher = launchers(workdir / "launcher", gw.settings_ini()).start()
    gw.click_button(gw.wait_message_box(gw.GAME_QUESTION), "&Yes")
    chooser = gw.wait_window(CHOOSER, cls="#32770")
    assert not [w for w in gw.find_windows(gw.TITLE) if w["client_size"] == gw.MAIN_CLIENT]
    time.sleep(1)
    gw.screenshot(workdir / "chooser.png")
    gw.click_button(chooser, "OK")
    warning = gw.wait_for(lambda: next((b for b in gw.message_boxes() if WRONG_FOLDER.fullmatch(gw.message_box_text(b))), None),
                          what="the box about a folder without bf2.exe")
    assert not (gw.host_path(WRONG_FOLDER.fullmatch(gw.message_box_text(warning))[1]) / "bf2.exe").exists()
    gw.click_button(warning, "OK")
    # The question again; a cancelled chooser asks once more.
    gw.click_button(gw.wait_message_box(gw.GAME_QUESTION), "&Yes")
    gw.click_button(gw.wait_window(CHOOSER, cls="#32770"), "Cancel")
    gw.click_button(gw.wait_message_box(gw.GAME_QUESTION), "&No")
    launcher.main_window()
    assert b"GameDir" not in (workdir / "launcher" / "settings.ini").read_bytes()


def prefix_path(windows_path: str) -> Path:
    """Where a path on drive C: lies in the prefix, without following its links."""
    import os

    assert windows_path[:3].upper() == "C:\\", windows_path
    return Path(os.environ["WINEPREFIX"], "drive_c", *windows_path[3:].split("\\"))


def test_game_folder_in_the_settings_fixes_a_moved_game_without_a_restart(workdir, launchers):
    import os

    import gwsettings as st

    gone = workdir / "Battlefield 2"
    gone.mkdir()  # the registry's folder is there, its game is not
    gw.set_game_key({"InstallDir": ("REG_SZ", gw.win_path(gone)), "Language": ("REG_SZ", "english")})
    launcher = launchers(workdir / "launcher", gw.settings_ini()).start()
    gw.click_button(gw.wait_any_message_box(gw.TITLE, what="the moved game's question"), "&No")
    window = launcher.main_window()
    st.show_page(st.open_settings(window), "Battlefield 2")

    def choose() -> None:
        st.click_child(st.visible_child(st.dialog_window(), "Game folder...", "Button"))
        chooser = gw.wait_window(CHOOSER, cls="#32770")
        time.sleep(1)
        gw.click_button(chooser, "OK")

    # Wine's chooser returns the folder it selects, the same each time: first without
    # the game, which is told and not stored.
    choose()
    warning = gw.wait_for(lambda: next((b for b in gw.message_boxes() if WRONG_FOLDER.fullmatch(
        gw.message_box_text(b))), None), what="the box about a folder without bf2.exe")
    chosen = WRONG_FOLDER.fullmatch(gw.message_box_text(warning))[1]
    gw.click_button(warning, "OK")
    assert b"GameDir" not in (workdir / "launcher" / "settings.ini").read_bytes()
    assert st.dialog_window() is not None, "the dialog stays open"
    # Then the game is put there (the prefix's link of that folder points at a folder
    # of the test for the while) and chosen again.
    # That folder is a link to the Unix home's Desktop where the home has one when the
    # prefix was made, and a folder of the prefix's own otherwise: either is put back.
    link = prefix_path(chosen)
    target = os.readlink(link) if link.is_symlink() else None
    set_aside = link.with_name(link.name + ".set-aside")
    moved_here = workdir / "moved here"
    unregistered_game(moved_here)
    gw.set_game_key({"InstallDir": ("REG_SZ", gw.win_path(gone)), "Language": ("REG_SZ", "english")})
    if target is not None:
        os.unlink(link)
    else:
        os.rename(link, set_aside)
    os.symlink(moved_here, link)
    try:
        choose()
        gw.wait_for(lambda: any(c["visible"] and c["text"] == chosen for c in st.dialog_window()["children"]),
                    what="the game's folder in the dialog")
        assert st.read_ini(workdir / "launcher" / "settings.ini")[("Battlefield", "GameDir")] == chosen.encode()
        assert not gw.message_boxes()
        gw.screenshot(workdir / "chosen.png")
        st.click_child(st.visible_child(st.dialog_window(), "Cancel", "Button"))
        gw.wait_for(lambda: st.dialog_window() is None, what="the dialog to close")
        # The list shows the game's mods at once, and Start starts the first.
        launch = start_first_mod(launcher.main_window(), moved_here)
        assert launch == ln.Launch(f'"{chosen}\\bf2.exe" +menu 1 +modPath mods/alpha', chosen)
    finally:
        os.unlink(link)
        if target is not None:
            os.symlink(target, link)
        else:
            os.rename(set_aside, link)
