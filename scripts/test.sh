#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: the unit tests (GoogleTest
# under Wine, through CTest) and the end-to-end tests (pytest driving the real
# Gatewright.exe in a private X display).
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build="$root/build"
cd "$root"

"$root/scripts/setup.sh"
cmake --preset windows
cmake --build --preset windows

. "$root/scripts/wine-env.sh"
trap gw_wine_stop EXIT
gw_wine_start "$build"

status=0
mkdir -p "$build/reports"
ctest --preset windows --output-junit "$build/reports/unit.xml" || status=1
GW_BUILD_DIR="$build" /usr/bin/python3 -m pytest "$root/tests/e2e" -p no:cacheprovider \
  --junitxml="$build/reports/e2e.xml" -v || status=1

/usr/bin/python3 "$root/scripts/summarize.py" "$build/reports/unit.xml" "$build/reports/e2e.xml"
exit $status
