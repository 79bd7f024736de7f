#!/usr/bin/env bash
# SIGTERM, SIGINT and SIGKILL end lanesim promptly before the game too: while a message box is
# shown and while lanesim waits for a config that never ends. The box goes with it, config goes
# with it, the guardian ends, the mode is the desktop's; a box that reported a failure keeps
# that failure's status.
source "$(dirname "$0")/lib.sh"
start_xorg

# A box for a mode the display lacks (1024x768 at 120 Hz), a box for a missing model, the box for
# a config that cannot be started (which reports no failure), a config that never ends (it
# leaves its pid behind).
window_box() { write_cfg 1 2 1 6; }
model_box() { rm "$run/data/Lane.ms3d"; write_cfg 1 2 1 3; }
config_box() { rm -f "$run/KTZ.cfg" "$run/config"; }  # no file and no config to make one
endless_config() {
  printf '#!/bin/sh\necho $$ >"%s/config.pid"\nexec sleep 600\n' "$run" >"$run/config"
  chmod +x "$run/config"
}
box_shown() { window_exists "$1"; }
config_runs() { [ -s "$run/config.pid" ] && running "$(cat "$run/config.pid")"; }

# stage setup | what shows it is there | signal | status expected
cases=(
  "window_box|box_shown SHUTDOWN\ ERROR|TERM|4"
  "window_box|box_shown SHUTDOWN\ ERROR|INT|4"
  "window_box|box_shown SHUTDOWN\ ERROR|KILL|137"
  "model_box|box_shown Error|TERM|2"
  "config_box|box_shown WAIT\ FOR\ CONFIG\ ERROR|TERM|0"
  "config_box|box_shown WAIT\ FOR\ CONFIG\ ERROR|INT|0"
  "endless_config|config_runs|TERM|0"
  "endless_config|config_runs|INT|0"
  "endless_config|config_runs|KILL|137"
)
for case in "${cases[@]}"; do
  IFS='|' read -r setup shown signal expected <<<"$case"
  log "case: $setup, SIG$signal"
  rm -rf "$run"
  prepare_run
  "$setup"
  # SIGINT at its default, as an interactive shell leaves it (a script's background job ignores it).
  (cd "$run" && exec env --default-signal=INT ./lanesim) >"$run/lanesim.out" 2>&1 &
  lanesim_pid=$!
  eval "wait_until 10 $shown" || fail "$setup: not shown ($shown)"
  [ -n "$(leftover_processes)" ] || fail "$setup: no process of lanesim found"
  kill "-$signal" "$lanesim_pid"
  wait_lanesim_exit 5
  [ "$exit_status" -eq "$expected" ] || fail "$setup, SIG$signal: status $exit_status, expected $expected"
  wait_until 5 no_leftovers || fail "$setup, SIG$signal: left running: $(leftover_processes)"
  if [ "$setup" = endless_config ]; then
    wait_until 5 eval '! config_runs' || fail "SIG$signal: config left running"
  else
    # The title as the check above took it: eval drops the backslash of "SHUTDOWN\ ERROR".
    wait_until 5 eval "! window_exists ${shown#box_shown }" || fail "$setup, SIG$signal: the box is still shown"
  fi
  mode_is "$desktop_mode" || fail "$setup, SIG$signal: mode is $("$X_PROBE" mode)"
done
log "PASS"
