#!/usr/bin/env bash
# Installs what is missing, builds voran and runs it on the shipped example:
# without arguments a batch calculation (mode AC) of the example task over
# three daily balancing periods; with arguments the program with those.
set -uo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
bash "$here/scripts/deps.sh" || exit 1
VORAN_CMAKE_ARGS="-DVORAN_BUILD_TESTS=OFF -DVORAN_BUILD_BENCH=OFF" bash "$here/scripts/build.sh" voran || exit 1
bdir=${VORAN_BUILD_DIR:-$here/build}
export VORAN_HOME=${VORAN_HOME:-$here/build/home}
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
mkdir -p "$VORAN_HOME/TASK"
echo "voran home: $VORAN_HOME"
if [ $# -gt 0 ]; then
  "$bdir/app/voran" "$@"
  status=$?
  echo "voran ended with exit status $status; folder tree below $VORAN_HOME:"
  find "$VORAN_HOME" -maxdepth 1 -mindepth 1 | sort
  exit $status
fi
task=MASSBAL
cp "$here/examples/$task.BDT" "$VORAN_HOME/TASK/$task.BDT"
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
