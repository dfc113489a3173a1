#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: the unit tests (GoogleTest
# under Wine, through CTest) and the end-to-end tests (pytest driving the real
# Gatewright.exe in a private X display), each side by side in GW_TEST_JOBS places
# (as many as the machine has cores, at most 8): every place has an X display, a Wine
# prefix and a wineserver of its own (scripts/wine-env.sh), and each end-to-end worker
# its own Unix home and local ports. GW_TEST_JOBS=1 runs them one after another.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build="$root/build"
cd "$root"

cores=$(nproc)
jobs=${GW_TEST_JOBS:-$((cores < 8 ? cores : 8))}

"$root/scripts/setup.sh"
cmake --preset windows -DGATEWRIGHT_TEST_WORKERS="$jobs"
cmake --build --preset windows

. "$root/scripts/wine-env.sh"
trap gw_wine_stop EXIT
gw_wine_start "$build"
gw_wine_slots "$jobs"

status=0
mkdir -p "$build/reports"
# The places gw_wine_slots made, described in build/wine-slots/resources.json.
ctest --preset windows-places -j "$jobs" \
  --output-junit "$build/reports/unit.xml" || status=1
workers=()
((jobs > 1)) && workers=(-n "$jobs")
GW_BUILD_DIR="$build" /usr/bin/python3 -m pytest "$root/tests/e2e" -p no:cacheprovider "${workers[@]}" \
  --junitxml="$build/reports/e2e.xml" -v || status=1

/usr/bin/python3 "$root/scripts/summarize.py" "$build/reports/unit.xml" "$build/reports/e2e.xml"
exit $status
