#!/usr/bin/env bash
# Starts the real program on a virtual X display with a system tray and chooses "Quit Tobrin" from the tray menu
# as a person would: the program must end within a second, with the studio window hidden and with it shown.
# TOBRIN_QUIT_WAIT_SECONDS widens that bound for a sanitizer build, whose every step is several times slower.
# Usage: quit-under-xvfb.sh PATH/TO/tobrin [ROUNDS]   (exits 77, "skipped", without xvfb-run, xdotool or trayer)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=xvfb-sandbox.sh
source "$here/xvfb-sandbox.sh"
require_tools xvfb-run xdotool trayer

if [ "${1:-}" != "--inside" ]; then
  program=${1:?usage: quit-under-xvfb.sh PATH/TO/tobrin [ROUNDS]}
  enter_sandbox
  unset DBUS_SESSION_BUS_ADDRESS
  exec xvfb-run -a -s "-screen 0 1400x900x24" "$0" --inside "$program" "${2:-3}"
fi
program=$2
rounds=$3

title="Tobrin — MacBook Air Keyboard Studio"
visible_windows() { xdotool search --onlyvisible --pid "$pid" 2>/dev/null | wc -l; }
studio_shown() { [ "$(xdotool search --onlyvisible --name "^$title\$" 2>/dev/null | wc -l)" -eq 1 ]; }

trayer --edge top --align right --widthtype request --height 24 --transparent false >/dev/null 2>&1 &
tray=$!
trap 'kill "$tray" 2>/dev/null || true' EXIT
tray_window=$(xdotool search --sync --onlyvisible --class '^trayer$' | head -n 1)

# Clicks the program's icon in the tray, then the menu's last entry, "Quit Tobrin", and waits at most the bound.
quit_wait=${TOBRIN_QUIT_WAIT_SECONDS:-1}
quit_from_tray() {
  # The icon is the tray's only one; it shows once the program has docked it.
  eventually_within 20 test "$(xdotool getwindowgeometry "$tray_window" | sed -n 's/.*Geometry: \([0-9]*\)x.*/\1/p')" -ge 16 ||
    fail "the program put no icon in the tray"
  local shown
  shown=$(visible_windows)
  # The menu is one more window of the program's on screen. A click that lands while a slow start still maps the
  # studio window can be lost, so the icon is clicked again, as a person would.
  local opened=""
  for _ in 1 2 3 4; do
    xdotool mousemove --window "$tray_window" 10 10 click 1
    if eventually_within 5 test "$(visible_windows)" -gt "$shown"; then
      opened=yes
      break
    fi
  done
  [ -n "$opened" ] || fail "the tray menu did not open ($1)"
  xdotool key Up Return
  for _ in $(seq $((quit_wait * 20))); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.05
  done
  if kill -0 "$pid" 2>/dev/null; then
    fail "the program still runs $quit_wait s after Quit ($1)"
  fi
  wait "$pid" || fail "the program ended with status $? after Quit ($1)"
  [ ! -e "$XDG_RUNTIME_DIR/tobrin.socket" ] || fail "the program left its socket behind ($1)"
  pid=""
}

for round in $(seq "$rounds"); do
  start_program --startup
  sleep 0.5
  quit_from_tray "round $round, studio window hidden"
  start_program
  eventually_within 20 studio_shown || fail "a plain launch did not show the studio window"
  quit_from_tray "round $round, studio window shown"
done
echo "PASSED"
