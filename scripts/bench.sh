#!/usr/bin/env bash
# Builds and runs the benchmarks under Wine. Not part of scripts/test.sh: they
# generate large installations (once, in the Wine prefix's temp folder) and take a
# minute or two.
#   scripts/bench.sh            all: the mod scan, the start-up, then the server list
#   scripts/bench.sh scan       the mod scan against the time to read its bytes
#   scripts/bench.sh start [--rounds N] [--phase-rounds N]
#                               the launcher's start-up against a bare window
#   scripts/bench.sh servers [ROUNDS]
#                               reading a local list of 1,000 servers and asking 500 of them
#                               (served by bench/game_servers.py on 50 loopback addresses),
#                               alone and then shown in the servers window
#   scripts/bench.sh alerts [PERIOD_MS] [READS]
#                               the notification area's watch, idle, reading a local list of
#                               1,000 servers (bench/alert_list.py) READS times (60)
#   scripts/bench.sh alert-parts [ROUNDS]
#                               where the CPU of one read of that list goes (not in "all")
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"
which=${1:-all}
[[ $# -gt 0 ]] && shift
"$root/scripts/setup.sh"
cmake --preset windows
cmake --build --preset windows --target Gatewright scan_bench start_bench bare_window server_bench alert_bench alert_parts
. "$root/scripts/wine-env.sh"
trap gw_wine_stop EXIT
gw_wine_start "$root/build"
if [[ $which == all || $which == scan ]]; then
  wine "$root/build/bench/scan_bench.exe" "$@"
fi
if [[ $which == all || $which == start ]]; then
  wine "$root/build/bench/start_bench.exe" "$root/build/Gatewright.exe" "$root/build/bench/bare_window.exe" "$@"
fi
if [[ $which == all || $which == servers ]]; then
  # The game servers from a native process, on 50 loopback addresses: under Wine a
  # socket of the benchmark's own answers from 127.0.0.1 whatever address it is bound to.
  ports_file="$root/build/bench/game_servers.ports"
  rm -f "$ports_file"
  /usr/bin/python3 "$root/bench/game_servers.py" "$ports_file" &
  game_servers_pid=$!
  trap 'kill "$game_servers_pid" 2>/dev/null || true; gw_wine_stop' EXIT
  for ((i = 0; i < 100; i++)); do
    [[ -s $ports_file ]] && break
    sleep 0.1
  done
  wine "$root/build/bench/server_bench.exe" "${1:-7}" "Z:$ports_file"
fi
if [[ $which == all || $which == alerts || $which == alert-parts ]]; then
  # The list from a native process, so that the figures are the watch's own.
  url_file="$root/build/bench/alert_list.url"
  rm -f "$url_file"
  /usr/bin/python3 "$root/bench/alert_list.py" "$url_file" &
  alert_list_pid=$!
  trap 'kill "$alert_list_pid" 2>/dev/null || true; gw_wine_stop' EXIT
  for ((i = 0; i < 100; i++)); do
    [[ -s $url_file ]] && break
    sleep 0.1
  done
  period=1000
  reads=60
  if [[ $which == alerts ]]; then
    period=${1:-1000}
    reads=${2:-60}
  fi
  if [[ $which == alert-parts ]]; then
    wine "$root/build/bench/alert_parts.exe" "$(cat "$url_file")" "${1:-20}"
  else
    wine "$root/build/bench/alert_bench.exe" "$(cat "$url_file")" "$period" "$reads"
  fi
fi
