"""Who is playing, in the main window: after the first paint the launcher reads the
server list (a local fake here) and lights the lamp on the tick of each row whose mod
has players online, and says for the selected mod how many play on how many servers.
A list that is down shows nothing, and with the settings' box off the list is not
asked at start; a start with --mod never asks it."""
from __future__ import annotations

import time
from pathlib import Path

import pytest
from PIL import Image

from fakelist import ListServer, two_pages
import gatewright as gw
import gwsettings as st
import launching as ln
import layout
import mainwindow as mw

SKIN = Path(__file__).resolve().parents[2] / "res" / "skin"
LAMPS = [layout.rect(f"imgLive{k}") for k in range(1, 7)]
LINE = layout.rect("ePlayers")
SHOW_PLAYERS_BOX = "Show who is playing (reads the public server list at start)"

# The mods installed, rows 1 to 4 in the list's order (by title).
MODS = [("mod00", "Alpha Assault"), ("mod01", "Bravo Company"), ("mod02", "Charlie Front"), ("mod03", "Delta Line")]


def listed(index: int, mod: str, players: int | None) -> dict:
    server = {"ip": f"10.0.0.{index}", "port": 16567, "queryPort": 29900, "name": f"Server {index}",
              "gameVariant": mod, "maxPlayers": 64}
    if players is not None:
        server["numPlayers"] = players
    return server


# Alpha: 30 players on 2 servers (its folder in another case on one); Bravo: one
# server, nobody on it; Charlie: one server that gives no count; Delta: none at all.
# A mod that is not installed has the most players, and lights nothing.
SERVERS = [listed(1, "mod00", 20), listed(2, "MOD00", 10), listed(3, "mod01", 0), listed(4, "mod02", None),
           listed(5, "poe2", 60)]


def background(rect) -> Image.Image:
    """What the background picture shows at a client rectangle."""
    left, top, width, height = rect
    picture_top = layout.rect("imgBackground")[1]
    image = Image.open(SKIN / "IMGBACKGROUND.png").convert("RGB")
    return image.crop((left, top - picture_top, left + width, top - picture_top + height))


LAMP = Image.open(SKIN / "IMGLIVE.png").convert("RGB")


def lamps_lit(window: mw.MainWindow, shot: Image.Image) -> list[int]:
    """The rows (1-6) whose lamp shows; every other tick must show the background."""
    lit = []
    for row, rect in enumerate(LAMPS, start=1):
        seen = window.region(shot, rect)
        if mw.same(seen, LAMP):
            lit.append(row)
        else:
            assert mw.same(seen, background(rect)), f"row {row}'s tick is neither lit nor plain"
    return lit


def line_shown(window: mw.MainWindow, shot: Image.Image) -> Image.Image | None:
    """The players line as drawn, or None while it is empty (the background shows)."""
    seen = window.region(shot, LINE)
    return None if mw.same(seen, background(LINE)) else seen


@pytest.fixture
def game(workdir):
    return ln.game_with_mods(workdir / "game", MODS)


def start(launchers, workdir, list_url: str, show_players: int = 1, name: str = "launcher") -> mw.MainWindow:
    settings = gw.settings_ini(list_url=list_url, show_players=show_players)
    window = mw.MainWindow(launchers(workdir / name, settings).start(), workdir)
    window.move(*mw.BACKGROUND_SPOT, settle=0.6)
    return window


def test_rows_of_mods_with_players_light_and_the_selected_mod_says_who_plays(workdir, launchers, game):
    with ListServer(two_pages(SERVERS)) as lists:
        window = start(launchers, workdir, lists.url)
        def counted():
            seen = window.shot("counted")
            return seen if lamps_lit(window, seen) else None

        shot = gw.wait_for(counted, timeout=20, what="a lamp to light")
        assert lamps_lit(window, shot) == [1], "Alpha alone has players"
        assert line_shown(window, shot) is None, "no mod is selected"
        assert len(lists.requests) == 2, "both pages, once"
        assert lists.fh2_requests == [], "without Forgotten Hope 2 its list is never asked"
        assert set(lists.agents) == {f"Gatewright/{st.VERSION}"}

        lines = {}
        for row in range(1, 5):
            ln.click_row(window.info, row)
            window.move(*mw.BACKGROUND_SPOT)
            selected = window.shot(f"row{row}-selected")
            assert lamps_lit(window, selected) == [1], "the selection changes no lamp"
            lines[row] = line_shown(window, selected)
            assert lines[row] is not None, f"row {row} has its line"
        # "30 playing on 2 servers", "1 server, no one playing" twice (Charlie's server
        # gives no count), "No servers online": Bravo and Charlie alike, the others apart.
        assert mw.same(lines[2], lines[3])
        for a, b in ((1, 2), (1, 4), (2, 4)):
            assert not mw.same(lines[a], lines[b]), f"rows {a} and {b} say the same"
        assert not gw.message_boxes()


def test_a_list_that_is_down_shows_nothing_and_no_box(workdir, launchers, game):
    with ListServer(two_pages(SERVERS)) as lists:
        lists.down = True
        window = start(launchers, workdir, lists.url)
        gw.wait_for(lambda: lists.requests, timeout=20, what="the list to be asked")
        time.sleep(1.5)  # its answer reached the window
        ln.click_row(window.info, 1)
        window.move(*mw.BACKGROUND_SPOT)
        shot = window.shot("down")
        assert lamps_lit(window, shot) == []
        assert line_shown(window, shot) is None
        assert not gw.message_boxes()
        assert len(lists.requests) == 1, "asked once, not again and again"


def test_with_the_box_off_the_list_is_not_asked_at_start_and_the_box_turns_it_off(workdir, launchers, game):
    with ListServer(two_pages(SERVERS)) as lists:
        window = start(launchers, workdir, lists.url, show_players=0, name="off")
        time.sleep(3)
        shot = window.shot("off")
        assert lists.requests == [], "nothing read with the box off"
        assert lamps_lit(window, shot) == []
        window.launcher.stop()

        # On, the box is ticked; unticked and OK, the restarted launcher asks nothing.
        window = start(launchers, workdir, lists.url, show_players=1)
        gw.wait_for(lambda: len(lists.requests) == 2, timeout=20, what="the list to be read")
        main = window.refresh()
        dialog = st.show_page(st.open_settings(main), "Online")
        box = st.visible_child(dialog, SHOW_PLAYERS_BOX, "Button")
        st.click_child(box)
        st.click_child(st.visible_child(st.dialog_window(), "Ok", "Button"))
        new = gw.wait_for(lambda: next((w for w in st.launcher_windows() if w["pid"] != main["pid"] and w["visible"]),
                                       None), timeout=30, what="the restarted launcher's window")
        try:
            ini = st.read_ini(window.launcher.folder / "settings.ini")
            assert ini[("Servers", "ShowPlayers")] == b"0"
            time.sleep(3)
            assert len(lists.requests) == 2, "the restarted launcher read nothing"
        finally:
            st.end_process(new["pid"])


def test_a_read_in_flight_never_holds_the_window_when_it_is_closed(workdir, launchers, game):
    # A list that takes the request and never answers.
    with ln.UpdateServer(None, port=0) as silent:
        url = f"http://127.0.0.1:{silent.sock.getsockname()[1]}/v2/bf2/servers"
        window = start(launchers, workdir, url)
        gw.wait_for(lambda: silent.requests, timeout=20, what="the list to be asked")
        window.move(*mw.centre(mw.CLOSE))
        gw.xdotool("click", "1")
        clicked = time.monotonic()
        gw.wait_for(lambda: mw.shown_x_windows() == 0, timeout=10, interval=0.01, what="the window to go")
        gone = time.monotonic() - clicked
        gw.wait_for(lambda: not window.launcher.running(), timeout=10, what="the launcher to end")
    assert gone < 0.5, f"the window stayed {gone:.2f} s after the click"


def test_a_start_with_mod_never_asks_the_list(workdir, launchers, game):
    with ListServer(two_pages(SERVERS)) as lists:
        launcher = launchers(workdir / "launcher", gw.settings_ini(list_url=lists.url, show_players=1))
        launcher.start(args=("--mod", "mod01"))
        assert launcher.wait_exit() == 0
        ln.wait_launches(game, 1)
        assert lists.requests == []


def test_the_selected_mods_line_counts_the_friends_playing_it(workdir, launchers, game):
    """The same list with and without a friend on Alpha's server: the line differs only
    when the friend is there (with a clan tag before the name, in another case)."""
    on_alpha = dict(listed(1, "mod00", 2), players=[{"name": "=ABC= Kestrel", "score": 5}, {"name": "Other"}])
    lines = {}
    with ListServer(two_pages([on_alpha, listed(2, "mod01", 3)])) as lists:
        for name, friends in (("none", []), ("stranger", ["Nobody"]), ("friend", ["kestrel"])):
            settings = gw.settings_ini(list_url=lists.url, show_players=1)
            settings += "[Friends]\r\n" + "".join(f"{n}={f}\r\n" for n, f in enumerate(friends, start=1))
            window = mw.MainWindow(launchers(workdir / name, settings).start(), workdir)
            window.move(*mw.BACKGROUND_SPOT, settle=0.6)
            gw.wait_for(lambda: lamps_lit(window, window.shot(f"{name}-counted")), timeout=20,
                        what="the counts to arrive")
            ln.click_row(window.info, 1)
            window.move(*mw.BACKGROUND_SPOT)
            lines[name] = line_shown(window, window.shot(f"{name}-selected"))
            assert lines[name] is not None
            window.launcher.stop()
    # "2 playing on 1 server", the same with a friend who plays elsewhere, and
    # "2 playing on 1 server, 1 friend".
    assert mw.same(lines["none"], lines["stranger"])
    assert not mw.same(lines["none"], lines["friend"])


def test_a_friend_added_in_the_servers_window_is_counted_in_the_main_window(workdir, launchers, game):
    from test_players_pane import pane, wait_pane

    tagged = "=ABC= Kestrel"
    on_alpha = dict(listed(1, "mod00", 2), players=[{"name": tagged, "score": 5, "team": 1},
                                                   {"name": "Other", "score": 3, "team": 1}])
    with ListServer([[on_alpha, listed(2, "mod01", 3)]]) as lists:
        window = start(launchers, workdir, lists.url)
        gw.wait_for(lambda: lamps_lit(window, window.shot("counted")), timeout=20, what="the counts to arrive")
        ln.click_row(window.info, 1)
        window.move(*mw.BACKGROUND_SPOT)
        before = line_shown(window, window.shot("before"))
        assert before is not None

        # Alpha's servers window: its one server, its players from the list.
        gw.press_key("ctrl+f")
        title = "Servers - Alpha Assault"
        servers = gw.wait_window(title, cls="TfrmServers")
        lists_shown = [c for c in servers["children"] if c["class"].lower() == "syslistview32"]
        left, top, _, _ = lists_shown[0]["rect"]
        header = next(c for c in servers["children"] if c["class"].lower() == "sysheader32")
        gw.click_at(left + 120, header["rect"][3] + 8)
        shown = wait_pane(title, lambda p: tagged in [r[0] for r in p["rows"]], "Alpha's players")
        at = [r[0] for r in shown["rows"]].index(tagged)
        left, top, right, bottom = shown["rects"][at]
        gw.click_at(left + 40, (top + bottom) // 2, button=3)
        time.sleep(0.5)
        gw.press_key("Down")
        gw.press_key("Return")
        ini = window.launcher.folder / "settings.ini"
        gw.wait_for(lambda: f"1={tagged}" in ini.read_text(), 10, what="the friend's line")
        wait_pane(title, lambda p: f"{tagged} (friend)" in [r[0] for r in p["rows"]], "the friend marked")
        gw.press_key("Escape")
        gw.wait_for(lambda: not gw.find_windows(title, cls="TfrmServers"), 10, what="the servers window to close")

        # "2 playing on 1 server, 1 friend".
        def changed():
            window.move(*mw.BACKGROUND_SPOT, settle=0.3)
            seen = line_shown(window, window.shot("after"))
            return seen is not None and not mw.same(seen, before)

        gw.wait_for(changed, timeout=10, what="the line to count the friend")
        assert not gw.message_boxes()
