#!/usr/bin/env bash
# Started from any folder, lanesim reads its models from data/ beside it and KTZ.cfg from the
# current folder; with --user-folder, KTZ.cfg from $XDG_CONFIG_HOME/lanivox instead.
source "$(dirname "$0")/lib.sh"
start_xorg
prepare_run
elsewhere="$work/elsewhere"
mkdir -p "$elsewhere" "$work/xdg/lanivox"
write_cfg 1 0 0 7 && mv "$run/KTZ.cfg" "$work/xdg/lanivox/KTZ.cfg"  # 640x480
write_cfg 1 2 1 3 && mv "$run/KTZ.cfg" "$elsewhere/KTZ.cfg"         # 1024x768 at 75 Hz

play_and_quit() {  # the mode the run must switch to
  wait_until 10 mode_is "$1" || fail "mode is $("$X_PROBE" mode), expected $1"
  wait_running
  press Escape
  wait_lanesim_exit 10
  [ "$exit_status" -eq 0 ] || fail "Escape gave status $exit_status"
  wait_until 10 mode_is "$desktop_mode" || fail "desktop mode not restored"
}

(cd "$elsewhere" && exec "$run/lanesim") >"$run/lanesim.out" 2>&1 &
lanesim_pid=$!
play_and_quit 1024x768@75
log "from another folder: its KTZ.cfg, the data beside the program"

(cd "$elsewhere" && XDG_CONFIG_HOME="$work/xdg" exec "$run/lanesim" --user-folder) >"$run/lanesim.out" 2>&1 &
lanesim_pid=$!
play_and_quit 640x480@60
log "--user-folder: the KTZ.cfg in \$XDG_CONFIG_HOME/lanivox"
[ ! -s "$run/lanesim.out" ] || fail "output on a normal run: $(cat "$run/lanesim.out")"
log "PASS"
