#!/usr/bin/env bash
# Counts what a batch run does to its files: the opens of each file and the
# syncs (fdatasync, fsync), counted with strace over one run of the built
# program in a root of its own (after a first run that sets the root up). Usage:
#   scripts/batch-syscalls.sh TASK D1 D2 [more switches, e.g. /nH /nE]
# TASK is an example of examples/ (MASSBAL, STEAM, ...); /nI is always given.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
exe=${VORAN_EXE:-$here/build/app/voran}
task=$1 d1=$2 d2=$3
shift 3
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
mkdir -p "$home/TASK"
cp "$here/examples/$task.BDT" "$home/TASK/"
trace="$home/trace.txt"
# A first run makes the root's reference databases; it is not counted.
VORAN_HOME=$home QT_QPA_PLATFORM=offscreen "$exe" /A=AC "/tN=$home/TASK/$task.BDT" "/d1=$d1" "/d2=$d1" /nI /nH /nE \
  >/dev/null 2>&1 || true
rm -rf "$home/LOGBOOK" "$home/TASK/$task.DB"*
VORAN_HOME=$home QT_QPA_PLATFORM=offscreen strace -f -qq -o "$trace" -e trace=openat,fdatasync,fsync \
  "$exe" /A=AC "/tN=$home/TASK/$task.BDT" "/d1=$d1" "/d2=$d2" /nI "$@" || echo "exit status $?"
echo "syncs: $(grep -cE 'fdatasync|fsync' "$trace")"
echo "opens of the root's files:"
grep openat "$trace" | grep -v ENOENT | sed -n 's/.*openat([^"]*"\([^"]*\)".*/\1/p' | grep "^$home/" |
  sed "s|^$home/||" | sort | uniq -c | sort -rn
