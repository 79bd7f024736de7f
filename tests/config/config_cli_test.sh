#!/usr/bin/env bash
# config's command line, with no display: --help and --version on stdout with status 0; a
# wrong option or a Qt option without its value is one line on stderr and status 2, before Qt
# starts (which would need the display).
set -u
config=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
unset DISPLAY WAYLAND_DISPLAY
fail() { echo "FAIL: $*"; exit 1; }

"$config" --help >out 2>err; rc=$?
[ $rc -eq 0 ] && [ ! -s err ] || fail "--help: status $rc, stderr $(cat err)"
grep -q '^Usage: config' out && grep -q -- '--version' out || fail "--help printed: $(cat out)"
"$config" --version >out 2>err; rc=$?
[ $rc -eq 0 ] && grep -Eq '^config [0-9]+\.[0-9]+\.[0-9]+$' out || fail "--version: status $rc, $(cat out)"
for args in "--bogus" "-platform" "extra" "--style"; do
  # shellcheck disable=SC2086
  "$config" $args >out 2>err; rc=$?
  [ $rc -eq 2 ] || fail "'$args' exited $rc: $(cat err)"
  [ ! -s out ] && [ "$(wc -l <err)" -eq 1 ] && grep -q '^config: ' err || fail "'$args': $(cat out) / $(cat err)"
done
"$config" --bogus 2>err
[ "$(cat err)" = "config: unknown option '--bogus' (see --help)" ] || fail "--bogus said: $(cat err)"
"$config" extra 2>err
[ "$(cat err)" = "config: unexpected argument 'extra' (see --help)" ] || fail "extra said: $(cat err)"
[ ! -e KTZ.cfg ] || fail "a KTZ.cfg was written"
echo "config's command line: ok"
