#!/usr/bin/env bash
# lanesim-snapshot finds the textures where lanesim finds them, in data/ beside the program,
# whatever the current folder: run from a folder with no data/ it draws the same picture as from
# the build folder, with nothing on standard error (no texture "drawn untextured").
set -u
snapshot=$1
data=$2
command -v xvfb-run >/dev/null || { echo "SKIP: needs xvfb-run"; exit 77; }
work=$(mktemp -d /tmp/lanivox-snapshot.XXXXXX)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
xvfb() { xvfb-run -a -s "-screen 0 1024x768x24" "$@"; }

(cd "$data/.." && xvfb "$snapshot" --size 320x240 data/Pin.ms3d "$work/built.png") 2>"$work/err" ||
  fail "from the build folder: $(cat "$work/err")"
[ ! -s "$work/err" ] || fail "from the build folder, standard error: $(cat "$work/err")"
mkdir "$work/elsewhere"
(cd "$work/elsewhere" && xvfb "$snapshot" --size 320x240 "$data/Pin.ms3d" "$work/elsewhere.png") 2>"$work/err" ||
  fail "from another folder: $(cat "$work/err")"
[ ! -s "$work/err" ] || fail "from another folder, standard error: $(cat "$work/err")"
cmp -s "$work/built.png" "$work/elsewhere.png" || fail "from another folder it draws another picture"
[ -z "$(ls -A "$work/elsewhere")" ] || fail "files left in the current folder: $(ls -A "$work/elsewhere")"
echo "lanesim-snapshot's textures from any folder: ok"
