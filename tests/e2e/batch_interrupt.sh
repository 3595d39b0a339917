#!/usr/bin/env bash
# Ctrl-C and SIGTERM in a batch run: the run ends at once, workers included, with exit 130 or
# 143, one line saying how far it came, no temporary file left, every file written whole, and
# with --html the page of what was done.
# Usage: bash batch_interrupt.sh BUILD_DIR SOURCE_DIR
set -uo pipefail
build="$(cd "$1" && pwd)"
work=$(mktemp -d "${TMPDIR:-/tmp}/plotgen_interrupt.XXXXXX")
trap 'rm -rf "$work"' EXIT
failed=0
fail() { echo "FAIL: $*"; failed=1; }

# True while a process of the group is alive (read from /proc: no procps needed).
group_alive() {
  local stat
  for stat in /proc/[0-9]*/stat; do
    [ "$(cut -d' ' -f5 "$stat" 2>/dev/null)" = "$1" ] && return 0
  done
  return 1
}

# Worksheets of 2048 rows of 64 columns of numbers, so many that a signal finds the run under
# way however busy the machine is: one file, and the others hard links to it.
sheets=200
python3 - "$work/sheets" "$sheets" <<'PY'
import os, struct, sys
os.makedirs(sys.argv[1])
first = os.path.join(sys.argv[1], "FULL000.WKS")
with open(first, "wb") as f:
    f.write(struct.pack("<HHH", 0, 2, 0x0404))
    for c in range(64):
        for r in range(2048):
            f.write(struct.pack("<HHBHHd", 0x0E, 13, 0xFF, c, r, r * 1.5 + c))
    f.write(struct.pack("<HH", 1, 0))
for n in range(1, int(sys.argv[2])):
    os.link(first, os.path.join(sys.argv[1], "FULL%03d.WKS" % n))
PY

# Starts the command in a process group of its own, waits until it has said something of its
# first worksheet, then sends the signal to whom (group: the whole group, as Ctrl-C does;
# parent: the parent alone).
interrupt() {  # interrupt SIGNAL WHOM OUT COMMAND...
  local signal=$1 whom=$2
  shift 3
  rm -f "$work/stdout" "$work/stderr"
  # A shell without job control starts a background job with SIGINT ignored, which the
  # commands respect; Ctrl-C at a terminal finds it in its default state, so start it so.
  python3 -c 'import os, signal, sys
signal.signal(signal.SIGINT, signal.SIG_DFL)
os.setsid()
os.execv(sys.argv[1], sys.argv[1:])' "$@" >"$work/stdout" 2>"$work/stderr" &
  local pid=$!
  for _ in $(seq 1 1000); do
    [ -s "$work/stdout" ] || [ -s "$work/stderr" ] && break
    sleep 0.01
  done
  if [ "$whom" = group ]; then kill -s "$signal" -- "-$pid"; else kill -s "$signal" "$pid"; fi
  wait "$pid"
  code=$?
  sleep 0.2
  [ -n "${E2E_VERBOSE:-}" ] && tail -1 "$work/stderr"
  if group_alive "$pid"; then fail "$signal to the $whom: a worker runs on"; fi
}

check_left() {  # check_left OUT WHAT
  local out=$1 what=$2
  if find "$out" -name '.*' -o -name '*.part' -o -name '*.tmp*' | grep -q .; then
    fail "$what: a temporary file is left: $(find "$out" -name '.*' -o -name '*.tmp*')"
  fi
  grep -qE "interrupted after [0-9]+ of $sheets worksheets$" "$work/stderr" ||
    fail "$what: no line saying how far it came: $(tail -2 "$work/stderr")"
}

interrupt INT group "$work/books1" "$build/wks2xlsx" "$work/sheets" --out "$work/books1" -j 2
[ "$code" = 130 ] || fail "Ctrl-C: exit $code, not 130"
check_left "$work/books1" "Ctrl-C"
for book in "$work"/books1/*.xlsx; do
  python3 -c 'import sys, zipfile; sys.exit(zipfile.ZipFile(sys.argv[1]).testzip() is not None)' \
    "$book" || fail "Ctrl-C: $book is not whole"
done

interrupt TERM parent "$work/books2" "$build/wks2xlsx" "$work/sheets" --out "$work/books2" -j 2
[ "$code" = 143 ] || fail "SIGTERM: exit $code, not 143"
check_left "$work/books2" "SIGTERM"
sleep 1
if find "$work/books2" -newer "$work/stderr" -type f | grep -q .; then
  fail "SIGTERM to the parent: a worker went on writing after the run ended"
fi

interrupt INT group "$work/pics" "$build/wks2pic" "$work/sheets" --out "$work/pics" --html -j 1
[ "$code" = 130 ] || fail "wks2pic Ctrl-C: exit $code, not 130"
check_left "$work/pics" "wks2pic Ctrl-C"
[ -s "$work/pics/index.html" ] || fail "wks2pic --html: no page of what was done"

[ "$failed" = 0 ] && echo "PASS: an interrupted batch run ends at once and leaves no temporary file"
exit $failed
