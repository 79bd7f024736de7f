#!/usr/bin/env bash
# lanesim --record on the real program, played by real mouse and keys (steer, throw, re-rack,
# slow motion, spheres, Escape): lanesim-replay runs the file with status 0 and its verify
# passes, and the file cut after any of its lines still replays up to the cut.
source "$(dirname "$0")/lib.sh"
start_xorg
prepare_run
write_cfg 1 2 1 3  # 1024x768, 75 Hz
start_lanesim --record session.replay --game
wait_until 10 mode_is 1024x768@75 || fail "no switch to 1024x768"
wait_running
recording="$run/session.replay"

xdotool mousemove_relative -- -60 0
sleep 0.3
xdotool mousemove_relative -- 25 0
sleep 0.2
press 3           # slow motion: a step every 3 ticks
xdotool click 1   # the throw
sleep 1.5
press Up          # faster again
press c           # spheres on
sleep 1
xdotool click 3   # the delivery counts and the pins are racked
sleep 0.3
press c
press Return
sleep 0.3
press Escape
wait_lanesim_exit 10
[ "$exit_status" -eq 0 ] || fail "Escape gave status $exit_status"

head -n 2 "$recording" | grep -q '^# lanesim [0-9.]* recording, started 20[0-9-]*T[0-9:]*Z$' ||
  fail "no header: $(head -n 2 "$recording")"
grep -q '^# display: full screen in the switched mode 1024x768 at 75 Hz$' "$recording" ||
  fail "no display line: $(head -n 3 "$recording")"
for line in '^seed [0-9]*$' '^game 1$' '^mouse -' '^press 3$' '^click left$' '^press up$' '^press c$' \
  '^click right$' '^press enter$' '^press escape$' '^verify [0-9a-f]\{16\}$'; do
  grep -q "$line" "$recording" || fail "the recording has no line like $line"
done
tail -n 1 "$recording" | grep -q '^verify ' || fail "the recording does not end with its verify"

"$LANESIM_REPLAY" "$recording" >"$work/replay.out" 2>&1 || fail "lanesim-replay: $(cat "$work/replay.out")"
[ ! -s "$work/replay.out" ] || fail "lanesim-replay printed: $(cat "$work/replay.out")"
# The game was recorded too: the delivery is on the sheet.
{ grep -v '^verify' "$recording"; echo dump; } | "$LANESIM_REPLAY" >"$work/dump.json" || fail "no dump"
python3 -c 'import json,sys; d=json.load(open(sys.argv[1])); assert len(d["game"]["sheets"][0]["rolls"]) == 1, d["game"]' \
  "$work/dump.json" || fail "the replayed game has not got its delivery"

# A recording cut short (a crash, a lost disk) replays up to the cut.
lines=$(wc -l <"$recording")
head -n $(( lines / 2 )) "$recording" >"$work/cut.replay"
"$LANESIM_REPLAY" "$work/cut.replay" >"$work/cut.out" 2>&1 || fail "the cut recording: $(cat "$work/cut.out")"
{ cat "$work/cut.replay"; echo dump; } | "$LANESIM_REPLAY" >"$work/cut.json" || fail "no dump of the cut recording"
ticks=$(awk '$1 == "tick" { n += $2 } END { print n + 0 }' "$work/cut.replay")
python3 -c 'import json,sys; assert json.load(open(sys.argv[1]))["tick"] == int(sys.argv[2])' "$work/cut.json" "$ticks" ||
  fail "the cut recording did not reach its tick $ticks"

# A recording that cannot be written: said on standard error, and play goes on.
mkdir "$run/folder"
start_lanesim --record folder
wait_running
press Escape
wait_lanesim_exit 10
[ "$exit_status" -eq 0 ] || fail "lanesim without its recording ended with $exit_status"
grep -q '^lanesim: --record folder: Is a directory; playing on without a recording$' "$run/lanesim.out" ||
  fail "no message for the unwritable recording: $(cat "$run/lanesim.out")"
log "PASS"
