"""The alerts' benchmark's list: the tests' fake list (tests/e2e/fakelist.py) with
1,000 servers on 10 pages, 32 players on each (the last four bots), served on
127.0.0.1 until the process is ended. Writes the list's address to the file named by
its argument once it serves."""
from __future__ import annotations

import sys
import time
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent.parent / "tests" / "e2e"))
from fakelist import ListServer  # noqa: E402

PAGES, PER_PAGE, PLAYERS = 10, 100, 32


def server(i: int) -> dict:
    players = [{"name": f"=TAG{i % 97}= Player{i}_{p}", "score": (p * 37 + i) % 120 - 10, "kills": p % 40,
                "deaths": p * 7 % 30, "ping": 20 + p, "team": 1 + p % 2, "teamLabel": "USMC" if p % 2 else "MEC",
                "aiBot": p >= PLAYERS - 4} for p in range(PLAYERS)]
    return {"ip": f"10.0.{i // 250}.{i % 250 + 1}", "port": 16567, "queryPort": 29900, "name": f"Server {i}",
            "numPlayers": PLAYERS, "maxPlayers": 64, "mapName": "Dalian Plant", "gameType": "gpm_cq",
            "gameVariant": "fh2" if i % 2 else "bf2", "password": False, "players": players,
            "teams": [{"index": 1, "label": "MEC"}, {"index": 2, "label": "USMC"}]}


def main() -> None:
    servers = [server(i) for i in range(PAGES * PER_PAGE)]
    with ListServer([servers[p * PER_PAGE:(p + 1) * PER_PAGE] for p in range(PAGES)]) as lists:
        Path(sys.argv[1]).write_text(lists.url)
        while True:
            time.sleep(3600)


if __name__ == "__main__":
    main()
