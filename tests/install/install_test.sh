#!/usr/bin/env bash
# `cmake --install` into a prefix of its own, then the installed programs run from a folder
# that holds nothing of theirs: lanesim-replay --png and lanesim-snapshot draw what the build's
# own draw; lanesim plays (under Xvfb) by the launcher's command line in the per-user folder,
# and in a window by the launcher's action, and config, with nothing on standard error; the launcher's first start
# runs the installed config in the per-user folder; the launcher and the metainfo pass
# their validators; the icon is there at every size.
set -uo pipefail
build=$1
app_id=$2
for tool in xvfb-run xdotool xprop desktop-file-validate appstreamcli python3; do
  command -v "$tool" >/dev/null || { echo "SKIP: needs $tool"; exit 77; }
done
work=$(mktemp -d /tmp/lanivox-install.XXXXXX)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
prefix="$work/prefix"
cmake --install "$build" --prefix "$prefix" >"$work/install.log" || fail "install: $(tail -5 "$work/install.log")"

for file in bin/lanesim bin/lanesim-replay bin/lanesim-inspect bin/lanesim-snapshot bin/lanesim-soak \
  bin/lanesim-score bin/lanesim-lab \
  bin/lanesim-tick-probe libexec/lanivox/config share/lanivox/data/Pin.ms3d share/lanivox/data/lane.bmp \
  share/applications/$app_id.desktop share/metainfo/$app_id.metainfo.xml; do
  [ -e "$prefix/$file" ] || fail "not installed: $file"
done
[ ! -e "$prefix/bin/config" ] || fail "config is on the PATH"
for size in 48 64 128 256; do
  icon="$prefix/share/icons/hicolor/${size}x$size/apps/$app_id.png"
  [ -f "$icon" ] || fail "no ${size}px icon"
  got=$(python3 -c 'import struct,sys; d=open(sys.argv[1],"rb").read(24); print(*struct.unpack(">II", d[16:24]))' "$icon")
  [ "$got" = "$size $size" ] || fail "the ${size}px icon is $got"
done
desktop-file-validate "$prefix/share/applications/$app_id.desktop" || fail "desktop-file-validate"
appstreamcli validate --no-net "$prefix/share/metainfo/$app_id.metainfo.xml" || fail "appstreamcli validate"
grep -qx "Icon=$app_id" "$prefix/share/applications/$app_id.desktop" || fail "the launcher names another icon"

elsewhere="$work/elsewhere"
mkdir -p "$elsewhere"
cd "$elsewhere" || exit 1
printf 'seed 1\ntick 5\ndump\nclick left\ntick 900\ndump\n' >"$work/throw.replay"
xvfb() { xvfb-run -a -s "-screen 0 1024x768x24" "$@"; }
xvfb "$prefix/bin/lanesim-replay" --png "$work/installed" "$work/throw.replay" >"$work/installed.json" 2>"$work/err" ||
  fail "installed lanesim-replay --png: $(cat "$work/err")"
(cd "$build" && xvfb ./lanesim-replay --png "$work/built" "$work/throw.replay") >"$work/built.json" 2>&1 ||
  fail "the build's lanesim-replay --png"
cmp -s "$work/installed.json" "$work/built.json" || fail "the installed replay prints other JSON"
for picture in dump-0001.png dump-0002.png; do
  [ -s "$work/installed/$picture" ] || fail "installed lanesim-replay drew no $picture"
  cmp -s "$work/installed/$picture" "$work/built/$picture" || fail "the installed $picture differs from the build's"
done

# lanesim-snapshot: the model's textures from the installed data folder, the build's picture.
xvfb "$prefix/bin/lanesim-snapshot" "$prefix/share/lanivox/data/Pin.ms3d" "$work/pin-installed.png" 2>"$work/err" ||
  fail "installed lanesim-snapshot: $(cat "$work/err")"
[ ! -s "$work/err" ] || fail "installed lanesim-snapshot wrote to stderr: $(cat "$work/err")"
(cd "$build" && xvfb ./lanesim-snapshot data/Pin.ms3d "$work/pin-built.png") >/dev/null 2>&1 ||
  fail "the build's lanesim-snapshot"
cmp -s "$work/pin-installed.png" "$work/pin-built.png" || fail "the installed lanesim-snapshot draws another picture"

# lanesim: the launcher's command (KTZ.cfg already in the user folder: the screen's own mode),
# then its windowed action with a user folder yet to be made. Escape ends each.
exec_line=$(sed -n 's/^Exec=//p' "$prefix/share/applications/$app_id.desktop" | head -1)
window_line=$(sed -n '/^\[Desktop Action windowed\]/,/^\[/s/^Exec=//p' "$prefix/share/applications/$app_id.desktop")
[ "$exec_line" = "lanesim --user-folder" ] || fail "launcher Exec is '$exec_line'"
[ -n "$window_line" ] || fail "no windowed action"
grep -qx 'Exec=lanesim --user-folder --desktop' "$prefix/share/applications/$app_id.desktop" || fail "no desktop-mode action"
mkdir -p "$work/xdg1/lanivox"
python3 -c 'import struct,sys; sys.stdout.buffer.write(struct.pack("<Biii", 1, 2, 1, 7))' >"$work/xdg1/lanivox/KTZ.cfg"
play() {  # XDG_CONFIG_HOME, then the command line
  local xdg=$1; shift
  # shellcheck disable=SC2016
  env -u XDG_RUNTIME_DIR XDG_CONFIG_HOME="$xdg" PATH="$prefix/bin:$PATH" xvfb-run -a -s "-screen 0 1024x768x24" bash -c '
    "$@" --stats >"'"$work"'/lanesim.out" 2>"'"$work"'/lanesim.err" & pid=$!
    id=$(xdotool search --sync --onlyvisible --name "^Lanivox$" | head -1)
    xprop -id "$id" WM_CLASS >"'"$work"'/wm_class"
    sleep 1
    xdotool key Escape
    wait $pid' play "$@"
}
# shellcheck disable=SC2086
play "$work/xdg1" $exec_line || fail "the launcher's lanesim ended with $?: $(cat "$work/lanesim.err")"
[ ! -s "$work/lanesim.err" ] || fail "lanesim wrote to stderr: $(cat "$work/lanesim.err")"
grep -q '^ticks: ' "$work/lanesim.out" || fail "lanesim did not run: $(cat "$work/lanesim.out")"
# The desktop ties the window to the launcher (and its icon) by its class.
wm_class=$(sed -n 's/^StartupWMClass=//p' "$prefix/share/applications/$app_id.desktop")
grep -q "\"$wm_class\"\$" "$work/wm_class" || fail "the window's class is not the launcher's '$wm_class': $(cat "$work/wm_class")"
# shellcheck disable=SC2086
play "$work/xdg2" $window_line || fail "the windowed lanesim ended with $?: $(cat "$work/lanesim.err")"
[ ! -s "$work/lanesim.err" ] || fail "windowed lanesim wrote to stderr: $(cat "$work/lanesim.err")"
[ "$(stat -c %a "$work/xdg2/lanivox")" = 700 ] || fail "the user folder was not made for the owner only"
[ -z "$(ls -A "$elsewhere")" ] || fail "files left in the current folder: $(ls -A "$elsewhere")"

# The launcher's first start: no KTZ.cfg yet, in a user folder yet to be made, so lanesim starts
# the installed config there and waits for it; SIGTERM then ends both.
# shellcheck disable=SC2016
env -u XDG_RUNTIME_DIR XDG_CONFIG_HOME="$work/xdg3" PATH="$prefix/bin:$PATH" xvfb-run -a -s "-screen 0 1024x768x24" bash -c '
  $1 >/dev/null 2>"$2" & pid=$!
  id=$(xdotool search --sync --onlyvisible --name "^KTZConfig$" | head -1)
  config=$(xdotool getwindowpid "$id")
  { readlink "/proc/$config/exe"; readlink "/proc/$config/cwd"; } >"$3"
  kill -TERM $pid
  wait $pid || exit $?
  for _ in $(seq 50); do kill -0 "$config" 2>/dev/null || exit 0; sleep 0.1; done
  exit 9' first "$exec_line" "$work/first.err" "$work/first.config"
status=$?
[ $status -eq 0 ] || fail "the first start ended with $status (9: config outlived it): $(cat "$work/first.err")"
[ "$(sed -n 1p "$work/first.config")" = "$(realpath "$prefix/libexec/lanivox/config")" ] ||
  fail "the first start ran another config: $(cat "$work/first.config")"
[ "$(sed -n 2p "$work/first.config")" = "$work/xdg3/lanivox" ] ||
  fail "config did not run in the user folder: $(cat "$work/first.config")"

"$prefix/libexec/lanivox/config" --version | grep -q '^config ' || fail "installed config --version"
# The dialog, cancelled, with no XDG_RUNTIME_DIR either: quiet too, and nothing written.
# shellcheck disable=SC2016
env -u XDG_RUNTIME_DIR xvfb-run -a -s "-screen 0 1024x768x24" bash -c '
  "$1" >/dev/null 2>"$2" & pid=$!
  xdotool search --sync --onlyvisible --name "^KTZConfig$" >/dev/null
  sleep 0.5
  xdotool key Escape
  wait $pid' config "$prefix/libexec/lanivox/config" "$work/config.err" || fail "config ended with $?"
[ ! -s "$work/config.err" ] || fail "config wrote to stderr: $(cat "$work/config.err")"
[ -z "$(ls -A "$elsewhere")" ] || fail "config left files: $(ls -A "$elsewhere")"
echo "installed tree: ok"
