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
seconds=${1:-20}
rounds=${2:-2}
source "$root/bench/private_xorg.sh"
player_pid=""
trap '[ -n "$player_pid" ] && kill -TERM "$player_pid" 2>/dev/null; cleanup' EXIT
start_private_xorg
prepare_run_folder

# play LABEL [OPTION]...
play() {
  local label=$1; shift
  (cd "$run" && exec ./lanesim --stats "$@") >"$work/stats.txt" 2>&1 &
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
