"""The launcher on a high-DPI screen: at 192 and 144 dpi the main window and the
settings dialog keep their layout, scaled as a whole; the pictures at 192 dpi are
the skin's 200% set, pixel for pixel; the see-through outline stays exact; the
mouse finds the controls where they are drawn.

Wine takes the DPI from HKCU\\Control Panel\\Desktop LogPixels when its server
starts, so this module restarts the prefix's server for each DPI and once more at
the end, at 96 dpi, for the tests that follow."""
import subprocess
import time
from pathlib import Path

import pytest
from PIL import Image

from fakelist import ListServer
import gatewright as gw
import gwsettings as gs
import launching as ln
import layout
import mainwindow as mw
from test_servers import assert_inside_the_screen

SKIN = Path(__file__).resolve().parents[2] / "res" / "skin"
DESKTOP_KEY = r"HKCU\Control Panel\Desktop"


def restart_wine_server(dpi: int) -> None:
    gw.wine("reg", "add", DESKTOP_KEY, "/v", "LogPixels", "/t", "REG_DWORD", "/d", str(dpi), "/f")
    subprocess.run(["wineserver", "-k"], check=False, timeout=60)
    # A persistent server again, as the test script keeps one; its output goes to no
    # pipe that anyone waits on.
    subprocess.Popen(["wineserver", "-f", "-p"], stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                     stderr=subprocess.DEVNULL)
    gw.wine("cmd", "/c", "exit", check=False)


@pytest.fixture(scope="module", params=[192, 144], ids=["192dpi", "144dpi"])
def dpi(request):
    restart_wine_server(request.param)
    yield request.param
    restart_wine_server(96)


def edge(value: int, dpi: int) -> int:
    """A layout coordinate in device pixels: to the nearest, halves up."""
    return (value * dpi + 48) // 96


def device_rect(rect: tuple[int, int, int, int], dpi: int) -> tuple[int, int, int, int]:
    """A layout rectangle (left, top, width, height) on the screen, by its scaled edges."""
    left, top, width, height = rect
    return (edge(left, dpi), edge(top, dpi), edge(left + width, dpi) - edge(left, dpi),
            edge(top + height, dpi) - edge(top, dpi))


def centre(rect, dpi):
    left, top, width, height = device_rect(rect, dpi)
    return left + width // 2, top + height // 2


def crop(shot: Image.Image, window: dict, rect) -> Image.Image:
    ox, oy = window["client_origin"]
    left, top, width, height = rect
    return shot.crop((ox + left, oy + top, ox + left + width, oy + top + height))


@pytest.fixture
def game(workdir):
    game = gw.install_game(workdir / "game")
    mw.install_mods(game, mw.numbered_mods(3))
    ln.place_game(game)
    return game


def start(launchers, workdir, dpi) -> dict:
    size = tuple(edge(v, dpi) for v in layout.CLIENT)
    return launchers(workdir / "launcher", gw.settings_ini(SkipMovies=1)).start().main_window(client_size=size)


def test_the_window_is_scaled_and_a_row_and_start_work_where_they_are_drawn(workdir, launchers, game, dpi):
    window = start(launchers, workdir, dpi)
    assert window["client_size"] == [edge(v, dpi) for v in layout.CLIENT]  # 864 x 898 at 192 dpi
    gw.click_client(window, *centre(mw.ROWS[1], dpi))
    gw.click_client(window, *centre(mw.START, dpi))
    [launch] = ln.wait_launches(game, 1)
    assert launch.command_line.endswith(" +menu 1 +modPath mods/mod01 +restart 1")


def test_the_pictures_are_the_200_percent_set_and_the_outline_stays_see_through(workdir, launchers, game, dpi):
    # A backdrop larger than the window, so that every see-through pixel shows it.
    backdrop = mw.Backdrop(workdir, size=1000).show()
    try:
        desktop = Image.open(gw.screenshot(workdir / "desktop.png")).convert("RGB")
        window = start(launchers, workdir, dpi)
        ox, oy = window["client_origin"]
        spot_x, spot_y = mw.BACKGROUND_SPOT  # the background, which lights nothing
        gw.move_to(ox + edge(spot_x, dpi), oy + edge(spot_y, dpi))
        time.sleep(0.8)
        shot = Image.open(gw.screenshot(workdir / "window.png")).convert("RGB")
    finally:
        backdrop.close()
    if dpi == 192:
        # Untouched pictures show their 200% bitmap as it is.
        for name in ("IMGHEADER", "IMGCLOSE", "IMGSTART", "IMGSETTINGS", "IMGMODLISTUP"):
            rect = layout.picture_place(name)
            expected = Image.open(SKIN / f"{layout.set_name(name, 200)}.png").convert("RGB")
            assert mw.same(crop(shot, window, device_rect(rect, dpi)), expected), name
    # The outline, both ends included, in layout pixels; on the screen by its edges.
    for top, bottom, left, right in layout.OUTLINE:
        rect = device_rect((left, top, right - left + 1, bottom - top + 1), dpi)
        seen = crop(shot, window, rect)
        assert len(seen.getcolors(1 << 20)) > 1, "the backdrop's stripes lie behind"
        assert mw.same(crop(desktop, window, rect), seen), f"see-through at {rect}"
        # One device pixel further in, the window's own pixels show.
        inside = (rect[0] + rect[2], rect[1], 1, rect[3]) if left == 0 else (rect[0] - 1, rect[1], 1, rect[3])
        assert not mw.same(crop(desktop, window, inside), crop(shot, window, inside)), f"window beside {rect}"
    whole = crop(shot, window, (0, 0, *window["client_size"]))
    assert (255, 0, 255) not in {colour for _, colour in whole.getcolors(1 << 20)}, "no fuchsia is drawn"


def test_the_lamp_of_a_mod_with_players_is_drawn_at_the_screens_scale(workdir, launchers, game, dpi):
    # mod01 (row 2) has players; mod00 only a server without any.
    servers = [{"ip": "10.0.0.1", "port": 16567, "gameVariant": "mod01", "numPlayers": 12},
               {"ip": "10.0.0.2", "port": 16567, "gameVariant": "mod00", "numPlayers": 0}]
    with ListServer([servers]) as lists:
        settings = gw.settings_ini(SkipMovies=1, list_url=lists.url, show_players=1)
        size = tuple(edge(v, dpi) for v in layout.CLIENT)
        window = launchers(workdir / "launcher", settings).start().main_window(client_size=size)
        ox, oy = window["client_origin"]
        gw.move_to(ox + edge(mw.BACKGROUND_SPOT[0], dpi), oy + edge(mw.BACKGROUND_SPOT[1], dpi))
        lamps = [device_rect(layout.rect(f"imgLive{k}"), dpi) for k in (1, 2)]

        def amber_share(shot, rect) -> float:
            pixels = list(crop(shot, window, rect).getdata())
            # The lamp's lit amber and its highlight; the plate and an unlit tick are far darker.
            return sum(1 for r, g, b in pixels if r > 200 and g > 120) / len(pixels)

        def lit():
            shot = Image.open(gw.screenshot(workdir / "window.png")).convert("RGB")
            return shot if amber_share(shot, lamps[1]) > 0.3 else None

        shot = gw.wait_for(lit, timeout=20, what="row 2's lamp")
    assert amber_share(shot, lamps[0]) < 0.1, "row 1's mod has no players"
    if dpi == 192:
        expected = Image.open(SKIN / f"{layout.set_name('IMGLIVE', 200)}.png").convert("RGB")
        assert mw.same(crop(shot, window, lamps[1]), expected), "the 200% lamp, pixel for pixel"


def test_the_settings_dialog_is_scaled(workdir, launchers, game, dpi):
    window = start(launchers, workdir, dpi)
    gw.click_at(*(o + c for o, c in zip(window["client_origin"], centre(gs.SETTINGS_BUTTON, dpi))))
    size = [edge(v, dpi) for v in layout.DIALOG_CLIENT]  # 856 x 484 at 192 dpi
    dialog = gw.wait_for(lambda: next((w for w in gw.find_windows(gs.DIALOG_TITLE) if w["client_size"] == size),
                                      None), what="the scaled settings dialog")
    # Its controls sit where the layout puts them, scaled: Ok at 8, 209 (75 x 25).
    ok = next(c for c in dialog["children"] if c["text"] == "Ok")
    ox, oy = dialog["client_origin"]
    assert ok["rect"] == [ox + edge(8, dpi), oy + edge(209, dpi), ox + edge(83, dpi), oy + edge(234, dpi)]


def test_the_servers_window_and_its_players_pane_are_scaled(workdir, launchers, game, dpi):
    from fakelist import ListServer
    players = [{"name": f"Player{i}", "score": 10 - i, "team": 1 + i % 2} for i in range(6)]
    # One server of an installed mod, with its players in the list and no query port:
    # nothing is asked of it, the pane shows the list's players.
    server = {"ip": "127.0.0.1", "port": 16001, "name": "Scaled", "numPlayers": 6, "maxPlayers": 64,
              "mapName": "kharkov", "gameType": "gpm_cq", "gameVariant": "mod01", "players": players}
    with ListServer([[server]]) as listing:
        settings = gw.settings_ini(SkipMovies=1, list_url=listing.url)
        window = launchers(workdir / "launcher", settings).start().main_window(
            client_size=tuple(edge(v, dpi) for v in layout.CLIENT))
        gw.click_client(window, *centre((*mw.BACKGROUND_SPOT, 1, 1), dpi))
        gw.press_key("ctrl+f")
        # The window's layout: 860 x 620, scaled; when that is larger than the screen
        # (1280 x 1024 here: 1290 x 930 at 144 dpi and 1720 x 1240 at 192 dpi are too
        # large) it takes the screen, even where that is less than its smallest size
        # (782 x 460, scaled: 1564 x 920 at 192 dpi), and its controls give way.
        servers = gw.wait_window("Servers - all installed mods", cls="TfrmServers")
        width, height = servers["client_size"]
        frame_width = servers["rect"][2] - servers["rect"][0] - width
        frame_height = servers["rect"][3] - servers["rect"][1] - height
        assert width == min(edge(860, dpi), 1280 - frame_width)
        assert height == min(edge(620, dpi), 1024 - frame_height)
        assert_inside_the_screen(servers)
        ox, oy = servers["client_origin"]
        lists = [c for c in servers["children"] if c["class"].lower() == "syslistview32"]
        assert lists[0]["rect"][0] == ox + edge(8, dpi)
        assert lists[1]["rect"][0] == ox + edge(266, dpi)
        assert lists[1]["rect"][2] == ox + width - edge(8, dpi)
        assert lists[0]["rect"][3] < lists[1]["rect"][1], "the pane is under the list"
        headers = [c for c in servers["children"] if c["class"].lower() == "sysheader32"]
        gw.wait_for(lambda: lists_of(servers)[0]["items"], 20, what="the server listed")
        gw.click_at(headers[0]["rect"][0] + edge(120, dpi), headers[0]["rect"][3] + edge(8, dpi))
        shown = gw.wait_for(lambda: (lambda rows: rows if any(r[0] for r in rows) else None)(
            lists_of(servers)[1]["items"]), 20, what="the list's players in the pane")
        assert [r[0] for r in shown] == ["Team 1 (3)", "Player0", "Player2", "Player4",
                                         "Team 2 (3)", "Player1", "Player3", "Player5"]
        # Its rows grow with the font.
        top, bottom = lists_of(servers)[1]["item_rects"][0][1::2]
        assert bottom - top >= edge(13, dpi)


def lists_of(window: dict) -> list[dict]:
    """A window's list controls as they are now, in the order it made them."""
    now = next(w for w in gw.windows() if w["hwnd"] == window["hwnd"])
    return [c for c in now["children"] if c["class"].lower() == "syslistview32"]
