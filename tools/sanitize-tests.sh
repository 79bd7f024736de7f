#!/usr/bin/env bash
# Builds the headless unit suites under AddressSanitizer with UndefinedBehaviorSanitizer
# (build-asan/) and the threaded tests under ThreadSanitizer (build-tsan/), and runs them.
# Any sanitizer report aborts its test program (-fno-sanitize-recover=all), so this fails on it.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
jobs=$(nproc)

export ASAN_OPTIONS=halt_on_error=1:detect_leaks=1:abort_on_error=0
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
export TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1

# Suites without a display, GL or Qt, by the path of their program in the build folder.
asan_tests=(
  tests/common/common_tests
  tests/cli/cli_tests
  tests/math/math_tests
  tests/physics/physics_tests
  tests/game/game_tests
  tests/text/text_tests
  tests/hud/hud_tests
  tests/app/app_core_tests
  tests/replay/replay_tests
  tests/script/script_tests
  tests/recording/recording_tests
  tests/model/model_format_tests
  tests/faults/ktz_cfg_faults_tests
  tests/tools/tool_command_line_tests
  tests/fuzz/fuzz_regression_tests
  tests/shell/shell_tests
  tests/lab/lab_tests
  tests/process/process_tests
  tests/soak/soak_tests
  tests/locations/locations_tests
)
tsan_tests=(
  tests/threads/control_state_threads_tests
  tests/recording/recording_tests
  tests/shell/shell_tests
  tests/lab/lab_tests
)

run_suite() {  # folder sanitizer test...
  local folder=$1 sanitize=$2
  shift 2
  echo "== sanitizers: $sanitize in $folder"
  # -O1 and line tables only: what the sanitizers need for speed and stacks, and quick to build.
  cmake -S "$root" -B "$root/$folder" -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g1" \
    -DCMAKE_C_FLAGS_DEBUG="-O1 -g1" -DLANIVOX_SANITIZE="$sanitize" >/dev/null
  local targets=()
  for t in "$@"; do targets+=("$(basename "$t")"); done
  cmake --build "$root/$folder" -j "$jobs" --target "${targets[@]}"
  for t in "$@"; do
    echo "-- $t"
    # The suites look for their data relative to the build folder, as under CTest.
    (cd "$root/$folder/$(dirname "$t")" && "./$(basename "$t")" --gtest_brief=1)
  done
}

run_suite build-asan address,undefined "${asan_tests[@]}"
run_suite build-tsan thread "${tsan_tests[@]}"

# The whole program under ThreadSanitizer: a game of throws, steering and re-racks by real
# mouse and keys, and a recorded one, on a private X server (needs root and Xorg, like the
# other end-to-end tests).
echo "== sanitizers: thread, lanesim end to end"
cmake --build "$root/build-tsan" -j "$jobs" --target lanesim lanesim-replay x_probe make_e2e_data fonts
# A second try covers a timing miss of the slowed program; a race report fails at once.
set +e
e2e_out=$(ctest --test-dir "$root/build-tsan" -R '^e2e_(throw|record)$' --output-on-failure --repeat until-pass:2 2>&1)
e2e_status=$?
set -e
echo "$e2e_out"
if grep -q "ThreadSanitizer" <<<"$e2e_out"; then
  echo "== sanitizers: ThreadSanitizer reported on lanesim"
  exit 1
fi
[ "$e2e_status" -eq 0 ]
echo "== sanitizers: no reports"
