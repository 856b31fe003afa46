# Shared by the scripts that start the real program on a virtual X display: source it, never run it.

# Exits 77 ("skipped") when a tool the script needs is missing.
require_tools() {
  for tool in "$@"; do
    if ! command -v "$tool" >/dev/null; then
      echo "SKIPPED: $tool is not installed (./scripts/install-deps installs it)"
      exit 77
    fi
  done
}

# A home and runtime folder of the program's own, removed on exit, so that nothing of the machine's user is read
# or written. Sets $sandbox.
enter_sandbox() {
  sandbox=$(mktemp -d)
  trap 'rm -rf "$sandbox"' EXIT
  mkdir -p "$sandbox/home/.config" "$sandbox/home/.local/share/Tobrin" "$sandbox/runtime"
  chmod 700 "$sandbox/runtime"
  export HOME="$sandbox/home" XDG_CONFIG_HOME="$sandbox/home/.config" XDG_DATA_HOME="$sandbox/home/.local/share" \
    XDG_CACHE_HOME="$sandbox/home/.cache" XDG_STATE_HOME="$sandbox/home/.local/state" \
    XDG_RUNTIME_DIR="$sandbox/runtime" QT_QPA_PLATFORM=xcb
}

# Runs this script again on a virtual X display of the size given ("WIDTHxHEIGHT"), as "$0 --inside ARGS...", in the
# sandbox and without a session bus, and ends with its status. Run as a child, not exec'd, so the sandbox's EXIT
# trap still removes it.
rerun_under_xvfb() {
  local size=$1
  shift
  export DBUS_SESSION_BUS_ADDRESS="unix:path=$sandbox/no-bus"
  local status=0
  xvfb-run -a -s "-screen 0 ${size}x24" "$0" --inside "$@" || status=$?
  exit "$status"
}

pid=""
fail() {
  echo "FAILED: $*" >&2
  if [ -n "$pid" ]; then
    kill -CONT "$pid" 2>/dev/null || true
    kill -KILL "$pid" 2>/dev/null || true
  fi
  exit 1
}

# Runs the command until it succeeds, for at most five seconds.
eventually() { eventually_within 5 "$@"; }

# The same for at most the seconds given.
eventually_within() {
  local seconds=$1
  shift
  for _ in $(seq $((seconds * 10))); do
    if "$@" >/dev/null 2>&1; then return 0; fi
    sleep 0.1
  done
  return 1
}

# Starts $program with the arguments given and waits until it answers.
start_program() {
  "$program" "$@" &
  pid=$!
  # A loaded machine may take a while to start a program; the bound is only an upper one.
  eventually_within 30 test -S "$XDG_RUNTIME_DIR/tobrin.socket" || fail "the program did not start listening"
  eventually kill -0 "$pid" || fail "the program ended at start"
}

# Presses the key until the command succeeds, up to 20 times a second apart: the key grabs come up shortly after
# the socket.
press_until() {
  local key=$1
  shift
  for _ in $(seq 20); do
    xdotool key "$key"
    if eventually_within 1 "$@"; then return 0; fi
  done
  return 1
}

# Presses the key until the program's panel of that name shows.
show_panel_by_key() {
  press_until "$1" xdotool search --onlyvisible --name "^$2\$" || fail "$1 did not show the $2 panel"
}

# Whether the program's clipboard history file holds the pattern.
history_holds() { grep -q "$1" "$XDG_DATA_HOME/Tobrin/clipboard_history.json"; }

# Ends the program with a terminate signal; it must end cleanly and take its socket with it.
stop_program() {
  kill -TERM "$pid"
  local status=0
  wait "$pid" || status=$?
  [ "$status" -eq 0 ] || fail "the program ended with status $status after a terminate signal"
  [ ! -e "$XDG_RUNTIME_DIR/tobrin.socket" ] || fail "the program left its socket behind"
  pid=""
}
