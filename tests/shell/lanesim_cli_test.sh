#!/usr/bin/env bash
# lanesim's command line as a user meets it: --help and --version on stdout with status 0; a
# wrong option is one line on stderr and status 2 before any work (no display is needed, no
# file is written, nothing is looked for). With no display, the run ends at once.
set -u
lanesim=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/here"
cd "$work/here"
out=$work/out err=$work/err
unset DISPLAY WAYLAND_DISPLAY
fail() { echo "FAIL: $*"; exit 1; }

"$lanesim" --help >"$out" 2>"$err"; rc=$?
[ $rc -eq 0 ] || fail "--help exited $rc"
[ ! -s "$err" ] || fail "--help wrote to stderr: $(cat "$err")"
grep -q -- '--windowed \[WxH\]' "$out" || fail "--help does not list --windowed"
grep -q '^Usage: lanesim' "$out" || fail "--help has no usage line"

"$lanesim" --version >"$out" 2>"$err"; rc=$?
[ $rc -eq 0 ] || fail "--version exited $rc"
grep -Eq '^lanesim [0-9]+\.[0-9]+\.[0-9]+$' "$out" || fail "--version printed: $(cat "$out")"

for args in "--bogus" "--windowed 12x" "--windowed 800x600 extra" "--stats=1" "--desktop --windowed" \
            "--players 5" "--game --game-log $work/no-such-folder/games.txt" \
            "--record session.replay --game-log $work/no-such-folder/games.txt"; do
  # shellcheck disable=SC2086
  "$lanesim" $args >"$out" 2>"$err"; rc=$?
  [ $rc -eq 2 ] || fail "'$args' exited $rc"
  [ ! -s "$out" ] || fail "'$args' wrote to stdout"
  [ "$(wc -l <"$err")" -eq 1 ] || fail "'$args' wrote $(wc -l <"$err") lines to stderr: $(cat "$err")"
  grep -q '^lanesim: ' "$err" || fail "'$args' stderr: $(cat "$err")"
done
[ -z "$(ls -A)" ] || fail "files left in the current folder: $(ls -A | tr '\n' ' ')"

# A --user-folder that cannot be made: status 7 before any work, no recording or game log made.
: >"$work/not-a-folder"
XDG_CONFIG_HOME="$work/not-a-folder" "$lanesim" --user-folder --record session.replay --game-log games.txt \
  >"$out" 2>"$err"; rc=$?
[ $rc -eq 7 ] || fail "an unmakeable --user-folder exited $rc: $(cat "$err")"
grep -q '^lanesim: --user-folder: ' "$err" || fail "an unmakeable --user-folder said: $(cat "$err")"
[ -z "$(ls -A)" ] || fail "files left in the current folder: $(ls -A | tr '\n' ' ')"

# No X display at all (nor XDG_RUNTIME_DIR): the window cannot open, which is said and ends the
# run; no other display system is tried, and nothing plays where no one sees it.
env -u XDG_RUNTIME_DIR timeout 30 "$lanesim" --windowed >"$out" 2>"$err"; rc=$?
[ $rc -eq 4 ] || fail "with no display --windowed exited $rc: $(cat "$err")"
grep -q XDG_RUNTIME_DIR "$err" && fail "a library's warning: $(cat "$err")"
# A run that ends before it plays (here at the window) leaves an earlier recording of the name
# it would record to as it was.
printf 'seed 1\ntick 5\n' >earlier.replay
timeout 30 "$lanesim" --windowed --record earlier.replay >"$out" 2>"$err"; rc=$?
[ $rc -eq 4 ] || fail "with no display --windowed --record exited $rc: $(cat "$err")"
[ "$(cat earlier.replay)" = "$(printf 'seed 1\ntick 5')" ] ||
  fail "a run that never played changed the earlier recording: $(head -c 200 earlier.replay)"
echo "lanesim's command line: ok"
