#!/usr/bin/env bash
# Starts the real program on a virtual X display, in a home of its own, and checks what a user would see:
# a login launch stays hidden, a second launch brings the first one up instead of starting another, the
# open-at-login entry follows the setting, and a terminate signal ends the program cleanly.
# Usage: run-under-xvfb.sh PATH/TO/tobrin        (exits 77, "skipped", without xvfb-run or xdotool)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=xvfb-sandbox.sh
source "$here/xvfb-sandbox.sh"
require_tools xvfb-run xdotool

if [ "${1:-}" != "--inside" ]; then
  program=${1:?usage: run-under-xvfb.sh PATH/TO/tobrin}
  enter_sandbox
  unset DBUS_SESSION_BUS_ADDRESS
  exec xvfb-run -a -s "-screen 0 1400x900x24" "$0" --inside "$program"
fi
program=$2

title="Tobrin — MacBook Air Keyboard Studio"
entry="$XDG_CONFIG_HOME/autostart/tobrin.desktop"
settings="$XDG_CONFIG_HOME/Tobrin/settings.ini"
visible_studio_windows() { xdotool search --onlyvisible --name "^$title\$" 2>/dev/null | wc -l; }
studio_shown() { [ "$(visible_studio_windows)" -eq 1 ]; }


# A launch at login starts hidden and registers the program to open at login (the default setting).
start_program --startup
sleep 1
[ "$(visible_studio_windows)" -eq 0 ] || fail "a launch at login showed the studio window"
eventually test -f "$entry" || fail "no autostart entry was written"
grep -q -- "--startup" "$entry" || fail "the autostart entry does not pass --startup"

# A second launch, plain or with a URL, reaches the first one, which brings its window up; no second program runs.
timeout 10 "$program" || fail "the second launch did not hand over to the running program"
eventually studio_shown || fail "the second launch did not bring the studio window up"
timeout 10 "$program" "tobrin://open-studio" || fail "a launch with a URL did not hand over"
[ "$(visible_studio_windows)" -eq 1 ] || fail "more than one studio window is shown"
kill -0 "$pid" || fail "the first program ended"
stop_program

# With the setting off, the next launch removes the autostart entry.
mkdir -p "$(dirname "$settings")"
if grep -q '^\[General\]' "$settings" 2>/dev/null; then
  sed -i '/^Tobrin_OpenAtStartup=/d; /^\[General\]/a Tobrin_OpenAtStartup=false' "$settings"
else
  printf '[General]\nTobrin_OpenAtStartup=false\n' >>"$settings"
fi
start_program
eventually test ! -e "$entry" || fail "the autostart entry stayed after the setting was turned off"
eventually studio_shown || fail "a plain launch did not show the studio window"
stop_program

echo "PASSED"
