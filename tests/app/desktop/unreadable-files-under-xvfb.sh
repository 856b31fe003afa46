#!/usr/bin/env bash
# Starts the real program on a virtual X display as an ordinary user (root reads any file whatever its mode, so a
# run as root gives itself up to "nobody" first), over a data folder whose usage, mappings (with a readable backup)
# and clipboard history files cannot be read (mode 0000). Opens the history, copies a text, presses a bound key and
# quits: all three files must be as they were and still mode 0000, the program must run on the backup's bindings,
# and the runtime log must say why the files were not read.
# Usage: unreadable-files-under-xvfb.sh PATH/TO/tobrin
#        (exits 77, "skipped", without xvfb-run, xdotool, xclip or setpriv)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=xvfb-sandbox.sh
source "$here/xvfb-sandbox.sh"
require_tools xvfb-run xdotool xclip setpriv sha256sum

if [ "${1:-}" != "--inside" ]; then
  program=${1:?usage: unreadable-files-under-xvfb.sh PATH/TO/tobrin}
  enter_sandbox
  data="$XDG_DATA_HOME/Tobrin"
  bindings='{ "global": { "F5": { "action": "keyboard_shortcut", "customShortcuts": [ { "keyCode": 40, "keyDisplay": "k" } ] }, "F6": "clipboard_history" } }'
  echo "$bindings" >"$data/profiles_mappings.json"
  echo "$bindings" >"$data/profiles_mappings.backup.json"
  echo '{"keyboard_shortcut": {"useCount": 7, "lastUsed": 787000000.5}}' >"$data/action_usage.json"
  echo '[{"id":"6F1C3B7A-2D4E-4F5A-9B8C-0D1E2F3A4B5C","isPinned":false,"text":"kept entry","timestamp":1}]' \
    >"$data/clipboard_history.json"
  chmod 0000 "$data/profiles_mappings.json" "$data/action_usage.json" "$data/clipboard_history.json"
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
unreadable=(profiles_mappings.json action_usage.json clipboard_history.json)
state() {
  for name in "${unreadable[@]}"; do
    printf '%s %s\n' "$name" "$(stat -c '%a %s %Y %i' "$data/$name")"
  done
}
before=$(state)

start_program --startup
show_panel_by_key F6 clipboardHistory
printf 'a new copy %s' "$RANDOM" | xclip -selection clipboard -i
sleep 1
press_until F5 grep -q "Intercepted Physical F5" "$log" || fail "F5 of the backup's bindings did not run"
# A failed save is tried again every few seconds: let one retry pass.
sleep 6
stop_program

after=$(state)
[ "$after" = "$before" ] || fail "an unreadable file was changed:
before: $before
after:  $after"
for name in "${unreadable[@]}"; do
  grep -q "Could not save .*$name could not be read (Permission denied); it is left as it is" "$log" \
    || fail "the runtime log does not say why the changes of $name are not saved"
done
echo "PASSED"
