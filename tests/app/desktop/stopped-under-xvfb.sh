#!/usr/bin/env bash
# Starts the real program on a virtual X display with F5 bound to typing z, stops it (SIGSTOP) and types F5, then
# abc, into a terminal as a person would: abc must arrive at once and in order, F5 must not reach the terminal,
# and once the program runs again F5's z follows.
# Usage: stopped-under-xvfb.sh PATH/TO/tobrin        (exits 77, "skipped", without xvfb-run, xdotool or xterm)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=xvfb-sandbox.sh
source "$here/xvfb-sandbox.sh"
require_tools xvfb-run xdotool xterm

if [ "${1:-}" != "--inside" ]; then
  program=${1:?usage: stopped-under-xvfb.sh PATH/TO/tobrin}
  enter_sandbox
  cat >"$XDG_DATA_HOME/Tobrin/profiles_mappings.json" <<'JSON'
{ "global": { "F5": { "action": "keyboard_shortcut", "customShortcuts": [ { "keyCode": 6, "keyDisplay": "z" } ] } } }
JSON
  exec xvfb-run -a -s "-screen 0 1024x700x24" "$0" --inside "$program"
fi
program=$2
typed="$HOME/typed.txt"
: >"$typed"

# Each line typed into the terminal lands in the file as the terminal's line discipline hands it on.
xterm -T tobrin-typing -e sh -c "stty -echo; cat >'$typed'" &
terminal=$!
trap 'kill "$terminal" 2>/dev/null || true' EXIT
window=$(xdotool search --sync --onlyvisible --name '^tobrin-typing$' | head -n 1)

start_program --startup
sleep 1
xdotool windowfocus --sync "$window"

kill -STOP "$pid"
xdotool key F5
xdotool type abc
xdotool key Return
eventually grep -qx abc "$typed" || fail "keys typed after a bound key while the program is stopped did not arrive: $(cat -v "$typed")"
kill -CONT "$pid"

# The program takes F5's press now and types z; the terminal never saw F5 itself (it would type an escape
# sequence).
sleep 1
xdotool key Return
eventually grep -qx z "$typed" || fail "F5's action did not run once the program went on: $(cat -v "$typed")"
[ "$(cat -v "$typed")" = "$(printf 'abc\nz')" ] || fail "the terminal got other keys: $(cat -v "$typed")"

stop_program
echo "PASSED"
