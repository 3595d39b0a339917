# Helpers of the end-to-end runs: PLOTGEN in a detached tmux session on a private socket.
# Sourced by the *.sh scripts; expects BUILD_DIR and SOURCE_DIR to be set.

E2E_SOCKET="plotgen-e2e-$$-$RANDOM"
E2E_SESSION="e2e"
E2E_SCRATCH=""
E2E_TIMEOUT_SECONDS=30  # generous: CI machines may be small and busy

e2e_tmux() { tmux -L "$E2E_SOCKET" -f /dev/null "$@"; }

e2e_cleanup() {
  e2e_tmux kill-server >/dev/null 2>&1 || true
  [ -n "$E2E_SCRATCH" ] && rm -rf "$E2E_SCRATCH"
}

e2e_fail() {
  echo "FAIL: $*" >&2
  if [ -n "$E2E_SCRATCH" ] && e2e_tmux has-session -t "$E2E_SESSION" 2>/dev/null; then
    echo "--- the terminal shows:" >&2
    e2e_tmux capture-pane -p -t "$E2E_SESSION" >&2 || true
  fi
  exit 1
}

# Skips the whole script (exit 0) when tmux is not installed.
e2e_require_tmux() {
  if ! command -v tmux >/dev/null 2>&1; then
    echo "SKIP: tmux is not installed"
    exit 0
  fi
}

# A scratch copy of the examples folder (empty when there are no examples yet).
e2e_make_scratch() {
  E2E_SCRATCH="$(mktemp -d "${TMPDIR:-/tmp}/plotgen-e2e.XXXXXX")"
  mkdir -p "$E2E_SCRATCH/examples"
  if [ -d "$SOURCE_DIR/examples" ]; then
    cp -R "$SOURCE_DIR/examples/." "$E2E_SCRATCH/examples/"
  fi
}

# Starts plotgen in an 80 x 25 terminal; afterwards the pane keeps its last screen, the exit
# code is in $E2E_SCRATCH/exit and the terminal modes before and after in stty.before/.after.
e2e_start_plotgen() {
  local plotgen="$BUILD_DIR/plotgen"
  [ -x "$plotgen" ] || e2e_fail "$plotgen has not been built"
  local script="$E2E_SCRATCH/run.sh"
  cat >"$script" <<SCRIPT
cd "$E2E_SCRATCH/examples" || exit 1
stty -g >"$E2E_SCRATCH/stty.before"
"$plotgen" "\$@"
echo "exit=\$?" >"$E2E_SCRATCH/exit"
stty -g >"$E2E_SCRATCH/stty.after"
exec sleep 600
SCRIPT
  e2e_tmux new-session -d -s "$E2E_SESSION" -x 80 -y 25 \
    "env TERM=xterm-256color LANG=C.UTF-8 LC_ALL=C.UTF-8 bash --norc --noprofile $script $*" ||
    e2e_fail "tmux could not start a session"
}

e2e_screen() { e2e_tmux capture-pane -p -t "$E2E_SESSION"; }

# Waits until the terminal shows the text (a fixed string); fails after the time limit.
e2e_wait_for_text() {
  local text="$1"
  local deadline=$((SECONDS + E2E_TIMEOUT_SECONDS))
  while [ $SECONDS -lt $deadline ]; do
    e2e_screen | grep -qF -- "$text" && return 0
    sleep 0.1
  done
  e2e_fail "the terminal never showed: $text"
}

# Waits until plotgen has ended; prints its exit code.
e2e_wait_for_exit() {
  local deadline=$((SECONDS + E2E_TIMEOUT_SECONDS))
  while [ $SECONDS -lt $deadline ]; do
    if [ -s "$E2E_SCRATCH/exit" ] && [ -s "$E2E_SCRATCH/stty.after" ]; then
      sed -n 's/^exit=//p' "$E2E_SCRATCH/exit"
      return 0
    fi
    sleep 0.1
  done
  e2e_fail "plotgen did not end"
}

# The terminal modes after the run are those from before it.
e2e_expect_terminal_restored() {
  cmp -s "$E2E_SCRATCH/stty.before" "$E2E_SCRATCH/stty.after" ||
    e2e_fail "terminal modes changed: $(cat "$E2E_SCRATCH/stty.before") -> $(cat "$E2E_SCRATCH/stty.after")"
}

# Row n (0-based) of the terminal as text.
e2e_row() { e2e_screen | sed -n "$(($1 + 1))p"; }

e2e_expect_row() {
  local row="$1" want="$2" got
  got="$(e2e_row "$row")"
  [ "$got" = "$want" ] || e2e_fail "row $row is [$got], expected [$want]"
}
