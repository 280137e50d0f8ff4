#!/bin/bash
# Executed on its own (with run.sh's arguments), it makes the set-up itself.
[ "${E2E_READY:-}" = "$$" ] || . "$(dirname "$(readlink -f "$0")")/lib.sh" --alone "$0" "$@"
# The program opens a 640 x 480 window titled "Vextora" showing the two rate
# lines, also where the library finds no sound device, and plays silently
# there; it stops with status 1 naming a missing image; without a sample it
# warns, naming it, and plays on without that sound.

dir=$(make_workdir "$SRC")
HOME="$NO_SOUND_HOME" start_game "$BIN" "$dir"
is_640x480() { [ "$(window_size)" = "640x480" ]; }
wait_until 10 is_640x480 || fail "window is $(window_size), not 640x480"
# The ticks run at 50 a second: the "lps" line reads about 50 (the figures
# are sampled once a second; each sample takes two seconds).
check_tick_rate "$dir/start.png"
# "N fps" at (8,8) and "N lps" at (8,16): black glyphs on white cells.
for y in 8 16; do
   white=$(count_colour "$dir/start.png" 8 "$y" 40 8 255 255 255) || fail "cannot count white at y $y"
   black=$(count_colour "$dir/start.png" 8 "$y" 40 8 0 0 0) || fail "cannot count black at y $y"
   [ "$white" -gt 100 ] || fail "no white cells of the rate line at y $y ($white)"
   [ "$black" -gt 20 ] || fail "no black glyphs in the rate line at y $y ($black)"
done
start_normal_game "$dir/silent_play.png" "no game in play without a sound device"
press Shift_L 0.5
shot "$dir/silent_play.png"
hud_shown "$dir/silent_play.png" || fail "no game in play without a sound device"
[ -e "$SOUND" ] && fail "sound was captured without a sound device"
grep -q "vextora: warning: cannot start the sound" "$dir/stderr.log" ||
   fail "no warning that the sound could not start: $(cat "$dir/stderr.log")"
# Ended through the menu, not by a signal (see cleanup in lib.sh).
leave_normal_game "$dir/back.png"
press_to_quit Escape
[ "$GAME_RC" = 0 ] || fail "ESC in the menu without a sound device: exit status $GAME_RC, not 0"

dir=$(make_workdir "$SRC" images/turret.tga images/hud.tga)
(cd "$dir" && timeout 60 "$BIN" >"$dir/out.log" 2>&1)
rc=$?
[ "$rc" = 1 ] || fail "missing images: exit status $rc, not 1: $(cat "$dir/out.log")"
grep -q "images/turret.tga" "$dir/out.log" || fail "message does not name images/turret.tga: $(cat "$dir/out.log")"
grep -q "images/hud.tga" "$dir/out.log" || fail "message does not name images/hud.tga"
grep -q "$dir" "$dir/out.log" || fail "message does not name the directory"

dir=$(make_workdir "$SRC" sounds/shoot.wav)
start_game "$BIN" "$dir"
grep -q "warning: cannot load $dir/sounds/shoot.wav" "$dir/stderr.log" ||
   fail "no warning naming sounds/shoot.wav: $(cat "$dir/stderr.log")"
start_normal_game "$dir/play.png"
from=$(sound_size) || fail "cannot read the size of the sound capture"
key_down Shift_L
wait_shot "$dir/fire.png" 60 bullets_shown || fail "no bullets on screen while firing without shoot.wav"
key_up Shift_L
# The mixer writes its output as fast as it can (the null device keeps no
# time): once it has written a fifth of a second more after the frame with
# the bullets, the shots fired before that frame would be in the capture.
wait_until 60 sound_written "$(sound_size)" 5 || fail "the sound output stopped while firing without shoot.wav"
fired_quietly "$from" "$(sound_size)" || fail "firing without shoot.wav is not silent"
leave_normal_game "$dir/back.png"
press_to_quit Escape
[ "$GAME_RC" = 0 ] || fail "ESC in the menu: exit status $GAME_RC, not 0"
