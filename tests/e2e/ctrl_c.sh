#!/usr/bin/env bash
# Ctrl-C in PLOTGEN: the program ends at once with exit code 130 and the terminal as it was.
# Usage: bash ctrl_c.sh BUILD_DIR SOURCE_DIR
set -uo pipefail
BUILD_DIR="$(cd "$1" && pwd)"
SOURCE_DIR="$(cd "$2" && pwd)"
source "$SOURCE_DIR/tests/e2e/tmux_session.bash"
e2e_require_tmux
trap e2e_cleanup EXIT

e2e_make_scratch
e2e_start_plotgen
e2e_wait_for_text "< Press any key to continue >"
e2e_tmux send-keys -t "$E2E_SESSION" C-c
code="$(e2e_wait_for_exit)"
[ "$code" = "130" ] || e2e_fail "exit code $code, expected 130"
e2e_expect_terminal_restored
if e2e_screen | grep -qF "Press any key"; then e2e_fail "the title screen is still shown"; fi
echo "PASS: Ctrl-C ends PLOTGEN with exit code 130 and the terminal restored"
