#!/usr/bin/env bash
# A game on the real program, by real mouse and keys: steering moves the ball (and the camera
# behind it), a click throws and the pins go down, a right click re-racks, C shows the
# collision spheres, Escape quits with status 0. Pictures are compared by colour counts: red
# pins, a blue ball, yellow sphere markers (the test models of make_e2e_data).
source "$(dirname "$0")/lib.sh"
start_xorg
prepare_run
write_cfg 1 2 1 3  # 1024x768, 75 Hz
start_lanesim
wait_until 10 mode_is 1024x768@75 || fail "no switch to 1024x768"
wait_focused Lanivox

screen="0 0 1024 768"
left_half="0 0 512 768"
count() { colour_count "$1" $screen; }
# shellcheck disable=SC2086
wait_until 10 eval '[ "$(count red)" -gt 20000 ]' || fail "no pins drawn: $("$X_PROBE" colours $screen)"
sleep 0.5
red0=$(count red); blue0=$(count blue)
# shellcheck disable=SC2086
green_left0=$(colour_count green $left_half)
log "racked: red=$red0 blue=$blue0 green-left=$green_left0"
[ "$blue0" -gt 5000 ] || fail "no ball drawn"
within() { local a=$1 b=$2 pct=$3; [ $(( (a - b) * 100 )) -le $(( b * pct )) ] && [ $(( (b - a) * 100 )) -le $(( b * pct )) ]; }

# Steering left: the ball rolls toward -x, the camera follows, and the lane shifts right,
# leaving more of the left half black.
xdotool mousemove_relative -- -80 0
sleep 1
# shellcheck disable=SC2086
green_left1=$(colour_count green $left_half)
log "steered: green-left=$green_left1"
[ "$green_left1" -lt $(( green_left0 - 10000 )) ] || fail "steering did not move the view"

# A right click puts everything back as it was.
xdotool click 3
# shellcheck disable=SC2086
wait_until 5 eval 'within "$(colour_count green $left_half)" "$green_left0" 3' || fail "right click did not re-rack"

# The throw: the ball leaves the picture into the pit, pins fall and drop.
xdotool click 1
wait_until 15 eval '[ "$(count blue)" -eq 0 ] && [ "$(count red)" -lt $(( red0 * 80 / 100 )) ]' ||
  fail "after the throw: $("$X_PROBE" colours $screen), racked red was $red0"
log "thrown: $("$X_PROBE" colours $screen)"

# Right click: a full rack, the ball back at its start.
xdotool click 3
wait_until 5 eval 'within "$(count red)" "$red0" 10 && within "$(count blue)" "$blue0" 5' ||
  fail "re-rack: $("$X_PROBE" colours $screen), first rack red=$red0 blue=$blue0"

# C shows the spheres of every pin; a second press hides them again.
[ "$(count yellow)" -eq 0 ] || fail "spheres shown before C"
press c
wait_until 5 eval '[ "$(count yellow)" -gt 1000 ]' || fail "C did not show the collision spheres"
# The controls see keys once a tick: the release must reach a tick before the next press does,
# also when the program is slow to take its events (as under a sanitizer).
sleep 0.5
press c
wait_until 5 eval '[ "$(count yellow)" -eq 0 ]' || fail "a second C did not hide them"

press Escape
wait_lanesim_exit 10
[ "$exit_status" -eq 0 ] || fail "Escape gave status $exit_status"
wait_until 5 mode_is "$desktop_mode" || fail "mode not restored: $("$X_PROBE" mode)"
log "PASS"
