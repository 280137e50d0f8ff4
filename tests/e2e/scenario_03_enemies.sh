# A whole session from a directory without score files: a normal game in
# which enemies come into view, flown and fired for a few seconds, left with
# ESC; then an idle rocket game, which ends by itself: the rockets home in and take every life, the menu returns and
# "rocketscore" holds the score.

dir=$(make_workdir "$SRC")
start_game "$BIN" "$dir"
press Return
# Drones are bright green; nothing in the background of a ship heading along
# +x comes near that green.
wait_for_colour 20 150 255 40 6 40 || fail "no enemy came into view in a normal game"
timeout 10 xdotool keydown --window "$GAME_WIN" Shift_L Left Up
sleep 1.2
timeout 10 xdotool keyup --window "$GAME_WIN" Left Up
sleep 1.5
shot "$dir/normal.png"   # a normal game in full flight
timeout 10 xdotool keyup --window "$GAME_WIN" Shift_L
press Escape
sleep 0.3
[ -e "$dir/highscore" ] && fail "leaving the normal game wrote highscore"

press Down      # "Rocket game"
press Return
sleep 0.5
shot "$dir/rocket.png"
hud_shown "$dir/rocket.png" || fail "the rocket game did not start"
# Two spare ships and the one in play: three rocket hits end the game.
for _ in $(seq 120); do
   [ -e "$dir/rocketscore" ] && break
   sleep 0.5
done
[ -e "$dir/rocketscore" ] || fail "the idle rocket game did not end"
sleep 0.5
shot "$dir/over.png"
menu_shown "$dir/over.png" || fail "the menu did not return after the rocket game"
[ "$(stat -c %s "$dir/rocketscore")" = 4 ] || fail "rocketscore is not four bytes"
score=$(( 0x$(od -An -tx1 "$dir/rocketscore" | tr -d ' \n') ))
[ "$score" -gt 0 ] || fail "rocketscore holds $score"
shows_text "$dir/over.png" 176 316 "Last game: $score (rocket)" ||
   fail "the menu's last game line does not show $score"
shows_text "$dir/over.png" 176 348 "Best rocket game: $score" ||
   fail "the menu's best rocket line does not show $score"
[ -e "$dir/highscore" ] && fail "the rocket game wrote highscore"
press Escape
wait_exit 10
[ "$GAME_RC" = 0 ] || fail "ESC in the menu: exit status $GAME_RC, not 0"
