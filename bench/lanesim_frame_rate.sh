#!/usr/bin/env bash
# lanesim's own frame rate at 1024x768 (lanesim --stats): starts a private Xorg (dummy driver,
# software GL, needs root), runs lanesim from a copy of the build folder's data/ (or DATA, a
# folder holding the nine models and their textures) for SECONDS (default 10) with the rack
# standing and the ball ready, then quits it and prints its figures.
#
#   bash bench/lanesim_frame_rate.sh [SECONDS] [DATA]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build"
seconds=${1:-10}
data=${2:-"$build/data"}
work=$(mktemp -d /tmp/lanivox-frames.XXXXXX)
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
cp -r "$data" "$work/run/data"
# lanesim reads the data beside it: a copy of the program goes with the copy of the data.
cp "$build/lanesim" "$work/run/lanesim"
# 1024x768, 32 bits, 75 Hz
printf '\x01\x02\x00\x00\x00\x01\x00\x00\x00\x03\x00\x00\x00' >"$work/run/KTZ.cfg"
(cd "$work/run" && exec ./lanesim --stats) >"$work/stats.txt" 2>&1 &
lanesim_pid=$!
sleep "$seconds"
kill -0 "$lanesim_pid" || { echo "lanesim did not run"; cat "$work/stats.txt"; exit 1; }
kill -TERM "$lanesim_pid"
wait "$lanesim_pid" || true
lanesim_pid=""
grep -E '^(frames|ticks):' "$work/stats.txt"
