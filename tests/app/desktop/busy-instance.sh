#!/usr/bin/env bash
# Starts the real program while its single-instance socket is held by a listener that never takes a connection and
# whose queue is full, as under a flood of idle connections: the start must end with status 1 and say so in one
# line on standard error, not end without a word.
# Usage: busy-instance.sh PATH/TO/tobrin
set -uo pipefail

program=${1:?usage: busy-instance.sh PATH/TO/tobrin}
sandbox=$(mktemp -d)
holder=""
cleanup() {
  [ -n "$holder" ] && kill "$holder" 2>/dev/null && wait "$holder" 2>/dev/null
  rm -rf "$sandbox"
}
trap cleanup EXIT
mkdir -p "$sandbox/home" "$sandbox/runtime"
chmod 700 "$sandbox/runtime"

# The listener queues one connection and refuses more; it holds them until it is ended.
python3 - "$sandbox/runtime/tobrin.socket" >"$sandbox/ready" <<'PY' &
import socket, sys, time
listener = socket.socket(socket.AF_UNIX)
listener.bind(sys.argv[1])
listener.listen(0)
held = []
while True:
    client = socket.socket(socket.AF_UNIX)
    client.setblocking(False)
    try:
        client.connect(sys.argv[1])
    except BlockingIOError:
        break
    held.append(client)
print("full", flush=True)
time.sleep(600)
PY
holder=$!
for _ in $(seq 100); do
  grep -q full "$sandbox/ready" && break
  sleep 0.1
done
grep -q full "$sandbox/ready" || { echo "FAILED: the listener did not fill its queue" >&2; exit 1; }

errors=$(env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=offscreen HOME="$sandbox/home" \
  XDG_CONFIG_HOME="$sandbox/home/.config" XDG_DATA_HOME="$sandbox/home/.local/share" \
  XDG_RUNTIME_DIR="$sandbox/runtime" timeout 30 "$program" 2>&1 >/dev/null)
status=$?
if [ "$status" -ne 1 ]; then
  echo "FAILED: exit status $status, expected 1; standard error: $errors" >&2
  exit 1
fi
expected="Tobrin is already running but this start could not reach it: it is too busy to take the connection. Try again later."
if [ "$errors" != "$expected" ]; then
  echo "FAILED: standard error is not the one line; it is: $errors" >&2
  exit 1
fi
echo "PASSED"
