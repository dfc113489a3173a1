"""The launcher's icon in the notification area, docked in a real XEMBED tray (trayer)
on the test's display: closing hides the window to it with the Alerts option on, its
double click and menu open the window again, "Quit" ends the launcher."""
import time

import pytest

import gatewright as gw
import mainwindow as mw
from tray import tray  # noqa: F401  (the fixture)

# With the option on the launcher reads the list for its alerts: a local address that
# nothing serves, so that no test reaches outside the machine.
NO_LIST = "http://127.0.0.1:9/v2/bf2/servers"
ALERTS_ON = gw.settings_ini(list_url=NO_LIST) + "Alerts=1\r\n"
# As after the first close: the balloon that tells where the window went is not shown
# again, and does not come up over the icon while a test clicks it.
ALERTS_ON_TOLD = ALERTS_ON + "TrayNoticeShown=1\r\n"


def balloons() -> list[dict]:
    """The balloons Wine draws itself at the icon."""
    return gw.find_windows(cls="tooltips_class32")


def shown_main_windows() -> list[dict]:
    return gw.find_windows(gw.TITLE, cls="TfrmMain")


def wait_hidden(launcher: gw.Launcher) -> None:
    gw.wait_for(lambda: not shown_main_windows(), timeout=10, what="the main window to be hidden")
    assert launcher.running(), "hidden, not ended"


def double_click(at: tuple[int, int]) -> None:
    gw.xdotool("mousemove", "--sync", str(at[0]), str(at[1]))
    gw.xdotool("click", "--repeat", "2", "--delay", "80", "1")


def open_menu(at: tuple[int, int]) -> list[int]:
    """Right-clicks the icon; the screen rectangle of the menu that opens."""
    gw.click_at(*at, button=3)
    return gw.wait_for(lambda: next((m["rect"] for m in gw.find_windows(cls="#32768")), None), timeout=10,
                       what="the icon's menu")


def choose_first(menu: list[int]) -> None:
    """Clicks the menu's first item, "Open Gatewright"."""
    gw.click_at(menu[0] + 20, menu[1] + 10)


def choose_last(menu: list[int]) -> None:
    """Clicks the menu's last item, "Quit"."""
    gw.click_at(menu[0] + 20, menu[3] - 10)


def start(workdir, launchers, settings: str, args: tuple[str, ...] = ()) -> gw.Launcher:
    gw.install_game(workdir / "game")
    return launchers(workdir / "launcher", settings).start(args=args)


def test_close_hides_the_window_to_the_icon_whose_double_click_opens_it(workdir, launchers, tray):
    launcher = start(workdir, launchers, ALERTS_ON)
    window = mw.MainWindow(launcher, workdir)
    icon = tray.wait_icon()
    settings = workdir / "launcher" / "settings.ini"
    assert b"TrayNoticeShown" not in settings.read_bytes()

    window.click(*mw.centre(mw.CLOSE))
    wait_hidden(launcher)
    gw.screenshot(workdir / "hidden.png")
    # The balloon that says where the window went is told once ever.
    gw.wait_for(lambda: f"[Servers]\r\nListUrl={NO_LIST}\r\nShowPlayers=0\r\nAlerts=1\r\nTrayNoticeShown=1\r\n".encode()
                in settings.read_bytes(),
                timeout=10, what="the notice to be remembered")
    balloon = gw.wait_for(balloons, timeout=10, what="the balloon at the icon")[0]["rect"]
    gw.screenshot(workdir / "notice.png")
    assert tray.icons(), "the icon stays"
    assert balloon[3] <= tray.icons()[0][1] + tray.icons()[0][3], "at the icon"
    # Wine's balloon goes by itself after some seconds. Left up, it would outlive this
    # launcher, and its end take the focus from the menu of the next test's icon; a
    # click on it moves the focus too.
    gw.wait_for(lambda: not balloons(), timeout=30, what="the balloon to go")

    double_click(icon)
    launcher.main_window(timeout=10)
    window.click(*mw.centre(mw.CLOSE))
    wait_hidden(launcher)
    assert settings.read_bytes().count(b"TrayNoticeShown") == 1


def test_the_icons_menu_opens_the_window_and_quits(workdir, launchers, tray):
    launcher = start(workdir, launchers, ALERTS_ON_TOLD)
    window = mw.MainWindow(launcher, workdir)
    icon = tray.wait_icon()
    window.click(*mw.centre(mw.CLOSE))
    wait_hidden(launcher)

    menu = open_menu(icon)
    gw.screenshot(workdir / "menu.png")
    choose_first(menu)
    launcher.main_window(timeout=10)
    gw.wait_for(lambda: not gw.find_windows(cls="#32768"), timeout=10, what="the menu to close")

    # Quit with the window shown: the icon goes with the launcher.
    choose_last(open_menu(icon))
    assert launcher.wait_exit(timeout=20) == 0
    gw.wait_for(lambda: not tray.icons(), timeout=10, what="the icon to go")


def test_with_the_option_off_no_icon_docks_and_close_ends_the_launcher(workdir, launchers, tray):
    launcher = start(workdir, launchers, gw.settings_ini())
    window = mw.MainWindow(launcher, workdir)
    # The window is up, and an icon would have docked before it was shown.
    time.sleep(1.5)
    assert tray.icons() == []
    window.click(*mw.centre(mw.CLOSE))
    assert launcher.wait_exit(timeout=20) == 0
    assert b"TrayNoticeShown" not in (workdir / "launcher" / "settings.ini").read_bytes()


@pytest.mark.parametrize("settings, hidden", [(ALERTS_ON, True), (gw.settings_ini(), False)],
                         ids=["alerts-on", "alerts-off"])
def test_the_tray_switch_starts_without_the_window_only_with_the_option_on(workdir, launchers, tray, settings,
                                                                           hidden):
    launcher = start(workdir, launchers, settings, args=("--tray",))
    if not hidden:
        launcher.main_window()
        time.sleep(1.5)
        assert tray.icons() == []
        return
    icon = tray.wait_icon()
    time.sleep(1.5)
    assert not shown_main_windows(), "no window until the player asks for it"
    assert launcher.running()
    double_click(icon)
    launcher.main_window(timeout=10)
    gw.screenshot(workdir / "opened.png")


def test_without_a_tray_the_launcher_runs_on_and_close_still_hides(workdir, launchers):
    launcher = start(workdir, launchers, ALERTS_ON)
    window = mw.MainWindow(launcher, workdir)
    window.click(*mw.centre(mw.CLOSE))
    wait_hidden(launcher)
    time.sleep(1.5)
    assert launcher.running()
    assert not gw.find_windows(gw.TITLE, cls="#32770"), "no error box"


def test_ok_in_the_settings_restarts_into_the_window_with_one_icon(workdir, launchers, tray):
    import gwsettings as st

    launcher = start(workdir, launchers, ALERTS_ON_TOLD)
    old_pid = launcher.main_window()["pid"]
    tray.wait_icon()
    dialog = st.open_settings(launcher.main_window())
    st.click_child(st.visible_child(dialog, "Ok", "Button"))
    launcher.process.wait(timeout=30)  # the old launcher ends
    new = gw.wait_for(lambda: next((w for w in st.launcher_windows() if w["pid"] != old_pid and w["visible"]),
                                   None), what="the restarted launcher's window")
    try:
        # The player pressed OK in the window: the successor shows it, with its own icon,
        # and the old one's icon went with it.
        gw.wait_for(lambda: len(tray.icons()) == 1, timeout=10, what="one icon")
        assert st.read_ini(launcher.folder / "settings.ini")[("Servers", "Alerts")] == b"1"
    finally:
        st.end_process(new["pid"])
