#!/usr/bin/env bash
# No KTZ.cfg: lanesim starts the real config tool and shows nothing until it closes; the preset
# picked there (Compatibility: 640x480, the display's own rate) is the mode lanesim opens in.
# Then Cancel: nothing is written and lanesim opens in its defaults, 1024x768 at 75 Hz; a
# KTZ.cfg beside the program but not in the current folder counts for nothing, while its data
# and config are found beside it.
source "$(dirname "$0")/lib.sh"
[ -n "${CONFIG_TOOL:-}" ] && [ -x "$CONFIG_TOOL" ] || { echo "SKIP: config is not part of this build"; exit 77; }
start_xorg
prepare_run
cp "$CONFIG_TOOL" "$run/config"
start_lanesim
wait_until 15 window_exists KTZConfig || fail "the config dialog did not appear"
sleep 0.5
window_exists Lanivox && fail "the Lanivox window opened while config runs"
mode_is "$desktop_mode" || fail "mode changed while config runs"
[ -e "$run/KTZ.cfg" ] && fail "KTZ.cfg exists before OK"

# The dialog's fixed layout: Compatibility at (10, 240) 83x26, OK at (75, 292) 75x23.
dialog=$("$X_PROBE" window KTZConfig)
xdotool mousemove --window "$dialog" 50 253 click 1
sleep 0.3
xdotool mousemove --window "$dialog" 112 303 click 1
wait_until 15 mode_is 640x480@60 || fail "mode is $("$X_PROBE" mode), expected 640x480@60 from the preset"
[ -e "$run/KTZ.cfg" ] || fail "config wrote no KTZ.cfg"
wait_running
press Escape
wait_lanesim_exit 10
[ "$exit_status" -eq 0 ] || fail "Escape gave status $exit_status"
wait_until 10 mode_is "$desktop_mode" || fail "desktop mode not restored after Escape"

log "Cancel, with a KTZ.cfg only beside the program"
rm "$run/KTZ.cfg"
# The program with its data and config in a folder of its own, started from another.
mkdir -p "$run/bin"
mv "$run/lanesim" "$run/data" "$run/config" "$run/bin/"
write_cfg 1 0 0 7 && mv "$run/KTZ.cfg" "$run/bin/KTZ.cfg"  # 640x480: must not be used
(cd "$run" && exec ./bin/lanesim) >"$run/lanesim.out" 2>&1 &
lanesim_pid=$!
wait_until 15 window_exists KTZConfig || fail "config did not start: the file beside the program was taken"
sleep 0.5
dialog=$("$X_PROBE" window KTZConfig)
xdotool mousemove --window "$dialog" 193 303 click 1  # Cancel at (156, 292) 75x23
wait_until 15 mode_is 1024x768@75 || fail "mode is $("$X_PROBE" mode) after Cancel, expected 1024x768@75"
[ -e "$run/KTZ.cfg" ] && fail "Cancel wrote a KTZ.cfg"
wait_running
press Escape
wait_lanesim_exit 10
[ "$exit_status" -eq 0 ] || fail "Escape gave status $exit_status"
log "PASS"
