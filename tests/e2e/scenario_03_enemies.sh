#!/bin/bash
# Executed on its own (with run.sh's arguments), it makes the set-up itself.
[ "${E2E_READY:-}" = "$$" ] || . "$(dirname "$(readlink -f "$0")")/lib.sh" --alone "$0" "$@"
# A whole session from a directory without score files: a normal game in
# which enemies come into view, flown and fired for a few seconds, left with
# ESC; then an idle rocket game, which ends by itself: the rockets home in
# and take every life, the menu returns and "rocketscore" holds the score.

dir=$(make_workdir "$SRC")
start_game "$BIN" "$dir"
start_normal_game "$dir/play.png"
# Drones are bright green; nothing in the background of a ship heading along
# +x comes near that green. A game that has ended by itself meanwhile (the
# menu back) is followed by a new one.
enemy_in_view() {
   colour_shown "$1" 150 255 40 6 40 && return 0
   menu_shown "$1" && start_normal_game "$1"
   return 1
}
wait_shot "$dir/enemy.png" 120 enemy_in_view || fail "no enemy came into view in a normal game"
key_down Shift_L Left Up
sleep 1.2
key_up Left Up
sleep 1.5
shot "$dir/normal.png"   # a normal game in full flight
key_up Shift_L
leave_normal_game "$dir/left.png"

before_rocket=$(file_state "$dir/highscore") || fail "cannot read the state of highscore"
press_until Down "$dir/rocket_item.png" item_selected 1 || fail "DOWN did not select 'Rocket game'"
press_until Return "$dir/rocket.png" hud_shown || fail "the rocket game did not start"
# Two spare ships and the one in play: three rocket hits end the game.
wait_until 300 test -e "$dir/rocketscore" || fail "the idle rocket game did not end"
wait_shot "$dir/over.png" 60 menu_shown || fail "the menu did not return after the rocket game"
score_in "$dir/rocketscore"
score=$SCORE
[ "$score" -gt 0 ] || fail "rocketscore holds $score"
shows_text "$dir/over.png" 176 316 "Last game: $score (rocket)" ||
   fail "the menu's last game line does not show $score"
shows_text "$dir/over.png" 176 348 "Best rocket game: $score" ||
   fail "the menu's best rocket line does not show $score"
[ "$(file_state "$dir/highscore")" = "$before_rocket" ] || fail "the rocket game wrote highscore"
press_to_quit Escape
[ "$GAME_RC" = 0 ] || fail "ESC in the menu: exit status $GAME_RC, not 0"
