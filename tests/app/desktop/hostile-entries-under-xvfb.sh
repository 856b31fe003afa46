#!/usr/bin/env bash
# Starts the real program on a virtual X display with an xterm in front and, in the user's applications folder, a
# link to /dev/zero and a link to a FIFO among the desktop entries: the program must stay responsive (a second
# launch is answered within a second, again and again), stay small, and end on a terminate signal.
# Usage: hostile-entries-under-xvfb.sh PATH/TO/tobrin     (exits 77, "skipped", without xvfb-run, xdotool or xterm)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=xvfb-sandbox.sh
source "$here/xvfb-sandbox.sh"
require_tools xvfb-run xdotool xterm

if [ "${1:-}" != "--inside" ]; then
  program=${1:?usage: hostile-entries-under-xvfb.sh PATH/TO/tobrin}
  enter_sandbox
  applications="$XDG_DATA_HOME/applications"
  mkdir -p "$applications"
  mkfifo "$sandbox/fifo"
  ln -s /dev/zero "$applications/z.desktop"
  ln -s "$sandbox/fifo" "$applications/f.desktop"
  ln -s "$applications/loop.desktop" "$applications/loop.desktop"
  # The terminal's own id, so that naming its window reads the applications folder.
  ln -s /dev/zero "$applications/xterm.desktop"
  exec xvfb-run -a -s "-screen 0 1024x700x24" "$0" --inside "$program"
fi
program=$2

xterm -T tobrin-hostile &
terminal=$!
trap 'kill "$terminal" 2>/dev/null || true' EXIT
window=$(xdotool search --sync --onlyvisible --name '^tobrin-hostile$' | head -n 1)
xdotool windowfocus --sync "$window"

start_program --startup
# The time is the instance's answer alone, as a second launch sends it: the launch's own start-up (long in a
# sanitizer build on a busy machine) is not the running program's doing.
ask_instance() {
  python3 - "$XDG_RUNTIME_DIR/tobrin.socket" <<'PY'
import socket, sys, time
started = time.monotonic()
with socket.socket(socket.AF_UNIX) as s:
    s.settimeout(5)
    s.connect(sys.argv[1])
    s.sendall(b"[]\n")
    answer = s.makefile("rb").readline()
if answer != b"ok\n":
    sys.exit("the instance answered %r" % answer)
print(round((time.monotonic() - started) * 1000))
PY
}
for round in $(seq 10); do
  xdotool windowfocus --sync "$window"
  took=$(ask_instance) || fail "round $round: the instance did not answer"
  echo "round $round: the instance answered in ${took} ms"
  [ "$took" -lt 1000 ] || fail "round $round: the instance took ${took} ms"
  timeout 5 "$program" >/dev/null 2>&1 || fail "round $round: the second launch was not answered"
done
rss=$(awk '/VmRSS/ { print $2 }' "/proc/$pid/status")
echo "resident memory: $((rss / 1024)) MB"
[ "$rss" -lt $((200 * 1024)) ] || fail "the program holds ${rss} kB"
stop_program
echo "PASSED"
