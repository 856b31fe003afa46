#!/usr/bin/env bash
# Starts the real program on a virtual X display as an ordinary user (root reads any file whatever its mode, so a
# run as root gives itself up to "nobody" first), over a data folder whose usage, mappings (with an older, readable
# backup), clipboard history and scratchpad files cannot be read (mode 0000). Copies a text, types in the
# scratchpad and presses bound keys while they cannot be read; then makes them readable while the program runs. The
# program must read them again by itself and carry on with their content and what was done meanwhile: the counts
# added up, the copy on top of the file's history, the typed text after the file's, the file's own bindings (F8
# is bound only there) in use. A second start the same way adds to them again. No dated copy is left, and the
# runtime log names each file that could not be read and says when it was read again.
# Usage: unreadable-files-under-xvfb.sh PATH/TO/tobrin
#        (exits 77, "skipped", without xvfb-run, xdotool, xclip, setpriv or jq)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=xvfb-sandbox.sh
source "$here/xvfb-sandbox.sh"
require_tools xvfb-run xdotool xclip setpriv jq

unreadable=(profiles_mappings.json action_usage.json clipboard_history.json scratchpad.txt)
if [ "${1:-}" != "--inside" ]; then
  program=${1:?usage: unreadable-files-under-xvfb.sh PATH/TO/tobrin}
  enter_sandbox
  data="$XDG_DATA_HOME/Tobrin"
  shortcut() { printf '{ "action": "keyboard_shortcut", "customShortcuts": [ { "keyCode": %s, "keyDisplay": "%s" } ] }' "$1" "$2"; }
  panels='"F6": "clipboard_history", "F7": "floating_scratchpad"'
  echo "{ \"global\": { \"F5\": $(shortcut 40 k), $panels, \"F8\": $(shortcut 38 j) } }" >"$data/profiles_mappings.json"
  echo "{ \"global\": { \"F5\": $(shortcut 40 k), $panels } }" >"$data/profiles_mappings.backup.json"
  echo '{"keyboard_shortcut": {"useCount": 40, "lastUsed": 787000000.5},
"text_snippet": {"useCount": 28, "lastUsed": 787000000.5}}' >"$data/action_usage.json"
  entries=""
  for n in $(seq 10); do
    entries+="${entries:+,}{\"id\":\"6F1C3B7A-2D4E-4F5A-9B8C-0D1E2F3A4B$(printf '%02d' "$n")\",\"isPinned\":false,\"text\":\"kept entry $n\",\"timestamp\":$n}"
  done
  echo "[$entries]" >"$data/clipboard_history.json"
  printf 'their text' >"$data/scratchpad.txt"
  if [ "$(id -u)" -eq 0 ]; then
    chown -R 65534:65534 "$sandbox"
    export DBUS_SESSION_BUS_ADDRESS="unix:path=$sandbox/no-bus"
    status=0
    setpriv --reuid=65534 --regid=65534 --clear-groups \
      xvfb-run -a -s "-screen 0 1024x700x24" "$0" --inside "$program" || status=$?
    exit "$status"
  fi
  rerun_under_xvfb 1024x700 "$program"
fi
program=$2
data="$XDG_DATA_HOME/Tobrin"
log="$data/runtime.log"

make_unreadable() { for name in "${unreadable[@]}"; do chmod 0000 "$data/$name"; done; }
make_readable() { for name in "${unreadable[@]}"; do chmod 0600 "$data/$name"; done; }
lines() { grep -c "$1" "$log" 2>/dev/null || true; }
# Whether the log has more than the given number of lines that hold the text: asked anew at each try.
more_lines() { [ "$(lines "$1")" -gt "$2" ]; }
# Each file read says once per start that it can be read again: waits for that many such lines of each named.
read_again() {
  local count=$1
  shift
  for name in "$@"; do
    eventually_within 30 more_lines "$name can be read again" $((count - 1)) \
      || fail "$name was not read again within 30 s of becoming readable: $(cat "$log")"
  done
}
use_count() { jq -r ".$1.useCount // 0" "$data/action_usage.json"; }

# First start: everything done while the files cannot be read.
make_unreadable
start_program --startup
show_panel_by_key F6 clipboardHistory
copied="a new copy $RANDOM"
printf '%s' "$copied" | xclip -selection clipboard -i
sleep 1
show_panel_by_key F7 quickScratchpad
typed="typed meanwhile $RANDOM"
xdotool type --delay 0 "$typed"
sleep 0.5
xdotool key Escape
press_until F5 grep -q "Intercepted Physical F5" "$log" || fail "F5 of the backup's bindings did not run"
for name in "${unreadable[@]}"; do
  [ "$(stat -c %a "$data/$name")" = 0 ] || fail "$name was replaced while it could not be read"
  grep -q "$data/$name could not be read (Permission denied)" "$log" \
    || fail "the runtime log does not say that $name could not be read, with its path"
done
make_readable
read_again 1 "${unreadable[@]}"
# The file's own bindings are in use now.
press_until F8 grep -q "Intercepted Physical F8" "$log" || fail "F8 of the mappings file did not run once it was read"
stop_program

check_files() {
  local expected_shortcuts=$(($(lines "Intercepted Physical F5") + $(lines "Intercepted Physical F8")))
  [ "$(use_count keyboard_shortcut)" = $((40 + expected_shortcuts)) ] \
    || fail "the keyboard shortcut's count is $(use_count keyboard_shortcut), not 40 + $expected_shortcuts presses"
  [ "$(use_count text_snippet)" = 28 ] || fail "the snippet's count of 28 was not kept: $(use_count text_snippet)"
  [ "$(use_count clipboard_history)" = "$(lines "Intercepted Physical F6")" ] \
    || fail "the history's count is $(use_count clipboard_history), not one per F6 press"
  [ "$(jq -r '.[0].text' "$data/clipboard_history.json")" = "$copied" ] \
    || fail "the copy made meanwhile is not on top of the history: $(head -c 300 "$data/clipboard_history.json")"
  [ "$(jq 'length' "$data/clipboard_history.json")" = 11 ] || fail "the history does not hold its 10 entries and the copy"
  [ "$(jq -r '.[10].text' "$data/clipboard_history.json")" = "kept entry 10" ] || fail "the file's history was not kept"
  [ "$(jq -r '.global | keys | join(" ")' "$data/profiles_mappings.json")" = "F5 F6 F7 F8" ] \
    || fail "the mappings file lost bindings: $(cat "$data/profiles_mappings.json")"
  cmp -s "$data/profiles_mappings.json" "$data/profiles_mappings.backup.json" || fail "the backup was not written"
  local dated
  dated=$(find "$data" -name '*.[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9]-[0-9][0-9][0-9][0-9][0-9][0-9]*')
  [ -z "$dated" ] || fail "dated copies were left: $dated"
}
check_files
[ "$(cat "$data/scratchpad.txt")" = "their text

$typed" ] || fail "the typed text does not follow the file's: $(cat "$data/scratchpad.txt")"

# Second start: the counts made while the files cannot be read add to those of the first. The panels' files are
# read only when a panel first shows.
make_unreadable
start_program --startup
before=$(lines "Intercepted Physical F5")
press_until F5 more_lines "Intercepted Physical F5" "$before" || fail "F5 did not run at the second start"
make_readable
read_again 2 profiles_mappings.json action_usage.json
stop_program
check_files
echo "PASSED"
