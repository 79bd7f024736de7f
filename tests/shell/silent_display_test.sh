#!/usr/bin/env bash
# lanesim on a display that takes the connection and never answers (a hung or grabbed X server):
# the mode guardian waits on it, lanesim does not. SIGTERM ends lanesim at once with status 0
# and SIGKILL too; either way its guardian, which has saved nothing yet, goes with it.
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

for signal in TERM KILL; do
  "$lanesim" >"$work/out" 2>&1 &
  pid=$!
  wait_for 10 eval '[ -n "$(children $pid)" ]' || fail "no guardian was started: $(cat "$work/out")"
  guardian=$(children "$pid")
  sleep 0.5  # the guardian is waiting on the display by now
  gone "$pid" && fail "lanesim ended by itself: $(cat "$work/out")"
  kill -"$signal" "$pid"
  if ! wait_for 5 gone "$pid"; then
    kill -KILL "$pid" "$guardian"
    fail "SIG$signal did not end lanesim while its guardian waited on the display"
  fi
  status=0
  wait "$pid" || status=$?
  case $signal in
    TERM) [ "$status" -eq 0 ] || fail "SIGTERM gave status $status: $(cat "$work/out")" ;;
    KILL) [ "$status" -eq 137 ] || fail "SIGKILL gave status $status" ;;
  esac
  for g in $guardian; do
    wait_for 5 gone "$g" || { kill -KILL "$g"; fail "the guardian outlived lanesim ended by SIG$signal"; }
  done
done
echo "a display that never answers: ok"
