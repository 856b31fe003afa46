#!/usr/bin/env bash
# Starts the real program six times at the same moment on a virtual X display while its runtime folder is the
# user's own but cannot be written (a read-only file system for root, a folder closed to writing for anyone else):
# exactly one program must keep running. With the temporary folder writable the others hand over to it through a
# socket there and end with status 0; where none of the user's folders can be written, they end with status 1
# and say why in one line.
# Usage: unwritable-runtime-under-xvfb.sh PATH/TO/tobrin   (exits 77, "skipped", without xvfb-run, or as root
#        where a read-only file system cannot be mounted)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=xvfb-sandbox.sh
source "$here/xvfb-sandbox.sh"
require_tools xvfb-run

if [ "${1:-}" != "--inside" ]; then
  program=${1:?usage: unwritable-runtime-under-xvfb.sh PATH/TO/tobrin}
  enter_sandbox
  rerun_under_xvfb 1024x700 "$program"
fi
program=$2
export TMPDIR="$HOME/tmp"
mkdir -p "$TMPDIR" "$XDG_CACHE_HOME"
chmod 700 "$TMPDIR"
closed=()
started=()
cleanup() {
  for p in "${started[@]}"; do kill -KILL "$p" 2>/dev/null || true; done
  for folder in "${closed[@]}"; do
    if [ "$(id -u)" -eq 0 ]; then umount -l "$folder" 2>/dev/null || true; else chmod 700 "$folder"; fi
  done
}
trap cleanup EXIT

# Root writes through any folder's mode: for it the folder becomes an empty read-only file system.
close_folder() {
  if [ "$(id -u)" -eq 0 ]; then
    mount -t tmpfs -o ro,mode=0700 tobrin-read-only "$1" || { echo "SKIPPED: cannot mount a file system here"; exit 77; }
  else
    chmod 500 "$1"
  fi
  closed+=("$1")
}

# Starts the program six times at once, each waiting for its line on a gate; sets $pid to the one left running
# and $statuses to the others' exit statuses.
six_starts() {
  local gate="$HOME/gate" pids=() p count
  : >"$HOME/errors"
  rm -f "$gate"
  mkfifo "$gate"
  exec 3<>"$gate"
  for _ in 1 2 3 4 5 6; do
    (exec 3>&- && read -r _ <"$gate" && exec "$program" --startup) 2>>"$HOME/errors" &
    pids+=($!)
    started+=($!)
  done
  sleep 1
  printf '\n\n\n\n\n\n' >&3
  exec 3>&-
  running() {
    local n=0
    for p in "${pids[@]}"; do kill -0 "$p" 2>/dev/null && n=$((n + 1)); done
    echo "$n"
  }
  at_most_one_running() { [ "$(running)" -le 1 ]; }
  eventually_within 60 at_most_one_running || fail "$(running) of 6 starts are still running: $(cat "$HOME/errors")"
  pid="" statuses="" count=0
  for p in "${pids[@]}"; do
    if kill -0 "$p" 2>/dev/null; then
      pid=$p
      count=$((count + 1))
    else
      local status=0
      wait "$p" || status=$?
      statuses="$statuses $status"
    fi
  done
  [ "$count" -eq 1 ] || fail "$count of 6 starts are running: $(cat "$HOME/errors")"
}

end_program() {
  kill -TERM "$pid"
  local status=0
  wait "$pid" || status=$?
  [ "$status" -eq 0 ] || fail "the program ended with status $status after a terminate signal"
  pid=""
}

# The runtime folder cannot be written: the socket goes into the user's own folder in the temporary one.
close_folder "$XDG_RUNTIME_DIR"
six_starts
[ "$statuses" = " 0 0 0 0 0" ] || fail "the other starts ended with statuses$statuses: $(cat "$HOME/errors")"
[ -S "$TMPDIR/tobrin-$(id -u)/tobrin.socket" ] || fail "the socket is not in the temporary folder"
end_program

# No folder of the user's own can be written: one runs without a socket, the others are turned away.
close_folder "$TMPDIR/tobrin-$(id -u)"
mkdir -p "$XDG_CACHE_HOME/tobrin-$(id -u)"
chmod 700 "$XDG_CACHE_HOME/tobrin-$(id -u)"
close_folder "$XDG_CACHE_HOME/tobrin-$(id -u)"
six_starts
[ "$statuses" = " 1 1 1 1 1" ] || fail "the other starts ended with statuses$statuses: $(cat "$HOME/errors")"
[ "$(grep -c "^Tobrin is already running but this start could not reach it: it has no socket in " "$HOME/errors")" -eq 5 ] ||
  fail "the other starts did not say why: $(cat "$HOME/errors")"
end_program
echo "PASSED"
