#!/usr/bin/env bash
# Starts the real program on a virtual X display and hangs up on it the ways other programs do: many clients that
# send a start's message and close at once, and a start that gives up on the program while it is stopped
# (SIGSTOP), before it goes on (SIGCONT) and answers. The program must keep running alone, and the next start must
# still reach it.
# Usage: hang-up-under-xvfb.sh PATH/TO/tobrin        (exits 77, "skipped", without xvfb-run)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=xvfb-sandbox.sh
source "$here/xvfb-sandbox.sh"
require_tools xvfb-run python3

if [ "${1:-}" != "--inside" ]; then
  program=${1:?usage: hang-up-under-xvfb.sh PATH/TO/tobrin}
  enter_sandbox
  rerun_under_xvfb 1024x700 "$program"
fi
program=$2
socket="$XDG_RUNTIME_DIR/tobrin.socket"

start_program --startup
running() { kill -0 "$pid" 2>/dev/null; }
# A start reaches the running program: it ends at once with status 0.
start_reaches_it() {
  local status=0
  timeout 30 "$program" --startup 2>>"$HOME/errors" || status=$?
  [ "$status" -eq 0 ] || fail "a start ended with status $status: $(cat "$HOME/errors")"
}

python3 - "$socket" <<'PY'
import socket, sys
for _ in range(100):
    client = socket.socket(socket.AF_UNIX)
    client.connect(sys.argv[1])
    client.sendall(b"[]\n")
    client.close()
PY
sleep 1
running || fail "the program ended after clients hung up on it"
start_reaches_it

for round in 1 2 3; do
  kill -STOP "$pid"
  status=0
  timeout 30 "$program" --startup 2>"$HOME/stopped-errors" || status=$?
  [ "$status" -eq 1 ] || fail "a start while the program is stopped ended with status $status, expected 1"
  grep -q "could not reach it" "$HOME/stopped-errors" || fail "the start did not say why: $(cat "$HOME/stopped-errors")"
  kill -CONT "$pid"
  sleep 1
  running || fail "the program ended once it went on after a start gave up on it (round $round)"
  start_reaches_it
done

stop_program
echo "PASSED"
