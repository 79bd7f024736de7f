#!/usr/bin/env bash
# No KTZ.cfg and no config program: the launch error box, then the window at the built-in
# 1024x768, 75 Hz.
source "$(dirname "$0")/lib.sh"
start_xorg
prepare_run
start_lanesim
wait_until 10 window_exists "WAIT FOR CONFIG ERROR" || fail "no launch error box"
mode_is "$desktop_mode" || fail "mode changed before the box was dismissed"
dismiss_box "WAIT FOR CONFIG ERROR"
wait_until 10 mode_is 1024x768@75 || fail "mode is $("$X_PROBE" mode), expected 1024x768@75"
wait_running
press Escape
wait_lanesim_exit 10
[ "$exit_status" -eq 0 ] || fail "Escape gave status $exit_status"
log "PASS"
