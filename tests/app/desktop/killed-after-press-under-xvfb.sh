#!/usr/bin/env bash
# Starts the real program on a virtual X display with F5 bound to typing k into a text field, and kills it
# (SIGKILL) a moment after a press's k arrives, three times over: every press that typed must be counted in the
# usage file and have its line in the runtime log, as both are written at once, not gathered.
# Usage: killed-after-press-under-xvfb.sh PATH/TO/tobrin PATH/TO/text-field
#        (exits 77, "skipped", without xvfb-run, xdotool or python3)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=xvfb-sandbox.sh
source "$here/xvfb-sandbox.sh"
require_tools xvfb-run xdotool python3

if [ "${1:-}" != "--inside" ]; then
  usage="usage: killed-after-press-under-xvfb.sh PATH/TO/tobrin PATH/TO/text-field"
  program=${1:?$usage}
  field=${2:?$usage}
  enter_sandbox
  cat >"$XDG_DATA_HOME/Tobrin/profiles_mappings.json" <<'JSON'
{ "global": {
    "F5": { "action": "keyboard_shortcut", "customShortcuts": [ { "keyCode": 40, "keyDisplay": "k" } ] } } }
JSON
  rerun_under_xvfb 1024x700 "$program" "$field"
fi
program=$2
field=$3
data="$XDG_DATA_HOME/Tobrin"
printed="$HOME/field.txt"
helpers=()
trap 'for helper in "${helpers[@]}"; do kill "$helper" 2>/dev/null || true; done' EXIT

"$field" tobrin-kill-target >"$printed" &
helpers+=($!)
window=$(xdotool search --sync --onlyvisible --name '^tobrin-kill-target$' | head -n 1)
typed() { tail -n 1 "$printed" | tr -cd k | wc -c; }
counted() {
  python3 -c 'import json,sys
try: print(json.load(open(sys.argv[1])).get("keyboard_shortcut", {}).get("useCount", 0))
except FileNotFoundError: print(0)' "$data/action_usage.json"
}
logged() { grep -c "Intercepted Physical F5" "$data/runtime.log" 2>/dev/null || true; }

# The first start seeds the usage file; its counts are the base.
start_program --startup
stop_program
for round in 1 2 3; do
  counts_before=$(counted)
  lines_before=$(logged)
  typed_before=$(typed)
  start_program --startup
  xdotool windowfocus --sync "$window"
  # The grabs come up shortly after the socket: presses before them type nothing and count nothing.
  typed_more() { [ "$(typed)" -gt "$typed_before" ]; }
  press_until F5 typed_more || fail "F5 did not type (round $round)"
  # A press closer than 0.18 s to the last one counts as the same press.
  sleep 0.3
  last=$(typed)
  xdotool key F5
  for _ in $(seq 500); do
    [ "$(typed)" -gt "$last" ] && break
    sleep 0.01
  done
  [ "$(typed)" -gt "$last" ] || fail "the last F5 did not type (round $round)"
  sleep 0.05
  kill -KILL "$pid"
  wait "$pid" 2>/dev/null || true
  pid=""
  rm -f "$XDG_RUNTIME_DIR/tobrin.socket"
  presses=$(($(typed) - typed_before))
  [ "$(counted)" -eq $((counts_before + presses)) ] \
    || fail "round $round: $presses presses typed but the usage file counts $(($(counted) - counts_before))"
  [ "$(logged)" -eq $((lines_before + presses)) ] \
    || fail "round $round: $presses presses typed but the log has $(($(logged) - lines_before)) lines of them"
done

# Killed at its first write in place, over a compact usage file of an older release that the next count must
# outgrow: the file still reads as JSON, with every count it held.
if command -v strace >/dev/null && strace -f -o /dev/null true 2>/dev/null; then
  printf '{"keyboard_shortcut":{"useCount":7,"lastUsed":787000000.5}}' >"$data/action_usage.json"
  strace -f -o /dev/null -e trace=pwrite64 -e inject=pwrite64:signal=KILL:when=1 "$program" --startup &
  pid=$!
  eventually_within 30 test -S "$XDG_RUNTIME_DIR/tobrin.socket" || fail "the program did not start under strace"
  xdotool windowfocus --sync "$window"
  for _ in $(seq 40); do
    kill -0 "$pid" 2>/dev/null || break
    xdotool key F5
    sleep 0.3
  done
  kill -0 "$pid" 2>/dev/null && fail "no write in place was made in 40 presses"
  wait "$pid" 2>/dev/null || true
  pid=""
  rm -f "$XDG_RUNTIME_DIR/tobrin.socket"
  [ "$(counted)" -ge 7 ] || fail "the usage file lost its counts to a kill: $(od -c "$data/action_usage.json" | tail -n 3)"
else
  echo "strace cannot trace here: the kill at the first write in place is left out"
fi
echo "PASSED"
