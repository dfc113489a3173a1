"""One launcher at a time: a second start of the same copy brings the running one's
window forward and ends, while --mod runs beside it as ever; and the start at login
that the settings' Online page offers with the notification area."""
from __future__ import annotations

import subprocess
from pathlib import Path

import pytest

import gatewright as gw
from test_tray import NO_LIST
import gwsettings as st
import launching as ln
from test_join_command_line import online_page, settings_ok_and_restart
from test_linux_desktop import desktop_values, exec_arguments, home_env, launcher_with_env

MODS = [("alpha", "Alpha Assault"), ("bravo", "Bravo")]
ALERTS_BOX = "Stay in the notification area and tell me when friends play"
# Under Wine the start at login is the Linux desktop's.
AUTOSTART_BOX = "Start when I log in"
RUN_KEY = r"HKCU\Software\Microsoft\Windows\CurrentVersion\Run"
WS_MINIMIZE = 0x20000000
SW_HIDE, SW_MINIMIZE = 0, 6


@pytest.fixture
def game(workdir):
    return ln.game_with_mods(workdir / "game", MODS)


@pytest.fixture(autouse=True)
def no_launcher_left_behind():
    """A successor the restart started is no launcher of the test's: it must not stay
    for the next test to find."""
    yield
    for pid in {w["pid"] for w in gw.find_windows(gw.TITLE, visible=None) + gw.message_boxes(gw.TITLE)}:
        st.end_process(pid)


def start_again(launcher: gw.Launcher, *args: str) -> subprocess.CompletedProcess:
    """Starts the launcher's exe once more and waits for that start to end."""
    return gw.wine(str(launcher.exe), *args, check=False, timeout=60)


@pytest.mark.parametrize("put_away", [SW_MINIMIZE, SW_HIDE], ids=["minimised", "hidden"])
def test_a_second_start_brings_the_running_launcher_forward_and_ends(workdir, launchers, game, put_away):
    launcher = launchers(workdir / "launcher", gw.settings_ini())
    launcher.start()
    main = launcher.main_window()
    gw.wine(str(gw.TOOLS / "showwindow.exe"), str(main["hwnd"]), str(put_away))

    def put_away_now():
        # A minimised window has no client area: it is found by its handle.
        [window] = [w for w in gw.find_windows(gw.TITLE, visible=None) if w["hwnd"] == main["hwnd"]]
        return not window["visible"] if put_away == SW_HIDE else window["style"] & WS_MINIMIZE

    gw.wait_for(put_away_now, timeout=10, what="the window put away")
    second = start_again(launcher)
    assert second.returncode == 0
    [window] = st.launcher_windows()
    assert window["hwnd"] == main["hwnd"], "no second main window"
    assert window["visible"] and not window["style"] & WS_MINIMIZE, "the running launcher's window is back"
    assert launcher.running()


def test_the_restart_after_ok_hands_the_launcher_to_its_successor(workdir, launchers, game):
    launcher = launchers(workdir / "launcher", gw.settings_ini())
    launcher.start()
    main = launcher.main_window()
    st.open_settings(main)
    successor = settings_ok_and_restart(main)
    gw.wait_for(lambda: not launcher.running(), timeout=30, what="the old launcher's end")
    # The successor holds the claim: a start now brings it forward and opens nothing.
    gw.wine(str(gw.TOOLS / "showwindow.exe"), str(successor["hwnd"]), str(SW_MINIMIZE))
    assert start_again(launcher).returncode == 0
    [window] = st.launcher_windows()
    assert window["hwnd"] == successor["hwnd"] and not window["style"] & WS_MINIMIZE


def test_the_mod_option_starts_the_game_beside_a_running_launcher(workdir, launchers, game):
    launcher = launchers(workdir / "launcher", gw.settings_ini())
    launcher.start()
    main = launcher.main_window()
    assert start_again(launcher, "--mod", "bravo").returncode == 0
    [launch] = ln.wait_launches(game, 1)
    assert "+modPath mods/bravo" in launch.command_line
    assert [w["hwnd"] for w in st.launcher_windows()] == [main["hwnd"]]


def test_copies_in_two_folders_run_side_by_side(workdir, launchers, game):
    first = launchers(workdir / "first", gw.settings_ini())
    second = launchers(workdir / "second", gw.settings_ini())
    first.start()
    first.main_window()
    second.start()
    gw.wait_for(lambda: len(st.launcher_windows()) == 2, timeout=30, what="both launchers' windows")
    assert first.running() and second.running()


# ---- the start at login ---------------------------------------------------------

@pytest.fixture
def home(workdir) -> Path:
    folder = workdir / "home"
    folder.mkdir()
    return folder


def autostart_file(home: Path) -> Path:
    return home / ".config" / "autostart" / "gatewright.desktop"


def run_value() -> str | None:
    result = gw.wine("reg", "query", RUN_KEY, "/v", "Gatewright", check=False)
    return result.stdout.decode("latin-1") if result.returncode == 0 else None


def online_boxes(dialog: dict) -> tuple[dict, dict]:
    return st.visible_child(dialog, ALERTS_BOX, "Button"), st.visible_child(dialog, AUTOSTART_BOX, "Button")


def servers_alerts(launcher: gw.Launcher) -> bytes | None:
    return st.read_ini(launcher.folder / "settings.ini").get(("Servers", "Alerts"))


def test_the_start_at_login_follows_the_boxes_and_goes_with_the_notification_area(workdir, launchers, game, home):
    # Ticked, the notification area's alerts read the list: a local one nothing serves.
    launcher = launcher_with_env(launchers, workdir, home_env(home), gw.settings_ini(list_url=NO_LIST))
    main = launcher.main_window()
    alerts, autostart = online_boxes(online_page(main))
    assert not alerts["checked"] and not autostart["checked"]
    assert not autostart["enabled"], "the start at login goes with the notification area"
    st.click_child(alerts)
    st.click_child(online_boxes(st.dialog_window())[1])
    main = settings_ok_and_restart(main)

    entry = autostart_file(home)
    values = desktop_values(entry)
    exe = gw.win_path(launcher.exe).replace("\\", "/")
    assert exec_arguments(values["Exec"])[-2:] == [exe, "--tray"]
    assert values["X-Gatewright-Exe"] == gw.win_path(launcher.exe)
    assert servers_alerts(launcher) == b"1"
    assert run_value() is None, "under Wine the Run key is left alone"

    alerts, autostart = online_boxes(online_page(main))
    assert alerts["checked"] and autostart["checked"] and autostart["enabled"], "the boxes show what is there"
    st.click_child(alerts)
    settings_ok_and_restart(main)
    assert not entry.exists(), "unticking the notification area removes the start at login"
    assert servers_alerts(launcher) == b"0"


def test_an_entry_that_is_not_the_launchers_is_left_alone(workdir, launchers, game, home):
    entry = autostart_file(home)
    entry.parent.mkdir(parents=True)
    foreign = "[Desktop Entry]\nType=Application\nName=Other\nExec=other --start\n"
    entry.write_text(foreign)
    launcher = launcher_with_env(launchers, workdir, home_env(home), gw.settings_ini(list_url=NO_LIST) + "Alerts=1\r\n")
    main = launcher.main_window()
    alerts, autostart = online_boxes(online_page(main))
    assert alerts["checked"] and not autostart["checked"], "another program's entry is not the launcher's"
    st.click_child(autostart)
    st.click_child(st.visible_child(st.dialog_window(), "Ok", "Button"))
    question = f'"{entry}" starts something else when you log in. Start Gatewright instead?'
    gw.click_button(gw.wait_message_box(question), "&No")
    main = gw.wait_for(lambda: next((w for w in st.launcher_windows() if w["pid"] != main["pid"] and w["visible"]),
                                    None), timeout=30, what="the restarted launcher's window")
    assert entry.read_text() == foreign
    # Unticking the notification area leaves it as well.
    st.click_child(online_boxes(online_page(main))[0])
    settings_ok_and_restart(main)
    assert entry.read_text() == foreign
