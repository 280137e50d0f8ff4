# The program opens a 640 x 480 window titled "Vextora" showing the two rate
# lines, also where the library finds no sound device, and plays silently
# there; it stops with status 1 naming a missing image; without a sample it
# warns, naming it, and plays on without that sound.

dir=$(make_workdir "$SRC")
HOME="$NO_SOUND_HOME" start_game "$BIN" "$dir"
for _ in $(seq 30); do
   [ "$(window_size)" = "640x480" ] && break
   sleep 0.1
done
[ "$(window_size)" = "640x480" ] || fail "window is $(window_size), not 640x480"
sleep 1.5   # the rate figures are sampled once a second
shot "$dir/start.png"
# "N fps" at (8,8) and "N lps" at (8,16): black glyphs on white cells.
for y in 8 16; do
   white=$(count_colour "$dir/start.png" 8 "$y" 40 8 255 255 255)
   black=$(count_colour "$dir/start.png" 8 "$y" 40 8 0 0 0)
   [ "$white" -gt 100 ] || fail "no white cells of the rate line at y $y ($white)"
   [ "$black" -gt 20 ] || fail "no black glyphs in the rate line at y $y ($black)"
done
# The ticks run at 50 a second: the "lps" line reads about 50.
lps_ok=0
for n in 48 49 50 51 52; do
   shows_text "$dir/start.png" 8 16 "$n lps" && lps_ok=1
done
[ "$lps_ok" = 1 ] || fail "the lps line does not read about 50"
press Return
press Shift_L 0.5
shot "$dir/silent_play.png"
hud_shown "$dir/silent_play.png" || fail "no game in play without a sound device"
[ -e "$SOUND" ] && fail "sound was captured without a sound device"
grep -q "vextora: warning: cannot start the sound" "$dir/stderr.log" ||
   fail "no warning that the sound could not start: $(cat "$dir/stderr.log")"
stop_game

dir=$(make_workdir "$SRC" images/turret.tga images/hud.tga)
(cd "$dir" && "$BIN" >"$dir/out.log" 2>&1)
rc=$?
[ "$rc" = 1 ] || fail "missing images: exit status $rc, not 1"
grep -q "images/turret.tga" "$dir/out.log" || fail "message does not name images/turret.tga: $(cat "$dir/out.log")"
grep -q "images/hud.tga" "$dir/out.log" || fail "message does not name images/hud.tga"
grep -q "$dir" "$dir/out.log" || fail "message does not name the directory"

dir=$(make_workdir "$SRC" sounds/shoot.wav)
start_game "$BIN" "$dir"
grep -q "warning: cannot load $dir/sounds/shoot.wav" "$dir/stderr.log" ||
   fail "no warning naming sounds/shoot.wav: $(cat "$dir/stderr.log")"
press Return
from=$(sound_size)
timeout 10 xdotool keydown --window "$GAME_WIN" Shift_L
sleep 0.8
shot "$dir/fire.png"
timeout 10 xdotool keyup --window "$GAME_WIN" Shift_L
sleep 0.3
bullets_shown "$dir/fire.png" || fail "no bullets on screen while firing without shoot.wav"
silent "$from" "$(sound_size)" || fail "firing without shoot.wav is not silent"
press Escape
press Escape
wait_exit 10
[ "$GAME_RC" = 0 ] || fail "ESC in the menu: exit status $GAME_RC, not 0"
