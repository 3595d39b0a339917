#!/usr/bin/env bash
# Times reading a full 2048 x 256 numeric WKS sheet: wks2pic --cells against gnumeric's
# ssconvert and libwps's wks2csv, and prints how many times faster wks2pic is.
#   bench/compare_peers.sh [BUILD_DIR] [RUNS]    (defaults: build, 5)
set -euo pipefail

build_dir=$(realpath "${1:-build}")
runs=${2:-5}
wks2pic="$build_dir/wks2pic"
make_sheet="$build_dir/bench/make_bench_sheet"
for tool in "$wks2pic" "$make_sheet"; do
  [[ -x $tool ]] || { echo "compare_peers: $tool is missing; build first" >&2; exit 2; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
"$make_sheet" FULL.WKS
echo "sheet: $(stat -c %s FULL.WKS) bytes, 2048 x 256 NUMBER cells"

names=(wks2pic ssconvert wks2csv)
commands=("$wks2pic --cells FULL.WKS" "ssconvert FULL.WKS ssconvert.csv" "wks2csv FULL.WKS")
for i in 1 2; do
  command -v "${names[$i]}" > /dev/null || { echo "compare_peers: ${names[$i]} is not installed" >&2; exit 2; }
done

declare -A seconds
if command -v hyperfine > /dev/null; then
  hyperfine --warmup 1 --runs "$runs" --style basic --export-csv times.csv \
    -n "${names[0]}" "${commands[0]}" -n "${names[1]}" "${commands[1]}" \
    -n "${names[2]}" "${commands[2]}" > /dev/null
  while IFS=, read -r name mean _; do
    [[ $name == command ]] && continue
    seconds[$name]=$mean
  done < times.csv
else
  for i in 0 1 2; do
    total=0
    for ((run = 0; run < runs; run++)); do
      start=$(date +%s%N)
      bash -c "${commands[$i]}" > /dev/null 2>&1
      total=$((total + $(date +%s%N) - start))
    done
    seconds[${names[$i]}]=$(awk -v ns="$total" -v n="$runs" 'BEGIN { printf "%.6f", ns / n / 1e9 }')
  done
fi

for name in "${names[@]}"; do
  printf '%-10s %8.3f s\n' "$name" "${seconds[$name]}"
done
for name in ssconvert wks2csv; do
  awk -v peer="${seconds[$name]}" -v ours="${seconds[wks2pic]}" -v name="$name" \
    'BEGIN { printf "wks2pic is %.1f times as fast as %s\n", peer / ours, name }'
done
