"""A local fake of the public server list that the launcher reads its servers from."""
from __future__ import annotations

import json
import threading
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer
from urllib.parse import parse_qs, urlsplit


class ListServer:
    """The public list's JSON API on 127.0.0.1, serving from the start, as the public
    service does at two paths: Battlefield 2's list (`url`, "/v2/bf2/servers") with
    `pages` of servers, and Forgotten Hope 2's beside it (`fh2_url`, "/v2/fh2/servers")
    with `fh2_pages` (none by default), each page after the first reached through the
    cursor of the one before. While `down`, every request is answered 503 with nothing;
    while `bf2_down` or `fh2_down`, those of that list alone. It keeps each request's
    path (Battlefield 2's list's in `requests`, Forgotten Hope 2's in `fh2_requests`)
    and User-Agent. stop() (or the end of a `with`) ends it."""

    def __init__(self, pages: list[list[dict]], fh2_pages: list[list[dict]] | None = None):
        self.pages = pages
        self.fh2_pages = fh2_pages if fh2_pages is not None else [[]]
        self.down = False
        self.bf2_down = False
        self.fh2_down = False
        self.requests: list[str] = []
        self.fh2_requests: list[str] = []
        self.agents: list[str] = []
        outer = self

        class Handler(BaseHTTPRequestHandler):
            def do_GET(self):  # noqa: N802
                fh2 = urlsplit(self.path).path.startswith("/v2/fh2/")
                (outer.fh2_requests if fh2 else outer.requests).append(self.path)
                outer.agents.append(self.headers.get("User-Agent", ""))
                if outer.down or (outer.fh2_down if fh2 else outer.bf2_down):
                    self.send_response(503)
                    self.send_header("Content-Length", "0")
                    self.end_headers()
                    return
                pages = outer.fh2_pages if fh2 else outer.pages
                query = parse_qs(urlsplit(self.path).query)
                page = int(query["cursor"][0][4:]) if "cursor" in query else 0
                body = json.dumps({"servers": pages[page], "cursor": f"snap{page + 1}",
                                   "hasMore": page + 1 < len(pages)}).encode()
                self.send_response(200)
                self.send_header("Content-Type", "application/json")
                self.send_header("Content-Length", str(len(body)))
                self.end_headers()
                self.wfile.write(body)

            def log_message(self, *args):
                pass

        self.httpd = ThreadingHTTPServer(("127.0.0.1", 0), Handler)
        self.url = f"http://127.0.0.1:{self.httpd.server_address[1]}/v2/bf2/servers"
        self.fh2_url = f"http://127.0.0.1:{self.httpd.server_address[1]}/v2/fh2/servers"
        self.thread = threading.Thread(target=self.httpd.serve_forever, daemon=True)
        self.thread.start()

    def stop(self) -> None:
        self.httpd.shutdown()
        self.httpd.server_close()

    def __enter__(self) -> "ListServer":
        return self

    def __exit__(self, *exc) -> None:
        self.stop()


def two_pages(servers: list[dict]) -> list[list[dict]]:
    """The servers split over two pages, the first the larger half."""
    half = (len(servers) + 1) // 2
    return [servers[:half], servers[half:]]


# ---- a game server's split reply ------------------------------------------------

def split_request(data: bytes) -> bool:
    """True for the direct query's split form: FE FD 00, an id, FF FF FF (keys,
    players, teams) and a byte whose lowest bit asks for the split reply."""
    return len(data) == 11 and data[:3] == b"\xfe\xfd\x00" and data[7:10] == b"\xff\xff\xff" and data[10] & 1 == 1


def split_reply(request_id: bytes, keys: bytes, players: list[dict], teams: list[str],
                body_size: int = 250, teams_apart: bool = False) -> list[bytes]:
    """The datagrams of a server's split reply, in order, as the game's servers write
    them: 00, the id, "splitnum", the datagram's number (0x80 added on the last), then
    the server's `keys` (b"key\\0value\\0...", without the empty key that ends them) and
    the players' and teams' columns. A name without a clan tag comes with a blank
    before it. A datagram that would grow past `body_size` bytes ends inside its
    column, with the value that does not fit cut to what fits (still ended by a NUL);
    the next one takes the column up again with its name and that value's index, and
    sends it whole. With `teams_apart` the teams start a datagram, as after a players'
    section that ended exactly at a datagram's end. The fake's datagrams are smaller
    than a real server's 1,400 bytes, so that a few players already need several."""
    columns = [("player_", "name"), ("score_", "score"), ("ping_", "ping"), ("team_", "team"),
               ("deaths_", "deaths"), ("pid_", "pid"), ("skill_", "kills"), ("AIBot_", "bot")]
    # The account's number, which the launcher does not show.
    players = [{"pid": 43_000_000 + 7 * i, **p} for i, p in enumerate(players)]

    def text(value) -> bytes:
        if isinstance(value, bool):
            value = int(value)
        return str(value).encode("utf-8")

    def wire_name(name: str) -> bytes:
        return text(name if " " in name else " " + name)

    bodies = [b"\x00" + keys + b"\x00"]

    def section(byte: int, named_columns: list[tuple[str, list[bytes]]]) -> None:
        bodies[-1] += bytes([byte])
        for name, values in named_columns:
            bodies[-1] += name.encode() + b"\0\0"
            for i, value in enumerate(values):
                if len(bodies[-1]) + len(value) + 1 > body_size:
                    room = body_size - len(bodies[-1]) - 1
                    if room > 0:
                        bodies[-1] += value[:room] + b"\0"
                    bodies.append(bytes([byte]) + name.encode() + b"\0" + bytes([i]))
                bodies[-1] += value + b"\0"
            bodies[-1] += b"\0"
        bodies[-1] += b"\0"

    section(1, [(name, [wire_name(p[field]) if field == "name" else text(p[field]) for p in players])
                for name, field in columns])
    if teams_apart:
        bodies.append(b"")
    section(2, [("team_t", [t.encode("utf-8") for t in teams]), ("score_t", [b"0" for _ in teams])])
    head = b"\x00" + request_id + b"splitnum\0"
    return [head + bytes([i | (0x80 if i == len(bodies) - 1 else 0)]) + body for i, body in enumerate(bodies)]


def as_they_arrive(datagrams: list[bytes], drop_last: bool = False) -> list[bytes]:
    """The datagrams as a network may bring them: the last first, the others in
    reverse, the first one twice; without the last one when `drop_last`."""
    kept = datagrams[:-1] if drop_last else datagrams
    shuffled = kept[-1:] + kept[-2::-1] if len(kept) > 1 else list(kept)
    return shuffled + kept[:1]


def players_of(count: int, tag: str = "", bots: int = 0) -> list[dict]:
    """`count` players on two teams, the last `bots` of them bots, with scores and
    names (those at even places with the clan `tag` before them)."""
    return [{"name": (f"{tag} " if tag and i % 2 == 0 else "") + f"Player{i}", "score": 5 * i - 10, "kills": i,
             "deaths": count - i, "ping": 20 + i, "team": 1 + i % 2, "bot": i >= count - bots}
            for i in range(count)]
