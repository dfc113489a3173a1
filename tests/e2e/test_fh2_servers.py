"""Forgotten Hope 2's servers are on a list of their own beside Battlefield 2's: with its
folder installed the launcher reads both from the local fake (which serves both paths,
as the public service does), in the servers window, the main window's players line and
--join; one list down leaves the other's servers, and the status line names the list
that could not be read."""
from __future__ import annotations

import pytest

from fakelist import ListServer
from test_join_command_line import plain_start, run_to_end
from test_main_window_players import lamps_lit, line_shown, start
from test_servers import GameServer, child, click_middle, first_row, open_servers, wait_status
import gatewright as gw
import launching as ln
import mainwindow as mw

MODS = [("fh2", "Forgotten Hope 2"), ("xpack", "Special Forces")]  # rows 1 and 2
PORTS = {"Fox": 16101, "Both": 16102, "Bravo": 16103}
FH2_DOWN = "Forgotten Hope 2's list could not be read: "
BF2_DOWN = "Battlefield 2's list could not be read: "


@pytest.fixture
def game(workdir):
    return ln.game_with_mods(workdir / "game", MODS)


@pytest.fixture
def servers():
    made = {"Fox": GameServer("Fox of the mod's own list", "fh2", players=20),
            "Both": GameServer("Both lists hold it", "fh2", players=0),
            "Bravo": GameServer("Bravo of the game's list", "xpack", players=5)}
    yield made
    for server in made.values():
        server.stop()


def entry(servers: dict, name: str) -> dict:
    server = servers[name]
    return {"ip": "127.0.0.1", "port": PORTS[name], "queryPort": server.port, "name": server.name,
            "numPlayers": server.players, "maxPlayers": 64, "mapName": "kharkov", "gameType": "gpm_cq",
            "gameVariant": server.mod, "password": False}


@pytest.fixture
def lists(servers):
    # Each list holds "Both"; the game's list gives it as the public service does, its
    # mod named in capitals.
    both = entry(servers, "Both")
    with ListServer([[{**both, "gameVariant": "FH2"}, entry(servers, "Bravo")]],
                    fh2_pages=[[entry(servers, "Fox")], [both]]) as served:
        yield served


def take_down(lists: ListServer, which: str) -> None:
    lists.fh2_down = which == "fh2"
    lists.bf2_down = which == "bf2"


def join_by_name(window: dict, game, text: str, count: int) -> ln.Launch:
    """Joins the first row the filter `text` leaves."""
    click_middle(child(window, "Edit"))
    gw.press_key("End")
    for _ in range(12):  # longer than any text typed before
        gw.press_key("BackSpace")
    gw.xdotool("type", "--delay", "50", text)
    gw.click_at(*first_row(window))
    gw.press_key("Return")
    return ln.wait_launches(game, count)[-1]


# down, the counts the status line starts with, the list it names, the servers joined
CASES = {
    "both read": (None, "3 servers, 3 running your mods, updated ", None, [("fox", "fh2", "Fox"),
                                                                          ("bravo", "xpack", "Bravo")]),
    "Forgotten Hope 2's down": ("fh2", "2 servers, 2 running your mods, updated ", FH2_DOWN,
                                [("bravo", "xpack", "Bravo"), ("both", "fh2", "Both")]),
    "Battlefield 2's down": ("bf2", "2 servers, 2 running your mods, updated ", BF2_DOWN,
                             [("fox", "fh2", "Fox"), ("both", "fh2", "Both")]),
}


@pytest.mark.parametrize("case", CASES)
def test_the_servers_window_shows_both_lists_servers_and_names_the_one_down(workdir, launchers, game, servers,
                                                                             lists, case):
    down, counts, named, joins = CASES[case]
    take_down(lists, down)
    launcher = launchers(workdir / "launcher", gw.settings_ini(list_url=lists.url)).start()
    title, window = open_servers(launcher, None)
    status = wait_status(title, lambda s: "servers," in s and "asking" not in s, "the servers' answers")
    assert status.startswith(counts), status
    for name in (FH2_DOWN, BF2_DOWN):
        assert (name in status) == (name == named), status
    assert lists.requests and lists.fh2_requests, "both lists were asked"
    assert len(lists.fh2_requests) == (1 if down == "fh2" else 2), "Forgotten Hope 2's pages, once"
    for count, (text, folder, name) in enumerate(joins, start=1):
        launch = join_by_name(window, game, text, count)
        assert launch.command_line.endswith(f"+modPath mods/{folder} +joinServer 127.0.0.1 +port {PORTS[name]}"), (
            text, launch.command_line)
    assert not gw.message_boxes()


# down, the rows lit, the rows whose line is empty
MAIN_CASES = {
    "both read": (None, [1, 2], []),
    "Forgotten Hope 2's down": ("fh2", [2], [1]),
    "Battlefield 2's down": ("bf2", [1], [2]),
}


@pytest.mark.parametrize("case", MAIN_CASES)
def test_the_main_window_counts_forgotten_hope_2_from_its_own_list(workdir, launchers, game, lists, case):
    down, lit, silent = MAIN_CASES[case]
    take_down(lists, down)
    window = start(launchers, workdir, lists.url)

    def counted():
        seen = window.shot("counted")
        return seen if lamps_lit(window, seen) else None

    shot = gw.wait_for(counted, timeout=20, what="a lamp to light")
    assert lamps_lit(window, shot) == lit
    for row in (1, 2):
        ln.click_row(window.info, row)
        window.move(*mw.BACKGROUND_SPOT)
        selected = window.shot(f"row{row}")
        assert (line_shown(window, selected) is None) == (row in silent), f"row {row}'s line"
    assert not gw.message_boxes()


def test_join_finds_a_server_on_forgotten_hope_2s_list_alone(workdir, launchers, game, servers, lists):
    base = plain_start(launchers, workdir, game, "fh2")
    launcher = launchers(workdir / "launcher", gw.settings_ini(list_url=lists.url))
    launcher.start(args=("--join", f"127.0.0.1:{PORTS['Fox']}"))
    assert run_to_end(launcher) == 0
    assert len(lists.requests) == 1 and len(lists.fh2_requests) == 2, "each list's every page"
    [launch] = ln.wait_launches(game, 1)
    assert launch.command_line == f"{base} +joinServer 127.0.0.1 +port {PORTS['Fox']}"
