"""What the player asks to be told of, chosen in the servers window: a favourite's
count of players ("Tell me when N play..."), kept on a line of its own that an older
launcher skips, and a friend's silence ("No alerts for this friend"), kept in the key
of the friend's line so that an older launcher still reads the friend."""
from __future__ import annotations

import re
import time

import gatewright as gw
import launching as ln
from test_servers import (PORTS, child, click_middle, first_row, game, list_server, open_servers,  # noqa: F401
                          servers, settings, wait_status)

WATCH_TITLE = "Tell me when N play"


def section(text: str, name: str) -> list[str]:
    """The lines of a section of settings.ini, as the file has them."""
    lines, inside = [], False
    for line in text.splitlines():
        if line.startswith("["):
            inside = line == f"[{name}]"
        elif inside and line:
            lines.append(line)
    return lines


def older_favourites(text: str) -> list[tuple[str, int, int]]:
    """The favourites as a launcher that knows no watching reads them: a key that is a
    dotted address and port, and its whole value a port, else the game's usual 29900."""
    found = []
    for line in section(text, "Favourites"):
        key, _, value = line.partition("=")
        match = re.fullmatch(r"(\d+\.\d+\.\d+\.\d+):(\d+)", key.strip())
        if not match:
            continue
        value = value.strip()
        found.append((match[1], int(match[2]), int(value) if value.isdigit() else 29900))
    return found


def open_watch_box(window: dict) -> dict:
    """The row menu's last item of the first row: "Tell me when N play..."."""
    gw.click_at(*first_row(window), button=3)
    time.sleep(0.5)
    gw.press_key("Up")
    gw.press_key("Return")
    return gw.wait_window(WATCH_TITLE, cls="TfrmWatchFavourite")


def test_a_favourites_count_is_kept_on_a_line_an_older_launcher_skips(workdir, launchers, game, servers,
                                                                     list_server):
    folder = workdir / "launcher"
    alpha = servers["Alpha"]
    favourite = f"127.0.0.1:{PORTS['Alpha']}={alpha.port}"
    launcher = launchers(folder, settings(list_server.url, f"[Favourites]\r\n{favourite}\r\n")).start()
    title, window = open_servers(launcher, 1)
    wait_status(title, lambda s: "servers," in s and "asking" not in s, "the servers' answers")

    box = open_watch_box(window)
    assert not child(box, "Button", "Stop watching")["enabled"], "nothing is watched yet"
    # A count out of bounds is refused in words, and the box stays.
    gw.xdotool("type", "--delay", "50", "129")
    gw.press_key("Return")
    gw.wait_for(lambda: any(c["text"] == "Give a number from 1 to 128." for c in
                            gw.wait_window(WATCH_TITLE, cls="TfrmWatchFavourite")["children"]), 10,
                what="the box's word on 129")
    gw.press_key("ctrl+a")
    gw.xdotool("type", "--delay", "50", "24")
    gw.press_key("Return")
    watch = f"Watch 127.0.0.1:{PORTS['Alpha']}=24"
    gw.wait_for(lambda: watch in (folder / "settings.ini").read_text(), 10, what="the watch's line")
    text = (folder / "settings.ini").read_text()
    assert section(text, "Favourites") == [favourite, watch]
    assert older_favourites(text) == [("127.0.0.1", PORTS["Alpha"], alpha.port)], "the older reader loses nothing"

    # Asked again, the box knows the watch, and Stop watching takes the line away.
    box = open_watch_box(window)
    assert child(box, "Button", "Stop watching")["enabled"], "it is watched now"
    click_middle(child(box, "Button", "Stop watching"))
    gw.wait_for(lambda: "Watch " not in (folder / "settings.ini").read_text(), 10, what="the watch gone")
    assert section((folder / "settings.ini").read_text(), "Favourites") == [favourite]
    assert not gw.message_boxes()
    assert ln.launches(game) == []


def test_a_friends_silence_is_kept_in_the_key_of_their_line(workdir, launchers, game, servers, list_server):
    folder = workdir / "launcher"
    launcher = launchers(folder, settings(list_server.url) + "[Friends]\r\n1=Bob\r\n2=Carol\r\n3=Dave\r\n").start()
    title, window = open_servers(launcher, 1)
    wait_status(title, lambda s: "servers," in s and "asking" not in s, "the servers' answers")

    click_middle(child(window, "Button", "Friends..."))
    dialog = gw.wait_window("Friends", cls="TfrmFriends")
    mute = child(dialog, "Button", "No alerts for this friend")
    assert not mute["enabled"], "no friend selected"
    left, top, _, _ = child(dialog, "ListBox")["rect"]
    gw.click_at(left + 20, top + 6)  # Bob
    gw.press_key("Down")  # Carol
    gw.wait_for(lambda: child(gw.wait_window("Friends", cls="TfrmFriends"), "Button",
                              "No alerts for this friend")["enabled"], 10, what="the box for the friend selected")
    click_middle(mute)
    gw.wait_for(lambda: child(gw.wait_window("Friends", cls="TfrmFriends"), "Button",
                              "No alerts for this friend")["checked"], 10, what="the box ticked")
    gw.press_key("Escape")
    gw.wait_for(lambda: "2,muted=Carol" in (folder / "settings.ini").read_text(), 10, what="the friend's line")
    lines = section((folder / "settings.ini").read_text(), "Friends")
    assert lines == ["1=Bob", "2,muted=Carol", "3=Dave"]
    # An older launcher takes the value after the first "=" whatever the key: Carol is
    # still a friend, once, in her place.
    assert [line.split("=", 1)[1] for line in lines] == ["Bob", "Carol", "Dave"]

    # Opened again, Carol's box is ticked; unticked, her line is a plain one again.
    click_middle(child(gw.wait_window(title, cls="TfrmServers"), "Button", "Friends..."))
    dialog = gw.wait_window("Friends", cls="TfrmFriends")
    left, top, _, _ = child(dialog, "ListBox")["rect"]
    gw.click_at(left + 20, top + 6)
    gw.press_key("Down")
    gw.wait_for(lambda: child(gw.wait_window("Friends", cls="TfrmFriends"), "Button",
                              "No alerts for this friend")["checked"], 10, what="Carol's box ticked")
    click_middle(child(dialog, "Button", "No alerts for this friend"))
    gw.press_key("Escape")
    gw.wait_for(lambda: "2=Carol" in (folder / "settings.ini").read_text(), 10, what="Carol's plain line")
    assert section((folder / "settings.ini").read_text(), "Friends") == ["1=Bob", "2=Carol", "3=Dave"]
    assert not gw.message_boxes()
