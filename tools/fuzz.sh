#!/usr/bin/env bash
# Fuzzes every parser of outside input with libFuzzer for SECONDS each (default 60).
#   tools/fuzz.sh [SECONDS]
# Builds build-fuzz/ with clang (address and undefined-behaviour sanitizers), seeds each target
# from the real files in tests/data/ and the generated models, and keeps any crashing input in
# tests/fuzz/crashes/<target>/, where the regression test replays it. Fails when one is found.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-60}
build="$root/build-fuzz"
jobs=$(nproc)
targets=(ms3d bmp ktz_cfg replay_script)

echo "== fuzz: build"
CC=clang CXX=clang++ cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DLANIVOX_FUZZ=ON -DLANIVOX_SANITIZE=address,undefined \
  -DCMAKE_C_FLAGS=-fsanitize=fuzzer-no-link -DCMAKE_CXX_FLAGS=-fsanitize=fuzzer-no-link >/dev/null
cmake --build "$build" -j "$jobs" --target models "${targets[@]/#/fuzz_}"

# Seeds: copies, so that what libFuzzer adds to a corpus never lands in the source tree.
seed() {  # target files...
  local dir="$build/corpus/$1"
  shift
  mkdir -p "$dir"
  for f in "$@"; do [ -f "$f" ] && cp -f "$f" "$dir/"; done
  return 0
}
shopt -s nullglob
seed ms3d "$root"/tests/data/ms3d/*.ms3d "$build"/data/*.ms3d
seed bmp "$root"/tests/data/bmp/*/*.bmp "$build"/data/*.bmp
seed replay_script "$root"/tests/replay/scripts/*.replay
mkdir -p "$build/corpus/ktz_cfg"
# The tool's defaults, the compatibility preset, nothing selected, and a short file.
printf '\x01\x02\x00\x00\x00\x01\x00\x00\x00\x03\x00\x00\x00' >"$build/corpus/ktz_cfg/defaults"
printf '\x01\x00\x00\x00\x00\x00\x00\x00\x00\x07\x00\x00\x00' >"$build/corpus/ktz_cfg/compat"
printf '\x00\xff\xff\xff\xff\x01\x00\x00\x00\x03\x00\x00\x00' >"$build/corpus/ktz_cfg/none"
printf '\x01\x05\x00' >"$build/corpus/ktz_cfg/short"

export ASAN_OPTIONS=halt_on_error=1:detect_leaks=1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
summary="$build/fuzz-summary.txt"
: >"$summary"
failed=0
for t in "${targets[@]}"; do
  echo "== fuzz: $t for ${seconds} s"
  crashes="$root/tests/fuzz/crashes/$t"
  mkdir -p "$crashes"
  log="$build/fuzz-$t.log"
  # Crashes, leaks, timeouts and out-of-memory inputs are all kept as test cases.
  set +e
  "$build/fuzz/fuzz_$t" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -max_len=1048576 -print_final_stats=1 -artifact_prefix="$crashes/" \
    "$build/corpus/$t" >"$log" 2>&1
  rc=$?
  set -e
  done_line=$(grep -E '^#[0-9]+.*(DONE|cov:)' "$log" | tail -1 || true)
  execs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
  rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log")
  cov=$(sed -n 's/.* cov: \([0-9]*\).*/\1/p' <<<"$done_line")
  ft=$(sed -n 's/.* ft: \([0-9]*\).*/\1/p' <<<"$done_line")
  line="$t: ${execs:-?} execs, ${rate:-?} exec/s, cov ${cov:-?}, ft ${ft:-?}, exit $rc"
  echo "$line" | tee -a "$summary"
  if [ "$rc" -ne 0 ]; then
    failed=1
    grep -E 'ERROR|SUMMARY|broken promise|Test unit written' "$log" | head -20 || true
    echo "   full log: $log"
  fi
done
exit "$failed"
