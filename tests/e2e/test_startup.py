import gatewright as gw


def test_window_appears_without_a_game(workdir, launchers):
    gw.set_game_key(None)
    launcher = launchers(workdir / "launcher", gw.settings_ini()).start()
    window = launcher.main_window()
    gw.screenshot(workdir / "no-game.png")
    assert window["title"] == gw.TITLE
    assert window["client_size"] == [432, 449]
    assert not gw.find_windows(cls="#32770"), "no box is expected when the game is not installed"
