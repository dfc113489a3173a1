#!/usr/bin/env bash
# Builds the launcher. The demo game installation it will start on is coming.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
"$root/scripts/setup.sh"
cmake --preset windows
cmake --build --preset windows
echo "Built $root/build/Gatewright.exe. The demo game installation is coming."
