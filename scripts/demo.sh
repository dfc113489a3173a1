#!/usr/bin/env bash
# The demo: installs what is missing, builds, prepares a demo Battlefield 2
# installation with ten mods in a Wine prefix of its own (build/demo/prefix) and
# starts the launcher on it. On the player's display when DISPLAY is set: it runs
# until the player closes it, and Start shows how the game would be started.
# Without a display it runs on a private virtual display, saves a screenshot to
# build/demo/screenshot.png and stops again. Everything stays inside build/.
# GW_DEMO_DPI=192 shows it on a screen of that DPI (200%); the screenshot is then
# build/demo/screenshot-192dpi.png.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build="$root/build"
demo="$build/demo"
cd "$root"

"$root/scripts/setup.sh"
cmake --preset windows >/dev/null
cmake --build --preset windows --target Gatewright bf2 winprobe

. "$root/scripts/wine-env.sh"
headless=1
if [[ -n ${DISPLAY:-} ]]; then
  headless=0
  export GW_USE_HOST_DISPLAY=1
fi
launcher_pid=
stop_all() {
  if [[ -n $launcher_pid ]]; then
    kill "$launcher_pid" 2>/dev/null || true
    wait "$launcher_pid" 2>/dev/null || true
  fi
  gw_wine_stop
}
trap stop_all EXIT
gw_wine_start "$demo" prefix
dpi=${GW_DEMO_DPI:-96}
gw_wine_set_dpi "$dpi"

game="$WINEPREFIX/drive_c/Games/Battlefield 2"
/usr/bin/python3 "$root/scripts/make_demo.py" "$game" "$demo/launcher" \
  --exe "$build/Gatewright.exe" --game-exe "$build/tools/bf2.exe"
key='HKLM\SOFTWARE\Electronic Arts\EA Games\Battlefield 2'
wine reg add "$key" /v InstallDir /t REG_SZ /d 'C:\Games\Battlefield 2' /f /reg:32 >/dev/null 2>&1
wine reg add "$key" /v Language /t REG_SZ /d english /f /reg:32 >/dev/null 2>&1

echo "Demo game: $game (C:\\Games\\Battlefield 2 in the prefix $WINEPREFIX)"
echo "Starting $demo/launcher/Gatewright.exe ..."
wine "$demo/launcher/Gatewright.exe" >"$demo/launcher.log" 2>&1 &
launcher_pid=$!

if ((headless == 0)); then
  echo "Pick a mod and press Start: the stand-in bf2.exe shows the command line it got."
  echo "Close the launcher to end the demo."
  wait "$launcher_pid" || true
  launcher_pid=
  exit 0
fi

window_up() {
  wine "$build/tools/winprobe.exe" 2>/dev/null | grep -q '"title":"Pellworth Gatewright v4","visible":true'
}
for ((i = 0; i < 300; i++)); do
  window_up && break
  if ! kill -0 "$launcher_pid" 2>/dev/null; then
    echo "The launcher ended before its window appeared (see $demo/launcher.log)." >&2
    exit 1
  fi
  sleep 0.2
done
if ! window_up; then
  echo "The launcher's window did not appear within a minute." >&2
  exit 1
fi
# Pick the second mod, a localized one, so the picture shows its description too.
origin=$(wine "$build/tools/winprobe.exe" 2>/dev/null | /usr/bin/python3 -c '
import json, sys
for w in json.load(sys.stdin):
    if w["title"] == "Pellworth Gatewright v4" and w["visible"]:
        print(*w["client_origin"])
        break')
read -r ox oy <<<"$origin"
# The window's layout is in pixels at 96 dpi, scaled with the screen.
at() { echo $(($1 * dpi / 96)); }
xdotool mousemove --sync $((ox + $(at 200))) $((oy + $(at 104))) && sleep 0.3 &&
  xdotool mousemove --sync $((ox + $(at 201))) $((oy + $(at 105))) click 1
sleep 1  # let the paint finish
shot="$demo/screenshot.png"
((dpi == 96)) || shot="$demo/screenshot-${dpi}dpi.png"
import -window root "$shot"
echo "No display: the launcher ran on a virtual display. Screenshot: $shot"
