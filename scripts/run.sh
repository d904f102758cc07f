#!/usr/bin/env bash
# Installs what is missing, builds voran and runs it on the shipped example.
# The program root (VORAN_HOME, default build/home) first gets the examples
# that it does not hold yet (scripts/example-root.sh): a task, register or
# template already there is never overwritten. Without arguments: when a
# display is there, the main window, with the heater example first in its
# list of recent tasks (Task menu); without one, a batch calculation (mode AC)
# of the example task over three daily balancing periods. With arguments: the
# program with those.
set -uo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
bash "$here/scripts/deps.sh" || exit 1
VORAN_CMAKE_ARGS="-DVORAN_BUILD_TESTS=OFF -DVORAN_BUILD_BENCH=OFF" bash "$here/scripts/build.sh" voran || exit 1
bdir=${VORAN_BUILD_DIR:-$here/build}
export VORAN_HOME=${VORAN_HOME:-$here/build/home}
display=no
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ] && [ "${QT_QPA_PLATFORM:-}" != offscreen ]; then
  display=yes
fi
bash "$here/scripts/example-root.sh" "$VORAN_HOME"
echo "voran home: $VORAN_HOME"
if [ $# -gt 0 ]; then
  "$bdir/app/voran" "$@"
  status=$?
  echo "voran ended with exit status $status; folder tree below $VORAN_HOME:"
  find "$VORAN_HOME" -maxdepth 1 -mindepth 1 | sort
  exit $status
fi
if [ $display = yes ]; then
  # The window shows the heater example: nodes, material and energy streams,
  # an exchanger and a comment on its flowsheet.
  task=HEATER
  # The example first in the recent tasks (CONF/VORAN.TSK, one path a line).
  mkdir -p "$VORAN_HOME/CONF"
  list="$VORAN_HOME/CONF/VORAN.TSK"
  path="$VORAN_HOME/TASK/$task.BDT"
  { printf '%s\r\n' "$path"; [ -f "$list" ] && grep -avxF "$(printf '%s\r' "$path")" "$list"; } > "$list.new" || true
  mv "$list.new" "$list"
  echo "main window: the example task is the first recent task of the Task menu"
  "$bdir/app/voran"
  exit $?
fi
task=MASSBAL
export QT_QPA_PLATFORM=offscreen
echo "batch calculation: $task over 01.01.2024 to 03.01.2024 (no import, history or export)"
"$bdir/app/voran" /A=AC "/tN=$VORAN_HOME/TASK/$task.BDT" /d1=01.01.2024 /d2=03.01.2024 /nI /nH /nE
status=$?
log="$VORAN_HOME/LOGBOOK/$(date +%Y%m%d)_$task.LOG"
echo "voran ended with exit status $status (0: every period was calculated)"
echo "run log:         $log"
echo "warnings file:   $VORAN_HOME/LOGBOOK/$task.WRN"
echo "gross-error file: $VORAN_HOME/LOGBOOK/$task.GER"
[ -f "$log" ] && tail -n 30 "$log"
exit $status
