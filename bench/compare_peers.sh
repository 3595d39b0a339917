#!/usr/bin/env bash
# Times wks2pic on the benchmark sheets and prints the ratios the speed targets are about:
#   - loading a full 2048 x 256 numeric sheet (--list) against cat of the same file;
#   - --cells against gnumeric's ssconvert and libwps's wks2csv (when they are installed:
#     sudo apt-get install gnumeric libwps-tools; they are never needed to build or test);
#   - writing the sheet's three 2048-point graphs against loading it;
#   - a folder of 100 small sheets with -j against one wks2pic per file in a shell loop;
#   - the peak memory of --cells against the cell data (2048 x 256 cells of 32 bytes);
#   - wks2xlsx on the full sheet, and on the same sheet of doubles that need all 17 digits
#     (EXACT.WKS), against gnumeric's `ssconvert FULL.WKS out.xlsx` (which drops the graphs),
#     its peak memory against that of wks2pic --cells, and the folder of 100 small sheets in
#     one wks2xlsx against one wks2xlsx per file in a shell loop.
#   - whether openpyxl, and gnumeric (through its own XLSX of the workbook), read every number
#     of the exact sheet's workbook back as the worksheet's double (bench/exact_numbers.py);
#   bench/compare_peers.sh [BUILD_DIR] [RUNS]    (defaults: build, 5; uses hyperfine if found)
set -euo pipefail

here=$(dirname "$(realpath "$0")")
build_dir=$(realpath "${1:-build}")
runs=${2:-5}
wks2pic="$build_dir/wks2pic"
wks2xlsx="$build_dir/wks2xlsx"
make_sheet="$build_dir/bench/make_bench_sheet"
for tool in "$wks2pic" "$wks2xlsx" "$make_sheet"; do
  [[ -x $tool ]] || { echo "compare_peers: $tool is missing; build first" >&2; exit 2; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
"$make_sheet" FULL.WKS
"$make_sheet" --exact EXACT.WKS
mkdir archive
"$make_sheet" --archive archive
echo "sheet: $(stat -c %s FULL.WKS) bytes, 2048 x 256 NUMBER cells, 3 graphs of 2048 points"
echo "exact sheet: the same with every number a double of 17 significant digits"
echo "archive: 100 sheets of 320 cells and 3 graphs; $(nproc) cores"

names=(cat list cells draw archive loop xlsx xexact xarchive xloop)
commands=(
  "cat FULL.WKS"
  "$wks2pic FULL.WKS --list"
  "$wks2pic FULL.WKS --cells"
  "$wks2pic FULL.WKS --out pics"
  "$wks2pic archive --out out_j"
  "for f in archive/*.WKS; do $wks2pic \$f --out out_loop/\$(basename \$f .WKS); done"
  "$wks2xlsx FULL.WKS --out xlsx"
  "$wks2xlsx EXACT.WKS --out xlsx"
  "$wks2xlsx archive --out xlsx_j"
  "for f in archive/*.WKS; do $wks2xlsx \$f --out xlsx_loop; done"
)
if command -v ssconvert > /dev/null; then
  names+=(ssconvert ssxlsx ssexact)
  commands+=("ssconvert FULL.WKS ssconvert.csv" "ssconvert FULL.WKS ssconvert.xlsx"
    "ssconvert EXACT.WKS ssconvert_exact.xlsx")
fi
if command -v wks2csv > /dev/null; then
  names+=(wks2csv); commands+=("wks2csv FULL.WKS")
fi

declare -A seconds
if command -v hyperfine > /dev/null; then
  args=()
  for i in "${!names[@]}"; do args+=(-n "${names[$i]}" "${commands[$i]}"); done
  hyperfine -N --warmup 1 --runs "$runs" --style basic --export-csv times.csv "${args[@]}" > /dev/null 2>&1 ||
    hyperfine --warmup 1 --runs "$runs" --style basic --export-csv times.csv "${args[@]}" > /dev/null
  while IFS=, read -r name mean _; do
    [[ $name == command ]] && continue
    seconds[$name]=$mean
  done < times.csv
else
  for i in "${!names[@]}"; do
    bash -c "${commands[$i]}" > /dev/null 2>&1 || true  # warm-up
    best=0
    for ((run = 0; run < runs; run++)); do
      start=$(date +%s%N)
      bash -c "${commands[$i]}" > /dev/null 2>&1 || true
      took=$(($(date +%s%N) - start))
      ((best == 0 || took < best)) && best=$took
    done
    seconds[${names[$i]}]=$(awk -v ns="$best" 'BEGIN { printf "%.6f", ns / 1e9 }')
  done
fi

for name in "${names[@]}"; do
  printf '%-10s %9.4f s\n' "$name" "${seconds[$name]}"
done
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.1f", a / b }'; }
echo "wks2pic --list takes $(ratio "${seconds[list]}" "${seconds[cat]}") times as long as cat (target: at most 5)"
for peer in ssconvert wks2csv; do
  if [[ -n ${seconds[$peer]:-} ]]; then
    echo "wks2pic --cells is $(ratio "${seconds[$peer]}" "${seconds[cells]}") times as fast as $peer (target: at least 40)"
  else
    echo "($peer is not installed: no comparison with it)"
  fi
done
echo "writing the 3 graphs takes $(ratio "${seconds[draw]}" "${seconds[list]}") times as long as loading (target: at most 2)"
echo "the archive with -j is $(ratio "${seconds[loop]}" "${seconds[archive]}") times as fast as a shell loop (target: at least 6)"
peak=$(/usr/bin/env time -f %M "$wks2pic" FULL.WKS --cells 2>&1 > /dev/null | tail -1)
echo "peak memory of --cells: $((peak / 1024)) MB, $(ratio "$peak" $((2048 * 256 * 32 / 1024))) times the cell data (target: at most 2)"
if [[ -n ${seconds[ssxlsx]:-} ]]; then
  echo "wks2xlsx is $(ratio "${seconds[ssxlsx]}" "${seconds[xlsx]}") times as fast as ssconvert to XLSX (target: at least 10)"
  echo "wks2xlsx of the exact sheet is $(ratio "${seconds[ssexact]}" "${seconds[xexact]}") times as fast as ssconvert to XLSX (target: at least 10, aim 15)"
else
  echo "(ssconvert is not installed: no XLSX comparison with it)"
fi
# The worksheet is converted in a child process: GNU time's figure is the largest of the two.
for sheet in FULL EXACT; do
  cpeak=$(/usr/bin/env time -f %M "$wks2pic" $sheet.WKS --cells 2>&1 > /dev/null | tail -1)
  xpeak=$(/usr/bin/env time -f %M "$wks2xlsx" $sheet.WKS --out xlsx_peak 2>&1 > /dev/null | tail -1)
  echo "peak memory of wks2xlsx on $sheet.WKS: $((xpeak / 1024)) MB, $(ratio "$xpeak" "$cpeak") times that of --cells (target: at most 2)"
done
echo "wks2xlsx on the archive is $(ratio "${seconds[xloop]}" "${seconds[xarchive]}") times as fast as a shell loop (target: at least 6)"
if /usr/bin/python3 -c 'import openpyxl' 2> /dev/null; then
  checker=$here/exact_numbers.py
  "$wks2xlsx" EXACT.WKS --out exact > /dev/null 2>&1
  echo "openpyxl on the exact sheet's workbook: $(/usr/bin/python3 "$checker" EXACT.WKS exact/EXACT.xlsx 2> /dev/null) (target: none)"
  if command -v ssconvert > /dev/null; then
    ssconvert exact/EXACT.xlsx exact/gnumeric.xlsx > /dev/null 2>&1
    echo "gnumeric on the exact sheet's workbook: $(/usr/bin/python3 "$checker" EXACT.WKS exact/gnumeric.xlsx 2> /dev/null) (target: none)"
  fi
fi
