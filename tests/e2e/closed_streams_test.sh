#!/usr/bin/env bash
# lanesim started with standard input, output or error closed, as launchers and detaching
# wrappers start programs: the mode guardian still puts the desktop's mode back after SIGKILL,
# and a failed window still ends with its own status (4), not with a signal.
source "$(dirname "$0")/lib.sh"
start_xorg
prepare_run
write_cfg 1 2 1 3  # 1024x768, 75 Hz

# The shell's redirections that close them.
for closed in "<&-" ">&-" "<&- >&- 2>&-" ">&- 2>&-"; do
  log "closed: $closed"
  eval "(cd \"\$run\" && exec ./lanesim $closed) &"
  lanesim_pid=$!
  wait_until 10 mode_is 1024x768@75 || fail "$closed: mode is $("$X_PROBE" mode), expected 1024x768@75"
  wait_running
  kill -KILL "$lanesim_pid"
  wait_lanesim_exit 10
  [ "$exit_status" -eq 137 ] || fail "$closed: SIGKILL gave status $exit_status"
  wait_until 5 mode_is "$desktop_mode" || fail "$closed: after SIGKILL the mode is $("$X_PROBE" mode)"
done

# With no display the window fails and its box cannot be shown: the words go to standard error,
# wherever that leads, and the status is the window's.
no_display() { (cd "$run" && eval "exec env -u DISPLAY ./lanesim ${1:-}"); }  # [redirections]
# Standard error a pipe whose reader has gone.
unread_pipe() {
  (cd "$run" && exec env -u DISPLAY python3 -c \
    'import os, sys; r, w = os.pipe(); os.close(r); os.dup2(w, 2); os.execv("./lanesim", ["./lanesim"])')
}
window_failure_case() {  # description, then the command
  local description=$1 status=0
  shift
  "$@" || status=$?
  [ "$status" -eq 4 ] || fail "$description: a failed window gave status $status, expected 4"
  log "$description: status 4"
}
window_failure_case "nothing closed" no_display
window_failure_case "standard error closed" no_display "2>&-"
window_failure_case "standard output and error closed" no_display ">&- 2>&-"
window_failure_case "standard error a pipe nobody reads" unread_pipe
words=$(no_display "2>&1 >/dev/null" || true)
grep -qx "SHUTDOWN ERROR: AHH... It blew up creating the window!" <<<"$words" ||
  fail "the failed window's words are not on standard error"
log "PASS"
