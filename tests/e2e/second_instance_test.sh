#!/usr/bin/env bash
# A second lanesim on a display where one already runs refuses to start (status 5, one line on
# standard error) and touches nothing: the file it would record to is left as it was, its game
# log is not even made, the first keeps its mode and its game, and quitting it gives the
# desktop's mode back. Once the first has ended, even by SIGKILL, the next one starts.
# A windowed run, which switches no mode, may run beside it.
source "$(dirname "$0")/lib.sh"
start_xorg
prepare_run
write_cfg 1 0 0 7  # the first plays at 640x480
second="$work/second"
mkdir -p "$second"
cp -r "$run/lanesim" "$run/data" "$second/"
write_cfg 1 2 1 3 && mv "$run/KTZ.cfg" "$second/KTZ.cfg"  # the second would take 1024x768
write_cfg 1 0 0 7

# Sets status; a second that does not refuse is ended after 10 s.
second_refused() {
  # A recording of an earlier session under the name the second would record to: kept as it is.
  echo "# an earlier session" >"$second/session.replay"
  rm -f "$second/games.txt"
  (cd "$second" && exec ./lanesim --record session.replay --game-log games.txt) >"$second/lanesim.out" 2>&1 &
  local pid=$!
  wait_until 10 eval '! running $pid' || { kill -KILL "$pid"; wait "$pid" || true; return 1; }
  status=0
  wait "$pid" || status=$?
}

for ending in escape kill; do
  log "first lanesim, to end by $ending"
  start_lanesim
  wait_until 10 mode_is 640x480@60 || fail "the first is at $("$X_PROBE" mode), expected 640x480@60"
  wait_running
  second_refused || fail "the second lanesim did not end: $(cat "$second/lanesim.out")"
  [ "$status" -eq 5 ] || fail "the second lanesim gave status $status, expected 5"
  grep -q "already running on display $DISPLAY" "$second/lanesim.out" ||
    fail "the second said: $(cat "$second/lanesim.out")"
  [ "$(wc -l <"$second/lanesim.out")" -eq 1 ] || fail "the second said more than one line: $(cat "$second/lanesim.out")"
  mode_is 640x480@60 || fail "the second changed the mode to $("$X_PROBE" mode)"
  [ "$(cat "$second/session.replay")" = "# an earlier session" ] ||
    fail "the second touched the file it would record to: $(head -c 200 "$second/session.replay")"
  [ ! -e "$second/games.txt" ] || fail "the second made its game log"
  running "$lanesim_pid" || fail "the first lanesim has gone"
  window_exists Lanivox || fail "the first window has gone"
  if [ "$ending" = escape ]; then
    # A run that switches no mode may run beside it.
    (cd "$second" && exec ./lanesim --windowed 320x240) >"$second/lanesim.out" 2>&1 &
    windowed=$!
    wait_until 10 eval '[ "$(xdotool search --name "^Lanivox\$" | wc -l)" -eq 2 ]' ||
      fail "a windowed lanesim beside it did not open: $(cat "$second/lanesim.out")"
    mode_is 640x480@60 || fail "the windowed one changed the mode to $("$X_PROBE" mode)"
    kill -TERM "$windowed"
    status=0
    wait "$windowed" || status=$?
    [ "$status" -eq 0 ] || fail "the windowed one gave status $status on SIGTERM"
    focused_on Lanivox || xdotool windowfocus --sync "$("$X_PROBE" window Lanivox)"
  fi
  case $ending in
    escape) press Escape ;;
    kill) kill -KILL "$lanesim_pid" ;;
  esac
  wait_lanesim_exit 10
  wait_until 5 mode_is "$desktop_mode" || fail "after the first ended by $ending the mode is $("$X_PROBE" mode)"
  wait_until 5 no_leftovers || fail "left running: $(leftover_processes)"
done

log "the second alone"
(cd "$second" && exec ./lanesim) >"$second/lanesim.out" 2>&1 &
lanesim_pid=$!
wait_until 10 mode_is 1024x768@75 || fail "the second alone is at $("$X_PROBE" mode), expected 1024x768@75"
wait_running
press Escape
wait_lanesim_exit 10
[ "$exit_status" -eq 0 ] || fail "Escape gave status $exit_status"
wait_until 5 mode_is "$desktop_mode" || fail "mode not restored: $("$X_PROBE" mode)"
log "PASS"
