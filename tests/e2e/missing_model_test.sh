#!/usr/bin/env bash
# A missing data/Lane.ms3d: the "Error" box appears before any window or the config tool, and
# once it is dismissed lanesim ends with a nonzero status, the display untouched.
source "$(dirname "$0")/lib.sh"
start_xorg
prepare_run
rm "$run/data/Lane.ms3d"
# No KTZ.cfg, and a config that leaves a mark if it is ever started.
printf '#!/bin/sh\ntouch "%s/config-ran"\n' "$run" >"$run/config"
chmod +x "$run/config"
start_lanesim
wait_until 10 window_exists Error || fail "no Error box"
window_exists Lanivox && fail "the Lanivox window opened before the error"
[ -e "$run/config-ran" ] && fail "config was started"
mode_is "$desktop_mode" || fail "mode changed to $("$X_PROBE" mode)"
dismiss_box Error
wait_lanesim_exit 10
[ "$exit_status" -ne 0 ] || fail "a failed model load exited with 0"
[ -e "$run/config-ran" ] && fail "config was started after the error"
log "PASS (status $exit_status)"
