#!/usr/bin/env bash
# Turns a workbook into pictures of its printed pages, to look at what a
# spreadsheet program shows of it (charts, drawings, page setup):
#   bash scripts/workbook-pages.sh BOOK.xlsx [OUTDIR]
# writes OUTDIR/BOOK-N.png for every page (OUTDIR defaults to the book's folder).
# Needs LibreOffice (headless) and pdftoppm (poppler-utils).
set -euo pipefail
book=$(realpath "$1")
out=$(realpath -m "${2:-$(dirname "$book")}")
mkdir -p "$out"
profile=$(mktemp -d)
trap 'rm -rf "$profile"' EXIT
soffice -env:UserInstallation=file://"$profile" --headless --convert-to pdf --outdir "$out" "$book" >/dev/null
name=$(basename "${book%.*}")
pdftoppm -r 60 -png "$out/$name.pdf" "$out/$name"
ls "$out/$name"-*.png
