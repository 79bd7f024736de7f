#!/usr/bin/env bash
# The 1 ms tick's lateness with and without a recording (lanesim --stats against
# lanesim --record FILE --stats): starts a private Xorg (dummy driver, software GL, needs root)
# and runs lanesim at 1024x768 with the real models ROUNDS times each way, alternating, for
# SECONDS each (defaults 20 and 2), while xdotool moves the mouse every 10 ms and taps C every
# second, so that the recording takes a line on most mouse ticks. Prints each run's figures and,
# for the recorded runs, the recording's size and that lanesim-replay verifies it.
#
#   bash bench/record_tick_lateness.sh [SECONDS] [ROUNDS]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build"
seconds=${1:-20}
rounds=${2:-2}
work=$(mktemp -d /tmp/lanivox-record.XXXXXX)
xorg_pid=""
lanesim_pid=""
player_pid=""
cleanup() {
  [ -n "$player_pid" ] && kill -TERM "$player_pid" 2>/dev/null || true
  [ -n "$lanesim_pid" ] && kill -KILL "$lanesim_pid" 2>/dev/null || true
  [ -n "$xorg_pid" ] && kill -TERM "$xorg_pid" 2>/dev/null || true
  sleep 0.5
  [ -n "$xorg_pid" ] && kill -KILL "$xorg_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

mkfifo "$work/displayfd"
Xorg -displayfd 3 -config "$root/tests/e2e/xorg-dummy.conf" -noreset -nolisten tcp \
  -logfile "$work/xorg.log" 3>"$work/displayfd" >/dev/null 2>&1 &
xorg_pid=$!
read -r -t 20 number <"$work/displayfd"
export DISPLAY=":$number"

mkdir -p "$work/run"
cp -r "$build/data" "$work/run/data"
cp "$build/lanesim" "$work/run/lanesim"
# 1024x768, 32 bits, 75 Hz
printf '\x01\x02\x00\x00\x00\x01\x00\x00\x00\x03\x00\x00\x00' >"$work/run/KTZ.cfg"

# play LABEL [OPTION]...
play() {
  local label=$1; shift
  (cd "$work/run" && exec ./lanesim --stats "$@") >"$work/stats.txt" 2>&1 &
  lanesim_pid=$!
  sleep 2
  kill -0 "$lanesim_pid" || { echo "lanesim did not start"; cat "$work/stats.txt"; exit 1; }
  (
    n=0
    while :; do
      xdotool mousemove_relative -- $(( (n / 50) % 2 == 0 ? 3 : -3 )) 0
      if [ $(( n % 100 )) -eq 0 ]; then xdotool key c; fi
      n=$(( n + 1 ))
      sleep 0.01
    done
  ) &
  player_pid=$!
  sleep "$seconds"
  kill -TERM "$player_pid"; wait "$player_pid" 2>/dev/null || true; player_pid=""
  kill -TERM "$lanesim_pid"
  wait "$lanesim_pid" || true
  lanesim_pid=""
  echo "== $label"
  grep -E '^(frames|ticks):' "$work/stats.txt"
}

for round in $(seq "$rounds"); do
  play "round $round: without a recording"
  play "round $round: lanesim --record" --record "$work/session.replay"
  echo "recording: $(wc -l <"$work/session.replay") lines, $(stat -c %s "$work/session.replay") bytes;" \
    "lanesim-replay: $("$build/lanesim-replay" "$work/session.replay" >/dev/null 2>&1 && echo verified || echo FAILED)"
done
