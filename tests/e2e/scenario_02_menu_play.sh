#!/bin/bash
# Executed on its own (with run.sh's arguments), it makes the set-up itself.
[ "${E2E_READY:-}" = "$$" ] || . "$(dirname "$(readlink -f "$0")")/lib.sh" --alone "$0" "$@"
# The menu with its pulsing highlight and the best scores read from the score
# files; a normal game flown and fired; back to the menu and out.

dir=$(make_workdir "$SRC")
printf '\x00\x00\x01\x2c' >"$dir/highscore" || fail "cannot write highscore"
start_game "$BIN" "$dir"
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
# The highlight's colour changes every tick: a later frame shows another.
pulsed() { [ "$(bar_colour "$dir/menu1.png" 0)" != "$(bar_colour "$1" 0)" ]; }
wait_shot "$dir/menu2.png" 30 pulsed || fail "the highlight does not pulse"

press_until Down "$dir/down.png" item_selected 1 || fail "DOWN did not highlight the second item alone"
is_grey "$(bar_colour "$dir/down.png" 0)" || fail "DOWN left the first item highlighted"
is_grey "$(bar_colour "$dir/down.png" 1)" && fail "DOWN did not highlight the second item"
press_until Up "$dir/up.png" item_selected 0 || fail "UP did not highlight the first item alone"
is_grey "$(bar_colour "$dir/up.png" 0)" && fail "UP did not highlight the first item again"

# The library's mixer has written to the device since start-up, silence only.
wait_until 60 sound_written 0 10 || fail "the sound output does not run in the menu"
silent 0 "$(sound_size)" || fail "the menu is not silent"
# With a sound device and all the files, start-up warns of nothing.
logged "$dir/stderr.log" "^vextora: " && fail "a warning with every device and file: $(cat "$dir/stderr.log")"

start_normal_game "$dir/play.png"
menu_shown "$dir/play.png" && fail "the menu panel is still shown in play"

# Exhaust sparks are white and yellow; nothing else in the world is that
# bright. The menu's own sparks live on for half a second into the game.
bright() { count_colour "$1" 0 30 640 410 255 255 200 60; }  # below the rate lines
dark() { [ "$(bright "$1")" -lt 20 ]; }
wait_shot "$dir/play.png" 60 dark || fail "bright pixels before any thrust"
from=$(sound_size) || fail "cannot read the size of the sound capture"
key_down Up Shift_L
# The shot is the first sound after the press, and it is the shot sample's
# waveform, which the check tells from any other of the samples.
wait_until 60 sound_started "$from" || fail "nothing was heard after the fire key went down"
soon=$(sound_size) || fail "cannot read the size of the sound capture"
key_down Left
flying() { [ "$(bright "$1")" -gt 20 ] && bullets_shown "$1"; }
flown=0
wait_shot "$dir/fly.png" 60 flying && flown=1
key_up Up Shift_L Left
if [ "$flown" = 0 ]; then
   [ "$(bright "$dir/fly.png")" -gt 20 ] || fail "no exhaust sparks while thrusting"
   fail "no bullets on screen while firing"
fi
heard "$SRC/sounds/shoot.wav" "$from" "$soon" || fail "the first sound after the fire key is not the shot sample"
# Status 1 is "not this sample"; anything else (2: cannot read) is a fault.
heard -q "$SRC/sounds/enemyshoot.wav" "$from" "$soon"
rc=$?
[ "$rc" = 1 ] || fail "the enemy's shot sample check gave status $rc, not 1 (not heard)"

leave_normal_game "$dir/back.png"
if [ "$GAME_ENDED_BY_ITSELF" = 0 ]; then
   [ -e "$dir/highscore" ] || fail "leaving a game removed the score file"
   score_in "$dir/highscore"
   [ "$SCORE" = 300 ] || fail "leaving a game changed the score file: it holds $SCORE"
fi
press_to_quit Escape
[ "$GAME_RC" = 0 ] || fail "ESC in the menu: exit status $GAME_RC, not 0"
