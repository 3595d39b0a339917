#!/usr/bin/env bash
# The examples' workbooks as readers that are not ours see them: openpyxl finds the cells'
# sheet and a sheet with one chart for each graph in table order, gnumeric's ssconvert opens
# them and keeps every chart.
# Usage: wks2xlsx_readers.sh BUILD_DIR SOURCE_DIR. Exit 77 (skipped) when openpyxl is missing.
set -euo pipefail
build=$1
source=$2
python=/usr/bin/python3
[ -x "$python" ] || python=$(command -v python3 || true)
if [ -z "$python" ] || ! "$python" -c 'import openpyxl' 2>/dev/null; then
  echo "SKIPPED: openpyxl is not installed (Debian package python3-openpyxl); the workbooks were not read"
  exit 77
fi
out=$(mktemp -d "${TMPDIR:-/tmp}/plotgen_xlsx_readers.XXXXXX")
trap 'rm -rf "$out"' EXIT

printed=$("$build/wks2xlsx" "$source/examples" --out "$out" 2> "$out/err.txt")
expected="$out/FORMULAS.xlsx
$out/GROWTH.xlsx
$out/SALES.xlsx"
[ "$printed" = "$expected" ] || { echo "printed: $printed"; cat "$out/err.txt"; exit 1; }
grep -q '^3 worksheets, 11 graphs: 11 written, 0 refused, 0 failed$' "$out/err.txt" ||
  { echo "summary:"; cat "$out/err.txt"; exit 1; }

# A file name that is not UTF-8 and holds characters no sheet name may: a valid sheet name.
odd=$(printf 'x\xff[1]')
cp "$source/examples/GROWTH.WKS" "$out/$odd.WKS"
"$build/wks2xlsx" "$out/$odd.WKS" --out "$out/odd" > /dev/null 2>> "$out/err.txt"

"$python" - "$out" <<'PY'
import glob
import sys
import zipfile
import openpyxl

expected = {
    "FORMULAS": ["FORMULAS", "MAIN", "PROFIT", "RUNNING"],
    "GROWTH": ["GROWTH", "MAIN", "LINEAR", "DOSE"],
    "SALES": ["SALES", "MAIN", "STACKED", "STACK123", "TREND", "SHARE"],
}
for name, sheets in expected.items():
    path = f"{sys.argv[1]}/{name}.xlsx"
    book = openpyxl.load_workbook(path)
    assert book.sheetnames == sheets, (path, book.sheetnames)
    # Each chart embedded in a worksheet of its own, which every reader keeps.
    assert not book.chartsheets, (path, book.chartsheets)
    for chart_sheet in sheets[1:]:
        assert len(book[chart_sheet]._charts) == 1, (path, chart_sheet)
    cells = book[name]
    assert cells.max_row > 1 and cells.max_column > 1, (path, cells.dimensions)
    with zipfile.ZipFile(path) as archive:
        charts = [n for n in archive.namelist() if n.startswith("xl/charts/chart")]
        assert len(charts) == len(sheets) - 1, (path, charts)
        for chart in charts:
            text = archive.read(chart).decode()
            # Every series refers to the cells' sheet, so the chart follows the numbers.
            assert f"<c:f>{name}!$" in text or f"<c:f>'{name}'!$" in text, (path, chart)
odd = openpyxl.load_workbook(glob.glob(f"{sys.argv[1]}/odd/*.xlsx")[0])
assert odd.sheetnames[0] == "x__1_", odd.sheetnames
print("openpyxl: the cells' sheet and", sum(len(s) - 1 for s in expected.values()),
      "charts read")
PY

if command -v ssconvert > /dev/null; then
  for book in "$out"/*.xlsx; do
    ssconvert "$book" "$out/$(basename "$book" .xlsx).csv" > /dev/null 2>&1 ||
      { echo "ssconvert cannot open $book"; exit 1; }
  done
  grep -q 'North' "$out/SALES.csv" || { echo "ssconvert: no cells in SALES"; exit 1; }
  # gnumeric drops chart sheets, and keeps a chart that stands in a worksheet.
  for expected in FORMULAS:3 GROWTH:3 SALES:5; do
    name=${expected%%:*}
    ssconvert "$out/$name.xlsx" "$out/$name.gnumeric" > /dev/null 2>&1 ||
      { echo "ssconvert cannot convert $name.xlsx"; exit 1; }
    graphs=$(zcat "$out/$name.gnumeric" | grep -c '<gnm:SheetObjectGraph' || true)
    [ "$graphs" -eq "${expected##*:}" ] ||
      { echo "gnumeric keeps $graphs of the ${expected##*:} charts of $name"; exit 1; }
  done
  echo "ssconvert: the workbooks opened, every chart kept"
else
  echo "(ssconvert is not installed: gnumeric did not open the workbooks)"
fi
