#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Remakes the manual's screenshots from the real program: starts Xvfb and the
# bus simulator (as tools/run-telmaro.sh does for the demo), then runs
# telmaro-manualshots once per language, so the values shown are live.
# Pictures go to docs/manual/<pl|en>/images/.
# Usage: tools/manual-screenshots.sh [build-folder]
set -euo pipefail
build=${1:-build}
root=$(cd "$(dirname "$0")/.." && pwd)
shots="$build/tools/telmaro-manualshots"
[ -x "$shots" ] || { echo "Build $shots first (cmake --build $build --target telmaro-manualshots telmaro-bussim)"; exit 1; }

work=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT INT TERM

# A display of our own: the first free number from 90 on.
display=90
while [ -e "/tmp/.X11-unix/X$display" ] || [ -e "/tmp/.X$display-lock" ]; do display=$((display + 1)); done
Xvfb ":$display" -screen 0 1280x1024x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
pids+=($!)
for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X$display" ] && break; sleep 0.1; done
export DISPLAY=":$display" QT_QPA_PLATFORM=xcb

# A stable device name, as it shows on the configuration page.
links="/tmp/telmaro-manual-$(id -un)"
mkdir -p "$links"
device="$links/bus"
"$build/tools/telmaro-bussim" --link "$device" --slaves 1-3 --baud 115200 >"$work/bussim.log" 2>&1 &
pids+=($!)
for _ in $(seq 50); do [ -e "$device" ] && break; sleep 0.1; done
[ -e "$device" ] || { echo "The bus simulator did not start:"; cat "$work/bussim.log"; exit 1; }

for lang in pl en; do
  out="$root/docs/manual/$lang/images"
  mkdir -p "$out"
  LANG=C.UTF-8 "$shots" "$device" "$lang" "$out"
done
