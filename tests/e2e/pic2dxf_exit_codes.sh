#!/usr/bin/env bash
# pic2dxf as a script sees it: exit 0 converted, 1 damaged (drawing written), 2 nothing written,
# 64 a command line not understood; every message begins with the command's name.
# Usage: bash pic2dxf_exit_codes.sh BUILD_DIR SOURCE_DIR
set -uo pipefail
pic2dxf="$1/pic2dxf"
golden="$2/tests/golden/render/type1_bar.pic"
out=$(mktemp -d "${TMPDIR:-/tmp}/plotgen_pic2dxf.XXXXXX")
trap 'rm -rf "$out"' EXIT
failed=0
expect() {  # expect CODE DESCRIPTION COMMAND...
  local want=$1 what=$2
  shift 2
  "$@" >"$out/stdout" 2>"$out/stderr"
  local got=$?
  if [ "$got" -ne "$want" ]; then
    echo "FAIL: $what: exit $got, not $want"; cat "$out/stderr"; failed=1
  fi
}
head -c 40 "$golden" >"$out/CUT.PIC"
expect 0 "a whole file" "$pic2dxf" "$golden" "$out/BAR.dxf"
[ -s "$out/BAR.dxf" ] || { echo "FAIL: no BAR.dxf"; failed=1; }
expect 1 "a damaged file" "$pic2dxf" "$out/CUT.PIC"
grep -q "cut short" "$out/stderr" || { echo "FAIL: no message for the damage"; failed=1; }
[ -s "$out/CUT.dxf" ] || { echo "FAIL: no drawing up to the damage"; failed=1; }
expect 2 "a missing file" "$pic2dxf" "$out/NONE.PIC"
expect 2 "an output in a missing folder" "$pic2dxf" "$golden" "$out/no/such/OUT.dxf"
grep -q "^pic2dxf: cannot write $out/no/such/OUT.dxf: No such file or directory" "$out/stderr" ||
  { echo "FAIL: no reason for the file not written"; cat "$out/stderr"; failed=1; }
printf 'just some text\n' >"$out/NOTES.PIC"
expect 2 "a file that is not a PIC file" "$pic2dxf" "$out/NOTES.PIC"
grep -q "^pic2dxf: $out/NOTES.PIC: not a PIC file" "$out/stderr" ||
  { echo "FAIL: not said to be no PIC file"; cat "$out/stderr"; failed=1; }
[ -e "$out/NOTES.dxf" ] && { echo "FAIL: a drawing of a text file"; failed=1; }
expect 2 "the input as output" "$pic2dxf" "$out/CUT.PIC" "$out/CUT.PIC"
expect 64 "no arguments" "$pic2dxf"
grep -q "^pic2dxf: FILE.PIC is required" "$out/stderr" || { echo "FAIL: no name first"; failed=1; }
expect 64 "an unknown option" "$pic2dxf" --bogus "$golden"
grep -q "^pic2dxf: unknown option --bogus" "$out/stderr" || { echo "FAIL: option not named"; failed=1; }
expect 0 "--version" "$pic2dxf" --version
grep -q "^pic2dxf 1.00" "$out/stdout" || { echo "FAIL: no version"; failed=1; }
expect 0 "--help" "$pic2dxf" --help
grep -q "Exit codes" "$out/stdout" || { echo "FAIL: --help says no exit codes"; failed=1; }
exit $failed
