#!/bin/bash
# Executed on its own (with run.sh's arguments), it makes the set-up itself.
[ "${E2E_READY:-}" = "$$" ] || . "$(dirname "$(readlink -f "$0")")/lib.sh" --alone "$0" "$@"
# An idle normal game: a power-up appears inside its pulsing ring.

dir=$(make_workdir "$SRC")
start_game "$BIN" "$dir"
start_normal_game "$dir/play.png"
# The ring starts cyan, (5, 250, 250), and turns red as the power-up ages;
# the background's green stays below 80 while the ship points along +x.
ring() { count_colour "$1" 0 30 640 410 100 200 200 100; }
ring_pixels() { where_colour "$1" 0 30 640 410 100 200 200 100; }  # their places
# The ring grows by a pixel every other tick: in a later frame of the game
# that still shows the ring, its pixels have moved. (The menu has colours
# of the ring's kind too.) The ring is of that colour for about three
# seconds of its five: each screenshot is looked at quickly.
ring_moved() {
   local now
   hud_shown "$1" && [ "$(ring "$1")" -ge 20 ] || return 1
   now=$(ring_pixels "$1") || fail "cannot read the ring in $1"
   [ "$now" != "$first_ring" ]
}
found=0
end=$(( $(now_ms) + 300000 ))   # a power-up comes into view in 15 to 100 s on a busy machine
while [ "$found" = 0 ] && [ "$(now_ms)" -lt "$end" ]; do
   shot "$dir/ring1.png"
   if menu_shown "$dir/ring1.png"; then
      start_normal_game "$dir/play.png"   # the game had ended by itself
   elif hud_shown "$dir/ring1.png" && [ "$(ring "$dir/ring1.png")" -ge 20 ]; then
      first_ring=$(ring_pixels "$dir/ring1.png") || fail "cannot read the ring in $dir/ring1.png"
      wait_shot "$dir/ring2.png" 10 ring_moved && found=1
   fi
done
[ "$found" = 1 ] || fail "no power-up with a pulsing ring appeared in a normal game"
leave_normal_game "$dir/left.png"
press_to_quit Escape
[ "$GAME_RC" = 0 ] || fail "ESC in the menu: exit status $GAME_RC, not 0"
