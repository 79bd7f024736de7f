#!/usr/bin/env bash
# Each preset of KTZ.cfg switches the display to its mode; every way of ending lanesim puts the
# desktop's mode back: Escape, a close request, Alt+F4, SIGTERM (all with status 0) and even
# SIGKILL.
source "$(dirname "$0")/lib.sh"
start_xorg
prepare_run

# preset values (sound, resolution, depth, rate) | the mode expected | how to end the run
cases=(
  "1 0 0 7|640x480@60|escape"
  "1 2 1 3|1024x768@75|close"
  "1 2 1 5|1024x768@100|sigterm"
  "0 1 0 4|800x600@85|kill"
  "1 1 1 3|800x600@75|altf4"
)
for case in "${cases[@]}"; do
  IFS='|' read -r values expected ending <<<"$case"
  # shellcheck disable=SC2086
  write_cfg $values
  log "KTZ.cfg $values: expecting $expected, ending by $ending"
  start_lanesim
  wait_until 10 mode_is "$expected" || fail "mode is $("$X_PROBE" mode), expected $expected"
  wait_running
  case $ending in
    escape) press Escape ;;
    close) "$X_PROBE" close Lanivox ;;
    altf4) xdotool key alt+F4 ;;
    sigterm) kill -TERM "$lanesim_pid" ;;
    kill) kill -KILL "$lanesim_pid" ;;
  esac
  wait_lanesim_exit 10
  if [ "$ending" = kill ]; then
    [ "$exit_status" -eq 137 ] || fail "SIGKILL gave status $exit_status"
  else
    [ "$exit_status" -eq 0 ] || fail "ending by $ending gave status $exit_status"
  fi
  # The guardian restores after SIGKILL a moment after lanesim is gone.
  wait_until 5 mode_is "$desktop_mode" || fail "after $ending the mode is $("$X_PROBE" mode)"
done
log "PASS"
