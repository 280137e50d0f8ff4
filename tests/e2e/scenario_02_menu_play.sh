# The menu with its pulsing highlight and the best scores read from the score
# files; a normal game flown and fired; back to the menu and out.


bar_colour() {  # the colour of menu bar $2 in screenshot $1, right of its text
   pixel "$1" 300 $((218 + 32 * $2))
}
is_grey() { close_colour "$1" "127,127,127" 10; }

dir=$(make_workdir "$SRC")
printf '\x00\x00\x01\x2c' >"$dir/highscore"
start_game "$BIN" "$dir"
sleep 1
shot "$dir/menu1.png"
menu_shown "$dir/menu1.png" || fail "no menu panel"
shows_text "$dir/menu1.png" 176 220 "Normal game" || fail "no 'Normal game' item"
shows_text "$dir/menu1.png" 176 252 "Rocket game" || fail "no 'Rocket game' item"
shows_text "$dir/menu1.png" 176 284 "Exit" || fail "no 'Exit' item"
shows_text "$dir/menu1.png" 176 316 "Last game: 0 (normal)" || fail "no 'Last game' line"
shows_text "$dir/menu1.png" 176 332 "Best normal game: 300" || fail "best normal score not read from highscore"
shows_text "$dir/menu1.png" 176 348 "Best rocket game: 0" || fail "no 'Best rocket game' line"
is_grey "$(bar_colour "$dir/menu1.png" 0)" && fail "the first item is not highlighted"
is_grey "$(bar_colour "$dir/menu1.png" 1)" || fail "the second item is highlighted"
sleep 0.13
shot "$dir/menu2.png"
[ "$(bar_colour "$dir/menu1.png" 0)" != "$(bar_colour "$dir/menu2.png" 0)" ] ||
   fail "the highlight does not pulse"

press Down
shot "$dir/down.png"
is_grey "$(bar_colour "$dir/down.png" 0)" || fail "DOWN left the first item highlighted"
is_grey "$(bar_colour "$dir/down.png" 1)" && fail "DOWN did not highlight the second item"
press Up
shot "$dir/up.png"
is_grey "$(bar_colour "$dir/up.png" 0)" && fail "UP did not highlight the first item again"

# The library's mixer has written to the device since start-up, silence only.
silent 0 "$(sound_size)" || fail "the menu is not silent"
# With a sound device and all the files, start-up warns of nothing.
grep -q "^vextora: " "$dir/stderr.log" && fail "a warning with every device and file: $(cat "$dir/stderr.log")"

press Return
sleep 0.3
shot "$dir/play.png"
hud_shown "$dir/play.png" || fail "ENTER did not start a game: no HUD"
menu_shown "$dir/play.png" && fail "the menu panel is still shown in play"

# Exhaust sparks are white and yellow; nothing else in the world is that bright.
bright() { count_colour "$1" 0 30 640 410 255 255 200 60; }  # below the rate lines
[ "$(bright "$dir/play.png")" -lt 20 ] || fail "bright pixels before any thrust"
from=$(sound_size)
xdotool keydown --window "$GAME_WIN" Up Shift_L
sleep 0.3
soon=$(sound_size)
sleep 0.3
xdotool keydown --window "$GAME_WIN" Left
sleep 0.3
shot "$dir/fly.png"
xdotool keyup --window "$GAME_WIN" Up Shift_L Left
[ "$(bright "$dir/fly.png")" -gt 20 ] || fail "no exhaust sparks while thrusting"
bullets_shown "$dir/fly.png" || fail "no bullets on screen while firing"
# The shot is heard within 0.3 seconds of the press, and it is the shot
# sample's waveform, which the check tells from any other of the samples.
heard "$SRC/sounds/shoot.wav" "$from" "$soon" || fail "the first shot was not heard at once as the shot sample"
# Status 1 is "not this sample"; anything else (2: cannot read) is a fault.
heard "$SRC/sounds/enemyshoot.wav" "$from" "$soon" 2>/dev/null
rc=$?
[ "$rc" = 1 ] || fail "the enemy's shot sample check gave status $rc, not 1 (not heard)"

press Escape
shot "$dir/back.png"
menu_shown "$dir/back.png" || fail "ESC did not return to the menu"
[ -e "$dir/highscore" ] && [ "$(od -An -tx1 "$dir/highscore" | tr -d ' ')" = "0000012c" ] ||
   fail "leaving a game changed the score file"
press Escape
wait_exit 10
[ "$GAME_RC" = 0 ] || fail "ESC in the menu: exit status $GAME_RC, not 0"
