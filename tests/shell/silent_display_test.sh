#!/usr/bin/env bash
# lanesim on a display that takes the connection and never answers (a hung or grabbed X server):
# the mode guardian waits on it (or, for a window or the desktop's mode, a process that only
# connects), lanesim does not. SIGTERM ends lanesim at once with status 0 and SIGKILL too; either
# way that process, which has saved nothing yet, goes with it.
set -u
lanesim=$1
work=$(mktemp -d)
server=
trap '[ -n "$server" ] && kill "$server" 2>/dev/null; rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
cd "$work"

# An X server's TCP port that accepts every connection and says nothing; it prints its display.
python3 -c '
import socket, sys
for display in range(100, 400):
    s = socket.socket()
    try:
        s.bind(("127.0.0.1", 6000 + display))
    except OSError:
        continue
    s.listen(8)
    print(display, flush=True)
    held = []
    while True:
        held.append(s.accept()[0])
' >"$work/display" &
server=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.05; done
[ -s "$work/display" ] || fail "the silent server did not start"
export DISPLAY=127.0.0.1:$(cat "$work/display")

children() { cat /proc/"$1"/task/*/children 2>/dev/null; }
gone() { ! kill -0 "$1" 2>/dev/null; }
wait_for() {  # SECONDS COMMAND...: true once COMMAND succeeds
  local end=$((SECONDS + $1)); shift
  until "$@"; do [ $SECONDS -lt $end ] || return 1; sleep 0.05; done
}

for options in "" --windowed --desktop; do
  for signal in TERM KILL; do
    run="lanesim $options, SIG$signal"
    # shellcheck disable=SC2086
    "$lanesim" $options >"$work/out" 2>&1 &
    pid=$!
    sleep 1  # waiting on the display by now
    waiting=$(children "$pid")
    gone "$pid" && fail "$run: lanesim ended by itself: $(cat "$work/out")"
    [ -n "$waiting" ] || fail "$run: no process of lanesim's waits on the display"
    kill -"$signal" "$pid"
    if ! wait_for 5 gone "$pid"; then
      kill -KILL "$pid" $waiting
      fail "$run: the signal did not end lanesim while the display kept it waiting"
    fi
    status=0
    wait "$pid" || status=$?
    case $signal in
      TERM) [ "$status" -eq 0 ] || fail "$run: status $status: $(cat "$work/out")" ;;
      KILL) [ "$status" -eq 137 ] || fail "$run: status $status" ;;
    esac
    for child in $waiting; do
      wait_for 5 gone "$child" || { kill -KILL "$child"; fail "$run: its process outlived lanesim"; }
    done
  done
done
echo "a display that never answers: ok"
