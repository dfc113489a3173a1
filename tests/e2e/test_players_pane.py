"""The servers window's players pane against the local fake list and game servers of
test_servers.py: a server's players from its own answer (the split query), the pane's
word when that answer is incomplete, and friends kept from the pane and the friends
dialog, found by the Friends column, the filter and the status line."""
from __future__ import annotations

import os
import random
import shutil
import subprocess
import time

from fakelist import ListServer
import gatewright as gw
import launching as ln
from test_servers import (DOCS, PORTS, GameServer, child, click_middle, first_row, game,  # noqa: F401
                          list_server, open_servers, servers, settings, status_line, wait_status)
from test_servers import listed as listed_entry


# ---- the pane -----------------------------------------------------------------

def lists(window: dict) -> tuple[dict, dict]:
    """The servers list and the players list, in the order the window makes them."""
    found = [c for c in window["children"] if c["class"].lower() == "syslistview32"]
    return found[0], found[1]


def pane(title: str) -> dict:
    """What the pane shows: the server's name, the header's lines, its links (each its
    text and place), the note and the players' rows (each its cells: name, score, kills,
    deaths, ping)."""
    def texts(window: dict) -> list[dict]:
        statics = [c for c in window["children"]
                   if c["class"].lower() == "static" and c["visible"] and c["text"] != "Filter:"]
        # The pane's texts from the top: the name, the header, the links shown and the
        # note; the status line is the lowest of all.
        return sorted(statics, key=lambda c: c["rect"][1])

    # A label's text is read at once, a list's rows only once the window's thread is
    # free, so one reading may join a note and rows of two moments. The middle one of
    # three readings is taken when the first and the last show the same texts: they
    # stayed so all through it.
    # (The status line, the lowest, counts its seconds: the pane's texts are above it.)
    def seen(window: dict) -> list:
        return [(c["text"], c["rect"]) for c in texts(window)[:-1]]

    readings = [gw.wait_window(title, cls="TfrmServers") for _ in range(3)]
    for _ in range(100):
        if seen(readings[0]) == seen(readings[2]):
            break
        readings = readings[1:] + [gw.wait_window(title, cls="TfrmServers")]
    else:
        raise AssertionError("the pane's texts did not keep still for three readings")
    window = readings[1]
    statics, players = texts(window), lists(window)[1]
    name, info, links, note = statics[0], statics[1], statics[2:-2], statics[-2]
    return {"name": name["text"], "info": info["text"].splitlines(), "note": note["text"],
            "links": [(link["text"], link["rect"]) for link in links],
            "rows": players["items"], "rects": players["item_rects"]}


def has_players(shown: dict) -> bool:
    """The pane lists players (while a server is asked its rows stay, blank)."""
    return any(row[0] for row in shown["rows"])


def wait_pane(title: str, predicate, what: str) -> dict:
    return gw.wait_for(lambda: (lambda p: p if predicate(p) else None)(pane(title)), 20, what=what)


def expected_rows(roster: list[dict], labels: list[str], friends: tuple[str, ...] = ()) -> list[str]:
    """The names the pane lists for a roster of two teams: each team under its label
    and count, its friends first, then its people by score, then its bots."""
    shown = []
    for team, label in enumerate(labels, start=1):
        members = [p for p in roster if p["team"] == team]
        def standing(p):
            name = p["name"].lower()
            friend = not p["bot"] and any(name == f.lower() or name.endswith(" " + f.lower()) for f in friends)
            return (0 if friend else 2 if p["bot"] else 1, -p["score"])
        shown.append(f"{label} ({len(members)})")
        for p in sorted(members, key=standing):
            friend = standing(p)[0] == 0
            shown.append(p["name"] + (" (bot)" if p["bot"] else "") + (" (friend)" if friend else ""))
    return shown


def favourites(*entries: tuple[str, "GameServer"]) -> str:  # noqa: F821
    return "[Favourites]\r\n" + "".join(f"127.0.0.1:{PORTS[name]}={server.port}\r\n" for name, server in entries)


def test_a_favourite_shows_its_players_from_its_own_answer_while_the_list_is_down(
        workdir, launchers, game, servers, list_server):
    list_server.down = True
    folder = workdir / "launcher"
    launcher = launchers(folder, settings(list_server.url, favourites(("Alpha", servers["Alpha"]),
                                                                      ("Echo", servers["Echo"])))).start()
    title, window = open_servers(launcher, None)
    wait_status(title, lambda s: "could not be read" in s and "asking" not in s, "the list's failure")
    assert pane(title)["note"] == "Select a server to see who is playing on it."

    # The quickest first: Alpha, whose whole answer arrives out of order and one part twice.
    gw.click_at(*first_row(window))
    alpha = servers["Alpha"]
    shown = wait_pane(title, has_players, "Alpha's players")
    assert shown["name"] == "Alpha at once"
    assert shown["info"] == [f"Address: 127.0.0.1:{PORTS['Alpha']}", "Map: Kharkov", "Game mode: gpm_cq",
                             "Players: 12/64"]
    assert shown["note"] == ""
    assert [row[0] for row in shown["rows"]] == expected_rows(alpha.roster, ["MEC", "USMC"])
    best = max((p for p in alpha.roster if p["team"] == 1 and not p["bot"]), key=lambda p: p["score"])
    assert shown["rows"][1] == [best["name"], str(best["score"]), str(best["kills"]), str(best["deaths"]),
                                str(best["ping"])]

    # Echo's last part never comes: what came shows by the deadline, and the pane says
    # it is not all. Its teams, and the bots' marks, were in that part: the teams go by
    # their numbers, and every player is there.
    gw.press_key("Down")
    echo = servers["Echo"]
    shown = wait_pane(title, lambda p: p["name"] == "Echo late" and has_players(p), "Echo's players")
    assert shown["note"] == "Part of the server's answer did not arrive: some players may be missing."
    names = [row[0] for row in shown["rows"]]
    assert [n for n in names if n.startswith("Team ")] == ["Team 1 (32)", "Team 2 (32)"]
    assert sorted(n.removesuffix(" (bot)") for n in names if not n.startswith("Team ")) == sorted(
        p["name"] for p in echo.roster)
    assert not gw.message_boxes()


def test_friends_kept_from_the_pane_and_the_dialog_are_found_on_their_server(
        workdir, launchers, game, servers, list_server):
    folder = workdir / "launcher"
    launcher = launchers(folder, settings(list_server.url)).start()
    title, window = open_servers(launcher, 1)
    wait_status(title, lambda s: "servers," in s and "asking" not in s, "the servers' answers")
    assert "friend" not in status_line(title), "no friends kept: none counted"

    # Alpha's players, through the filter.
    click_middle(child(window, "Edit"))
    gw.xdotool("type", "--delay", "50", "alpha")
    time.sleep(0.5)
    gw.click_at(*first_row(window))
    alpha = servers["Alpha"]
    shown = wait_pane(title, has_players, "Alpha's players")
    assert [row[0] for row in shown["rows"]] == expected_rows(alpha.roster, ["MEC", "USMC"])

    # A right click on the best of the first team: "Add to friends".
    best = shown["rows"][1][0]
    left, top, right, bottom = shown["rects"][1]
    gw.click_at(left + 40, (top + bottom) // 2, button=3)
    time.sleep(0.5)
    gw.press_key("Down")
    gw.press_key("Return")
    gw.wait_for(lambda: f"1={best}" in (folder / "settings.ini").read_text(), 10, what="the friend's line")
    assert "[Friends]" in (folder / "settings.ini").read_text()
    shown = wait_pane(title, lambda p: p["rows"][1][0] == best + " (friend)", "the friend marked")
    wait_status(title, lambda s: "1 friend online" in s, "the friend counted")
    servers_list = lists(gw.wait_window(title, cls="TfrmServers"))[0]
    assert servers_list["items"][0][1] == "Alpha at once" and servers_list["items"][0][6] == "1"

    # One more by hand, without its clan tag: "Player6" is "=ABC= Player6".
    click_middle(child(window, "Button", "Friends..."))
    dialog = gw.wait_window("Friends", cls="TfrmFriends")
    assert child(dialog, "Button", "Remove")["enabled"]
    gw.xdotool("type", "--delay", "50", "player6")
    gw.press_key("Return")
    time.sleep(0.5)
    gw.press_key("Escape")
    gw.wait_for(lambda: "2=player6" in (folder / "settings.ini").read_text(), 10, what="the typed friend's line")
    shown = wait_pane(title, lambda p: "=ABC= Player6 (friend)" in [r[0] for r in p["rows"]], "the tagged friend")
    assert [row[0] for row in shown["rows"]] == expected_rows(alpha.roster, ["MEC", "USMC"],
                                                              friends=(best, "player6"))
    wait_status(title, lambda s: "2 friends online" in s, "both friends counted")

    # "Friends playing": only Alpha stays, even with the filter's text gone.
    click_middle(child(window, "Edit"))
    gw.press_key("ctrl+a")
    gw.press_key("BackSpace")
    gw.wait_for(lambda: len(lists(gw.wait_window(title, cls="TfrmServers"))[0]["items"]) == 4, 10,
                what="every server of the mod again")
    assert pane(title)["name"] == "Alpha at once", "the selection stays with its server"
    # The README's picture: GW_UPDATE_DOCS=1 puts it in docs/.
    left, top, right, bottom = gw.wait_window(title, cls="TfrmServers")["rect"]
    shot = gw.screenshot(workdir / "screen.png")
    subprocess.run(["convert", str(shot), "-crop", f"{right - left}x{bottom - top}+{left}+{top}", "+repage",
                    str(workdir / "players.png")], check=True, timeout=30)
    if os.environ.get("GW_UPDATE_DOCS") == "1":
        shutil.copy2(workdir / "players.png", DOCS / "players.png")
    box = child(window, "Button", "Friends playing")["rect"]
    gw.click_at(box[0] + 8, (box[1] + box[3]) // 2)
    rows = gw.wait_for(lambda: (lambda items: items if len(items) == 1 else None)(
        lists(gw.wait_window(title, cls="TfrmServers"))[0]["items"]), 10, what="only the friends' server")
    assert rows[0][1] == "Alpha at once"

    # The pane's menu takes the friend off again.
    shown = pane(title)
    at = [r[0] for r in shown["rows"]].index(best + " (friend)")
    left, top, right, bottom = shown["rects"][at]
    gw.click_at(left + 40, (top + bottom) // 2, button=3)
    time.sleep(0.5)
    gw.press_key("Down")
    gw.press_key("Return")
    gw.wait_for(lambda: best not in (folder / "settings.ini").read_text(), 10, what="the friend gone")
    assert "1=player6" in (folder / "settings.ini").read_text()
    wait_status(title, lambda s: "1 friend online" in s, "one friend left")
    assert not gw.message_boxes()
    assert ln.launches(game) == []


def on_usual_query_port(name: str, host_port: int) -> GameServer:
    """A server on the game's usual query port, 29900, of a loopback address that no
    other program holds it on."""
    for last in random.sample(range(2, 255), 40):
        try:
            return GameServer(name, "fh2", address=(f"127.0.0.{last}", 29900), host_port=host_port, teams_apart=True)
        except OSError:
            continue
    raise RuntimeError("no loopback address has port 29900 free")


def click_server(title: str, name: str) -> None:
    servers_list = lists(gw.wait_window(title, cls="TfrmServers"))[0]
    at = [row[1] for row in servers_list["items"]].index(name)
    left, top, right, bottom = servers_list["item_rects"][at]
    gw.click_at(left + 120, (top + bottom) // 2)


def test_a_full_server_says_how_many_it_lists_and_a_guessed_query_port_shows_only_its_own_servers_players(
        workdir, launchers, game):
    # Golf has 100 slots, all taken, and lists 64 of them. Hotel answers on the usual
    # query port for its game port 16008; India, a favourite of the same host on game
    # port 16009 whose query port is not known, is asked there too and gets Hotel's answer.
    golf = GameServer("Golf full", "fh2", players=100, listed=64, slots=100)
    hotel = on_usual_query_port("Hotel on the usual port", 16008)
    host = hotel.sock.getsockname()[0]
    try:
        with ListServer([[]]) as down:
            down.down = True
            favourites = (f"[Favourites]\r\n127.0.0.1:16007={golf.port}\r\n{host}:16008=29900\r\n"
                          f"{host}:16009=29900\r\n")
            # A friend without a clan tag, whose name Hotel sends with a blank before it.
            launcher = launchers(workdir / "launcher",
                                 settings(down.url, favourites) + "[Friends]\r\n1=Player3\r\n").start()
            title, _ = open_servers(launcher, None)
            wait_status(title, lambda s: "could not be read" in s and "asking" not in s, "the list's failure")

            click_server(title, "Golf full")
            shown = wait_pane(title, has_players, "Golf's players")
            assert "Players: 100/100" in shown["info"], shown["info"]
            assert shown["note"] == "The server lists 64 of its 100 players."
            assert [row[0] for row in shown["rows"]] == expected_rows(golf.roster, ["MEC", "USMC"],
                                                                      friends=("Player3",))

            click_server(title, "Hotel on the usual port")
            shown = wait_pane(title, lambda p: p["name"] == "Hotel on the usual port" and has_players(p),
                              "Hotel's players")
            assert shown["note"] == ""
            assert [row[0] for row in shown["rows"]] == expected_rows(hotel.roster, ["MEC", "USMC"],
                                                                      friends=("Player3",))
            wait_status(title, lambda s: "1 friend online" in s, "the friend on Hotel")

            # India's row has no name: the answers on its query port are not its own.
            names = [row[1] for row in lists(gw.wait_window(title, cls="TfrmServers"))[0]["items"]]
            assert sorted(names) == ["", "Golf full", "Hotel on the usual port"], names
            click_server(title, "")
            shown = wait_pane(title, lambda p: p["name"] == f"{host}:16009" and "Asking" not in p["note"],
                              "India's answer")
            assert shown["note"] == "The server did not say who is playing."
            assert not has_players(shown)
            wait_status(title, lambda s: "no friends online" in s, "no friend counted on India")
            rows = lists(gw.wait_window(title, cls="TfrmServers"))[0]["items"]
            assert [r[6] for r in rows if r[1] == ""] == [""]
            assert hotel.asked >= 4, "Hotel was asked for Hotel and for India, each for its ping and its players"
            assert not gw.message_boxes()
    finally:
        golf.stop()
        hotel.stop()


def test_a_server_that_leaves_the_list_is_said_gone_and_cannot_be_joined(
        workdir, launchers, game, servers, list_server):
    folder = workdir / "launcher"
    launcher = launchers(folder, settings(list_server.url) + "[Friends]\r\n1=player3\r\n").start()
    title, window = open_servers(launcher, 1)
    read_at = time.monotonic()
    wait_status(title, lambda s: "servers," in s and "asking" not in s, "the servers' answers")
    click_middle(child(window, "Edit"))
    gw.xdotool("type", "--delay", "50", "alpha")
    time.sleep(0.5)
    gw.click_at(*first_row(window))
    shown = wait_pane(title, has_players, "Alpha's players")
    assert "Player3 (friend)" in [row[0] for row in shown["rows"]]
    wait_status(title, lambda s: "1 friend online" in s, "the friend on Alpha")
    assert child(gw.wait_window(title, cls="TfrmServers"), "Button", "Join")["enabled"]

    # The next list no longer holds Alpha: the pane says so, shows none of its players
    # nor counts its friend, and Join cannot be pressed.
    list_server.pages = [[listed_entry(servers[name], PORTS[name]) for name in PORTS if name != "Alpha"]]
    time.sleep(max(0.0, 16 - (time.monotonic() - read_at)))
    gw.press_key("F5")
    shown = wait_pane(title, lambda p: p["note"] == "This server is no longer on the list.", "the server gone")
    assert shown["name"] == "Alpha at once"
    assert shown["info"] == [f"Address: 127.0.0.1:{PORTS['Alpha']}"]
    assert not has_players(shown)
    assert not child(gw.wait_window(title, cls="TfrmServers"), "Button", "Join")["enabled"]
    wait_status(title, lambda s: "no friends online" in s and "asking" not in s, "no friend counted")
    assert len(list_server.requests) >= 3, "the new list was read"
    gw.press_key("Return")
    time.sleep(1)
    assert ln.launches(game) == []
    assert not gw.message_boxes()


# ---- the list's own players data ------------------------------------------------

def list_players(names: list[str]) -> list[dict]:
    """Players as the list gives them: two teams, the last one a bot, scores falling."""
    return [{"name": name, "score": 50 - 5 * i, "kills": i, "deaths": 2, "ping": 40 + i, "team": 1 + i % 2,
             "aiBot": i == len(names) - 1} for i, name in enumerate(names)]


FOXTROT_PLAYERS = ["Ace", "=XYZ= Ghost", "Cobra", "Dingo", "Bot1"]


def foxtrot_entries(servers, names: list[str]) -> list[dict]:
    """The list, with players, teams and a map size for Foxtrot (whose own answer is
    garbage: what the pane shows of it can only come from the list)."""
    entries = [listed_entry(servers[name], PORTS[name]) for name in PORTS]
    foxtrot = entries[list(PORTS).index("Foxtrot")]
    foxtrot.update({"players": list_players(names), "mapSize": 32, "ranked": True, "anticheat": False,
                    "friendlyfire": 1, "tkmode": "Punish", "sponsorText": "Play with us: www.clan.example.",
                    "demoIndex": "file://c:/windows/notepad.exe",
                    "teams": [{"index": 1, "label": "Wehrmacht", "tickets": 100},
                              {"index": 2, "label": "Allies", "tickets": 90}]})
    return entries


def test_the_pane_shows_the_lists_players_and_f5_reads_them_again_for_the_same_server(
        workdir, launchers, game, servers):
    with ListServer([foxtrot_entries(servers, FOXTROT_PLAYERS)]) as with_players:
        folder = workdir / "launcher"
        launcher = launchers(folder, settings(with_players.url) + "[Friends]\r\n1=ghost\r\n").start()
        title, window = open_servers(launcher, None)
        read_at = time.monotonic()
        # The friend is found in the list's players data, with its clan tag, before
        # any server is selected.
        wait_status(title, lambda s: "1 friend online" in s and "asking" not in s, "the friend on Foxtrot")
        rows = lists(gw.wait_window(title, cls="TfrmServers"))[0]["items"]
        assert [r[6] for r in rows if r[1] == "Foxtrot garbage"] == ["1"]
        assert all(r[6] == "" for r in rows if r[1] != "Foxtrot garbage")

        click_middle(child(window, "Edit"))
        gw.xdotool("type", "--delay", "50", "foxtrot")
        time.sleep(0.5)
        gw.click_at(*first_row(window))
        shown = wait_pane(title, has_players, "Foxtrot's players from the list")
        assert shown["name"] == "Foxtrot garbage"
        assert "Map size: 32" in shown["info"] and "Players: 12/64" in shown["info"]
        # The list's rules; the sponsor's address a link that the browser opens, the demo
        # index none: the homepage button would not open it.
        at = shown["info"].index("Players: 12/64")
        assert shown["info"][at + 1:] == ["Ranked: yes, anti-cheat: no", "Friendly fire: on, team kills: Punish",
                                          "Sponsor: Play with us: www.clan.example.",
                                          "Demos: file://c:/windows/notepad.exe"]
        [(link, rect)] = shown["links"]
        assert link == "Sponsor: http://www.clan.example"
        with gw.BrowserRecorder(workdir / "browser") as browser:
            gw.click_at(rect[0] + 20, (rect[1] + rect[3]) // 2)
            gw.wait_for(lambda: browser.addresses(), 20, what="the sponsor's page opened")
        # Wine's hand-over to the browser ends a bare host with "/".
        assert [address.rstrip("/") for address in browser.addresses()] == ["http://www.clan.example"]
        assert [r[0] for r in shown["rows"]] == ["Wehrmacht (3)", "Ace", "Cobra", "Bot1 (bot)",
                                                 "Allies (2)", "=XYZ= Ghost (friend)", "Dingo"]
        assert shown["rows"][1] == ["Ace", "50", "0", "2", "40"]
        assert shown["note"] == ""

        # A new list after the rate limit: F5 keeps Foxtrot selected and shows its new players.
        with_players.pages = [foxtrot_entries(servers, ["Newcomer"] + FOXTROT_PLAYERS)]
        time.sleep(max(0.0, 16 - (time.monotonic() - read_at)))
        gw.press_key("F5")
        shown = wait_pane(title, lambda p: "Newcomer" in [r[0] for r in p["rows"]], "the new list's players")
        assert shown["name"] == "Foxtrot garbage"
        assert [r[0] for r in shown["rows"]] == ["Wehrmacht (3)", "=XYZ= Ghost (friend)", "Newcomer", "Dingo",
                                                 "Allies (3)", "Ace", "Cobra", "Bot1 (bot)"]
        assert len(with_players.requests) == 2
        assert not gw.message_boxes()
