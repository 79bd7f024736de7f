#!/usr/bin/env bash
# Frames per second with and without the score sheet: starts a private Xorg (dummy driver, the
# software renderer; needs root), runs lanesim from the build folder at 1024x768 with the real
# models for SECONDS (default 10) each way, in turns (plain, --game, --game --players 4, twice
# over, or ROUNDS times), and prints lanesim --stats' frame line for each run.
#
#   bash bench/game_sheet_fps.sh [SECONDS]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build"
seconds=${1:-10}
work=$(mktemp -d /tmp/lanivox-fps.XXXXXX)
xorg_pid=""
lanesim_pid=""
cleanup() {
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
# lanesim reads the data beside it: a copy of the program goes with the copy of the data.
cp "$build/lanesim" "$work/run/lanesim"
# 1024x768, 32 bits, 75 Hz
printf '\x01\x02\x00\x00\x00\x01\x00\x00\x00\x03\x00\x00\x00' >"$work/run/KTZ.cfg"

run() {  # label, lanesim's options...
  local label=$1
  shift
  (cd "$work/run" && exec ./lanesim --stats "$@") >"$work/out" 2>&1 &
  lanesim_pid=$!
  sleep "$seconds"
  xdotool key Escape
  wait "$lanesim_pid" || true
  lanesim_pid=""
  printf '%-22s %s\n' "$label" "$(grep '^frames:' "$work/out" || echo "no figures: $(cat "$work/out")")"
}

for _ in $(seq "${ROUNDS:-2}"); do
  run "no sheet"
  run "sheet, 1 player" --game
  run "sheet, 4 players" --game --players 4
done
