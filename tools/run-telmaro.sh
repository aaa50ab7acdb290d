#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Starts the bus simulator in the background and TELMARO beside it; the
# simulator stops when TELMARO ends. Without a config.ini yet, TELMARO gets
# the demo configuration, which connects it to the simulator at start; without
# a visualisation project yet, the demo plant with widgets on its registers.
# Usage: tools/run-telmaro.sh [build-folder]
set -euo pipefail
build=${1:-build}

if [ -n "${XDG_RUNTIME_DIR:-}" ] && [ -d "${XDG_RUNTIME_DIR}" ]; then
  folder="$XDG_RUNTIME_DIR/telmaro"
else
  folder="/tmp/telmaro-$(id -un)"
fi
mkdir -p "$folder"
chmod 700 "$folder"
device="$folder/bus"

"$build/tools/telmaro-bussim" --link "$device" --slaves 1-3 --baud 115200 >"$folder/bussim.log" 2>&1 &
sim=$!
trap 'kill "$sim" 2>/dev/null || true; wait "$sim" 2>/dev/null || true' EXIT INT TERM

for _ in $(seq 50); do
  [ -e "$device" ] && break
  kill -0 "$sim" 2>/dev/null || { echo "The bus simulator did not start:"; cat "$folder/bussim.log"; exit 1; }
  sleep 0.1
done
echo "Bus simulator (Modbus RTU, slaves 1-3, 115200 baud) on: $device"

program="$build/src/telmaro"
[ -x "$program" ] || program="$build/src/app/telmaro"
# A first run gets the demo configuration (connect to the simulator at start
# and read its registers) and the demo visualisation project. An existing
# config.ini or project is left as it is.
"$build/tools/telmaro-democonfig" "$program" "$device"
echo "With a real converter: pick it on the \"Konfiguracja\" page (register map of the simulator: tools/README.md)."
"$program"
