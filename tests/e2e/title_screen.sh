#!/usr/bin/env bash
# PLOTGEN in a real terminal: the title screen, a key, Exit, the closing line, the terminal as it was.
# Usage: bash title_screen.sh BUILD_DIR SOURCE_DIR
set -uo pipefail
BUILD_DIR="$(cd "$1" && pwd)"
SOURCE_DIR="$(cd "$2" && pwd)"
source "$SOURCE_DIR/tests/e2e/tmux_session.bash"
e2e_require_tmux
trap e2e_cleanup EXIT

repeat() { local i out=""; for ((i = 0; i < $2; i++)); do out+="$1"; done; printf '%s' "$out"; }

e2e_make_scratch
e2e_start_plotgen
e2e_wait_for_text "< Press any key to continue >"

e2e_expect_row 0 "┌─ PLOTGEN -  Version 1.00$(repeat ─ 53)┐"
e2e_expect_row 1 "│$(repeat ' ' 78)│"
e2e_expect_row 12 "│ This program has been designed to operate with TABLIX and PLAN ARTISAN       │"
e2e_expect_row 13 "│ It generates *.PIC graph files for named graphs in an TABLIX spreadsheet.    │"
e2e_expect_row 18 "│ Step 4.  Next Use PLAN ARTISAN (CAD/GRAPH pgm) to edit and modify the graph, │"
e2e_expect_row 22 "│          graphs, sketches and prints!                                        │"
e2e_expect_row 24 "└$(repeat ─ 23)< Press any key to continue >$(repeat ─ 26)┘"

# The title and the key prompt stand out: black on light grey.
coloured="$(e2e_tmux capture-pane -p -e -t "$E2E_SESSION")"
for text in "─ PLOTGEN -  Version 1.00" "$(repeat ─ 23)< Press any key"; do
  grep -qF -- $'\e[30m\e[47m'"$text" <<<"$coloured" || grep -qF -- $'\e[30;47m'"$text" <<<"$coloured" ||
    e2e_fail "not black on light grey: $text"
done

e2e_tmux send-keys -t "$E2E_SESSION" x
e2e_wait_for_text "Retrieve worksheet file with graph data"
e2e_tmux send-keys -t "$E2E_SESSION" e
e2e_wait_for_text "No, return back to PLOTGEN"
e2e_tmux send-keys -t "$E2E_SESSION" y
code="$(e2e_wait_for_exit)"
[ "$code" = "0" ] || e2e_fail "exit code $code, expected 0"
e2e_expect_terminal_restored
# Back on the normal screen: the closing line is there and the title screen is gone.
e2e_wait_for_text "This program to be used in conjuction with TABLIX and PLAN ARTISAN!"
e2e_expect_row 0 "This program to be used in conjuction with TABLIX and PLAN ARTISAN!"
if e2e_screen | grep -qF "Press any key"; then e2e_fail "the title screen is still shown"; fi
echo "PASS: title screen, key, Exit, closing line, exit 0, terminal restored"
