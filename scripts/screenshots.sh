#!/usr/bin/env bash
# Shows the main window in named states on a 1920x1080 Xvfb screen and writes
# build/screenshots/STATE.png for each (default: every state).
#   bash scripts/screenshots.sh [STATE...]
# States: opening-screen, task-open, task-menu, view-only, calculated, data-review, task-small, node-symbol,
# values-flowrates, values-brief, hover-node, hover-stream, node-move, node-resize, node-drag, node-moved, node-new,
# block-selected, block-drag, zoomed, stream-route, background-picture, variant-view.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
bdir=${VORAN_BUILD_DIR:-$here/build}
VORAN_CMAKE_ARGS=${VORAN_CMAKE_ARGS:-"-DVORAN_BUILD_BENCH=OFF"} bash "$here/scripts/build.sh" voran_screens
states=("$@")
[ ${#states[@]} -gt 0 ] || states=(opening-screen task-open task-menu view-only calculated data-review task-small node-symbol values-flowrates
  values-brief hover-node hover-stream node-move node-resize node-drag node-moved node-new block-selected block-drag zoomed
  stream-route background-picture variant-view)
out="$bdir/screenshots"
mkdir -p "$out"
for state in "${states[@]}"; do
  # Each state starts on a fresh root whose recent tasks name the example.
  home="$out/home-$state"
  rm -rf "$home"
  mkdir -p "$home/TASK" "$home/CONF"
  task=HEATER
  cp "$here/examples/HEATER.BDT" "$home/TASK/HEATER.BDT"
  if [ "$state" = node-symbol ]; then
    # The mass-balance example's nodes with equipment symbols: a pump, two
    # exchangers and a mixer (the pointer rests on the first node in sight).
    task=MASSBAL
    cp "$here/examples/MASSBAL.BDT" "$home/TASK/MASSBAL.BDT"
    sed -i -e 's/^\("SPLIT",.*,1,0,\)0,/\143,/' -e 's/^\("LINEA",.*,1,0,\)0,/\119,/' \
      -e 's/^\("LINEB",.*,1,0,\)0,/\13,/' -e 's/^\("MIX",.*,1,0,\)0,/\110,/' "$home/TASK/MASSBAL.BDT"
  fi
  if [ "$state" = background-picture ]; then
    # A drawing of a plant (ImageMagick) lies under the heater's flowsheet.
    bash "$here/scripts/plant-picture.sh" "$home/PLANT.jpg"
    sed -i 's/^"",0,0,0,0\r\?$/"PLANT",0,0,800,600\r/' "$home/TASK/$task.BDT"
  fi
  printf '%s\r\n' "$home/TASK/$task.BDT" > "$home/CONF/VORAN.TSK"
  env -u QT_QPA_PLATFORM VORAN_HOME="$home" QT_FONT_DPI=96 QT_SCALE_FACTOR=1 \
    xvfb-run -a -s "-screen 0 1920x1080x24 -dpi 96" "$bdir/app/voran_screens" "$state" "$out/$state.png"
  echo "$out/$state.png"
done
