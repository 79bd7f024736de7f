#!/usr/bin/env bash
# A model that is missing, that the reader refuses (cut short, or with a count running past
# its end) or that is not a file at all (a FIFO, which must not be waited on): the "Error" box
# appears before any window or the config tool, standard error names the file, the full path
# and the reader's reason, and once the box is dismissed lanesim ends with a nonzero status,
# the display untouched.
source "$(dirname "$0")/lib.sh"
start_xorg

refused_model_case() {  # description, what standard error must say, then a command that spoils data/
  local description=$1 expected=$2
  shift 2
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
  grep -qF "$expected" "$run/lanesim.out" || fail "$description: standard error does not say: $expected"
  log "$description: refused (status $exit_status)"
}

cut_in_half() { truncate -s $(( $(stat -c %s "$1") / 2 )) "$1"; }
# The vertex count (a u16 after the 14-byte header) made far larger than the file.
huge_vertex_count() { printf '\xff\xff' | dd of="$1" bs=1 seek=14 conv=notrunc status=none; }

fifo_in_place() { rm "$1" && mkfifo "$1"; }
said() { echo "cannot load model data/$1 ($run/data/$1): $2"; }

refused_model_case "data/Lane.ms3d missing" "$(said Lane.ms3d "cannot open the file (No such file or directory)")" \
  rm "$run/data/Lane.ms3d"
refused_model_case "data/Pin.ms3d cut in half" "$(said Pin.ms3d "triangle block runs past the end of the file at offset ")" \
  cut_in_half "$run/data/Pin.ms3d"
refused_model_case "data/Ball.ms3d with a vertex count past its end" \
  "$(said Ball.ms3d "vertex block runs past the end of the file at offset 14")" huge_vertex_count "$run/data/Ball.ms3d"
refused_model_case "data/Pin.ms3d a FIFO" "$(said Pin.ms3d "cannot open the file (a FIFO, not a regular file)")" \
  fifo_in_place "$run/data/Pin.ms3d"
log "PASS"
