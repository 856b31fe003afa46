#!/usr/bin/env bash
# Starts the real program where no display can be reached and checks that it says so in one line and ends with
# status 1, instead of aborting inside Qt.
# Usage: run-without-display.sh PATH/TO/tobrin
set -uo pipefail

program=${1:?usage: run-without-display.sh PATH/TO/tobrin}
sandbox=$(mktemp -d)
trap 'rm -rf "$sandbox"' EXIT
mkdir -p "$sandbox/home" "$sandbox/runtime"
chmod 700 "$sandbox/runtime"
expected="Tobrin needs a graphical session (an X11 or Wayland display), and none was found."
failed=0

# LINES (how many lines the output must have, or "any"), NAME, then environment assignments for env(1).
check() {
  local lines=$1 name=$2
  shift 2
  local output status
  output=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM -u XDG_SESSION_TYPE -u DBUS_SESSION_BUS_ADDRESS \
    HOME="$sandbox/home" XDG_CONFIG_HOME="$sandbox/home/.config" XDG_DATA_HOME="$sandbox/home/.local/share" \
    XDG_RUNTIME_DIR="$sandbox/runtime" "$@" timeout 20 "$program" 2>&1)
  status=$?
  if [ "$status" -ne 1 ]; then
    echo "FAILED ($name): exit status $status, expected 1; output: $output" >&2
    failed=1
  elif [ "$(printf '%s\n' "$output" | tail -n1)" != "$expected" ]; then
    echo "FAILED ($name): the last line is not the message; output: $output" >&2
    failed=1
  elif [ "$lines" != any ] && [ "$(printf '%s\n' "$output" | wc -l)" -ne "$lines" ]; then
    echo "FAILED ($name): expected $lines line(s); output: $output" >&2
    failed=1
  fi
}

# No display named at all: only the one line.
check 1 "nothing named"
# A display is named but no server answers there; Qt's own lines say what it tried.
check any "unreachable X display" DISPLAY=:65000
check any "unreachable display, platform named" DISPLAY=:65000 QT_QPA_PLATFORM=xcb
check any "unreachable Wayland display" WAYLAND_DISPLAY=tobrin-missing-wayland

[ "$failed" -eq 0 ] && echo "PASSED"
exit "$failed"
