import gatewright as gw
import gwsettings as st


def test_launcher_started_hidden_still_shows_its_window(workdir, launchers):
    """The restart comes through the shell with SW_HIDE; the new window must appear."""
    gw.set_game_key(None)
    launcher = launchers(workdir / "launcher", gw.settings_ini())
    pid = st.start_hidden(launcher.exe, workdir / "start.log")
    try:
        window = gw.wait_for(lambda: next((w for w in st.launcher_windows() if w["pid"] == pid), None),
                             what="the hidden-started launcher's window")
        shown = gw.wait_for(lambda: next((w for w in st.launcher_windows() if w["pid"] == pid and w["visible"]), None),
                            timeout=10, what="the window to be visible")
        gw.screenshot(workdir / "started-hidden.png")
        assert shown["hwnd"] == window["hwnd"]
    finally:
        st.end_process(pid)

