"""The server benchmark's game servers, served from a native process on Linux.

Under Wine a UDP socket bound to any 127.x.y.z address is bound to the whole loopback
interface and answers from 127.0.0.1, so the benchmark's own fakes cannot stand for
servers of different hosts there. This process can: server i listens on
127.0.0.(1 + i % ADDRESSES), and the first ANSWERING of them answer the query at once
with the keys the benchmark's in-process fakes give; the rest never answer.

    game_servers.py PORTS_FILE [SERVERS ANSWERING ADDRESSES]

Once every socket is bound it writes PORTS_FILE, one "ip port" line per server in
order, and serves until it is ended (SIGTERM)."""
from __future__ import annotations

import os
import selectors
import signal
import socket
import sys


def keys_of(server: int) -> bytes:
    pairs = [("hostname", f"Server {server}"), ("mapname", "Dalian Plant"), ("gamevariant", "xpack"),
             ("numplayers", str(server % 64)), ("maxplayers", "64")]
    return b"".join(key.encode() + b"\0" + value.encode() + b"\0" for key, value in pairs)


def main() -> int:
    ports_file = sys.argv[1]
    servers, answering, addresses = (int(a) for a in sys.argv[2:5]) if len(sys.argv) >= 5 else (1000, 500, 50)
    chooser = selectors.DefaultSelector()
    lines = []
    for i in range(servers):
        ip = f"127.0.0.{1 + i % addresses}"
        udp = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
        udp.bind((ip, 0))
        udp.setblocking(False)
        chooser.register(udp, selectors.EVENT_READ, keys_of(i) if i < answering else None)
        lines.append(f"{ip} {udp.getsockname()[1]}\n")
    written = ports_file + ".part"
    with open(written, "w") as out:
        out.writelines(lines)
    os.replace(written, ports_file)

    signal.signal(signal.SIGTERM, lambda *_: sys.exit(0))
    while True:
        for ready, _ in chooser.select():
            while True:
                try:
                    request, sender = ready.fileobj.recvfrom(2048)
                except BlockingIOError:
                    break
                # The query: FE FD 00, a 4-byte id, FF 00 00; the answer: 00, the id, the keys, 00.
                if len(request) == 10 and ready.data is not None:
                    ready.fileobj.sendto(b"\0" + request[3:7] + ready.data + b"\0", sender)


if __name__ == "__main__":
    sys.exit(main())
