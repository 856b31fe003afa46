#!/usr/bin/env bash
# Starts the real program on a virtual X display with a window manager, F7 bound to a text snippet, beside a load of
# busy loops (two per core), and checks over several rounds that the snippet's text always arrives in a terminal
# (xterm, which pastes the primary selection, and lxterminal, which pastes the clipboard, by turns) while a Qt
# program holds a copy of 5 MB and is stopped for 2.5 s right after F7. The terminal itself is stopped from before
# F7 for 8 s, as a loaded machine stalls it: it asks for the text seconds after the paste chord, and the text must
# still be on offer then. Afterwards the user's copy is back on the clipboard, or its loss was said.
# Usage: snippet-loaded-under-xvfb.sh PATH/TO/tobrin PATH/TO/busy-clipboard-owner [ROUNDS]
#        (exits 77, "skipped", without xvfb-run, openbox, xprop, xdotool, xclip or xterm)
set -euo pipefail; [ -n "${SNIP_TRACE:-}" ] && set -x
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=xvfb-sandbox.sh
source "$here/xvfb-sandbox.sh"
require_tools xvfb-run openbox xprop xdotool xclip xterm

if [ "${1:-}" != "--inside" ]; then
  usage="usage: snippet-loaded-under-xvfb.sh PATH/TO/tobrin PATH/TO/busy-clipboard-owner [ROUNDS]"
  program=${1:?$usage}
  busy_owner=${2:?$usage}
  rounds=${3:-4}
  enter_sandbox
  cat >"$XDG_DATA_HOME/Tobrin/profiles_mappings.json" <<'JSON'
{ "global": { "F7": { "action": "text_snippet", "textSnippet": "snippet" } } }
JSON
  rerun_under_xvfb 1024x700 "$program" "$busy_owner" "$rounds"
fi
program=$2
busy_owner=$3
rounds=$4
log="$XDG_DATA_HOME/Tobrin/runtime.log"
helpers=()
# A helper the test stopped is let go on as well, so that it hears the signal.
trap 'for helper in "${helpers[@]}"; do { kill "$helper" && kill -CONT "$helper"; } 2>/dev/null || true; done' EXIT

# A window manager with no keys of its own, up once it has named itself on the root window.
cat >"$HOME/openbox.xml" <<'XML'
<?xml version="1.0" encoding="UTF-8"?>
<openbox_config xmlns="http://openbox.org/3.4/rc"><keyboard></keyboard></openbox_config>
XML
openbox --config-file "$HOME/openbox.xml" >/dev/null 2>&1 &
helpers+=($!)
eventually sh -c 'xprop -root _NET_SUPPORTING_WM_CHECK | grep -q "window id"' || fail "the window manager did not start"
terminals=(xterm)
command -v lxterminal >/dev/null && terminals+=(lxterminal)
# Each terminal runs cat writing what arrives to a file of its own, unechoed and unbuffered.
declare -A windows typed
for terminal in "${terminals[@]}"; do
  typed[$terminal]="$HOME/$terminal.txt"
  : >"${typed[$terminal]}"
  title="paste-target-$terminal"
  case $terminal in
    xterm) xterm -title "$title" -e sh -c 'stty raw -echo; exec cat >"$0"' "${typed[$terminal]}" 2>/dev/null & ;;
    lxterminal) lxterminal --no-remote -t "$title" -e sh -c 'stty raw -echo; exec cat >"$0"' "${typed[$terminal]}" & ;;
  esac
  helpers+=($!)
  windows[$terminal]=$(xdotool search --sync --onlyvisible --name "^$title\$" | head -n 1)
done
arrivals() { grep -o snippet "${typed[$1]}" | wc -l || true; }

start_program --startup
# The key grabs come up shortly after the program's socket: F7 is pressed until a snippet arrives, before the load.
xdotool windowactivate --sync "${windows[xterm]}" 2>/dev/null || xdotool windowfocus --sync "${windows[xterm]}"
press_until F7 grep -q snippet "${typed[xterm]}" || fail "F7 did not paste the snippet"
for _ in $(seq $((2 * $(nproc)))); do
  sh -c 'while :; do :; done' &
  helpers+=($!)
done
head -c 3750000 /dev/urandom | base64 -w 76 >"$HOME/copy.txt"

losses=0
for round in $(seq "$rounds"); do
  terminal=${terminals[$((round % ${#terminals[@]}))]}
  window=${windows[$terminal]}
  "$busy_owner" "$HOME/copy.txt" 0 >"$HOME/owner.txt" &
  owner=$!
  helpers+=("$owner")
  eventually_within 60 grep -q owner "$HOME/owner.txt" || fail "round $round: the copying program did not start"
  xdotool windowactivate --sync "$window" 2>/dev/null || xdotool windowfocus --sync "$window"
  before=$(arrivals "$terminal")
  terminal_pid=$(xdotool getwindowpid "$window")
  kill -STOP "$terminal_pid"
  xdotool key F7
  kill -STOP "$owner"
  sleep 2.5
  kill -CONT "$owner"
  sleep 5.5
  kill -CONT "$terminal_pid"
  eventually_within 60 sh -c "[ \$(grep -o snippet '${typed[$terminal]}' | wc -l) -gt $before ]" \
    || fail "round $round: the snippet did not arrive in $terminal"
  [ "$(arrivals "$terminal")" -eq $((before + 1)) ] || fail "round $round: the snippet arrived in $terminal twice"
  # The user's copy comes back once the terminal took the text, unless the program said that it could not be kept.
  eventually_within 60 sh -c "xclip -selection clipboard -o | cmp -s - '$HOME/copy.txt' \
    || [ \$(grep -c 'could not be kept' '$log' 2>/dev/null) -gt $losses ]" \
    || fail "round $round: the copy was neither put back nor reported lost"
  losses=$(grep -c 'could not be kept' "$log" 2>/dev/null || true)
  echo "round $round: the snippet arrived in $terminal; copies lost so far: $losses"
  kill "$owner"
  wait "$owner" 2>/dev/null || true
done
stop_program
echo "PASSED"
