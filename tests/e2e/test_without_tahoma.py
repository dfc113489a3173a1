"""The launcher in a prefix without Tahoma, as a fresh Wine prefix is: the dialogs get
a wider face from the system, and every window still lies inside the screen and every
label shows its whole text, at 96, 144 and 192 dpi.

The prefix's Tahoma files are set aside for this module and put back after it; each
program reads the fonts when it starts. A label is read back by measuring its text
with tools/textwidth.exe in the launcher's font (Tahoma, 11 pixels at 96 dpi, the face
the system gives for it here) against the control's width."""
import shutil
import time
from pathlib import Path

import pytest
from PIL import Image

import gatewright as gw
import gwsettings as st
import launching as ln
import layout
import mainwindow as mw
from test_high_dpi import edge, restart_wine_server
from test_long_paths import long_path
from test_players_pane import has_players, pane
from test_servers import MODS, child, click_middle, first_row, game, list_server, servers  # noqa: F401
from test_servers import assert_inside_the_screen
from test_servers import settings as servers_settings
from test_servers import wait_status

FONT_FACE = "Tahoma"
FONT_HEIGHT = 11  # the dialogs' character height in layout pixels
MESSAGE_FONT = "@message"  # the system's font of message boxes, for textwidth.exe
TAHOMA_FILES = ("tahoma.ttf", "tahomabd.ttf")
# What a control needs beside its text, in layout pixels: a check box its box and the
# space after it, a push button its edges.
CHECK_BOX_ROOM = 17
BUTTON_ROOM = 6
SETTINGS_CLASS = "TfrmSettings"
PAGES = ["About", "Battlefield 2", "Misc", "Online"]


@pytest.fixture(scope="module")
def without_tahoma():
    fonts = Path(gw.wine_env()["WINEPREFIX"]) / "drive_c" / "windows" / "Fonts"
    aside = fonts.parent.parent.parent / "fonts-set-aside"
    aside.mkdir(exist_ok=True)
    # A run cut short left them aside: they go back first.
    for name in TAHOMA_FILES:
        if (aside / name).exists() and not (fonts / name).exists():
            shutil.move(aside / name, fonts / name)
    moved = []
    try:
        for name in TAHOMA_FILES:
            if (fonts / name).exists():
                shutil.move(fonts / name, aside / name)
                moved.append(name)
        face = gw.wine(str(gw.TOOLS / "textwidth.exe"), FONT_FACE, "11", "plain").stdout.decode().split("\n")[0]
        assert face != FONT_FACE, "the system still has Tahoma"
        yield face
    finally:
        for name in moved:
            shutil.move(aside / name, fonts / name)


@pytest.fixture(scope="module", params=[96, 144, 192], ids=["96dpi", "144dpi", "192dpi"])
def dpi(request, without_tahoma):
    if request.param != 96:
        restart_wine_server(request.param)
    yield request.param
    if request.param != 96:
        restart_wine_server(96)


@pytest.fixture(autouse=True)
def pointer_and_focus_back():
    yield
    st.reset_pointer_and_focus()


def measure(texts: list[str], dpi: int, bold: bool = False, height: int = FONT_HEIGHT,
            face: str = FONT_FACE) -> tuple[int, dict[str, int]]:
    """The line height and each text's width, in device pixels, in the launcher's font
    of that character height (layout pixels) at `dpi`, or in the message boxes' font
    when `face` is MESSAGE_FONT."""
    # The character height scaled as the launcher scales it: to the nearest pixel.
    scaled = (height * dpi + 48) // 96
    out = gw.wine(str(gw.TOOLS / "textwidth.exe"), face, str(scaled), "bold" if bold else "plain",
                  *texts).stdout.decode("cp1252").split("\n")
    return int(out[1]), dict(zip(texts, (int(v) for v in out[2:2 + len(texts)])))


def text_widths(texts: list[str], dpi: int, bold: bool = False) -> dict[str, int]:
    """Each text's width in device pixels in the launcher's font at `dpi`."""
    return measure(texts, dpi, bold)[1]


def lines_needed(text: str, width: int, dpi: int, bold: bool = False,
                 height: int = FONT_HEIGHT, face: str = FONT_FACE) -> tuple[int, int]:
    """How many lines a text takes broken at its line ends and its blanks into lines of
    `width` device pixels, as a static control breaks it, and the font's line height."""
    paragraphs = [p.split(" ") for p in text.replace("\r\n", "\n").split("\n")]
    pieces = sorted({" ".join(words[i:j]) for words in paragraphs
                     for i in range(len(words)) for j in range(i + 1, len(words) + 1)})
    line_height, widths = measure(pieces, dpi, bold, height, face)
    lines = 0
    for words in paragraphs:
        first = 0
        while first < len(words):
            end = first + 1
            while end < len(words) and widths[" ".join(words[first:end + 1])] <= width:
                end += 1
            lines += 1
            first = end
    return lines, line_height


def check_texts(window: dict, dpi: int, buttons: dict[str, str]) -> list[str]:
    """Every visible static text of a small dialog within its control, broken into its
    lines, and every button's text within its button; the failures as readable lines."""
    failures = []
    for control in window["children"]:
        if not control["visible"] or not control["text"]:
            continue
        width = control["rect"][2] - control["rect"][0]
        height = control["rect"][3] - control["rect"][1]
        if is_label(control):
            lines, line_height = lines_needed(control["text"], width, dpi)
            if lines * line_height > height:
                failures.append(f"{control['text']!r}: {lines} lines of {line_height} px in {width} x {height}")
        elif is_button(control) and control["text"] in buttons:
            need = needed_width(control, text_widths([control["text"]], dpi), buttons[control["text"]], dpi)
            if need > width:
                failures.append(f"{control['text']!r}: needs {need} px, has {width}")
    return failures


def screen() -> tuple[int, int, int, int]:
    width, height = (int(v) for v in gw.xdotool("getdisplaygeometry").split())
    return 0, 0, width, height


def assert_inside(inner, outer, what: str) -> None:
    assert outer[0] <= inner[0] and outer[1] <= inner[1] and inner[2] <= outer[2] and inner[3] <= outer[3], \
        f"{what}: {inner} lies outside {outer}"


def client_rect(window: dict) -> tuple[int, int, int, int]:
    ox, oy = window["client_origin"]
    return ox, oy, ox + window["client_size"][0], oy + window["client_size"][1]


def is_label(control: dict) -> bool:
    return control["class"].lower() == "static" and bool(control["text"])


def is_button(control: dict) -> bool:
    return control["class"].lower() == "button" and bool(control["text"])


def needed_width(control: dict, widths: dict[str, int], kind: str, dpi: int) -> int:
    """The width a control's text needs in it: the text and what the control draws beside it."""
    room = {"check": CHECK_BOX_ROOM, "push": BUTTON_ROOM, "label": 0}[kind] * dpi // 96
    return widths[control["text"]] + room


def check_labels(window: dict, dpi: int, kinds: dict[str, str], bold: tuple[str, ...] = ()) -> list[str]:
    """Every visible label and button of `window` whose text `kinds` names: whether its
    text fits its width. Returns the failures as readable lines."""
    shown = [c for c in window["children"] if c["visible"] and c["text"] in kinds]
    widths = text_widths([c["text"] for c in shown if c["text"] not in bold], dpi)
    widths.update(text_widths([c["text"] for c in shown if c["text"] in bold], dpi, bold=True) if bold else {})
    failures = []
    for control in shown:
        width = control["rect"][2] - control["rect"][0]
        need = needed_width(control, widths, kinds[control["text"]], dpi)
        if need > width:
            failures.append(f"{control['text']!r}: needs {need} px, has {width}")
    return failures


def overlaps(window: dict) -> list[str]:
    """Visible controls of a page that lie over one another, leaving out the group boxes
    and the tab control, which hold the others."""
    def container(c):
        return c["class"].lower() == "systabcontrol32" or (c["class"].lower() == "button" and c.get("group"))

    shown = [c for c in window["children"] if c["visible"] and not container(c)]
    found = []
    for i, a in enumerate(shown):
        for b in shown[i + 1:]:
            ra, rb = a["rect"], b["rect"]
            if ra[0] < rb[2] and rb[0] < ra[2] and ra[1] < rb[3] and rb[1] < ra[3]:
                found.append(f"{a['text'] or a['class']!r} over {b['text'] or b['class']!r}")
    return found


# The settings dialog's texts by kind.
SETTINGS_KINDS = {
    f"Gatewright v{st.VERSION}": "label", "Code - Tamsin Oakridge": "label", "Skin   - Jorund Vale": "label",
    "Fullscreen": "check", "Skip Movies": "check", "Own Path": "check", "Custom Parameters": "check",
    "Window Resolution:": "label", "Path:": "label", "Custom Parameters:": "label", "Game folder...": "push",
    "...": "push", "Username": "label", "Password": "label", "Check for updates on startup": "check",
    "Search utxt files for MODDESC": "check", "Show who is playing (reads the public server list at start)": "check",
    "Open bf2:// join links with Gatewright": "check", "Ok": "push", "Cancel": "push",
}
GROUP_CAPTIONS = {"About", "Battlefield 2", "EA/BF2 Password", "Launcher", "Online play"}


def settings_dialog() -> dict | None:
    found = gw.find_windows(st.DIALOG_TITLE, cls=SETTINGS_CLASS)
    if not found:
        return None
    dialog = found[0]
    for c in dialog["children"]:
        c["group"] = c["class"].lower() == "button" and c["text"] in GROUP_CAPTIONS
    return dialog


PAGE_MARKS = {"About": f"Gatewright v{st.VERSION}", "Battlefield 2": "Fullscreen", "Misc": "Username",
              "Online": "Open bf2:// join links with Gatewright"}


def next_page(page: str) -> dict:
    """Goes on to `page` from the one before it with the keyboard: the page tabs hold
    the focus when the dialog opens, and keys go to the window under the pointer."""
    if page != PAGES[0]:
        tabs = next(c for c in settings_dialog()["children"] if c["class"].lower() == "systabcontrol32")
        gw.move_to(tabs["rect"][0] + 4, (tabs["rect"][1] + tabs["rect"][3]) // 2)
        gw.press_key("Right")

    def shown():
        dialog = settings_dialog()
        return dialog if any(c["visible"] and c["text"] == PAGE_MARKS[page] for c in dialog["children"]) else None

    return gw.wait_for(shown, 10, what=f"the page {page!r}")


def test_the_settings_dialog_fits_the_screen_and_its_labels_their_texts(workdir, launchers, dpi):
    ln.game_with_mods(workdir / "game", [("alpha", "Alpha")])
    launcher = launchers(workdir / "launcher", gw.settings_ini())
    main = launcher.start().main_window(client_size=tuple(edge(v, dpi) for v in layout.CLIENT))
    assert_inside(main["rect"], screen(), "the main window")
    x, y = main["client_origin"]
    left, top, width, height = st.SETTINGS_BUTTON
    gw.click_at(x + edge(left + width // 2, dpi), y + edge(top + height // 2, dpi))
    gw.wait_for(settings_dialog, what="the settings dialog")
    failures = []
    for page in PAGES:
        dialog = next_page(page)
        time.sleep(0.3)
        gw.screenshot(workdir / f"{page}.png")
        assert_inside(dialog["rect"], screen(), "the settings dialog")
        for c in dialog["children"]:
            if c["visible"]:
                assert_inside(c["rect"], client_rect(dialog), f"{c['text'] or c['class']!r} on {page}")
        failures += [f"{page}: {f}" for f in check_labels(dialog, dpi, SETTINGS_KINDS,
                                                          bold=(f"Gatewright v{st.VERSION}",))]
        failures += [f"{page}: {f}" for f in overlaps(dialog)]
    assert not failures, "\n".join(failures)


VERSION_FONT_HEIGHT = 13  # the list's versions, in layout pixels


def test_the_lists_versions_fit_their_column(workdir, launchers, dpi):
    """A version of four characters, as most mods have ("2.51", "0.95"), shows whole
    in the list's version column, measured in the list's version font."""
    versions = ["2.51", "0.95", "1.10", "10.4"]
    installed = gw.install_game(workdir / "game")
    mw.install_mods(installed, [(f"Mod {v}", v, "") for v in versions])
    ln.place_game(installed)
    main = launchers(workdir / "launcher", gw.settings_ini()).start().main_window(
        client_size=tuple(edge(v, dpi) for v in layout.CLIENT))
    assert_inside(main["rect"], screen(), "the main window")
    gw.screenshot(workdir / "list.png")
    widths = list(measure(versions, dpi, height=VERSION_FONT_HEIGHT)[1].values())
    left, _, width, _ = layout.rect("eModV1")
    room = edge(left + width, dpi) - edge(left, dpi)
    assert all(w <= room for w in widths), (dict(zip(versions, widths)), room)


def test_the_players_line_holds_what_a_busy_mod_shows(dpi):
    """The main window's line of who plays the selected mod, in its longest forms for
    a busy mod (hundreds playing on dozens of servers, some of them friends), shows whole
    in its place, measured in the window's font."""
    lines = ["No servers online", "48 servers, no one playing", "312 playing on 48 servers, 3 friends"]
    widths = text_widths(lines, dpi)
    left, _, width, _ = layout.rect("ePlayers")
    room = edge(left + width, dpi) - edge(left, dpi)
    assert all(w <= room for w in widths.values()), (widths, room)


def test_the_friends_dialog_and_the_password_box_show_their_whole_texts(workdir, launchers, game, servers,
                                                                          list_server, dpi):
    launcher = launchers(workdir / "launcher", servers_settings(list_server.url) + "[Friends]\r\n1=ghost\r\n").start()
    main = launcher.main_window(client_size=tuple(edge(v, dpi) for v in layout.CLIENT))
    left, top, width, height = mw.ROWS[0]
    gw.click_client(main, edge(left + width // 2, dpi), edge(top + height // 2, dpi))
    gw.press_key("ctrl+f")
    title = "Servers - " + MODS[0][1]
    window = gw.wait_window(title, cls="TfrmServers")
    wait_status(title, lambda s: "servers," in s and "asking" not in s, "the servers' answers")

    click_middle(child(window, "Button", "Friends..."))
    friends = gw.wait_window("Friends", cls="TfrmFriends")
    gw.xdotool("type", "--delay", "50", "ghost")
    gw.press_key("Return")
    friends = gw.wait_for(lambda: (lambda d: d if any(c["text"] == "That friend is in the list already."
                                                      for c in d["children"]) else None)(
        gw.wait_window("Friends", cls="TfrmFriends")), 10, what="the friends dialog's message")
    gw.screenshot(workdir / "friends.png")
    assert_inside(friends["rect"], screen(), "the friends dialog")
    failures = check_texts(friends, dpi, {"Remove": "push", "Add": "push", "Close": "push",
                                          "No alerts for this friend": "check"})
    gw.press_key("Escape")
    gw.wait_for(lambda: not gw.find_windows("Friends", cls="TfrmFriends"), 10, what="the friends dialog to close")

    window = gw.wait_window(title, cls="TfrmServers")
    click_middle(child(window, "Edit"))
    gw.xdotool("type", "--delay", "50", "bravo")
    time.sleep(0.5)
    gw.click_at(*first_row(window))
    gw.press_key("Return")
    gw.wait_window("Server password")
    gw.xdotool("type", "--delay", "50", "+option")
    gw.press_key("Return")
    password = gw.wait_for(lambda: (lambda d: d if any("cannot begin with" in c["text"] for c in d["children"])
                                    else None)(gw.wait_window("Server password")), 10, what="the refusal")
    gw.screenshot(workdir / "password.png")
    assert_inside(password["rect"], screen(), "the password box")
    # The question names the server, cut with an ellipsis when it is long: its words are
    # the server's, not the box's.
    password["children"] = [c for c in password["children"] if not c["text"].endswith("asks for a password:")]
    failures += check_texts(password, dpi, {"OK": "push", "Cancel": "push"})
    gw.press_key("Escape")
    assert not failures, "\n".join(failures)


# The servers window's texts by kind; its status line and the players pane's texts are
# read as the lines they break into.
SERVERS_KINDS = {
    "Filter:": "label", "Hide empty": "check", "Hide full": "check", "Favourites only": "check",
    "Friends playing": "check", "Friends...": "push", "Refresh": "push", "Join": "push", "Close": "push",
}
PANE_TITLE_HEIGHT = 12  # the server's name over the pane, bold, in layout pixels
# Friends on Alpha's and Echo's rosters ("=ABC= Player4" is found as "player4").
FRIENDS = "[Friends]\r\n1=Player3\r\n2=player4\r\n"


def check_wrapped_texts(window: dict, dpi: int, bold: tuple[str, ...] = ()) -> list[str]:
    """Every visible static text of `window` but the filter's label, broken into its
    lines, within its control; the texts in `bold` in the bold font of the pane's title."""
    failures = []
    for control in window["children"]:
        if not control["visible"] or not is_label(control) or control["text"] in SERVERS_KINDS:
            continue
        width = control["rect"][2] - control["rect"][0]
        height = control["rect"][3] - control["rect"][1]
        strong = control["text"] in bold
        lines, line_height = lines_needed(control["text"], width, dpi, bold=strong,
                                          height=PANE_TITLE_HEIGHT if strong else FONT_HEIGHT)
        if lines * line_height > height:
            failures.append(f"{control['text']!r}: {lines} lines of {line_height} px in {width} x {height}")
    return failures


def test_the_servers_window_fits_the_screen_with_its_status_line_and_players_pane(
        workdir, launchers, game, servers, list_server, dpi):
    launcher = launchers(workdir / "launcher", servers_settings(list_server.url) + FRIENDS).start()
    main = launcher.main_window(client_size=tuple(edge(v, dpi) for v in layout.CLIENT))
    left, top, width, height = mw.ROWS[0]
    gw.click_client(main, edge(left + width // 2, dpi), edge(top + height // 2, dpi))
    gw.press_key("ctrl+f")
    title = "Servers - " + MODS[0][1]
    window = gw.wait_window(title, cls="TfrmServers")
    status = wait_status(title, lambda s: "friends online" in s and "asking" not in s, "the friends counted")
    assert status.startswith("6 servers, 5 running your mods, 1 of other mods not asked, updated "), status
    # The status line moved as its text changed, and left nothing of itself behind: under
    # the pane's note its lines' room shows the plain window.
    window = gw.wait_window(title, cls="TfrmServers")
    note = next(c for c in window["children"] if c["text"] == "Select a server to see who is playing on it.")
    line_height = measure([], dpi)[0]
    left, top, right, bottom = note["rect"]
    under = Image.open(gw.screenshot(workdir / "no-server.png")).convert("RGB").crop(
        (left, top + 2 * line_height, right, bottom))
    assert under.height > line_height and len(under.getcolors(1 << 16)) == 1, "traces left under the note"
    gw.click_at(*first_row(window))
    gw.wait_for(lambda: has_players(pane(title)), 20, what="the first server's players in the pane")
    window = gw.wait_window(title, cls="TfrmServers")
    gw.screenshot(workdir / "servers.png")

    assert_inside(window["rect"], screen(), "the servers window")
    assert_inside_the_screen(window)
    failures = check_labels(window, dpi, SERVERS_KINDS)
    failures += check_wrapped_texts(window, dpi, bold=(pane(title)["name"],))
    assert not failures, "\n".join(failures)


def wrapped_height(text: str, width: int) -> int:
    """The height a text takes in the system's message font, broken into lines of
    `width` device pixels as the box's static control breaks it."""
    out = gw.wine(str(gw.TOOLS / "textwidth.exe"), MESSAGE_FONT, "0", f"plain:{width}",
                  text).stdout.decode("cp1252").split("\n")
    return int(out[2])


def check_box(box: dict, dpi: int) -> list[str]:
    """A message box's texts read in the system's message font: the message, broken
    into its lines at the control's width, within its control, and each button's
    caption within its button."""
    failures = []
    for control in box["children"]:
        if not control["visible"] or not control["text"]:
            continue
        width = control["rect"][2] - control["rect"][0]
        height = control["rect"][3] - control["rect"][1]
        if is_label(control):
            need = wrapped_height(control["text"], width)
            if need > height:
                failures.append(f"{control['text']!r}: needs {need} px, has {width} x {height}")
        elif is_button(control):
            need = measure([control["text"]], dpi, face=MESSAGE_FONT)[1][control["text"]] + BUTTON_ROOM * dpi // 96
            if need > width:
                failures.append(f"{control['text']!r}: needs {need} px, has {width}")
    return failures


def long_path_error(workdir: Path, launchers, dpi: int) -> dict:
    """Start with an own executable that has gone, of the longest path the system starts."""
    ln.game_with_mods(workdir / "game", [("alpha", "Alpha")])
    launcher = launchers(workdir / "launcher", gw.settings_ini(UseOwnPath=1, OwnPath=long_path(259)))
    main = launcher.start().main_window(client_size=tuple(edge(v, dpi) for v in layout.CLIENT))
    for rect in (mw.ROWS[0], mw.START):
        left, top, width, height = rect
        gw.click_client(main, edge(left + width // 2, dpi), edge(top + height // 2, dpi))
    return gw.wait_any_message_box(gw.TITLE, what="the error box")


def moved_game_question(workdir: Path, launchers, dpi: int) -> dict:
    """Start with the registry naming a folder whose game has gone."""
    gone = workdir / "Battlefield 2 of a folder moved away with a long name"
    gone.mkdir()
    gw.set_game_key({"InstallDir": ("REG_SZ", gw.win_path(gone)), "Language": ("REG_SZ", "english")})
    launchers(workdir / "launcher", gw.settings_ini()).start()
    return gw.wait_any_message_box(what="the question")


# Each box: how it is shown, and the button that answers it.
BOXES = {"error": (long_path_error, "OK"), "question": (moved_game_question, "&No")}


@pytest.mark.parametrize("shows, answer", BOXES.values(), ids=BOXES.keys())
def test_the_error_and_question_boxes_fit_the_screen_and_show_their_whole_texts(workdir, launchers, dpi, shows,
                                                                                answer):
    box = shows(workdir, launchers, dpi)
    gw.screenshot(workdir / "box.png")
    assert_inside(box["rect"], screen(), "the box")
    for control in box["children"]:
        if control["visible"]:
            assert_inside(control["rect"], client_rect(box), f"{control['text'] or control['class']!r}")
    failures = check_box(box, dpi)
    gw.click_button(box, answer)
    gw.wait_for(lambda: not any(b["hwnd"] == box["hwnd"] for b in gw.message_boxes()), 10, what="the box to close")
    assert not failures, "\n".join(failures)
