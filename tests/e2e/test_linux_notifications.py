"""The Linux desktop's notifications as the launcher shows them, through notify-send
to the real daemon (dunst on a private bus, desktop_session.py), shown by the test tool
notifyprobe.exe with the launcher's own code: what arrives, and what a click gives back."""
from __future__ import annotations

import html
import subprocess
from pathlib import Path

import pytest

import gatewright as gw
from desktop_session import desktop_session  # noqa: F401

PROBE = gw.TOOLS / "notifyprobe.exe"

# 64 bytes of UTF-8, as a player's name may be.
NAME_64 = "Ölgötz 中文名字中文名字中文名字中文名字😀abc"
assert len(NAME_64.encode()) == 64


@pytest.fixture(autouse=True)
def utf8_unix_locale(monkeypatch):
    """A player's desktop runs under a UTF-8 locale: Wine hands a Unix program its
    arguments in the Unix locale's encoding, and notify-send reads them in it (the
    tests' LANG=C would make every name beyond ASCII "?"). C.UTF-8 keeps the ANSI code
    page 1252."""
    monkeypatch.setenv("LC_ALL", "C.UTF-8")


class Probe:
    """notifyprobe.exe showing one notification, started in the background."""

    def __init__(self, folder: Path, title: str, text: str, lifetime_ms: int | None = None,
                 search: list[Path] | None = None):
        self.content = folder / "content.bin"
        self.content.write_bytes(title.encode() + b"\0" + text.encode())
        self.out = folder / "probe.out"
        self.err = folder / "probe.err"
        # The Unix folders to look for notify-send in, instead of the system's.
        options = ["--search=" + ":".join(str(f) for f in search)] if search else []
        self.args = [str(PROBE), *options, gw.win_path(self.content)] + ([str(lifetime_ms)] if lifetime_ms else [])
        self.env = gw.wine_env()
        self.process: subprocess.Popen | None = None
        self.start()

    def start(self) -> None:
        with open(self.out, "wb") as out, open(self.err, "wb") as err:
            self.process = subprocess.Popen(["wine", *self.args], env=self.env, stdout=out, stderr=err,
                                            stdin=subprocess.DEVNULL)

    def result(self, timeout: float = 30) -> tuple[int, str]:
        """Its exit code and what it printed, once it has ended; a start Wine failed
        to make is made again."""
        for _ in range(gw.WINE_START_ATTEMPTS):
            code = self.process.wait(timeout=timeout)
            if not gw.failed_to_start(code, self.err.read_bytes()):
                return code, self.out.read_text().strip()
            self.start()
        raise AssertionError("Wine could not start notifyprobe.exe")

    def stop(self) -> None:
        if self.process and self.process.poll() is None:
            self.process.kill()
            self.process.wait()


@pytest.fixture
def probes(workdir):
    started: list[Probe] = []

    def make(title: str, text: str, **kwargs) -> Probe:
        folder = workdir / f"probe{len(started)}"
        folder.mkdir()
        probe = Probe(folder, title, text, **kwargs)
        started.append(probe)
        return probe

    yield make
    for probe in started:
        probe.stop()


def one_line(text: str) -> str:
    """A text as a notification carries it: its line breaks and tabs as blanks."""
    return "".join(" " if c in "\r\n\t" else c for c in text)


HOSTILE = [
    ("plain", "Bob is playing", "Forgotten Hope 2 on Kestrel Ridge (31/64)"),
    ("a name beginning with -", "-Bob is playing", "-w on --help (1/64)"),
    ("options' whole forms", "--app-name=Other", "--action=join=Join --wait"),
    ("quotes", "\"Bob\" 'the' is playing", "on \"Kestrel\" 'Ridge'"),
    ("backslashes", "C:\\Bob\\ is playing\\", "\\\"\\\\ on \\\\server\\n\\101\\"),
    ("line breaks", "Bob\nis playing", "Forgotten Hope 2\r\non\tKestrel Ridge"),
    ("markup", "<b>Bob</b> & co", "<i>Kestrel</i> & <Ridge>"),
    ("64 bytes of UTF-8", f"{NAME_64} is playing", f"Forgotten Hope 2 on {NAME_64} (31/64)"),
]


@pytest.mark.parametrize("case, title, text", HOSTILE, ids=[c[0] for c in HOSTILE])
def test_the_title_and_text_arrive_exactly_and_a_click_joins(desktop_session, probes, case, title, text):
    probe = probes(title, text)
    shown = desktop_session.wait_notifications(1)[0]
    assert shown["app"] == "Gatewright", case
    assert shown["summary"] == one_line(title), case
    # The text goes as the body's markup writes it: desktops that read markup show it as it is.
    assert shown["body"] == html.escape(one_line(text), quote=False), case
    assert html.unescape(shown["body"]) == one_line(text), case
    desktop_session.click()
    assert probe.result() == (0, "join"), case


def test_the_second_action_opens_and_closing_gives_nothing(desktop_session, probes):
    cases = [
        ("the second action", lambda: desktop_session.choose("Show in the servers window"), "open"),
        ("the first action's button", lambda: desktop_session.choose("Join"), "join"),
        ("closed", desktop_session.close, "nothing"),
    ]
    for index, (case, act, printed) in enumerate(cases):
        probe = probes("Bob is playing", f"Forgotten Hope 2 on Kestrel Ridge ({index}/64)")
        desktop_session.wait_notifications(index + 1)
        gw.wait_for(lambda: desktop_session.displayed() == 1, what="the notification on the screen")
        act()
        assert probe.result() == (0, printed), case
        gw.wait_for(lambda: desktop_session.displayed() == 0, what="the notification gone")


def test_a_notification_past_its_life_gives_nothing(desktop_session, probes):
    probe = probes("Bob is playing", "Forgotten Hope 2 on Kestrel Ridge (31/64)", lifetime_ms=1500)
    desktop_session.wait_notifications(1)
    assert probe.result() == (0, "nothing")


def test_where_no_folder_holds_notify_send_none_is_available(desktop_session, probes, workdir):
    empty = workdir / "no programs"
    empty.mkdir()
    probe = probes("Bob is playing", "Forgotten Hope 2", search=[empty, workdir / "gone"])
    assert probe.result() == (3, "missing")
    assert desktop_session.notifications() == []
