# Shared by the drawing benchmarks: a private Xorg (dummy driver, Mesa's software renderer;
# needs root) on a free display, and a run folder with a copy of lanesim beside a copy of the
# data, to switch to 1024x768. Source it after setting `root` (the project's folder); it sets
# `build`, `work`, DISPLAY and `run`, and on exit ends lanesim (`lanesim_pid`) and Xorg and
# removes `work`.
#
#   source "$root/bench/private_xorg.sh"; start_private_xorg; prepare_run_folder [DATA]
build="$root/build"
work=$(mktemp -d /tmp/lanivox-bench.XXXXXX)
run="$work/run"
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

# Xorg picks a free display number itself (-displayfd) and tells it.
start_private_xorg() {
  mkfifo "$work/displayfd"
  Xorg -displayfd 3 -config "$root/tests/e2e/xorg-dummy.conf" -noreset -nolisten tcp \
    -logfile "$work/xorg.log" 3>"$work/displayfd" >/dev/null 2>&1 &
  xorg_pid=$!
  local number
  read -r -t 20 number <"$work/displayfd"
  export DISPLAY=":$number"
}

# The run folder: DATA (default the build's data/) and lanesim, which reads the data beside
# it, and a KTZ.cfg for 1024x768, 32 bits, 75 Hz.
prepare_run_folder() {
  mkdir -p "$run"
  cp -r "${1:-$build/data}" "$run/data"
  cp "$build/lanesim" "$run/lanesim"
  printf '\x01\x02\x00\x00\x00\x01\x00\x00\x00\x03\x00\x00\x00' >"$run/KTZ.cfg"
}
