#!/usr/bin/env bash
# Installs, with apt-get, whatever the build, the tests and the demo need and this
# machine lacks. Safe to run again: it installs nothing when everything is there.
set -euo pipefail

packages=(
  cmake ninja-build
  g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 mingw-w64-x86-64-dev
  googletest nlohmann-json3-dev libstb-dev
  wine wine64 fonts-wine fonts-dejavu-core
  xvfb xdotool x11-utils imagemagick xdg-utils libglib2.0-bin
  dbus-daemon dunst libnotify-bin trayer
  python3 python3-pytest python3-pytest-xdist python3-pil python3-pycryptodome
)

missing=()
for package in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$package")
done

if ((${#missing[@]} == 0)); then
  exit 0
fi

echo "Installing: ${missing[*]}"
sudo_cmd=()
if [[ $(id -u) -ne 0 ]]; then sudo_cmd=(sudo); fi
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -q
"${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
