#!/usr/bin/env bash
# A model that is missing or that the reader refuses (cut short, or with a count running past
# its end): the "Error" box appears before any window or the config tool, and once it is
# dismissed lanesim ends with a nonzero status, the display untouched.
source "$(dirname "$0")/lib.sh"
start_xorg

refused_model_case() {  # description, then a command that spoils data/
  local description=$1
  shift
  log "case: $description"
  rm -rf "$run"
  prepare_run
  "$@"
  # No KTZ.cfg, and a config that leaves a mark if it is ever started.
  printf '#!/bin/sh\ntouch "%s/config-ran"\n' "$run" >"$run/config"
  chmod +x "$run/config"
  start_lanesim
  wait_until 10 window_exists Error || fail "$description: no Error box"
  window_exists Lanivox && fail "$description: the Lanivox window opened before the error"
  [ -e "$run/config-ran" ] && fail "$description: config was started"
  mode_is "$desktop_mode" || fail "$description: mode changed to $("$X_PROBE" mode)"
  dismiss_box Error
  wait_lanesim_exit 10
  [ "$exit_status" -ne 0 ] || fail "$description: a failed model load exited with 0"
  if [ -e "$run/config-ran" ]; then fail "$description: config was started after the error"; fi
  log "$description: refused (status $exit_status)"
}

cut_in_half() { truncate -s $(( $(stat -c %s "$1") / 2 )) "$1"; }
# The vertex count (a u16 after the 14-byte header) made far larger than the file.
huge_vertex_count() { printf '\xff\xff' | dd of="$1" bs=1 seek=14 conv=notrunc status=none; }

refused_model_case "data/Lane.ms3d missing" rm "$run/data/Lane.ms3d"
refused_model_case "data/Pin.ms3d cut in half" cut_in_half "$run/data/Pin.ms3d"
refused_model_case "data/Ball.ms3d with a vertex count past its end" huge_vertex_count "$run/data/Ball.ms3d"
log "PASS"
