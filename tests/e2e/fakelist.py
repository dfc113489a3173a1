"""A local fake of the public server list that the launcher reads its servers from."""
from __future__ import annotations

import json
import threading
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer
from urllib.parse import parse_qs, urlsplit


class ListServer:
    """The public list's JSON API on 127.0.0.1, serving from the start: `pages` of
    servers, each page after the first reached through the cursor of the one before;
    while `down`, every request is answered 503 with nothing. It keeps each request's
    path and User-Agent. stop() (or the end of a `with`) ends it."""

    def __init__(self, pages: list[list[dict]]):
        self.pages = pages
        self.down = False
        self.requests: list[str] = []
        self.agents: list[str] = []
        outer = self

        class Handler(BaseHTTPRequestHandler):
            def do_GET(self):  # noqa: N802
                outer.requests.append(self.path)
                outer.agents.append(self.headers.get("User-Agent", ""))
                if outer.down:
                    self.send_response(503)
                    self.send_header("Content-Length", "0")
                    self.end_headers()
                    return
                query = parse_qs(urlsplit(self.path).query)
                page = int(query["cursor"][0][4:]) if "cursor" in query else 0
                body = json.dumps({"servers": outer.pages[page], "cursor": f"snap{page + 1}",
                                   "hasMore": page + 1 < len(outer.pages)}).encode()
                self.send_response(200)
                self.send_header("Content-Type", "application/json")
                self.send_header("Content-Length", str(len(body)))
                self.end_headers()
                self.wfile.write(body)

            def log_message(self, *args):
                pass

        self.httpd = ThreadingHTTPServer(("127.0.0.1", 0), Handler)
        self.url = f"http://127.0.0.1:{self.httpd.server_address[1]}/v2/bf2/servers"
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
