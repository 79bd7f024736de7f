#!/usr/bin/env bash
# lanesim-snapshot finds a model's textures in the folder that holds it, whatever the current
# folder: run from a folder with no data/ it draws the same picture as from the build folder,
# with nothing on standard error (no texture "drawn untextured").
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

# A model being made, in a folder of its own: drawn with the textures beside it, and without
# them when they are not there (the program's own data/ is not looked in).
mkdir "$work/mine" "$work/bare"
cp "$data/Pin.ms3d" "$data/pin.bmp" "$work/mine/"
cp "$data/Pin.ms3d" "$work/bare/"
(cd "$work/elsewhere" && xvfb "$snapshot" --size 320x240 ../mine/Pin.ms3d "$work/mine.png") 2>"$work/err" ||
  fail "a model of one's own: $(cat "$work/err")"
[ ! -s "$work/err" ] || fail "a model of one's own, standard error: $(cat "$work/err")"
cmp -s "$work/built.png" "$work/mine.png" || fail "a model with its texture beside it draws another picture"
(cd "$work/bare" && xvfb "$snapshot" --size 320x240 Pin.ms3d "$work/bare.png") 2>"$work/err" ||
  fail "a model without its texture: $(cat "$work/err")"
grep -q 'untextured' "$work/err" || fail "a model without its texture beside it said: $(cat "$work/err")"
cmp -s "$work/built.png" "$work/bare.png" && fail "a model without its texture was drawn textured"
echo "lanesim-snapshot's textures from any folder: ok"
