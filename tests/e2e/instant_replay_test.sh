#!/usr/bin/env bash
# R on the real program: after a delivery, "REPLAY" over a picture that changes (the delivery
# again, in slow motion) while the live world waits: the last delivery's panel, which the live
# ticks take away after four seconds, is still there after a replay longer than that, and the
# picture is the one from before R. Escape ends a replay without quitting. The session's
# recording still replays to its verify.
source "$(dirname "$0")/lib.sh"
start_xorg
prepare_run
write_cfg 1 2 1 3  # 1024x768, 75 Hz
start_lanesim --game --record session.replay
wait_until 10 mode_is 1024x768@75 || fail "no switch to 1024x768"
wait_running

caption="400 100 624 170"  # the middle of "REPLAY", below the score sheet
# shellcheck disable=SC2086
caption_white() { colour_count white $caption; }
picture() { "$X_PROBE" ppm "$work/$1.ppm"; }
same() { cmp -s "$work/$1.ppm" "$work/$2.ppm"; }

xdotool mousemove_relative -- -30 0
sleep 0.2
xdotool click 1
wait_until 10 eval '[ "$(colour_count blue 0 0 1024 768)" -eq 0 ]' || fail "the ball did not reach the pit"
sleep 1
xdotool click 3   # the delivery counts: its panel for four seconds, and a rack
sleep 0.5
picture live
[ "$(caption_white)" -lt 100 ] || fail "white where REPLAY goes before R: $(caption_white)"

press r
wait_until 5 eval '[ "$(caption_white)" -gt 1000 ]' || fail "R shows no REPLAY: $("$X_PROBE" colours $caption)"
picture replay1
sleep 0.5
picture replay2
same replay1 replay2 && fail "the replay does not move"
same live replay1 && fail "the replay shows the live picture"
sleep 4.5  # longer than the panel stays up in live ticks
press r
wait_until 5 eval '[ "$(caption_white)" -lt 100 ]' || fail "REPLAY still shown after the second R"
picture back
same live back || fail "the live world did not wait: the picture after the replay is not the one before"
log "replay: caption white $(caption_white), back to the picture from before R"

# The live ticks run again: the panel goes.
sleep 4.5
picture later
same live later && fail "the panel never went: the live picture does not depend on its ticks"

# Escape ends a replay and quits nothing; Escape again quits.
press r
wait_until 5 eval '[ "$(caption_white)" -gt 1000 ]' || fail "a second R shows no REPLAY"
press Escape
wait_until 5 eval '[ "$(caption_white)" -lt 100 ]' || fail "Escape did not end the replay"
sleep 0.5
kill -0 "$lanesim_pid" 2>/dev/null || fail "Escape during the replay quit lanesim"
press Escape
wait_lanesim_exit 10
[ "$exit_status" -eq 0 ] || fail "Escape gave status $exit_status"

"$LANESIM_REPLAY" "$run/session.replay" >"$work/replay.out" 2>&1 ||
  fail "the recording with replays in it: $(cat "$work/replay.out")"
log "PASS"
