#!/usr/bin/env bash
# lanesim's own frame rate at 1024x768 (lanesim --stats): starts a private Xorg (dummy driver,
# software GL, needs root), runs lanesim from a copy of the build folder's data/ (or DATA, a
# folder holding the nine models and their textures) for SECONDS (default 10) with the rack
# standing and the ball ready, then quits it and prints its figures. LANESIM_OPTIONS are given
# to lanesim too (for example --windowed or --desktop, on the server's 1600x1200 desktop).
#
#   [LANESIM_OPTIONS=...] bash bench/lanesim_frame_rate.sh [SECONDS] [DATA]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-10}
data=${2:-"$root/build/data"}
source "$root/bench/private_xorg.sh"
start_private_xorg
prepare_run_folder "$data"
# shellcheck disable=SC2086
(cd "$run" && exec ./lanesim --stats ${LANESIM_OPTIONS:-}) >"$work/stats.txt" 2>&1 &
lanesim_pid=$!
sleep "$seconds"
kill -0 "$lanesim_pid" || { echo "lanesim did not run"; cat "$work/stats.txt"; exit 1; }
kill -TERM "$lanesim_pid"
wait "$lanesim_pid" || true
lanesim_pid=""
grep -E '^(frames|ticks):' "$work/stats.txt"
