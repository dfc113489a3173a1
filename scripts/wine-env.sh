# Sourced by the test and demo scripts: a private X display and a private Wine
# prefix under the build folder, with one wineserver kept alive for the whole run.
#   gw_wine_start BUILD_DIR PREFIX_NAME   exports WINEPREFIX, DISPLAY, LANG, ...
#   gw_wine_set_dpi DPI                   sets the screen's DPI (96 is 100%) and restarts
#                                         the server, which reads it when it starts
#   gw_wine_slots COUNT                   after gw_wine_start: COUNT places for tests that
#                                         run side by side, each with an X display, a
#                                         copy of the prefix and a wineserver of its own
#                                         (see there)
#   gw_wine_stop                          stops what gw_wine_start and gw_wine_slots
#                                         started, by PID
# With GW_USE_HOST_DISPLAY=1 and DISPLAY set, the programs appear on that display
# instead of a private Xvfb (the demo's way of showing the launcher to the player).

GW_SLOT_XVFB_PIDS=()
GW_SLOT_WINESERVER_PIDS=()
GW_SLOT_PREFIXES=()

gw_start_xvfb() {
  local build_dir=$1 display_file
  display_file=$(mktemp)
  # -noreset: by default the server resets when its last client goes (a test's Wine
  # programs ending, an xdotool call), and a connection made just then is closed.
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$display_file" >"$build_dir/xvfb.log" 2>&1 &
  GW_XVFB_PID=$!
  local i
  for ((i = 0; i < 100; i++)); do
    [[ -s "$display_file" ]] && break
    sleep 0.1
  done
  if [[ ! -s "$display_file" ]]; then
    echo "Xvfb did not start (see $build_dir/xvfb.log)" >&2
    return 1
  fi
  export DISPLAY=":$(head -n1 "$display_file")"
  rm -f "$display_file"
}

gw_wine_start() {
  local build_dir prefix_name=${2:-wineprefix}
  build_dir=$(realpath -m "$1")
  mkdir -p "$build_dir"
  export WINEPREFIX="$build_dir/$prefix_name"
  export WINEARCH=win64
  export WINEDEBUG=-all
  # Code page 1252 whatever the host's locale is.
  export LANG=C LC_ALL=C
  # No Mono or Gecko installer prompts, and no desktop menu entries on the host.
  export WINEDLLOVERRIDES="mscoree=d;mshtml=d;winemenubuilder.exe=d"

  if [[ ${GW_USE_HOST_DISPLAY:-0} == 1 && -n ${DISPLAY:-} ]]; then
    GW_XVFB_PID=
  else
    gw_start_xvfb "$build_dir" || return 1
  fi

  if [[ ! -f "$WINEPREFIX/.gatewright-ready" ]]; then
    echo "Preparing the Wine prefix $WINEPREFIX ..."
    wine wineboot -i >"$build_dir/wineboot.log" 2>&1
    # Tahoma and Marlett as on Windows: text widths and word wrap depend on them.
    cp /usr/share/wine/fonts/{tahoma,tahomabd,marlett}.ttf "$WINEPREFIX/drive_c/windows/Fonts/"
    # A crash ends the program at once instead of opening winedbg's dialog.
    wine reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f >/dev/null 2>&1
    wineserver -w
    touch "$WINEPREFIX/.gatewright-ready"
  fi

  wineserver -f -p >"$build_dir/wineserver.log" 2>&1 &
  GW_WINESERVER_PID=$!
  wine cmd /c exit >/dev/null 2>&1 || true
}

gw_wine_set_dpi() {
  wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$1" /f >/dev/null 2>&1
  wineserver -k >/dev/null 2>&1 || true
  if [[ -n "${GW_WINESERVER_PID:-}" ]]; then
    wait "$GW_WINESERVER_PID" 2>/dev/null || true
  fi
  wineserver -f -p >>"$(dirname "$WINEPREFIX")/wineserver.log" 2>&1 &
  GW_WINESERVER_PID=$!
  wine cmd /c exit >/dev/null 2>&1 || true
}

# The places are the folders BUILD_DIR/wine-slots/slotN, each with its prefix and an
# `env` file that a test's shell sources to run there (scripts/wine-test.sh does for
# CTest, which hands a test its place through its resource allocation, described in
# wine-slots/resources.json; the end-to-end tests' conftest.py does for each pytest
# worker). A place's prefix is a copy of the main one, made again when that is newer.
# Exports GW_WINE_SLOTS_DIR and GW_WINE_SLOT_COUNT.
gw_wine_slots() {
  local count=$1 slots_dir i slot main_display=$DISPLAY main_xvfb=${GW_XVFB_PID:-}
  slots_dir=$(dirname "$WINEPREFIX")/wine-slots
  mkdir -p "$slots_dir"
  GW_SLOT_XVFB_PIDS=()
  GW_SLOT_WINESERVER_PIDS=()
  GW_SLOT_PREFIXES=()
  for ((i = 0; i < count; i++)); do
    slot="$slots_dir/slot$i"
    mkdir -p "$slot"
    if [[ ! -f "$slot/prefix/.gatewright-ready" || "$WINEPREFIX/.gatewright-ready" -nt "$slot/prefix/.gatewright-ready" ]]; then
      rm -rf "$slot/prefix"
      cp -a "$WINEPREFIX" "$slot/prefix"
      touch "$slot/prefix/.gatewright-ready"
    fi
    if [[ ${GW_USE_HOST_DISPLAY:-0} == 1 && -n $main_display ]]; then
      DISPLAY=$main_display
    else
      gw_start_xvfb "$slot" || return 1
      GW_SLOT_XVFB_PIDS+=("$GW_XVFB_PID")
    fi
    printf 'export DISPLAY=%q\nexport WINEPREFIX=%q\n' "$DISPLAY" "$slot/prefix" >"$slot/env"
    WINEPREFIX="$slot/prefix" wineserver -f -p >"$slot/wineserver.log" 2>&1 &
    GW_SLOT_WINESERVER_PIDS+=($!)
    GW_SLOT_PREFIXES+=("$slot/prefix")
  done
  export DISPLAY=$main_display
  GW_XVFB_PID=$main_xvfb
  # Each place's first program starts its Wine services, all at once.
  local starts=()
  for ((i = 0; i < count; i++)); do
    (. "$slots_dir/slot$i/env" && wine cmd /c exit >/dev/null 2>&1) &
    starts+=($!)
  done
  wait "${starts[@]}" || true
  {
    printf '{"version": {"major": 1, "minor": 0}, "local": [{"wine": ['
    for ((i = 0; i < count; i++)); do
      ((i == 0)) || printf ', '
      printf '{"id": "slot%d", "slots": 1}' "$i"
    done
    printf ']}]}\n'
  } >"$slots_dir/resources.json"
  export GW_WINE_SLOTS_DIR=$slots_dir GW_WINE_SLOT_COUNT=$count
}

gw_wine_stop() {
  local i
  for ((i = 0; i < ${#GW_SLOT_WINESERVER_PIDS[@]}; i++)); do
    WINEPREFIX=${GW_SLOT_PREFIXES[i]} wineserver -k >/dev/null 2>&1 || true
    kill "${GW_SLOT_WINESERVER_PIDS[i]}" 2>/dev/null || true
    wait "${GW_SLOT_WINESERVER_PIDS[i]}" 2>/dev/null || true
  done
  for i in "${GW_SLOT_XVFB_PIDS[@]}"; do
    kill "$i" 2>/dev/null || true
    wait "$i" 2>/dev/null || true
  done
  GW_SLOT_WINESERVER_PIDS=()
  GW_SLOT_XVFB_PIDS=()
  GW_SLOT_PREFIXES=()
  if [[ -n "${GW_WINESERVER_PID:-}" ]]; then
    wineserver -k >/dev/null 2>&1 || true
    kill "$GW_WINESERVER_PID" 2>/dev/null || true
    wait "$GW_WINESERVER_PID" 2>/dev/null || true
    GW_WINESERVER_PID=
  fi
  if [[ -n "${GW_XVFB_PID:-}" ]]; then
    kill "$GW_XVFB_PID" 2>/dev/null || true
    wait "$GW_XVFB_PID" 2>/dev/null || true
    GW_XVFB_PID=
  fi
}
