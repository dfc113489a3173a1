#!/usr/bin/env python3
"""Writes the demo's game installation: a Battlefield 2 folder with a mods folder
of ten invented mods (some localized in UTF-16 utxt files, one with a long
description, one with an odd Mod.desc) and the stand-in bf2.exe, plus a launcher
folder with Gatewright.exe and a settings.ini that keeps the update check off.

    make_demo.py GAME_DIR LAUNCHER_DIR --exe Gatewright.exe --game-exe bf2.exe
"""
from __future__ import annotations

import argparse
import shutil
from pathlib import Path

ESC = "\x1b"

# folder, title, version, url, description; a title or description naming a
# MODDESC key is looked up in the mod's localization files.
MODS = [
    ("ashfall", "Ashfall: Frontline", "BF2 1.2", "http://www.ashfall-mod.invalid",
     "Volcanic islands, ash storms and armoured trains. Twelve maps for up to 64 players."),
    ("bluewater", "MODDESC_BW_TITLE", "0.9b", "https://bluewater.invalid/news",
     "MODDESC_BW_DESC"),
    ("cold_harbour", "Cold Harbour 1944", "2.0", "www.coldharbour.invalid",
     "Winter battles along a frozen coast: ski troops, ice-breakers and sea planes."),
    ("desert_lance", "MODDESC_DL_TITLE", "1.5", "http://desertlance.invalid", "MODDESC_DL_DESC"),
    ("emberline", "Emberline", "3.1", "http://www.emberline.invalid", None),  # the long description
    ("fjord_raiders", "Fjord Raiders", "1.0", "http://fjordraiders.invalid",
     "Fast boats and commandos in narrow Norwegian fjords."),
    ("granite", "MODDESC_GR_TITLE", "BF2 0.4", "", "MODDESC_GR_DESC"),
    ("highland_watch", "Highland Watch", "1.1", "http://www.highlandwatch.invalid",
     "Hold the glens: a co-operative mod against waves of bots on Scottish hills."),
    ("iron_steppe", "Iron Steppe", "0.7", "http://www.ironsteppe.invalid",
     "Tank battles over endless grass land; no aircraft, plenty of artillery."),
    ("jade_river", "Jade River", "2.2", "C:\\Windows\\notepad.exe",
     "Jungle warfare on a winding river. Its homepage entry names a program, which the launcher will not open."),
]

LONG_DESCRIPTION = (
    "Emberline is a total conversion set in a near future where the last oil fields burn. "
    "Six factions fight over pipelines, refineries and the cities that depend on them. "
    "Every map has a day and a night version, and fires spread across the battlefield as the round goes on. "
    "New vehicles include fire-fighting tankers, armoured bulldozers and tilt-rotor transports. "
    "Squad leaders can call in water bombers to clear a path through burning ground. "
    "The mod ships with 24 maps, 140 new weapons and a commander mode with supply lines. "
    "Use the arrows beside the description panel to read this text to its end."
)

# Localized texts: folder -> language -> key -> text.
LOCALIZED = {
    "bluewater": {
        "english": {"MODDESC_BW_TITLE": "Blue Water Navy",
                    "MODDESC_BW_DESC": "Carrier groups, submarines and island assaults across the Pacific."},
        "german": {"MODDESC_BW_TITLE": "Blauwassermarine",
                   "MODDESC_BW_DESC": "Flugzeugträger, U-Boote und Inselangriffe im ganzen Pazifik."},
    },
    "desert_lance": {
        "english": {"MODDESC_DL_TITLE": "Desert Lance",
                    "MODDESC_DL_DESC": "Long-range patrols and helicopter raids in the open desert."},
        "french": {"MODDESC_DL_TITLE": "Lance du désert",
                   "MODDESC_DL_DESC": "Patrouilles à longue distance et raids en hélicoptère dans le désert."},
    },
    "granite": {
        "english": {"MODDESC_GR_TITLE": "Granite Ridge",
                    "MODDESC_GR_DESC": "Mountain infantry, cable cars and fortified passes in the Alps."},
        "german": {"MODDESC_GR_TITLE": "Granitgrat",
                   "MODDESC_GR_DESC": "Gebirgsjäger, Seilbahnen und befestigte Pässe in den Alpen."},
    },
}


def utxt(entries: dict[str, str]) -> bytes:
    """A utxt file as the game writes it: UTF-16LE with a byte-order mark, CR LF,
    each key padded with blanks to column 31 and its text wrapped in two ESC
    characters on each side."""
    lines = ["HUD_TEXT_DEMO_GREETING".ljust(31) + ESC * 2 + "Welcome" + ESC * 2]  # the mark's line holds no key
    lines += [key.ljust(31) + ESC * 2 + text + ESC * 2 for key, text in entries.items()]
    return b"\xff\xfe" + "\r\n".join(lines).encode("utf-16-le") + "\r\n".encode("utf-16-le")


def mod_desc(title: str, version: str, url: str, desc: str) -> bytes:
    text = ("<?xml version=\"1.0\" encoding=\"iso-8859-1\"?>\r\n<mod>\r\n"
            f"  <title>{title}</title>\r\n  <version>{version}</version>\r\n"
            f"  <url>{url}</url>\r\n  <desc>{desc}</desc>\r\n</mod>\r\n")
    return text.encode("cp1252")


def write_game(game: Path, game_exe: Path) -> None:
    mods = game / "mods"
    if mods.exists():
        shutil.rmtree(mods)
    for folder, title, version, url, desc in MODS:
        mod = mods / folder
        mod.mkdir(parents=True)
        (mod / "init.con").write_bytes(b"rem Demo mod for the Gatewright launcher\r\n")
        (mod / "Mod.desc").write_bytes(mod_desc(title, version, url, desc or LONG_DESCRIPTION))
        for language, entries in LOCALIZED.get(folder, {}).items():
            target = mod / "localization" / language
            target.mkdir(parents=True)
            (target / f"{folder}.utxt").write_bytes(utxt(entries))
    # A folder without init.con is not a mod and stays out of the list.
    (mods / "not_a_mod").mkdir()
    shutil.copy2(game_exe, game / "bf2.exe")
    # Tells the stand-in game to show how it was started.
    (game / "show-launch.txt").write_text("The stand-in bf2.exe shows its command line when this file exists.\n")


def write_launcher(launcher: Path, exe: Path) -> None:
    launcher.mkdir(parents=True, exist_ok=True)
    shutil.copy2(exe, launcher / "Gatewright.exe")
    settings = ("[Battlefield]\r\nFullscreen=0\r\nResolution=2\r\nSkipMovies=1\r\nUseOwnPath=0\r\nOwnPath=\r\n"
                "UseCustomCmd=0\r\nCustomCmd=\r\n[User]\r\nUserName=\r\nUserPW=\r\n"
                "[Launcher]\r\nAutoUpdate=0\r\nSearchInsideUTXT=1\r\n")
    (launcher / "settings.ini").write_bytes(settings.encode("cp1252"))


def main() -> None:
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("game", type=Path)
    parser.add_argument("launcher", type=Path)
    parser.add_argument("--exe", type=Path, required=True)
    parser.add_argument("--game-exe", type=Path, required=True)
    args = parser.parse_args()
    write_game(args.game, args.game_exe)
    write_launcher(args.launcher, args.exe)


if __name__ == "__main__":
    main()
