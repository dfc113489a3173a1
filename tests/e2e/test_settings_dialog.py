import subprocess
import time
from pathlib import Path

import pytest

import gatewright as gw
import gwsettings as st
import launching as ln
import mainwindow as mw
import layout


@pytest.fixture(autouse=True)
def pointer_and_focus_back():
    """These tests click and type into windows that then go away; later tests expect
    the pointer and the keyboard focus as the display started."""
    yield
    st.reset_pointer_and_focus()


def test_launcher_started_hidden_still_shows_its_window(workdir, launchers):
    """The restart comes through the shell with SW_HIDE; the new window must appear."""
    gw.install_game(workdir / "game")  # no mods: an empty list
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



def main_window_of(launcher: gw.Launcher) -> dict:
    return next(w for w in st.launcher_windows() if w["pid"] == launcher.main_window()["pid"])


def test_settings_button_opens_the_dialog_and_cancel_closes_it(workdir, launchers):
    gw.install_game(workdir / "game")  # no mods: an empty list
    launcher = launchers(workdir / "launcher", gw.settings_ini())
    launcher.start()
    main = launcher.main_window()
    ini_before = (launcher.folder / "settings.ini").read_bytes()

    dialog = st.open_settings(main)
    assert not main_window_of(launcher)["enabled"], "the main window is disabled while the dialog is open"
    assert dialog["title"] == "Settings"
    # Centred over the main window.
    main_centre = [(main["rect"][0] + main["rect"][2]) // 2, (main["rect"][1] + main["rect"][3]) // 2]
    dialog_centre = [(dialog["rect"][0] + dialog["rect"][2]) // 2, (dialog["rect"][1] + dialog["rect"][3]) // 2]
    assert abs(main_centre[0] - dialog_centre[0]) <= 1 and abs(main_centre[1] - dialog_centre[1]) <= 1
    time.sleep(0.5)
    gw.screenshot(workdir / "page-about.png")
    assert st.visible_child(dialog, f"Gatewright v{st.VERSION}", "Static")

    dialog = st.show_page(dialog, "Battlefield 2")
    gw.screenshot(workdir / "page-battlefield2.png")
    assert st.visible_child(dialog, "Fullscreen", "Button")
    dialog = st.show_page(dialog, "Misc")
    gw.screenshot(workdir / "page-misc.png")
    st.type_into(st.visible_child(dialog, cls="Edit", index=0), "typed name")

    # Enter and Escape have no effect of their own, wherever the focus is.
    for key in ("Return", "Escape"):
        gw.press_key(key)
        time.sleep(0.5)
        assert st.dialog_window(), f"{key} must not close the dialog"
    assert not gw.message_boxes()
    assert not main_window_of(launcher)["enabled"]

    st.click_child(st.visible_child(dialog, "Cancel", "Button"))
    gw.wait_for(lambda: st.dialog_window() is None, what="the dialog to close")
    gw.wait_for(lambda: main_window_of(launcher)["enabled"], what="the main window to be enabled again")
    assert (launcher.folder / "settings.ini").read_bytes() == ini_before, "Cancel writes nothing"
    assert launcher.running()

    # The next showing keeps the page last shown.
    dialog = st.open_settings(main_window_of(launcher))
    assert st.visible_child(dialog, "EA/BF2 Password", "Button")
    assert not main_window_of(launcher)["enabled"]
    # The close command (what the close box sends; Alt+F4 here, as without a window
    # manager Wine draws no caption bar) does what Cancel does.
    gw.press_key("alt+F4")
    gw.wait_for(lambda: st.dialog_window() is None, what="the dialog to close by its close box")
    gw.wait_for(lambda: main_window_of(launcher)["enabled"], what="the main window to be enabled again")
    assert (launcher.folder / "settings.ini").read_bytes() == ini_before


def browse(dialog: dict, path: str | None) -> None:
    """Clicks the "..." button and answers its open-file dialog: types the path and
    confirms, or cancels when `path` is None."""
    earlier = {w["hwnd"] for w in gw.find_windows("Executable Path", visible=None)}
    st.click_child(st.visible_child(dialog, "...", "Button"))
    box = gw.wait_for(lambda: next((w for w in gw.find_windows("Executable Path") if w["hwnd"] not in earlier), None),
                      timeout=60, what="the file chooser")
    assert box["class"] == "#32770"
    time.sleep(1)
    # Buttons are clicked rather than keys pressed: a key that arrives after the
    # chooser has gone would reach the dialog's focused "..." button.
    if path is not None:
        gw.xdotool("type", "--delay", "20", path)
        time.sleep(0.5)
    button = "Open" if path is not None else "Cancel"
    st.click_child(next(c for c in box["children"] if c["text"].replace("&", "") == button and c["visible"]))
    gw.wait_for(lambda: not any(w["hwnd"] == box["hwnd"] for w in gw.find_windows("Executable Path")),
                what="the file chooser to close")
    # The dialog takes input again only once the chooser's modal loop has ended;
    # under Wine without a window manager the first click after that is lost, so
    # one is spent on an empty spot of the dialog.
    gw.wait_for(lambda: st.dialog_window()["enabled"], what="the dialog to be enabled again")
    time.sleep(1)
    gw.click_client(dialog, 420, 230)
    time.sleep(0.5)


def test_ok_writes_the_settings_and_restarts_the_launcher(workdir, launchers):
    gw.install_game(workdir / "game")  # no mods: an empty list
    launcher = launchers(workdir / "launcher", gw.settings_ini())
    # The chooser opens in the working folder, the launcher's own here.
    own_exe = launcher.folder / "bf2own.exe"
    own_exe.write_bytes(b"MZ")
    launcher.start()
    old_pid = launcher.main_window()["pid"]
    dialog = st.open_settings(launcher.main_window())

    dialog = st.show_page(dialog, "Battlefield 2")
    for box in ("Fullscreen", "Skip Movies", "Own Path", "Custom Parameters"):
        st.click_child(st.visible_child(dialog, box, "Button"))
    dialog = st.dialog_window()
    # The size list, enabled now that the game runs in a window: the fifth size.
    st.pick_from_list(st.visible_child(dialog, cls="ComboBox"), index=4, count=7)
    browse(dialog, "bf2own")  # the chooser adds the extension
    st.type_into(st.visible_child(dialog, cls="Edit", index=1), "+multi 1 +szx 800")
    time.sleep(0.3)
    gw.screenshot(workdir / "page-battlefield2-changed.png")

    dialog = st.show_page(dialog, "Misc")
    st.type_into(st.visible_child(dialog, cls="Edit", index=0), "Kestrel Ash")
    st.type_into(st.visible_child(dialog, cls="Edit", index=1), "pw 123!")
    st.click_child(st.visible_child(dialog, "Search utxt files for MODDESC", "Button"))
    time.sleep(0.3)
    gw.screenshot(workdir / "page-misc-changed.png")

    st.click_child(st.visible_child(dialog, "Ok", "Button"))
    launcher.process.wait(timeout=30)  # the old launcher ends
    new = gw.wait_for(lambda: next((w for w in st.launcher_windows() if w["pid"] != old_pid and w["visible"]),
                                   None), what="the restarted launcher's window")
    try:
        gw.screenshot(workdir / "restarted.png")
        values = st.read_ini(launcher.folder / "settings.ini")
        assert {k: v for k, v in values.items() if k[0] != "User"} == {
            ("Battlefield", "Fullscreen"): b"0",
            ("Battlefield", "Resolution"): b"4",
            ("Battlefield", "SkipMovies"): b"1",
            ("Battlefield", "UseOwnPath"): b"1",
            ("Battlefield", "OwnPath"): gw.win_path(own_exe).encode("cp1252"),
            ("Battlefield", "UseCustomCmd"): b"1",
            ("Battlefield", "CustomCmd"): b"+multi 1 +szx 800",
            ("Launcher", "AutoUpdate"): b"0",
            ("Launcher", "SearchInsideUTXT"): b"0",
            ("Servers", "ShowPlayers"): b"0",  # as the test's file had it: the box was left alone
        }
        assert st.decrypt_credential(values[("User", "UserName")]) == b"Kestrel Ash"
        assert st.decrypt_credential(values[("User", "UserPW")]) == b"pw 123!"
        assert new["enabled"]
        assert st.dialog_window() is None
    finally:
        st.end_process(new["pid"])


def test_after_ok_the_old_window_goes_once_the_new_one_shows(workdir, launchers):
    """Between OK and the restarted launcher's window there is always a launcher
    window on the screen, and two of them only for a moment."""
    gw.install_game(workdir / "game")
    launcher = launchers(workdir / "launcher", gw.settings_ini()).start()
    old_pid = launcher.main_window()["pid"]
    dialog = st.open_settings(launcher.main_window())
    left, top, right, bottom = st.visible_child(dialog, "Ok", "Button")["rect"]
    gw.move_to((left + right) // 2, (top + bottom) // 2)
    time.sleep(0.3)
    assert mw.shown_x_windows() == 1
    gw.xdotool("click", "1")
    timeline = mw.on_screen_timeline(6)
    new = gw.wait_for(lambda: next((w for w in st.launcher_windows() if w["pid"] != old_pid and w["visible"]),
                                   None), what="the restarted launcher's window")
    try:
        assert not launcher.running()
        both = sum(later - at for (at, count), (later, _) in zip(timeline, timeline[1:]) if count >= 2)
        # The longest stretch without a launcher window, from one look to the next.
        gaps, since = [0.0], None
        for at, count in timeline:
            if count == 0 and since is None:
                since = at
            elif count > 0 and since is not None:
                gaps.append(at - since)
                since = None
        assert since is None, "no launcher window at the end"
        assert timeline[-1][1] == 1
        assert both <= 0.2, f"two launcher windows for {both:.2f} s"
        assert max(gaps) <= 0.5, f"no launcher window for {max(gaps):.2f} s"
    finally:
        st.end_process(new["pid"])


def test_the_restarted_launcher_starts_the_game_with_the_new_settings(workdir, launchers):
    game = gw.install_game(workdir / "game")
    gw.add_mod(game, "alpha", gw.mod_desc("Alpha Assault"))
    ln.place_game(game)
    launcher = launchers(workdir / "launcher", gw.settings_ini(Fullscreen=1, Resolution=1)).start()
    old_pid = launcher.main_window()["pid"]
    dialog = st.open_settings(launcher.main_window())
    dialog = st.show_page(dialog, "Battlefield 2")
    for box in ("Fullscreen", "Skip Movies"):
        st.click_child(st.visible_child(dialog, box, "Button"))
    st.click_child(st.visible_child(st.dialog_window(), "Ok", "Button"))
    launcher.process.wait(timeout=30)
    new = gw.wait_for(lambda: next((w for w in st.launcher_windows() if w["pid"] != old_pid and w["visible"]),
                                   None), what="the restarted launcher's window")
    try:
        ln.click_row(new, 1)
        ln.click_start(new)
        [launch] = ln.wait_launches(game, 1)
        exe = gw.win_path(game / "bf2.exe")
        assert launch == ln.Launch(f'"{exe}" +menu 1 +modPath mods/alpha +fullscreen 0 +szx 800 +szy 600 +restart 1',
                                   gw.win_path(game))
    finally:
        st.end_process(new["pid"])


def unix_environment_of(windows_exe: Path) -> dict[str, str]:
    """The environment of the running Wine process of an exe (found by its path)."""
    for proc in Path("/proc").iterdir():
        try:
            if str(windows_exe.name).encode() in (proc / "cmdline").read_bytes() and \
                    gw.win_path(windows_exe.parent).encode() in (proc / "cmdline").read_bytes():
                entries = (proc / "environ").read_bytes().split(b"\0")
                return dict(e.decode("latin-1").split("=", 1) for e in entries if b"=" in e)
        except OSError:
            continue
    return {}


def test_an_account_saved_under_code_page_932_reaches_the_game_after_the_restart(workdir, launchers):
    """Under the double-byte code page 932 the profile functions change byte pairs that
    are no character there. The values that code page 1252 stores for this name and
    password hold such pairs; under 932 the launcher stores values that read back, and
    the restarted launcher, under 932 as well, hands the game the account as typed."""
    game = gw.install_game(workdir / "game")
    gw.add_mod(game, "alpha", gw.mod_desc("Alpha Assault"))
    ln.place_game(game)
    japanese = {"LC_ALL": "ja_JP.UTF-8"}
    launcher = launchers(workdir / "launcher", gw.settings_ini()).start(env=japanese)
    old_pid = launcher.main_window()["pid"]
    dialog = st.show_page(st.open_settings(launcher.main_window()), "Misc")
    st.type_into(st.visible_child(dialog, cls="Edit", index=0), "Tokyo Drift")
    st.type_into(st.visible_child(dialog, cls="Edit", index=1), "S4mur41!")
    st.click_child(st.visible_child(dialog, "Ok", "Button"))
    launcher.process.wait(timeout=30)
    new = gw.wait_for(lambda: next((w for w in st.launcher_windows() if w["pid"] != old_pid and w["visible"]),
                                   None), what="the restarted launcher's window")
    try:
        # The restart came through the shell: it runs under the same locale.
        assert unix_environment_of(launcher.exe).get("LC_ALL") == "ja_JP.UTF-8"
        values = st.read_ini(launcher.folder / "settings.ini")
        for key, text in (("UserName", b"Tokyo Drift"), ("UserPW", b"S4mur41!")):
            value = values[("User", key)]
            # Characters of code page 932 throughout (Python's codec, not Wine's), or the
            # ASCII line-safe form.
            assert value.decode("cp932").encode("cp932") == value, value
            assert st.decrypt_credential(value) == text
        ln.click_row(new, 1)
        ln.click_start(new)
        [launch] = ln.wait_launches(game, 1)
        exe = gw.win_path(game / "bf2.exe")
        assert launch.command_line == \
            f'"{exe}" +menu 1 +modPath mods/alpha +playerName Tokyo Drift +playerPassword S4mur41!'
    finally:
        st.end_process(new["pid"])


def test_a_launcher_in_a_folder_it_may_not_write_keeps_its_settings_in_the_profile(workdir, launchers,
                                                                                   per_user_settings):
    game = gw.install_game(workdir / "game")
    gw.add_mod(game, "alpha", gw.mod_desc("Alpha Assault"))
    ln.place_game(game)
    # A first start asks the update server and reads the server list: the launcher
    # built for the tests asks local addresses, where nothing answers.
    launcher = ln.update_launcher(launchers, workdir / "launcher", None)
    # A folder in the file's place: the launcher's folder takes no settings.ini.
    (launcher.folder / "settings.ini").mkdir()
    launcher.start()
    main = launcher.main_window(timeout=30)
    assert gw.message_boxes() == [], "no error box"
    ini = per_user_settings / "settings.ini"
    assert ini.read_bytes() == (b"[Battlefield]\r\nFullscreen=1\r\nResolution=0\r\nSkipMovies=0\r\nUseOwnPath=0\r\n"
                                b"OwnPath=\r\nUseCustomCmd=0\r\nCustomCmd=\r\n[User]\r\nUserName=\r\nUserPW=\r\n"
                                b"[Launcher]\r\nAutoUpdate=1\r\nSearchInsideUTXT=1\r\n")

    dialog = st.show_page(st.open_settings(main), "Battlefield 2")
    for box in ("Fullscreen", "Skip Movies"):
        st.click_child(st.visible_child(dialog, box, "Button"))
    dialog = st.show_page(st.dialog_window(), "Misc")
    st.click_child(st.visible_child(dialog, "Check for updates on startup", "Button"))
    st.click_child(st.visible_child(st.dialog_window(), "Ok", "Button"))
    launcher.process.wait(timeout=30)
    new = gw.wait_for(lambda: next((w for w in st.launcher_windows() if w["pid"] != main["pid"] and w["visible"]),
                                   None), what="the restarted launcher's window")
    try:
        values = st.read_ini(ini)
        assert (values[("Battlefield", "Fullscreen")], values[("Battlefield", "SkipMovies")],
                values[("Launcher", "AutoUpdate")]) == (b"0", b"1", b"0")
        assert (launcher.folder / "settings.ini").is_dir()
        assert gw.message_boxes() == []
        # The restarted launcher starts the game with what it read from the profile.
        ln.click_row(new, 1)
        ln.click_start(new)
        [launch] = ln.wait_launches(game, 1)
        exe = gw.win_path(game / "bf2.exe")
        assert launch.command_line == f'"{exe}" +menu 1 +modPath mods/alpha +fullscreen 0 +szx 640 +szy 480 +restart 1'
    finally:
        st.end_process(new["pid"])


def test_a_settings_file_that_cannot_be_written_keeps_the_dialog_open(workdir, launchers):
    gw.install_game(workdir / "game")  # no mods: an empty list
    launcher = launchers(workdir / "launcher", gw.settings_ini())
    launcher.start()
    dialog = st.open_settings(launcher.main_window())
    # The settings were read when the dialog opened; now a folder takes the file's place.
    ini = launcher.folder / "settings.ini"
    ini.unlink()
    ini.mkdir()

    st.click_child(st.visible_child(dialog, "Ok", "Button"))
    box = gw.wait_for(lambda: next(iter(gw.message_boxes()), None), what="the error box")
    gw.screenshot(workdir / "write-error.png")
    assert box["title"] == gw.TITLE
    assert gw.message_box_text(box).lower() == f"Unable to write to {gw.win_path(ini)}.".lower()
    gw.press_key("Return")
    gw.wait_for(lambda: not gw.message_boxes(), what="the error box to close")
    time.sleep(1)
    assert launcher.running(), "no restart: the launcher goes on"
    assert st.dialog_window() is not None, "the dialog stays open"
    assert [w["pid"] for w in st.launcher_windows()] == [launcher.main_window()["pid"]], "no second launcher"
    assert not launcher.main_window()["enabled"]


@pytest.fixture
def small_disk(workdir):
    """A file system of its own, just large enough for the launcher and its settings,
    which the test fills; None where this machine lets no test mount one."""
    folder = workdir / "small disk"
    folder.mkdir()
    size = gw.EXE.stat().st_size + 256 * 1024
    mounted = subprocess.run(["mount", "-t", "tmpfs", "-o", f"size={size}", "tmpfs", str(folder)],
                             stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL).returncode == 0
    if not mounted:
        pytest.skip("no small file system can be mounted here (mount needs root)")
    yield folder
    # The launchers on it have ended by now (the launchers fixture is set up later, so
    # it ends first); a lazy unmount frees it even if one is left.
    subprocess.run(["umount", "-l", str(folder)], check=False)


def fill(folder: Path) -> Path:
    """Fills the file system of `folder` to its last byte; the filler file."""
    filler = folder / "filler"
    with open(filler, "wb", buffering=0) as out:
        try:
            while out.write(b"\0" * 4096):
                pass
        except OSError:  # no space left
            pass
    return filler


def test_a_full_disk_keeps_the_old_settings_file_whole_and_tells_it(workdir, small_disk, launchers):
    gw.install_game(workdir / "game")  # no mods: an empty list
    friends = "".join(f"{i}=Friend number {i}\r\n" for i in range(1, 10))
    before = (gw.settings_ini() + "[Friends]\r\n" + friends).encode("cp1252")
    launcher = launchers(small_disk / "launcher", before.decode("cp1252"))
    main = launcher.start().main_window()
    ini = launcher.folder / "settings.ini"
    dialog = st.show_page(st.open_settings(main), "Misc")
    st.type_into(st.visible_child(dialog, cls="Edit", index=0), "New Name")
    filler = fill(small_disk)

    st.click_child(st.visible_child(st.dialog_window(), "Ok", "Button"))
    box = gw.wait_for(lambda: next(iter(gw.message_boxes()), None), what="the error box")
    gw.screenshot(workdir / "full-disk.png")
    assert gw.message_box_text(box).lower() == f"Unable to write to {gw.win_path(ini)}.".lower()
    assert ini.read_bytes() == before, "the old file stays whole"
    assert sorted(p.name for p in launcher.folder.iterdir() if p.name != "wine-output.log") == [
        "Gatewright.exe", "settings.ini"], "no half-written file is left beside it"
    gw.press_key("Return")
    gw.wait_for(lambda: not gw.message_boxes(), what="the error box to close")
    assert st.dialog_window() is not None, "the dialog stays open"

    # With room again, the next OK saves the new name and keeps the friends.
    filler.unlink()
    st.click_child(st.visible_child(st.dialog_window(), "Ok", "Button"))
    new = gw.wait_for(lambda: next((w for w in st.launcher_windows() if w["pid"] != main["pid"] and w["visible"]),
                                   None), timeout=30, what="the restarted launcher's window")
    try:
        after = ini.read_bytes()
        assert after.endswith(b"[Friends]\r\n" + friends.encode()), after
        assert b"UserName=\r\n" not in after, after
    finally:
        st.end_process(new["pid"])


def test_start_after_a_failed_save_sends_the_account_as_it_was(workdir, launchers):
    """The stored form of the account typed before a failed Ok must not reach the
    values in memory: Start would hand the game cipher text as the player's name."""
    game = gw.install_game(workdir / "game")
    gw.add_mod(game, "alpha", gw.mod_desc("Alpha Assault"))
    ln.place_game(game)
    launcher = launchers(workdir / "launcher", st.settings_with_account(b"Old Name", b"old pw"))
    main = launcher.start().main_window()
    dialog = st.show_page(st.open_settings(main), "Misc")
    st.type_into(st.visible_child(dialog, cls="Edit", index=0), "New Name")
    st.type_into(st.visible_child(dialog, cls="Edit", index=1), "new pw")
    ini = launcher.folder / "settings.ini"
    ini.unlink()
    ini.mkdir()
    st.click_child(st.visible_child(st.dialog_window(), "Ok", "Button"))
    box = gw.wait_for(lambda: next(iter(gw.message_boxes()), None), what="the error box")
    assert gw.message_box_text(box).lower() == f"Unable to write to {gw.win_path(ini)}.".lower()
    gw.press_key("Return")
    gw.wait_for(lambda: not gw.message_boxes(), what="the error box to close")
    st.click_child(st.visible_child(st.dialog_window(), "Cancel", "Button"))
    gw.wait_for(lambda: st.dialog_window() is None, what="the dialog to close")
    main = gw.wait_for(lambda: (w := launcher.main_window())["enabled"] and w, what="the main window enabled")
    ln.click_row(main, 1)
    ln.click_start(main)
    [launch] = ln.wait_launches(game, 1)
    exe = gw.win_path(game / "bf2.exe")
    assert launch.command_line == f'"{exe}" +menu 1 +modPath mods/alpha +playerName Old Name +playerPassword old pw'


def test_about_page_links_open_their_addresses(workdir, launchers):
    urls = st.build_constants()
    gw.install_game(workdir / "game")  # no mods: an empty list
    launcher = launchers(workdir / "launcher", gw.settings_ini())
    launcher.start()
    with gw.BrowserRecorder(workdir / "browser") as browser:
        dialog = st.open_settings(launcher.main_window())
        pictures = {(c["rect"][2] - c["rect"][0], c["rect"][3] - c["rect"][1]): c
                    for c in dialog["children"] if c["visible"] and c["class"] == "Static" and not c["text"]}
        targets = [
            (st.visible_child(dialog, urls["GATEWRIGHT_COMMUNITY_SITE_URL"], "Static"),
             urls["GATEWRIGHT_COMMUNITY_SITE_URL"]),
            (st.visible_child(dialog, urls["GATEWRIGHT_PROJECT_SITE_TEXT"], "Static"),
             urls["GATEWRIGHT_PROJECT_SITE_URL"]),
            (pictures[layout.PICTURES["IMGPAYPAL"]], urls["GATEWRIGHT_DONATION_URL"]),
            (pictures[layout.PICTURES["IMAGE1"]], urls["GATEWRIGHT_LICENCE_URL"]),
        ]
        for count, (control, url) in enumerate(targets, start=1):
            st.click_child(control)
            gw.wait_for(lambda: len(browser.addresses()) >= count, what=f"the browser to get {url}")
            # The browser hand-off adds a slash to a bare host name.
            assert browser.addresses()[-1].rstrip("/") == url.rstrip("/")
        # A click on the logo or a plain label opens nothing; the dialog stays open.
        st.click_child(pictures[layout.PICTURES["IMGABOUT"]])
        st.click_child(st.visible_child(dialog, f"Gatewright v{st.VERSION}", "Static"))
        time.sleep(2)
        assert len(browser.addresses()) == 4
        assert st.dialog_window() is not None
