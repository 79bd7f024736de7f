#!/usr/bin/env bash
# P stops the simulation's clock and shows "PAUSED": while the ball rolls in slow motion the
# picture changes from moment to moment, while paused two pictures a second apart are the same,
# and P again lets it roll on. F1 shows the list of keys over the scene and hides it again.
source "$(dirname "$0")/lib.sh"
start_xorg
prepare_run
write_cfg 1 2 1 3  # 1024x768, 75 Hz
start_lanesim
wait_until 10 mode_is 1024x768@75 || fail "no switch to 1024x768"
wait_running

top="0 0 1024 200"        # where "PAUSED" goes
middle="112 150 912 618"  # where the help panel goes
# shellcheck disable=SC2086
white_top() { colour_count white $top; }
# shellcheck disable=SC2086
dark_middle() { colour_count dark $middle; }
picture() { "$X_PROBE" ppm "$work/$1.ppm"; }
same() { cmp -s "$work/$1.ppm" "$work/$2.ppm"; }

[ "$(white_top)" -lt 100 ] || fail "white at the top before P: $(white_top)"
dark0=$(dark_middle)
log "before: white-top=$(white_top) dark-middle=$dark0"

# A throw at divisor 50: the ball takes seconds down the lane, the camera behind it.
press 0
sleep 0.3
xdotool click 1
sleep 0.5
picture rolling1
sleep 0.3
picture rolling2
same rolling1 rolling2 && fail "the rolling ball does not change the picture"

press p
wait_until 5 eval '[ "$(white_top)" -gt 500 ]' || fail "P shows no PAUSED: white-top=$(white_top)"
picture paused1
sleep 1
picture paused2
same paused1 paused2 || fail "the picture changed while paused"
# Input while paused waits for nothing: the mouse does not steer.
xdotool mousemove_relative -- -80 0
sleep 0.3
picture paused3
same paused1 paused3 || fail "the mouse moved the paused view"
log "paused: white-top=$(white_top)"

press p
wait_until 5 eval '[ "$(white_top)" -lt 100 ]' || fail "PAUSED still shown after the second P"
picture resumed1
sleep 0.3
picture resumed2
same resumed1 resumed2 && fail "the ball did not roll on after the resume"
same paused1 resumed1 && fail "the resumed picture is the paused one"

# F1: the dark panel with the keys' text over the middle, then gone again.
press F1
wait_until 5 eval '[ "$(dark_middle)" -gt $(( dark0 + 100000 )) ]' ||
  fail "F1 shows no help: $("$X_PROBE" colours $middle)"
# shellcheck disable=SC2086
[ "$(colour_count white $middle)" -gt 2000 ] || fail "the help has no text: $("$X_PROBE" colours $middle)"
log "help: $("$X_PROBE" colours $middle)"
press F1
wait_until 5 eval '[ "$(dark_middle)" -lt $(( dark0 + 20000 )) ]' ||
  fail "a second F1 did not hide the help: $("$X_PROBE" colours $middle)"

press Escape
wait_lanesim_exit 10
[ "$exit_status" -eq 0 ] || fail "Escape gave status $exit_status"
log "PASS"
