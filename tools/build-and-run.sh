#!/usr/bin/env bash
# Installs what is missing, builds everything, and starts lanesim in the build folder: its
# data/ and config are beside it there, and KTZ.cfg is read and written there (the current
# folder). Options go to lanesim: bash tools/build-and-run.sh --windowed
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/tools/setup.sh"
cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$root/build" -j "$(nproc)"
cd "$root/build"
exec ./lanesim "$@"
