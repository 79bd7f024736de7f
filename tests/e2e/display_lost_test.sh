#!/usr/bin/env bash
# The X server going away while lanesim plays, by an orderly shutdown (SIGTERM) or killed:
# lanesim ends with status 6 and says so on standard error, and nothing of it stays running.
source "$(dirname "$0")/lib.sh"
prepare_run
write_cfg 1 2 1 3  # 1024x768, 75 Hz
for signal in TERM KILL; do
  log "Xorg ended by SIG$signal"
  rm -f "$work/displayfd"
  start_xorg
  start_lanesim
  wait_until 10 mode_is 1024x768@75 || fail "no switch to 1024x768"
  wait_running
  kill "-$signal" "$xorg_pid"
  wait_until 10 eval '! running "$xorg_pid"' || fail "Xorg did not end"
  xorg_pid=""
  wait_lanesim_exit 10
  [ "$exit_status" -eq 6 ] || fail "a lost display gave status $exit_status, expected 6"
  grep -qx "lanesim: the connection to the X server was lost" "$run/lanesim.out" ||
    fail "lanesim said: $(cat "$run/lanesim.out")"
  wait_until 5 no_leftovers || fail "left running: $(leftover_processes)"
done
log "PASS"
