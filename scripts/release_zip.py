"""Writes the release zip so that the same files give the same bytes:
    release_zip.py ZIP NAME=FILE...
Entries in the order given, each dated SOURCE_DATE_EPOCH (UTC, as zip dates have no
zone; 1980 at the earliest, the format's first year), mode 644 (755 for .exe), made
on "Unix", deflated at level 9 without extra fields.
"""
import os
import sys
import time
import zipfile


def entry(name: str, when: tuple[int, ...]) -> zipfile.ZipInfo:
    info = zipfile.ZipInfo(name, date_time=when)
    info.compress_type = zipfile.ZIP_DEFLATED
    info.create_system = 3
    mode = 0o755 if name.endswith(".exe") else 0o644
    info.external_attr = (0o100000 | mode) << 16
    return info


def main() -> int:
    if len(sys.argv) < 3 or "SOURCE_DATE_EPOCH" not in os.environ:
        print(__doc__, file=sys.stderr)
        return 2
    epoch = max(int(os.environ["SOURCE_DATE_EPOCH"]), 315532800)
    when = time.gmtime(epoch)[:6]
    with zipfile.ZipFile(sys.argv[1], "w") as archive:
        for pair in sys.argv[2:]:
            name, _, path = pair.partition("=")
            with open(path, "rb") as source:
                archive.writestr(entry(name, when), source.read(), compresslevel=9)
    return 0


if __name__ == "__main__":
    sys.exit(main())
