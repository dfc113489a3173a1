"""The alerts of the notification area, end to end with the real components: the
tests' fake list changing between two reads, the launcher's watch reading it every
15 s ([Servers] AlertSeconds), the notifications going through notify-send to dunst on
a private bus (desktop_session.py), a click joining through the stand-in game, and the
icon's menu in trayer (tray.py)."""
from __future__ import annotations

import os
import shutil
import subprocess
import time
from pathlib import Path

import pytest

from desktop_session import desktop_session  # noqa: F401  (the fixture)
from fakelist import ListServer
from test_servers import GameServer
from tray import tray  # noqa: F401  (the fixture)
import gatewright as gw
import launching as ln

MODS = [("xpack", "Special Forces")]
PORT = 16301
NAME = "Kestrel Ridge"
PERIOD = 15  # the watch's seconds between reads, the shortest it takes
DOCS = Path(__file__).resolve().parents[2] / "docs"


def someone(name: str) -> dict:
    return {"name": name, "score": 3, "kills": 1, "deaths": 2, "ping": 40, "team": 1}


@pytest.fixture
def game(workdir):
    return ln.game_with_mods(workdir / "game", MODS)


@pytest.fixture
def server():
    made = GameServer(NAME, "xpack", players=2)
    yield made
    made.stop()


def listing(server: GameServer, players: list[str], count: int | None = None) -> list[list[dict]]:
    """The list's one page: the server with these players on it (its count theirs
    unless given)."""
    return [[{"ip": "127.0.0.1", "port": PORT, "queryPort": server.port, "name": NAME,
              "numPlayers": len(players) if count is None else count, "maxPlayers": 64, "mapName": "kharkov",
              "gameType": "gpm_cq", "gameVariant": "xpack", "password": False,
              "players": [someone(p) for p in players]}]]


@pytest.fixture
def lists(server):
    with ListServer(listing(server, ["Stranger"])) as served:
        yield served


def alerts_settings(list_url: str, friends: list[str] = (), favourites: str = "", alerts: int = 1) -> str:
    """Alerts on (the notice of the first close told already), a read every PERIOD s."""
    text = gw.settings_ini(list_url=list_url) + f"Alerts={alerts}\r\nAlertSeconds={PERIOD}\r\nTrayNoticeShown=1\r\n"
    text += "[Friends]\r\n" + "".join(f"{line}\r\n" for line in friends)
    return text + favourites


def start_in_tray(workdir, launchers, settings: str) -> gw.Launcher:
    return launchers(workdir / "launcher", settings).start(args=("--tray",))


def wait_reads(lists: ListServer, count: int) -> None:
    """Until the list has been asked `count` times (a read of one page asks once)."""
    gw.wait_for(lambda: len(lists.requests) >= count, timeout=PERIOD * 2 + 20, what=f"read {count} of the list")


def wait_read_over(lists: ListServer) -> None:
    """Until a read that began after now is over and its report applied: the read after
    the next one has begun, a period after the next one ended."""
    wait_reads(lists, len(lists.requests) + 2)


def crop_notification(workdir) -> None:
    """The README's picture of an alert: dunst's window on the display, cut from a
    screenshot. GW_UPDATE_DOCS=1 puts it in docs/."""
    found = subprocess.run(["xdotool", "search", "--onlyvisible", "--class", "Dunst"], capture_output=True,
                           text=True, timeout=30).stdout.split()
    assert found, "dunst's window"
    geometry = dict(line.split("=", 1) for line in subprocess.run(
        ["xdotool", "getwindowgeometry", "--shell", found[0]], capture_output=True, text=True, timeout=30,
        check=True).stdout.split())
    shot = gw.screenshot(workdir / "screen.png")
    subprocess.run(["convert", str(shot), "-crop", f"{geometry['WIDTH']}x{geometry['HEIGHT']}+{geometry['X']}+"
                    f"{geometry['Y']}", "+repage", str(workdir / "alert.png")], check=True, timeout=30)
    if os.environ.get("GW_UPDATE_DOCS") == "1":
        shutil.copy2(workdir / "alert.png", DOCS / "alert.png")


def recent_lines(folder) -> list[str]:
    text = (folder / "settings.ini").read_text(encoding="cp1252")
    lines, inside = [], False
    for line in text.splitlines():
        if line.startswith("["):
            inside = line == "[Recent]"
        elif inside and line:
            lines.append(line)
    return lines


def test_a_friend_starting_to_play_alerts_once_and_its_click_joins(workdir, launchers, game, server, lists,
                                                                 desktop_session):
    launcher = start_in_tray(workdir, launchers, alerts_settings(lists.url, ["1=Bob"]))
    wait_reads(lists, 1)
    lists.pages = listing(server, ["Stranger", "=ABC= Bob"])
    shown = desktop_session.wait_notifications(1, timeout=PERIOD * 2 + 20)
    assert [(n["app"], n["summary"], n["body"]) for n in shown] == [
        ("Gatewright", "Bob is playing", f"Special Forces on {NAME} (2/64)")]
    crop_notification(workdir)

    desktop_session.click()
    launch = ln.wait_launches(game, 1)[-1]
    assert launch.command_line.endswith(f"+modPath mods/xpack +joinServer 127.0.0.1 +port {PORT}"), launch
    gw.wait_for(lambda: recent_lines(launcher.folder), timeout=10, what="the join in [Recent]")
    assert recent_lines(launcher.folder)[0].startswith(f"1=127.0.0.1:{PORT}={server.port},xpack,")

    # Bob stays on the server: the reads after tell nothing more.
    wait_read_over(lists)
    assert len(desktop_session.notifications()) == 1
    assert launcher.running()


def test_a_muted_friend_is_left_out_of_the_alert(workdir, launchers, game, server, lists, desktop_session):
    start_in_tray(workdir, launchers, alerts_settings(lists.url, ["1,muted=Bob", "2=Alice"]))
    wait_reads(lists, 1)
    lists.pages = listing(server, ["Bob", "Alice"])
    shown = desktop_session.wait_notifications(1, timeout=PERIOD * 2 + 20)
    # Two friends appearing would be "Bob and 1 more friend are playing".
    assert [n["summary"] for n in shown] == ["Alice is playing"]


def test_a_favourite_reaching_its_count_alerts_once(workdir, launchers, game, server, lists, desktop_session):
    favourites = f"[Favourites]\r\n127.0.0.1:{PORT}={server.port}\r\nWatch 127.0.0.1:{PORT}=10\r\n"
    start_in_tray(workdir, launchers, alerts_settings(lists.url, favourites=favourites))
    lists.pages = listing(server, ["Stranger"], count=9)
    wait_reads(lists, 1)
    lists.pages = listing(server, ["Stranger"], count=12)
    shown = desktop_session.wait_notifications(1, timeout=PERIOD * 2 + 20)
    assert [(n["summary"], n["body"]) for n in shown] == [(f"{NAME} has 12 players", "Special Forces, kharkov")]
    lists.pages = listing(server, ["Stranger"], count=14)
    wait_read_over(lists)
    assert len(desktop_session.notifications()) == 1, "still over its count: told once"


def test_an_alert_while_the_game_runs_is_held_until_it_ends(workdir, launchers, game, server, lists,
                                                           desktop_session):
    # A bf2.exe that runs until its input ends (the file-holding tool, named so).
    running = workdir / "running"
    running.mkdir()
    exe = running / "bf2.exe"
    exe.write_bytes((gw.TOOLS / "holdFile.exe").read_bytes())
    held, marker = running / "held.txt", running / "marker.txt"
    held.write_text("held")
    game_process = subprocess.Popen(["wine", str(exe), gw.win_path(held), gw.win_path(marker)], env=gw.wine_env(),
                                    stdin=subprocess.PIPE, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        gw.wait_for(marker.exists, timeout=30, what="the game to run")
        start_in_tray(workdir, launchers, alerts_settings(lists.url, ["1=Bob"]))
        wait_reads(lists, 1)
        lists.pages = listing(server, ["Bob"])
        wait_read_over(lists)
        assert desktop_session.notifications() == [], "no alert over the game"
    finally:
        game_process.stdin.close()
        game_process.wait(timeout=30)
    shown = desktop_session.wait_notifications(1, timeout=20)
    assert [n["summary"] for n in shown] == ["Bob is playing"]


def test_the_icons_menu_joins_a_friend_playing(workdir, launchers, game, server, lists, desktop_session, tray):
    # Bob plays from the first read on: nobody appears at start, but the menu lists him.
    lists.pages = listing(server, ["Bob"])
    start_in_tray(workdir, launchers, alerts_settings(lists.url, ["1=Bob"]))
    icon = tray.wait_icon()
    wait_reads(lists, 1)
    wait_read_over(lists)
    gw.click_at(*icon, button=3)
    gw.wait_for(lambda: gw.find_windows(cls="#32768"), timeout=10, what="the icon's menu")
    gw.screenshot(workdir / "menu.png")
    # "Open Gatewright", then the friends playing.
    gw.press_key("Down")
    gw.press_key("Down")
    gw.press_key("Return")
    launch = ln.wait_launches(game, 1)[-1]
    assert launch.command_line.endswith(f"+joinServer 127.0.0.1 +port {PORT}"), launch
    assert desktop_session.notifications() == []


@pytest.mark.parametrize("alerts", [1, 0], ids=["on", "off"])
def test_the_list_is_read_for_alerts_only_with_the_option_on(workdir, launchers, game, lists, alerts):
    launcher = launchers(workdir / "launcher", alerts_settings(lists.url, ["1=Bob"], alerts=alerts)).start()
    launcher.main_window()
    # With the option on the watch reads at once; off, nothing in the time that takes.
    deadline = time.monotonic() + 10
    while time.monotonic() < deadline and not lists.requests:
        time.sleep(0.2)
    assert bool(lists.requests) == bool(alerts), lists.requests


def test_the_alerts_second_action_shows_its_server_in_the_servers_window(workdir, launchers, game, server, lists,
                                                                        desktop_session):
    from test_players_pane import wait_pane

    start_in_tray(workdir, launchers, alerts_settings(lists.url, ["1=Bob"]))
    wait_reads(lists, 1)
    lists.pages = listing(server, ["Bob"])
    desktop_session.wait_notifications(1, timeout=PERIOD * 2 + 20)
    desktop_session.choose("Show in the servers window")
    window = gw.wait_for(lambda: next(iter(gw.find_windows(cls="TfrmServers")), None), timeout=20,
                         what="the servers window")
    assert "Special Forces" in window["title"], window["title"]
    # Its row selected: the pane shows that server.
    wait_pane(window["title"], lambda p: p["name"] == NAME, "the alert's server in the pane")
    assert ln.launches(game) == [], "shown, not joined"


def test_without_notify_send_the_alert_is_the_icons_balloon(workdir, launchers, game, server, lists, desktop_session,
                                                             tray):
    from test_tray import balloons

    launcher = launchers(workdir / "launcher", alerts_settings(lists.url, ["1=Bob"]))
    # The launcher built to look for notify-send in a folder without it.
    shutil.copy2(gw.TOOLS / "Gatewright_nonotify.exe", launcher.exe)
    launcher.start(args=("--tray",))
    tray.wait_icon()
    wait_reads(lists, 1)
    assert not balloons(), "nothing told at start"
    lists.pages = listing(server, ["Bob"])
    balloon = gw.wait_for(balloons, timeout=PERIOD * 2 + 20, what="the alert's balloon at the icon")[0]
    gw.screenshot(workdir / "balloon.png")
    assert balloon["rect"][3] <= tray.icons()[0][1] + tray.icons()[0][3], "at the icon"
    assert desktop_session.notifications() == [], "the desktop's notifications were not asked"
    # Wine's balloon goes by itself; left up, it would outlive this launcher.
    gw.wait_for(lambda: not balloons(), timeout=30, what="the balloon to go")


def toggle_alerts_on(icon: tuple[int, int]) -> None:
    """The icon's menu's "Alerts on", the item above "Quit", the last."""
    gw.click_at(*icon, button=3)
    gw.wait_for(lambda: gw.find_windows(cls="#32768"), timeout=10, what="the icon's menu")
    gw.press_key("Up")
    gw.press_key("Up")
    gw.press_key("Return")
    gw.wait_for(lambda: not gw.find_windows(cls="#32768"), timeout=10, what="the menu to close")


def test_alerts_on_pauses_the_reads_and_ticked_again_reads_at_once(workdir, launchers, game, server, lists, tray):
    start_in_tray(workdir, launchers, alerts_settings(lists.url, ["1=Bob"]))
    icon = tray.wait_icon()
    wait_reads(lists, 1)
    toggle_alerts_on(icon)
    paused_at = len(lists.requests)
    # Two periods without a read: the watch is stopped, not waiting.
    deadline = time.monotonic() + PERIOD * 2 + 5
    while time.monotonic() < deadline and len(lists.requests) == paused_at:
        time.sleep(0.5)
    assert len(lists.requests) == paused_at, "no read while paused"
    toggle_alerts_on(icon)
    wait_reads(lists, paused_at + 1)
