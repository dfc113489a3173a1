"""The servers window against a local fake of the public list (HTTP on 127.0.0.1) and
local game servers answering the direct query (UDP): some at once, some late, one
never, one with garbage."""
from __future__ import annotations

import os
import re
import shutil
import socket
import subprocess
import threading
import time
from pathlib import Path

import pytest

from fakelist import ListServer
import fakelist
import gatewright as gw
import layout
import launching as ln
import mainwindow as mw

DOCS = Path(__file__).resolve().parents[2] / "docs"
MODS = [("fh2", "Forgotten Hope 2"), ("xpack", "Special Forces")]  # rows 1 and 2
# The widths of the servers window's columns at 96 dpi: lock, name, players, map,
# game mode, ping.
COLUMNS = [52, 262, 64, 150, 90, 52]


# ---- local game servers --------------------------------------------------------

class GameServer:
    """One server's query port: answers the keys-only query as Battlefield 2 does,
    after `delay` seconds; `kind` "never" stays silent, "garbage" answers nonsense. The
    split query for its players is answered too (see _serve), in datagrams of
    `body_size` bytes, its teams in one of their own when `teams_apart`. A full
    server of many slots says `players` in "numplayers" and lists only `listed` of
    them; `host_port` is the game port it says it serves ("hostport"), when given."""

    def __init__(self, name: str, mod: str, delay: float = 0.0, kind: str = "answer", password: bool = False,
                 players: int = 12, drops_last: bool = False, body_size: int = 250, teams_apart: bool = False,
                 listed: int | None = None, slots: int = 64, address: tuple[str, int] = ("127.0.0.1", 0),
                 host_port: int | None = None):
        self.name, self.mod, self.delay, self.kind, self.password, self.players = (
            name, mod, delay, kind, password, players)
        self.body_size, self.teams_apart, self.slots, self.host_port = body_size, teams_apart, slots, host_port
        # Who is on it, for the split query: `players` of them, two bots among them.
        self.roster = fakelist.players_of(players if listed is None else listed, tag="=ABC=", bots=min(2, players))
        self.drops_last = drops_last
        self.sock = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
        self.sock.bind(address)
        self.sock.settimeout(0.2)
        self.port = self.sock.getsockname()[1]
        self.asked = 0
        self.stopping = threading.Event()
        self.thread = threading.Thread(target=self._serve, daemon=True)
        self.thread.start()

    def reply(self, request_id: bytes) -> bytes:
        if self.kind == "garbage":
            return b"\x00\xde\xad\xbe\xefno pairs at all"
        keys = {"hostname": self.name, "mapname": "Kharkov", "gametype": "gpm_cq", "gamevariant": self.mod,
                "numplayers": str(self.players), "maxplayers": str(self.slots),
                "password": "1" if self.password else "0"}
        if self.host_port is not None:
            keys["hostport"] = str(self.host_port)
        body = b"".join(k.encode() + b"\0" + v.encode() + b"\0" for k, v in keys.items())
        return b"\x00" + request_id + body + b"\0"

    def _serve(self) -> None:
        while not self.stopping.is_set():
            try:
                data, peer = self.sock.recvfrom(2048)
            except socket.timeout:
                continue
            except OSError:
                return
            if len(data) < 7 or data[:3] != b"\xfe\xfd\x00":
                continue
            self.asked += 1
            if self.kind == "never":
                continue
            if fakelist.split_request(data) and self.kind == "answer":
                # Its players and teams, in the split reply's datagrams as a network
                # may bring them: out of order and one twice; the last one lost for a
                # server that `drops_last`. The keys are those of the short reply.
                datagrams = fakelist.split_reply(data[3:7], self.reply(data[3:7])[5:-1], self.roster,
                                                 ["MEC", "USMC"], self.body_size, self.teams_apart)
                for datagram in fakelist.as_they_arrive(datagrams, drop_last=self.drops_last):
                    timer = threading.Timer(self.delay, self._send, (datagram, peer))
                    timer.daemon = True
                    timer.start()
                continue
            answer = self.reply(data[3:7])
            timer = threading.Timer(self.delay, self._send, (answer, peer))
            timer.daemon = True
            timer.start()

    def _send(self, answer: bytes, peer) -> None:
        try:
            self.sock.sendto(answer, peer)
        except OSError:
            pass

    def stop(self) -> None:
        self.stopping.set()
        self.thread.join(timeout=5)
        self.sock.close()


def listed(server: GameServer, game_port: int) -> dict:
    return {"ip": "127.0.0.1", "port": game_port, "queryPort": server.port, "name": server.name,
            "numPlayers": server.players, "maxPlayers": server.slots, "mapName": "kharkov", "gameType": "gpm_cq",
            "gameVariant": server.mod, "password": server.password, "joinLink": None, "unknownField": [1, 2]}


@pytest.fixture
def game(workdir):
    return ln.game_with_mods(workdir / "game", MODS)


# Game ports by server.
PORTS = {"Alpha": 16001, "Bravo": 16002, "Charlie": 16003, "Delta": 16004, "Echo": 16005, "Foxtrot": 16006}


@pytest.fixture
def servers():
    made = {
        # Alpha's answer cuts a name, a ping and an account's number at its datagrams' ends.
        "Alpha": GameServer("Alpha at once", "fh2", body_size=170, teams_apart=True),
        "Bravo": GameServer("Bravo locked", "FH2", delay=0.25, password=True, players=0),
        "Charlie": GameServer("Charlie of a mod not installed", "pr"),
        "Delta": GameServer("Delta silent", "fh2", kind="never"),
        "Echo": GameServer("Echo late", "fh2", delay=0.6, players=64, drops_last=True),
        "Foxtrot": GameServer("Foxtrot garbage", "xpack", kind="garbage"),
    }
    yield made
    for server in made.values():
        server.stop()


@pytest.fixture
def list_server(servers):
    entries = [listed(servers[name], PORTS[name]) for name in PORTS]
    server = ListServer([entries[:4], entries[4:]])
    yield server
    server.stop()


def settings(list_url: str, favourites: str = "") -> str:
    return gw.settings_ini(list_url=list_url) + favourites


# ---- the window ---------------------------------------------------------------

def child(window: dict, cls: str, text: str | None = None) -> dict:
    return next(c for c in window["children"] if c["class"].lower() == cls.lower()
                and (text is None or c["text"] == text))


def status_line(title: str) -> str:
    """The status line: the lowest of the window's texts (the players pane's are above it)."""
    window = gw.wait_window(title, cls="TfrmServers")
    statics = [c for c in window["children"] if c["class"].lower() == "static" and c["text"] != "Filter:"]
    return max(statics, key=lambda c: c["rect"][1])["text"] if statics else ""


# The test display's screen, all of it the work area (no window manager, no task bar).
SCREEN = (1280, 1024)


def assert_inside_the_screen(window: dict) -> None:
    """The window lies inside the screen's work area, and each of its visible controls
    inside its client area, none of them over another of the filter row or the bottom."""
    left, top, right, bottom = window["rect"]
    assert 0 <= left and 0 <= top and right <= SCREEN[0] and bottom <= SCREEN[1], window["rect"]
    ox, oy = window["client_origin"]
    width, height = window["client_size"]
    shown = [c for c in window["children"] if c["visible"] and c["class"].lower() != "sysheader32"]
    for control in shown:
        c_left, c_top, c_right, c_bottom = control["rect"]
        assert ox <= c_left and oy <= c_top and c_right <= ox + width and c_bottom <= oy + height, control
    # The filter row's and the bottom row's controls each have a place of their own.
    rows = [c for c in shown if c["class"].lower() in ("button", "edit", "combobox")
            or (c["class"].lower() == "static" and c["text"] == "Filter:")]
    for i, a in enumerate(rows):
        for b in rows[i + 1:]:
            apart = a["rect"][2] <= b["rect"][0] or b["rect"][2] <= a["rect"][0] or \
                a["rect"][3] <= b["rect"][1] or b["rect"][3] <= a["rect"][1]
            assert apart, (a, b)


def wait_status(title: str, predicate, what: str) -> str:
    return gw.wait_for(lambda: (lambda s: predicate(s) and s)(status_line(title)), 20, what=what)


def open_servers(launcher: gw.Launcher, row: int | None) -> tuple[str, dict]:
    window = launcher.main_window()
    if row is not None:
        ln.click_row(window, row)
    else:
        gw.click_client(window, *mw.BACKGROUND_SPOT)  # the keys go to the active window
    gw.press_key("ctrl+f")
    title = "Servers - " + (MODS[row - 1][1] if row is not None else "all installed mods")
    return title, gw.wait_window(title, cls="TfrmServers")


def click_heading(window: dict, column: int) -> None:
    left, top, _, _ = child(window, "SysHeader32")["rect"]
    gw.click_at(left + sum(COLUMNS[:column]) + COLUMNS[column] // 2, top + 8)
    time.sleep(0.5)


def first_row(window: dict) -> tuple[int, int]:
    left, _, _, _ = child(window, "SysListView32")["rect"]
    _, _, _, bottom = child(window, "SysHeader32")["rect"]
    return left + 120, bottom + 8


def click_middle(control: dict) -> None:
    left, top, right, bottom = control["rect"]
    gw.click_at((left + right) // 2, (top + bottom) // 2)
    time.sleep(0.2)


def join_first_row(window: dict, game: Path, count: int) -> ln.Launch:
    gw.click_at(*first_row(window))
    time.sleep(0.3)
    gw.press_key("Return")
    return ln.wait_launches(game, count)[-1]


def join_options(name: str) -> str:
    return f" +joinServer 127.0.0.1 +port {PORTS[name]}"


def test_the_window_lists_the_mods_servers_sorts_filters_and_joins(workdir, launchers, game, servers, list_server):
    launcher = launchers(workdir / "launcher", settings(list_server.url)).start()
    title, window = open_servers(launcher, 1)
    # Both pages read; the server of a mod not installed is counted, never shown nor asked.
    status = wait_status(title, lambda s: "servers," in s and "asking" not in s, "the servers' answers")
    assert status.startswith("6 servers, 5 running your mods, 1 of other mods not asked, updated "), status
    assert_inside_the_screen(gw.wait_window(title, cls="TfrmServers"))
    assert servers["Charlie"].asked == 0
    assert servers["Alpha"].asked >= 1
    assert list_server.agents and all(a.startswith("Gatewright/") for a in list_server.agents)
    # The README's picture: GW_UPDATE_DOCS=1 puts it in docs/.
    left, top, right, bottom = gw.wait_window(title, cls="TfrmServers")["rect"]
    shot = gw.screenshot(workdir / "screen.png")
    subprocess.run(["convert", str(shot), "-crop", f"{right - left}x{bottom - top}+{left}+{top}", "+repage",
                    str(workdir / "servers.png")], check=True, timeout=30)
    if os.environ.get("GW_UPDATE_DOCS") == "1":
        shutil.copy2(workdir / "servers.png", DOCS / "servers.png")

    assert len(child(gw.wait_window(title, cls="TfrmServers"), "SysListView32")["items"][0]) == len(COLUMNS) + 2, \
        "one mod in view: the friends and the last play, no mod's column"

    # By ping (the default): the quickest answer first, then the later ones.
    first = join_first_row(window, game, 1)
    assert first.command_line.endswith("+modPath mods/fh2" + join_options("Alpha"))
    click_heading(window, 5)  # ping, now from the slowest; unanswered still last
    assert join_first_row(window, game, 2).command_line.endswith(join_options("Echo"))
    click_heading(window, 2)  # players: the most first
    assert join_first_row(window, game, 3).command_line.endswith(join_options("Echo"))  # 64/64
    click_heading(window, 1)  # name
    click_heading(window, 1)  # name, descending
    assert join_first_row(window, game, 4).command_line.endswith(join_options("Echo"))

    # The filter: a text of the mod not installed leaves nothing to join.
    click_middle(child(window, "Edit"))
    gw.xdotool("type", "--delay", "50", "charlie")
    time.sleep(0.5)
    gw.click_at(*first_row(window))
    gw.press_key("Return")
    time.sleep(2)
    assert len(ln.launches(game)) == 4
    assert not gw.message_boxes()

    # With the text gone, "Hide full" drops Echo (64/64): by name descending, Delta
    # comes first.
    click_middle(child(window, "Edit"))
    gw.press_key("End")
    for _ in "charlie":
        gw.press_key("BackSpace")
    button = child(window, "Button", "Hide full")["rect"]
    gw.click_at(button[0] + 8, (button[1] + button[3]) // 2)
    time.sleep(0.5)
    assert join_first_row(window, game, 5).command_line.endswith(join_options("Delta"))

    # All installed mods: Foxtrot (xpack) joins with its own mod.
    click_middle(child(window, "Edit"))
    gw.xdotool("type", "--delay", "50", "foxtrot")
    combo = child(window, "ComboBox")["rect"]
    gw.click_at((combo[0] + combo[2]) // 2, (combo[1] + combo[3]) // 2)
    time.sleep(0.3)
    gw.press_key("Down")
    gw.press_key("Return")
    time.sleep(0.5)
    servers_window = gw.wait_window("Servers - all installed mods", cls="TfrmServers")
    # Servers of two mods in view: the list names each one's mod in a column of its own,
    # which the mod's choice alone did not show.
    [row] = child(servers_window, "SysListView32")["items"]
    assert len(row) == len(COLUMNS) + 3 and row[1] == "Foxtrot garbage" and row[-1] == "Special Forces", row
    assert join_first_row(window, game, 6).command_line.endswith("+modPath mods/xpack" + join_options("Foxtrot"))


def test_the_skin_button_opens_the_window_on_all_installed_mods(workdir, launchers, game, servers, list_server):
    window = launchers(workdir / "launcher", settings(list_server.url)).start().main_window()
    gw.click_client(window, *mw.centre(layout.rect("imgServers")))
    title = "Servers - all installed mods"
    gw.wait_window(title, cls="TfrmServers")
    # Foxtrot's mod (xpack) counts now too.
    wait_status(title, lambda s: s.startswith("6 servers, 5 running your mods"), "the list")


def test_a_password_server_asks_for_its_password_and_refuses_one_the_game_cannot_take(
        workdir, launchers, game, servers, list_server):
    launcher = launchers(workdir / "launcher", settings(list_server.url)).start()
    title, window = open_servers(launcher, 1)
    wait_status(title, lambda s: "servers," in s and "asking" not in s, "the servers' answers")
    click_middle(child(window, "Edit"))
    gw.xdotool("type", "--delay", "50", "bravo")
    time.sleep(0.5)
    gw.click_at(*first_row(window))
    gw.press_key("Return")
    dialog = gw.wait_window("Server password")
    gw.xdotool("type", "--delay", "50", "two words")
    gw.press_key("Return")
    gw.wait_for(lambda: any("cannot contain blanks" in c["text"]
                            for c in gw.wait_window("Server password")["children"]), 10, what="the refusal")
    assert ln.launches(game) == []
    # The refused text is selected: typing replaces it.
    gw.xdotool("type", "--delay", "50", "s3cret")
    gw.press_key("Return")
    [launch] = ln.wait_launches(game, 1)
    assert launch.command_line.endswith(join_options("Bravo") + " +password s3cret")
    assert "s3cret" not in (launcher.folder / "settings.ini").read_text()
    assert dialog


def test_a_password_server_of_a_folder_the_game_cannot_take_is_refused_before_its_password(workdir, launchers):
    game = ln.game_with_mods(workdir / "game", [("sands and steel", "Sands and Steel")])
    locked = GameServer("Sands locked", "sands and steel", password=True)
    listing = ListServer([[listed(locked, 16010)]])
    try:
        launcher = launchers(workdir / "launcher", settings(listing.url)).start()
        ln.click_row(launcher.main_window(), 1)
        gw.press_key("ctrl+f")
        title = "Servers - Sands and Steel"
        window = gw.wait_window(title, cls="TfrmServers")
        wait_status(title, lambda s: "1 running your mods" in s and "asking" not in s, "the server's answer")
        gw.click_at(*first_row(window))
        gw.press_key("Return")
        box = gw.wait_any_message_box(gw.TITLE, what="the refusal")
        assert gw.message_box_text(box) == ('The mod folder "sands and steel" cannot be used: the game cannot take a '
                                            'folder name with a blank or a "+" on its command line. Rename the '
                                            'folder to play it.')
        assert not gw.find_windows("Server password")
        gw.press_key("Return")
        gw.wait_for(lambda: not gw.message_boxes(), 10, what="the box to close")
        assert ln.launches(game) == []
    finally:
        listing.stop()
        locked.stop()


def test_a_join_the_game_may_not_make_asks_before_the_password_and_no_starts_nothing(workdir, launchers, game):
    # Forgotten Hope 2 has one level; Alpha plays Kharkov (it says so itself), Old, which
    # is silent, is listed with that level but runs an older game.
    (game / "mods" / "fh2" / "levels" / "dragon_valley" / "info").mkdir(parents=True)
    alpha = GameServer("Alpha locked", "fh2", password=True)
    old = GameServer("Old game", "fh2", kind="never")
    listing = ListServer([[listed(alpha, 16020),
                           dict(listed(old, 16021), mapName="Dragon Valley", gameVersion="1.41")]])
    try:
        launcher = launchers(workdir / "launcher", settings(listing.url)).start()
        title, window = open_servers(launcher, 1)
        wait_status(title, lambda s: "2 running your mods" in s and "asking" not in s, "the servers' answers")
        click_middle(child(window, "Edit"))
        gw.xdotool("type", "--delay", "50", "alpha")
        time.sleep(0.5)
        missing_map = ('This server plays "Kharkov", which your Forgotten Hope 2 does not have (no folder "kharkov" '
                       'in its levels). Join anyway?')
        # No, the default: nothing starts, and no password is asked for.
        gw.click_at(*first_row(window))
        gw.press_key("Return")
        gw.wait_message_box(missing_map)
        gw.press_key("Return")
        gw.wait_for(lambda: not gw.message_boxes(), 10, what="the question to close")
        time.sleep(1)
        assert not gw.find_windows("Server password")
        assert ln.launches(game) == []
        # Yes: the password, then the join.
        gw.click_at(*first_row(window))
        gw.press_key("Return")
        gw.click_button(gw.wait_message_box(missing_map), "&Yes")
        gw.wait_window("Server password")
        gw.xdotool("type", "--delay", "50", "s3cret")
        gw.press_key("Return")
        [launch] = ln.wait_launches(game, 1)
        assert launch.command_line.endswith(" +joinServer 127.0.0.1 +port 16020 +password s3cret")

        # Another version of the game: the list's word, the server being silent.
        click_middle(child(window, "Edit"))
        gw.press_key("ctrl+a")
        gw.xdotool("type", "--delay", "50", "old")
        time.sleep(0.5)
        gw.click_at(*first_row(window))
        gw.press_key("Return")
        box = gw.wait_any_message_box(gw.TITLE, what="the question")
        assert gw.message_box_text(box) == (f'This server runs Battlefield 2 1.41, which your game cannot join: '
                                            f'"{gw.win_path(game / "bf2.exe")}" is version 1.5 (1.5.3153.0). '
                                            f'Join anyway?')
        gw.click_button(box, "&Yes")
        assert ln.wait_launches(game, 2)[-1].command_line.endswith(" +joinServer 127.0.0.1 +port 16021")
    finally:
        listing.stop()
        alpha.stop()
        old.stop()


def test_a_favourite_is_kept_and_asked_while_the_list_is_down(workdir, launchers, game, servers, list_server):
    folder = workdir / "launcher"
    launcher = launchers(folder, settings(list_server.url)).start()
    title, window = open_servers(launcher, 1)
    wait_status(title, lambda s: "servers," in s and "asking" not in s, "the servers' answers")
    gw.click_at(*first_row(window), button=3)
    time.sleep(0.5)
    for key in ("Down", "Down", "Return"):
        gw.press_key(key)
    alpha = servers["Alpha"]
    gw.wait_for(lambda: f"127.0.0.1:{PORTS['Alpha']}={alpha.port}" in (folder / "settings.ini").read_text(), 10,
                what="the favourite's line")
    assert "[Favourites]" in (folder / "settings.ini").read_text()
    launcher.stop()

    # The list is down: the favourite is asked directly and joined with the mod it names.
    list_server.down = True
    launcher = launchers(folder).start()
    title, window = open_servers(launcher, None)
    status = wait_status(title, lambda s: "could not be read" in s and "asking" not in s, "the list's failure")
    assert status.endswith("1 favourite asked directly"), status
    launch = join_first_row(window, game, 1)
    assert launch.command_line.endswith("+modPath mods/fh2" + join_options("Alpha"))
    assert not gw.message_boxes()


class SilentListServer:
    """A list's address that takes the connection and never answers."""

    def __init__(self):
        self.sock = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
        self.sock.bind(("127.0.0.1", 0))
        self.sock.listen(4)
        self.url = f"http://127.0.0.1:{self.sock.getsockname()[1]}/v2/bf2/servers"
        self.held: list[socket.socket] = []
        self.stopping = threading.Event()
        self.sock.settimeout(0.2)
        self.thread = threading.Thread(target=self._hold, daemon=True)
        self.thread.start()

    def _hold(self) -> None:
        while not self.stopping.is_set():
            try:
                self.held.append(self.sock.accept()[0])
            except OSError:
                continue

    def stop(self) -> None:
        self.stopping.set()
        self.thread.join(timeout=5)
        for held in self.held:
            held.close()
        self.sock.close()


def closed_list_url() -> str:
    """A list's address where nothing listens."""
    with socket.socket(socket.AF_INET, socket.SOCK_STREAM) as probe:
        probe.bind(("127.0.0.1", 0))
        return f"http://127.0.0.1:{probe.getsockname()[1]}/v2/bf2/servers"


# A list that cannot be read is told in words, the system's code only in brackets after them.
LIST_FAILURES = {
    "nothing-listens": (None, r"(no connection to 127\.0\.0\.1|127\.0\.0\.1 refused the connection)"),
    "no-answer": (SilentListServer, r"127\.0\.0\.1 did not answer within 5 s"),
}


@pytest.mark.parametrize("serve,words", LIST_FAILURES.values(), ids=LIST_FAILURES.keys())
def test_a_list_that_cannot_be_read_is_told_in_words(workdir, launchers, game, serve, words):
    server = serve() if serve else None
    try:
        launcher = launchers(workdir / "launcher", settings(server.url if server else closed_list_url())).start()
        title, _ = open_servers(launcher, 1)
        status = wait_status(title, lambda s: "could not be read" in s, "the list's failure")
        # The game has Forgotten Hope 2, so its own list is read and fails too: each is named.
        told = words + r" \(system error \d+\)"
        assert re.fullmatch(r"Battlefield 2's list could not be read: " + told +
                            r"; Forgotten Hope 2's list could not be read: " + told, status), status
        assert "System error" not in status
    finally:
        if server:
            server.stop()


def test_a_list_too_long_is_cut_and_one_host_is_asked_for_sixty_four_ports(workdir, launchers, game):
    # 32,000 servers on one host, all answering on one query port, over four pages: the
    # third page fills the 20,000 and the fourth is never asked for.
    answering = GameServer("Many", "fh2")
    try:
        entries = [{"ip": "127.0.0.1", "port": 20000 + i, "queryPort": answering.port, "name": f"Many {i}",
                    "gameVariant": "fh2"} for i in range(32000)]
        with ListServer([entries[i:i + 8000] for i in range(0, 32000, 8000)]) as many:
            launcher = launchers(workdir / "launcher", settings(many.url)).start()
            title, _ = open_servers(launcher, 1)
            status = wait_status(title, lambda s: "servers" in s and "asking" not in s, "the servers' answers")
            assert status.startswith("20000 servers (the list was cut at 20000), 20000 running your mods, "), status
            assert len(many.requests) == 3
        assert answering.asked == 64
    finally:
        answering.stop()


def test_a_server_asked_for_its_players_answers_in_datagrams_that_arrive_out_of_order(servers):
    """The launcher's own reading of the split reply (through the probe that asks as it
    does): datagrams out of order and one twice make the whole roster; a server whose
    last datagram is lost gives what came, marked incomplete, by the one deadline; a
    silent one gives nothing."""
    def ask(name: str) -> tuple[float, list[str]]:
        started = time.monotonic()
        out = gw.wine(str(gw.TOOLS / "playersprobe.exe"), "127.0.0.1", str(servers[name].port), timeout=60)
        return time.monotonic() - started, out.stdout.decode("utf-8").splitlines()

    def players(lines: list[str]) -> list[list[str]]:
        return [line[len("player "):].split("\t") for line in lines if line.startswith("player ")]

    _, alpha = ask("Alpha")
    assert alpha[0] == "reply incomplete=0 name=Alpha at once players=12", alpha
    assert players(alpha) == [[p["name"], str(p["score"]), str(p["kills"]), str(p["deaths"]), str(p["ping"]),
                               str(p["team"]), "1" if p["bot"] else "0"] for p in servers["Alpha"].roster]
    assert [line for line in alpha if line.startswith("team ")] == ["team 1\tMEC", "team 2\tUSMC"]

    seconds, echo = ask("Echo")
    assert echo[0] == "reply incomplete=1 name=Echo late players=64", echo
    # The names are in the first datagrams; the teams, in the last, are missing.
    assert [p[0] for p in players(echo)] == [p["name"] for p in servers["Echo"].roster]
    assert not [line for line in echo if line.startswith("team ")]
    assert seconds >= 1.5, "the probe gave an incomplete reply before the deadline"

    _, delta = ask("Delta")
    assert delta == ["none"]


# ---- recent servers ------------------------------------------------------------

LAST_PLAYED = len(COLUMNS) + 1  # the "Last played" column, after the friends'


def recent_lines(folder: Path) -> list[str]:
    """The [Recent] section's lines of the launcher's settings.ini."""
    text = (folder / "settings.ini").read_text(encoding="latin-1")
    if "[Recent]" not in text:
        return []
    section = text.split("[Recent]", 1)[1].split("\n[", 1)[0]
    return [line.strip() for line in section.splitlines() if line.strip()]


def rows_shown(title: str) -> list[list[str]]:
    return child(gw.wait_window(title, cls="TfrmServers"), "SysListView32")["items"]


def tick(window: dict, caption: str) -> None:
    box = child(window, "Button", caption)["rect"]
    gw.click_at(box[0] + 8, (box[1] + box[3]) // 2)
    time.sleep(0.5)


def test_a_join_is_remembered_and_shown_under_recent_with_when_it_was_played(workdir, launchers, game, servers,
                                                                              list_server):
    folder = workdir / "launcher"
    launcher = launchers(folder, settings(list_server.url)).start()
    title, window = open_servers(launcher, 1)
    wait_status(title, lambda s: "servers," in s and "asking" not in s, "the servers' answers")
    assert all(row[LAST_PLAYED] == "" for row in rows_shown(title)), "nothing played yet"
    before = int(time.time())
    first = join_first_row(window, game, 1)  # Alpha, the quickest answer
    assert first.command_line.endswith(join_options("Alpha"))
    lines = gw.wait_for(lambda: recent_lines(folder), 10, what="the recent server's line")
    after = int(time.time())
    [line] = lines
    address, played = line.rsplit(",", 1)
    assert address == f"1=127.0.0.1:{PORTS['Alpha']}={servers['Alpha'].port},fh2", line
    assert before <= int(played) <= after, line

    # "Recent": the one server joined, with the day and time of its join.
    tick(window, "Recent")
    shown = gw.wait_for(lambda: (lambda r: len(r) == 1 and r)(rows_shown(title)), 10, what="the recent server alone")
    assert shown[0][1] == "Alpha at once", shown
    assert shown[0][LAST_PLAYED] == time.strftime("today %H:%M", time.localtime(int(played))), shown

    # A second join of another server puts it first; the row menu removes one, then
    # "Clear recent servers" empties the list.
    tick(window, "Recent")
    click_heading(window, 5)  # ping, now from the slowest: Echo
    assert join_first_row(window, game, 2).command_line.endswith(join_options("Echo"))
    gw.wait_for(lambda: len(recent_lines(folder)) == 2, 10, what="two recent servers")
    assert recent_lines(folder)[0].startswith(f"1=127.0.0.1:{PORTS['Echo']}="), recent_lines(folder)
    assert recent_lines(folder)[1].startswith(f"2=127.0.0.1:{PORTS['Alpha']}="), recent_lines(folder)
    tick(window, "Recent")
    gw.wait_for(lambda: len(rows_shown(title)) == 2, 10, what="both recent servers")
    gw.click_at(*first_row(window), button=3)
    time.sleep(0.5)
    for key in ("Down",) * 5 + ("Return",):  # Join, favourites, join link, address, remove
        gw.press_key(key)
    gw.wait_for(lambda: len(recent_lines(folder)) == 1, 10, what="one recent server left")
    gw.wait_for(lambda: len(rows_shown(title)) == 1, 10, what="one recent server shown")
    gw.click_at(*first_row(window), button=3)
    time.sleep(0.5)
    for key in ("Down",) * 6 + ("Return",):
        gw.press_key(key)
    gw.wait_for(lambda: recent_lines(folder) == [], 10, what="no recent server")
    gw.wait_for(lambda: rows_shown(title) == [], 10, what="none shown")
    assert "[Recent]" in (folder / "settings.ini").read_text()
    assert not gw.message_boxes()


def test_a_recent_server_off_the_list_is_asked_directly_and_rejoined_from_the_main_windows_menu(
        workdir, launchers, game, servers, list_server):
    folder = workdir / "launcher"
    alpha, foxtrot = servers["Alpha"], servers["Foxtrot"]
    recent = (f"[Recent]\r\n1=127.0.0.1:{PORTS['Foxtrot']}={foxtrot.port},xpack,1700000200\r\n"
              f"2=127.0.0.1:{PORTS['Alpha']}={alpha.port},fh2,1700000100\r\n")
    list_server.down = True
    launcher = launchers(folder, settings(list_server.url) + recent).start()
    title, window = open_servers(launcher, 1)
    wait_status(title, lambda s: "could not be read" in s and "asking" not in s, "the list's failure")
    tick(window, "Recent")
    shown = gw.wait_for(lambda: (lambda r: len(r) == 1 and r[0][1] and r)(rows_shown(title)), 10,
                        what="Alpha, asked directly")
    assert shown[0][1] == "Alpha at once", shown
    assert shown[0][LAST_PLAYED] == time.strftime("%Y-%m-%d", time.localtime(1700000100)), shown
    gw.press_key("Escape")
    gw.wait_for(lambda: not gw.find_windows(title, cls="TfrmServers"), 10, what="the servers window to close")

    # The main window's menu of Forgotten Hope 2 offers its one recent server.
    main = launcher.main_window()
    items = ["Start", "Open homepage", "Open mod folder", "Create desktop shortcut", "Find servers",
             f"Rejoin 127.0.0.1:{PORTS['Alpha']}"]
    ox, oy = main["client_origin"]
    gw.move_to(ox + ln.ROW_X, oy + ln.ROW_Y)
    time.sleep(0.3)
    gw.xdotool("click", "3")
    menu = gw.wait_for(lambda: next(iter(gw.find_windows(cls="#32768")), None), 10, what="the row's menu")
    left, top, right, bottom = menu["rect"]
    height = (bottom - top - 6) / len(items)
    asked = alpha.asked
    gw.click_at((left + right) // 2, int(top + 3 + height * (len(items) - 0.5)))
    [launch] = ln.wait_launches(game, 1)
    assert launch.command_line.endswith("+modPath mods/fh2" + join_options("Alpha")), launch.command_line
    assert alpha.asked > asked, "the server is asked what it is now"
    lines = gw.wait_for(lambda: (lambda l: l[0].startswith(f"1=127.0.0.1:{PORTS['Alpha']}=") and l)(
        recent_lines(folder)), 10, what="the rejoined server first")
    assert lines[1].startswith(f"2=127.0.0.1:{PORTS['Foxtrot']}="), lines
    assert not gw.message_boxes()
