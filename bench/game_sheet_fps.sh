#!/usr/bin/env bash
# Frames per second with and without the score sheet: starts a private Xorg (dummy driver, the
# software renderer; needs root), runs lanesim from the build folder at 1024x768 with the real
# models for SECONDS (default 10) each way, in turns (plain, --game, --game --players 4, twice
# over, or ROUNDS times), and prints lanesim --stats' frame line for each run.
#
#   bash bench/game_sheet_fps.sh [SECONDS]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-10}
source "$root/bench/private_xorg.sh"
start_private_xorg
prepare_run_folder

run() {  # label, lanesim's options...
  local label=$1
  shift
  (cd "$run" && exec ./lanesim --stats "$@") >"$work/out" 2>&1 &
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
