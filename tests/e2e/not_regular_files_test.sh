#!/usr/bin/env bash
# Things that are not files where lanesim reads one: a FIFO as a texture, as the overlay's font
# and as KTZ.cfg. None is waited on: the game starts and plays (the texture's material
# untextured, no overlay, KTZ.cfg read as damaged, so the default 1024x768), standard error names
# the texture, its full path and why, and Escape ends it with status 0.
source "$(dirname "$0")/lib.sh"
prepare_real_run
start_xorg
rm "$run/data/ball.bmp" "$run/data/font.json"
mkfifo "$run/data/ball.bmp" "$run/data/font.json" "$run/KTZ.cfg"
printf '#!/bin/sh\ntouch "%s/config-ran"\n' "$run" >"$run/config"
chmod +x "$run/config"
start_lanesim
wait_focused Lanivox
pins="150 100 650 520"
# shellcheck disable=SC2086
wait_until 10 eval '[ "$(colour_count white $pins)" -gt 20000 ]' || fail "no pins: $("$X_PROBE" colours $pins)"
mode_is "1024x768@75" || fail "mode is $("$X_PROBE" mode), not the default 1024x768@75"
[ -e "$run/config-ran" ] && fail "a KTZ.cfg that is a FIFO counts as there: config must not run"
press Escape
wait_lanesim_exit 10
[ "$exit_status" -eq 0 ] || fail "Escape gave status $exit_status"
expected="texture \"ball.bmp\": cannot load $run/data/ball.bmp: a FIFO, not a regular file; drawn untextured"
grep -qxF "$expected" "$run/lanesim.out" || fail "standard error does not say: $expected"
grep -q "font.json: cannot open: a FIFO, not a regular file" "$run/lanesim.out" ||
  fail "standard error does not say that the font is a FIFO"
[ -p "$run/KTZ.cfg" ] || fail "KTZ.cfg is no longer the FIFO"
log "PASS"
