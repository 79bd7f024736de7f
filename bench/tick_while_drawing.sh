#!/usr/bin/env bash
# The 1 ms tick's rate and lateness while lanesim draws: starts a private Xorg (dummy driver,
# needs root), runs lanesim from the build folder at 1024x768 with the real models, and runs
# tick_probe beside it for SECONDS (default 10).
#
#   bash bench/tick_while_drawing.sh [SECONDS]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-10}
source "$root/bench/private_xorg.sh"
start_private_xorg
prepare_run_folder
(cd "$run" && exec ./lanesim) >/dev/null 2>&1 &
lanesim_pid=$!
sleep 2
kill -0 "$lanesim_pid" || { echo "lanesim did not start"; exit 1; }
echo "lanesim drawing on $DISPLAY; tick_probe for ${seconds}s:"
"$build/tools/tick_probe/tick_probe" "$seconds"
kill -TERM "$lanesim_pid"
wait "$lanesim_pid" || true
lanesim_pid=""
