# Shared by the end-to-end tests: a private Xorg (dummy driver) on a free display, a run folder
# with lanesim and its data, and helpers that wait for what the screen shows.
#
# CTest passes: LANESIM, X_PROBE, MAKE_E2E_DATA, XORG_CONF, and CONFIG_TOOL (may be empty).
set -euo pipefail

# Xorg with the dummy driver needs root (as CI runs); elsewhere the tests are skipped.
if [ "$(id -u)" -ne 0 ] || ! command -v Xorg >/dev/null || ! command -v xdotool >/dev/null; then
  echo "SKIP: needs root, Xorg and xdotool"
  exit 77
fi

work=$(mktemp -d /tmp/lanivox-e2e.XXXXXX)
run="$work/run"
xorg_pid=""
lanesim_pid=""
desktop_mode="1600x1200@60"

log() { echo "[$(date +%T.%N | cut -c1-12)] $*"; }
fail() {
  log "FAIL: $*"
  [ -f "$run/lanesim.out" ] && { echo "--- lanesim output"; cat "$run/lanesim.out"; }
  exit 1
}

cleanup() {
  local status=$?
  # Stragglers get SIGKILL: a lanesim stuck in a message box ignores SIGTERM.
  [ -n "$lanesim_pid" ] && kill -KILL "$lanesim_pid" 2>/dev/null || true
  if [ -n "$xorg_pid" ]; then
    kill -TERM "$xorg_pid" 2>/dev/null || true
    for _ in $(seq 50); do kill -0 "$xorg_pid" 2>/dev/null || break; sleep 0.1; done
    kill -KILL "$xorg_pid" 2>/dev/null || true
  fi
  if [ $status -ne 0 ] && [ -f "$work/xorg.log" ]; then
    echo "--- last lines of the Xorg log"; tail -n 15 "$work/xorg.log"
  fi
  rm -rf "$work"
  exit $status
}
trap cleanup EXIT

# Starts Xorg; -displayfd makes it pick a free display number itself and tell us.
start_xorg() {
  mkfifo "$work/displayfd"
  Xorg -displayfd 3 -config "$XORG_CONF" -noreset -nolisten tcp -logfile "$work/xorg.log" \
    3>"$work/displayfd" >/dev/null 2>&1 &
  xorg_pid=$!
  local number=""
  read -r -t 20 number <"$work/displayfd" || fail "Xorg did not start"
  export DISPLAY=":$number"
  log "Xorg on $DISPLAY"
  [ "$("$X_PROBE" mode)" = "$desktop_mode" ] || fail "desktop mode is $("$X_PROBE" mode), not $desktop_mode"
}

# A folder as lanesim expects to be started in: the program, data/ with the nine models and
# the build's font.
prepare_run() {
  mkdir -p "$run/data"
  cp "$LANESIM" "$run/lanesim"
  "$MAKE_E2E_DATA" "$run/data"
  cp "$REAL_DATA/font.json" "$REAL_DATA/font.png" "$run/data/"
}

# A folder with lanesim and the build's own data/ (skipped where the build made none).
prepare_real_run() {
  [ -f "${REAL_DATA:-}/Lane.ms3d" ] || { echo "SKIP: no generated data in this build"; exit 77; }
  mkdir -p "$run"
  cp "$LANESIM" "$run/lanesim"
  cp -r "$REAL_DATA" "$run/data"
}

# KTZ.cfg from its four values: sound flag, then the three indices (little-endian i32).
write_cfg() {
  python3 -c 'import struct,sys; sys.stdout.buffer.write(struct.pack("<Biii", *map(int, sys.argv[1:])))' \
    "$@" >"$run/KTZ.cfg"
}

# start_lanesim [OPTION]...
start_lanesim() {
  (cd "$run" && exec ./lanesim "$@") >"$run/lanesim.out" 2>&1 &
  lanesim_pid=$!
}

# Waits up to $2 seconds for lanesim to end; sets exit_status.
wait_lanesim_exit() {
  local limit=$(( $1 * 10 ))
  for _ in $(seq "$limit"); do
    if ! kill -0 "$lanesim_pid" 2>/dev/null; then
      exit_status=0
      wait "$lanesim_pid" || exit_status=$?
      lanesim_pid=""
      return 0
    fi
    sleep 0.1
  done
  fail "lanesim still running after $1 s"
}

# Polls `$2...` (a command) up to $1 seconds until it succeeds.
wait_until() {
  local limit=$(( $1 * 10 )); shift
  for _ in $(seq "$limit"); do
    if "$@"; then return 0; fi
    sleep 0.1
  done
  return 1
}

mode_is() { [ "$("$X_PROBE" mode)" = "$1" ]; }

# A process that runs (a zombie left for a parent to reap does not).
running() { [ -e "/proc/$1/stat" ] && ! grep -q ') Z ' "/proc/$1/stat" 2>/dev/null; }
# The processes still running from the run folder's programs: lanesim and its own forks (the
# guardian, a message box's process).
leftover_processes() {
  local exe pid
  find /proc -mindepth 2 -maxdepth 2 -name exe -lname "$run/*" 2>/dev/null | while read -r exe; do
    pid=${exe#/proc/}
    pid=${pid%/exe}
    if running "$pid"; then echo -n "$pid "; fi
  done
}
no_leftovers() { [ -z "$(leftover_processes)" ]; }
window_exists() { "$X_PROBE" window "$1" >/dev/null; }

# Keys sent before the window has the keyboard focus go nowhere, as they would for a user.
focused_on() { [ "$(xdotool getwindowfocus 2>/dev/null)" = "$("$X_PROBE" window "$1")" ]; }
wait_focused() {
  wait_until 10 window_exists "$1" || fail "no window titled '$1'"
  wait_until 10 focused_on "$1" || fail "window '$1' never got the keyboard focus"
}

# lanesim runs its controls once the window is up and the scene drawn: keys pressed while it
# still starts (uploading textures) reach it all at once and fall between two ticks.
wait_running() {
  wait_focused Lanivox
  # The test models' red pins, in the part of the screen every mode has.
  wait_until 10 eval '[ "$(colour_count red 0 0 640 480)" -gt 1000 ]' ||
    fail "lanesim draws no pins: $("$X_PROBE" colours 0 0 640 480)"
}

# A key held as long as a finger holds it (a press and release that arrive together, as with
# xdotool key, count too: display_options_test checks that).
press() {
  xdotool keydown "$1"
  sleep 0.1
  xdotool keyup "$1"
}

# The count of one colour class in a region: colour_count red 0 0 1024 768
colour_count() {
  local class=$1; shift
  "$X_PROBE" colours "$@" | tr ' ' '\n' | sed -n "s/^$class=//p"
}

# Dismisses the message box titled $1 with Return.
dismiss_box() {
  local id
  id=$("$X_PROBE" window "$1") || fail "no window titled '$1'"
  xdotool key --window "$id" Return
}
