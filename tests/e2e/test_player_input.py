"""The wheel, the keys and a row's menu in the real main window, and the desktop
shortcuts that the menu makes. What a mod selection amounts to is read from the
stand-in game that Start (or Enter, or the menu) runs."""
import json
import os
import re
import time
from pathlib import Path

import pytest

import gatewright as gw
import gwsettings as st
import launching as ln
import mainwindow as mw

# In catalogue order (folder names sorted ignoring case). Mods with an even number
# have a web homepage, the others an address the homepage button refuses.
MODS = [("desert_conflict", "Desert: Conflict", "www.desert.invalid")] + [
    (f"mod{i:02}", f"Mod number {i}", f"http://mod{i}.invalid/" if i % 2 == 0 else "C:\\Windows\\notepad.exe")
    for i in range(1, 10)]
LONG_DESCRIPTION = " ".join(f"Line {i} of a description that wraps across the panel." for i in range(12))


@pytest.fixture(autouse=True)
def pointer_and_focus_back():
    """Keys go to the X window under the pointer; later tests expect the pointer and
    the focus as the display started."""
    yield
    st.reset_pointer_and_focus()


@pytest.fixture
def game(workdir):
    game = gw.install_game(workdir / "game")
    for folder, title, url in MODS:
        gw.add_mod(game, folder, gw.mod_desc(title, desc=LONG_DESCRIPTION, url=url))
    ln.place_game(game)
    return game


@pytest.fixture
def window(workdir, launchers, game):
    launcher = launchers(workdir / "launcher", gw.settings_ini()).start()
    window = mw.MainWindow(launcher, workdir / "shots")
    window.move(*mw.BACKGROUND_SPOT, settle=0.6)
    return window


def started_folders(game: Path, count: int) -> list[str]:
    """The mod folders of the first `count` starts of the stand-in game."""
    return [re.search(r"\+modPath mods/(.*?)(?: \+|$)", launch.command_line).group(1)
            for launch in ln.wait_launches(game, count)][:count]


def no_further_start(game: Path, count: int) -> None:
    time.sleep(2)
    assert len(ln.launches(game)) == count


def wheel(window: mw.MainWindow, at: tuple[int, int], notches: int) -> None:
    """Turns the wheel with the pointer at a client point; positive notches turn it
    away from the player (X button 4), negative ones towards the player (button 5)."""
    window.move(*at, settle=0.3)
    for _ in range(abs(notches)):
        gw.xdotool("click", "4" if notches > 0 else "5")
        time.sleep(0.15)
    time.sleep(0.4)


def keys(window: mw.MainWindow, *names: str) -> None:
    """Presses keys with the pointer over the window's background, where X sends them."""
    window.move(*mw.BACKGROUND_SPOT, settle=0.3)
    for name in names:
        gw.press_key(name)
        time.sleep(0.3)


# ---- the wheel ----------------------------------------------------------------

def test_the_wheel_over_the_list_steps_it_as_its_buttons_do(window, game):
    ln.click_row(window.info, 2)
    wheel(window, mw.centre(mw.ROWS[2]), -2)
    # The list moved: the selection went with it, and row 1 now holds the third mod.
    ln.click_start(window.info)
    no_further_start(game, 0)
    ln.click_row(window.info, 1)
    ln.click_start(window.info)
    assert started_folders(game, 1) == ["mod02"]
    # Up past the top over the step button stops at the first mod; a step at an end
    # keeps the selection.
    wheel(window, mw.centre(mw.LIST_UP), +5)
    ln.click_row(window.info, 1)
    wheel(window, mw.centre(mw.LIST_UP), +1)
    ln.click_start(window.info)
    assert started_folders(game, 2) == ["mod02", "desert_conflict"]
    # Down past the end over a version label: the last six mods.
    wheel(window, (310, 82), -9)
    ln.click_row(window.info, 6)
    ln.click_start(window.info)
    assert started_folders(game, 3)[2] == "mod09"


def test_the_wheel_over_the_panel_scrolls_the_description(window):
    ln.click_row(window.info, 1)
    window.move(*mw.BACKGROUND_SPOT)
    first = window.shot("description")
    wheel(window, mw.centre(mw.PANEL), -2)
    window.move(*mw.BACKGROUND_SPOT)
    scrolled = window.shot("scrolled")
    assert not mw.same(window.region(first, mw.PANEL), window.region(scrolled, mw.PANEL))
    assert mw.same(window.region(first, mw.LIST), window.region(scrolled, mw.LIST)), "the list stays"
    wheel(window, (364, 275), +1)  # over the scroll-up button
    wheel(window, (100, 270), +1)  # over the first line
    window.move(*mw.BACKGROUND_SPOT)
    assert mw.same(window.region(first, mw.PANEL), window.region(window.shot("back"), mw.PANEL))
    # Elsewhere the wheel does nothing.
    wheel(window, mw.centre(mw.HEADER), -3)
    wheel(window, mw.centre(mw.START), -3)
    window.move(*mw.BACKGROUND_SPOT)
    assert mw.same(first, window.shot("elsewhere"))


# ---- keys ---------------------------------------------------------------------

def test_keys_select_mods_and_enter_starts_the_selected_one(window, game):
    steps = [
        (["Down", "Down", "Down"], "mod02"),  # the first Down selects the first mod
        (["End"], "mod09"),
        (["Home", "Next"], "mod06"),  # a page is six rows
        (["Up", "Prior"], "desert_conflict"),
        (["Down"], "mod01"),
    ]
    for count, (names, folder) in enumerate(steps, start=1):
        keys(window, *names, "Return")
        assert started_folders(game, count)[-1] == folder, names
    # The list followed the selection: after End it shows the last six mods, and a
    # click on row 1 selects the fifth mod.
    keys(window, "End")
    ln.click_row(window.info, 1)
    ln.click_start(window.info)
    assert started_folders(game, len(steps) + 1)[-1] == "mod04"


def test_no_key_counts_while_the_settings_dialog_is_open(window, game):
    dialog = st.open_settings(window.info)
    # The pointer over the main window's header, off the dialog: no key reaches the
    # main window, whichever X window the keys are sent to.
    window.move(*mw.centre(mw.HEADER))
    for name in ("Down", "Down", "Return"):
        gw.press_key(name)
        time.sleep(0.3)
    no_further_start(game, 0)
    st.click_child(st.visible_child(dialog, "Cancel", "Button"))
    gw.wait_for(lambda: window.refresh()["enabled"], what="the main window to be enabled again")
    # Had the Downs counted, this one would select the third mod.
    keys(window, "Down", "Return")
    assert started_folders(game, 1) == ["desert_conflict"]


# ---- the row menu ---------------------------------------------------------------

MENU_ITEMS = ["Start", "Open homepage", "Open mod folder", "Create desktop shortcut", "Find servers"]


def open_menu(window: mw.MainWindow, row: int) -> dict:
    """Right-clicks list row 1 to 6 and waits for its menu."""
    window.move(ln.ROW_X, ln.ROW_Y + (row - 1) * ln.ROW_STEP, settle=0.3)
    gw.xdotool("click", "3")
    return gw.wait_for(lambda: next(iter(gw.find_windows(cls="#32768")), None), 10, what="the row's menu")


def item_point(menu: dict, item: str) -> tuple[int, int]:
    """The screen point in the middle of a menu item: the items share the menu's
    height inside its 3-pixel frame."""
    left, top, right, bottom = menu["rect"]
    height = (bottom - top - 6) / len(MENU_ITEMS)
    return (left + right) // 2, int(top + 3 + height * (MENU_ITEMS.index(item) + 0.5))


def choose(menu: dict, item: str) -> None:
    gw.click_at(*item_point(menu, item))
    time.sleep(0.5)


def close_menu() -> None:
    if gw.find_windows(cls="#32768"):
        gw.press_key("Escape")
        gw.wait_for(lambda: not gw.find_windows(cls="#32768"), 10, what="the menu to close")


def item_is_drawn_enabled(window: mw.MainWindow, menu: dict, item: str) -> bool:
    """Enabled items are written in black; disabled ones in grey."""
    image = window.shot(f"menu-{item}")
    x, y = item_point(menu, item)
    band = image.crop((menu["rect"][0] + 4, y - 5, menu["rect"][2] - 4, y + 5))
    return any(max(pixel) < 60 for pixel in band.getdata())


def test_a_rows_menu_selects_the_row_and_starts_its_mod(window, game):
    menu = open_menu(window, 3)
    assert item_is_drawn_enabled(window, menu, "Start")
    choose(menu, "Start")
    assert started_folders(game, 1) == ["mod02"]
    # The row stays selected: Start starts it again.
    ln.click_start(window.info)
    assert started_folders(game, 2) == ["mod02", "mod02"]
    # Closed without a choice, the menu still selected its row.
    open_menu(window, 5)
    close_menu()
    ln.click_start(window.info)
    assert started_folders(game, 3)[-1] == "mod04"


def test_the_menu_offers_only_the_homepages_the_button_opens(workdir, window):
    with gw.BrowserRecorder(workdir / "browser") as browser:
        menu = open_menu(window, 2)  # mod01: a program's path
        assert not item_is_drawn_enabled(window, menu, "Open homepage")
        assert item_is_drawn_enabled(window, menu, "Open mod folder")
        choose(menu, "Open homepage")
        close_menu()
        menu = open_menu(window, 1)  # a bare www. address
        assert item_is_drawn_enabled(window, menu, "Open homepage")
        choose(menu, "Open homepage")
        gw.wait_for(lambda: browser.addresses(), 20, what="the homepage's address")
        time.sleep(2)
        # Wine's URL handling adds the slash of an empty path on its way to the browser.
        assert [a.rstrip("/") for a in browser.addresses()] == ["http://www.desert.invalid"]


def explorer_processes(folder: str) -> list[int]:
    """Unix ids of Explorer processes started at a Windows folder."""
    found = []
    for entry in Path("/proc").iterdir():
        if not entry.name.isdigit():
            continue
        try:
            command = (entry / "cmdline").read_bytes().replace(b"\0", b" ").decode("latin-1")
        except OSError:
            continue
        if "explorer.exe" in command.lower() and folder.lower() in command.lower():
            found.append(int(entry.name))
    return found


def test_the_menu_opens_the_mods_folder_in_explorer(window, game):
    folder = gw.win_path(game / "mods" / "mod03")
    choose(open_menu(window, 4), "Open mod folder")
    pids = gw.wait_for(lambda: explorer_processes(folder), 20, what="Explorer at the mod's folder")
    for pid in pids:
        os.kill(pid, 9)
    assert window.launcher.running()


def test_the_menu_finds_the_servers_of_the_rows_mod(window, game):
    # No list is asked for here: the address leads nowhere, and the window says so.
    ini = window.launcher.folder / "settings.ini"
    ini.write_bytes(ini.read_bytes().replace(b"[Servers]\r\n", b"[Servers]\r\nListUrl=http://127.0.0.1:9/list\r\n"))
    choose(open_menu(window, 2), "Find servers")
    gw.wait_window(f"Servers - {MODS[1][1]}", cls="TfrmServers")
    assert not gw.message_boxes()


# ---- desktop shortcuts ------------------------------------------------------------

SHELL_FOLDERS = r"HKCU\Software\Microsoft\Windows\CurrentVersion\Explorer\User Shell Folders"


@pytest.fixture
def desktop(workdir):
    """The prefix's Desktop is the Unix home: for the test it is a folder of its own."""
    out = gw.wine("reg", "query", SHELL_FOLDERS, "/v", "Desktop", check=False).stdout.decode("latin-1")
    match = re.search(r"Desktop\s+REG_\w+\s+(.*)", out)
    folder = workdir / "Desktop"
    folder.mkdir()
    gw.wine("reg", "add", SHELL_FOLDERS, "/v", "Desktop", "/t", "REG_EXPAND_SZ", "/d", gw.win_path(folder), "/f")
    yield folder
    if match:
        gw.wine("reg", "add", SHELL_FOLDERS, "/v", "Desktop", "/t", "REG_EXPAND_SZ", "/d", match.group(1).strip(),
                "/f")
    else:
        gw.wine("reg", "delete", SHELL_FOLDERS, "/v", "Desktop", "/f", check=False)


def read_shortcut(path: Path) -> dict:
    return json.loads(gw.wine(str(gw.TOOLS / "lnkprobe.exe"), gw.win_path(path)).stdout.decode("latin-1"))


CREATED = re.compile(r'Shortcuts? created: "([^"]+)"(?: and "([^"]+)")?\.')


def confirm_shortcut() -> list[str]:
    """Waits for the box that says where the shortcut went, closes it, and gives the
    paths it names."""
    box = gw.wait_for(lambda: next((b for b in gw.message_boxes(gw.TITLE) if CREATED.fullmatch(gw.message_box_text(b))),
                                   None), 20, what="the box that says where the shortcut went")
    named = [path for path in CREATED.fullmatch(gw.message_box_text(box)).groups() if path]
    gw.click_button(box, "OK")
    gw.wait_for(lambda: not gw.message_boxes(), 10, what="the box to close")
    return named


def linux_desktop_file(folder: str) -> str:
    """The Linux launcher of a mod on the tests' Unix home's desktop, as the box names it."""
    return str(gw.TEST_HOME / "Desktop" / f"gatewright-{folder}.desktop")


def test_the_menu_puts_a_shortcut_that_starts_the_mod_on_the_desktop(window, desktop):
    launcher = window.launcher
    for _ in range(2):  # the second time replaces the first shortcut
        menu = open_menu(window, 1)
        choose(menu, "Create desktop shortcut")
        # The prefix's Desktop is not the Unix one here: both get the mod's icon.
        assert confirm_shortcut() == [gw.win_path(desktop / "Desert Conflict.lnk"),
                                      linux_desktop_file("desert_conflict")]
        shortcut = gw.wait_for(lambda: next(desktop.glob("*.lnk"), None), 20, what="the shortcut")
    time.sleep(1)
    assert sorted(p.name for p in desktop.iterdir()) == ["Desert Conflict.lnk"]
    assert read_shortcut(shortcut) == {
        "target": gw.win_path(launcher.exe),
        "arguments": '--mod desert_conflict',
        "working_folder": gw.win_path(launcher.folder),
        "icon_path": gw.win_path(launcher.exe),
        "icon_index": 0,
    }
    assert not gw.message_boxes()


def test_two_mods_of_one_title_get_a_shortcut_each_that_starts_its_own_folder(workdir, launchers, desktop):
    """A mod and an older copy of it: one shortcut of the title would start only one."""
    game = gw.install_game(workdir / "twins")
    for folder in ("fh2", "fh2_old"):
        gw.add_mod(game, folder, gw.mod_desc("Forgotten Hope 2"))
    ln.place_game(game)
    launcher = launchers(workdir / "launcher", gw.settings_ini()).start()
    window = mw.MainWindow(launcher, workdir / "shots")
    window.move(*mw.BACKGROUND_SPOT, settle=0.6)
    for row, folder in ((1, "fh2"), (2, "fh2_old")):
        choose(open_menu(window, row), "Create desktop shortcut")
        assert confirm_shortcut() == [gw.win_path(desktop / f"Forgotten Hope 2 ({folder}).lnk"),
                                      linux_desktop_file(folder)]
        gw.wait_for(lambda: len(list(desktop.glob("*.lnk"))) == row, 20, what=f"shortcut {row}")
    time.sleep(1)
    names = sorted(p.name for p in desktop.iterdir())
    assert names == ["Forgotten Hope 2 (fh2).lnk", "Forgotten Hope 2 (fh2_old).lnk"]
    assert not gw.message_boxes()
    # Each starts what its shortcut says: the launcher with its own folder.
    for count, (name, folder) in enumerate(zip(names, ("fh2", "fh2_old")), start=1):
        link = read_shortcut(desktop / name)
        assert (link["target"], link["arguments"]) == (gw.win_path(launcher.exe), f"--mod {folder}")
        started = gw.wine(link["target"], *link["arguments"].split(), cwd=launcher.folder, timeout=90, check=False)
        assert started.returncode == 0
        assert started_folders(game, count)[-1] == folder


def test_no_shortcut_is_made_for_a_folder_the_game_cannot_take(workdir, launchers, desktop):
    game = gw.install_game(workdir / "blank")
    gw.add_mod(game, "sands and steel", gw.mod_desc("Sands and Steel"))
    ln.place_game(game)
    launcher = launchers(workdir / "launcher", gw.settings_ini()).start()
    window = mw.MainWindow(launcher, workdir / "shots")
    window.move(*mw.BACKGROUND_SPOT, settle=0.6)
    choose(open_menu(window, 1), "Create desktop shortcut")
    box = gw.wait_any_message_box(what="the error box")
    assert gw.message_box_text(box) == ('The mod folder "sands and steel" cannot be used: the game cannot take a '
                                        'folder name with a blank or a "+" on its command line. Rename the folder '
                                        'to play it.')
    gw.press_key("Return")
    gw.wait_for(lambda: not gw.message_boxes(), 20, what="the box to close")
    assert list(desktop.iterdir()) == []


def test_a_shortcut_that_cannot_be_written_names_its_path(window, desktop):
    (desktop / "Mod number 2.lnk").mkdir()  # a folder where the shortcut would go
    choose(open_menu(window, 3), "Create desktop shortcut")
    box = gw.wait_any_message_box(what="the error box")
    text = gw.message_box_text(box)
    assert box["title"] == gw.TITLE
    assert text.startswith(f'Cannot create the shortcut "{gw.win_path(desktop)}\\Mod number 2.lnk": ')
    assert len(text) > len(gw.win_path(desktop)) + 50
    gw.press_key("Return")
    gw.wait_for(lambda: not gw.message_boxes(), 10, what="the error box to close")
    assert (desktop / "Mod number 2.lnk").is_dir()
    assert window.launcher.running()
