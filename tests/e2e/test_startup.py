import time

import gatewright as gw


def test_window_appears_without_a_game_once_the_question_is_answered_no(workdir, launchers):
    gw.set_game_key(None)
    launcher = launchers(workdir / "launcher", gw.settings_ini()).start()
    question = gw.wait_message_box(gw.GAME_QUESTION)
    assert not [w for w in gw.find_windows(gw.TITLE) if w["client_size"] == gw.MAIN_CLIENT], \
        "the question comes before the window"
    gw.click_button(question, "&No")
    window = launcher.main_window()
    time.sleep(1.5)
    gw.screenshot(workdir / "no-game.png")
    assert window["title"] == gw.TITLE
    assert window["client_size"] == gw.MAIN_CLIENT
    assert not gw.find_windows(cls="#32770"), "asked once"
    assert b"GameDir" not in (workdir / "launcher" / "settings.ini").read_bytes()


def error_boxes() -> list[dict]:
    return gw.find_windows(gw.TITLE, cls="#32770")


def test_missing_mods_folder_shows_one_error_box_then_the_window(workdir, launchers):
    game = workdir / "game"
    game.mkdir()  # installed, but its mods folder is gone
    (game / "bf2.exe").write_bytes(b"")  # without it the folder would be no game at all
    gw.set_game_key({"InstallDir": ("REG_SZ", gw.win_path(game)), "Language": ("REG_SZ", "english")})
    launcher = launchers(workdir / "launcher", gw.settings_ini()).start()

    box = gw.wait_for(lambda: next(iter(error_boxes()), None), what="the error box")
    gw.screenshot(workdir / "missing-mods-folder.png")
    expected = f'The Battlefield 2 mods folder "{gw.win_path(game)}\\mods" was not found.'
    assert box["title"] == gw.TITLE
    assert gw.message_box_text(box) == expected
    assert [b["hwnd"] for b in error_boxes()] == [box["hwnd"]]
    assert not [w for w in gw.find_windows(gw.TITLE) if w["client_size"] == gw.MAIN_CLIENT], \
        "the main window becomes visible only after the box is closed"

    gw.press_key("Return")
    window = launcher.main_window()
    time.sleep(1.5)
    assert not error_boxes(), "one box only"
    assert launcher.running()
    assert gw.find_windows(gw.TITLE, cls=window["class"]), "the main window stays"


def test_registered_game_with_mods_starts_without_a_box(workdir, launchers):
    game = gw.install_game(workdir / "game")
    for folder, title in [("gamma", "Gamma"), ("alpha", "Alpha"), ("Beta", "Beta")]:
        gw.add_mod(game, folder, gw.mod_desc(title))
    launcher = launchers(workdir / "launcher", gw.settings_ini()).start()
    launcher.main_window()
    time.sleep(1.5)
    gw.screenshot(workdir / "three-mods.png")
    assert not gw.find_windows(cls="#32770")
    assert launcher.running()
