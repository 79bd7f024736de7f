#!/usr/bin/env bash
# --windowed and --desktop leave the screen's mode alone: a resizable window of the asked size
# (the picture scaled with it), or the whole desktop at its own mode. No KTZ.cfg is needed and
# config is not run. The cursor is held in the window while it has the focus and free while
# another window has it. A key tapped faster than a tick counts. --stats prints the run's
# figures on exit, and a run whose figures cannot be written ends with status 1.
source "$(dirname "$0")/lib.sh"
start_xorg
prepare_run

geometry() {  # WIDTH HEIGHT X Y of the window titled $1
  local id
  id=$("$X_PROBE" window "$1") || return 1
  eval "$(xdotool getwindowgeometry --shell "$id")"
  echo "$WIDTH $HEIGHT $X $Y"
}
pointer() { eval "$(xdotool getmouselocation --shell)"; echo "$X $Y"; }
inside() {  # is the pointer inside the window's rectangle
  read -r w h x y <<<"$(geometry Lanivox)"
  read -r px py <<<"$(pointer)"
  [ "$px" -ge "$x" ] && [ "$px" -lt $((x + w)) ] && [ "$py" -ge "$y" ] && [ "$py" -lt $((y + h)) ]
}
red_in_window() {
  read -r w h x y <<<"$(geometry Lanivox)"
  colour_count red "$x" "$y" $((x + w)) $((y + h))
}
mode_kept() { mode_is "$desktop_mode" || fail "the mode changed to $("$X_PROBE" mode)"; }

# The window: its size, the mode untouched, the scene drawn in it.
start_lanesim --windowed 800x600 --stats
wait_focused Lanivox
mode_kept
read -r w h _ _ <<<"$(geometry Lanivox)"
[ "$w $h" = "800 600" ] || fail "the window is ${w}x$h, not 800x600"
wait_until 10 eval '[ "$(red_in_window)" -gt 1000 ]' || fail "no pins drawn in the window"
sleep 0.5
red_small=$(red_in_window)

# Held and hidden while focused: a warp out of the window leaves the cursor in it. SDL takes a
# change of focus a moment after X reports it, so the checks after one poll.
warped_in() { xdotool mousemove 5 5; sleep 0.1; inside; }
warped_out() { xdotool mousemove 5 5; sleep 0.1; [ "$(pointer)" = "5 5" ]; }
warped_in || fail "the focused window let the cursor go to $(pointer)"
[ "$("$X_PROBE" cursor)" = hidden ] || fail "the cursor shows while playing"
# Another window takes the focus: the cursor is free; back to lanesim, it is held again.
xmessage -geometry +0+0 -name other other >/dev/null 2>&1 &
other_pid=$!
wait_until 10 window_exists other || fail "no other window"
xdotool windowfocus --sync "$("$X_PROBE" window other)"
wait_until 5 warped_out || fail "the cursor is held with the focus elsewhere: at $(pointer)"
# Passing over lanesim's window, it stays visible.
read -r w h x y <<<"$(geometry Lanivox)"
xdotool mousemove $((x + w / 2)) $((y + h / 2))
sleep 0.3
wait_until 5 eval '[ "$("$X_PROBE" cursor)" = shown ]' || fail "the cursor is hidden over the window with the focus elsewhere"
xdotool windowfocus --sync "$("$X_PROBE" window Lanivox)"
wait_until 5 warped_in || fail "the cursor was not held again on return: at $(pointer)"
[ "$("$X_PROBE" cursor)" = hidden ] || fail "the cursor shows again on return"
kill "$other_pid" 2>/dev/null || true

# A tap, its press and release sent at once, still counts: the spheres show, then hide.
yellow_in_window() {
  read -r w h x y <<<"$(geometry Lanivox)"
  colour_count yellow "$x" "$y" $((x + w)) $((y + h))
}
[ "$(yellow_in_window)" -eq 0 ] || fail "spheres shown before any C"
xdotool key --delay 0 c
wait_until 5 eval '[ "$(yellow_in_window)" -gt 500 ]' || fail "a tap of C did not show the spheres"
xdotool key --delay 0 c
wait_until 5 eval '[ "$(yellow_in_window)" -eq 0 ]' || fail "a second tap of C did not hide them"

# Resized by half again each way, the scene keeps its aspect and grows with the window:
# about 2.25 times the red.
xdotool windowsize "$("$X_PROBE" window Lanivox)" 1200 900
wait_until 5 eval '[ "$(geometry Lanivox | cut -d" " -f1,2)" = "1200 900" ]' || fail "not resized: $(geometry Lanivox)"
sleep 0.5
red_large=$(red_in_window)
log "red: $red_small at 800x600, $red_large at 1200x900"
[ $((red_large * 100)) -ge $((red_small * 200)) ] && [ $((red_large * 100)) -le $((red_small * 250)) ] ||
  fail "red $red_small at 800x600 became $red_large at 1200x900, not about 2.25 times"
mode_kept

press Escape
wait_lanesim_exit 10
[ "$exit_status" -eq 0 ] || fail "Escape gave status $exit_status"
[ ! -e "$run/KTZ.cfg" ] || fail "a KTZ.cfg was written"
grep -Eq '^ticks: [0-9]{4,} run; lateness against the 1 ms deadlines \(ms\): median [0-9.]+, p99 [0-9.]+, p99.9 [0-9.]+, max [0-9.]+$' \
  "$run/lanesim.out" || fail "no tick figures"
grep -Eq '^frames: [1-9][0-9]* drawn in [0-9.]+ s; frames per second: median [0-9.]+, min [0-9.]+$' \
  "$run/lanesim.out" || fail "no frame figures"
grep -v -E '^(ticks|frames): ' "$run/lanesim.out" && fail "more output than the figures"
mode_kept

# Full screen at the desktop's mode: the whole screen, no switch.
start_lanesim --desktop
wait_focused Lanivox
read -r w h _ _ <<<"$(geometry Lanivox)"
[ "$w $h" = "1600 1200" ] || fail "the full-screen window is ${w}x$h, not the desktop's 1600x1200"
wait_until 10 eval '[ "$(colour_count red 0 0 1600 1200)" -gt 1000 ]' || fail "no pins drawn"
mode_kept
press Escape
wait_lanesim_exit 10
[ "$exit_status" -eq 0 ] || fail "Escape gave status $exit_status"
mode_kept
[ ! -s "$run/lanesim.out" ] || fail "output without --stats: $(cat "$run/lanesim.out")"

# --stats with a standard output that takes nothing: the figures are lost, which is said in one
# line, and the run ends with status 1.
(cd "$run" && exec ./lanesim --windowed 640x480 --stats) >/dev/full 2>"$run/lanesim.err" &
lanesim_pid=$!
wait_focused Lanivox
press Escape
wait_lanesim_exit 10
[ "$exit_status" -eq 1 ] || fail "--stats into /dev/full gave status $exit_status: $(cat "$run/lanesim.err")"
[ "$(cat "$run/lanesim.err")" = "lanesim: cannot write to standard output" ] ||
  fail "--stats into /dev/full said: $(cat "$run/lanesim.err")"
mode_kept
log "PASS"
