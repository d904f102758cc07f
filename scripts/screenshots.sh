#!/usr/bin/env bash
# Shows the main window in named states on a 1920x1080 Xvfb screen and writes
# build/screenshots/STATE.png for each (default: every state); VORAN_SCREEN
# gives another screen size (WIDTHxHEIGHT); first-open runs under openbox.
#   bash scripts/screenshots.sh [STATE...]
# States: opening-screen, task-open, task-menu, view-only, calculated, data-review, task-small, node-symbol,
# values-flowrates, values-brief, hover-node, hover-stream, node-move, node-resize, node-drag, node-moved, node-new,
# block-selected, block-drag, zoomed, stream-route, background-picture, gross-errors, gross-error-level,
# gross-error-report, classification, solvability, tracking, layout-dialog, language-dialog, charset-dialog, help-page,
# steam-calculator, documents, source-editor, node-balance, exchanger-balance, first-login, stream-editor, print-preview, variant-view, variants-dialog,
# epanet-network, epanet-report, simulation-picker, first-open.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
bdir=${VORAN_BUILD_DIR:-$here/build}
VORAN_CMAKE_ARGS=${VORAN_CMAKE_ARGS:-"-DVORAN_BUILD_BENCH=OFF"} bash "$here/scripts/build.sh" voran_screens
states=("$@")
[ ${#states[@]} -gt 0 ] || states=(opening-screen task-open task-menu view-only calculated data-review task-small node-symbol values-flowrates
  values-brief hover-node hover-stream node-move node-resize node-drag node-moved node-new block-selected block-drag zoomed
  stream-route background-picture gross-errors gross-error-level gross-error-report classification solvability tracking
  layout-dialog language-dialog charset-dialog help-page steam-calculator documents source-editor node-balance exchanger-balance
  first-login stream-editor print-preview variant-view variants-dialog epanet-network epanet-report simulation-picker
  first-open)
out="$bdir/screenshots"
mkdir -p "$out"
for state in "${states[@]}"; do
  # Each state starts on a fresh root whose recent tasks name the example.
  home="$out/home-$state"
  rm -rf "$home"
  mkdir -p "$home/TASK" "$home/CONF"
  task=HEATER
  cp "$here/examples/HEATER.BDT" "$home/TASK/HEATER.BDT"
  if [ "$state" = print-preview ] || [ "$state" = variant-view ] || [ "$state" = variants-dialog ]; then
    task=MASSBAL
    cp "$here/examples/MASSBAL.BDT" "$home/TASK/MASSBAL.BDT"
  fi
  if [ "$state" = node-symbol ]; then
    # The mass-balance example's nodes with equipment symbols: a pump, two
    # exchangers and a mixer (the pointer rests on the first node in sight).
    task=MASSBAL
    cp "$here/examples/MASSBAL.BDT" "$home/TASK/MASSBAL.BDT"
    sed -i -e 's/^\("SPLIT",.*,1,0,\)0,/\143,/' -e 's/^\("LINEA",.*,1,0,\)0,/\119,/' \
      -e 's/^\("LINEB",.*,1,0,\)0,/\13,/' -e 's/^\("MIX",.*,1,0,\)0,/\110,/' "$home/TASK/MASSBAL.BDT"
  fi
  case "$state" in gross-error*|classification|solvability)
    # The mass-balance example whose feed is measured 130 t/h instead of
    # 101.2: a gross error that the product's measurement contradicts; for
    # the solvability, line A fixed at both ends instead (its balance holds
    # no variable). Its drawing is laid out five times smaller, so that the
    # whole flowsheet shows at a readable size.
    task=MASSBAL
    edit='s/^\("FEED",.*,"M",\)101\.2,2,"M:101\.2:2/\1130,2,"M:130:2/'
    check='"M",130,2'
    if [ "$state" = solvability ]; then
      edit='s/^\("TOA",.*\),"M",59\.4,1\.5,"M:59\.4:1\.5\[/\1,"F",59.4,0,"F:59.4[/; s/^\("FROMA",.*\),"M",60\.7,1\.5,"M:60\.7:1\.5\[/\1,"F",60.7,0,"F:60.7[/'
      check='"F",60.7,0'
    fi
    sed -e "$edit" "$here/examples/MASSBAL.BDT" |
      awk 'BEGIN { FS = OFS = "," }
        { cr = sub(/\r$/, "")
          if ($0 ~ /^\[/) { section = $0; first = 0 }
          else if (section == "[STRMLAYOUT]") {
            if ($1 ~ /^"/) { $3 /= 5; $4 /= 5; first = 1 }
            else { for (i = first ? 2 : 1; i <= NF; i++) $i /= 5; first = 0 } }
          else if (section == "[NODELAYOUT]") { for (i = 2; i <= NF; i++) $i /= 5 }
          print $0 (cr ? "\r" : "") }' > "$home/TASK/MASSBAL.BDT"
    grep -q "$check" "$home/TASK/MASSBAL.BDT" ;;
  esac
  case "$state" in epanet-*)
    # The water network with a loop and a tank, solved by the runner beside the program.
    task=WATERNET
    cp "$here/examples/WATERNET.BDT" "$home/TASK/WATERNET.BDT" ;;
  esac
  if [ "$state" = tracking ]; then
    # The furnace example balances five components.
    task=FURNACE
    cp "$here/examples/FURNACE.BDT" "$home/TASK/FURNACE.BDT"
  fi
  if [ "$state" = background-picture ]; then
    # A drawing of a plant (ImageMagick) lies under the heater's flowsheet.
    bash "$here/scripts/plant-picture.sh" "$home/PLANT.jpg"
    sed -i 's/^"",0,0,0,0\r\?$/"PLANT",0,0,800,600\r/' "$home/TASK/$task.BDT"
  fi
  if [ "$state" = documents ]; then
    # A few documents of several types in the DOCS folder.
    mkdir -p "$home/DOCS"
    for doc in "Operating manual.pdf" "Heat balance.2024.notes.pdf" "Release notes.txt" "Sampling points.xls" \
      "Reconciliation basics.pdf"; do
      printf 'x' > "$home/DOCS/$doc"
    done
  fi
  printf '%s\r\n' "$home/TASK/$task.BDT" > "$home/CONF/VORAN.TSK"
  # The first open is seen as a user sees it: the window maximised by a window
  # manager (openbox), which gives it its size only after the open asked.
  wm=
  [ "$state" != first-open ] || wm=openbox
  env -u QT_QPA_PLATFORM VORAN_HOME="$home" QT_FONT_DPI=96 QT_SCALE_FACTOR=1 VORAN_WM="$wm" \
    xvfb-run -a -s "-screen 0 ${VORAN_SCREEN:-1920x1080}x24 -dpi 96" bash -c \
    '[ -z "$VORAN_WM" ] || { "$VORAN_WM" --sm-disable >/dev/null 2>&1 & sleep 1; }; exec "$@"' screens \
    "$bdir/app/voran_screens" "$state" "$out/$state.png"
  echo "$out/$state.png"
done
