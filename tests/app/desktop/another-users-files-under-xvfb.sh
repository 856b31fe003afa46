#!/usr/bin/env bash
# Starts the real program on a virtual X display over a data folder that holds files and links of another user, and
# checks that nothing of that user's was written, made or removed:
#   - as root with the environment of an ordinary user (as `sudo -E` gives it), whose folder holds links to files
#     only root may read or write;
#   - as an ordinary user ("nobody") over a folder that holds root's files which anyone may write.
# Presses keys, opens the scratchpad and types, copies a text, waits for the saves' retries, then ends the program.
# Usage: another-users-files-under-xvfb.sh PATH/TO/tobrin
#        (exits 77, "skipped", without root, xvfb-run, xdotool, xclip or setpriv)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=xvfb-sandbox.sh
source "$here/xvfb-sandbox.sh"
require_tools xvfb-run xdotool xclip setpriv sha256sum
nobody=65534

# What each entry of the folders given is, whose, and what it holds; links as links.
state() {
  find "$@" -printf '%p %y %U %m %l\n' 2>/dev/null | sort
  find -L "$@" -type f -exec sha256sum {} + 2>/dev/null | sort
}

if [ "${1:-}" != "--inside" ]; then
  program=${1:?usage: another-users-files-under-xvfb.sh PATH/TO/tobrin}
  if [ "$(id -u)" -ne 0 ]; then
    echo "SKIPPED: files of another user can only be made as root"
    exit 77
  fi
  for runner in root user; do
    status=0
    (
      enter_sandbox
      data="$XDG_DATA_HOME/Tobrin"
      echo '{ "global": { "F5": { "action": "keyboard_shortcut", "customShortcuts": [ { "keyCode": 40, "keyDisplay": "k" } ] }, "F6": "scratchpad" } }' \
        >"$data/profiles_mappings.json"
      echo '{"keyboard_shortcut": {"useCount": 7, "lastUsed": 787000000.500}}' >"$data/action_usage.json"
      secrets="$sandbox/root-only"
      mkdir -p "$secrets"
      for name in action_usage.json scratchpad.txt runtime.log; do
        printf 'root only: %s\n' "$name" >"$secrets/$name"
      done
      chmod 0600 "$secrets"/*
      if [ "$runner" = root ]; then
        # The user's links to root's files; the whole home is the user's.
        rm "$data/action_usage.json"
        for name in action_usage.json scratchpad.txt runtime.log; do ln -s "$secrets/$name" "$data/$name"; done
        chown -hR "$nobody:$nobody" "$sandbox/home"
      else
        # Root's files in the user's folder, writable by anyone; the rest is the user's.
        chown -hR "$nobody:$nobody" "$sandbox"
        for name in action_usage.json clipboard_history.json runtime.log; do
          [ -e "$data/$name" ] || printf 'root: %s\n' "$name" >"$data/$name"
          chown 0:0 "$data/$name"
          chmod 0666 "$data/$name"
        done
      fi
      # Root's run may write nothing in the user's home; the user's run nothing of root's (its own files it makes).
      watched=("$sandbox/home" "$secrets")
      [ "$runner" = root ] || watched=("$data/action_usage.json" "$data/clipboard_history.json" "$data/runtime.log")
      state "${watched[@]}" >"$sandbox/before"
      export DBUS_SESSION_BUS_ADDRESS="unix:path=$sandbox/no-bus"
      if [ "$runner" = root ]; then
        # Root's own socket folder, as root's session has one.
        export XDG_RUNTIME_DIR="$sandbox/root-runtime"
        mkdir -m 0700 "$XDG_RUNTIME_DIR"
        xvfb-run -a -s "-screen 0 1024x700x24" "$0" --inside "$program"
      else
        setpriv --reuid=$nobody --regid=$nobody --clear-groups \
          xvfb-run -a -s "-screen 0 1024x700x24" "$0" --inside "$program"
      fi
      state "${watched[@]}" >"$sandbox/after"
      diff "$sandbox/before" "$sandbox/after" >&2 || fail "the run as $runner changed another user's files"
    ) || status=$?
    [ "$status" -eq 0 ] || exit "$status"
    echo "as $runner: nothing of another user's was written"
  done
  echo "PASSED"
  exit 0
fi

program=$2
start_program --startup
for key in F5 F6 F5; do
  xdotool key "$key"
  sleep 0.5
done
xdotool type --delay 20 "typed meanwhile"
printf 'a new copy %s' "$RANDOM" | xclip -selection clipboard -i
xdotool key Escape F5 F5
# A failed save is tried again every few seconds: let one retry pass.
sleep 6
stop_program
