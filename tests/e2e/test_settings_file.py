"""settings.ini lives beside the executable, whatever folder the launcher starts in,
unless that folder takes no new file: then it lives in the player's profile."""
import shutil

import gatewright as gw
import gwsettings as st
import launching as ln

FIRST_START = (b"[Battlefield]\r\nFullscreen=1\r\nResolution=0\r\nSkipMovies=0\r\nUseOwnPath=0\r\nOwnPath=\r\n"
               b"UseCustomCmd=0\r\nCustomCmd=\r\n[User]\r\nUserName=\r\nUserPW=\r\n"
               b"[Launcher]\r\nAutoUpdate=1\r\nSearchInsideUTXT=1\r\n")


def probe(app, *commands, cwd):
    """Runs the settings probe copied into `app` from the working folder `cwd`."""
    exe = app / "settingsprobe.exe"
    if not exe.exists():
        shutil.copy2(gw.TOOLS / "settingsprobe.exe", exe)
    out = gw.wine(gw.win_path(exe), *commands, cwd=cwd).stdout.decode("cp1252")
    return out.splitlines()


def test_started_from_another_folder_reads_the_file_beside_the_exe(workdir):
    app, elsewhere = workdir / "app", workdir / "elsewhere"
    app.mkdir()
    elsewhere.mkdir()
    (app / "settings.ini").write_bytes(gw.settings_ini(auto_update=1, Resolution=4, CustomCmd="+mine").encode())
    decoy = gw.settings_ini(Resolution=2, CustomCmd="+decoy").encode()
    (elsewhere / "settings.ini").write_bytes(decoy)

    lines = probe(app, "get", cwd=elsewhere)
    assert lines[0].startswith("ok new "), lines
    assert "Resolution=4 " in lines[0] and "CustomCmd=+mine " in lines[0], lines
    assert (elsewhere / "settings.ini").read_bytes() == decoy


def test_first_start_from_another_folder_creates_the_file_beside_the_exe(workdir):
    app, elsewhere = workdir / "app", workdir / "elsewhere"
    app.mkdir()
    elsewhere.mkdir()
    lines = probe(app, "get", cwd=elsewhere)
    assert lines[0].startswith("ok new Fullscreen=1 Resolution=0 "), lines
    assert (app / "settings.ini").read_bytes() == FIRST_START
    assert not (elsewhere / "settings.ini").exists()


def test_a_folder_that_takes_no_new_file_puts_the_settings_in_the_profile(workdir, per_user_settings):
    app = workdir / "app"
    # Root may write anywhere here: a folder in the file's place stands for a folder
    # the player may not write.
    (app / "settings.ini").mkdir(parents=True)
    lines = probe(app, "get", cwd=workdir)
    assert lines[0].startswith("ok new Fullscreen=1 Resolution=0 "), lines
    assert (per_user_settings / "settings.ini").read_bytes() == FIRST_START
    assert sorted(p.name for p in app.iterdir()) == ["settings.ini", "settingsprobe.exe"]

    # Read from there from then on, while the exe's folder still takes no file.
    (per_user_settings / "settings.ini").write_bytes(gw.settings_ini(Resolution=5, CustomCmd="+profile").encode())
    lines = probe(app, "get", cwd=workdir)
    assert "Resolution=5 " in lines[0] and "CustomCmd=+profile " in lines[0], lines


def test_a_failed_first_start_is_tried_again_by_the_next_call(workdir, per_user_settings):
    app = workdir / "app"
    (app / "settings.ini").mkdir(parents=True)
    (per_user_settings / "settings.ini").mkdir(parents=True)
    folder = gw.per_user_settings_folder()[0] + "\\settings.ini"
    lines = probe(app, "get", "get", f"rmdir:{folder}", "get", "get", cwd=workdir)
    assert lines[0] == f"error Unable to write to {folder}", lines
    assert lines[1] == lines[0], "a failed first start keeps no instance"
    assert lines[2] == "rmdir 1"
    assert lines[3].startswith("ok new "), lines
    assert lines[4].startswith("ok same "), lines
    assert (per_user_settings / "settings.ini").read_bytes() == FIRST_START


def test_a_launcher_folder_that_became_writable_keeps_reading_the_profiles_file(workdir, launchers,
                                                                               per_user_settings):
    """Once kept in the profile, the settings stay there when the launcher's folder
    later takes a file (a start as administrator, a move): no fresh defaults beside
    the exe hide the player's account."""
    game = gw.install_game(workdir / "game")
    gw.add_mod(game, "alpha", gw.mod_desc("Alpha Assault"))
    ln.place_game(game)
    per_user_settings.mkdir(parents=True)
    kept = st.settings_with_account(b"Profile Player", b"s3cret", SkipMovies=1).encode()
    (per_user_settings / "settings.ini").write_bytes(kept)
    launcher = launchers(workdir / "launcher")  # a writable folder without settings.ini
    window = launcher.start().main_window()
    ln.click_row(window, 1)
    ln.click_start(window)
    [launch] = ln.wait_launches(game, 1)
    exe = gw.win_path(game / "bf2.exe")
    assert launch.command_line == \
        f'"{exe}" +menu 1 +modPath mods/alpha +restart 1 +playerName Profile Player +playerPassword s3cret'
    assert not (launcher.folder / "settings.ini").exists()
    assert (per_user_settings / "settings.ini").read_bytes() == kept
