#!/usr/bin/env bash
# Starts the real program on a virtual X display, in a home of its own, binds F5 to a full-screen capture to the
# clipboard and F6 to one into a file, presses the keys as a person would and checks what they leave: a PNG of
# the screen's size on the clipboard, and a new PNG of that size in the desktop folder each time.
# Usage: capture-under-xvfb.sh PATH/TO/tobrin        (exits 77, "skipped", without xvfb-run, xdotool or xclip)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=xvfb-sandbox.sh
source "$here/xvfb-sandbox.sh"
require_tools xvfb-run xdotool xclip

if [ "${1:-}" != "--inside" ]; then
  program=${1:?usage: capture-under-xvfb.sh PATH/TO/tobrin}
  enter_sandbox
  mkdir -p "$HOME/Desk"
  printf 'XDG_DESKTOP_DIR="$HOME/Desk"\n' >"$XDG_CONFIG_HOME/user-dirs.dirs"
  cat >"$XDG_DATA_HOME/Tobrin/profiles_mappings.json" <<'JSON'
{ "global": {
    "F5": { "action": "screen_capture", "screenCaptureMode": "Screen", "screenCaptureDestination": "Clipboard" },
    "F6": { "action": "screen_capture", "screenCaptureMode": "Screen", "screenCaptureDestination": "File" } } }
JSON
  # No session bus, so no portal: the program captures from the X server itself.
  rerun_under_xvfb 1024x700 "$program"
fi
program=$2
desk="$HOME/Desk"

# "WIDTHxHEIGHT" from a PNG's header.
png_size() { python3 -c 'import struct,sys; d=open(sys.argv[1],"rb").read(24); assert d[:8]==b"\x89PNG\r\n\x1a\n"; print("%dx%d" % struct.unpack(">II", d[16:24]))' "$1"; }
clipboard_png() { xclip -selection clipboard -t image/png -o >"$HOME/clip.png" && [ "$(png_size "$HOME/clip.png")" = 1024x700 ]; }
desk_holds() { [ "$(find "$desk" -name 'Screen Shot *.png' | wc -l)" -eq "$1" ]; }

start_program --startup
sleep 1

xdotool key F5
eventually clipboard_png || fail "F5 left no PNG of the screen's size on the clipboard"

xdotool key F6
eventually desk_holds 1 || fail "F6 wrote no capture into the desktop folder"
# A second capture, most often in the same second, gets a name of its own; nothing is written over. The engine
# takes a press of the same key less than 0.18 s after the last as a bounce, so the second press waits that out.
sleep 0.4
xdotool key F6
eventually desk_holds 2 || fail "a second capture did not get a file of its own"
for file in "$desk"/Screen\ Shot\ *.png; do
  [ "$(png_size "$file")" = 1024x700 ] || fail "$file is not a PNG of the screen's size"
done

stop_program
echo "PASSED"
