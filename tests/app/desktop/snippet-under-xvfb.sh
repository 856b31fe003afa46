#!/usr/bin/env bash
# Starts the real program on a virtual X display with F7 bound to a text snippet and F5 to typing k, focused on a
# text field, and checks that a snippet never waits on the program that holds the clipboard:
#   - while a client holds the clipboard and never answers, F7 then F5 at once: F5's k arrives first, the snippet
#     waits for the client for 5 s and then follows (the read gave up), and the status line's failure reaches the
#     runtime log;
#   - with a 50 MB copy of another program on the clipboard, F7 pastes the snippet and the whole copy is back on the
#     clipboard afterwards;
#   - with a 30 MB copy of a Qt program that answers each request and each piece 0.35 s late, F7 waits for the
#     whole copy, pastes, and puts it back whole;
#   - with the clipboard history recording, a Qt program's copy of 30 MB that the history and the snippet read at
#     once, the program stopped for 2.5 s right after F7 (as a loaded machine stalls it): the snippet waits, and the
#     copy is put back whole and stays;
#   - ended by a terminate signal just after a snippet, the program hands the user's copy, not the snippet, to the
#     clipboard manager.
# Usage: snippet-under-xvfb.sh PATH/TO/tobrin PATH/TO/silent-clipboard-owner PATH/TO/text-field
#          PATH/TO/busy-clipboard-owner PATH/TO/clipboard-keeper
#        (exits 77, "skipped", without xvfb-run, xdotool or xclip)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=xvfb-sandbox.sh
source "$here/xvfb-sandbox.sh"
require_tools xvfb-run xdotool xclip

if [ "${1:-}" != "--inside" ]; then
  usage="usage: snippet-under-xvfb.sh PATH/TO/tobrin PATH/TO/silent-clipboard-owner PATH/TO/text-field"
  usage+=" PATH/TO/busy-clipboard-owner PATH/TO/clipboard-keeper"
  program=${1:?$usage}
  owner=${2:?$usage}
  field=${3:?$usage}
  busy_owner=${4:?$usage}
  keeper=${5:?$usage}
  enter_sandbox
  cat >"$XDG_DATA_HOME/Tobrin/profiles_mappings.json" <<'JSON'
{ "global": {
    "F5": { "action": "keyboard_shortcut", "customShortcuts": [ { "keyCode": 40, "keyDisplay": "k" } ] },
    "F6": "clipboard_history",
    "F7": { "action": "text_snippet", "textSnippet": "snippet" } } }
JSON
  rerun_under_xvfb 1024x700 "$program" "$owner" "$field" "$busy_owner" "$keeper"
fi
program=$2
owner=$3
field=$4
busy_owner=$5
keeper=$6
log="$XDG_DATA_HOME/Tobrin/runtime.log"
printed="$HOME/field.txt"
helpers=()
# A helper the test stopped is let go on as well, so that it hears the signal.
trap 'for helper in "${helpers[@]}"; do { kill "$helper" && kill -CONT "$helper"; } 2>/dev/null || true; done' EXIT

# The field prints its whole text at every change: its last line is what it holds.
"$field" tobrin-paste-target >"$printed" &
helpers+=($!)
window=$(xdotool search --sync --onlyvisible --name '^tobrin-paste-target$' | head -n 1)
holds() { [ "$(tail -n 1 "$printed")" = "$1" ]; }

start_program --startup
xdotool windowfocus --sync "$window"
press_until F5 grep -q k "$printed" || fail "F5 did not type"
sleep 0.5
before=$(tail -n 1 "$printed")

# A client that holds the clipboard and never answers.
"$owner" >"$HOME/owner.txt" &
helpers+=($!)
eventually grep -q owner "$HOME/owner.txt" || fail "the silent client did not take the clipboard"
xdotool key F7 F5
# The snippet waits for the client's answer for 5 s: it cannot have come by now however slow the machine.
sleep 3
if tail -n 1 "$printed" | grep -q snippet; then fail "the snippet did not wait for the clipboard's owner"; fi
eventually_within 30 holds "${before}ksnippet" \
  || fail "F5 did not come first, or the snippet did not follow: $(tail -n 3 "$printed" | tr '\n' '|')"
eventually grep -q 'Clipboard could not be kept' "$log" || fail "the runtime log does not say the clipboard was lost"

# Another program's copy of 50 MB comes back whole after the snippet.
head -c 37500000 /dev/urandom | base64 -w 76 >"$HOME/copy.txt"
xclip -selection clipboard -i <"$HOME/copy.txt"
eventually_within 30 sh -c "xclip -selection clipboard -o | cmp -s - '$HOME/copy.txt'" \
  || fail "the copy did not reach the clipboard"
before=$(tail -n 1 "$printed")
xdotool key F7
eventually_within 20 holds "${before}snippet" || fail "the snippet did not arrive beside a 50 MB copy"
eventually_within 30 sh -c "xclip -selection clipboard -o | cmp -s - '$HOME/copy.txt'" \
  || fail "the 50 MB copy was not put back"
[ "$(grep -c 'could not be kept' "$log")" -eq 1 ] || fail "the 50 MB copy was reported as lost"

# A Qt program's copy of 30 MB, answered 0.35 s late at every step, is read whole before the snippet takes the
# clipboard, and comes back whole.
head -c 22500000 /dev/urandom | base64 -w 76 >"$HOME/busy-copy.txt"
"$busy_owner" "$HOME/busy-copy.txt" 350 >"$HOME/busy-owner.txt" &
helpers+=($!)
eventually_within 30 grep -q owner "$HOME/busy-owner.txt" || fail "the busy program did not take the clipboard"
before=$(tail -n 1 "$printed")
xdotool key F7
eventually_within 60 holds "${before}snippet" || fail "the snippet did not arrive beside a busy program's copy"
eventually_within 30 sh -c "xclip -selection clipboard -o | cmp -s - '$HOME/busy-copy.txt'" \
  || fail "the busy program's copy was not put back"
[ "$(grep -c 'could not be kept' "$log")" -eq 1 ] || fail "the busy program's copy was reported as lost"

# From here on the clipboard history records, reading each copy on a connection of its own.
show_panel_by_key F6 clipboardHistory
xdotool windowfocus --sync "$window"
typed=$(tail -n 1 "$printed")
press_until F5 sh -c "tail -n 1 '$printed' | grep -q '^${typed}k'" || fail "F5 did not type once the history was shown"

# A Qt program's copy of 30 MB, which the history reads too, and the program stopped for 2.5 s from the snippet's
# key on: a silence well past a second yet within the snippet's 5 s, whatever the machine's load adds to it. (Stalls
# repeated for seconds would stretch each step of the program's work manyfold, on a loaded machine past 5 s, which
# is rightly given up.)
"$busy_owner" "$HOME/busy-copy.txt" 0 >"$HOME/stopped-owner.txt" &
stopped=$!
helpers+=("$stopped")
eventually_within 30 grep -q owner "$HOME/stopped-owner.txt" || fail "the stopped program did not take the clipboard"
before=$(tail -n 1 "$printed")
xdotool key F7
kill -STOP "$stopped"
sleep 2.5
if tail -n 1 "$printed" | grep -q "^${before}snippet"; then fail "the snippet did not wait for the stopped program"; fi
kill -CONT "$stopped"
eventually_within 30 holds "${before}snippet" || fail "the snippet did not arrive beside a stopped program's copy"
eventually_within 30 sh -c "xclip -selection clipboard -o | cmp -s - '$HOME/busy-copy.txt'" \
  || fail "the stopped program's copy was not put back"
xclip -selection clipboard -o | cmp -s - "$HOME/busy-copy.txt" || fail "the stopped program's copy did not stay"
[ "$(grep -c 'could not be kept' "$log")" -eq 1 ] || fail "the stopped program's copy was reported as lost"

# Ended just after a snippet, before its put-back was due: the clipboard manager keeps the user's copy.
"$keeper" "$HOME/kept.txt" >"$HOME/keeper.txt" &
helpers+=($!)
eventually grep -q keeper "$HOME/keeper.txt" || fail "the clipboard manager did not start"
printf 'copied before quitting' | xclip -selection clipboard -i
eventually sh -c "[ \"\$(xclip -selection clipboard -o)\" = 'copied before quitting' ]" \
  || fail "the copy did not reach the clipboard"
before=$(tail -n 1 "$printed")
xdotool key F7
for _ in $(seq 250); do
  holds "${before}snippet" && break
  sleep 0.02
done
holds "${before}snippet" || fail "the snippet did not arrive"
stop_program
[ "$(cat "$HOME/kept.txt" 2>/dev/null)" = 'copied before quitting' ] \
  || fail "the clipboard manager kept \"$(head -c 100 "$HOME/kept.txt" 2>/dev/null)\", not the user's copy"
echo "PASSED"
