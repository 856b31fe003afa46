#!/usr/bin/env bash
# Starts the real program on a virtual X display, in a home of its own whose data folder holds what an interrupted
# run leaves: temporary files of every file the program writes, the user's own copies beside them, and a clipboard
# history damaged at its head (a stray byte before the list). Checks that the start removes the temporary files
# and nothing else, and that the history shows the entries that are still whole, keeps them at the next copy and
# keeps the damaged file as it was under a dated name beside it.
# Usage: damaged-files-under-xvfb.sh PATH/TO/tobrin        (exits 77, "skipped", without xvfb-run, xdotool or xclip)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=xvfb-sandbox.sh
source "$here/xvfb-sandbox.sh"
require_tools xvfb-run xdotool xclip sha256sum

if [ "${1:-}" != "--inside" ]; then
  program=${1:?usage: damaged-files-under-xvfb.sh PATH/TO/tobrin}
  enter_sandbox
  rerun_under_xvfb 1024x700 "$program"
fi
program=$2
data="$XDG_DATA_HOME/Tobrin"
history="$data/clipboard_history.json"

# A temporary file as an interrupted atomic write of the named file leaves it: a hidden name with a check inside.
temporary_of() {
  local nonce check
  nonce=$(printf '%012x' $((RANDOM * 32768 + RANDOM)))
  check=$(printf 'tobrin-partial\n%s\n%s' "$1" "$nonce" | sha256sum | cut -c1-8)
  printf '.%s.tobrin-partial-%s-%s' "$1" "$nonce" "$check"
}

echo '{ "global": { "F6": "clipboard_history" } }' >"$data/profiles_mappings.json"
pinned='{"id":"6F1C3B7A-2D4E-4F5A-9B8C-0D1E2F3A4B5C","isPinned":true,"text":"pinned entry","timestamp":1.5}'
plain='{"id":"6F1C3B7A-2D4E-4F5A-9B8C-0D1E2F3A4B5D","isPinned":false,"text":"plain entry","timestamp":1}'
damaged="x[$pinned,$plain]"
printf '%s' "$damaged" >"$history"
leftovers=()
for name in clipboard_history.json scratchpad.txt profiles_mappings.json profiles_mappings.backup.json \
  action_usage.json profiles_mappings.2026-01-01-090000.json; do
  leftover="$data/$(temporary_of "$name")"
  head -c 100000 /dev/zero >"$leftover"
  leftovers+=("$leftover")
done
own=(clipboard_history.json.bak scratchpad.txt.old .scratchpad.txt.swp "scratchpad.txt.tobrin-partial-copy")
for name in "${own[@]}"; do echo mine >"$data/$name"; done

start_program --startup
for leftover in "${leftovers[@]}"; do
  eventually test ! -e "$leftover" || fail "the start left $(basename "$leftover") behind"
done
for name in "${own[@]}"; do
  [ -e "$data/$name" ] || fail "the start removed the user's own $name"
done
[ "$(cat "$history")" = "$damaged" ] || fail "the damaged history changed before anything was copied"

show_panel_by_key F6 clipboardHistory

copied="a new copy $RANDOM"
printf '%s' "$copied" | xclip -selection clipboard -i
eventually_within 10 history_holds "$copied" || fail "the history did not keep the new copy"
history_holds '"pinned entry"' || fail "the pinned entry of the damaged history was lost"
history_holds '"plain entry"' || fail "the plain entry of the damaged history was lost"
grep -q '"isPinned":true,"text":"pinned entry"' "$history" || fail "the pinned entry lost its pin"
kept=$(find "$data" -maxdepth 1 -name 'clipboard_history.[0-9]*.json')
[ "$(echo "$kept" | wc -w)" -eq 1 ] || fail "expected one dated copy of the damaged history, found: $kept"
[ "$(cat "$kept")" = "$damaged" ] || fail "the dated copy is not the damaged file as it was"

stop_program
echo "PASSED"
