#!/usr/bin/env bash
# The DXF drawings of the examples and of the golden PIC files, audited by ezdxf.
# Usage: ezdxf_audit.sh BUILD_DIR SOURCE_DIR. Exit 77 (skipped) when ezdxf is missing.
set -euo pipefail
build=$1
source=$2
python=/usr/bin/python3
[ -x "$python" ] || python=$(command -v python3 || true)
if [ -z "$python" ] || ! "$python" -c 'import ezdxf' 2>/dev/null; then
  echo "SKIPPED: ezdxf is not installed (Debian package python3-ezdxf); the DXF audit did not run"
  exit 77
fi
out=$(mktemp -d "${TMPDIR:-/tmp}/plotgen_dxf_audit.XXXXXX")
trap 'rm -rf "$out"' EXIT
for sheet in "$source"/examples/*.WKS; do
  "$build/wks2pic" "$sheet" --out "$out/$(basename "$sheet" .WKS)" --dxf >/dev/null
done
for pic in "$source"/tests/golden/*/*.pic; do
  "$build/pic2dxf" "$pic" "$out/$(basename "$pic" .pic).dxf"
done
mapfile -t drawings < <(find "$out" -name '*.dxf' | sort)
[ ${#drawings[@]} -gt 0 ] || { echo "no DXF drawings were written"; exit 1; }
"$python" "$source/tests/dxf/audit_dxf.py" "${drawings[@]}"
