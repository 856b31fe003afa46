#!/usr/bin/env bash
# Starts the real program on a virtual X display, in a home of its own whose data folder is a small file system,
# fills that file system, binds F4 to the calculator in the studio window as a person would, and checks that the
# binding is not lost: the mappings file keeps its earlier content while the disk is full, and holds the binding
# within 10 s of room being made, without another edit; the runtime log says it was saved again.
# Usage: full-disk-under-xvfb.sh PATH/TO/tobrin
#        (exits 77, "skipped", without xvfb-run or xdotool, or where a file system cannot be mounted: it needs root)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=xvfb-sandbox.sh
source "$here/xvfb-sandbox.sh"
require_tools xvfb-run xdotool

if [ "${1:-}" != "--inside" ]; then
  program=${1:?usage: full-disk-under-xvfb.sh PATH/TO/tobrin}
  if [ "$(id -u)" -ne 0 ]; then
    echo "SKIPPED: mounting a small file system needs root"
    exit 77
  fi
  enter_sandbox
  # The studio window's layout, and so where its rows are, follows the screen's size.
  rerun_under_xvfb 1280x800 "$program"
fi
program=$2
data="$XDG_DATA_HOME/Tobrin"
mappings="$data/profiles_mappings.json"
log="$data/runtime.log"

mount -t tmpfs -o size=512k,mode=0700 tobrin-full-disk "$data" ||
  { echo "SKIPPED: cannot mount a small file system here"; exit 77; }
cleanup() {
  if [ -n "$pid" ]; then kill -KILL "$pid" 2>/dev/null || true; fi
  umount -l "$data" 2>/dev/null || true
}
trap cleanup EXIT
echo '{ "global": { "F6": "clipboard_history" } }' >"$mappings"

fill() { dd if=/dev/zero of="$data/filler" bs=4k 2>/dev/null || true; }
bound_to_calculator() { grep -q '"calculator"' "$mappings"; }

start_program
title="Tobrin — MacBook Air Keyboard Studio"
eventually_within 30 xdotool search --onlyvisible --name "^$title\$" || fail "the studio window did not show"
studio=$(xdotool search --onlyvisible --name "^$title\$" | head -n 1)
# The studio opens with F4 chosen and its actions beside the keyboard. The first start's saves land first.
sleep 1

fill
before=$(cat "$mappings")
# Search the actions for the calculator and choose it: one edit of the mappings.
xdotool mousemove --window "$studio" 1094 138 click 1
sleep 0.3
xdotool type --delay 30 calculator
sleep 0.5
xdotool mousemove --window "$studio" 1040 230 click 1
sleep 1
# TOBRIN_SCREENSHOT names a picture of the studio taken while the save fails.
if [ -n "${TOBRIN_SCREENSHOT:-}" ]; then import -window root "$TOBRIN_SCREENSHOT" || true; fi
sleep 2
[ "$(cat "$mappings")" = "$before" ] || fail "the mappings file changed on a full disk"

rm -f "$data/filler"
start=$(date +%s.%N)
eventually_within 10 bound_to_calculator || fail "the binding did not reach the file within 10 s of room being made"
echo "landed $(awk -v a="$start" -v b="$(date +%s.%N)" 'BEGIN { printf "%.1f", b - a }') s after room was made"
grep -q '"F6"' "$mappings" || fail "the earlier binding was lost"
cmp -s "$mappings" "$data/profiles_mappings.backup.json" || fail "the backup copy differs from the mappings file"
eventually grep -q "Saved the profile mappings again" "$log" || fail "the runtime log does not say the mappings were saved"

stop_program
bound_to_calculator || fail "the binding is not in the file after quitting"
echo "PASSED"
