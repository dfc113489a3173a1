"""The launcher under Wine on a Linux desktop: the links box also makes Linux browsers
open bf2:// links with it (a desktop file and a mimeapps.list line, opened here with
the real xdg-open), and a mod's desktop shortcut also gets a Linux launcher.

Every test gives Wine a home of its own (HOME, from which Wine sets WINEHOMEDIR for
each process it starts, running server or not) and, where it says so, XDG folders."""
from __future__ import annotations

import os
import shlex
import stat
import subprocess
import time
from pathlib import Path

import pytest

from fakelist import ListServer, two_pages
import gatewright as gw
import gwsettings as st
import launching as ln
import mainwindow as mw
from test_join_command_line import (FOR_GAME_PORT, GAME_PORT, LINK_COMMAND_KEY, LINK_KEY, GameServer, link_box, listed, online_page,
                                    reg_value, settings_ok_and_restart, settings_with_list)
from test_player_input import SHELL_FOLDERS, choose, confirm_shortcut, desktop, open_menu  # noqa: F401 (desktop is a fixture)

MODS = [("bravo", "Bravo"), ("xpack", "Special Forces")]
OURS = "gatewright-bf2.desktop"


@pytest.fixture
def game(workdir):
    return ln.game_with_mods(workdir / "game", MODS)


@pytest.fixture
def no_link_handler():
    gw.wine("reg", "delete", LINK_KEY, "/f", check=False)
    yield
    gw.wine("reg", "delete", LINK_KEY, "/f", check=False)


@pytest.fixture(autouse=True)
def no_launcher_left_behind():
    """A launcher that xdg-open or an Exec line started is no launcher of the test's:
    one that stopped at a box must not stay for the next test to find."""
    yield
    for window in gw.message_boxes(gw.TITLE) + st.launcher_windows():
        st.end_process(window["pid"])


@pytest.fixture
def home(workdir) -> Path:
    folder = workdir / "home"
    folder.mkdir()
    return folder


def home_env(home: Path, **xdg: Path) -> dict[str, str]:
    """The environment that puts the launcher's Unix side in `home`; without XDG
    folders given, their defaults under it apply."""
    return {"HOME": str(home), **{name: str(path) for name, path in xdg.items()}}


def unset_xdg(env: dict[str, str]) -> dict[str, str]:
    """The test's environment with `env` applied, the XDG folders it does not give gone."""
    merged = {k: v for k, v in gw.wine_env().items() if k not in ("XDG_DATA_HOME", "XDG_CONFIG_HOME")}
    return {**merged, **env}


def desktop_values(path: Path) -> dict[str, str]:
    """The keys of a desktop file's [Desktop Entry] group, their values unescaped."""
    values, group = {}, None
    for line in path.read_text("utf-8").splitlines():
        if line.startswith("["):
            group = line
        elif group == "[Desktop Entry]" and "=" in line and not line.startswith("#"):
            key, value = line.split("=", 1)
            out, i = "", 0
            while i < len(value):
                if value[i] == "\\" and i + 1 < len(value):
                    out += {"s": " ", "n": "\n", "t": "\t", "r": "\r"}.get(value[i + 1], value[i + 1])
                    i += 2
                else:
                    out += value[i]
                    i += 1
            values[key.strip()] = out
    return values


def exec_arguments(value: str) -> list[str]:
    """An Exec value's arguments as the Desktop Entry rules read them: words split at
    blanks, double quotes grouping with \\ before " ` $ \\ taken literally, %% a %."""
    return [word.replace("%%", "%") for word in shlex.split(value, posix=True)]


def launcher_with_env(launchers, workdir: Path, env: dict[str, str], settings: str | None = None) -> gw.Launcher:
    launcher = launchers(workdir / "launcher", settings or gw.settings_ini())
    # The variables the test's own shell may have set must not reach the launcher.
    launcher.start(env={**env, **{k: "" for k in ("XDG_DATA_HOME", "XDG_CONFIG_HOME") if k not in env}})
    return launcher


def toggle_links(main: dict, answer: str | None = None, question: str | None = None,
                 shown: bool | None = None) -> dict:
    """Clicks the links box on the Online page (checking first that it shows `shown`,
    when given), then OK (answering the question asked, if any); the restarted
    launcher's window."""
    box = link_box(online_page(main))
    if shown is not None:
        assert box["checked"] == shown, "the links box shows the links as they are"
    st.click_child(box)
    if question is None:
        return settings_ok_and_restart(main)
    st.click_child(st.visible_child(st.dialog_window(), "Ok", "Button"))
    gw.click_button(gw.wait_message_box(question), answer)
    return gw.wait_for(lambda: next((w for w in st.launcher_windows() if w["pid"] != main["pid"] and w["visible"]),
                                    None), timeout=30, what="the restarted launcher's window")


def test_a_ticked_links_box_lets_xdg_open_join_a_server_and_unticked_leaves_nothing(workdir, launchers, game, home,
                                                                                   no_link_handler):
    env = home_env(home)
    with ListServer(two_pages([listed("10.0.0.1", "xpack")])) as lists, \
            GameServer({"hostname": "Own", "gamevariant": "bravo", "numplayers": "1", **FOR_GAME_PORT}) as server:
        launcher = launcher_with_env(launchers, workdir, env, settings_with_list(lists.url))
        main = launcher.main_window()
        new = toggle_links(main)
        try:
            desktop_file = home / ".local/share/applications" / OURS
            values = desktop_values(desktop_file)
            exe = gw.win_path(launcher.exe)
            assert {k: values[k] for k in ("Type", "Name", "NoDisplay", "MimeType")} == {
                "Type": "Application", "Name": "Gatewright join link", "NoDisplay": "true",
                "MimeType": "x-scheme-handler/bf2;"}
            prefix = os.environ["WINEPREFIX"]
            assert exec_arguments(values["Exec"]) == ["env", f"WINEPREFIX={prefix}", "/usr/lib/wine/wine64",
                                                      exe.replace("\\", "/"), "%u"]
            assert (home / ".config/mimeapps.list").read_text() == f"[Default Applications]\nx-scheme-handler/bf2={OURS}\n"
            # A Linux browser hands the link to xdg-open, which starts the launcher in its
            # prefix. On a GNOME desktop it asks GIO, which reads the Exec line as the
            # Desktop Entry rules say. (Without a desktop, Debian's xdg-open 1.1.3 takes
            # a scheme with a digit for a file name and cannot open bf2:// at all.)
            link = f"bf2://{server.ip}:{GAME_PORT}"
            with open(workdir / "xdg-open.log", "wb") as log:
                opened = subprocess.run(["xdg-open", link], env={**unset_xdg(env), "XDG_CURRENT_DESKTOP": "GNOME"},
                                        stdin=subprocess.DEVNULL, stdout=log, stderr=subprocess.STDOUT, timeout=120)
            assert opened.returncode == 0, (workdir / "xdg-open.log").read_text("latin-1")
            [launch] = ln.wait_launches(game, 1, timeout=60)
            assert launch.command_line.endswith(f" +joinServer {server.ip} +port {GAME_PORT}"), launch.command_line
            assert "+modPath mods/bravo" in launch.command_line
            # Unticked: the desktop file and the line go; the group stays.
            newer = toggle_links(new)
            st.end_process(newer["pid"])
            assert not desktop_file.exists()
            assert (home / ".config/mimeapps.list").read_text() == "[Default Applications]\n"
        finally:
            st.end_process(new["pid"])


def test_another_programs_default_is_asked_about_and_put_back(workdir, launchers, game, home, no_link_handler):
    data, config = home / "data", home / "config files"
    env = home_env(home, XDG_DATA_HOME=data, XDG_CONFIG_HOME=config)
    config.mkdir()
    before = ("# chosen by the player\r\n[Default Applications]\r\nx-scheme-handler/bf2=other-bf2.desktop;\r\n"
              "text/html=firefox.desktop\r\n\r\n[Added Associations]\r\ntext/plain=gedit.desktop;\r\n")
    (config / "mimeapps.list").write_bytes(before.encode())
    launcher = launcher_with_env(launchers, workdir, env)
    question = ('bf2:// join links are opened by "other-bf2.desktop" on Linux now. Open them with Gatewright '
                'instead?')
    seen = [launcher.main_window()]
    try:
        # No: the registry takes the links, the Linux side stays the other program's.
        seen.append(toggle_links(seen[-1], "&No", question))
        assert (config / "mimeapps.list").read_bytes() == before.encode()
        assert not (data / "applications" / OURS).exists()
        # The box shows unticked: the links are the launcher's in the registry only. An OK
        # that leaves it so asks nothing and touches neither side.
        assert not link_box(online_page(seen[-1]))["checked"]
        seen.append(settings_ok_and_restart(seen[-1]))
        assert (config / "mimeapps.list").read_bytes() == before.encode()
        assert reg_value(LINK_COMMAND_KEY, None).lower() == f'"{gw.win_path(launcher.exe)}" "%1"'.lower()
        # Ticked and OK with Yes: the Linux side follows.
        seen.append(toggle_links(seen[-1], "&Yes", question, shown=False))
        after = (config / "mimeapps.list").read_bytes().decode()
        assert after == before.replace("x-scheme-handler/bf2=other-bf2.desktop;", f"x-scheme-handler/bf2={OURS}")
        assert (data / "applications" / OURS).exists()
        # Unticked: the other program's default is back, every other line as it was.
        seen.append(toggle_links(seen[-1]))
        assert (config / "mimeapps.list").read_bytes() == before.encode()
        assert not (data / "applications" / OURS).exists()
    finally:
        for window in seen[1:]:
            st.end_process(window["pid"])


def test_a_linux_side_that_cannot_be_written_is_told_and_the_registry_keeps_the_links(workdir, launchers, game, home,
                                                                                     no_link_handler):
    # A folder where mimeapps.list should be: it can be neither read nor replaced.
    (home / ".config" / "mimeapps.list").mkdir(parents=True)
    launcher = launcher_with_env(launchers, workdir, home_env(home))
    main = launcher.main_window()
    st.click_child(link_box(online_page(main)))
    st.click_child(st.visible_child(st.dialog_window(), "Ok", "Button"))
    box = gw.wait_any_message_box(what="the Linux side's error")
    text = gw.message_box_text(box)
    assert text.startswith("bf2:// join links could not be changed for Linux browsers. "), text
    assert "mimeapps.list" in text
    gw.click_button(box, "OK")
    new = gw.wait_for(lambda: next((w for w in st.launcher_windows() if w["pid"] != main["pid"] and w["visible"]),
                                   None), timeout=30, what="the restarted launcher's window")
    try:
        assert reg_value(LINK_COMMAND_KEY, None).lower() == f'"{gw.win_path(launcher.exe)}" "%1"'.lower()
        assert (home / ".config" / "mimeapps.list").is_dir()
    finally:
        st.end_process(new["pid"])


def test_no_to_another_windows_programs_links_leaves_the_linux_side_alone(workdir, launchers, game, home,
                                                                          no_link_handler):
    other = r"C:\Other\handler.exe"
    gw.wine("reg", "add", LINK_COMMAND_KEY, "/ve", "/d", f'"{other}" "%1"', "/f")
    launcher = launcher_with_env(launchers, workdir, home_env(home))
    question = f'bf2:// join links are opened by "{other}" now. Open them with Gatewright instead?'
    new = toggle_links(launcher.main_window(), "&No", question, shown=False)
    try:
        assert reg_value(LINK_COMMAND_KEY, None) == f'"{other}" "%1"'
        assert not (home / ".config" / "mimeapps.list").exists()
        assert not (home / ".local/share/applications" / OURS).exists()
    finally:
        st.end_process(new["pid"])


def test_a_linked_mimeapps_list_stays_a_link_and_keeps_its_mode(workdir, launchers, game, home, no_link_handler):
    """Players keep their dotfiles in a folder of their own, linked into place; a file
    kept private stays private."""
    dotfiles = home / "dotfiles"
    dotfiles.mkdir()
    target = dotfiles / "mimeapps.list"
    before = "[Default Applications]\ntext/html=firefox.desktop\n"
    target.write_text(before)
    target.chmod(0o600)
    link = home / ".config" / "mimeapps.list"
    link.parent.mkdir()
    link.symlink_to(target)
    launcher = launcher_with_env(launchers, workdir, home_env(home))
    seen = [launcher.main_window()]
    try:
        for wanted in (True, False):
            seen.append(toggle_links(seen[-1], shown=not wanted))
            assert link.is_symlink() and link.resolve() == target
            text = target.read_text()
            assert (f"x-scheme-handler/bf2={OURS}" in text) == wanted, text
            assert "text/html=firefox.desktop\n" in text, text
            assert stat.S_IMODE(target.stat().st_mode) == 0o600
            assert sorted(p.name for p in dotfiles.iterdir()) == ["mimeapps.list"]
            assert sorted(p.name for p in link.parent.iterdir()) == ["mimeapps.list"]
        assert target.read_text() == before
    finally:
        for window in seen[1:]:
            st.end_process(window["pid"])


def test_a_mods_shortcut_gets_an_executable_linux_launcher_that_starts_the_mod(workdir, launchers, game, home,
                                                                              desktop):
    config, data = home / "cfg", home / "share"
    (config).mkdir()
    (config / "user-dirs.dirs").write_text('XDG_DOCUMENTS_DIR="$HOME/Docs"\nXDG_DESKTOP_DIR="$HOME/My Desk"\n')
    env = home_env(home, XDG_CONFIG_HOME=config, XDG_DATA_HOME=data)
    launcher = launcher_with_env(launchers, workdir, env)
    window = mw.MainWindow(launcher, workdir / "shots")
    window.move(*mw.BACKGROUND_SPOT, settle=0.6)
    choose(open_menu(window, 1), "Create desktop shortcut")
    on_desktop = home / "My Desk" / "gatewright-bravo.desktop"
    in_menu = data / "applications" / "gatewright-bravo.desktop"
    assert confirm_shortcut() == [gw.win_path(desktop / "Bravo.lnk"), str(on_desktop)]
    gw.wait_for(lambda: on_desktop.exists() and in_menu.exists(), 20, what="the Linux launchers")
    gw.wait_for(lambda: on_desktop.stat().st_mode & stat.S_IXUSR, 20, what="the desktop's file to be executable")
    assert (desktop / "Bravo.lnk").exists()
    assert on_desktop.read_bytes() == in_menu.read_bytes()
    values = desktop_values(on_desktop)
    assert (values["Type"], values["Name"], values["Categories"], values["Path"]) == (
        "Application", "Bravo", "Game;", str(launcher.folder))
    arguments = exec_arguments(values["Exec"])
    assert arguments[-2:] == ["--mod", "bravo"]
    assert not gw.message_boxes()
    # Run as a desktop runs it: the Exec line's words, in its Path.
    with open(workdir / "exec.log", "wb") as log:
        started = subprocess.run(arguments, cwd=values["Path"], env=unset_xdg(env), stdin=subprocess.DEVNULL,
                                 stdout=log, stderr=subprocess.STDOUT, timeout=120)
    assert started.returncode == 0
    [launch] = ln.wait_launches(game, 1, timeout=60)
    assert "+modPath mods/bravo" in launch.command_line


def test_a_windows_desktop_that_is_the_linux_one_gets_one_icon_per_shortcut(workdir, launchers, game, home,
                                                                           desktop):
    """As in a prefix that Wine made: its Desktop is a link to the player's own."""
    linux_desktop = home / "Desktop"
    linux_desktop.mkdir()
    linked = workdir / "prefix-desktop"
    linked.symlink_to(linux_desktop, target_is_directory=True)
    gw.wine("reg", "add", SHELL_FOLDERS, "/v", "Desktop", "/t", "REG_EXPAND_SZ", "/d", gw.win_path(linked), "/f")
    launcher = launcher_with_env(launchers, workdir, home_env(home))
    window = mw.MainWindow(launcher, workdir / "shots")
    window.move(*mw.BACKGROUND_SPOT, settle=0.6)
    for row, folder in ((1, "bravo"), (2, "xpack")):
        choose(open_menu(window, row), "Create desktop shortcut")
        on_desktop = linux_desktop / f"gatewright-{folder}.desktop"
        assert confirm_shortcut() == [str(on_desktop)]
        gw.wait_for(lambda: on_desktop.exists() and on_desktop.stat().st_mode & stat.S_IXUSR, 20,
                    what=f"the Linux launcher of {folder}")
        assert (home / ".local/share/applications" / on_desktop.name).read_bytes() == on_desktop.read_bytes()
    # One icon per mod: no .lnk beside the Linux launchers, and nothing else left there.
    assert sorted(p.name for p in linux_desktop.iterdir()) == ["gatewright-bravo.desktop",
                                                               "gatewright-xpack.desktop"]
