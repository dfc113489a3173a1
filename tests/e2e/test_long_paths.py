"""Paths longer than the system starts programs from: the settings refuse them, a
stored one is refused at Start, and every box that names a long path fits the screen."""
import time

import pytest

import gatewright as gw
import gwsettings as st
import launching as ln


@pytest.fixture(autouse=True)
def pointer_and_focus_back():
    yield
    st.reset_pointer_and_focus()


@pytest.fixture
def game(workdir):
    return ln.game_with_mods(workdir / "game", [("alpha", "Alpha")])


def screen() -> tuple[int, int, int, int]:
    width, height = (int(v) for v in gw.xdotool("getdisplaygeometry").split())
    return 0, 0, width, height


def long_path(length: int) -> str:
    """A path of an executable that does not exist, `length` characters long, of
    folders whose names hold no blank."""
    path = "C:\\Games"
    while len(path) < length - len("\\bf2.exe"):
        path += "\\Folder" + str(len(path))
    return (path[:length - len("\\bf2.exe")] + "\\bf2.exe")


def refusal_text(length: int) -> str:
    return (f"The own executable's path is {length} characters long, and Windows starts no program from a path "
            "longer than 259 characters. Choose one with a shorter path in the settings.")


def assert_on_screen(box: dict) -> None:
    left, top, right, bottom = box["rect"]
    s_left, s_top, s_right, s_bottom = screen()
    assert s_left <= left and s_top <= top and right <= s_right and bottom <= s_bottom, (box["rect"], screen())


def answer(box: dict) -> None:
    st.click_child(next(c for c in box["children"] if c["text"] == "OK"))
    gw.wait_for(lambda: not any(b["hwnd"] == box["hwnd"] for b in gw.message_boxes()), 10, what="the box to close")


@pytest.mark.parametrize("length", [600, 1010], ids=["box-too-wide-of-old", "shell-crash-of-old"])
def test_a_stored_path_too_long_to_start_is_refused_at_start(workdir, launchers, game, length):
    settings = gw.settings_ini(UseOwnPath=1, OwnPath=long_path(length), SkipMovies=1)
    launcher = launchers(workdir / "launcher", settings)
    window = launcher.start().main_window()
    ln.click_row(window, 1)
    ln.click_start(window)
    box = gw.wait_any_message_box(gw.TITLE, what="the refusal")
    gw.screenshot(workdir / "refused.png")
    assert gw.message_box_text(box) == refusal_text(length)
    assert_on_screen(box)
    answer(box)
    time.sleep(1)
    assert launcher.running() and launcher.main_window(), "the launcher stays"
    assert ln.launches(game) == []


def test_a_box_that_names_a_long_path_breaks_it_into_lines_and_fits_the_screen(workdir, launchers, game):
    # The longest path the system starts, of a program that has gone: the box names it.
    program = long_path(259)
    launcher = launchers(workdir / "launcher", gw.settings_ini(UseOwnPath=1, OwnPath=program))
    window = launcher.start().main_window()
    ln.click_row(window, 1)
    ln.click_start(window)
    box = gw.wait_any_message_box(gw.TITLE, what="the error box")
    gw.screenshot(workdir / "long-path-box.png")
    shown = next(c for c in box["children"] if c["class"].lower() == "static" and c["text"].startswith("Cannot"))
    assert "\n" in shown["text"], "the path is shown in lines"
    assert gw.message_box_text(box).startswith(f'Cannot start "{program}". ')
    assert_on_screen(box)
    answer(box)
    assert launcher.running()


def test_the_settings_refuse_a_path_too_long_to_start_and_stay_open(workdir, launchers, game):
    settings = gw.settings_ini(UseOwnPath=1, OwnPath=long_path(1010))
    launcher = launchers(workdir / "launcher", settings)
    ini_before = (launcher.folder / "settings.ini").read_bytes()
    dialog = st.open_settings(launcher.start().main_window())
    st.click_child(st.visible_child(dialog, "Ok", "Button"))
    box = gw.wait_any_message_box(gw.TITLE, what="the refusal")
    assert gw.message_box_text(box) == refusal_text(1010)
    assert_on_screen(box)
    answer(box)
    time.sleep(1)
    assert st.dialog_window() is not None, "the dialog stays open"
    assert launcher.running(), "no restart"
    assert (launcher.folder / "settings.ini").read_bytes() == ini_before
