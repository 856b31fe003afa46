#!/usr/bin/env bash
# Starts the real program on a virtual X display again and again, shows one of its floating panels (or none) with
# a bound key, and ends it with SIGTERM, SIGINT or SIGHUP: it must end within a second with status 0, and what was
# typed into the scratchpad just before must be in its file.
# Usage: [SIGNALS="TERM INT HUP"] signals-under-xvfb.sh PATH/TO/tobrin [ROUNDS]
# (exits 77, "skipped", without xvfb-run or xdotool)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=xvfb-sandbox.sh
source "$here/xvfb-sandbox.sh"
require_tools xvfb-run xdotool

if [ "${1:-}" != "--inside" ]; then
  program=${1:?usage: signals-under-xvfb.sh PATH/TO/tobrin [ROUNDS]}
  enter_sandbox
  exec xvfb-run -a -s "-screen 0 1024x700x24" "$0" --inside "$program" "${2:-2}"
fi
program=$2
rounds=$3
mappings='{ "global": { "F6": "clipboard_history", "F7": "floating_scratchpad", "F8": "show_actions_ring" } }'

now_ms() { echo $(($(date +%s%N) / 1000000)); }

# One start, one panel shown by its key (none for "-"), one signal; the end is timed from the signal.
run_once() {
  local key=$1 title=$2 signal=$3
  rm -rf "$XDG_DATA_HOME/Tobrin" "$XDG_CONFIG_HOME/Tobrin"
  mkdir -p "$XDG_DATA_HOME/Tobrin"
  echo "$mappings" >"$XDG_DATA_HOME/Tobrin/profiles_mappings.json"
  start_program --startup
  local typed=""
  if [ "$key" != "-" ]; then
    # The key grabs come up shortly after the socket: press until the panel shows.
    local shown=""
    for _ in $(seq 20); do
      xdotool key "$key"
      for _ in $(seq 10); do
        if xdotool search --onlyvisible --name "^$title\$" >/dev/null 2>&1; then shown=yes; break 2; fi
        sleep 0.1
      done
    done
    [ -n "$shown" ] || fail "$key did not show $title"
    if [ "$title" = quickScratchpad ]; then
      typed="pending $RANDOM"
      xdotool type --delay 0 "$typed"
      # The editor has the text once the counts say so; then the signal comes at once, before any later save.
      sleep 0.2
    fi
  fi
  local start
  start=$(now_ms)
  kill -"$signal" "$pid"
  local status=0
  wait "$pid" || status=$?
  local took=$(($(now_ms) - start))
  pid=""
  [ "$status" -eq 0 ] || fail "SIG$signal with $title shown: ended with status $status"
  # A sanitizer build runs several times slower; its preset says how much (TOBRIN_TEST_SLOWDOWN).
  [ "$took" -le $((1000 * ${TOBRIN_TEST_SLOWDOWN:-1})) ] || fail "SIG$signal with $title shown: ended after $took ms"
  [ ! -e "$XDG_RUNTIME_DIR/tobrin.socket" ] || fail "SIG$signal: the socket was left behind"
  if [ -n "$typed" ]; then
    grep -qF "$typed" "$XDG_DATA_HOME/Tobrin/scratchpad.txt" 2>/dev/null \
      || fail "SIG$signal: the scratchpad's text was not saved: $(cat "$XDG_DATA_HOME/Tobrin/scratchpad.txt" 2>&1)"
  fi
  echo "SIG$signal with $title shown: ended after $took ms"
}

for round in $(seq "$rounds"); do
  read -r -a signals <<<"${SIGNALS:-TERM INT HUP}"
  signal=${signals[$(((round - 1) % ${#signals[@]}))]}
  for panel in "- none" "F6 clipboardHistory" "F7 quickScratchpad" "F8 actionsRing"; do
    # shellcheck disable=SC2086
    run_once $panel "$signal"
  done
done
echo "PASSED"
