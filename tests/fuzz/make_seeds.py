#!/usr/bin/env python3
"""Writes the fuzzer's seed inputs: small samples of each reader's real input.

Run from anywhere; the files land in tests/fuzz/seeds/<target>/. The credential
seeds need python3-pycryptodome (the end-to-end tests use it too).
"""
import base64
from pathlib import Path

from Cryptodome.Cipher import Blowfish

SEEDS = Path(__file__).resolve().parent / "seeds"
CREDENTIAL_KEY = b"kes+hojaQinA%pim"


def write(target: str, name: str, data: bytes) -> None:
    folder = SEEDS / target
    folder.mkdir(parents=True, exist_ok=True)
    (folder / name).write_bytes(data)


def mod_desc() -> None:
    plain = ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<mod>\r\n  <title>Forgotten Hope</title>\r\n"
             "  <version>BF2 1.5</version>\r\n  <url>http://www.example.invalid/fh</url>\r\n"
             "  <desc>A mod set in the Second World War.</desc>\r\n</mod>\r\n")
    write("moddesc", "plain.desc", plain.encode("ascii"))
    write("moddesc", "localized.desc",
          b"<mod>\n<title>MODDESC_FH_TITLE</title>\n<desc>MODDESC_FH_DESC</desc>\n<version>0.7</version>\n</mod>\n")
    write("moddesc", "utf8-mark.desc", "\ufeff<title>Überall: größer</title>\r<desc>Ä ö ü ß</desc>\r".encode("utf-8"))
    write("moddesc", "ansi.desc", "<title>Überall</title>\r\n<desc>größer</desc>\r\n".encode("cp1252"))
    write("moddesc", "tags-on-one-line.desc", b"<TITLE>Loud</TITLE> <title>x</title><version>BF2 BF2</version>")
    write("moddesc", "utf16.desc", "<title>Wide</title>\r\n".encode("utf-16"))


def utxt(lines: list[tuple[str, str]]) -> bytes:
    text = "".join(f"{key:<31}\x1b\x1b{value}\x1b\x1b\r\n" for key, value in lines)
    return "\ufeff".encode("utf-16-le") + text.encode("utf-16-le")


def localization() -> None:
    menu = utxt([("MENU_START", "Start"), ("MENU_QUIT", "Quit")])
    mod = utxt([("MODDESC_FH_TITLE", "Forgotten Hope"), ("MODDESC_FH_DESC", "Für Deutschland: Überall")])
    write("localization", "one-file", b"MODDESC_FH_TITLE\n" + mod)
    write("localization", "two-files", b"MODDESC_FH_DESC\n" + menu + b"||next file||" + mod)
    write("localization", "no-mark-lf", b"modDesc_fh_title\n" + "MODDESC_FH_TITLE\tPlain\nnext\r".encode("utf-16-le"))
    write("localization", "odd-length-nul", b"MODDESC_X\n" + "MODDESC_X one\0MODDESC_X two".encode("utf-16-le") + b"A")
    write("localization", "surrogates", b"MODDESC_EMOJI\n" + "MODDESC_EMOJI \U0001F600 \u4e2d".encode("utf-16-le"))


def localization_cache() -> None:
    import struct
    import zlib

    def text(b: bytes) -> bytes:
        return struct.pack("<I", len(b)) + b

    def cache(folders: dict, code_page: int = 1252) -> bytes:
        payload = struct.pack("<I", len(folders))
        for path, (listing, texts) in sorted(folders.items()):
            payload += text(path) + struct.pack("<I", len(listing))
            for name, attributes, size, time in listing:
                payload += text(name) + struct.pack("<IQQ", attributes, size, time)
            payload += struct.pack("<I", len(texts))
            for key, value in sorted(texts.items()):
                payload += text(key) + text(value)
        return b"GWLCACHE" + struct.pack("<IIQI", 1, code_page, len(payload), zlib.crc32(payload)) + payload

    write("localization-cache", "empty", cache({}))
    write("localization-cache", "two-folders", cache({
        b"C:\\Games\\BF2\\mods\\fh\\localization\\german": (
            [(b"1_game.utxt", 0x20, 1048576, 133000000000000000), (b"sub", 0x10, 0, 133000000000000001)],
            {b"MODDESC_FH_TITLE": "Forgotten Hope \u2122".encode("cp1252"), b"MODDESC_FH_DESC": b""}),
        b"C:\\Games\\BF2\\mods\\fh\\localization\\english": ([], {}),
    }))


def credential() -> None:
    def sealed(text: bytes) -> bytes:
        plain = (text + b"\0").ljust(128, b"\0")
        return Blowfish.new(CREDENTIAL_KEY, Blowfish.MODE_CBC, iv=bytes(8)).encrypt(plain)

    for i, text in enumerate([b"Kestrel Ash", b"hunter2", b"", b"a name of twenty bytes"]):
        cipher = sealed(text)
        write("credential", f"old-form-{i}", cipher.split(b"\0", 1)[0])
        write("credential", f"line-safe-{i}", b"~gw64~" + base64.b64encode(cipher[:8 * (len(text) // 8 + 1)]))


def small_texts() -> None:
    for name, data in {"plain": b"5", "line-end": b"4\r\n", "blanks": b"  12\t", "hex": b"0x1F", "dollar": b"$10",
                       "negative": b"-1", "largest": b"2147483647", "letters": b"v5"}.items():
        write("update-answer", name, data)
    for name, data in {"zero": b"0", "one": b"1", "resolution": b"6", "hex": b"0x3", "upper-hex": b"0XFFFFFFFF",
                       "negative": b"-2147483648", "word": b"yes", "signed": b"+7"}.items():
        write("ini-integer", name, data)
    for name, data in {"http": b"http://www.example.invalid/mod", "https": b"HTTPS://example.invalid/?a=1&b=2",
                       "www": b"www.example.invalid", "program": b"C:\\Windows\\notepad.exe",
                       "share": b"\\\\server\\share\\run.bat", "empty": b""}.items():
        write("homepage", name, data)


def online() -> None:
    server = (b'{"ip":"81.2.3.4","port":16567,"queryPort":29900,"name":"Fair Play | Karkand","numPlayers":12,'
              b'"maxPlayers":64,"mapName":"Strike at Karkand","password":false,"gameType":"gpm_cq",'
              b'"gameVariant":"bf2","players":[{"name":"x","score":3}],"joinLink":"bf2://81.2.3.4:16567"}')
    odd = (b'{"ip":"1.2.3.256","port":-1,"queryPort":"29900","name":null,"numPlayers":1000000000000,'
           b'"maxPlayers":64.5,"mapName":"K\u00e4rkand","password":"yes","gameVariant":{}}')
    write("list-answer", "page", b'{"servers":[' + server + b'],"cursor":"abc","hasMore":true}')
    write("list-answer", "last-page", b'{"servers":[' + server + b',' + odd + b'],"hasMore":false}')
    write("list-answer", "empty", b'{"servers":[],"cursor":null}')
    write("list-answer", "not-a-list", b'<html>502 Bad Gateway</html>')
    players = (b'{"ip":"81.2.3.5","port":16567,"players":[{"name":"=ABC= Nick","score":12,"kills":3,"deaths":1,'
               b'"ping":45,"team":1,"teamLabel":"MEC","aiBot":false},{"name":"K\\u00e4rl\\u0085\\t","score":-5,'
               b'"team":2,"aiBot":true},{"name":null,"score":"7","team":300},7,[]],'
               b'"teams":[{"index":1,"label":"MEC","tickets":150},{"index":2,"label":null},{"label":"x"}]}')
    write("list-players", "page", b'{"servers":[' + players + b',' + server + b'],"hasMore":false}')
    write("list-players", "twice", b'{"servers":[' + players + b',' + players + b'],"hasMore":false}')
    write("list-players", "no-players", b'{"servers":[' + odd + b'],"hasMore":false}')
    reply_id = b"\x01\x02\x03\x04"
    keys = (b"hostname\0Fair Play\0gamever\x001.5\0mapname\0Strike at Karkand\0gametype\0gpm_cq\0"
            b"gamevariant\0bf2\0numplayers\x0012\0maxplayers\x0064\0password\x000\0")
    write("query-reply", "reply", b"\0" + reply_id + keys + b"\0")
    write("query-reply", "truncated", b"\0" + reply_id + keys[:40])
    write("query-reply", "other-id", b"\0\x09\x09\x09\x09" + keys + b"\0")
    for name, data in {"plain": b"bf2://81.2.3.4:16567", "slash": b"bf2://81.2.3.4:16567/",
                       "mod": b"bf2://bf2.example.invalid:16567/?mod=fh2", "encoded": b"BF2://1.2.3.4:1?mod=my%20mod",
                       "options": b"bf2://1.2.3.4:16567 +password x"}.items():
        write("join-link", name, data)


def split_reply() -> None:
    """A server's split reply to the players query, as the game's servers write it: the
    datagrams one after another, each ended by the fuzz target's separator line."""
    head = b"\0\x01\x02\x03\x04splitnum\0"
    end = b"\n~~datagram~~\n"
    keys = (b"\0hostname\0=ABC= Karkand\0gamevariant\0bf2\0mapname\0Strike at Karkand\0gametype\0gpm_cq\0"
            b"numplayers\x0040\0maxplayers\x0064\0hostport\x0016567\0bf2_mapsize\x0064\0\0")
    names = [f"=ABC= Player{i}".encode() if i % 3 == 0 else f"Player{i}".encode() for i in range(40)]
    columns = [(b"player_", names), (b"score_", [str(i * 7 - 20).encode() for i in range(40)]),
               (b"ping_", [str(30 + i).encode() for i in range(40)]), (b"team_", [str(1 + i % 2).encode() for i in range(40)]),
               (b"deaths_", [str(40 - i).encode() for i in range(40)]), (b"skill_", [str(i).encode() for i in range(40)]),
               (b"AIBot_", [b"1" if i >= 36 else b"0" for i in range(40)])]
    bodies = [keys + b"\x01"]
    for name, values in columns:
        bodies[-1] += name + b"\0\0"
        for i, value in enumerate(values):
            if len(bodies[-1]) + len(value) + 1 > 400:
                bodies.append(b"\x01" + name + b"\0" + bytes([i]))
            bodies[-1] += value + b"\0"
        bodies[-1] += b"\0"
    bodies[-1] += b"\0\x02team_t\0\0MEC\0USMC\0\0score_t\0\x0012\x0030\0\0\0"
    datagrams = [head + bytes([i | (0x80 if i == len(bodies) - 1 else 0)]) + body for i, body in enumerate(bodies)]
    write("split-reply", "in-order", end.join(datagrams))
    write("split-reply", "shuffled-repeated", end.join(datagrams[::-1] + [datagrams[1]]))
    write("split-reply", "last-missing", end.join(datagrams[:-1]))
    write("split-reply", "other-id", datagrams[0].replace(b"\x01\x02\x03\x04", b"\x09\x09\x09\x09", 1))

    # As real servers send it: a name without a clan tag with a blank before it, the
    # value that does not fit cut (still ended by a NUL) and sent whole at the next
    # datagram's start, the teams in a datagram of their own.
    wire = [name if name.startswith(b"=") else b" " + name for name in names]
    bodies = [keys + b"\x01"]
    for name, values in [(b"player_", wire)] + columns[1:]:
        bodies[-1] += name + b"\0\0"
        for i, value in enumerate(values):
            if len(bodies[-1]) + len(value) + 1 > 400:
                room = 400 - len(bodies[-1]) - 1
                if room > 0:
                    bodies[-1] += value[:room] + b"\0"
                bodies.append(b"\x01" + name + b"\0" + bytes([i]))
            bodies[-1] += value + b"\0"
        bodies[-1] += b"\0"
    bodies[-1] += b"\0"
    bodies.append(b"\x02team_t\0\0MEC\0USMC\0\0score_t\0\x0012\x0030\0\0\0")
    cut = [head + bytes([i | (0x80 if i == len(bodies) - 1 else 0)]) + body for i, body in enumerate(bodies)]
    write("split-reply", "cut-repeated", end.join(cut))
    write("split-reply", "cut-shuffled", end.join([cut[2], cut[0], cut[-1]] + cut[3:-1] + [cut[1]]))


if __name__ == "__main__":
    mod_desc()
    localization()
    localization_cache()
    credential()
    small_texts()
    online()
    split_reply()
