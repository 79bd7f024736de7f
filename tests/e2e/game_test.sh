#!/usr/bin/env bash
# shellcheck disable=SC2086,SC2016  # screen regions are word lists; eval takes its test quoted
# A whole game on the real program: lanesim --game, each ball steered, thrown by a left click
# and racked by a left click once it is in the pit or by a right click that ends it early,
# until the game is over. The log of finished games (--game-log) gives the pinfall counted for each
# ball and the sheet's total, which must be the total lanesim-score gives for that pinfall. The
# score sheet across the top of the picture is checked by colour: its light boxes are there from
# the start to the end of the game, and gone once G switches game mode off. A second game, whose
# last ball comes with the quit, is logged too.
source "$(dirname "$0")/lib.sh"
start_xorg
prepare_run
write_cfg 1 2 1 3  # 1024x768, 75 Hz
start_lanesim --game --game-log games.txt
wait_until 10 mode_is 1024x768@75 || fail "no switch to 1024x768"
wait_running
sheet_band="0 8 1024 90"
# shellcheck disable=SC2086
sheet_light() { colour_count white $sheet_band; }
wait_until 5 eval '[ "$(sheet_light)" -gt 30000 ]' || fail "no score sheet: $("$X_PROBE" colours $sheet_band)"
log "running, sheet shown: $("$X_PROBE" colours $sheet_band)"
# The current player's name box is highlighted in yellow while the game goes on.
[ "$(colour_count yellow $sheet_band)" -gt 2000 ] || fail "no current player highlighted"

screen="0 0 1024 768"
count() { colour_count "$1" $screen; }
ball_gone() { [ "$(count blue)" -eq 0 ]; }
blue0=$(count blue)
[ "$blue0" -gt 5000 ] || fail "no ball drawn"
# The ball back at its start after a rack: as big on screen as at the first.
ball_home() { local b; b=$(count blue); [ $(( (b - blue0) * 20 )) -le "$blue0" ] && [ $(( (blue0 - b) * 20 )) -le "$blue0" ]; }

# Steering before each throw varies the line (the ball starts right of the head pin). Each ball
# waits for the rack of the one before: a slow frame may hand the program several clicks at once.
steer=(-80 0 -95 -40 -60 -100 30 -85)
deliveries=0
while [ ! -s "$run/games.txt" ]; do
  [ $deliveries -lt 21 ] || fail "no game over after 21 balls"
  wait_until 5 ball_home || fail "the ball is not back at its start for ball $(( deliveries + 1 ))"
  dx=${steer[$(( deliveries % ${#steer[@]} ))]}
  if [ $(( deliveries % 4 )) -eq 0 ]; then
    xdotool mousemove_relative -- "$dx" 0 sleep 0.05 click 1  # steer, throw
    wait_until 10 ball_gone || fail "ball $(( deliveries + 1 )) never reached the pit"
    xdotool click 1  # past the lane: the rack counts the ball
  else
    # The ball is by the pins after 0.2 s: a right click racks, counting what is down by now.
    xdotool mousemove_relative -- "$dx" 0 sleep 0.05 click 1 sleep 0.2 click 3
  fi
  deliveries=$(( deliveries + 1 ))
  sleep 0.1
done
line=$(head -n 1 "$run/games.txt")
log "after $deliveries balls: $line"
rolls=$(python3 -c 'import json,sys; print(" ".join(map(str, json.loads(sys.argv[1])["rolls"][0])))' "$line")
total=$(python3 -c 'import json,sys; print(json.loads(sys.argv[1])["totals"][0])' "$line")
[ "$(wc -w <<<"$rolls")" -eq "$deliveries" ] || fail "$deliveries balls, but the log has rolls '$rolls'"
scored=$("$LANESIM_SCORE" $rolls) || fail "lanesim-score refused '$rolls'"
grep -qx "total $total" <<<"$scored" || fail "sheet total $total, but lanesim-score gives: $scored"
grep -qx "over" <<<"$scored" || fail "the log's rolls are not a whole game: $scored"

# The finished sheet stays up (with the way to a new game) until G switches game mode off.
[ "$(sheet_light)" -gt 30000 ] || fail "no sheet at the end: $("$X_PROBE" colours $sheet_band)"
[ "$(colour_count yellow $sheet_band)" -lt 500 ] || fail "a player still highlighted after the game"
press g
wait_until 5 eval '[ "$(sheet_light)" -lt 500 ]' || fail "G left the sheet up: $("$X_PROBE" colours $sheet_band)"

# A game whose last ball comes with the quit is logged too. Each ball is racked at once by a
# right click, before it reaches the pins: twenty balls of no pin each, the last with Escape.
press g
wait_until 5 eval '[ "$(sheet_light)" -gt 30000 ]' || fail "G brought no new game: $("$X_PROBE" colours $sheet_band)"
for ball in $(seq 19); do
  xdotool click 1 click 3
  sleep 0.25  # each ball in a frame of its own
done
xdotool click 1 click 3 key --delay 0 Escape
wait_lanesim_exit 10
[ "$exit_status" -eq 0 ] || fail "Escape gave status $exit_status"
zeros=$(python3 -c 'print(",".join(["0"] * 20))')
[ "$(sed -n 2p "$run/games.txt")" = "{\"players\":1,\"rolls\":[[$zeros]],\"totals\":[0]}" ] ||
  fail "the game that ended with the quit is not logged: $(cat "$run/games.txt")"
log "PASS"
