#!/usr/bin/env bash
# Starts the real program on a virtual X display, in a home of its own, with F6 bound to the clipboard history,
# shows the history by its key, copies texts as another program would and checks that the history keeps them: the
# program reads the clipboard on an X connection of its own, which it opens only at its first read.
# Usage: clipboard-under-xvfb.sh PATH/TO/tobrin        (exits 77, "skipped", without xvfb-run, xdotool or xclip)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=xvfb-sandbox.sh
source "$here/xvfb-sandbox.sh"
require_tools xvfb-run xdotool xclip

if [ "${1:-}" != "--inside" ]; then
  program=${1:?usage: clipboard-under-xvfb.sh PATH/TO/tobrin}
  enter_sandbox
  echo '{ "global": { "F6": "clipboard_history" } }' >"$XDG_DATA_HOME/Tobrin/profiles_mappings.json"
  rerun_under_xvfb 1024x700 "$program"
fi
program=$2
copy() { printf '%s' "$1" | xclip -selection clipboard -i; }

start_program --startup
show_panel_by_key F6 clipboardHistory

copy "first copy $RANDOM"
first=$(xclip -selection clipboard -o)
eventually_within 10 history_holds "$first" || fail "the history did not keep a copy"
# Later reads go through the same connection.
copy "second copy $RANDOM"
second=$(xclip -selection clipboard -o)
eventually_within 10 history_holds "$second" || fail "the history did not keep a second copy"

stop_program
echo "PASSED"
