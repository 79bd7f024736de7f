#!/usr/bin/env bash
# Installs what is missing, builds everything, and starts lanesim from the build folder
# (it looks for data/, KTZ.cfg and config in its current folder).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/tools/setup.sh"
cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$root/build" -j "$(nproc)"
cd "$root/build"
if [ -x ./lanesim ]; then
  exec ./lanesim "$@"
fi
echo "Built. lanesim is not part of this build yet; lanesim-replay runs the physics headless."
