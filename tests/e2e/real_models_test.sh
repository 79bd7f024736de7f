#!/usr/bin/env bash
# The program's own models (the build's data/): the lane fills the picture and the ten white
# pins stand where the rack puts them, in the upper middle; a throw knocks some of them down.
source "$(dirname "$0")/lib.sh"
prepare_real_run
start_xorg
write_cfg 1 2 1 3
start_lanesim
wait_focused Lanivox
pins="150 100 650 520"
lane="0 0 1024 768"
# shellcheck disable=SC2086
wait_until 10 eval '[ "$(colour_count white $pins)" -gt 20000 ]' || fail "no pins: $("$X_PROBE" colours $pins)"
# shellcheck disable=SC2086
white0=$(colour_count white $pins)
# shellcheck disable=SC2086
black=$(colour_count black $lane)
log "racked: white pins=$white0, black of the whole screen=$black"
[ "$black" -lt $(( 1024 * 768 / 3 )) ] || fail "most of the screen is black: $("$X_PROBE" colours $lane)"
xdotool click 1
# shellcheck disable=SC2086
wait_until 15 eval '[ "$(colour_count white $pins)" -lt $(( white0 * 80 / 100 )) ]' ||
  fail "the throw left the pins standing: $("$X_PROBE" colours $pins)"
press Escape
wait_lanesim_exit 10
[ "$exit_status" -eq 0 ] || fail "Escape gave status $exit_status"
log "PASS"
