"""Joining a server from the command line (--join) or a bf2:// link, and the settings
dialog's registration of bf2:// links."""
from __future__ import annotations

import random
import socket
import threading
import time

import pytest

from fakelist import ListServer, two_pages
import gatewright as gw
import gwsettings as st
import launching as ln

MODS = [("bravo", "Bravo"), ("xpack", "Special Forces"), ("my mod", "My Mod")]
GAME_PORT = 16567
QUERY_PORT = 29900  # the port a server is asked on when the list does not know it
# What a server of the game port answers on the usual query port, its mod aside.
FOR_GAME_PORT = {"hostport": str(GAME_PORT)}
LINK_KEY = r"HKCU\Software\Classes\bf2"
LINK_COMMAND_KEY = LINK_KEY + r"\shell\open\command"
LINK_CHECK_BOX = "Open bf2:// join links with Gatewright"
SHOW_PLAYERS_BOX = "Show who is playing (reads the public server list at start)"
REPLACED_LINK_KEY = r"HKCU\Software\Pellworth\Gatewright\Replaced bf2 link"


# ---- a local game server --------------------------------------------------------

def listed(ip: str, mod: str, password: bool = False, port: int = GAME_PORT) -> dict:
    return {"ip": ip, "port": port, "queryPort": 29999, "name": f"{mod} server", "numPlayers": 3,
            "maxPlayers": 64, "mapName": "Dalian Plant", "password": password, "gameVariant": mod}


class GameServer:
    """Answers the direct query (GameSpy version 3) on the usual query port of a
    loopback address of its own, as a Battlefield 2 server does: 00, the request's id,
    then its keys."""

    def __init__(self, keys: dict[str, str]):
        self.keys, self.requests = keys, 0
        self.socket = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
        # An address of the loopback net of its own, so that no other test's port is in the way.
        for _ in range(20):
            self.ip = f"127.{random.randint(1, 250)}.{random.randint(1, 250)}.{random.randint(2, 250)}"
            try:
                self.socket.bind((self.ip, QUERY_PORT))
                break
            except OSError:
                continue
        else:
            raise RuntimeError("no loopback address with a free query port")
        self.socket.settimeout(0.2)
        self.stopping = threading.Event()

    def _serve(self) -> None:
        while not self.stopping.is_set():
            try:
                data, sender = self.socket.recvfrom(2048)
            except OSError:
                continue
            if len(data) >= 7 and data[:3] == b"\xfe\xfd\x00":
                self.requests += 1
                body = b"".join(k.encode() + b"\0" + v.encode() + b"\0" for k, v in self.keys.items()) + b"\0"
                self.socket.sendto(b"\x00" + data[3:7] + body, sender)

    def __enter__(self) -> "GameServer":
        threading.Thread(target=self._serve, daemon=True).start()
        return self

    def __exit__(self, *exc) -> None:
        self.stopping.set()
        self.socket.close()


def free_loopback_ip() -> str:
    """A loopback address where nothing answers."""
    return f"127.{random.randint(1, 250)}.{random.randint(1, 250)}.{random.randint(2, 250)}"


# ---- fixtures and helpers ------------------------------------------------------

@pytest.fixture
def game(workdir):
    return ln.game_with_mods(workdir / "game", MODS)


def settings_with_list(url: str) -> str:
    return gw.settings_ini(list_url=url)


def main_windows() -> list[dict]:
    return [w for w in gw.find_windows(gw.TITLE, visible=None) if w["client_size"] == gw.MAIN_CLIENT]


def run_to_end(launcher: gw.Launcher) -> int:
    """Waits for a launcher that must show no box and no window to end."""
    seen = []
    while launcher.running():
        seen += main_windows() + gw.message_boxes()
        time.sleep(0.1)
    assert seen == [], "no window and no box"
    return launcher.wait_exit()


def wait_box() -> dict:
    return gw.wait_any_message_box(timeout=30)


def plain_start(launchers, workdir, game, folder: str) -> str:
    """The command line of the mod's start as --mod makes it, which a join extends."""
    launcher = launchers(workdir / "plain", gw.settings_ini()).start(args=("--mod", folder))
    assert launcher.wait_exit() == 0
    [launch] = ln.wait_launches(game, 1)
    (game / "bf2-launches.txt").unlink()
    return launch.command_line


# ---- joining -----------------------------------------------------------------

def test_join_finds_the_mod_on_the_list_by_the_game_port_and_starts_it_last_on_the_line(workdir, launchers, game):
    base = plain_start(launchers, workdir, game, "bravo")
    ip = free_loopback_ip()
    servers = [listed(ip, "xpack", port=GAME_PORT + 1), listed("10.0.0.1", "xpack"),
               listed(ip, "BRAVO", password=True), listed("10.0.0.2", "bf2")]
    with ListServer(two_pages(servers)) as lists:
        launcher = launchers(workdir / "launcher", settings_with_list(lists.url))
        launcher.start(args=("--password", "s3cret", "--join", f"{ip}:{GAME_PORT}"))
        assert run_to_end(launcher) == 0
        assert len(lists.requests) == 2, "every page of the list is read"
        assert lists.fh2_requests == [], "without Forgotten Hope 2 its list is never asked"
    [launch] = ln.wait_launches(game, 1)
    assert launch == ln.Launch(f"{base} +joinServer {ip} +port {GAME_PORT} +password s3cret", gw.win_path(game))
    # The join is remembered with the list's query port and the installed mod's folder.
    ini = (workdir / "launcher" / "settings.ini").read_text(encoding="latin-1")
    line = next(l for l in ini.splitlines() if l.startswith("1=") and "," in l)
    address, played = line.rsplit(",", 1)
    assert address == f"1={ip}:{GAME_PORT}=29999,bravo" and abs(int(played) - time.time()) < 120, line
    assert ini.index("[Recent]") < ini.index(line)


def test_join_with_a_mod_asks_nobody_and_a_link_asks_the_server_itself(workdir, launchers, game):
    base = {folder: plain_start(launchers, workdir, game, folder) for folder in ("bravo", "xpack")}
    with ListServer(two_pages([listed("10.0.0.1", "bravo")])) as lists, \
            GameServer({"hostname": "Own", "gamevariant": "Xpack", "numplayers": "1", **FOR_GAME_PORT}) as server:
        settings = settings_with_list(lists.url)
        # --mod: the server is joined with that mod, whatever it runs; nobody is asked.
        launcher = launchers(workdir / "with-mod", settings)
        assert run_to_end(launcher.start(args=("--join", f"{server.ip}:{GAME_PORT}", "--mod", "BRAVO"))) == 0
        assert (lists.requests, server.requests) == ([], 0)
        # A link of a server the list does not hold: its own answer on the query port names the mod.
        for link in (f"bf2://{server.ip}:{GAME_PORT}/", f"bf2://{server.ip}:{GAME_PORT}"):
            launcher = launchers(workdir / f"link-{len(link)}", settings)
            assert run_to_end(launcher.start(args=(link,))) == 0
        assert server.requests == 2
        # A link that names the mod.
        launcher = launchers(workdir / "link-mod", settings)
        assert run_to_end(launcher.start(args=(f"bf2://{server.ip}:{GAME_PORT}/?mod=bravo",))) == 0
        assert server.requests == 2
        # A host name: the game joins the address it was resolved to.
        launcher = launchers(workdir / "by-name", settings)
        assert run_to_end(launcher.start(args=("--join", f"localhost:{GAME_PORT}", "--mod", "bravo"))) == 0
    launches = ln.wait_launches(game, 5)
    suffix = f" +joinServer {server.ip} +port {GAME_PORT}"
    assert [launch.command_line for launch in launches] == [base["bravo"] + suffix, base["xpack"] + suffix,
                                                            base["xpack"] + suffix, base["bravo"] + suffix,
                                                            f"{base['bravo']} +joinServer 127.0.0.1 +port {GAME_PORT}"]


# What cannot be joined is told in a box and starts nothing: (arguments, list's servers,
# the server's answer on the usual query port (None: silent), exit code, the box's text
# or its beginning).
IP = "{ip}"
PR_ANSWER = {"gamevariant": "pr", **FOR_GAME_PORT}
NOT_FOUND = (f"The server {IP}:{GAME_PORT} could not be found: it is not on the server list, and no server answered "
             f"for its game port {GAME_PORT} on its query port (the one the list gives, else {QUERY_PORT}).")
REFUSALS = {
    "server-not-found": ((f"--join", f"{IP}:{GAME_PORT}"), [], None, 4, NOT_FOUND),
    "answer-for-another-game-port": ((f"--join", f"{IP}:{GAME_PORT}"), [], {"gamevariant": "bravo",
                                                                           "hostport": str(GAME_PORT + 1)}, 4,
                                     NOT_FOUND),
    "answer-without-its-game-port": ((f"bf2://{IP}:{GAME_PORT}",), [], {"gamevariant": "bravo"}, 4, NOT_FOUND),
    "name-that-does-not-resolve": (("--join", f"nowhere.invalid:{GAME_PORT}", "--mod", "bravo"), [], None, 4,
                                   f'The server nowhere.invalid:{GAME_PORT} could not be found: the name '
                                   f'"nowhere.invalid" has no IPv4 address.'),
    "mod-folder-with-a-blank": ((f"--join", f"{IP}:{GAME_PORT}", "--mod", "MY MOD"), [], None, 1,
                                'The mod folder "my mod" cannot be used: the game cannot take a folder name with a '
                                'blank or a "+" on its command line. Rename the folder to play it.'),
    "link-to-a-folder-with-a-blank": ((f"bf2://{IP}:{GAME_PORT}/?mod=my%20mod",), [], None, 1,
                                      'The mod folder "my mod" cannot be used'),
    "listed-mod-in-a-folder-with-a-blank": ((f"bf2://{IP}:{GAME_PORT}",), [listed(IP, "My Mod")], None, 1,
                                            'The mod folder "my mod" cannot be used'),
    "mod-not-installed": ((f"bf2://{IP}:{GAME_PORT}",), [listed(IP, "fh2")], None, 1,
                          "The server runs fh2, which is not installed."),
    "answer-names-a-mod-not-installed": ((f"--join", f"{IP}:{GAME_PORT}"), [], PR_ANSWER, 1,
                                         "The server runs pr, which is not installed."),
    "password-server-without-password": ((f"--join", f"{IP}:{GAME_PORT}"), [listed(IP, "bravo", password=True)],
                                         None, 2,
                                         f"The server {IP}:{GAME_PORT} asks for a password: give it with --password "
                                         f"<text> (Gatewright.exe --join {IP}:{GAME_PORT} --password <text>)."),
    "unknown-mod-given": ((f"--join", f"{IP}:{GAME_PORT}", "--mod", "delta"), [], None, 1,
                          'The mod "delta" was not found in "{mods}"'),
    "password-without-join": (("--password", "s3cret"), [], None, 2, "--password needs --join.\n\n"),
    "address-without-port": (("--join", IP), [], None, 2, f'The server address "{IP}" has no port'),
    "link-with-a-path": ((f"bf2://{IP}:{GAME_PORT}/join",), [], None, 2,
                         f'The join link "bf2://{IP}:{GAME_PORT}/join" is not understood: after '
                         'bf2://<address>:<port> only "/" and "?mod=<folder>" may follow.\n\n'),
    "bad-password": (("--join", f"{IP}:{GAME_PORT}", "--password", "+x"), [], None, 2,
                     'The password cannot begin with "+": the game would read it as an option.\n\n'),
}


@pytest.mark.parametrize("args,servers,answers,code,message", REFUSALS.values(), ids=REFUSALS.keys())
def test_a_join_that_cannot_be_made_is_told_and_ends_with_its_code(workdir, launchers, game, args, servers, answers,
                                                                   code, message):
    with GameServer(answers or {}) as server:
        if answers is None:
            server.stopping.set()
        fill = {"ip": server.ip, "mods": gw.win_path(game / "mods")}
        args = tuple(a.replace(IP, server.ip) for a in args)
        servers = [dict(s, ip=server.ip) if s["ip"] == IP else s for s in servers]
        with ListServer(two_pages(servers)) as lists:
            launcher = launchers(workdir / "launcher", settings_with_list(lists.url)).start(args=args)
            box = wait_box()
            gw.screenshot(workdir / "box.png")
            text = gw.message_box_text(box)
            assert text.startswith(message.replace(IP, server.ip).format(**fill)), text
            if code == 2 and "--password <text>)" not in text:
                assert "Gatewright.exe --join <address>:<port> [--mod <folder>] [--password <text>]" in text
            assert main_windows() == []
            gw.click_button(box, "OK")
            assert launcher.wait_exit() == code
    assert ln.launches(game) == []


# A join to a server the player's game may not join asks first, No the default: (the
# server's fields on the list, the box's text, {exe} standing for the game's program;
# None: nothing speaks against the join, which starts at once).
BRAVO_LEVELS = {"strike_at_karkand": None,
                "fallujah_west": "<levelinfo>\r\n  <name> Fallujah West </name>\r\n</levelinfo>"}
MISFITS = {
    "a-map-the-mod-lacks": ({"mapName": "Dragon Valley", "gameVersion": "1.5.3153-802.0"},
                            'This server plays "Dragon Valley", which your Bravo does not have (no folder '
                            '"dragon_valley" in its levels). Join anyway?'),
    "another-game-version": ({"mapName": "Strike At Karkand", "gameVersion": "1.41"},
                             'This server runs Battlefield 2 1.41, which your game cannot join: "{exe}" is version '
                             '1.5 (1.5.3153.0). Join anyway?'),
    "a-map-by-its-own-name-and-the-games-version": ({"mapName": "Fallujah West", "gameVersion": "1.5.3153-802.0"},
                                                     None),
}


@pytest.mark.parametrize("fields,question", MISFITS.values(), ids=MISFITS.keys())
def test_a_join_the_game_may_not_make_asks_first_and_no_starts_nothing(workdir, launchers, game, fields, question):
    for level, desc in BRAVO_LEVELS.items():
        (game / "mods" / "bravo" / "levels" / level / "info").mkdir(parents=True)
        if desc is not None:
            (game / "mods" / "bravo" / "levels" / level / "info" / f"{level}.desc").write_text(desc)
    base = plain_start(launchers, workdir, game, "bravo")
    ip = free_loopback_ip()
    link = f"bf2://{ip}:{GAME_PORT}"
    with ListServer(two_pages([dict(listed(ip, "bravo"), **fields)])) as lists:
        settings = settings_with_list(lists.url)
        if question is None:
            assert run_to_end(launchers(workdir / "fits", settings).start(args=(link,))) == 0
        else:
            # No, the default button: nothing starts. A box of a process without a window
            # may not have the keyboard: a click on its text gives it, and leaves the
            # focus on its default button.
            launcher = launchers(workdir / "no", settings).start(args=(link,))
            box = wait_box()
            assert gw.message_box_text(box) == question.format(exe=gw.win_path(game / "bf2.exe"))
            text = next(c for c in box["children"] if c["class"].lower() == "static" and c["text"])
            gw.click_at((text["rect"][0] + text["rect"][2]) // 2, (text["rect"][1] + text["rect"][3]) // 2)
            gw.press_key("Return")
            assert launcher.wait_exit() == 5
            assert ln.launches(game) == []
            # Yes joins, as --join does.
            launcher = launchers(workdir / "yes", settings).start(args=("--join", f"{ip}:{GAME_PORT}"))
            gw.click_button(gw.wait_message_box(question.format(exe=gw.win_path(game / "bf2.exe"))), "&Yes")
            assert launcher.wait_exit() == 0
    [launch] = ln.wait_launches(game, 1)
    assert launch.command_line == f"{base} +joinServer {ip} +port {GAME_PORT}"


def test_a_game_that_cannot_be_started_ends_with_code_3(workdir, launchers):
    game = gw.install_game(workdir / "game")  # its bf2.exe is an empty file
    gw.add_mod(game, "bravo", gw.mod_desc("Bravo"))
    launcher = launchers(workdir / "launcher", gw.settings_ini())
    launcher.start(args=("--join", f"127.0.0.1:{GAME_PORT}", "--mod", "bravo"))
    box = wait_box()
    assert gw.message_box_text(box).startswith(f'Cannot start "{gw.win_path(game / "bf2.exe")}"')
    gw.click_button(box, "OK")
    assert launcher.wait_exit() == 3


# ---- the registration of bf2:// links ------------------------------------------

def reg_value(key: str, name: str | None) -> str | None:
    """A string value by `wine reg query` (None: the default value); None when missing."""
    args = ("/ve",) if name is None else ("/v", name)
    result = gw.wine("reg", "query", key, *args, check=False)
    if result.returncode != 0:
        return None
    for line in result.stdout.decode("latin-1").splitlines():
        parts = line.strip().split("    ")
        if len(parts) >= 2 and parts[1] in ("REG_SZ", "REG_EXPAND_SZ"):
            return parts[2] if len(parts) > 2 else ""
    return None


def reg_tree(key: str) -> dict[str, set[str]]:
    """Every key below `key` (itself included) with the lines of its values, by `wine reg
    query /s`; empty when the key is missing."""
    result = gw.wine("reg", "query", key, "/s", check=False)
    tree: dict[str, set[str]] = {}
    if result.returncode != 0:
        return tree
    current = None
    for line in result.stdout.decode("latin-1").splitlines():
        if line.startswith("HKEY_"):
            current = line.strip()
            tree[current] = set()
        elif line.strip() and current is not None:
            tree[current].add(line.strip())
    return tree


@pytest.fixture
def no_link_handler():
    for key in (LINK_KEY, REPLACED_LINK_KEY):
        gw.wine("reg", "delete", key, "/f", check=False)
    yield
    for key in (LINK_KEY, REPLACED_LINK_KEY):
        gw.wine("reg", "delete", key, "/f", check=False)


def link_box(dialog: dict) -> dict:
    return st.visible_child(dialog, LINK_CHECK_BOX, "Button")


def settings_ok_and_restart(main: dict) -> dict:
    """Presses Ok in the settings dialog and waits for the restarted launcher's window."""
    st.click_child(st.visible_child(st.dialog_window(), "Ok", "Button"))
    return gw.wait_for(lambda: next((w for w in st.launcher_windows() if w["pid"] != main["pid"] and w["visible"]),
                                    None), timeout=30, what="the restarted launcher's window")


def online_page(main: dict, shots=None) -> dict:
    """Opens the settings of a launcher and shows their Online page. A launcher just
    restarted under load may place its dialog after the first sight of it, so a tab
    click that missed is made again where the dialog now is."""
    st.open_settings(main)
    for attempt in range(3):
        try:
            return st.show_page(st.wait_dialog(), "Online")
        except AssertionError:
            if shots:
                gw.screenshot(shots / f"online-{attempt}.png")
            if attempt == 2:
                raise


def test_the_dialog_registers_links_for_this_launcher_and_removes_only_its_own(workdir, launchers, game,
                                                                               no_link_handler):
    launcher = launchers(workdir / "launcher", gw.settings_ini())
    launcher.start()
    main = launcher.main_window()
    dialog = online_page(main)
    box = link_box(dialog)
    assert not box["checked"]
    # Below the players' line's box, on the page for online play.
    assert box["rect"][1] > st.visible_child(dialog, SHOW_PLAYERS_BOX, "Button")["rect"][1]
    st.click_child(box)
    gw.screenshot(workdir / "ticked.png")
    new = settings_ok_and_restart(main)
    try:
        exe = gw.win_path(launcher.exe)
        assert reg_value(LINK_KEY, None) == "URL:bf2 join link"
        assert reg_value(LINK_KEY, "URL Protocol") == ""
        assert reg_value(LINK_COMMAND_KEY, None).lower() == f'"{exe}" "%1"'.lower()
        # Shown ticked while it names this exe; unticked, it goes.
        dialog = online_page(new, workdir)
        box = link_box(dialog)
        assert box["checked"]
        st.click_child(box)
        newer = settings_ok_and_restart(new)
        st.end_process(newer["pid"])
        assert reg_value(LINK_KEY, None) is None
    finally:
        st.end_process(new["pid"])


def test_taking_links_over_from_another_program_is_asked_first(workdir, launchers, game, no_link_handler):
    other = r"C:\Other\handler.exe"
    gw.wine("reg", "add", LINK_COMMAND_KEY, "/ve", "/d", f'"{other}" "%1"', "/f")
    launcher = launchers(workdir / "launcher", gw.settings_ini())
    launcher.start()
    main = launcher.main_window()
    dialog = online_page(main)
    assert not link_box(dialog)["checked"], "another program's registration is not this launcher's"
    # Unticked, OK leaves the other program's registration alone.
    launchers_seen = [main]
    new = settings_ok_and_restart(main)
    launchers_seen.append(new)
    try:
        assert reg_value(LINK_COMMAND_KEY, None) == f'"{other}" "%1"'
        for answer, owner in (("&No", other), ("&Yes", None)):
            current = launchers_seen[-1]
            dialog = online_page(current, workdir)
            st.click_child(link_box(dialog))
            st.click_child(st.visible_child(st.dialog_window(), "Ok", "Button"))
            question = gw.wait_message_box(f'bf2:// join links are opened by "{other}" now. Open them with '
                                           f'Gatewright instead?')
            gw.click_button(question, answer)
            new = gw.wait_for(lambda: next((w for w in st.launcher_windows()
                                            if w["pid"] not in [s["pid"] for s in launchers_seen] and w["visible"]),
                                           None), timeout=30, what="the restarted launcher's window")
            launchers_seen.append(new)
            command = reg_value(LINK_COMMAND_KEY, None)
            expected = f'"{other}" "%1"' if owner else f'"{gw.win_path(launcher.exe)}" "%1"'
            assert command.lower() == expected.lower()
    finally:
        for seen in launchers_seen[1:]:
            st.end_process(seen["pid"])


def test_taking_links_over_keeps_the_other_programs_key_and_unticking_puts_it_back(workdir, launchers, game,
                                                                                   no_link_handler):
    other = r"C:\Other\handler.exe"
    for args in (("/ve", "/d", "URL:Other Protocol"), ("/v", "URL Protocol", "/d", "")):
        gw.wine("reg", "add", LINK_KEY, *args, "/f")
    gw.wine("reg", "add", LINK_KEY + r"\DefaultIcon", "/ve", "/d", other + ",0", "/f")
    gw.wine("reg", "add", LINK_COMMAND_KEY, "/ve", "/t", "REG_EXPAND_SZ", "/d", f'"{other}" "%1"', "/f")
    gw.wine("reg", "add", LINK_KEY + r"\shell\edit\command", "/ve", "/d", "notepad.exe %1", "/f")
    before = reg_tree(LINK_KEY)
    assert reg_value(LINK_COMMAND_KEY, None) == f'"{other}" "%1"', before
    launcher = launchers(workdir / "launcher", gw.settings_ini())
    launcher.start()
    main = launcher.main_window()
    seen = [main]

    def restarted() -> dict:
        new = gw.wait_for(lambda: next((w for w in st.launcher_windows()
                                        if w["pid"] not in [s["pid"] for s in seen] and w["visible"]), None),
                          timeout=30, what="the restarted launcher's window")
        seen.append(new)
        return new

    try:
        st.click_child(link_box(online_page(main)))
        st.click_child(st.visible_child(st.dialog_window(), "Ok", "Button"))
        question = gw.wait_message_box(f'bf2:// join links are opened by "{other}" now. Open them with Gatewright '
                                       f'instead?')
        gw.click_button(question, "&Yes")
        new = restarted()
        # Only the launcher's own values changed; what they replaced is kept.
        assert reg_value(LINK_COMMAND_KEY, None).lower() == f'"{gw.win_path(launcher.exe)}" "%1"'.lower()
        assert reg_value(LINK_KEY, None) == "URL:bf2 join link"
        ticked = reg_tree(LINK_KEY)
        for below in (r"\DefaultIcon", r"\shell\edit\command"):
            key = "HKEY_CURRENT_USER" + LINK_KEY[len("HKCU"):] + below
            assert ticked[key] == before[key], key
        assert reg_value(REPLACED_LINK_KEY, "Open command") == f'"{other}" "%1"'
        assert reg_value(REPLACED_LINK_KEY, "Default") == "URL:Other Protocol"
        # Unticked, everything is as it was.
        box = link_box(online_page(new, workdir))
        assert box["checked"]
        st.click_child(box)
        st.click_child(st.visible_child(st.dialog_window(), "Ok", "Button"))
        restarted()
        assert reg_tree(LINK_KEY) == before
        assert reg_tree(REPLACED_LINK_KEY) == {}
    finally:
        for window in seen[1:]:
            st.end_process(window["pid"])
