import time

import pytest

import gatewright as gw
import launching as ln
from launching import Drip, UpdateServer

MESSAGE = ("There is a newer version of the PWT Gatewright available.\n"
           " Please visit http://www.gatewright.invalid to download the update")
# The longest a silent server may hold the start: the wait for the status line.
RESPONSE_TIMEOUT = 3.0
# The longest any server may hold it, whatever it sends, and the time Wine may take
# on top to start the launcher and show its window under load.
DEADLINE = 5.0
WINDOW_SLACK = 3.0


def update_box():
    return next(iter(gw.find_windows("Updatecheck", "#32770")), None)


@pytest.fixture
def game(workdir):
    return gw.install_game(workdir / "game")


def start(launchers, workdir, auto_update=1):
    return ln.update_launcher(launchers, workdir / "launcher", gw.settings_ini(auto_update=auto_update)).start()


def test_request_carries_the_path_and_both_headers_as_given(workdir, launchers, game):
    with UpdateServer(UpdateServer.response("200 OK", b"4")) as server:
        start(launchers, workdir).main_window()
    assert len(server.requests) == 1
    head = server.requests[0].decode("latin-1").split("\r\n")
    assert head[0] == f"GET {ln.UPDATE_PATH} HTTP/1.1"
    headers = [line.split(": ", 1) for line in head[1:] if line]
    names = [name.lower() for name, _ in headers]
    assert ["Accept", "text/html, */*"] in headers
    assert ["User-Agent", "Mozilla/3.0 (compatible; Indy Library)"] in headers
    assert names.count("accept") == 1 and names.count("user-agent") == 1
    assert ["Host", f"127.0.0.1:{ln.local_update_port()}"] in headers


@pytest.mark.parametrize("body", [b"5", b" 5\r\n"], ids=["5", "5-with-blanks-and-line-end"])
def test_a_newer_version_shows_the_message_before_the_window(workdir, launchers, game, body):
    with UpdateServer(UpdateServer.response("200 OK", body)):
        launcher = start(launchers, workdir)
        box = gw.wait_for(update_box, 20, what="the update message")
    gw.screenshot(workdir / "update-message.png")
    assert gw.message_box_text(box) == MESSAGE
    [ok] = [c for c in box["children"] if c["class"] == "Button"]
    assert ok["text"] == "OK"
    # The window appears only once the player has read the message.
    assert not gw.find_windows(gw.TITLE)
    left, top, right, bottom = ok["rect"]
    gw.move_to(left + 2, top + 2)
    gw.click_at((left + right) // 2, (top + bottom) // 2)
    launcher.main_window()
    assert update_box() is None


ANSWERS = {
    "4": UpdateServer.response("200 OK", b"4"),
    "0": UpdateServer.response("200 OK", b"0"),
    "-1": UpdateServer.response("200 OK", b"-1"),
    "empty": UpdateServer.response("200 OK", b""),
    "v5": UpdateServer.response("200 OK", b"v5"),
    "too-large": UpdateServer.response("200 OK", b"99999999999"),
    "404": UpdateServer.response("404 Not Found", b"5"),
    "500": UpdateServer.response("500 Internal Server Error", b"5"),
    # Followed, the redirect would reach an answer of 5 on the same server.
    "redirect": UpdateServer.response("302 Found", b"5", {"Location": ln.UPDATE_PATH + "&again=1"}),
}


@pytest.mark.parametrize("answer", ANSWERS.values(), ids=ANSWERS.keys())
def test_other_answers_start_the_launcher_silently(workdir, launchers, game, answer):
    with UpdateServer(answer) as server:
        window = start(launchers, workdir).main_window()
    assert window["visible"]
    assert len(server.requests) == 1, "asked once, and a redirect is not followed"
    assert update_box() is None
    assert not gw.find_windows(cls="#32770")


def test_a_silent_server_delays_the_window_only_until_the_time_out(workdir, launchers, game):
    with UpdateServer(None) as server:
        began = time.monotonic()
        launcher = start(launchers, workdir)
        launcher.main_window(timeout=30)
        waited = time.monotonic() - began
    assert len(server.requests) == 1
    # It did wait for the answer, and gave up after the time-out (plus Wine's start).
    assert RESPONSE_TIMEOUT - 0.5 <= waited <= RESPONSE_TIMEOUT + 7, waited
    assert not gw.find_windows(cls="#32770")


# Each begins like an answer of 5, so a launcher that took what came so far as the
# answer would show the update message.
HOSTILE = {
    "slow-headers": Drip(b"HTTP/1.1 200 OK\r\n", b"X", 1.0),
    "dripping-body": Drip(b"HTTP/1.1 200 OK\r\nContent-Length: 1000\r\nConnection: close\r\n\r\n5", b" ", 2.0),
    "endless-body": Drip(b"HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n5", b" " * 65536, 0.0),
}


@pytest.mark.parametrize("answer", HOSTILE.values(), ids=HOSTILE.keys())
def test_a_slow_or_endless_answer_holds_the_window_back_only_until_the_deadline(workdir, launchers, game, answer):
    with UpdateServer(answer) as server:
        began = time.monotonic()
        launcher = start(launchers, workdir)
        launcher.main_window(timeout=30)
        waited = time.monotonic() - began
        assert not gw.find_windows(cls="#32770")
    assert len(server.requests) == 1
    assert waited < DEADLINE + WINDOW_SLACK, waited
    assert launcher.running()


def test_a_closed_port_starts_the_launcher_silently(workdir, launchers, game):
    began = time.monotonic()
    start(launchers, workdir).main_window()
    assert time.monotonic() - began < 8
    assert not gw.find_windows(cls="#32770")


def test_no_request_when_the_check_is_off(workdir, launchers, game):
    with UpdateServer(UpdateServer.response("200 OK", b"5")) as server:
        start(launchers, workdir, auto_update=0).main_window()
        time.sleep(1)
    assert server.requests == []
    assert update_box() is None
