#!/usr/bin/env bash
# Starts the real program several times at the same moment (six unless told) on a virtual X display, in a home of
# its own: every start must end with status 0 but one, which keeps running alone and, told by the others that the
# user started it again, brings its studio window up.
# Usage: simultaneous-starts-under-xvfb.sh PATH/TO/tobrin [STARTS]   (exits 77, "skipped", without xvfb-run or xdotool)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=xvfb-sandbox.sh
source "$here/xvfb-sandbox.sh"
require_tools xvfb-run xdotool

if [ "${1:-}" != "--inside" ]; then
  program=${1:?usage: simultaneous-starts-under-xvfb.sh PATH/TO/tobrin [STARTS]}
  enter_sandbox
  rerun_under_xvfb 1400x900 "$program" "${2:-6}"
fi
program=$2
starts=$3

title="Tobrin — MacBook Air Keyboard Studio"
studio_shown() { [ "$(xdotool search --onlyvisible --name "^$title\$" 2>/dev/null | wc -l)" -eq 1 ]; }

# Each start waits for its line on the gate, and all lines are written at once. The gate stays open here, so a
# start that opens it late still finds its line.
gate="$HOME/gate"
mkfifo "$gate"
exec 3<>"$gate"
pids=()
for _ in $(seq "$starts"); do
  (exec 3>&- && read -r _ <"$gate" && exec "$program" --startup) 2>>"$HOME/errors" &
  pids+=($!)
done
sleep 1
printf '%*s' "$starts" '' | tr ' ' '\n' >&3

# All but one end; the one left is the running program.
running() {
  local count=0
  for p in "${pids[@]}"; do kill -0 "$p" 2>/dev/null && count=$((count + 1)); done
  echo "$count"
}
at_most_one_running() { [ "$(running)" -le 1 ]; }
eventually_within 60 at_most_one_running || fail "$(running) of $starts starts are still running"
for p in "${pids[@]}"; do
  if kill -0 "$p" 2>/dev/null; then
    pid=$p
    continue
  fi
  status=0
  wait "$p" || status=$?
  [ "$status" -eq 0 ] || fail "a start ended with status $status: $(cat "$HOME/errors")"
done
[ -n "$pid" ] || fail "no program kept running: $(cat "$HOME/errors")"
! grep -q "could not reach" "$HOME/errors" || fail "a start could not reach the program: $(cat "$HOME/errors")"
# Started for the login, it stays hidden; only the other starts bring its window up. Its first showing builds the
# whole window, which takes seconds on a loaded machine: this is about whether it comes, not how fast.
eventually_within 20 studio_shown || fail "the other starts did not bring the studio window up"
stop_program
echo "PASSED"
