#!/usr/bin/env bash
# Gives a program root the shipped examples, as the README's run command does
# before it starts the program: the example tasks in TASK, the values of the
# heater example's text-file data source in PLANT, the list of that source
# for a register that holds nothing yet (CONF/DSOURCES.INI, taken in once by
# the program's next start), and the example report template in SHARED.
# Nothing that is there already is overwritten: a changed example, a changed
# register and a changed template stay as the user left them.
# Usage: scripts/example-root.sh <program root>
set -uo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
home=${1:?usage: example-root.sh <program root>}
mkdir -p "$home" && home=$(cd "$home" && pwd)
mkdir -p "$home/TASK" "$home/PLANT" "$home/CONF" "$home/SHARED"

copy_missing() {  # source, target
  [ -e "$2" ] || cp "$1" "$2"
}
for task in HEATER MASSBAL; do
  copy_missing "$here/examples/$task.BDT" "$home/TASK/$task.BDT"
done
copy_missing "$here/examples/plant/HEATERVAL.TXT" "$home/PLANT/HEATERVAL.TXT"

# The text source EXAMPLE: the file HEATERVAL.TXT of the folder PLANT, one row
# per tag and time stamp (columns Datum, Tag and Value). Listed once: after
# the program has read the list it is kept as DSOURCES.INI.BAK, and a source
# the user deletes later is not listed again.
list="$home/CONF/DSOURCES.INI"
if [ ! -e "$list" ] && [ ! -e "$list.BAK" ]; then
  printf '[EXAMPLE]\r\nKIND=TXT\r\nCNN=%s/PLANT/\r\nVTAB=HEATERVAL\r\nTCOL=Tag\r\nVCOL=Value\r\n' "$home" > "$list"
fi

# The daily balance of the heater example, a report template whose value
# cells name the example task bare, as it lies in the TASK folder of the
# root. LibreOffice writes the template from its text form; without
# LibreOffice there is none.
template="$home/SHARED/HEATERDAY.xltx"
if [ ! -e "$template" ] && command -v soffice > /dev/null; then
  work=$(mktemp -d)
  soffice "-env:UserInstallation=file://$work/profile" --headless --norestore \
    --convert-to xltx --outdir "$work" "$here/examples/HEATERDAY.fods" > /dev/null 2>&1
  [ -f "$work/HEATERDAY.xltx" ] && mv "$work/HEATERDAY.xltx" "$template"
  rm -rf "$work"
fi
exit 0
