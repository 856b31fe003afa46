#!/usr/bin/env bash
# Starts the real program on a virtual X display under openbox with its own default key bindings (Alt+F4 closes the
# active window), with F4 bound to typing a sequence of keys and F6 bound too while another program holds F6 in
# every combination, and checks what a user meets:
#   - Alt+F4 closes the focused window and nothing else: the sequence lands nowhere and the runtime log has no
#     interception of F4, three times over, and once more while the studio window is shown;
#   - plain F4 still types the sequence;
#   - the status line and the log say once that F6 is held by another program, in the key's own name.
# Usage: held-combination-under-xvfb.sh PATH/TO/tobrin PATH/TO/text-field
#        (exits 77, "skipped", without xvfb-run, xdotool, openbox, xprop or python3, or when openbox's default
#        bindings lack Alt+F4)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=xvfb-sandbox.sh
source "$here/xvfb-sandbox.sh"
require_tools xvfb-run xdotool openbox xprop python3
openbox_rc=/etc/xdg/openbox/rc.xml
if ! grep -q 'keybind key="A-F4"' "$openbox_rc" 2>/dev/null; then
  echo "SKIPPED: $openbox_rc binds no Alt+F4"
  exit 77
fi

if [ "${1:-}" != "--inside" ]; then
  usage="usage: held-combination-under-xvfb.sh PATH/TO/tobrin PATH/TO/text-field"
  program=${1:?$usage}
  field=${2:?$usage}
  enter_sandbox
  # k, j and l one after another.
  cat >"$XDG_DATA_HOME/Tobrin/profiles_mappings.json" <<'JSON'
{ "global": {
    "F4": { "action": "keyboard_shortcut", "multiKeyMode": "sequential", "customShortcuts": [
      { "keyCode": 40, "keyDisplay": "k" }, { "keyCode": 38, "keyDisplay": "j" }, { "keyCode": 37, "keyDisplay": "l" } ] },
    "F6": { "action": "keyboard_shortcut", "customShortcuts": [ { "keyCode": 40, "keyDisplay": "k" } ] } } }
JSON
  rerun_under_xvfb 1024x700 "$program" "$field"
fi
program=$2
field=$3
log="$XDG_DATA_HOME/Tobrin/runtime.log"
helpers=()
trap 'for helper in "${helpers[@]}"; do kill "$helper" 2>/dev/null || true; done' EXIT

# The window manager first, as on a desktop: its grabs are in place before the program's.
openbox --config-file "$openbox_rc" >"$HOME/openbox.log" 2>&1 &
helpers+=($!)
eventually xprop -root _NET_SUPPORTING_WM_CHECK || fail "openbox did not start"
# Another program holding F6 with any modifiers, until it is ended.
python3 - >"$HOME/holder.log" 2>&1 <<'PY' &
import ctypes, time
x = ctypes.CDLL("libX11.so.6")
x.XOpenDisplay.restype = ctypes.c_void_p
x.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
x.XDefaultRootWindow.restype = ctypes.c_ulong
x.XKeysymToKeycode.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
x.XStringToKeysym.restype = ctypes.c_ulong
x.XGrabKey.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_uint, ctypes.c_ulong, ctypes.c_int, ctypes.c_int,
                       ctypes.c_int]
x.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
dpy = x.XOpenDisplay(None)
code = x.XKeysymToKeycode(dpy, x.XStringToKeysym(b"F6"))
x.XGrabKey(dpy, code, 1 << 15, x.XDefaultRootWindow(dpy), 0, 1, 1)  # AnyModifier, asynchronous
x.XSync(dpy, 0)
print("holding", flush=True)
while True:
    time.sleep(60)
PY
helpers+=($!)
eventually grep -q holding "$HOME/holder.log" || fail "the program holding F6 did not start"

# A text field that the sequence would reach after the window above it closes.
"$field" tobrin-held-below >"$HOME/below.txt" &
helpers+=($!)
below=$(xdotool search --sync --onlyvisible --name '^tobrin-held-below$' | head -n 1)
start_program --startup
xdotool windowactivate --sync "$below"
typed_below() { [ "$(tail -n 1 "$HOME/below.txt")" = "$1" ]; }
# The grabs come up shortly after the socket; F4 reaching the field unbound types nothing.
press_until F4 typed_below kjl || fail "F4 did not type its sequence: $(tail -n 3 "$HOME/below.txt")"
intercepted() { grep -c "Intercepted Physical F4" "$log" || true; }

# Alt+F4 on a window above the field: openbox closes it, and the program does nothing.
close_with_alt_f4() {
  local name=$1 output="$HOME/$1.txt"
  "$field" "$name" >"$output" &
  local field_pid=$!
  local window
  window=$(xdotool search --sync --onlyvisible --name "^$name\$" | head -n 1)
  xdotool windowactivate --sync "$window"
  local before_log before_below
  before_log=$(intercepted)
  before_below=$(wc -l <"$HOME/below.txt")
  sleep 0.3
  xdotool key alt+F4
  eventually_within 10 bash -c "! kill -0 $field_pid 2>/dev/null" || fail "$name: Alt+F4 did not close the window"
  wait "$field_pid" 2>/dev/null || true
  # A sequence would follow within milliseconds; a second is ample on a loaded machine.
  sleep 1
  [ ! -s "$output" ] || fail "$name: keys reached the closed window: $(cat "$output")"
  [ "$(wc -l <"$HOME/below.txt")" -eq "$before_below" ] \
    || fail "$name: keys reached the window below: $(tail -n 3 "$HOME/below.txt")"
  [ "$(intercepted)" -eq "$before_log" ] || fail "$name: the log says F4 was intercepted: $(tail -n 3 "$log")"
  kill -0 "$pid" || fail "$name: the program ended"
}
for round in 1 2 3; do
  close_with_alt_f4 "tobrin-held-above-$round"
done

# Shown, the studio window's keyboard mirrors every key, so the program listens to all of them: still nothing.
timeout 10 "$program" || fail "the second launch did not reach the program"
eventually xdotool search --onlyvisible --name '^Tobrin — ' || fail "the studio window did not come up"
close_with_alt_f4 tobrin-held-above-studio

# Plain F4 still types the sequence into the field now focused.
xdotool windowactivate --sync "$below"
sleep 0.3
lines_before=$(wc -l <"$HOME/below.txt")
before_log=$(intercepted)
xdotool key F4
eventually typed_below kjlkjl || fail "F4 did not type its sequence again: $(tail -n 3 "$HOME/below.txt")"
[ "$(intercepted)" -eq $((before_log + 1)) ] || fail "the log did not record the press of F4"
[ "$(wc -l <"$HOME/below.txt")" -eq $((lines_before + 3)) ] || fail "F4 typed more than its sequence"

# F6, held by another program in every combination, is said once in words a user reads; its presses run nothing.
notice="Another program (such as the window manager) holds F6; its binding does nothing while that program holds the key"
xdotool key F6
sleep 1
[ "$(grep -c "Intercepted Physical F6" "$log" || true)" -eq 0 ] || fail "F6 ran its binding"
[ "$(grep -cF "[Tobrin] $notice" "$log" || true)" -eq 1 ] \
  || fail "the log does not say once that F6 is held: $(grep -F "F6" "$log" || true)"

stop_program
echo "PASSED"
