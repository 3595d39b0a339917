#!/usr/bin/env bash
# The examples' workbooks printed by LibreOffice: a PDF with the cells' page(s) and then
# every chart on a landscape page of its own, the chart filling it.
# Usage: wks2xlsx_libreoffice.sh BUILD_DIR SOURCE_DIR. Exit 77 (skipped) when LibreOffice
# or poppler's pdfinfo and pdftoppm are missing.
set -euo pipefail
build=$1
source=$2
for tool in soffice pdfinfo pdftoppm; do
  if ! command -v "$tool" > /dev/null; then
    echo "SKIPPED: $tool is not installed (Debian packages libreoffice-calc-nogui, poppler-utils); the workbooks were not printed"
    exit 77
  fi
done
out=$(mktemp -d "${TMPDIR:-/tmp}/plotgen_xlsx_print.XXXXXX")
trap 'rm -rf "$out"' EXIT
"$build/wks2xlsx" "$source/examples" --out "$out" > /dev/null 2> "$out/err.txt" ||
  { cat "$out/err.txt"; exit 1; }
# A profile of its own, so a LibreOffice running elsewhere (or a broken profile) plays no part.
timeout 300 soffice -env:UserInstallation="file://$out/profile" --headless --convert-to pdf \
  --outdir "$out" "$out/FORMULAS.xlsx" "$out/GROWTH.xlsx" "$out/SALES.xlsx" > "$out/soffice.txt" 2>&1 ||
  { cat "$out/soffice.txt"; exit 1; }

# name: charts in the workbook
for expected in FORMULAS:3 GROWTH:3 SALES:5; do
  name=${expected%%:*}
  charts=${expected##*:}
  pdf="$out/$name.pdf"
  [ -s "$pdf" ] || { echo "LibreOffice printed no $name.pdf"; cat "$out/soffice.txt"; exit 1; }
  pages=$(pdfinfo "$pdf" | awk '/^Pages:/ { print $2 }')
  [ "$pages" -ge $((charts + 1)) ] || { echo "$name.pdf has $pages pages for $charts charts"; exit 1; }
  # The charts are the last pages: each landscape, drawn, and filled by the chart.
  for ((page = pages - charts + 1; page <= pages; page++)); do
    size=$(pdfinfo -f "$page" -l "$page" "$pdf" | awk '/^Page.*size:/ { print $4, $6 }')
    read -r width height <<< "$size"
    python3 -c 'import sys; sys.exit(0 if float(sys.argv[1]) > float(sys.argv[2]) else 1)' \
      "$width" "$height" || { echo "$name.pdf page $page is not landscape: $size"; exit 1; }
    pdftoppm -f "$page" -l "$page" -r 20 -gray "$pdf" "$out/page" > /dev/null
    picture=$(ls "$out"/page*.pgm)
    drawn=$(python3 -c '
import sys
data = open(sys.argv[1], "rb").read()
# PGM: "P5\n<w> <h>\n<max>\n" then one byte a pixel
magic, size, top, pixels = data.split(b"\n", 3)
w, h = map(int, size.split())
marked = [i for i, p in enumerate(pixels[:w * h]) if p < 250]
dark = sum(1 for p in pixels[:w * h] if p < 128)
xs = [i % w for i in marked] or [0]
ys = [i // w for i in marked] or [0]
# The dark pixels, and the share of the page width and height the drawing spans (percent).
print(dark, (max(xs) - min(xs) + 1) * 100 // w, (max(ys) - min(ys) + 1) * 100 // h)' "$picture")
    rm -f "$out"/page*.pgm
    read -r dark across down <<< "$drawn"
    [ "$dark" -gt 20 ] || { echo "$name.pdf page $page is blank"; exit 1; }
    # Without the Calibri-sized font (fonts-crosextra-carlito) the columns come out wider
    # and the chart keeps the width of the page but less of its height.
    [ "$across" -ge 85 ] && [ "$down" -ge 60 ] ||
      { echo "$name.pdf page $page: the chart spans $across% x $down% of the page"; exit 1; }
  done
  echo "$name: $pages pages, the last $charts of them charts"
done
