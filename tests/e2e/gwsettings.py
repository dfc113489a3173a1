"""Helpers for the end-to-end tests of the settings dialog and the restart."""
from __future__ import annotations

import re
import time
from pathlib import Path

import gatewright as gw
import layout

DIALOG_TITLE = "Settings"
DIALOG_CLIENT = list(layout.DIALOG_CLIENT)
# The main window's settings button, in its client coordinates (left, top, width, height).
SETTINGS_BUTTON = layout.rect("imgSettings")
# The version the launcher was built with, from the header the build made of it.
VERSION = re.search(r'#define GATEWRIGHT_VERSION_TEXT "([^"]+)"',
                    (gw.BUILD_DIR / "generated" / "Version.h").read_text()).group(1)


def start_hidden(exe: Path, log: Path) -> int:
    """Starts `exe` with the show command SW_HIDE, as the shell restart does; returns
    its Windows process id."""
    gw.wine(str(gw.TOOLS / "startHidden.exe"), gw.win_path(exe), stdout_file=log)
    return int(log.read_text().split()[0])


def launcher_windows() -> list[dict]:
    """Every main window of a launcher, visible or not."""
    return [w for w in gw.find_windows(gw.TITLE, visible=None) if w["client_size"] == gw.MAIN_CLIENT]


def end_process(pid: int) -> None:
    gw.wine("taskkill", "/f", "/pid", str(pid), check=False)


# Where the page tabs lie, in the dialog's client coordinates.
TAB_POINTS = {"About": (35, 18), "Battlefield 2": (100, 18), "Misc": (165, 18), "Online": (207, 18)}


def dialog_window(visible: bool | None = True) -> dict | None:
    return next((w for w in gw.find_windows(DIALOG_TITLE, visible=visible) if w["client_size"] == DIALOG_CLIENT),
                None)


def wait_dialog(timeout: float = 20) -> dict:
    return gw.wait_for(dialog_window, timeout, what="the settings dialog")


def open_settings(main: dict) -> dict:
    """Clicks the main window's settings button and waits for the dialog."""
    x, y = main["client_origin"]
    left, top, width, height = SETTINGS_BUTTON
    gw.click_at(x + left + width // 2, y + top + height // 2)
    return wait_dialog()


# A control that only its page shows, by text and class.
PAGE_MARKS = {"About": (f"Gatewright v{VERSION}", "Static"), "Battlefield 2": ("Fullscreen", "Button"),
              "Misc": ("Search utxt files for MODDESC", "Button"),
              "Online": ("Show who is playing (reads the public server list at start)", "Button")}


def show_page(dialog: dict, page: str) -> dict:
    """Clicks a page's tab and waits until the dialog shows that page."""
    gw.click_client(dialog, *TAB_POINTS[page])
    text, cls = PAGE_MARKS[page]

    def shown():
        found = dialog_window()
        return found if found and any(c["visible"] and c["text"] == text and c["class"] == cls
                                      for c in found["children"]) else None

    return gw.wait_for(shown, timeout=10, what=f"the page {page!r}")


def visible_child(dialog: dict, text: str | None = None, cls: str | None = None, index: int = 0) -> dict:
    """A visible control of the dialog by its text and class; `index` counts matches
    from the top of the window down."""
    found = [c for c in dialog["children"] if c["visible"] and (text is None or c["text"] == text)
             and (cls is None or c["class"].lower() == cls.lower())]
    found.sort(key=lambda c: (c["rect"][1], c["rect"][0]))
    assert len(found) > index, f"no visible control {text!r} ({cls}) in the dialog"
    return found[index]


def click_child(child: dict) -> None:
    left, top, right, bottom = child["rect"]
    gw.click_at((left + right) // 2, (top + bottom) // 2)
    time.sleep(0.2)


def type_into(child: dict, text: str) -> None:
    click_child(child)
    gw.xdotool("key", "ctrl+a", "BackSpace")
    gw.xdotool("type", "--delay", "20", text)


def pick_from_list(combo: dict, index: int, count: int) -> None:
    """Opens a drop-down list with a click and clicks its entry `index` of `count`."""
    click_child(combo)
    dropped = gw.wait_for(lambda: next(iter(gw.find_windows(cls="ComboLBox")), None), what="the dropped list")
    left, top, right, bottom = dropped["rect"]
    row = (bottom - top - 2) / count
    gw.click_at((left + right) // 2, int(top + 1 + row * (index + 0.5)))
    gw.wait_for(lambda: not gw.find_windows(cls="ComboLBox"), what="the list to close")
    time.sleep(0.3)


def reset_pointer_and_focus() -> None:
    """Puts the pointer back in the middle of the screen and gives the X keyboard
    focus back to whatever window is under it, as at the start of the display.
    Without a window manager keys go to the window under the pointer, and a window
    that had the focus and went away leaves it on the root window.

    The pointer is found by asking the root window alone: `xdotool getmouselocation`
    also walks the tree of the window under the pointer for its client, and fails with
    BadWindow when that window goes away meanwhile, as the last test's windows do while
    Wine takes them down after it."""
    import ctypes

    width, height = (int(v) for v in gw.xdotool("getdisplaygeometry").split())
    xlib = ctypes.CDLL("libX11.so.6")
    xlib.XOpenDisplay.restype = ctypes.c_void_p
    xlib.XOpenDisplay.argtypes = [ctypes.c_char_p]
    xlib.XDefaultRootWindow.restype = ctypes.c_ulong
    xlib.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
    window = ctypes.c_ulong
    number = ctypes.c_int
    xlib.XQueryPointer.argtypes = [ctypes.c_void_p, window, ctypes.POINTER(window), ctypes.POINTER(window),
                                   ctypes.POINTER(number), ctypes.POINTER(number), ctypes.POINTER(number),
                                   ctypes.POINTER(number), ctypes.POINTER(ctypes.c_uint)]
    xlib.XSetInputFocus.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_ulong]
    xlib.XCloseDisplay.argtypes = [ctypes.c_void_p]
    display = xlib.XOpenDisplay(None)
    if not display:
        raise RuntimeError("the tests' display cannot be opened")
    try:
        root, child = window(), window()
        x, y, child_x, child_y = number(), number(), number(), number()
        mask = ctypes.c_uint()
        xlib.XQueryPointer(display, xlib.XDefaultRootWindow(display), ctypes.byref(root), ctypes.byref(child),
                           ctypes.byref(x), ctypes.byref(y), ctypes.byref(child_x), ctypes.byref(child_y),
                           ctypes.byref(mask))
        # A move with --sync waits for the pointer to move: none where it already is.
        if (x.value, y.value) != (width // 2, height // 2):
            gw.xdotool("mousemove", "--sync", str(width // 2), str(height // 2))
        pointer_root = 1
        xlib.XSetInputFocus(display, pointer_root, pointer_root, 0)
    finally:
        xlib.XCloseDisplay(display)


def read_ini(path: Path) -> dict[tuple[str, str], bytes]:
    """The keys of an INI file as raw bytes, by (section, key)."""
    values: dict[tuple[str, str], bytes] = {}
    section = ""
    for line in path.read_bytes().split(b"\r\n"):
        if line.startswith(b"[") and line.rstrip().endswith(b"]"):
            section = line.strip()[1:-1].decode("latin-1")
        elif b"=" in line:
            key, value = line.split(b"=", 1)
            values[(section, key.decode("latin-1"))] = value
    return values


# The credential cipher, written independently of the launcher's: Blowfish in CBC
# mode with a zero chain block over one 128-byte buffer.
CREDENTIAL_KEY = b"kes+hojaQinA%pim"
LINE_SAFE_MARKER = b"~gw64~"


def decrypt_credential(value: bytes, key: bytes = CREDENTIAL_KEY) -> bytes:
    """The text a stored UserName or UserPW value holds: either the raw cipher bytes up
    to the first zero byte of the cipher text, or the line-safe form (the marker and
    the base64 of the leading cipher blocks)."""
    import base64

    from Cryptodome.Cipher import Blowfish

    if value.startswith(LINE_SAFE_MARKER):
        cipher = base64.b64decode(value[len(LINE_SAFE_MARKER):])
        assert cipher and len(cipher) % 8 == 0 and len(cipher) <= 128, value
    else:
        cipher = value[:128]
        if len(cipher) < 128:
            cipher += b"\0"  # the cipher byte at which the value was cut
    cipher = cipher.ljust((len(cipher) + 7) // 8 * 8, b"\0")
    plain = Blowfish.new(key, Blowfish.MODE_CBC, iv=bytes(8)).decrypt(cipher)
    text = plain.split(b"\0", 1)[0]
    return text.strip(bytes(range(0, 33)))


def encrypt_credential(text: bytes, key: bytes = CREDENTIAL_KEY) -> str:
    """A stored UserName or UserPW value for `text`, in the line-safe form: the cipher
    blocks up to the one holding the text's closing zero byte."""
    import base64

    from Cryptodome.Cipher import Blowfish

    plain = text + bytes(8 - len(text) % 8)
    cipher = Blowfish.new(key, Blowfish.MODE_CBC, iv=bytes(8)).encrypt(plain)
    return (LINE_SAFE_MARKER + base64.b64encode(cipher)).decode("ascii")


def settings_with_account(name: bytes, password: bytes, **battlefield) -> str:
    """gw.settings_ini with a stored game account."""
    return gw.settings_ini(**battlefield).replace(
        "UserName=\r\nUserPW=\r\n",
        f"UserName={encrypt_credential(name)}\r\nUserPW={encrypt_credential(password)}\r\n")


def build_constants() -> dict[str, str]:
    """The web addresses the launcher was built with, from the build's cache."""
    values = {}
    for line in (gw.BUILD_DIR / "CMakeCache.txt").read_text().splitlines():
        name, _, value = line.partition("=")
        name = name.split(":")[0]
        if name.startswith("GATEWRIGHT_") and name.endswith(("_URL", "_TEXT")):
            values[name] = value
    return values
