"""The skinned main window in a real Wine window, driven by the mouse."""
import time

import pytest
from PIL import Image

import gatewright as gw
import gwsettings as st
import launching as ln
import layout
import mainwindow as mw


@pytest.fixture
def window_with(workdir, launchers):
    """Starts the launcher on a game holding the given mods; returns its main window."""
    def start(mods):
        game = gw.install_game(workdir / "game")
        mw.install_mods(game, mods)
        launcher = launchers(workdir / "launcher", gw.settings_ini()).start()
        window = mw.MainWindow(launcher, workdir)
        window.move(*mw.BACKGROUND_SPOT, settle=0.6)
        return window
    return start


BUTTONS = [
    ("close", mw.CLOSE), ("settings", mw.SETTINGS), ("start", mw.START), ("homepage", mw.MOD_HP),
    ("desc-down", mw.DESC_DOWN), ("desc-up", mw.DESC_UP), ("list-up", mw.LIST_UP), ("list-down", mw.LIST_DOWN),
    ("row1", mw.ROWS[0]), ("row4", mw.ROWS[3]), ("row6", mw.ROWS[5]),
]


def test_hover_swaps_each_button_and_the_background_restores_it(window_with):
    window = window_with(mw.numbered_mods(2))
    before = window.shot("normal")
    for name, rect in BUTTONS:
        # A corner of the button, off the labels of a row.
        window.move(rect[0] + 3, rect[1] + 3)
        hovered = window.shot(f"hover-{name}")
        assert not mw.same(window.region(before, rect), window.region(hovered, rect)), f"{name} shows its twin"
        others = [r for n, r in BUTTONS if n != name]
        for other in others:
            assert mw.same(window.region(before, other), window.region(hovered, other)), f"only {name} changed"
    window.move(*mw.BACKGROUND_SPOT)
    after = window.shot("reset")
    for name, rect in BUTTONS:
        assert mw.same(window.region(before, rect), window.region(after, rect)), f"{name} back to normal"


# (from, to, the control that must be back to normal, the one that must be lit or None)
MOVES = [
    ("start-to-header", mw.centre(mw.START), mw.centre(mw.HEADER), mw.START, None),
    ("desc-up-to-down", (360, 260), (360, 320), mw.DESC_UP, mw.DESC_DOWN),
    ("close-off-the-edge", (420, 10), (480, 10), mw.CLOSE, None),
    ("row-off-the-edge", (78, 91), (-20, 91), mw.ROWS[0], None),  # off the row's labels
]


@pytest.mark.parametrize("name, start, end, normal, lit", MOVES, ids=[m[0] for m in MOVES])
def test_moving_on_restores_the_button_left(window_with, name, start, end, normal, lit):
    window = window_with([])
    before = window.shot("normal")
    window.move(*start)
    assert not mw.same(window.region(before, normal), window.region(window.shot("on"), normal))
    window.move(*end, settle=0.8)
    after = window.shot("moved-on")
    assert mw.same(window.region(before, normal), window.region(after, normal)), f"{name}: back to normal"
    if lit is not None:
        assert not mw.same(window.region(before, lit), window.region(after, lit)), f"{name}: the next one lit"


def test_a_row_click_shows_its_selection_and_description(window_with):
    window = window_with(mw.numbered_mods(3))
    before = window.shot("before")
    window.click(*mw.centre(mw.ROWS[1]))
    window.move(*mw.BACKGROUND_SPOT)
    selected = window.shot("row2-selected")
    assert not mw.same(window.region(before, mw.ROWS[1]), window.region(selected, mw.ROWS[1]))
    assert not mw.same(window.region(before, mw.PANEL), window.region(selected, mw.PANEL)), "description shown"
    # An empty row is ignored: nothing changes.
    window.click(*mw.centre(mw.ROWS[4]))
    window.move(*mw.BACKGROUND_SPOT)
    assert mw.same(selected, window.shot("empty-row"))
    # Another row takes the selection and shows its own description.
    window.click(*mw.centre(mw.ROWS[0]))
    window.move(*mw.BACKGROUND_SPOT)
    other = window.shot("row1-selected")
    assert mw.same(window.region(before, mw.ROWS[1]), window.region(other, mw.ROWS[1]))
    assert not mw.same(window.region(before, mw.ROWS[0]), window.region(other, mw.ROWS[0]))
    assert not mw.same(window.region(selected, mw.PANEL), window.region(other, mw.PANEL))


def test_steps_move_the_list_one_mod_and_clear_the_selection(window_with):
    window = window_with(mw.numbered_mods(8))
    top = window.shot("top")
    window.click(*mw.centre(mw.ROWS[0]))
    window.click(*mw.centre(mw.LIST_DOWN))
    window.move(*mw.BACKGROUND_SPOT)
    one_down = window.shot("one-down")
    assert not mw.same(window.region(top, mw.LIST), window.region(one_down, mw.LIST))
    # Row 1 now shows what row 2 showed: the same title text on the other stripe
    # colour, so compare the rows' shapes by the row below it instead.
    assert mw.same(window.region(top, mw.PANEL), window.region(one_down, mw.PANEL)), "the panel was blanked"
    window.click(*mw.centre(mw.LIST_DOWN))
    window.click(*mw.centre(mw.LIST_DOWN))  # at the end: 8 mods stop after two steps
    window.move(*mw.BACKGROUND_SPOT)
    bottom = window.shot("bottom")
    window.click(*mw.centre(mw.LIST_UP))
    window.click(*mw.centre(mw.LIST_UP))
    window.move(*mw.BACKGROUND_SPOT)
    back = window.shot("back-to-top")
    assert not mw.same(window.region(one_down, mw.LIST), window.region(bottom, mw.LIST))
    assert mw.same(window.region(top, mw.LIST), window.region(back, mw.LIST))


@pytest.mark.parametrize("button, moves", [(1, True), (3, False), (2, False)])
def test_dragging_the_header_moves_the_window_translucent(window_with, button, moves):
    window = window_with([])
    start = window.info["client_origin"]
    assert window.refresh()["layered_flags"] & 3 == 1, "colour key only at rest"
    sx, sy = window.screen(100, 15)
    gw.move_to(sx, sy)
    time.sleep(0.3)
    gw.xdotool("mousedown", str(button))
    time.sleep(0.5)
    for step in range(1, 6):
        gw.move_to(sx + 20 * step, sy + 12 * step)
        time.sleep(0.1)
    if moves:
        # The window follows the pointer to its last place.
        gw.wait_for(lambda: window.refresh()["client_origin"] == [start[0] + 100, start[1] + 60], timeout=10,
                    what="the window to follow the pointer")
    else:
        time.sleep(0.3)  # the time a move would take to show
    held = window.refresh()
    opacity = mw.x_opacity()
    window.shot("held")
    gw.xdotool("mouseup", str(button))
    after = gw.wait_for(lambda: (w := window.refresh())["layered_flags"] & 2 == 0 and w, timeout=10,
                        what="the window to be opaque again")
    if moves:
        assert held["alpha"] == 120 and held["layered_flags"] & 2, "translucent while held"
        assert opacity == 0x78787878
        assert after["client_origin"] == [start[0] + 100, start[1] + 60]
    else:
        assert held["layered_flags"] & 2 == 0
        assert opacity is None
        assert after["client_origin"] == start
    assert gw.wait_for(lambda: mw.x_opacity() is None, timeout=10, what="the X opacity to go")
    assert after["colorkey"] == 0xFF00FF


def test_close_ends_the_process_and_the_window_goes_at_once(window_with):
    window = window_with([])
    window.move(*mw.centre(mw.CLOSE))
    assert mw.shown_x_windows() == 1
    gw.xdotool("click", "1")
    clicked = time.monotonic()
    gw.wait_for(lambda: mw.shown_x_windows() == 0, timeout=10, interval=0.01, what="the window to go")
    gone = time.monotonic() - clicked
    gw.wait_for(lambda: not window.launcher.running(), timeout=10, what="the launcher to end")
    # Hiding the window before the end cost 2 s here: Wine waits for a window manager
    # that the test display does not have.
    assert gone < 0.5, f"the window stayed {gone:.2f} s after the click"


def test_settings_disables_the_main_window_and_shows_the_dialog(window_with):
    window = window_with([])
    window.click(*mw.centre(mw.SETTINGS))
    gw.wait_for(lambda: gw.find_windows(cls="TfrmSettings"), timeout=10, what="the settings dialog")
    assert not window.refresh()["enabled"]


def test_fuchsia_areas_show_what_lies_behind(workdir, launchers):
    gw.install_game(workdir / "game")  # no mods: an empty list
    backdrop = mw.Backdrop(workdir).show()
    try:
        desktop = gw.screenshot(workdir / "desktop.png")
        launcher = launchers(workdir / "launcher", gw.settings_ini()).start()
        window = mw.MainWindow(launcher, workdir)
        window.move(*mw.BACKGROUND_SPOT)
        shot = window.shot("window")
    finally:
        backdrop.close()
    behind = Image.open(desktop).convert("RGB")
    # Both ends included, in client coordinates.
    beside = []
    for top, bottom, left, right in layout.OUTLINE:
        rect = (left, top, right - left + 1, bottom - top + 1)
        seen = window.region(shot, rect)
        assert len(seen.getcolors(1 << 16)) > 1, "the backdrop's stripes lie behind"
        assert mw.same(window.region(behind, rect), seen), f"see-through at {rect}"
        # Inward of an area on the window's left or right edge.
        beside.append((right + 1, top, 10, 10) if left == 0 else (left - 10, top, 10, 10))
    # Right beside the outline the window's own pixels show: inward, above and below.
    beside.append((0, min(area[0] for area in layout.OUTLINE) - 10, 10, 10))
    beside.append((0, max(area[1] for area in layout.OUTLINE) + 1, 10, 10))
    for rect in beside:
        assert not mw.same(window.region(behind, rect), window.region(shot, rect)), f"window pixels at {rect}"


def test_utf8_mod_descriptions_show_like_ansi_ones(workdir, launchers):
    """Mod.desc files saved as UTF-8, with and without the byte-order mark, show their
    title and description exactly as an ANSI file with the same text does: rows 2, 4
    and 6 share their shading, and the description panel its background. A text
    without the umlauts shows differently, so the comparison sees them."""
    text = "\u00dcberall: gr\u00f6\u00dfer"
    game = gw.install_game(workdir / "game")
    gw.add_mod(game, "a_other", gw.mod_desc("Other", desc="Other"))
    gw.add_mod(game, "b_utf8_mark", b"\xef\xbb\xbf" + gw.mod_desc(text, desc=text).encode("utf-8"))
    gw.add_mod(game, "c_plain", gw.mod_desc("Uberall: grosser", desc="Uberall: grosser"))
    gw.add_mod(game, "d_utf8", gw.mod_desc(text, desc=text).encode("utf-8"))
    gw.add_mod(game, "e_other", gw.mod_desc("Other", desc="Other"))
    gw.add_mod(game, "f_ansi", gw.mod_desc(text, desc=text))  # code page 1252
    window = mw.MainWindow(launchers(workdir / "launcher", gw.settings_ini()).start(), workdir)
    window.move(*mw.BACKGROUND_SPOT, settle=0.6)
    listed = window.shot("listed")
    mark, plain, ansi = (window.region(listed, mw.ROWS[k]) for k in (1, 3, 5))
    assert mw.same(mark, ansi) and mw.same(plain, ansi), "titles as the ANSI one"

    panels = {}
    for row in (1, 2, 3, 5):
        window.click(*mw.centre(mw.ROWS[row]))
        window.move(*mw.BACKGROUND_SPOT)
        panels[row] = window.region(window.shot(f"row{row + 1}-selected"), mw.PANEL)
    assert mw.same(panels[1], panels[5]) and mw.same(panels[3], panels[5]), "descriptions as the ANSI one"
    assert not mw.same(panels[2], panels[5])


def test_the_homepage_button_is_greyed_for_a_mod_without_an_address_it_would_open(workdir, launchers):
    game = gw.install_game(workdir / "game")
    gw.add_mod(game, "alpha", gw.mod_desc("Alpha", url="http://www.alpha.invalid/"))
    gw.add_mod(game, "bravo", gw.mod_desc("Bravo"))
    gw.add_mod(game, "charlie", gw.mod_desc("Charlie", url="C:\\Windows\\notepad.exe"))
    window = mw.MainWindow(launchers(workdir / "launcher", gw.settings_ini()).start(), workdir)
    window.move(*mw.BACKGROUND_SPOT, settle=0.6)
    button = {"none selected": window.region(window.shot("none"), mw.MOD_HP)}
    for row, name in enumerate(("alpha", "bravo", "charlie")):
        window.click(*mw.centre(mw.ROWS[row]))
        window.move(*mw.BACKGROUND_SPOT)
        button[name] = window.region(window.shot(name), mw.MOD_HP)
    assert mw.same(button["alpha"], button["none selected"]), "a web address: the skin's picture"
    for name in ("bravo", "charlie"):
        assert not mw.same(button[name], button["alpha"]), f"{name}: greyed"
        assert all(r == g == b for r, g, b in button[name].getdata()), f"{name}: grey only"
    # The pointer does not light a greyed button.
    window.move(*mw.centre(mw.MOD_HP))
    assert mw.same(window.region(window.shot("over-greyed"), mw.MOD_HP), button["charlie"])


def test_the_restart_after_the_settings_ok_shows_the_same_mod_selected_in_view(workdir, launchers):
    game = gw.install_game(workdir / "game")
    mw.install_mods(game, mw.numbered_mods(12))
    ln.place_game(game)
    launcher = launchers(workdir / "launcher", gw.settings_ini())
    window = mw.MainWindow(launcher.start(), workdir)
    window.move(*mw.BACKGROUND_SPOT, settle=0.6)
    for _ in range(4):
        window.click(*mw.centre(mw.LIST_DOWN))
    window.click(*mw.centre(mw.ROWS[2]))  # the seventh mod, in the third row
    window.move(*mw.BACKGROUND_SPOT)
    before = window.shot("before")
    shown = {name: window.region(before, rect) for name, rect in (("list", mw.LIST), ("panel", mw.PANEL))}
    main = window.refresh()
    st.open_settings(main)
    st.click_child(st.visible_child(st.dialog_window(), "Ok", "Button"))
    new = gw.wait_for(lambda: next((w for w in st.launcher_windows() if w["pid"] != main["pid"] and w["visible"]),
                                   None), timeout=30, what="the restarted launcher's window")
    try:
        gw.wait_for(lambda: all(w["pid"] == new["pid"] for w in st.launcher_windows()), 30,
                    what="the first launcher to end")
        window.info = new
        window.move(*mw.BACKGROUND_SPOT, settle=0.6)
        after = window.shot("after")
        for name, rect in (("list", mw.LIST), ("panel", mw.PANEL)):
            assert mw.same(shown[name], window.region(after, rect)), f"the same {name}"
        ln.click_start(new)
        [launch] = ln.wait_launches(game, 1)
        assert launch.command_line.endswith("+modPath mods/mod06")
    finally:
        st.end_process(new["pid"])
