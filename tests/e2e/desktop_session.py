"""The Linux desktop's notifications for the end-to-end tests, with the real programs:
a private D-Bus session bus (dbus-daemon) and the notification daemon dunst on the
test's display, read and clicked with dunstctl.

A test takes the fixture `desktop_session` (import it into the test's module):

    from desktop_session import desktop_session  # noqa: F401

    def test_x(desktop_session):
        ...start a Windows program with gw.wine or gw.Launcher...
        shown = desktop_session.wait_notifications(1)[0]   # {"app", "summary", "body", "id"}
        desktop_session.click()                             # the notification's default action
        desktop_session.choose("Show in the servers window")  # another action, by its label
        desktop_session.close()                             # closed without a choice

While the fixture runs, every Windows program the test starts gets the bus's address
in its environment (DBUS_SESSION_BUS_ADDRESS), and so do the Unix programs those start,
such as notify-send. Nothing outside the machine is reached: the bus listens on a
socket in a folder of its own and starts no services of the system's.
"""
from __future__ import annotations

import json
import os
import shutil
import subprocess
import tempfile
from pathlib import Path

import pytest

import gatewright as gw

# The bus a test has alone: a socket in its folder, any name ownable, and no service
# folders, so that a notification sent before dunst runs fails instead of starting
# another daemon.
BUS_CONFIG = """<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:dir={folder}</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
"""

# dunst as the tests need it: notifications stay until a test closes them (timeout 0
# in every urgency), each one shown is recorded by a script (dunstctl lists only
# closed ones, in its history), and the context menu's chooser is a script that picks
# the action the test asked for. `dunstctl action 0` runs a notification's action named
# "default" (dunst's default_action_name); the context menu offers all of them.
DUNSTRC = """[global]
    timeout = 0
    dmenu = {choose}
    show_indicators = no
[urgency_low]
    timeout = 0
[urgency_normal]
    timeout = 0
[urgency_critical]
    timeout = 0
[record]
    appname = "*"
    script = {record}
"""

RECORD = """#!/usr/bin/python3
import json, os
with open({shown!r}, "a", encoding="utf-8") as f:
    f.write(json.dumps({{"app": os.environ.get("DUNST_APP_NAME", ""), "summary": os.environ.get("DUNST_SUMMARY", ""),
                        "body": os.environ.get("DUNST_BODY", ""), "id": int(os.environ.get("DUNST_ID", "0"))}}) + "\\n")
"""

# dunst's context menu hands the chooser one line per action, "#<label> (<summary>)
# [<id>,<action>]"; the chooser gives back the first line with the label asked.
CHOOSE = """#!/bin/sh
wanted=$(cat {wanted!r})
grep -F -m 1 -- "#$wanted (" || true
"""


class DesktopSession:
    def __init__(self, folder: Path):
        self.folder = folder
        self.shown_file = folder / "shown.jsonl"
        self.wanted_file = folder / "wanted"
        self.address = ""
        self._bus_pid: int | None = None
        self._dunst: subprocess.Popen | None = None

    # ---- starting and stopping --------------------------------------------

    def start(self) -> None:
        (self.folder / "bus.conf").write_text(BUS_CONFIG.format(folder=self.folder))
        record, choose = self.folder / "record.py", self.folder / "choose.sh"
        record.write_text(RECORD.format(shown=str(self.shown_file)))
        choose.write_text(CHOOSE.format(wanted=str(self.wanted_file)))
        record.chmod(0o755)
        choose.chmod(0o755)
        (self.folder / "dunstrc").write_text(DUNSTRC.format(choose=choose, record=record))
        with open(self.folder / "bus.out", "wb") as out:
            subprocess.run(["dbus-daemon", f"--config-file={self.folder / 'bus.conf'}", "--fork", "--print-address=1",
                            "--print-pid=1"], stdout=out, stderr=subprocess.DEVNULL, stdin=subprocess.DEVNULL,
                           check=True, timeout=30)
        address, pid = (self.folder / "bus.out").read_text().split()[:2]
        self.address, self._bus_pid = address, int(pid)
        # dunst's own configuration alone: none of the host's is read.
        with open(self.folder / "dunst.log", "wb") as log:
            self._dunst = subprocess.Popen(["dunst", "-config", str(self.folder / "dunstrc")], env=self._env(),
                                           stdout=log, stderr=subprocess.STDOUT, stdin=subprocess.DEVNULL)
        gw.wait_for(lambda: self._dunstctl("is-paused", check=False).returncode == 0, timeout=20,
                    what="dunst on the private bus")

    def stop(self) -> None:
        if self._dunst is not None:
            self._dunst.terminate()
            try:
                self._dunst.wait(timeout=10)
            except subprocess.TimeoutExpired:
                self._dunst.kill()
                self._dunst.wait()
            self._dunst = None
        if self._bus_pid is not None:
            try:
                os.kill(self._bus_pid, 15)
            except ProcessLookupError:
                pass
            self._bus_pid = None

    def _env(self) -> dict[str, str]:
        return dict(os.environ, DBUS_SESSION_BUS_ADDRESS=self.address, HOME=str(gw.TEST_HOME))

    def _dunstctl(self, *args: str, check: bool = True) -> subprocess.CompletedProcess:
        return subprocess.run(["dunstctl", *args], env=self._env(), capture_output=True, stdin=subprocess.DEVNULL,
                              timeout=30, check=check)

    # ---- reading ----------------------------------------------------------

    def notifications(self) -> list[dict]:
        """Every notification shown since the session began, oldest first: its
        application's name, summary (the title), body (the text as sent, markup and
        all) and id."""
        if not self.shown_file.exists():
            return []
        return [json.loads(line) for line in self.shown_file.read_text(encoding="utf-8").splitlines() if line]

    def wait_notifications(self, count: int, timeout: float = 20) -> list[dict]:
        """The notifications once at least `count` have been shown."""
        return gw.wait_for(lambda: (lambda shown: shown if len(shown) >= count else None)(self.notifications()),
                           timeout, what=f"{count} notification(s)")

    def displayed(self) -> int:
        """How many notifications are on the screen now."""
        return int(self._dunstctl("count", "displayed").stdout.decode().strip())

    def history(self) -> list[dict]:
        """The closed notifications as dunst keeps them, newest first, each key's value."""
        data = json.loads(self._dunstctl("history").stdout.decode())["data"]
        return [{key: value["data"] for key, value in entry.items()} for entry in (data[0] if data else [])]

    # ---- acting -----------------------------------------------------------

    def click(self, index: int = 0) -> None:
        """Runs the default action of the notification at `index` of those displayed,
        as a click on it does."""
        self._dunstctl("action", str(index))

    def choose(self, label: str) -> None:
        """Chooses the action labelled `label` in the context menu of the displayed
        notifications."""
        self.wanted_file.write_text(label)
        self._dunstctl("context")

    def close(self) -> None:
        """Closes the newest displayed notification, as the player's closing it does."""
        self._dunstctl("close")


@pytest.fixture
def desktop_session(monkeypatch):
    """A private session bus with dunst on the test's display, whose address the
    programs the test starts get; both are stopped after the test."""
    if not all(shutil.which(p) for p in ("dbus-daemon", "dunst", "dunstctl", "notify-send")):
        pytest.fail("dbus-daemon, dunst, dunstctl and notify-send are needed: run scripts/setup.sh")
    # A short folder: the bus's socket path must fit a Unix socket's.
    folder = Path(tempfile.mkdtemp(prefix="gw-desktop-"))
    session = DesktopSession(folder)
    try:
        session.start()
        monkeypatch.setenv("DBUS_SESSION_BUS_ADDRESS", session.address)
        yield session
    finally:
        session.stop()
        shutil.rmtree(folder, ignore_errors=True)
