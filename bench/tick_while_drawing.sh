#!/usr/bin/env bash
# The 1 ms tick's rate and lateness while lanesim draws: starts a private Xorg (dummy driver,
# needs root), runs lanesim from the build folder at 1024x768 with the real models, and runs
# tick_probe beside it for SECONDS (default 10).
#
#   bash bench/tick_while_drawing.sh [SECONDS]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build"
seconds=${1:-10}
work=$(mktemp -d /tmp/lanivox-tick.XXXXXX)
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
(cd "$work/run" && exec ./lanesim) >/dev/null 2>&1 &
lanesim_pid=$!
sleep 2
kill -0 "$lanesim_pid" || { echo "lanesim did not start"; exit 1; }
echo "lanesim drawing on $DISPLAY; tick_probe for ${seconds}s:"
"$build/tools/tick_probe/tick_probe" "$seconds"
