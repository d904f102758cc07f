#!/usr/bin/env bash
# Saves a PNG of every window state that tests/ui/shots/window_shots.cpp
# lists, drawn on a virtual display: scripts/window-shots.sh [folder [part]]
# (default build/shots; with part only the states whose names hold it).
# Build the program first (target window_shots).
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
bdir=${VORAN_BUILD_DIR:-$here/build}
out=${1:-$bdir/shots}
xvfb-run -a -s "-screen 0 1920x1080x24" "$bdir/tests/window_shots" "$out" ${2:+"$2"}
