#!/usr/bin/env bash
# Builds and runs the mod scan benchmark under Wine. Not part of scripts/test.sh: it
# generates a large installation (once, in the Wine prefix's temp folder) and takes
# about half a minute.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"
"$root/scripts/setup.sh"
cmake --preset windows
cmake --build --preset windows --target scan_bench
. "$root/scripts/wine-env.sh"
trap gw_wine_stop EXIT
gw_wine_start "$root/build"
wine "$root/build/bench/scan_bench.exe" "$@"
